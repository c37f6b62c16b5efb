#pragma once

#include <functional>
#include <memory>

namespace zarvo {

class SingleInstancePlugin;
class WindowManagerPlugin;
class CrashReportingClient;
class SecureStoragePlugin;
class UpdaterPlugin;
class PushMessagingPlugin;
class LocalAuthPlugin;
class AudioPlayerPlugin;
class HapticsPlugin;
class PrintingPlugin;
class FileSelectorPlugin;
class UrlLauncherPlugin;
class DragAndDropPlugin;

// The platform plug-ins the host registers before it starts the application,
// one per kind. What this machine cannot offer gets an honest "unavailable"
// implementation; tests register fakes.
struct PlatformPlugins {
    std::shared_ptr<SingleInstancePlugin> singleInstance;
    std::shared_ptr<WindowManagerPlugin> windowManager;
    std::shared_ptr<CrashReportingClient> crashReporting;
    std::shared_ptr<SecureStoragePlugin> secureStorage;
    std::shared_ptr<UpdaterPlugin> updater;
    // The desktop has neither: a dormant messaging client and no biometrics
    // are registered from the start.
    std::shared_ptr<PushMessagingPlugin> pushMessaging;
    std::shared_ptr<LocalAuthPlugin> localAuth;
    std::shared_ptr<AudioPlayerPlugin> audioPlayer;
    std::shared_ptr<HapticsPlugin> haptics;
    // None: QtPdf with the system print dialog.
    std::shared_ptr<PrintingPlugin> printing;
    // Unset: the Qt implementations (file dialog, desktop services, Qt's
    // drag and drop).
    std::shared_ptr<FileSelectorPlugin> fileSelector;
    std::shared_ptr<UrlLauncherPlugin> urlLauncher;
    std::shared_ptr<DragAndDropPlugin> dragAndDrop;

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
