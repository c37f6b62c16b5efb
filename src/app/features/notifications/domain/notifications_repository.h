#pragma once

#include "core/state/page_request.h"
#include "core/use_case/result.h"
#include "features/notifications/domain/notification_entities.h"

#include <qcoro/qcorotask.h>

namespace zarvo {

// The notifications of the signed-in user on the back-end. Transport and
// back-end errors come back as a Failure; an answer that does not decode
// throws (the holders turn it into an internal failure).
class NotificationsRepository {
public:
    virtual ~NotificationsRepository() = default;
    // A page of the list: the page's next-page address (none for the first
    // page) and its filters (the scope's status).
    virtual QCoro::Task<Result<NotificationResponseEntity>> getNotifications(PageRequest page) = 0;
    // The answer's bilingual message.
    virtual QCoro::Task<Result<Json>> markAllAsRead() = 0;
    virtual QCoro::Task<Result<Json>> sendResponse(SendNotificationResponseParams params) = 0;
    virtual QCoro::Task<Result<UserFileRespModel>> getUserFile(QString notificationId) = 0;
};

} // namespace zarvo
