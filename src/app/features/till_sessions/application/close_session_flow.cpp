#include "features/till_sessions/application/close_session_flow.h"

#include "core/components/database/app_database.h"
#include "core/components/database/daos/orders_dao.h"
#include "core/components/database/daos/returns_dao.h"
#include "core/components/database/daos/session_dao.h"
#include "core/components/database/daos/sync_dao.h"
#include "core/helpers/money/money.h"
#include "core/logging/dev_log.h"
#include "core/logging/logger.h"
#include "core/sync/domain/push_waker.h"
#include "features/till_sessions/data/pos_session_remote_data_source.h"

namespace zarvo {

namespace {

const DevChannelLog& closeLog()
{
    static const DevChannelLog log = DevLog::channel(QStringLiteral("session"));
    return log;
}

QString figureText(SessionFigure figure, qint64 value)
{
    return isAmount(figure) ? Halalas(value).text() : QString::number(value);
}

Halalas tenderTotal(const TenderTotals& totals, const char* method)
{
    for (const auto& [name, total] : totals) {
        if (name == QLatin1String(method)) {
            return total;
        }
    }
    return Halalas();
}

template <class T>
ValueStream<T> streamOf(Watch<T> watch)
{
    return [watch = std::move(watch)](QObject* context, std::function<void(const T&)> onValue) {
        watch.listen(context, std::move(onValue), [](const LoggedError& error) {
            closeLog()(QStringLiteral("[CloseSession] a count watch failed: ") + error.text);
        });
    };
}

// Keeps a subscription's query alive for as long as its context lives.
class QueryKeeper final : public QObject {
public:
    QueryKeeper(std::shared_ptr<WatchedQuery> query, QObject* context) : QObject(context), m_query(std::move(query)) {}

private:
    std::shared_ptr<WatchedQuery> m_query;
};

QCoro::Task<Json> fetchWithStoredToken(std::shared_ptr<AppDatabase> database, std::shared_ptr<PosSessionRemoteDataSource> remote)
{
    const std::optional<PosSession> row = co_await database->sessionDao().getActiveSession();
    co_return co_await remote->fetchSessionSummary(row ? row->personalAccessToken : std::nullopt);
}

} // namespace

CloseSessionData closeSessionDataFrom(const std::optional<Json>& summary, const CloseSessionLocalFigures& local)
{
    CloseSessionData data;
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
        data.mismatches = mismatchesBetween(
            SessionFigures{server.openingCash, server.cashPayments, server.cardPayments, server.salesCount, server.grossSales},
            device);
        for (const SessionFigureMismatch& m : data.mismatches) {
            closeLog()(QStringLiteral("[CloseSession] ") + figureName(m.figure) + QStringLiteral(" MISMATCH — server says ")
                       + figureText(m.figure, m.server) + QStringLiteral(", this device recorded ")
                       + figureText(m.figure, m.device) + QStringLiteral(" (difference ")
                       + Halalas(isAmount(m.figure) ? m.server - m.device : (m.server - m.device) * 100).text()
                       + QStringLiteral(")."));
        }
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

CloseSessionFlow::CloseSessionFlow(std::shared_ptr<AppDatabase> database, std::shared_ptr<PosSessionRemoteDataSource> remote,
                                   std::shared_ptr<PushWaker> push)
    : m_database(std::move(database)), m_remote(std::move(remote)), m_push(std::move(push))
{
}

QCoro::Task<std::optional<CloseSessionOpening>> CloseSessionFlow::open()
{
    const std::shared_ptr<AppDatabase> database = m_database;
    const std::shared_ptr<PosSessionRemoteDataSource> remote = m_remote;
    const std::shared_ptr<PushWaker> push = m_push;

    // 2. The open session.
    const std::optional<PosSession> row = co_await database->sessionDao().getActiveSession();
    if (!row) {
        co_return std::nullopt;
    }
    const qint64 sessionId = row->id;

    // 3. The back-end's figures, when it answers.
    std::optional<Json> summary;
    try {
        summary = co_await remote->fetchSessionSummary(row->personalAccessToken);
        // A summary that lacks a figure is treated as no answer: the sheet
        // opens on the device's figures and keeps asking.
        (void)SessionSummaryFigures::fromJson(*summary);
        closeLog()(QStringLiteral("[CloseSession] Using backend summary: ") + QString::fromStdString(summary->dump()));
    } catch (const std::exception& error) {
        closeLog()(QStringLiteral("[CloseSession] Backend summary failed (") + QString::fromUtf8(error.what())
                   + QStringLiteral("), using local DB"));
        summary.reset();
    }

    // 4–5. The device's own figures.
    CloseSessionLocalFigures local;
    local.sessionId = sessionId;
    local.openingCash = row->openingCashAmount ? halalasOf(*row->openingCashAmount) : Halalas();
    local.openedAt = row->openedAt;
    local.cashier = cashierIdentityOf(row->cashierInfo);
    const std::optional<SessionSummary> sales = co_await database->sessionDao().watchSessionSummary(sessionId).current();
    if (sales) {
        local.orderCount = sales->orderCount;
        local.totalSales = sales->totalSales;
    }
    const RefundTotals refunds = co_await database->returnsDao().sessionRefundTotals(sessionId);
    const TenderTotals tenders = co_await database->ordersDao().getTenderTotalsByMethod(sessionId);
    local.cashPayments = tenderTotal(tenders, "Cash");
    local.cardPayments = tenderTotal(tenders, "Card");
    local.refundsCard = refunds.card;
    local.refundsCashDrawer = refunds.cashDrawer;
    local.refundsCashElsewhere = refunds.cashElsewhere;
    local.returnCount = refunds.count;
    local.returnsNet = refunds.net;
    local.returnsVat = refunds.vat;
    local.returnsGross = refunds.gross;
    for (const auto& [percent, total] : refunds.perTaxPercent) {
        local.returnsByTaxPercent[percent] = ReturnRateTotals{total.net, total.vat};
    }

    // 6. The figures.
    CloseSessionOpening opening;
    opening.local = local;
    opening.backendAnswered = summary.has_value();
    opening.figures = closeSessionDataFrom(summary, local);

    // 7. Queued sales go out while the cashier counts.
    if (push) {
        push->triggerPush();
    }

    // 8. What holds the close now.
    try {
        const qint64 blocking = co_await database->syncDao().watchOrdersBlockingClose(sessionId).current();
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
    return [database = m_database, remote = m_remote] { return fetchWithStoredToken(database, remote); };
}

ValueStream<qint64> CloseSessionFlow::blockingCount(qint64 sessionId) const
{
    return streamOf(m_database->syncDao().watchOrdersBlockingClose(sessionId));
}

namespace {
// A count the close waits on, as a stream that tells when it cannot be read
// (each subscription reads it anew, so subscribing again is a retry).
FallibleStream<qint64> holdingCount(std::function<Watch<qint64>()> watchOf, QString what)
{
    return [watchOf = std::move(watchOf), what = std::move(what)](QObject* context, std::function<void(const qint64&)> onValue,
                                                                   std::function<void(const Failure&)> onFailure) {
        const Watch<qint64> watch = watchOf();
        new QueryKeeper(watch.query(), context);
        watch.listen(context, std::move(onValue), [onFailure, what](const LoggedError& error) {
            logger().error(QStringLiteral("[CloseSession] ") + what + QStringLiteral(" could not be counted"), error);
            if (onFailure) {
                onFailure(Failure::fromException(
                    error.exception ? error.exception : std::make_exception_ptr(std::runtime_error(error.text.toStdString()))));
            }
        });
    };
}
} // namespace

FallibleStream<qint64> CloseSessionFlow::watchBlockingCount(qint64 sessionId) const
{
    return holdingCount([database = m_database, sessionId] { return database->syncDao().watchOrdersBlockingClose(sessionId); },
                        QStringLiteral("the orders holding the close of session ") + QString::number(sessionId));
}

FallibleStream<qint64> CloseSessionFlow::heldSaleCount() const
{
    return holdingCount([database = m_database] { return database->ordersDao().watchHeldSaleCount(); },
                        QStringLiteral("the sales still being paid for"));
}

ValueStream<std::vector<RefusedSignedSale>> CloseSessionFlow::refusedSales() const
{
    return streamOf(m_database->syncDao().watchRefusedSignedSales());
}

} // namespace zarvo
