/*
 * Keeps the stored unit row in step with the status the back-end reports. The main path is
 * applyStatus: in one transaction it reads the row, decides whether the status speaks of the same
 * unit, gathers the columns to write in a companion, settles the chain columns and returns the row
 * read back. Most values a status lacks fall back to the row, unless the unit changed. The other
 * methods are narrow reads and updates on the same table; the updates stamp updated_at, which
 * latest sorts by.
 */
#include "core/zatca/egs/egs_unit_store.h"

#include "core/components/database/typed/database.h"
#include "core/helpers/clock.h"
#include "core/logging/dev_log.h"
#include "core/logging/logger.h"
#include "core/zatca/chain/icv_series.h"
#include "core/zatca/egs/egs_status.h"
#include "core/zatca/zatca_certificate.h"

namespace zarvo {

namespace {

// Shared by current and the transaction in applyStatus, so both pick the same row. The tenant is
// bound first and the environment second, the reverse of the method parameters; both are QString,
// so a swap would compile unnoticed.
const QString kSelectByTenantAndEnvironment =
    QStringLiteral("SELECT * FROM zatca_egs WHERE tenant_id = ? AND environment = ? LIMIT 1");

QString jsonText(const Json& json) { return QString::fromStdString(json.dump()); }

// Turns the map into one JSON object, so A to X and B to Y become {"A":"X","B":"Y"}. Starting from
// Json::object() makes an empty map come out as {} and not null.
QString prefixesText(const QMap<QString, QString>& prefixes)
{
    Json object = Json::object();
    for (auto it = prefixes.cbegin(); it != prefixes.cend(); ++it) {
        object[it.key().toStdString()] = it.value().toStdString();
    }
    return jsonText(object);
}

// Names a unit in log lines: the device code if known, else the unit key, else the text null.
QString nameOf(const std::optional<QString>& deviceCode, const std::optional<QString>& unitKey)
{
    return deviceCode.value_or(unitKey.value_or(QStringLiteral("null")));
}

} // namespace

QCoro::Task<std::optional<ZatcaUnit>> EgsUnitStore::current(QString environment, QString tenantId)
{
    co_return co_await m_database.selectFirst<ZatcaUnit>(
        db::Statement(kSelectByTenantAndEnvironment, {tenantId, environment}));
}

// Uses the store's own database; the overload below lets the caller choose the executor the read
// goes through.
QCoro::Task<std::optional<ZatcaUnit>> EgsUnitStore::latest(QString tenantId)
{
    co_return co_await latest(m_database, std::move(tenantId));
}

QCoro::Task<std::optional<ZatcaUnit>> EgsUnitStore::latest(SqlExecutor& on, QString tenantId)
{
    // Looks across the tenant's environments and takes the row written last. Rows with the same
    // updated_at are told apart by the higher id, so the answer does not vary between calls.
    co_return co_await on.selectFirst<ZatcaUnit>(db::Statement(
        QStringLiteral("SELECT * FROM zatca_egs WHERE tenant_id = ? ORDER BY updated_at DESC, id DESC LIMIT 1"),
        {tenantId}));
}

QCoro::Task<std::optional<CsrSpec>> EgsUnitStore::storedSpec(QString environment, QString tenantId)
{
    // No row and a row without a spec both give an empty result; a spec that is there but
    // unreadable throws, so a caller can tell the cases apart.
    const std::optional<ZatcaUnit> unit = co_await current(environment, tenantId);
    if (!unit || !unit->csrSpec) {
        co_return std::nullopt;
    }
    // The parser reads through iterators into this buffer, so the bytes need one named variable
    // that lives through the call.
    const QByteArray utf8 = unit->csrSpec->toUtf8();
    // The final false turns parse exceptions off: bad text yields a discarded value, which the
    // next check turns into a ZatcaFormatException.
    const Json json = Json::parse(utf8.constBegin(), utf8.constEnd(), nullptr, false);
    if (json.is_discarded()) {
        throw ZatcaFormatException(QStringLiteral("the stored csr_spec is not JSON"));
    }
    co_return CsrSpec::fromJson(json);
}

QCoro::Task<ZatcaUnit> EgsUnitStore::applyStatus(EgsStatus status, QDateTime receivedAt, QString tenantId)
{
    // Reading, deciding, writing and reading back share one transaction, so the chain position
    // compared below is the one the update goes on from. A throw inside leaves by way of the
    // transaction.
    co_return co_await m_database.transaction([&](Transaction& tx) -> QCoro::Task<ZatcaUnit> {
        const std::optional<ZatcaUnit> row = co_await tx.selectFirst<ZatcaUnit>(
            db::Statement(kSelectByTenantAndEnvironment, {tenantId, status.environment}));

        bool unitChanged = false;
        if (row) {
            // A differing unit key settles it; otherwise the device codes are compared, even when
            // the keys are equal. A value known on one side alone proves nothing: a row with key
            // U1 and a status without a key still count as the same unit, unless both have device
            // codes and these differ.
            if (row->unitKey && status.unitKey && *row->unitKey != *status.unitKey) {
                unitChanged = true;
            } else if (row->deviceCode && status.deviceCode && *row->deviceCode != *status.deviceCode) {
                unitChanged = true;
            }
        }
        // Null for a new row and for a changed unit, so nothing of the previous unit leaks into
        // the fallbacks below.
        const ZatcaUnit* inherited = row && !unitChanged ? &*row : nullptr;
        // In an onboarding state the certificate columns are not inherited, though the others
        // still are. True implies that row holds a value, which is what makes the row-> reads
        // below valid.
        const bool keepCertificate = inherited && !egs_state::isOnboarding(status.state);

        // An assigned empty value clears its column, while a member left unassigned is not
        // written. The chain columns stay unassigned here and are filled by adoptChain alone.
        ZatcaEgsCompanion base;
        base.deviceCode = status.deviceCode ? status.deviceCode : (inherited ? inherited->deviceCode : std::nullopt);
        base.state = status.stateText;
        base.pendingAction = egs_action::wire(status.pendingAction);
        // An empty map counts as not reported and keeps the stored prefixes; it does not clear
        // them.
        base.invoiceNumberPrefixes = !status.invoiceNumberPrefixes.isEmpty()
                                         ? std::optional<QString>(prefixesText(status.invoiceNumberPrefixes))
                                         : (inherited ? inherited->invoiceNumberPrefixes : std::nullopt);
        if (status.certificate) {
            base.certificate = status.certificate;
            // The fingerprint is derived from the certificate in the same write, so the two
            // columns cannot drift apart.
            base.certificateFingerprint = ZatcaCertificate::fingerprintOf(*status.certificate);
        } else {
            base.certificate = keepCertificate ? row->certificate : std::nullopt;
            base.certificateFingerprint = keepCertificate ? row->certificateFingerprint : std::nullopt;
        }
        base.certificateExpiresAt = status.certificateExpiresAt
                                        ? std::optional<QDateTime>(status.certificateExpiresAt->toLocalTime())
                                        : (keepCertificate ? row->certificateExpiresAt : std::nullopt);
        base.lastReportedIcv = status.lastReportedIcv ? status.lastReportedIcv
                                                      : (inherited ? inherited->lastReportedIcv : std::nullopt);
        base.csrSpec = status.csrSpec ? std::optional<QString>(jsonText(status.csrSpec->toJson()))
                                      : (inherited ? inherited->csrSpec : std::nullopt);
        base.serverIcvSeries = status.icvSeries ? status.icvSeries
                                                : (inherited ? inherited->serverIcvSeries : std::nullopt);
        base.chainRestartsWithNewCertificate = status.chainRestartsWithNewCertificate;
        base.renewalInProgress = status.renewal;
        if (status.renewal) {
            // The first sighting sticks: if the probes are first asked for at 10:00 and again at
            // 10:05, the column stays at 10:00. It is set once signProbes is pending during a
            // renewal, not when the renewal itself begins.
            const std::optional<QDateTime> firstSeen = inherited ? inherited->renewalFirstSeenProbesAt : std::nullopt;
            if (firstSeen) {
                base.renewalFirstSeenProbesAt = firstSeen;
            } else if (status.pendingAction == EgsPendingAction::signProbes) {
                base.renewalFirstSeenProbesAt = receivedAt;
            } else {
                base.renewalFirstSeenProbesAt = std::nullopt;
            }
        } else {
            // Without a renewal all five progress columns are emptied, so the next renewal does
            // not start from old times or codes.
            base.renewalChecksSentAt = std::nullopt;
            base.renewalChecksCode = std::nullopt;
            base.renewalWindowUntil = std::nullopt;
            base.renewalFirstSeenProbesAt = std::nullopt;
            base.renewalRetryAfter = std::nullopt;
        }
        base.serverTimeAt = status.serverTime ? std::optional<QDateTime>(status.serverTime->toLocalTime())
                                              : (inherited ? inherited->serverTimeAt : std::nullopt);
        if (status.serverTime) {
            // Positive when the device clock is ahead: received at 12:00:05.000 with a server time
            // of 12:00:03.500 gives 1500. Both sides are epoch milliseconds, so time zones play no
            // part.
            base.clockSkewMs = receivedAt.toMSecsSinceEpoch() - status.serverTime->toMSecsSinceEpoch();
        } else {
            base.clockSkewMs = inherited ? inherited->clockSkewMs : std::nullopt;
        }
        base.updatedAt = clock().now();

        // The back-end's chain, taken over for a new unit. Its counter may lag
        // documents this device signed and has not sent yet; going back onto
        // a stored position would make every later commit collide with it.
        const auto adoptChain = [&](ZatcaEgsCompanion& change) -> QCoro::Task<void> {
            // A status that says nothing about the chain starts it at series 1, icv 1.
            const qint64 series = status.icvSeries.value_or(1);
            qint64 nextIcv = status.nextIcvExpected.value_or(1);
            std::optional<QString> lastHash = status.previousInvoiceHash;
            if (status.unitKey) {
                const db::QueryResult stored = co_await tx.select(db::Statement(
                    QStringLiteral("SELECT icv, invoice_hash FROM zatca_documents WHERE unit_key = ? AND "
                                   "icv_series = ? ORDER BY icv DESC LIMIT 1"),
                    {*status.unitKey, series}));
                if (!stored.isEmpty()) {
                    const qint64 lastStored = stored.at(0, 0).integer();
                    // With 5 expected and 7 stored, the chain goes on from 8 with the hash of
                    // document 7. With 8 expected and 7 stored, the server's number and hash
                    // stand. Number and hash must move together, as the next document links to the
                    // one before it.
                    if (lastStored >= nextIcv) {
                        logger().error(QStringLiteral("[EgsUnitStore] ") + *status.unitKey +
                                       QStringLiteral(": server expects icv ") + QString::number(nextIcv) +
                                       QStringLiteral(" but this device has signed up to icv ") +
                                       QString::number(lastStored) + QStringLiteral(" in series ") +
                                       QString::number(series) + QStringLiteral("; the chain goes on from icv ") +
                                       QString::number(lastStored + 1));
                        nextIcv = lastStored + 1;
                        lastHash = stored.at(0, 1).text();
                    }
                }
            }
            change.unitKey = status.unitKey;
            change.icvSeries = series;
            change.nextIcv = nextIcv;
            change.lastIssuedHash = lastHash;
            if (status.chainRestartsWithNewCertificate) {
                // A marker takes the place of the fingerprint while the restart is pending, even
                // if the status carries a certificate, so that certificate is not tied to the
                // series.
                change.seriesCertificateFingerprint = QString::fromLatin1(IcvSeries::kAwaitingNewCertificate);
            } else if (status.certificate) {
                change.seriesCertificateFingerprint = ZatcaCertificate::fingerprintOf(*status.certificate);
            } else {
                change.seriesCertificateFingerprint = std::nullopt;
            }
            // A CSR fingerprint recorded before this chain was taken over is dropped with it.
            change.pendingCsrSha256 = std::nullopt;
        };

        qint64 rowId = 0;
        if (!row) {
            // Tenant and environment identify the row and are set on insert only; the update path
            // leaves them as they are.
            base.tenantId = tenantId;
            base.environment = status.environment;
            co_await adoptChain(base);
            rowId = co_await tx.insert(base);
        } else {
            rowId = row->id;
            if (unitChanged) {
                logger().warning(QStringLiteral("[EgsUnitStore] unit changed ") + nameOf(row->deviceCode, row->unitKey) +
                                 QStringLiteral(" → ") + nameOf(status.deviceCode, status.unitKey) +
                                 QStringLiteral("; starting its own chain"));
                co_await adoptChain(base);
            } else if (!row->unitKey && status.unitKey) {
                // The row existed before its unit key was known, so this is the first moment its
                // chain can be matched with stored documents.
                co_await adoptChain(base);
            } else if (status.nextIcvExpected) {
                // For a known unit the server's counter is compared and logged, not adopted. A
                // pending restart or a different series makes the two counters incomparable, so
                // that case goes to the trace channel and not to the error log.
                const bool seriesAgree = !status.chainRestartsWithNewCertificate &&
                                         (!status.icvSeries || *status.icvSeries == row->icvSeries);
                const QString unitKey = row->unitKey.value_or(QStringLiteral("null"));
                if (seriesAgree) {
                    // Only a device that is behind is reported: at 10 with 12 expected it logs an
                    // error. At 12 with 10 expected it stays quiet, since signed documents may
                    // still be waiting to be sent.
                    if (row->nextIcv < *status.nextIcvExpected) {
                        logger().error(QStringLiteral("[EgsUnitStore] ") + unitKey +
                                       QStringLiteral(": server expects icv ") +
                                       QString::number(*status.nextIcvExpected) + QStringLiteral(", device is at ") +
                                       QString::number(row->nextIcv));
                    }
                } else {
                    DevLog::channel(QStringLiteral("zatca"))(
                        unitKey + QStringLiteral(": server at series ") +
                        (status.icvSeries ? QString::number(*status.icvSeries) : QStringLiteral("null")) +
                        QStringLiteral(" icv ") + QString::number(*status.nextIcvExpected) +
                        QStringLiteral(" (restart pending: ") +
                        (status.chainRestartsWithNewCertificate ? QStringLiteral("true") : QStringLiteral("false")) +
                        QStringLiteral("), till at series ") + QString::number(row->icvSeries) +
                        QStringLiteral(" icv ") + QString::number(row->nextIcv));
                }
            }
            // Unless adoptChain ran, the chain columns are absent from base and keep their stored
            // values.
            co_await tx.update(base, QStringLiteral("id = ?"), {rowId});
        }
        // Read back because base holds just the written columns, while the caller gets the whole
        // row, including the chain columns left alone.
        const std::optional<ZatcaUnit> after = co_await tx.selectFirst<ZatcaUnit>(
            db::Statement(QStringLiteral("SELECT * FROM zatca_egs WHERE id = ?"), {rowId}));
        co_return *after;
    });
}

// An update, not an insert: with no row for this tenant and environment it changes nothing.
QCoro::Task<void> EgsUnitStore::recordPendingCsr(QString fingerprint, QString environment, QString tenantId)
{
    ZatcaEgsCompanion change;
    change.pendingCsrSha256 = fingerprint;
    change.updatedAt = clock().now();
    co_await m_database.update(change, QStringLiteral("tenant_id = ? AND environment = ?"), {tenantId, environment});
}

QCoro::Task<void> EgsUnitStore::recordRenewalChecksSent(QDateTime sentAt, QString environment, QString tenantId)
{
    ZatcaEgsCompanion change;
    change.renewalChecksSentAt = sentAt;
    // The code belongs to an earlier sending, so it is cleared together with the new time.
    change.renewalChecksCode = std::nullopt;
    change.updatedAt = clock().now();
    co_await m_database.update(change, QStringLiteral("tenant_id = ? AND environment = ?"), {tenantId, environment});
}

// Addresses the row by id, so the caller must have read it first. Members of columns that are
// absent pass through as absent and leave their columns unchanged.
QCoro::Task<void> EgsUnitStore::writeRenewal(qint64 rowId, RenewalColumns columns)
{
    ZatcaEgsCompanion change;
    change.renewalChecksCode = columns.checksCode;
    change.renewalChecksSentAt = columns.checksSentAt;
    change.renewalFirstSeenProbesAt = columns.firstSeenProbesAt;
    change.renewalRetryAfter = columns.retryAfter;
    change.renewalWindowUntil = columns.windowUntil;
    change.updatedAt = clock().now();
    co_await m_database.update(change, QStringLiteral("id = ?"), {rowId});
}

} // namespace zarvo
