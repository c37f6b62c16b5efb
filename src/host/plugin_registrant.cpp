#include "plugin_registrant.h"

#include "core/platform/platform_plugins.h"
#include "host_window.h"
#include "plugins/single_instance/local_socket_single_instance.h"
#include "plugins/window_manager/qt_window_manager.h"

namespace zarvo::host {

void registerPluginLibraries(PlatformPlugins& plugins, HostWindow& window)
{
    // 1 audio player, 2 auto-updater, 3 service discovery, 4 drag and drop,
    // 5 file selector, 6 push-messaging core, 7 secure storage, 8 thermal
    // printer link, 9 local authentication, 10 permissions, 11 printing,
    // 12 screen retriever, 13 crash reporting, 14 SQLite, 15 PDF viewer,
    // 16 Bluetooth LE, 17 URL launcher, 18 audio devices: registered here as
    // their implementations arrive.

    // 19 window manager
    plugins.windowManager = std::make_shared<QtWindowManager>(&window);
    // 20 single-instance guard
    std::function<void(int)> exitProcess = [&plugins](int code) { plugins.exitProcess(code); };
    plugins.singleInstance = std::make_shared<LocalSocketSingleInstance>(exitProcess);
}

} // namespace zarvo::host
