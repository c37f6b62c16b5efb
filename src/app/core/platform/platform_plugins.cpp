#include "core/platform/platform_plugins.h"

#include "core/platform/crash_reporting_client.h"
#include "core/platform/drag_and_drop.h"
#include "core/platform/file_selector.h"
#include "core/platform/url_launcher.h"
#include "core/platform/local_auth.h"
#include "core/platform/push_messaging.h"

#include <cstdio>
#include <cstdlib>

namespace zarvo {

// Each reset drops only the registry's share, so a plug-in that is also held elsewhere lives on.
void PlatformPlugins::releasePlugins()
{
    // The channel for later copies first, the window last: the others may
    // still report to it while they go.
    singleInstance.reset();
    updater.reset();
    secureStorage.reset();
    crashReporting.reset();
    windowManager.reset();
    fileSelector.reset();
    urlLauncher.reset();
    dragAndDrop.reset();
    printing.reset();
}

PlatformPlugins& PlatformPlugins::instance()
{
    static PlatformPlugins plugins = [] {
        PlatformPlugins p;
        p.crashReporting = std::make_shared<NoopCrashReportingClient>();
        p.pushMessaging = std::make_shared<DormantPushMessaging>();
        p.localAuth = std::make_shared<UnavailableLocalAuth>();
        p.exitProcess = [](int code) {
            // _Exit runs no destructors or exit handlers and need not flush C streams, so pending
            // output is written out first.
            std::fflush(stdout);
            std::fflush(stderr);
            std::_Exit(code);
        };
        return p;
    }();
    return plugins;
}

} // namespace zarvo
