// A stand-in for data/app.so that a test installs beside a copy of
// zarvo_desk: it takes the platform plug-ins as the real library does,
// writes each argument its entry point receives, as raw bytes on a line of
// its own, to the file $ZARVO_STUB_APP_RECORD, and ends the event loop at
// once (exit code 0).

#include "core/platform/platform_plugins.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

zarvo::PlatformPlugins& stubPlugins()
{
    static zarvo::PlatformPlugins plugins;
    return plugins;
}

} // namespace

extern "C" Q_DECL_EXPORT zarvo::PlatformPlugins* zarvo_platform_plugins() { return &stubPlugins(); }

extern "C" Q_DECL_EXPORT int zarvo_app_main(int argc, const char* const* argv)
{
    const char* path = std::getenv("ZARVO_STUB_APP_RECORD");
    if (FILE* record = path ? std::fopen(path, "wb") : nullptr) {
        std::fprintf(record, "%d\n", argc);
        for (int i = 0; i < argc; ++i) {
            std::fprintf(record, "%s\n", argv[i]);
        }
        std::fclose(record);
    }
    // The host's plug-ins go before the Qt application does.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] {
        zarvo::PlatformPlugins& plugins = stubPlugins();
        plugins.singleInstance.reset();
        plugins.windowManager.reset();
        plugins.secureStorage.reset();
        plugins.updater.reset();
        plugins.audioPlayer.reset();
        plugins.printing.reset();
    });
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    return 0;
}

extern "C" Q_DECL_EXPORT int zarvo_app_exit_code() { return 0; }
