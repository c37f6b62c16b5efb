#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

namespace zarvo {

class ServiceLocator;

// Where the container keeps what it opens.
struct ContainerPaths {
    // Holds db.sqlite; empty: the folder of the running program.
    QString appDataFolder;
    // The preferences file; empty: the per-user default.
    QString preferencesPath;
};

// Fills the service locator: every service is built here (or by the
// registration functions it calls), nothing else constructs them.
class InjectionContainer {
public:
    // Registers everything; awaits only what must be open before the first
    // statement (the preferences store). Builds only the preferences, the
    // services the eager singletons need, and the eager singletons.
    static QCoro::Task<void> init(ServiceLocator& locator, ContainerPaths paths = {});

    // Opens the store and brings its schema up to date; throws when it cannot.
    static QCoro::Task<void> openDatabase(ServiceLocator& locator);
    // The boot phase "deps": init on the process locator and the store opened
    // (a store that cannot be opened fails the boot, so the start ends on the
    // initialisation-failed screen), then the trusted-time sync, started
    // without awaiting it.
    static QCoro::Task<void> initDependencies();
    // The launch phase "update-check": starts the update check without awaiting it.
    static QCoro::Task<void> triggerUpdateCheck();
    // Starts push notifications without awaiting them (on the process
    // locator, or on `locator`).
    static void startPushNotifications();
    static void startPushNotifications(ServiceLocator& locator);
};

} // namespace zarvo
