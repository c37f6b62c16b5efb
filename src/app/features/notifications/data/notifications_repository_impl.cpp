/*
 * Forwards the repository calls to the data source and turns a thrown RestClientException into a
 * Failure, so callers read those errors from the Result. Any other exception leaves the coroutine
 * and surfaces where its task is awaited.
 */
#include "features/notifications/data/notifications_repository_impl.h"

#include "core/error/rest_client_exception.h"
#include "features/notifications/data/notification_data_source.h"

namespace zarvo {

NotificationsRepositoryImpl::NotificationsRepositoryImpl(std::shared_ptr<NotificationDataSource> source)
    : m_source(std::move(source))
{
}

QCoro::Task<Result<NotificationResponseEntity>> NotificationsRepositoryImpl::getNotifications(PageRequest page)
{
    try {
        // The source's exception is rethrown at the co_await, so awaiting inside the try is what
        // brings it to this catch.
        co_return co_await m_source->getNotifications(std::move(page));
    } catch (const RestClientException& error) {
        co_return Failure::fromException(error);
    }
}

QCoro::Task<Result<Json>> NotificationsRepositoryImpl::markAllAsRead()
{
    try {
        co_return co_await m_source->markAllAsRead();
    } catch (const RestClientException& error) {
        co_return Failure::fromException(error);
    }
}

QCoro::Task<Result<Json>> NotificationsRepositoryImpl::sendResponse(SendNotificationResponseParams params)
{
    try {
        const ApiResponse answer = co_await m_source->sendResponse(std::move(params));
        // Only the message of the answer goes on to the caller; the rest of the ApiResponse ends
        // here.
        co_return answer.message();
    } catch (const RestClientException& error) {
        co_return Failure::fromException(error);
    }
}

QCoro::Task<Result<UserFileRespModel>> NotificationsRepositoryImpl::getUserFile(QString notificationId)
{
    try {
        co_return co_await m_source->getUserFile(std::move(notificationId));
    } catch (const RestClientException& error) {
        co_return Failure::fromException(error);
    }
}

} // namespace zarvo
