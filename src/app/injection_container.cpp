#include "injection_container.h"

#include "core/app_session/data/app_session_prefs.h"
#include "core/cache/preferences_dao.h"
#include "core/cache/preferences_store.h"
#include "core/components/database/app_database.h"
#include "core/helpers/async.h"
#include "core/helpers/service_locator.h"
#include "core/logging/logger.h"
#include "core/platform/platform_plugins.h"
#include "core/services/launch_update_helper.h"
#include "core/services/push_notification_service.h"
#include "core/services/trusted_time_service.h"
#include "ui/layout/device_type_detector.h"
#include "app_setup/onscreen_keyboard_scale.h"
#include "core/zatca/renewal/renewal_engine.h"
#include "container_callbacks.h"
#include "features/lan_trust/lan_trust_module.h"
#include "features/printing/domain/printer_config_datasource.h"
#include "registrations.h"

#include <QDir>

namespace zarvo {

namespace {
// Services the process already has, shared without taking ownership.
template <class T>
std::shared_ptr<T> unowned(T& object)
{
    return std::shared_ptr<T>(&object, [](T*) {});
}

// The helper lives in this frame for as long as its check runs.
QCoro::Task<void> runUpdateCheck()
{
    LaunchUpdateHelper helper;
    co_await helper.init();
}

// Built by init itself, in this order, once everything is registered.
void buildEagerSingletons(ServiceLocator& locator, const ContainerPaths& paths)
{
    // The till's screens report the cashier's presence into it.
    locator.registerSingleton<TillPresence>(std::make_shared<TillPresence>());
    buildEgsStatusRefresher(locator, callbacks::pushTrigger(locator));
    buildLanNode(locator, paths.appDataFolder);
}
} // namespace

QCoro::Task<void> InjectionContainer::init(ServiceLocator& locator, ContainerPaths paths)
{
    // Registering builds nothing: the order among the register steps has no
    // effect by itself. Order matters where something runs (keyboard
    // binding after the preferences; eager singletons last).
    locator.registerSingleton<Logger>(unowned(logger()));
    locator.registerSingleton<PlatformPlugins>(unowned(PlatformPlugins::instance()));

    // The features, from the list of modules.
    registerFeatures(locator);
    registerEmployeeScanner(locator);

    DeviceTypeDetector::detectFormFactor();

    registerTransport(locator);

    // The one thing the filling waits for: the preferences must be open
    // before anything reads a setting.
    const QString preferencesPath =
        paths.preferencesPath.isEmpty() ? PreferencesStore::defaultPath() : paths.preferencesPath;
    registerPreferences(locator, co_await PreferencesStore::open(preferencesPath));
    // Printing code outside the container reads the printer settings (and
    // the back-end's documents) through this, from now on.
    installPrintingSources(callbacks::printingSources(locator));
    bindOnscreenKeyboardScale(locator.get<PreferencesDao>());

    // The session's credentials come from the secure store before any
    // reader or the schema upgrade needs them.
    registerAppSession(locator, co_await loadAppSessionPrefs(locator.get<PreferencesDao>()));
    registerDatabase(locator, paths.appDataFolder.isEmpty()
                                  ? QString()
                                  : QDir(paths.appDataFolder).filePath(QStringLiteral("db.sqlite")));
    registerEInvoicing(locator);
    // The sync engine, its repositories and, once the session offers its
    // settled snapshots, the sync gate (started as it is registered).
    registerSync(locator);

    buildEagerSingletons(locator, paths);
}

QCoro::Task<void> InjectionContainer::openDatabase(ServiceLocator& locator)
{
    co_await locator.get<AppDatabase>()->ensureOpen();
}

QCoro::Task<void> InjectionContainer::initDependencies()
{
    co_await init(sl());
    co_await openDatabase(sl());
    // The boot never waits for the time servers: until the sync lands, "now"
    // uses the offset restored from the preferences.
    fireAndForget(sl().get<TrustedTimeService>()->sync());
}

QCoro::Task<void> InjectionContainer::triggerUpdateCheck()
{
    fireAndForget(runUpdateCheck());
    co_return;
}

void InjectionContainer::startPushNotifications() { startPushNotifications(sl()); }

void InjectionContainer::startPushNotifications(ServiceLocator& locator)
{
    // Without a push platform (this desktop has none) the service only
    // follows session resets.
    locator.get<PushNotificationService>()->start();
}

} // namespace zarvo
