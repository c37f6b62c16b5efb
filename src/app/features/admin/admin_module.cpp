#include "features/admin/admin_module.h"

#include "core/app_session/application/app_session_bloc.h"
#include "core/app_session/domain/app_session_reader.h"
#include "core/helpers/service_locator.h"
#include "features/admin/application/admin_session_bloc.h"
#include "features/admin/data/admin_access_repository_impl.h"
#include "features/admin/view/admin_access_guard.h"
#include "features/admin/view/settings_page.h"
#include "features/authenticate/domain/sign_out_prompt.h"
#include "core/auth/sign_in_access.h"
#include "core/helpers/async.h"
#include "core/routing/app_router.h"
#include "core/services/launch_update_helper.h"
#include "ui/widgets/app_flash_message.h"

#include <QCoreApplication>
#include "features/authenticate/domain/auth_repository.h"

namespace zarvo {

void registerAdmin(ServiceLocator& locator)
{
    locator.registerLazySingleton<AdminAccessRepository>([&locator] {
        return std::make_shared<AdminAccessRepositoryImpl>(locator.get<AuthRepository>(), locator.get<AppSessionReader>());
    });
    locator.registerLazySingleton<AdminUseCase>(
        [&locator] { return std::make_shared<AdminUseCase>(locator.get<AdminAccessRepository>()); });
    locator.registerLazySingleton<AdminSessionBloc>(
        [&locator] { return makeHolder<AdminSessionBloc>(locator.get<AdminUseCase>(), locator.get<AppSessionBloc>()); });
    locator.registerLazySingleton<AdminGate>([&locator] {
        return std::make_shared<AdminAccessGuard>(locator.get<AdminSessionBloc>(), locator.get<AppSessionBloc>());
    });
}

void routeAdminPages(AppRouter& router)
{
    router.setPageFactory(AppRoute::settings, [](const PageBuild& page) {
        return std::make_shared<SettingsPage>(SettingsPage::Deps{
            .admin = page.shared<AdminSessionBloc>(),
            .session = page.get<AppSessionBloc>(),
            .gate = page.get<AdminGate>(),
            .signIn = page.shared<SignInAccess>(),
            .signOut = page.get<SignOutPrompt>(),
            .navigation = page.navigation(),
            .checkForUpdate =
                [](QWidget* context) {
                    fireAndForget([](std::shared_ptr<FlashPresenter> presenter) -> QCoro::Task<void> {
                        LaunchUpdateHelper helper;
                        co_await helper.checkForUpdateAndReport(std::move(presenter));
                    }(AppFlashPresenter::over(context)));
                },
            .version = QCoreApplication::applicationVersion(),
        });
    });
}

} // namespace zarvo
