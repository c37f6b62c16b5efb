/*
 * Turns a stored invoice record, and the backlog of unsent invoices, into values to show. For one
 * order, the acceptance, queue and hold fields are weighed in a fixed order, while the reporting
 * state is read separately from its own text. For the backlog, the age of the oldest invoice sets
 * a level, and a key is then drawn from that warning. The current time is passed in and no state
 * is kept between calls.
 */
#include "core/zatca/sale/invoice_status.h"

namespace zarvo {

namespace {

using std::chrono::hours;
using std::chrono::microseconds;
using std::chrono::minutes;

bool isQueued(const std::optional<QString>& status)
{
    // Matches the exact text; a missing status or any other word counts as not queued.
    return status && (*status == QLatin1String("pending") || *status == QLatin1String("sending") ||
                      *status == QLatin1String("failed"));
}

// The source has millisecond precision, so the result is a multiple of 1000.
qint64 micros(const QDateTime& t) { return t.toMSecsSinceEpoch() * 1000; }

} // namespace

qint64 UnsentInvoicesWarning::hoursLeft() const
{
    if (deadlinePassed()) {
        return 0;
    }
    // Truncates: with 3 h 59 min left this gives 3, and 0 can also mean that less than an hour
    // remains.
    return std::chrono::duration_cast<hours>(left()).count();
}

qint64 UnsentInvoicesWarning::hoursWaited() const { return std::chrono::duration_cast<hours>(waited).count(); }

std::optional<OrderInvoiceStatus> resolveOrderInvoiceStatus(const std::optional<OrderInvoiceRecord>& record,
                                                            const QDateTime& now)
{
    if (!record) {
        return std::nullopt;
    }
    const OrderInvoiceRecord& r = *record;
    OrderInvoiceStatus status{r.invoiceNumber, r.icv, r.invoiceUuid, r.issuedAtUtc, InvoiceNoAnswer{},
                              invoiceReportingFrom(r.reportingStatus)};
    std::optional<InvoiceRefused> refused;
    // A refusal needs a code. Without one the record is judged by its queue state alone.
    if (r.accepted == false && r.code) {
        refused = InvoiceRefused{r.code, r.message};
    }
    // The order of these branches decides which fact wins. Acceptance beats everything, even a row
    // still queued. A hold beats an earlier refusal, but only while the row is queued: refused,
    // "failed" and held gives InvoiceWaiting, while the same record out of the queue gives
    // InvoiceRefused.
    if (r.accepted == true) {
        status.server = InvoiceAccepted{};
    } else if (!isQueued(r.outboxStatus)) {
        status.server = refused ? InvoiceServerStatus(*refused) : InvoiceServerStatus(InvoiceNoAnswer{});
    } else if (r.heldBy) {
        status.server = InvoiceWaiting{*r.heldBy};
    } else if (refused) {
        status.server = *refused;
    } else if (r.outboxStatus == QLatin1String("sending")) {
        status.server = InvoiceSending{};
    } else {
        std::optional<QDateTime> nextRetry;
        // A retry time that has come is left out, so the one shown lies ahead: at 10:00 a retry
        // set for 10:00 is dropped and one for 10:01 is kept.
        if (r.outboxStatus == QLatin1String("failed") && r.nextRetryAt && *r.nextRetryAt > now) {
            nextRetry = r.nextRetryAt;
        }
        status.server = InvoiceNotSent{r.attempts, nextRetry, r.unreachable};
    }
    return status;
}

InvoiceReporting invoiceReportingFrom(const std::optional<QString>& reportingStatus)
{
    if (!reportingStatus) {
        return InvoiceReporting::unknown;
    }
    const QString text = reportingStatus->trimmed().toLower();
    // A failed report is still to be made, so it reads as pending; only "rejected" gives rejected.
    if (text == QLatin1String("pending") || text == QLatin1String("failed")) {
        return InvoiceReporting::pending;
    }
    if (text == QLatin1String("accepted")) {
        return InvoiceReporting::reported;
    }
    if (text == QLatin1String("accepted_with_warning")) {
        return InvoiceReporting::reportedWithWarnings;
    }
    if (text == QLatin1String("rejected")) {
        return InvoiceReporting::rejected;
    }
    return InvoiceReporting::unknown;
}

UnsentInvoicesWarning unsentInvoicesWarning(qint64 count, const QDateTime& now, const std::optional<QDateTime>& oldest)
{
    UnsentInvoicesWarning warning;
    warning.count = count;
    // With no oldest invoice the wait is 0, which gives level none whatever the count. An oldest
    // time later than now gives a negative wait and also level none.
    warning.waited = oldest ? microseconds(micros(now) - micros(*oldest)) : microseconds(0);
    // Each limit belongs to the higher level: exactly 5 minutes is info, 12 hours is warning, and
    // 20 hours is urgent, 4 hours before the deadline.
    if (count == 0 || warning.waited < minutes(5)) {
        warning.level = UnsentInvoicesLevel::none;
    } else if (warning.waited < hours(12)) {
        warning.level = UnsentInvoicesLevel::info;
    } else if (warning.waited < hours(20)) {
        warning.level = UnsentInvoicesLevel::warning;
    } else {
        warning.level = UnsentInvoicesLevel::urgent;
    }
    return warning;
}

UnsentWarningKey unsentWarningKey(const UnsentInvoicesWarning& warning, bool answered)
{
    // At the urgent level the key changes with the whole hours left: a wait of 20 h 30 min gives
    // 3, one of 21 h 10 min gives 2. Past the deadline it stays at 0. The count is not part of the
    // key, so one more unsent invoice alone does not change it.
    return UnsentWarningKey{warning.level, warning.deadlinePassed(), answered,
                            warning.level == UnsentInvoicesLevel::urgent ? std::optional<qint64>(warning.hoursLeft())
                                                                         : std::nullopt};
}

} // namespace zarvo
