#include "core/app_session/session_registrations.h"

#include "core/app_session/application/app_session_bloc.h"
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

void registerAppSession(ServiceLocator& locator, std::shared_ptr<AppSessionPrefs> prefs)
{
    locator.registerSingleton<AppSessionPrefs>(prefs);
    locator.registerLazySingleton<BearerTokens>(
        [prefs] { return std::make_shared<BearerTokens>(prefs, HttpClientManager::instance()); });
    locator.registerLazySingleton<AppSessionLocalDataSource>([prefs] {
        return std::make_shared<AppSessionLocalDataSource>(*sl().get<AppDatabase>(), prefs);
    });
    locator.registerLazySingleton<AppSessionRemoteDataSource>(
        [] { return std::make_shared<AppSessionRemoteDataSourceImpl>(sl().get<HttpRestClient>()); });
    locator.registerLazySingleton<AppSessionRepository>([] {
        return std::make_shared<AppSessionRepositoryImpl>(sl().get<AppSessionLocalDataSource>(),
                                                          sl().get<AppSessionRemoteDataSource>());
    });
    locator.registerLazySingleton<AppSessionBloc>([] {
        return makeHolder<AppSessionBloc>(sl().get<AppSessionRepository>(), sl().get<BearerTokens>(),
                                          HttpClientManager::instance());
    });
    // The transport reads the session from the one state holder.
    locator.registerLazySingleton<SessionContextSource>([] { return sl().get<AppSessionBloc>(); });
    locator.registerLazySingleton<AppSessionReader>([] { return sl().get<AppSessionBloc>(); });

    locator.registerLazySingleton<AuthRemoteDataSource>(
        [] { return std::make_shared<AuthRemoteDataSourceImpl>(sl().get<HttpRestClient>()); });
    locator.registerLazySingleton<AuthRepository>([] {
        return std::make_shared<AuthRepositoryImpl>(sl().get<AuthRemoteDataSource>(), sl().get<AppSessionReader>(),
                                                    sl().get<BearerTokens>());
    });
    locator.registerLazySingleton<AuthCacheRepository>(
        [] { return std::make_shared<AuthCacheRepositoryImpl>(std::make_shared<CacheManager>()); });
    locator.registerFactory<AuthBloc>([] {
        const auto auth = sl().get<AuthRepository>();
        const auto cache = sl().get<AuthCacheRepository>();
        AuthUseCases useCases{std::make_shared<LogInUseCase>(auth),
                              std::make_shared<RequestOtpSendUsecase>(auth),
                              std::make_shared<SetNewPasswordUseCase>(auth),
                              std::make_shared<VerifyOtpUsecase>(auth),
                              std::make_shared<SignOutUseCase>(auth),
                              std::make_shared<CacheCredentialsUseCase>(cache),
                              std::make_shared<LoadCredentialsUseCase>(cache),
                              std::make_shared<ClearCredentialsUseCase>(cache),
                              std::make_shared<HasCachedCredentialsUseCase>(cache)};
        return makeHolder<AuthBloc>(std::move(useCases), sl().get<AppSessionBloc>(), sl().get<AppSessionPrefs>(),
                                    sl().get<BearerTokens>());
    });
    locator.registerLazySingleton<AdminAccessRepository>([] {
        return std::make_shared<AdminAccessRepositoryImpl>(sl().get<AuthRemoteDataSource>(), sl().get<AppSessionReader>());
    });
    locator.registerLazySingleton<AdminUseCase>(
        [] { return std::make_shared<AdminUseCase>(sl().get<AdminAccessRepository>()); });
    locator.registerLazySingleton<AdminSessionBloc>(
        [] { return makeHolder<AdminSessionBloc>(sl().get<AdminUseCase>(), sl().get<AppSessionBloc>()); });
}

} // namespace zarvo
