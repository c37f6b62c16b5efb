// The driver's values and their JSON: order identity and equality, the
// counts, the collected-cash figures, the lenient decoders, the dashboard's
// drops (each kind reported once), the strict wallet page, the action-answer
// rule and the scanned-code rule.

#include "delivery_json.h"
#include "support/log_capture.h"

#include "core/orders/data/driver_order_wire.h"
#include "core/sync/dtos/wire_decoding.h"
#include "features/orders_delivery/data/delivery_wire.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace zarvo::delivery {
namespace {

using test::dashboardJson;
using test::groupJson;
using test::orderJson;
using test::subOrderJson;

// An order's nested parts are held through pointers, so a copied OrderEntity first shares them
// with its source. sameDeliveryContent relies on that sharing: content counts as equal when the
// parts are the same objects, apart from the few fields it leaves out.
TEST(DeliveryEntities, CopiesShareTheirPartsAndCompareEqualButSeparateDecodesDoNot)
{
    const OrderPtr order = decodeOrder(orderJson(7, "R-7"));
    auto copy = std::make_shared<OrderEntity>(*order);
    // The ToFill helpers have to hand the copy a part of its own before it is written. Writing
    // through the shared part would change the source order too, and the total price check further
    // down could then never see a difference.
    driverPartToFill(*copy).localizedStatus[QStringLiteral("en")] = QStringLiteral("complete");
    copy->status = QStringLiteral("complete");
    driverPartToFill(*copy).driver = OrderDriver{3, QStringLiteral("Omar"), std::nullopt};
    mainToFill(*copy).localizedPaymentMethod = BilingualText{};
    EXPECT_TRUE(sameDeliveryContent(*order, *copy)); // status, payment texts and driver do not count

    mainToFill(*copy).totalPrice = QStringLiteral("58.00");
    EXPECT_FALSE(sameDeliveryContent(*order, *copy));

    // The same JSON decoded twice gives the same values in new objects, and these compare as
    // different. Code that reloads an order therefore cannot expect an unchanged answer to compare
    // equal to what it already holds.
    const OrderPtr again = decodeOrder(orderJson(7, "R-7"));
    EXPECT_FALSE(sameDeliveryContent(*order, *again)); // the nested parts are other objects
}

// Here the shared decoder in driver_wire is called by its qualified name, because a plain
// decodeOrder means the delivery one. The test follows one JSON order into the common part, the
// main part, the driver part and a nested sub-order.
TEST(DriverOrderWire, ReadsTheDriversOrderIntoTheSharedOrderValue)
{
    Json json = orderJson(7, "R-7");
    json["sub_orders"] = Json::array({subOrderJson(90, "R-7", 7, "complete")});
    const OrderRef order = driver_wire::decodeOrder(json);
    // Either part may be absent on an order, so both are asserted before the lines below
    // dereference them.
    ASSERT_TRUE(order->main() && order->driverPart);
    EXPECT_EQ(order->type, OrderType::order);
    EXPECT_EQ(order->main()->referenceNumber, QStringLiteral("R-7"));
    EXPECT_EQ(order->status, QStringLiteral("processing"));
    EXPECT_EQ(order->localizedStatus.ar, QStringLiteral("حالة"));
    EXPECT_EQ(order->main()->customer.fullName, QStringLiteral("Huda"));
    EXPECT_EQ(order->main()->totalPrice, QStringLiteral("57.50"));
    EXPECT_EQ(order->driverPart->createdAt, QStringLiteral("2026-12-18 09:00"));
    EXPECT_EQ(order->driverPart->shipping->dropoffLocation.id, 2);
    ASSERT_EQ(order->main()->subOrders.items.size(), 1u);
    const OrderEntity& sub = *order->main()->subOrders.items.front();
    // A sub-order has no main part to read the parent from. It carries a small summary instead,
    // here id 7 and reference R-7, which agree with the order it is nested in.
    ASSERT_TRUE(sub.sub() && sub.sub()->parentSummary);
    EXPECT_EQ(sub.type, OrderType::subOrder);
    EXPECT_EQ(sub.sub()->parentSummary->id, 7);
    EXPECT_EQ(sub.sub()->parentSummary->referenceNumber, QStringLiteral("R-7"));
    EXPECT_EQ(sub.status, QStringLiteral("complete"));

    // A line keeps its quantity as written beside the whole number the
    // orders screens read.
    struct Case {
        Json quantity;
        const char* text;
        qint64 whole;
    };
    // The number and the text are read separately. " 3 " keeps its blanks as text but gives 3,
    // while "1.5" keeps its text and gives 0, as it is neither rounded nor cut to 1.
    for (const Case& c : {Case{"1", "1", 1}, Case{2, "2", 2}, Case{" 3 ", " 3 ", 3}, Case{"1.5", "1.5", 0}}) {
        Json one = orderJson(1, "R");
        one["items"][0]["quantity"] = c.quantity;
        const OrderItemEntity line = driver_wire::decodeOrder(one)->items.at(0);
        EXPECT_EQ(line.quantityText, QString::fromUtf8(c.text)) << c.quantity.dump();
        EXPECT_EQ(line.quantity, c.whole) << c.quantity.dump();
        EXPECT_EQ(line.name.en, QStringLiteral("Box"));
        EXPECT_EQ(line.sku, QStringLiteral("B-1"));
    }

    // Without an English status there is none, whatever else is sent.
    Json noEnglish = orderJson(1, "R");
    noEnglish["localized_status"] = Json{{"ar", "حالة"}};
    const OrderRef bare = driver_wire::decodeOrder(noEnglish);
    EXPECT_TRUE(bare->status.isEmpty());
    // The English key stays out of the map instead of holding an empty text, so a check with
    // contains tells a missing status from a sent one.
    EXPECT_FALSE(bare->driverPart->localizedStatus.contains(QStringLiteral("en")));
}

TEST(DeliveryEntities, StatusRulesAndCashOnDelivery)
{
    struct Case {
        std::string status;
        std::string payment;
        bool finished;
        bool cod;
    };
    // Four statuses count as finished: complete, holded, canceled and return. A status nobody
    // knows counts as unfinished. The payment method must match "Cash On Delivery" to the letter:
    // the lower-case row and the row with a trailing blank both expect false.
    for (const Case& c : {Case{"complete", "Cash On Delivery", true, true}, Case{"holded", "cash on delivery", true, false},
                          Case{"canceled", "Cash On Delivery ", true, false}, Case{"return", "Card", true, false},
                          Case{"on the way", "Cash On Delivery", false, true}, Case{"no such", "Card", false, false}}) {
        // The date is passed only to reach the payment argument behind it; neither rule tested
        // here looks at it.
        const OrderPtr order = decodeOrder(orderJson(1, "R", c.status, "2026-12-18T10:00:00Z", c.payment));
        EXPECT_EQ(hasNoAction(*order), c.finished) << c.status;
        EXPECT_EQ(isCodOrder(*order), c.cod) << c.payment;
    }
    Json noEnglish = orderJson(1, "R");
    noEnglish["localized_status"] = Json{{"ar", "حالة"}};
    EXPECT_EQ(decodeOrder(noEnglish)->wireStatus(), OrderStatus::unknown);
}

// Order 1 and sub-order 22 stand in both lists and are counted only with their with-action status,
// so the finished list adds just order 3. Sub-order 90, nested in order 1, is not counted at all;
// only the sub-orders of groups are. That leaves 1 processing, 2 ready for pickup and 1 complete.
TEST(DeliveryEntities, StatisticsCountEachOrderAndSubOrderOnceWithActionFirst)
{
    Json own = orderJson(1, "R-1", "processing");
    own["sub_orders"] = Json::array({subOrderJson(90, "R-1", 1, "complete")});
    const DecodedDashboard decoded = decodeDashboard(dashboardJson(
        Json::array({own, groupJson("R-2", Json::array({subOrderJson(21, "R-2", 2), subOrderJson(22, "R-2", 2)}))}),
        Json::array({orderJson(1, "R-1", "complete"), orderJson(3, "R-3", "complete"),
                     groupJson("R-2", Json::array({subOrderJson(22, "R-2", 2, "complete")}))})));
    // A dropped row would lower the counts for another reason, so the test first makes sure that
    // each row was read.
    ASSERT_EQ(decoded.dropped, 0);
    const Statistics stats =
        Statistics::fromLists(decoded.dashboard.allOrdersWithAction, decoded.dashboard.allOrdersWithoutAction);
    const StatusCounts withAction{{QStringLiteral("processing"), 1}, {QStringLiteral("ready for pickup"), 2}};
    const StatusCounts withoutAction{{QStringLiteral("complete"), 1}};
    const StatusCounts all{{QStringLiteral("processing"), 1}, {QStringLiteral("ready for pickup"), 2},
                           {QStringLiteral("complete"), 1}};
    EXPECT_EQ(stats.allOrdersWithAction, withAction);
    EXPECT_EQ(stats.allOrdersWithoutAction, withoutAction);
    EXPECT_EQ(stats.allOrders, all);
}

TEST(DeliveryEntities, CollectedCashInHalalas)
{
    struct Case {
        int64_t collected, total, remaining, percent;
    };
    // The percentage is cut, not rounded, so 1 of 3 gives 33. The remainder stops at zero when
    // more than the total was collected: 150 of 100 leaves 0 at 150 %. A total of zero gives 0 %
    // and must not reach the division. 29 of 100 needs integer arithmetic, since 0.29 * 100 in
    // doubles falls just below 29.
    for (const Case& c : {Case{57, 100, 43, 57}, Case{0, 0, 0, 0}, Case{150, 100, 0, 150}, Case{1, 3, 2, 33},
                          Case{29, 100, 71, 29}}) {
        const CollectionProgress p = collectionProgress(Halalas(c.collected), Halalas(c.total));
        EXPECT_EQ(p.remaining, Halalas(c.remaining)) << c.collected << "/" << c.total;
        EXPECT_EQ(p.percent, c.percent) << c.collected << "/" << c.total;
    }
    // The dashboard's riyals become halalas once: 0.57 of 1.00 is 57 %.
    const DecodedDashboard decoded = decodeDashboard(dashboardJson(Json::array()));
    // 0.57 * 100 is slightly under 57 in binary floating point, so the conversion from riyals has
    // to round. Cutting the fraction off would store 56 halalas here and show 56 %.
    EXPECT_EQ(decoded.dashboard.walletBalance.activeCollected, Halalas(57));
    EXPECT_EQ(decoded.dashboard.walletBalance.inactiveTotal, Halalas(1200));
    EXPECT_EQ(collectionProgress(decoded.dashboard.walletBalance).percent, 57);
}

TEST(DeliveryEntities, CollectedCashNeverOverflowsWhateverTheFigures)
{
    // Figures an answer could only reach past the decoder's range: the
    // arithmetic holds at the ends instead of overflowing (UBSan) or throwing.
    constexpr int64_t big = std::numeric_limits<int64_t>::max();
    // The two ends are not symmetric: the lowest value has no positive counterpart in int64_t, so
    // even negating it would overflow.
    constexpr int64_t low = std::numeric_limits<int64_t>::min();
    struct Case {
        int64_t collected, total, remaining, percent;
    };
    // Multiplying by 100 first would overflow in each of these rows but the second last step
    // matters too: low against big has a difference beyond int64_t, so the remainder stays at big.
    // Half of big gives 49, because big is odd and its half is cut down. 93e15 times 100 is
    // 9.3e18, just past the limit of about 9.22e18, so the percentage stops at big.
    for (const Case& c : {Case{big, big, 0, 100}, Case{big, 1, 0, big}, Case{low, big, big, -100},
                          Case{big / 2, big, big - big / 2, 49}, Case{93'000'000'000'000'000, 1, 0, big}}) {
        const CollectionProgress p = collectionProgress(Halalas(c.collected), Halalas(c.total));
        EXPECT_EQ(p.remaining, Halalas(c.remaining)) << c.collected << "/" << c.total;
        EXPECT_EQ(p.percent, c.percent) << c.collected << "/" << c.total;
    }
    // The sum stops at whichever end it would cross and does not wrap round. Away from the ends it
    // is a plain signed addition, as 2 and -5 show.
    EXPECT_EQ(saturatingSum(Halalas(big), Halalas(1)), Halalas(big));
    EXPECT_EQ(saturatingSum(Halalas(low), Halalas(-1)), Halalas(low));
    EXPECT_EQ(saturatingSum(Halalas(2), Halalas(-5)), Halalas(-3));
}

TEST(DeliveryWire, MoneyAndCountsOutOfRangeFailTheDecode)
{
    Json page{{"balance", "0.00"},
              {"cash", 0},
              {"credit", 0},
              {"transactions", Json::array()},
              {"pagination", {{"total", 0}, {"per_page", 15}, {"current_page", 1}, {"next_page_url", nullptr}}}};
    // The unspoiled page must decode, or the exceptions expected below could come from the page
    // itself and prove nothing about the spoiled field.
    EXPECT_NO_THROW((void)decodeWallet(page));
    struct Case {
        const char* what;
        std::function<void(Json&)> spoil;
    };
    // The money limit is much tighter than the integer type: 9.2e14 riyals are 9.2e16 halalas,
    // which int64_t could still hold. It applies to negative amounts as well. "1e400" lies beyond
    // the range of a double, and 3,000,000,000 is above the largest 32-bit int, 2,147,483,647.
    const std::vector<Case> cases{
        {"cash past any driver's", [](Json& j) { j["cash"] = 9.2e14; }},
        {"credit below it", [](Json& j) { j["credit"] = -2e12; }},
        {"cash not finite", [](Json& j) { j["cash"] = "1e400"; }},
        {"a page total past int", [](Json& j) { j["pagination"]["total"] = 3'000'000'000LL; }},
        {"a negative page total", [](Json& j) { j["pagination"]["total"] = -1; }},
    };
    for (const Case& c : cases) {
        // Each case spoils its own copy, so exactly one field is wrong when the decoder refuses
        // the page.
        Json spoiled = page;
        c.spoil(spoiled);
        EXPECT_THROW((void)decodeWallet(spoiled), wire::WireDecodeException) << c.what;
    }
    // The dashboard's wallet balance and counts by the same rule.
    Json dashboard = dashboardJson(Json::array());
    // A bad amount in the wallet balance fails the whole dashboard, unlike an unreadable row,
    // which is only dropped and counted.
    dashboard["wallet_balance"]["active_total"] = 9.2e14;
    EXPECT_THROW((void)decodeDashboard(dashboard), wire::WireDecodeException);
    // At the bound itself an amount still reads.
    Json atBound = page;
    // The limit is inclusive. The expected value is cast to int64_t before it is multiplied, so
    // the halalas are worked out in 64 bits.
    atBound["cash"] = kMaxWireRiyals;
    EXPECT_EQ(decodeWallet(atBound).cash, Halalas(int64_t(kMaxWireRiyals) * 100));
}

TEST(DeliveryWire, AnyHandOverOrMoneyStepAnswerReadsAsDoneWithItsWordsWhenTheyRead)
{
    // These are the words decodeHandOverAnswer falls back to when the body has no message object.
    // They are compared as a whole, so a change to either language's text there has to be made
    // here too.
    const Json sent{{"en", "The transfer was sent"}, {"ar", "تم إرسال التحويل"}};
    const Json own{{"en", "Handed over"}, {"ar", "تم التسليم"}};
    struct Case {
        const char* what;
        Json body;
        Json message;
    };
    const std::vector<Case> cases{
        {"the back-end's answer", Json{{"message", own}, {"status", "success"}}, own},
        {"no status", Json{{"message", own}}, own},
        {"no message", Json{{"status", "success"}}, sent},
        {"a message that is no object", Json{{"message", "ok"}, {"status", "success"}}, sent},
        {"an array", Json::array({1, 2}), sent},
        {"a text (a page that is not JSON)", Json("<html>gateway</html>"), sent},
        {"nothing", Json(), sent},
    };
    for (const Case& c : cases) {
        const DriverActionResponse answer = decodeHandOverAnswer(c.body);
        EXPECT_EQ(answer.message, c.message) << c.what;
        EXPECT_EQ(answer.status, QStringLiteral("success")) << c.what;
        // A payment, a completion or a proof of delivery reads the same way,
        // with no words of its own when the body has none.
        const DriverActionResponse step = decodeStepAnswer(c.body);
        // A case whose expected message equals the fallback marks a body without usable words.
        // decodeStepAnswer has no fallback text and must give an empty object for it; otherwise
        // both decoders return the body's own message.
        EXPECT_EQ(step.message, c.message == sent ? Json::object() : c.message) << c.what;
        EXPECT_EQ(step.status, QStringLiteral("success")) << c.what;
    }
    // Its order when it reads; the words alone when it does not.
    DriverActionResponse broken;
    // This response claims an order that holds nothing but an id. toActionResult treats that as a
    // decoding error, whereas the two step functions leave the order out and keep the words, so a
    // step already carried out is not shown as failed.
    broken.message = own;
    broken.status = QStringLiteral("success");
    broken.data = Json{{"order", {{"id", 1}}}};
    broken.order = Json{{"id", 1}};
    EXPECT_THROW((void)toActionResult(broken), wire::WireDecodeException);
    EXPECT_FALSE(toStepResult(broken).updatedOrder.has_value());
    EXPECT_FALSE(toPaidStepResult(broken).updatedOrder.has_value());
    EXPECT_EQ(toStepResult(broken).response.message, own);
    // The readable order goes into both data and the top-level field, so the result does not
    // depend on which of the two a function looks at.
    broken.data = Json{{"order", orderJson(7, "R-7")}};
    broken.order = orderJson(7, "R-7");
    EXPECT_TRUE(toStepResult(broken).updatedOrder.has_value());
    EXPECT_TRUE(toPaidStepResult(broken).updatedOrder.has_value());
}

TEST(DeliveryWire, LenientScalars)
{
    // Each field gets a JSON type other than its usual one. Numbers become text as JSON writes
    // them, so 12.0 stays "12.0" and does not turn into "12"; the text "8" becomes the id 8, and
    // an empty paid_at counts as no date.
    Json order = orderJson(7, "R-7");
    order["reference_number"] = 12;
    order["total_price"] = 12.0;
    order["id"] = "8";
    order["payment"] = Json{{"method", "Cash On Delivery"}, {"is_paid", "1"}, {"total_price", 57.5}, {"paid_at", ""}};
    order["items"][0]["quantity"] = 3;
    const OrderPtr decoded = decodeOrder(order);
    EXPECT_EQ(orderReferenceOf(*decoded), QStringLiteral("12"));
    EXPECT_EQ(mainOf(*decoded).totalPrice, QStringLiteral("12.0"));
    EXPECT_EQ(decoded->id, 8);
    EXPECT_FALSE(mainOf(*decoded).payment->isPaid); // only the text "true" is true
    EXPECT_EQ(mainOf(*decoded).payment->totalPrice, QStringLiteral("57.5"));
    EXPECT_FALSE(mainOf(*decoded).payment->paidAt.has_value());
    EXPECT_EQ(decoded->items[0].quantityText, QStringLiteral("3"));
    EXPECT_TRUE(mainOf(*decoded).subOrders.items.empty());

    order.erase("total_price");
    // Numbers and texts follow different rules for a flag: the number 2 reads as true, although
    // the text "1" above reads as false. A missing total price becomes the text "0" and does not
    // fail the decode.
    order["payment"]["is_paid"] = 2;
    EXPECT_EQ(mainOf(*decodeOrder(order)).totalPrice, QStringLiteral("0"));
    EXPECT_TRUE(mainOf(*decodeOrder(order)).payment->isPaid);

    Json sub = subOrderJson(5, "R-7", 7);
    EXPECT_TRUE(driverPartOf(*decodeSubOrder(sub)).isAssignedToYou);
    // An unreadable flag gives false and the sub-order is kept, so a strange value can take the
    // assignment away but never grant it.
    sub["is_assigned_to_you"] = "yes";
    EXPECT_FALSE(driverPartOf(*decodeSubOrder(sub)).isAssignedToYou);
}

TEST(DeliveryWire, DashboardDropsWhatItCannotReadAndReportsEachKindOnce)
{
    // Without order_id a sub-order cannot be decoded. The same broken one is used in a group with
    // good neighbours, alone in a group and inside an order, since each place has its own
    // consequence.
    Json badSub = subOrderJson(33, "G-1", 9);
    badSub.erase("order_id");
    Json ownBad = orderJson(41, "R-41");
    ownBad["sub_orders"] = Json::array({badSub});
    Json unknownType = orderJson(42, "R-42");
    unknownType["order_type"] = "bundle";
    const Json body = dashboardJson(
        Json::array({orderJson(40, "R-40"), 5, unknownType,
                     groupJson("G-1", Json::array({subOrderJson(31, "G-1", 9), badSub, subOrderJson(32, "G-1", 9)})),
                     groupJson("G-2", Json::array({badSub})), groupJson("G-3", Json::array()), ownBad}));

    test::LogCapture log;
    const DecodedDashboard first = decodeDashboard(body);
    // What has already been reported is remembered beyond a single decodeDashboard call. The
    // second decode therefore drops the same five again but logs nothing new: dropped counts per
    // call, the log per kind.
    const DecodedDashboard second = decodeDashboard(body);
    // 5, the unknown type, the bad sub-order of G-1, G-2's only one, the order with a bad own sub-order.
    EXPECT_EQ(first.dropped, 5);
    EXPECT_EQ(second.dropped, 5);
    const EntryList& list = first.dashboard.allOrdersWithAction;
    // Left over are order 40, G-1 with sub-orders 31 and 32, and G-3. G-2 goes entirely because
    // its only sub-order was unreadable, and it adds one to the count, not two. Order 41 goes as a
    // whole because of its nested sub-order.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(orderOf(list[0])->id, 40);
    EXPECT_EQ(std::get<SubGroupPtr>(list[1])->orders.size(), 2u);
    // A group that was sent empty is kept; only a group that became empty through dropping is
    // removed.
    EXPECT_TRUE(std::get<SubGroupPtr>(list[2])->orders.empty());
    EXPECT_EQ(list[2].index(), 1u);

    // The bare number 5 is no object, so there is no type, id or reference to report and the log
    // names only the list.
    EXPECT_EQ(log.count(QStringLiteral("list=all_orders_with_action, type=null, id=null, ref=null")), 1);
    EXPECT_EQ(log.count(QStringLiteral("type=bundle, id=42, ref=R-42")), 1);
    EXPECT_EQ(log.count(QStringLiteral("group=G-1, sub=33")), 1);
    EXPECT_EQ(log.count(QStringLiteral("group=G-2, sub=33")), 1);
    EXPECT_EQ(log.count(QStringLiteral("delivery.decode")), 5); // not again on the second decode
    // The "all" descriptor comes first.
    EXPECT_EQ(first.dashboard.statuses.front(), allStatusDescriptor());
    EXPECT_EQ(first.dashboard.statuses.size(), 3u);
}

TEST(DeliveryWire, WholeDashboardFailures)
{
    const auto without = [](const char* key) {
        Json body = dashboardJson(Json::array());
        body.erase(key);
        return body;
    };
    // Statistics may be left out, as the last check shows, but if they are sent they must be
    // complete. Here only one of the counts is present, and that fails the whole dashboard.
    Json badStats = dashboardJson(Json::array());
    badStats["statistics"] = Json{{"all_orders", Json::object()}};
    Json listNotArray = dashboardJson(Json::array());
    listNotArray["all_orders_with_action"] = Json::object();
    for (const Json& body : {without("all_orders_without_action"), without("wallet_balance"), without("statuses"),
                             badStats, listNotArray, Json::array()}) {
        EXPECT_THROW((void)decodeDashboard(body), wire::WireDecodeException) << body.dump();
    }
    EXPECT_FALSE(decodeDashboard(without("statistics")).dashboard.statistics.has_value());
}

TEST(DeliveryWire, WalletPageIsStrict)
{
    Json page{{"balance", 120},
              {"cash", "99.99"},
              {"credit", 0.1},
              {"transactions",
               Json::array({Json{{"facilitated_by", "Collector"},
                                 {"type", "credit"},
                                 {"transaction_id", 1},
                                 {"account_type", "cash"},
                                 {"order_id", nullptr},
                                 {"date", ""},
                                 {"amount", "10.00"}}})},
              {"pagination", {{"total", 31}, {"per_page", 15}, {"current_page", 1}, {"next_page_url", nullptr}}}};
    // The balance stays text as it came, while cash and credit become halalas from either a text
    // or a number: "99.99" gives 9999 and 0.1 gives 10.
    const Wallet wallet = decodeWallet(page);
    EXPECT_EQ(wallet.balance, QStringLiteral("120"));
    EXPECT_EQ(wallet.cash, Halalas(9999));
    EXPECT_EQ(wallet.credit, Halalas(10));
    // Only the link decides whether more pages follow. A total of 31 at 15 a page would suggest
    // two more, but next_page_url is null, so paging ends here.
    EXPECT_FALSE(wallet.transactions.meta->hasMore());
    EXPECT_FALSE(wallet.transactions.items[0].orderId.has_value());

    for (const char* key : {"transactions", "pagination", "cash"}) {
        Json broken = page;
        broken.erase(key);
        EXPECT_THROW((void)decodeWallet(broken), wire::WireDecodeException) << key;
    }
    // One transaction without an id fails the whole page. The dashboard would drop such a row and
    // carry on; the wallet does not show a list with silent gaps.
    Json badRow = page;
    badRow["transactions"][0].erase("transaction_id");
    EXPECT_THROW((void)decodeWallet(badRow), wire::WireDecodeException);
}

// One response is read by two functions. toActionResult prefers what is inside data and turns to
// the top-level order only when there is no data. toMarkPaidResult ignores data and reads the
// top-level object, which must be an order and not a sub-order.
TEST(DeliveryWire, ActionResultTakesTheChangedOrderByPrecedence)
{
    const Json message{{"en", "Done"}, {"ar", "تم"}};
    const Json order = orderJson(7, "R-7");
    const Json sub = subOrderJson(5, "R-7", 7);
    Json subTyped = sub;
    // At the top level nothing but order_type tells a sub-order from an order, whereas inside data
    // the key order or sub_order does.
    subTyped["order_type"] = "sub";
    struct Case {
        const char* name;
        Json data;
        Json topOrder;
        std::optional<EntryKey> expected;
        int markPaid; // the order mark-as-paid reads; 0 none, -1 the top-level object is no order
    };
    // In the third row data is present but names no order, so toActionResult gives the message
    // alone and does not fall back to the top-level order 7, which marking as paid still finds. In
    // the first row data.order wins with 7, while marking as paid meets the sub-order on top and
    // throws.
    const std::vector<Case> cases{
        {"data.order wins over top order", Json{{"order", order}}, subTyped, EntryKey{7, false}, -1},
        {"data.sub_order", Json{{"sub_order", sub}}, nullptr, EntryKey{5, true}, 0},
        {"data without a kind: message only", Json{{"note", 1}}, order, std::nullopt, 7},
        {"no data: the top order by its type", nullptr, order, EntryKey{7, false}, 7},
        {"no data: a typed sub-order", nullptr, subTyped, EntryKey{5, true}, -1},
        {"neither", nullptr, nullptr, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        Json body{{"message", message}, {"status", "success"}};
        // A null in the table means that the key is left out of the body, not that JSON null is
        // sent.
        if (!c.data.is_null()) {
            body["data"] = c.data;
        }
        if (!c.topOrder.is_null()) {
            body["order"] = c.topOrder;
        }
        const DriverActionResponse response = decodeActionResponse(body);
        const OrderActionResult result = toActionResult(response);
        ASSERT_EQ(result.updatedOrder.has_value(), c.expected.has_value()) << c.name;
        if (c.expected) {
            EXPECT_EQ(keyOf(*result.updatedOrder), *c.expected) << c.name;
        }
        if (c.markPaid < 0) {
            EXPECT_THROW((void)toMarkPaidResult(response), wire::WireDecodeException) << c.name;
            // The conversion has thrown, so there is no paid result to compare for this row.
            continue;
        }
        const OrderActionResult paid = toMarkPaidResult(response);
        ASSERT_EQ(paid.updatedOrder.has_value(), c.markPaid > 0) << c.name;
        if (c.markPaid > 0) {
            EXPECT_EQ(keyOf(*paid.updatedOrder), (EntryKey{c.markPaid, false})) << c.name;
        }
    }
    // A map that claims an order but does not read fails the decode.
    Json broken = order;
    // Being named as an order obliges the object to read as one; an order without its customer is
    // an error here, not a response without an order.
    broken.erase("customer");
    EXPECT_THROW((void)toActionResult(decodeActionResponse(
                     Json{{"message", message}, {"status", "success"}, {"data", Json{{"order", broken}}}})),
                 wire::WireDecodeException);
    // decodeActionResponse insists on a message, unlike the hand-over and step decoders, which
    // accept a body without one.
    EXPECT_THROW((void)decodeActionResponse(Json{{"status", "success"}}), wire::WireDecodeException);
}

TEST(DeliveryWire, ClassifyScan)
{
    struct Case {
        const char* text;
        ScannedKind kind;
        const char* raw;
        std::optional<qint64> id;
    };
    // The prefix is matched without regard to case and needs a "-" or "_" behind it, so
    // "suborder99" and "12345" both fall back to an order without an id. Blanks around the whole
    // text are removed, but the one inside "suborder_ 45" stays in raw and is skipped only when
    // the number is read. "order-abc" keeps its kind even though no id can be read.
    for (const Case& c : {Case{"  SUBORDER-123 ", ScannedKind::subOrder, "SUBORDER-123", 123},
                          Case{"suborder_ 45", ScannedKind::subOrder, "suborder_ 45", 45},
                          Case{"order-abc", ScannedKind::order, "order-abc", std::nullopt},
                          Case{"Order_77", ScannedKind::order, "Order_77", 77},
                          Case{"12345", ScannedKind::order, "12345", std::nullopt},
                          Case{"suborder99", ScannedKind::order, "suborder99", std::nullopt}}) {
        const ScannedCode code = classifyScan(QString::fromUtf8(c.text));
        EXPECT_EQ(code.kind, c.kind) << c.text;
        EXPECT_EQ(code.raw, QString::fromUtf8(c.raw)) << c.text;
        EXPECT_EQ(code.id, c.id) << c.text;
    }
}

} // namespace
} // namespace zarvo::delivery
