#pragma once

#include "app_setup/composition_root.h"
#include "app_setup/second_copy_app.h"
#include "core/components/database/instance_lock.h"

#include <QStringList>
#include <functional>
#include <memory>

#include <qcoro/qcorotask.h>

namespace zarvo {

class AppDatabase;
class ErrorTrackingManager;
struct PlatformPlugins;

inline constexpr auto kInstanceLockFileName = "zarvo_desk.instance.lock";
inline constexpr auto kSingleInstanceName = "zarvo_desk";
inline constexpr auto kWindowTitle = "Zarvo Desk";

// The start-up steps, each replaceable so the boot can be exercised in tests.
struct BootSteps {
    std::function<void()> installErrorPlumbing;
    std::function<QCoro::Task<std::shared_ptr<ErrorTrackingManager>>()> enableErrorTracking;
    std::function<void()> installBlocRuntime;
    std::function<QCoro::Task<void>()> initDateFormatting;
    std::function<QCoro::Task<bool>()> claimDatabase;
    // With the arguments and whether this copy holds the instance lock.
    std::function<QCoro::Task<void>(QStringList, bool)> initPlatform;
    std::function<QCoro::Task<void>()> initFirebase;
    std::function<QCoro::Task<void>()> initDependencies;
    std::function<QCoro::Task<void>()> triggerUpdateCheck;
    std::function<QCoro::Task<CompositionResult>()> composeDependencies;
    std::function<void()> startPushNotifications;
    // Reads what the second-copy screen shows (locale, theme mode).
    std::function<SecondCopyConfig()> readSecondCopySettings;
    // The database to close before the window may close; null when the run
    // has none.
    std::function<std::shared_ptr<AppDatabase>()> databaseForExit;

    // The real steps over the given plug-ins.
    static BootSteps standard(PlatformPlugins& plugins);
};

// Sets the toolkit's and the platform's error hooks to the app logger.
void installErrorPlumbing(PlatformPlugins& plugins);
// Installs the global state-holder observer and the sequential default.
void installBlocRuntime();
// Loads date-formatting data so localised dates format synchronously later.
QCoro::Task<void> initDateFormatting();

// True when this copy may open the local database.
QCoro::Task<bool> claimDatabase(std::function<QString()> folder, std::function<InstanceClaim(const QString&)> acquire);
QCoro::Task<bool> claimDatabase();

// The stored locale and theme mode, read through the settings data sources
// from the preferences file at `preferencesPath`.
SecondCopyConfig readSecondCopySettings(const QString& preferencesPath);

// Single-instance hand-over (only the copy holding the instance lock listens
// for later copies), then window set-up.
QCoro::Task<void> initPlatform(QStringList arguments, bool holdsInstanceLock, PlatformPlugins& plugins);

} // namespace zarvo
