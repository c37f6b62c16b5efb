// The location's orders configuration (its statuses become the status tabs,
// its fields the filters of each dataset), the catalogue pages of the
// order-items editor and the two web addresses, as the orders feature reads
// them from the back-end's JSON.

#include "features/orders_management/data/order_config_wire.h"
#include "features/orders_management/data/orders_catalog_wire.h"
#include "features/orders_management/data/orders_wire.h"
#include "features/orders_management/domain/entities/order_tabs.h"

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace orders_wire;

// Both labels repeat the wire text, and the tab key is derived by the same function the feature
// uses, so a test names only the status.
OrderStatusDef def(const char* wire)
{
    return OrderStatusDef{QString::fromLatin1(wire), {QString::fromLatin1(wire), QString::fromLatin1(wire)},
                          orderTabKeyForStatus(QString::fromLatin1(wire))};
}

// "key: status,status | key: …" for a compact comparison.
QString tabsText(const std::vector<OrderTabDef>& tabs)
{
    // The tab for all orders lists no statuses and so reads "all: " with nothing after it.
    // Followed by the separator this gives the two spaces seen in the expected texts.
    QStringList out;
    for (const OrderTabDef& tab : tabs) {
        QStringList statuses;
        for (const QString& status : tab.statuses) {
            statuses << status;
        }
        out << tab.key + QStringLiteral(": ") + statuses.join(u',');
    }
    return out.join(QStringLiteral(" | "));
}

TEST(OrdersConfig, StatusesBecomeTabsInTheFixedOrderThenTheExtras)
{
    struct Case {
        const char* name;
        std::vector<const char*> statuses;
        bool subOrders;
        const char* tabs;
    };
    // Standard tabs come in a fixed order and appear only when a status belongs to them. Within a
    // tab the statuses keep the configuration's order, so placed stays before pending. Extra tabs
    // follow in configuration order.
    const Case cases[] = {
        {"no statuses", {}, false, "all: "},
        {"placed then pending share a tab, in configuration order", {"placed", "pending"}, false,
         "all:  | pending: placed,pending"},
        {"the standard order never follows the configuration", {"canceled", "complete", "processing"}, false,
         "all:  | processing: processing | delivered: complete | canceled: canceled"},
        {"a sub-order in preparation joins processing", {"sub processing", "processing", "sub-pending"}, true,
         "all:  | processing: sub processing,processing | na: sub-pending"},
        {"statuses outside the standard keys are extra tabs, after them", {"pending_payment", "pending", "mystery"},
         false, "all:  | pending: pending | pending_payment: pending_payment | mystery: mystery"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<OrderStatusDef> defs;
        for (const char* status : c.statuses) {
            defs.push_back(def(status));
        }
        // The statuses go into one dataset and the other is left empty, so reading tabs from the
        // wrong dataset would yield just the tab for all orders.
        const OrderConfigEntity config({}, {}, c.subOrders ? std::vector<OrderStatusDef>{} : defs,
                                       c.subOrders ? defs : std::vector<OrderStatusDef>{}, SubOrderPolicy::optional);
        EXPECT_EQ(tabsText(config.tabsFor(c.subOrders)), QString::fromUtf8(c.tabs));
    }
    // An extra tab carries its status's labels; a standard one none.
    OrderStatusDef payment = def("pending_payment");
    // Replaces the labels def() copied from the wire text, so the checks can tell a configured
    // name from the status itself.
    payment.labels = {QStringLiteral("Awaiting payment"), QStringLiteral("بانتظار الدفع")};
    const OrderConfigEntity config({}, {}, {def("pending"), payment}, {}, SubOrderPolicy::optional);
    const auto tabs = config.tabsFor(false);
    // The tab for all orders, then pending, then the extra pending_payment.
    ASSERT_EQ(tabs.size(), 3u);
    EXPECT_FALSE(tabs[1].labels);
    EXPECT_EQ(tabs[2].labels->ar, QStringLiteral("بانتظار الدفع"));
    // A status the configuration does not list gives no definition, even though it has a standard
    // tab.
    EXPECT_FALSE(config.statusFor(false, QStringLiteral("complete")));
    EXPECT_EQ(config.statusFor(false, QStringLiteral("pending_payment"))->labels.en, QStringLiteral("Awaiting payment"));
}

// Builds one configuration field as the back-end sends it. A null order type leaves the
// "order-type" key out entirely, which is a case of its own and not the same as an empty text.
Json statusField(const char* orderType, const char* reqKey, Json options, bool displayed = true)
{
    Json field{{"display", {{"en", "Status"}, {"ar", "الحالة"}}},
               {"options", std::move(options)},
               {"meta", {{"req_key", reqKey}, {"input_type", "select"}}},
               {"is_displayed", displayed}};
    if (orderType) {
        field["order-type"] = orderType;
    }
    return field;
}

TEST(OrdersConfig, TheConfigurationReadsAtEitherLevel)
{
    const Json options = Json::array({Json{{"value", "pending"}, {"name_en", "Waiting"}, {"name_ar", "انتظار"}},
                                      Json{{"value", "processing"}, {"name_en", "Cooking"}}});
    // Four fields that tell the sorting rules apart: no type, the hyphenated "sub-order", the
    // underscore "sub_order" and a hidden one. Only the hyphenated spelling counts as a sub-order
    // field, so two order fields and one sub-order field remain.
    const Json fields = Json::array({statusField(nullptr, "filters[order_status]", options),
                                     statusField("sub-order", "filters[sub_order_status]",
                                                 Json::array({Json{{"value", "sub processing"}}})),
                                     statusField("sub_order", "payment_method", Json::array()),
                                     statusField("order", "hidden", Json::array(), false)});
    const Json flat{{"status", "success"}, {"data", fields}, {"on_site_delivery", {{"sub_orders", "required"}}}};
    // The whole flat body, its status included, moves under data, so the fields are then found at
    // data.data.
    const Json nested{{"data", flat}};
    for (const Json* body : {&flat, &nested}) {
        SCOPED_TRACE(body == &flat ? "top level" : "under data");
        const OrderConfigEntity config = orderConfigFromMap(*body);
        // No "order-type" and an underscore "sub_order" are order fields; a hidden one is dropped.
        ASSERT_EQ(config.orderFilters().size(), 2u);
        EXPECT_EQ(config.orderFilters()[1].key, QStringLiteral("payment_method"));
        ASSERT_EQ(config.subOrderFilters().size(), 1u);
        // The statuses are the options of the status filter field, not a list of their own in the
        // JSON.
        ASSERT_EQ(config.orderStatuses().size(), 2u);
        EXPECT_EQ(config.orderStatuses()[0].labels.ar, QStringLiteral("انتظار"));
        EXPECT_EQ(config.orderStatuses()[1].labels.ar, QStringLiteral("processing")); // the value stands in
        // The sub-order's own status text maps onto the shared processing tab.
        EXPECT_EQ(config.subOrderStatuses()[0].tabKey, QStringLiteral("processing"));
        EXPECT_EQ(config.subOrderPolicy(), SubOrderPolicy::required);
        // The two order fields and the one sub-order field have different keys, so the union keeps
        // all three.
        EXPECT_EQ(config.filtersForType(QStringLiteral("all")).size(), 3u);
    }
    struct Case {
        const char* name;
        Json body;
        bool fails;
        SubOrderPolicy policy = SubOrderPolicy::optional;
    };
    // When data is an object it is read as the body itself and must carry its own status; the
    // status beside it does not count. When data is a list or absent, the top level is the body
    // and needs the status.
    const Case cases[] = {
        {"no data: no fields", Json{{"status", "ok"}}, false},
        {"data as an object without status", Json{{"status", "ok"}, {"data", {{"data", Json::array()}}}}, true},
        {"no status at the top", Json{{"data", Json::array()}}, true},
        {"an unknown policy is optional", Json{{"status", "ok"}, {"on_site_delivery", {{"sub_orders", "maybe"}}}}, false},
        {"not allowed", Json{{"status", "ok"}, {"on_site_delivery", {{"sub_orders", "not_allowed"}}}}, false,
         SubOrderPolicy::notAllowed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fails) {
            EXPECT_THROW((void)orderConfigFromMap(c.body), OrderDecodeError);
            continue;
        }
        const OrderConfigEntity config = orderConfigFromMap(c.body);
        EXPECT_TRUE(config.orderFilters().empty());
        // Without fields there are no statuses, so only the tab for all orders is left.
        EXPECT_EQ(config.tabsFor(false).size(), 1u);
        EXPECT_EQ(config.subOrderPolicy(), c.policy);
    }
}

TEST(OrdersConfig, UnionFiltersKeepTheOrderFieldOfAKeyOnce)
{
    const auto field = [](const char* key, const char* label) {
        DynamicFilterField made;
        made.key = QString::fromLatin1(key);
        made.labels = {{QStringLiteral("en"), QString::fromLatin1(label)}};
        return made;
    };
    // The first two fields share a key and differ only in their label, which shows which of them
    // the union kept.
    const DynamicFilterField orderField = field("shipping_method", "Order");
    const DynamicFilterField subField = field("shipping_method", "Sub");
    const DynamicFilterField subOnly = field("driver_id", "Driver");
    const OrderConfigEntity config({orderField}, {subField, subOnly}, {}, {}, SubOrderPolicy::optional);
    const auto fields = config.filtersForType(QStringLiteral("all"));
    // Three fields with two distinct keys give two filters, and the order's field wins the shared
    // key.
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0].labelFor(QStringLiteral("en")), QStringLiteral("Order"));
    // Asked for sub-orders alone, both of their fields remain, the one dropped from the union
    // included.
    EXPECT_EQ(config.filtersForType(QStringLiteral("sub_order")).size(), 2u);
}

TEST(OrdersCatalog, PagesReadLooselyButANonNumberWhereANumberBelongsFailsThePage)
{
    // One item that mixes well formed values with loose ones: a number as price, a text as tax, a
    // word where a flag belongs, inactive entries and an ingredient that is a number. The cases
    // further down copy it and spoil a single value each.
    const Json item{{"id", 9},
                    {"name", "Tea"},
                    {"pricing", {{"price", 10}, {"tax_percent", "15"}, {"has_inclusive_price", "yes"}}},
                    {"image", "https://cdn/a.jpg"},
                    {"ingredients", Json::array({Json{{"name", {{"en", "Mint"}, {"ar", "نعناع"}}}},
                                                 Json{{"name", "Off"}, {"is_active", false}}, "Sugar", 4})},
                    {"modifier_groups",
                     Json::array({Json{{"id", 2}, {"is_required", true}, {"sort_order", 5},
                                       {"options", Json::array({Json{{"id", 21}, {"sort_order", 2}},
                                                                Json{{"id", 20}, {"sort_order", 1}, {"is_free", true}},
                                                                Json{{"id", 22}, {"is_active", false}}})}},
                                  Json{{"id", 1}, {"min_selections", 0}, {"is_required", true}, {"kind", "add"}},
                                  Json{{"id", 3}, {"is_active", false}}})},
                    {"category", {{"id", 4}, {"name", "Hot"}}}};
    // The text among the items is skipped without failing the page, and the next page's address is
    // what makes hasMore true.
    const CatalogPage page = catalogPageFromMap(Json{{"data", {{"items", Json::array({item, "skip me"})},
                                                               {"pagination", {{"next_page_url", "https://x/?page=2"}}}}}});
    ASSERT_EQ(page.items.size(), 1u);
    EXPECT_TRUE(page.hasMore);
    const CatalogItemEntity& read = page.items[0];
    // A plain name serves for both languages.
    EXPECT_EQ(read.name.ar, QStringLiteral("Tea"));
    EXPECT_EQ(read.price, QStringLiteral("10"));
    // The text "15" is read as a number here, while a text id or quantity fails the page further
    // down.
    EXPECT_EQ(read.taxPercent, 15.0);
    // Only a real true would set the flag; the word "yes" does not.
    EXPECT_FALSE(read.hasInclusivePrice);
    EXPECT_FALSE(read.quantity); // no stock tracked, not 0
    // Mint and the plain text Sugar stay; the inactive entry and the number 4 are dropped.
    ASSERT_EQ(read.ingredients.size(), 2u);
    EXPECT_EQ(read.ingredients[1].ar, QStringLiteral("Sugar"));
    ASSERT_EQ(read.modifierGroups.size(), 2u);
    // Group 1 has no sort order and still comes before group 2 with its 5, although it was sent
    // second. Inactive group 3 is gone.
    EXPECT_EQ(read.modifierGroups[0].id, 1); // by sort order
    // An explicit minimum of 0 is kept even on a required group. Only when the minimum is missing,
    // as in group 2, does being required raise it to 1.
    EXPECT_EQ(read.modifierGroups[0].minSelections, 0);
    EXPECT_EQ(read.modifierGroups[1].minSelections, 1);
    ASSERT_EQ(read.modifierGroups[1].options.size(), 2u);
    // Options are sorted like groups: 20 with order 1 comes before 21 with order 2, and inactive
    // 22 is dropped.
    EXPECT_EQ(read.modifierGroups[1].options[0].id, 20);
    EXPECT_EQ(read.categoryId, 4);

    // A body without items is an empty page, not an error.
    EXPECT_EQ(catalogPageFromMap(Json::object()), CatalogPage{});
    for (const char* key : {"id", "quantity"}) {
        SCOPED_TRACE(key);
        // Each round spoils a fresh copy, so a failure has one cause. The items sit at the top
        // level here, without the data wrapper used above.
        Json bad = item;
        bad[key] = "5";
        EXPECT_THROW((void)catalogPageFromMap(Json{{"items", Json::array({bad})}}), OrderDecodeError);
    }
    Json badGroup = item;
    // The rule reaches into nested groups too: a text sort order there fails the page, not just
    // the group.
    badGroup["modifier_groups"][0]["sort_order"] = "1";
    EXPECT_THROW((void)catalogPageFromMap(Json{{"items", Json::array({badGroup})}}), OrderDecodeError);
    // A number past 64 bits fails the page: never wrapped to -1 nor cast from 1e30.
    for (const char* hostile : {"18446744073709551615", "9223372036854775808", "-9223372036854775809", "1e30", "-1e19", "1e300"}) {
        for (const char* key : {"id", "quantity"}) {
            SCOPED_TRACE(std::string(key) + " " + hostile);
            Json bad = item;
            // Parsing the text keeps the number as it would arrive: the first two become unsigned
            // integers, the others doubles, so each route past the signed range is tried.
            bad[key] = Json::parse(hostile);
            EXPECT_THROW((void)catalogPageFromMap(Json{{"items", Json::array({bad})}}), OrderDecodeError);
        }
    }
    // A selection bound past what a count holds fails the page and names
    // its field: never cut to its low bits (4294967297 would read 1).
    const std::pair<const char*, const char*> bounds[] = {{"min_selections", "4294967297"},
                                                          {"max_selections", "2147483648"},
                                                          {"min_selections", "-1"},
                                                          {"max_selections", "1e300"}};
    for (const auto& [key, hostile] : bounds) {
        SCOPED_TRACE(std::string(key) + " " + hostile);
        Json bad = item;
        bad["modifier_groups"][0][key] = Json::parse(hostile);
        // The error's message has to be read, which EXPECT_THROW does not offer. Without the
        // explicit failure, a page that decoded would pass unnoticed.
        try {
            (void)catalogPageFromMap(Json{{"items", Json::array({bad})}});
            ADD_FAILURE() << "decoded";
        } catch (const OrderDecodeError& error) {
            EXPECT_TRUE(QString::fromUtf8(error.what()).contains(QLatin1String(key))) << error.what();
        }
    }
    Json largest = item;
    // The largest value that fits is still accepted. It is set on the first group as sent, which
    // is read back at index 1 because sorting puts it second.
    largest["modifier_groups"][0]["max_selections"] = 2147483647;
    EXPECT_EQ(catalogPageFromMap(Json{{"items", Json::array({largest})}}).items.at(0).modifierGroups.at(1).maxSelections,
              2147483647);
    Json real = item;
    // A fraction is cut toward zero, so -2.9 gives -2 and not -3, and a negative stock is kept as
    // it is.
    real["quantity"] = -2.9;
    EXPECT_EQ(catalogPageFromMap(Json{{"items", Json::array({real})}}).items.at(0).quantity, std::optional<qint64>(-2));

    // Categories: a repeated id keeps its place and takes the later name; a text id is skipped.
    // An id past 64 bits is skipped too.
    const CatalogCategoryPage categories = catalogCategoryPageFromMap(
        Json{{"categories", Json::array({Json{{"id", 5}, {"name", "Old"}}, Json{{"id", 6}, {"name", "Six"}},
                                         Json{{"id", 5}, {"name", "New"}}, Json{{"id", "7"}, {"name", "Text"}},
                                         Json{{"id", 18446744073709551615ULL}, {"name", "Wrapped"}},
                                         Json{{"id", 1e30}, {"name", "Cast"}}, Json{{"id", 6.5}, {"name", "Half"}}})}});
    // Seven entries leave two categories, ids 5 and 6. An id that does not fit drops its own entry
    // here, where on an item it fails the whole page.
    ASSERT_EQ(categories.categories.size(), 2u);
    EXPECT_EQ(categories.categories[0].first, 5);
    EXPECT_EQ(categories.categories[0].second.en, QStringLiteral("New"));
    EXPECT_EQ(categories.categories[1].first, 6);
    // The id 6.5 is cut to 6, so it counts as a repeat and its name replaces Six.
    EXPECT_EQ(categories.categories[1].second.en, QStringLiteral("Half"));
    // No pagination was sent, which reads as the last page.
    EXPECT_FALSE(categories.hasMore);
}

TEST(OrdersConfig, WebAddressesReadAtEitherLevel)
{
    // The query part must come through unchanged.
    const QString url = QStringLiteral("https://pay.example/x?sig=1");
    EXPECT_EQ(webUrlFromMap(Json{{"web_url", url.toStdString()}}), url);
    EXPECT_EQ(webUrlFromMap(Json{{"data", {{"web_url", url.toStdString()}}}}), url);
    // Neither gives an empty address, which is no https address.
    EXPECT_THROW((void)webUrlFromMap(Json{{"status", "ok"}}), OrderDecodeError);
    // An address that is a number is not turned into text; it counts as missing and the decoding
    // fails.
    EXPECT_THROW((void)webUrlFromMap(Json{{"data", {{"web_url", 12}}}}), OrderDecodeError);
}

} // namespace
} // namespace zarvo
