// What the close sheet opens with, over a real database file and the
// development back-end: the back-end's figures when its summary answers,
// the device's own otherwise (its sales, tenders and returns under the
// session), one push started, and the queued sales that hold the close as
// they come and go.

#include "core/sync/sync_fixture.h"

#include "core/components/database/daos/returns_dao.h"
#include "core/components/database/daos/session_dao.h"
#include "core/sync/dtos/pos_session_dto.h"
#include "core/sync/domain/push_waker.h"
#include "features/till_sessions/application/close_session_flow.h"
#include "features/till_sessions/application/close_session_summary_refresh.h"
#include "features/till_sessions/data/pos_session_remote_data_source.h"
#include "support/backend/till_sessions.h"

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace zarvo::test;

class CountingPush final : public PushWaker {
public:
    int wakeUps = 0;
    void triggerPush() override { ++wakeUps; }
};

class CloseFlowTest : public SyncTest {
protected:
    void SetUp() override
    {
        SyncTest::SetUp();
        remote = std::make_shared<PosSessionRemoteDataSource>(client);
        push = std::make_shared<CountingPush>();
        flow = std::make_unique<CloseSessionFlow>(std::shared_ptr<AppDatabase>(&db(), [](AppDatabase*) {}), remote, push);
        const Json opened = run(remote->createSession(1001, QStringLiteral("1234"), Halalas(25075), QString()));
        sessionId = run(PosSessionDto::storeOpened(db(), opened)).id;
    }
    void TearDown() override
    {
        flow.reset();
        SyncTest::TearDown();
    }
    int summaryRequests() const
    {
        return int(std::count_if(backend->requests().begin(), backend->requests().end(),
                                 [&](const devbackend::RecordedRequest& r) { return r.path == routes.summary; }));
    }

    const devbackend::TillSessions::Routes routes;
    std::shared_ptr<PosSessionRemoteDataSource> remote;
    std::shared_ptr<CountingPush> push;
    std::unique_ptr<CloseSessionFlow> flow;
    qint64 sessionId = 0;
};

TEST_F(CloseFlowTest, TheSheetOpensOnTheBackendsFiguresWhenItsSummaryAnswersElseOnTheDevicesOwn)
{
    struct Case {
        const char* name;
        std::optional<devbackend::Fault> fault;
        bool backendAnswered;
    };
    const Case cases[] = {
        {"answered", std::nullopt, true},
        {"500", devbackend::Fault{.path = routes.summary, .status = 500}, false},
        {"malformed", devbackend::Fault{.kind = devbackend::Fault::Kind::malformedJson, .path = routes.summary}, false},
        {"a figure missing", devbackend::Fault{.path = routes.summary, .status = 200, .body = R"({"data":{"total_sales_count":0}})"},
         false},
        // No answer at all: the sheet opens once the request's time-out ends it.
        {"hanging", devbackend::Fault{.kind = devbackend::Fault::Kind::hang, .path = routes.summary}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fault) {
            backend->addFault(*c.fault);
        }
        const int before = summaryRequests();
        const int wakeUps = push->wakeUps;
        StartedTask<std::optional<CloseSessionOpening>> started(flow->open());
        // Time runs only once the back-end holds the request: an answer
        // comes first, a hanging request ends at its time-out.
        ASSERT_TRUE(waitUntil([&] { return started.done() || summaryRequests() > before; }));
        ASSERT_TRUE(waitUntil([&] {
            if (c.fault && c.fault->kind == devbackend::Fault::Kind::hang) {
                clock.advance(std::chrono::milliseconds(500));
            }
            return started.done();
        }));
        const std::optional<CloseSessionOpening> opening = started.take();
        ASSERT_TRUE(opening);
        EXPECT_EQ(summaryRequests() - before, 1);
        EXPECT_EQ(opening->backendAnswered, c.backendAnswered);
        EXPECT_EQ(opening->figures.isLocalOnly, !c.backendAnswered);
        // The float keeps its halalas on either side: no mismatch, the same expected cash.
        EXPECT_TRUE(opening->figures.mismatches.empty());
        EXPECT_EQ(opening->figures.openingCashAmount.text(), QStringLiteral("250.75"));
        EXPECT_EQ(opening->figures.expectedCash().text(), QStringLiteral("250.75"));
        // One push, started and not awaited.
        EXPECT_EQ(push->wakeUps - wakeUps, 1);
        EXPECT_EQ(opening->firstBlockingCount, 0);
    }
    // The refresh asks again with the session's own token, and gets the figures.
    const Json summary = run(flow->summaryFetch()());
    EXPECT_EQ(SessionSummaryFigures::fromJson(summary).openingCash, Halalas(25075));
    const auto request = backend->lastRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->header("authorization"),
              QByteArray("Bearer ") + backend->tillSessions().tokenOf(sessionId).value_or(QString()).toUtf8());
}

TEST_F(CloseFlowTest, WithoutTheSummaryTheSheetShowsWhatThisDeviceRecordedUnderTheSession)
{
    // Completed sales of this session: 41.40 in cash, 10.00 by card. A draft
    // of the session and another session's sale count nowhere.
    const auto sale = [&](qint64 id, const QString& status, qint64 session, double total, const QString& method) {
        OrdersCompanion order = OrdersCompanion::insert(QStringLiteral("sale-%1").arg(id), status);
        order.id = id;
        order.posSessionId = session;
        order.totalPrice = total;
        run(db().insert(order));
        run(db().insert(OrderTendersCompanion::insert(id, method, total, QStringLiteral("approved"))));
    };
    sale(41, QStringLiteral("completed"), sessionId, 41.4, QStringLiteral("Cash"));
    sale(42, QStringLiteral("completed"), sessionId, 10, QStringLiteral("Card"));
    sale(43, QStringLiteral("draft"), sessionId, 99, QStringLiteral("Cash"));
    sale(44, QStringLiteral("completed"), sessionId + 1000, 7, QStringLiteral("Cash"));
    // A return of this session, 13.50 (12.00 net, 10.00 of it at 15 %, 2.00
    // at 0 %), refunded three ways; another session's return counts nowhere.
    const auto giveBack = [&](const QString& uuid, qint64 session) {
        PosReturnsCompanion header = PosReturnsCompanion::insert(
            uuid, QStringLiteral("sale-41"), QStringLiteral("inv-uuid"), QStringLiteral("INV-41"),
            QStringLiteral("CN-") + uuid, QStringLiteral("damaged"), session, 12, 0, 12, 1.5, 13.5, clock.now());
        std::vector<PosReturnRefundsCompanion> refunds;
        for (const auto& [method, source, amount] :
             {std::tuple{"cash", "drawer", 5.0}, std::tuple{"cash", "elsewhere", 4.5}, std::tuple{"card", "", 4.0}}) {
            PosReturnRefundsCompanion refund = PosReturnRefundsCompanion::insert(0, QString::fromLatin1(method), amount);
            if (*source) {
                refund.source = QString::fromLatin1(source);
            }
            refunds.push_back(refund);
        }
        run(db().returnsDao().createReturn(
            {PosReturnLinesCompanion::insert(0, 1, QStringLiteral("Coffee"), 1, 10, 0, 10, 1.5, 11.5, 15, QStringLiteral("S")),
             PosReturnLinesCompanion::insert(0, 2, QStringLiteral("Tea"), 1, 2, 0, 2, 0, 2, 0, QStringLiteral("Z"))},
            refunds, header));
    };
    giveBack(QStringLiteral("RET-1"), sessionId);
    giveBack(QStringLiteral("RET-2"), sessionId + 1000);
    backend->addFault(devbackend::Fault{.path = routes.summary, .status = 500});

    const std::optional<CloseSessionOpening> opening = run(flow->open());
    ASSERT_TRUE(opening);
    const CloseSessionData& figures = opening->figures;
    EXPECT_TRUE(figures.isLocalOnly);
    EXPECT_EQ(figures.sessionId, sessionId);
    EXPECT_EQ(figures.cashierName, QStringLiteral("Sara Al-Harbi"));
    EXPECT_EQ(figures.employeeId, QStringLiteral("1001"));
    const std::optional<PosSession> row = run(db().sessionDao().getActiveSession());
    ASSERT_TRUE(row);
    EXPECT_EQ(figures.openedAt, row->openedAt);
    EXPECT_EQ(figures.totalSalesCount, 2);
    EXPECT_EQ(figures.grossSalesAmount, Halalas(5140));
    EXPECT_EQ(figures.cashPaymentsTotal, Halalas(4140));
    EXPECT_EQ(figures.cardPaymentsTotal, Halalas(1000));
    EXPECT_EQ(figures.cashRefundsTotal, Halalas(500));
    EXPECT_EQ(figures.cashRefundsElsewhereTotal, Halalas(450));
    EXPECT_EQ(figures.cardRefundsTotal, Halalas(400));
    EXPECT_EQ(figures.returnCount, 1);
    EXPECT_EQ(figures.returnsNet, Halalas(1200));
    EXPECT_EQ(figures.returnsVat, Halalas(150));
    EXPECT_EQ(figures.returnsGross, Halalas(1350));
    EXPECT_EQ(figures.returnsByTaxPercent,
              (std::map<double, ReturnRateTotals>{{0, {Halalas(200), Halalas(0)}}, {15, {Halalas(1000), Halalas(150)}}}));
    // The float, plus the cash taken, less the cash paid back from the drawer.
    EXPECT_EQ(figures.expectedCash().text(), QStringLiteral("287.15"));
}

TEST_F(CloseFlowTest, QueuedSalesOfTheSessionHoldTheCloseUntilTheyAreSent)
{
    addOrder(41, QStringLiteral("sale-41"), QStringLiteral("completed"), sessionId);
    addOrder(42, QStringLiteral("sale-42"), QStringLiteral("completed"), sessionId + 1000);
    const qint64 own = queueOp(QStringLiteral("order"), QStringLiteral("41"), QStringLiteral("sale-41"));
    queueOp(QStringLiteral("order"), QStringLiteral("42"), QStringLiteral("sale-42"));
    const std::optional<CloseSessionOpening> opening = run(flow->open());
    ASSERT_TRUE(opening);
    // Another session's unsigned sale does not hold this close.
    EXPECT_EQ(opening->firstBlockingCount, 1);

    QObject context;
    std::vector<qint64> counts;
    const ValueStream<qint64> blocking = flow->blockingCount(sessionId);
    blocking(&context, [&](const qint64& count) { counts.push_back(count); });
    ASSERT_TRUE(waitUntil([&] { return !counts.empty(); }));
    EXPECT_EQ(counts.back(), 1);
    // Sent: the close may go on.
    sql(QStringLiteral("UPDATE outbox_ops SET status = 'done' WHERE id = ?"), {own});
    ASSERT_TRUE(waitUntil([&] { return counts.back() == 0; }));
}

TEST_F(CloseFlowTest, TheRefreshFetchesOnceWhenTheHeldCountDrainsAndDropsASummaryThatArrivesAfterTheStop)
{
    std::vector<Json> applied;
    const auto refresh =
        std::make_shared<CloseSessionSummaryRefresh>(flow->summaryFetch(), [&](const Json& summary) { applied.push_back(summary); });
    std::function<void(const qint64&)> report;
    refresh->start({}, [&](QObject*, std::function<void(const qint64&)> onValue) { report = std::move(onValue); });
    ASSERT_TRUE(report);
    const int before = summaryRequests();

    // Only the fall from a held count to none asks again.
    for (const qint64 count : {0, 0, 2, 1, 0}) {
        report(count);
    }
    ASSERT_TRUE(waitUntil([&] { return !applied.empty() && !refresh->isRunning(); }));
    EXPECT_EQ(applied.size(), 1U);
    EXPECT_EQ(refresh->fetchesStarted(), 1);
    EXPECT_EQ(summaryRequests() - before, 1);

    // The sheet closes while the next fetch is on its way: its answer is dropped.
    backend->addFault(devbackend::Fault{.kind = devbackend::Fault::Kind::hold, .path = routes.summary});
    report(1);
    report(0);
    ASSERT_TRUE(waitUntil([&] { return backend->heldCount() == 1; }));
    refresh->stop();
    backend->releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return !refresh->isRunning(); }));
    EXPECT_EQ(summaryRequests() - before, 2);
    EXPECT_EQ(applied.size(), 1U) << "a summary arriving after the stop was applied";
}

} // namespace
} // namespace zarvo
