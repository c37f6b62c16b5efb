/*
 * Wires the till's catalogue, customers and scanner into the service container and builds the two
 * routed pages that use them. Registration stores factories that look up what they need through
 * the locator when they run; the last one hands a filled TillCatalogServices to the screen
 * factory. The routes do not use that set: each fills a smaller one from its page's container,
 * with just the members its page is given. The holders are asked for by type on both paths, and
 * the page factories never make one themselves.
 */
#include "features/till_catalog/till_catalog_module.h"

#include "core/cache/preferences_dao.h"
#include "core/components/database/app_database.h"
#include "core/components/database/daos/catalog_dao.h"
#include "core/helpers/service_locator.h"
#include "core/routing/app_router.h"
#include "core/routing/in_memory_extra_codec.h"
#include "core/routing/page_factory.h"
#include "core/scanner/scanner_prefs.h"
#include "core/sync/engine/sync_engine.h"
#include "features/till_catalog/application/pos_catalog_bloc.h"
#include "features/till_catalog/domain/pos_customer_use_case.h"
#include "features/till_catalog/application/pos_customers_bloc.h"
#include "features/till_catalog/application/pos_scanner_bloc.h"
#include "features/till/domain/order_entry.h"
#include "features/till_catalog/domain/watch_catalog_use_case.h"
#include "features/till_catalog/data/catalog_repository.h"
#include "features/till_catalog/data/pos_catalog_repository_impl.h"
#include "features/till_catalog/data/pos_locale_data_source.h"
#include "features/till_catalog/view/camera_scanner_pane.h"
#include "features/till_catalog/view/catalog_screen_factory.h"
#include "features/till_catalog/view/customers_page.h"
#include "ui/layout/page_color_scope.h"
#include "ui/widgets/picture_source.h"
#include "core/routing/route_table.h"
#include "features/till/domain/till_routes.h"
#include "features/landing/domain/search_command.h"

namespace zarvo {

// The factories capture the locator by reference, so it must outlive them. The database, the DAOs,
// OrderEntry, PosOrderRepositoryContract and SyncEngine are looked up but not registered here;
// they have to be available by the time a factory asks for them.
void registerTillCatalog(ServiceLocator& locator)
{
    locator.registerLazySingleton<POSLocaleDataSource>(
        [&locator] { return std::make_shared<POSLocaleDataSource>(*locator.get<AppDatabase>()); });
    locator.registerLazySingleton<CatalogRepository>(
        [&locator] { return std::make_shared<CatalogRepository>(locator.get<CatalogDao>()); });
    // Registered under the interface, which is the type WatchCatalogUseCase's factory asks for;
    // registering the implementation's own type would leave that lookup without an entry.
    locator.registerLazySingleton<PosCatalogRepository>(
        [&locator] { return std::make_shared<PosCatalogRepositoryImpl>(locator.get<POSLocaleDataSource>()); });
    locator.registerLazySingleton<WatchCatalogUseCase>(
        [&locator] { return std::make_shared<WatchCatalogUseCase>(locator.get<PosCatalogRepository>()); });
    locator.registerLazySingleton<PosCustomerUseCase>(
        [&locator] { return std::make_shared<PosCustomerUseCase>(locator.get<PosOrderRepositoryContract>()); });
    // The three holders live for the run, across sign-outs and tenant switches.
    locator.registerLazySingleton<PosCatalogBloc>(
        [&locator] { return makeHolder<PosCatalogBloc>(locator.get<WatchCatalogUseCase>()); });
    locator.registerLazySingleton<PosCustomersBloc>(
        [&locator] { return makeHolder<PosCustomersBloc>(locator.get<PosCustomerUseCase>()); });
    locator.registerLazySingleton<PosScannerBloc>([&locator] {
        return makeHolder<PosScannerBloc>(locator.get<OrderEntry>(), locator.get<WatchCatalogUseCase>());
    });
    // The screens the till's page places, over the services read once.
    locator.registerLazySingleton<CatalogScreens>(
        [&locator] { return std::make_shared<CatalogScreenFactory>(tillCatalogServicesFrom(locator)); });
}

// The holders must be registered before this runs. The camera member stays unset, and
// CameraScannerPane then makes its own default adapter.
TillCatalogServices tillCatalogServicesFrom(ServiceLocator& locator)
{
    TillCatalogServices services;
    services.orders = locator.get<OrderEntry>();
    services.catalog = locator.get<PosCatalogBloc>();
    services.customers = locator.get<PosCustomersBloc>();
    services.scanner = locator.get<PosScannerBloc>();
    services.catalogLookup = locator.get<WatchCatalogUseCase>();
    services.customerSearch = locator.get<PosCustomerUseCase>();
    services.pictures = pictureSources().itemPictures;
    // The engine is resolved now and held by the closure, but watching starts only when the
    // function is called, and each call makes a new feed.
    services.bootstrapPhase = [sync = locator.get<SyncEngine>()]() -> std::shared_ptr<LiveFeed<QString>> {
        return std::make_shared<WatchFeed<QString>>(sync->watchBootstrapPhase());
    };
    // The camera route passes the same string; keep the two equal so both work on the same stored
    // switches.
    services.scannerPrefs = std::make_shared<ScannerPrefs>(locator.get<PreferencesDao>(), QStringLiteral("pos_scanner"));
    return services;
}

std::vector<RouteDeclaration> tillCatalogRoutes()
{
    return {
        {.route = TillRoutes::customersPage,
         .factory = [](const PageBuild& page) {
             TillCatalogServices services;
             services.orders = page.get<OrderEntry>();
             services.catalog = page.get<PosCatalogBloc>();
             services.customers = page.get<PosCustomersBloc>();
             services.customerSearch = page.get<PosCustomerUseCase>();
             // Here the engine is resolved only when the page asks for the phase, through sync(),
             // so building the page does not itself fetch it.
             services.bootstrapPhase = [sync = page.lazy<SyncEngine>()]() -> std::shared_ptr<LiveFeed<QString>> {
                 return std::make_shared<WatchFeed<QString>>(sync()->watchBootstrapPhase());
             };
             // The holder is for the run; the page starts its stream once.
             services.customers->add(PosCustomersEvents::Started{});
             // A search handed over as the entry's text (the command palette's
             // query) is run at once.
             const std::optional<QString> prefill = globalSearchQueryOf(page.entry().extra);
             const PageNavigation navigation = page.navigation();
             // The services are moved last, because the Started event above still needs
             // services.customers. The close callback holds its own copy of the navigation, as the
             // page argument is only a reference given to this factory.
             return std::make_shared<CustomersPage>(std::move(services), prefill, [navigation] { navigation.pop(); });
         }},
        {.route = TillRoutes::posCameraScanner,
         .factory = [](const PageBuild& page) {
             TillCatalogServices services;
             services.orders = page.get<OrderEntry>();
             services.scanner = page.get<PosScannerBloc>();
             services.catalogLookup = page.get<WatchCatalogUseCase>();
             services.scannerPrefs = std::make_shared<ScannerPrefs>(page.get<PreferencesDao>(), QStringLiteral("pos_scanner"));
             // The back action handed over with the route; without one, back
             // leaves the page (a back that does nothing would trap the cashier).
             const PageNavigation navigation = page.navigation();
             // An extra that holds no function becomes an empty one here, so a missing action and
             // an empty one handed over both take the fallback below.
             std::function<void()> back = extraAs<std::function<void()>>(page.entry().extra).value_or(std::function<void()>());
             if (!back) {
                 back = [navigation] { navigation.pop(); };
             }
             auto pane = std::make_shared<CameraScannerPane>(std::move(services), std::move(back));
             PageColorScope::install(pane.get());
             return pane;
         }},
    };
}

} // namespace zarvo
