// The back-end's order shapes as the orders feature reads them: the lenient
// scalar rules, both list layouts, the exact discriminator, and errors that
// name the model, the key path and the cause.

#include "features/orders_management/data/orders_wire.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace orders_wire;

// A line with the keys a decode needs and none of the optional ones: no note, no option groups, no
// row total. Tests add or erase keys on their own copy. The price is text and the quantity a
// number, and the quantity of 2 is counted on by the parent order test.
Json lineJson(const char* name = "Coffee")
{
    return Json{{"id", 5}, {"line_id", 51}, {"name", {{"en", name}, {"ar", "قهوة"}}}, {"quantity", 2},
                {"available_quantity", 2}, {"price", "10.00"}};
}

// A complete order that decodes as it stands, so a test that changes one key knows that key caused
// the outcome. The empty delivery_time_slot object is accepted, whereas null in its place is an
// error. Several checks expect the default id of 42.
Json mainJson(qint64 id = 42)
{
    return Json{{"order_id", id},
                {"status", "pending"},
                {"localized_status", {{"en", "Pending"}, {"ar", "قيد الانتظار"}}},
                {"created_at", "2024-05-01T10:00:00Z"},
                {"updated_at", "2024-05-01T10:05:00Z"},
                {"items", Json::array({lineJson()})},
                {"customer", {{"id", 1}, {"full_name", "Sara"}, {"phone_number", "+966500000001"}}},
                {"responsible_location", {{"id", 7}, {"name", {{"en", "Olaya"}, {"ar", "العليا"}}}}},
                {"pickup_location", {{"name", {{"en", "Olaya"}, {"ar", "العليا"}}}}},
                {"localized_payment_method", {{"en", "Cash"}, {"ar", "نقدًا"}}},
                {"localized_shipping_method", {{"en", "Pickup"}, {"ar", "استلام"}}},
                {"send_to_pos", 0},
                {"delivery_time_slot", Json::object()},
                {"sub_orders", Json::array()},
                {"order_type", "order"}};
}

// The sub order counterpart, with its own id key and a source and destination instead of a
// customer and items. It has no "order" key; the parent tests add one in the shape they need.
Json subJson(qint64 id = 42)
{
    return Json{{"sub_order_id", id},
                {"status", "sub-pending"},
                {"localized_status", {{"en", "Sub pending"}, {"ar", "فرعي"}}},
                {"created_at", "2024-05-01T10:00:00Z"},
                {"updated_at", "2024-05-01T10:00:00Z"},
                {"source", {{"name", {{"en", "A"}, {"ar", "أ"}}}}},
                {"destination", {{"name", {{"en", "B"}, {"ar", "ب"}}}}},
                {"order_type", "sub_order"}};
}

// Each case puts one value into an otherwise valid order, then either inspects the decoded order
// or expects the decode to throw.
TEST(OrdersWire, ScalarRules)
{
    struct Case {
        const char* name;
        const char* key;
        Json value;
        // Left null in the failing cases, where it is not called. A case with a null check must
        // therefore set fails, or the call would throw std::bad_function_call.
        std::function<void(const OrderEntity&)> check;
        bool fails = false;
    };
    // The rules are uneven, so each is pinned. An order id of 41.5 rounds to 42. A flag is true
    // for the number 1 and the text "true" but false for the text "1". 18446744073709551615 is
    // 2^64 - 1, which a plain cast to a signed 64-bit id would turn into -1, so it must throw.
    const std::vector<Case> cases = {
        {"id as text", "order_id", "42", [](const OrderEntity& o) { EXPECT_EQ(o.id, 42); }},
        {"id as a real", "order_id", 41.5, [](const OrderEntity& o) { EXPECT_EQ(o.id, 42); }},
        {"id not a number", "order_id", "abc", nullptr, true},
        {"total as a number", "total_price", 12.5,
         [](const OrderEntity& o) { EXPECT_EQ(o.main()->totalPrice, QStringLiteral("12.5")); }},
        {"total as text", "total_price", "12.50",
         [](const OrderEntity& o) { EXPECT_EQ(o.main()->totalPrice, QStringLiteral("12.50")); }},
        {"flag 1", "items_editable", 1, [](const OrderEntity& o) { EXPECT_EQ(o.main()->itemsEditable, true); }},
        {"flag text 1", "items_editable", "1", [](const OrderEntity& o) { EXPECT_EQ(o.main()->itemsEditable, false); }},
        {"flag text true", "items_editable", "true",
         [](const OrderEntity& o) { EXPECT_EQ(o.main()->itemsEditable, true); }},
        {"zoned time", "created_at", "2024-05-01T10:00:00Z",
         [](const OrderEntity& o) {
             EXPECT_EQ(o.createdAt, QDateTime(QDate(2024, 5, 1), QTime(10, 0), QTimeZone::utc()));
         }},
        {"local time", "created_at", "2024-05-01 10:00:00",
         [](const OrderEntity& o) {
             // Text without a zone is read in the machine's own zone. Building the expected value
             // in local time too keeps the case independent of where the tests run.
             EXPECT_EQ(o.createdAt, QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::LocalTime));
         }},
        {"milliseconds", "created_at", 1714557600000LL,
         [](const OrderEntity& o) {
             // 1714557600000 milliseconds after the epoch is 10:00 UTC on 1 May 2024; comparing
             // epoch values tests the instant and not the zone it is expressed in.
             EXPECT_EQ(o.createdAt.toMSecsSinceEpoch(),
                       QDateTime(QDate(2024, 5, 1), QTime(10, 0), QTimeZone::utc()).toMSecsSinceEpoch());
         }},
        {"id past 64 bits", "order_id", 1e300, nullptr, true},
        {"id wrapping to -1", "order_id", Json::parse("18446744073709551615"), nullptr, true},
        {"milliseconds past any date", "updated_at", 1e300, nullptr, true},
        {"label as text", "localized_status", "Pending", nullptr, true},
        {"slot missing", "delivery_time_slot", nullptr, nullptr, true},
        {"unknown keys ignored", "whatever", Json{{"deep", 1}}, [](const OrderEntity& o) { EXPECT_EQ(o.id, 42); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh order for each case, so no changed key leaks into the next. The assignment below
        // replaces a key or adds it: total_price and items_editable are not in the base order.
        Json map = mainJson();
        map[c.key] = c.value;
        if (c.fails) {
            EXPECT_THROW((void)mainOrderFromMap(map, false), OrderDecodeError);
        } else {
            c.check(*mainOrderFromMap(map, false));
        }
    }
}

// One line exercises several fallbacks together: order_item_id serves when line_id is gone,
// row_total_incl_tax supplies the total, and an option name sent as plain text fills both
// languages.
TEST(OrdersWire, LineFallbacks)
{
    Json map = mainJson();
    Json line = lineJson();
    line.erase("line_id");
    line["order_item_id"] = 9;
    line["row_total_incl_tax"] = "23.00";
    // Blank but present, so it is still the note that gets read: the result is no note at all, and
    // the lookup does not move on to "note".
    line["item_note"] = "   ";
    line["note"] = "hidden by the blank item note";
    line["modifiers"] = Json::array({Json{{"kind", "add"}, {"options", Json::array({Json{{"id", 3}, {"name", "Ice"}}})}}});
    map["items"] = Json::array({line});
    const OrderRef order = mainOrderFromMap(map, true);
    const OrderItemEntity& item = order->items.front();
    EXPECT_EQ(item.lineId, 9);
    EXPECT_EQ(item.total, QStringLiteral("23.00"));
    EXPECT_FALSE(item.note);
    EXPECT_EQ(item.selectedOptionIds(), (std::vector<qint64>{3}));
    EXPECT_EQ(item.modifiers.front().options.front().name.ar, QStringLiteral("Ice"));
    // full repeats the second argument of the call and says nothing about which keys the order
    // carried.
    EXPECT_TRUE(order->full);
}

TEST(OrdersWire, LineOptionGroups)
{
    // Builds one option group with a single option. A discarded value means the id key is left
    // out, which keeps "no id" apart from an id sent as null.
    const auto group = [](Json id) {
        Json option{{"name", "Ice"}};
        if (!id.is_discarded()) {
            option["id"] = std::move(id);
        }
        return Json::array({Json{{"kind", "add"}, {"options", Json::array({option})}}});
    };
    // A discarded value cannot occur in a parsed document, so it is free to mark "key not sent"
    // while null remains a real input.
    const Json absent = Json(Json::value_t::discarded);
    const Json lineGroups = group(3);

    // Which groups a line shows: the chosen ones when sent (an empty list
    // too), the line's own when they are absent or null.
    struct Read {
        const char* name;
        Json selected; // discarded: the key is not sent
        std::vector<qint64> ids;
    };
    // The line's own group has id 3 and the chosen one another id, so the result tells which list
    // was read. Unlike an order id, a fractional option id is cut: 4.9 gives 4. The largest id,
    // 2^63 - 1, must come back exactly, which a detour through double would not manage.
    const std::vector<Read> reads = {
        {"chosen groups absent", absent, {3}},
        {"chosen groups null", nullptr, {3}},
        {"chosen groups empty", Json::array(), {}},
        {"chosen groups sent", group(4), {4}},
        {"an option without an id", group(absent), {0}},
        {"an id of null", group(nullptr), {0}},
        {"a real id", group(4.9), {4}},
        {"the largest id", group(Json::parse("9223372036854775807")), {9223372036854775807LL}},
    };
    for (const Read& read : reads) {
        SCOPED_TRACE(read.name);
        Json map = mainJson();
        map["items"][0]["modifiers"] = lineGroups;
        if (!read.selected.is_discarded()) {
            map["items"][0]["selected_modifiers"] = read.selected;
        }
        EXPECT_EQ(mainOrderFromMap(map, false)->items.front().selectedOptionIds(), read.ids);
    }

    // An option id that is no number, or one past 64 bits, fails the order
    // and names where: never read as 0, wrapped to -1 or cast from 1e300.
    for (const char* hostile : {"\"3\"", "true", "1e300", "-1e19", "18446744073709551615", "9223372036854775808"}) {
        for (const char* key : {"selected_modifiers", "modifiers"}) {
            SCOPED_TRACE(std::string(key) + " " + hostile);
            Json map = mainJson();
            // Parsed from text so that each value has the type the JSON reader gives it. The
            // quoted "3" is refused here, although an order id sent as text is accepted.
            // 9223372036854775808 is 2^63, one above the largest signed value.
            map["items"][0][key] = group(Json::parse(hostile));
            try {
                (void)mainOrderFromMap(map, false);
                // ADD_FAILURE records the problem and lets the remaining values run; FAIL would
                // leave the test at the first one.
                ADD_FAILURE() << "decoded";
            } catch (const OrderDecodeError& error) {
                // For the chosen groups this reads items[0].selected_modifiers[0].options[0].id,
                // so the path must name the key that was actually read.
                const QString expected = QStringLiteral("items[0].%1[0].options[0].id").arg(QLatin1String(key));
                EXPECT_TRUE(QString::fromUtf8(error.what()).contains(expected)) << error.what();
            }
        }
    }
}

// The same content is laid out twice, once nested per dataset and once at the top level.
// ordersListHook must bring both to equal values, after which decoding one of them is enough.
TEST(OrdersWire, GroupedAndFlatLayoutsReadTheSame)
{
    const Json orders = Json::array({mainJson(1), mainJson(2)});
    const Json subs = Json::array({subJson(1)});
    const Json grouped{{"status", "success"},
                       {"order_info",
                        {{"orders", orders},
                         {"pagination", {{"orders_cursor", {{"next", "o2"}, {"total", 30}}}}},
                         {"order_statuses", {{"pending", "3"}, {"processing", 2.7}, {"x", true}}}}},
                       {"sub_order_info",
                        {{"sub_orders", subs},
                         {"pagination", {{"sub_orders_cursor", {{"total", 1}}}}},
                         {"sub_order_statuses", {{"sub-pending", 1}}}}}};
    const Json flat{{"status", "success"},
                    {"orders", orders},
                    {"sub_orders", subs},
                    {"pagination", {{"orders_cursor", {{"next", "o2"}, {"total", 30}}}, {"sub_orders_cursor", {{"total", 1}}}}},
                    {"order_statuses", {{"pending", "3"}, {"processing", 2.7}, {"x", true}}},
                    {"sub_order_statuses", {{"sub-pending", 1}}}};
    EXPECT_EQ(ordersListHook(grouped), ordersListHook(flat));
    const OrderResponseEntity page = orderResponseFromMap(grouped);
    // ASSERT stops the test here, since the indexing below would run past the end of a shorter
    // list. Main orders come first and sub orders after them; sub order 1 is kept beside main
    // order 1 despite the shared id.
    ASSERT_EQ(page.orders.size(), 3u);
    EXPECT_EQ(page.orders[2]->type, OrderType::subOrder);
    EXPECT_FALSE(page.orders[0]->full);
    EXPECT_EQ(page.pagination.ordersNext, QStringLiteral("o2"));
    // The "all" dataset adds both cursors' totals: 30 + 1 = 31.
    EXPECT_EQ(page.pagination.totalForDataset(QStringLiteral("all")), 31);
    // Counts are lenient: the text "3" is read as 3, 2.7 is cut to 2, and the entry holding true
    // is left out without failing the page.
    EXPECT_EQ(page.orderStatusCounts, (StatusCounts{{QStringLiteral("pending"), 3}, {QStringLiteral("processing"), 2}}));

    // No pagination anywhere: two empty cursors.
    const OrderResponseEntity bare = orderResponseFromMap(Json{{"status", "success"}, {"orders", Json::array()}});
    EXPECT_FALSE(bare.pagination.hasMore());
    EXPECT_FALSE(bare.pagination.ordersTotal);
}

// A bad line is not skipped: the whole page throws, even though the first order is sound. Indexes
// in the path start at zero, so the second order is orders[1].
TEST(OrdersWire, OneBadLineFailsThePageAndIsNamed)
{
    Json bad = mainJson(2);
    bad["items"][0].erase("name");
    const Json body{{"status", "success"}, {"orders", Json::array({mainJson(1), bad})}};
    try {
        (void)orderResponseFromMap(body);
        FAIL() << "the page decoded";
    } catch (const OrderDecodeError& error) {
        const QString text = QString::fromUtf8(error.what());
        EXPECT_TRUE(text.contains(QStringLiteral("OrderItemModel"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("orders[1].items[0].name"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("missing"))) << text.toStdString();
    }
}

TEST(OrdersWire, DiscriminatorIsExact)
{
    Json capital = mainJson();
    capital["order_type"] = "Order";
    // The third argument is the path the caller has reached, and the error must start from it.
    try {
        (void)orderBaseFromMap(capital, false, QStringLiteral("orders[0]"));
        FAIL() << "decoded";
    } catch (const OrderDecodeError& error) {
        const QString text = QString::fromUtf8(error.what());
        EXPECT_TRUE(text.contains(QStringLiteral("OrderBaseModel at orders[0].order_type"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Order"))) << text.toStdString();
    }
    EXPECT_EQ(mainOrderFromMap(capital, false)->id, 42); // read directly, the value is not tested
}

TEST(OrdersWire, SubOrderParents)
{
    Json summary = subJson();
    // A short parent: it has an id, a reference and a quantity, and no items. It fills
    // parentSummary and leaves parentOrder empty.
    summary["order"] = Json{{"id", 7}, {"reference_number", "ZR-7"}, {"quantity", 3}};
    const OrderRef withSummary = subOrderFromMap(summary, false);
    ASSERT_TRUE(withSummary->sub()->parentSummary);
    EXPECT_EQ(withSummary->sub()->parentSummary->id, 7);
    EXPECT_EQ(withSummary->sub()->parentSummary->quantity, 3);
    EXPECT_TRUE(withSummary->sub()->parentOrder.items.empty());

    // Adding an items list, even an empty one, stops the parent from being taken as a summary. It
    // then lacks what a whole order needs, such as order_id, and the decode throws.
    Json looksWhole = summary;
    looksWhole["order"]["items"] = Json::array();
    EXPECT_THROW((void)subOrderFromMap(looksWhole, false), OrderDecodeError);

    Json whole = subJson();
    Json parent = mainJson(8);
    parent["items"] = Json::array({lineJson(), lineJson()});
    parent["items"][1]["quantity"] = 5;
    whole["order"] = parent;
    const OrderRef withParent = subOrderFromMap(whole, false);
    // A whole parent sends no quantity, so the summary's is added up from its lines: 2 + 5 = 7.
    EXPECT_EQ(withParent->sub()->parentSummary->quantity, 7);
    ASSERT_EQ(withParent->sub()->parentOrder.items.size(), 1u);
    // The parent is marked full although the sub order itself was read with false.
    EXPECT_TRUE(withParent->sub()->parentOrder.items.front()->full);
}

TEST(OrdersWire, DetailAndOperationAnswers)
{
    // An order type at the top level wins over a nested "data" order; the result is the sub order,
    // not main order 9. Without one at the top, "data" is unwrapped, and a detail is marked full.
    Json subTop = subJson(3);
    subTop["data"] = mainJson(9);
    EXPECT_EQ(orderDetailFromMap(subTop)->type, OrderType::subOrder);
    EXPECT_EQ(orderDetailFromMap(Json{{"data", mainJson(9)}})->id, 9);
    EXPECT_TRUE(orderDetailFromMap(Json{{"data", mainJson(9)}})->full);

    // The back-end acted: an answer without a message still carries the order.
    const OrderUpdateResponseEntity quiet =
        orderUpdateFromMap(Json{{"status", "success"}, {"order", mainJson(4)}, {"order_statuses", Json::object()}});
    ASSERT_TRUE(quiet.order);
    EXPECT_EQ(quiet.order->id, 4);
    // An empty counts object is read as no counts sent, so callers can tell it from counts that
    // are really there.
    EXPECT_FALSE(quiet.orderStatusCounts);
    EXPECT_TRUE(orderUpdateFromMap(Json{{"status", "success"}, {"order", nullptr}}).order == nullptr);
    // A null order is accepted as none, but an order of unknown type throws, as does an answer
    // without a status.
    Json strange = mainJson();
    strange["order_type"] = "bundle";
    EXPECT_THROW((void)orderUpdateFromMap(Json{{"status", "success"}, {"order", strange}}), OrderDecodeError);
    EXPECT_THROW((void)orderUpdateFromMap(Json{{"order", mainJson()}}), OrderDecodeError); // no status
}

TEST(OrdersWire, WebAddressesOnlyAbsoluteHttps)
{
    EXPECT_EQ(webUrlFromMap(Json{{"web_url", "https://demo.example.sa/web/items"}}),
              QStringLiteral("https://demo.example.sa/web/items"));
    // Each address breaks one part of the rule: empty, plain http, other schemes, a path with no
    // host, and the https scheme with nothing after it.
    for (const char* refused : {"", "http://demo.example.sa/x", "file:///etc/passwd", "javascript:alert(1)",
                                "zarvo://open", "/web/items", "https://"}) {
        SCOPED_TRACE(refused);
        EXPECT_THROW((void)webUrlFromMap(Json{{"web_url", refused}}), OrderDecodeError);
    }
}

TEST(OrdersWire, DriversPage)
{
    // An empty pagination object means there is no next page. A driver without a name is an error
    // for the whole page, as a bad line is for an orders page.
    const DriversPage page = driversFromMap(Json{{"status", "ok"},
                                                 {"data", Json::array({Json{{"id", 1}, {"name", "Ali"}}})},
                                                 {"pagination", Json::object()}});
    EXPECT_EQ(page.drivers.size(), 1u);
    EXPECT_FALSE(page.nextPageUrl);
    EXPECT_THROW((void)driversFromMap(Json{{"status", "ok"}, {"data", Json::array({Json{{"id", 1}}})},
                                           {"pagination", Json::object()}}),
                 OrderDecodeError);
}

} // namespace
} // namespace zarvo
