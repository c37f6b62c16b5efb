/*
 * Wires the stock feature into the program: one function gives the service locator a recipe for
 * each object, the other returns the routes with the factories of their pages. Building runs
 * downwards when something is asked for: the holder's factory pulls the use cases, these pull the
 * repository, and that pulls the data source over the HTTP client. The page factories take the
 * holder from the page build, so the list, the add page and the scanners work on one shared state.
 * Session rights come in through the adapter given to the holder and through the guard and the
 * flags of the stock list.
 */
#include "features/inventory/inventory_module.h"

#include "core/app_session/application/app_session_bloc.h"
#include "core/app_session/domain/app_session_snapshot.h"
#include "core/networking/http_rest_client.h"
#include "features/inventory/application/inventory_bloc.h"
#include "features/inventory/data/inventory_remote_data_source.h"
#include "features/inventory/data/inventory_repository_impl.h"
#include "features/inventory/domain/inventory_repository.h"
#include "features/inventory/domain/inventory_routes.h"
#include "core/scanner/camera/qt_camera_scan_controller.h"
#include "features/inventory/view/inventory_add_product_page.h"
#include "features/inventory/view/inventory_camera_pages.h"
#include "features/inventory/view/inventory_screen.h"
#include "core/routing/app_router.h"
#include <QPointer>
#include "core/routing/in_memory_extra_codec.h"
#include "features/landing/domain/search_command.h"

namespace zarvo {

namespace {

// The holder's view of the app session.
class AppSessionInventoryAccess final : public InventorySessionAccess {
public:
    explicit AppSessionInventoryAccess(std::shared_ptr<AppSessionBloc> session) : m_session(std::move(session)) {}
    Subscription registerResettable(SessionResettable* listener) override
    {
        // The subscription goes straight to the caller, who has to keep it; the adapter holds no
        // part of it.
        return m_session->registerResettable(listener);
    }
    bool canAccessInventoryTab() const override
    {
        // Read anew at each call, so a change of rights counts from the next question on. Without
        // a snapshot the answer is false, whereas maySeeInventory answers true then and leaves the
        // case to the redirect.
        const AppSessionSnapshotPtr snapshot = m_session->sessionSnapshot();
        return snapshot && snapshot->canAccessInventoryTab();
    }

private:
    // Shared, so the session holder lives at least as long as this adapter. Both methods use it
    // without a null check, so the constructor has to be given a real one.
    std::shared_ptr<AppSessionBloc> m_session;
};

// Only a session that may see the stock stands on the inventory pages
// (while there is no session, the global redirect decides).
bool maySeeInventory(const AppSessionSnapshot* snapshot) { return !snapshot || snapshot->canAccessInventoryTab(); }

} // namespace

// Each lambda looks its parts up only when it runs, so the order of the registrations is free. The
// locator is captured by reference and must outlive any later building. HttpRestClient and
// AppSessionBloc are not registered here and have to be known to it by then.
void registerInventory(ServiceLocator& locator)
{
    locator.registerLazySingleton<InventoryDataSource>(
        [&locator] { return std::make_shared<InventoryRemoteDataSource>(locator.get<HttpRestClient>()); });
    locator.registerLazySingleton<InventoryRepository>(
        [&locator] { return std::make_shared<InventoryRepositoryImpl>(locator.get<InventoryDataSource>()); });
    locator.registerLazySingleton<FetchInventoryUseCase>(
        [&locator] { return std::make_shared<FetchInventoryUseCase>(locator.get<InventoryRepository>()); });
    locator.registerLazySingleton<GetStockFilterListsUseCase>(
        [&locator] { return std::make_shared<GetStockFilterListsUseCase>(locator.get<InventoryRepository>()); });
    locator.registerLazySingleton<SourceLocationItemsUseCase>(
        [&locator] { return std::make_shared<SourceLocationItemsUseCase>(locator.get<InventoryRepository>()); });
    locator.registerLazySingleton<AddInventoryProductUseCase>(
        [&locator] { return std::make_shared<AddInventoryProductUseCase>(locator.get<InventoryRepository>()); });
    // One per shell: the shell keeps the instance every screen shares.
    locator.registerFactory<InventoryBloc>([&locator] {
        // The designated initialisers must stand in the order in which the struct declares its
        // fields. The adapter is made anew for each holder.
        return makeHolder<InventoryBloc>(
            InventoryUseCases{.addProduct = locator.get<AddInventoryProductUseCase>(),
                              .fetchInventory = locator.get<FetchInventoryUseCase>(),
                              .filterLists = locator.get<GetStockFilterListsUseCase>(),
                              .sourceItems = locator.get<SourceLocationItemsUseCase>()},
            std::make_shared<AppSessionInventoryAccess>(locator.get<AppSessionBloc>()));
    });
}

std::vector<RouteDeclaration> inventoryRoutes()
{
    return {
        {.route = InventoryRoutes::inventory,
         .guard = {.sessionAllows = maySeeInventory},
         .factory = [](const PageBuild& page) {
             const std::shared_ptr<AppSessionBloc> session = page.get<AppSessionBloc>();
             // Rights as they are while the page is being built. With no session or no snapshot
             // both flags below are false.
             const AppSessionSnapshotPtr snapshot = session ? session->sessionSnapshot() : nullptr;
             // Taken by value, since the callbacks run after the factory has returned and its
             // argument may be gone.
             const PageNavigation navigation = page.navigation();
             return std::make_shared<InventoryScreen>(InventoryScreen::Deps{
                 .bloc = page.shared<InventoryBloc>(),
                 // The command palette hands its query over with the entry.
                 .initialQuery = globalSearchQueryOf(page.entry().extra),
                 .mayAdd = snapshot && snapshot->canAddLocationStock(),
                 .mayCreateOrder = snapshot && snapshot->canCreateMovingStockOrder(),
                 .openAddProduct = [navigation] { navigation.push(resolvePath(InventoryRoutes::inventoryAddProduct)); },
                 .back = [navigation] { navigation.pop(); },
             });
         }},
        {.route = InventoryRoutes::inventoryAddProduct,
         .factory = [](const PageBuild& page) {
             const PageNavigation navigation = page.navigation();
             return std::make_shared<InventoryAddProductPage>(page.shared<InventoryBloc>(),
                                                              [navigation] { navigation.pop(); });
         }},
        // The camera pages: pushed only where the camera is the scanner.
        {.route = InventoryRoutes::inventoryAddScanner,
         .factory = [](const PageBuild& page) {
             const PageNavigation navigation = page.navigation();
             return std::make_shared<InventoryAddScannerPage>(
                 page.shared<InventoryBloc>(), std::make_shared<QtCameraScanController>(DetectionSpeed::noDuplicates),
                 [navigation] { navigation.pop(); });
         }},
        {.route = InventoryRoutes::inventoryScanner,
         .factory = [](const PageBuild& page) {
             // The callback below may run much later. It holds the router through a QPointer,
             // which reads null once the router is destroyed, and shares ownership of the stock
             // holder.
             const PageNavigation navigation = page.navigation();
             // The code read is searched in the stock list below the page,
             // and its search field shows it.
             return std::make_shared<InventoryScannerPage>(
                 std::make_shared<QtCameraScanController>(DetectionSpeed::noDuplicates),
                 [navigation, router = QPointer<AppRouter>(page.router()),
                  bloc = page.shared<InventoryBloc>()](std::optional<QString> code) {
                     // No code skips the search and leaves only the pop.
                     if (code) {
                         // The page under this one, when it is the stock list.
                         InventoryScreen* screen = nullptr;
                         // This page is still on top of the stack, so the one below it is at
                         // size() - 2: index 1 of three entries. The size is tested first, as a
                         // single entry would give an index outside the stack.
                         if (router && router->stack().size() >= 2) {
                             screen = qobject_cast<InventoryScreen*>(
                                 router->stack()[router->stack().size() - 2].page.get());
                         }
                         // The screen gets the code as read. Without it the holder is searched
                         // directly with the trimmed code, and a blank one is not searched at all.
                         if (screen) {
                             screen->applyScannedBarcode(*code);
                         } else if (bloc && !code->trimmed().isEmpty()) {
                             bloc->searchChanged(code->trimmed());
                         }
                     }
                     // Last: the pop ends this page and the call with it.
                     navigation.pop();
                 });
         }},
    };
}

} // namespace zarvo
