// Trusted time against a fake SNTP server on loopback, on the virtual clock.

#include "core/cache/preferences_store.h"
#include "core/services/trusted_time_service.h"

#include "support/backend/fake_sntp_server.h"
#include "support/test_dirs.h"
#include "support/virtual_clock.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

using namespace zarvo;
using namespace std::chrono_literals;

namespace {
// Measures clock offsets against a loopback time server whose clock is the virtual one plus
// serverAhead, so the expected offset is exact to the millisecond. Packets travel over real
// sockets while the helper's waits run on virtual time, and runAdvancing keeps the two in step.
// The tests follow an offset from the measurement through the plausibility check into the
// preferences file, and on to a service built later from that file. The last test checks the
// back-end's time format alone.
constexpr qint64 kMinute = 60'000;

class TrustedTimeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The function is evaluated when the server needs the time, so changing serverAhead in
        // mid-test affects the next query without a restart.
        server = std::make_unique<devbackend::FakeSntpServer>([this] { return clock.nowMillis() + serverAhead; });
        server->start();
        preferencesFile = dir.filePath("preferences.json");
        preferences = test::waitFor(PreferencesStore::open(preferencesFile));
    }
    // Each call builds a new helper with no measured offset. A test of the fallback must therefore
    // keep one instance across its queries.
    std::shared_ptr<UtcTimeHelper> helper()
    {
        return std::make_shared<UtcTimeHelper>(std::vector<NtpServer>{{"127.0.0.1", server->port()}});
    }
    // Runs a task whose per-server waits run on the virtual clock.
    template <class T>
    T runAdvancing(QCoro::Task<T>&& task, std::chrono::milliseconds step = 5000ms)
    {
        test::StartedTask<T> started(std::move(task));
        for (int i = 0; i < 10 && !started.done(); ++i) {
            // The clock may move only after a query has reached the server; moving it earlier
            // could pass the time before the wait has begun. With a mute first server and an
            // answering second one, round one sees the query and advances 5000 ms, and round two
            // ends because the task is done.
            const int seen = server->queries();
            test::waitUntil([&] { return started.done() || server->queries() > seen; }, 10s);
            if (!started.done()) {
                clock.advance(step);
            }
        }
        EXPECT_TRUE(test::waitUntil([&] { return started.done(); }));
        return started.take();
    }

    // Declared before the server, whose time function reads it and serverAhead, so both outlive
    // the server.
    test::VirtualClock clock{QDateTime(QDate(2026, 3, 1), QTime(8, 0), Qt::UTC)};
    test::TempDir dir;
    QString preferencesFile;
    qint64 serverAhead = 0;
    std::unique_ptr<devbackend::FakeSntpServer> server;
    std::shared_ptr<PreferencesStore> preferences;
};
} // namespace

TEST_F(TrustedTimeTest, AdoptsAndPersistsTheOffsetOfASlowDeviceClock)
{
    serverAhead = 10 * kMinute; // the device clock is 10 minutes slow
    const auto service = std::make_shared<TrustedTimeService>(preferences, helper());
    EXPECT_EQ(service->offsetMs(), 0);
    test::waitFor(service->sync());

    EXPECT_EQ(service->offsetMs(), 10 * kMinute);
    EXPECT_TRUE(service->hasSynced());
    // At 08:00 device time the service answers 08:10.
    EXPECT_EQ(service->now().toMSecsSinceEpoch(), clock.nowMillis() + 10 * kMinute);
    // The moment of the sync is kept in uncorrected device time.
    EXPECT_EQ(service->lastSync()->toMSecsSinceEpoch(), clock.nowMillis());

    // After a restart with no time server at all, the stored offset holds.
    server.reset();
    auto reopened = test::waitFor(PreferencesStore::open(preferencesFile));
    EXPECT_EQ(reopened->get(TrustedTimeService::kOffsetKey), PreferencesStore::Value(qint64(10 * kMinute)));
    EXPECT_EQ(reopened->get(TrustedTimeService::kHasSyncedKey), PreferencesStore::Value(true));
    const auto restarted =
        std::make_shared<TrustedTimeService>(reopened, std::make_shared<UtcTimeHelper>(std::vector<NtpServer>{}));
    // Without servers the sync ends without throwing and leaves the stored offset in force.
    test::waitFor(restarted->sync());
    EXPECT_EQ(restarted->now().toMSecsSinceEpoch(), clock.nowMillis() + 10 * kMinute);
}

TEST_F(TrustedTimeTest, RejectsAnOffsetOverOneHour)
{
    // A non-zero offset is adopted first, so a rejected one can be told from a reset to 0.
    serverAhead = 5 * kMinute;
    const auto service = std::make_shared<TrustedTimeService>(preferences, helper());
    test::waitFor(service->sync());
    ASSERT_EQ(service->offsetMs(), 5 * kMinute);

    // Two hours ahead and one hour plus a millisecond behind, -3,600,001 ms, show that the limit
    // holds in both directions. Neither the offset in memory nor the stored one may change.
    for (const qint64 ahead : {2 * 60 * kMinute, -(60 * kMinute + 1)}) {
        serverAhead = ahead;
        test::waitFor(service->sync());
        EXPECT_EQ(service->offsetMs(), 5 * kMinute);
        EXPECT_EQ(preferences->get(TrustedTimeService::kOffsetKey), PreferencesStore::Value(qint64(5 * kMinute)));
    }
    serverAhead = -60 * kMinute; // exactly one hour is still plausible
    test::waitFor(service->sync());
    EXPECT_EQ(service->offsetMs(), -60 * kMinute);
}

TEST_F(TrustedTimeTest, FallsBackToTheOffsetMeasuredInThisRunForSixHours)
{
    serverAhead = 3 * kMinute;
    const auto utc = helper();
    EXPECT_EQ(test::waitFor(utc->getAccurateUtcTime()).toMSecsSinceEpoch(), clock.nowMillis() + 3 * kMinute);

    server->setAnswering(false);
    // Five hours plus the 5 s spent waiting for the mute server stay within the six, so the
    // measured 3 minutes are applied to the current clock.
    clock.advance(std::chrono::milliseconds(5 * 3600 * 1000));
    const QDateTime fallback = runAdvancing(utc->getAccurateUtcTime());
    EXPECT_EQ(fallback.toMSecsSinceEpoch(), clock.nowMillis() + 3 * kMinute);

    // The age is now 6 h and 5 s counting the earlier wait, so the fallback has lapsed.
    clock.advance(std::chrono::milliseconds(3600 * 1000));
    // Caught by hand instead of with EXPECT_THROW, because the message is examined as well.
    try {
        runAdvancing(utc->getAccurateUtcTime());
        ADD_FAILURE() << "no failure after six hours";
    } catch (const AccurateTimeUnavailable& e) {
        EXPECT_TRUE(e.toString().startsWith("AccurateTimeUnavailable: no answer within 5000 ms"));
    }
}

TEST_F(TrustedTimeTest, AnAnswerWhoseOriginateIsNotTheQuerysIsIgnored)
{
    using Forgery = devbackend::FakeSntpServer::Forgery;
    serverAhead = 2 * kMinute;

    // A forged answer (another originate, a plausible time) arrives first:
    // the genuine one that follows is taken.
    server->setForgery(Forgery::before);
    EXPECT_EQ(test::waitFor(helper()->getAccurateUtcTime()).toMSecsSinceEpoch(), clock.nowMillis() + 2 * kMinute);

    // Only forged answers: the query waits them out and the next server is asked.
    server->setForgery(Forgery::instead);
    // Four minutes ahead instead of two, so the result shows which server was believed.
    devbackend::FakeSntpServer honest([this] { return clock.nowMillis() + 4 * kMinute; });
    honest.start();
    UtcTimeHelper both({{"127.0.0.1", server->port()}, {"127.0.0.1", honest.port()}});
    EXPECT_EQ(runAdvancing(both.getAccurateUtcTime()).toMSecsSinceEpoch(), clock.nowMillis() + 4 * kMinute);
    EXPECT_EQ(honest.queries(), 1);

    // And with nothing genuine at all, no time is adopted.
    const auto service = std::make_shared<TrustedTimeService>(
        preferences, std::make_shared<UtcTimeHelper>(std::vector<NtpServer>{{"127.0.0.1", server->port()}}));
    // The sync swallows the failure. Only helpers were used above, so the preferences hold no
    // earlier offset that could blur the two checks below.
    runAdvancing(service->sync());
    EXPECT_FALSE(service->hasSynced());
    EXPECT_EQ(service->offsetMs(), 0);
}

TEST_F(TrustedTimeTest, AServiceGoneWhileTheTimeIsAskedIsLeftAlone)
{
    // The answer still arrives, to a sync whose service is gone: with the
    // time helper shared, and with the service its only owner.
    serverAhead = 10 * kMinute;
    for (const bool shared : {true, false}) {
        SCOPED_TRACE(shared ? "helper shared" : "helper owned by the service");
        std::shared_ptr<UtcTimeHelper> utc = helper();
        auto service = std::make_shared<TrustedTimeService>(preferences, utc);
        // Dropping the test's reference leaves the service as sole owner, so the reset below
        // releases the helper's last outside reference while its query is under way.
        if (!shared) {
            utc.reset();
        }
        const int asked = server->queries();
        test::StartedTask<void> synced(service->sync());
        // The sync must still be suspended at this point, or the reset would not fall within the
        // query.
        ASSERT_FALSE(synced.done());
        service.reset();
        // Requires the query to have reached the server as well, so a sync that ended without
        // asking does not count.
        ASSERT_TRUE(test::waitUntil([&] { return synced.done() && server->queries() > asked; }));
        // Nothing was written for the service that went.
        EXPECT_FALSE(preferences->get(TrustedTimeService::kOffsetKey).has_value());
    }
}

TEST(BackendWallClock, WritesSaudiTimeWithItsFixedOffset)
{
    const QDateTime time(QDate(2024, 1, 31), QTime(22, 30, 5, 750), Qt::UTC);
    // 22:30:05.750 UTC plus three hours is 01:30:05 on the next day, here also the next month; the
    // milliseconds are cut off, not rounded.
    EXPECT_EQ(backendWallClock(time), "2024-02-01T01:30:05+03:00");
    // The same instant written as 17:30:05 at -05:00 gives the same text: the instant counts, not
    // the offset it arrives in.
    EXPECT_EQ(backendWallClock(time.toOffsetFromUtc(-5 * 3600)), "2024-02-01T01:30:05+03:00");
}
