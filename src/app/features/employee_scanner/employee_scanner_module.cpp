/*
 * Wires the scanner desk into the app. The data source feeds the repository, the repository feeds
 * the two use cases, and the holder takes one of these together with the scanner switches. The
 * single route declared here is guarded by the session and builds the page from the holder and the
 * use cases, so the registrations must be in place before the desk is opened.
 */
#include "features/employee_scanner/employee_scanner_module.h"

#include "core/app_session/domain/app_session_snapshot.h"
#include "core/env/env.h"
#include "core/networking/http_rest_client.h"
#include "core/scanner/scanner_prefs.h"
#include "features/employee_scanner/application/employee_scanner_bloc.h"
#include "features/employee_scanner/data/employee_scanner_repository_impl.h"
#include "features/employee_scanner/data/scanner_remote_data_source.h"
#include "features/employee_scanner/domain/employee_scanner_routes.h"
#include "features/employee_scanner/view/employee_scanner_page.h"
#include "features/landing/domain/landing_routes.h"

namespace zarvo {

void registerEmployeeScannerFeature(ServiceLocator& locator)
{
    // Each maker looks up what it needs when it runs, not here. It holds `locator` by reference,
    // so the locator must outlive the registrations.
    locator.registerLazySingleton<ScannerDataSource>(
        [&locator] { return std::make_shared<ScannerRemoteDataSource>(locator.get<HttpRestClient>()); });
    locator.registerLazySingleton<EmployeeScannerRepository>(
        [&locator] { return std::make_shared<EmployeeScannerRepositoryImpl>(locator.get<ScannerDataSource>()); });
    locator.registerLazySingleton<ResolveScanUseCase>(
        [&locator] { return std::make_shared<ResolveScanUseCase>(locator.get<EmployeeScannerRepository>()); });
    locator.registerLazySingleton<CodeActionUrlUseCase>(
        [&locator] { return std::make_shared<CodeActionUrlUseCase>(locator.get<EmployeeScannerRepository>()); });
    // Must stay a factory: the page closes its holder when it is destroyed, so a shared one would
    // reach the next visit already closed.
    locator.registerFactory<EmployeeScannerBloc>([&locator] {
        return makeHolder<EmployeeScannerBloc>(locator.get<ResolveScanUseCase>(), locator.get<ScannerPrefs>());
    });
}

namespace {

// Only a session that may scan codes stands on the desk (while there is no
// session, the global redirect decides).
bool scannerDeskMayScan(const AppSessionSnapshot* snapshot) { return !snapshot || snapshot->canAccessScanner(); }

} // namespace

std::vector<RouteDeclaration> employeeScannerRoutes()
{
    return {{.route = EmployeeScannerRoutes::employeeScanner,
             .guard = {.sessionAllows = scannerDeskMayScan},
             .factory = [](const PageBuild& page) {
                 // Taken by value because the back callback below runs long after `page` is gone.
                 const PageNavigation navigation = page.navigation();
                 const QString host = Env::value("mapsHost");
                 return std::make_shared<EmployeeScannerPage>(EmployeeScannerPage::Deps{
                     .bloc = page.get<EmployeeScannerBloc>(),
                     .card = {.actionUrl = page.get<CodeActionUrlUseCase>(),
                              .mapsHost = host.isEmpty() ? QStringLiteral("maps.google.com") : host},
                     .back =
                         [navigation] {
                             // A desk opened on top of another page returns to it; one with
                             // nothing beneath it goes to the landing page instead, so that back
                             // still leads somewhere.
                             if (navigation.canPop()) {
                                 navigation.pop();
                             } else {
                                 navigation.go(resolvePath(LandingRoutes::landing));
                             }
                         },
                 });
             }}};
}

} // namespace zarvo
