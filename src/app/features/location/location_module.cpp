/*
 * Wires the location feature together: the data source feeds the repository, the repository feeds
 * the use cases, and these feed the binding holder. Two ways lead to the same SetupPage: the
 * first-run route and the rebind wizard that the settings open. Both take the holder out of a
 * binding they are given, so that the page works on the state shared with the other screens. The
 * lambdas keep a reference to the locator, which therefore has to outlive whatever was registered.
 */
#include "features/location/location_module.h"
#include "features/location/location_outbox_module.h"
#include "features/location/location_till_module.h"

#include "core/app_session/application/app_session_bloc.h"
#include "core/app_session/bearer_tokens.h"
#include "core/auth/admin_elevation.h"
#include "core/lan/enrollment/enroll_nonce_store.h"
#include "core/logging/logger.h"
#include "core/networking/http_rest_client.h"
#include "core/platform/platform_plugins.h"
#include "core/zatca/secure_identity_vault.h"
#include "features/authenticate/domain/auth_use_cases.h"
#include "features/location/application/location_binding_holder.h"
#include "features/location/data/location_remote_data_source.h"
#include "features/location/data/location_repository_impl.h"
#include "features/admin/domain/admin_gate.h"
#include "features/admin/domain/location_rebind_wizard.h"
#include "features/lan_trust/domain/lan_enrolment_indicator.h"
#include "features/location/view/setup_page.h"
#include "core/auth/sign_in_access.h"
#include "core/routing/app_route.h"
#include "core/routing/in_memory_extra_codec.h"
#include "core/routing/route_table.h"
#include "features/location/domain/location_routes.h"

#include <QCoreApplication>

namespace zarvo {


namespace {
// The wizard is handed over as two functions, build and back, so its user deals in plain QWidget
// pointers and needs no knowledge of SetupPage.
void registerRebindWizard(ServiceLocator& locator)
{
    // The rebind wizard of the settings' device assignment: the setup's
    // steps over the binding the settings share.
    locator.registerLazySingleton<LocationRebindWizard>([&locator] {
        auto wizard = std::make_shared<LocationRebindWizard>();
        wizard->build = [&locator](RebindHost host) -> QWidget* {
            // The host carries the binding under a more general type. A null or different binding
            // makes the cast null, and the page is then given a null holder.
            const auto binding = std::dynamic_pointer_cast<LocationBinding>(host.binding);
            // The page is created without a parent, so the host has to place it in its widget tree
            // or delete it. Filling in .rebind is what sets this use apart from the first-run
            // route, which leaves it out. Each build also starts its own watch of the till
            // session.
            return new SetupPage(SetupPage::Deps{
                .binding = binding ? binding->holder() : nullptr,
                .session = locator.get<AppSessionBloc>(),
                .admin = locator.get<AdminElevation>(),
                .signIn = host.signIn,
                .navigation = host.navigation,
                .step = std::nullopt,
                .rebind = SetupPage::Rebind{.onExit = host.onExit,
                                            .gate = locator.get<AdminGate>(),
                                            .reportActivity = host.reportActivity,
                                            .whenElevationEnds = host.whenElevationEnds,
                                            .tillSession = watchOpenTillSession(locator)},
                .enrolmentIndicator = [] { return makeLanEnrolmentIndicator(); },
            });
        };
        wizard->back = [](QWidget* built) {
            // The host passes back a plain widget; for null or for anything other than a SetupPage
            // the cast gives null and nothing happens.
            if (auto* page = qobject_cast<SetupPage*>(built)) {
                page->leave();
            }
        };
        return wizard;
    });
}
} // namespace

void registerLocations(ServiceLocator& locator)
{
    // Each lambda looks up its dependencies when it runs, not when it is registered, so the order
    // of these registrations does not matter as long as nothing is resolved in between.
    locator.registerLazySingleton<LocationDataSource>([&locator] {
        // The application version is read when this lambda runs, so it has to be set on
        // QCoreApplication before the data source is first asked for.
        return std::make_shared<LocationRemoteDataSource>(locator.get<HttpRestClient>(), locator.get<BearerTokens>(),
                                                          QCoreApplication::applicationVersion());
    });
    // Registered under the interface, so the use cases below do not name the implementation.
    locator.registerLazySingleton<LocationRepository>(
        [&locator] { return std::make_shared<LocationRepositoryImpl>(locator.get<LocationDataSource>()); });
    locator.registerLazySingleton<GetLocationListUseCase>(
        [&locator] { return std::make_shared<GetLocationListUseCase>(locator.get<LocationRepository>()); });
    locator.registerLazySingleton<GetDevicesUsecase>(
        [&locator] { return std::make_shared<GetDevicesUsecase>(locator.get<LocationRepository>()); });
    locator.registerLazySingleton<CheckDeviceNameUseCase>(
        [&locator] { return std::make_shared<CheckDeviceNameUseCase>(locator.get<LocationRepository>()); });
    locator.registerLazySingleton<SetLocationUseCase>(
        [&locator] { return std::make_shared<SetLocationUseCase>(locator.get<LocationRepository>()); });
    // Rename and unbind are calls that LocationRepository inherits from DeviceBindingRepository,
    // which is why the same repository serves these two use cases as well.
    locator.registerLazySingleton<RenameDeviceUseCase>(
        [&locator] { return std::make_shared<RenameDeviceUseCase>(locator.get<LocationRepository>()); });
    locator.registerLazySingleton<DeleteDeviceLocationUseCase>(
        [&locator] { return std::make_shared<DeleteDeviceLocationUseCase>(locator.get<LocationRepository>()); });
    locator.registerLazySingleton<GetCurrentDeviceUsecase>([] { return std::make_shared<GetCurrentDeviceUsecase>(); });
    // One per shell: the shell keeps the instance every screen shares.
    locator.registerFactory<LocationBindingBloc>([&locator] {
        // Fetched into locals so that the lambdas below can capture shared pointers by value; the
        // services then live at least as long as the holder's functions.
        const std::shared_ptr<BearerTokens> tokens = locator.get<BearerTokens>();
        const std::shared_ptr<SecureStoragePlugin> secure = locator.get<PlatformPlugins>()->secureStorage;
        const std::shared_ptr<SignOutUseCase> signOut = locator.get<SignOutUseCase>();
        // Several of these functions are coroutine lambdas. Such a lambda reads its captures
        // through the function object, not from the coroutine's frame, so the deps must stay alive
        // until a running call has ended.
        LocationBindingHolder::Deps deps{
            .locationList = locator.get<GetLocationListUseCase>(),
            .devices = locator.get<GetDevicesUsecase>(),
            .setLocation = locator.get<SetLocationUseCase>(),
            .rename = locator.get<RenameDeviceUseCase>(),
            .checkName = locator.get<CheckDeviceNameUseCase>(),
            .deleteLocation = locator.get<DeleteDeviceLocationUseCase>(),
            .session = locator.get<AppSessionBloc>(),
            .admin = locator.get<AdminElevation>(),
            .saveLocationToken = [tokens](std::optional<QString> token) -> QCoro::Task<void> {
                co_await tokens->setLocationToken(std::move(token));
            },
            .saveEnrollNonce = [secure](std::optional<QString> nonce) -> QCoro::Task<void> {
                // The store and its vault are temporaries, yet they last through the save: a
                // temporary lives to the end of the full expression, and that includes the
                // co_await.
                co_await EnrollNonceStore(SecureIdentityVault(secure)).save(std::move(nonce));
            },
            .signOutBinder = [tokens, signOut]() -> QCoro::Task<void> {
                // The sign-out is awaited while the user token is still set, and the token is
                // cleared afterwards. A Failure is only logged, so an unreachable back-end does
                // not stop the move.
                const Result<ApiResponse> outcome = co_await (*signOut)();
                if (outcome.isFailure()) {
                    // Removed here all the same: the counter never sends it again.
                    logger().info(QStringLiteral("The binder's sign-out was not confirmed: ")
                                  + outcome.failure().toString());
                }
                co_await tokens->setUserToken(std::nullopt);
            },
            .unsentAfterDrain = unsentAfterDrain(locator),
        };
        // This concrete type is what the casts in the wizard and in the route look for.
        // Registering another LocationBindingBloc here would compile, but leave both pages without
        // a holder.
        return std::make_shared<LocationBinding>(makeHolder<LocationBindingHolder>(std::move(deps)));
    });
    registerRebindWizard(locator);
}

std::vector<RouteDeclaration> locationRoutes()
{
    return {
        {.route = LocationRoutes::deviceSetup,
         .guard = {.requiresMode = false},
         .step = OnboardingStep::deviceSetup,
         .factory = [](const PageBuild& page) {
             // Taken as the shared instance, not resolved anew: the registration is a factory, and
             // a second binding would not have the state the other screens see.
             const auto binding = std::dynamic_pointer_cast<LocationBinding>(page.shared<LocationBindingBloc>());
             // With .rebind left out the page runs as the first-run set-up, and the step to start
             // at comes from the route entry's extra.
             return std::make_shared<SetupPage>(SetupPage::Deps{
                 .binding = binding ? binding->holder() : nullptr,
                 .session = page.get<AppSessionBloc>(),
                 .admin = page.get<AdminElevation>(),
                 .signIn = page.shared<SignInAccess>(),
                 .navigation = page.navigation(),
                 .step = extraAs<int>(page.entry().extra),
                 .enrolmentIndicator = [] { return makeLanEnrolmentIndicator(); },
             });
         }},
    };
}

} // namespace zarvo
