/*
 * Fills the locator with factories for the sync services, each resolving its dependencies from the
 * same locator when it runs. The remote source feeds the engine and the customer repository; the
 * order repository and the realtime receivers are given the engine. The session gate is the
 * exception to lazy building: a session source registered before this call causes the gate, and
 * the engine it needs, to be built at once. The database and the REST client must then be
 * registered already.
 */
#include "core/sync/sync_registration.h"

#include "core/components/database/app_database.h"
#include "core/components/database/daos/catalog_dao.h"
#include "core/components/database/daos/orders_dao.h"
#include "core/components/database/daos/session_dao.h"
#include "core/components/database/daos/sync_dao.h"
#include "core/helpers/service_locator.h"
#include "core/networking/http_rest_client.h"
#include "core/networking/realtime/realtime_receivers.h"
#include "core/sync/data_sources/sync_remote_data_source.h"
#include "core/sync/engine/sync_engine.h"
#include "core/sync/pos_sync_session_gate.h"
#include "core/sync/repositories/sync_customer_repository.h"
#include "core/sync/repositories/sync_pos_order_repository.h"

namespace zarvo {

void registerSync(ServiceLocator& locator)
{
    // The factory holds a reference to the locator and runs later, so the locator must outlive it.
    locator.registerLazySingleton<SyncRemoteDataSource>(
        [&locator] { return std::make_shared<SyncRemoteDataSource>(*locator.get<HttpRestClient>()); });
    locator.registerLazySingleton<SyncEngine>([&locator] {
        AppDatabase& db = *locator.get<AppDatabase>();
        return std::make_shared<SyncEngine>(db, db.catalogDao(), db.ordersDao(), db.sessionDao(), db.syncDao(),
                                            *locator.get<SyncRemoteDataSource>());
    });
    locator.registerLazySingleton<CustomerRepository>([&locator] {
        return std::make_shared<SyncCustomerRepository>(*locator.get<AppDatabase>(), *locator.get<SyncRemoteDataSource>());
    });
    locator.registerLazySingleton<PosOrderRepository>([&locator] {
        AppDatabase& db = *locator.get<AppDatabase>();
        return std::make_shared<SyncPosOrderRepository>(db.ordersDao(), db.syncDao(), *locator.get<SyncEngine>());
    });
    // Changes that arrive over the realtime link go to the engine's pull
    // side; the features' receivers join as the features land.
    locator.registerLazySingleton<RealtimeReceivers>([&locator] {
        auto receivers = std::make_shared<RealtimeReceivers>();
        receivers->changes = locator.get<SyncEngine>();
        // Optional receivers are looked up when this factory runs, not when registerSync does, so
        // a feature may register after this call but must do so before RealtimeReceivers is first
        // built.
        if (locator.isRegistered<DeliveryRealtimeReceiver>()) {
            receivers->delivery = locator.get<DeliveryRealtimeReceiver>();
        }
        if (locator.isRegistered<LocationOrdersReceiver>()) {
            receivers->locationOrders = locator.get<LocationOrdersReceiver>();
        }
        if (locator.isRegistered<TicketChatRealtimeReceiver>()) {
            receivers->ticketChat = locator.get<TicketChatRealtimeReceiver>();
        }
        if (locator.isRegistered<TasksRealtimeReceiver>()) {
            receivers->tasks = locator.get<TasksRealtimeReceiver>();
        }
        if (locator.isRegistered<NotificationListReceiver>()) {
            receivers->notifications = locator.get<NotificationListReceiver>();
        }
        if (locator.isRegistered<TasksRealtimeReceiver>()) {
            receivers->tasks = locator.get<TasksRealtimeReceiver>();
        }
        return receivers;
    });
    if (locator.isRegistered<PosSyncSessionSource>()) {
        auto gate = std::make_shared<PosSyncSessionGate>(*locator.get<PosSyncSessionSource>(), *locator.get<SyncEngine>());
        gate->start();
        // `gate` is a local pointer, so handing it to the locator lets the gate live on after this
        // block.
        locator.registerSingleton<PosSyncSessionGate>(gate);
    }
}

} // namespace zarvo
