#include "core/components/database/database_registrations.h"

#include "core/app_session/data/app_session_prefs.h"
#include "core/cache/cache_manager.h"
#include "core/cache/preferences_store.h"
#include "core/components/database/app_database.h"
#include "core/components/database/daos/catalog_dao.h"
#include "core/components/database/daos/function_types_dao.h"
#include "core/components/database/daos/location_dao.h"
#include "core/components/database/daos/orders_dao.h"
#include "core/components/database/daos/session_dao.h"
#include "core/components/database/daos/sync_dao.h"
#include "core/components/database/daos/tenant_dao.h"
#include "core/components/database/daos/user_dao.h"
#include "core/components/database/executor/background_executor.h"
#include "core/helpers/service_locator.h"

namespace zarvo {

namespace {
// The database's own data-access object, shared under the database's
// ownership: the registered object and the database's member are one.
template <class Dao>
void registerDao(ServiceLocator& locator, Dao& (AppDatabase::*member)())
{
    locator.registerLazySingleton<Dao>([&locator, member] {
        std::shared_ptr<AppDatabase> database = locator.get<AppDatabase>();
        Dao& dao = ((*database).*member)();
        return std::shared_ptr<Dao>(database, &dao);
    });
}
} // namespace

void registerDatabase(ServiceLocator& locator, QString databasePath)
{
    // One store for the whole run; its worker opens the file at the first
    // statement. Carrying an older file forward moves the session's entries
    // out of the legacy secure-store keys (through the session's entries,
    // loaded before the first lookup) and seals the till session's
    // credentials.
    locator.registerLazySingleton<AppDatabase>([&locator, databasePath] {
        MigrationServices services;
        services.secureStore = std::make_shared<CacheManager>();
        services.sessionEntries = locator.get<AppSessionPrefs>();
        return std::make_shared<AppDatabase>(databasePath.isEmpty() ? createExecutor() : createExecutor(databasePath),
                                             std::move(services));
    });
    registerDao<CatalogDao>(locator, &AppDatabase::catalogDao);
    registerDao<FunctionTypesDao>(locator, &AppDatabase::functionTypesDao);
    registerDao<OrdersDao>(locator, &AppDatabase::ordersDao);
    registerDao<SessionDao>(locator, &AppDatabase::sessionDao);
    registerDao<SyncDao>(locator, &AppDatabase::syncDao);
    registerDao<TenantDao>(locator, &AppDatabase::tenantDao);
    registerDao<UserDao>(locator, &AppDatabase::userDao);
    registerDao<LocationDao>(locator, &AppDatabase::locationDao);
}

} // namespace zarvo
