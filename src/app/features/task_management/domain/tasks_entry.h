#pragma once

// How other features reach task management: the landing page's "My Tasks"
// feed and its opening of the tasks page, a notification opening one task,
// and a ticket's tasks tab selecting a task and following the selection.
// The module registers one TasksEntry that speaks to the holder the shell
// shares; before the shell made it, calls do nothing and reads are empty.

#include "core/error/failure.h"
#include "core/helpers/subscription.h"
#include "core/state/landing_feed.h"
#include "features/task_management/domain/entities/task_entity.h"

#include <functional>
#include <optional>

namespace zarvo {

// The argument of the tasks route: the tab to show and the filter to apply
// to it on opening (the landing passes the assigned tab and landingFilter).
struct TasksLandingArgs {
    TaskTab tab = TaskTab::assigned;
    TaskFilter filter;
};

class TasksEntry {
public:
    virtual ~TasksEntry() = default;

    // Clears the lists before the tasks page opens from the landing page.
    virtual void initialEvent() = 0;
    virtual void refreshLandingPriority() = 0;
    virtual void ensureDropdowns() = 0;
    // The "My Tasks" feed; none before the holder exists.
    [[nodiscard]] virtual LandingFeed<TaskEntity>* landingPriority() = 0;
    // The dropdown lists while they are loaded.
    [[nodiscard]] virtual std::optional<DropdownsLists> dropdownsLists() const = 0;

    // Selects a task; with `fromDeepLink` it is read again first (keeping the
    // given task's edit right); `emitFetch` refreshes the landing feed once
    // the selection is cleared.
    virtual void selectTask(TaskEntity task, bool fromDeepLink, bool emitFetch) = 0;
    // Opens a task by id (a notification's): read, selected, its tab shown.
    virtual void selectTaskById(qint64 taskId) = 0;

    [[nodiscard]] virtual std::optional<TaskEntity> selectedTask() const = 0;
    [[nodiscard]] virtual bool isSelectionLoading() const = 0;
    // Why the last selection failed, while it stands.
    [[nodiscard]] virtual std::optional<Failure> selectionFailure() const = 0;
    // Calls `changed` after every change of the tasks state while the
    // subscription lives.
    [[nodiscard]] virtual Subscription watch(std::function<void()> changed) = 0;

    // Statuses "To Do" and "In Progress", applied: the landing's filter.
    [[nodiscard]] static TaskFilter landingFilter()
    {
        return TaskFilter({}, {}, {QStringLiteral("To Do"), QStringLiteral("In Progress")}, {}).applyFilters();
    }
};

} // namespace zarvo
