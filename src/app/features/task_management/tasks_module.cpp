#include "features/task_management/tasks_module.h"

#include "core/app_session/application/app_session_bloc.h"
#include "core/networking/http_rest_client.h"
#include "features/task_management/application/tasks_bloc.h"
#include "features/task_management/application/tasks_realtime_relay.h"
#include "features/task_management/data/remote_tasks_source.h"
#include "features/task_management/data/tasks_repository_impl.h"
#include "features/task_management/domain/task_routes.h"

namespace zarvo {

namespace {

class AppSessionTasksAccess final : public TasksSessionAccess {
public:
    explicit AppSessionTasksAccess(std::shared_ptr<AppSessionBloc> session) : m_session(std::move(session)) {}
    Subscription registerResettable(SessionResettable* listener) override { return m_session->registerResettable(listener); }
    AppSessionSnapshotPtr snapshot() const override { return m_session->sessionSnapshot(); }

private:
    std::shared_ptr<AppSessionBloc> m_session;
};

// While there is no session the global redirect decides.
bool mayWorkOnTasks(const AppSessionSnapshot* snapshot) { return !snapshot || snapshot->canAccessTasks(); }

} // namespace

void registerTasks(ServiceLocator& locator)
{
    locator.registerLazySingleton<RemoteTasksSource>(
        [&locator] { return std::make_shared<RemoteTasksSourceImpl>(locator.get<HttpRestClient>()); });
    locator.registerLazySingleton<TasksRepository>(
        [&locator] { return std::make_shared<TasksRepositoryImpl>(locator.get<RemoteTasksSource>()); });
    locator.registerLazySingleton<ShowTaskUsecase>(
        [&locator] { return std::make_shared<ShowTaskUsecase>(locator.get<TasksRepository>()); });
    locator.registerLazySingleton<FetchCommentUseCase>(
        [&locator] { return std::make_shared<FetchCommentUseCase>(locator.get<TasksRepository>()); });
    locator.registerLazySingleton<TaskDropdownsUsecase>(
        [&locator] { return std::make_shared<TaskDropdownsUsecase>(locator.get<TasksRepository>()); });
    locator.registerLazySingleton<UpdateTaskUsecase>(
        [&locator] { return std::make_shared<UpdateTaskUsecase>(locator.get<TasksRepository>()); });
    locator.registerLazySingleton<AddCommentUsecase>(
        [&locator] { return std::make_shared<AddCommentUsecase>(locator.get<TasksRepository>()); });
    locator.registerLazySingleton<TeamTasksUsecase>(
        [&locator] { return std::make_shared<TeamTasksUsecase>(locator.get<TasksRepository>()); });
    locator.registerLazySingleton<ReporterTasksUsecase>(
        [&locator] { return std::make_shared<ReporterTasksUsecase>(locator.get<TasksRepository>()); });
    locator.registerLazySingleton<UserTasksUsecase>(
        [&locator] { return std::make_shared<UserTasksUsecase>(locator.get<TasksRepository>()); });
    locator.registerLazySingleton<TasksRealtimeRelay>([] { return std::make_shared<TasksRealtimeRelay>(); });
    locator.registerLazySingleton<TasksRealtimeReceiver>([&locator] { return locator.get<TasksRealtimeRelay>(); });
    locator.registerLazySingleton<TasksEntry>([&locator] { return locator.get<TasksRealtimeRelay>(); });
    // One per shell: the shell keeps the instance, and the realtime link's
    // frames go to it.
    locator.registerFactory<TasksBloc>([&locator] {
        TasksUseCases useCases{locator.get<AddCommentUsecase>(),   locator.get<FetchCommentUseCase>(),
                               locator.get<ReporterTasksUsecase>(), locator.get<ShowTaskUsecase>(),
                               locator.get<TaskDropdownsUsecase>(), locator.get<TeamTasksUsecase>(),
                               locator.get<UpdateTaskUsecase>(),    locator.get<UserTasksUsecase>()};
        auto holder = makeHolder<TasksBloc>(std::move(useCases),
                                            std::make_shared<AppSessionTasksAccess>(locator.get<AppSessionBloc>()));
        locator.get<TasksRealtimeRelay>()->attach(holder);
        return holder;
    });
}

std::vector<RouteDeclaration> tasksRoutes()
{
    return {{.route = TasksRoutes::tasksLanding, .guard = {.sessionAllows = mayWorkOnTasks}},
            {.route = TasksRoutes::taskDetails}};
}

} // namespace zarvo
