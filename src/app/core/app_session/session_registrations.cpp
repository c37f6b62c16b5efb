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
        auto session = makeHolder<AppSessionBloc>(locator.get<AppSessionRepository>(), locator.get<BearerTokens>(),
                                                  HttpClientManager::instance());
        // Every request reads the session from the one state holder, from
        // the moment it exists.
        installSessionContextSource(session);
        return session;
    });
    locator.registerLazySingleton<SessionContextSource>([&locator] { return locator.get<AppSessionBloc>(); });
    locator.registerLazySingleton<AppSessionReader>([&locator] { return locator.get<AppSessionBloc>(); });
    // The till's sync gate follows the settled session through this.
    locator.registerLazySingleton<PosSyncSessionSource>(
        [&locator] { return std::make_shared<AppSessionPosSyncSource>(locator.get<AppSessionBloc>()); });
}

} // namespace zarvo
