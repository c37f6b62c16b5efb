#pragma once

#include <qcoro/qcorotask.h>

namespace zarvo {

class ServiceLocator;

// Fills the service locator: every service is built here (or by the
// registration functions it calls), nothing else constructs them.
class InjectionContainer {
public:
    // Registers everything; awaits only what must be open before the first
    // statement (the preferences store).
    static QCoro::Task<void> init(ServiceLocator& locator);

    // The boot phase "deps": init on the process locator, then the trusted-time
    // sync, started without awaiting it.
    static QCoro::Task<void> initDependencies();
    // The launch phase "update-check": starts the update check without awaiting it.
    static QCoro::Task<void> triggerUpdateCheck();
    // Starts push notifications without awaiting them.
    static void startPushNotifications();
};

} // namespace zarvo
