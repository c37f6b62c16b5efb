#include "features/employee_scanner/employee_scanner_module.h"

#include "core/networking/http_rest_client.h"
#include "core/scanner/scanner_prefs.h"
#include "features/employee_scanner/application/employee_scanner_bloc.h"
#include "features/employee_scanner/data/employee_scanner_repository_impl.h"
#include "features/employee_scanner/data/scanner_remote_data_source.h"
#include "features/employee_scanner/domain/employee_scanner_routes.h"

namespace zarvo {

void registerEmployeeScannerFeature(ServiceLocator& locator)
{
    locator.registerLazySingleton<ScannerDataSource>(
        [&locator] { return std::make_shared<ScannerRemoteDataSource>(locator.get<HttpRestClient>()); });
    locator.registerLazySingleton<EmployeeScannerRepository>(
        [&locator] { return std::make_shared<EmployeeScannerRepositoryImpl>(locator.get<ScannerDataSource>()); });
    locator.registerLazySingleton<ResolveScanUseCase>(
        [&locator] { return std::make_shared<ResolveScanUseCase>(locator.get<EmployeeScannerRepository>()); });
    locator.registerLazySingleton<CodeActionUrlUseCase>(
        [&locator] { return std::make_shared<CodeActionUrlUseCase>(locator.get<EmployeeScannerRepository>()); });
    locator.registerFactory<EmployeeScannerBloc>([&locator] {
        return makeHolder<EmployeeScannerBloc>(locator.get<ResolveScanUseCase>(), locator.get<ScannerPrefs>());
    });
}

std::vector<RouteDeclaration> employeeScannerRoutes()
{
    return {{.route = EmployeeScannerRoutes::employeeScanner}};
}

} // namespace zarvo
