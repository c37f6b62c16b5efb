/*
 * Wires the attendance feature together: what the locator builds for it, and which screen each of
 * its routes opens. Every group is a chain from data source through repository and use cases to a
 * bloc, and the links are looked up inside the creating lambdas, not while registering. When a
 * route opens, its factory takes the bloc from the page and passes it to the screen along with
 * callbacks for going back. The attendance route also reads the session snapshot to choose between
 * two screens and to decide whether the chat side is filled in.
 */
#include "features/attendance/attendance_module.h"

#include "core/app_session/domain/app_session_reader.h"
#include "core/env/env.h"
#include "core/helpers/service_locator.h"
#include "core/networking/http_rest_client.h"
#include "features/attendance/application/attendance_management_bloc.h"
#include "features/attendance/application/location_attendance_bloc.h"
#include "features/attendance/application/self_attendance_bloc.h"
#include "features/attendance/data/attendance_remote_data_sources.h"
#include "features/attendance/data/attendance_repositories_impl.h"
#include "features/attendance/domain/attendance_repositories.h"
#include "features/attendance/domain/attendance_routes.h"
#include "features/attendance/view/employee_management_entry.h"
#include "features/attendance/view/location_attendance_screen.h"
#include "features/attendance/view/self_attendance_screen.h"
#include "features/landing/domain/landing_routes.h"
#include "features/tickets/domain/tickets_entry.h"
#include "features/tickets/domain/tickets_routes.h"

namespace zarvo {

namespace {

// Fits use cases whose constructor takes just the shared repository. The lambda keeps a reference
// to the locator, so the locator must outlive the registration.
template <class UseCase, class Repository>
void registerUseCase(ServiceLocator& locator)
{
    locator.registerLazySingleton<UseCase>([&locator] { return std::make_shared<UseCase>(locator.get<Repository>()); });
}

} // namespace

// Registers only; the objects are made by the lambdas. A dependency may therefore be registered
// later than what needs it, as long as it is there at the first lookup. The lambdas refer to the
// locator itself, which has to outlive them.
void registerAttendance(ServiceLocator& locator)
{
    // The employee's own attendance.
    locator.registerLazySingleton<SelfAttendanceDataSource>(
        [&locator] { return std::make_shared<SelfAttendanceRemoteDataSource>(locator.get<HttpRestClient>()); });
    // Looked up by its interface, so the use cases below depend on SelfAttendanceRepository and
    // not on the implementation named here.
    locator.registerLazySingleton<SelfAttendanceRepository>(
        [&locator] { return std::make_shared<SelfAttendanceRepositoryImpl>(locator.get<SelfAttendanceDataSource>()); });
    registerUseCase<EmployeeAttendanceHistoryUseCase, SelfAttendanceRepository>(locator);
    registerUseCase<StartAttendanceUseCase, SelfAttendanceRepository>(locator);
    registerUseCase<EndSelfAttendanceUseCase, SelfAttendanceRepository>(locator);
    registerUseCase<StartBreakUseCase, SelfAttendanceRepository>(locator);
    registerUseCase<EndBreakUseCase, SelfAttendanceRepository>(locator);
    // Registered as a factory, unlike the shared use cases, since the bloc carries the state of a
    // screen. The use cases hold none of that state.
    locator.registerFactory<SelfAttendanceBloc>([&locator] {
        const std::shared_ptr<AppSessionReader> session = locator.get<AppSessionReader>();
        return makeHolder<SelfAttendanceBloc>(SelfAttendanceBloc::Deps{
            .history = locator.get<EmployeeAttendanceHistoryUseCase>(),
            .start = locator.get<StartAttendanceUseCase>(),
            .end = locator.get<EndSelfAttendanceUseCase>(),
            .startBreak = locator.get<StartBreakUseCase>(),
            .endBreak = locator.get<EndBreakUseCase>(),
            .deviceUuid = [session]() -> std::optional<QString> {
                // Read at each call and not when the bloc is made, so a uuid the session gains
                // later is picked up by the next check-in or check-out. The lambda shares
                // ownership of the session reader.
                const AppSessionSnapshotPtr snapshot = session ? session->sessionSnapshot() : nullptr;
                // An empty uuid counts as none, so the request parameters get no value instead of
                // an empty string.
                if (!snapshot || snapshot->deviceUuid.isEmpty()) {
                    return std::nullopt;
                }
                return snapshot->deviceUuid;
            },
        });
    });

    // The bound location's roster.
    locator.registerLazySingleton<LocationAttendanceDataSource>(
        [&locator] { return std::make_shared<LocationAttendanceRemoteDataSource>(locator.get<HttpRestClient>()); });
    locator.registerLazySingleton<LocationAttendanceRepository>([&locator] {
        return std::make_shared<LocationAttendanceRepositoryImpl>(locator.get<LocationAttendanceDataSource>());
    });
    registerUseCase<AttendanceHistoryUseCase, LocationAttendanceRepository>(locator);
    locator.registerFactory<LocationAttendanceBloc>(
        [&locator] { return makeHolder<LocationAttendanceBloc>(locator.get<AttendanceHistoryUseCase>()); });

    // The manager's tools.
    locator.registerLazySingleton<AttendanceManagementDataSource>([&locator] {
        // Besides the client this source takes a value from the environment, read when the source
        // is created.
        return std::make_shared<AttendanceManagementRemoteDataSource>(locator.get<HttpRestClient>(), Env::employee_list());
    });
    locator.registerLazySingleton<AttendanceManagementRepository>([&locator] {
        return std::make_shared<AttendanceManagementRepositoryImpl>(locator.get<AttendanceManagementDataSource>());
    });
    registerUseCase<EmployeeSearchUseCase, AttendanceManagementRepository>(locator);
    registerUseCase<ManagerAttendanceHistoryUseCase, AttendanceManagementRepository>(locator);
    registerUseCase<ManagerStartAttendanceUseCase, AttendanceManagementRepository>(locator);
    registerUseCase<ManagerEndAttendanceUseCase, AttendanceManagementRepository>(locator);
    registerUseCase<ManagerStartBreakUseCase, AttendanceManagementRepository>(locator);
    registerUseCase<ManagerEndBreakUseCase, AttendanceManagementRepository>(locator);
    // Takes the manager's own use cases, which rest on a different repository from the employee's,
    // although the actions have the same names.
    locator.registerFactory<AttendanceManagementBloc>([&locator] {
        return makeHolder<AttendanceManagementBloc>(AttendanceManagementBloc::UseCases{
            .search = locator.get<EmployeeSearchUseCase>(),
            .start = locator.get<ManagerStartAttendanceUseCase>(),
            .end = locator.get<ManagerEndAttendanceUseCase>(),
            .startBreak = locator.get<ManagerStartBreakUseCase>(),
            .endBreak = locator.get<ManagerEndBreakUseCase>(),
            .history = locator.get<ManagerAttendanceHistoryUseCase>(),
        });
    });
}

namespace {

// The corner stack's chat side over the tickets, where the session sees
// them: its chat opens the tickets page.
AttendanceChatSide chatSideOf(const PageBuild& page, const AppSessionSnapshot* snapshot)
{
    // Without a session or the right to see tickets, no lookup is made. With it, the lookup may
    // still give null when no tickets entry is registered. The snapshot pointer is used during
    // this call only and is not kept by the callbacks.
    const std::shared_ptr<TicketsEntry> tickets =
        snapshot && snapshot->canAccessTickets() ? page.lazyIfRegistered<TicketsEntry>()() : nullptr;
    if (!tickets) {
        // The callbacks stay unset here, so a screen has to test them before calling.
        return {};
    }
    // Copied into the callback below, which can run long after this function has returned and so
    // must not hold on to page.
    const PageNavigation navigation = page.navigation();
    return {.open = [navigation] { navigation.push(resolvePath(TicketsRoutes::tickets)); },
            .restart = [tickets] { tickets->refreshTickets(); },
            .unread = [tickets] { return tickets->hasUnReadChats(); },
            .watch = [tickets](std::function<void()> changed) { return tickets->watch(std::move(changed)); }};
}

// The screen by the device's mode: the employee's own attendance on a
// personal device (with the location's roster kept fresh on one bound to a
// location), the location's attendance on a store device or one not yet
// claimed.
std::shared_ptr<QObject> attendanceEntry(const PageBuild& page)
{
    const std::shared_ptr<AppSessionReader> session = page.get<AppSessionReader>();
    const AppSessionSnapshotPtr snapshot = session ? session->sessionSnapshot() : nullptr;
    // Without a snapshot the device is treated as unclaimed and ends at the location's screen
    // below.
    const DeviceMode mode = snapshot ? snapshot->deviceMode : DeviceMode::unClaimed;
    const PageNavigation navigation = page.navigation();
    // Back to the page below, or home when the page was opened in place of another.
    const auto back = [navigation] {
        // With nothing beneath the page there is nothing to pop, so going to the landing route
        // keeps the user from being stuck.
        if (navigation.canPop()) {
            navigation.pop();
        } else {
            navigation.go(resolvePath(LandingRoutes::landing));
        }
    };
    // Both personal modes share this screen, and the roster bloc tells them apart:
    // locationPersonal gets one, personal gets null.
    if (mode == DeviceMode::personal || mode == DeviceMode::locationPersonal) {
        return std::make_shared<SelfAttendanceScreen>(SelfAttendanceScreen::Deps{
            .bloc = page.get<SelfAttendanceBloc>(),
            .roster = mode == DeviceMode::locationPersonal ? page.get<LocationAttendanceBloc>() : nullptr,
            .back = back,
            .chat = chatSideOf(page, snapshot.get()),
        });
    }
    // Stays at its defaults when there is no snapshot or no active tenant.
    LocAttendanceCompany company;
    // The tenant is reached through the snapshot, which this function holds until it returns. The
    // names are assigned into company, so the screen is not handed the tenant pointer.
    if (const TenantEntity* tenant = snapshot ? snapshot->activeTenant() : nullptr) {
        company = {tenant->companyNameEn, tenant->companyNameAr};
    }
    return std::make_shared<LocationAttendanceScreen>(
        LocationAttendanceScreen::Deps{.bloc = page.get<LocationAttendanceBloc>(),
                                       .back = back,
                                       .company = company,
                                       .chat = chatSideOf(page, snapshot.get())});
}

} // namespace

// Pairs each route with the factory that builds its page. The blocs are fetched inside the
// factories, so asking for this list creates none of them.
std::vector<RouteDeclaration> attendanceRoutes()
{
    return {
        {.route = AttendanceRoutes::attendance, .factory = attendanceEntry},
        {.route = AttendanceRoutes::employeeManagement,
         .factory = [](const PageBuild& page) {
             const PageNavigation navigation = page.navigation();
             return std::make_shared<EmployeeManagementEntry>(EmployeeManagementEntry::Deps{
                 .bloc = page.get<AttendanceManagementBloc>(),
                 .back = [navigation] {
                     // The same rule as for the attendance page: pop when a page lies below,
                     // otherwise go to landing. A change to one should be matched in the other.
                     if (navigation.canPop()) {
                         navigation.pop();
                     } else {
                         navigation.go(resolvePath(LandingRoutes::landing));
                     }
                 },
             });
         }},
    };
}

} // namespace zarvo
