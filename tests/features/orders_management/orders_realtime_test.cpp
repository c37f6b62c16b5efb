// Realtime order frames: how they read, when they ring the new-order chime
// (on the monotonic clock), and that they reach only the listeners present,
// one event-loop turn later.

#include "features/orders_management/data/orders_realtime_service.h"
#include "support/scanner_fakes.h"
#include "support/virtual_clock.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTimer>
#include <limits>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

// Gives a main order body with each nested object present, so tests vary only the status and the
// id. It carries no "type" key: that names the event, and callers add it before wrapping the body
// in a frame.
Json mainOrder(const char* status, qint64 id = 42)
{
    return Json{{"order_id", id},
                {"status", status},
                {"localized_status", {{"en", status}, {"ar", status}}},
                {"created_at", "2026-01-01T10:00:00Z"},
                {"updated_at", "2026-01-01T10:00:00Z"},
                {"items", Json::array()},
                {"customer", {{"id", 1}, {"full_name", "Sara"}}},
                {"responsible_location", {{"name", {{"en", "A"}, {"ar", "أ"}}}}},
                {"pickup_location", {{"name", {{"en", "A"}, {"ar", "أ"}}}}},
                {"localized_payment_method", {{"en", "Cash"}, {"ar", "نقدًا"}}},
                {"localized_shipping_method", {{"en", "Pickup"}, {"ar", "استلام"}}},
                {"send_to_pos", false},
                {"delivery_time_slot", Json::object()},
                {"sub_orders", Json::array()},
                {"order_type", "order"}};
}

// The payload travels as text inside the frame: "data" holds dumped JSON, not a nested object, so
// a reader has to parse it a second time.
Json frameOf(Json data)
{
    return Json{{"data", data.dump()}};
}

// "type" names the event and is separate from the body's own "order_type". Without a third
// argument, "old_status" is sent as an empty string rather than left out.
Json orderFrame(const char* type, const char* status, const char* oldStatus = "")
{
    Json data = mainOrder(status);
    data["feature_type"] = "order-management";
    data["type"] = type;
    data["old_status"] = oldStatus;
    return frameOf(data);
}

TEST(OrdersRealtime, FramesAsTheyRead)
{
    // A deletion carries just an id. For a sub-order it is read from "sub_order_id" into the same
    // orderId field, and order stays empty, so consumers must not dereference it.
    const auto deletion =
        parseOrderFrame(frameOf(Json{{"type", "flutter-suborder-deleted"}, {"sub_order_id", 12}}), true);
    ASSERT_TRUE(deletion);
    EXPECT_EQ(deletion->orderId, 12);
    EXPECT_FALSE(deletion->order);

    // A sub-order event whose "sub_order" holds a main order reads as a main order update. The
    // frame names no old status, so oldStatus takes the order's own status, "processing".
    Json carried{{"type", "flutter-suborder-updated"}, {"sub_order", mainOrder("processing")}};
    const auto rewritten = parseOrderFrame(frameOf(carried), true);
    ASSERT_TRUE(rewritten);
    EXPECT_EQ(rewritten->type, QStringLiteral("flutter-order-updated"));
    EXPECT_EQ(rewritten->oldStatus, QStringLiteral("processing"));
    EXPECT_TRUE(rewritten->order->full);

    // Counts may arrive as text or null: "3" becomes 3 and the null entry is left out, so one
    // entry remains. An empty object reads as no counts at all, not as an empty map.
    Json counted = mainOrder("pending");
    counted["type"] = "flutter-order-updated";
    counted["order_statuses"] = Json{{"pending", "3"}, {"processing", nullptr}};
    EXPECT_EQ(parseOrderFrame(frameOf(counted), false)->statusCounts, (StatusCounts{{QStringLiteral("pending"), 3}}));
    counted["order_statuses"] = Json::object();
    EXPECT_FALSE(parseOrderFrame(frameOf(counted), false)->statusCounts);

    // In turn: data that is a number, text that is not JSON, JSON that is not an object, an id
    // that is not numeric, a sub-order that is not an object, and an order update with an id but
    // no body.
    for (const Json& bad : {Json{{"data", 5}}, Json{{"data", "not json"}}, Json{{"data", "[1]"}},
                            frameOf(Json{{"type", "flutter-order-deleted"}, {"order_id", "x"}}),
                            frameOf(Json{{"type", "flutter-suborder-updated"}, {"sub_order", 3}}),
                            frameOf(Json{{"type", "flutter-order-updated"}, {"order_id", 1}})}) {
        EXPECT_FALSE(parseOrderFrame(bad, true)) << bad.dump();
    }
}

// A good frame's data text with a list nested `depth` deep beside its fields.
Json withNesting(const Json& data, int depth)
{
    // The nesting is spliced in as text, just before the closing brace. A depth of 2 adds
    // ,"extra":[[]] to the end. The leading comma means data must already be an object with at
    // least one field.
    std::string text = data.dump();
    text.insert(text.size() - 1, ",\"extra\":" + std::string(size_t(depth), '[') + std::string(size_t(depth), ']'));
    return Json{{"data", text}};
}

TEST(OrdersRealtime, HostileFramesAreDroppedWithoutThrowing)
{
    Json updated = mainOrder("pending");
    updated["type"] = "flutter-order-updated";
    const Json deleted{{"type", "flutter-order-deleted"}, {"order_id", 12}};
    struct Row {
        const char* what;
        Json frame;
        bool reads;
    };
    // Depth is limited somewhere between the list of 100 that reads and the one of 129 that does
    // not. The id 2^64-1 fits an unsigned 64-bit integer but not the signed qint64, and 1e30 fits
    // neither. The fractional id is checked only for being readable, not for the value it becomes.
    const std::vector<Row> rows{
        {"an order with a list 100 deep beside it", withNesting(updated, 100), true},
        {"an order with a list 17,000 deep beside it", withNesting(updated, 17000), false},
        {"a deletion with a list 129 deep beside it", withNesting(deleted, 129), false},
        {"a deleted id of 1e30", frameOf(Json{{"type", "flutter-order-deleted"}, {"order_id", 1e30}}), false},
        {"a deleted id of 2^64-1",
         frameOf(Json{{"type", "flutter-order-deleted"}, {"order_id", std::numeric_limits<quint64>::max()}}), false},
        {"a deleted id of 12.7", frameOf(Json{{"type", "flutter-order-deleted"}, {"order_id", 12.7}}), true},
    };
    for (const Row& row : rows) {
        // Declared outside the macro so the result outlives it. A throw would leave message empty
        // and satisfy the second check on a row that must not read, so the no-throw check is
        // needed as well.
        std::optional<OrderRealtimeMessage> message;
        EXPECT_NO_THROW(message = parseOrderFrame(row.frame, false)) << row.what;
        EXPECT_EQ(message.has_value(), row.reads) << row.what;
    }
}

TEST(OrdersRealtime, TheChimeRingsForNewOrdersAtMostEveryFiveSeconds)
{
    test::VirtualClock clock;
    bool soundOn = true;
    int chimes = 0;
    // Both callbacks capture locals by reference. The service must ask for the sound setting on
    // later frames too, because the test switches it off after construction.
    OrdersRealtimeService service(clock, [&] { return soundOn; }, [&] { ++chimes; });

    service.ingestOrder(orderFrame("flutter-order-created", "pending"));
    EXPECT_EQ(chimes, 1);
    clock.advance(std::chrono::seconds(3));
    service.ingestOrder(orderFrame("flutter-order-created", "placed"));
    EXPECT_EQ(chimes, 1);
    // Six seconds after the first chime this one rings. The silent frame at three seconds must not
    // restart the gap, or only three seconds would have passed here.
    clock.advance(std::chrono::seconds(3));
    service.ingestOrder(orderFrame("flutter-order-created", "pending"));
    EXPECT_EQ(chimes, 2);

    // The wall clock set back an hour: the gap is measured on the monotonic clock.
    clock.setNow(QDateTime::fromMSecsSinceEpoch(clock.nowMillis() - 3'600'000, Qt::UTC));
    // Exactly five seconds after the last chime, so the limit is inclusive: a gap equal to five
    // seconds rings.
    clock.advance(std::chrono::seconds(5));
    service.ingestOrder(orderFrame("flutter-order-created", "pending"));
    EXPECT_EQ(chimes, 3);

    struct Case {
        const char* name;
        const char* type;
        const char* status;
        const char* oldStatus;
        bool rings;
    };
    // An update rings when the order enters pending from pending_payment, but not when it comes
    // back from processing. A created order that is already processing stays silent.
    for (const Case& c : {Case{"just paid", "flutter-order-updated", "pending", "pending_payment", true},
                          Case{"moved on", "flutter-order-updated", "pending", "processing", false},
                          Case{"created processing", "flutter-order-created", "processing", "", false}}) {
        SCOPED_TRACE(c.name);
        // Six seconds clear the gap before each case, so silence can come only from the type and
        // the statuses.
        clock.advance(std::chrono::seconds(6));
        const int before = chimes;
        service.ingestOrder(orderFrame(c.type, c.status, c.oldStatus));
        EXPECT_EQ(chimes - before, c.rings ? 1 : 0);
    }
    // With the gap cleared again and a frame that rang before, the setting alone keeps the count
    // at 4: three chimes from the timed part and one from "just paid".
    soundOn = false;
    clock.advance(std::chrono::seconds(6));
    service.ingestOrder(orderFrame("flutter-order-created", "pending"));
    EXPECT_EQ(chimes, 4);
}

TEST(OrdersRealtime, MessagesReachOnlyTheListenersPresentOneTurnLater)
{
    test::VirtualClock clock;
    OrdersRealtimeService service(clock, [] { return false; }, [] {});
    service.ingestOrder(orderFrame("flutter-order-created", "pending")); // nobody listens
    std::vector<QString> heard;
    Subscription subscription = service.listen([&](const OrderRealtimeMessage& message) { heard.push_back(message.type); });
    // Runs whatever the earlier ingest queued. The listener joined after that call but before this
    // turn, so the set of receivers is fixed at ingest and not at delivery.
    QCoreApplication::processEvents();
    EXPECT_TRUE(heard.empty()); // not kept for a later listener

    service.ingestOrder(orderFrame("flutter-order-updated", "processing", "pending"));
    EXPECT_TRUE(heard.empty()); // not inside the dispatcher's call
    QCoreApplication::processEvents();
    EXPECT_EQ(heard, (std::vector<QString>{QStringLiteral("flutter-order-updated")}));

    // Resetting the subscription is what removes the listener from the service.
    subscription.reset();
    EXPECT_EQ(service.listenerCount(), 0);
}

TEST(OrdersRealtime, OneChimePlayerStopsBeforeItPlays)
{
    test::VirtualClock clock;
    auto plugin = std::make_shared<test::FakeAudioPlayerPlugin>();
    plugin->stopDelay = std::chrono::milliseconds(0);
    NewOrderChime chime(plugin);
    auto first = chime.play();
    clock.advance(std::chrono::milliseconds(1));
    auto second = chime.play();
    clock.advance(std::chrono::milliseconds(1));
    // Two plays share one player. The first recorded event is a stop, so even the first play is
    // preceded by one.
    EXPECT_EQ(plugin->playersCreated, 1);
    EXPECT_EQ(plugin->events.filter(QStringLiteral("play alerts/new_order_chime.wav")).size(), 2);
    EXPECT_TRUE(plugin->events.front().startsWith(QStringLiteral("stop")));
}

} // namespace
} // namespace zarvo
