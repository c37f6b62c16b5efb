#pragma once

// The ten task requests, through the shared REST client, each answer
// decoded by the task wire rules (task_wire.h). REST client errors and
// decoding errors are thrown to the repository.

#include "features/task_management/domain/tasks_repository.h"

#include <memory>

#include <qcoro/qcorotask.h>

namespace zarvo {

class HttpRestClient;

class RemoteTasksSource {
public:
    virtual ~RemoteTasksSource() = default;
    virtual QCoro::Task<ShowTaskEntity> showTask(QString path) = 0;
    virtual QCoro::Task<Comments> getComments(CommentsRequest request) = 0;
    virtual QCoro::Task<TaskDropdownResults> getTaskDropdowns() = 0;
    virtual QCoro::Task<UpdateTaskResult> updateTask(TaskParams params) = 0;
    virtual QCoro::Task<CommentEntity> addComment(CommentParams params) = 0;
    virtual QCoro::Task<TasksResult> getTeamTasks(PageRequest page) = 0;
    virtual QCoro::Task<TasksResult> getReporterTasks(PageRequest page) = 0;
    virtual QCoro::Task<TasksResult> getUserTasks(PageRequest page) = 0;
    virtual QCoro::Task<ApiResponse> createTaskFromTicket(TaskParams params) = 0;
    virtual QCoro::Task<TasksResult> getTicketTasks(qint64 ticketId, PageRequest page) = 0;
};

class RemoteTasksSourceImpl final : public RemoteTasksSource {
public:
    explicit RemoteTasksSourceImpl(std::shared_ptr<HttpRestClient> client);

    QCoro::Task<ShowTaskEntity> showTask(QString path) override;
    QCoro::Task<Comments> getComments(CommentsRequest request) override;
    QCoro::Task<TaskDropdownResults> getTaskDropdowns() override;
    QCoro::Task<UpdateTaskResult> updateTask(TaskParams params) override;
    QCoro::Task<CommentEntity> addComment(CommentParams params) override;
    QCoro::Task<TasksResult> getTeamTasks(PageRequest page) override;
    QCoro::Task<TasksResult> getReporterTasks(PageRequest page) override;
    QCoro::Task<TasksResult> getUserTasks(PageRequest page) override;
    QCoro::Task<ApiResponse> createTaskFromTicket(TaskParams params) override;
    // "/<ticket id>/tasks" under the ticket tasks route, the cursor as a
    // query value.
    QCoro::Task<TasksResult> getTicketTasks(qint64 ticketId, PageRequest page) override;

    // The query of a list request, in the order the back-end reads it: for
    // the reported list "is_reporter" first, then the cursor, the filters
    // and the page size when the request names one.
    [[nodiscard]] static Json listQuery(const PageRequest& page, bool reporter);

private:
    QCoro::Task<TasksResult> list(QString route, PageRequest page, bool reporter);

    std::shared_ptr<HttpRestClient> m_client;
};

} // namespace zarvo
