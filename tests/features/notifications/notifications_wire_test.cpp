// The notification kinds as they decode from the back-end's JSON, the ids
// the hooks leave, the entities they convert to, and the answer bodies the
// entities build.

#include "features/notifications/data/notification_models.h"
#include "features/notifications/domain/notification_entities.h"

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace notification_wire;

// The fields common to the kinds, without a title and without anything belonging to one kind. Some
// types decode from this alone, while "flutter-information" still needs its icon.
Json base(const char* type)
{
    return Json{{"id", "n1"},
                {"type", type},
                {"message", {{"en", "Hello"}, {"ar", "مرحبا"}}},
                {"metadata", {{"created_at", "2025-03-05T10:00:00Z"}, {"updated_at", "2025-03-05T10:00:00Z"}}}};
}

// Takes the map by value, so the caller's stays as it was. Keys are replaced whole at the top
// level and not merged: an extra "message" drops both languages of the base one.
Json with(Json map, const Json& extra)
{
    for (const auto& [key, value] : extra.items()) {
        map[key] = value;
    }
    return map;
}

// Gives null when the type converts to nothing or to another kind than T, so T has to match the
// map's "type". A decoding error passes through as an exception.
template <class T>
std::shared_ptr<T> as(const Json& map)
{
    return std::dynamic_pointer_cast<T>(notificationEntityFromMap(map));
}

// Without a next address the key is still there, holding null, as on a last page. The total and
// the unread count are fixed and do not follow the data, so a test can tell the back-end's figures
// from ones counted here.
Json page(Json data, const char* next = nullptr)
{
    return Json{{"notifications",
                 {{"current_page", 1},
                  {"data", std::move(data)},
                  {"first_page_url", "https://demo.zarvodesk.sa/api/notifications/list?page=1"},
                  {"last_page_url", "https://demo.zarvodesk.sa/api/notifications/list?page=2"},
                  {"next_page_url", next ? Json(next) : Json()},
                  {"path", "https://demo.zarvodesk.sa/api/notifications/list"},
                  {"per_page", 15},
                  {"total", 3}}},
                {"unread_count", 7}};
}

// "key" names the member that holds the options, and "actions_key" the member an answer is written
// under, here "decision". One option's value is text and the other's is the number 0, so matching
// an answer has to cope with both.
Json optionKind()
{
    return with(base("flutter-option"),
                {{"version", "1"},
                 {"title", {{"en", "Approve"}, {"ar", "موافقة"}}},
                 {"key", "actions"},
                 {"actions",
                  {{{"color", "#2E7D32"}, {"display", {{"en", "Yes"}, {"ar", "نعم"}}}, {"value", "approve"}},
                   {{"color", "#C62828"}, {"display", {{"en", "No"}, {"ar", "لا"}}}, {"value", 0}}}},
                 {"actions_key", "decision"},
                 {"method", "post"},
                 {"url", "/api/notifications/answer/n1"}});
}

TEST(NotificationsWire, TheKindIsChosenByTheExactType)
{
    const std::vector<std::pair<Json, std::optional<NotificationKind>>> rows = {
        {with(base("tickets"), {{"ticket_id", 5}}), NotificationKind::ticket},
        {with(base("tasks"), {{"task_id", 5}}), NotificationKind::taskAssign},
        {with(base("flutter-information"), {{"icon", "info"}}), NotificationKind::informative},
        {base("inventory.alert"), NotificationKind::inventoryAlert},
        {base("delivery-orders"), NotificationKind::deliveryOrder},
        {base("delivery-sub-orders"), NotificationKind::deliverySubOrder},
        {optionKind(), NotificationKind::option},
        // Another case, or a type nobody knows: decoded, converted to nothing.
        {base("Tickets"), std::nullopt},
        {base("survey.prompt"), std::nullopt},
    };
    for (const auto& [map, kind] : rows) {
        // An unknown type is no error: it decodes and then converts to null, so the test compares
        // null with the absence of an expected kind.
        const NotificationPtr entity = notificationEntityFromMap(map);
        ASSERT_EQ(entity != nullptr, kind.has_value()) << map.dump();
        if (kind) {
            EXPECT_EQ(entity->kind(), *kind) << map.dump();
        }
    }
    // A missing type, unlike an unknown one, is refused outright.
    Json untyped = base("tickets");
    untyped.erase("type");
    EXPECT_THROW((void)notificationFromMap(untyped), NotificationDecodeError) << "\"type\" is required";
}

TEST(NotificationsWire, TheHooksLeaveTheIdsOfEachShape)
{
    struct Row {
        Json map;
        std::optional<qint64> id;
    };
    // These read an id through the whole decoding, hook included, so the checks below cover what
    // the rest of the program would see.
    const auto ticketId = [](const Json& map) { return as<DynamicTicketNotificationEntity>(map)->ticketId; };
    const auto taskId = [](const Json& map) { return as<DynamicTaskAssignNotificationEntity>(map)->taskId; };
    const auto orderId = [](const Json& map) { return as<DeliveryOrderNotificationEntity>(map)->orderId; };
    const auto subId = [](const Json& map) { return as<DeliverySubOrderNotificationEntity>(map)->subOrderId; };

    EXPECT_EQ(taskId(with(base("tasks"), {{"task_id", "17"}})), 17) << "a task's numeric text is read";
    // For a task the nested object wins over the flat id: 4, not 9. Tickets do the same, but
    // delivery orders do the opposite.
    EXPECT_EQ(taskId(with(base("tasks"), {{"task", {{"id", 4}}}, {"task_id", 9}})), 4);
    EXPECT_EQ(taskId(with(base("tasks"), {{"task_id", "x"}})), std::nullopt);
    EXPECT_EQ(taskId(with(base("tasks"), {{"task_id", 3}, {"opt", "delete"}})), std::nullopt);
    EXPECT_EQ(ticketId(with(base("tickets"), {{"ticket_id", "17"}})), std::nullopt) << "a ticket's text is not";
    EXPECT_EQ(ticketId(with(base("tickets"), {{"ticket_id", 17}})), 17);
    EXPECT_EQ(ticketId(with(base("tickets"), {{"ticket", {{"id", 5}}}, {"ticket_id", 9}})), 5);
    // A nested ticket without an id still hides the flat one: the result is nothing, not 9.
    EXPECT_EQ(ticketId(with(base("tickets"), {{"ticket", {{"name", "x"}}}, {"ticket_id", 9}})), std::nullopt);
    EXPECT_EQ(orderId(with(base("delivery-orders"), {{"order_id", "31"}})), 31);
    EXPECT_EQ(orderId(with(base("delivery-orders"), {{"order", {{"id", 31}}}})), 31);
    // Here the flat id wins over the nested one: 30, not 31.
    EXPECT_EQ(orderId(with(base("delivery-orders"), {{"order_id", 30}, {"order", {{"id", 31}}}})), 30);
    EXPECT_EQ(orderId(with(base("delivery-orders"), {{"order_id", 30}, {"opt", "delete"}})), std::nullopt)
        << "a removal carries no id";
    EXPECT_EQ(subId(with(base("delivery-sub-orders"), {{"sub_order", {{"id", "8"}}}})), 8);
    // A removal is told by "opt" and not by the absence of an id, which an ordinary notification
    // may also lack.
    EXPECT_TRUE(as<DeliveryOrderNotificationEntity>(with(base("delivery-orders"), {{"opt", "delete"}}))->isRemoved());

    // The hooks never change the caller's object.
    const Json raw = with(base("delivery-orders"), {{"order_id", "31"}});
    (void)deliveryNotifHook(raw, "order_id", "order");
    // Still the text "31", although the entity decoded from the same map carries the number.
    EXPECT_EQ(raw["order_id"], "31");
}

TEST(NotificationsWire, RequiredFieldsAndLenientScalars)
{
    // An unknown type without id, message and metadata still decodes.
    EXPECT_NO_THROW((void)notificationFromMap(Json{{"type", "survey"}}));
    // An unknown type may leave its title out, but one that is given must be a language map.
    EXPECT_THROW((void)notificationFromMap(with(base("survey"), {{"title", "plain text"}})), NotificationDecodeError);
    // A known kind is never read as unknown.
    Json noMetadata = with(base("tasks"), {{"task_id", 1}});
    // The task id is valid, so the missing metadata is the one thing that can fail here.
    noMetadata.erase("metadata");
    EXPECT_THROW((void)notificationFromMap(noMetadata), NotificationDecodeError) << "the task hook fills nothing in";
    EXPECT_THROW((void)notificationFromMap(base("flutter-information")), NotificationDecodeError) << "icon";
    // Borrows the option's map because it already has the version, title, key, method and address;
    // the type and the columns are then changed to make a selection that lacks only its data.
    Json noData = optionKind();
    noData["type"] = "flutter-selection";
    noData["selection_details"] = Json::array();
    EXPECT_THROW((void)notificationFromMap(noData), NotificationDecodeError) << "data";
    // An empty list is accepted where a missing one is not, and gives a selection without rows.
    noData["data"] = Json::array();
    EXPECT_TRUE(as<DynamicSelectionNotificationEntity>(noData)->rows.empty());
    // A language given as null is refused, though one that is simply left out is accepted.
    EXPECT_THROW((void)notificationFromMap(with(base("tickets"), {{"message", {{"en", "x"}, {"ar", nullptr}}}})),
                 NotificationDecodeError)
        << "a null member of a language map";

    // A numeric id becomes text on decoding and goes back as text: 12 is sent to the back-end as
    // "12".
    const NotificationPtr numbered = notificationEntityFromMap(with(base("tickets"), {{"id", 12}}));
    EXPECT_EQ(numbered->notificationId, QStringLiteral("12"));
    EXPECT_EQ(numbered->title, (Json{{"en", ""}, {"ar", ""}})) << "no title converts to empty texts";
    EXPECT_EQ(numbered->markReadParams().body, (Json{{"notification_id", "12"}}));
    EXPECT_TRUE(numbered->markReadParams().markAsRead);

    // The default priority belongs to the kind: an inventory alert without one is medium, while a
    // ticket's stays unset.
    EXPECT_EQ(notificationEntityFromMap(base("inventory.alert"))->metadata->priority, QStringLiteral("medium"));
    EXPECT_EQ(notificationEntityFromMap(with(base("tickets"), {{"ticket_id", 1}}))->metadata->priority, std::nullopt);
}

TEST(NotificationsWire, APageDropsUnshownKindsAndFailsWholeOnOneBadElement)
{
    // The middle element's type differs from a known one only by its case, so it converts to
    // nothing and is left out. The other two keep their order, which puts "c" at index 1.
    const Json good = page(Json::array({with(base("tickets"), {{"id", "a"}, {"ticket_id", 1}}),
                                        with(base("Tickets"), {{"id", "b"}}), with(base("tasks"), {{"id", "c"}})}),
                           "https://demo.zarvodesk.sa/api/notifications/list?page=2");
    const NotificationResponseEntity answer = notificationResponseFromMap(good);
    ASSERT_EQ(answer.notifications.notifications.size(), 2u);
    EXPECT_EQ(answer.notifications.notifications[1]->notificationId, QStringLiteral("c"));
    EXPECT_EQ(answer.unreadCount, 7) << "the back-end's figure, whatever was dropped";
    EXPECT_EQ(answer.notifications.nextPageUrl, QStringLiteral("https://demo.zarvodesk.sa/api/notifications/list?page=2"));
    EXPECT_EQ(notificationResponseFromMap(page(Json::array())).notifications.nextPageUrl, std::nullopt);

    // A known kind without its metadata is an error rather than something to leave out, so it
    // fails the page even beside a good element.
    Json broken = with(base("tickets"), {{"id", "x"}});
    broken.erase("metadata");
    EXPECT_THROW((void)notificationResponseFromMap(page(Json::array({base("tasks"), broken}))), NotificationDecodeError);
    Json noCount = good;
    noCount.erase("unread_count");
    EXPECT_THROW((void)notificationResponseFromMap(noCount), NotificationDecodeError);
}

TEST(NotificationsWire, TheSelectionAnswerSendsEveryRowAndZeroForUncheckedQuantities)
{
    // The columns' flags come in several forms: true and 1 both mean that a column is sent back,
    // and a textual "false" is read as well. Quantity and name are therefore in the answer, and
    // note is not, even for the row that has one.
    Json map = with(base("flutter-selection"),
                    {{"version", "1"},
                     {"title", {{"en", "Items"}, {"ar", "عناصر"}}},
                     {"key", "sel"},
                     {"selection_details",
                      {{{"drop_down", true}, {"type", "number"}, {"key", "quantity"}, {"display", {{"en", "Qty"}}}, {"response", true}},
                       {{"drop_down", false}, {"type", "text"}, {"key", "name"}, {"display", {{"en", "Name"}}}, {"response", 1}},
                       {{"drop_down", "false"}, {"type", "text"}, {"key", "note"}, {"display", {{"en", "Note"}}}, {"response", false}}}},
                     {"data", {{{"quantity", 3}, {"name", "Coffee"}, {"note", "hot"}}, {{"quantity", 2}, {"name", "Dates"}}}},
                     {"payload", {{"order_id", 9}, {"tenant", "north"}, {"location_id", 99}}},
                     {"method", "post"},
                     {"url", "/api/notifications/answer/n1"}});
    const auto selection = as<DynamicSelectionNotificationEntity>(map);
    ASSERT_EQ(selection->responseRows.size(), 2u);
    // The response rows are made on decoding, one for each data row. Unchecking the second does
    // not remove it: it is sent with its name and a quantity of 0 in place of 2.
    selection->responseRows[1].checked = false;
    const SendNotificationResponseParams params = selection->submitParams();
    EXPECT_EQ(params.url, QStringLiteral("/api/notifications/answer/n1"));
    EXPECT_EQ(params.body, (Json{{"order_id", 9},
                                 {"response", {{{"quantity", 3}, {"name", "Coffee"}}, {{"quantity", 0}, {"name", "Dates"}}}}}))
        << "the echoed payload names no tenant or location";

    // No column sent back: an empty list.
    for (SelectionDetailEntity& column : selection->selectionDetails) {
        column.response = false;
    }
    // With no column to send, the two rows are left out altogether instead of going as two empty
    // objects.
    EXPECT_EQ(selection->responseJson()["response"], Json::array());
}

TEST(NotificationsWire, TheOptionAndUploadAnswers)
{
    Json map = optionKind();
    // The payload already holds a "decision", the very key the answer is written under, so this
    // shows which of the two wins. The request id is carried along untouched.
    map["payload"] = {{"decision", "old"}, {"request_id", 4}};
    // The stored answer is the text "0" while the option's value is the number 0. They must still
    // match, which gives the option shown as "No".
    map["user_option_response"] = "0";
    const auto option = as<DynamicOptionNotificationEntity>(map);
    EXPECT_EQ(option->toParams("approve").body, (Json{{"decision", "approve"}, {"request_id", 4}}))
        << "the chosen value takes the payload's place";
    ASSERT_NE(option->respondedOption(), nullptr);
    EXPECT_EQ(option->respondedOption()->display["en"], "No");
    option->optionResp = QStringLiteral("maybe");
    // An answer that none of the options has gives null, not some default option.
    EXPECT_EQ(option->respondedOption(), nullptr);

    Json upload = with(base("flutter-uploadfile"),
                       {{"upload_details", {{"accepted_file_types", {"pdf", "png"}}, {"max_file_size", 1}, {"file_field", "documents"}}},
                        {"payload", {{"request_id", 8}}},
                        {"method", "post"},
                        {"url", "/api/notifications/answer/n1"}});
    const auto files = as<DynamicUploadFilesNotificationEntity>(upload);
    const SendNotificationResponseParams params = files->toParams({QStringLiteral("/a.pdf"), QStringLiteral("/b.png")});
    EXPECT_EQ(params.body, (Json{{"request_id", 8}}));
    ASSERT_EQ(params.files.size(), 2u);
    // The field name from the details gets "[]" added, so "documents" becomes "documents[]", and
    // the files keep the order they were given in.
    EXPECT_EQ(params.files[0].first, QStringLiteral("documents[]"));
    EXPECT_EQ(params.files[1].second.path, QStringLiteral("/b.png"));
}

TEST(NotificationsWire, MarkingReadWritesLocalTimeWithoutAZone)
{
    MetadataEntity metadata;
    metadata.markReadAt(QDateTime(QDate(2025, 3, 5), QTime(9, 7, 3)));
    // The milliseconds are written even when they are zero, and no "Z" or offset follows, unlike
    // the times the back-end sends in this test's maps.
    EXPECT_EQ(metadata.readAt, QStringLiteral("2025-03-05T09:07:03.000"));
    EXPECT_TRUE(metadata.isRead());
}

} // namespace
} // namespace zarvo
