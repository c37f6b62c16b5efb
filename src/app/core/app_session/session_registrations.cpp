#include "core/app_session/session_registrations.h"

#include "core/app_session/application/app_session_bloc.h"
#include "core/app_session/application/app_session_pos_sync_source.h"
#include "core/app_session/bearer_tokens.h"
#include "core/app_session/data/app_session_local_data_source.h"
#include "core/app_session/data/app_session_prefs.h"
#include "core/app_session/data/app_session_remote_data_source.h"
#include "core/app_session/data/app_session_repository.h"
#include "core/cache/cache_manager.h"
#include "core/components/database/app_database.h"
#include "core/helpers/service_locator.h"
#include "core/logging/logger.h"
#include "core/networking/http_client_manager.h"
#include "core/networking/http_rest_client.h"
#include "features/admin/application/admin_session_bloc.h"
#include "features/admin/data/admin_access_repository_impl.h"
#include "features/authenticate/application/auth_bloc.h"
#include "features/authenticate/data/auth_remote_data_source.h"
#include "features/authenticate/data/auth_repository_impl.h"

namespace zarvo {

QCoro::Task<std::shared_ptr<AppSessionPrefs>> loadAppSessionPrefs(std::shared_ptr<PreferencesDao> preferences)
{
    auto prefs = std::make_shared<AppSessionPrefs>(std::move(preferences), std::make_shared<CacheManager>());
    QString failure;
    try {
        co_await prefs->load();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!failure.isEmpty()) {
        logger().warning(QStringLiteral("The session's credentials could not be read from the secure store: ") + failure);
    }
    co_return prefs;
}

namespace {
// A use case built over the one repository it needs.
template <class UseCase, class Repository>
void registerUseCase(ServiceLocator& locator)
{
    locator.registerLazySingleton<UseCase>(
        [&locator] { return std::make_shared<UseCase>(locator.get<Repository>()); });
}
} // namespace

void registerAppSession(ServiceLocator& locator, std::shared_ptr<AppSessionPrefs> prefs)
{
    // Loaded from the secure store before the container's first lookup.
    locator.registerLazySingleton<AppSessionPrefs>([prefs] { return prefs; });
    locator.registerLazySingleton<BearerTokens>(
        [prefs] { return std::make_shared<BearerTokens>(prefs, HttpClientManager::instance()); });
    locator.registerLazySingleton<AppSessionLocalDataSource>([&locator, prefs] {
        return std::make_shared<AppSessionLocalDataSource>(*locator.get<AppDatabase>(), prefs);
    });
    locator.registerLazySingleton<AppSessionRemoteDataSource>(
        [&locator] { return std::make_shared<AppSessionRemoteDataSourceImpl>(locator.get<HttpRestClient>()); });
    locator.registerLazySingleton<AppSessionRepository>([&locator] {
        return std::make_shared<AppSessionRepositoryImpl>(locator.get<AppSessionLocalDataSource>(),
                                                          locator.get<AppSessionRemoteDataSource>());
    });
    locator.registerLazySingleton<AppSessionBloc>([&locator] {
        return makeHolder<AppSessionBloc>(locator.get<AppSessionRepository>(), locator.get<BearerTokens>(),
                                          HttpClientManager::instance());
    });
    // The transport reads the session from the one state holder.
    locator.registerLazySingleton<SessionContextSource>([&locator] { return locator.get<AppSessionBloc>(); });
    locator.registerLazySingleton<AppSessionReader>([&locator] { return locator.get<AppSessionBloc>(); });
    // The till's sync gate follows the settled session through this.
    locator.registerLazySingleton<PosSyncSessionSource>(
        [&locator] { return std::make_shared<AppSessionPosSyncSource>(locator.get<AppSessionBloc>()); });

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
    locator.registerLazySingleton<AdminAccessRepository>([&locator] {
        return std::make_shared<AdminAccessRepositoryImpl>(locator.get<AuthRemoteDataSource>(), locator.get<AppSessionReader>());
    });
    locator.registerLazySingleton<AdminUseCase>(
        [&locator] { return std::make_shared<AdminUseCase>(locator.get<AdminAccessRepository>()); });
    locator.registerLazySingleton<AdminSessionBloc>(
        [&locator] { return makeHolder<AdminSessionBloc>(locator.get<AdminUseCase>(), locator.get<AppSessionBloc>()); });
}

} // namespace zarvo
