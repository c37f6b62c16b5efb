#include "features/till_returns/application/submit_return_use_case.h"

#include "core/app_session/domain/app_session_reader.h"
#include "core/components/database/app_database.h"
#include "core/components/database/daos/returns_dao.h"
#include "core/components/database/daos/session_dao.h"
#include "core/logging/dev_log.h"
#include "core/logging/logger.h"
#include "core/state/guarded_by.h"
#include "features/till/domain/credit_note_signer.h"
#include "features/till_returns/domain/return_composer.h"
#include "features/printing/domain/thermal_printer_service_contract.h"

#include <QUuid>
#include <map>

namespace zarvo {

namespace {

constexpr qsizetype kMaxReason = 500;

void returnTrace(const QString& message) { DevLog::channel(QStringLiteral("Return"))(message); }

// Runs one step that comes after the commit: its failure is logged and the
// submission goes on, since the return is stored whatever becomes of it.
template <class Step>
void afterCommit(const QString& what, const QString& creditNote, Step&& step)
{
    try {
        step();
    } catch (const std::exception&) {
        logger().error(QStringLiteral("Credit note ") + creditNote + QStringLiteral(" is stored, but ") + what +
                           QStringLiteral(" failed"),
                       LoggedError::current(), currentStackTrace());
    }
}

// Units of each of the invoice's lines this till has already given back,
// read inside the submission's transaction.
QCoro::Task<std::map<qint64, qint64>> returnedHere(SqlExecutor& on, const QString& invoiceNumber)
{
    const db::QueryResult rows = co_await on.select(db::Statement(
        QStringLiteral("SELECT l.original_line_number, SUM(l.quantity) FROM pos_return_lines l "
                       "JOIN pos_returns r ON r.id = l.return_id WHERE r.original_invoice_number = ? "
                       "GROUP BY l.original_line_number"),
        {invoiceNumber}));
    std::map<qint64, qint64> returned;
    for (int i = 0; i < rows.size(); ++i) {
        returned[db::read<qint64>(rows.at(i, 0)).value_or(0)] = db::read<qint64>(rows.at(i, 1)).value_or(0);
    }
    co_return returned;
}

PosReturnLinesCompanion lineRowOf(const ReturnLineAmounts& amounts)
{
    const FiscalLine fiscal = ReturnComposer::fiscalLineOf(amounts);
    const ReturnableLine& sold = amounts.pick.line;
    PosReturnLinesCompanion row = PosReturnLinesCompanion::insert(
        0, sold.lineNumber, sold.description, amounts.pick.quantity, sold.unitPrice, fiscal.discount.toRiyals(),
        fiscal.net.toRiyals(), fiscal.vatAmount.toRiyals(), fiscal.lineTotal.toRiyals(), sold.taxRate,
        codeOf(fiscal.vatClass.category));
    row.itemId = sold.itemId;
    row.taxExemptionReasonCode = fiscal.vatClass.reasonCode;
    row.taxExemptionReason = fiscal.vatClass.reasonText;
    return row;
}

} // namespace

SubmitReturnUseCase::SubmitReturnUseCase(AppDatabase& database, std::shared_ptr<CreditNoteSigner> zatcaSale,
                                         Clock trustedNow, AppSessionReader& session,
                                         std::shared_ptr<ReceiptPdfService> receiptPdf,
                                         std::shared_ptr<ThermalPrinterServiceContract> printer,
                                         std::function<void()> onQueued, UuidSource newUuid)
    : m_database(database), m_zatcaSale(std::move(zatcaSale)), m_now(std::move(trustedNow)), m_session(session),
      m_receiptPdf(std::move(receiptPdf)), m_printer(std::move(printer)), m_onQueued(std::move(onQueued)),
      m_newUuid(newUuid ? std::move(newUuid) : UuidSource(&SubmitReturnUseCase::randomUuid))
{
}

QString SubmitReturnUseCase::randomUuid() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

void SubmitReturnUseCase::checkRequest(const ReturnRequest& request)
{
    const ReturnTotals& totals = request.totals;
    if (totals.lines.empty()) {
        throw ReturnNotRecorded("a return needs at least one line");
    }
    for (const ReturnLineAmounts& line : totals.lines) {
        const qint64 units = line.pick.quantity;
        if (units < 1 || units > line.pick.line.unitsLeft()) {
            throw ReturnNotRecorded("line " + std::to_string(line.pick.line.lineNumber) + " returns " +
                                    std::to_string(units) + " of " + std::to_string(line.pick.line.unitsLeft()) +
                                    " units left");
        }
    }
    const qsizetype reason = request.reason.trimmed().size();
    if (reason < 1 || reason > kMaxReason) {
        throw ReturnNotRecorded("a return's reason has 1 to 500 characters");
    }
    if (totals.totalHalalas() > request.invoice.remainingCreditable) {
        throw ReturnNotRecorded("the return's total " + totals.totalHalalas().text().toStdString() + " is above the " +
                                request.invoice.remainingCreditable.text().toStdString() + " left on the invoice");
    }
    Halalas refunded;
    for (const ReturnRefund& refund : request.refunds) {
        if (refund.halalas <= Halalas()) {
            throw ReturnNotRecorded("a refund of nothing");
        }
        refunded += refund.halalas;
    }
    if (refunded != totals.totalHalalas()) {
        throw ReturnNotRecorded("the refunds add up to " + refunded.text().toStdString() + ", not the total " +
                                totals.totalHalalas().text().toStdString());
    }
}

QCoro::Task<std::optional<ZatcaRefused>> SubmitReturnUseCase::check()
{
    const std::shared_ptr<CreditNoteSigner> zatca = m_zatcaSale;
    co_return co_await zatca->checkReturn(m_now(), std::nullopt);
}

QCoro::Task<ReturnOutcome> SubmitReturnUseCase::submit(ReturnRequest request)
{
    // Past its commit a submission must finish whoever awaited it: the
    // holder and the modal may go meanwhile, so it keeps itself alive.
    const auto kept = keepAliveUntilDone(shared_from_this());
    co_return co_await submitOwned(std::move(request));
}

QCoro::Task<ReturnOutcome> SubmitReturnUseCase::submitOwned(ReturnRequest request)
{
    checkRequest(request);
    // 1. One uuid per return: a new one, or the one of the attempt at this
    // very request whose commit could not be confirmed (it may be stored, and
    // a second uuid would sign and refund the same units twice). One instant
    // for the check, the signature, the row and the receipt (whole seconds:
    // the row keeps no more).
    const bool resumed = m_unsettled && m_unsettled->request == request;
    const QString uuid = resumed ? m_unsettled->uuid : m_newUuid();
    m_unsettled.reset();
    QDateTime time = QDateTime::fromSecsSinceEpoch(m_now().toSecsSinceEpoch(), Qt::UTC);
    returnTrace(QStringLiteral("→ return ") + uuid + QStringLiteral(" of ") + request.invoice.invoiceNumber +
          QStringLiteral(", total ") + request.totals.totalHalalas().text());

    // 2. The unit is asked first; a refusal stores nothing.
    if (std::optional<ZatcaRefused> refused = co_await m_zatcaSale->checkReturn(time, request)) {
        co_return ReturnRefused{std::move(*refused)};
    }
    // 3.
    const std::optional<PosSession> session = co_await m_database.sessionDao().getActiveSession();
    if (!session) {
        throw ReturnNotRecorded("No active POS session");
    }
    const AppSessionSnapshotPtr snapshot = m_session.sessionSnapshot();
    std::optional<qint64> cashier = session->cashierId;
    if (!cashier && snapshot && snapshot->user.id != 0) {
        cashier = snapshot->user.id;
    }
    // The keyring is read before the transaction holds the database.
    SigningKeys keys = co_await m_zatcaSale->keys();

    // 4. Signed, chained and stored together, or not at all.
    std::optional<SignedDocument> document;
    bool written = false;
    bool storedBefore = false;
    std::exception_ptr failure;
    try {
        co_await m_database.transaction([&](Transaction& tx) -> QCoro::Task<void> {
            if (resumed) {
                const db::QueryResult stored = co_await tx.select(
                    db::Statement(QStringLiteral("SELECT 1 FROM pos_returns WHERE uuid = ?"), {uuid}));
                if (!stored.isEmpty()) {
                    // The earlier attempt was committed: its credit note is
                    // the one, nothing is signed or written again.
                    storedBefore = true;
                    document = co_await m_zatcaSale->signReturn(tx, keys, time, uuid, request, session, true);
                    if (!document) {
                        throw ReturnNotRecorded("a stored return has no credit note in the chain");
                    }
                    written = true;
                    co_return;
                }
            }
            // A till never gives back more of a line than it sold, whatever
            // figures an earlier lookup showed.
            const std::map<qint64, qint64> returned = co_await returnedHere(tx, request.invoice.invoiceNumber);
            for (const ReturnLineAmounts& line : request.totals.lines) {
                const auto earlier = returned.find(line.pick.line.lineNumber);
                const qint64 before = earlier != returned.end() ? earlier->second : 0;
                if (double(before + line.pick.quantity) > line.pick.line.quantity) {
                    throw ReturnNotRecorded("line " + std::to_string(line.pick.line.lineNumber) + " of " +
                                            request.invoice.invoiceNumber.toStdString() + " has " +
                                            std::to_string(before) + " of its units already returned at this till");
                }
            }
            document = co_await m_zatcaSale->signReturn(tx, keys, time, uuid, request, session);
            if (!document) {
                throw ReturnNotRecorded("A return requires a signed credit note");
            }
            const ReturnTotals& totals = request.totals;
            PosReturnsCompanion header = PosReturnsCompanion::insert(
                uuid, request.orderUuid, request.invoice.invoiceUuid, request.invoice.invoiceNumber,
                document->position.invoiceNumber, request.reason, session->id, totals.subtotalHalalas().toRiyals(),
                totals.discountHalalas().toRiyals(), totals.netHalalas.toRiyals(), totals.taxHalalas.toRiyals(),
                totals.totalHalalas().toRiyals(), time);
            header.cashierUserId = cashier;
            std::vector<PosReturnLinesCompanion> lines;
            for (const ReturnLineAmounts& line : totals.lines) {
                lines.push_back(lineRowOf(line));
            }
            std::vector<PosReturnRefundsCompanion> refunds;
            for (const ReturnRefund& refund : request.refunds) {
                PosReturnRefundsCompanion row =
                    PosReturnRefundsCompanion::insert(0, RefundMethods::methodOf(refund.method), refund.halalas.toRiyals());
                row.source = RefundMethods::sourceOf(refund.method);
                refunds.push_back(std::move(row));
            }
            co_await ReturnsDao(m_database).on(tx).createReturn(std::move(lines), std::move(refunds), std::move(header));
            written = true;
        });
    } catch (const std::exception&) {
        failure = std::current_exception();
    }
    if (failure) {
        // Everything was written when the error came: whether it was
        // committed is on disk, and a stored return must not be reported as
        // not saved (a retry would sign and refund it twice).
        if (!written) {
            std::rethrow_exception(failure);
        }
        const std::optional<bool> stored = co_await isStored(uuid);
        if (!stored || !*stored) {
            if (!stored) {
                // Not known: a retry of this request resumes under this uuid
                // and finds out inside its transaction.
                m_unsettled = Unsettled{request, uuid};
                logger().error(QStringLiteral("Return ") + uuid
                                   + QStringLiteral(" failed at its commit and whether it is stored cannot be read"),
                               LoggedError::of(failure), currentStackTrace());
            }
            std::rethrow_exception(failure);
        }
        logger().error(QStringLiteral("Return ") + uuid + QStringLiteral(" was committed, then its transaction failed"),
                       LoggedError::of(failure), currentStackTrace());
    }
    if (storedBefore) {
        time = document->issuedAtUtc;
    }

    // 5. to 9. The return exists from here on; nothing below may undo that.
    const QString number = document->position.invoiceNumber;
    returnTrace(QStringLiteral("→ stored as ") + number + QStringLiteral(" (ICV ") + QString::number(document->position.icv) +
          u')');
    afterCommit(QStringLiteral("waking the push"), number, [this] {
        if (m_onQueued) {
            m_onQueued();
        }
    });
    std::optional<ReceiptData> receipt;
    afterCommit(QStringLiteral("building its receipt"), number, [&] {
        receipt = ReceiptDataBuilder::buildCreditNote(number, time, document->qrTlvBase64, request, session->crNumber,
                                                      session->vatNumber, m_session);
    });
    if (!receipt) {
        try {
            receipt = co_await storedReceipt(number);
        } catch (const std::exception&) {
            logger().error(QStringLiteral("Credit note ") + number + QStringLiteral(" is stored, but reading it back failed"),
                           LoggedError::current(), currentStackTrace());
        }
    }
    if (!receipt) {
        // Enough to reprint the number and total; the receipt itself is
        // rebuilt from the stored rows once they read again.
        ReceiptData bare;
        bare.documentType = ReceiptDocumentType::creditNote;
        bare.reference = number;
        bare.completedAt = time;
        bare.total = request.totals.totalHalalas();
        bare.refunds = request.refunds;
        bare.creditedInvoiceNumber = request.invoice.invoiceNumber;
        bare.reason = request.reason;
        receipt = std::move(bare);
    }
    const bool printed = co_await reprint(*receipt);
    co_return ReturnDone{number, std::move(*receipt), printed};
}

QCoro::Task<std::optional<bool>> SubmitReturnUseCase::isStored(QString returnUuid)
{
    // A read that fails once (the error that failed the commit may linger)
    // is tried again before the answer is "not known".
    constexpr int kReads = 3;
    for (int read = 1; read <= kReads; ++read) {
        try {
            const db::QueryResult rows = co_await m_database.select(
                db::Statement(QStringLiteral("SELECT 1 FROM pos_returns WHERE uuid = ?"), {returnUuid}));
            co_return !rows.isEmpty();
        } catch (const std::exception&) {
            logger().warning(QStringLiteral("Reading whether return ") + returnUuid + QStringLiteral(" is stored failed (")
                             + QString::number(read) + u'/' + QString::number(kReads) + QStringLiteral("): ")
                             + LoggedError::current().text);
        }
    }
    co_return std::nullopt;
}

QCoro::Task<bool> SubmitReturnUseCase::reprint(ReceiptData receipt)
{
    const std::shared_ptr<ReceiptPdfService> pdf = m_receiptPdf;
    const std::shared_ptr<ThermalPrinterServiceContract> printer = m_printer;
    try {
        if (!pdf || !printer) {
            throw std::runtime_error("no receipt renderer or printer service on this till");
        }
        const QByteArray bytes = co_await pdf->generate(receipt);
        const PrintResult result = co_await printer->printReceipt(bytes);
        co_return result.success;
    } catch (const std::exception&) {
        logger().error(QStringLiteral("Credit note ") + receipt.reference + QStringLiteral(" did not print"),
                       LoggedError::current(), currentStackTrace());
        co_return false;
    }
}

QCoro::Task<std::optional<ReceiptData>> SubmitReturnUseCase::storedReceipt(QString creditNoteNumber)
{
    const std::optional<StoredCreditNote> stored = co_await ReturnsDao(m_database).creditNoteByNumber(creditNoteNumber);
    if (!stored) {
        co_return std::nullopt;
    }
    co_return ReceiptDataBuilder::creditNoteFromStored(*stored, m_session);
}

} // namespace zarvo
