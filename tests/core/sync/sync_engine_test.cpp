// The engine's start-up, timers and the gate that follows the app session.

#include "sync_fixture.h"

#include "core/sync/engine/bootstrap_engine.h"
#include "core/sync/pos_sync_session_gate.h"

namespace zarvo::test {
namespace {

using devbackend::Fault;

// The app session as the gate sees it (the session core is not part of
// this program's tests).
class ScriptedSession final : public PosSyncSessionSource {
public:
    [[nodiscard]] bool isSettled() const override { return settledNow; }
    [[nodiscard]] std::optional<PosSyncSnapshot> currentSnapshot() const override { return snapshot; }
    void settle(std::optional<PosSyncSnapshot> next)
    {
        // Both fields are set before the signal goes out, so a slot that asks isSettled() or
        // currentSnapshot() already sees the new state.
        settledNow = true;
        snapshot = next;
        Q_EMIT settled(next);
    }
    bool settledNow = false;
    std::optional<PosSyncSnapshot> snapshot;
};

PosSyncSnapshot snapshotOf(std::optional<qint64> location, DeviceMode mode, bool pos)
{
    PosSyncSnapshot snapshot;
    snapshot.boundLocationId = location;
    snapshot.deviceMode = mode;
    snapshot.canAccessPos = pos;
    return snapshot;
}

class EngineTest : public SyncTest {
protected:
    void SetUp() override
    {
        // The base class creates the back-end that server() reaches, so it has to run before the
        // seeding.
        SyncTest::SetUp();
        server().seedCatalog(2, 10, 3);
    }
    // The categories request serves as the mark of a download: one start-up makes it once.
    int bootstrapRequests() { return backend->countRequests(QStringLiteral("/api/pos/catalog/categories")); }
};

TEST_F(EngineTest, GateFollowsTheSession)
{
    ScriptedSession session;
    PosSyncSessionGate gate(session, engine());
    struct Step {
        const char* name;
        std::optional<PosSyncSnapshot> snapshot;
        bool running;      // the engine's timers after the step
        bool downloads;    // the step starts a (re)download
    };
    // The steps build on each other, so their order matters: "same again" downloads nothing only
    // because the step before it had the same location. With no location the engine runs but
    // downloads nothing.
    const Step steps[] = {
        {"signed out", std::nullopt, false, false},
        {"personal device", snapshotOf(7, DeviceMode::personal, true), false, false},
        {"store without the till", snapshotOf(7, DeviceMode::store, false), false, false},
        {"store with the till", snapshotOf(7, DeviceMode::store, true), true, true},
        {"same again", snapshotOf(7, DeviceMode::store, true), true, false},
        {"another location", snapshotOf(8, DeviceMode::store, true), true, true},
        {"till taken away", snapshotOf(8, DeviceMode::store, false), false, false},
        {"no location at all", snapshotOf(std::nullopt, DeviceMode::store, true), true, false},
    };
    gate.start();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Taken before the session changes, so the difference belongs to this step alone.
        const int before = bootstrapRequests();
        session.settle(step.snapshot);
        if (step.running) {
            ASSERT_TRUE(waitUntil([&] { return engine().isRunning(); }));
        }
        // Lets queued work run before the checks, so that a start or download that should not
        // happen has its chance to show.
        drainEvents();
        EXPECT_EQ(engine().isRunning(), step.running);
        EXPECT_EQ(gate.engineRunning(), step.running);
        if (step.downloads) {
            EXPECT_GT(bootstrapRequests(), before);
        } else {
            EXPECT_EQ(bootstrapRequests(), before);
        }
    }
}

TEST_F(EngineTest, OneStartUpAtATimeAndTimers)
{
    // The held request keeps the first start-up unfinished, so the second one and the reload are
    // certain to overlap with it.
    backend->addFault({Fault::Kind::hold, {}, QStringLiteral("/api/pos/catalog/categories")});
    StartedTask<bool> first(engine().initialize());
    ASSERT_TRUE(waitUntil([&] { return backend->heldCount() == 1; }));
    StartedTask<bool> second(engine().initialize());
    StartedTask<void> reload(engine().reloadAll());
    drainEvents();
    EXPECT_FALSE(second.done()) << "the second start-up waits for the first";
    backend->releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return first.done() && second.done() && reload.done(); }));
    EXPECT_TRUE(first.take());
    // Only the start-up that did the work reports true. The one that waited reports false and must
    // not download again, which the request count below confirms.
    EXPECT_FALSE(second.take());
    reload.take();
    EXPECT_EQ(bootstrapRequests(), 1) << "neither waiting caller downloaded again";

    // Pulls come every 120 s after start, not at start; one that fails is logged.
    LogCapture logs;
    // A start-up pulls changes itself, so its requests are cleared before the timer's are counted.
    backend->clearRequests();
    engine().start();
    drainEvents();
    EXPECT_EQ(backend->countRequests(QStringLiteral("/api/pos/sync/changes")), 0);
    backend->addFault({Fault::Kind::status, {}, QStringLiteral("/api/pos/sync/changes"), 500});
    // The clock is virtual, so the timer fires without any real waiting.
    clock.advance(std::chrono::seconds(120));
    ASSERT_TRUE(waitUntil([&] { return logs.contains(QStringLiteral("change-feed pull failed")); }));
    clock.advance(std::chrono::seconds(120));
    // The second request shows that the failed pull did not stop the timer.
    ASSERT_TRUE(waitUntil([&] { return backend->countRequests(QStringLiteral("/api/pos/sync/changes")) == 2; }));
    engine().stop();
}

// A start-up whose first pull of changes the back-end refuses is given up
// until the next start; the log says what the back-end answered, once.
TEST_F(EngineTest, AStartUpTheBackEndRefusesIsLoggedOnceWithWhatItAnswered)
{
    backend->addFault({Fault::Kind::status, {}, QStringLiteral("/api/pos/sync/changes"), 422,
                       R"({"message":"catalogue locked for stock-taking"})"});
    // Capturing begins before the start-up, so the counts below cover its whole run.
    LogCapture logs;
    StartedTask<bool> startUp(engine().initialize());
    ASSERT_TRUE(waitUntil([&] { return startUp.done(); }));
    EXPECT_FALSE(startUp.take());
    // Exactly one request: the refusal is not followed by another try.
    EXPECT_EQ(backend->countRequests(QStringLiteral("/api/pos/sync/changes")), 1);

    // The three fragments are counted separately. Each must appear once, so neither the failure
    // nor the back-end's answer may be logged again at another level.
    EXPECT_EQ(logs.count(QStringLiteral("The start-up bootstrap failed")), 1);
    EXPECT_EQ(logs.count(QStringLiteral("catalogue locked for stock-taking")), 1);
    EXPECT_EQ(logs.count(QStringLiteral("statusCode: 422")), 1);
}

} // namespace
} // namespace zarvo::test
