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

void routeAuthenticatePages(AppRouter& router)
{
    // Splash, sign-in, password reset and mode choice come with their
    // screens; until then the router lists them as not yet built.
    (void)router;
}

} // namespace zarvo
