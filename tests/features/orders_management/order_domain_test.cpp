// The orders feature's values: the query of an orders page, the two-dataset
// paging, the operation bodies, and the editing arithmetic in halalas.

#include "features/orders_management/domain/entities/order_actions.h"
#include "core/orders/order_entity.h"
#include "features/orders_management/domain/entities/order_items_edit.h"
#include "features/orders_management/domain/entities/order_params.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

// Covers how the filters of an orders page are built: toPageRequest puts the order type and the
// two cursors first, then the caller's filters in their given order. The comparison is on dumped
// text, so key order counts as well as content.
TEST(OrdersQuery, PageRequestCarriesCursorsStatusTextAndListKeys)
{
    FetchOrdersParams params;
    params.orderType = QStringLiteral("all");
    params.ordersCursor = QStringLiteral("o2");
    params.subOrdersCursor = QStringLiteral("s3");
    params.search = QStringLiteral("x&order_type=sub_order");
    // One entry per kind of value. A filled status list becomes a JSON object written out as a
    // string, a filled plain list such as zones gets "[]" added to its key, and plain text passes
    // as it is. The empty text, empty list, empty map and null entries leave no key behind.
    params.filters = Json{{"status", Json::array({"pending", "placed"})},
                          {"payment", ""},
                          {"drivers", Json::array()},
                          {"empty_map", Json::object()},
                          {"gone", nullptr},
                          {"zones", Json::array({3, 4})},
                          {"from", "2024-05-01"}};
    params.perPage = 15;
    const PageRequest request = params.toPageRequest();

    EXPECT_EQ(request.perPage, 15);
    // The generic page and cursor stay unset because this list pages by two cursors of its own,
    // which travel among the filters instead.
    EXPECT_FALSE(request.page);
    EXPECT_FALSE(request.cursor);
    // The search stays a search: it is never folded into the filters.
    EXPECT_EQ(request.search, QStringLiteral("x&order_type=sub_order"));
    EXPECT_EQ(request.filters.dump(),
              R"({"order_type":"all","orders_cursor":"o2","sub_orders_cursor":"s3",)"
              R"("status":"{\"status\":[\"pending\",\"placed\"]}","zones[]":[3,4],"from":"2024-05-01"})");
}

TEST(OrdersQuery, EmptyStatusListIsNotSent)
{
    FetchOrdersParams params;
    params.orderType = QStringLiteral("order");
    // Without the special case, the status wrapper would turn an empty list into the non-empty
    // text {"status":[]}, which a later check for empty values would let through. The unset
    // cursors leave no keys either.
    params.filters = Json{{"status", Json::array()}};
    EXPECT_EQ(params.toPageRequest().filters.dump(), R"({"order_type":"order"})");
}

TEST(OrdersPaging, CursorsAndTotalsPerDataset)
{
    OrderPaginationEntity page;
    // Just one side of each pair is filled: a next cursor for sub-orders and a total for orders.
    // This shows that the datasets are tracked apart and that a missing half does not spoil the
    // combined answer.
    page.subOrdersNext = QStringLiteral("s2");
    page.ordersTotal = 3;
    EXPECT_TRUE(page.hasMore());
    // With no next cursor for orders, the sub-orders cursor is the one returned.
    EXPECT_EQ(page.nextCursor(), QStringLiteral("s2"));
    EXPECT_EQ(page.cursorFor(QStringLiteral("subOrders")), page.cursorFor(QStringLiteral("sub_orders")));
    // "all" spans two datasets with separate cursors, so no single cursor can stand for it.
    EXPECT_FALSE(page.cursorFor(QStringLiteral("all")));
    EXPECT_FALSE(page.hasMoreForDataset(QStringLiteral("orders")));
    // The "all" list has more while either of its two has.
    EXPECT_TRUE(page.hasMoreForDataset(QStringLiteral("all")));
    EXPECT_FALSE(OrderPaginationEntity{}.hasMoreForDataset(QStringLiteral("all")));
    // An unknown total adds nothing when the other is known: 3 plus unknown gives 3. When both are
    // unknown the sum stays unknown, not 0, so a caller can tell "no count" from "no orders".
    EXPECT_EQ(page.totalForDataset(QStringLiteral("all")), 3);
    EXPECT_EQ(OrderPaginationEntity{}.totalForDataset(QStringLiteral("all")), std::nullopt);
}

TEST(OrdersParams, BodiesAsTheBackEndReadsThem)
{
    // Absent tenders leave the payment_tenders key out of the body altogether, instead of sending
    // null or an empty list.
    CompleteOrderParams complete{12, QStringLiteral("483920"), std::nullopt};
    EXPECT_EQ(complete.toJson().dump(), R"({"order_id":12,"otp":"483920"})");
    // The credit method goes out as "credit card", not under its enumerator name, and the whole
    // amount 1 is written as 1.0 because amounts are floating point.
    complete.tenders = std::vector{PaymentTender{CustomerPaymentMethod::cash, 25.5},
                                   PaymentTender{CustomerPaymentMethod::credit, 1}};
    EXPECT_EQ(complete.toJson().dump(),
              R"({"order_id":12,"otp":"483920","payment_tenders":[{"method":"cash","amount":25.5},)"
              R"({"method":"credit card","amount":1.0}]})");
    // The completion code never reaches a log through the params' text.
    EXPECT_FALSE(complete.toString().contains(QStringLiteral("483920")));

    // The two drafts differ in their optional parts. The first has no driver, so driver_id is left
    // out; the second has driver 9 and no items, and its empty items list is still sent as [].
    CreateSubOrdersParams split{5, {SubOrderDraftParams{2, 3, std::nullopt, {Json{{"id", 1}}}},
                                    SubOrderDraftParams{4, 3, 9, {}}}};
    EXPECT_EQ(split.toJson().dump(),
              R"({"order_id":5,"sub_orders":[{"responsible_location_id":2,"receiver_location_id":3,"items":[{"id":1}]},)"
              R"({"responsible_location_id":4,"receiver_location_id":3,"driver_id":9,"items":[]}]})");
}

TEST(OrdersEntity, MaskedTextAndWireKey)
{
    OrderEntity order;
    order.id = 42;
    order.type = OrderType::subOrder;
    order.details = SubOrderDetails{};
    // With no QR data the key is built from the id, "suborder-" plus 42. Once QR data is set, it
    // takes precedence over the built key.
    EXPECT_EQ(order.subOrderWireKey(), QStringLiteral("suborder-42"));
    order.qrData = QStringLiteral("QR-9");
    EXPECT_EQ(order.subOrderWireKey(), QStringLiteral("QR-9"));
    EXPECT_FALSE(order.hasOrderDriver());

    OrderEntity main;
    MainOrderDetails details;
    details.customer = CustomerEntity{QStringLiteral("Sara"), QStringLiteral("+966500000001"), QStringLiteral("Olaya 7")};
    // A driver object can be present and even carry a name, yet it counts as no driver while its
    // id is null. Both driver checks have to look at the id, not just at whether the object
    // exists.
    details.driver = Json{{"id", nullptr}, {"name", "Ali"}};
    main.details = details;
    EXPECT_FALSE(main.hasOrderDriver());
    EXPECT_FALSE(main.hasAssignedDriver());
    const QString text = main.toString();
    // The searched digits leave out the country prefix, so text that dropped the prefix but kept
    // the rest of the number would still fail here.
    EXPECT_FALSE(text.contains(QStringLiteral("500000001")));
    EXPECT_FALSE(text.contains(QStringLiteral("Olaya")));
}

TEST(OrdersEntity, OlderCopyNeverReplacesNewer)
{
    // notOlderThan gives false when both times are known and this copy's is earlier, as with 1000
    // against 2000 seconds. A copy without an update time is let through, since nothing shows it
    // to be older.
    OrderEntity newer;
    newer.updatedAt = QDateTime::fromSecsSinceEpoch(2000, QTimeZone::utc());
    OrderEntity older;
    older.updatedAt = QDateTime::fromSecsSinceEpoch(1000, QTimeZone::utc());
    OrderEntity unknown;
    EXPECT_FALSE(older.notOlderThan(newer));
    EXPECT_TRUE(newer.notOlderThan(older));
    EXPECT_TRUE(newer.notOlderThan(newer)); // equal: arrival order
    EXPECT_TRUE(unknown.notOlderThan(newer));
}

// ---- editing arithmetic ----

CatalogItemEntity pricedItem(bool inclusive)
{
    // Shared fixture: 10.00 net at 15 % tax, and 11.50 gross when the item carries an inclusive
    // price. The id 10 matches the item id that savedLine uses, so new and saved lines can refer
    // to the same item.
    CatalogItemEntity item;
    item.id = 10;
    item.price = QStringLiteral("10.00");
    if (inclusive) {
        item.priceInclTax = QStringLiteral("11.50");
    }
    item.taxPercent = 15;
    item.hasInclusivePrice = inclusive;
    ModifierGroup extras;
    extras.id = 1;
    extras.kind = QStringLiteral("add");
    // The last value of an option decides whether its price counts. Option 101 has it set, and its
    // 5.00 stays out of the unit price: picking 100 and 101 adds 2.00, not 7.00.
    extras.options = {ModifierOption{100, {}, QStringLiteral("2.00"), false},
                      ModifierOption{101, {}, QStringLiteral("5.00"), true},
                      ModifierOption{102, {}, QStringLiteral("7.00"), false}};
    item.modifierGroups = {extras};
    return item;
}

TEST(OrdersEditMoney, CatalogueUnitBothPricings)
{
    // Both pricings must reach the same unit. Net is 1000 + 200 = 1200 and gross is 1200 × 1.15 =
    // 1380; starting from the inclusive 1150, the option adds 200 × 1.15 = 230, again 1380.
    for (const bool inclusive : {false, true}) {
        SCOPED_TRACE(inclusive ? "inclusive" : "exclusive");
        const auto unit = catalogUnit(pricedItem(inclusive), {100, 101});
        ASSERT_TRUE(unit);
        EXPECT_EQ(unit->net, Halalas(1200));
        EXPECT_EQ(unit->gross, Halalas(1380));
        EXPECT_EQ(unit->inclusive, inclusive);
        const NewOrderLine line{pricedItem(inclusive), 3, {100, 101}, std::nullopt};
        // The line total is the gross unit times the quantity: 3 × 1380 = 4140.
        EXPECT_EQ(newLineTotalMinor(line), Halalas(4140));
    }
}

TEST(OrdersEditMoney, UnknownUnits)
{
    // An empty result means the price is unknown, which must not be confused with a price of zero.
    // Amounts arrive as text, so unreadable text is an ordinary case here.
    CatalogItemEntity item = pricedItem(false);
    item.modifierGroups[0].options[0].priceAdjustment = QStringLiteral("abc");
    EXPECT_FALSE(catalogUnit(item, {100}));
    EXPECT_TRUE(catalogUnit(item, {102})); // the bad option is not picked
    // The tax rate is needed even with no options picked, because the unit holds both net and
    // gross.
    item.taxPercent.reset();
    EXPECT_FALSE(catalogUnit(item, {}));
    CatalogItemEntity noPrice = pricedItem(false);
    // "inf" is accepted as a number by common text-to-double conversions, so a successful parse
    // alone is not enough to make a price.
    noPrice.price = QStringLiteral("inf");
    EXPECT_FALSE(catalogUnit(noPrice, {}));
}

// Builds a line as already stored on an order. lineId identifies the line within the order, while
// id is the catalogue item; edits of saved lines go by lineId. The rate is fixed at 15 % to fit
// the prices passed in.
OrderItemEntity savedLine(qint64 lineId, qint64 quantity, const char* price, const char* gross, const char* rowTotal)
{
    OrderItemEntity line;
    line.id = 10;
    line.lineId = lineId;
    line.quantity = quantity;
    line.price = QString::fromLatin1(price);
    line.priceInclTax = QString::fromLatin1(gross);
    line.taxPercent = 15;
    line.rowTotalInclTax = QString::fromLatin1(rowTotal);
    return line;
}

TEST(OrdersEditMoney, SavedLineChangeFollowsHowTheBackEndPricedIt)
{
    // 1.03 net at 15 %: two units cost 2.36 by the gross unit (2 × 1.18) and
    // 2.37 by the net unit (2.06 + 0.31 VAT taken once on the line).
    struct Case {
        const char* name;
        qint64 savedQuantity;
        const char* rowTotal;
        qint64 change;
        // Empty when the change cannot be worked out.
        std::optional<Halalas> expected;
    };
    // The change is the new line total minus the saved one, computed the way the saved row total
    // reveals. Adding 2 to 2 gives 4.72 - 2.36 = 2.36 by gross unit, or 4.74 - 2.37 = 2.37 by net
    // unit. With one unit saved, both ways give 1.18, so the row total cannot settle it, and
    // adding 2 would cost 2.36 or 2.37: the result is empty.
    const std::vector<Case> cases = {
        {"ways agree on the change", 2, "2.36", 1, Halalas(118)},
        {"row total by gross unit", 2, "2.36", 2, Halalas(236)},
        {"row total by net unit", 2, "2.37", 2, Halalas(237)},
        {"row total by net unit, removing", 2, "2.37", -2, Halalas(-237)},
        {"row total matches neither", 2, "3.00", 2, std::nullopt},
        {"saved quantity cannot tell", 1, "1.18", 2, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(savedLineChangeMinor(savedLine(1, c.savedQuantity, "1.03", "1.18", c.rowTotal), c.change),
                  c.expected);
    }
    // The row total matches the gross way here, yet without a tax rate the net way cannot be
    // compared, and the change stays unknown.
    OrderItemEntity noRate = savedLine(1, 2, "1.03", "1.18", "2.36");
    noRate.taxPercent.reset();
    EXPECT_FALSE(savedLineChangeMinor(noRate, 1));
    // Gross and net agree: the gross price per unit, whatever the row total.
    EXPECT_EQ(savedLineChangeMinor(savedLine(1, 2, "10.00", "11.50", "99.00"), -1), Halalas(-1150));
    EXPECT_EQ(savedLineTotalMinor(savedLine(1, 2, "10.00", "11.50", "23.00"), 2), Halalas(2300));
    // Going from 2 units to 5 adds three at 1150 to the saved 2300, giving 5750.
    EXPECT_EQ(savedLineTotalMinor(savedLine(1, 2, "10.00", "11.50", "23.00"), 5), Halalas(5750));
}

TEST(OrdersEditMoney, EditedTotal)
{
    const std::vector<OrderItemEntity> saved = {savedLine(1, 2, "10.00", "11.50", "23.00")};
    const std::vector<NewOrderLine> added = {NewOrderLine{pricedItem(false), 3, {100}, std::nullopt}};
    // Stands in for the editor's state: it tells the wanted quantity of a saved line, here 1 where
    // 2 were stored, so one unit is removed.
    const auto quantityOf = [](const OrderItemEntity&) { return qint64(1); };
    // The result starts from the saved order total and applies differences: 2300, less one unit at
    // 1150, plus three new units at (1000 + 200) × 1.15 = 1380 each, makes 5290.
    EXPECT_EQ(editedTotalMinor(added, saved, std::nullopt, quantityOf, QStringLiteral("23.00")),
              Halalas(2300 - 1150 + 4140));
    // A third argument of zero behaves like an absent one, while a non-zero amount makes the
    // edited total unknown.
    EXPECT_EQ(editedTotalMinor(added, saved, QStringLiteral("0.00"), quantityOf, QStringLiteral("23.00")),
              Halalas(2300 - 1150 + 4140));
    EXPECT_FALSE(editedTotalMinor(added, saved, QStringLiteral("1.00"), quantityOf, QStringLiteral("23.00")));
    EXPECT_FALSE(editedTotalMinor(added, saved, std::nullopt, quantityOf, QStringLiteral("n/a")));
    // A discount on a saved line whose quantity changes also leaves the total unknown, even with
    // no lines added.
    std::vector<OrderItemEntity> discounted = saved;
    discounted[0].discountAmount = QStringLiteral("0.50");
    EXPECT_FALSE(editedTotalMinor({}, discounted, std::nullopt, quantityOf, QStringLiteral("23.00")));
}

TEST(OrdersEditPayload, EditsCountsAndMatching)
{
    OrderItemEntity first = savedLine(7, 2, "10.00", "11.50", "23.00");
    OrderItemEntity second = savedLine(8, 1, "10.00", "11.50", "11.50");
    // The other two lines get item ids of their own, so that a lookup for item 10 can match the
    // first line alone.
    second.id = 11;
    OrderItemEntity third = savedLine(9, 4, "10.00", "11.50", "46.00");
    third.id = 12;
    const std::vector<OrderItemEntity> saved = {first, second, third};
    const std::vector<NewOrderLine> added = {
        NewOrderLine{pricedItem(false), 2, {102, 100}, QStringLiteral("no ice")},
        NewOrderLine{pricedItem(false), 0, {}, std::nullopt},
    };
    // Keyed by lineId, one line per outcome: 7 drops to 0 and is removed, 8 goes from 1 to 3, and
    // 9 keeps its 4 and so produces no edit.
    const LineQuantities quantities = {{7, 0}, {8, 3}, {9, 4}};
    const auto edits = orderItemEdits(added, saved, quantities);
    // Saved lines are sent by line id with their new quantity, 0 meaning removal; new ones by
    // item_id. The new line with quantity 0 is skipped, and options picked as 102, 100 come out in
    // ascending order.
    EXPECT_EQ(Json(edits).dump(), R"([{"id":7,"quantity":0},{"id":8,"quantity":3},)"
                                  R"({"item_id":10,"quantity":2,"option_ids":[100,102],"note":"no ice"}])");
    // The counts follow the same rules: one line added, one changed, one removed. The untouched
    // line and the zero-quantity addition count nowhere.
    EXPECT_EQ(orderEditCounts(added, saved, quantities), (OrderEditCounts{1, 1, 1}));
    EXPECT_FALSE(editRemovesEverything(added, saved, quantities));
    EXPECT_TRUE(editRemovesEverything({}, {first}, {{7, 0}}));
    // An order with no lines at all also counts as emptied, since nothing would remain.
    EXPECT_TRUE(editRemovesEverything({}, {}, {}));

    // A blank note is no note.
    EXPECT_EQ(orderLineForItem(saved, 10, QStringLiteral("   "), {}), &saved[0]);
    // The note is part of the match: the same item with a different note is a separate line, so
    // nothing is found.
    EXPECT_EQ(orderLineForItem(saved, 10, QStringLiteral("x"), {}), nullptr);
}

ModifierOption optionOf(qint64 id)
{
    ModifierOption option;
    option.id = id;
    return option;
}

TEST(OrdersEditChoices, GroupsAndToggles)
{
    ModifierGroup single;
    single.id = 1;
    single.single = true;
    single.minSelections = 1;
    single.maxSelections = 1;
    single.options = {optionOf(1), optionOf(2)};
    EXPECT_EQ(toggleOption(single, {1}, single.options[0]), (PickedIds{1})); // keeps its required pick
    // In a single-choice group, picking another option replaces the current one instead of being
    // refused at the limit of 1.
    EXPECT_EQ(toggleOption(single, {1}, single.options[1]), (PickedIds{2}));

    ModifierGroup multi;
    multi.id = 2;
    multi.maxSelections = 2;
    multi.options = {optionOf(3), optionOf(4), optionOf(5)};
    // At the limit of 2 a further option is ignored and no earlier pick is pushed out. Tapping a
    // picked option still removes it, as this group sets no minimum.
    EXPECT_EQ(toggleOption(multi, {3, 4}, multi.options[2]), (PickedIds{3, 4}));
    EXPECT_EQ(toggleOption(multi, {3, 4}, multi.options[0]), (PickedIds{4}));

    ModifierGroup optional;
    optional.id = 3;
    optional.options = {optionOf(6)};
    // The vector copies the groups and nextOpenGroup returns a pointer into it, so results are
    // compared with elements of groups, not with the local variables.
    const std::vector<ModifierGroup> groups = {single, multi, optional};
    // The search starts from group 3, the last in the list, and comes round to the first, whose
    // required pick is missing: neither 1 nor 2 is chosen.
    EXPECT_EQ(nextOpenGroup(groups, {3, 6}, qint64(3)), &groups[0]);
    EXPECT_EQ(nextOpenGroup(groups, {1, 3, 6}), nullptr);

    CatalogItemEntity item;
    item.quantity = 0;
    EXPECT_FALSE(itemAddable(item));
    // Clearing the quantity takes the zero stock out of play, so the next check rests on the other
    // rule: an item that requires a choice but has no groups to choose from cannot be added.
    item.quantity.reset();
    item.requiresModifierSelection = true;
    EXPECT_FALSE(itemAddable(item));
}

} // namespace
} // namespace zarvo

namespace zarvo {
namespace {

TEST(OrdersActions, Table)
{
    using A = OrderAction;
    const auto pickup = Fulfillment::pickup;
    const auto onSite = Fulfillment::onSite;
    // With no fulfillment text the default applies, which the check after the table shows to be
    // the same as home delivery.
    const auto home = fulfillmentFor(std::nullopt);
    const auto opt = SubOrderPolicy::optional;
    struct Case {
        const char* name;
        const char* status;
        Fulfillment fulfillment;
        bool sub;
        SubOrderPolicy policy;
        int subs;
        // Compared as a list, so the order of the actions matters too.
        std::vector<A> expected;
    };
    // The on-site rows show how the inputs combine. For a pending order, an optional policy offers
    // both actions, required drops acceptWholeOrder, notAllowed drops checkAvailability, and one
    // existing sub-order removes both. Sub-orders do not block returnOrder once the order is
    // complete, but a complete sub-order offers nothing itself. An unknown status gives no actions
    // instead of a guess.
    const std::vector<Case> cases = {
        {"pending pickup", "pending", pickup, false, opt, 0, {A::acceptWholeOrder, A::checkAvailability}},
        {"pending delivery", "pending", home, false, opt, 0, {A::checkAvailability}},
        {"ready pickup", "ready for pickup", pickup, false, opt, 0, {A::complete}},
        {"ready delivery", "ready for pickup", home, false, opt, 0, {}},
        {"placed", "placed", home, false, opt, 0, {A::checkAvailability}},
        {"placed on site", "placed", onSite, false, opt, 0, {}},
        {"on site optional", "pending", onSite, false, opt, 0, {A::acceptWholeOrder, A::checkAvailability}},
        {"on site required", "pending", onSite, false, SubOrderPolicy::required, 0, {A::checkAvailability}},
        {"on site not allowed", "pending", onSite, false, SubOrderPolicy::notAllowed, 0, {A::acceptWholeOrder}},
        {"on site split", "pending", onSite, false, opt, 1, {}},
        {"on site sub processing", "sub processing", onSite, false, opt, 0, {}},
        {"on site whole processing", "processing", onSite, false, opt, 0, {A::assignOrderDriver, A::readyForPickup}},
        {"on site whole ready", "ready for pickup", onSite, false, opt, 0, {A::assignOrderDriver}},
        {"complete on site", "complete", onSite, false, opt, 2, {A::returnOrder}},
        {"complete", "complete", home, false, opt, 0, {A::returnOrder}},
        {"complete sub-order", "complete", home, true, opt, 0, {}},
        {"sub waiting", "waiting for assignment", onSite, true, SubOrderPolicy::required, 0, {A::assignDriver}},
        {"unknown", "mystery", home, false, opt, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(orderActionsFor(QString::fromLatin1(c.status), c.fulfillment, c.sub, c.policy, c.subs), c.expected);
    }
    EXPECT_EQ(fulfillmentFor(QStringLiteral("nonsense")), fulfillmentFor(QStringLiteral("Home Delivery")));
    // Upper-case text is not recognised as the required policy and gives optional.
    EXPECT_EQ(subOrderPolicyFromWire(QStringLiteral("REQUIRED")), SubOrderPolicy::optional);
    EXPECT_EQ(orderActionKey(OrderAction::assignOrderDriver), QStringLiteral("assign_order_driver"));
}

} // namespace
} // namespace zarvo
