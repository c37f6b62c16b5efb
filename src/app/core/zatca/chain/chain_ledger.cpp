/*
 * Keeps each unit's chain of signed documents in the database, where every document carries a
 * counter value and the hash of the one before it. The order is allocate(), sign, then commit():
 * allocate() hands out the next position without using it up, and commit() stores the document and
 * moves the counter on in one transaction. A position that went stale in between is refused at
 * commit. The answers to a document are kept in a separate table, keyed by invoice uuid, where
 * each attempt is counted. Overloads without an executor run on m_database; the others let a
 * caller supply its own.
 */
#include "core/zatca/chain/chain_ledger.h"

#include "core/components/database/tables/zatca/zatca_document_acks_table.h"
#include "core/components/database/tables/zatca/zatca_documents_table.h"
#include "core/components/database/tables/zatca/zatca_egs_table.h"
#include "core/components/database/typed/database.h"
#include "core/helpers/clock.h"
#include "core/helpers/json.h"
#include "core/logging/dev_log.h"
#include "core/logging/logger.h"
#include "core/zatca/chain/icv_series.h"
#include "core/zatca/zatca_certificate.h"

#include <QUuid>

namespace zarvo {

namespace {

QString quotedKey(const QString& key) { return u'"' + key + u'"'; }

ChainLedgerException noUnit(const QString& unitKey)
{
    return ChainLedgerException(QStringLiteral("no ZATCA unit ") + quotedKey(unitKey) +
                                QStringLiteral(" on this device"));
}

// Turns a missing unit into an exception, so callers can use the result without a check. Called
// with the transaction, it reads the row under the same transaction as the writes that depend on
// it.
QCoro::Task<ZatcaUnit> unitByKey(SqlExecutor& on, const QString& unitKey)
{
    std::optional<ZatcaUnit> unit = co_await on.selectFirst<ZatcaUnit>(
        db::Statement(QStringLiteral("SELECT * FROM zatca_egs WHERE unit_key = ? LIMIT 1"), {unitKey}));
    if (!unit) {
        throw noUnit(unitKey);
    }
    co_return std::move(*unit);
}

// Rebuilds the stored document together with its chain position, so a caller gets the same signed
// content back and has no need to sign again. The issue time is converted to UTC whatever form the
// row gives it in.
SignedDocument documentOf(const ZatcaDocument& row)
{
    SignedDocument document;
    document.position.unitKey = row.unitKey;
    document.position.icvSeries = row.icvSeries;
    document.position.icv = row.icv;
    document.position.pih = row.pih;
    document.position.invoiceNumber = row.invoiceNumber;
    document.position.invoiceUuid = row.invoiceUuid;
    document.documentType = row.documentType;
    document.invoiceHash = row.invoiceHash;
    document.signature = row.signature;
    document.qrTlvBase64 = row.qrTlvBase64;
    document.signedXmlBase64 = row.signedXmlBase64;
    document.issuedAtUtc = row.issuedAtUtc.toUTC();
    document.certificateFingerprint = row.certificateFingerprint;
    document.orderUuid = row.orderUuid;
    return document;
}

} // namespace

// Reads one entry from a JSON object of document type to prefix: with {"a": "INV"}, type "a" gives
// "INV". Missing or malformed JSON, a value that is not an object, an unknown type, and a prefix
// that is empty or not a string all give nullopt, which allocate() turns into a refusal.
std::optional<QString> DatabaseChainLedger::prefixFor(const std::optional<QString>& prefixesJson,
                                                      const QString& documentType)
{
    if (!prefixesJson) {
        return std::nullopt;
    }
    const QByteArray utf8 = prefixesJson->toUtf8();
    // The last argument turns parse exceptions off; bad input comes back as a discarded value,
    // tested next.
    const Json prefixes = Json::parse(utf8.constBegin(), utf8.constEnd(), nullptr, false);
    if (prefixes.is_discarded() || !prefixes.is_object()) {
        return std::nullopt;
    }
    const auto it = prefixes.find(documentType.toStdString());
    if (it == prefixes.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) {
        return std::nullopt;
    }
    return QString::fromStdString(it->get<std::string>());
}

// Works out the next position but leaves nextIcv as it is, so two calls without a commit between
// them return the same ICV and only the first document can be committed. It may still write to the
// unit, when the certificate's series has to be adopted or opened. The two strings share a type,
// so mind their order: document type first, then unit key.
QCoro::Task<ChainPosition> DatabaseChainLedger::allocate(SqlExecutor& on, QString documentType, QString unitKey)
{
    // The lambda may capture by reference because this coroutine awaits the transaction, which
    // keeps its parameters alive until the lambda is done.
    co_return co_await on.transaction([&](Transaction& tx) -> QCoro::Task<ChainPosition> {
        ZatcaUnit unit = co_await unitByKey(tx, unitKey);
        // Only these two states may take a position; any other stops here, before anything is
        // written.
        if (unit.state != QLatin1String("active") && unit.state != QLatin1String("expiring")) {
            throw ChainLedgerException(QStringLiteral("unit ") + quotedKey(unitKey) + QStringLiteral(" is ") +
                                       unit.state + QStringLiteral(" — it may not sign"));
        }
        const std::optional<QString> prefix = prefixFor(unit.invoiceNumberPrefixes, documentType);
        if (!prefix) {
            throw ChainLedgerException(QStringLiteral("no invoice number prefix for ") + quotedKey(documentType));
        }
        if (unit.certificate && !unit.certificate->isEmpty()) {
            const QString fingerprint = ZatcaCertificate::fingerprintOf(*unit.certificate);
            // Compares the current certificate with the one the series is recorded under, and
            // decides whether numbering goes on, the series takes on this certificate, a new
            // series opens, or signing is refused.
            const SeriesStep step =
                IcvSeries::next(fingerprint, unit.chainRestartsWithNewCertificate, unit.seriesCertificateFingerprint);
            ZatcaEgsCompanion change;
            switch (step) {
            case SeriesStep::same:
                break;
            // Records the certificate against the current series; the counter and the last hash
            // carry on unchanged.
            case SeriesStep::adopt:
                change.seriesCertificateFingerprint = fingerprint;
                break;
            case SeriesStep::openNext:
                DevLog::channel(QStringLiteral("zatca"))(unitKey + QStringLiteral(": series ") +
                                                         QString::number(unit.icvSeries) + QStringLiteral(" ended at ICV ") +
                                                         QString::number(unit.nextIcv - 1) + QStringLiteral("; series ") +
                                                         QString::number(unit.icvSeries + 1) +
                                                         QStringLiteral(" starts at 1"));
                // The local copy is changed along with the row because the position below is built
                // from it. A unit in series 1 with nextIcv 58 ended that series at 57, and the
                // position becomes series 2, ICV 1, with the initial hash as its predecessor.
                unit.icvSeries += 1;
                unit.nextIcv = 1;
                unit.lastIssuedHash = std::nullopt;
                change.icvSeries = unit.icvSeries;
                change.nextIcv = unit.nextIcv;
                change.lastIssuedHash = std::nullopt;
                change.seriesCertificateFingerprint = fingerprint;
                break;
            case SeriesStep::unsupported:
                logger().error(QStringLiteral("[DatabaseChainLedger] ") + unitKey +
                               QStringLiteral(": certificate changed with no chain restart announced; refusing to sign "
                                              "in series ") +
                               QString::number(unit.icvSeries));
                // Nothing has been written at this point, so the unit's series and counter stay as
                // they were.
                throw ChainLedgerException(QStringLiteral("unit ") + quotedKey(unitKey) +
                                           QStringLiteral(" signs under a certificate its series ") +
                                           QString::number(unit.icvSeries) + QStringLiteral(" did not start with"));
            }
            // When the certificate is unchanged there is nothing to store, and the unit's
            // updatedAt is left alone.
            if (step == SeriesStep::adopt || step == SeriesStep::openNext) {
                change.updatedAt = clock().now();
                co_await tx.update(change, QStringLiteral("id = ?"), {unit.id});
            }
        }
        ChainPosition position;
        position.unitKey = unitKey;
        position.icvSeries = unit.icvSeries;
        position.icv = unit.nextIcv;
        // The first document of a series has no predecessor and takes the fixed initial hash;
        // later ones take the hash that commit() stored for the document before.
        position.pih = unit.lastIssuedHash.value_or(QString::fromLatin1(kInitialPreviousInvoiceHash));
        position.invoiceNumber = IcvSeries::invoiceNumberFor(unit.nextIcv, *prefix, unit.icvSeries);
        // Chosen here so that it can be part of what is signed; commit() then uses the same value
        // for the document row and its answer row.
        position.invoiceUuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        co_return position;
    });
}

// Stores the document, advances the unit and opens the answer row in one transaction, so the
// counter cannot move without its document. The document must carry the position allocate() gave
// it.
QCoro::Task<void> DatabaseChainLedger::commit(SqlExecutor& on, SignedDocument document)
{
    // A document may have no order at all, but an empty uuid is refused: it would be stored as if
    // it named an order.
    if (document.orderUuid && document.orderUuid->isEmpty()) {
        throw ChainLedgerException(QStringLiteral("a signed sale must name its order uuid"));
    }
    co_await on.transaction([&](Transaction& tx) -> QCoro::Task<void> {
        const ChainPosition& position = document.position;
        const ZatcaUnit unit = co_await unitByKey(tx, position.unitKey);
        // The unit is read again here because it may have moved since allocate(). If two documents
        // were signed for ICV 58, the first commit moves the unit to 59 and the second fails this
        // test. Giving it a new number would not do, since its position also fixes the previous
        // hash it was signed with.
        if (unit.icvSeries != position.icvSeries || unit.nextIcv != position.icv) {
            throw ChainLedgerException(QStringLiteral("position S") + QString::number(position.icvSeries) +
                                       QStringLiteral(" #") + QString::number(position.icv) +
                                       QStringLiteral(" is stale — the unit is at S") + QString::number(unit.icvSeries) +
                                       QStringLiteral(" #") + QString::number(unit.nextIcv) +
                                       QStringLiteral(". The document must be re-signed at the current position, "
                                                      "never re-numbered."));
        }
        ZatcaDocumentsCompanion row = ZatcaDocumentsCompanion::insert(
            position.unitKey, position.icv, position.invoiceUuid, position.invoiceNumber, document.documentType,
            position.pih, document.invoiceHash, document.signature, document.qrTlvBase64, document.signedXmlBase64,
            document.issuedAtUtc, document.certificateFingerprint);
        row.icvSeries = position.icvSeries;
        row.orderUuid = document.orderUuid;
        // The program's clock, not SQLite's: every time the till compares
        // against comes from the one clock.
        row.createdAt = clock().now();
        co_await tx.insert(row);

        ZatcaEgsCompanion counter;
        // Both halves of the chain move together: after ICV 58 the next position is 59, and this
        // document's hash becomes the previous hash of that one.
        counter.nextIcv = position.icv + 1;
        counter.lastIssuedHash = document.invoiceHash;
        counter.updatedAt = clock().now();
        co_await tx.update(counter, QStringLiteral("id = ?"), {unit.id});

        // Opens the answer row with just the invoice uuid, so recordAttempt() finds a row to
        // update when the first attempt is made.
        co_await tx.insert(ZatcaDocumentAcksCompanion::insert(position.invoiceUuid));
    });
}

// Lets a caller find the document already signed for an order; nullopt means that none is stored.
QCoro::Task<std::optional<SignedDocument>> DatabaseChainLedger::documentForOrder(SqlExecutor& on, QString orderUuid)
{
    const std::optional<ZatcaDocument> row = co_await on.selectFirst<ZatcaDocument>(
        db::Statement(QStringLiteral("SELECT * FROM zatca_documents WHERE order_uuid = ? LIMIT 1"), {orderUuid}));
    if (!row) {
        co_return std::nullopt;
    }
    co_return documentOf(*row);
}

namespace {
// One more attempt at an invoice's answer, written on the invoice's row (or
// a new one): `ack` holds what the answer said, nothing when none came; the
// count of attempts and the times are set here.
QCoro::Task<void> recordAttempt(SqlExecutor& on, QString invoiceUuid, ZatcaDocumentAcksCompanion ack)
{
    // The read and the write share a transaction because the new count depends on the old one.
    co_await on.transaction([&](Transaction& tx) -> QCoro::Task<void> {
        const std::optional<ZatcaDocumentAck> existing = co_await tx.selectFirst<ZatcaDocumentAck>(db::Statement(
            QStringLiteral("SELECT * FROM zatca_document_acks WHERE invoice_uuid = ?"), {invoiceUuid}));
        const QDateTime now = clock().now();
        // A row with 2 attempts goes to 3; an invoice with no row yet starts at 1.
        ack.attempts = existing ? existing->attempts + 1 : 1;
        ack.lastAttemptAt = now;
        ack.updatedAt = now;
        if (existing) {
            co_await tx.update(ack, QStringLiteral("id = ?"), {existing->id});
        } else {
            ack.invoiceUuid = invoiceUuid;
            co_await tx.insert(ack);
        }
    });
}
} // namespace

// Passes on what the answer said; the count and times are added by recordAttempt(). The invoice
// uuid comes after the code, and both can be given as strings, so check the order at each call.
QCoro::Task<void> DatabaseChainLedger::recordAck(SqlExecutor& on, std::optional<bool> accepted,
                                                 std::optional<QString> code, QString invoiceUuid,
                                                 std::optional<QString> message, std::optional<qint64> nextIcvExpected,
                                                 std::optional<QString> reportingStatus, std::optional<bool> retryable)
{
    ZatcaDocumentAcksCompanion ack;
    ack.accepted = accepted;
    ack.code = code;
    ack.message = message;
    ack.retryable = retryable;
    ack.reportingStatus = reportingStatus;
    ack.nextIcvExpected = nextIcvExpected;
    co_await recordAttempt(on, std::move(invoiceUuid), std::move(ack));
}

// Counts an attempt that got no answer. No answer field is set on the companion, only the count
// and times that recordAttempt() fills in.
QCoro::Task<void> DatabaseChainLedger::recordUnanswered(SqlExecutor& on, QString invoiceUuid)
{
    ZatcaDocumentAcksCompanion noAnswer;
    co_await recordAttempt(on, std::move(invoiceUuid), std::move(noAnswer));
}

// True only when a stored answer says accepted. No row, a row still without an answer and a
// rejection all give false, so false alone does not mean the document was rejected.
QCoro::Task<bool> DatabaseChainLedger::isAccepted(SqlExecutor& on, QString invoiceUuid)
{
    const std::optional<ZatcaDocumentAck> ack = co_await on.selectFirst<ZatcaDocumentAck>(
        db::Statement(QStringLiteral("SELECT * FROM zatca_document_acks WHERE invoice_uuid = ?"), {invoiceUuid}));
    co_return ack && ack->accepted.value_or(false);
}

// Runs on the ledger's own database. Use the overload with an executor to make the step part of a
// transaction the caller already holds.
QCoro::Task<ChainPosition> DatabaseChainLedger::allocate(QString documentType, QString unitKey)
{
    co_return co_await allocate(m_database, std::move(documentType), std::move(unitKey));
}

QCoro::Task<void> DatabaseChainLedger::commit(SignedDocument document)
{
    co_await commit(m_database, std::move(document));
}

QCoro::Task<std::optional<SignedDocument>> DatabaseChainLedger::documentForOrder(QString orderUuid)
{
    co_return co_await documentForOrder(m_database, std::move(orderUuid));
}

QCoro::Task<bool> DatabaseChainLedger::isAccepted(QString invoiceUuid)
{
    co_return co_await isAccepted(m_database, std::move(invoiceUuid));
}

} // namespace zarvo
