#pragma once

// The one state holder of task management, shared by every task screen,
// the landing page, notification actions and the ticket's tasks tab for the
// whole run, and cleared at every session reset. It keeps three tab lists
// (assigned to me, my team's, reported by me), each paged by the
// back-end's cursor and filtered, the selected task, the flows of edits,
// dropdown lists, comments and selection, and the landing's "My Tasks" feed.
//
// What callers can rely on:
// - Events of one kind are handled one at a time in arrival order; kinds
//   interleave wherever a handler waits. Re-reading the selected task and
//   loading the dropdown lists restart: a newer request drops the older
//   answer. A page that answers after a session reset is dropped.
// - An edit is sent at most once for a value: an edit the selected task
//   already holds is answered at once and nothing is sent, so a second
//   press, a held key or a retry after editAndWait's time-out changes
//   nothing twice.
// - A comment appears at once as a local message and is confirmed by the
//   back-end afterwards; a refused or unreachable one stays with its reason
//   until it is sent again (only a failed message is sent again) or deleted.
// - Realtime changes move a task to where it belongs now: a task
//   reassigned away leaves "My Tasks", one assigned to me arrives there.

#include "core/app_session/domain/app_session_snapshot.h"
#include "core/app_session/domain/session_resettable.h"
#include "core/helpers/subscription.h"
#include "core/state/bloc.h"
#include "core/state/landing_feed.h"
#include "features/task_management/application/tasks_events.h"
#include "features/task_management/application/tasks_state.h"
#include "features/task_management/domain/tasks_repository.h"

#include <array>
#include <coroutine>
#include <set>

namespace zarvo {

// What the holder needs of the app session.
class TasksSessionAccess {
public:
    virtual ~TasksSessionAccess() = default;
    // Calls onSessionReset(true) at once when a tenant is already active.
    [[nodiscard]] virtual Subscription registerResettable(SessionResettable* listener) = 0;
    // None while nobody is signed in.
    [[nodiscard]] virtual AppSessionSnapshotPtr snapshot() const = 0;
};

struct TasksUseCases {
    std::shared_ptr<AddCommentUsecase> addComment;
    std::shared_ptr<FetchCommentUseCase> fetchComments;
    std::shared_ptr<ReporterTasksUsecase> reporterTasks;
    std::shared_ptr<ShowTaskUsecase> showTask;
    std::shared_ptr<TaskDropdownsUsecase> dropdowns;
    std::shared_ptr<TeamTasksUsecase> teamTasks;
    std::shared_ptr<UpdateTaskUsecase> updateTask;
    std::shared_ptr<UserTasksUsecase> userTasks;

    // Every use case over one repository.
    [[nodiscard]] static TasksUseCases over(const std::shared_ptr<TasksRepository>& repository);
};

// The answer editAndWait waits for: none when the edit succeeded, the
// failure when it did not. Finished once; later finishes change nothing.
class EditCompletion {
public:
    void finish(std::optional<Failure> outcome);
    [[nodiscard]] bool isFinished() const { return m_outcome.has_value(); }

    struct Awaiter {
        std::shared_ptr<EditCompletion> completion;
        [[nodiscard]] bool await_ready() const { return completion->isFinished(); }
        void await_suspend(std::coroutine_handle<> waiter) { completion->m_waiter = waiter; }
        [[nodiscard]] std::optional<Failure> await_resume() const { return *completion->m_outcome; }
    };

private:
    std::optional<std::optional<Failure>> m_outcome;
    std::coroutine_handle<> m_waiter;
};

ZARVO_EXTERN_BLOC(TasksFeaturesState, TasksEvent);

class TasksBloc final : public Bloc<TasksFeaturesState, TasksEvent>, public SessionResettable {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kLandingDebounce{500};
    static constexpr std::chrono::seconds kEditWait{30};
    static constexpr int kLandingItems = 5;

    TasksBloc(TasksUseCases useCases, std::shared_ptr<TasksSessionAccess> session);
    ~TasksBloc() override;

    // Queues the event; a dropdown request is counted until it ends.
    void add(TasksEvent event);

    void onSessionReset(bool sessionActive) override;
    void close() override;

    // The landing's "My Tasks": open tasks assigned to me, at most five.
    void refreshLandingPriority();
    [[nodiscard]] LandingFeed<TaskEntity>& landingPriority() { return m_landingPriority; }
    // Statuses "To Do" and "In Progress", applied.
    [[nodiscard]] static TaskFilter landingFilter();
    // Asks for the dropdown lists unless they are loaded, on their way, or
    // no session may see tasks.
    void ensureDropdowns();
    // Whether a task is being opened by id and the tasks page has not taken
    // note yet; answers true once.
    [[nodiscard]] bool takeDeepLinkNav();

    [[nodiscard]] TaskTab currentTab() const { return m_currentTab; }
    [[nodiscard]] std::optional<qint64> pendingTaskId() const { return m_pendingTaskId; }
    [[nodiscard]] const std::optional<TaskFilter>& filterOf(TaskTab tab) const { return scope(tab).filter; }
    [[nodiscard]] TaskTab taskScopeTab(const TaskEntity& task) const;
    [[nodiscard]] bool taskBelongsInTab(const TaskEntity& task, TaskTab tab) const;
    void clearScopeFor(TaskTab tab);

    // The edit of a person field ("assigned" or "reporter"); any other key
    // is an ArgumentError.
    [[nodiscard]] static TaskParams userEditParams(qint64 taskId, const QString& key, qint64 userId);

Q_SIGNALS:
    // The selected task was deleted elsewhere and the selection cleared:
    // the screens over it close, and `message` (the frame's) is announced.
    void selectedTaskDeleted(std::optional<BilingualText> message);

private:
    using Emit = Emitter<TasksFeaturesState>;

    struct TabScope {
        std::vector<TaskEntity> list;
        std::optional<TaskQuery> query;
        std::optional<QString> cursor;
        std::optional<TaskFilter> filter;
    };

    void onInitial(TasksEvents::InitialEvent event, Emit& emit);
    HandlerTask onGetUserTasks(TasksEvents::GetUserTasks event, Emit& emit);
    HandlerTask onGetTeamTasks(TasksEvents::GetTeamTasks event, Emit& emit);
    HandlerTask onGetReporterTasks(TasksEvents::GetReporterTasks event, Emit& emit);
    HandlerTask onRevalidateSelected(TasksEvents::RevalidateSelected event, Emit& emit);
    void onUpdateTaskList(TasksEvents::UpdateTaskList event, Emit& emit);
    HandlerTask onSelectTask(TasksEvents::SelectTask event, Emit& emit);
    HandlerTask onSelectTaskById(TasksEvents::SelectTaskById event, Emit& emit);
    void onUnSelectTask(TasksEvents::UnSelectTask event, Emit& emit);
    void onSelectedSection(TasksEvents::SelectedSection event, Emit& emit);
    void onUpdateFilter(TasksEvents::UpdateFilter event, Emit& emit);
    HandlerTask onEditTask(TasksEvents::EditTask event, Emit& emit);
    HandlerTask onGetDropdownValues(TasksEvents::GetDropdownValues event, Emit& emit);
    HandlerTask onGetComments(TasksEvents::GetComments event, Emit& emit);
    HandlerTask onAddComment(TasksEvents::AddComment event, Emit& emit);
    void onUpdateLocaleMsg(TasksEvents::UpdateLocaleMsg event, Emit& emit);
    void onReceiveComment(TasksEvents::ReceiveComment event, Emit& emit);
    void onTaskInsert(TasksEvents::TaskInsert event, Emit& emit);
    void onTaskUpdate(TasksEvents::TaskUpdate event, Emit& emit);
    void onTaskDelete(TasksEvents::TaskDelete event, Emit& emit);

    HandlerTask loadPage(TaskTab tab, std::optional<TaskQuery> query, bool isNextPage, bool reload, bool reread,
                         Emit& emit);
    // The first page of a tab, as a tab change or an opened task asks for it.
    void addFirstPage(TaskTab tab, bool reread);

    [[nodiscard]] TabScope& scope(TaskTab tab) { return m_scopes[std::size_t(tab)]; }
    [[nodiscard]] const TabScope& scope(TaskTab tab) const { return m_scopes[std::size_t(tab)]; }
    [[nodiscard]] AppSessionSnapshotPtr snapshot() const;
    // The active tenant's user id.
    [[nodiscard]] std::optional<qint64> currentActorId() const;
    // The id of a comment of ours carrying what `sent` said that came (over
    // the realtime link) after the comments whose ids are `known`.
    [[nodiscard]] std::optional<qint64> ownCopyAmong(const CommentParams& sent, const std::vector<qint64>& known) const;
    // The active tenant's user id, else the signed-in user's.
    [[nodiscard]] std::optional<qint64> me() const;
    [[nodiscard]] bool canAccessTasks() const;
    // The realtime rule: assigned and reporter by the person's id, leader by
    // the department members of the dropdown lists (none while not loaded).
    [[nodiscard]] bool receivedBelongsTo(TaskTab tab, const TaskEntity& task) const;
    // The slot of `tab` loaded with a copy of its working list.
    [[nodiscard]] PagedAsync<TaskEntity> loadedSlot(TaskTab tab, const PagedAsync<TaskEntity>& current,
                                                    std::optional<bool> loadingMore = std::nullopt) const;
    // Puts `task` into the tab's working list where the insert rule places
    // it, unless it does not match the tab's filter or its place lies in
    // pages not loaded yet; `heldAt` is the index of its old copy, which it
    // replaces (moving only the tasks between the two places) or which
    // leaves. Whether the list changed.
    bool placeInScope(TaskTab tab, TaskEntity task, std::optional<std::size_t> heldAt = std::nullopt);

    TasksUseCases m_useCases;
    std::shared_ptr<TasksSessionAccess> m_session;
    std::array<TabScope, 3> m_scopes;
    TaskTab m_currentTab = TaskTab::assigned;
    std::set<TaskTab> m_fetchedTabs;
    std::optional<qint64> m_pendingTaskId;
    bool m_deepLinkNavPending = false;
    std::optional<bool> m_refreshLandingOnUnselect;
    LandingFeed<TaskEntity> m_landingPriority{kLandingDebounce};
    bool m_sessionActive = true;
    int m_dropdownRequestsInFlight = 0;
    bool m_resetPending = false;
    // Moves on at every reset: a page asked for before it is dropped.
    int m_generation = 0;
    Subscription m_sessionSubscription;
};

// Sends the edit and waits for its outcome, at most kEditWait on the
// process clock: then the answer is an internal failure ("task edit
// <keyToChange>") while the edit goes on, and its late outcome reaches the
// state but no longer this caller.
[[nodiscard]] QCoro::Task<std::optional<Failure>> editAndWait(std::shared_ptr<TasksBloc> holder, TaskParams params,
                                                              QString keyToChange);

} // namespace zarvo
