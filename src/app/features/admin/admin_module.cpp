#include "features/admin/admin_module.h"

#include "core/app_session/application/app_session_bloc.h"
#include "core/app_session/domain/app_session_reader.h"
#include "core/helpers/service_locator.h"
#include "features/admin/application/admin_session_bloc.h"
#include "features/admin/data/admin_access_repository_impl.h"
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
}

void routeAdminPages(AppRouter& router) { (void)router; }

} // namespace zarvo
