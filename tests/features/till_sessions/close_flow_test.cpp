// What the close sheet opens with, over a real database file and the
// development back-end: the back-end's figures when its summary answers,
// the device's own otherwise, one push started, and the queued sales that
// hold the close as they come and go.

#include "core/sync/sync_fixture.h"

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
