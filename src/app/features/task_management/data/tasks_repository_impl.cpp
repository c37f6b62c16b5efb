/*
 * Passes each task request on to the remote source and turns what comes back, a value or an
 * expected exception, into a Result. The methods share one path: the source returns a task,
 * guarded awaits it, and the caller receives the entity or a Failure. Creating a task from a
 * ticket adds one more catch around that path.
 */
#include "features/task_management/data/tasks_repository_impl.h"

#include "core/error/rest_client_exception.h"
#include "core/networking/http_delegate.h"

#include <stdexcept>
#include "features/task_management/data/remote_tasks_source.h"
#include "features/task_management/data/task_wire.h"

namespace zarvo {

namespace {

// Takes the task by value, so the coroutine frame owns it until the answer arrives. The exceptions
// surface at the co_await, which is why the try surrounds it; a type not caught below travels on
// to whoever awaits the result.
template <class T>
QCoro::Task<Result<T>> guarded(QCoro::Task<T> call)
{
    try {
        co_return co_await std::move(call);
    } catch (const RestClientException& exception) {
        co_return Failure::fromException(exception);
    } catch (const wire::WireDecodeException&) {
        co_return Failure::unexpected(std::current_exception());
    } catch (const ResponseTypeError&) {
        co_return Failure::unexpected(std::current_exception());
    }
}

} // namespace

TasksRepositoryImpl::TasksRepositoryImpl(std::shared_ptr<RemoteTasksSource> remote) : m_remote(std::move(remote)) {}

QCoro::Task<Result<ShowTaskEntity>> TasksRepositoryImpl::showTask(QString path)
{
    return guarded(m_remote->showTask(std::move(path)));
}

QCoro::Task<Result<Comments>> TasksRepositoryImpl::getComments(CommentsRequest request)
{
    return guarded(m_remote->getComments(std::move(request)));
}

QCoro::Task<Result<TaskDropdownResults>> TasksRepositoryImpl::getTaskDropdowns()
{
    return guarded(m_remote->getTaskDropdowns());
}

QCoro::Task<Result<UpdateTaskResult>> TasksRepositoryImpl::updateTask(TaskParams params)
{
    return guarded(m_remote->updateTask(std::move(params)));
}

QCoro::Task<Result<CommentEntity>> TasksRepositoryImpl::addComment(CommentParams params)
{
    return guarded(m_remote->addComment(std::move(params)));
}

QCoro::Task<Result<TasksResult>> TasksRepositoryImpl::getTeamTasks(PageRequest page)
{
    return guarded(m_remote->getTeamTasks(std::move(page)));
}

QCoro::Task<Result<TasksResult>> TasksRepositoryImpl::getReporterTasks(PageRequest page)
{
    return guarded(m_remote->getReporterTasks(std::move(page)));
}

QCoro::Task<Result<TasksResult>> TasksRepositoryImpl::getUserTasks(PageRequest page)
{
    return guarded(m_remote->getUserTasks(std::move(page)));
}

QCoro::Task<Result<ApiResponse>> TasksRepositoryImpl::createTaskFromTicket(TaskParams params)
{
    // Unlike its neighbours this method is itself a coroutine: std::invalid_argument passes
    // through guarded and surfaces only when guarded's task is awaited, so a try around a plain
    // return would miss it.
    try {
        co_return co_await guarded(m_remote->createTaskFromTicket(std::move(params)));
    } catch (const std::invalid_argument&) {
        // An envelope without its message map.
        co_return Failure::unexpected(std::current_exception());
    }
}

QCoro::Task<Result<TasksResult>> TasksRepositoryImpl::getTicketTasks(qint64 ticketId, PageRequest page)
{
    return guarded(m_remote->getTicketTasks(ticketId, std::move(page)));
}

} // namespace zarvo
