// The camera adapter over a scripted camera component: captures, the serial
// queue, the retry with its pause, quiet give-up, and dispose mid-retry.

#include "scanner_fakes.h"
#include "virtual_clock.h"
#include "wait_for.h"

#include "core/scanner/adapters/camera_scanner_adapter.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace zarvo {
namespace {

using test::CallLog;
using test::ScriptedCameraController;
using test::StartedTask;

// The one failure these tests script. It is defined before the case table below because that table
// copies it, and globals in one file are initialised in order of definition.
const CameraFailure kDenied{CameraErrorCode::permissionDenied, QStringLiteral("Permission denied")};

// One adapter over one scripted camera, with counters for what the adapter signals. The clock is
// declared first, so it is built before the adapter and destroyed after it.
struct CameraFixture {
    test::VirtualClock clock;
    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
    // Not owned: the adapter takes over the controller, and this pointer only lets a test script
    // it or read its state.
    ScriptedCameraController* camera = nullptr;
    std::shared_ptr<CameraScannerAdapter> adapter;
    QStringList results;
    int errorChanges = 0;

    CameraFixture()
    {
        auto controller = std::make_unique<ScriptedCameraController>(log);
        // Taken before the move, since the unique_ptr is null afterwards.
        camera = controller.get();
        adapter = std::make_shared<CameraScannerAdapter>(std::move(controller));
        // The adapter is also the context object, so the connection ends with it. The lambda holds
        // the fixture's address, so a fixture must stay where it was built.
        QObject::connect(adapter.get(), &ScannerInputAdapter::resultEmitted, adapter.get(),
                         [this](const ScannerResult& r) { results << r.value; });
        QObject::connect(adapter.get(), &CameraScannerAdapter::lastErrorChanged, adapter.get(),
                         [this] { ++errorChanges; });
    }
    // Call times relative to the clock's start.
    QStringList calls() const
    {
        QStringList out;
        for (const QString& call : log->calls) {
            // Entries have the form name@milliseconds. The clock starts at 1000, so "start@1600"
            // becomes "start@600".
            const auto parts = call.split(u'@');
            out << QStringLiteral("%1@%2").arg(parts[0]).arg(parts.value(1).toLongLong() - 1000);
        }
        return out;
    }
};

// Builds a capture with one barcode per text, in the given order. A nullopt is a barcode that was
// detected but carries no text, and an empty list is a capture without barcodes.
BarcodeCapture capture(std::initializer_list<std::optional<QString>> texts)
{
    BarcodeCapture c;
    for (const auto& text : texts) {
        c.barcodes << DetectedBarcode{text, QStringLiteral("QRCode")};
    }
    return c;
}

TEST(CameraCaptures, PublishesTheFirstBarcodeWithTextAndOnlyWhileRunning)
{
    CameraFixture f;
    // Before the start, a readable code must be ignored.
    f.adapter->handleCapture(capture({QStringLiteral("IDLE")}));
    test::waitFor(f.adapter->start());
    // The first text is only spaces and is passed over, SECOND is published, and THIRD is ignored
    // because one capture gives at most one result.
    f.adapter->handleCapture(capture({QStringLiteral("   "), QStringLiteral("SECOND"), QStringLiteral("THIRD")}));
    f.adapter->handleCapture(capture({std::nullopt}));
    f.adapter->handleCapture(capture({}));
    test::waitFor(f.adapter->stop());
    f.adapter->handleCapture(capture({QStringLiteral("STOPPED")}));
    test::waitFor(f.adapter->dispose());
    f.adapter->handleCapture(capture({QStringLiteral("DISPOSED")}));
    EXPECT_EQ(f.results, QStringList{QStringLiteral("SECOND")});
}

TEST(CameraStart, AlreadyRunningWithoutFailureAsksNothingOfTheCamera)
{
    CameraFixture f;
    // The camera is started directly, behind the adapter's back, and the log is then cleared so
    // that it holds only what the adapter asks for.
    test::waitFor(f.camera->start());
    f.log->calls.clear();
    test::waitFor(f.adapter->start());
    EXPECT_TRUE(f.log->calls.isEmpty());
    EXPECT_TRUE(f.adapter->isRunning());
}

// One scripted run of a start: outcomes has an entry for each attempt, where nullopt means the
// camera opens.
struct RetryCase {
    const char* name;
    std::vector<std::optional<CameraFailure>> outcomes;
    QStringList calls;
    bool running;
    bool failureKept;
    // Virtual time at which the start's task finishes, which can be later than the last camera
    // call.
    qint64 doneAtMs;
};

// A failed attempt is followed by a stop and a 600 ms pause. The pause also follows the second
// failure: its stop comes at 600, but the task ends at 1200.
const std::vector<RetryCase> kRetryCases = {
    {"opens_at_once", {std::nullopt}, {QStringLiteral("start@0")}, true, false, 0},
    {"denied_then_opens",
     {kDenied, std::nullopt},
     {QStringLiteral("start@0"), QStringLiteral("stop@0"), QStringLiteral("start@600")},
     true,
     false,
     600},
    {"denied_twice_gives_up_quietly",
     {kDenied, kDenied},
     {QStringLiteral("start@0"), QStringLiteral("stop@0"), QStringLiteral("start@600"), QStringLiteral("stop@600")},
     false,
     true,
     1200},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RetryCase. Failures then show the case name instead of raw bytes.
void PrintTo(const RetryCase& c, std::ostream* os) { *os << c.name; }

class CameraRetry : public ::testing::TestWithParam<RetryCase> {};

TEST_P(CameraRetry, TriesTwiceWithAPauseThenLeavesTheFailureVisible)
{
    const RetryCase& c = GetParam();
    CameraFixture f;
    f.camera->startOutcomes.assign(c.outcomes.begin(), c.outcomes.end());
    StartedTask<void> start(f.adapter->start());
    qint64 elapsed = 0;
    // Steps of 1 ms make elapsed the exact millisecond at which the task finished. A start that is
    // done at once never enters the loop and leaves 0, and the 5000 limit ends the test if the
    // task hangs.
    while (!start.done() && elapsed < 5000) {
        f.clock.advance(1ms);
        ++elapsed;
    }
    ASSERT_TRUE(start.done());
    // take() would rethrow an exception stored in the task. A denied camera must show through
    // lastError() instead.
    EXPECT_NO_THROW(start.take()) << "giving up is not an error";
    EXPECT_EQ(elapsed, c.doneAtMs) << c.name;
    EXPECT_EQ(f.calls(), c.calls) << c.name;
    EXPECT_EQ(f.adapter->isRunning(), c.running) << c.name;
    EXPECT_EQ(f.adapter->lastError().has_value(), c.failureKept) << c.name;
    if (c.failureKept) {
        EXPECT_EQ(f.adapter->lastError()->code, CameraErrorCode::permissionDenied);
        // Retry restarts and tries twice again.
        f.camera->startOutcomes = {std::nullopt};
        // The single scripted outcome opens the camera on the first attempt, so no pause is
        // involved and 1 ms is enough.
        StartedTask<void> retry(f.adapter->restart());
        f.clock.advance(1ms);
        ASSERT_TRUE(retry.done());
        EXPECT_TRUE(f.adapter->isRunning());
        EXPECT_FALSE(f.adapter->lastError().has_value());
    }
}

INSTANTIATE_TEST_SUITE_P(Outcomes, CameraRetry, ::testing::ValuesIn(kRetryCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CameraQueue, OverlappingRequestsReachTheCameraInOrderEachAfterThePrevious)
{
    CameraFixture f;
    // With a slow opening, the stop and the second start are requested while the first start is
    // still under way.
    f.camera->openDelay = 100ms;
    StartedTask<void> first(f.adapter->start());
    StartedTask<void> stop(f.adapter->stop());
    StartedTask<void> second(f.adapter->start());
    // The first start ends at 100, the stop takes no time and the second start ends at 200, so 400
    // ms covers the whole queue.
    f.clock.advance(400ms);
    ASSERT_TRUE(first.done() && stop.done() && second.done());
    EXPECT_EQ(f.calls(), (QStringList{QStringLiteral("start@0"), QStringLiteral("stop@100"),
                                      QStringLiteral("start@100")}));
    EXPECT_TRUE(f.adapter->isRunning());
    EXPECT_TRUE(f.camera->state().isRunning);

    // A start immediately followed by a stop leaves the camera stopped.
    test::waitFor(f.adapter->stop());
    f.log->calls.clear();
    StartedTask<void> again(f.adapter->start());
    StartedTask<void> off(f.adapter->stop());
    f.clock.advance(400ms);
    EXPECT_FALSE(f.adapter->isRunning());
    EXPECT_FALSE(f.camera->state().isRunning);
}

// A std::logic_error is not a camera failure, so it reaches the caller instead of being retried
// and kept as lastError. The second start shows that the queue goes on after a task that threw.
TEST(CameraQueue, AForeignFailureEndsTheStartWithItAndBlocksNothingLater)
{
    CameraFixture f;
    f.camera->startThrowsForeign = true;
    EXPECT_THROW(test::waitFor(f.adapter->start()), std::logic_error);
    EXPECT_FALSE(f.adapter->isRunning());
    f.camera->startThrowsForeign = false;
    test::waitFor(f.adapter->start());
    EXPECT_TRUE(f.adapter->isRunning());
}

TEST(CameraDispose, DuringARetryPauseOpensNothingMoreAndReleasesTheCamera)
{
    CameraFixture f;
    f.camera->startOutcomes = {kDenied, std::nullopt};
    StartedTask<void> start(f.adapter->start());
    // Halfway through the 600 ms pause that follows the denied attempt.
    f.clock.advance(300ms);
    // The pause ends with the dispose: nothing waits on the clock any more.
    StartedTask<void> dispose(f.adapter->dispose());
    // The clock has not moved since the dispose, so both tasks must have finished at 300 and not
    // at the end of the pause.
    ASSERT_TRUE(start.done() && dispose.done());
    EXPECT_EQ(f.calls(), (QStringList{QStringLiteral("start@0"), QStringLiteral("stop@0"),
                                      QStringLiteral("dispose@300")}));
    // Goes well past 600, when the second attempt would have opened the camera with the scripted
    // success.
    f.clock.advance(2s);
    EXPECT_EQ(f.calls().size(), 3) << "no second start after the dispose";
    EXPECT_TRUE(f.adapter->isDisposed());
    // The denial from the first attempt does not outlive the dispose.
    EXPECT_FALSE(f.adapter->lastError().has_value());
    f.adapter->handleCapture(capture({QStringLiteral("AFTER")}));
    EXPECT_TRUE(f.results.isEmpty());
}

TEST(CameraLastError, FollowsTheComponentAndSignalsOnlyChanges)
{
    CameraFixture f;
    f.camera->fail(kDenied);
    f.camera->fail(kDenied);
    // The second, equal failure must not signal again. The successful start below clears the
    // error, which is the second change.
    EXPECT_EQ(f.errorChanges, 1);
    EXPECT_EQ(f.adapter->lastError(), kDenied);
    test::waitFor(f.adapter->start());
    EXPECT_FALSE(f.adapter->lastError().has_value());
    EXPECT_EQ(f.errorChanges, 2);
}

TEST(CameraErrors, DeviceErrorsMapToTheFailureKinds)
{
    const std::vector<std::pair<int, CameraErrorCode>> table = {
        {EACCES, CameraErrorCode::permissionDenied}, {EPERM, CameraErrorCode::permissionDenied},
        {EBUSY, CameraErrorCode::cameraBusy},        {ENOENT, CameraErrorCode::noCamera},
        {ENODEV, CameraErrorCode::noCamera},         {EINVAL, CameraErrorCode::unsupported},
        {EIO, CameraErrorCode::genericError},
    };
    for (const auto& [error, code] : table) {
        // The errno value is printed on failure, as several entries share one kind.
        EXPECT_EQ(cameraErrorForErrno(error), code) << error;
    }
}

} // namespace
} // namespace zarvo
