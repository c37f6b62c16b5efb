#pragma once

#include "core/error/failure.h"
#include "core/state/paged_async.h"
#include "features/task_management/domain/entities/task_entity.h"

#include <memory>
#include <optional>
#include <vector>

namespace zarvo {

// The flow of one kind of task work: the current edit, the dropdown lists,
// the comments, opening the selected task.
struct TasksState {
    enum class Kind { initial, loading, loaded, error };

    Kind kind = Kind::initial;
    // loaded: the back-end's message (none when it sent none), the tasks it
    // answered and the dropdown lists (compared by identity).
    std::optional<BilingualText> message;
    std::vector<TaskEntity> tasks;
    std::shared_ptr<const DropdownsLists> dropdowns;
    // error
    std::optional<Failure> failure;

    [[nodiscard]] static TasksState initial() { return {}; }
    [[nodiscard]] static TasksState loading() { return TasksState{.kind = Kind::loading}; }
    [[nodiscard]] static TasksState loaded(std::optional<BilingualText> message = std::nullopt,
                                           std::shared_ptr<const DropdownsLists> dropdowns = nullptr)
    {
        return TasksState{.kind = Kind::loaded, .message = std::move(message), .dropdowns = std::move(dropdowns)};
    }
    [[nodiscard]] static TasksState error(Failure failure)
    {
        return TasksState{.kind = Kind::error, .failure = std::move(failure)};
    }

    [[nodiscard]] bool isInitial() const { return kind == Kind::initial; }
    [[nodiscard]] bool isLoading() const { return kind == Kind::loading; }
    [[nodiscard]] bool isLoaded() const { return kind == Kind::loaded; }
    [[nodiscard]] bool isError() const { return kind == Kind::error; }
    [[nodiscard]] Failure::Icon icon() const { return failure ? failure->icon() : Failure::Icon::error; }

    bool operator==(const TasksState& other) const
    {
        return kind == other.kind && message == other.message && tasks == other.tasks && dropdowns == other.dropdowns
            && failure == other.failure;
    }
    // "TasksState.loading()", …
    [[nodiscard]] QString toString() const;
};

// The state every task screen reads.
struct TasksFeaturesState {
    std::optional<TaskEntity> selectedTask;
    PagedAsync<TaskEntity> userTasks;
    PagedAsync<TaskEntity> teamTasks;
    PagedAsync<TaskEntity> reporterTasks;
    TasksState taskActions;
    TasksState taskDropdowns;
    TasksState comment;
    TasksState taskSelection;
    // The selected task while it is re-read in view of the user.
    std::optional<qint64> rereadingTaskId;

    // The dropdown lists while they are loaded, else none.
    [[nodiscard]] const DropdownsLists* dropdownsLists() const
    {
        return taskDropdowns.isLoaded() ? taskDropdowns.dropdowns.get() : nullptr;
    }
    [[nodiscard]] const PagedAsync<TaskEntity>& slot(TaskTab tab) const;
    [[nodiscard]] PagedAsync<TaskEntity>& slot(TaskTab tab);

    // A task's equality leaves its edit right out; the state's does not,
    // so a selection that only gains it is still published.
    bool operator==(const TasksFeaturesState& other) const;
    // The shape only: which flows stand where, how many items each list holds.
    [[nodiscard]] QString toString() const;
};

} // namespace zarvo
