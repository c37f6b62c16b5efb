/*
 * Runs the platform's updater plug-in and repeats it with a timer that renews itself: each firing
 * starts a run and arms the next one. The timer handle sits in one static slot shared by all
 * helpers, so an init() that finds it active adds no second schedule. Checks on demand go through
 * the same launchUpdater(), which ends quietly without a plug-in and logs a failure only when a
 * store location is bound.
 */
#include "core/services/launch_update_helper.h"

#include "core/helpers/async.h"
#include "core/helpers/clock.h"
#include "core/logging/logger.h"
#include "core/networking/session_context.h"
#include "core/platform/platform_plugins.h"
#include "core/platform/updater.h"
#include "core/services/flash_presenter.h"

namespace zarvo {

namespace {
constexpr qint64 kPeriodMs = 5 * 60 * 1000;

// Milliseconds until the next wall-clock minute divisible by five.
std::chrono::milliseconds untilNextSlot()
{
    const qint64 now = clock().nowMillis();
    // At 10:02:30 the wait is 150 s. Exactly on a slot it is the full 300 s, not zero, so a firing
    // does not re-arm itself for the same instant.
    return std::chrono::milliseconds(kPeriodMs - now % kPeriodMs);
}

void scheduleNext()
{
    // Armed anew from the clock each time, so one late firing does not shift the slots after it.
    // The run is not awaited: a slow updater does not hold up the schedule.
    LaunchUpdateHelper::schedule() = clock().schedule(untilNextSlot(), false, nullptr, [] {
        fireAndForget(LaunchUpdateHelper::launchUpdater());
        scheduleNext();
    });
}
} // namespace

std::shared_ptr<TimerHandle>& LaunchUpdateHelper::schedule()
{
    static std::shared_ptr<TimerHandle> handle;
    return handle;
}

QCoro::Task<void> LaunchUpdateHelper::init()
{
    co_await launchUpdater();
    if (!schedule() || !schedule()->isActive()) {
        scheduleNext();
    }
}

QCoro::Task<void> LaunchUpdateHelper::launchUpdater()
{
    // Read before the await, so a report names the store that was bound when the run began.
    const std::optional<QString> location = currentRequestContext().boundLocationStoreCode;
    const std::shared_ptr<UpdaterPlugin> updater = PlatformPlugins::instance().updater;
    if (!updater) {
        co_return;
    }
    try {
        const UpdaterRunResult result = co_await updater->launch();
        if (result.exitCode != 0 && location) {
            logger().warning(QStringLiteral("Updater run result issue · extra_info: location=") + *location +
                             QStringLiteral(", exit_code=") + QString::number(result.exitCode) +
                             QStringLiteral(", stderr=") + result.standardError + QStringLiteral(", stdout=") +
                             result.standardOutput);
        }
    } catch (...) {
        if (location) {
            logger().warning(QStringLiteral("updater running error · extra_info: location=") + *location);
        }
    }
}

QCoro::Task<UpdateCheckOutcome> LaunchUpdateHelper::checkForUpdate()
{
    co_await launchUpdater();
    co_return UpdateCheckOutcome::handledByPlatform;
}

QCoro::Task<void> LaunchUpdateHelper::checkForUpdateAndReport(std::shared_ptr<FlashPresenter> screen)
{
    if (screen && screen->isMounted()) {
        FlashNotice notice;
        notice.status = AppFlashStatus::info;
        notice.message = screen->languageCode() == u"ar" ? QStringLiteral("جارٍ التحقّق من التحديثات…")
                                                          : QStringLiteral("Checking for updates…");
        notice.duration = std::chrono::milliseconds(3000);
        screen->showFlash(notice);
    }
    co_await checkForUpdate();
}

} // namespace zarvo
