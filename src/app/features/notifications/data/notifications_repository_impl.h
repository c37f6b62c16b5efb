#pragma once

#include "features/notifications/domain/notifications_repository.h"

#include <memory>

namespace zarvo {

class NotificationDataSource;

// The REST client's errors become a Failure (the network icon for no
// connection); an answer that does not decode passes through as thrown.
class NotificationsRepositoryImpl final : public NotificationsRepository {
public:
    explicit NotificationsRepositoryImpl(std::shared_ptr<NotificationDataSource> source);

    QCoro::Task<Result<NotificationResponseEntity>> getNotifications(PageRequest page) override;
    QCoro::Task<Result<Json>> markAllAsRead() override;
    QCoro::Task<Result<Json>> sendResponse(SendNotificationResponseParams params) override;
    QCoro::Task<Result<UserFileRespModel>> getUserFile(QString notificationId) override;

private:
    std::shared_ptr<NotificationDataSource> m_source;
};

} // namespace zarvo
