// The host program: opens the window, loads the application library from the
// folder "data" beside the executable, registers the platform plug-ins and
// runs the event loop.

#include "engine_start_settings.h"
#include "host_window.h"
#include "plugin_registrant.h"
#include "windows/platform_shell.h"

#include "core/platform/platform_plugins.h"

#include <QApplication>
#include <QDir>
#include <QLibrary>

#include <cstdio>
#include <optional>
#include <vector>

namespace {

using PluginsFn = zarvo::PlatformPlugins* (*)();
using EntryFn = int (*)(int, const char* const*);
using ExitCodeFn = int (*)();

// Exceptions that escape an event handler go to the application's hook, which
// logs them; the program goes on.
class HostApplication : public QApplication {
public:
    using QApplication::QApplication;
    zarvo::PlatformPlugins* plugins = nullptr;

    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            if (plugins && plugins->onUnhandledException && plugins->onUnhandledException(std::current_exception())) {
                return false;
            }
            throw;
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    // Before the QApplication and before any log line: on Windows the DLL
    // search, the console and COM.
    zarvo::host::prepareProcess();
    zarvo::host::reportFatalSignals();

    zarvo::host::EngineStartSettings settings;
    if (std::optional<QStringList> native = zarvo::host::nativeArguments()) {
        settings.entryArguments = std::move(*native);
    } else {
        // An argument that is not UTF-8 keeps its place as an empty text.
        for (int i = 1; i < argc; ++i) {
            settings.entryArguments << zarvo::host::decodeArgument(QByteArray(argv[i])).value_or(QString());
        }
    }

    HostApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zarvo Desk"));
    QApplication::setOrganizationName(QStringLiteral("Zarvo"));
    QApplication::setApplicationVersion(QStringLiteral(ZARVO_APP_VERSION));

    // Absolute, from the executable's own location: never the working folder.
    settings.dataFolder = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data"));
#ifdef Q_OS_WIN
    settings.applicationLibraryPath = QDir(settings.dataFolder).filePath(QStringLiteral("app.dll"));
#else
    settings.applicationLibraryPath = QDir(settings.dataFolder).filePath(QStringLiteral("app.so"));
#endif

    QLibrary library(settings.applicationLibraryPath);
    library.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!library.load()) {
        std::fprintf(stderr, "Cannot load %s: %s\n", qPrintable(settings.applicationLibraryPath),
                     qPrintable(library.errorString()));
        return 1;
    }
    const auto pluginsOf = reinterpret_cast<PluginsFn>(library.resolve("zarvo_platform_plugins"));
    const QByteArray entryName = settings.entryPointName.isEmpty() ? QByteArray("zarvo_app_main")
                                                                   : settings.entryPointName.toUtf8();
    const auto entry = reinterpret_cast<EntryFn>(library.resolve(entryName.constData()));
    if (!pluginsOf || !entry) {
        std::fprintf(stderr, "%s has no entry point\n", qPrintable(settings.applicationLibraryPath));
        return 1;
    }
    zarvo::PlatformPlugins* plugins = pluginsOf();
    app.plugins = plugins;

    zarvo::host::HostWindow window;
    if (!window.open(QStringLiteral("Zarvo Desk"), QPoint(10, 10), QSize(1280, 720))) {
        std::fprintf(stderr, "Cannot create the main window\n");
        return 1;
    }
    zarvo::host::registerPluginLibraries(*plugins, window);

    std::vector<QByteArray> utf8;
    for (const QString& argument : settings.entryArguments) {
        utf8.push_back(argument.toUtf8());
    }
    std::vector<const char*> pointers;
    for (const QByteArray& argument : utf8) {
        pointers.push_back(argument.constData());
    }
    entry(int(pointers.size()), pointers.data());

    // A request to terminate closes the window as its close button does, so
    // the application shuts down what it must and the exit code still tells.
    zarvo::host::closeOnTermination(window);
    const int loopCode = app.exec();
    zarvo::host::uninitializeCom();
    // Non-zero when the program ended in failure (the application says so,
    // for instance when its start-up failed).
    const auto exitCodeOf = reinterpret_cast<ExitCodeFn>(library.resolve("zarvo_app_exit_code"));
    const int appCode = exitCodeOf ? exitCodeOf() : 0;
    return loopCode != 0 ? loopCode : appCode;
}
