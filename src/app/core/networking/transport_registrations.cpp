#include "registrations.h"

#include "core/cache/preferences_dao.h"
#include "core/cache/preferences_store.h"
#include "core/helpers/service_locator.h"
#include "core/networking/base_url_resolver.h"
#include "core/networking/http_rest_client.h"
#include "core/payments/card_terminal.h"
#include "core/services/trusted_time_service.h"

namespace zarvo {

void registerPreferences(ServiceLocator& locator, std::shared_ptr<PreferencesStore> store)
{
    locator.registerLazySingleton<PreferencesStore>([store] { return store; });
    locator.registerLazySingleton<PreferencesDao>(
        [&locator] { return std::make_shared<PreferencesDaoImpl>(locator.get<PreferencesStore>()); });
}

void registerTransport(ServiceLocator& locator)
{
    locator.registerLazySingleton<HttpRestClient>([] { return std::make_shared<HttpRestClient>(); });
    locator.registerLazySingleton<BaseUrlResolver>([] { return std::make_shared<BaseUrlResolver>(); });
    locator.registerLazySingleton<TrustedTimeService>(
        [&locator] { return std::make_shared<TrustedTimeService>(locator.get<PreferencesStore>()); });
    // This machine has no card reader; the till asks before charging.
    locator.registerLazySingleton<CardTerminal>([] { return std::make_shared<UnsupportedCardTerminal>(); });
}

} // namespace zarvo
