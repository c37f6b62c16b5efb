#pragma once

// The back-end's side of task management and the use cases the tasks
// holder reaches it through. Every call is one request; each answers a
// Failure or the value.

#include "core/helpers/api_response.h"
#include "core/state/page_request.h"
#include "core/use_case/result.h"
#include "features/task_management/domain/entities/task_entity.h"

#include <memory>
#include <stdexcept>

#include <qcoro/qcorotask.h>

namespace zarvo {

// One page of a task's comments: the first (no cursor) or the one after
// `cursor`.
struct CommentsRequest {
    qint64 taskId = 0;
    std::optional<QString> cursor;

    bool operator==(const CommentsRequest&) const = default;
};

// The list requests take a PageRequest: its cursor, its page size when set
// (the landing's short list) and its filters (TaskQuery::params), each
// value percent-encoded into the query.
class TasksRepository {
public:
    virtual ~TasksRepository() = default;
    // `path` is "/" and the task's id.
    virtual QCoro::Task<Result<ShowTaskEntity>> showTask(QString path) = 0;
    virtual QCoro::Task<Result<Comments>> getComments(CommentsRequest request) = 0;
    virtual QCoro::Task<Result<TaskDropdownResults>> getTaskDropdowns() = 0;
    virtual QCoro::Task<Result<UpdateTaskResult>> updateTask(TaskParams params) = 0;
    virtual QCoro::Task<Result<CommentEntity>> addComment(CommentParams params) = 0;
    virtual QCoro::Task<Result<TasksResult>> getTeamTasks(PageRequest page) = 0;
    virtual QCoro::Task<Result<TasksResult>> getReporterTasks(PageRequest page) = 0;
    virtual QCoro::Task<Result<TasksResult>> getUserTasks(PageRequest page) = 0;
    // A new task of the ticket `params.ticketId` names; the back-end's
    // envelope (its message) on success.
    virtual QCoro::Task<Result<ApiResponse>> createTaskFromTicket(TaskParams params) = 0;
    // A page of the tasks of ticket `ticketId`: the first (no cursor) or the
    // one after `page.cursor`. A repository that serves only the task lists
    // (a gallery's, a benchmark's) answers an internal failure.
    virtual QCoro::Task<Result<TasksResult>> getTicketTasks(qint64 ticketId, PageRequest page)
    {
        (void)ticketId;
        (void)page;
        co_return Failure::unexpected(std::make_exception_ptr(std::logic_error("this repository lists no ticket's tasks")));
    }
};

// Each use case forwards its parameter to the repository operation of its
// name and answers what it answers.
#define ZARVO_TASKS_USE_CASE(Name, Result_, Param, operation)                                                       \
    class Name {                                                                                                    \
    public:                                                                                                         \
        explicit Name(std::shared_ptr<TasksRepository> repository) : m_repository(std::move(repository)) {}        \
        QCoro::Task<Result<Result_>> operator()(Param param) const { return m_repository->operation(std::move(param)); } \
                                                                                                                    \
    private:                                                                                                        \
        std::shared_ptr<TasksRepository> m_repository;                                                              \
    }

ZARVO_TASKS_USE_CASE(ShowTaskUsecase, ShowTaskEntity, QString, showTask);
ZARVO_TASKS_USE_CASE(FetchCommentUseCase, Comments, CommentsRequest, getComments);
ZARVO_TASKS_USE_CASE(UpdateTaskUsecase, UpdateTaskResult, TaskParams, updateTask);
ZARVO_TASKS_USE_CASE(AddCommentUsecase, CommentEntity, CommentParams, addComment);
ZARVO_TASKS_USE_CASE(TeamTasksUsecase, TasksResult, PageRequest, getTeamTasks);
ZARVO_TASKS_USE_CASE(ReporterTasksUsecase, TasksResult, PageRequest, getReporterTasks);
ZARVO_TASKS_USE_CASE(UserTasksUsecase, TasksResult, PageRequest, getUserTasks);

#undef ZARVO_TASKS_USE_CASE

class TaskDropdownsUsecase {
public:
    explicit TaskDropdownsUsecase(std::shared_ptr<TasksRepository> repository) : m_repository(std::move(repository)) {}
    QCoro::Task<Result<TaskDropdownResults>> operator()() const { return m_repository->getTaskDropdowns(); }

private:
    std::shared_ptr<TasksRepository> m_repository;
};

} // namespace zarvo
