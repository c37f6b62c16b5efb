#include "features/landing/landing_module.h"

#include "core/app_session/application/app_session_bloc.h"
#include "core/auth/sign_in_access.h"
#include "core/helpers/service_locator.h"
#include "features/admin/domain/admin_gate.h"
#include "features/authenticate/domain/sign_out_prompt.h"
#include "features/landing/view/placeholder_home_page.h"
#include "features/till/domain/till_entry.h"
#include "features/admin/domain/admin_routes.h"
#include "features/till/domain/till_routes.h"
#include "features/landing/domain/landing_routes.h"

namespace zarvo {

void registerLanding(ServiceLocator& locator) { (void)locator; }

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
