/*
 * Names the scopes and kinds and builds the requests that answer a notification or mark it read.
 * An answer starts from the notification's own payload without the session fields, and the entity
 * then lays its part over it: the chosen rows, the option's value or the files. Building a request
 * changes nothing in the entity and sends nothing; the params go out through the repository's
 * sendResponse.
 */
#include "features/notifications/domain/notification_entities.h"

namespace zarvo {

namespace {
// The client adds the session's own tenant and location to every body, and
// only where the body has none: nothing the back-end sent (an echoed
// payload, the name an answer goes under) may fill them in first.
Json withoutSessionFields(Json body)
{
    // Erasing by key needs an object, which both callers pass; a key that is not there is simply
    // passed over.
    body.erase("tenant");
    body.erase("location_id");
    return body;
}

Json echoedPayload(const std::optional<Json>& payload)
{
    // A payload that is absent, or is a list or a plain text, becomes {}, so callers can set
    // members by key.
    return withoutSessionFields(payload && payload->is_object() ? *payload : Json::object());
}
} // namespace

QString nameOf(NotifScope scope)
{
    switch (scope) {
    case NotifScope::all: return QStringLiteral("all");
    case NotifScope::unread: return QStringLiteral("unread");
    case NotifScope::read: return QStringLiteral("read");
    }
    // Reached only by a value outside the enumerators. With no default case the compiler can warn
    // when a new scope has no name.
    return {};
}

std::optional<NotifScope> notifScopeNamed(const QString& name)
{
    // Matching goes through nameOf, so the two directions cannot drift apart. The match is exact:
    // "Unread" finds nothing.
    for (const NotifScope scope : kNotifScopes) {
        if (nameOf(scope) == name) {
            return scope;
        }
    }
    return std::nullopt;
}

Json statusFilterOf(NotifScope scope)
{
    if (scope == NotifScope::all) {
        return Json::object();
    }
    return Json{{"status", nameOf(scope).toStdString()}};
}

QString nameOf(NotificationKind kind)
{
    switch (kind) {
    case NotificationKind::selection: return QStringLiteral("selection");
    case NotificationKind::option: return QStringLiteral("option");
    case NotificationKind::uploadFiles: return QStringLiteral("uploadFiles");
    case NotificationKind::taskAssign: return QStringLiteral("taskAssign");
    case NotificationKind::ticket: return QStringLiteral("ticket");
    case NotificationKind::informative: return QStringLiteral("informative");
    case NotificationKind::inventoryAlert: return QStringLiteral("inventoryAlert");
    case NotificationKind::deliveryOrder: return QStringLiteral("deliveryOrder");
    case NotificationKind::deliverySubOrder: return QStringLiteral("deliverySubOrder");
    }
    return {};
}

void MetadataEntity::markReadAt(const QDateTime& now)
{
    // The zone is dropped after the conversion: 10:15 UTC on a machine at UTC+3 is stored as
    // 13:15:00.000.
    readAt = now.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

SendNotificationResponseParams BaseNotificationEntity::markReadParams() const
{
    return SendNotificationResponseParams{
        .markAsRead = true, .url = {}, .body = Json{{"notification_id", notificationId.toStdString()}}, .files = {}};
}

Json DynamicSelectionNotificationEntity::responseJson() const
{
    Json body = echoedPayload(payload);
    Json response = Json::array();
    for (const NotificationRowEntity& row : responseRows) {
        Json entry = Json::object();
        for (const SelectionDetailEntity& column : selectionDetails) {
            // `response` is optional, so comparing with true skips both a false and an absent
            // mark.
            if (column.response != true) {
                continue;
            }
            const std::string key = column.key.toStdString();
            // A missing cell, or a row whose values are no object, is sent as null. An entry is
            // therefore empty only when no column is marked `response`.
            const auto value = row.values.is_object() ? row.values.find(key) : row.values.end();
            const Json cell = row.values.is_object() && value != row.values.end() ? *value : Json();
            // With 5 in a drop-down column, a checked row sends 5 and an unchecked one 0; other
            // columns keep their value even in an unchecked row.
            entry[key] = column.dropDown && !row.checked ? Json(0) : cell;
        }
        if (!entry.empty()) {
            response.push_back(std::move(entry));
        }
    }
    // Replaces a "response" member the payload may have brought along.
    body["response"] = std::move(response);
    return body;
}

SendNotificationResponseParams DynamicSelectionNotificationEntity::submitParams() const
{
    return SendNotificationResponseParams{.markAsRead = false, .url = url, .body = responseJson(), .files = {}};
}

const OptionDetailEntity* DynamicOptionNotificationEntity::respondedOption() const
{
    if (!optionResp) {
        return nullptr;
    }
    // Wrapped as a JSON text so it compares with text options directly. A recorded "3" matches the
    // option "3" here and the option 3 through its dump; a null option never matches a recorded
    // "null".
    const Json recorded(optionResp->toStdString());
    for (const OptionDetailEntity& option : optionsDetails) {
        // The recorded answer is a text; an option's value may be a number.
        if (option.value == recorded || (!option.value.is_string() && !option.value.is_null() &&
                                         QString::fromStdString(option.value.dump()) == *optionResp)) {
            // Points into optionsDetails, so it holds only until that vector is changed.
            return &option;
        }
    }
    return nullptr;
}

SendNotificationResponseParams DynamicOptionNotificationEntity::toParams(const Json& value) const
{
    Json body = echoedPayload(payload);
    body[actionsKey.toStdString()] = value;
    // Stripped a second time because `actionsKey` may itself be "tenant" or "location_id" and
    // would put the field back.
    return SendNotificationResponseParams{
        .markAsRead = false, .url = url, .body = withoutSessionFields(std::move(body)), .files = {}};
}

SendNotificationResponseParams DynamicUploadFilesNotificationEntity::toParams(const QStringList& paths) const
{
    SendNotificationResponseParams params{.markAsRead = false, .url = url, .body = echoedPayload(payload), .files = {}};
    // Every file goes under the same key: with the field "docs", two paths give two "docs[]"
    // entries.
    const QString field = uploadDetails.fileField + QStringLiteral("[]");
    for (const QString& path : paths) {
        params.files.emplace_back(field, UploadFile{path});
    }
    return params;
}

} // namespace zarvo
