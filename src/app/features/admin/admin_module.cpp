#include "features/admin/admin_module.h"

#include "core/app_session/application/app_session_bloc.h"
#include "core/app_session/domain/app_session_reader.h"
#include "core/helpers/service_locator.h"
#include "core/app_session/bearer_tokens.h"
#include "core/networking/http_rest_client.h"
#include "features/admin/application/admin_session_bloc.h"
#include "core/auth/admin_elevation.h"
#include "features/admin/data/admin_access_repository_impl.h"
#include "features/admin/view/unavailable_seams.h"
#include "features/admin/view/admin_access_guard.h"
#include "features/admin/domain/location_binding_bloc.h"
#include "features/admin/domain/location_rebind_wizard.h"
#include "features/admin/view/device_assignment_page.h"
#include "features/admin/view/settings_page.h"
#include "features/admin/view/settings_modal_openers.h"
#include "features/authenticate/domain/sign_out_prompt.h"
#include "features/landing/domain/personal_info_prompt.h"
#include "core/auth/sign_in_access.h"
#include "core/helpers/async.h"
#include "core/routing/app_router.h"
#include "core/services/launch_update_helper.h"
#include "ui/widgets/app_flash_message.h"
#include "core/components/database/app_database.h"
#include "core/zatca/egs/egs_status_refresher.h"
#include "core/zatca/egs/egs_unit_store.h"
#include "core/zatca/unit/zatca_unit_cubit.h"

#include <QCoreApplication>
#include "features/authenticate/domain/auth_repository.h"
#include "features/admin/domain/admin_routes.h"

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
    // The session dialogs the More menu and page open.
    locator.registerLazySingleton<SettingsModals>(
        [&locator] { return std::make_shared<SettingsModalOpeners>(locator.get<AppSessionBloc>()); });
    // What other features read of the elevation.
    locator.registerLazySingleton<AdminElevation>([&locator] { return locator.get<AdminSessionBloc>(); });
    // What the settings need of features still to come, each standing until
    // that feature registers its own (its registration runs first).
    if (!locator.isRegistered<LocationRebindWizard>()) {
        locator.registerLazySingleton<LocationRebindWizard>(
            [] { return std::make_shared<LocationRebindWizard>(unavailableRebindWizard()); });
    }
    if (!locator.isRegistered<PrinterConfigModal>()) {
        locator.registerLazySingleton<PrinterConfigModal>([] { return std::make_shared<UnavailablePrinterConfig>(); });
    }
}

std::vector<RouteDeclaration> adminRoutes()
{
    return {
        {.route = AdminRoutes::settingsDeviceAssignment,
         .factory = [](const PageBuild& page) {
             return std::make_shared<SettingsDeviceAssignmentPage>(SettingsDeviceAssignmentPage::Deps{
                 .admin = page.shared<AdminSessionBloc>(),
                 .session = page.get<AppSessionBloc>(),
                 .binding = page.shared<LocationBindingBloc>(),
                 .wizard = page.get<LocationRebindWizard>(),
                 .navigation = page.navigation(),
                 .signIn = page.shared<SignInAccess>(),
             });
         }},
        {.route = AdminRoutes::settings,
         .factory = [](const PageBuild& page) {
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
                 .makeZatcaUnit = [session = page.get<AppSessionBloc>(), refresher = page.lazy<EgsStatusRefresher>(),
                                   database = page.lazy<AppDatabase>()]() -> std::shared_ptr<ZatcaUnitCubit> {
                     const AppSessionSnapshot* snapshot = session ? session->state().snapshot.get() : nullptr;
                     const QString tenant =
                         snapshot && snapshot->activeTenant() ? snapshot->activeTenant()->id : QString();
                     const std::shared_ptr<EgsStatusRefresher> owner = refresher();
                     const std::shared_ptr<AppDatabase> db = database();
                     // The store keeps the database it reads alive.
                     std::shared_ptr<EgsUnitStore> units(new EgsUnitStore(*db), [db](EgsUnitStore* store) { delete store; });
                     // Without an active tenant no driver is asked for: asking
                     // for the empty tenant would drop the refresher's own.
                     std::shared_ptr<OnboardingDriver> driver = tenant.isEmpty() || !owner ? nullptr : owner->driverFor(tenant);
                     auto cubit = makeHolder<ZatcaUnitCubit>(std::move(driver), owner.get(), tenant, std::move(units));
                     if (!tenant.isEmpty()) {
                         fireAndForget(cubit->load());
                     }
                     return cubit;
                 },
                 .binding = page.shared<LocationBindingBloc>(),
                 .printer = page.get<PrinterConfigModal>(),
                 .personalInfo = page.get<PersonalInfoPrompt>(),
             });
         }},
    };
}

} // namespace zarvo
