#pragma once

// What a notification is once it has been read from the back-end: one entity
// per kind the centre shows, the list scopes and the request of an answer.
// Entities are shared by pointer and compared by identity: every list that
// holds a notification holds the same object, so marking it read (its
// metadata's `readAt`) shows in each of them at their next rebuild.

#include "core/error/bilingual_text.h"
#include "core/helpers/json.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace zarvo {

// The scope of a notification list, in this order.
enum class NotifScope { all, unread, read };
inline constexpr NotifScope kNotifScopes[] = {NotifScope::all, NotifScope::unread, NotifScope::read};
// "all", "unread", "read".
[[nodiscard]] QString nameOf(NotifScope scope);
[[nodiscard]] std::optional<NotifScope> notifScopeNamed(const QString& name);
// The list filter the back-end reads: {"status": "unread"} or {"status": "read"}; none for `all`.
[[nodiscard]] Json statusFilterOf(NotifScope scope);

struct MetadataEntity {
    std::optional<QString> priority;
    // Absent while the notification is unread.
    std::optional<QString> readAt;
    QString createdAt;
    QString updatedAt;

    [[nodiscard]] bool isRead() const { return readAt.has_value(); }
    // Marks it read at `now`, written as local ISO 8601 time without a zone.
    void markReadAt(const QDateTime& now);
};

// A file an answer uploads, read from its path when the answer is sent.
struct UploadFile {
    QString path;
    bool operator==(const UploadFile&) const = default;
};

// One answer or mark-read call: where it is posted and its body. `files`
// go under their keys beside the body's members; with any file the call is a
// multipart form. A mark-read call goes to the back-end's mark-as-read route
// (the data layer knows its path), an answer to the address the notification
// named.
struct SendNotificationResponseParams {
    bool markAsRead = false;
    QString url;
    Json body = Json::object();
    std::vector<std::pair<QString, UploadFile>> files;
    bool operator==(const SendNotificationResponseParams&) const = default;
};

enum class NotificationKind {
    selection,
    option,
    uploadFiles,
    taskAssign,
    ticket,
    informative,
    inventoryAlert,
    deliveryOrder,
    deliverySubOrder,
};
// "selection", "option", … (for the logs).
[[nodiscard]] QString nameOf(NotificationKind kind);

class BaseNotificationEntity {
public:
    virtual ~BaseNotificationEntity() = default;
    [[nodiscard]] virtual NotificationKind kind() const = 0;

    QString notificationId;
    // Always a language map; {"en": "", "ar": ""} when the notification had no title.
    Json title = Json::object();
    Json message = Json::object();
    std::shared_ptr<MetadataEntity> metadata = std::make_shared<MetadataEntity>();

    [[nodiscard]] bool isRead() const { return metadata && metadata->isRead(); }
    // The call that marks this one notification read.
    [[nodiscard]] SendNotificationResponseParams markReadParams() const;
};
using NotificationPtr = std::shared_ptr<BaseNotificationEntity>;

struct SelectionDetailEntity {
    bool dropDown = false;
    QString key;
    Json display = Json::object();
    std::optional<bool> response;
};

struct NotificationRowEntity {
    Json values = Json::object();
    bool checked = true;
    // The same values in a row of its own, checked.
    [[nodiscard]] NotificationRowEntity clone() const { return NotificationRowEntity{values, true}; }
};

struct OptionDetailEntity {
    Json display = Json::object();
    QString color;
    Json value;
};

struct UploadDetails {
    QStringList acceptedFileTypes;
    // Kilobytes.
    qint64 maxFileSize = 0;
    QString fileField;
};

class DynamicSelectionNotificationEntity final : public BaseNotificationEntity {
public:
    NotificationKind kind() const override { return NotificationKind::selection; }
    QString key;
    std::vector<SelectionDetailEntity> selectionDetails;
    std::vector<NotificationRowEntity> rows;
    // The working copy the answer is built from.
    std::vector<NotificationRowEntity> responseRows;
    std::optional<Json> payload;
    QString url;

    // The payload's members (never its "tenant" or "location_id") and
    // "response": per row of responseRows, the columns marked `response`
    // (a drop-down column's value when the row is checked, else 0), empty
    // objects left out.
    [[nodiscard]] Json responseJson() const;
    [[nodiscard]] SendNotificationResponseParams submitParams() const;
};

class DynamicOptionNotificationEntity final : public BaseNotificationEntity {
public:
    NotificationKind kind() const override { return NotificationKind::option; }
    std::vector<OptionDetailEntity> optionsDetails;
    std::optional<Json> payload;
    QString url;
    QString actionsKey;
    QString key;
    std::optional<QString> optionResp;

    // The first option whose value is the recorded answer.
    [[nodiscard]] const OptionDetailEntity* respondedOption() const;
    // The payload with `actionsKey` set to `value`.
    [[nodiscard]] SendNotificationResponseParams toParams(const Json& value) const;
};

class DynamicUploadFilesNotificationEntity final : public BaseNotificationEntity {
public:
    NotificationKind kind() const override { return NotificationKind::uploadFiles; }
    UploadDetails uploadDetails;
    std::optional<Json> payload;
    QString url;

    // The payload with one file per path under the field name followed by "[]".
    [[nodiscard]] SendNotificationResponseParams toParams(const QStringList& paths) const;
};

class DynamicTaskAssignNotificationEntity final : public BaseNotificationEntity {
public:
    NotificationKind kind() const override { return NotificationKind::taskAssign; }
    std::optional<qint64> taskId;
};

class DynamicTicketNotificationEntity final : public BaseNotificationEntity {
public:
    NotificationKind kind() const override { return NotificationKind::ticket; }
    std::optional<qint64> ticketId;
};

class DynamicInformativeNotificationEntity final : public BaseNotificationEntity {
public:
    NotificationKind kind() const override { return NotificationKind::informative; }
};

class InventoryAlertNotificationEntity final : public BaseNotificationEntity {
public:
    NotificationKind kind() const override { return NotificationKind::inventoryAlert; }
};

class DeliveryOrderNotificationEntity final : public BaseNotificationEntity {
public:
    NotificationKind kind() const override { return NotificationKind::deliveryOrder; }
    std::optional<qint64> orderId;
    std::optional<QString> opt;
    [[nodiscard]] bool isRemoved() const { return opt == QLatin1String("delete"); }
};

class DeliverySubOrderNotificationEntity final : public BaseNotificationEntity {
public:
    NotificationKind kind() const override { return NotificationKind::deliverySubOrder; }
    std::optional<qint64> subOrderId;
    std::optional<QString> opt;
    [[nodiscard]] bool isRemoved() const { return opt == QLatin1String("delete"); }
};

// One page of the list: the notifications of the shown kinds, in order.
struct NotificationsListEntity {
    std::vector<NotificationPtr> notifications;
    std::optional<QString> nextPageUrl;
};

struct NotificationResponseEntity {
    NotificationsListEntity notifications;
    // The back-end's count of the user's unread notifications.
    int unreadCount = 0;
};

// A file already uploaded for a notification.
struct FileModel {
    QString fileName;
    QString url;
    bool operator==(const FileModel&) const = default;
};

struct UserFileRespModel {
    std::optional<std::vector<FileModel>> userUploadedFiles;
    bool operator==(const UserFileRespModel&) const = default;
};

} // namespace zarvo
