#pragma once

// How a notification reads in a list and a detail pane, as values the
// screens paint: its sent time, its body without the repeated title, its
// priority, the day rows between notifications, and the one action table
// of the kinds (the pane's button and the tile's link footer).

#include "core/error/bilingual_text.h"
#include "features/notifications/domain/notification_entities.h"

#include <QDate>
#include <QDateTime>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

namespace zarvo {

// `createdAt`, else `updatedAt`, read as ISO 8601 and turned to local time.
[[nodiscard]] std::optional<QDateTime> notificationSentAt(const MetadataEntity& metadata);

// The message without a leading copy of the title (and the separators after
// it); none when nothing is left or the message is empty.
[[nodiscard]] std::optional<QString> notificationBody(const QString& message, const QString& title);

enum class Urgency { low, medium, high, critical, unknown };
// The priority, in any letter case; `unknown` for another text or none.
[[nodiscard]] Urgency urgencyOf(const MetadataEntity& metadata);
// "Low", "Medium", "High", "Critical"; "Medium" for an unknown priority.
[[nodiscard]] BilingualText priorityLabel(const MetadataEntity& metadata);

// A list's rows: a day label before each run of notifications sent that
// day (in list order, so a day may head more than one run); a notification
// without a sent time joins the run before it.
struct NotificationListRow {
    NotificationPtr notification;
    std::optional<QDate> day;
};
[[nodiscard]] std::vector<NotificationListRow> withDaySeparators(const std::vector<NotificationPtr>& notifications);
// The same with each notification's local day as `dayOf` tells it (a list
// that keeps the days it has read).
[[nodiscard]] std::vector<NotificationListRow>
withDaySeparators(const std::vector<NotificationPtr>& notifications,
                  const std::function<std::optional<QDate>(const BaseNotificationEntity&)>& dayOf);

// What the session allows the actions to open.
struct NotificationRights {
    bool canAccessTickets = false;
    bool canAccessTasks = false;
    bool mayDeliver = false;
};

struct NotificationAction {
    enum class Kind { selection, uploadFiles, ticket, task, deliveryOrder, deliverySubOrder };
    Kind kind = Kind::selection;
    BilingualText label;
    // The ticket, task, order or sub-order to open; none opens the delivery page.
    std::optional<qint64> targetId;
};
// The kind's action, or none (options notifications answer in place, and
// informative and inventory ones have none). A ticket or task needs its id
// and the right to open tickets or tasks; a delivery kind the right to
// deliver, and not a removal.
[[nodiscard]] std::optional<NotificationAction> notificationActionFor(const BaseNotificationEntity& notification,
                                                                      const NotificationRights& rights);

} // namespace zarvo
