// The realtime dispatcher: which feature each back-end frame reaches, with
// what, and which frames are refused whole.

#include "core/networking/realtime/web_socket_manager.h"
#include "core/networking/realtime/web_socket_notification_service.h"

#include "recording_receivers.h"
#include "virtual_clock.h"

#include <gtest/gtest.h>

using namespace zarvo;

namespace {

// One row is one dispatcher call. The test wraps data with frameOf, hands it over and compares
// calls with everything the recorder logged. The last three fields have defaults, so a row that
// stops after calls describes an accepted frame with the features registered and the delivery hub
// retained.
struct Case {
    const char* name;
    const char* data;          // the frame's data, as the back-end sends it
    // Compared as a whole and in order, so an empty list is a claim of its own: no feature heard
    // anything.
    QStringList calls;         // what the features receive, in order
    // The rows that set this also expect no calls, so a frame has to fail before its first
    // receiver is reached, not halfway through.
    bool refused = false;      // the frame fails as a whole
    // Copied into the recorder before the frame is handled. With 0 the hub's entry is missing from
    // calls, yet the bell row is still expected: the hub being skipped must not stop the list.
    int deliveryRetained = 1;
    bool receivers = true;     // false: no feature has registered yet
};

// Test names and failures show the case by its name.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Passing data as a C string makes it a JSON text inside the frame, not a nested object, so the
// dispatcher has to parse it a second time. The channel is fixed here, which is why the expected
// hub and location calls name private-demo.notifications.7.
Json frameOf(const char* data)
{
    return Json{{"event", WebSocketManager::kNotificationEvent},
                {"channel", "private-demo.notifications.7"},
                {"data", data}};
}

// Parsing and dumping the literal gives it the serializer's own spacing, so a row in the table may
// be written freely. The second argument stays insert even where the row itself says
// "opt":"update", because a bell entry is added in both cases.
QString row(const char* json) { return QStringLiteral("bell(%1, insert)").arg(QString::fromStdString(Json::parse(json).dump())); }

// Order 15 shows the rewriting of a driver event: the hub is called first, then the list gets type
// delivery-orders, opt update from the type's ending, and order_id 15 as a number although the id
// came as "15". A blank title gives no row, while a frame with no title at all passes unchanged.
// Id kinds differ by feature: task-info wants task_id as text, task-comment wants it as an
// integer, and a chat delete wants an integer ticket_id with a text comment_id. Swapping a kind
// turns an accepted row into a refused one.
const Case kCases[] = {
    {"a plain notification goes to the bell list unchanged",
     R"({"feature_type":"notifications","type":"ticket-assigned","id":"n1"})",
     {row(R"({"feature_type":"notifications","type":"ticket-assigned","id":"n1"})")}},
    {"a location order event goes to the orders service and to the bell list unchanged",
     R"({"feature_type":"order-management","type":"flutter-order-created"})",
     {QStringLiteral("location.order(private-demo.notifications.7)"),
      row(R"({"feature_type":"order-management","type":"flutter-order-created"})")}},
    {"a titled driver event of an order becomes a delivery bell row",
     R"({"feature_type":"order-management","type":"order-driver-updated","title":{"en":"Order 15","ar":""},"order":{"id":"15"}})",
     {QStringLiteral("delivery.order(private-demo.notifications.7)"),
      row(R"({"feature_type":"order-management","type":"delivery-orders","title":{"en":"Order 15","ar":""},"order":{"id":"15"},"opt":"update","order_id":15})")}},
    {"a driver event with only blank titles reaches the hub but not the list",
     R"({"feature_type":"order-management","type":"order-driver-deleted","title":{"en":"  "},"order":{"id":3}})",
     {QStringLiteral("delivery.order(private-demo.notifications.7)")}},
    {"nobody retains the delivery hub: the frame is skipped there",
     R"({"feature_type":"order-management","type":"order-driver-created","title":{"en":"New"},"order":{"id":3}})",
     {row(R"({"feature_type":"order-management","type":"delivery-orders","title":{"en":"New"},"order":{"id":3},"opt":"insert","order_id":3})")},
     false, 0},
    {"an updated sub-order reaches the hub and adds no row",
     R"({"feature_type":"suborder-management","type":"suborder-driver-updated","title":{"en":"x"},"sub_order":{"id":9}})",
     {QStringLiteral("delivery.subOrder(private-demo.notifications.7)")}},
    {"a created sub-order adds a row with its id",
     R"({"feature_type":"suborder-management","type":"suborder-driver-created","title":{"en":"x"},"sub_order":{"id":9}})",
     {QStringLiteral("delivery.subOrder(private-demo.notifications.7)"),
      row(R"({"feature_type":"suborder-management","type":"delivery-sub-orders","title":{"en":"x"},"sub_order":{"id":9},"opt":"insert","sub_order_id":9})")}},
    {"a driver type that also begins with flutter- goes to the hub",
     R"({"feature_type":"order-management","type":"flutter-order-driver-created"})",
     {QStringLiteral("delivery.order(private-demo.notifications.7)"),
      row(R"({"feature_type":"order-management","type":"flutter-order-driver-created"})")}},
    {"an order type of neither kind reaches only the bell list",
     R"({"feature_type":"order-management","type":"order-archived"})",
     {row(R"({"feature_type":"order-management","type":"order-archived"})")}},
    {"a task id that does not read as a number is passed as none",
     R"({"feature_type":"task-info","opt":"insert","task_id":"abc","task":{"id":1}})",
     {QStringLiteral(R"(taskInsert(none, {"id":1}, none))")}},
    {"a task update carries its message and relation",
     R"({"feature_type":"task-info","opt":"update","task_id":"5","task":{"id":5},"message":{"en":"Moved"},"related_to":"creator"})",
     {QStringLiteral(R"(taskUpdate(5, {"id":5}, {"en":"Moved"}, creator))")}},
    {"a task delete", R"({"feature_type":"task-info","opt":"delete","task_id":"5"})",
     {QStringLiteral("taskDelete(5, none, none)")}},
    {"a task frame with a numeric task id is refused", R"({"feature_type":"task-info","opt":"delete","task_id":12})", {}, true},
    {"a task insert without a task object is refused", R"({"feature_type":"task-info","opt":"insert","task_id":"1"})", {}, true},
    {"a comment insert takes an integer task id and a text comment id",
     R"({"feature_type":"task-comment","opt":"insert","task_id":12,"comment_id":"42","comment":{"body":"hi"}})",
     {QStringLiteral(R"(receiveComment(12, 42, {"body":"hi"}, insert, none))")}},
    {"a comment delete without a task id",
     R"({"feature_type":"task-comment","opt":"delete","comment_id":"42"})",
     {QStringLiteral("receiveComment(none, 42, none, delete, none)")}},
    {"a comment frame with a text task id is refused",
     R"({"feature_type":"task-comment","opt":"delete","task_id":"12","comment_id":"42"})", {}, true},
    {"a ticket delete whose id is a text does nothing",
     R"({"feature_type":"ticket-info","opt":"delete","ticket":{"id":"7"}})", {}},
    {"a ticket delete keeps only bool scope flags",
     R"({"feature_type":"ticket-info","opt":"delete","ticket":{"id":7},"message":{"en":"Closed"},"is_related_to_responsible":true,"is_related_to_creator":"yes"})",
     {QStringLiteral(R"(deleteTicket(7, {"en":"Closed"}, true/none))")}},
    {"a ticket insert", R"({"feature_type":"ticket-info","opt":"insert","ticket":{"id":8},"is_related_to_creator":false})",
     {QStringLiteral(R"(insertTicket({"id":8}, none/false))")}},
    {"a ticket update whose ticket is not an object is refused",
     R"({"feature_type":"ticket-info","opt":"update","ticket":"8"})", {}, true},
    {"a chat insert takes its comment id as the chat id",
     R"({"feature_type":"ticket-comment","opt":"insert","comment_id":"42","ticket_id":3})",
     {QStringLiteral(R"(receiveChat(id="42", insert))")}},
    {"a chat delete", R"({"feature_type":"ticket-comment","opt":"delete","ticket_id":3,"comment_id":"42"})",
     {QStringLiteral("deleteChat(3, 42, delete)")}},
    {"a chat delete with a text ticket id is refused",
     R"({"feature_type":"ticket-comment","opt":"delete","ticket_id":"3","comment_id":"42"})", {}, true},
    {"a chat delete with a ticket id of 2^64-1 is refused, not wrapped to -1",
     R"({"feature_type":"ticket-comment","opt":"delete","ticket_id":18446744073709551615,"comment_id":"42"})", {},
     true},
    {"an item quantity without an item id becomes a change of entity 0",
     R"({"feature_type":"item-quantity","type":"item-quantity-updated","item":{"quantity":4}})",
     {QStringLiteral(R"(change(item_quantity, updated, 0, {"quantity":4}, 2026-01-01T09:00:00.000Z))")}},
    {"an item quantity of another type changes nothing",
     R"({"feature_type":"item-quantity","type":"item-quantity-reset","item":{"id":4}})", {}},
    {"an unknown feature type reaches nobody", R"({"feature_type":"weather","type":"sunny"})", {}},
    {"a feature type that is not a text is refused", R"({"feature_type":5})", {}, true},
    {"data that is not a JSON object is refused", R"([1,2,3])", {}, true},
    {"frames before any feature registered are dropped, not refused",
     R"({"feature_type":"task-info","opt":"delete","task_id":"5"})", {}, false, 1, false},
};

class DispatcherCase : public ::testing::TestWithParam<Case> {
protected:
    // A member, so it is in place before the test body dispatches anything. The item quantity row
    // needs it: its expected change ends in the fixed time 2026-01-01T09:00:00.000Z, which real
    // time would not give.
    test::VirtualClock clock;
};

TEST_P(DispatcherCase, HandsTheFrameToItsFeature)
{
    const Case& c = GetParam();
    SCOPED_TRACE(c.name);
    auto log = std::make_shared<test::RealtimeCalls>();
    log->deliveryRetained = c.deliveryRetained;
    // Empty receivers stand for the time before any feature has registered. Such a frame must be
    // dropped quietly, so that row expects neither an exception nor a call.
    const WebSocketNotificationService dispatcher(c.receivers ? test::recordingReceivers(log) : RealtimeReceivers{});
    if (c.refused) {
        // Only RealtimeFrameError counts as a refusal. An exception of another type, such as one
        // from the JSON library, would fail the row.
        EXPECT_THROW(dispatcher.handleNotification(frameOf(c.data)), RealtimeFrameError);
    } else {
        EXPECT_NO_THROW(dispatcher.handleNotification(frameOf(c.data)));
    }
    // Checked after both branches, so a refused frame that had already reached a feature before
    // throwing is caught too.
    EXPECT_EQ(log->calls, c.calls);
}

// GoogleTest allows only letters, digits and underscores in a parameter name, and the case names
// hold spaces, so the index is used. A row inserted in the middle therefore renumbers the tests
// after it.
INSTANTIATE_TEST_SUITE_P(Frames, DispatcherCase, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return "case" + std::to_string(info.index); });

TEST(Dispatcher, AFrameWhoseDataIsNotATextIsRefused)
{
    // Built without receivers: the refusal of a malformed frame does not depend on a feature being
    // there to take it.
    const WebSocketNotificationService dispatcher;
    // Starts from a well-formed frame and swaps only data, from text to an object, so nothing else
    // can be the cause of the refusal.
    Json frame = frameOf("{}");
    frame["data"] = Json{{"feature_type", "notifications"}};
    EXPECT_THROW(dispatcher.handleNotification(frame), RealtimeFrameError);
}

TEST(Dispatcher, AReconnectAsksTicketChatTheListAndTheLocationsOrdersToReadAgain)
{
    auto log = std::make_shared<test::RealtimeCalls>();
    WebSocketNotificationService(test::recordingReceivers(log)).handleReconnect();
    // The comparison includes the order: ticket chat first, then the list, then the location's
    // orders.
    EXPECT_EQ(log->calls, (QStringList{QStringLiteral("resync()"), QStringLiteral("refreshAll()"), QStringLiteral("location.resync()")}));
    WebSocketNotificationService().handleReconnect(); // nobody registered: nothing to do
}

} // namespace
