#include "features/landing/landing_module.h"

#include "core/app_session/application/app_session_bloc.h"
#include "core/auth/sign_in_access.h"
#include "core/helpers/service_locator.h"
#include "features/admin/domain/admin_gate.h"
#include "features/authenticate/domain/sign_out_prompt.h"
#include "core/sync/domain/customer_repository.h"
#include "features/inventory/domain/inventory_repository.h"
#include "features/landing/application/global_search_bloc.h"
#include "features/landing/application/search_verifiers.h"
#include "features/landing/view/placeholder_home_page.h"
#include "features/orders_management/domain/orders_use_cases.h"
#include "features/till/domain/till_entry.h"
#include "features/admin/domain/admin_routes.h"
#include "features/till/domain/till_routes.h"
#include "features/landing/domain/landing_routes.h"

namespace zarvo {

void registerLanding(ServiceLocator& locator)
{
    // The command palette's checks, over the orders, customers and stock searches.
    locator.registerLazySingleton<SearchVerifiers>([&locator] {
        return std::make_shared<SearchVerifiers>(SearchVerifiers::Services{
            .orders = locator.get<FetchOrdersUseCase>(),
            .customers = locator.get<CustomerRepository>(),
            .inventory = locator.get<FetchInventoryUseCase>(),
        });
    });
    // One palette for the application; every opening resets it.
    locator.registerLazySingleton<GlobalSearchBloc>([] { return makeHolder<GlobalSearchBloc>(); });
}

std::vector<RouteDeclaration> landingRoutes()
{
    return {
        {.route = LandingRoutes::landing,
         .transition = RouteTransition::instant,
         .step = OnboardingStep::home,
         .factory = [](const PageBuild& page) {
             return std::make_shared<PlaceholderHomePage>(PlaceholderHomePage::Deps{
                 .session = page.get<AppSessionBloc>(),
                 .navigation = page.navigation(),
                 .signIn = page.shared<SignInAccess>(),
                 .signOut = page.get<SignOutPrompt>(),
                 .openAdminSettings =
                     [gate = page.get<AdminGate>(), navigation = page.navigation()](QWidget* context) {
                         gate->elevatedThen(context, [navigation] { navigation.push(resolvePath(AdminRoutes::settings)); });
                     },
                 .openTill =
                     [entry = page.get<TillEntry>(), navigation = page.navigation()](QWidget* context) {
                         entry->enter(context, [navigation] { navigation.go(resolvePath(TillRoutes::posLanding)); });
                     },
             });
         }},
    };
}

} // namespace zarvo
