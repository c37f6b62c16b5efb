/*
 * Wires task management into the application: it registers the services with the locator, declares
 * the two routes and supplies what the task screens need from the session and the router. A
 * request runs from the TasksBloc through a use case and the repository to the remote source, each
 * resolved from the locator when first asked for. The relay stands between the bloc and the
 * outside, being both the TasksEntry other features call and the receiver of realtime frames. When
 * a shell is attached, its bloc is made at once and, if notifications are registered, they get a
 * way to open a task.
 */
#include "features/task_management/tasks_module.h"

#include "core/app_session/application/app_session_bloc.h"
#include "core/networking/http_rest_client.h"
#include "features/task_management/application/tasks_bloc.h"
#include "features/task_management/application/tasks_realtime_relay.h"
#include "features/task_management/data/remote_tasks_source.h"
#include "features/task_management/data/tasks_repository_impl.h"
#include "features/task_management/domain/task_routes.h"
#include "core/helpers/async.h"
#include "core/routing/app_router.h"
#include "core/routing/in_memory_extra_codec.h"
#include "core/routing/shell_attachments.h"
#include "core/services/document_fetcher.h"
#include "features/landing/domain/landing_routes.h"
#include "features/notifications/domain/notification_openers.h"
#include "features/task_management/domain/create_task_modal.h"
#include "features/task_management/domain/embedded_task_details.h"
#include "features/task_management/view/create_task_form.h"
#include "features/task_management/view/task_details_page.h"
#include "features/task_management/view/tasks_page.h"
#include "ui/widgets/dialogs/app_file_preview.h"
#include "ui/widgets/modal_host.h"

namespace zarvo {

namespace {

// Adapts the session bloc to the narrow interface the tasks holder takes, so the holder needs no
// knowledge of the bloc itself. The shared pointer keeps the session alive for as long as this
// adapter is.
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

// The create form over the task lists' use case and, when the tickets
// feature registered one, its creator (read at each opening).
class SheetCreateTaskModal final : public CreateTaskModal {
public:
    SheetCreateTaskModal(std::shared_ptr<TaskDropdownsUsecase> lists, std::function<std::shared_ptr<TaskCreator>()> creator)
        : m_lists(std::move(lists)), m_creator(std::move(creator))
    {
    }
    void show(QWidget* context, std::function<void()> onDone) override
    {
        // The loader copies the use case pointer, so the form can load or retry its lists without
        // this modal object. The creator may be null here; the form then finds no ticket, says so
        // in its banner and keeps Send off.
        showCreateTaskForm(context, TaskPageContent::Deps{.loadLists = [lists = m_lists] { return (*lists)(); },
                                                          .creator = m_creator(),
                                                          .onDone = std::move(onDone)});
    }

private:
    std::shared_ptr<TaskDropdownsUsecase> m_lists;
    std::function<std::shared_ptr<TaskCreator>()> m_creator;
};

// What the task screens read of the session, and how they move on.
TaskScreenDeps screenDeps(const PageBuild& page)
{
    const std::shared_ptr<AppSessionBloc> session = page.get<AppSessionBloc>();
    // The closures below are kept by the screens, so they hold the session weakly and do not
    // prolong its life. Once it is gone the snapshot is null, which reads as no permission, no
    // actor and no user name.
    const std::weak_ptr<AppSessionBloc> weak = session;
    const auto snapshot = [weak]() -> AppSessionSnapshotPtr {
        const std::shared_ptr<AppSessionBloc> now = weak.lock();
        return now ? now->sessionSnapshot() : nullptr;
    };
    const PageNavigation navigation = page.navigation();
    // The router may be destroyed before a screen lets go of its closures; the QPointer turns null
    // then, and the closures test it before use.
    QPointer<AppRouter> router(page.router());
    // Only the lookup is prepared here. The fetcher is asked for when a file is opened, and
    // without one openFile does nothing.
    const auto documents = page.lazyIfRegistered<DocumentFetcher>();
    TaskScreenDeps deps;
    // The bloc is the shell's shared one, so a selection made on one task screen is seen by the
    // others.
    deps.bloc = page.shared<TasksBloc>();
    deps.canManageTeamTasks = [snapshot] {
        const AppSessionSnapshotPtr now = snapshot();
        // Either permission is enough; without a session the answer is no.
        return now && now->hasAnyPermission({ZarvoPermission::manageMyTeamTasks, ZarvoPermission::manageAllTasks});
    };
    deps.currentActorId = [snapshot]() -> std::optional<qint64> {
        const AppSessionSnapshotPtr now = snapshot();
        // The actor is the user id within the active tenant, so it can differ after a change of
        // tenant and is read anew at each call. The id is copied out while `now` still holds the
        // snapshot.
        const TenantEntity* tenant = now ? now->activeTenant() : nullptr;
        return tenant ? std::optional<qint64>(tenant->userId) : std::nullopt;
    };
    deps.userName = [snapshot]() -> std::optional<QString> {
        const AppSessionSnapshotPtr now = snapshot();
        return now ? std::optional<QString>(now->user.name) : std::nullopt;
    };
    // Pushing leaves the current page underneath to come back to, while replaceWithDetails below
    // puts the details in that page's place.
    deps.openDetails = [navigation] { navigation.push(resolvePath(TasksRoutes::taskDetails)); };
    deps.replaceWithDetails = [router] {
        if (router) {
            fireAndForget(router->pushReplacement(resolvePath(TasksRoutes::taskDetails)));
        }
    };
    deps.detailsOnTop = [router] { return router && router->currentRoute() == TasksRoutes::taskDetails; };
    deps.back = [navigation] {
        // Details reached with nothing beneath them have no page to pop, so back leads to the
        // landing page instead.
        if (navigation.canPop()) {
            navigation.pop();
        } else {
            navigation.go(resolvePath(LandingRoutes::landing));
        }
    };
    deps.openFile = [documents](QWidget* context, const QString& url, const QString& name, const QString& extension) {
        if (const std::shared_ptr<DocumentFetcher> fetcher = documents()) {
            fireAndForget(showAppFilePreview(context, fetcher, url, name, extension));
        }
    };
    return deps;
}

// The selected task's details inside another feature's page (a ticket's
// tasks tab): the body only, commenting and the status actions following
// the task's edit right; it moves no page, the host page does.
class PageEmbeddedTaskDetails final : public EmbeddedTaskDetails {
public:
    // Starts from the same dependencies as the full pages and takes the navigation out of them.
    // The builder keeps its own copy of deps, not the reference to `page`, so it can be run after
    // this call has returned.
    std::function<QWidget*(QWidget* parent)> builderFor(const PageBuild& page) override
    {
        TaskScreenDeps deps = screenDeps(page);
        // screenDeps filled these in with moves of the real router; left in place, an embedded
        // body could push or pop the page that hosts it.
        deps.openDetails = {};
        deps.replaceWithDetails = {};
        deps.detailsOnTop = [] { return false; };
        deps.back = {};
        return [deps](QWidget* parent) -> QWidget* {
            return new TaskDetailsPage(deps, TaskDetailsPage::Options{.embedded = true, .fromTicket = true}, parent);
        };
    }
};

// A task notification's "Show Task": the holder reads the task by its id and
// selects it on the tab it belongs in, and the tasks page opens over the
// notification's popups, which close (a compact window goes on from the page
// to the task's own). A tasks page already standing is built again, so it
// takes the waiting task as it opens.
NotificationOpeners::Open taskOpener(std::shared_ptr<TasksEntry> entry, QObject* shellWindow, AppRouter* shellRouter)
{
    // Window and router are held through QPointer because the notifications side keeps this
    // function and may call it after the shell has gone.
    return [entry = std::move(entry), window = QPointer<QObject>(shellWindow),
            router = QPointer<AppRouter>(shellRouter)](QObject* context, qint64 taskId) {
        if (!router) {
            return;
        }
        // The selection is requested before any navigation, so the tasks page finds it under way
        // when it is built.
        entry->selectTaskById(taskId);
        const QWidget* from = qobject_cast<QWidget*>(context);
        // A context that is null or no widget falls back to the shell window; with neither, no
        // popups are closed but the page still opens.
        if (!from) {
            from = qobject_cast<QWidget*>(window.data());
        }
        if (from) {
            // Closing a route can change the host's list and destroy other routes, so the routes
            // are copied first, and the QPointers skip those already gone.
            std::vector<QPointer<ModalRoute>> open;
            for (ModalRoute* route : ModalHost::of(from)->routes()) {
                open.emplace_back(route);
            }
            for (const QPointer<ModalRoute>& route : open) {
                if (route) {
                    route->close();
                }
            }
        }
        // Read after the popups were told to close. With no current route both comparisons are
        // false and the page is pushed.
        const std::optional<AppRoute> current = router->currentRoute();
        const bool onTasks = current == TasksRoutes::tasksLanding || current == TasksRoutes::taskDetails;
        const QString tasks = resolvePath(TasksRoutes::tasksLanding);
        // From another page, push keeps that page underneath: a notification opened on the landing
        // page can go back there. On a tasks page, go avoids stacking a second one on the first.
        fireAndForget(onTasks ? router->go(tasks) : router->push(tasks));
    };
}

} // namespace

// The registrations are lazy, so their order here does not matter: each is built at its first get,
// which pulls in what it depends on. The closures hold the locator by reference, so it must
// outlive them.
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
    locator.registerLazySingleton<CreateTaskModal>([&locator] {
        return std::make_shared<SheetCreateTaskModal>(locator.get<TaskDropdownsUsecase>(),
                                                      [&locator]() -> std::shared_ptr<TaskCreator> {
                                                          // The check comes first because a TaskCreator is
                                                          // optional; a null pointer tells the form that there
                                                          // is none.
                                                          return locator.isRegistered<TaskCreator>() ? locator.get<TaskCreator>()
                                                                                                     : nullptr;
                                                      });
    });
    locator.registerLazySingleton<EmbeddedTaskDetails>([] { return std::make_shared<PageEmbeddedTaskDetails>(); });
    locator.registerLazySingleton<TasksRealtimeRelay>([] { return std::make_shared<TasksRealtimeRelay>(); });
    // The receiver and the entry below resolve to the same relay object. Separate instances would
    // break the link, as only the one under TasksRealtimeRelay is attached to the holder.
    locator.registerLazySingleton<TasksRealtimeReceiver>([&locator] { return locator.get<TasksRealtimeRelay>(); });
    locator.registerLazySingleton<TasksEntry>([&locator] { return locator.get<TasksRealtimeRelay>(); });
    // One per shell: the shell keeps the instance, and the realtime link's
    // frames go to it.
    locator.registerFactory<TasksBloc>([&locator] {
        // The braces fill the members by position, so this order must follow the declaration of
        // TasksUseCases.
        TasksUseCases useCases{locator.get<AddCommentUsecase>(),   locator.get<FetchCommentUseCase>(),
                               locator.get<ReporterTasksUsecase>(), locator.get<ShowTaskUsecase>(),
                               locator.get<TaskDropdownsUsecase>(), locator.get<TeamTasksUsecase>(),
                               locator.get<UpdateTaskUsecase>(),    locator.get<UserTasksUsecase>()};
        auto holder = makeHolder<TasksBloc>(std::move(useCases),
                                            std::make_shared<AppSessionTasksAccess>(locator.get<AppSessionBloc>()));
        // Attached before the holder is handed out, so frames and TasksEntry calls have a target
        // from its first use. A holder made by any other way than this factory would not be known
        // to the relay.
        locator.get<TasksRealtimeRelay>()->attach(holder);
        return holder;
    });
    // The shell's holder stands from the start, not from the first task
    // screen: the home's "My Tasks" feed and the live frames reach it then.
    ShellAttachments::of(locator)->add([&locator](const ShellAttachments::Shell& shell) {
        (void)shell.holders.sharedHolder(typeid(TasksBloc));
        // Notifications may be absent, in which case tasks work without an opener. The opener is
        // made per shell, since it needs that shell's window and router.
        if (locator.isRegistered<NotificationOpeners>()) {
            locator.get<NotificationOpeners>()->setTaskOpener(taskOpener(locator.get<TasksEntry>(), shell.window, shell.router));
        }
    });
}

std::vector<RouteDeclaration> tasksRoutes()
{
    // Both factories call screenDeps for the page being built, so each page gets closures bound to
    // its own navigation while sharing the one TasksBloc.
    return {{.route = TasksRoutes::tasksLanding,
             .guard = {.sessionAllows = mayWorkOnTasks},
             .factory =
                 [](const PageBuild& page) {
                     // The landing hands its tab and filter over; a search
                     // prefill or nothing opens the assigned tab as it is.
                     return std::make_shared<TasksPage>(screenDeps(page), extraAs<TasksLandingArgs>(page.entry().extra));
                 }},
            {.route = TasksRoutes::taskDetails, .factory = [](const PageBuild& page) {
                 return std::make_shared<TaskDetailsPage>(screenDeps(page), TaskDetailsPage::Options{});
             }}};
}

} // namespace zarvo
