// The updater schedule and its reports, with a fake updater at the platform edge.

#include "core/helpers/service_locator.h"
#include "core/networking/session_context.h"
#include "core/platform/platform_plugins.h"
#include "core/platform/updater.h"
#include "core/services/launch_update_helper.h"
#include "ui/widgets/app_flash_message.h"

#include "support/log_capture.h"
#include "support/virtual_clock.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

using namespace zarvo;

namespace {
// Drives the update helper with a fake updater and a fake session on a virtual clock, and checks
// when it launches, what it logs and what it flashes. The fixture installs both fakes where the
// helper looks them up and keeps shared pointers to them, so a test can change their fields
// between calls and read the launch count. Scheduled work is reached by advancing the clock and
// then draining events before the next check.
class FakeUpdater final : public UpdaterPlugin {
public:
    int launches = 0;
    int exitCode = 0;
    bool cannotRun = false;
    QCoro::Task<UpdaterRunResult> launch() override
    {
        // Counted before the throw below, so a launch that fails still adds one.
        ++launches;
        if (cannotRun) {
            // Thrown inside a coroutine, so the error is kept in the task and reaches the caller
            // when it awaits the result.
            throw std::runtime_error("missing program");
        }
        co_return UpdaterRunResult{exitCode, "out", "err"};
    }
};

class FakeSession final : public SessionContextSource {
public:
    RequestSessionContext context;
    // Returns a copy made at the call, so a test's later edit of context shows from the next call
    // on.
    RequestSessionContext currentRequestContext() const override { return context; }
};

class UpdateCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PlatformPlugins::instance().updater = updater;
        installSessionContextSource(session);
    }
    void TearDown() override
    {
        // The schedule is reached statically, not through the fixture, so it is stopped here while
        // the clock and the fakes still exist. It may be null.
        if (LaunchUpdateHelper::schedule()) {
            LaunchUpdateHelper::schedule()->cancel();
        }
        PlatformPlugins::instance().updater.reset();
        installSessionContextSource({});
    }
    // Starts 90 seconds before a five-minute mark, so the run at start and the first scheduled one
    // are told apart.
    test::VirtualClock clock{QDateTime(QDate(2026, 1, 1), QTime(9, 3, 30), Qt::UTC)};
    std::shared_ptr<FakeUpdater> updater = std::make_shared<FakeUpdater>();
    std::shared_ptr<FakeSession> session = std::make_shared<FakeSession>();
};
} // namespace

TEST_F(UpdateCheckTest, RunsAtStartThenOnEveryFifthMinute)
{
    test::waitFor(LaunchUpdateHelper().init());
    EXPECT_EQ(updater->launches, 1);
    clock.advance(std::chrono::milliseconds(89'000)); // 09:04:59
    test::drainEvents();
    EXPECT_EQ(updater->launches, 1);
    clock.advance(std::chrono::milliseconds(1'000)); // 09:05:00
    test::drainEvents();
    EXPECT_EQ(updater->launches, 2);
    // One advance crosses two marks, 09:10 and 09:15, and each must launch: 2 + 2 = 4.
    clock.advance(std::chrono::milliseconds(10 * 60'000)); // 09:15:00
    test::drainEvents();
    EXPECT_EQ(updater->launches, 4);

    // On demand, twice in a row: twice.
    EXPECT_EQ(test::waitFor(LaunchUpdateHelper().checkForUpdate()), UpdateCheckOutcome::handledByPlatform);
    test::waitFor(LaunchUpdateHelper().checkForUpdate());
    EXPECT_EQ(updater->launches, 6);
}

TEST_F(UpdateCheckTest, FailuresAreReportedOnlyForABoundLocation)
{
    test::LogCapture logs;
    updater->exitCode = 3;
    test::waitFor(LaunchUpdateHelper().launchUpdater());
    // Takes precedence over the exit code of 3, because the fake throws before it builds a result.
    updater->cannotRun = true;
    test::waitFor(LaunchUpdateHelper().launchUpdater());
    EXPECT_FALSE(logs.contains("Updater run result issue"));
    EXPECT_FALSE(logs.contains("updater running error"));

    session->context.boundLocationStoreCode = "RUH-01";
    test::waitFor(LaunchUpdateHelper().launchUpdater());
    EXPECT_TRUE(logs.contains("updater running error · extra_info: location=RUH-01"));
    updater->cannotRun = false;
    // The exit code is still 3 from the start of the test, so this run completes with a failing
    // result.
    test::waitFor(LaunchUpdateHelper().launchUpdater());
    EXPECT_TRUE(logs.contains("Updater run result issue · extra_info: location=RUH-01, exit_code=3, stderr=err, stdout=out"));
}

// The service shows its flash through the presenter the screen gives it; the
// screen's own kit widget does the showing.
TEST_F(UpdateCheckTest, TheOnDemandCheckShowsItsFlashThroughTheScreensPresenter)
{
    QWidget screen;
    screen.setLayoutDirection(Qt::RightToLeft);
    test::waitFor(LaunchUpdateHelper().checkForUpdateAndReport(AppFlashPresenter::over(&screen)));
    EXPECT_EQ(updater->launches, 1);
    QList<AppFlashMessage*> flashes = screen.findChildren<AppFlashMessage*>();
    // An assertion that stops the test, since the next lines index the first element.
    ASSERT_EQ(flashes.size(), 1);
    EXPECT_EQ(flashes[0]->status(), AppFlashStatus::info);
    EXPECT_EQ(flashes[0]->message(), QStringLiteral("جارٍ التحقّق من التحديثات…"));

    clock.advance(std::chrono::milliseconds(2'999));
    test::drainEvents();
    EXPECT_EQ(screen.findChildren<AppFlashMessage*>().size(), 1);
    // Its time is up: it leaves over its exit animation.
    clock.advance(std::chrono::milliseconds(1));
    // The previous step reaches 3,000 ms, and this one gives the exit its 300 ms.
    clock.advance(std::chrono::milliseconds(300));
    test::drainEvents();
    EXPECT_TRUE(screen.findChildren<AppFlashMessage*>().isEmpty());

    QWidget english;
    test::waitFor(LaunchUpdateHelper().checkForUpdateAndReport(AppFlashPresenter::over(&english)));
    ASSERT_EQ(english.findChildren<AppFlashMessage*>().size(), 1);
    EXPECT_EQ(english.findChildren<AppFlashMessage*>()[0]->message(), QStringLiteral("Checking for updates…"));

    // A screen that went before the check was asked for: the check still runs.
    std::shared_ptr<FlashPresenter> gone;
    {
        QWidget closed;
        // The presenter outlives its widget, which is destroyed at the end of this block.
        gone = AppFlashPresenter::over(&closed);
    }
    EXPECT_FALSE(gone->isMounted());
    test::waitFor(LaunchUpdateHelper().checkForUpdateAndReport(gone));
    EXPECT_EQ(updater->launches, 3);
}
