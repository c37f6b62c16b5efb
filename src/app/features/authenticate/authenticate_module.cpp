#include "features/authenticate/authenticate_module.h"

#include "core/app_session/bearer_tokens.h"
#include "core/app_session/data/app_session_prefs.h"
#include "core/app_session/application/app_session_bloc.h"
#include "core/app_session/domain/app_session_reader.h"
#include "core/cache/cache_manager.h"
#include "core/helpers/service_locator.h"
#include "core/networking/http_rest_client.h"
#include "features/authenticate/application/auth_bloc.h"
#include "features/authenticate/data/auth_remote_data_source.h"
#include "features/authenticate/data/auth_repository_impl.h"
#include "features/authenticate/view/logout_confirm_modal.h"
#include "features/authenticate/view/login_screen.h"
#include "features/authenticate/view/mode_choice_page.h"
#include "features/authenticate/view/password_reset_flow.h"
#include "features/authenticate/view/splash_view.h"
#include "core/services/biometric_service.h"
#include "core/networking/realtime/web_socket_manager.h"
#include "core/platform/platform_plugins.h"
#include "core/platform/window_manager.h"
#include "core/routing/route_table.h"
#include "features/authenticate/domain/authenticate_routes.h"

namespace zarvo {

namespace {
// A use case built over the one repository it needs.
template <class UseCase, class Repository>
void registerUseCase(ServiceLocator& locator)
{
    locator.registerLazySingleton<UseCase>(
        [&locator] { return std::make_shared<UseCase>(locator.get<Repository>()); });
}
} // namespace

void registerAuthenticate(ServiceLocator& locator)
{
    locator.registerLazySingleton<AuthRemoteDataSource>(
        [&locator] { return std::make_shared<AuthRemoteDataSourceImpl>(locator.get<HttpRestClient>()); });
    locator.registerLazySingleton<AuthRepository>([&locator] {
        return std::make_shared<AuthRepositoryImpl>(locator.get<AuthRemoteDataSource>(), locator.get<AppSessionReader>(),
                                                    locator.get<BearerTokens>());
    });
    locator.registerLazySingleton<AuthCacheRepository>(
        [] { return std::make_shared<AuthCacheRepositoryImpl>(std::make_shared<CacheManager>()); });
    registerUseCase<LogInUseCase, AuthRepository>(locator);
    registerUseCase<RequestOtpSendUsecase, AuthRepository>(locator);
    registerUseCase<SetNewPasswordUseCase, AuthRepository>(locator);
    registerUseCase<VerifyOtpUsecase, AuthRepository>(locator);
    registerUseCase<SignOutUseCase, AuthRepository>(locator);
    registerUseCase<CacheCredentialsUseCase, AuthCacheRepository>(locator);
    registerUseCase<LoadCredentialsUseCase, AuthCacheRepository>(locator);
    registerUseCase<ClearCredentialsUseCase, AuthCacheRepository>(locator);
    registerUseCase<HasCachedCredentialsUseCase, AuthCacheRepository>(locator);
    locator.registerLazySingleton<SignOutPrompt>([] { return std::make_shared<LogoutConfirmPrompt>(); });
    locator.registerFactory<AuthBloc>([&locator] {
        AuthUseCases useCases{locator.get<LogInUseCase>(),
                              locator.get<RequestOtpSendUsecase>(),
                              locator.get<SetNewPasswordUseCase>(),
                              locator.get<VerifyOtpUsecase>(),
                              locator.get<SignOutUseCase>(),
                              locator.get<CacheCredentialsUseCase>(),
                              locator.get<LoadCredentialsUseCase>(),
                              locator.get<ClearCredentialsUseCase>(),
                              locator.get<HasCachedCredentialsUseCase>()};
        return makeHolder<AuthBloc>(std::move(useCases), locator.get<AppSessionBloc>(), locator.get<AppSessionPrefs>(),
                                    locator.get<BearerTokens>());
    });
}

std::vector<RouteDeclaration> authenticateRoutes()
{
    return {
        {.route = AuthenticateRoutes::splash,
         .guard = {.onboarding = true},
         .transition = RouteTransition::plain,
         .step = OnboardingStep::start,
         .factory = [](const PageBuild& page) {
             std::shared_ptr<PlatformPlugins> plugins = page.get<PlatformPlugins>();
             std::shared_ptr<AppSessionPrefs> prefs = page.get<AppSessionPrefs>();
             return std::make_shared<SplashView>(SplashView::Deps{
                 .auth = page.shared<AuthBloc>(),
                 .initializeWindow =
                     [plugins] {
                         if (plugins->windowManager) {
                             plugins->windowManager->ensureInitialized();
                         }
                     },
                 .isLoggedIn = [prefs] { return prefs->isLoggedIn().read().value_or(false); },
                 .startRealtime = [realtime = page.lazy<WebSocketManager>()] { (void)realtime(); },
             });
         }},
        {.route = AuthenticateRoutes::logIn,
         .guard = {.isPublic = true, .onboarding = true},
         .step = OnboardingStep::signIn,
         .factory = [](const PageBuild& page) {
             return std::make_shared<LoginScreen>(LoginScreen::Deps{
                 .auth = page.shared<AuthBloc>(),
                 .biometrics = std::make_shared<BiometricService>(page.get<PlatformPlugins>()->localAuth),
                 .navigation = page.navigation(),
                 .startRealtime = [realtime = page.lazy<WebSocketManager>()] { (void)realtime(); },
                 .resetFlow = [auth = page.shared<AuthBloc>()](std::function<void()> onClose) -> QWidget* {
                     return new PasswordResetFlow(auth, std::move(onClose));
                 },
             });
         }},
        {.route = AuthenticateRoutes::resetPassword,
         .guard = {.isPublic = true, .requiresMode = false, .onboarding = true},
         .factory = [](const PageBuild& page) {
             return std::make_shared<ResetPasswordPage>(page.shared<AuthBloc>(), page.navigation());
         }},
        {.route = AuthenticateRoutes::modeChoice,
         .guard = {.requiresMode = false, .onboarding = true},
         .step = OnboardingStep::modeChoice,
         .factory = [](const PageBuild& page) {
             return std::make_shared<ModeChoicePage>(page.get<AppSessionBloc>(), page.navigation());
         }},
    };
}

} // namespace zarvo
