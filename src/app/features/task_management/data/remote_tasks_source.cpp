/*
 * Builds the route, query or body of each task request and awaits the shared client through
 * HttpDelegate, naming the task_wire reader or ApiResponse::fromJson that decodes the answer. The
 * three paged lists go through list() and listQuery(); the other requests assemble their own.
 * Nothing is caught here, so a failure surfaces where the returned task is awaited. The client is
 * passed on by reference, so this object must outlive its running requests unless another owner
 * keeps the client alive.
 */
#include "features/task_management/data/remote_tasks_source.h"

#include "core/networking/api_routes.h"
#include "core/networking/http_delegate.h"
#include "features/task_management/data/task_wire.h"

namespace zarvo {

RemoteTasksSourceImpl::RemoteTasksSourceImpl(std::shared_ptr<HttpRestClient> client) : m_client(std::move(client)) {}

// Later keys replace earlier ones: a filter named "cursor" wins over the page's cursor, and the
// page size wins over a "per_page" filter. With reporter set, cursor "abc", filter status "open"
// and page size 20, the query holds is_reporter "true", cursor "abc", status "open" and per_page
// 20.
Json RemoteTasksSourceImpl::listQuery(const PageRequest& page, bool reporter)
{
    Json query = Json::object();
    if (reporter) {
        query["is_reporter"] = "true";
    }
    if (page.cursor) {
        query["cursor"] = page.cursor->toStdString();
    }
    // Filters of another JSON type are ignored; items() on an array would turn its indexes into
    // query keys.
    if (page.filters.is_object()) {
        for (const auto& [key, value] : page.filters.items()) {
            query[key] = value;
        }
    }
    if (page.perPage) {
        query["per_page"] = *page.perPage;
    }
    return query;
}

QCoro::Task<TasksResult> RemoteTasksSourceImpl::list(QString route, PageRequest page, bool reporter)
{
    HttpDelegate::GetRequestOptions options;
    const Json query = listQuery(page, reporter);
    // An empty query leaves the options at their default.
    if (!query.empty()) {
        options.queryParams = query;
    }
    co_return co_await HttpDelegate::getRequest<TasksResult>(std::move(route), &task_wire::tasksResponseFromMap,
                                                             *m_client, std::move(options));
}

QCoro::Task<ShowTaskEntity> RemoteTasksSourceImpl::showTask(QString path)
{
    // The path is appended as it stands, with no separator added, unlike the numeric ids in
    // getComments() and getTicketTasks().
    co_return co_await HttpDelegate::getRequest<ShowTaskEntity>(ApiRoutes::tasks_show() + path,
                                                                &task_wire::showTaskResponseFromMap, *m_client);
}

QCoro::Task<Comments> RemoteTasksSourceImpl::getComments(CommentsRequest request)
{
    HttpDelegate::GetRequestOptions options;
    if (request.cursor) {
        options.queryParams = Json{{"cursor", request.cursor->toStdString()}};
    }
    // Task 42 gives the comments route followed by "/42/comments".
    const QString path = ApiRoutes::tasks_list_comments() + u'/' + QString::number(request.taskId)
        + QStringLiteral("/comments");
    // The lambda leaves the reader's path argument at its default; a plain function pointer would
    // still demand both arguments.
    co_return co_await HttpDelegate::getRequest<Comments>(
        path, [](const Json& body) { return task_wire::commentsFromValue(body); }, *m_client, std::move(options));
}

QCoro::Task<TaskDropdownResults> RemoteTasksSourceImpl::getTaskDropdowns()
{
    co_return co_await HttpDelegate::getRequest<TaskDropdownResults>(ApiRoutes::tasks_info(),
                                                                     &task_wire::dropdownResponseFromMap, *m_client);
}

QCoro::Task<UpdateTaskResult> RemoteTasksSourceImpl::updateTask(TaskParams params)
{
    co_return co_await HttpDelegate::putRequest<UpdateTaskResult>(ApiRoutes::tasks_update() + params.urlPath(),
                                                                  params.toJson(), &task_wire::updateTaskResponseFromMap,
                                                                  *m_client);
}

QCoro::Task<CommentEntity> RemoteTasksSourceImpl::addComment(CommentParams params)
{
    HttpDelegate::PostRequestOptions options;
    options.body = params.toJson();
    co_return co_await HttpDelegate::postRequest<CommentEntity>(
        ApiRoutes::tasks_add_comment() + params.urlPath(), [](const Json& body) { return task_wire::commentFromMap(body); },
        *m_client, std::move(options));
}

QCoro::Task<TasksResult> RemoteTasksSourceImpl::getTeamTasks(PageRequest page)
{
    // No coroutine of its own: the page moves into list()'s parameter, which lives as long as that
    // request.
    return list(ApiRoutes::tasks_team_list(), std::move(page), false);
}

QCoro::Task<TasksResult> RemoteTasksSourceImpl::getReporterTasks(PageRequest page)
{
    // True adds "is_reporter" to the query, which the team and user lists leave out.
    return list(ApiRoutes::tasks_reporter_list(), std::move(page), true);
}

QCoro::Task<TasksResult> RemoteTasksSourceImpl::getUserTasks(PageRequest page)
{
    return list(ApiRoutes::tasks_user_list(), std::move(page), false);
}

QCoro::Task<ApiResponse> RemoteTasksSourceImpl::createTaskFromTicket(TaskParams params)
{
    HttpDelegate::PostRequestOptions options;
    // The ticket form has its own body and path builders; keep the two together, since
    // updateTask() uses a different pair.
    options.body = params.taskTicToJson();
    co_return co_await HttpDelegate::postRequest<ApiResponse>(
        ApiRoutes::tickets_tasks() + params.urlTicketPath(), [](const Json& body) { return ApiResponse::fromJson(body); },
        *m_client, std::move(options));
}

// Of the page only the cursor is sent; its filters and page size are not. Ticket 7 gives the route
// followed by "/7/tasks".
QCoro::Task<TasksResult> RemoteTasksSourceImpl::getTicketTasks(qint64 ticketId, PageRequest page)
{
    HttpDelegate::GetRequestOptions options;
    if (page.cursor) {
        options.queryParams = Json{{"cursor", page.cursor->toStdString()}};
    }
    const QString path = ApiRoutes::tickets_tasks() + u'/' + QString::number(ticketId) + QStringLiteral("/tasks");
    co_return co_await HttpDelegate::getRequest<TasksResult>(path, &task_wire::tasksResponseFromMap, *m_client,
                                                             std::move(options));
}

} // namespace zarvo
