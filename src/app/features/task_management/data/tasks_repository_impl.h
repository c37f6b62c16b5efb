#pragma once

#include "features/task_management/domain/tasks_repository.h"

#include <memory>

namespace zarvo {

class RemoteTasksSource;

// Turns the data source's answers into entities and its errors into
// failures: a REST client error keeps its kind (the network icon when no
// answer came), and an answer that does not decode is an internal failure,
// reported once, so a screen shows its error and offers to try again
// instead of waiting for ever.
class TasksRepositoryImpl final : public TasksRepository {
public:
    explicit TasksRepositoryImpl(std::shared_ptr<RemoteTasksSource> remote);

    QCoro::Task<Result<ShowTaskEntity>> showTask(QString path) override;
    QCoro::Task<Result<Comments>> getComments(CommentsRequest request) override;
    QCoro::Task<Result<TaskDropdownResults>> getTaskDropdowns() override;
    QCoro::Task<Result<UpdateTaskResult>> updateTask(TaskParams params) override;
    QCoro::Task<Result<CommentEntity>> addComment(CommentParams params) override;
    QCoro::Task<Result<TasksResult>> getTeamTasks(PageRequest page) override;
    QCoro::Task<Result<TasksResult>> getReporterTasks(PageRequest page) override;
    QCoro::Task<Result<TasksResult>> getUserTasks(PageRequest page) override;
    QCoro::Task<Result<ApiResponse>> createTaskFromTicket(TaskParams params) override;
    QCoro::Task<Result<TasksResult>> getTicketTasks(qint64 ticketId, PageRequest page) override;

private:
    std::shared_ptr<RemoteTasksSource> m_remote;
};

} // namespace zarvo
