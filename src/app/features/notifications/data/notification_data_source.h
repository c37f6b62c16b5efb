#pragma once

#include "core/helpers/api_response.h"
#include "core/state/page_request.h"
#include "features/notifications/domain/notification_entities.h"

#include <memory>

#include <qcoro/qcorotask.h>

namespace zarvo {

class HttpRestClient;
struct FormData;

// The notification calls over the REST client. Throws the client's
// exceptions, and NotificationDecodeError (or ResponseTypeError) for an
// answer that does not decode.
class NotificationDataSource {
public:
    virtual ~NotificationDataSource() = default;
    // GET the page's next-page address (the list route for a first page)
    // with the page's filters appended to its query, also to a next-page
    // address that has a query of its own.
    virtual QCoro::Task<NotificationResponseEntity> getNotifications(PageRequest page) = 0;
    // POST {"is_informative": true}; the answer's message map.
    virtual QCoro::Task<Json> markAllAsRead() = 0;
    // POST the body to the params' address: JSON, or a multipart form when
    // it carries files.
    virtual QCoro::Task<ApiResponse> sendResponse(SendNotificationResponseParams params) = 0;
    virtual QCoro::Task<UserFileRespModel> getUserFile(QString notificationId) = 0;
};

class NotificationDataSourceImpl final : public NotificationDataSource {
public:
    explicit NotificationDataSourceImpl(std::shared_ptr<HttpRestClient> client);

    QCoro::Task<NotificationResponseEntity> getNotifications(PageRequest page) override;
    QCoro::Task<Json> markAllAsRead() override;
    QCoro::Task<ApiResponse> sendResponse(SendNotificationResponseParams params) override;
    QCoro::Task<UserFileRespModel> getUserFile(QString notificationId) override;

    // The multipart form of an answer: each top-level member of the body as
    // text fields (a list one part per element, an element that is an object
    // or a list named key[index]; an object's members key[member]; null as
    // the empty text), then each file under its key, streamed from its path.
    [[nodiscard]] static std::shared_ptr<FormData> formOf(const SendNotificationResponseParams& params);

private:
    std::shared_ptr<HttpRestClient> m_client;
};

} // namespace zarvo
