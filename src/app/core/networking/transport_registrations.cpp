#include "core/networking/transport_registrations.h"

#include "core/cache/preferences_dao.h"
#include "core/cache/preferences_store.h"
#include "core/helpers/service_locator.h"
#include "core/networking/base_url_resolver.h"
#include "core/networking/http_document_fetcher.h"
#include "core/networking/http_rest_client.h"
#include "core/networking/realtime/realtime_receivers.h"
#include "core/networking/realtime/web_socket_manager.h"
#include "core/networking/session_context.h"
#include "core/payments/card_terminal.h"
#include "core/payments/device_card_terminal.h"
#include "core/platform/platform_plugins.h"
#include "core/services/notification_push_entries.h"
#include "core/services/push_notification_service.h"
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
    // What pages hand the kit's print and preview widgets.
    locator.registerLazySingleton<DocumentFetcher>(
        [&locator] { return std::make_shared<HttpDocumentFetcher>(locator.get<HttpRestClient>()); });
    locator.registerLazySingleton<TrustedTimeService>(
        [&locator] { return std::make_shared<TrustedTimeService>(locator.get<PreferencesStore>()); });
    // This machine has no card reader; the till asks before charging.
    locator.registerLazySingleton<CardTerminal>([] { return deviceCardTerminal(); });

    // Dormant on this desktop: the platform offers no initialised messaging
    // app, so start() sets nothing up.
    locator.registerLazySingleton<PushNotificationService>([&locator] {
        PushNotificationService::Actions actions;
        actions.refresh = [&locator] {
            if (const auto& list = locator.get<RealtimeReceivers>()->notifications) {
                list->refreshAll();
            }
        };
        // The notification centre's entries, once its feature is in the program.
        actions.open = [&locator] {
            return locator.isRegistered<NotificationPushEntries>() && locator.get<NotificationPushEntries>()->open();
        };
        actions.promptTenantSwitch = [&locator](const QString& tenantId, std::chrono::seconds landingWait) {
            if (locator.isRegistered<NotificationPushEntries>()) {
                locator.get<NotificationPushEntries>()->promptTenantSwitch(tenantId, landingWait);
            }
        };
        return std::make_shared<PushNotificationService>(PlatformPlugins::instance().pushMessaging,
                                                         locator.get<HttpRestClient>(),
                                                         locator.get<SessionContextSource>(), std::move(actions),
                                                         PushNotificationService::Options{});
    });
    // The realtime link follows the session and hands frames to the
    // registered receivers; it connects once a tenant is active.
    locator.registerLazySingleton<WebSocketManager>([&locator] {
        auto manager = std::make_shared<WebSocketManager>(
            locator.get<SessionContextSource>(), locator.get<HttpRestClient>(),
            WebSocketNotificationService(*locator.get<RealtimeReceivers>()));
        manager->build();
        return manager;
    });
}

} // namespace zarvo
