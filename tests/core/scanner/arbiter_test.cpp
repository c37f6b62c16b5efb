// The scan arbiter: cleaning, cooldown, the sliding repeat window, lock,
// forget, the software trigger, and its lifecycle over several adapters.

#include "scanner_fakes.h"
#include "virtual_clock.h"
#include "wait_for.h"

#include "core/scanner/scan_arbiter.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace zarvo {
namespace {

using test::CallLog;
using test::FakeHandheldAdapter;
using test::FakeScannerAdapter;

// One entry of a scenario. Only scans use the delay and the accepted value; the other kinds act at
// the current moment and check nothing themselves.
struct Step {
    enum Kind { scan, forget, lock, unlock, wallBackOneHour } kind = scan;
    // Time since the previous scan, not since the start of the scenario. Microseconds are needed
    // to place a scan just past the two second limit.
    std::chrono::microseconds after{0};
    QString code;
    // For scans: the accepted value, or empty when the scan must be dropped.
    QString accepted;
};

Step scanAfter(std::chrono::microseconds after, QString code, QString accepted)
{
    return {Step::scan, after, std::move(code), std::move(accepted)};
}
Step action(Step::Kind kind, QString code = {}) { return {kind, 0us, std::move(code), {}}; }

struct Scenario {
    const char* name;
    // Arms the software trigger before the first step; it stays armed until the arbiter is
    // disposed.
    bool armedHandheld;
    std::vector<Step> steps;
};

// Both strings must be defined above kScenarios. Globals in one file are initialised in order, and
// the table copies them while it is being built.
const QString kLong2048 = QString(2048, u'7');
const QString kLong2049 = QString(2049, u'7');

// Delays add up. In the sliding case the scans come at 0, 1.5, 3 and 5.5 seconds: the third is 3
// seconds after the accepted one but only 1.5 after the last repeat, so it is dropped, and the
// fourth passes after a gap of 2.5. In the "starts no cooldown" case C3 comes 950ms after A1 and
// passes, although B2 was dropped only 450ms before it. The forget case passes an uncleaned code,
// as forget strips it like a scan. Its literal is split so that the hex escape does not swallow
// the A.
const std::vector<Scenario> kScenarios = {
    {"only control characters and spaces", false, {scanAfter(0us, QStringLiteral("\r\n \t\x1d"), {})}},
    {"a carriage return inside a code", false, {scanAfter(0us, QStringLiteral("A\rB"), QStringLiteral("AB"))}},
    {"C1 controls and direction overrides are stripped", false,
     {scanAfter(0us, QStringLiteral("\u202E12\u008534\u2066\u200F"), QStringLiteral("1234"))}},
    {"a code at the length cap is kept whole", false, {scanAfter(0us, kLong2048, kLong2048)}},
    {"a code over the cap is dropped, never cut", false, {scanAfter(0us, kLong2049, {})}},
    {"another code inside the cooldown", false,
     {scanAfter(0us, QStringLiteral("A1"), QStringLiteral("A1")), scanAfter(500ms, QStringLiteral("B2"), {})}},
    {"another code after the cooldown", false,
     {scanAfter(0us, QStringLiteral("A1"), QStringLiteral("A1")),
      scanAfter(950ms, QStringLiteral("B2"), QStringLiteral("B2"))}},
    {"the repeat window slides while a code keeps coming", false,
     {scanAfter(0us, QStringLiteral("A1"), QStringLiteral("A1")), scanAfter(1500ms, QStringLiteral("A1"), {}),
      scanAfter(1500ms, QStringLiteral("A1"), {}), scanAfter(2500ms, QStringLiteral("A1"), QStringLiteral("A1"))}},
    {"exactly two seconds is still a repeat", false,
     {scanAfter(0us, QStringLiteral("A1"), QStringLiteral("A1")), scanAfter(2s, QStringLiteral("A1"), {})}},
    {"two seconds and a microsecond is not", false,
     {scanAfter(0us, QStringLiteral("A1"), QStringLiteral("A1")),
      scanAfter(2s + 1us, QStringLiteral("A1"), QStringLiteral("A1"))}},
    {"an armed trigger widens the window", true,
     {scanAfter(0us, QStringLiteral("A1"), QStringLiteral("A1")), scanAfter(4s, QStringLiteral("A1"), {})}},
    {"without an armed trigger four seconds is a new scan", false,
     {scanAfter(0us, QStringLiteral("A1"), QStringLiteral("A1")),
      scanAfter(4s, QStringLiteral("A1"), QStringLiteral("A1"))}},
    {"forget lets the code through once the cooldown is over", false,
     {scanAfter(0us, QStringLiteral("A1"), QStringLiteral("A1")), action(Step::forget, QStringLiteral("\x02" "A1 ")),
      scanAfter(950ms, QStringLiteral("A1"), QStringLiteral("A1"))}},
    {"forget does not lift the cooldown", false,
     {scanAfter(0us, QStringLiteral("A1"), QStringLiteral("A1")), action(Step::forget, QStringLiteral("A1")),
      scanAfter(300ms, QStringLiteral("A1"), {})}},
    {"a locked arbiter neither accepts nor records", false,
     {action(Step::lock), scanAfter(0us, QStringLiteral("N1"), {}), action(Step::unlock),
      scanAfter(100ms, QStringLiteral("N1"), QStringLiteral("N1"))}},
    {"a dropped scan starts no cooldown", false,
     {scanAfter(0us, QStringLiteral("A1"), QStringLiteral("A1")), scanAfter(500ms, QStringLiteral("B2"), {}),
      scanAfter(450ms, QStringLiteral("C3"), QStringLiteral("C3"))}},
    {"a wall clock set back an hour neither blocks the next code", false,
     {scanAfter(0us, QStringLiteral("A1"), QStringLiteral("A1")), action(Step::wallBackOneHour),
      scanAfter(950ms, QStringLiteral("B2"), QStringLiteral("B2"))}},
    {"nor lets a repeat through", false,
     {scanAfter(0us, QStringLiteral("A1"), QStringLiteral("A1")), action(Step::wallBackOneHour),
      scanAfter(1s, QStringLiteral("A1"), {})}},
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of Scenario.
// Without it a failure would print the raw bytes of the struct.
void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

// Holds no state: the test body builds its own clock, adapters and arbiter, so no cooldown or
// repeat record passes from one scenario to the next.
class ArbiterRules : public ::testing::TestWithParam<Scenario> {};

TEST_P(ArbiterRules, AcceptsExactlyTheExpectedScans)
{
    const Scenario& scenario = GetParam();
    // Declared first so that it is destroyed last, after the adapters and the arbiter whose time
    // it drives.
    test::VirtualClock clock;
    auto log = std::make_shared<CallLog>();
    auto wedge = std::make_shared<FakeScannerAdapter>(QStringLiteral("wedge"), log);
    // No codes are pushed through the handheld. It is there because arming acts on handhelds, and
    // the armed scenario shows that the wider window then also holds for codes from the wedge.
    auto handheld = std::make_shared<FakeHandheldAdapter>(log);
    auto arbiter = std::make_shared<ScanArbiter>(std::vector<std::shared_ptr<ScannerInputAdapter>>{wedge, handheld});
    // The arbiter has to be started before the first push, because an adapter that is not running
    // refuses codes.
    test::waitFor(arbiter->start());
    if (scenario.armedHandheld) {
        arbiter->armSoftwareTrigger();
    }
    QList<ScannerResult> accepted;
    // The slot runs inside push, so the list can be checked as soon as push returns. With the
    // arbiter as context the connection ends together with it.
    QObject::connect(arbiter.get(), &ScanArbiter::scanned, arbiter.get(),
                     [&](const ScannerResult& r) { accepted << r; });

    int index = 0;
    for (const Step& step : scenario.steps) {
        ++index;
        // The continue statements belong to the loop, not the switch. They skip the clock and the
        // checks below, so only a scan reaches them.
        switch (step.kind) {
        case Step::forget:
            arbiter->forget({step.code});
            continue;
        case Step::lock:
            arbiter->lock();
            continue;
        case Step::unlock:
            arbiter->unlock();
            continue;
        case Step::wallBackOneHour:
            // Moves only the wall clock back. Cooldown and repeat window must still count real
            // elapsed time, so they cannot be derived from the date of a result.
            clock.setNow(clock.now().addSecs(-3600));
            continue;
        case Step::scan:
            break;
        }
        clock.advance(step.after);
        // Emptied before each scan, so the size checked below counts the results of this step
        // alone.
        accepted.clear();
        // Read after the clock has advanced and before the push, which makes it the time the
        // result must carry.
        const QDateTime wallBefore = clock.now();
        // Only a blank code may be refused by the adapter. Any other code must get through to the
        // arbiter, otherwise a scan expected to be dropped would pass the test without the arbiter
        // having judged it.
        ASSERT_TRUE(wedge->push(step.code) || step.code.trimmed().isEmpty()) << scenario.name;
        if (step.accepted.isEmpty()) {
            EXPECT_TRUE(accepted.isEmpty()) << scenario.name << ", step " << index;
        } else {
            ASSERT_EQ(accepted.size(), 1) << scenario.name << ", step " << index;
            EXPECT_EQ(accepted[0].value, step.accepted) << scenario.name;
            EXPECT_EQ(accepted[0].source, ScannerSource::usb);
            EXPECT_EQ(accepted[0].at, wallBefore) << "accepted results keep their own stamp";
        }
    }
    test::waitFor(arbiter->dispose());
}

// GoogleTest allows only letters, digits and underscores in these names and needs them to be
// unique. "exactly two seconds is still a repeat" becomes "exactly_two_seconds_is_still_a_repeat";
// two names that differ only in punctuation would collide.
INSTANTIATE_TEST_SUITE_P(Table, ArbiterRules, ::testing::ValuesIn(kScenarios),
                         [](const auto& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c) {
                                 // The cast is needed because isalnum is undefined for negative
                                 // values, which a plain char may hold.
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             }
                             return name;
                         });

TEST(ArbiterRepeatWindow, ComparesTheResultsOwnStampsNotTheirArrival)
{
    test::VirtualClock clock;
    auto log = std::make_shared<CallLog>();
    auto wedge = std::make_shared<FakeScannerAdapter>(QStringLiteral("wedge"), log);
    auto arbiter = std::make_shared<ScanArbiter>(std::vector<std::shared_ptr<ScannerInputAdapter>>{wedge});
    test::waitFor(arbiter->start());
    QStringList accepted;
    QObject::connect(arbiter.get(), &ScanArbiter::scanned, arbiter.get(),
                     [&](const ScannerResult& r) { accepted << r.value; });

    // A code stamped when its first key came, arriving much later: still
    // compared on its stamp.
    const ScanInstant first = ScanInstant::now();
    wedge->push(QStringLiteral("X9"), first);
    clock.advance(3s);
    // Arrives 3 seconds after the first but is stamped only 1.5 seconds after it, so it counts as
    // a repeat. Judged by arrival it would have been accepted. The record moves on to 1.5 seconds.
    wedge->push(QStringLiteral("X9"), ScanInstant{clock.now(), first.monotonicMicros + 1'500'000});
    EXPECT_EQ(accepted, QStringList{QStringLiteral("X9")});
    // An older stamp than the recorded one leaves the record where it is.
    clock.advance(1s);
    wedge->push(QStringLiteral("X9"), ScanInstant{clock.now(), first.monotonicMicros + 100'000});
    clock.advance(1s);
    // Stamped at 3.6 seconds, 2.1 after the record at 1.5, and therefore a new scan. The stamp of
    // 0.1 seconds in between was dropped without moving the record.
    wedge->push(QStringLiteral("X9"), ScanInstant{clock.now(), first.monotonicMicros + 3'600'000});
    EXPECT_EQ(accepted, (QStringList{QStringLiteral("X9"), QStringLiteral("X9")}));
    test::waitFor(arbiter->dispose());
}

TEST(ArbiterSoftwareTrigger, ArmsRunningHandheldsOnceAndDisarmsWithTheirTimers)
{
    test::VirtualClock clock;
    auto log = std::make_shared<CallLog>();
    auto wedge = std::make_shared<FakeScannerAdapter>(QStringLiteral("wedge"), log);
    auto handheld = std::make_shared<FakeHandheldAdapter>(log);
    auto arbiter = std::make_shared<ScanArbiter>(std::vector<std::shared_ptr<ScannerInputAdapter>>{wedge, handheld});

    // The arbiter remembers that it is armed even when no handheld is running to be armed.
    arbiter->armSoftwareTrigger(); // not started: the handheld is not running
    EXPECT_FALSE(handheld->isArmed());
    EXPECT_TRUE(arbiter->isSoftwareTriggerArmed());
    arbiter->disarmSoftwareTrigger();

    test::waitFor(arbiter->start());
    // Drops the entries written by start, so the comparison at the end sees trigger calls only.
    log->calls.clear();
    arbiter->armSoftwareTrigger();
    // Arming twice must not start the trigger twice; the log below holds a single trigger.start.
    arbiter->armSoftwareTrigger();
    handheld->keepTriggerAlive();
    EXPECT_TRUE(handheld->isArmed());
    arbiter->disarmSoftwareTrigger();
    EXPECT_FALSE(handheld->isArmed());
    EXPECT_FALSE(handheld->hasTriggerTimer());
    // Counts the timers of the whole clock, so one left behind by the arbiter or an adapter would
    // show here too.
    EXPECT_EQ(clock.pendingTimers(), 0);
    EXPECT_EQ(log->calls, (QStringList{QStringLiteral("trigger.start"), QStringLiteral("trigger.stop")}));
    test::waitFor(arbiter->dispose());
}

TEST(ArbiterLifecycle, StartsManagedAdaptersInOrderSubscribesOnceAndDisposesEverything)
{
    test::VirtualClock clock;
    auto log = std::make_shared<CallLog>();
    auto camera = std::make_shared<FakeScannerAdapter>(QStringLiteral("camera"), log, true, ScannerSource::camera);
    auto broken = std::make_shared<FakeScannerAdapter>(QStringLiteral("broken"), log);
    auto wedge = std::make_shared<FakeScannerAdapter>(QStringLiteral("wedge"), log);
    // The failing adapter stands between the other two, so the start of the wedge proves that the
    // arbiter carries on after a failure. The error itself does not come out of start.
    broken->failStart = true;
    auto arbiter =
        std::make_shared<ScanArbiter>(std::vector<std::shared_ptr<ScannerInputAdapter>>{camera, broken, wedge});
    int accepted = 0;
    bool closed = false;
    // The slot takes no argument; Qt lets it leave out the result, as only the number of scans
    // matters here.
    QObject::connect(arbiter.get(), &ScanArbiter::scanned, arbiter.get(), [&] { ++accepted; });
    QObject::connect(arbiter.get(), &ScanArbiter::scansClosed, arbiter.get(), [&] { closed = true; });

    // GIVEN one adapter that cannot start
    test::waitFor(arbiter->start());
    // THEN the camera is left to its surface and the rest still start
    EXPECT_EQ(log->calls, (QStringList{QStringLiteral("broken.start"), QStringLiteral("wedge.start")}));
    EXPECT_FALSE(broken->isRunning());
    EXPECT_FALSE(camera->isRunning());

    // WHEN started twice, each code is still delivered once
    test::waitFor(arbiter->start());
    wedge->push(QStringLiteral("C0DE"));
    EXPECT_EQ(accepted, 1);

    // A stop failure reaches the caller.
    wedge->failStop = true;
    // Unlike a failed start, which the arbiter swallows, a failed stop is passed on through the
    // awaited result.
    EXPECT_THROW(test::waitFor(arbiter->stop()), std::runtime_error);
    wedge->failStop = false;

    log->calls.clear();
    test::waitFor(arbiter->dispose());
    EXPECT_TRUE(closed);
    // Dispose goes through the adapters in the order they were given, including the camera and the
    // broken one, which never ran.
    EXPECT_EQ(log->calls, (QStringList{QStringLiteral("camera.dispose"), QStringLiteral("broken.dispose"),
                                       QStringLiteral("wedge.dispose")}));
    EXPECT_TRUE(camera->isDisposed() && broken->isDisposed() && wedge->isDisposed());
    // Nothing after dispose: no start, no delivery.
    test::waitFor(arbiter->start());
    EXPECT_FALSE(wedge->push(QStringLiteral("LATE1")));
    EXPECT_EQ(accepted, 1);
    // Still the three dispose entries: the start after dispose did not reach any adapter.
    EXPECT_EQ(log->calls.size(), 3);
    // A second dispose must finish without throwing.
    test::waitFor(arbiter->dispose());
}

TEST(AdapterBase, PublishesOnlyWhileRunningAndTrimmed)
{
    test::VirtualClock clock;
    auto log = std::make_shared<CallLog>();
    auto adapter = std::make_shared<FakeScannerAdapter>(QStringLiteral("a"), log);
    QStringList seen;
    QObject::connect(adapter.get(), &ScannerInputAdapter::resultEmitted, adapter.get(),
                     [&](const ScannerResult& r) { seen << r.value; });

    EXPECT_FALSE(adapter->push(QStringLiteral("idle")));
    test::waitFor(adapter->start());
    // A running adapter also refuses a code that is blank after trimming, and push reports this by
    // returning false.
    EXPECT_FALSE(adapter->push(QStringLiteral("   ")));
    EXPECT_TRUE(adapter->push(QStringLiteral("  42 ")));
    adapter->failStart = true;
    // The stop has already happened when the start throws, so a failed restart leaves the adapter
    // stopped and not in its former running state.
    EXPECT_THROW(test::waitFor(adapter->restart()), std::runtime_error); // stop, then a start that throws
    EXPECT_FALSE(adapter->isRunning());
    // Reset so that the start after dispose has no other reason to fail. That start returns
    // without an error but leaves the adapter unable to publish.
    adapter->failStart = false;
    test::waitFor(adapter->dispose());
    test::waitFor(adapter->start());
    EXPECT_FALSE(adapter->push(QStringLiteral("after")));
    // Checked once at the end, so it covers every push above: only the one made while running,
    // with a code that was not blank, was emitted.
    EXPECT_EQ(seen, QStringList{QStringLiteral("42")});
}

} // namespace
} // namespace zarvo
