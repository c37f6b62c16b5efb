/*
 * Reads and writes this device's till session through the database's DAOs and hands the results on
 * as domain types. The coroutines await single reads or writes, taking the current value where the
 * DAO offers a watch; the const methods return streams that start listening when someone
 * subscribes. Streams come in two kinds: plain ones log a failed read and say nothing to the
 * subscriber, fallible ones report it as well. Each coroutine first copies the shared database
 * pointer into its own frame, so a pending query does not depend on the store still being alive.
 */
#include "features/till_sessions/data/till_session_store_impl.h"

#include "core/components/database/app_database.h"
#include "core/components/database/daos/orders_dao.h"
#include "core/components/database/daos/returns_dao.h"
#include "core/components/database/daos/session_dao.h"
#include "core/components/database/daos/sync_dao.h"
#include "core/helpers/money/money.h"
#include "core/logging/dev_log.h"
#include "core/logging/logger.h"
#include "core/sync/dtos/pos_session_dto.h"

#include <algorithm>

namespace zarvo {

namespace {

const DevChannelLog& storeLog()
{
    // Created on the first call and reused afterwards.
    static const DevChannelLog log = DevLog::channel(QStringLiteral("session"));
    return log;
}

// The match is exact and case-sensitive, and a method with no entry counts as zero, so a session
// without card sales gives zero for "Card".
Halalas tenderTotalOf(const TenderTotals& totals, const char* method)
{
    for (const auto& [name, total] : totals) {
        if (name == QLatin1String(method)) {
            return total;
        }
    }
    return Halalas();
}

StoredTillSession storedSessionOf(const PosSession& row)
{
    StoredTillSession session;
    session.id = row.id;
    session.accessToken = row.personalAccessToken;
    // A row without an opening amount reads as zero; from here on the two cannot be told apart.
    session.openingCash = row.openingCashAmount ? halalasOf(*row.openingCashAmount) : Halalas();
    session.openedAt = row.openedAt;
    session.cashier = cashierIdentityOf(row.cashierInfo);
    return session;
}

template <class T>
ValueStream<T> watchStreamOf(Watch<T> watch)
{
    // The watch is captured by value and listened to only on subscription. After a failure the
    // subscriber simply gets no value, so use this where a stale figure is acceptable and
    // holdingCount where it is not.
    return [watch = std::move(watch)](QObject* context, std::function<void(const T&)> onValue) {
        watch.listen(context, std::move(onValue), [](const LoggedError& error) {
            storeLog()(QStringLiteral("[CloseSession] a count watch failed: ") + error.text);
        });
    };
}

// Keeps a subscription's query alive for as long as its context lives.
class WatchKeeper final : public QObject {
public:
    // Making the context the parent ties the keeper to it: Qt deletes the keeper with the context,
    // which releases this share of the query. The context must not be null, as nothing else
    // deletes the keeper.
    WatchKeeper(std::shared_ptr<WatchedQuery> query, QObject* context) : QObject(context), m_query(std::move(query)) {}

private:
    std::shared_ptr<WatchedQuery> m_query;
};

// A count the close waits on, as a stream that tells when it cannot be read
// (each subscription reads it anew, so subscribing again is a retry).
FallibleStream<qint64> holdingCount(std::function<Watch<qint64>()> watchOf, QString what)
{
    return [watchOf = std::move(watchOf), what = std::move(what)](QObject* context, std::function<void(const qint64&)> onValue,
                                                                   std::function<void(const Failure&)> onFailure) {
        const Watch<qint64> watch = watchOf();
        // The local watch goes out of scope when this lambda returns, so the keeper holds the
        // query from here on. It is owned by the context, which is why the pointer is not stored.
        new WatchKeeper(watch.query(), context);
        watch.listen(context, std::move(onValue), [onFailure, what](const LoggedError& error) {
            logger().error(QStringLiteral("[CloseSession] ") + what + QStringLiteral(" could not be counted"), error);
            // The failure callback is optional; the log line above is written either way.
            if (onFailure) {
                // The original exception is passed on when there is one. Otherwise the text is
                // wrapped in a runtime_error, so the conversion never receives an empty exception
                // pointer.
                onFailure(Failure::fromException(
                    error.exception ? error.exception : std::make_exception_ptr(std::runtime_error(error.text.toStdString()))));
            }
        });
    };
}

} // namespace

TillSessionStoreImpl::TillSessionStoreImpl(std::shared_ptr<AppDatabase> database) : m_database(std::move(database)) {}

QCoro::Task<std::optional<StoredTillSession>> TillSessionStoreImpl::activeSession()
{
    const std::shared_ptr<AppDatabase> database = m_database;
    const std::optional<PosSession> row = co_await database->sessionDao().getActiveSession();
    // No row gives an empty optional, never a default session with made-up values.
    if (!row) {
        co_return std::nullopt;
    }
    co_return storedSessionOf(*row);
}

QCoro::Task<OpenedTillSession> TillSessionStoreImpl::storeOpened(Json answer)
{
    const std::shared_ptr<AppDatabase> database = m_database;
    const PosSessionDto session = co_await PosSessionDto::storeOpened(*database, std::move(answer));
    // Only the id and environment go back; the cashier, token and opening cash are read through
    // activeSession.
    co_return OpenedTillSession{session.id, session.environment};
}

QCoro::Task<void> TillSessionStoreImpl::clearSessions()
{
    const std::shared_ptr<AppDatabase> database = m_database;
    // Takes no session id, so a repeated attempt needs no knowledge of which row an earlier one
    // reached.
    co_await database->sessionDao().deleteAllSessions();
}

QCoro::Task<int> TillSessionStoreImpl::salesBeingPaid()
{
    // The drafts with a charge on them, counted by the database in one read.
    const std::shared_ptr<AppDatabase> database = m_database;
    co_return int(co_await database->ordersDao().watchHeldSaleCount().current());
}

QCoro::Task<CloseSessionLocalFigures> TillSessionStoreImpl::deviceFigures(StoredTillSession session)
{
    const std::shared_ptr<AppDatabase> database = m_database;
    CloseSessionLocalFigures local;
    // These four come from the session passed in, not from a fresh read of the row.
    local.sessionId = session.id;
    local.openingCash = session.openingCash;
    local.openedAt = session.openedAt;
    local.cashier = session.cashier;
    const std::optional<SessionSummary> sales = co_await database->sessionDao().watchSessionSummary(session.id).current();
    // Without a summary the order count and sales total keep their defaults, and the tenders and
    // returns below are still read.
    if (sales) {
        local.orderCount = sales->orderCount;
        local.totalSales = sales->totalSales;
    }
    const RefundTotals refunds = co_await database->returnsDao().sessionRefundTotals(session.id);
    const TenderTotals tenders = co_await database->ordersDao().getTenderTotalsByMethod(session.id);
    // Only these two methods are carried over; a tender under another name adds to neither.
    local.cashPayments = tenderTotalOf(tenders, "Cash");
    local.cardPayments = tenderTotalOf(tenders, "Card");
    local.refundsCard = refunds.card;
    // Cash refunds are kept apart by where the money came from, because only those paid from the
    // drawer reduce the cash expected in it.
    local.refundsCashDrawer = refunds.cashDrawer;
    local.refundsCashElsewhere = refunds.cashElsewhere;
    local.returnCount = refunds.count;
    local.returnsNet = refunds.net;
    local.returnsVat = refunds.vat;
    local.returnsGross = refunds.gross;
    for (const auto& [percent, total] : refunds.perTaxPercent) {
        local.returnsByTaxPercent[percent] = ReturnRateTotals{total.net, total.vat};
    }
    co_return local;
}

QCoro::Task<qint64> TillSessionStoreImpl::blockingCountNow(qint64 sessionId)
{
    const std::shared_ptr<AppDatabase> database = m_database;
    // The same query as the streams below, read once, so a check at the moment of closing counts
    // by the same rule as the live figure.
    co_return co_await database->syncDao().watchOrdersBlockingClose(sessionId).current();
}

ValueStream<qint64> TillSessionStoreImpl::blockingCount(qint64 sessionId) const
{
    return watchStreamOf(m_database->syncDao().watchOrdersBlockingClose(sessionId));
}

FallibleStream<qint64> TillSessionStoreImpl::watchBlockingCount(qint64 sessionId) const
{
    // The lambda holds the database itself, not the store, so the stream can be subscribed to
    // after the store is gone.
    return holdingCount([database = m_database, sessionId] { return database->syncDao().watchOrdersBlockingClose(sessionId); },
                        QStringLiteral("the orders holding the close of session ") + QString::number(sessionId));
}

FallibleStream<qint64> TillSessionStoreImpl::heldSaleCount() const
{
    return holdingCount([database = m_database] { return database->ordersDao().watchHeldSaleCount(); },
                        QStringLiteral("the sales still being paid for"));
}

ValueStream<std::vector<RefusedSignedSale>> TillSessionStoreImpl::refusedSales() const
{
    // A plain stream: a failed read is logged and the list already shown stays as it is.
    return watchStreamOf(m_database->syncDao().watchRefusedSignedSales());
}

} // namespace zarvo
