#include "core/platform/platform_plugins.h"

#include "core/platform/crash_reporting_client.h"
#include "core/platform/local_auth.h"
#include "core/platform/push_messaging.h"

#include <cstdio>
#include <cstdlib>

namespace zarvo {

PlatformPlugins& PlatformPlugins::instance()
{
    static PlatformPlugins plugins = [] {
        PlatformPlugins p;
        p.crashReporting = std::make_shared<NoopCrashReportingClient>();
        p.pushMessaging = std::make_shared<DormantPushMessaging>();
        p.localAuth = std::make_shared<UnavailableLocalAuth>();
        p.exitProcess = [](int code) {
            std::fflush(stdout);
            std::fflush(stderr);
            std::_Exit(code);
        };
        return p;
    }();
    return plugins;
}

} // namespace zarvo
