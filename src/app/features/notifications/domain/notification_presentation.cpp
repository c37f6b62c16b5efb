/*
 * Turns notification data into what the screens show, without keeping state of its own. Times are
 * parsed leniently and moved to local time, and the day rows of a list are cut from those local
 * dates. Text that cannot be read never fails: it gives no time, no body or an unknown urgency,
 * and the callers fall back from there. The action table combines a notification's kind and data
 * with the session's rights, so a screen needs no rules of its own.
 */
#include "features/notifications/domain/notification_presentation.h"

#include <QRegularExpression>

namespace zarvo {

namespace {
// Tries the ISO forms first, then the spaced one. A text without a zone is taken as local time;
// one with a zone is converted, which may move the day: 2025-03-05T22:30:00Z is 01:30 on 6 March
// at UTC+3.
std::optional<QDateTime> isoTime(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return std::nullopt;
    }
    for (const Qt::DateFormat format : {Qt::ISODateWithMs, Qt::ISODate}) {
        const QDateTime parsed = QDateTime::fromString(trimmed, format);
        if (parsed.isValid()) {
            return parsed.toLocalTime();
        }
    }
    // "2025-03-05 10:15:00", as some answers write it.
    const QDateTime spaced = QDateTime::fromString(trimmed, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return spaced.isValid() ? std::optional(spaced.toLocalTime()) : std::nullopt;
}
} // namespace

std::optional<QDateTime> notificationSentAt(const MetadataEntity& metadata)
{
    // The fallback also covers a `createdAt` that is present but does not parse, not only an empty
    // one.
    if (auto created = isoTime(metadata.createdAt)) {
        return created;
    }
    return isoTime(metadata.updatedAt);
}

std::optional<QString> notificationBody(const QString& message, const QString& title)
{
    const QString body = message.trimmed();
    const QString heading = title.trimmed();
    if (body.isEmpty()) {
        return std::nullopt;
    }
    // The title is compared in lower case but cut from the original text: "Low stock" and "LOW
    // STOCK: 5 left" give "5 left". A message that only repeats its title gives none.
    if (heading.isEmpty() || !body.toLower().startsWith(heading.toLower())) {
        return body;
    }
    // Anchored at the start, so only the run of separators right after the title goes and those
    // inside the text stay. Static, so the pattern is built once.
    static const QRegularExpression separators(QStringLiteral("^[\\s:,\\-\u2013\u2014.]+"));
    QString rest = body.mid(heading.size());
    rest.remove(separators);
    rest = rest.trimmed();
    return rest.isEmpty() ? std::nullopt : std::optional(rest);
}

Urgency urgencyOf(const MetadataEntity& metadata)
{
    // An absent priority becomes an empty text and ends as `unknown`, like any other word not
    // listed.
    const QString priority = metadata.priority.value_or(QString()).toLower();
    if (priority == QLatin1String("low")) {
        return Urgency::low;
    }
    if (priority == QLatin1String("medium")) {
        return Urgency::medium;
    }
    if (priority == QLatin1String("high")) {
        return Urgency::high;
    }
    if (priority == QLatin1String("critical")) {
        return Urgency::critical;
    }
    return Urgency::unknown;
}

BilingualText priorityLabel(const MetadataEntity& metadata)
{
    switch (urgencyOf(metadata)) {
    case Urgency::low: return {QStringLiteral("Low"), QStringLiteral("منخفض")};
    case Urgency::high: return {QStringLiteral("High"), QStringLiteral("مرتفع")};
    // A critical notification reads as such, never as "Medium".
    case Urgency::critical: return {QStringLiteral("Critical"), QStringLiteral("حرج")};
    // Both share the label below, while urgencyOf still tells them apart.
    case Urgency::medium:
    case Urgency::unknown: break;
    }
    return {QStringLiteral("Medium"), QStringLiteral("متوسط")};
}

std::vector<NotificationListRow> withDaySeparators(const std::vector<NotificationPtr>& notifications)
{
    // Sent times are already local, so date() is the day the user saw. The metadata is
    // dereferenced unchecked and must be set.
    return withDaySeparators(notifications, [](const BaseNotificationEntity& notification) -> std::optional<QDate> {
        const std::optional<QDateTime> sent = notificationSentAt(*notification.metadata);
        return sent ? std::optional(sent->date()) : std::nullopt;
    });
}

// Compares each day only with the last one labelled. Notifications of the 5th, 5th, 4th and 5th
// give three day rows and seven rows in all. One without a day leaves `current` alone, so the same
// day is not labelled again after it; at the head of the list it stands under no label.
std::vector<NotificationListRow> withDaySeparators(const std::vector<NotificationPtr>& notifications,
                                                   const std::function<std::optional<QDate>(const BaseNotificationEntity&)>& dayOf)
{
    std::vector<NotificationListRow> rows;
    // Room for one day row per eight notifications and one more, so 16 notifications reserve 19
    // rows; a list with more days just grows.
    rows.reserve(notifications.size() + notifications.size() / 8 + 1);
    std::optional<QDate> current;
    for (const NotificationPtr& notification : notifications) {
        if (const std::optional<QDate> sent = dayOf(*notification)) {
            const QDate day = *sent;
            if (day != current) {
                // A row carries either a day or a notification, never both, so readers must test
                // the pointer before using it. The first known day always gets a row, because an
                // empty `current` equals no date.
                rows.push_back({nullptr, day});
                current = day;
            }
        }
        rows.push_back({notification, std::nullopt});
    }
    return rows;
}

std::optional<NotificationAction> notificationActionFor(const BaseNotificationEntity& notification,
                                                        const NotificationRights& rights)
{
    using Kind = NotificationAction::Kind;
    // The casts below are unchecked and rely on kind() naming the concrete class. A new class that
    // reuses one of these kinds would make them invalid.
    switch (notification.kind()) {
    case NotificationKind::selection:
        // Offered whether or not the notification is read, and whatever the rights.
        return NotificationAction{Kind::selection, {QStringLiteral("select availability"), QStringLiteral("تأكيد الكمية")}, {}};
    case NotificationKind::uploadFiles:
        // Being read changes only the label; the action stays uploadFiles, so the screen must look
        // at the read state itself to tell the two apart.
        return notification.isRead()
                   ? NotificationAction{Kind::uploadFiles, {QStringLiteral("Review Uploaded Files"), QStringLiteral("عرض الملفات")}, {}}
                   : NotificationAction{Kind::uploadFiles, {QStringLiteral("Upload Files"), QStringLiteral("رفع الملفات")}, {}};
    case NotificationKind::ticket: {
        const auto& ticket = static_cast<const DynamicTicketNotificationEntity&>(notification);
        if (!ticket.ticketId || !rights.canAccessTickets) {
            return std::nullopt;
        }
        return NotificationAction{Kind::ticket, {QStringLiteral("Show Ticket"), QStringLiteral("عرض التذكرة")}, ticket.ticketId};
    }
    case NotificationKind::taskAssign: {
        const auto& task = static_cast<const DynamicTaskAssignNotificationEntity&>(notification);
        if (!task.taskId || !rights.canAccessTasks) {
            return std::nullopt;
        }
        return NotificationAction{Kind::task, {QStringLiteral("Show Task"), QStringLiteral("عرض المهمة")}, task.taskId};
    }
    case NotificationKind::deliverySubOrder: {
        const auto& sub = static_cast<const DeliverySubOrderNotificationEntity&>(notification);
        // Unlike a ticket or task, a missing id does not drop the action: the label becomes "Show
        // Orders" and the empty id leads to the delivery page.
        if (sub.isRemoved() || !rights.mayDeliver) {
            return std::nullopt;
        }
        return NotificationAction{Kind::deliverySubOrder,
                                  sub.subOrderId ? BilingualText{QStringLiteral("View Details"), QStringLiteral("عرض التفاصيل")}
                                                 : BilingualText{QStringLiteral("Show Orders"), QStringLiteral("عرض الطلبات")},
                                  sub.subOrderId};
    }
    case NotificationKind::deliveryOrder: {
        const auto& order = static_cast<const DeliveryOrderNotificationEntity&>(notification);
        if (order.isRemoved() || !rights.mayDeliver) {
            return std::nullopt;
        }
        return NotificationAction{Kind::deliveryOrder,
                                  order.orderId ? BilingualText{QStringLiteral("View Details"), QStringLiteral("عرض التفاصيل")}
                                                : BilingualText{QStringLiteral("Show Orders"), QStringLiteral("عرض الطلبات")},
                                  order.orderId};
    }
    // Listed instead of using a default, so the compiler can point out a new kind that has no
    // decision here.
    case NotificationKind::option:
    case NotificationKind::informative:
    case NotificationKind::inventoryAlert: break;
    }
    return std::nullopt;
}

} // namespace zarvo
