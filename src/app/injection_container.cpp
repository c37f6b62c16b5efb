#include "injection_container.h"

#include "core/app_session/data/app_session_prefs.h"
#include "core/app_session/session_registrations.h"
#include "core/cache/cache_manager.h"
#include "core/cache/preferences_dao.h"
#include "core/components/database/app_database.h"
#include "core/helpers/async.h"
#include "core/networking/base_url_resolver.h"
#include "core/networking/http_rest_client.h"
#include "core/services/launch_update_helper.h"
#include "core/services/trusted_time_service.h"
#include "core/sync/sync_registration.h"
#include "core/helpers/clock.h"
#include "core/helpers/service_locator.h"
#include "core/logging/logger.h"
#include "core/platform/platform_plugins.h"
#include "core/zatca/zatca_key_store.h"
#include "features/point_of_sale/sale_registrations.h"

namespace zarvo {

namespace {
// Services the process already has, shared without taking ownership.
template <class T>
std::shared_ptr<T> unowned(T& object)
{
    return std::shared_ptr<T>(&object, [](T*) {});
}

void registerCore(ServiceLocator& locator)
{
    locator.registerSingleton<Logger>(unowned(logger()));
    locator.registerSingleton<PlatformPlugins>(unowned(PlatformPlugins::instance()));
}

// The helper lives in this frame for as long as its check runs.
QCoro::Task<void> runUpdateCheck()
{
    LaunchUpdateHelper helper;
    co_await helper.init();
}

void registerEInvoicing(ServiceLocator& locator)
{
    // One key store over the platform's secure store, shared by everything
    // that reads or writes the e-invoicing unit's keys.
    locator.registerLazySingleton<ZatcaKeyStore>([] {
        return std::make_shared<ZatcaKeyStore>(SecureIdentityVault(PlatformPlugins::instance().secureStorage));
    });
}
} // namespace

QCoro::Task<void> InjectionContainer::init(ServiceLocator& locator)
{
    registerCore(locator);
    registerEInvoicing(locator);

    // The one thing the filling waits for: the preferences must be open
    // before anything reads a setting.
    std::shared_ptr<PreferencesStore> preferences = co_await PreferencesStore::open(PreferencesStore::defaultPath());
    locator.registerSingleton<PreferencesStore>(preferences);
    locator.registerLazySingleton<PreferencesDao>(
        [preferences] { return std::make_shared<PreferencesDaoImpl>(preferences); });

    // One store for the whole run; its worker opens db.sqlite at the first
    // statement, after everything above is registered. Carrying an older
    // file forward moves the session's entries out of the legacy secure-store
    // keys and seals the till session's credentials.
    // The session's credentials come from the secure store before any
    // reader or the schema upgrade needs them.
    std::shared_ptr<AppSessionPrefs> sessionPrefs =
        co_await loadAppSessionPrefs(locator.get<PreferencesDao>());
    locator.registerLazySingleton<AppDatabase>([sessionPrefs] {
        MigrationServices services;
        services.secureStore = std::make_shared<CacheManager>();
        services.sessionEntries = sessionPrefs;
        return std::make_shared<AppDatabase>(createExecutor(), std::move(services));
    });
    registerAppSession(locator, sessionPrefs);

    locator.registerLazySingleton<HttpRestClient>([] { return std::make_shared<HttpRestClient>(); });
    locator.registerLazySingleton<BaseUrlResolver>([] { return std::make_shared<BaseUrlResolver>(); });
    locator.registerLazySingleton<TrustedTimeService>(
        [preferences] { return std::make_shared<TrustedTimeService>(preferences); });
    registerSync(locator);
    registerSale(locator);
}

QCoro::Task<void> InjectionContainer::initDependencies()
{
    co_await init(sl());
    // The boot never waits for the time servers: until the sync lands, "now"
    // uses the offset restored from the preferences.
    fireAndForget(sl().get<TrustedTimeService>()->sync());
}

QCoro::Task<void> InjectionContainer::triggerUpdateCheck()
{
    fireAndForget(runUpdateCheck());
    co_return;
}

void InjectionContainer::startPushNotifications() {}

} // namespace zarvo
