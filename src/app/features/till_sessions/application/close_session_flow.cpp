/*
 * Gathers what the close sheet needs at the moment it opens, and hands out the fetch and the
 * streams that keep it current afterwards. open() reads the stored session, asks the back-end for
 * its summary, reads the device's own figures whether or not that worked, and lets
 * closeSessionDataFrom() merge the two. Only then does it start the push and take a first blocking
 * count. A failed summary or blocking count is logged and survived, while a failed read of the
 * session or of the device's figures leaves open() as an exception. The remaining methods forward
 * to the store.
 */
#include "features/till_sessions/application/close_session_flow.h"

#include "core/logging/dev_log.h"
#include "core/sync/domain/push_waker.h"
#include "features/till_sessions/data/pos_session_remote_data_source.h"
#include "features/till_sessions/data/till_session_store_impl.h"
#include "features/till_sessions/domain/till_session_store.h"

namespace zarvo {

namespace {

const DevChannelLog& closeLog()
{
    // A function-local static: the channel is looked up on the first call and the same object
    // serves every later one.
    static const DevChannelLog log = DevLog::channel(QStringLiteral("session"));
    return log;
}

// Amounts arrive as halalas and counts as plain integers in the same qint64, so the figure's kind
// has to pick the format. An order count of 150 must read 150, not as 150 halalas.
QString figureText(SessionFigure figure, qint64 value)
{
    return isAmount(figure) ? Halalas(value).text() : QString::number(value);
}

// The shared pointers are taken by value so that the coroutine's frame owns them across both
// awaits, even when the function object that started it is gone. Without a stored session the
// request still goes out, with no token.
QCoro::Task<Json> fetchWithStoredToken(std::shared_ptr<TillSessionStore> store, std::shared_ptr<PosSessionRemoteDataSource> remote)
{
    const std::optional<StoredTillSession> row = co_await store->activeSession();
    co_return co_await remote->fetchSessionSummary(row ? row->accessToken : std::nullopt);
}

} // namespace

CloseSessionData closeSessionDataFrom(const std::optional<Json>& summary, const CloseSessionLocalFigures& local)
{
    CloseSessionData data;
    // Identity, return totals and refunds come from the device first, in both cases. The summary
    // branch below then replaces only the refund figures the back-end sent, so the returns
    // breakdown is always the device's.
    data.sessionId = local.sessionId;
    data.cashierName = local.cashier.name;
    data.employeeId = local.cashier.employeeId;
    data.openedAt = local.openedAt;
    data.returnCount = local.returnCount;
    data.returnsNet = local.returnsNet;
    data.returnsVat = local.returnsVat;
    data.returnsGross = local.returnsGross;
    data.returnsByTaxPercent = local.returnsByTaxPercent;
    data.cashRefundsTotal = local.refundsCashDrawer;
    data.cashRefundsElsewhereTotal = local.refundsCashElsewhere;
    data.cardRefundsTotal = local.refundsCard;
    const SessionFigures device{local.openingCash, local.cashPayments, local.cardPayments, local.orderCount,
                                local.totalSales};
    if (!summary) {
        data.openingCashAmount = local.openingCash;
        data.cashPaymentsTotal = local.cashPayments;
        data.cardPaymentsTotal = local.cardPayments;
        data.totalSalesCount = local.orderCount;
        data.grossSalesAmount = local.totalSales;
        data.isLocalOnly = true;
    } else {
        const SessionSummaryFigures server = SessionSummaryFigures::fromJson(*summary);
        data.openingCashAmount = server.openingCash;
        data.cashPaymentsTotal = server.cashPayments;
        data.cardPaymentsTotal = server.cardPayments;
        data.totalSalesCount = server.salesCount;
        data.grossSalesAmount = server.grossSales;
        data.cashRefundsTotal = server.cashRefunds.value_or(local.refundsCashDrawer);
        data.cashRefundsElsewhereTotal = server.cashRefundsElsewhere.value_or(local.refundsCashElsewhere);
        data.cardRefundsTotal = server.cardRefunds.value_or(local.refundsCard);
        data.isLocalOnly = false;
        // Both sides list opening cash, cash, card, order count and gross sales in the same order
        // as `device` above, so like is compared with like. Refunds take no part in this
        // comparison.
        data.mismatches = mismatchesBetween(
            SessionFigures{server.openingCash, server.cashPayments, server.cardPayments, server.salesCount, server.grossSales},
            device);
        for (const SessionFigureMismatch& m : data.mismatches) {
            // Halalas prints hundredths, so a difference between counts is multiplied by 100
            // first: server 12 against device 9 gives 3, passed as 300, which reads as 3 and not
            // 0.03. Differences between amounts are halalas already and pass unchanged.
            closeLog()(QStringLiteral("[CloseSession] ") + figureName(m.figure) + QStringLiteral(" MISMATCH — server says ")
                       + figureText(m.figure, m.server) + QStringLiteral(", this device recorded ")
                       + figureText(m.figure, m.device) + QStringLiteral(" (difference ")
                       + Halalas(isAmount(m.figure) ? m.server - m.device : (m.server - m.device) * 100).text()
                       + QStringLiteral(")."));
        }
        // expectedCash() works from the figures in `data`, so this check has to follow the
        // assignments above. A difference is only logged: `data` keeps its own calculation, and a
        // summary without this figure skips the check.
        if (server.expectedCashAfterRefunds && *server.expectedCashAfterRefunds != data.expectedCash()) {
            closeLog()(QStringLiteral("[CloseSession] expected cash mismatch: server=")
                       + server.expectedCashAfterRefunds->text() + QStringLiteral(", calculated=")
                       + data.expectedCash().text());
        }
    }
    closeLog()(QStringLiteral("[CloseSession] session=") + QString::number(data.sessionId) + QStringLiteral(" source=")
               + (data.isLocalOnly ? QStringLiteral("LOCAL DB (backend unavailable)") : QStringLiteral("backend"))
               + QStringLiteral(" — float=") + data.openingCashAmount.text() + QStringLiteral(", cash=")
               + data.cashPaymentsTotal.text() + QStringLiteral(", card=") + data.cardPaymentsTotal.text()
               + QStringLiteral(", orders=") + QString::number(data.totalSalesCount) + QStringLiteral(", gross=")
               + data.grossSalesAmount.text() + QStringLiteral(", expectedCash=") + data.expectedCash().text());
    return data;
}

CloseSessionFlow::CloseSessionFlow(std::shared_ptr<TillSessionStore> store, std::shared_ptr<PosSessionRemoteDataSource> remote,
                                   std::shared_ptr<PushWaker> push)
    : m_store(std::move(store)), m_remote(std::move(remote)), m_push(std::move(push))
{
}

CloseSessionFlow::CloseSessionFlow(std::shared_ptr<AppDatabase> database, std::shared_ptr<PosSessionRemoteDataSource> remote,
                                   std::shared_ptr<PushWaker> push)
    : CloseSessionFlow(std::make_shared<TillSessionStoreImpl>(std::move(database)), std::move(remote), std::move(push))
{
}

QCoro::Task<std::optional<CloseSessionOpening>> CloseSessionFlow::open()
{
    // Copied before the first await. From here on the coroutine reads no member, so it does not
    // depend on the flow object still existing when an await resumes.
    const std::shared_ptr<TillSessionStore> store = m_store;
    const std::shared_ptr<PosSessionRemoteDataSource> remote = m_remote;
    const std::shared_ptr<PushWaker> push = m_push;

    // 2. The open session.
    const std::optional<StoredTillSession> row = co_await store->activeSession();
    if (!row) {
        co_return std::nullopt;
    }
    const qint64 sessionId = row->id;

    // 3. The back-end's figures, when it answers.
    std::optional<Json> summary;
    try {
        summary = co_await remote->fetchSessionSummary(row->accessToken);
        // A summary that lacks a figure is treated as no answer: the sheet
        // opens on the device's figures and keeps asking.
        (void)SessionSummaryFigures::fromJson(*summary);
        closeLog()(QStringLiteral("[CloseSession] Using backend summary: ") + QString::fromStdString(summary->dump()));
    } catch (const std::exception& error) {
        closeLog()(QStringLiteral("[CloseSession] Backend summary failed (") + QString::fromUtf8(error.what())
                   + QStringLiteral("), using local DB"));
        // The summary may already be assigned when fromJson() throws on a missing figure. Left in
        // place, it would set backendAnswered to true and make closeSessionDataFrom() throw the
        // same error out of open().
        summary.reset();
    }

    // 4–5. The device's own figures.
    const CloseSessionLocalFigures local = co_await store->deviceFigures(*row);

    // 6. The figures.
    CloseSessionOpening opening;
    opening.local = local;
    opening.backendAnswered = summary.has_value();
    opening.figures = closeSessionDataFrom(summary, local);

    // 7. Queued sales go out while the cashier counts.
    if (push) {
        // Nothing waits for the push, so the count read next can still include sales that are just
        // about to leave.
        push->triggerPush();
    }

    // 8. What holds the close now.
    try {
        const qint64 blocking = co_await store->blockingCountNow(sessionId);
        // Set only once the await has succeeded, so a failure leaves it empty. An empty value
        // means unknown, whereas 0 would say that nothing holds the close.
        opening.firstBlockingCount = blocking;
        if (blocking == 0) {
            closeLog()(QStringLiteral("[CloseSession] all orders pushed for session ") + QString::number(sessionId));
        } else {
            closeLog()(QStringLiteral("[CloseSession] ") + QString::number(blocking)
                       + QStringLiteral(" queued order(s) hold the close of session ") + QString::number(sessionId)
                       + QStringLiteral(" (its own, or signed sales from any session)"));
        }
    } catch (const std::exception& error) {
        closeLog()(QStringLiteral("[CloseSession] pending-order watch failed: ") + QString::fromUtf8(error.what()));
    }
    co_return opening;
}

CloseSessionSummaryRefresh::Fetch CloseSessionFlow::summaryFetch() const
{
    // Captures the two shared pointers instead of `this`, so the returned function can outlive the
    // flow.
    return [store = m_store, remote = m_remote] { return fetchWithStoredToken(store, remote); };
}

ValueStream<qint64> CloseSessionFlow::blockingCount(qint64 sessionId) const { return m_store->blockingCount(sessionId); }

FallibleStream<qint64> CloseSessionFlow::watchBlockingCount(qint64 sessionId) const
{
    return m_store->watchBlockingCount(sessionId);
}

FallibleStream<qint64> CloseSessionFlow::heldSaleCount() const { return m_store->heldSaleCount(); }

ValueStream<std::vector<RefusedSignedSale>> CloseSessionFlow::refusedSales() const { return m_store->refusedSales(); }

} // namespace zarvo
