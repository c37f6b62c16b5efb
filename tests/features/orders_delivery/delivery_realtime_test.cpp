// The delivery realtime service: frames are decoded only while someone
// retains it; the counts never go below zero; a payload given as JSON text
// reads like an object; a sub-order both of whose parent keys are present
// and null is published as an orphan; anything that does not decode, or
// nests deeper than outside JSON may, is dropped without throwing.

#include "delivery_json.h"

#include "features/orders_delivery/data/delivery_realtime_service.h"

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace delivery;
using test::orderJson;
using test::subOrderJson;

// Feeds hand-built frames straight into a DeliveryRealtimeService and compares what its two kinds
// of listener hear. A frame holds its payload under "data", as JSON text or as an object; a
// Listening subscribes to both outputs and collects them in a Heard, in the order they arrive.
// Where a frame should come through, the service is retained before the ingest call. The vectors
// are read straight after that call with no event loop in between, so the tests rely on listeners
// being called synchronously.
struct Heard {
    std::vector<DeliveryRealtimeMessage> messages;
    std::vector<qint64> orphans;
};

// Both callbacks capture `this`, so a Listening must stay where it was built; the tests keep it as
// a local and pass it by pointer.
struct Listening {
    explicit Listening(DeliveryRealtimeService& service)
        : messages(service.listen([this](const DeliveryRealtimeMessage& m) { heard.messages.push_back(m); })),
          orphans(service.listenOrphans([this](qint64 id) { heard.orphans.push_back(id); }))
    {
    }
    // Declared before the subscriptions on purpose: members are built in this order and destroyed
    // in reverse, so the vectors exist before a callback can write to them and outlive both
    // subscriptions.
    Heard heard;
    Subscription messages;
    Subscription orphans;
};

// dump() makes "data" a string that holds JSON, so the service has to parse a second time;
// asObject below gives the same payload already parsed.
Json asText(const Json& payload) { return Json{{"data", payload.dump()}}; }
Json asObject(const Json& payload) { return Json{{"data", payload}}; }

// The payload as JSON text with a list nested `depth` deep beside its fields.
Json withNesting(const Json& payload, int depth)
{
    std::string text = payload.dump();
    // Inserts before the closing brace, the last character. For a depth of 2, {"order":1} becomes
    // {"order":1,"extra":[[]]}. The payload must be an object with at least one field, or the
    // leading comma would make the text invalid.
    text.insert(text.size() - 1, ",\"extra\":" + std::string(size_t(depth), '[') + std::string(size_t(depth), ']'));
    return Json{{"data", text}};
}

Json orphanSub(Json id)
{
    // Both parent keys are present with a null value, which is what makes it an orphan; the id is
    // passed through as given, so a case can use a number or text.
    return Json{{"id", std::move(id)}, {"order_reference_number", nullptr}, {"order_id", nullptr}};
}

TEST(DeliveryRealtime, RetainCountsNeverGoBelowZeroAndFollowTheSectionFlag)
{
    DeliveryRealtimeService service;
    // Releasing before anything was retained must leave both counts at 0, not at -1; otherwise the
    // retain below would only bring them back to 0.
    service.release();
    service.release(false);
    EXPECT_EQ(service.listenerCount(), 0);
    EXPECT_EQ(service.sectionCount(), 0);
    service.retain();
    EXPECT_EQ(service.listenerCount(), 1);
    EXPECT_EQ(service.sectionCount(), 1);
    EXPECT_EQ(service.retainCount(), 1); // what the dispatcher reads
    // With false only the listener count moves: it drops from 1 to 0 while the section count stays
    // at 1.
    service.release(false); // a caller that mixed its flags
    EXPECT_EQ(service.listenerCount(), 0);
    EXPECT_EQ(service.sectionCount(), 1);
    // The same split on the way up: listeners go from 0 to 1, sections stay at 1 instead of
    // reaching 2.
    service.retain(false);
    EXPECT_EQ(service.listenerCount(), 1);
    EXPECT_EQ(service.sectionCount(), 1);
}

TEST(DeliveryRealtime, NothingIsDecodedWhileNobodyRetainsTheService)
{
    DeliveryRealtimeService service;
    // Subscribing is not retaining: both listeners are attached here while the count is still 0,
    // so the first two frames must reach neither.
    Listening listening(service);
    const Json order = asText(Json{{"order", orderJson(7, "R-7")}, {"type", "order-driver-updated"}});
    const Json orphan = asText(Json{{"sub_order", orphanSub(17)}, {"type", "suborder-driver-updated"}});
    service.ingestOrder(order);
    service.ingestSubOrder(orphan);
    EXPECT_TRUE(listening.heard.messages.empty());
    EXPECT_TRUE(listening.heard.orphans.empty());

    // A retain that leaves the section count alone is enough to start decoding.
    service.retain(false);
    service.ingestOrder(order);
    service.ingestSubOrder(orphan);
    // One message and not two: the frame that came in before the retain was dropped, not queued.
    EXPECT_EQ(listening.heard.messages.size(), 1u);
    EXPECT_EQ(listening.heard.orphans, std::vector<qint64>{17});

    service.release(false);
    service.ingestOrder(order);
    EXPECT_EQ(listening.heard.messages.size(), 1u); // not replayed later either
}

TEST(DeliveryRealtime, FramesBecomeMessagesOrphansOrNothing)
{
    struct Expect {
        qint64 id = 0;
        bool sub = false;
        QString type;
        QString oldStatus;
        bool withAction = true;
    };
    struct Case {
        const char* what;
        bool subFrame;
        Json frame;
        // Message and orphans are checked independently; none here together with an empty list
        // means that the frame was dropped.
        std::optional<Expect> message; // none: no message
        std::vector<qint64> orphans;
    };
    const Json order = orderJson(7, "R-7", "on the way");
    const Json sub = subOrderJson(5, "R-5", 50, "on the way");
    // One parent key is null and the other is gone, which is neither a sub-order with a parent nor
    // an orphan, so the last case expects silence on both outputs.
    Json noParent = subOrderJson(6, "R-6", 60);
    noParent["order_reference_number"] = nullptr;
    noParent.erase("order_id");
    // Scalars are read leniently in places: a type of 3 becomes "3", an orphan id "17" becomes 17
    // and 18.9 is cut to 18. The action flag is strict: absent or null means true, but the text
    // "no" drops the whole frame. For nesting, 100 lists pass while 129 and 17,000 do not, on the
    // order and the orphan path alike.
    const std::vector<Case> cases{
        {"an order as JSON text", false,
         asText(Json{{"order", order}, {"type", "order-driver-updated"}, {"old_status", "picked up"}}),
         Expect{7, false, "order-driver-updated", "picked up", true}, {}},
        {"an order as an object", false, asObject(Json{{"order", order}, {"type", "order-driver-created"}}),
         Expect{7, false, "order-driver-created", "", true}, {}},
        {"no type and no old status", false, asText(Json{{"order", order}}), Expect{7, false, "", "", true}, {}},
        {"a type that is not text", false, asText(Json{{"order", order}, {"type", 3}}), Expect{7, false, "3", "", true}, {}},
        {"data that is not JSON", false, Json{{"data", "{order"}}, std::nullopt, {}},
        {"JSON that is not an object", false, Json{{"data", "[1,2]"}}, std::nullopt, {}},
        {"no data at all", false, Json{{"event", "x"}}, std::nullopt, {}},
        {"an order with a list 100 deep beside it", false, withNesting(Json{{"order", order}}, 100),
         Expect{7, false, "", "", true}, {}},
        {"an order with a list 17,000 deep beside it", false, withNesting(Json{{"order", order}}, 17000), std::nullopt,
         {}},
        {"an orphan with a list 129 deep beside it", true, withNesting(Json{{"sub_order", orphanSub("17")}}, 129),
         std::nullopt, {}},
        {"no order body", false, asText(Json{{"type", "order-driver-updated"}}), std::nullopt, {}},
        {"an order body that is not an object", false, asText(Json{{"order", "7"}}), std::nullopt, {}},
        {"a sub-order without the flag", true, asText(Json{{"sub_order", sub}, {"type", "suborder-driver-updated"}}),
         Expect{5, true, "suborder-driver-updated", "", true}, {}},
        {"a sub-order without action", true,
         asObject(Json{{"sub_order", sub}, {"order-with-action", false}, {"old_status", "ready for pickup"}}),
         Expect{5, true, "", "ready for pickup", false}, {}},
        {"a null flag counts as absent", true, asText(Json{{"sub_order", sub}, {"order-with-action", nullptr}}),
         Expect{5, true, "", "", true}, {}},
        {"a flag that is not a boolean", true, asText(Json{{"sub_order", sub}, {"order-with-action", "no"}}), std::nullopt, {}},
        {"no sub-order body", true, asText(Json{{"order", order}}), std::nullopt, {}},
        {"an orphan with its id as text", true, asText(Json{{"sub_order", orphanSub("17")}}), std::nullopt, {17}},
        {"an orphan with a numeric id", true, asObject(Json{{"sub_order", orphanSub(18.9)}}), std::nullopt, {18}},
        {"an orphan whose id is no number", true, asText(Json{{"sub_order", orphanSub("x")}}), std::nullopt, {}},
        {"a missing parent key is not null", true, asText(Json{{"sub_order", noParent}}), std::nullopt, {}},
    };
    for (const Case& c : cases) {
        // A new service for each case, so neither a retain count nor a message carries over into
        // the next one.
        DeliveryRealtimeService service;
        service.retain();
        Listening listening(service);
        if (c.subFrame) {
            EXPECT_NO_THROW(service.ingestSubOrder(c.frame)) << c.what;
        } else {
            EXPECT_NO_THROW(service.ingestOrder(c.frame)) << c.what;
        }
        EXPECT_EQ(listening.heard.orphans, c.orphans) << c.what;
        // ASSERT and not EXPECT, because front() below needs an element to be there.
        ASSERT_EQ(listening.heard.messages.size(), c.message ? 1u : 0u) << c.what;
        if (!c.message) {
            continue;
        }
        const DeliveryRealtimeMessage& m = listening.heard.messages.front();
        // The key pairs the id with the sub-order flag, so an order and a sub-order with the same
        // number remain different entries.
        EXPECT_EQ(keyOf(m.order), (EntryKey{c.message->id, c.message->sub})) << c.what;
        EXPECT_EQ(m.isSubOrder, c.message->sub) << c.what;
        EXPECT_EQ(m.type, c.message->type) << c.what;
        EXPECT_EQ(m.oldStatus, c.message->oldStatus) << c.what;
        EXPECT_EQ(m.orderWithAction, c.message->withAction) << c.what;
    }
}

TEST(DeliveryRealtime, MessagesKeepTheOrderOfTheFramesAndReachEveryListener)
{
    DeliveryRealtimeService service;
    service.retain();
    Listening first(service);
    Listening second(service);
    // The ids are out of numeric order, so sorting would show as 1, 2, 3; they also share one
    // reference, so merging by reference would show as fewer messages.
    for (int id : {3, 1, 2}) {
        service.ingestOrder(asText(Json{{"order", orderJson(id, "R")}, {"type", "order-driver-updated"}}));
    }
    for (const Listening* listening : {&first, &second}) {
        std::vector<qint64> ids;
        for (const DeliveryRealtimeMessage& m : listening->heard.messages) {
            ids.push_back(keyOf(m.order).id);
        }
        EXPECT_EQ(ids, (std::vector<qint64>{3, 1, 2}));
    }
}

} // namespace
} // namespace zarvo
