#pragma once

#include <functional>
#include <memory>

namespace zarvo {

class SingleInstancePlugin;
class WindowManagerPlugin;
class CrashReportingClient;
class SecureStoragePlugin;
class UpdaterPlugin;

// The platform plug-ins the host registers before it starts the application,
// one per kind. What this machine cannot offer gets an honest "unavailable"
// implementation; tests register fakes.
struct PlatformPlugins {
    std::shared_ptr<SingleInstancePlugin> singleInstance;
    std::shared_ptr<WindowManagerPlugin> windowManager;
    std::shared_ptr<CrashReportingClient> crashReporting;
    std::shared_ptr<SecureStoragePlugin> secureStorage;
    std::shared_ptr<UpdaterPlugin> updater;

    // Ends the process at once with the given exit code.
    std::function<void(int)> exitProcess;

    // Called by the host for an exception that escaped an event handler;
    // answers whether it was handled.
    std::function<bool(std::exception_ptr)> onUnhandledException;

    // Lets go of every plug-in (process teardown, before the Qt application
    // ends); the two functions above stay.
    void releasePlugins();

    // The registry of the running application (defined in the application
    // library; the host reaches it through zarvo_platform_plugins()).
    static PlatformPlugins& instance();
};

} // namespace zarvo
