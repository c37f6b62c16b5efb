// How a notification reads: its body without the repeated title, its sent
// time, its priority, the day rows of a list, and the action of each kind
// under the session's rights.

#include "features/notifications/data/notification_models.h"
#include "features/notifications/domain/notification_presentation.h"

#include <gtest/gtest.h>

namespace zarvo {
namespace {

TEST(NotificationsPresentation, TheBodyDropsALeadingCopyOfTheTitle)
{
    // Each row gives a message, its title and the body expected, where nullopt means nothing is
    // left to show. The match ignores case, and the separator after the title goes with it: "LOW
    // STOCK — dates" under "low stock" leaves "dates". A message that is only the title, with or
    // without a full stop and spaces, leaves no body. An empty title strips nothing.
    const std::vector<std::tuple<const char*, const char*, std::optional<const char*>>> rows = {
        {"Low stock: Dates box is low", "Low stock", "Dates box is low"},
        {"LOW STOCK \u2014 dates", "low stock", "dates"},
        {"Low stock", "LOW STOCK", std::nullopt},
        {"  Low stock. ", "Low stock", std::nullopt},
        {"Dates box is low", "Low stock", "Dates box is low"},
        {"Dates box", "", "Dates box"},
        {"   ", "Low stock", std::nullopt},
    };
    for (const auto& [message, title, body] : rows) {
        const std::optional<QString> got = notificationBody(QString::fromUtf8(message), QString::fromUtf8(title));
        EXPECT_EQ(got, body ? std::optional(QString::fromUtf8(*body)) : std::nullopt) << message;
    }
}

TEST(NotificationsPresentation, TheSentTimeIsTheCreationElseTheUpdate)
{
    // The creation text is present but cannot be read as a time, so the update has to stand in for
    // it.
    MetadataEntity metadata{std::nullopt, std::nullopt, QStringLiteral("not a time"),
                            QStringLiteral("2025-03-05T10:15:00Z")};
    ASSERT_TRUE(notificationSentAt(metadata).has_value());
    EXPECT_EQ(notificationSentAt(metadata)->toUTC(), QDateTime(QDate(2025, 3, 5), QTime(10, 15), Qt::UTC));
    // Now both texts can be read, and the creation wins although the update is a day later: the
    // answer is the 4th, not the 5th. The fraction of a second must not stop it from parsing.
    metadata.createdAt = QStringLiteral("2025-03-04T08:00:00.250Z");
    EXPECT_EQ(notificationSentAt(metadata)->toUTC().date(), QDate(2025, 3, 4));
    // The result is in local time, which is why the other checks convert to UTC first: they then
    // pass in whatever zone the test machine runs.
    EXPECT_EQ(notificationSentAt(metadata)->timeSpec(), Qt::LocalTime);
    metadata = MetadataEntity{};
    EXPECT_FALSE(notificationSentAt(metadata).has_value());
}

TEST(NotificationsPresentation, PrioritiesReadInAnyCaseAndCriticalIsNotMedium)
{
    // "urgent" is no known priority, so its urgency is unknown while its label still reads Medium,
    // just as when none is given. The label alone therefore cannot tell a real medium from an
    // unknown one; urgencyOf can.
    const std::vector<std::tuple<std::optional<const char*>, Urgency, const char*, const char*>> rows = {
        {"low", Urgency::low, "Low", "منخفض"},
        {"HIGH", Urgency::high, "High", "مرتفع"},
        {"critical", Urgency::critical, "Critical", "حرج"},
        {"medium", Urgency::medium, "Medium", "متوسط"},
        {"urgent", Urgency::unknown, "Medium", "متوسط"},
        {std::nullopt, Urgency::unknown, "Medium", "متوسط"},
    };
    for (const auto& [priority, urgency, en, ar] : rows) {
        MetadataEntity metadata;
        if (priority) {
            metadata.priority = QString::fromLatin1(*priority);
        }
        EXPECT_EQ(urgencyOf(metadata), urgency) << priority.value_or("none");
        EXPECT_EQ(priorityLabel(metadata), (BilingualText{QString::fromUtf8(en), QString::fromUtf8(ar)}));
    }
}

// Sets just the id and the creation time. An empty creation text makes a notification without a
// date.
NotificationPtr sentAt(const char* id, const char* created)
{
    auto n = std::make_shared<DynamicInformativeNotificationEntity>();
    n->notificationId = QString::fromLatin1(id);
    n->metadata->createdAt = QString::fromLatin1(created);
    return n;
}

TEST(NotificationsPresentation, DayRowsHeadEachRunInListOrder)
{
    // Both days come from this one reading of the clock. The items carry UTC text while the
    // headings are compared with the local date, so the grouping has to bring each time back to
    // local before it takes the day.
    const QDateTime now = QDateTime::currentDateTime();
    const QString today = now.toUTC().toString(Qt::ISODate);
    const QString yesterday = now.addDays(-1).toUTC().toString(Qt::ISODate);
    const std::vector<NotificationPtr> items = {
        sentAt("a", today.toLatin1().constData()), sentAt("b", yesterday.toLatin1().constData()),
        sentAt("c", ""), sentAt("d", today.toLatin1().constData())};
    const std::vector<NotificationListRow> rows = withDaySeparators(items);
    QStringList shape;
    for (const NotificationListRow& row : rows) {
        // A row holds either a day or a notification. Any day but today's is written "yesterday",
        // which is enough because the items fall on these two days.
        shape << (row.day ? (row.day == now.date() ? QStringLiteral("today") : QStringLiteral("yesterday"))
                          : row.notification->notificationId);
    }
    EXPECT_EQ(shape, (QStringList{"today", "a", "yesterday", "b", "c", "today", "d"}))
        << "an undated one joins the run before it; a day may head two runs";
}

TEST(NotificationsPresentation, EachKindsActionUnderTheSessionsRights)
{
    using Kind = NotificationAction::Kind;
    // Builds through the wire decoder, so the actions are tested on the ids that decoding really
    // leaves. Keys in extra replace those of the base map, and an empty extra changes nothing.
    const auto entity = [](Json extra, const char* type) {
        Json map = {{"id", "n"},
                    {"type", type},
                    {"message", {{"en", "m"}}},
                    {"metadata", {{"created_at", ""}, {"updated_at", ""}}}};
        for (const auto& [key, value] : extra.items()) {
            map[key] = value;
        }
        return notification_wire::notificationEntityFromMap(map);
    };
    // The second right is the one a task's action needs: with {true, false, true} the task row
    // below offers nothing.
    const NotificationRights all{true, true, true};
    const NotificationRights none{};
    struct Row {
        NotificationPtr notification;
        NotificationRights rights;
        std::optional<Kind> kind;
        const char* label;
        std::optional<qint64> target;
    };
    // Kept outside the table because its read mark changes after the loop. The row holds the same
    // shared object, so the mark set below is what the loop sees.
    const NotificationPtr readUpload =
        entity({{"upload_details", {{"accepted_file_types", {"pdf"}}, {"max_file_size", 1}, {"file_field", "f"}}},
                {"method", "post"},
                {"url", "/a"}},
               "flutter-uploadfile");
    readUpload->metadata->readAt = QStringLiteral("2025-03-05T10:00:00");
    // A missing id is not treated alike: a ticket without one offers nothing, while a delivery
    // order without one still leads to the orders, with no target. A deleted order offers nothing
    // even though it came with an id. The upload needs none of the rights.
    const std::vector<Row> rows = {
        {entity({{"ticket_id", 5}}, "tickets"), all, Kind::ticket, "Show Ticket", 5},
        {entity({{"ticket_id", 5}}, "tickets"), none, std::nullopt, "", std::nullopt},
        {entity({}, "tickets"), all, std::nullopt, "", std::nullopt},
        {entity({{"task_id", 7}}, "tasks"), all, Kind::task, "Show Task", 7},
        {entity({{"task_id", 7}}, "tasks"), {true, false, true}, std::nullopt, "", std::nullopt},
        {entity({{"order_id", 31}}, "delivery-orders"), all, Kind::deliveryOrder, "View Details", 31},
        {entity({}, "delivery-orders"), all, Kind::deliveryOrder, "Show Orders", std::nullopt},
        {entity({{"order_id", 31}, {"opt", "delete"}}, "delivery-orders"), all, std::nullopt, "", std::nullopt},
        {entity({{"sub_order_id", 8}}, "delivery-sub-orders"), none, std::nullopt, "", std::nullopt},
        {entity({{"sub_order_id", 8}}, "delivery-sub-orders"), all, Kind::deliverySubOrder, "View Details", 8},
        {readUpload, none, Kind::uploadFiles, "Review Uploaded Files", std::nullopt},
        {entity({{"icon", "i"}}, "flutter-information"), all, std::nullopt, "", std::nullopt},
        {entity({}, "inventory.alert"), all, std::nullopt, "", std::nullopt},
    };
    for (const Row& row : rows) {
        const std::optional<NotificationAction> action = notificationActionFor(*row.notification, row.rights);
        // This must stop the test on a mismatch, since the checks below read row.kind without
        // asking again.
        ASSERT_EQ(action.has_value(), row.kind.has_value()) << nameOf(row.notification->kind()).toStdString();
        if (action) {
            EXPECT_EQ(action->kind, *row.kind);
            EXPECT_EQ(action->label.en, QString::fromLatin1(row.label));
            EXPECT_FALSE(action->label.ar.isEmpty());
            EXPECT_EQ(action->targetId, row.target);
        }
    }
    // The same notification, unread again, changes its label from reviewing to uploading, still
    // without any right.
    readUpload->metadata->readAt.reset();
    EXPECT_EQ(notificationActionFor(*readUpload, none)->label.en, QStringLiteral("Upload Files"));
}

} // namespace
} // namespace zarvo
