#include "features/landing/landing_module.h"

#include "core/app_session/application/app_session_bloc.h"
#include "core/auth/sign_in_access.h"
#include "core/helpers/service_locator.h"
#include "core/routing/app_router.h"
#include "features/admin/domain/admin_gate.h"
#include "features/authenticate/domain/sign_out_prompt.h"
#include "features/landing/view/placeholder_home_page.h"
#include "features/point_of_sale/domain/till_entry.h"

namespace zarvo {

void registerLanding(ServiceLocator& locator) { (void)locator; }

void routeLandingPages(AppRouter& router)
{
    router.setPageFactory(AppRoute::landing, [](const PageBuild& page) {
        return std::make_shared<PlaceholderHomePage>(PlaceholderHomePage::Deps{
            .session = page.get<AppSessionBloc>(),
            .navigation = page.navigation(),
            .signIn = page.shared<SignInAccess>(),
            .signOut = page.get<SignOutPrompt>(),
            .openAdminSettings =
                [gate = page.get<AdminGate>(), navigation = page.navigation()](QWidget* context) {
                    gate->elevatedThen(context, [navigation] { navigation.push(resolvePath(AppRoute::settings)); });
                },
            .openTill =
                [entry = page.get<TillEntry>(), navigation = page.navigation()](QWidget* context) {
                    entry->enter(context, [navigation] { navigation.go(resolvePath(AppRoute::posLanding)); });
                },
        });
    });
}

} // namespace zarvo
