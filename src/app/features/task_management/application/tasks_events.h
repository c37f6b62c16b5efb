#pragma once

#include "core/helpers/json.h"
#include "features/task_management/domain/entities/task_entity.h"

#include <memory>
#include <optional>
#include <variant>

namespace zarvo {

class EditCompletion;

namespace TasksEvents {

struct InitialEvent {};

// A page of a tab: the first (with `query`, the filter to load it with) or
// the next one (the query the tab's first page stored).
struct GetUserTasks {
    std::optional<TaskQuery> query;
    bool isNextPage = false;
    bool emitLoading = true;
    // The user asked for it: the re-reading of the selected task is shown.
    bool reload = false;
    // After a first page, the selected task is read again.
    bool reread = false;
};
struct GetTeamTasks {
    std::optional<TaskQuery> query;
    bool isNextPage = false;
    bool reload = false;
    bool reread = false;
};
struct GetReporterTasks {
    std::optional<TaskQuery> query;
    bool isNextPage = false;
    bool reload = false;
    bool reread = false;
};
struct RevalidateSelected {
    bool visible = false;
};
struct UpdateTaskList {};
struct SelectTask {
    TaskEntity task;
    bool fromDeepLink = false;
    bool emitFetch = false;
};
struct SelectTaskById {
    qint64 taskId = 0;
};
struct UnSelectTask {
    bool emitFetch = false;
};
struct SelectedSection {
    TaskTab selectedSection = TaskTab::assigned;
};
struct UpdateFilter {
    TaskFilter filter;
    bool isLeader = false;
    bool isReporter = false;
};
// Sent through editAndWait, which waits on `done`.
struct EditTask {
    TaskParams params;
    QString keyToChange;
    std::shared_ptr<EditCompletion> done;
};
struct GetDropdownValues {};
struct GetComments {};
// A new comment, or a message whose sending failed, sent again.
struct AddComment {
    std::variant<CommentParams, LocalMessagePtr> params;
};
struct UpdateLocaleMsg {
    LocalMessagePtr localeMessage;
    bool isDelete = false;
};
struct ReceiveComment {
    std::optional<qint64> taskId;
    std::optional<qint64> commentId;
    std::optional<CommentEntity> comment;
    QString opt;
    std::optional<Json> message;
};
struct TaskInsert {
    std::optional<qint64> taskId;
    TaskEntity task;
    std::optional<Json> message;
};
struct TaskUpdate {
    std::optional<qint64> taskId;
    TaskEntity task;
    std::optional<Json> message;
    std::optional<QString> relatedTo;
};
struct TaskDelete {
    std::optional<qint64> taskId;
    std::optional<Json> message;
    std::optional<QString> relatedTo;
};

} // namespace TasksEvents

using TasksEvent =
    std::variant<TasksEvents::InitialEvent, TasksEvents::GetUserTasks, TasksEvents::GetTeamTasks,
                 TasksEvents::GetReporterTasks, TasksEvents::RevalidateSelected, TasksEvents::UpdateTaskList,
                 TasksEvents::SelectTask, TasksEvents::SelectTaskById, TasksEvents::UnSelectTask,
                 TasksEvents::SelectedSection, TasksEvents::UpdateFilter, TasksEvents::EditTask,
                 TasksEvents::GetDropdownValues, TasksEvents::GetComments, TasksEvents::AddComment,
                 TasksEvents::UpdateLocaleMsg, TasksEvents::ReceiveComment, TasksEvents::TaskInsert,
                 TasksEvents::TaskUpdate, TasksEvents::TaskDelete>;

} // namespace zarvo
