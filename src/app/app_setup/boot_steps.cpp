/*
 * Supplies the real work behind the replaceable start-up steps, and BootSteps::standard binds it
 * to the plug-ins. Error hooks send toolkit messages and unhandled exceptions to the logger. The
 * database claim yields a bool that initPlatform takes as its holdsInstanceLock argument, which
 * goes on to the single-instance plug-in. The settings reader for a second copy opens the
 * preferences file directly instead of going through the service container.
 */
#include "app_setup/boot_steps.h"

#include "app_setup/settings/settings_data_sources.h"
#include "core/cache/preferences_dao.h"
#include "core/components/database/app_database.h"
#include "core/components/database/instance_lock.h"
#include "core/helpers/service_locator.h"
#include "core/env/env.h"
#include "core/helpers/os_specification_helper.h"
#include "core/logging/app_bloc_observer.h"
#include "core/logging/error_tracking_manager.h"
#include "core/logging/logger.h"
#include "core/platform/platform_plugins.h"
#include "core/platform/single_instance.h"
#include "core/platform/window_manager.h"
#include "core/state/bloc.h"
#include "injection_container.h"

#include <QDir>

#include <unicode/datefmt.h>
#include <unicode/locid.h>

namespace zarvo {

namespace {
// Critical and fatal messages are logged as toolkit errors; the rest, warnings included, go out at
// debug level. The function name can be null, as Qt leaves it out of release builds by default, so
// it is checked before use.
void qtMessageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        ToolkitErrorDetails details;
        details.exceptionText = message;
        if (context.function) {
            details.context = QString::fromUtf8(context.function);
        }
        logger().logToolkitError(details);
        return;
    }
    logger().debug(QStringLiteral("Qt: ") + message);
}
} // namespace

void installErrorPlumbing(PlatformPlugins& plugins)
{
    // Qt keeps one message handler for the process, so this replaces whichever was installed
    // before.
    qInstallMessageHandler(qtMessageHandler);
    plugins.onUnhandledException = [](std::exception_ptr error) {
        return logger().logPlatformDispatcherError(LoggedError::of(error), std::nullopt);
    };
}

void installBlocRuntime()
{
    BlocRuntime::setObserver(std::make_shared<AppBlocObserver>());
    BlocRuntime::setDefaultTransformer(EventTransformer::sequential);
}

QCoro::Task<void> initDateFormatting()
{
    // ICU loads its locale data on first use; touch both languages now so the
    // first formatted date on screen does not pay for it.
    for (const char* name : {"en", "ar"}) {
        // The caller owns the object ICU returns, so the unique_ptr frees it at the end of each
        // pass. The format itself is not used.
        std::unique_ptr<icu::DateFormat> format(
            icu::DateFormat::createDateInstance(icu::DateFormat::kMedium, icu::Locale(name)));
        (void)format;
    }
    co_return;
}

// Only a lock held by another copy gives false. Owning the lock gives true, and so does failing to
// check it, whether acquire reports an error or something throws, so a lock that cannot be checked
// does not stop the start. The folder lookup sits inside the try for the same reason.
QCoro::Task<bool> claimDatabase(std::function<QString()> folder, std::function<InstanceClaim(const QString&)> acquire)
{
    QString path;
    try {
        path = QDir(folder()).filePath(QString::fromLatin1(kInstanceLockFileName));
        const InstanceClaim claim = acquire(path);
        if (std::holds_alternative<InstanceOwner>(claim)) {
            co_return true;
        }
        if (std::holds_alternative<InstanceHeldElsewhere>(claim)) {
            logger().warning(QStringLiteral("Another copy of the app holds ") + path + QStringLiteral("; this copy stops"));
            co_return false;
        }
        // The other two outcomes have returned by now, so the claim can only hold the error.
        const FileSystemError& error = std::get<InstanceLockUnavailable>(claim).error;
        logger().error(QStringLiteral("Instance lock not checked: ") + path,
                       LoggedError::ofText(error.toString(), QStringLiteral("FileSystemException")));
        co_return true;
    } catch (...) {
        logger().error(QStringLiteral("Instance lock not checked"), LoggedError::current(), currentStackTrace());
        co_return true;
    }
}

QCoro::Task<bool> claimDatabase()
{
    return claimDatabase(&OSSpecificationHelper::getApplicationDataPath, &InstanceLock::tryAcquire);
}

// The hand-over is set up before the window, and either part is skipped when its plug-in is null.
// The callbacks hold their own shared pointer to the window plug-in, so they may run after this
// function has returned.
QCoro::Task<void> initPlatform(QStringList arguments, bool holdsInstanceLock, PlatformPlugins& plugins)
{
    std::shared_ptr<WindowManagerPlugin> window = plugins.windowManager;
    if (plugins.singleInstance) {
        plugins.singleInstance->ensureSingleInstance(
            arguments, QString::fromLatin1(kSingleInstanceName), holdsInstanceLock,
            [window](const QStringList& handedOver) {
                // The arguments of a later copy are not used; the window comes forward.
                logger().info(QStringLiteral("Another copy was started with %1 argument(s); bringing this window "
                                             "to the front")
                                  .arg(handedOver.size()));
                if (window) {
                    window->bringToFront();
                }
            });
    }
    if (window) {
        window->ensureInitialized();
        WindowOptions options;
        options.center = true;
        options.title = QString::fromLatin1(kWindowTitle);
        options.normalTitleBar = true;
        window->waitUntilReadyToShow(options, [window] {
            window->show();
            window->focus();
        });
    }
    co_return;
}

SecondCopyConfig readSecondCopySettings(const QString& preferencesPath)
{
    // Opening reads the file at once; nothing here waits on the event loop.
    auto store = QCoro::waitFor(PreferencesStore::open(preferencesPath));
    auto preferences = std::make_shared<PreferencesDaoImpl>(store);
    SecondCopyConfig config;
    config.locale = LocaleDataSourceLocal(preferences).getLocale();
    const std::optional<AppTheme> theme = ThemeDataSourceLocal(preferences).getTheme();
    // With no stored theme, the mode is that of a default-built AppTheme.
    config.themeMode = theme.value_or(AppTheme{}).themeMode;
    return config;
}

// Several steps capture `plugins` by reference, so it must outlive the returned BootSteps and its
// copies. The zarvo:: prefix is needed where a step shares its name with a free function: inside
// this class the bare name would find the member instead.
BootSteps BootSteps::standard(PlatformPlugins& plugins)
{
    BootSteps steps;
    steps.installErrorPlumbing = [&plugins] { zarvo::installErrorPlumbing(plugins); };
    steps.enableErrorTracking = [&plugins] { return zarvo::enableErrorTracking(plugins.crashReporting, Env::sentryDSN()); };
    steps.installBlocRuntime = [] { zarvo::installBlocRuntime(); };
    steps.initDateFormatting = [] { return zarvo::initDateFormatting(); };
    steps.claimDatabase = [] { return zarvo::claimDatabase(); };
    steps.initPlatform = [&plugins](QStringList arguments, bool holdsInstanceLock) {
        return zarvo::initPlatform(std::move(arguments), holdsInstanceLock, plugins);
    };
    steps.initFirebase = []() -> QCoro::Task<void> { co_return; };
    steps.initDependencies = [] { return InjectionContainer::initDependencies(); };
    steps.triggerUpdateCheck = [] { return InjectionContainer::triggerUpdateCheck(); };
    // The root is a local of the coroutine, so it lives until compose() has finished.
    steps.composeDependencies = []() -> QCoro::Task<CompositionResult> {
        CompositionRoot root;
        co_return co_await root.compose();
    };
    steps.startPushNotifications = [] { InjectionContainer::startPushNotifications(); };
    steps.readSecondCopySettings = [] { return zarvo::readSecondCopySettings(PreferencesStore::defaultPath()); };
    // The container is asked when the step runs, not when the steps are built, so a database
    // registered later is still found. Checking the registration first gives null for a run that
    // registered none.
    steps.databaseForExit = []() -> std::shared_ptr<AppDatabase> {
        return sl().isRegistered<AppDatabase>() ? sl().get<AppDatabase>() : nullptr;
    };
    return steps;
}

} // namespace zarvo
