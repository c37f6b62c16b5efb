// Entry point of the application library. The host program loads data/app.so,
// fills the platform plug-ins through zarvo_platform_plugins(), then calls
// zarvo_app_main() with its arguments and runs the event loop.

#include "app_runner.h"
#include "app_setup/process_teardown.h"
#include "core/helpers/async.h"
#include "core/logging/logger.h"
#include "core/platform/platform_plugins.h"

#include <QCoreApplication>

namespace zarvo {

namespace {
QCoro::Task<void> runApp(QStringList arguments)
{
    PlatformPlugins& plugins = PlatformPlugins::instance();
    static BootReport report;
    // Lives until the application quits, as the root of everything it starts;
    // then it goes first, and the rest of the process's services after it.
    auto* runner = new AppRunner(std::move(arguments), &report, BootSteps::standard(plugins), plugins.windowManager,
                                 plugins.exitProcess, qApp);
    tearDownOnQuit(*qApp, runner);
    co_await runner->run();
}
} // namespace

int main(const QStringList& arguments)
{
    runLogging([&] { fireAndForget(runApp(arguments)); });
    return 0;
}

} // namespace zarvo

extern "C" Q_DECL_EXPORT zarvo::PlatformPlugins* zarvo_platform_plugins() { return &zarvo::PlatformPlugins::instance(); }

extern "C" Q_DECL_EXPORT int zarvo_app_main(int argc, const char* const* argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromUtf8(argv[i]);
    }
    return zarvo::main(arguments);
}

// What the process ends with (see AppRunner::exitCode); the host calls it after
// its event loop returns.
extern "C" Q_DECL_EXPORT int zarvo_app_exit_code() { return zarvo::AppRunner::exitCode(); }
