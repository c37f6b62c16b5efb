#pragma once

// Notifications as the back-end sends them, chosen by their exact "type",
// read under the wire rules of core/sync/dtos/wire_decoding.h (a missing key
// and null are the same, scalars are read leniently) and turned into the
// domain's entities. A required key that is absent, or a value that does
// not convert, throws NotificationDecodeError naming the model and the key;
// one bad notification fails its whole page.
//
// Some kinds come in several shapes; a hook rewrites the raw object first:
//  - a type nobody knows gets "" for a missing id, an empty message and an
//    empty creation and update time (so it decodes, to be dropped);
//  - a delivery kind takes its id from "order_id" / "sub_order_id", else
//    from the nested "order" / "sub_order", read as an integer (a numeric
//    text too); a removal ("opt": "delete") carries none;
//  - a task takes "task"'s id over "task_id", a numeric text read as one;
//  - a ticket likewise, but only an integer counts ("42" gives none).

#include "core/helpers/json.h"
#include "core/sync/dtos/wire_decoding.h"
#include "features/notifications/domain/notification_entities.h"

#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace zarvo::notification_wire {

class NotificationDecodeError : public wire::WireDecodeException {
public:
    using wire::WireDecodeException::WireDecodeException;
};

struct Metadata {
    std::optional<QDateTime> timestamp;
    std::optional<QString> priority;
    QString createdAt;
    QString updatedAt;
    std::optional<QString> readAt;
    static Metadata fromMap(const Json& map);
};

struct SelectionDetail {
    bool dropDown = false;
    QString type;
    QString key;
    Json display;
    std::optional<bool> response;
    static SelectionDetail fromMap(const Json& map);
};

struct OptionsDetails {
    QString color;
    Json display;
    Json value;
    static OptionsDetails fromMap(const Json& map);
};

struct UploadDetailsModel {
    QStringList acceptedFileTypes;
    qint64 maxFileSize = 0;
    QString fileField;
    static UploadDetailsModel fromMap(const Json& map);
};

// The fields every kind has; each kind adds its own.
struct BaseNotification {
    virtual ~BaseNotification() = default;
    QString id;
    QString type;
    std::optional<QString> version;
    std::optional<Json> title;
    Json message;
    Metadata metadata;
    // None for a kind the centre does not show.
    [[nodiscard]] virtual NotificationPtr toEntity() const = 0;

protected:
    void fillBase(BaseNotificationEntity& entity) const;
};

// Decodes one notification by its "type" (the kind is never revisited: a
// known type that lacks a field fails, it is not read as unknown).
[[nodiscard]] std::unique_ptr<BaseNotification> notificationFromMap(const Json& map);
// The entity of one notification object; none for a kind the centre does
// not show. Throws as notificationFromMap.
[[nodiscard]] NotificationPtr notificationEntityFromMap(const Json& map);

// The hooks, exposed for their own checks.
[[nodiscard]] Json unknownNotificationHook(const Json& map);
[[nodiscard]] Json deliveryNotifHook(const Json& map, const char* idKey, const char* objectKey);
[[nodiscard]] Json taskNotifHook(const Json& map);
[[nodiscard]] Json ticketNotifHook(const Json& map);

// The list route's whole answer ("notifications" page, "unread_count"),
// converted: the page's shown kinds in order, its next-page address, the count.
[[nodiscard]] NotificationResponseEntity notificationResponseFromMap(const Json& map);
// {"user_files_response": [{"file_name", "url"}, …]}
[[nodiscard]] UserFileRespModel userFileRespFromMap(const Json& map);

} // namespace zarvo::notification_wire
