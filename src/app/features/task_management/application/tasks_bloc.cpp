/*
 * Holds the working state of the task screens: three tab lists, the open task with its comments,
 * the dropdown values and the landing feed. Events pass through add() to the handlers registered
 * in the constructor. Each tab's list, cursor, query and filter live in a TabScope outside the
 * emitted state, so a handler changes the scope first and then publishes it with loadedSlot().
 * Edits and comments change the selected task and queue UpdateTaskList to carry it into the lists,
 * while realtime events patch lists and selection directly. State can change during a co_await,
 * hence the checks of selection and m_generation afterwards.
 */
#include "features/task_management/application/tasks_bloc.h"

#include "core/error/argument_error.h"
#include "core/error/rest_client_exception.h"
#include "core/helpers/async.h"
#include "core/helpers/clock.h"
#include "core/logging/logger.h"
#include "features/task_management/domain/tasks_entry.h"

#include <QMetaObject>
#include <QCoreApplication>
#include <QUuid>
#include <algorithm>

namespace zarvo {

namespace E = TasksEvents;

namespace {

// The realtime handlers walk this array, so a tab missing from it would keep its old rows when
// tasks or comments change elsewhere.
constexpr std::array kTabs{TaskTab::assigned, TaskTab::leader, TaskTab::reporter};

// Carried inside the Failure that editAndWait() hands its caller when no answer came in time; it
// is wrapped in an exception_ptr there, not thrown.
class TaskEditTimeout final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Keeps the count of dropdown requests right however the handler ends
// (answered, superseded or closed).
struct InFlight {
    // Refers to the holder's own counter, so the guard must not outlive the holder.
    int& count;
    // The floor matters to ensureDropdowns(): from -1, the next counted request would only reach
    // 0, and its ">= 1" test would miss the one in flight.
    ~InFlight() { count = std::max(0, count - 1); }
};

// Gives a position rather than an iterator, so that it can be handed to placeInScope() as heldAt.
// It holds only until the list is next changed.
std::optional<std::size_t> indexOf(const std::vector<TaskEntity>& list, qint64 id)
{
    const auto it = std::find_if(list.begin(), list.end(), [id](const TaskEntity& task) { return task.id == id; });
    return it == list.end() ? std::nullopt : std::optional<std::size_t>(std::size_t(it - list.begin()));
}

// A failure without a status gives an empty value, which equals neither 403 nor 404 in
// onRevalidateSelected(), so such a failure leaves the task open.
std::optional<int> statusOf(const Failure& failure) { return failure.exception().statusCode(); }

} // namespace

// ---- state ----

QString TasksState::toString() const
{
    // Indexed by the numeric value of kind: the names must stay in the order of the enum, and a
    // new kind needs its name here or the lookup reads past the array.
    static const char* names[] = {"initial", "loading", "loaded", "error"};
    return QStringLiteral("TasksState.") + QString::fromLatin1(names[int(kind)]) + QStringLiteral("()");
}

const PagedAsync<TaskEntity>& TasksFeaturesState::slot(TaskTab tab) const
{
    switch (tab) {
    case TaskTab::leader:
        return teamTasks;
    case TaskTab::reporter:
        return reporterTasks;
    // Leaves the switch for the return below it, which also gives the function a result for a
    // value outside the three named tabs.
    case TaskTab::assigned:
        break;
    }
    return userTasks;
}

PagedAsync<TaskEntity>& TasksFeaturesState::slot(TaskTab tab)
{
    // The cast is valid because this overload runs on a non-const object; going through the const
    // one keeps the mapping from tab to list in one place.
    return const_cast<PagedAsync<TaskEntity>&>(std::as_const(*this).slot(tab));
}

bool TasksFeaturesState::operator==(const TasksFeaturesState& other) const
{
    // canEdit is compared on its own beside the task, so a change of that flag alone makes two
    // states differ, whatever the equality of TaskEntity covers. A state field left out of the
    // comparison below would let states that differ only in it pass as equal.
    const auto canEditOf = [](const std::optional<TaskEntity>& task) {
        return task ? task->canEdit : std::nullopt;
    };
    return selectedTask == other.selectedTask && canEditOf(selectedTask) == canEditOf(other.selectedTask)
        && userTasks == other.userTasks && teamTasks == other.teamTasks && reporterTasks == other.reporterTasks
        && taskActions == other.taskActions && taskDropdowns == other.taskDropdowns && comment == other.comment
        && taskSelection == other.taskSelection && rereadingTaskId == other.rereadingTaskId;
}

QString TasksFeaturesState::toString() const
{
    // A loaded list prints as its length and the others as their phase, which keeps task contents
    // out of the text.
    const auto count = [](const PagedAsync<TaskEntity>& list) {
        return list.isLoaded() ? QString::number(list.asLoaded()->items->size())
                               : (list.isIdle() ? QStringLiteral("idle")
                                                : (list.isLoading() ? QStringLiteral("loading") : QStringLiteral("error")));
    };
    return QStringLiteral("TasksFeaturesState(selected: %1, user: %2, team: %3, reporter: %4, actions: %5, "
                          "dropdowns: %6, comment: %7, selection: %8)")
        .arg(selectedTask ? QStringLiteral("yes") : QStringLiteral("none"), count(userTasks), count(teamTasks),
             count(reporterTasks), taskActions.toString(), taskDropdowns.toString(), comment.toString(),
             taskSelection.toString());
}

TasksUseCases TasksUseCases::over(const std::shared_ptr<TasksRepository>& repository)
{
    // Aggregate initialisation: the use cases must stand in the order in which the struct declares
    // its members. They share the one repository.
    return TasksUseCases{std::make_shared<AddCommentUsecase>(repository), std::make_shared<FetchCommentUseCase>(repository),
                         std::make_shared<ReporterTasksUsecase>(repository), std::make_shared<ShowTaskUsecase>(repository),
                         std::make_shared<TaskDropdownsUsecase>(repository), std::make_shared<TeamTasksUsecase>(repository),
                         std::make_shared<UpdateTaskUsecase>(repository), std::make_shared<UserTasksUsecase>(repository)};
}

// The first outcome wins. The timer of editAndWait(), the edit handler and its drop guard can each
// call this; after a timeout, a late answer from the server changes nothing. An empty outcome
// stands for success.
void EditCompletion::finish(std::optional<Failure> outcome)
{
    if (m_outcome) {
        return;
    }
    m_outcome = std::move(outcome);
    // Emptying m_waiter while taking it means the coroutine is resumed once at most. If nobody
    // waits yet, the outcome is just stored.
    if (std::coroutine_handle<> waiter = std::exchange(m_waiter, {})) {
        // Resumed on a later turn: never inside the handler that finished it.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [waiter] { waiter.resume(); }, Qt::QueuedConnection);
    }
}

// ---- holder ----

TasksBloc::TasksBloc(TasksUseCases useCases, std::shared_ptr<TasksSessionAccess> session)
    : Bloc(TasksFeaturesState{}), m_useCases(std::move(useCases)), m_session(std::move(session))
{
    const auto kind = EventTransformer::perKind;
    on(&TasksBloc::onInitial, kind);
    on(&TasksBloc::onGetUserTasks, kind);
    on(&TasksBloc::onGetReporterTasks, kind);
    on(&TasksBloc::onGetTeamTasks, kind);
    // Restartable, like the dropdown request below: a newer event supersedes the handler still
    // running, so these two handlers can end at their co_await without reaching the lines after
    // it.
    on(&TasksBloc::onRevalidateSelected, EventTransformer::restartable);
    on(&TasksBloc::onUpdateLocaleMsg, kind);
    on(&TasksBloc::onGetComments, kind);
    on(&TasksBloc::onAddComment, kind);
    on(&TasksBloc::onReceiveComment, kind);
    on(&TasksBloc::onUpdateTaskList, kind);
    on(&TasksBloc::onTaskInsert, kind);
    on(&TasksBloc::onTaskDelete, kind);
    on(&TasksBloc::onTaskUpdate, kind);
    on(&TasksBloc::onSelectTask, kind);
    on(&TasksBloc::onSelectTaskById, kind);
    on(&TasksBloc::onUnSelectTask, kind);
    on(&TasksBloc::onSelectedSection, kind);
    on(&TasksBloc::onUpdateFilter, kind);
    on(&TasksBloc::onEditTask, kind);
    on(&TasksBloc::onGetDropdownValues, EventTransformer::restartable);
    // Registered after the handlers, so a reset told by the session finds onInitial in place.
    // Without a session, snapshot() is null and the identity and access queries answer empty or
    // false.
    if (m_session) {
        m_sessionSubscription = m_session->registerResettable(this);
    }
}

TasksBloc::~TasksBloc() = default;

void TasksBloc::add(TasksEvent event)
{
    // Counted when queued, not when the handler starts: two calls of ensureDropdowns() in a row
    // queue one request, because the second already sees 1. A closed holder is not counted, as no
    // handler would run to bring the number down again.
    if (std::holds_alternative<E::GetDropdownValues>(event) && !isClosed()) {
        ++m_dropdownRequestsInFlight;
    }
    Bloc::add(std::move(event));
}

void TasksBloc::close()
{
    // The subscription goes first, so a session reset does not queue new work into a holder on its
    // way out. Raising m_generation makes loadPage() discard pages whose answers still arrive.
    m_sessionSubscription.reset();
    m_landingPriority.dispose();
    ++m_generation;
    Bloc::close();
}

// Null without a session, so callers test the pointer before use.
AppSessionSnapshotPtr TasksBloc::snapshot() const { return m_session ? m_session->snapshot() : nullptr; }

// The user id within the active tenant, exactly as stored and with no fallback. Realtime events
// and comment authors are matched against this one, while tab membership for deep links uses me().
std::optional<qint64> TasksBloc::currentActorId() const
{
    const AppSessionSnapshotPtr now = snapshot();
    if (!now || !now->activeTenant()) {
        return std::nullopt;
    }
    return now->activeTenant()->userId;
}

std::optional<qint64> TasksBloc::me() const
{
    const AppSessionSnapshotPtr now = snapshot();
    if (!now) {
        return std::nullopt;
    }
    // A tenant user id of 0 counts as unset here and the account's id takes over. With tenant id 0
    // and account id 7 this gives 7, where currentActorId() gives 0.
    if (const TenantEntity* tenant = now->activeTenant(); tenant && tenant->userId != 0) {
        return tenant->userId;
    }
    return now->user.id;
}

bool TasksBloc::canAccessTasks() const
{
    const AppSessionSnapshotPtr now = snapshot();
    return now && now->canAccessTasks();
}

void TasksBloc::onSessionReset(bool sessionActive)
{
    m_sessionActive = sessionActive;
    // Set before the event is queued: until onInitial() has run, ensureDropdowns() must not ask
    // for values, since the reset would wipe them and onInitial() makes its own request.
    m_resetPending = true;
    add(E::InitialEvent{});
    // The landing feed is emptied at once instead of waiting for the queued event, so the previous
    // session's tasks leave it immediately. It is filled again only for an active session with
    // access to tasks.
    m_landingPriority.reset();
    if (sessionActive && canAccessTasks()) {
        refreshLandingPriority();
    }
}

TaskFilter TasksBloc::landingFilter() { return TasksEntry::landingFilter(); }

void TasksBloc::refreshLandingPriority()
{
    // The fetch captures the use case and not the holder, so it does not depend on the holder
    // still existing when the answer comes.
    const std::shared_ptr<UserTasksUsecase> userTasks = m_useCases.userTasks;
    m_landingPriority.refresh([userTasks]() -> QCoro::Task<std::optional<FeedPage<TaskEntity>>> {
        PageRequest request;
        // The landing feed has its own fixed filter; what the user filters in the assigned tab
        // does not change it.
        request.filters = landingFilter().query()->params;
        request.perPage = kLandingItems;
        const Result<TasksResult> result = co_await (*userTasks)(std::move(request));
        if (result.isFailure()) {
            logFailure(result.failure(), QStringLiteral("landing tasks"));
            co_return std::nullopt;
        }
        const TasksList& page = result.value().tasksList;
        FeedPage<TaskEntity> feed;
        // Cut to what the page really holds: a page shorter than kLandingItems would otherwise be
        // read past its end, and a longer one is trimmed.
        feed.items.assign(page.tasks.begin(), page.tasks.begin() + std::min<std::ptrdiff_t>(kLandingItems, page.tasks.size()));
        feed.meta = FeedMeta{page.pagination.hasMorePages, std::nullopt};
        co_return feed;
    });
}

void TasksBloc::ensureDropdowns()
{
    const AppSessionSnapshotPtr now = snapshot();
    // Each condition stands for a request that would be refused or made twice: no active session,
    // no access, a reset about to ask by itself, or a request already queued or running.
    if (!m_sessionActive || !now || !now->canAccessTasks() || m_resetPending || m_dropdownRequestsInFlight >= 1) {
        return;
    }
    const TasksState& flow = state().taskDropdowns;
    // Loading and loaded are left alone, so calling this repeatedly costs nothing once values are
    // there; after an error, the next call tries again.
    if (flow.isInitial() || flow.isError()) {
        add(E::GetDropdownValues{});
    }
}

// Reading clears the flag, so one deep link leads to one navigation however often this is asked.
bool TasksBloc::takeDeepLinkNav() { return std::exchange(m_deepLinkNavPending, false); }

TaskTab TasksBloc::taskScopeTab(const TaskEntity& task) const
{
    // The open tab is tried first, so a deep link does not move the user without need. Otherwise
    // reporter comes before assigned: with the leader tab open, a task the user both reported and
    // has to do opens under reporter, since the leader tab excludes the user's own tasks.
    if (taskBelongsInTab(task, m_currentTab)) {
        return m_currentTab;
    }
    for (const TaskTab tab : {TaskTab::reporter, TaskTab::assigned, TaskTab::leader}) {
        if (taskBelongsInTab(task, tab)) {
            return tab;
        }
    }
    return m_currentTab;
}

// Used to place a task opened by id, from permissions and me(). Unlike receivedBelongsTo() it
// needs no dropdown values, which may not have arrived when a deep link opens.
bool TasksBloc::taskBelongsInTab(const TaskEntity& task, TaskTab tab) const
{
    const std::optional<qint64> self = me();
    switch (tab) {
    case TaskTab::reporter:
        return self && task.reporterId() == self;
    case TaskTab::assigned:
        return self && task.responsibleId() == self;
    case TaskTab::leader: {
        const AppSessionSnapshotPtr now = snapshot();
        // self is empty only when there is no snapshot, and then leads is false too, so the two
        // exclusions below never decide for an unknown user.
        const bool leads = now && now->hasAnyPermission({ZarvoPermission::manageMyTeamTasks, ZarvoPermission::manageAllTasks});
        return leads && !(self && task.responsibleId() == self) && !(self && task.reporterId() == self);
    }
    }
    return false;
}

// Decides where a realtime task goes. The tabs are not exclusive here: for actor 7, a task
// reported by 7 and assigned to department member 9 belongs to both the reporter and the leader
// tab.
bool TasksBloc::receivedBelongsTo(TaskTab tab, const TaskEntity& task) const
{
    const std::optional<qint64> actor = currentActorId();
    switch (tab) {
    case TaskTab::assigned:
        return actor && task.responsibleId() == actor;
    case TaskTab::reporter:
        return actor && task.reporterId() == actor;
    case TaskTab::leader: {
        const DropdownsLists* lists = state().dropdownsLists();
        const std::optional<qint64> responsible = task.responsibleId();
        // Until the dropdown values are loaded nobody is known as a department member, so nothing
        // counts as a team task. A task assigned to the actor belongs to the assigned tab instead.
        if (!lists || !responsible || responsible == actor) {
            return false;
        }
        return std::any_of(lists->departmentMembers.begin(), lists->departmentMembers.end(),
                           [&](const User& member) { return member.id == responsible; });
    }
    }
    return false;
}

void TasksBloc::clearScopeFor(TaskTab tab)
{
    // Forgetting the fetched mark lets the tab load again. The published slot is untouched here
    // and still shows the old list until loadPage() puts it into loading, so a first-page request
    // has to follow.
    m_fetchedTabs.erase(tab);
    TabScope& s = scope(tab);
    s.filter = TaskFilter();
    s.query.reset();
    s.list = {};
    s.cursor.reset();
}

TaskParams TasksBloc::userEditParams(qint64 taskId, const QString& key, qint64 userId)
{
    TaskParams params;
    params.taskId = taskId;
    if (key == QLatin1String("assigned")) {
        params.assignedTo = userId;
    } else if (key == QLatin1String("reporter")) {
        params.reporterId = userId;
    } else {
        // An unknown key is refused, as it would otherwise give parameters that carry a task id
        // and no change.
        throw ArgumentError(QStringLiteral("not a person field"), QStringLiteral("key"));
    }
    return params;
}

// Builds the published list from the scope, so a scope must be changed before this is called. The
// current slot gives only its loading-more flag, and even that is ignored when the caller passes
// its own.
PagedAsync<TaskEntity> TasksBloc::loadedSlot(TaskTab tab, const PagedAsync<TaskEntity>& current,
                                             std::optional<bool> loadingMore) const
{
    const TabScope& s = scope(tab);
    return PagedAsync<TaskEntity>::loaded(s.list, taskPageMeta(s.cursor), loadingMore.value_or(current.isLoadingMore()));
}

// Puts a task where the sort order wants it, moves the held copy at heldAt, or takes it out.
// Returns whether the list changed: false means the task was not in the list and did not enter it.
bool TasksBloc::placeInScope(TaskTab tab, TaskEntity task, std::optional<std::size_t> heldAt)
{
    std::vector<TaskEntity>& list = scope(tab).list;
    const auto drop = [&] {
        if (heldAt) {
            list.erase(list.begin() + std::ptrdiff_t(*heldAt));
        }
        return heldAt.has_value();
    };
    const TabScope& s = scope(tab);
    // An edit can make a held task fail the tab's filter; it then leaves the list.
    if (s.filter && !s.filter->matchesFilter(task)) {
        return drop();
    }
    // The index is counted as if the held copy were already gone, so it is also the final position
    // after the move below.
    const std::size_t at = findTaskInsertIndex(list, task, heldAt);
    const std::size_t others = list.size() - (heldAt ? 1 : 0);
    // With 20 tasks loaded and one of them held, the other 19 take indexes 0 to 18; an index of 19
    // means "after the last known one", and with a cursor the true place may be further on. With
    // no other task in the list there is nothing to compare with, so the task stays.
    if (at == others && s.cursor && others > 0) {
        return drop(); // its place lies in a page not loaded yet, which brings it
    }
    if (!heldAt) {
        list.insert(list.begin() + std::ptrdiff_t(at), std::move(task));
        return true;
    }
    const auto from = list.begin() + std::ptrdiff_t(*heldAt);
    *from = std::move(task);
    // Rotation shifts just the rows between the two places. In A B C D E, moving D from 3 to 1
    // gives A D B C E; moving B from 1 to 3 gives A C D B E, which is why the second range ends
    // one past the target.
    if (at < *heldAt) {
        std::rotate(list.begin() + std::ptrdiff_t(at), from, from + 1);
    } else if (at > *heldAt) {
        std::rotate(from, from + 1, list.begin() + std::ptrdiff_t(at) + 1);
    }
    return true;
}

// The query is empty, so loadPage() also forgets the one the tab used before. reread asks for the
// open task to be fetched again once the list is there.
void TasksBloc::addFirstPage(TaskTab tab, bool reread)
{
    switch (tab) {
    case TaskTab::assigned:
        add(E::GetUserTasks{.query = std::nullopt, .isNextPage = false, .emitLoading = true, .reload = false, .reread = reread});
        break;
    case TaskTab::leader:
        add(E::GetTeamTasks{.query = std::nullopt, .isNextPage = false, .reload = false, .reread = reread});
        break;
    case TaskTab::reporter:
        add(E::GetReporterTasks{.query = std::nullopt, .isNextPage = false, .reload = false, .reread = reread});
        break;
    }
}

// ---- selection, tabs, filters, session ----

void TasksBloc::onInitial(E::InitialEvent, Emit& emit)
{
    // Cleared before the dropdown request at the end, so ensureDropdowns() is free again from here
    // on.
    m_resetPending = false;
    // Pages requested before the reset carry the older number and are dropped by loadPage() when
    // they arrive.
    ++m_generation;
    for (TabScope& s : m_scopes) {
        s = TabScope{};
        // An explicit default filter, the same starting value that clearScopeFor() gives a tab.
        s.filter = TaskFilter();
    }
    m_fetchedTabs.clear();
    m_currentTab = TaskTab::assigned;
    m_refreshLandingOnUnselect = false;
    emit.update([](TasksFeaturesState s) {
        // The reread mark is carried into the otherwise empty state. A revalidation still in
        // flight takes it off itself when it finds its task no longer selected.
        const std::optional<qint64> rereading = s.rereadingTaskId;
        s = TasksFeaturesState{};
        s.rereadingTaskId = rereading;
        return s;
    });
    if (m_sessionActive && canAccessTasks()) {
        add(E::GetDropdownValues{});
    }
}

HandlerTask TasksBloc::onGetDropdownValues(E::GetDropdownValues, Emit& emit)
{
    // Pairs with the increment in add(). It lives in the coroutine frame and is created before the
    // co_await, so the count also drops when a newer request ends this handler midway.
    const InFlight counted{m_dropdownRequestsInFlight};
    emit.update([](TasksFeaturesState s) {
        s.taskDropdowns = TasksState::loading();
        return s;
    });
    const Result<TaskDropdownResults> result = co_await (*m_useCases.dropdowns)();
    emit.update([&](TasksFeaturesState s) {
        if (result.isFailure()) {
            s.taskDropdowns = TasksState::error(result.failure());
        } else {
            // The lists are held through a shared pointer to const, so the many state copies made
            // by emit.update() share one set.
            s.taskDropdowns = TasksState::loaded(result.value().message,
                                                 std::make_shared<const DropdownsLists>(result.value().dropdowns));
        }
        return s;
    });
}

HandlerTask TasksBloc::onSelectTask(E::SelectTask event, Emit& emit)
{
    // Remembered until the task is closed, when onUnSelectTask() decides by it whether to refresh
    // the landing feed.
    m_refreshLandingOnUnselect = event.emitFetch;
    // A task picked from a list is shown as given, without a request. One from a deep link is
    // fetched by its id first.
    if (!event.fromDeepLink) {
        emit.update([&](TasksFeaturesState s) {
            s.selectedTask = event.task;
            s.taskSelection = TasksState::loaded();
            return s;
        });
        co_return;
    }
    emit.update([](TasksFeaturesState s) {
        s.taskSelection = TasksState::loading();
        return s;
    });
    const Result<ShowTaskEntity> result = co_await (*m_useCases.showTask)(u'/' + QString::number(event.task.id));
    emit.update([&](TasksFeaturesState s) {
        // A failed fetch leaves the previous selection in place and marks only taskSelection,
        // unlike onSelectTaskById(), which clears the task.
        if (result.isFailure()) {
            s.taskSelection = TasksState::error(result.failure());
            return s;
        }
        TaskEntity task = result.value().task;
        // What the caller already knows about the right to edit wins over the fetched copy; the
        // server's value stands when the caller gave none.
        if (event.task.canEdit) {
            task.canEdit = event.task.canEdit;
        }
        s.selectedTask = std::move(task);
        s.taskSelection = TasksState::loaded();
        return s;
    });
}

HandlerTask TasksBloc::onSelectTaskById(E::SelectTaskById event, Emit& emit)
{
    // Both are set before the request, so takeDeepLinkNav() can already answer while the task
    // loads. The failure path takes them back.
    m_pendingTaskId = event.taskId;
    m_deepLinkNavPending = true;
    emit.update([](TasksFeaturesState s) {
        s.taskSelection = TasksState::loading();
        return s;
    });
    const Result<ShowTaskEntity> result = co_await (*m_useCases.showTask)(u'/' + QString::number(event.taskId));
    if (result.isFailure()) {
        m_pendingTaskId.reset();
        m_deepLinkNavPending = false;
        emit.update([&](TasksFeaturesState s) {
            s.selectedTask.reset();
            s.taskSelection = TasksState::error(result.failure());
            return s;
        });
        co_return;
    }
    const TaskEntity& task = result.value().task;
    const TaskTab tab = taskScopeTab(task);
    const TabScope& s = scope(tab);
    // The list stays only if the task's tab is the open one, already fetched, and has neither an
    // active filter nor a query. With two filters set, for example, the tab is reloaded without
    // them, since they might hide the very task that was opened.
    const bool reload = !(tab == m_currentTab && m_fetchedTabs.contains(tab) && (!s.filter || s.filter->counter() < 1)
                          && !s.query);
    // The tab moves before the selection is told: a tasks page already open
    // follows the deep link to the holder's tab as the selection arrives.
    if (reload) {
        m_currentTab = tab;
    }
    emit.update([&](TasksFeaturesState state) {
        state.selectedTask = task;
        state.taskSelection = TasksState::loaded();
        return state;
    });
    if (reload) {
        clearScopeFor(tab);
        // No reread: the task has just been fetched.
        addFirstPage(tab, false);
    }
}

void TasksBloc::onUnSelectTask(E::UnSelectTask, Emit& emit)
{
    // Read before it is cleared on the next step, so one selection causes one refresh at most.
    if (m_refreshLandingOnUnselect.value_or(false)) {
        refreshLandingPriority();
    }
    m_refreshLandingOnUnselect = false;
    m_pendingTaskId.reset();
    emit.update([](TasksFeaturesState s) {
        s.selectedTask.reset();
        // Otherwise the message or error of the last edit would still stand when the next task
        // opens.
        s.taskActions = TasksState::initial();
        s.taskSelection = TasksState::initial();
        return s;
    });
}

void TasksBloc::onSelectedSection(E::SelectedSection event, Emit&)
{
    // Choosing the tab that is already open keeps the pending deep link; moving to another one
    // gives it up.
    if (event.selectedSection != m_currentTab) {
        m_pendingTaskId.reset();
    }
    m_currentTab = event.selectedSection;
    // A tab loads on its first visit. loadPage() marks it as fetched when it starts, so coming
    // back while the page is under way does not ask twice.
    if (!m_fetchedTabs.contains(event.selectedSection)) {
        addFirstPage(event.selectedSection, true);
    }
}

void TasksBloc::onUpdateFilter(E::UpdateFilter event, Emit&)
{
    // The filter is kept in two forms: as a query for the server, and in the scope, where
    // matchesFilter() tests realtime tasks. Both must change together, or tasks the server filters
    // out would enter through realtime events.
    const std::optional<TaskQuery> query = event.filter.query();
    if (event.isLeader) {
        scope(TaskTab::leader).filter = event.filter;
        add(E::GetTeamTasks{.query = query, .isNextPage = false, .reload = false, .reread = true});
    } else if (event.isReporter) {
        scope(TaskTab::reporter).filter = event.filter;
        add(E::GetReporterTasks{.query = query, .isNextPage = false, .reload = false, .reread = true});
    } else {
        scope(TaskTab::assigned).filter = event.filter;
        add(E::GetUserTasks{.query = query, .isNextPage = false, .emitLoading = true, .reload = false, .reread = true});
    }
}

// ---- lists ----

HandlerTask TasksBloc::onGetUserTasks(E::GetUserTasks event, Emit& emit)
{
    co_await loadPage(TaskTab::assigned, std::move(event.query), event.isNextPage, event.reload, event.reread, emit);
}

HandlerTask TasksBloc::onGetTeamTasks(E::GetTeamTasks event, Emit& emit)
{
    co_await loadPage(TaskTab::leader, std::move(event.query), event.isNextPage, event.reload, event.reread, emit);
}

HandlerTask TasksBloc::onGetReporterTasks(E::GetReporterTasks event, Emit& emit)
{
    co_await loadPage(TaskTab::reporter, std::move(event.query), event.isNextPage, event.reload, event.reread, emit);
}

HandlerTask TasksBloc::loadPage(TaskTab tab, std::optional<TaskQuery> query, bool isNextPage, bool reload, bool reread,
                                Emit& emit)
{
    m_fetchedTabs.insert(tab);
    // A next-page request on a tab that was never loaded has nothing to continue from, so it
    // counts as a first page.
    const bool first = state().slot(tab).isIdle() || !isNextPage;
    // The reference stays good across the co_await, because onInitial() and clearScopeFor()
    // overwrite scopes in place.
    TabScope& s = scope(tab);
    if (first) {
        // Marks the open task as being reread from the start of a reload, before the list has even
        // come. onRevalidateSelected() keeps the mark up afterwards, since it receives reload as
        // its visible flag.
        if (reload && reread && state().selectedTask) {
            emit.update([](TasksFeaturesState st) {
                st.rereadingTaskId = st.selectedTask->id;
                return st;
            });
        }
        s.cursor.reset();
        s.list = {};
        // Replaced on a first page only. Next pages reuse the stored query and ignore the one in
        // the event, so a cursor is not mixed with filters it was not made for.
        s.query = std::move(query);
        emit.update([tab](TasksFeaturesState st) {
            st.slot(tab) = PagedAsync<TaskEntity>::loading();
            return st;
        });
    } else {
        // No cursor means the last page is loaded: nothing is sent and the slot stays as it is.
        if (!s.cursor) {
            co_return;
        }
        emit.update([tab](TasksFeaturesState st) {
            if (const auto* loaded = st.slot(tab).asLoaded()) {
                st.slot(tab) = PagedAsync<TaskEntity>::loaded(loaded->items, loaded->meta, true);
            }
            return st;
        });
    }
    PageRequest request;
    if (!first) {
        request.cursor = s.cursor;
    }
    if (s.query) {
        request.filters = s.query->params;
    }
    // Taken before the request, to be compared with the current number after it.
    const int generation = m_generation;
    std::optional<Result<TasksResult>> result;
    switch (tab) {
    case TaskTab::assigned:
        result.emplace(co_await (*m_useCases.userTasks)(std::move(request)));
        break;
    case TaskTab::leader:
        result.emplace(co_await (*m_useCases.teamTasks)(std::move(request)));
        break;
    case TaskTab::reporter:
        result.emplace(co_await (*m_useCases.reporterTasks)(std::move(request)));
        break;
    }
    if (generation != m_generation) {
        co_return; // the session was reset meanwhile: this page is another session's
    }
    if (result->isFailure()) {
        const Failure failure = result->failure();
        emit.update([&](TasksFeaturesState st) {
            // A failed first page leaves nothing to show, so the slot turns into an error; the
            // reread mark goes too, as no RevalidateSelected follows. A failed next page keeps the
            // rows and the cursor, so the same page can be asked for again.
            if (first) {
                st.slot(tab) = PagedAsync<TaskEntity>::error(failure);
                st.rereadingTaskId.reset();
            } else if (const auto* loaded = st.slot(tab).asLoaded()) {
                st.slot(tab) = PagedAsync<TaskEntity>::loaded(loaded->items, loaded->meta, false);
            }
            return st;
        });
        co_return;
    }
    const TasksList& page = result->value().tasksList;
    // A cursor counts only while the back-end says more pages exist: one
    // left on the last page would ask for it for ever.
    s.cursor = page.pagination.hasMorePages ? page.pagination.nextCursor : std::nullopt;
    s.list.insert(s.list.end(), page.tasks.begin(), page.tasks.end());
    if (tab == TaskTab::assigned) {
        refreshLandingPriority();
    }
    emit.update([&](TasksFeaturesState st) {
        // The slot may still say "loading more" from the start of this request, so the flag is
        // passed explicitly instead of being taken over.
        st.slot(tab) = loadedSlot(tab, st.slot(tab), false);
        return st;
    });
    // Queued after the list is published, and for first pages only: scrolling further does not
    // fetch the open task again.
    if (first && reread) {
        add(E::RevalidateSelected{reload});
    }
}

// Fetches the open task again and merges it, without disturbing what the user has loaded or typed.
// Each way through it that is not superseded ends by clearing rereadingTaskId.
HandlerTask TasksBloc::onRevalidateSelected(E::RevalidateSelected event, Emit& emit)
{
    const auto clearRereading = [&emit] {
        emit.update([](TasksFeaturesState s) {
            s.rereadingTaskId.reset();
            return s;
        });
    };
    const std::optional<TaskEntity> selected = state().selectedTask;
    // While a selection is loading or has failed, the task in the state is not the one being
    // opened, so refreshing it would be pointless. Tested again after the request, because that
    // may have changed meanwhile.
    const auto settled = [this] {
        const TasksState& selection = state().taskSelection;
        return !selection.isLoading() && !selection.isError();
    };
    if (!selected || !settled()) {
        clearRereading();
        co_return;
    }
    const qint64 id = selected->id;
    emit.update([&](TasksFeaturesState s) {
        // A silent revalidation clears the mark instead of setting it, so no progress is shown for
        // it.
        s.rereadingTaskId = event.visible ? std::optional<qint64>(id) : std::nullopt;
        return s;
    });
    const Result<ShowTaskEntity> result = co_await (*m_useCases.showTask)(u'/' + QString::number(id));
    if (!state().selectedTask || state().selectedTask->id != id || !settled()) {
        clearRereading();
        co_return;
    }
    if (result.isSuccess()) {
        emit.update([&](TasksFeaturesState s) {
            const TaskEntity& held = *s.selectedTask;
            const TaskEntity& fresh = result.value().task;
            // A realtime change can overtake the answer: with the held copy updated at 10:05 and
            // the fetched one at 10:04, the held one stays. Equal times, or a missing time on
            // either side, let the fetched copy in.
            const bool stale = held.updatedAt && fresh.updatedAt && *fresh.updatedAt < *held.updatedAt;
            if (!stale) {
                TaskEntity next = fresh;
                // The held comments include further pages and local messages still being sent,
                // which the fetched copy would replace.
                next.comments = held.comments;
                if (held.hasMoreComments) {
                    next.hasMoreComments = held.hasMoreComments;
                }
                if (held.canEdit) {
                    next.canEdit = held.canEdit;
                }
                s.selectedTask = std::move(next);
            }
            s.rereadingTaskId.reset();
            return s;
        });
        co_return;
    }
    const std::optional<int> status = statusOf(result.failure());
    emit.update([&](TasksFeaturesState s) {
        // Gone or forbidden: the selection turns into an error. Other failures, such as a lost
        // connection, leave the open task as it was.
        if (status == 403 || status == 404) {
            s.taskSelection = TasksState::error(result.failure());
        }
        s.rereadingTaskId.reset();
        return s;
    });
}

void TasksBloc::onUpdateTaskList(E::UpdateTaskList, Emit& emit)
{
    const std::optional<TaskEntity> selected = state().selectedTask;
    const std::optional<qint64> actor = currentActorId();
    // Works out which tabs the selected task belongs to, by the same rule as receivedBelongsTo().
    // More than one can apply.
    std::vector<TaskTab> holding;
    if (selected) {
        const std::optional<qint64> responsible = selected->responsibleId();
        if (const DropdownsLists* lists = state().dropdownsLists(); lists && responsible) {
            const bool member = std::any_of(lists->departmentMembers.begin(), lists->departmentMembers.end(),
                                            [&](const User& m) { return m.id == responsible && m.id != actor; });
            if (member) {
                holding.push_back(TaskTab::leader);
            }
        }
        if (actor && responsible == actor) {
            holding.push_back(TaskTab::assigned);
        }
        if (actor && selected->reporterId() == actor) {
            holding.push_back(TaskTab::reporter);
        }
    }
    for (const TaskTab tab : holding) {
        TabScope& s = scope(tab);
        // Updates a row the tab already holds; a task that is not listed is not added here.
        // placeInScope() may move the row, or drop it when it no longer matches the filter.
        if (const std::optional<std::size_t> at = indexOf(s.list, selected->id)) {
            TaskEntity merged = s.list[*at].withChangesOf(*selected);
            // Comments are copied explicitly so that the row carries the same messages as the open
            // task, local ones included.
            merged.comments = selected->comments;
            placeInScope(tab, std::move(merged), at);
        }
        // Passing through loading gives two distinct states, so the slot is seen to change even
        // when the row ends up where it was.
        emit.update([tab](TasksFeaturesState st) {
            st.slot(tab) = PagedAsync<TaskEntity>::loading();
            return st;
        });
        emit.update([&](TasksFeaturesState st) {
            st.slot(tab) = PagedAsync<TaskEntity>::loaded(scope(tab).list, taskPageMeta(scope(tab).cursor), false);
            return st;
        });
    }
    if (selected && actor && selected->responsibleId() == actor) {
        refreshLandingPriority();
    }
}

// ---- editing ----

HandlerTask TasksBloc::onEditTask(E::EditTask event, Emit& emit)
{
    // May be null, for callers that do not wait for the outcome.
    const std::shared_ptr<EditCompletion> done = event.done;
    const auto finish = [&done](std::optional<Failure> outcome) {
        if (done) {
            done->finish(std::move(outcome));
        }
    };
    // A handler dropped on its way (the holder closed, the session reset)
    // still answers its caller, who would otherwise wait for ever.
    struct AnswerIfDropped {
        std::shared_ptr<EditCompletion> done;
        ~AnswerIfDropped()
        {
            // The normal ways out have already called finish(), so this acts when the frame ends
            // otherwise, for example when it is destroyed at a co_await.
            if (done && !done->isFinished()) {
                done->finish(Failure::fromException(std::make_exception_ptr(std::runtime_error("task edit dropped"))));
            }
        }
    } answerIfDropped{done};
    // A second press, a held key or a retry after the caller stopped
    // waiting asks for what the task already holds: nothing is sent.
    if (const std::optional<TaskEntity>& selected = state().selectedTask; selected && event.params.isHeldBy(*selected)) {
        finish(std::nullopt);
        co_return;
    }
    emit.update([](TasksFeaturesState s) {
        s.taskActions = TasksState::loading();
        return s;
    });
    const Result<UpdateTaskResult> updated = co_await (*m_useCases.updateTask)(event.params);
    if (updated.isFailure()) {
        // Calling finish() before the state is told is fine: the waiting coroutine resumes on a
        // later turn, when the error is already in the state.
        finish(updated.failure());
        emit.update([&](TasksFeaturesState s) {
            s.taskActions = TasksState::error(updated.failure());
            return s;
        });
        co_return;
    }
    const UpdateTaskResult& answer = updated.value();
    const qint64 id = event.params.taskId;
    // Fixed before the second request, while the selection is the one the edit was made from. The
    // flag of the open task goes first, then that of the update's answer.
    const std::optional<bool> canEdit = [&] {
        const std::optional<TaskEntity>& selected = state().selectedTask;
        return selected && selected->canEdit ? selected->canEdit : answer.task.canEdit;
    }();
    // The full task is read again after the update. If that fails, the update's own answer is used
    // and the edit still counts as done, since the server accepted it.
    const Result<ShowTaskEntity> reread = co_await (*m_useCases.showTask)(u'/' + QString::number(id));
    TaskEntity fresh = reread.isSuccess() ? reread.value().task : answer.task;
    if (reread.isSuccess() && canEdit) {
        fresh.canEdit = canEdit;
    }
    // Another task may have been opened meanwhile: the edited one does not
    // take its place.
    const bool stillSelected = !state().selectedTask || state().selectedTask->id == id;
    emit.update([&](TasksFeaturesState s) {
        if (stillSelected) {
            s.selectedTask = fresh;
        }
        s.taskActions = TasksState::loaded(answer.message);
        return s;
    });
    finish(std::nullopt);
    // onUpdateTaskList() works on whatever task is selected, so it is queued only when that is the
    // edited one.
    if (stillSelected) {
        add(E::UpdateTaskList{});
    }
}

// Sends an edit and suspends until it is answered or kEditWait has passed; an empty result means
// success. A timeout does not recall the request: the handler goes on and still updates the state,
// but its outcome is ignored because the timer's came first.
QCoro::Task<std::optional<Failure>> editAndWait(std::shared_ptr<TasksBloc> holder, TaskParams params, QString keyToChange)
{
    auto done = std::make_shared<EditCompletion>();
    // Started before the event is queued, so the limit also covers time spent in the queue. The
    // weak pointer keeps the timer from prolonging the completion's life.
    const std::shared_ptr<TimerHandle> timer =
        clock().schedule(TasksBloc::kEditWait, false, nullptr, [weak = std::weak_ptr<EditCompletion>(done), keyToChange] {
            if (const std::shared_ptr<EditCompletion> waiting = weak.lock(); waiting && !waiting->isFinished()) {
                waiting->finish(Failure::unexpected(std::make_exception_ptr(
                    TaskEditTimeout(QString(QStringLiteral("task edit ") + keyToChange).toStdString()))));
            }
        });
    holder->add(E::EditTask{std::move(params), keyToChange, done});
    // Waiting must not keep the holder alive. If it goes away meanwhile, the handler's drop guard
    // still gives an outcome.
    holder.reset();
    std::optional<Failure> outcome = co_await EditCompletion::Awaiter{done};
    timer->cancel();
    co_return outcome;
}

// ---- comments ----

HandlerTask TasksBloc::onGetComments(E::GetComments, Emit& emit)
{
    // A copy, because the state is replaced by the updates below.
    const std::optional<TaskEntity> selected = state().selectedTask;
    if (!selected || !selected->comments.pagination.hasMorePages) {
        co_return;
    }
    const CommentsRequest request{selected->id, selected->comments.pagination.nextCursor};
    emit.update([](TasksFeaturesState s) {
        s.comment = TasksState::loading();
        s.taskActions = TasksState::initial();
        return s;
    });
    const Result<Comments> result = co_await (*m_useCases.fetchComments)(request);
    if (result.isFailure()) {
        // Shown, so "Load more" comes back and resend and delete work again.
        emit.update([&](TasksFeaturesState s) {
            s.comment = TasksState::error(result.failure());
            return s;
        });
        co_return;
    }
    // The answer belongs to a task no longer open; merging it would put its comments under another
    // one.
    if (!state().selectedTask || state().selectedTask->id != request.taskId) {
        co_return;
    }
    const Comments& page = result.value();
    emit.update([&](TasksFeaturesState s) {
        Comments& held = s.selectedTask->comments;
        // Comments in the page take the place of messages shown locally as received, one for one
        // from the front. With three received, one pending and a page of two, two received ones
        // go, and one received and the pending one stay. Messages not yet received are not dropped
        // here.
        std::size_t toDrop = std::min<std::size_t>(
            std::size_t(std::count_if(held.localMessages.begin(), held.localMessages.end(),
                                      [](const LocalMessagePtr& m) { return m->status == MessageStatus::recieved; })),
            std::size_t(page.comments.size()));
        std::vector<LocalMessagePtr> kept;
        for (const LocalMessagePtr& message : held.localMessages) {
            if (message->status == MessageStatus::recieved && toDrop > 0) {
                --toDrop;
                continue;
            }
            kept.push_back(message);
        }
        // With a cursor the page continues the list; without one it is the first page and replaces
        // it.
        QList<CommentEntity> comments = request.cursor ? held.comments : QList<CommentEntity>{};
        for (const CommentEntity& comment : page.comments) {
            // A comment that already came by realtime can be in the page as well, so repeats are
            // skipped by id.
            const bool shown = std::any_of(comments.begin(), comments.end(),
                                           [&](const CommentEntity& c) { return c.id == comment.id; });
            if (!shown) {
                comments.push_back(comment);
            }
        }
        // Older comments are asked for by the cursor the page names: a page
        // that says more exist but names none ends the paging, or every
        // "Load more" would ask for the first page again.
        CursorPagination pagination = page.pagination;
        pagination.hasMorePages = pagination.hasMorePages && pagination.nextCursor.has_value();
        held = Comments{std::move(comments), std::move(pagination), std::move(kept)};
        s.comment = TasksState::loaded();
        return s;
    });
    // The inline comments were replaced by the first page: the next one
    // comes at once, but only when the back-end named where it starts.
    if (!request.cursor && page.pagination.hasMorePages && page.pagination.nextCursor) {
        // This follow-up has a cursor, so it takes the other branch when it ends, and the chain
        // stops after one extra page.
        add(E::GetComments{});
    } else {
        add(E::UpdateTaskList{});
    }
}

// Takes either a new comment or a local message to send again. Both become a request plus a local
// message, whose id ties the later steps to the same card.
HandlerTask TasksBloc::onAddComment(E::AddComment event, Emit& emit)
{
    LocalMessagePtr message;
    CommentParams request;
    if (const auto* params = std::get_if<CommentParams>(&event.params)) {
        request = *params;
        request.message = request.message.trimmed();
        if (request.message.isEmpty()) {
            co_return; // a blank comment is never sent
        }
        // A temporary id of our own; the server's id replaces it once the comment is stored.
        message = LocalMessage::make(QUuid::createUuid().toString(QUuid::WithoutBraces), true, request.mentionedUserIds,
                                     MessageStatus::pending, request.message,
                                     clock().now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
    } else {
        const LocalMessagePtr& again = std::get<LocalMessagePtr>(event.params);
        const std::optional<TaskEntity>& selected = state().selectedTask;
        if (!selected || !again) {
            co_return;
        }
        // Only a message whose sending failed is sent again: a second tap
        // while it is on its way (or once it went through) sends nothing.
        const auto& held = selected->comments.localMessages;
        const auto it = std::find_if(held.begin(), held.end(), [&](const LocalMessagePtr& m) { return m->id == again->id; });
        if (it == held.end() || (*it)->status != MessageStatus::failed) {
            co_return;
        }
        // Text and mentions come from the held message rather than from the event. Its id is kept,
        // so onUpdateLocaleMsg() updates the card instead of adding a second one.
        request = CommentParams{selected->id, (*it)->text, (*it)->notifiedUsers};
        message = (*it)->copyWith(std::nullopt, MessageStatus::sending);
    }
    emit.update([](TasksFeaturesState s) {
        s.comment = TasksState::loading();
        s.taskActions = TasksState::initial();
        return s;
    });
    // The message enters the list (and the flow settles) while the request
    // is on its way.
    add(E::UpdateLocaleMsg{message, false});
    // The comments present before the request. ownCopyAmong() needs them to tell a copy that came
    // during it from an older comment with the same text.
    std::vector<qint64> known;
    if (const std::optional<TaskEntity>& selected = state().selectedTask; selected && selected->id == request.taskId) {
        for (const CommentEntity& comment : selected->comments.comments) {
            known.push_back(comment.id);
        }
    }
    const Result<CommentEntity> result = co_await (*m_useCases.addComment)(request);
    if (result.isFailure()) {
        // The answer was lost, yet the comment's own realtime copy came
        // while it was on its way: it is stored. It reads as sent, and no
        // Resend posts it a second time.
        if (const std::optional<qint64> stored = ownCopyAmong(request, known)) {
            // ownCopyAmong() gives an id only when the request's task is selected, and nothing
            // suspends in between, so selectedTask holds a value here.
            emit.update([&](TasksFeaturesState s) {
                for (LocalMessagePtr& local : s.selectedTask->comments.localMessages) {
                    if (local->id == message->id) {
                        local = local->copyWith(QString::number(*stored), MessageStatus::recieved);
                    }
                }
                s.comment = TasksState::loaded();
                return s;
            });
            add(E::UpdateTaskList{});
            co_return;
        }
        emit.update([&](TasksFeaturesState s) {
            s.comment = TasksState::error(result.failure());
            return s;
        });
        // Goes through the queue like the first insertion, and so after it. The failed status is
        // what allows a later resend.
        add(E::UpdateLocaleMsg{message->copyWith(std::nullopt, MessageStatus::failed, result.failure().text()), false});
        co_return;
    }
    const CommentEntity& created = result.value();
    if (!state().selectedTask || state().selectedTask->id != request.taskId) {
        co_return;
    }
    emit.update([&](TasksFeaturesState s) {
        Comments& held = s.selectedTask->comments;
        // From here the card carries the server's id as text, which is how a realtime deletion
        // finds it in onReceiveComment().
        for (LocalMessagePtr& local : held.localMessages) {
            if (local->id == message->id) {
                local = local->copyWith(QString::number(created.id), MessageStatus::recieved);
            }
        }
        // Its realtime copy may have come first.
        const bool shown = std::any_of(held.comments.begin(), held.comments.end(),
                                       [&](const CommentEntity& c) { return c.id == created.id; });
        if (!shown) {
            held.comments.insert(held.comments.begin(), created);
        }
        s.comment = TasksState::loaded();
        return s;
    });
    add(E::UpdateTaskList{});
}

// Looks for a stored comment by the actor with the text just sent whose id was not there before.
// With 5 and 6 known, and 9 new with the same text, it gives 9; an identical older comment 6 is
// not taken for it. sent.message must already be trimmed.
std::optional<qint64> TasksBloc::ownCopyAmong(const CommentParams& sent, const std::vector<qint64>& known) const
{
    const std::optional<TaskEntity>& selected = state().selectedTask;
    const std::optional<qint64> actor = currentActorId();
    if (!selected || selected->id != sent.taskId || !actor) {
        return std::nullopt;
    }
    const QString me = QString::number(*actor);
    for (const CommentEntity& comment : selected->comments.comments) {
        if (comment.commentatorId == me && comment.originalText.trimmed() == sent.message &&
            std::find(known.begin(), known.end(), comment.id) == known.end()) {
            return comment.id;
        }
    }
    return std::nullopt;
}

// Adds, updates or removes one local message of the open task. A deletion first shows loading, and
// at the end queues UpdateTaskList so the lists follow.
void TasksBloc::onUpdateLocaleMsg(E::UpdateLocaleMsg event, Emit& emit)
{
    if (!state().selectedTask || !event.localeMessage) {
        return;
    }
    if (event.isDelete) {
        emit.update([](TasksFeaturesState s) {
            s.comment = TasksState::loading();
            s.taskActions = TasksState::initial();
            return s;
        });
    }
    emit.update([&](TasksFeaturesState s) {
        std::vector<LocalMessagePtr> messages = s.selectedTask->comments.localMessages;
        const auto it = std::find_if(messages.begin(), messages.end(),
                                     [&](const LocalMessagePtr& m) { return m->id == event.localeMessage->id; });
        if (event.isDelete) {
            if (it != messages.end()) {
                messages.erase(it);
            }
        } else if (it == messages.end()) {
            // Unknown ids are appended. For a known one, just the status and failure change, and
            // the held text and id stay.
            messages.push_back(event.localeMessage);
        } else {
            *it = (*it)->copyWith(std::nullopt, event.localeMessage->status, event.localeMessage->failure);
        }
        s.selectedTask->comments.localMessages = std::move(messages);
        // Keeps the row in the open tab equal to the selected task, so its messages survive when
        // the list is next published.
        TabScope& current = scope(m_currentTab);
        if (const std::optional<std::size_t> at = indexOf(current.list, s.selectedTask->id)) {
            current.list[*at] = *s.selectedTask;
        }
        s.comment = TasksState::loaded();
        s.taskActions = TasksState::initial();
        return s;
    });
    if (event.isDelete) {
        add(E::UpdateTaskList{});
    }
}

void TasksBloc::onReceiveComment(E::ReceiveComment event, Emit& emit)
{
    if (!event.taskId) {
        return;
    }
    const qint64 taskId = *event.taskId;
    const QString commentKey = event.commentId ? QString::number(*event.commentId) : QString();
    const std::optional<QString> actor = [this]() -> std::optional<QString> {
        const std::optional<qint64> id = currentActorId();
        return id ? std::optional<QString>(QString::number(*id)) : std::nullopt;
    }();
    // Applies the change to one copy of the task; whether it changed.
    const auto apply = [&](TaskEntity& task) {
        // List rows and the selected task are separate copies, so this runs once on each copy
        // found, and each reports for itself whether it changed.
        Comments& c = task.comments;
        if (event.opt == QLatin1String("delete")) {
            bool changed = false;
            if (event.commentId) {
                const auto comment = std::find_if(c.comments.begin(), c.comments.end(),
                                                  [&](const CommentEntity& e) { return e.id == *event.commentId; });
                if (comment != c.comments.end()) {
                    c.comments.erase(comment);
                    changed = true;
                }
            }
            // Stored messages have the server's id as text, so the key of a deleted comment 42
            // matches the local message "42". One still carrying its temporary id is not found
            // this way.
            const auto local = std::find_if(c.localMessages.begin(), c.localMessages.end(),
                                            [&](const LocalMessagePtr& m) { return m->id == commentKey; });
            if (local != c.localMessages.end()) {
                c.localMessages.erase(local);
                changed = true;
            }
            return changed;
        }
        if (event.opt != QLatin1String("insert") || !event.comment) {
            return false;
        }
        const qint64 id = event.commentId.value_or(event.comment->id);
        const bool shown =
            std::any_of(c.comments.begin(), c.comments.end(), [&](const CommentEntity& e) { return e.id == id; });
        // The same comment can come twice, by realtime and as the answer to sending it; the second
        // changes nothing.
        if (shown) {
            return false;
        }
        c.comments.insert(c.comments.begin(), *event.comment);
        const bool mine = actor && event.comment->commentatorId == actor;
        c.localMessages.insert(c.localMessages.begin(),
                               LocalMessage::make(QString::number(id), mine, {}, MessageStatus::recieved,
                                                  event.comment->originalText));
        // Our own comment came back stored: one still on its way (its copy
        // came before its answer) or whose answer was lost (it read "Not
        // sent") is sent. It is one card, and Resend would post it twice.
        if (mine) {
            for (LocalMessagePtr& local : c.localMessages) {
                // The message inserted just above is already received, so it is passed over. One
                // match ends the loop: of two equal texts on their way, each stored copy settles
                // one.
                if (local->status != MessageStatus::recieved && local->isSender &&
                    local->text == event.comment->originalText.trimmed()) {
                    local = local->copyWith(QString::number(id), MessageStatus::recieved);
                    break;
                }
            }
        }
        return true;
    };
    std::vector<TaskTab> changed;
    for (const TaskTab tab : kTabs) {
        TabScope& s = scope(tab);
        if (const std::optional<std::size_t> at = indexOf(s.list, taskId); at && apply(s.list[*at])) {
            changed.push_back(tab);
        }
    }
    // A copy is patched and put into the state below, and only if it really changed.
    std::optional<TaskEntity> selected = state().selectedTask;
    const bool selectedChanged = selected && selected->id == taskId && apply(*selected);
    if (changed.empty() && !selectedChanged) {
        return;
    }
    emit.update([&](TasksFeaturesState s) {
        for (const TaskTab tab : changed) {
            s.slot(tab) = loadedSlot(tab, s.slot(tab));
        }
        if (selectedChanged) {
            s.selectedTask = selected;
        }
        return s;
    });
}

// ---- realtime task changes ----

void TasksBloc::onTaskInsert(E::TaskInsert event, Emit& emit)
{
    // Independent of the tab's filter: the landing feed has its own, so a task hidden in the tab
    // may still belong there.
    if (receivedBelongsTo(TaskTab::assigned, event.task)) {
        refreshLandingPriority();
    }
    std::vector<TaskTab> changed;
    for (const TaskTab tab : kTabs) {
        if (!receivedBelongsTo(tab, event.task)) {
            continue;
        }
        TabScope& s = scope(tab);
        // An insertion can be told twice or follow a page that already had the task, so a listed
        // id is skipped, as is a task the tab's filter rejects.
        if (indexOf(s.list, event.task.id) || (s.filter && !s.filter->matchesFilter(event.task))) {
            continue;
        }
        s.list.insert(s.list.begin() + std::ptrdiff_t(findTaskInsertIndex(s.list, event.task)), event.task);
        changed.push_back(tab);
    }
    if (changed.empty()) {
        return;
    }
    emit.update([&](TasksFeaturesState s) {
        for (const TaskTab tab : changed) {
            s.slot(tab) = loadedSlot(tab, s.slot(tab));
        }
        s.taskActions = TasksState::loaded();
        return s;
    });
}

// Merges a changed task into the landing feed, the tabs and the selection. The tabs are judged by
// the new data, so one update can take the task out of one list and into another.
void TasksBloc::onTaskUpdate(E::TaskUpdate event, Emit& emit)
{
    if (!event.taskId) {
        return;
    }
    const qint64 id = *event.taskId;
    const TaskEntity& received = event.task;
    const std::shared_ptr<const std::vector<TaskEntity>> feed = m_landingPriority.items().value();
    // A task in the feed counts even if it is now somebody else's: that is exactly when the feed
    // must be fetched again.
    const bool inFeed = feed && indexOf(*feed, id).has_value();
    if (receivedBelongsTo(TaskTab::assigned, received) || inFeed) {
        if (inFeed) {
            // The published vector is const and shared with its readers, so a patched copy
            // replaces it. The change shows at once, and the refresh then brings the server's own
            // selection.
            std::vector<TaskEntity> patched = *feed;
            const std::size_t at = *indexOf(patched, id);
            if (received.status.toLower() == QLatin1String("completed")) {
                patched.erase(patched.begin() + std::ptrdiff_t(at));
            } else {
                patched[at] = received;
            }
            m_landingPriority.items().set(std::make_shared<const std::vector<TaskEntity>>(std::move(patched)));
        }
        refreshLandingPriority();
    }
    std::vector<TaskTab> changed;
    for (const TaskTab tab : kTabs) {
        TabScope& s = scope(tab);
        const std::optional<std::size_t> at = indexOf(s.list, id);
        if (receivedBelongsTo(tab, received)) {
            // A held row takes over the changes; a task new to this tab enters as received.
            // Nothing is published for the tab when placeInScope() leaves the list alone.
            if (placeInScope(tab, at ? s.list[*at].withChangesOf(received) : received, at)) {
                changed.push_back(tab);
            }
        } else if (at) {
            // Reassigned (or handed to another reporter): it leaves this list.
            s.list.erase(s.list.begin() + std::ptrdiff_t(*at));
            changed.push_back(tab);
        }
    }
    std::optional<TaskEntity> selected = state().selectedTask;
    const bool selectedChanged = selected && selected->id == id;
    if (selectedChanged) {
        selected = selected->withChangesOf(received);
    }
    // Sent even when no list changed, so taskActions goes from loading to loaded for each update
    // that names a task.
    emit.update([](TasksFeaturesState s) {
        s.taskActions = TasksState::loading();
        return s;
    });
    emit.update([&](TasksFeaturesState s) {
        for (const TaskTab tab : changed) {
            s.slot(tab) = loadedSlot(tab, s.slot(tab));
        }
        if (selectedChanged) {
            s.selectedTask = selected;
        }
        s.taskActions = TasksState::loaded();
        return s;
    });
}

void TasksBloc::onTaskDelete(E::TaskDelete event, Emit& emit)
{
    if (!event.taskId) {
        return;
    }
    const qint64 id = *event.taskId;
    // relatedTo limits a deletion to one tab. If it names the reporter tab while the assigned one
    // is open, the row leaves the reporter list and the open task stays. Without it, the task goes
    // from each list and the selection.
    const bool clearSelection = state().selectedTask && state().selectedTask->id == id
        && (!event.relatedTo || *event.relatedTo == relatedKey(m_currentTab));
    const std::shared_ptr<const std::vector<TaskEntity>> feed = m_landingPriority.items().value();
    if (feed && indexOf(*feed, id)) {
        std::vector<TaskEntity> kept = *feed;
        kept.erase(kept.begin() + std::ptrdiff_t(*indexOf(kept, id)));
        m_landingPriority.items().set(std::make_shared<const std::vector<TaskEntity>>(std::move(kept)));
        refreshLandingPriority();
    }
    std::vector<TaskTab> changed;
    for (const TaskTab tab : kTabs) {
        if (event.relatedTo && *event.relatedTo != relatedKey(tab)) {
            continue;
        }
        TabScope& s = scope(tab);
        if (const std::optional<std::size_t> at = indexOf(s.list, id)) {
            s.list.erase(s.list.begin() + std::ptrdiff_t(*at));
            changed.push_back(tab);
        }
    }
    if (!changed.empty()) {
        // Collected before the slots are set to loading, which loses the flag. A tab that was
        // fetching its next page gets it back below instead of seeming idle.
        std::set<TaskTab> loadingMore;
        for (const TaskTab tab : kTabs) {
            if (state().slot(tab).isLoadingMore()) {
                loadingMore.insert(tab);
            }
        }
        emit.update([&](TasksFeaturesState s) {
            for (const TaskTab tab : changed) {
                s.slot(tab) = PagedAsync<TaskEntity>::loading();
            }
            s.taskActions = TasksState::loading();
            return s;
        });
        emit.update([&](TasksFeaturesState s) {
            for (const TaskTab tab : changed) {
                s.slot(tab) = loadedSlot(tab, s.slot(tab), loadingMore.contains(tab));
            }
            s.taskActions = TasksState::loaded();
            if (clearSelection) {
                s.selectedTask.reset();
            }
            return s;
        });
    } else if (clearSelection) {
        emit.update([](TasksFeaturesState s) {
            s.selectedTask.reset();
            return s;
        });
    }
    if (clearSelection) {
        std::optional<BilingualText> message;
        // A message that is not a JSON object is passed on as none. The signal goes out either
        // way, after the state has let go of the task, so listeners already find it closed.
        if (event.message && event.message->is_object()) {
            message = BilingualText{jsonAsText(event.message->value("en", Json(""))),
                                    jsonAsText(event.message->value("ar", Json("")))};
        }
        Q_EMIT selectedTaskDeleted(message);
    }
}

ZARVO_BLOC_TEMPLATES(TasksFeaturesState, TasksEvent);

} // namespace zarvo
