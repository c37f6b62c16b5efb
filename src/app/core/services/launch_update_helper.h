#pragma once

#include <QString>
#include <memory>

#include <qcoro/qcorotask.h>

namespace zarvo {

class FlashPresenter;
class TimerHandle;

enum class UpdateCheckOutcome { handledByPlatform };

// Starts the updater plug-in at start, every five minutes (on the minutes
// divisible by five) and on demand. Failures are reported, never thrown.
class LaunchUpdateHelper {
public:
    // Runs the updater once, then keeps the five-minute schedule for the run.
    QCoro::Task<void> init();
    // Stateless: callable without a helper that outlives the run.
    static QCoro::Task<void> launchUpdater();
    QCoro::Task<UpdateCheckOutcome> checkForUpdate();
    // Shows "Checking for updates…" for 3 s through the screen's presenter,
    // then checks.
    QCoro::Task<void> checkForUpdateAndReport(std::shared_ptr<FlashPresenter> screen);

    // The running schedule, if any (tests stop it).
    static std::shared_ptr<TimerHandle>& schedule();
};

} // namespace zarvo
