// The orders screens over the real orders holder and the development
// back-end: the page's first events and layouts, the card list under live
// changes, the actions by status and their busy rule, the table's keys and
// date order, the detail kept for one order, the compact page's own back,
// and the kitchen board's placing, paging and per-card rebuilds.

#include "orders_holder_fixture.h"

#include "core/cache/preferences_dao.h"
#include "core/cache/preferences_store.h"
#include "core/networking/http_client_manager.h"
#include "core/state/next_emission.h"
#include "features/orders_management/data/kitchen_layout_preference.h"
#include "features/orders_management/view/order_completion_modal.h"
#include "core/helpers/async.h"
#include "features/orders_management/view/order_detail_tables.h"
#include "features/orders_management/view/order_detail_view.h"
#include "ui/widgets/table/app_detail_items_table.h"
#include "features/orders_management/view/order_signed_page_buttons.h"
#include "features/orders_management/view/orders_kitchen_view.h"
#include "features/orders_management/view/orders_list_pane.h"
#include "features/orders_management/view/orders_page.h"
#include "features/orders_management/view/orders_table_view.h"
#include "features/orders_management/view/orders_view_style.h"
#include "support/backend/backend_fixture.h"
#include "support/log_capture.h"
#include "support/virtual_clock.h"
#include "support/wait_for.h"
#include "ui/layout/app_tokens.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_feedback_state.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/app_flash_message.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_page_scaffold.h"
#include "ui/widgets/app_cards.h"
#include "ui/widgets/app_paged_list.h"
#include "ui/widgets/app_status_tabs.h"
#include "ui/widgets/app_success_sheet.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/footer/app_pages_footer.h"
#include "ui/widgets/buttons/app_toggles.h"
#include "ui/widgets/dialogs/kit_dialog_parts.h"
#include "ui/widgets/inputs/app_otp_input.h"
#include "ui/widgets/inputs/app_payment_method_picker.h"
#include "ui/widgets/inputs/otp_modal.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/app_chip.h"
#include "ui/widgets/app_section_card.h"
#include "ui/widgets/kit_tap_target.h"
#include "ui/widgets/table/app_data_grid.h"

#include "features/orders_management/domain/order_format.h"
#include "ui/common/text_helpers.h"
#include "support/reading_order.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QLabel>
#include <QTest>
#include <QTextLayout>
#include <QTimeZone>
#include <QWheelEvent>

#include <gtest/gtest.h>
#include <qcoro/qcorosignal.h>

namespace zarvo {
namespace {

using devbackend::Fault;
using devbackend::OrdersDesk;
using test::idsOf;
using test::listed;
using test::tabOf;
using test::waitUntil;

constexpr qint64 kScreensLocation = test::kOrdersLocation;
const QString kScreensTenant = test::kOrdersTenant;

// Builds an order in memory, without the back-end. A null shipping leaves the method unset, and a
// sub-order ignores it. An invalid date becomes 14 May 2026, 10:00, which keeps texts that depend
// on time stable. Sub-orders are numbered from 90, so subOrders = 2 gives the ids 90 and 91.
OrderRef orderAt(qint64 id, const char* status, const char* shipping, OrderType type = OrderType::order,
                 QDateTime created = {}, int subOrders = 0)
{
    auto order = std::make_shared<OrderEntity>();
    order->id = id;
    order->type = type;
    order->status = QString::fromLatin1(status);
    order->createdAt = created.isValid() ? created : QDateTime(QDate(2026, 5, 14), QTime(10, 0));
    if (type == OrderType::order) {
        MainOrderDetails main;
        main.shippingMethod = shipping ? std::optional<QString>(QString::fromLatin1(shipping)) : std::nullopt;
        for (int i = 0; i < subOrders; ++i) {
            // The recursion is one level deep: the nested call asks for the sub-order type, which
            // takes the other branch and adds no children of its own.
            main.subOrders.items.push_back(orderAt(90 + i, "sub-pending", nullptr, OrderType::subOrder));
        }
        order->details = main;
    } else {
        order->details = SubOrderDetails{};
    }
    return order;
}

// Turns the workflow's actions into one comparable list, in the order the workflow gives them. The
// suffix " (2nd)" marks an action shown as secondary, so a case checks wording, sequence and rank
// in a single comparison.
QStringList labelsOf(const OrderEntity& order, SubOrderPolicy policy, bool arabic = false)
{
    QStringList labels;
    const std::vector<OrderAction> actions = orderWorkflowActions(order, policy);
    for (const OrderAction action : actions) {
        QString label = orderActionLabel(order, orderActionKey(action), false, false, arabic);
        if (isSecondaryOrderAction(order, action, actions)) {
            label += QStringLiteral(" (2nd)");
        }
        labels << label;
    }
    return labels;
}

// One row per combination of status, fulfilment and sub-order policy. The on-site rows are the
// ones to watch: the same pending order offers processing, splitting or both depending on the
// policy, and offers nothing once it has a sub-order.
TEST(OrdersScreensRules, ActionsByStatusFulfilmentAndPolicy)
{
    struct Case {
        const char* name;
        OrderRef order;
        SubOrderPolicy policy;
        QStringList labels;
    };
    // Most rows run under the optional policy, so a row that names another one stands out as being
    // about the policy itself.
    const auto optional = SubOrderPolicy::optional;
    const Case cases[] = {
        {"pending pickup", orderAt(1, "pending", "Store Pickup"), optional,
         {"Accept order", "Check Availability (2nd)"}},
        {"pending home delivery", orderAt(1, "pending", "Home Delivery"), optional, {"Check Availability"}},
        {"ready pickup", orderAt(1, "ready for pickup", "Store Pickup"), optional, {"Complete Order"}},
        {"ready delivery", orderAt(1, "ready for pickup", "Home Delivery"), optional, {}},
        {"pending on site, optional", orderAt(1, "pending", "On Site Delivery"), optional,
         {"Processing", "Create sub orders (2nd)"}},
        {"pending on site, required", orderAt(1, "pending", "On Site Delivery"), SubOrderPolicy::required,
         {"Create sub orders"}},
        {"pending on site, not allowed", orderAt(1, "pending", "On Site Delivery"), SubOrderPolicy::notAllowed,
         {"Processing"}},
        {"on site already split", orderAt(1, "pending", "On Site Delivery", OrderType::order, {}, 1), optional, {}},
        {"on site whole, processing", orderAt(1, "processing", "On Site Delivery"), optional,
         {"Assign Driver (2nd)", "Ready For Pickup"}},
        {"complete", orderAt(1, "complete", "Home Delivery"), optional, {"Return Order (2nd)"}},
        {"sub-order waiting", orderAt(1, "waiting for assignment", nullptr, OrderType::subOrder), optional,
         {"Assign Driver"}},
        {"complete sub-order", orderAt(1, "complete", nullptr, OrderType::subOrder), optional, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(labelsOf(*c.order, c.policy), c.labels);
    }
    EXPECT_EQ(labelsOf(*orderAt(1, "pending", "Store Pickup"), optional, true),
              (QStringList{QStringLiteral("قبول الطلب"), QStringLiteral("التحقق من التوفر (2nd)")}));
    // The one-row form leads with the first action that is not secondary.
    const OrderRef onSite = orderAt(1, "processing", "On Site Delivery");
    // The workflow lists "Assign Driver" before "Ready For Pickup" for this order, but the first
    // is secondary. leadFirst therefore has to change the sequence, which a list already led by
    // its primary action would not show.
    EXPECT_EQ(leadFirst(*onSite, orderWorkflowActions(*onSite, optional)).front(), OrderAction::readyForPickup);
    // Print: in the header's icon group with actions or a QR code, a button without.
    EXPECT_EQ(printPlacementFor(*orderAt(1, "processing", "Home Delivery"), false, true), PrintPlacement::iconGroup);
    // The same ready order is asked about twice here with one flag changed, going from a button of
    // its own to no print control. The pending order after it gets none even with both flags off,
    // so the status takes part in the choice too.
    EXPECT_EQ(printPlacementFor(*orderAt(1, "ready for pickup", "Home Delivery"), false, false), PrintPlacement::button);
    EXPECT_EQ(printPlacementFor(*orderAt(1, "ready for pickup", "Home Delivery"), true, false), PrintPlacement::none);
    EXPECT_EQ(printPlacementFor(*orderAt(1, "pending", "Home Delivery"), false, false), PrintPlacement::none);
}

// The request is worked out from what staff ticked, compared with the order's own lines. Nothing
// ticked means not available, the full quantity on both lines means fully available, and a
// shortfall or a line left out means partially available.
TEST(OrdersScreensRules, TheAvailabilityCheckAsksForWhatStaffConfirmed)
{
    OrderRef order = orderAt(5, "pending", "Home Delivery");
    // orderAt hands out a shared order that is not meant to be changed, so the lines are put on a
    // copy of it.
    auto lines = std::make_shared<OrderEntity>(*order);
    OrderItemEntity first;
    first.id = 101;
    // The line id differs from the item's id on purpose. The request has to carry 51 under
    // item_id, and a mix-up of the two would send 101.
    first.lineId = 51;
    first.quantity = 2;
    OrderItemEntity second;
    second.id = 102; // no line id of its own: the item's id stands in
    second.quantity = 3;
    lines->items = {first, second};
    struct Case {
        const char* name;
        std::vector<ItemAvailability> confirmed;
        const char* availability;
        Json items;
    };
    // With quantities 2 and 3 ordered, confirming 2 and 3 is full. Confirming 2 and 2 is partial,
    // and the short line is sent with the 2 that staff have. A line left out altogether is missing
    // from the items rather than sent with a quantity of 0.
    const Case cases[] = {
        {"nothing ticked", {}, "not_available", Json::array()},
        {"every line in full", {{first, 2}, {second, 3}}, "full_available",
         Json::array({Json{{"item_id", 51}, {"quantity", 2}}, Json{{"item_id", 102}, {"quantity", 3}}})},
        {"one line short", {{first, 2}, {second, 2}}, "partial_available",
         Json::array({Json{{"item_id", 51}, {"quantity", 2}}, Json{{"item_id", 102}, {"quantity", 2}}})},
        {"one line left out", {{second, 3}}, "partial_available", Json::array({Json{{"item_id", 102}, {"quantity", 3}}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ConfirmAvailabilityParams params = availabilityParams(*lines, c.confirmed);
        EXPECT_EQ(params.orderId, 5);
        EXPECT_EQ(params.availability, QString::fromLatin1(c.availability));
        // Compared as JSON, the items are checked by key, value and sequence at once, in the form
        // they take on the wire.
        EXPECT_EQ(Json(params.items), c.items);
    }
    // Which orders the detail checks, and when it invites the check.
    EXPECT_TRUE(offersAvailabilityCheck(*orderAt(1, "pending", "Home Delivery")));
    EXPECT_TRUE(offersAvailabilityCheck(*orderAt(1, "placed", "Store Pickup")));
    EXPECT_FALSE(offersAvailabilityCheck(*orderAt(1, "pending", "On Site Delivery"))); // it splits instead
    // An order in preparation is past the check, and a sub-order is not checked on its own even
    // while it is pending.
    EXPECT_FALSE(offersAvailabilityCheck(*orderAt(1, "processing", "Home Delivery")));
    EXPECT_FALSE(offersAvailabilityCheck(*orderAt(1, "pending", nullptr, OrderType::subOrder)));
    EXPECT_TRUE(showsAvailabilityHint(*orderAt(1, "placed", "Home Delivery"), false));
    // With the flag set, the same order gives no hint. The detail behaves the same way in the test
    // of the check itself, where the hint goes once the check is under way.
    EXPECT_FALSE(showsAvailabilityHint(*orderAt(1, "placed", "Home Delivery"), true));
}

// An outcome answers to three things together: action, order type and id. The checks change one of
// them at a time, so a comparison that forgot one would let a wrong match through here.
TEST(OrdersScreensRules, AnOperationsOutcomeIsKeyedByActionTypeAndId)
{
    // A main order and a sub-order may share an id: neither takes the other's outcome.
    const OperationFlow loading = OperationFlow::loading(QStringLiteral("ready_for_pickup"), 42, OrderType::order);
    EXPECT_TRUE(loading.isBusyWith(QStringLiteral("ready_for_pickup"), OrderType::order, 42));
    EXPECT_FALSE(loading.isBusyWith(QStringLiteral("ready_for_pickup"), OrderType::subOrder, 42));
    EXPECT_FALSE(loading.isBusyWith(QStringLiteral("return_order"), OrderType::order, 42));
    EXPECT_FALSE(loading.isBusyWith(QStringLiteral("ready_for_pickup"), OrderType::order, 43));
    // The flow is given no order, just a null pointer, and still knows whom it belongs to. Its key
    // comes from the arguments, not from an order in the answer.
    const OperationFlow ended = OperationFlow::loaded({}, nullptr, QStringLiteral("ready_for_pickup"), 42, OrderType::subOrder);
    EXPECT_TRUE(ended.endedFor(QStringLiteral("ready_for_pickup"), OrderType::subOrder, 42));
    EXPECT_FALSE(ended.endedFor(QStringLiteral("ready_for_pickup"), OrderType::order, 42));
    // A failure carries the key as well, so a refused operation can be matched to the order whose
    // button started it.
    const OperationFlow failed = OperationFlow::failure(
        Failure::unexpected(std::make_exception_ptr(std::runtime_error("x"))), QStringLiteral("complete"), 42, OrderType::order);
    EXPECT_TRUE(failed.endedFor(QStringLiteral("complete"), OrderType::order, 42));
    EXPECT_FALSE(failed.endedFor(QStringLiteral("complete"), OrderType::subOrder, 42));
    // isRunning takes type and id from the order it is given. Sub-order 42 is not busy although
    // main order 42 is, and their differing statuses play no part.
    EXPECT_FALSE(isRunning(loading, QStringLiteral("ready_for_pickup"), *orderAt(42, "pending", nullptr, OrderType::subOrder)));
    EXPECT_TRUE(isRunning(loading, QStringLiteral("ready_for_pickup"), *orderAt(42, "processing", "Home Delivery")));
}

// Two rules that need no window: how a list is cut into time bands, and when and how a completion
// records what the customer paid.
TEST(OrdersScreensRules, DayDividersAndCompletionTenders)
{
    // The clock stands at noon, so 3, 7 and 40 minutes back still fall on the same day and the two
    // orders of the day before share a single divider.
    const QDateTime now(QDate(2026, 5, 14), QTime(12, 0));
    std::vector<OrderRef> orders;
    for (const int minutes : {3, 7, 40}) {
        // The id is 100 plus the age in minutes, so an id in the expected rows tells the order's
        // age: 107 is seven minutes old and stands under "5 min ago", 140 under "30 min ago".
        orders.push_back(orderAt(100 + minutes, "pending", "Store Pickup", OrderType::order, now.addSecs(-60 * minutes)));
    }
    orders.push_back(orderAt(200, "pending", "Store Pickup", OrderType::order, now.addDays(-1)));
    orders.push_back(orderAt(201, "pending", "Store Pickup", OrderType::order, now.addDays(-1).addSecs(-3600)));
    QStringList english;
    QStringList arabic;
    for (const OrdersListRow& row : groupOrdersByDay(orders, now, false)) {
        // A row is either an order or a divider. The missing order is what marks a divider, so the
        // two kinds can go into one list of strings.
        english << (row.order ? QString::number(row.order->id) : row.divider);
    }
    for (const OrdersListRow& row : groupOrdersByDay(orders, now, true)) {
        if (!row.order) {
            arabic << row.divider;
        }
    }
    EXPECT_EQ(english, (QStringList{"Now", "103", "5 min ago", "107", "30 min ago", "140", "Yesterday", "200", "201"}));
    EXPECT_EQ(arabic, (QStringList{"الآن", "منذ 5 د", "منذ 30 د", "أمس"}));

    OrderRef pay = orderAt(5, "ready for pickup", "Store Pickup");
    // The details are copied out and edited twice. The first version has spaces around the payment
    // method and still counts as paid at the location, so the text is trimmed before it is
    // compared.
    auto details = *pay->main();
    details.paymentMethod = QStringLiteral("  Pay At Location ");
    details.totalPrice = QStringLiteral("41.40");
    auto edited = std::make_shared<OrderEntity>(*pay);
    edited->details = details;
    EXPECT_TRUE(OrderCompletionModal::asksHowCustomerPaid(*edited));
    // The lower-case spelling is not taken as the same method: the comparison keeps letter case
    // even though it ignores the spaces around the text.
    details.paymentMethod = QStringLiteral("pay at location");
    auto other = std::make_shared<OrderEntity>(*pay);
    other->details = details;
    EXPECT_FALSE(OrderCompletionModal::asksHowCustomerPaid(*other));
    // One tender covers the whole order, its amount read from the total price text: "41.40"
    // becomes 41.40. Without a chosen method there are no tenders at all, which keeps a missing
    // choice apart from a payment of nothing.
    const auto tenders = OrderCompletionModal::tendersFor(*edited, CustomerPaymentMethod::cash);
    ASSERT_TRUE(tenders && tenders->size() == 1);
    EXPECT_DOUBLE_EQ(tenders->front().amount, 41.40);
    EXPECT_FALSE(OrderCompletionModal::tendersFor(*edited, std::nullopt));
}

// The board's arithmetic, checked without a widget: columns and card width, the placing of cards
// in columns, the split into sections, and the small rules for waiting colours, wheel and labels.
TEST(OrdersScreensRules, KitchenGeometrySectionsMasonryAndWaitingTones)
{
    struct Geometry {
        double width;
        int columns;
        double card;
    };
    // The expected widths fit 32 taken off the board and 12 between cards, rounded down. For 1000:
    // 1000 - 32 - 2 × 12 = 944, and a third of it is 314. For 1344: 1344 - 32 - 3 × 12 = 1276, a
    // quarter of which is 319. A board of 300 has room for one card of 268.
    for (const Geometry g : {Geometry{1000, 3, 314}, Geometry{300, 1, 268}, Geometry{1344, 4, 319}}) {
        SCOPED_TRACE(g.width);
        const KitchenGeometry geometry = kitchenGeometry(g.width);
        EXPECT_EQ(geometry.columns, g.columns);
        EXPECT_EQ(geometry.cardWidth, g.card);
    }
    // A card goes to the column that is shortest so far, with 12 between cards. The first two open
    // the columns at 0; the third joins the column of height 50 and starts at 50 + 12 = 62.
    EXPECT_EQ(kitchenMasonry({100, 50, 80}, 2),
              (std::vector<KitchenPlacement>{{0, 0}, {1, 0}, {1, 62}}));
    // The tallest column decides: 62 + 80 = 142 in the second column against 100 in the first. No
    // gap is counted below the last card, and an empty board has height 0.
    EXPECT_EQ(kitchenMasonryHeight({100, 50, 80}, 2), 142);
    EXPECT_EQ(kitchenMasonryHeight({}, 3), 0);
    // With a single column the cards just stack: 10 + 12 = 22, then 22 + 10 + 12 = 44.
    EXPECT_EQ(kitchenMasonry({10, 10, 10}, 1), (std::vector<KitchenPlacement>{{0, 0}, {0, 22}, {0, 44}}));

    const QDateTime at(QDate(2026, 5, 14), QTime(10, 0));
    // Order 7 is given twice, in preparation here and still pending below, as happens when one tab
    // is older than the other. Orders 9 and 8 share a minute so that the tie has to be settled by
    // id.
    const OrderRef both = orderAt(7, "processing", "Store Pickup", OrderType::order, at);
    const OrderRef early = orderAt(9, "pending", "Store Pickup", OrderType::order, at.addSecs(-60));
    const OrderRef twin = orderAt(8, "placed", "Store Pickup", OrderType::order, at.addSecs(-60));
    const OrderRef ready = orderAt(10, "ready for pickup", "Store Pickup", OrderType::order, at.addSecs(-600));
    const OrderRef stale = orderAt(7, "pending", "Store Pickup", OrderType::order, at);
    // The first argument is the "processing" tab, the second the pending one. The ready order sits
    // in the first tab and still must not reach the board, so the sections look at the order's
    // status as well as at its tab.
    const KitchenSections sections = kitchenSections({both, ready}, {early, twin, stale});
    std::vector<qint64> all;
    for (const OrderRef& order : sections.all) {
        all.push_back(order->id);
    }
    EXPECT_EQ(all, (std::vector<qint64>{8, 9, 7})); // equal times: the smaller id first; no ready order
    ASSERT_EQ(sections.preparing.size(), 1u);
    EXPECT_EQ(sections.preparing.front(), both); // the "processing" tab's copy wins

    // The limits belong to the higher tone: 14 minutes is still calm, 15 already warns and 30 is
    // already late.
    EXPECT_EQ(kitchenWaitTone(14), OrderTone::info);
    EXPECT_EQ(kitchenWaitTone(15), OrderTone::warning);
    EXPECT_EQ(kitchenWaitTone(30), OrderTone::danger);
    // A vertical turn keeps its sign in a right-to-left row, while a sideways one is mirrored: the
    // same +120 scrolls by -120 in Arabic and by +120 in English.
    EXPECT_EQ(kitchenRowWheelDelta(QPoint(0, -120), true), -120);
    EXPECT_EQ(kitchenRowWheelDelta(QPoint(120, 0), true), -120);
    EXPECT_EQ(kitchenRowWheelDelta(QPoint(120, 0), false), 120);
    // The count decides the grammar. English has a singular for 1, Arabic has a dual form for 2
    // that names no figure, and a count of 0 falls back to a plain "more".
    EXPECT_EQ(kitchenMoreItemsLabel(3, false), QStringLiteral("+ 3 more items"));
    EXPECT_EQ(kitchenMoreItemsLabel(1, false), QStringLiteral("+ 1 more item"));
    EXPECT_EQ(kitchenMoreItemsLabel(3, true), QStringLiteral("+ 3 أصناف أخرى"));
    EXPECT_EQ(kitchenMoreItemsLabel(2, true), QStringLiteral("+ صنفان آخران"));
    EXPECT_EQ(kitchenMoreItemsLabel(0, true), QStringLiteral("المزيد"));
}

// The fixture puts a real state holder in front of the development back-end and a window that is
// not shown on screen. Time in the widgets runs on the virtual clock, so closing delays and
// animations move when a test advances it.
class OrdersScreensTest : public test::OrdersBackendTest {
protected:
    // The row keys of the loaded list's orders from `from` up to `to`.
    QStringList keysOf(size_t from, size_t to)
    {
        // Collects the keys of a half-open range, cut off at the end of the list. A test can
        // therefore pass 1000 as the end to mean "the rest", and a range that starts past the end
        // gives no keys.
        QStringList keys;
        const std::vector<OrderRef> items = state().scope().currentList().itemsOrEmpty();
        for (size_t i = from; i < std::min(to, items.size()); ++i) {
            keys << orderRowKey(items[i]->id, items[i]->type);
        }
        return keys;
    }
    void SetUp() override
    {
        OrdersBackendTest::SetUp();
        // Thirty main orders and six sub-orders are on the desk before the terminal exists, so its
        // first listing already finds them. The result count of 37 further down rests on these two
        // numbers.
        desk().seed(kScreensTenant, kScreensLocation, 30, 6);
        terminal = std::make_unique<test::OrdersTerminal>(kScreensLocation);
        // The language belongs to the window rather than to the application. A test changes it by
        // installing another locale here, and the widgets shown in the window follow.
        LocaleScope::install(&window, QLocale(QLocale::English));
        // The window goes through showing and layout as usual without appearing on a display, so
        // visibility and geometry can be checked on a machine without a screen session.
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.resize(1400, 900);
    }
    void TearDown() override
    {
        // The widget goes before the terminal whose state holder it uses. content is a guarded
        // pointer, so if the test has already deleted the widget this deletes null, which does
        // nothing. The events are drained before the back-end goes, so work left over by the
        // terminal can still finish.
        delete content;
        terminal.reset();
        test::drainEvents();
        OrdersBackendTest::TearDown();
    }

    OrdersBloc& bloc() { return *terminal->bloc; }
    const OrdersState& state() { return terminal->state(); }
    OrdersViewContext view() { return {terminal->bloc, std::make_shared<const OrdersPageServices>()}; }
    // The total since the back-end's record began, not the requests of one step. Tests take it
    // before an action and compare the difference.
    int listings() { return requestsTo("/api/location/orders"); }
    // The order of `id` as the "all" list holds it once read again.
    OrderRef listedInAll(qint64 id)
    {
        // Tests hand the desk's live frames over themselves with deliver. An order just placed is
        // therefore unknown to this terminal until the list is read again.
        bloc().add(test::tabLoad(OrderDataset::all, QStringLiteral("all"), true));
        // This function returns a value, so it cannot use a fatal assertion, which needs a void
        // function. It records the failure and returns null, and callers stop on that null
        // themselves.
        if (!waitUntil([&] { return listed(tabOf(state().all, "all"), id); })) {
            ADD_FAILURE() << "order " << id << " never listed";
            return nullptr;
        }
        for (const OrderRef& each : *tabOf(state().all, "all").asLoaded()->items) {
            if (each->id == id) {
                return each;
            }
        }
        return nullptr;
    }
    // Puts a widget into the window at a given width, shows it and lets the layout settle. It also
    // becomes content, which TearDown deletes. A widget shown before is not removed here: tests
    // that show several delete content, or the widget itself, first.
    template <class W>
    W* show(W* widget, int width = 1400)
    {
        content = widget;
        widget->setParent(&window);
        window.resize(width, 900);
        widget->setGeometry(0, 0, width, 900);
        window.show();
        widget->show();
        // Layout and posted work run before the caller looks at sizes or children. Without this,
        // geometry read right after show could still be the widget's initial one.
        test::drainEvents();
        return widget;
    }

    // Declared first and therefore destroyed last, after the window and the terminal, whose timers
    // may run on it.
    test::VirtualClock clock;
    QWidget window;
    // Guarded, because some tests delete the widget they showed. The pointer then turns null by
    // itself, and a later delete of it is harmless.
    QPointer<QWidget> content;
    std::unique_ptr<test::OrdersTerminal> terminal;
};

// How a page opens depends on what it was handed: with nothing or a blank search it lists once,
// with a search it lists once for that text, and with a search already answered it lists nothing.
TEST_F(OrdersScreensTest, ThePagesFirstEventsFollowThePrefill)
{
    struct Case {
        const char* name;
        std::optional<OrdersPrefill> prefill;
        int listings;
        QString search;
    };
    // The id 4242 is made up for the preloaded answer. Finding exactly it in the query list shows
    // that the page used what it was given and did not put a fetched list in its place.
    OrderResponseEntity preloaded;
    preloaded.orders.push_back(orderAt(4242, "pending", "Store Pickup"));
    const Case cases[] = {
        {"none", std::nullopt, 1, QString()},
        {"blanks", OrdersPrefill{QStringLiteral("   "), std::nullopt}, 1, QString()},
        {"a search", OrdersPrefill{QStringLiteral(" Sara "), std::nullopt}, 1, QStringLiteral("Sara")},
        {"a search found already", OrdersPrefill{QStringLiteral("Sara"), preloaded}, 0, QStringLiteral("Sara")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A state holder of its own for each case keeps the search and lists of the case before
        // out of this one. The back-end's record runs on, so requests are counted from before.
        auto holder = terminal->makeBloc();
        const int before = listings();
        auto* page = new OrdersPage(holder, nullptr, c.prefill);
        test::drainEvents();
        // Waiting for the count alone would also accept a page still at work. The list and the
        // configuration have to settle as well, and the exact count is checked again after another
        // round of events, which would catch a listing sent too many.
        ASSERT_TRUE(waitUntil([&] {
            return listings() - before == c.listings && !holder->state().all.currentList().isLoading() &&
                   holder->state().configStatus != SchemaStatus::loading;
        }));
        test::drainEvents();
        EXPECT_EQ(listings() - before, c.listings);
        EXPECT_EQ(holder->state().all.search, c.search);
        if (c.prefill && c.prefill->preloaded) {
            EXPECT_EQ(idsOf(holder->state().all.queryList), std::vector<qint64>{4242});
        }
        // A lower bound, since the record also holds the configuration requests of the cases
        // before.
        EXPECT_GE(backend->countRequests(QStringLiteral("/api/location/order/config")), 1);
        // The page goes at the end of its case, while the state holder it was built on is still
        // there.
        delete page;
    }
}

// The same page is resized from one side of the limit to the other, 919 compact and 920 wide, so
// the switch happens on a living page and not just when it is made.
TEST_F(OrdersScreensTest, ThePageTurnsCompactBelow920AndTheKitchenHidesTabsAndTheToggle)
{
    OrdersPage* page = show(new OrdersPage(terminal->bloc, nullptr));
    ASSERT_TRUE(waitUntil([&] { return tabOf(state().all, "all").isLoaded(); }));
    struct Case {
        int width;
        bool compact;
    };
    for (const Case c : {Case{919, true}, Case{920, false}}) {
        SCOPED_TRACE(c.width);
        window.resize(c.width, 900);
        page->setGeometry(0, 0, c.width, 900);
        EXPECT_TRUE(waitUntil([&] { return page->isCompact() == c.compact; }));
    }
    // Counts the toggles that would be visible with the page, rather than looking for one by name.
    // Layouts may each bring a toggle, and exactly one of them may be on show at a time.
    const auto visibleToggles = [&] {
        int shown = 0;
        for (QWidget* toggle : page->findChildren<QWidget*>(QStringLiteral("ordersDatasetToggle"))) {
            shown += toggle->isVisibleTo(page);
        }
        return shown;
    };
    EXPECT_TRUE(waitUntil([&] { return visibleToggles() == 1; }));
    bloc().add(OrdersEvents::SetView{OrderView::kitchen});
    // Two conditions together: the toggle has gone and the board is there. Without the second, a
    // moment between two layouts with neither of them built would pass.
    EXPECT_TRUE(waitUntil([&] { return visibleToggles() == 0 && page->findChild<OrdersKitchenView*>(); }));
    bloc().add(OrdersEvents::SetView{OrderView::cards});
    // Going back to the cards must bring back one toggle, not leave none and not add a second.
    EXPECT_TRUE(waitUntil([&] { return visibleToggles() == 1; }));
}

// The page is kept over both languages, so the second round also covers a strip whose labels and
// direction change while it lives.
TEST_F(OrdersScreensTest, OnACompactWindowTheDatasetsAreTabsAcrossTheWidthFourFiveFiveAndATapSwitchesTheDataset)
{
    OrdersPage* page = show(new OrdersPage(terminal->bloc, nullptr), 500);
    for (const QLocale::Language language : {QLocale::English, QLocale::Arabic}) {
        const bool arabic = language == QLocale::Arabic;
        SCOPED_TRACE(arabic ? "Arabic" : "English");
        LocaleScope::install(&window, QLocale(language));
        // The round before ended on the sub-orders, so the dataset is put back. Otherwise the
        // Arabic round would start with another tab selected and the final tap would change
        // nothing.
        bloc().add(OrdersEvents::SelectDataset{OrderDataset::all});
        ASSERT_TRUE(waitUntil([&] {
            return state().activeDataset == OrderDataset::all && tabOf(state().all, "all").isLoaded() && page->isCompact();
        }));
        AppStatusTabs* strip = nullptr;
        // Looks the strip up afresh on each call, because a change of language or layout may
        // replace it. It takes a visible one and clears the pointer first, so a strip that has
        // gone is not kept by mistake.
        const auto findStrip = [&] {
            strip = nullptr;
            for (auto* each : page->findChildren<AppStatusTabs*>(QStringLiteral("ordersDatasetTabs"))) {
                if (each->isVisible()) {
                    strip = each;
                }
            }
            return strip != nullptr;
        };
        ASSERT_TRUE(waitUntil(findStrip));
        test::drainEvents();
        // Searched again after the events have run, since the strip found before them may have
        // been replaced meanwhile.
        ASSERT_TRUE(findStrip());
        EXPECT_TRUE(strip->isFilled());
        QStringList keys;
        QStringList labels;
        QList<int> counts;
        for (const AppStatusTab& tab : strip->items()) {
            keys << tab.key;
            labels << tab.label;
            // A tab without a count is written down as -1, which cannot equal a real count and so
            // shows up in the comparison instead of passing as 0.
            counts << tab.count.value_or(-1);
        }
        EXPECT_EQ(keys, (QStringList{"all", "orders", "subOrders"}));
        const QStringList expected = arabic ? QStringList{"الكل", "الطلبات", "الطلبات الفرعية"}
                                            : QStringList{"All", "Orders", "Sub Orders"};
        EXPECT_EQ(labels, expected);
        const int orders = state().dataSetCount(OrderDataset::orders);
        const int subOrders = state().dataSetCount(OrderDataset::subOrders);
        EXPECT_GT(orders, 0);
        // The first tab's number is the sum of the other two. It is checked against the state and
        // not against fixed figures, and the order count must be above zero so the sums mean
        // something.
        EXPECT_EQ(counts, (QList<int>{orders + subOrders, orders, subOrders}));
        EXPECT_EQ(strip->selected(), QStringLiteral("all"));
        // The width shared 4 : 5 : 5, the first at the reading start.
        ASSERT_EQ(strip->tabs().size(), 3);
        const QList<KitTapTarget*> tabs = strip->tabs();
        // The shares are measured against the sum of the three tabs, not the page, so padding does
        // not disturb them: 4 of 14 is about 0.286 and 5 of 14 about 0.357, with 0.02 allowed for
        // whole pixels.
        const double whole = tabs[0]->width() + tabs[1]->width() + tabs[2]->width();
        EXPECT_GE(whole, page->width() * 0.8);
        EXPECT_NEAR(tabs[0]->width() / whole, 4.0 / 14, 0.02);
        EXPECT_NEAR(tabs[1]->width() / whole, 5.0 / 14, 0.02);
        EXPECT_NEAR(tabs[2]->width() / whole, 5.0 / 14, 0.02);
        const int firstX = tabs[0]->mapTo(page, QPoint(0, 0)).x();
        const int lastX = tabs[2]->mapTo(page, QPoint(0, 0)).x();
        // The comparison itself is what must equal the language: the first tab lies to the right
        // of the last in Arabic and to the left in English.
        EXPECT_EQ(firstX > lastX, arabic) << "the first tab is not at the reading start";
        // A tap on "Sub Orders" switches the dataset.
        QTest::mouseClick(tabs[2], Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return state().activeDataset == OrderDataset::subOrders; }));
        ASSERT_TRUE(waitUntil([&] { return findStrip() && strip->selected() == QLatin1String("subOrders"); }));
    }
}

// The settings switches show glyphs only: each segment is named in the
// window's language, and named again when it changes.
TEST_F(OrdersScreensTest, TheSettingsSwitchesNameTheirSegmentsInTheWindowsLanguage)
{
    // The page is built once, before the loop, so the names have to change on living segments.
    OrdersPage* page = show(new OrdersPage(terminal->bloc, nullptr));
    const struct {
        const char* toggle;
        QStringList english;
        QStringList arabic;
    } switches[] = {
        {"newOrderSoundToggle", {QStringLiteral("Sound on"), QStringLiteral("Sound off")},
         {QStringLiteral("تشغيل الصوت"), QStringLiteral("كتم الصوت")}},
        {"readySlipToggle", {QStringLiteral("Print the slip"), QStringLiteral("Don't print")},
         {QStringLiteral("طباعة القسيمة"), QStringLiteral("بدون طباعة")}},
        {"kitchenLayoutToggle", {QStringLiteral("Two sections"), QStringLiteral("One list")},
         {QStringLiteral("قسمان"), QStringLiteral("قائمة واحدة")}},
    };
    // English comes round a second time: this shows that the names change back as well, and that
    // Arabic was not simply set for good.
    for (const bool arabic : {false, true, false}) {
        SCOPED_TRACE(arabic ? "Arabic" : "English");
        LocaleScope::install(&window, QLocale(arabic ? QLocale::Arabic : QLocale::English));
        test::drainEvents();
        for (const auto& shown : switches) {
            SCOPED_TRACE(shown.toggle);
            const auto* toggle = page->findChild<AppPillToggleBase*>(QString::fromLatin1(shown.toggle));
            ASSERT_TRUE(toggle);
            QStringList names;
            // The segments show no text, so the accessible name is the sole place where their
            // meaning can be read, by a screen reader and by this test.
            for (const KitTapTarget* segment : toggle->segments()) {
                names << segment->accessibleName();
            }
            EXPECT_EQ(names, arabic ? shown.arabic : shown.english);
        }
    }
}

// A live order must be inserted as a row and not by rebuilding the model, because a reset would
// lose the scroll position and the current row along with the list's selection.
TEST_F(OrdersScreensTest, ANewOrderIsInsertedAtTheTopWithoutAResetAndTheSelectionStays)
{
    auto* pane = show(new OrdersListPane({.view = view()}));
    bloc().add(test::tabLoad());
    ASSERT_TRUE(waitUntil([&] { return tabOf(state().all, "all").isLoaded(); }));
    test::drainEvents();
    AppPagedListModel* model = pane->list()->listView()->pagedModel();
    // The loading itself may reset the model, so the count is taken after it. What must not change
    // is the number from here on.
    const int resets = model->resets();
    // The fourth order is taken so that there are rows above it to be pushed down. Its row is
    // asked for through rowOf later on, because the row number changes while the order does not.
    const OrderRef chosen = tabOf(state().all, "all").asLoaded()->items->at(3);
    pane->activateRow(pane->rowOf(*chosen));
    ASSERT_TRUE(waitUntil([&] { return state().all.selectedOrder() != nullptr; }));
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    // The view's current index is set by hand as well. It has to travel with its order when rows
    // are inserted above, which happens when the model announces the insertion properly.
    pane->list()->listView()->setCurrentIndex(model->index(pane->rowOf(*chosen)));

    const qint64 fresh = desk().placeOrder(kScreensTenant, kScreensLocation)["order_id"].get<qint64>();
    // The desk made a frame when the order was placed, and handing it over stands for the live
    // channel. The list is not read again here.
    terminal->deliver(desk().frames().back());
    ASSERT_TRUE(waitUntil([&] { return idsOf(tabOf(state().all, "all")).front() == fresh; }));
    test::drainEvents();
    EXPECT_EQ(model->resets(), resets);
    // A lower bound, since the insertion may come with a divider row and be announced in more than
    // one step.
    EXPECT_GE(inserted.count(), 1);
    EXPECT_EQ(state().all.selectedOrderId, chosen->id);
    EXPECT_EQ(pane->list()->listView()->currentIndex().row(), pane->rowOf(*chosen));
    // 30 orders and 6 sub-orders were seeded and one has just arrived, which makes 37. The count
    // follows the live order without a new listing.
    EXPECT_EQ(pane->resultCount()->text(), QStringLiteral("%1 Orders").arg(37));
}

// Two guards in one scene: the button that was tapped lets one request through however often it is
// pressed, and the other order's buttons lock without pretending to be at work.
TEST_F(OrdersScreensTest, ADoubleClickSendsOneRequestAndAnotherOrdersOperationNeverSpinsThisOne)
{
    // Orders in preparation offer "Ready For Pickup" (unless delivered on site).
    for (int i = 0; i < 4; ++i) {
        (void)desk().placeOrder(kScreensTenant, kScreensLocation, QStringLiteral("processing"));
    }
    bloc().add(test::tabLoad());
    ASSERT_TRUE(waitUntil([&] { return tabOf(state().all, "all").isLoaded(); }));
    // Filled with orders in preparation, the status the filter below asks for, and with the
    // on-site ones left out.
    std::vector<OrderRef> pending;
    for (const OrderRef& order : *tabOf(state().all, "all").asLoaded()->items) {
        if (order->status == QLatin1String("processing") && !order->isOnSiteDel()) {
            pending.push_back(order);
        }
    }
    ASSERT_GE(pending.size(), 2u);
    // A plain widget holds both rows, so they live in the same window and listen to the same state
    // holder, as rows of two orders on one screen would.
    auto* holder = show(new QWidget);
    auto* column = new QVBoxLayout(holder);
    auto* first = new OrderActionRow({.view = view()});
    auto* second = new OrderActionRow({.view = view()});
    column->addWidget(first);
    column->addWidget(second);
    first->setOrder(pending[0]);
    second->setOrder(pending[1]);
    test::drainEvents();
    AppActionButton* accept = first->buttons().front();
    // The first button is checked by its object name before it is used. The rest of the test is
    // about this step's path, and another leading action would make its counts meaningless.
    ASSERT_EQ(accept->objectName(), QStringLiteral("orderAction_ready_for_pickup"));

    // The back-end keeps the answer until it is released, which stretches the running state long
    // enough to look at it. Without the hold, the operation could be over before the first check.
    backend->addFault(Fault{Fault::Kind::hold, QStringLiteral("POST"), QStringLiteral("/api/location/order/set/ready")});
    QTest::mouseClick(accept, Qt::LeftButton);
    QTest::mouseClick(accept, Qt::LeftButton);
    // The space bar is another way to press the same button, so the guard cannot sit in the mouse
    // handling alone.
    QTest::keyClick(accept, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return backend->heldCount() == 1; }));
    test::drainEvents();
    // The running button spins and stays lit; the other order's buttons grey out without spinning.
    EXPECT_TRUE(accept->showsSpinner());
    // The pressed button stays enabled in its arguments while it spins; it is the spinner and not
    // the disabled look that tells staff which step is running.
    EXPECT_TRUE(accept->args().enabled);
    for (AppActionButton* other : second->buttons()) {
        EXPECT_FALSE(other->showsSpinner()) << other->objectName().toStdString();
        EXPECT_FALSE(other->args().enabled) << other->objectName().toStdString();
    }
    backend->releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return state().all.action.asLoaded() != nullptr; }));
    test::drainEvents();
    // Counted after the answer, when a second request would have been sent too: three presses, one
    // request.
    EXPECT_EQ(backend->countRequests(QStringLiteral("/api/location/order/set/ready")), 1);
    // The lock on the other order ends with the operation, so the buttons come back without a new
    // order being set on the row.
    EXPECT_TRUE(second->buttons().front()->args().enabled);
}

// The address is asked for when staff tap, handed to the browser if it is an https one, and
// otherwise explained by a flash. The second half is about the time between the tap and the return
// to the window.
TEST_F(OrdersScreensTest, ASignedPageGoesToTheBrowserOnceAndItsFailuresShowByStatus)
{
    QList<QUrl> launched;
    auto services = std::make_shared<OrdersPageServices>();
    // The browser is replaced by a list that records the addresses and reports success, so nothing
    // is opened and the number of launches can be counted.
    services->launchHttpsUrl = [&launched](const QUrl& url) {
        launched << url;
        return true;
    };
    // Captured by value, so the callback holds its own share of the repository for as long as the
    // services live.
    const auto repository = terminal->repository;
    services->collectMoneyUrl = [repository] { return CollectMoneyUrlUseCase(repository)(); };
    const OrdersViewContext context{terminal->bloc, services};
    int lastSerial = 0;
    // The flash cards are kept for the whole application and may still show those of earlier
    // cases. A card counts when its serial is higher than the last one noted before the tap.
    const auto flashes = [&lastSerial] {
        QStringList shown;
        for (AppFlashCard* card : AppFlash::cards()) {
            if (card->serial() > lastSerial) {
                shown << card->message()->title() + QStringLiteral(" | ") + card->message()->message();
            }
        }
        return shown;
    };
    struct Case {
        const char* name;
        std::function<void(OrdersDesk::Quirks&)> quirk;
        bool opens;
        QString flash; // empty: none
    };
    const QString title = QStringLiteral("Collect Payment | ");
    // Three kinds of expectation: an empty flash means that none may appear, a full text has to
    // match exactly, and "*" asks for one flash with the right title and leaves its words open.
    const Case cases[] = {
        {"signed", [](OrdersDesk::Quirks&) {}, true, {}},
        {"another host", [](OrdersDesk::Quirks& q) { q.webUrlHost = QStringLiteral("pay.example.test"); }, true, {}},
        {"401", [](OrdersDesk::Quirks& q) { q.webUrlStatus = 401; }, false, {}},
        {"429", [](OrdersDesk::Quirks& q) { q.webUrlStatus = 429; }, false,
         title + QStringLiteral("Too many tries. Try again in a minute.")},
        {"404", [](OrdersDesk::Quirks& q) { q.webUrlStatus = 404; }, false,
         title + QStringLiteral("This page isn't available yet. Try again later.")},
        {"empty", [](OrdersDesk::Quirks& q) { q.webUrlEmpty = true; }, false, QStringLiteral("*")},
        {"http", [](OrdersDesk::Quirks& q) { q.webUrlScheme = QStringLiteral("http"); }, false, QStringLiteral("*")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The quirks stay on the desk until they are replaced, so they are cleared before a case
        // sets its own. Otherwise a 401 from one case would still answer the next.
        desk().quirks() = {};
        c.quirk(desk().quirks());
        launched.clear();
        // Takes the highest serial given out so far, just before the tap. What comes after it
        // belongs to this case.
        for (const int serial : AppFlash::serials()) {
            lastSerial = std::max(lastSerial, serial);
        }
        auto* button = show(static_cast<AppActionButton*>(signedPageButton(context, SignedPage::collectPayment, false)));
        QTest::mouseClick(button, Qt::LeftButton);
        // The button's loading flag covers the whole way from the tap to the launch or the
        // failure, so its end is the signal that the outcome can be read.
        ASSERT_TRUE(waitUntil([&] { return !button->args().loading; }));
        test::drainEvents();
        EXPECT_EQ(launched.size(), c.opens ? 1 : 0);
        if (c.opens) {
            EXPECT_EQ(launched.front().scheme(), QStringLiteral("https"));
            // What the browser gets must not carry the word "token" in whatever letter case, so a
            // credential does not end up in the browser's address line or history.
            EXPECT_FALSE(launched.front().toString().contains(QStringLiteral("token"), Qt::CaseInsensitive));
        }
        const QStringList shown = flashes();
        if (c.flash.isEmpty()) {
            EXPECT_TRUE(shown.isEmpty()) << shown.join(u'\n').toStdString();
        } else if (c.flash == QLatin1String("*")) {
            ASSERT_EQ(shown.size(), 1);
            EXPECT_TRUE(shown.front().startsWith(title)) << shown.front().toStdString();
        } else {
            EXPECT_EQ(shown, QStringList{c.flash});
        }
        // The next case builds a button of its own, so this one goes with its state.
        delete content;
    }
    desk().quirks() = {};

    // A second tap while the address is on its way sends nothing more; once
    // the browser has the page, coming back to the window reloads the tab.
    bloc().add(test::tabLoad());
    ASSERT_TRUE(waitUntil([&] { return tabOf(state().all, "all").isLoaded(); }));
    // Both counters are noted once the tab has loaded. The page address is fetched at most once
    // more from here, and the tab is listed once more when the window comes back.
    const int loads = listings();
    const int fetches = requestsTo("/api/location/order/collect/money/web/url");
    launched.clear();
    auto* button = show(static_cast<AppActionButton*>(signedPageButton(context, SignedPage::collectPayment, false)));
    backend->addFault(Fault{Fault::Kind::hold, QStringLiteral("POST"), QStringLiteral("/api/location/order/collect/money/web/url")});
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return backend->heldCount() == 1; }));
    test::drainEvents();
    // The third tap comes while the request is known to be held at the back-end, the two before it
    // may have come earlier. Neither moment may start another request.
    QTest::mouseClick(button, Qt::LeftButton);
    backend->releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return launched.size() == 1; }));
    test::drainEvents();
    EXPECT_EQ(requestsTo("/api/location/order/collect/money/web/url"), fetches + 1);
    // Handing the page over does not reload the list by itself: staff are still in the browser and
    // nothing has changed yet.
    EXPECT_EQ(listings(), loads);
    // The window is not on screen, so the system sends it no activation. The event is made by hand
    // to stand for the return from the browser, and sent twice to show that the second one reloads
    // nothing.
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&window, &activate);
    ASSERT_TRUE(waitUntil([&] { return listings() == loads + 1; }));
    QCoreApplication::sendEvent(&window, &activate);
    test::drainEvents();
    EXPECT_EQ(listings(), loads + 1); // once per page handed over
}

// The modal's life follows the operation's outcome: a refusal leaves it open for another try, a
// success closes it after a fixed delay. The second part covers the choice that has to come before
// the code can be sent.
TEST_F(OrdersScreensTest, TheCompletionLetsAWrongCodeBeTypedAgainAndClosesOnlyAfterItsOwnSuccess)
{
    const qint64 id = desk().placeOrder(kScreensTenant, kScreensLocation, QStringLiteral("ready for pickup"))["order_id"].get<qint64>();
    bloc().add(test::tabLoad());
    ASSERT_TRUE(waitUntil([&] { return tabOf(state().all, "all").isLoaded(); }));
    OrderRef order;
    for (const OrderRef& listed : tabOf(state().all, "all").itemsOrEmpty()) {
        // Type and id are both compared, because a sub-order may carry the same number as a main
        // order.
        if (listed->id == id && listed->type == OrderType::order) {
            order = listed;
        }
    }
    ASSERT_TRUE(order);
    // An order that asks how the customer paid would keep the confirm button off until a choice is
    // made. This one must not, so the code alone decides in the first part.
    ASSERT_FALSE(OrderCompletionModal::asksHowCustomerPaid(*order));
    auto* page = show(new QWidget);
    // The modal deletes itself when it closes, so it is held by a guarded pointer. The checks
    // further down accept both a null pointer and a hidden widget as closed.
    const QPointer<QWidget> modal = OrderCompletionModal::show(page, view(), order);
    test::drainEvents();
    ASSERT_TRUE(modal);
    auto* code = modal->findChild<OtpModal*>();
    ASSERT_TRUE(code);
    const QString right = desk().otpOf(kScreensTenant, kScreensLocation, id);
    // Types a code, confirms it and waits until the operation has an outcome, that is, until it is
    // neither idle nor loading. Whether it succeeded is left for the caller to check.
    const auto submit = [&](const QString& typed) {
        code->codeInput()->setText(typed);
        test::drainEvents();
        QTest::mouseClick(code->confirmButton(), Qt::LeftButton);
        EXPECT_TRUE(waitUntil([&] { return !state().all.action.isLoading() && !state().all.action.isIdle(); }));
        test::drainEvents();
    };
    // Made to differ from the right code whatever the desk drew: "1111" normally, "2222" in the
    // one case where "1111" is right.
    const QString wrong = right == QLatin1String("1111") ? QStringLiteral("2222") : QStringLiteral("1111");
    submit(wrong);
    EXPECT_TRUE(state().all.action.asFailed());
    // Twice the closing delay passes after the refusal. Had the failure started the same timer as
    // a success, the modal would be gone by now.
    clock.advance(OrderCompletionModal::kCloseAfter * 2);
    test::drainEvents();
    ASSERT_TRUE(modal) << "a refused code keeps the modal open";
    submit(right);
    ASSERT_TRUE(state().all.action.asLoaded());
    const auto& accepted = desk().accepted();
    // The refused try must not be among the accepted operations, so exactly one completion is
    // found for this order although two were sent.
    EXPECT_EQ(std::count_if(accepted.begin(), accepted.end(),
                            [&](const OrdersDesk::Accepted& a) {
                                return a.path.endsWith(QLatin1String("/order/complete")) && a.id == id;
                            }),
              1);
    EXPECT_EQ(accepted.back().body.value("otp", std::string()), right.toStdString());
    // One millisecond short of the delay the modal must still stand. This pins the moment from
    // below; the loop after it lets the rest of the time pass.
    clock.advance(OrderCompletionModal::kCloseAfter - std::chrono::milliseconds(1));
    test::drainEvents();
    EXPECT_TRUE(modal && modal->isVisible());
    // Then it goes (its exit animation runs on the same clock).
    EXPECT_TRUE(waitUntil([&] {
        // The clock is moved inside the condition, because the exit animation needs time to go on
        // passing and events to be handled in between.
        clock.advance(std::chrono::milliseconds(50));
        return !modal || !modal->isVisible();
    }));

    // An order paid at the location: nothing is chosen for staff, Submit
    // waits for their choice, and the method shown is the one sent.
    const OrderRef atLocation = [] {
        // Made in memory, since the payment method is what matters here and the desk need not
        // offer such an order. The spaces around the text are kept to go through the same trimming
        // as before.
        auto made = std::make_shared<OrderEntity>(*orderAt(6, "ready for pickup", "Store Pickup"));
        MainOrderDetails main = *made->main();
        main.paymentMethod = QStringLiteral(" Pay At Location ");
        main.totalPrice = QStringLiteral("41.40");
        made->details = main;
        return OrderRef(made);
    }();
    auto* paying = show(OrderCompletionModal::content(view(), atLocation));
    auto* picker = paying->findChild<AppPaymentMethodPicker*>();
    auto* entry = paying->findChild<OtpModal*>();
    ASSERT_TRUE(picker && entry);
    // A complete code is typed first, so a button that is still off can be put down to the missing
    // payment choice alone.
    entry->codeInput()->setText(QStringLiteral("1234"));
    test::drainEvents();
    EXPECT_FALSE(picker->selected().has_value()) << "a method the customer never named is chosen";
    EXPECT_FALSE(picker->option(CustomerPaymentMethod::cash)->isSelected());
    EXPECT_FALSE(picker->option(CustomerPaymentMethod::credit)->isSelected());
    EXPECT_FALSE(entry->confirmButton()->isEnabled()) << "a complete code is sent before staff chose how the customer paid";
    // Credit is chosen, the second of the two options checked above, so a picker that quietly fell
    // back to the first one would be noticed.
    QTest::mouseClick(picker->option(CustomerPaymentMethod::credit), Qt::LeftButton);
    test::drainEvents();
    EXPECT_EQ(picker->selected(), CustomerPaymentMethod::credit);
    EXPECT_TRUE(picker->option(CustomerPaymentMethod::credit)->isSelected());
    EXPECT_TRUE(entry->confirmButton()->isEnabled());
    // The tender is built from what the picker shows as selected, which ties the method staff see
    // to the one that is sent.
    const auto tenders = OrderCompletionModal::tendersFor(*atLocation, picker->selected());
    ASSERT_TRUE(tenders && tenders->size() == 1);
    EXPECT_EQ(tenders->front().method, CustomerPaymentMethod::credit);
}

// Staff have the customer in front of them, so the code field must have the keyboard as soon as
// the modal opens, also when a payment choice stands above it.
TEST_F(OrdersScreensTest, TheCompletionOpensWithTheFocusInTheCodeSoStaffTypeItAtOnceInBothLanguages)
{
    struct Case {
        const char* name;
        QLocale::Language language;
        const char* paymentMethod;
    };
    const Case cases[] = {
        {"code alone, English", QLocale::English, "Card"},
        {"code alone, Arabic", QLocale::Arabic, "Card"},
        {"asks how paid, English", QLocale::English, "Pay At Location"},
        {"asks how paid, Arabic", QLocale::Arabic, "Pay At Location"},
    };
    auto* page = show(new QWidget);
    // Qt reports a focus widget just for the active window. This one is not on screen, so it is
    // made active by hand.
    QApplication::setActiveWindow(&window);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocaleScope::install(&window, QLocale(c.language));
        auto made = std::make_shared<OrderEntity>(*orderAt(7, "ready for pickup", "Store Pickup"));
        MainOrderDetails main = *made->main();
        main.paymentMethod = QString::fromLatin1(c.paymentMethod);
        main.totalPrice = QStringLiteral("41.40");
        made->details = main;
        const QPointer<QWidget> modal = OrderCompletionModal::show(page, view(), OrderRef(made));
        test::drainEvents();
        ASSERT_TRUE(modal);
        auto* code = modal->findChild<OtpModal*>();
        ASSERT_TRUE(code);
        QWidget* focused = QApplication::focusWidget();
        ASSERT_TRUE(focused) << "nothing takes the keys when the completion opens";
        // The keys go to whatever widget has the focus, not to the code field by name. That the
        // digits then turn up in the code is the proof that the focus was in the right place.
        QTest::keyClicks(focused, QStringLiteral("4821"));
        EXPECT_EQ(code->codeInput()->text(), QStringLiteral("4821"));
        // Digits of a code read from left to right in Arabic as well, so the field does not take
        // over the window's direction.
        EXPECT_EQ(code->codeInput()->field()->layoutDirection(), Qt::LeftToRight);
        AppModal::dismiss(modal);
        // The modal leaves with its animation before the next case opens another, so the focus
        // found there cannot come from this one.
        EXPECT_TRUE(waitUntil([&] {
            clock.advance(std::chrono::milliseconds(50));
            return !modal || !modal->isVisible();
        }));
    }
}

// The link in the driver section has to agree with the status in three ways: whether it exists,
// what it says, and what the editor is told when it is tapped.
TEST_F(OrdersScreensTest, ASubOrderThatTakesADriverOffersEditInItsDriverSectionAndTheTapOpensTheAssignment)
{
    std::vector<std::tuple<qint64, bool, bool>> opened; // order, order level, compact
    auto services = std::make_shared<OrdersPageServices>();
    services->mayEditOrders = [] { return true; };
    // The editor is replaced by a recorder. It notes the order, whether the assignment is for the
    // whole order, and whether the compact form is wanted, the three things the link decides.
    services->editors.openAssignDriver = [&](QWidget*, std::shared_ptr<OrdersBloc>, OrderRef o, bool orderLevel, bool compact,
                                                 AssignDriverDone) {
        opened.emplace_back(o->id, orderLevel, compact);
    };
    struct Case {
        const char* status;
        OrderType type;
        bool driver;
        QString tooltip; // empty: no link
    };
    // While the driver can still change, the words depend on whether there is one: assign without,
    // change with. Once the sub-order is on the way or complete there is no link, and the main
    // order has none in this section either.
    const Case cases[] = {
        {"waiting for assignment", OrderType::subOrder, false, QStringLiteral("Assign Driver")},
        {"pending", OrderType::subOrder, false, QStringLiteral("Assign Driver")},
        {"processing", OrderType::subOrder, true, QStringLiteral("Change Driver")},
        {"ready for pickup", OrderType::subOrder, true, QStringLiteral("Change Driver")},
        {"assignment", OrderType::subOrder, false, QStringLiteral("Assign Driver")},
        {"on the way", OrderType::subOrder, true, QString()},
        {"complete", OrderType::subOrder, true, QString()},
        {"processing", OrderType::order, false, QString()},
    };
    // One width on each side of the limit of 920, since the compact form must open the assignment
    // in its compact form too.
    for (const int width : {1400, 800}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.status) + (c.type == OrderType::order ? " order " : " sub-order ") +
                         std::to_string(width));
            auto copy = std::make_shared<OrderEntity>(*orderAt(41, c.status, "Home Delivery", c.type));
            if (c.driver) {
                std::get<SubOrderDetails>(copy->details).driver = Json{{"name", "Khalid"}, {"phone_number", "+966511111111"}};
            }
            delete content;
            auto* detail = show(new OrderDetailView({terminal->bloc, services}, width < 920), width);
            detail->setOrder(copy);
            test::drainEvents();
            auto* link = detail->findChild<KitTapTarget*>(QStringLiteral("assignDriverLink"));
            // Compares two truths, so a link that should not be there fails here just as a missing
            // one does. The cases without a link end right after it.
            ASSERT_EQ(link != nullptr, !c.tooltip.isEmpty());
            if (!link) {
                continue;
            }
            EXPECT_EQ(link->toolTip(), c.tooltip);
            opened.clear();
            QTest::mouseClick(link, Qt::LeftButton);
            // A single entry is expected, so the tap must not open the editor twice. The middle
            // value is false because the assignment is for the sub-order, not for a whole order.
            EXPECT_EQ(opened, (std::vector<std::tuple<qint64, bool, bool>>{{41, false, width < 920}}));
        }
    }
}

// The menu entries lead to editors the terminal provides through its services. The test covers who
// sees them, when they are off, that they reach the right editor with the right order, and what
// happens without editors.
TEST_F(OrdersScreensTest, TheManageEntriesReachTheEditorsEntryPointsAndSayWhenATerminalHasNone)
{
    const OrderRef order = orderAt(5, "processing", "Store Pickup");
    std::vector<std::pair<QString, qint64>> opened;
    auto services = std::make_shared<OrdersPageServices>();
    services->editors.cancelOrderModalShow = [&](QWidget*, std::shared_ptr<OrdersBloc> bloc, OrderRef o) {
        // The editor gets the very same state holder as the view, so what it changes shows on the
        // page it was opened from.
        EXPECT_EQ(bloc, terminal->bloc);
        opened.emplace_back(QStringLiteral("cancel"), o->id);
    };
    services->editors.editOrderItemsModalShow = [&](QWidget*, std::shared_ptr<OrdersBloc>, OrderRef o, EditItemsStart) {
        opened.emplace_back(QStringLiteral("edit"), o->id);
    };
    bool mayEdit = false;
    // Captured by reference, so the answer changes with the variable. The right is asked for when
    // the menu is made, and the same services give no entries at first and two entries later.
    services->mayEditOrders = [&mayEdit] { return mayEdit; };
    auto* page = show(new QWidget);
    const auto labels = [](const QList<AppActionMenuItem>& items) {
        QStringList out;
        for (const AppActionMenuItem& item : items) {
            out << item.label + (item.enabled ? QString() : QStringLiteral(" (off)"));
        }
        return out;
    };
    // Both need the edit-orders right; a running operation turns both off.
    const OrdersViewContext context{terminal->bloc, services};
    // Without the right there are no entries at all, which differs from the running operation
    // below, where they are there but switched off.
    EXPECT_TRUE(orderManageMenuItems(page, context, order, false).isEmpty());
    mayEdit = true;
    const QList<AppActionMenuItem> items = orderManageMenuItems(page, context, order, false);
    EXPECT_EQ(labels(items), (QStringList{QStringLiteral("Edit items"), QStringLiteral("Cancel order")}));
    EXPECT_EQ(labels(orderManageMenuItems(page, context, order, true)),
              (QStringList{QStringLiteral("Edit items (off)"), QStringLiteral("Cancel order (off)")}));
    for (const AppActionMenuItem& item : items) {
        // The handlers are called directly, with no menu on screen. They run in the menu's order,
        // edit before cancel, and the recorder below expects that order.
        item.onSelected();
    }
    EXPECT_EQ(opened, (std::vector<std::pair<QString, qint64>>{{QStringLiteral("edit"), 5}, {QStringLiteral("cancel"), 5}}));
    EXPECT_EQ(requestsTo("/api/location/order/set/canceled"), 0); // the editor sends, not the entry

    // A terminal without the editors says so instead of doing nothing.
    int lastSerial = 0;
    for (const int serial : AppFlash::serials()) {
        lastSerial = std::max(lastSerial, serial);
    }
    // This terminal grants the right but has no editor functions set, so the entries are offered
    // and their handlers have nothing to call.
    auto noEditors = std::make_shared<OrdersPageServices>();
    noEditors->mayEditOrders = [] { return true; };
    const OrdersViewContext bare{terminal->bloc, noEditors};
    for (const AppActionMenuItem& item : orderManageMenuItems(page, bare, order, false)) {
        item.onSelected();
    }
    QStringList shown;
    for (AppFlashCard* card : AppFlash::cards()) {
        if (card->serial() > lastSerial) {
            shown << card->message()->title();
        }
    }
    // Both entries answer with the same title, so the repeated one is folded together and one
    // title is left to compare.
    shown.removeDuplicates();
    EXPECT_EQ(shown, QStringList{QStringLiteral("Not available on this terminal")});
}

using PrintingStandIn = test::OrdersPrintingStandIn;

// The printer's side of a print that runs until the test lets it end.
class HeldPrinting final : public OrdersPrinting {
public:
    // Stands for a printer that takes its time. The coroutine notes the order and then waits until
    // release lets it go on, so a test can look at the screen while a print runs.
    QCoro::Task<Outcome> printOrderDocument(QObject*, OrderRef order, bool, bool) override
    {
        // Noted before the wait, so documents counts the prints that were started and not those
        // that ended. A second print let through by mistake shows up at once.
        documents.push_back(order->id);
        // A plain QObject has no signal of its own to wait for, so the change of its name serves
        // as one.
        co_await nextEmission(&m_gate, &QObject::objectNameChanged);
        co_return Outcome::printed;
    }
    // The slip side does nothing and ends at once, and the setting reads as off: tests that use
    // this class are about documents.
    QCoro::Task<void> printReadySlip(QObject*, OrderRef) override { co_return; }
    [[nodiscard]] bool readySlipEnabled() const override { return false; }
    QCoro::Task<void> setReadySlipEnabled(bool) override { co_return; }
    // The print under way ends.
    void release() { m_gate.setObjectName(QString::number(++m_released)); }

    std::vector<qint64> documents;

private:
    QObject m_gate;
    // Used as the gate's next name. Qt announces a name just when it differs from the last one, so
    // a number that keeps rising makes each release take effect.
    int m_released = 0;
};


// The slip belongs to the success of the operation, not to the tap. The first order goes through
// and prints one, the second is refused and must leave the count as it was.
TEST_F(OrdersScreensTest, AnOrderMadeReadyPrintsItsSlipOnceAndARefusedOneNone)
{
    const qint64 first = desk().placeOrder(kScreensTenant, kScreensLocation, QStringLiteral("processing"))["order_id"].get<qint64>();
    const qint64 second = desk().placeOrder(kScreensTenant, kScreensLocation, QStringLiteral("processing"))["order_id"].get<qint64>();
    auto printing = std::make_shared<PrintingStandIn>();
    auto services = std::make_shared<OrdersPageServices>();
    // The printer is given to the page through its services and to nothing else here, so a slip
    // that turns up was started by the page.
    services->printing = printing;
    show(new OrdersPage(terminal->bloc, services));
    ASSERT_TRUE(waitUntil([&] { return tabOf(state().all, "all").isLoaded(); }));

    // The event goes straight to the state holder, with no button involved. The page has to react
    // to the outcome in the state, from wherever the operation was started.
    bloc().add(OrdersEvents::SetOrderReadyForPickup{first, QStringLiteral("processing")});
    ASSERT_TRUE(waitUntil([&] { return state().all.action.asLoaded() != nullptr; }));
    test::drainEvents();
    // The drain before this gives a second slip the chance to appear, so the comparison covers
    // "once" and not just "at least once".
    EXPECT_EQ(printing->slips, std::vector<qint64>{first});

    // The back-end refuses the second: no slip.
    backend->addFault(Fault{Fault::Kind::status, QStringLiteral("POST"), QStringLiteral("/api/location/order/set/ready"), 422,
                            R"({"status":"error","message":{"en":"Not in preparation.","ar":"ليس قيد التحضير."}})"});
    bloc().add(OrdersEvents::SetOrderReadyForPickup{second, QStringLiteral("processing")});
    ASSERT_TRUE(waitUntil([&] { return state().all.action.asFailed() != nullptr; }));
    test::drainEvents();
    // Unchanged after the refusal. The slips are compared as a whole list, so the refused order's
    // id would show.
    EXPECT_EQ(printing->slips, std::vector<qint64>{first});
    EXPECT_TRUE(printing->documents.empty());
}

// Main order 5 and sub-order 5 stand in one table. Their keys have to differ, or the grid would
// take the two rows for the same one.
TEST_F(OrdersScreensTest, TheTableKeysRowsByIdAndTypeAndSortsTheDateByItsInstant)
{
    const QDateTime base(QDate(2026, 5, 9), QTime(10, 0));
    // The days are 14, 9 and 10 May, which sort differently as dates and as text. Sorted by
    // instant they must come out as 9, 10, 14.
    std::vector<OrderRef> orders{orderAt(5, "pending", "Store Pickup", OrderType::order, base.addDays(5)),
                                 orderAt(5, "sub-pending", nullptr, OrderType::subOrder, base),
                                 orderAt(6, "pending", "Home Delivery", OrderType::order, base.addDays(1))};
    const QList<AppGridRow> rows = buildOrderRows(&window, orders, nullptr);
    EXPECT_EQ(rows[0].value(QStringLiteral("_id")).toString(), QStringLiteral("5:order"));
    EXPECT_EQ(rows[1].value(QStringLiteral("_id")).toString(), QStringLiteral("5:subOrder"));
    // A sub-order has no payment method of its own to show, so its cell holds the dash instead of
    // staying blank.
    EXPECT_EQ(rows[1].value(QStringLiteral("payment")).toString(), QStringLiteral("—"));
    auto* grid = show(new AppDataGrid({.columns = buildOrderColumns(&window), .rows = rows}));
    test::drainEvents();
    grid->sortBy(QStringLiteral("date"), GridSort::ascending);
    QStringList shown;
    for (const AppGridRow& row : grid->shownRows()) {
        shown << row.value(QStringLiteral("_id")).toString();
    }
    // "9-5-2026", "10-5-2026", "14-5-2026": by text "10…" and "14…" would come before "9…".
    EXPECT_EQ(shown, (QStringList{"5:subOrder", "6:order", "5:order"}));
}

// Each chip cell of the table is its order's chip, in the tone the order
// asks for, from the cell's start edge; a cell with nothing is its dash.
TEST_F(OrdersScreensTest, TheTablesChipCellsPaintTheirOrdersToneFromTheStartEdge)
{
    // Copies the order and sets the payment method on the copy. It reaches for the main order's
    // details, so it can be used for main orders and not for sub-orders.
    const auto withPayment = [](OrderRef order, const char* payment) {
        auto copy = std::make_shared<OrderEntity>(*order);
        std::get<MainOrderDetails>(copy->details).paymentMethod = QString::fromLatin1(payment);
        return OrderRef(copy);
    };
    struct Case {
        const char* name;
        OrderRef order;
        // Status, type, payment, delivery; none: the cell is a dash.
        std::array<std::optional<OrderTone>, 4> tones;
    };
    // The payment texts vary in spelling, one with spaces around it, and the shipping methods vary
    // too, so the rows cover the mapping from text to tone as well as the painting. The sub-order
    // leaves payment and delivery without a tone, which asks for the dash.
    const Case cases[] = {
        {"a new pickup order paid at the location", withPayment(orderAt(1, "pending", "Store Pickup"), "Pay At Location"),
         {OrderTone::warning, OrderTone::success, OrderTone::accent, OrderTone::info}},
        {"a placed home delivery paid online", withPayment(orderAt(2, "placed", "Home Delivery"), " Online Payment "),
         {OrderTone::warning, OrderTone::success, OrderTone::success, OrderTone::warning}},
        {"a ready on-site order paid by card", withPayment(orderAt(3, "ready for pickup", "On Site Delivery"), "Card"),
         {OrderTone::info, OrderTone::info, OrderTone::brand, OrderTone::info}},
        {"a canceled order paid with Tamara", withPayment(orderAt(4, "canceled", "Shipping"), "Paid with Tamara"),
         {OrderTone::danger, OrderTone::info, OrderTone::success, OrderTone::warning}},
        {"a sub-order", orderAt(5, "complete", nullptr, OrderType::subOrder),
         {OrderTone::success, OrderTone::neutral, std::nullopt, std::nullopt}},
    };
    const char* fields[] = {"status", "type", "payment", "delivery"};
    for (const bool rtl : {false, true}) {
        LocaleScope::install(&window, QLocale(rtl ? QLocale::Arabic : QLocale::English));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (rtl ? ", Arabic" : ""));
            // The table is built for a single order, so the resolver handed to the columns can
            // return that order for whatever row it is asked about.
            const QList<AppGridRow> rows = buildOrderRows(&window, {c.order}, nullptr);
            const QList<AppGridColumn> columns =
                buildOrderColumns(&window, [order = c.order](const AppGridRow&) { return order; });
            for (size_t i = 0; i < std::size(fields); ++i) {
                SCOPED_TRACE(fields[i]);
                const auto column = std::find_if(columns.begin(), columns.end(), [&](const AppGridColumn& each) {
                    return each.field == QLatin1String(fields[i]);
                });
                ASSERT_TRUE(column != columns.end() && column->renderer);
                const QVariant value = rows[0].value(column->field);
                // The cell is painted into an image on a white ground and its pixels are read. No
                // grid is shown, so the outcome depends on the renderer alone.
                QImage cell(160, 52, QImage::Format_ARGB32);
                cell.fill(Qt::white);
                QPainter painter(&cell);
                painter.setFont(textTheme(&window).bodySmall().font());
                painter.setPen(Qt::black);
                // The content is inset by 8 on both sides, and the start and end edges below are
                // measured from it and not from the image.
                const QRect content = cell.rect().adjusted(8, 0, -8, 0);
                column->renderer(painter, content, {&rows[0], value, column->displayText(value, rows[0]), 0, rtl, false});
                painter.end();
                // Just inside the cell's start edge, a little above its middle
                // (inside a chip, clear of a dash); and as far in from its end.
                const QColor atStart = cell.pixelColor(rtl ? content.right() - 3 : content.left() + 3, 20);
                const QColor atEnd = cell.pixelColor(rtl ? content.left() + 3 : content.right() - 3, 20);
                // The two columns with a glyph, payment and delivery, have the indexes 2 and 3.
                // Status and type use the tone's own background colour instead and are compared
                // exactly.
                if (c.tones[i] && i >= 2) {
                    // The payment and delivery chips carry a glyph on their
                    // tone's ink at 10 %.
                    const QColor ink = toneColors(&window, *c.tones[i]).foreground;
                    // Ink at 10 % over white lands a tenth of the way from white to the ink: a
                    // channel of 55 gives 255 - 20 = 235. Two steps are allowed for rounding.
                    const auto near = [](int painted, int channel) { return std::abs(painted - (255 + (channel - 255) / 10)) <= 2; };
                    EXPECT_TRUE(near(atStart.red(), ink.red()) && near(atStart.green(), ink.green()) &&
                                near(atStart.blue(), ink.blue()))
                        << atStart.name().toStdString() << " for the ink " << ink.name().toStdString();
                } else if (c.tones[i]) {
                    EXPECT_EQ(atStart.name(), toneColors(&window, *c.tones[i]).background.name());
                } else {
                    EXPECT_EQ(column->displayText(value, rows[0]), QStringLiteral("—"));
                    EXPECT_EQ(atStart, QColor(Qt::white)) << "a chip for a cell with nothing";
                }
                // The far end stays white, so the chip takes the width of its text and does not
                // fill the cell. Together with the start check this also fixes the side it sits
                // on.
                EXPECT_EQ(atEnd, QColor(Qt::white));
            }
        }
    }
    // The creation date: a calendar glyph in the outline colour at the
    // cell's start edge, the text after it.
    for (const bool rtl : {false, true}) {
        SCOPED_TRACE(rtl ? "date, Arabic" : "date");
        LocaleScope::install(&window, QLocale(rtl ? QLocale::Arabic : QLocale::English));
        const OrderRef order = orderAt(6, "pending", "Store Pickup");
        const QList<AppGridRow> rows = buildOrderRows(&window, {order}, nullptr);
        const QList<AppGridColumn> columns = buildOrderColumns(&window, [order](const AppGridRow&) { return order; });
        const auto date = std::find_if(columns.begin(), columns.end(),
                                       [](const AppGridColumn& each) { return each.field == QLatin1String("date"); });
        ASSERT_TRUE(date != columns.end() && date->renderer) << "the date cell has no renderer";
        QImage cell(160, 52, QImage::Format_ARGB32);
        cell.fill(Qt::white);
        QPainter painter(&cell);
        painter.setFont(textTheme(&window).bodySmall().font());
        painter.setPen(Qt::red); // a text left in the pen is told from the glyph
        const QRect content = cell.rect().adjusted(8, 0, -8, 0);
        const QVariant value = rows[0].value(date->field);
        date->renderer(painter, content, {&rows[0], value, date->displayText(value, rows[0]), 0, rtl, false});
        painter.end();
        const QColor outline = colorScheme(&window).outline;
        // Counts the pixels that look like glyph strokes in a patch 13 wide and 16 high at the
        // start edge. A count is used because the exact shape depends on the icon and its
        // smoothing.
        int glyph = 0;
        for (int y = 18; y < 34; ++y) {
            for (int x = 0; x < 13; ++x) {
                // The x position is mirrored in Arabic, so the same loop walks inward from the
                // start edge in both directions.
                const QColor at = cell.pixelColor(rtl ? content.right() - x : content.left() + x, y);
                // Antialiased strokes: the outline's hue mixed with white.
                const double mix = at == QColor(Qt::white) ? 0 : (255.0 - at.red()) / std::max(1, 255 - outline.red());
                // The share of ink is worked out from the red channel, and green and blue must
                // then agree with it. If the outline's red is 155 and the pixel's is 205, the
                // share is 0.5, and the other channels must lie half way to white too.
                const auto expected = [&](int channel) { return 255 - mix * (255 - channel); };
                // Pure red text from the pen has a red channel of 255, which gives a share of 0
                // and is not counted. A faint edge below 0.3 is left out as well.
                glyph += mix > 0.3 && mix < 1.1 && std::abs(at.green() - expected(outline.green())) < 12 &&
                         std::abs(at.blue() - expected(outline.blue())) < 12;
            }
        }
        // A handful of pixels is enough to tell a drawn icon from an empty corner, without tying
        // the test to the icon's outline.
        EXPECT_GT(glyph, 4) << "no calendar at the date's start edge";
    }
}

// The table beside its detail: a first load that fails says why and offers
// Re-try (never "no orders"), the opened detail closes through its own
// control, and the box shows the search the state holds however it was set.
TEST_F(OrdersScreensTest, TheTableShowsAFailedLoadWithRetryClosesItsDetailAndFollowsTheSearch)
{
    // Searches the labels that are on screen, because a hidden empty-list message may well exist
    // in the widget tree without being shown.
    const auto visibleText = [&](const QString& text) {
        for (KitLabel* label : content->findChildren<KitLabel*>()) {
            if (label->isVisible() && label->text() == text) {
                return true;
            }
        }
        return false;
    };
    // The fault answers one request and is then used up, so the first load fails and the retry
    // reaches the desk's real list.
    backend->addFault({.kind = Fault::Kind::status, .method = QStringLiteral("GET"), .path = QStringLiteral("/api/location/orders"),
                       .status = 500, .body = R"({"message":"orders store down"})", .times = 1});
    auto* table = show(new OrdersTableView(view()));
    bloc().add(test::tabLoad());
    ASSERT_TRUE(waitUntil([&] { return state().all.currentList().isError(); }));
    test::drainEvents();
    ASSERT_TRUE(table->errorView() && table->errorView()->isVisible()) << "a failed load shows no error";
    // The back-end's own message is shown, not a general text, so staff can pass on the cause.
    EXPECT_EQ(table->errorView()->message(), QStringLiteral("orders store down"));
    EXPECT_FALSE(visibleText(QStringLiteral("No orders to display"))) << "a failed load reads as an empty list";
    ASSERT_TRUE(table->errorView()->retryLink());
    EXPECT_EQ(table->errorView()->retryLink()->text(), QStringLiteral("Re-try"));
    const int before = listings();
    QTest::mouseClick(table->errorView()->retryLink(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return state().all.currentList().isLoaded(); }));
    test::drainEvents();
    // The retry sends one listing, and the error view is gone afterwards rather than hidden behind
    // the grid.
    EXPECT_EQ(listings(), before + 1);
    EXPECT_EQ(table->errorView(), nullptr);
    EXPECT_TRUE(table->grid()->isVisible());
    ASSERT_FALSE(table->grid()->shownRows().isEmpty());

    table->selectRow(0);
    // The selection travels through the state before the pane builds its detail, so the test waits
    // for the detail instead of expecting it right after the call.
    ASSERT_TRUE(waitUntil([&] { return table->detailPane()->detail() != nullptr; }));
    clock.advance(std::chrono::seconds(1)); // the pane slides in
    test::drainEvents();
    EXPECT_TRUE(table->frame()->isDetailOpen());
    QWidget* close = table->detailPane()->detail()->closeButton();
    ASSERT_TRUE(close && close->isVisible()) << "the table's detail has no close control";
    EXPECT_EQ(close->accessibleName(), QStringLiteral("Close"));
    // The close control works by clearing the selection in the state. The pane and the frame
    // follow from that, and the checks look at all three.
    QTest::mouseClick(close, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !state().all.selectedOrderId; })) << "closing the detail keeps the selection";
    test::drainEvents();
    EXPECT_FALSE(table->frame()->isDetailOpen());
    EXPECT_TRUE(table->detailPane()->showsInvitation());

    // A search set elsewhere (the card list's bar) shows in the empty box;
    // cleared in the state, it leaves the box.
    bloc().add(OrdersEvents::SearchOrders{QStringLiteral("Sara")});
    // The state is awaited first and the box is read after the events have run, since the box
    // takes its text from the state.
    ASSERT_TRUE(waitUntil([&] { return state().all.search == QLatin1String("Sara"); }));
    test::drainEvents();
    EXPECT_EQ(table->searchBar()->text(), QStringLiteral("Sara"));
    bloc().add(OrdersEvents::SearchOrders{QString()});
    ASSERT_TRUE(waitUntil([&] { return state().all.search.isEmpty(); }));
    test::drainEvents();
    EXPECT_EQ(table->searchBar()->text(), QString()) << "a search cleared in the state stays in the box";
}

// The places an order names come from the back-end in both languages: the
// detail shows the window's one, and the other side only when that one is
// empty; a detail that fails to load is logged once, with what the back-end
// answered.
// The driver's and the client's phone numbers read as written, the plus in
// front, on an Arabic detail as on an English one.
TEST_F(OrdersScreensTest, AnOrdersDetailShowsEachPhoneNumberAsOneLeftToRightRunInBothLanguages)
{
    // Both languages go through the same expectations: in a right-to-left line a leading plus has
    // no direction of its own and would move to the other side of the figures.
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "Arabic" : "English");
        LocaleScope::install(&window, arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::English));
        for (const OrderType type : {OrderType::order, OrderType::subOrder}) {
            auto copy = std::make_shared<OrderEntity>(*orderAt(41, "processing", "Home Delivery", type));
            // The driver's number is written without spaces and the customer's with them, because
            // spaces can split a number into several runs that Arabic would then put in reverse.
            const Json driver{{"name", "Khalid"}, {"phone_number", "+966500000502"}};
            QStringList phones{QStringLiteral("+966500000502")};
            if (auto* main = std::get_if<MainOrderDetails>(&copy->details)) {
                main->driver = driver;
                // A customer with a phone belongs to a main order here. The sub-order shows the
                // driver's number alone, so one number is expected for it and two for the main
                // order.
                main->customer.phoneNumber = QStringLiteral("+966 50 000 0003");
                phones << QStringLiteral("+966 50 000 0003");
            } else {
                std::get<SubOrderDetails>(copy->details).driver = driver;
            }
            delete content;
            auto* detail = show(new OrderDetailView(view(), false));
            detail->setOrder(copy);
            test::drainEvents();
            // As the labels paint them, from left to right.
            QStringList seen;
            for (QLabel* label : detail->findChildren<QLabel*>()) {
                if (label->isVisibleTo(detail) && label->text().contains(QStringLiteral("966"))) {
                    // The label's text would read correctly even when it is painted in the wrong
                    // order. It is therefore rendered into a device that records the painted runs,
                    // which are then joined from left to right.
                    test::PaintedTextDevice device(label->size());
                    label->render(&device);
                    seen << test::withoutDirectionMarks(device.textLeftToRight(0, label->height()));
                }
            }
            // Both lists are sorted, because the order in which child labels are found says
            // nothing about their place on screen.
            std::sort(phones.begin(), phones.end());
            std::sort(seen.begin(), seen.end());
            EXPECT_EQ(seen, phones) << (type == OrderType::order ? "order" : "sub-order");
        }
    }
}

TEST_F(OrdersScreensTest, AnOrdersDetailNamesItsPlacesInTheWindowsLanguageAndAFailedLoadIsLoggedWithItsCause)
{
    // Names with both languages prove the choice of language, and the English-only one further
    // down proves the fallback. The other language must be absent, not merely come second.
    const BilingualText olaya{QStringLiteral("Olaya branch"), QStringLiteral("فرع العليا")};
    const BilingualText malqa{QStringLiteral("Malqa branch"), QStringLiteral("فرع الملقا")};
    const BilingualText englishOnly{QStringLiteral("Hittin kiosk"), QString()};
    struct Row {
        const char* name;
        OrderType type;
        BilingualText first;  // the responsible location, or the sub-order's source
        BilingualText second; // the sub-order's destination
        QStringList shown;
        QStringList hidden;
    };
    // The first field stands for the responsible location of a main order and for the source of a
    // sub-order. The third row mixes the two cases: the English-only source falls back while the
    // destination still shows its Arabic name.
    const std::vector<Row> rows{
        {"an order's location", OrderType::order, olaya, {}, {olaya.ar}, {olaya.en}},
        {"a sub-order's two ends", OrderType::subOrder, olaya, malqa, {olaya.ar, malqa.ar}, {olaya.en, malqa.en}},
        {"a name given in English only", OrderType::subOrder, englishOnly, malqa, {englishOnly.en, malqa.ar}, {malqa.en}},
    };
    LocaleScope::install(&window, QLocale(QLocale::Arabic));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto copy = std::make_shared<OrderEntity>(*orderAt(41, "processing", "Home Delivery", row.type));
        if (auto* main = std::get_if<MainOrderDetails>(&copy->details)) {
            main->responsibleLocation.name = row.first;
        } else {
            auto& sub = std::get<SubOrderDetails>(copy->details);
            sub.source.name = row.first;
            sub.destination.name = row.second;
        }
        delete content;
        auto* detail = show(new OrderDetailView(view(), false));
        detail->setOrder(copy);
        test::drainEvents();
        // The texts are taken from the detail as one list, so the test does not depend on which
        // card or label shows a name.
        const QStringList texts = detail->texts();
        for (const QString& name : row.shown) {
            EXPECT_TRUE(texts.contains(name)) << name.toStdString() << " not in " << texts.join(u'|').toStdString();
        }
        for (const QString& name : row.hidden) {
            EXPECT_FALSE(texts.contains(name)) << name.toStdString();
        }
    }

    // The capture starts after the details above, so what it holds belongs to the failed load. The
    // fault repeats until it is cleared, so a retry by the client meets the same answer.
    test::LogCapture log;
    backend->addFault({.kind = Fault::Kind::status, .method = QStringLiteral("GET"),
                       .path = QStringLiteral("/api/location/order/details"), .status = 500,
                       .body = R"({"message":"detail store down"})", .times = -1});
    bloc().add(OrdersEvents::LoadOrderDetail{41, QStringLiteral("order"), nullptr});
    ASSERT_TRUE(waitUntil([&] { return state().detail.error.has_value(); }));
    int lines = 0;
    // Just the lines with the state holder's prefix are counted. Other parts may log the same
    // failure in their own way, and exactly one such line may come from here.
    for (const LogMessage& line : log.records()) {
        if (line.message.startsWith(QStringLiteral("OrdersBloc failed (server): "))) {
            ++lines;
            EXPECT_TRUE(line.message.contains(QStringLiteral("detail store down"))) << line.message.toStdString();
            EXPECT_TRUE(line.message.contains(QStringLiteral("statusCode: 500"))) << line.message.toStdString();
            EXPECT_EQ(line.level, LoggerLevel::info);
        }
    }
    EXPECT_EQ(lines, 1);
    backend->clearFaults();
}

// Two rules about what stays in place: a newer copy of the same order refills the detail that is
// there, and closing the compact detail leaves the page below it open.
TEST_F(OrdersScreensTest, TheDetailRefillsInPlaceForANewCopyAndTheCompactPageClosesOnlyItself)
{
    auto* detail = show(new OrderDetailView(view(), false));
    const OrderRef first = orderAt(5, "pending", "Store Pickup");
    detail->setOrder(first);
    // The number of builds after the first order is the base. The new copy has to leave it as it
    // is, and the order with another id has to raise it by one.
    const int built = detail->builds();
    // Same id and type with another status, as a live change would bring it. The text must change
    // while the widgets stay.
    auto newer = std::make_shared<OrderEntity>(*first);
    newer->status = QStringLiteral("processing");
    detail->setOrder(newer);
    EXPECT_EQ(detail->builds(), built);
    EXPECT_TRUE(detail->texts().contains(QStringLiteral("processing")));
    detail->setOrder(orderAt(6, "pending", "Store Pickup"));
    EXPECT_EQ(detail->builds(), built + 1);
    delete detail;

    OrdersPage* page = show(new OrdersPage(terminal->bloc, nullptr), 500);
    ASSERT_TRUE(waitUntil([&] { return tabOf(state().all, "all").isLoaded(); }));
    test::drainEvents();
    ASSERT_TRUE(page->isCompact());
    // Found by its object name, because the page may hold more than one list pane and the compact
    // one is meant.
    auto* list = page->findChild<OrdersListPane*>(QStringLiteral("ordersCompactList"));
    ASSERT_TRUE(list);
    const OrderRef chosen = tabOf(state().all, "all").asLoaded()->items->front();
    list->activateRow(list->rowOf(*chosen));
    ASSERT_TRUE(waitUntil([&] { return page->mobileDetail() != nullptr && state().all.selectedOrderId == chosen->id; }));
    // Escape goes to the detail page itself. It has to be used up there: passed on, it could close
    // the page underneath as well.
    QTest::keyClick(page->mobileDetail(), Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return page->mobileDetail() == nullptr; }));
    // Closing the detail clears the selection too, so the list does not bring the same detail
    // straight back.
    EXPECT_FALSE(state().all.selectedOrderId);
    EXPECT_TRUE(page->isVisible()); // the route under it stays
}

// The waiting time changes with the clock while the order stays the same. The tick may therefore
// change the text and the colour but must not build the card anew.
TEST_F(OrdersScreensTest, TheTickMovesAKitchenCardsWaitOnWithItsWholeMinuteAndColour)
{
    const QDateTime created(QDate(2026, 5, 14), QTime(10, 0));
    auto* card = show(new KitchenCard({.view = view()}), 320);
    card->setOrder(orderAt(5, "pending", "Store Pickup", OrderType::order, created));
    test::drainEvents(); // laid out: the body's texts join the description
    struct Tick {
        int seconds;
        QString text;
        OrderTone tone;
    };
    // The times sit on the limits. At 14:59 the card still says 14 minutes and is calm, at 15:00
    // it warns, and half a minute more changes nothing because whole minutes count. Ninety and a
    // half minutes read as "1 hr 30 min".
    const Tick ticks[] = {{30, QStringLiteral("Now"), OrderTone::info},
                          {14 * 60 + 59, QStringLiteral("14 min"), OrderTone::info},
                          {15 * 60, QStringLiteral("15 min"), OrderTone::warning},
                          {15 * 60 + 30, QStringLiteral("15 min"), OrderTone::warning},
                          {30 * 60, QStringLiteral("30 min"), OrderTone::danger},
                          {90 * 60 + 30, QStringLiteral("1 hr 30 min"), OrderTone::danger}};
    const int builds = card->builds();
    for (const Tick& tick : ticks) {
        SCOPED_TRACE(tick.seconds);
        // The time is handed in, so no clock has to run and a tick can be made for whatever age is
        // wanted.
        card->refreshWait(created.addSecs(tick.seconds));
        EXPECT_EQ(card->shownWaitText(), tick.text);
        EXPECT_EQ(card->shownWaitTone(), tick.tone);
        // The texts are drawn: a reader hears them from the card itself.
        EXPECT_TRUE(card->accessibleDescription().startsWith(QStringLiteral("Pending, ") + tick.text + QStringLiteral(", ")))
            << card->accessibleDescription().toStdString();
    }
    EXPECT_EQ(card->builds(), builds) << "a tick rebuilds no card";
    EXPECT_EQ(card->accessibleName(), orderRef(*card->order(), false));
    // The waiting time is painted by the card. A label with that text would be a second copy, read
    // out twice by a screen reader.
    for (const QLabel* label : card->findChildren<QLabel*>()) {
        EXPECT_NE(label->text(), card->shownWaitText()) << "the waiting time has no label of its own";
    }
}

// The driver can be assigned from two places on the card, its main button or its menu, and the
// cases make sure that it is offered in at most one of them.
TEST_F(OrdersScreensTest, AKitchenCardOffersToAssignOrChangeASubOrdersDriverBesideItsNextStep)
{
    std::vector<qint64> opened;
    auto services = std::make_shared<OrdersPageServices>();
    services->editors.openAssignDriver = [&](QWidget*, std::shared_ptr<OrdersBloc>, OrderRef o, bool orderLevel, bool compact,
                                             AssignDriverDone) {
        // The card opens the assignment for the one sub-order and in its full form, so both flags
        // have to be off.
        EXPECT_FALSE(orderLevel);
        EXPECT_FALSE(compact);
        opened.push_back(o->id);
    };
    struct Case {
        const char* status;
        OrderType type;
        bool driver;
        bool arabic;
        QString main;   // the main button; empty: none
        QString offer;  // the menu's assign entry, its first; empty: none
    };
    // While the sub-order is pending or in preparation the main button is taken by the next step
    // and the driver goes to the menu. Once it is ready the main button itself assigns, and the
    // menu leaves it out. A main order offers no driver in either place.
    const Case cases[] = {
        {"pending", OrderType::subOrder, false, false, QStringLiteral("Ready For Pickup"), QStringLiteral("Assign Driver")},
        {"processing", OrderType::subOrder, true, false, QStringLiteral("Ready For Pickup"), QStringLiteral("Change Driver")},
        {"processing", OrderType::subOrder, true, true, QStringLiteral("جاهز للاستلام"), QStringLiteral("تغيير السائق")},
        {"ready for pickup", OrderType::subOrder, false, false, QStringLiteral("Assign Driver"), QString()},
        {"ready for pickup", OrderType::subOrder, true, false, QStringLiteral("Change Driver"), QString()},
        {"ready for pickup", OrderType::subOrder, true, true, QStringLiteral("تغيير السائق"), QString()},
        // The workflow's own step assigns: nothing offered twice.
        {"waiting for assignment", OrderType::subOrder, false, false, QStringLiteral("Assign Driver"), QString()},
        {"on the way", OrderType::subOrder, true, false, QString(), QString()},
        {"processing", OrderType::order, false, false, QStringLiteral("Ready For Pickup"), QString()},
    };
    // The words for assigning and changing in both languages. Menu entries are sorted by them, so
    // an offer in the wrong language is found too instead of being overlooked.
    const QStringList assignWords{QStringLiteral("Assign Driver"), QStringLiteral("Change Driver"),
                                  QStringLiteral("تعيين سائق"), QStringLiteral("تغيير السائق")};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.status) + (c.type == OrderType::order ? " order" : " sub-order") +
                     (c.driver ? " with a driver" : "") + (c.arabic ? " in Arabic" : ""));
        LocaleScope::install(&window, QLocale(c.arabic ? QLocale::Arabic : QLocale::English));
        auto copy = std::make_shared<OrderEntity>(*orderAt(41, c.status, "Store Pickup", c.type));
        if (c.driver) {
            std::get<SubOrderDetails>(copy->details).driver = Json{{"name", "Khalid"}, {"phone_number", "+966511111111"}};
        }
        delete content;
        auto* card = show(new KitchenCard({.view = {terminal->bloc, services}}), 320);
        card->setOrder(copy);
        test::drainEvents();
        auto* main = card->findChild<AppActionButton*>(QStringLiteral("kitchenMainAction"));
        // An absent button counts as an empty text, so cases with and without a main button share
        // one comparison.
        EXPECT_EQ((main ? main->text() : QString()).toStdString(), c.main.toStdString());
        const QList<AppActionMenuItem> items = card->menuItems();
        ASSERT_FALSE(items.isEmpty());
        QStringList offers;
        for (const AppActionMenuItem& item : items) {
            if (assignWords.contains(item.label)) {
                offers << item.label;
            }
        }
        if (c.offer.isEmpty()) {
            EXPECT_TRUE(offers.isEmpty()) << offers.join(u',').toStdString();
        } else {
            EXPECT_EQ(offers.join(u',').toStdString(), c.offer.toStdString());
            // The entry has to be the menu's first, and the handlers are taken from the front of
            // the list for that reason.
            EXPECT_EQ(items.front().label.toStdString(), c.offer.toStdString());
            EXPECT_TRUE(items.front().enabled);
            opened.clear();
            items.front().onSelected();
            EXPECT_EQ(opened, std::vector<qint64>{41});
            // While an operation runs on the board, the entry greys out.
            card->setLocked(true);
            // The items are asked for again, because those taken before the lock were made while
            // the entry was still on.
            EXPECT_FALSE(card->menuItems().front().enabled);
        }
        // The card's own assign button (not the workflow's step) opens the assignment too.
        if (main && c.type == OrderType::subOrder && QLatin1String(c.status) == QLatin1String("ready for pickup")) {
            opened.clear();
            QTest::mouseClick(main, Qt::LeftButton);
            test::drainEvents();
            EXPECT_EQ(opened, std::vector<qint64>{41});
        }
    }
}

// The card paints its texts itself instead of using labels. Layout, hit testing, shortening and
// reading aloud are therefore its own work, and this test goes through them in turn, in both
// directions.
TEST_F(OrdersScreensTest, AKitchenCardDrawsItsTextsFromTheReadingStartCutsNamesAtTheEndAndIsHitWhereItDraws)
{
    // The quantities count up from 10, so a drawn quantity tells which line it belongs to: 10 is
    // the first line and 21 the twelfth. The scroll checks further down build on that.
    const auto orderWith = [](const QString& reference, const QString& customer, int items) {
        OrderRef order = orderAt(77, "pending", "Store Pickup");
        auto copy = std::make_shared<OrderEntity>(*order);
        auto& main = std::get<MainOrderDetails>(copy->details);
        main.referenceNumber = reference;
        main.customer.fullName = customer;
        main.customer.phoneNumber = QStringLiteral("+966500000001");
        main.paymentMethod = QStringLiteral("Cash");
        for (int i = 0; i < items; ++i) {
            OrderItemEntity item;
            item.id = i + 1;
            item.quantity = 10 + i;
            item.name = {QStringLiteral("Saffron tea"), QStringLiteral("شاي بالزعفران")};
            copy->items.push_back(item);
        }
        return OrderRef(copy);
    };
    struct Case {
        const char* name;
        bool rtl;
        QString customer;
        bool reducedMotion;
    };
    // The names are long enough to be cut in a card of 300. The Arabic case also runs with reduced
    // motion, so the two forms of the pill's fade are both covered.
    const Case cases[] = {
        {"English", false, QStringLiteral("Abdulrahman bin Abdulaziz Al-Mutairi of the northern district"), false},
        {"Arabic, reduced motion", true, QStringLiteral("عبد الرحمن بن عبد العزيز المطيري من الحي الشمالي في المدينة"),
         true},
    };
    // Puts the setting back when the round ends, also when a failed assertion leaves the test
    // early. The setting is global, and tests that follow would otherwise run without animations.
    struct Motion {
        explicit Motion(bool reduced) { AppMotion::setAnimationsDisabled(reduced); }
        ~Motion() { AppMotion::setAnimationsDisabled(false); }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Motion motion(c.reducedMotion);
        LocaleScope::install(&window, QLocale(c.rtl ? QLocale::Arabic : QLocale::English));
        delete content;
        auto* card = show(new KitchenCard({.view = view()}), 300);
        // Checked first, because the start and end helpers below turn on the case's direction and
        // would measure from the wrong edge if the card disagreed.
        ASSERT_EQ(card->isRightToLeft(), c.rtl);
        card->setOrder(orderWith(QStringLiteral("REF-2026-000000000077-KITCHEN-COUNTER"), c.customer, 2));
        test::drainEvents();
        // Gives the first drawn text of a role. If there is none it records a failure and returns
        // an empty text, so the test goes on and names the role that is missing.
        const auto drawn = [&](const char* role) {
            for (const KitchenCard::DrawnText& text : card->drawnTexts()) {
                if (text.role == QLatin1String(role)) {
                    return text;
                }
            }
            ADD_FAILURE() << "nothing drawn as " << role;
            return KitchenCard::DrawnText{};
        };
        // How far a box lies from the card's start edge (right in Arabic), and from its end.
        const auto fromStart = [&](const QRect& box) { return c.rtl ? card->width() - 1 - box.right() : box.left(); };
        // The end is measured as the mirror of the start. With both helpers the expected distances
        // are written once and hold for both languages.
        const auto fromEnd = [&](const QRect& box) { return c.rtl ? box.left() : card->width() - 1 - box.right(); };
        struct Place {
            const char* role;
            int fromStart; // -1: at the end instead, 12 from it
        };
        // Distances from the start edge: the reference, the shipping line and the quantity begin
        // at 12, the customer's name at 30 and the item's name at 48. The waiting time is placed
        // from the other side, 12 from the end.
        for (const Place place : {Place{"reference", 12}, Place{"wait", -1}, Place{"customer", 12 + 14 + 4},
                                  Place{"shipping", 12}, Place{"quantity", 12}, Place{"item", 12 + 26 + 10}}) {
            SCOPED_TRACE(place.role);
            const QRect box = drawn(place.role).box;
            if (place.fromStart < 0) {
                EXPECT_EQ(fromEnd(box), 12);
            } else {
                EXPECT_EQ(fromStart(box), place.fromStart);
            }
            // Hit where it is drawn.
            const std::optional<KitchenCard::DrawnText> hit = card->textAt(box.center());
            ASSERT_TRUE(hit);
            EXPECT_EQ(hit->role, QLatin1String(place.role));
        }
        // In reading order along the line: reference, status; customer, then the phone.
        EXPECT_GT(fromStart(drawn("status").box), fromStart(drawn("reference").box) + drawn("reference").box.width());
        EXPECT_GT(fromStart(drawn("phone").box), fromStart(drawn("customer").box) + drawn("customer").box.width());
        // The phone may take up the room to the end margin but must not run into it, so it has an
        // upper limit and no exact place.
        EXPECT_LE(fromEnd(drawn("phone").box), 12);
        // The gap between a quantity and its name is no text.
        const QRect quantity = drawn("quantity").box;
        // Five pixels beyond the quantity's box lie between it and the name. A tap there must hit
        // neither, so the boxes are not stretched to meet.
        const int gapX = c.rtl ? quantity.left() - 5 : quantity.right() + 5;
        EXPECT_FALSE(card->textAt(QPoint(gapX, quantity.center().y())));
        // Names end in "…" at their reading end; the phone, the quantities and the badges are whole.
        const struct {
            const char* role;
            QString whole;
            bool cut;
        } texts[] = {{"reference", orderRef(*card->order(), c.rtl), true},
                     {"customer", c.customer, true},
                     {"phone", phoneText(QStringLiteral("+966500000001")), false},
                     {"quantity", QStringLiteral("10"), false},
                     {"status", c.rtl ? QStringLiteral("قيد الانتظار") : QStringLiteral("Pending"), false},
                     {"wait", card->shownWaitText(), false}};
        // Two kinds of text: names may be shortened, while a phone number, a quantity or a badge
        // would mislead when cut and must be drawn in full.
        for (const auto& text : texts) {
            SCOPED_TRACE(text.role);
            const QString shown = drawn(text.role).text;
            if (text.cut) {
                EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
                // (Arabic keeps the last letter joined with a zero-width joiner.)
                EXPECT_TRUE(text.whole.startsWith(shown.chopped(1).remove(QChar(0x200D)))) << shown.toStdString();
            } else {
                EXPECT_EQ(shown, text.whole);
            }
        }

        // The phone as painted, left to right: its plus in front in both languages.
        {
            const QRect phoneBox = drawn("phone").box;
            // The card is rendered into a device that records painted runs, since the drawn text
            // alone does not show in which order its figures reach the screen.
            test::PaintedTextDevice device(card->size());
            card->render(&device);
            QString figures;
            for (const test::PaintedRun& run : device.lineLeftToRight(phoneBox.top(), phoneBox.bottom() + 1)) {
                // Other texts share the line with the phone. A run is taken when its middle lies
                // within the phone's box, with one pixel allowed on both sides.
                if (run.box.center().x() >= phoneBox.left() - 1 && run.box.center().x() <= phoneBox.right() + 1) {
                    figures += test::withoutDirectionMarks(run.text);
                }
            }
            EXPECT_EQ(figures, QStringLiteral("+966500000001"));
        }
        // A reader hears every text whole, the cut ones too, each line with its quantity.
        const QString spoken = card->accessibleDescription();
        const QString line = QStringLiteral("10 × ") + (c.rtl ? QStringLiteral("شاي بالزعفران") : QStringLiteral("Saffron tea"));
        for (const QString& heard : {c.customer, QStringLiteral("+966500000001"), line}) {
            EXPECT_TRUE(spoken.contains(heard)) << spoken.toStdString();
        }
        // Each drawn text is a reader's text of its own, whole, where it is drawn,
        // and found there; the action bar's controls follow them.
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(card);
        ASSERT_NE(reader, nullptr);
        // Collects the children a screen reader meets that have no widget behind them, which are
        // the painted texts. Their places come in screen coordinates and are mapped back to the
        // card, so they can be compared with the drawn boxes.
        const auto readerTexts = [&] {
            QList<KitchenCard::DrawnText> heard;
            for (int i = 0; i < reader->childCount(); ++i) {
                QAccessibleInterface* child = reader->child(i);
                if (child && !child->object()) {
                    const QRect at(card->mapFromGlobal(child->rect().topLeft()), child->rect().size());
                    heard.append({child->role() == QAccessible::Button ? QStringLiteral("button") : QStringLiteral("text"),
                                  child->text(QAccessible::Name), at});
                }
            }
            return heard;
        };
        const QList<KitchenCard::DrawnText> shownTexts = card->drawnTexts();
        const QList<KitchenCard::DrawnText> heardTexts = readerTexts();
        // The sizes must agree before the two lists are walked by index; otherwise the loop would
        // read past the shorter one.
        ASSERT_EQ(heardTexts.size(), shownTexts.size());
        for (qsizetype i = 0; i < shownTexts.size(); ++i) {
            SCOPED_TRACE(shownTexts[i].role.toStdString());
            EXPECT_EQ(heardTexts[i].role, QLatin1String("text"));
            // The customer is the exception: what is drawn is cut, and the reader has to get the
            // full name. The other texts give their own spoken form.
            EXPECT_EQ(heardTexts[i].text, shownTexts[i].role == QLatin1String("customer") ? c.customer : shownTexts[i].spoken());
            EXPECT_EQ(heardTexts[i].box, shownTexts[i].box);
        }
        const QRect customerBox = drawn("customer").box;
        // Asks the other way round, from a point on the screen to the text under it, as a reader
        // does that follows the pointer.
        QAccessibleInterface* found = reader->childAt(card->mapToGlobal(customerBox.center()).x(),
                                                      card->mapToGlobal(customerBox.center()).y());
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->text(QAccessible::Name), c.customer);
        // Finds the customer's place among the drawn texts. The reader must report the same index,
        // or moving from one text to the next would jump.
        qsizetype customerAt = -1;
        for (qsizetype i = 0; i < shownTexts.size(); ++i) {
            customerAt = shownTexts[i].role == QLatin1String("customer") ? i : customerAt;
        }
        EXPECT_EQ(reader->indexOfChild(found), int(customerAt));
        // The index right after the last text is the action bar, a real widget. So the texts come
        // first and the controls follow, without a gap or an overlap in the numbering.
        QAccessibleInterface* afterTexts = reader->child(int(shownTexts.size()));
        ASSERT_NE(afterTexts, nullptr);
        EXPECT_TRUE(afterTexts->object() && afterTexts->object()->objectName() == QLatin1String("kitchenActionBar"));
        // Under the last line, the room every line has (8), then 4 to the action bar.
        int lastBadgeBottom = -1;
        for (const KitchenCard::DrawnText& text : card->drawnTexts()) {
            if (text.role == QLatin1String("quantity")) {
                lastBadgeBottom = std::max(lastBadgeBottom, text.box.bottom());
            }
        }
        const QWidget* actionBar = card->findChild<QWidget*>(QStringLiteral("kitchenActionBar"));
        ASSERT_NE(actionBar, nullptr);
        // The geometry's top is the bar's first row and bottom() the badge's last one, hence the 1
        // taken off. Between them lie 8 + 4 = 12 pixels, give or take one.
        EXPECT_NEAR(actionBar->geometry().top() - 1 - lastBadgeBottom, 8 + 4, 1);

        // A row card of twelve lines: what lies below shows on the pill, in the card's language.
        card->setOrder(orderWith(QStringLiteral("R1"), QStringLiteral("Sara"), 12), true);
        // A fixed height makes twelve lines overflow, which is what brings the pill and the
        // scrolling into being.
        card->setFixedHeight(320);
        test::drainEvents();
        // The rows below the last one drawn (their quantities count up from 10).
        const auto hiddenRows = [&] {
            // Starts from 9, one below the first quantity. If lines up to quantity 15 are drawn,
            // 21 - 15 = 6 are hidden, and with none drawn the result is the full twelve.
            int last = 9;
            for (const KitchenCard::DrawnText& text : card->drawnTexts()) {
                if (text.role == QLatin1String("quantity")) {
                    last = std::max(last, text.text.toInt());
                }
            }
            return 21 - last;
        };
        const int hidden = hiddenRows();
        // At least three hidden lines are needed, because one and two have wordings of their own
        // in Arabic and the plural text expected below would not fit them.
        ASSERT_GE(hidden, 3);
        EXPECT_EQ(card->moreItemsText(), c.rtl ? QStringLiteral("+ %1 أصناف أخرى").arg(hidden)
                                              : QStringLiteral("+ %1 more items").arg(hidden));
        const QRect pill = drawn("moreItems").box;
        EXPECT_EQ(card->textAt(pill.center())->role, QLatin1String("moreItems")) << "the pill lies over the lines";
        // Readers meet the pill as a button, last of the texts, that presses as the tap does.
        const QList<KitchenCard::DrawnText> heardRow = readerTexts();
        ASSERT_FALSE(heardRow.isEmpty());
        EXPECT_EQ(heardRow.back().role, QLatin1String("button"));
        EXPECT_EQ(heardRow.back().text, card->moreItemsText());
        EXPECT_EQ(heardRow.back().box, pill);
        // The reader's last child with no widget is the pill. It has to offer exactly the press
        // action, so it can be used without a pointer.
        QAccessibleInterface* pillReader = reader->child(int(heardRow.size()) - 1);
        ASSERT_TRUE(pillReader && pillReader->actionInterface());
        EXPECT_EQ(pillReader->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
        const int beforePress = card->itemsScroll();
        pillReader->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_GT(card->itemsScroll(), beforePress) << "the press scrolled nothing";
        // Back to the top, so the wheel part starts from the same place as the count of hidden
        // lines taken above.
        card->scrollItemsTo(0);
        // The wheel scrolls the lines; the pill hides meanwhile and comes back once they rest.
        QWheelEvent wheel(QPointF(150, 200), card->mapToGlobal(QPointF(150, 200)), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        EXPECT_EQ(card->moreItemsOpacity(), 1);
        QApplication::sendEvent(card, &wheel);
        EXPECT_GT(card->itemsScroll(), 0);
        // The pill's text is gone at once while its opacity is still fading, so a tap in that
        // moment finds no pill to press.
        EXPECT_TRUE(card->moreItemsText().isEmpty());
        EXPECT_LT(hiddenRows(), hidden);
        // It fades as the kit's indicator does, over 200 ms; under reduced motion it goes and comes at once.
        const auto fadesTo = [&](double end) {
            // Under reduced motion the end value has to be there at once, with no step of the
            // clock, so the checks on the way do not apply.
            if (c.reducedMotion) {
                EXPECT_EQ(card->moreItemsOpacity(), end);
                return;
            }
            EXPECT_NE(card->moreItemsOpacity(), end);
            // After 100 of the 200 ms the fade is about half way, and the wide limits leave room
            // for its easing. Another 150 ms take it past the end, 250 in total.
            clock.advance(std::chrono::milliseconds(100));
            EXPECT_GT(card->moreItemsOpacity(), 0.1);
            EXPECT_LT(card->moreItemsOpacity(), 0.9);
            clock.advance(std::chrono::milliseconds(150));
            EXPECT_EQ(card->moreItemsOpacity(), end);
        };
        fadesTo(0);
        // The rest period runs from the turn of the wheel, and the fade has used up 250 ms of it
        // when there was one. So 149 ms or 399 ms lead to one millisecond before the 400 are over.
        clock.advance(std::chrono::milliseconds(400 - (c.reducedMotion ? 0 : 250) - 1));
        EXPECT_TRUE(card->moreItemsText().isEmpty()) << "back only once the lines have rested 400 ms";
        // The last millisecond brings the pill back, which fixes the limit from both sides.
        clock.advance(std::chrono::milliseconds(1));
        EXPECT_FALSE(card->moreItemsText().isEmpty());
        fadesTo(1);
        // A tap on the pill goes most of a view further down, to the end at last.
        const int scrolled = card->itemsScroll();
        QTest::mouseClick(card, Qt::LeftButton, {}, drawn("moreItems").box.center());
        EXPECT_GT(card->itemsScroll(), scrolled);
        // The limit of ten taps keeps a card that stops moving from looping forever. The pill's
        // empty text is the sign that the end has been reached.
        for (int taps = 0; taps < 10 && !card->moreItemsText().isEmpty(); ++taps) {
            QTest::mouseClick(card, Qt::LeftButton, {}, drawn("moreItems").box.center());
        }
        EXPECT_EQ(card->itemsScroll(), card->itemsScrollMax());
        EXPECT_EQ(hiddenRows(), 0);
        // Takes back the fixed height, which is a minimum and a maximum at once.
        card->setMinimumHeight(0);
        card->setMaximumHeight(QWIDGETSIZE_MAX);
    }
}

// An order of the desk placed in a status, with the fulfilment its id gives
// (ids in fours: home delivery, store pickup, on site, shipping).
qint64 placeWith(devbackend::OrdersDesk& desk, const QString& status, int fulfilment)
{
    // Orders are placed until one has the wanted remainder. Ids in a row run through the four
    // fulfilments, so a few tries are enough, and the ones passed over stay on the desk as
    // ordinary orders. A fulfilment outside 0 to 3 would not end.
    for (;;) {
        const qint64 id = desk.placeOrder(kScreensTenant, kScreensLocation, status)["order_id"].get<qint64>();
        if (id % 4 == fulfilment) {
            return id;
        }
    }
}

// The same check starts in three places: the wide detail, the bar of the compact page and the
// kitchen card, which has to lead to the cards view first. From the second tap on, the three share
// one path and one set of expectations.
TEST_F(OrdersScreensTest, CheckAvailabilitySendsTheTickedLinesFromTheDetailThePageAndTheKitchenCard)
{
    enum class Surface { wide, compact, kitchen };
    struct Case {
        const char* name;
        const char* status;
        int fulfilment;
        Surface surface;
        bool untickFirst;
        const char* availability;
        const char* movesTo;
    };
    // Full availability moves the order to "processing". With one line unticked the answer is
    // partial and the order goes to "Partial N/A", so the case proves that the unticked line
    // matters to the back-end too.
    const Case cases[] = {
        {"pending home delivery, wide detail", "pending", 0, Surface::wide, false, "full_available", "processing"},
        {"placed store pickup, compact page", "placed", 1, Surface::compact, true, "partial_available", "Partial N/A"},
        {"placed home delivery, kitchen card", "placed", 0, Surface::kitchen, false, "full_available", "processing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        delete content;
        const qint64 id = placeWith(desk(), QString::fromLatin1(c.status), c.fulfilment);
        const OrderRef order = listedInAll(id);
        ASSERT_TRUE(order);
        ASSERT_GT(order->items.size(), 1u) << "the case unticks one line of several";

        OrderDetailView* detail = nullptr;
        AppActionButton* check = nullptr;
        // Finds the check by its object name, which stays the same while its words change from
        // "Check Availability" to "Confirm Order".
        const auto checkButton = [](const QList<AppActionButton*>& buttons) -> AppActionButton* {
            for (AppActionButton* button : buttons) {
                if (button->objectName() == QLatin1String("orderAction_check_availability")) {
                    return button;
                }
            }
            return nullptr;
        };
        if (c.surface == Surface::wide) {
            // Selected in the state before the pane exists, so the pane has to pick up a selection
            // that is already there.
            bloc().add(OrdersEvents::SelectOrder{order});
            auto* pane = show(new OrdersDetailPane(view()));
            ASSERT_TRUE(waitUntil([&] { return pane->detail() != nullptr; }));
            detail = pane->detail();
            EXPECT_TRUE(detail->findChild<QWidget*>(QStringLiteral("checkAvailabilityHint")));
            check = checkButton(detail->actions()->buttons());
            ASSERT_TRUE(check);
            QTest::mouseClick(check, Qt::LeftButton);
            QTest::mouseClick(check, Qt::LeftButton); // a second tap before the first ran changes nothing
        } else if (c.surface == Surface::compact) {
            bloc().add(OrdersEvents::SelectOrder{order});
            auto* page = show(new OrdersMobileDetailPage(view(), {}), 500);
            ASSERT_TRUE(waitUntil([&] { return page->detail()->order() != nullptr; }));
            detail = page->detail();
            check = checkButton(page->bottomBar()->buttons());
            ASSERT_TRUE(check);
            QTest::mouseClick(check, Qt::LeftButton);
        } else {
            auto* page = show(new OrdersPage(terminal->bloc, nullptr));
            bloc().add(OrdersEvents::SetView{OrderView::kitchen});
            auto* board = static_cast<OrdersKitchenView*>(nullptr);
            // The card appears once the board has loaded, and its main button with it. Both are
            // awaited, because a tap on a card still being filled would reach nothing.
            ASSERT_TRUE(waitUntil([&] {
                board = page->findChild<OrdersKitchenView*>();
                return board && board->cardOf(OrderType::order, id) && board->cardOf(OrderType::order, id)->mainButton();
            }));
            QTest::mouseClick(board->cardOf(OrderType::order, id)->mainButton(), Qt::LeftButton);
            // The board gives way to the cards view, the order's detail open
            // with its check under way in the pane on screen, and in no pane
            // of a shell on its way out.
            ASSERT_TRUE(waitUntil([&] {
                detail = nullptr;
                for (OrdersDetailPane* pane : page->findChildren<OrdersDetailPane*>()) {
                    if (pane->isVisible() && pane->detail()) {
                        detail = pane->detail();
                    }
                }
                return detail && detail->order() && detail->order()->id == id && detail->checking();
            }));
            for (OrdersDetailPane* pane : page->findChildren<OrdersDetailPane*>()) {
                EXPECT_TRUE(pane->isVisible() || !pane->detail() || !pane->detail()->checking())
                    << "a pane off screen took the check";
            }
            check = checkButton(detail->actions()->buttons());
            ASSERT_TRUE(check);
        }
        test::drainEvents();
        ASSERT_TRUE(detail->checking());
        EXPECT_FALSE(detail->findChild<QWidget*>(QStringLiteral("checkAvailabilityHint")));
        // One tick for each line, so the ticks can be matched to the lines by position.
        ASSERT_EQ(detail->lineTicks().size(), int(order->items.size()));
        // The button is looked up again. Starting the check changes the row's actions, so the
        // pointer from before the tap may belong to a button that is gone.
        check = checkButton(c.surface == Surface::compact ? static_cast<OrdersMobileDetailPage*>(content.data())->bottomBar()->buttons()
                                                          : detail->actions()->buttons());
        ASSERT_TRUE(check);
        EXPECT_EQ(check->accessibleName(), QStringLiteral("Confirm Order"));
        if (c.untickFirst) {
            // Ticks start as set: the cases that leave them alone send the lines in full. One tap
            // therefore takes a line out.
            QTest::mouseClick(detail->lineTicks().front(), Qt::LeftButton);
        }
        // The first tap just opens the check. Nothing may reach the back-end until the second one
        // confirms it.
        EXPECT_EQ(backend->countRequests(QStringLiteral("/api/location/order/item/availability")), 0);
        QTest::mouseClick(check, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] {
            // Looks among the accepted operations for this id and path, because the desk keeps
            // those of earlier cases as well.
            return std::any_of(desk().accepted().begin(), desk().accepted().end(), [&](const auto& done) {
                return done.id == id && done.path.endsWith(QLatin1String("order/item/availability"));
            });
        }));
        const auto sent = std::find_if(desk().accepted().begin(), desk().accepted().end(), [&](const auto& done) {
            return done.id == id && done.path.endsWith(QLatin1String("order/item/availability"));
        });
        EXPECT_EQ(QString::fromStdString(sent->body["availability"].get<std::string>()), QString::fromLatin1(c.availability));
        EXPECT_EQ(sent->body["items"].size(), order->items.size() - (c.untickFirst ? 1 : 0));
        // The order moves on in this terminal's lists, and the check is over.
        ASSERT_TRUE(waitUntil([&] {
            // The selected order is read from the state, so the new status has to arrive in this
            // terminal's own lists and not just at the back-end.
            const OrderRef shown = state().all.selectedOrder();
            return shown && shown->id == id && shown->status == QLatin1String(c.movesTo);
        }));
        EXPECT_FALSE(detail->checking());
        EXPECT_EQ(backend->countRequests(QStringLiteral("/api/location/order/item/availability")), 1);
        // The checks above compare with 0 and 1, so the record is emptied before the next case.
        backend->clearRequests();
    }
}

// The lock has to hold in four places: the open menu's entries, a tap on a row of it, handlers
// taken before the operation began, and events sent straight to the state holder.
TEST_F(OrdersScreensTest, AnOpenMoreMenuGreysOutWithARunningOperationAndNoSecondOneStartsOnTheOrder)
{
    // A pending pickup order: "Accept order" in the row, "Edit items" and "Cancel order" under "More".
    const qint64 id = placeWith(desk(), QStringLiteral("pending"), 1);
    const OrderRef order = listedInAll(id);
    ASSERT_TRUE(order);
    // Counts both editors together, since neither of them may open during the operation.
    int opened = 0;
    auto services = std::make_shared<OrdersPageServices>();
    services->editors.cancelOrderModalShow = [&](QWidget*, std::shared_ptr<OrdersBloc>, OrderRef) { ++opened; };
    services->editors.editOrderItemsModalShow = [&](QWidget*, std::shared_ptr<OrdersBloc>, OrderRef, EditItemsStart) { ++opened; };
    services->mayEditOrders = [] { return true; };
    const OrdersViewContext context{terminal->bloc, services};
    auto* row = show(new OrderActionRow({.view = context}));
    row->setOrder(order);
    test::drainEvents();
    auto* more = row->findChild<AppActionMenu*>(QStringLiteral("orderActionsMore"));
    ASSERT_TRUE(more);
    // Taken while nothing runs, so these entries are enabled and keep handlers from that moment.
    // They stand for a menu drawn just before the operation began.
    const QList<AppActionMenuItem> before = orderManageMenuItems(row, context, order, false);
    QTest::mouseClick(more, Qt::LeftButton);
    test::drainEvents();
    ASSERT_TRUE(more->menu() && more->menu()->isVisible());

    // The order is accepted (from the kitchen's screen; the back-end holds
    // the answer) while the menu is open.
    backend->addFault(Fault{Fault::Kind::hold, QStringLiteral("POST"), QStringLiteral("/api/location/order/set/processing")});
    // Started through the state holder and not through this row, so the row learns of it from the
    // state alone.
    bloc().add(OrdersEvents::AcceptWholeOrder{id, order->status});
    ASSERT_TRUE(waitUntil([&] { return backend->heldCount() == 1; }));
    test::drainEvents();
    // The menu has to stay open: closing it would hide the change, and the point is that the rows
    // already on screen go grey.
    ASSERT_TRUE(more->menu() && more->menu()->isVisible());
    for (const AppActionMenuItem& item : more->items()) {
        EXPECT_FALSE(item.enabled) << item.label.toStdString();
    }
    // Its rows as shown: a tap on "Cancel order" opens nothing.
    QWidget* cancelRow = nullptr;
    // The rows are found by the name a reader would hear, so the tap goes to what is on screen and
    // not to a handler.
    for (QWidget* each : more->menu()->findChildren<QWidget*>()) {
        if (each->accessibleName() == QLatin1String("Cancel order")) {
            cancelRow = each;
        }
    }
    ASSERT_TRUE(cancelRow);
    QTest::mouseClick(cancelRow, Qt::LeftButton);
    test::drainEvents();
    // Entries taken before the operation began start nothing either, and
    // the holder starts no second operation on the order.
    for (const AppActionMenuItem& item : before) {
        // Called without looking at the enabled flag. The handler must ask for the present state
        // itself, since its own flag was fixed when the menu was made.
        item.onSelected();
    }
    test::drainEvents();
    EXPECT_EQ(opened, 0);
    // These events skip the buttons and the menus altogether. The state holder is the last guard,
    // and it must drop them while the first operation is unfinished.
    bloc().add(OrdersEvents::CancelOrder{id, QStringLiteral("Out of stock"), order->status});
    bloc().add(OrdersEvents::ReturnOrder{id, order->status});
    test::drainEvents();
    backend->releaseHeld();
    // Awaited by action, type and id, so the end of another operation could not be taken for this
    // one.
    ASSERT_TRUE(waitUntil([&] { return state().all.action.endedFor(QStringLiteral("accept_whole_order"), OrderType::order, id); }));
    test::drainEvents();
    // Read after the operation has ended, when a request that was merely put off would have gone
    // out too.
    EXPECT_EQ(requestsTo("/api/location/order/set/canceled"), 0);
    EXPECT_EQ(requestsTo("/api/location/order/return"), 0);
    EXPECT_EQ(requestsTo("/api/location/order/set/processing"), 1);
}

// Two races between listings and live frames: an order that comes both by frame and by page must
// show once, and a frame whose predecessor was missed must still remove the order.
TEST_F(OrdersScreensTest, TheKitchenBoardShowsAnOrderPlacedWhileItLoadsOnceAndDropsOneThatLeftTheKitchenUnseen)
{
    // Both first pages wait; an order is placed and its frame arrives meanwhile.
    Fault hold{Fault::Kind::hold, QStringLiteral("GET"), QStringLiteral("/api/location/orders")};
    // The board loads its two tabs separately, so both requests have to be caught.
    hold.times = 2;
    backend->addFault(hold);
    auto* board = show(new OrdersKitchenView({.view = view(), .twoSections = [] { return true; }}));
    ASSERT_TRUE(waitUntil([&] { return backend->heldCount() == 2; }));
    const qint64 fresh = desk().placeOrder(kScreensTenant, kScreensLocation)["order_id"].get<qint64>();
    // The frame arrives before either page. It must not be lost, nor be added again when the page
    // brings the same order.
    terminal->deliver(desk().frames().back());
    test::drainEvents();
    backend->releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return board->showing() == QLatin1String("board"); }));
    ASSERT_NE(board->cardOf(OrderType::order, fresh), nullptr);
    // The page the back-end answered after the order was placed lists it too: still one row.
    const std::vector<qint64> pending = idsOf(tabOf(state().all, "pending"));
    // Counted instead of searched, since the fault to exclude is the second copy and not the
    // absence.
    EXPECT_EQ(std::count(pending.begin(), pending.end(), fresh), 1);

    // Another terminal prepares an order and makes it ready; this one misses the first frame.
    const qint64 gone = desk().ids(kScreensTenant, kScreensLocation, QStringLiteral("order"), QStringLiteral("pending")).back();
    ASSERT_NE(board->cardOf(OrderType::order, gone), nullptr);
    // The changes go through the repository and past this terminal's state holder, so they look
    // like the work of another device. Just the later frame is handed over.
    ASSERT_TRUE(test::waitFor(terminal->repository->setOrderProcessing(gone)).isSuccess());
    ASSERT_TRUE(test::waitFor(terminal->repository->setOrderReady(gone)).isSuccess());
    terminal->deliver(desk().frames().back()); // "processing" → "ready for pickup"
    ASSERT_TRUE(waitUntil([&] { return board->cardOf(OrderType::order, gone) == nullptr; }));
    const std::vector<qint64> after = idsOf(tabOf(state().all, "pending"));
    // This terminal still had the order as pending while the frame speaks of "processing" as the
    // old status. The order must go by its identity and not by the tab the frame names.
    EXPECT_EQ(std::count(after.begin(), after.end(), gone), 0);
}

// Moving one order between the sections must leave the other cards as they are. The rest of the
// test makes sure that the keyboard still follows the screen after cards have moved.
TEST_F(OrdersScreensTest, TheKitchenBoardRebuildsOnlyTheCardThatChangedAndKeepsTabAndArrowsInReadingOrderBothWays)
{
    for (const bool rtl : {false, true}) {
        SCOPED_TRACE(rtl ? "Arabic" : "English");
        LocaleScope::install(&window, QLocale(rtl ? QLocale::Arabic : QLocale::English));
        delete content;
        auto* board = show(new OrdersKitchenView({.view = view(), .twoSections = [] { return true; }}));
        ASSERT_EQ(board->isRightToLeft(), rtl);
        ASSERT_TRUE(waitUntil([&] { return board->showing() == QLatin1String("board"); }));
        // Notes the number of builds by type and id before anything changes. The map is filled by
        // a lambda called on the spot, so it can stay constant afterwards.
        const std::map<std::pair<int, qint64>, int> before = [&] {
            std::map<std::pair<int, qint64>, int> builds;
            for (const OrderRef& order : kitchenSections(tabOf(state().all, "processing").itemsOrEmpty(),
                                                         tabOf(state().all, "pending").itemsOrEmpty())
                                             .all) {
                builds[{int(order->type), order->id}] = board->cardOf(order->type, order->id)->builds();
            }
            return builds;
        }();
        ASSERT_FALSE(before.empty());
        // As many cards as orders in the sections, so no card was left over and none was made
        // twice.
        EXPECT_EQ(board->cardCount(), int(before.size()));
        // The oldest pending order is set in preparation on the back-end; only its frame tells the board.
        const qint64 moving = desk().ids(kScreensTenant, kScreensLocation, QStringLiteral("order"), QStringLiteral("pending")).back();
        KitchenCard* card = board->cardOf(OrderType::order, moving);
        ASSERT_TRUE(card);
        // Pending orders lie in the row and those in preparation in the grid below, so the parent
        // widget tells the section.
        EXPECT_EQ(card->parentWidget(), board->rowCanvas());
        ASSERT_TRUE(test::waitFor(terminal->repository->setOrderProcessing(moving)).isSuccess());
        terminal->deliver(desk().frames().back());
        ASSERT_TRUE(waitUntil([&] { return board->cardOf(OrderType::order, moving)->parentWidget() == board->gridCanvas(); }));
        // Compared as a pointer: the card is carried over to the other canvas. A new card would
        // lose the focus and the scroll position it had.
        EXPECT_EQ(board->cardOf(OrderType::order, moving), card); // the same card, moved
        for (const auto& [key, builds] : before) {
            const KitchenCard* other = board->cardOf(OrderType(key.first), key.second);
            // A card that has gone missing must stop the test here, as the next line reads from
            // it.
            ASSERT_TRUE(other);
            // The moved card is built once, with its new status in its new section's shape.
            EXPECT_EQ(other->builds(), key.second == moving ? builds + 1 : builds) << key.second;
        }
        // A new order arrives in the row.
        const qint64 fresh = desk().placeOrder(kScreensTenant, kScreensLocation)["order_id"].get<qint64>();
        terminal->deliver(desk().frames().back());
        ASSERT_TRUE(waitUntil([&] { return board->cardOf(OrderType::order, fresh) != nullptr; }));
        EXPECT_EQ(board->cardOf(OrderType::order, fresh)->parentWidget(), board->rowCanvas());
        // Tab still walks the cards as they read (from the right in Arabic):
        // the row, then the grid by rows, with the moved card and the new
        // one in their new places.
        clock.advance(std::chrono::seconds(1)); // the slides end
        test::drainEvents();
        // Compares two cards by their place along the line, from the right in Arabic, so the
        // sorting below gives the order in which they are read.
        const auto first = [rtl](const KitchenCard* a, const KitchenCard* b) { return rtl ? a->x() > b->x() : a->x() < b->x(); };
        std::vector<KitchenCard*> row;
        std::vector<KitchenCard*> grid;
        for (KitchenCard* each : board->findChildren<KitchenCard*>()) {
            (each->parentWidget() == board->rowCanvas() ? row : grid).push_back(each);
        }
        std::sort(row.begin(), row.end(), first);
        // The grid is read from top to bottom, and cards that start at the same height along the
        // line. Cards of a column can start at different heights, so the y position is compared
        // first.
        std::sort(grid.begin(), grid.end(), [&](KitchenCard* a, KitchenCard* b) { return a->y() != b->y() ? a->y() < b->y() : first(a, b); });
        std::vector<KitchenCard*> reading = row;
        reading.insert(reading.end(), grid.begin(), grid.end());
        ASSERT_EQ(int(reading.size()), board->cardCount());
        std::vector<KitchenCard*> tabbed;
        QWidget* at = reading.front();
        // Follows Qt's focus chain, which is a ring, until it comes back to the first card. Other
        // widgets in the chain are passed over, and a card counts when it belongs to this board.
        do {
            if (auto* met = qobject_cast<KitchenCard*>(at); met && std::count(reading.begin(), reading.end(), met)) {
                tabbed.push_back(met);
            }
            at = at->nextInFocusChain();
        } while (at && at != reading.front());
        EXPECT_EQ(tabbed, reading);
        // The arrows follow the screen: from the grid's first card, the one
        // beside it is Right in English and Left in Arabic; the other way
        // leads nowhere, and Down goes to the card below.
        ASSERT_GE(grid.size(), 2u);
        // The two cards must stand side by side. Were they below one another, the sideways keys
        // would have nothing to show.
        ASSERT_EQ(grid[0]->y(), grid[1]->y());
        const Qt::Key onward = rtl ? Qt::Key_Left : Qt::Key_Right;
        const Qt::Key back = rtl ? Qt::Key_Right : Qt::Key_Left;
        // The window is not on screen and has to be made active by hand before Qt gives one of its
        // widgets the focus.
        QApplication::setActiveWindow(&window);
        grid[0]->setFocus();
        test::drainEvents();
        ASSERT_EQ(QApplication::focusWidget(), grid[0]);
        QTest::keyClick(grid[0], back);
        // There is no card before the first one in reading order, so the focus stays and does not
        // jump to another line.
        EXPECT_EQ(QApplication::focusWidget(), grid[0]);
        QTest::keyClick(grid[0], onward);
        EXPECT_EQ(QApplication::focusWidget(), grid[1]);
        QTest::keyClick(grid[1], back);
        EXPECT_EQ(QApplication::focusWidget(), grid[0]);
    }
}

// The board's own failures and switches: a first page that fails says why
// and offers Re-try, which reloads both tabs; the layout switch, set from
// any page, rebuilds an open board at once (the preference as the device
// stores it); "Print waybill" greys out while its print runs, so a second
// tap prints nothing more.
TEST_F(OrdersScreensTest, TheKitchenBoardRetriesAFailedLoadFollowsTheLayoutSwitchAndPrintsAWaybillOnceAtATime)
{
    // Two refusals, one for each of the board's tabs. With a single one the second tab would load
    // and the board would not be in error.
    backend->addFault({.kind = Fault::Kind::status, .method = QStringLiteral("GET"), .path = QStringLiteral("/api/location/orders"),
                       .status = 500, .body = R"({"message":"kitchen store down"})", .times = 2});
    QTemporaryDir dir;
    // The preference is kept in a file in a temporary folder, so the test writes to a real store
    // without touching the settings of the machine.
    auto preferences = std::make_shared<PreferencesDao>(test::waitFor(PreferencesStore::open(dir.filePath(QStringLiteral("preferences.json")))));
    const std::shared_ptr<KitchenLayoutPreference> layout = KitchenLayoutPreference::of(preferences);
    auto printing = std::make_shared<HeldPrinting>();
    auto services = std::make_shared<OrdersPageServices>();
    services->printing = printing;
    // The layout is read through a callback and followed through a watch. The first gives the
    // value when the board is built, the second tells it about a change made elsewhere.
    auto* board = show(new OrdersKitchenView({.view = {terminal->bloc, services},
                                              .twoSections = [layout] { return layout->twoSections(); },
                                              .watchTwoSections = [layout](std::function<void()> onChange) {
                                                  return layout->watch(std::move(onChange));
                                              }}));
    // Both first pages answered (the second refusal is spent before Re-try asks again).
    ASSERT_TRUE(waitUntil([&] { return tabOf(state().all, "processing").isError() && tabOf(state().all, "pending").isError(); }));
    test::drainEvents();
    ASSERT_EQ(board->showing(), QStringLiteral("error"));
    ASSERT_TRUE(board->errorRetry() && board->errorRetry()->isVisible()) << "a failed first page offers no Re-try";
    EXPECT_EQ(board->errorRetry()->text(), QStringLiteral("Re-try"));
    const int before = listings();
    QTest::mouseClick(board->errorRetry(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return board->showing() == QLatin1String("board"); }));
    // A lower bound, as the board may go on to further pages after the first two.
    EXPECT_GE(listings(), before + 2) << "Re-try reloads both kitchen tabs";
    EXPECT_FALSE(board->errorRetry()->isVisible());

    // The layout switch flips on another page: this board follows at once.
    const auto inRow = [&] {
        // Counts the cards that have the row as their parent. With the single list there must be
        // none, as the orders are then shown together.
        int cards = 0;
        for (KitchenCard* card : board->findChildren<KitchenCard*>()) {
            cards += card->parentWidget() == board->rowCanvas() ? 1 : 0;
        }
        return cards;
    };
    ASSERT_GT(inRow(), 0);
    // Set on the preference and not on the board, as the switch on another page would do it.
    test::waitFor(layout->set(false));
    test::drainEvents();
    EXPECT_EQ(inRow(), 0) << "the open board kept its two sections";
    EXPECT_FALSE(board->row()->isVisible());
    // Read back through the store, so the new layout has been written down and not just announced
    // to the board.
    EXPECT_EQ(preferences->boolEntry(QString::fromLatin1(KitchenLayoutPreference::kKey)).read(), false);
    test::waitFor(layout->set(true));
    test::drainEvents();
    EXPECT_GT(inRow(), 0);

    // One waybill at a time per card.
    const OrderRef order = kitchenSections(tabOf(state().all, "processing").itemsOrEmpty(),
                                           tabOf(state().all, "pending").itemsOrEmpty()).all.front();
    KitchenCard* card = board->cardOf(order->type, order->id);
    ASSERT_TRUE(card);
    // Asks the card for its menu anew on each call, because the entry's enabled flag is fixed when
    // the items are made.
    const auto waybill = [&] {
        for (const AppActionMenuItem& item : card->menuItems()) {
            if (item.label == QLatin1String("Print waybill")) {
                return item;
            }
        }
        ADD_FAILURE() << "no Print waybill";
        return AppActionMenuItem{};
    };
    const AppActionMenuItem first = waybill();
    // The handler is checked before it is called; an empty one would throw.
    ASSERT_TRUE(first.enabled && first.onSelected);
    first.onSelected();
    test::drainEvents();
    EXPECT_TRUE(card->isPrinting());
    EXPECT_FALSE(waybill().enabled) << "Print waybill stays enabled while its print runs";
    // The entry was taken before the print began and still says that it is enabled. The card must
    // refuse by looking at its own state.
    first.onSelected(); // a second tap on the menu as it was opened
    test::drainEvents();
    EXPECT_EQ(printing->documents, std::vector<qint64>{order->id}) << "a second print started while one ran";
    printing->release();
    ASSERT_TRUE(waitUntil([&] { return !card->isPrinting(); }));
    EXPECT_TRUE(waybill().enabled);
    // Once the print has ended the entry works again, and the count of two shows that the lock
    // does not outlast the print.
    waybill().onSelected();
    test::drainEvents();
    EXPECT_EQ(printing->documents.size(), 2u);
    printing->release();
    ASSERT_TRUE(waitUntil([&] { return !card->isPrinting(); }));
}

// "Print waybill" stands in the row as a button only where the header has no
// icon group to carry it (nothing left to do here, no QR code), and one
// print runs at a time.
TEST_F(OrdersScreensTest, AReadyDeliveryOrderWithoutAQrCodePrintsItsWaybillFromItsOwnButtonOnceAtATime)
{
    auto printing = std::make_shared<HeldPrinting>();
    auto services = std::make_shared<OrdersPageServices>();
    services->printing = printing;
    struct Case {
        const char* name;
        const char* status;
        bool qr;
        bool bottomBar;
        bool button;
    };
    // Two of these rows are ready deliveries that differ in the QR code alone, and one more is the
    // same order in the compact bottom bar. Just the first gets the button, so each of the other
    // rows names one reason against it.
    const Case cases[] = {
        {"ready delivery, no QR code", "ready for pickup", false, false, true},
        {"ready delivery with a QR code", "ready for pickup", true, false, false},
        {"processing: its next step leads", "processing", false, false, false},
        {"pending: nothing to print", "pending", false, false, false},
        {"the compact bottom bar", "ready for pickup", false, true, false},
    };
    for (const bool arabic : {false, true}) {
        LocaleScope::install(&window, QLocale(arabic ? QLocale::Arabic : QLocale::English));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (arabic ? " (Arabic)" : ""));
            // The same id in all rounds, so the document list can be compared with 77 wherever a
            // print takes place.
            auto made = std::make_shared<OrderEntity>(*orderAt(77, c.status, "Home Delivery"));
            if (c.qr) {
                made->qrData = QStringLiteral("ZR-77|waybill");
            }
            delete content;
            auto* row = show(new OrderActionRow({.view = {terminal->bloc, services}, .bottomBar = c.bottomBar}));
            row->setOrder(OrderRef(made));
            test::drainEvents();
            AppActionButton* print = row->printButton();
            // A button that was not made and one that is hidden count alike; what matters is
            // whether staff see it.
            EXPECT_EQ(print != nullptr && print->isVisible(), c.button);
            if (!print) {
                continue;
            }
            EXPECT_EQ(print->text(), arabic ? QStringLiteral("طباعة البوليصة") : QStringLiteral("Print waybill"));
            // The button must also be among the row's buttons, so what goes through that list
            // reaches it as well.
            EXPECT_TRUE(row->buttons().contains(print));
            printing->documents.clear();
            QTest::mouseClick(print, Qt::LeftButton);
            test::drainEvents();
            // Unlike a button that is merely off, this one shows its spinner too, since it is its
            // own print that runs.
            EXPECT_FALSE(print->isTappable()) << "the button stays live while its print runs";
            EXPECT_TRUE(print->showsSpinner());
            QTest::mouseClick(print, Qt::LeftButton);
            test::drainEvents();
            EXPECT_EQ(printing->documents, std::vector<qint64>{77});
            printing->release();
            // The button comes back once the print is released, which is awaited because the
            // coroutine goes on through the event loop.
            ASSERT_TRUE(waitUntil([&] { return print->isTappable(); }));
        }
    }
}

// The compact page keeps the order it shows while the lists it came from
// reload, goes only when the selection does, and its bar (title, back) reads
// in the window's language, though it was made before it was placed there and
// the application speaks the other one.
TEST_F(OrdersScreensTest, TheCompactDetailKeepsItsOrderWhileTheListReloadsAndClosesOnlyWithTheSelection)
{
    // The application's language is global and is changed below. The guard puts it back however
    // the test ends.
    const QLocale appLocale = ApplicationScopes::locale();
    const auto restore = qScopeGuard([&] { ApplicationScopes::setLocale(appLocale); });
    bloc().add(test::tabLoad());
    ASSERT_TRUE(waitUntil([&] { return tabOf(state().all, "all").isLoaded(); }));
    const OrderRef chosen = tabOf(state().all, "all").asLoaded()->items->front();
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "Arabic" : "English");
        // Set to the other language than the window's, so a text taken from the application
        // instead of the window shows up as the wrong one.
        ApplicationScopes::setLocale(QLocale(arabic ? QLocale::English : QLocale::Arabic));
        LocaleScope::install(&window, QLocale(arabic ? QLocale::Arabic : QLocale::English));
        // The round ends by clearing the selection, so it has to be made again for the second
        // language.
        bloc().add(OrdersEvents::SelectOrder{chosen});
        ASSERT_TRUE(waitUntil([&] { return state().all.selectedOrder() != nullptr; }));
        int closed = 0;
        delete content;
        auto* page = show(new OrdersMobileDetailPage(view(), [&] { ++closed; }), 500);
        test::drainEvents();
        ASSERT_TRUE(page->detail()->order());
        EXPECT_EQ(page->title(), arabic ? QStringLiteral("تفاصيل الطلب") : QStringLiteral("Order Details"));
        ASSERT_TRUE(page->backButton());
        const QString back = arabic ? QStringLiteral("رجوع") : QStringLiteral("Back");
        EXPECT_EQ(page->backButton()->text(), back);
        EXPECT_EQ(page->backButton()->accessibleName(), back);
        // A change of language relabels the same button: a press begun before
        // it is still under way after it (released off the button here, so
        // the page stays).
        const QPointer<AppActionButton> backButton = page->backButton();
        QTest::mousePress(backButton, Qt::LeftButton);
        // The window goes to the other language and back. In the Arabic round the first step gives
        // English, in the English round Arabic, and the second step restores the round's own.
        for (const bool switched : {true, false}) {
            LocaleScope::install(&window, QLocale(arabic != switched ? QLocale::Arabic : QLocale::English));
            test::drainEvents();
            ASSERT_TRUE(backButton) << "the back button was made again";
            // The same object has to be there after both changes. A button made anew would lose
            // the press that is still being held down.
            EXPECT_EQ(page->backButton(), backButton.data());
            const QString label = arabic != switched ? QStringLiteral("رجوع") : QStringLiteral("Back");
            EXPECT_EQ(backButton->text(), label);
            EXPECT_EQ(backButton->accessibleName(), label);
        }
        EXPECT_TRUE(backButton->isPressed()) << "the press was lost with the change of language";
        // Let go ten pixels outside the button, so the press ends without becoming a click and the
        // page stays open.
        QTest::mouseRelease(backButton, Qt::LeftButton, {}, QPoint(-10, -10));
        EXPECT_EQ(closed, 0);

        // The list reloads from its first page and the back-end holds the answer.
        Fault hold{Fault::Kind::hold, QStringLiteral("GET"), QStringLiteral("/api/location/orders")};
        backend->addFault(hold);
        OrdersEvents::LoadTab reload = test::tabLoad();
        // A reload from the first page, which takes away the list the shown order came from. With
        // the answer held, the page lives through a time in which the list has nothing to offer.
        reload.refresh = true;
        bloc().add(reload);
        ASSERT_TRUE(waitUntil([&] { return backend->heldCount() == 1; }));
        test::drainEvents();
        // The selection is checked before the count of closings, as it is the cause: were it lost
        // with the list, the page would close as a result.
        ASSERT_TRUE(state().all.selectedOrderId) << "the page went, and took the selection, while its list reloaded";
        EXPECT_EQ(closed, 0) << "the page went while its list reloaded";
        ASSERT_TRUE(page->detail()->order());
        EXPECT_EQ(page->detail()->order()->id, chosen->id);
        backend->releaseHeld();
        ASSERT_TRUE(waitUntil([&] { return tabOf(state().all, "all").isLoaded(); }));
        test::drainEvents();
        EXPECT_EQ(closed, 0);

        // The selection goes elsewhere (the order was deleted, another view cleared it): so does the page.
        bloc().add(OrdersEvents::ClearSelection{});
        // The page must report its closing once, and the wait would not end if it reported twice.
        ASSERT_TRUE(waitUntil([&] { return closed == 1; }));
    }
}

// The detail works out its figures from the lines, so the test gives the order a sub total that
// does not match them and looks for it in vain.
TEST_F(OrdersScreensTest, TheDetailTitlesItsCardsAndAddsUpItsFiguresInTheWindowsLanguageAndTheEmptyPaneSaysNothingIsSelected)
{
    auto order = std::make_shared<OrderEntity>(*orderAt(41, "processing", "Home Delivery"));
    auto& main = std::get<MainOrderDetails>(order->details);
    main.customer.fullName = QStringLiteral("Noura Saleh");
    main.note = QStringLiteral("  Ring twice  ");
    main.subTotal = QStringLiteral("999"); // the lines' sums win over the order's own
    main.totalPrice = QStringLiteral("172.5");
    // Sub total and total with tax are texts, as they come from the back-end. The percentage is
    // optional, and the first line is made without one, so the rate shown has to come from the
    // second.
    const auto lineOf = [](qint64 id, const char* subTotal, const char* rowTotal, std::optional<double> percent) {
        OrderItemEntity item;
        item.id = id;
        item.quantity = 1;
        item.name = {QStringLiteral("Latte"), QStringLiteral("لاتيه")};
        item.subTotal = QString::fromLatin1(subTotal);
        item.rowTotalInclTax = QString::fromLatin1(rowTotal);
        item.taxPercent = percent;
        return item;
    };
    // Worked out by hand: 100.00 + 50.00 = 150.00 before tax, (115.00 - 100.00) + (57.50 - 50.00)
    // = 22.50 tax, no discount, and 172.50 in total.
    order->items = {lineOf(1, "100.00", "115.00", std::nullopt), lineOf(2, "50.00", "57.50", 15)};

    struct Row {
        QLocale::Language language;
        QStringList titles;
        QStringList empty;
    };
    // The texts have to match character by character, and the English shipping title does begin
    // with two spaces. The Arabic titles stand in the same sequence as the English ones.
    const std::vector<Row> rows{
        {QLocale::English,
         {"Customer note", "Order Items", "Financial Summary", "Sub Total", "Tax (15%)", "Discount", "Total Price",
          "Order Information", "Order ID", "Created By", "Delivery Slot", "Created At", "Driver Information",
          "Driver Name", "Phone Number", "  Shipping Details", "From", "To", "Client Information", "Client Name",
          "Address"},
         {"No Order Selected", "Select an order from the list to see its details."}},
        {QLocale::Arabic,
         {"ملاحظة العميل", "عناصر الطلب", "الملخص المالي", "الإجمالي الفرعي", "الضريبة (15%)", "الخصم",
          "السعر الإجمالي", "معلومات الطلب", "رقم الطلب", "أنشئ بواسطة", "موعد التسليم", "تاريخ الإنشاء",
          "معلومات السائق", "اسم السائق", "رقم الجوال", "بيانات الشحن", "من", "إلى", "بيانات العميل", "اسم العميل",
          "العنوان"},
         {"لم يتم تحديد طلب", "حدد طلبًا من قائمة الطلبات لعرض المعلومات التفصيلية"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(QLocale::languageToString(row.language).toStdString());
        LocaleScope::install(&window, QLocale(row.language));
        delete content;
        auto* detail = show(new OrderDetailView(view(), false));
        detail->setOrder(order);
        test::drainEvents();
        // Taken from the detail as a whole, so a title is found in whichever card it stands.
        const QStringList texts = detail->texts();
        for (const QString& title : row.titles) {
            EXPECT_TRUE(texts.contains(title)) << title.toStdString() << " not in " << texts.join(u'|').toStdString();
        }
        // The note was given with spaces around it and is expected without them.
        EXPECT_TRUE(texts.contains(QStringLiteral("Ring twice")));
        EXPECT_FALSE(texts.contains(QStringLiteral("999"))) << "the order's own sub total was shown over the lines' sum";
        // The summary's amounts, in its order: sub total, tax, discount, total.
        auto* pricing = detail->findChild<QWidget*>(QStringLiteral("orderDetailPricing"));
        ASSERT_TRUE(pricing);
        QStringList amounts;
        for (const SarPrice* price : pricing->findChildren<SarPrice*>()) {
            // Without the isolates that keep an amount left to right.
            amounts << price->amountText().remove(QChar(0x2066)).remove(QChar(0x2069));
        }
        // The sequence counts as well: sub total, tax, discount, total. A discount that the order
        // does not have is shown as 0.00 and not left out.
        EXPECT_EQ(amounts, (QStringList{"150.00", "22.50", "0.00", "172.50"}));

        // Nothing selected: the pane says so, and says it again once the selection goes.
        delete content;
        auto* pane = show(new OrdersDetailPane(view()));
        // A pane made while nothing is selected must say so at once, in both its title and its
        // explanation.
        EXPECT_TRUE(pane->showsInvitation());
        EXPECT_EQ(pane->invitationTexts(), row.empty);
    }
    // The pane changes its words with the window's language while it waits.
    auto* pane = qobject_cast<OrdersDetailPane*>(content.data());
    ASSERT_TRUE(pane);
    LocaleScope::install(&window, QLocale(QLocale::English));
    test::drainEvents();
    EXPECT_EQ(pane->invitationTexts(), rows.front().empty);
}

// The ticket can be printed once the order has gone beyond pending. While a print runs the same
// button starts nothing more, and afterwards it works again.
TEST_F(OrdersScreensTest, TheCompactPagesBarPrintsTheTicketOnceAtATimeAndOffersNoWaybillWithoutItsDocument)
{
    auto printing = std::make_shared<HeldPrinting>();
    auto services = std::make_shared<OrdersPageServices>();
    services->printing = printing;
    const OrdersViewContext printed{terminal->bloc, services};
    struct Row {
        const char* name;
        const char* status;
        bool prints;
    };
    // A pending order hides the button rather than greying it out, and the two later statuses both
    // show it.
    const std::vector<Row> rows{
        {"a pending order: nothing to print yet", "pending", false},
        {"an order being prepared", "processing", true},
        {"a ready order", "ready for pickup", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (const QLocale::Language language : {QLocale::English, QLocale::Arabic}) {
            LocaleScope::install(&window, QLocale(language));
            // A new order in each round, so no print or selection from the round before belongs to
            // it.
            const qint64 id = desk().placeOrder(kScreensTenant, kScreensLocation, QString::fromLatin1(row.status))["order_id"].get<qint64>();
            const OrderRef order = listedInAll(id);
            ASSERT_TRUE(order);
            bloc().add(OrdersEvents::SelectOrder{order});
            delete content;
            auto* page = show(new OrdersMobileDetailPage(printed, {}), 500);
            ASSERT_TRUE(waitUntil([&] { return page->detail()->order() && page->detail()->order()->id == id; }));
            test::drainEvents();
            const bool arabic = language == QLocale::Arabic;
            EXPECT_EQ(page->printButton()->isVisible(), row.prints);
            EXPECT_EQ(page->printButton()->accessibleName(),
                      arabic ? QStringLiteral("طباعة التذكرة") : QStringLiteral("Print Ticket"));
            // The demo desk's orders carry no waybill document.
            EXPECT_FALSE(page->waybillButton()->isVisible());
            EXPECT_EQ(page->waybillButton()->accessibleName(), arabic ? QStringLiteral("بوليصة الشحن") : QStringLiteral("Waybill"));
            if (!row.prints) {
                continue;
            }
            // The printer's list runs on through the rounds, so the checks compare with its size
            // before the first tap.
            const size_t before = printing->documents.size();
            QTest::mouseClick(page->printButton(), Qt::LeftButton);
            QTest::mouseClick(page->printButton(), Qt::LeftButton); // while the first one prints
            test::drainEvents();
            // Stops the test if the number is off, since the next line reads the last entry.
            ASSERT_EQ(printing->documents.size(), before + 1);
            EXPECT_EQ(printing->documents.back(), id);
            printing->release();
            test::drainEvents();
            QTest::mouseClick(page->printButton(), Qt::LeftButton); // once it has printed, again
            test::drainEvents();
            // The print after the release is counted too, so the block was bound to the running
            // print and not to the order.
            EXPECT_EQ(printing->documents.size(), before + 2);
            printing->release();
            test::drainEvents();
        }
    }
}

// On a narrow screen the lines and the information are on separate tabs. The availability check
// needs the ticks on the lines, so it has to bring the items tab forward, and leaving that tab has
// to end it.
TEST_F(OrdersScreensTest, TheCompactPageSpreadsTheOrderOverTwoTabsAndItsCheckLivesOnTheItemsTab)
{
    const auto checkButton = [](OrdersMobileDetailPage* page) -> AppActionButton* {
        for (AppActionButton* button : page->bottomBar()->buttons()) {
            if (button->objectName() == QLatin1String("orderAction_check_availability")) {
                return button;
            }
        }
        return nullptr;
    };
    for (const QLocale::Language language : {QLocale::English, QLocale::Arabic}) {
        const bool arabic = language == QLocale::Arabic;
        SCOPED_TRACE(arabic ? "Arabic" : "English");
        LocaleScope::install(&window, QLocale(language));
        // A pending home delivery of several lines: the page offers its check.
        const qint64 id = placeWith(desk(), QStringLiteral("pending"), 0);
        const OrderRef order = listedInAll(id);
        ASSERT_TRUE(order);
        ASSERT_GT(order->items.size(), 1u);
        bloc().add(OrdersEvents::SelectOrder{order});
        delete content;
        auto* page = show(new OrdersMobileDetailPage(view(), {}), 500);
        ASSERT_TRUE(waitUntil([&] { return page->detail()->order() && page->detail()->order()->id == id; }));
        test::drainEvents();
        OrderDetailView* detail = page->detail();
        const auto tabBar = [&] { return detail->tabBar(); };
        // Fetched through a small function each time, as the bar may be made again when the check
        // starts or ends.
        ASSERT_TRUE(tabBar());
        QStringList labels;
        for (const AppStatusTab& tab : tabBar()->items()) {
            labels << tab.label;
        }
        const QStringList expected = arabic ? QStringList{"معلومات الطلب", "عناصر الطلب"} : QStringList{"Order Information", "Order Items"};
        EXPECT_EQ(labels, expected);
        ASSERT_EQ(tabBar()->tabs().size(), 2);
        // The bar spans the page, each tab half of it.
        EXPECT_GE(tabBar()->width(), page->width() - 2);
        // A part that was not built and one that is hidden both count as not shown, so the checks
        // do not prescribe how the tabs are switched.
        const auto shows = [&](const char* name) {
            const auto* widget = detail->findChild<QWidget*>(QString::fromLatin1(name));
            return widget && widget->isVisible();
        };
        // Opened on its information: the facts, the sums, no lines.
        EXPECT_EQ(detail->currentTab(), OrderDetailView::Tab::information);
        EXPECT_TRUE(shows("orderDetailInformation"));
        // The sums belong to the information tab, so they can be read without the lines they come
        // from.
        EXPECT_TRUE(shows("orderDetailPricing"));
        EXPECT_FALSE(shows("orderDetailItems"));
        QTest::mouseClick(tabBar()->tabs().at(1), Qt::LeftButton);
        test::drainEvents();
        EXPECT_EQ(detail->currentTab(), OrderDetailView::Tab::items);
        EXPECT_TRUE(shows("orderDetailItems"));
        EXPECT_FALSE(shows("orderDetailInformation"));
        // The bar's own selection is checked next to the detail's, since the two could drift
        // apart.
        EXPECT_EQ(tabBar()->selected(), QStringLiteral("items"));
        QTest::mouseClick(tabBar()->tabs().at(0), Qt::LeftButton);
        test::drainEvents();
        EXPECT_EQ(detail->currentTab(), OrderDetailView::Tab::information);

        // The check moves to the lines, each with its tick.
        AppActionButton* check = checkButton(page);
        ASSERT_TRUE(check);
        // Started from the information tab on purpose: the tab has to change by itself, as the
        // ticks would otherwise be out of sight.
        QTest::mouseClick(check, Qt::LeftButton);
        test::drainEvents();
        ASSERT_TRUE(detail->checking());
        EXPECT_EQ(detail->currentTab(), OrderDetailView::Tab::items);
        ASSERT_EQ(detail->lineTicks().size(), int(order->items.size()));
        // Made with the check, shown once the event loop has placed them.
        EXPECT_TRUE(waitUntil([&] { return !detail->lineTicks().isEmpty() && detail->lineTicks().front()->isVisible(); }));
        // Back to the information: the check ends, nothing sent.
        QTest::mouseClick(tabBar()->tabs().at(0), Qt::LeftButton);
        test::drainEvents();
        // Leaving the items ends the check without a question. The button goes back to its first
        // words, and nothing was sent to the back-end.
        EXPECT_FALSE(detail->checking());
        EXPECT_EQ(detail->currentTab(), OrderDetailView::Tab::information);
        ASSERT_TRUE(checkButton(page));
        EXPECT_EQ(checkButton(page)->accessibleName(), arabic ? QStringLiteral("التحقق من التوفر") : QStringLiteral("Check Availability"));
        EXPECT_EQ(backend->countRequests(QStringLiteral("/api/location/order/item/availability")), 0);
    }
}

// The bar at the top holds the entries that are not the next step. They depend on the edit right
// and on a running operation, and there must be just one "More" on the page.
TEST_F(OrdersScreensTest, TheCompactPagesBarHoldsMoreWhileItHasEntriesAndTheyFollowARunningOperation)
{
    bool mayEdit = true;
    auto services = std::make_shared<OrdersPageServices>();
    // Captured by reference, so the last part can take the right away without building new
    // services.
    services->mayEditOrders = [&mayEdit] { return mayEdit; };
    const OrdersViewContext context{terminal->bloc, services};
    // A pending pickup order: "Accept order" and the check in the bottom
    // bar; "Edit items" and "Cancel order" under the bar's "More".
    const qint64 id = placeWith(desk(), QStringLiteral("pending"), 1);
    const OrderRef order = listedInAll(id);
    ASSERT_TRUE(order);
    // Gives the entries as a single text, with "(off)" on those that cannot be used, which also
    // makes a failed comparison easy to read.
    const auto labels = [](const QList<AppActionMenuItem>& items) {
        QStringList out;
        for (const AppActionMenuItem& item : items) {
            out << item.label + (item.enabled ? QString() : QStringLiteral(" (off)"));
        }
        return out.join(u',').toStdString();
    };
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "Arabic" : "English");
        LocaleScope::install(&window, QLocale(arabic ? QLocale::Arabic : QLocale::English));
        // The same order is used in both rounds. The page is made anew for the language, and the
        // order stays pending until the operation below.
        bloc().add(OrdersEvents::SelectOrder{order});
        delete content;
        auto* page = show(new OrdersMobileDetailPage(context, {}), 500);
        ASSERT_TRUE(waitUntil([&] { return page->detail()->order() && page->detail()->order()->id == id; }));
        test::drainEvents();
        auto* more = page->findChild<AppActionMenu*>(QStringLiteral("orderPageMore"));
        ASSERT_TRUE(more) << "no More in the page's bar";
        EXPECT_TRUE(more->isVisible());
        EXPECT_EQ(more->accessibleName(), arabic ? QStringLiteral("المزيد") : QStringLiteral("More"));
        EXPECT_EQ(labels(more->items()), arabic ? "تعديل الأصناف,إلغاء الطلب" : "Edit items,Cancel order");
        EXPECT_EQ(page->bottomBar()->findChild<AppActionMenu*>(), nullptr) << "a second More in the bottom bar";
        // In the bar, at its end: after the title in reading order.
        const QRect title = page->findChild<KitLabel*>(QStringLiteral("orderPageTitle"))->geometry();
        // Reading order again: the menu lies to the right of the title in English and to its left
        // in Arabic.
        EXPECT_TRUE(arabic ? more->geometry().right() < title.left() : more->geometry().left() > title.right());
    }
    // The page of the last round, which is the Arabic one. That is why the entries further down
    // are expected in Arabic.
    auto* page = static_cast<OrdersMobileDetailPage*>(content.data());
    auto* more = page->findChild<AppActionMenu*>(QStringLiteral("orderPageMore"));

    // An operation runs on the order: the open menu's entries grey out in place.
    QTest::mouseClick(more, Qt::LeftButton);
    test::drainEvents();
    ASSERT_TRUE(more->menu() && more->menu()->isVisible());
    backend->addFault(Fault{Fault::Kind::hold, QStringLiteral("POST"), QStringLiteral("/api/location/order/set/processing")});
    bloc().add(OrdersEvents::AcceptWholeOrder{id, order->status});
    // The back-end holds the answer, so the operation is certain to be running when the entries
    // are read.
    ASSERT_TRUE(waitUntil([&] { return backend->heldCount() == 1; }));
    test::drainEvents();
    // The items are read from the menu that is open, so its rows have to change in place.
    EXPECT_EQ(labels(more->items()), "تعديل الأصناف (off),إلغاء الطلب (off)");
    backend->releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return state().all.action.endedFor(QStringLiteral("accept_whole_order"), OrderType::order, id); }));
    test::drainEvents();

    // Without the edit right the order has nothing more: no "More" at all.
    mayEdit = false;
    // Selected again, because the operation has changed the order in the lists and the new page
    // needs a selection to show.
    bloc().add(OrdersEvents::SelectOrder{order});
    delete content;
    page = show(new OrdersMobileDetailPage(context, {}), 500);
    ASSERT_TRUE(waitUntil([&] { return page->detail()->order() && page->detail()->order()->id == id; }));
    test::drainEvents();
    // The menu is still part of the bar but is hidden, since it has no entry left to offer.
    EXPECT_FALSE(page->findChild<AppActionMenu*>(QStringLiteral("orderPageMore"))->isVisible());
}

// On a narrow window the success is shown on a sheet, and its button leads back to the list. That
// closes the order's page as well as the sheet.
TEST_F(OrdersScreensTest, OnACompactWindowAnOrderMadeReadyEndsOnASheetWhoseBackToOrdersClosesItsPage)
{
    // One page (its holder closes with it) in each language in turn.
    OrdersPage* page = show(new OrdersPage(terminal->bloc, nullptr), 500);
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "Arabic" : "English");
        // A home delivery being prepared (the desk's ids vary the fulfilment: id % 4 == 0).
        qint64 id = -1;
        // The start value -1 has the remainder -1 in C++, which is not 0, so at least one order is
        // placed. The loop ends at an id that four divides, which the desk makes a home delivery.
        while (id % 4 != 0) {
            id = desk().placeOrder(kScreensTenant, kScreensLocation, QStringLiteral("processing"))["order_id"].get<qint64>();
        }
        LocaleScope::install(&window, QLocale(arabic ? QLocale::Arabic : QLocale::English));
        // The order was placed without a frame, so the tab has to be read again before the list
        // can show it.
        bloc().add(test::tabLoad(OrderDataset::all, QStringLiteral("all"), true));
        ASSERT_TRUE(waitUntil([&] { return listed(tabOf(state().all, "all"), id); }));
        test::drainEvents();
        ASSERT_TRUE(page->isCompact());
        OrderRef order;
        for (const OrderRef& each : *tabOf(state().all, "all").asLoaded()->items) {
            if (each->id == id) {
                order = each;
            }
        }
        auto* list = page->findChild<OrdersListPane*>(QStringLiteral("ordersCompactList"));
        ASSERT_TRUE(list);
        list->activateRow(list->rowOf(*order));
        // The page opens first and gets its order a moment later, so both are awaited before its
        // buttons are looked for.
        ASSERT_TRUE(waitUntil([&] { return page->mobileDetail() != nullptr && page->mobileDetail()->detail()->order(); }));
        AppActionButton* step = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            // Cleared on each try, so a button found earlier and replaced since is not tapped.
            step = nullptr;
            for (AppActionButton* button : page->mobileDetail()->bottomBar()->buttons()) {
                if (button->objectName() == QLatin1String("orderAction_ready_for_pickup")) {
                    step = button;
                }
            }
            return step != nullptr;
        }));
        QTest::mouseClick(step, Qt::LeftButton);
        AppSuccessSheet* sheet = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            // Searched for from the window, because the sheet lies above the page and need not be
            // a child of it.
            sheet = window.findChild<AppSuccessSheet*>(QStringLiteral("ordersSuccessSheet"));
            return sheet && sheet->isVisible();
        })) << state().all.action.toString().toStdString();
        // Made ready: the sheet says "Done" (the back-end's words under it).
        QStringList words;
        for (const QLabel* label : sheet->findChildren<QLabel*>()) {
            words << label->text();
        }
        EXPECT_TRUE(words.contains(arabic ? QStringLiteral("تم") : QStringLiteral("Done"))) << words.join(u'|').toStdString();
        auto* backToOrders = qobject_cast<AppActionButton*>(sheet->actionButton());
        ASSERT_TRUE(backToOrders);
        EXPECT_EQ(backToOrders->accessibleName(), arabic ? QStringLiteral("العودة لصفحة الطلبات") : QStringLiteral("Back to Orders"));
        QTest::mouseClick(backToOrders, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] {
            // The sheet leaves with an animation, so time has to pass before the page under it
            // closes.
            clock.advance(std::chrono::milliseconds(50));
            return page->mobileDetail() == nullptr;
        })) << "Back to Orders left the order's page open";
        // The selection is gone with the page, so the next round starts from the plain list.
        EXPECT_FALSE(state().all.selectedOrderId);
    }
}

} // namespace
namespace {

// Gathers the non-empty label texts below a widget in the order Qt finds them. A null widget gives
// an empty list, so a table part that is missing fails the comparison instead of crashing it.
QStringList labelTexts(const QWidget* widget)
{
    QStringList out;
    for (const QLabel* label : widget ? widget->findChildren<QLabel*>() : QList<QLabel*>()) {
        if (!label->text().isEmpty()) {
            out << label->text();
        }
    }
    return out;
}

} // namespace

// The order is made in memory with known values, so the columns can be compared cell by cell. The
// held printer then shows that printing several documents goes one after the other.
TEST_F(OrdersScreensTest, TheDetailsTablesShowTheLinesColumnsTheParentAndTheSubOrdersAndPrintAllPrintsEachOnceInTurn)
{
    auto printing = std::make_shared<HeldPrinting>();
    auto services = std::make_shared<OrdersPageServices>();
    services->printing = printing;
    const OrdersViewContext printed{terminal->bloc, services};

    // Two sub-orders come with it, with the ids 90 and 91. The print checks below expect these
    // numbers.
    auto order = std::make_shared<OrderEntity>(*orderAt(41, "processing", "Home Delivery", OrderType::order, {}, 2));
    OrderItemEntity line;
    line.id = 7;
    line.quantity = 3;
    line.name = {QStringLiteral("Latte"), QStringLiteral("لاتيه")};
    // The spaces around the SKU are there to be trimmed, and the type has both a code and a label,
    // of which the label has to be shown.
    line.sku = QStringLiteral("  LT-01 ");
    line.type = QStringLiteral("drink");
    line.typeLabel = BilingualText{QStringLiteral("Drink"), QStringLiteral("مشروب")};
    line.price = QStringLiteral("12.50");
    line.total = QStringLiteral("37.5");
    order->items = {line};
    auto& main = std::get<MainOrderDetails>(order->details);
    // The sub-orders are shared and constant, so each is copied, changed and put back in its
    // place. They have two lines, which is where the 2 in their row comes from, although the lines
    // add up to a quantity of 6.
    for (OrderRef& each : main.subOrders.items) {
        auto sub = std::make_shared<OrderEntity>(*each);
        sub->createdAt = QDateTime(QDate(2026, 3, 7), QTime(12, 0));
        auto& details = std::get<SubOrderDetails>(sub->details);
        details.source.name = {QStringLiteral("Olaya"), QStringLiteral("العليا")};
        details.destination.name = {QStringLiteral("Malqa"), QStringLiteral("الملقا")};
        sub->items = {line, line};
        each = sub;
    }
    // A second order for the other direction: a sub-order that knows its parent through a summary,
    // without the parent itself being loaded.
    auto child = std::make_shared<OrderEntity>(*orderAt(95, "sub-pending", nullptr, OrderType::subOrder));
    ParentOrderSummary parent;
    parent.id = 41;
    parent.referenceNumber = QStringLiteral("R-41");
    parent.status = QStringLiteral("processing");
    // The quantity 9 turns up nowhere else, so finding it in the parent's row shows that it came
    // from the summary.
    parent.quantity = 9;
    parent.location = OrderLocationEntity{.id = 3, .name = {QStringLiteral("Olaya"), QStringLiteral("العليا")}};
    std::get<SubOrderDetails>(child->details).parentSummary = parent;

    struct Row {
        QLocale::Language language;
        QStringList itemHeaders;
        QStringList subHeaders;
        QStringList parentHeaders;
        const char* subTitle;
        const char* mainTitle;
        const char* printAll;
        // The amounts as the kit's price, read out with the language's currency.
        const char* unitPrice;
        const char* lineTotal;
    };
    const std::vector<Row> rows{
        {QLocale::English,
         {"Item Name", "SKU", "Type", "Qty", "Unit price", "Total Price"},
         {"Order ID", "Creation Date", "Items", "From", "To", "Status", "Action"},
         {"Order ID", "Creation Date", "Responsible loc", "Items", "Status", "Action"},
         "Sub Orders", "Main Order", "Print all", "12.50 SAR", "37.50 SAR"},
        {QLocale::Arabic,
         {"اسم المنتج", "رمز المنتج", "النوع", "الكمية", "سعر الوحدة", "السعر الإجمالي"},
         {"رقم الطلب", "تاريخ الإنشاء", "العناصر", "من", "إلى", "الحالة", "إجراء"},
         {"رقم الطلب", "تاريخ الإنشاء", "الموقع المسؤول", "العناصر", "الحالة", "إجراء"},
         "الطلبات الفرعية", "الطلب الرئيسي", "طباعة الكل", "12.50 ر.س", "37.50 ر.س"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(QLocale::languageToString(row.language).toStdString());
        LocaleScope::install(&window, QLocale(row.language));
        const bool arabic = row.language == QLocale::Arabic;
        delete content;
        auto* detail = show(new OrderDetailView(printed, false));
        detail->setOrder(order);
        test::drainEvents();

        // The header's date reads in the window's direction: an Arabic time
        // of day stands to the left of its figures, as Arabic is read, an
        // English one to the right.
        {
            // The header begins with the order's kind and a dot, and that is how its label is
            // recognised among the others. The last match is kept.
            const QString kind = orderKindLabel(*order, arabic) + QStringLiteral(" · ");
            const QLabel* header = nullptr;
            for (const QLabel* label : detail->findChildren<QLabel*>()) {
                header = label->text().startsWith(kind) ? label : header;
            }
            ASSERT_TRUE(header) << labelTexts(detail).join(u'|').toStdString();
            const QString text = header->text();
            // The text is laid out once more on its own, in the label's font and the window's
            // direction, so the place of single characters on the line can be asked for.
            QTextLayout layout(text, header->font());
            QTextOption option;
            option.setTextDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
            layout.setTextOption(option);
            layout.beginLayout();
            QTextLine shown = layout.createLine();
            // Far wider than the text, so it stays on one line and the positions can be compared
            // with one another.
            shown.setLineWidth(4000);
            layout.endLayout();
            const qsizetype period = text.indexOf(arabic ? QStringLiteral("ص") : QStringLiteral("AM"));
            const qsizetype figures = text.indexOf(QRegularExpression(QStringLiteral("\\d{1,2}:\\d\\d")));
            // Both parts must have been found; an index of -1 would make the comparison of
            // positions meaningless.
            ASSERT_GE(period, 0) << text.toStdString();
            ASSERT_GE(figures, 0) << text.toStdString();
            if (arabic) {
                // The marker for the time of day lies to the left of the figures in Arabic and to
                // their right in English, although it follows them in the text in both.
                EXPECT_LT(shown.cursorToX(int(period)), shown.cursorToX(int(figures))) << text.toStdString();
            } else {
                EXPECT_GT(shown.cursorToX(int(period)), shown.cursorToX(int(figures))) << text.toStdString();
            }
        }

        // The lines in their columns: the SKU trimmed, the type's label, the unit price and the total.
        auto* items = detail->findChild<AppDetailItemsTable*>(QStringLiteral("orderItemsTable"));
        ASSERT_TRUE(items);
        // Headers and their sequence are compared together, so a column that has moved is noticed
        // too.
        EXPECT_EQ(labelTexts(items->headerWidget()), row.itemHeaders);
        const QStringList cells = labelTexts(items->rowWidget(0));
        for (const QString& expected : {arabic ? QStringLiteral("لاتيه") : QStringLiteral("Latte"), QStringLiteral("LT-01"),
                                        arabic ? QStringLiteral("مشروب") : QStringLiteral("Drink"), QStringLiteral("3")}) {
            EXPECT_TRUE(cells.contains(expected)) << expected.toStdString() << " not in " << cells.join(u'|').toStdString();
        }
        // The unit price and the line's total: the kit's price, its riyal
        // sign at the reading end, as every price.
        QStringList prices;
        for (const SarPrice* price : items->rowWidget(0)->findChildren<SarPrice*>()) {
            // The name a reader hears has the currency in words and two decimals: the line total
            // was given as "37.5" and has to be read as 37.50.
            prices << price->accessibleName();
            // The sign stands at the end of the amount as it is read, at the left edge in Arabic
            // and at the right one in English, within one pixel.
            if (arabic) {
                EXPECT_NEAR(price->glyphRect().left(), 0, 1) << price->accessibleName().toStdString();
            } else {
                EXPECT_NEAR(price->glyphRect().right(), price->width(), 1) << price->accessibleName().toStdString();
            }
        }
        EXPECT_EQ(prices, (QStringList{QString::fromUtf8(row.unitPrice), QString::fromUtf8(row.lineTotal)}));

        // One row per sub-order: its day as every screen writes it and its places by their English names, in both languages.
        auto* card = detail->findChild<OrderSubOrdersCard*>();
        ASSERT_TRUE(card);
        EXPECT_TRUE(labelTexts(card).contains(QString::fromUtf8(row.subTitle)));
        ASSERT_TRUE(card->table());
        EXPECT_EQ(labelTexts(card->table()->headerWidget()), row.subHeaders);
        for (int i = 0; i < 2; ++i) {
            const QStringList sub = labelTexts(card->table()->rowWidget(i));
            // The day is written without leading zeros, 7 March as "7-3-2026". The 2 is the number
            // of lines.
            for (const char* expected : {"7-3-2026", "2", "Olaya", "Malqa"}) {
                EXPECT_TRUE(sub.contains(QString::fromLatin1(expected))) << expected << " not in " << sub.join(u'|').toStdString();
            }
        }
        ASSERT_TRUE(card->printAllButton());
        EXPECT_EQ(card->printAllButton()->accessibleName(), QString::fromUtf8(row.printAll));
        ASSERT_EQ(card->printButtons().size(), 2);

        // "Print all" prints the sub-orders in turn, one at a time; a second tap, or a row's
        // button, while it runs starts nothing.
        printing->documents.clear();
        // The coroutine is started without waiting for it, as a tap would do. Waiting here would
        // not end, because the printer stops until it is released.
        fireAndForget(card->printAll());
        test::drainEvents();
        EXPECT_EQ(printing->documents, (std::vector<qint64>{90}));
        EXPECT_TRUE(card->isPrinting());
        // A second run and a single print are both tried during the first document. The list must
        // still hold the one id, so neither was started nor put in a queue.
        fireAndForget(card->printAll());
        fireAndForget(card->printOne(1));
        test::drainEvents();
        EXPECT_EQ(printing->documents, (std::vector<qint64>{90}));
        // Ends the first document, after which the run goes on to the second by itself. One
        // release ends one print, since just one waits at a time.
        printing->release();
        test::drainEvents();
        EXPECT_EQ(printing->documents, (std::vector<qint64>{90, 91}));
        printing->release();
        test::drainEvents();
        EXPECT_FALSE(card->isPrinting());
        // The argument is the row's position and not an id: 1 is the second sub-order, with the id
        // 91. It works now that the run has ended.
        fireAndForget(card->printOne(1));
        test::drainEvents();
        EXPECT_EQ(printing->documents, (std::vector<qint64>{90, 91, 91}));
        printing->release();
        test::drainEvents();

        // A sub-order's parent in one row; a sub-order without a parent summary has no such card.
        delete content;
        detail = show(new OrderDetailView(printed, false));
        detail->setOrder(child);
        test::drainEvents();
        auto* parentCard = detail->findChild<QWidget*>(QStringLiteral("orderDetailMainOrder"));
        ASSERT_TRUE(parentCard);
        EXPECT_TRUE(labelTexts(parentCard).contains(QString::fromUtf8(row.mainTitle)));
        auto* parentTable = parentCard->findChild<AppDetailItemsTable*>(QStringLiteral("mainOrderTable"));
        ASSERT_TRUE(parentTable);
        EXPECT_EQ(labelTexts(parentTable->headerWidget()), row.parentHeaders);
        const QStringList parentCells = labelTexts(parentTable->rowWidget(0));
        // The parent's place is expected by its English name in both languages, as the places of
        // the sub-orders are.
        for (const QString& expected : {parentOrderRef(parent, arabic), QStringLiteral("Olaya"), QStringLiteral("9")}) {
            EXPECT_TRUE(parentCells.contains(expected)) << expected.toStdString() << " not in " << parentCells.join(u'|').toStdString();
        }
        auto orphan = std::make_shared<OrderEntity>(*child);
        std::get<SubOrderDetails>(orphan->details).parentSummary.reset();
        // The same view gets a sub-order with the same id but no summary. The parent's card has to
        // go, so an update in place may also remove parts.
        detail->setOrder(orphan);
        test::drainEvents();
        EXPECT_FALSE(detail->findChild<QWidget*>(QStringLiteral("orderDetailMainOrder")));
    }
}


// The sheets show a related order, either fetched or kept from the copy that was tapped. The test
// goes through a fetch that works, one that fails with nothing at hand, and one that fails with a
// copy to fall back on.
TEST_F(OrdersScreensTest, TheMainOrderCardAndASubOrdersRowOpenTheirSheetsWhichFollowTheLoadInBothLanguages)
{
    // A main order of the desk's, and a sub-order that knows it by its summary only.
    const qint64 placed = desk().placeOrder(kScreensTenant, kScreensLocation, QStringLiteral("processing"))["order_id"].get<qint64>();
    // Listed first, so the order is known to be on the desk before a sheet asks for it.
    ASSERT_TRUE(listedInAll(placed));
    // The summary is all that the sub-order knows of its parent, so the sheet has just an id to
    // begin with and must fetch the rest.
    const auto childOf = [](qint64 parentId) {
        auto child = std::make_shared<OrderEntity>(*orderAt(95, "sub-pending", nullptr, OrderType::subOrder));
        ParentOrderSummary parent;
        parent.id = parentId;
        parent.referenceNumber = QStringLiteral("R-") + QString::number(parentId);
        parent.status = QStringLiteral("processing");
        std::get<SubOrderDetails>(child->details).parentSummary = parent;
        return child;
    };
    // A main order whose sub-orders the desk does not hold: their sheets keep the tapped copy.
    auto order = std::make_shared<OrderEntity>(*orderAt(41, "processing", "Home Delivery", OrderType::order, {}, 2));
    OrderItemEntity line;
    line.id = 7;
    line.quantity = 3;
    line.name = {QStringLiteral("Latte"), QStringLiteral("لاتيه")};
    line.sku = QStringLiteral("LT-01");
    line.type = QStringLiteral("drink");
    line.price = QStringLiteral("12.50");
    line.total = QStringLiteral("37.5");
    // The poorer line: no Arabic name, no unit price and a total that is not a number. The checks
    // on the second card rest on these three gaps.
    OrderItemEntity englishOnly = line;
    englishOnly.id = 8;
    englishOnly.name = {QStringLiteral("Mocha"), QString()};
    englishOnly.price.reset();
    englishOnly.total = QStringLiteral("n/a");
    for (OrderRef& each : std::get<MainOrderDetails>(order->details).subOrders.items) {
        auto sub = std::make_shared<OrderEntity>(*each);
        sub->items = {line, englishOnly};
        each = sub;
    }
    // Waits for a visible sheet of the wanted kind. Closed ones may still be in the window for a
    // while, so visibility counts, and on a timeout the result is null for the caller to check.
    const auto openSheet = [&](OrderRelatedSheet::Kind kind) -> OrderRelatedSheet* {
        OrderRelatedSheet* found = nullptr;
        waitUntil([&] {
            for (OrderRelatedSheet* each : window.findChildren<OrderRelatedSheet*>()) {
                if (each->isVisible() && each->kind() == kind) {
                    found = each;
                }
            }
            return found != nullptr;
        });
        return found;
    };
    // Sends the sheets away and lets the clock run until none is visible, so the next step cannot
    // find one from the step before.
    const auto closeAll = [&] {
        for (OrderRelatedSheet* each : window.findChildren<OrderRelatedSheet*>()) {
            AppModal::dismiss(each);
        }
        // Their exit runs on the test's clock.
        ASSERT_TRUE(waitUntil([&] {
            clock.advance(std::chrono::milliseconds(50));
            for (OrderRelatedSheet* each : window.findChildren<OrderRelatedSheet*>()) {
                if (each->isVisible()) {
                    return false;
                }
            }
            return true;
        }));
    };
    for (const QLocale::Language language : {QLocale::English, QLocale::Arabic}) {
        const bool arabic = language == QLocale::Arabic;
        SCOPED_TRACE(arabic ? "Arabic" : "English");
        LocaleScope::install(&window, QLocale(language));
        const auto word = [arabic](const char* en, const char* ar) { return QString::fromUtf8(arabic ? ar : en); };

        // The main order's eye: its sheet, fetched, with its cards.
        delete content;
        auto* detail = show(new OrderDetailView(view(), false));
        detail->setOrder(childOf(placed));
        test::drainEvents();
        auto* eye = detail->findChild<KitGlyphButton*>(QStringLiteral("mainOrderView"));
        ASSERT_TRUE(eye);
        ASSERT_TRUE(eye->isVisible()) << "the Main Order card offers no way to its order";
        QTest::mouseClick(eye, Qt::LeftButton);
        OrderRelatedSheet* sheet = openSheet(OrderRelatedSheet::Kind::mainOrder);
        ASSERT_TRUE(sheet);
        // Two conditions, because a failed fetch ends the loading too. The order has to be there
        // as well.
        ASSERT_TRUE(waitUntil([&] { return !state().detail.loading && state().detail.order; }));
        test::drainEvents();
        EXPECT_FALSE(sheet->showsLoading());
        const OrderRef fetched = state().detail.order;
        EXPECT_EQ(fetched->id, placed);
        QStringList texts = sheet->texts();
        for (const QString& expected : {word("Order Information", "معلومات الطلب"), word("Order ID", "رقم الطلب"),
                                        word("Payment Method", "طريقة الدفع"), word("Shipment method", "طريقة الشحن"),
                                        word("Client Information", "بيانات العميل"), word("Order Items", "عناصر الطلب"),
                                        word("Financial Summary", "الملخص المالي")}) {
            EXPECT_TRUE(texts.contains(expected)) << expected.toStdString() << " not in " << texts.join(u'|').toStdString();
        }
        // One card for each line that was fetched, compared with the answer and not with a fixed
        // number, as the desk decides how many lines an order has.
        EXPECT_EQ(sheet->findChildren<OrderDetailItemCard*>().size(), qsizetype(fetched->items.size()));
        EXPECT_GT(fetched->items.size(), 0u);
        closeAll();

        // A parent the back-end does not know, and nothing at hand: the sheet says it went wrong.
        detail->setOrder(childOf(987654));
        test::drainEvents();
        // Looked up again after the detail has been given another order, since its cards may have
        // been made anew.
        eye = detail->findChild<KitGlyphButton*>(QStringLiteral("mainOrderView"));
        ASSERT_TRUE(eye);
        QTest::mouseClick(eye, Qt::LeftButton);
        sheet = openSheet(OrderRelatedSheet::Kind::mainOrder);
        ASSERT_TRUE(sheet);
        // Just the end of the loading is awaited here, as no order can be expected for an id the
        // desk does not have.
        ASSERT_TRUE(waitUntil([&] { return !state().detail.loading; }));
        test::drainEvents();
        auto* failed = sheet->findChild<KitLabel*>(QStringLiteral("relatedOrderError"));
        ASSERT_TRUE(failed) << sheet->texts().join(u'|').toStdString();
        EXPECT_FALSE(failed->text().trimmed().isEmpty());
        // An error and item cards must not stand together, so nothing from the sheet before may be
        // left on this one.
        EXPECT_TRUE(sheet->findChildren<OrderDetailItemCard*>().isEmpty());
        closeAll();

        // A sub-order's row: its sheet shows the tapped copy at once, and keeps it when the fetch fails.
        delete content;
        detail = show(new OrderDetailView(view(), false));
        detail->setOrder(order);
        test::drainEvents();
        auto* card = detail->findChild<OrderSubOrdersCard*>();
        ASSERT_TRUE(card && card->table());
        auto* reference = card->table()->rowWidget(0)->findChild<AppCopyableText*>();
        ASSERT_TRUE(reference);
        // The reference's text is tapped, which opens the sub-order. The copy function of the same
        // widget must not take that tap for itself.
        QTest::mouseClick(reference->textWidget(), Qt::LeftButton);
        sheet = openSheet(OrderRelatedSheet::Kind::subOrder);
        ASSERT_TRUE(sheet);
        // Checked before the fetch is awaited: the tapped copy is in the state from the start, so
        // the sheet has something to show at once.
        EXPECT_EQ(state().detail.order ? state().detail.order->id : 0, 90);
        ASSERT_TRUE(waitUntil([&] { return !state().detail.loading; }));
        test::drainEvents();
        // The desk does not know this sub-order, so the fetch ends without one. The sheet must
        // still stop loading and show the copy.
        EXPECT_FALSE(sheet->showsLoading());
        texts = sheet->texts();
        for (const QString& expected : {word("Order Information", "معلومات الطلب"), word("Driver Name", "اسم السائق"),
                                        word("  Shipping Details", "بيانات الشحن"), word("Items", "العناصر")}) {
            EXPECT_TRUE(texts.contains(expected)) << expected.toStdString() << " not in " << texts.join(u'|').toStdString();
        }
        const QList<OrderDetailItemCard*> cards = sheet->findChildren<OrderDetailItemCard*>();
        // Both cards are needed by index below, so the number is asserted and not merely expected.
        ASSERT_EQ(cards.size(), 2);
        const QStringList first = cards[0]->texts();
        EXPECT_TRUE(first.contains(word("Latte", "لاتيه"))) << first.join(u'|').toStdString();
        EXPECT_TRUE(cards[0]->findChild<QWidget*>(QStringLiteral("itemUnitPriceSign")));
        EXPECT_TRUE(cards[0]->findChild<QWidget*>(QStringLiteral("itemTotal")));
        // A line named in English only reads empty in Arabic; no price: no riyal sign; a total that is no number: none.
        const auto* name = cards[1]->findChild<QLabel*>(QStringLiteral("itemName"));
        ASSERT_TRUE(name);
        EXPECT_EQ(name->text(), arabic ? QString() : QStringLiteral("Mocha"));
        // Without a price there is nothing for the sign to stand next to, and a total that cannot
        // be read as a number is left out and not shown as 0.
        EXPECT_FALSE(cards[1]->findChild<QWidget*>(QStringLiteral("itemUnitPriceSign")));
        EXPECT_FALSE(cards[1]->findChild<QWidget*>(QStringLiteral("itemTotal")));
        // Two lines of one type share their swatch.
        EXPECT_EQ(cards[0]->swatchColor(), cards[1]->swatchColor());
        closeAll();

        // The compact tiles: a tap anywhere on one (here on its route) opens that sub-order.
        delete content;
        detail = show(new OrderDetailView(view(), true), 500);
        detail->setOrder(order);
        test::drainEvents();
        QList<QWidget*> tiles = detail->findChildren<QWidget*>(QStringLiteral("subOrderTile"));
        // Two tiles, one for each sub-order. The second is used, so a tap that always opened the
        // first would be found out by the id 91.
        ASSERT_EQ(tiles.size(), 2);
        QLabel* route = nullptr;
        for (QLabel* label : tiles[1]->findChildren<QLabel*>()) {
            // The route is the label with the arrow in it. It is an ordinary label inside the
            // tile, and tapping it shows that children let the tap through to the tile.
            route = label->text().contains(QStringLiteral(" → ")) ? label : route;
        }
        ASSERT_TRUE(route);
        QTest::mouseClick(route, Qt::LeftButton);
        sheet = openSheet(OrderRelatedSheet::Kind::subOrder);
        ASSERT_TRUE(sheet) << "a tap on the tile opened nothing";
        EXPECT_EQ(state().detail.order ? state().detail.order->id : 0, 91);
        closeAll();
    }
}

// An empty result has a message of its own, apart from a tab with no orders, and it has to follow
// the language while it is on screen.
TEST_F(OrdersScreensTest, ASearchThatFindsNothingSaysSoInTheWindowsLanguageAndItsClearingShowsTheTabAgain)
{
    auto* pane = show(new OrdersListPane({.view = view()}));
    bloc().add(test::tabLoad());
    ASSERT_TRUE(waitUntil([&] { return tabOf(state().all, "all").isLoaded(); }));
    // The spaces around the text belong to the trial: the search must come back as loaded and
    // empty, not be taken for a blank one.
    bloc().add(OrdersEvents::SearchOrders{QStringLiteral("  no-such-order  ")});
    ASSERT_TRUE(waitUntil([&] {
        // Asks for a list that has loaded and is empty. An empty list that is still loading would
        // show placeholders and not the message.
        const OrderPage list = state().scope().currentList();
        return list.isLoaded() && list.asLoaded()->items->empty();
    }));
    test::drainEvents();
    AppPagedList* list = pane->list();
    ASSERT_EQ(list->showing(), AppPagedList::Showing::empty);
    ASSERT_TRUE(list->feedback());
    EXPECT_EQ(list->feedback()->message(), QStringLiteral("couldn't find any results matching your search"));
    // The words on screen follow the window's language.
    LocaleScope::install(&window, QLocale(QLocale::Arabic));
    test::drainEvents();
    // Asserted again, since the message view may have been made anew for the other language.
    ASSERT_TRUE(list->feedback());
    EXPECT_EQ(list->feedback()->message(), QStringLiteral("لم نعثر على أي نتائج مطابقة لبحثك"));

    bloc().add(OrdersEvents::SearchOrders{QString()});
    ASSERT_TRUE(waitUntil([&] { return state().all.search.isEmpty(); }));
    test::drainEvents();
    // The tab's rows come back when the search is cleared; the list of the search does not stay
    // behind.
    EXPECT_EQ(list->showing(), AppPagedList::Showing::rows);
}

// The table keeps the loaded list as one and shows a window of it. Turning pages therefore costs a
// request just when the window moves past what has been fetched.
TEST_F(OrdersScreensTest, TheTablePagesThroughTheLoadedListAndFetchesOnlyPastTheLastPage)
{
    auto* table = show(new OrdersTableView(view()));
    OrdersEvents::LoadTab load = test::tabLoad();
    // A small page, so the seeded orders fill more than one.
    load.perPage = 10;
    bloc().add(load);
    ASSERT_TRUE(waitUntil([&] { return tabOf(state().all, "all").isLoaded(); }));
    test::drainEvents();
    const auto shownKeys = [&] {
        QStringList keys;
        for (const AppGridRow& row : table->grid()->shownRows()) {
            keys << row.value(QStringLiteral("_id")).toString();
        }
        return keys;
    };
    // The size of the first page is read from the state and not taken to be 10, because the tab
    // may put main orders and sub-orders together in one page.
    const size_t firstPage = state().scope().currentList().itemsOrEmpty().size();
    ASSERT_GT(firstPage, 0u);
    AppPagesFooter* footer = table->pagesFooter();
    ASSERT_TRUE(footer && footer->isVisible());
    EXPECT_EQ(footer->args().page, 1);
    // If nothing more could be fetched, the steps below would pass without having shown a thing.
    ASSERT_TRUE(footer->args().hasMore) << "the seeded tab fits one page: the test shows nothing";
    EXPECT_EQ(shownKeys(), keysOf(0, firstPage));

    // Past the last fetched page: one more page is asked for and shown alone.
    const int before = listings();
    table->nextPage();
    ASSERT_TRUE(waitUntil([&] {
        // Loaded, not loading more, and longer than before: the three together mark the end of the
        // fetch, where the length alone could be read half way.
        const OrderPage list = state().scope().currentList();
        return list.isLoaded() && !list.isLoadingMore() && list.itemsOrEmpty().size() > firstPage;
    }));
    test::drainEvents();
    EXPECT_EQ(listings(), before + 1);
    EXPECT_EQ(footer->args().page, 2);
    EXPECT_EQ(footer->args().fetchedPages, 2);
    // The start index counts from zero, so the second page starts at the first page's size.
    EXPECT_EQ(footer->args().startIndex, int(firstPage));
    EXPECT_EQ(shownKeys(), keysOf(firstPage, 1000));

    // Back and forth over fetched pages asks for nothing.
    table->previousPage();
    test::drainEvents();
    EXPECT_EQ(footer->args().page, 1);
    EXPECT_EQ(shownKeys(), keysOf(0, firstPage));
    // Jumping by number has to use the fetched pages in the same way as stepping does.
    table->goToPage(2);
    test::drainEvents();
    EXPECT_EQ(shownKeys(), keysOf(firstPage, 1000));
    EXPECT_EQ(listings(), before + 1);

    // Another list starts at its first page.
    bloc().add(OrdersEvents::SearchOrders{QStringLiteral("ZR")});
    // A search is a list of its own, so the page number of the list before would point to the
    // wrong place in it.
    ASSERT_TRUE(waitUntil([&] { return state().scope().isQuerying() && state().scope().currentList().isLoaded(); }));
    test::drainEvents();
    EXPECT_EQ(table->pageWindow().page(), 1);
}

// ---- the card list's pages, its cards and the table's detail columns ----

// The wide card list shows one page of the loaded list at a time: turning
// back and forth over fetched pages asks for nothing, the page after the
// last one fetched is asked for once, and another list starts at page 1.
TEST_F(OrdersScreensTest, TheCardListPagesThroughTheLoadedListAndFetchesOnlyPastTheLastPage)
{
    auto* pane = show(new OrdersListPane({.view = view()}));
    OrdersEvents::LoadTab load = test::tabLoad();
    load.perPage = 10;
    bloc().add(load);
    ASSERT_TRUE(waitUntil([&] { return tabOf(state().all, "all").isLoaded(); }));
    test::drainEvents();
    // The list's model also holds the day dividers. They are passed over, so the keys can be
    // compared with the orders in the state. The pointer form of any_cast gives null for a row of
    // another type.
    const auto shownKeys = [&] {
        QStringList keys;
        AppPagedListModel* model = pane->list()->listView()->pagedModel();
        for (int row = 0; row < model->rows(); ++row) {
            const auto* entry = std::any_cast<OrdersListRow>(&model->row(row));
            if (entry && entry->order) {
                keys << orderRowKey(entry->order->id, entry->order->type);
            }
        }
        return keys;
    };
    const size_t firstPage = state().scope().currentList().itemsOrEmpty().size();
    AppPagesFooter* footer = pane->pagesFooter();
    ASSERT_TRUE(footer && footer->isVisible()) << "the wide list has no pages footer";
    ASSERT_TRUE(footer->args().hasMore) << "the seeded tab fits one page: the test shows nothing";
    EXPECT_EQ(footer->args().page, 1);
    // The footer offers a way back by having a handler for it. On the first page the handler is
    // empty, which is what switches the control off.
    EXPECT_FALSE(footer->args().onPrev) << "page 1 offers a previous page";
    EXPECT_EQ(shownKeys(), keysOf(0, firstPage));

    const int before = listings();
    // The footer's own handler is called, so the wiring between the footer and the list is tested
    // along with the paging.
    footer->args().onNext();
    ASSERT_TRUE(waitUntil([&] {
        const OrderPage list = state().scope().currentList();
        return list.isLoaded() && !list.isLoadingMore() && list.itemsOrEmpty().size() > firstPage;
    }));
    test::drainEvents();
    EXPECT_EQ(listings(), before + 1);
    EXPECT_EQ(footer->args().page, 2);
    EXPECT_EQ(footer->args().startIndex, int(firstPage));
    EXPECT_EQ(shownKeys(), keysOf(firstPage, 1000)) << "page 2 shows the first page's orders too";
    ASSERT_TRUE(footer->args().onPrev);

    footer->args().onPrev();
    test::drainEvents();
    EXPECT_EQ(shownKeys(), keysOf(0, firstPage));
    footer->args().onGoTo(2);
    test::drainEvents();
    EXPECT_EQ(shownKeys(), keysOf(firstPage, 1000));
    EXPECT_EQ(listings(), before + 1) << "a fetched page was asked for again";

    // A new order put at the top while page 2 shows: page 2 keeps its
    // orders (every page end moves by one), page 1 takes the new one.
    const QStringList pageTwo = shownKeys();
    const qint64 fresh = desk().placeOrder(kScreensTenant, kScreensLocation)["order_id"].get<qint64>();
    terminal->deliver(desk().frames().back());
    ASSERT_TRUE(waitUntil([&] { return idsOf(tabOf(state().all, "all")).front() == fresh; }));
    test::drainEvents();
    EXPECT_EQ(shownKeys(), pageTwo) << "an order arriving at the top moved page 2";
    footer->args().onGoTo(1);
    test::drainEvents();
    ASSERT_FALSE(shownKeys().isEmpty());
    // The new order went to page one, which was out of sight when it arrived, and has to be there
    // when the page is opened.
    EXPECT_EQ(shownKeys().front(), orderRowKey(fresh, OrderType::order));

    bloc().add(OrdersEvents::SearchOrders{QStringLiteral("ZR")});
    ASSERT_TRUE(waitUntil([&] { return state().scope().isQuerying() && state().scope().currentList().isLoaded(); }));
    test::drainEvents();
    // The search has replaced the list, and page one of it is shown though page one of the old
    // list was not the last page visited by number.
    EXPECT_EQ(footer->args().page, 1);
}

// The page's cards and table page through one window: a switch between the
// two views shows the same page, on the page itself and between the views
// of one page.
TEST_F(OrdersScreensTest, TheCardsAndTheTableKeepTheirPageAcrossASwitchBetweenThem)
{
    // One context for both views. The page number travels in it, and a context made anew for the
    // table would start again at page one.
    const OrdersViewContext shared = view();
    auto* pane = show(new OrdersListPane({.view = shared}));
    OrdersEvents::LoadTab load = test::tabLoad();
    load.perPage = 10;
    bloc().add(load);
    ASSERT_TRUE(waitUntil([&] { return tabOf(state().all, "all").isLoaded(); }));
    test::drainEvents();
    const size_t firstPage = state().scope().currentList().itemsOrEmpty().size();
    pane->nextPage();
    ASSERT_TRUE(waitUntil([&] {
        const OrderPage list = state().scope().currentList();
        return list.isLoaded() && !list.isLoadingMore() && list.itemsOrEmpty().size() > firstPage;
    }));
    test::drainEvents();
    ASSERT_EQ(pane->pagesFooter()->args().page, 2);
    // The cards are gone before the table is made, so the page cannot have been handed from one
    // living view to the other.
    delete pane;

    auto* table = show(new OrdersTableView(shared));
    EXPECT_EQ(table->pagesFooter()->args().page, 2) << "the table starts over where the cards were";
    const std::vector<OrderRef> items = state().scope().currentList().itemsOrEmpty();
    ASSERT_FALSE(table->grid()->shownRows().isEmpty());
    // The first row must be the first order of page two in the list itself. The footer's number
    // alone could be right over the wrong rows.
    EXPECT_EQ(table->grid()->shownRows().front().value(QStringLiteral("_id")).toString(),
              orderRowKey(items[firstPage]->id, items[firstPage]->type));
    table->previousPage();
    test::drainEvents();
    delete table;
    auto* again = show(new OrdersListPane({.view = shared}));
    // The way back is tested too: the page was changed in the table, and the cards take that over.
    EXPECT_EQ(again->pagesFooter()->args().page, 1);

    // The page hands its views one window.
    delete again;
    OrdersPage* page = show(new OrdersPage(terminal->bloc, std::make_shared<const OrdersPageServices>()));
    // The parameter is there to name the type and is not read, so callers pass a typed null
    // pointer. It returns a visible view of that type or null, since the page may hold several.
    const auto shown = [&]<class V>(V*) {
        for (V* each : page->findChildren<V*>()) {
            if (each->isVisible()) {
                return each;
            }
        }
        return static_cast<V*>(nullptr);
    };
    OrdersListPane* cards = nullptr;
    // The page loads its own first list, so the footer and the end of that loading are awaited
    // before anything is counted.
    ASSERT_TRUE(waitUntil([&] {
        cards = shown(static_cast<OrdersListPane*>(nullptr));
        return cards && cards->pagesFooter() && cards->pagesFooter()->isVisible() && !state().scope().currentList().isLoadingMore();
    }));
    ASSERT_TRUE(cards->pagesFooter()->args().hasMore) << "the page's first list fits one page";
    // Measured again, because the page asks with its own page size and not with the 10 used above.
    const size_t pageOne = state().scope().currentList().itemsOrEmpty().size();
    cards->nextPage();
    ASSERT_TRUE(waitUntil([&] {
        const OrderPage list = state().scope().currentList();
        return list.isLoaded() && !list.isLoadingMore() && list.itemsOrEmpty().size() > pageOne;
    }));
    test::drainEvents();
    cards = shown(static_cast<OrdersListPane*>(nullptr)); // the shell may have been built again
    ASSERT_TRUE(cards);
    ASSERT_EQ(cards->pagesFooter()->args().page, 2);
    bloc().add(OrdersEvents::SetView{OrderView::table});
    OrdersTableView* onPage = nullptr;
    // The assignment inside the condition keeps the table that was found for the check below.
    ASSERT_TRUE(waitUntil([&] { return (onPage = shown(static_cast<OrdersTableView*>(nullptr))) != nullptr; }));
    test::drainEvents();
    EXPECT_EQ(onPage->pagesFooter()->args().page, 2) << "the page's table starts over at page 1";
}

// The cards' chips, in the card's order, in both languages: wide, payment
// (a card glyph for "visa"), kind, parent, delivery and the item count;
// compact, the status, the parent and the count alone.
TEST(OrdersScreensRules, AnOrderCardsChipsFollowItsKindPaymentDeliveryAndParent)
{
    // Builds an order from the few things the chips depend on. For a sub-order the payment
    // argument has another use: a text of whatever kind means that its parent is known, and null
    // that it is not.
    const auto order = [](OrderType type, const char* status, const char* payment, const char* shipping, int items) {
        auto made = std::make_shared<OrderEntity>();
        made->id = 42;
        made->type = type;
        made->status = QString::fromLatin1(status);
        made->localizedStatus = {QStringLiteral("Pending"), QStringLiteral("قيد الانتظار")};
        // Empty lines are enough, as the chip shows how many there are and not what they hold.
        made->items.resize(size_t(items));
        if (type == OrderType::order) {
            MainOrderDetails main;
            main.paymentMethod = QString::fromLatin1(payment);
            main.shippingMethod = shipping ? std::optional(QString::fromLatin1(shipping)) : std::nullopt;
            made->details = main;
        } else {
            SubOrderDetails sub;
            if (payment) { // a known parent
                ParentOrderSummary parent;
                parent.id = 7;
                parent.referenceNumber = QStringLiteral("R-77");
                sub.parentSummary = parent;
            }
            made->details = sub;
        }
        return OrderRef(made);
    };
    using C = OrderCardChip;
    struct Case {
        const char* name;
        OrderRef order;
        bool arabic;
        bool compact;
        std::vector<OrderCardChip> chips;
    };
    // A pending main order is called new, one in another status simply an order. A missing
    // shipping method drops the delivery chip and leaves no gap, an unknown parent does the same,
    // and no lines at all still give a chip with 0.
    const Case cases[] = {
        {"a new home delivery paid by card", order(OrderType::order, "pending", "visa", "Home Delivery", 3), false, false,
         {C{"visa", OrderTone::brand, "creditCard"}, C{"New", OrderTone::success, "parcel"},
          C{"Home Del.", OrderTone::warning, "truck"}, C{"3 Items", OrderTone::outline, "parcel"}}},
        {"a processing pickup paid at the location, Arabic",
         order(OrderType::order, "processing", "Pay At Location", "Store Pickup", 1), true, false,
         {C{"دفع بالموقع", OrderTone::accent, "banknote"}, C{"طلب", OrderTone::info, "parcel"},
          C{"استلام", OrderTone::info, "truck"}, C{"1 العناصر", OrderTone::outline, "parcel"}}},
        {"an order without a shipping method", order(OrderType::order, "complete", "Online Payment", nullptr, 0), false,
         false,
         {C{"Online", OrderTone::success, "banknote"}, C{"Order", OrderTone::info, "parcel"},
          C{"0 Items", OrderTone::outline, "parcel"}}},
        {"a sub-order with its parent", order(OrderType::subOrder, "sub-pending", "parent", nullptr, 2), false, false,
         {C{"Sub Order", OrderTone::neutral, "parcel"}, C{"#R-77", OrderTone::outline, "tree"},
          C{"2 Items", OrderTone::outline, "parcel"}}},
        {"a sub-order whose parent is unknown", order(OrderType::subOrder, "sub-pending", nullptr, nullptr, 2), false,
         false, {C{"Sub Order", OrderTone::neutral, "parcel"}, C{"2 Items", OrderTone::outline, "parcel"}}},
        {"compact, a sub-order with its parent, Arabic", order(OrderType::subOrder, "pending", "parent", nullptr, 2),
         true, true,
         {C{"قيد الانتظار", OrderTone::warning, ""}, C{"#R-77", OrderTone::outline, "tree"},
          C{"2", OrderTone::outline, "parcel"}}},
        {"compact, a main order", order(OrderType::order, "pending", "visa", "Home Delivery", 5), false, true,
         {C{"Pending", OrderTone::warning, ""}, C{"5", OrderTone::outline, "parcel"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<OrderCardChip> chips = orderCardChips(*c.order, c.arabic, c.compact);
        // Asserted, because the loop reads both lists by the same index.
        ASSERT_EQ(chips.size(), c.chips.size());
        for (size_t i = 0; i < chips.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(chips[i].text, c.chips[i].text);
            EXPECT_EQ(chips[i].tone, c.chips[i].tone);
            EXPECT_EQ(chips[i].glyph, c.chips[i].glyph);
        }
    }
}

// A line's type chip: no type is neutral; a type takes the hue of its first
// letter (137.508° a code unit), so types that start alike share colours,
// opaque in both themes.
TEST(OrdersScreensRules, ALinesTypeChipTakesTheHueOfItsFirstLetter)
{
    // An empty type has no colours at all, and the caller falls back to the neutral chip.
    EXPECT_FALSE(itemTypeHueColors(QString(), false));
    const ChipColors simple = *itemTypeHueColors(QStringLiteral("simple"), false);
    // Both start with "s" and so share their colours, although the rest of the word differs.
    EXPECT_EQ(simple, *itemTypeHueColors(QStringLiteral("sauce"), false));
    // The letter "b" is 98: 98 × 137.508 = 13475.78, which leaves 155.78° after 37 whole turns.
    // That lies far from the 333.42° of "s".
    EXPECT_NE(simple, *itemTypeHueColors(QStringLiteral("bundle"), false));
    // 's' is 115: 115 × 137.508 = 15813.42, 333.42° after whole turns.
    struct Case {
        bool dark;
        double saturation, lightness;  // the ink
        double groundSat, groundLight; // the ground
    };
    // The hue is the same in both themes. What changes is saturation and lightness: dark ink on a
    // pale ground in the light theme, pale ink on a dark ground in the other.
    for (const Case c : {Case{false, 0.6, 0.4, 0.4, 0.93}, Case{true, 0.9, 0.78, 0.45, 0.2}}) {
        SCOPED_TRACE(c.dark ? "dark" : "light");
        const ChipColors colors = *itemTypeHueColors(QStringLiteral("simple"), c.dark);
        // Qt gives the hue as a share of a full turn, so it is multiplied by 360 to be compared in
        // degrees. Half a degree is allowed, as colours are stored in steps.
        EXPECT_NEAR(colors.foreground.hslHueF() * 360, 333.42, 0.5);
        EXPECT_NEAR(colors.foreground.hslSaturationF(), c.saturation, 0.01);
        EXPECT_NEAR(colors.foreground.lightnessF(), c.lightness, 0.01);
        EXPECT_NEAR(colors.background.hslHueF() * 360, 333.42, 0.5);
        EXPECT_NEAR(colors.background.hslSaturationF(), c.groundSat, 0.01);
        EXPECT_NEAR(colors.background.lightnessF(), c.groundLight, 0.01);
        // Both colours are opaque, so the chip looks the same on a selected row as on a plain one.
        EXPECT_EQ(colors.foreground.alpha(), 255);
        EXPECT_EQ(colors.background.alpha(), 255);
    }
}

// Cards painted in both languages: the compact card's "View Details" in the
// primary ink at its reading end, the wide card's item chips from its
// reading start; the loading list shows card placeholders of its form.
TEST_F(OrdersScreensTest, TheCardsDrawTheirChipsFromTheReadingStartAndTheCompactOneEndsInViewDetails)
{
    OrderRef order = orderAt(1042, "pending", "Home Delivery");
    for (const bool rtl : {false, true}) {
        SCOPED_TRACE(rtl ? "Arabic" : "English");
        LocaleScope::install(&window, QLocale(rtl ? QLocale::Arabic : QLocale::English));
        window.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        test::drainEvents();
        const ColorScheme scheme = colorScheme(&window);
        for (const bool compact : {false, true}) {
            SCOPED_TRACE(compact ? "compact" : "wide");
            // The two forms have different heights, and the bands of pixels searched below are
            // measured from the height in use.
            const int height = compact ? OrdersListPane::kCompactCardHeight : OrdersListPane::kCardHeight;
            QImage card(420, height, QImage::Format_ARGB32);
            card.fill(Qt::white);
            // The card is painted straight into an image, with the option filled in as a list view
            // would do it. No list is needed to look at its pixels.
            QPainter painter(&card);
            QStyleOptionViewItem option;
            option.rect = card.rect();
            option.font = textTheme(&window).bodyMedium().font();
            // The present is set to one minute after the order was made, so the texts do not
            // depend on the day on which the test runs.
            paintOrderCard(painter, &window, option, *order,
                           {.compact = compact, .height = height, .now = order->createdAt.addSecs(60), .created = "Today"});
            painter.end();
            // The lower band (the chip row), split into the reading start's
            // and end's thirds.
            const auto primaryIn = [&](int fromX, int toX) {
                // The top 60 rows are left out, because the upper part of the card may use the
                // primary colour too.
                int hits = 0;
                for (int y = 60; y < height - 10; ++y) {
                    for (int x = fromX; x < toX; ++x) {
                        // An exact match of the colour. The smoothed edges of letters are not
                        // counted, so a hit is solid ink.
                        hits += card.pixelColor(x, y).name() == scheme.primary.name();
                    }
                }
                return hits;
            };
            // Counts whatever differs from the white ground, so it finds chips of all tones, where
            // the function above looks for one colour.
            const auto inkIn = [&](int fromX, int toX) {
                int hits = 0;
                for (int y = 60; y < height - 10; ++y) {
                    for (int x = fromX; x < toX; ++x) {
                        hits += card.pixelColor(x, y) != QColor(Qt::white);
                    }
                }
                return hits;
            };
            // With a width of 420 a third is 140: the start runs from 20 to 140 in English and
            // from 280 to 400 in Arabic, and the end is the other of the two. The outer 20 pixels
            // are left to the card's border.
            const int third = card.width() / 3;
            const auto [startFrom, startTo] = rtl ? std::pair(2 * third, card.width() - 20) : std::pair(20, third);
            const auto [endFrom, endTo] = rtl ? std::pair(20, third) : std::pair(2 * third, card.width() - 20);
            EXPECT_GT(inkIn(startFrom, startTo), 50) << "no chips at the reading start";
            if (compact) {
                EXPECT_GT(primaryIn(endFrom, endTo), 10) << "no \"View Details\" at the reading end";
                // The primary ink must be missing at the start, which shows that the words have
                // moved to the other side and are not drawn on both.
                EXPECT_EQ(primaryIn(startFrom, startTo), 0);
            }
        }
    }

    // A narrow card's chips wrap onto a second line and the card grows for
    // it; no chip is cut off.
    {
        LocaleScope::install(&window, QLocale(QLocale::English));
        window.setLayoutDirection(Qt::LeftToRight);
        test::drainEvents();
        const QFont font = textTheme(&window).bodyMedium().font();
        // With room to spare the height is the standard one, so the growth at a width of 300 can
        // be put down to the wrapping.
        EXPECT_EQ(orderCardHeight(&window, *order, false, font, 1000), OrdersListPane::kCardHeight);
        const int height = orderCardHeight(&window, *order, false, font, 300);
        ASSERT_GT(height, OrdersListPane::kCardHeight) << "a narrow card's chips do not wrap";
        QImage card(300, height, QImage::Format_ARGB32);
        card.fill(Qt::white);
        QPainter painter(&card);
        QStyleOptionViewItem option;
        option.rect = card.rect();
        option.font = font;
        paintOrderCard(painter, &window, option, *order,
                       {.height = height, .now = order->createdAt.addSecs(60), .created = "Today"});
        painter.end();
        int ink = 0;
        // A band 20 pixels high near the bottom of the grown card, where the second line of chips
        // lies. Without ink there the card would have grown for nothing.
        for (int y = height - 40; y < height - 20; ++y) {
            for (int x = 16; x < 120; ++x) {
                ink += card.pixelColor(x, y) != QColor(Qt::white);
            }
        }
        EXPECT_GT(ink, 50) << "no chip on the card's second chip line";
    }

    for (const bool compact : {false, true}) {
        SCOPED_TRACE(compact ? "compact" : "wide");
        auto* pane = show(new OrdersListPane({.view = view(), .compact = compact}));
        // Nothing has been asked for yet when the first pane is shown, so the list shows its
        // placeholders.
        ASSERT_EQ(pane->list()->showing(), AppPagedList::Showing::skeleton);
        const QList<OrderCardSkeleton*> placeholders = pane->findChildren<OrderCardSkeleton*>();
        ASSERT_FALSE(placeholders.isEmpty()) << "the loading list shows no card placeholders";
        for (OrderCardSkeleton* each : placeholders) {
            // The placeholders have to match the form that follows, or the list would jump when
            // the orders arrive.
            EXPECT_EQ(each->isCompact(), compact);
        }
        if (compact) {
            // Loaded, the compact list opens on its first order.
            bloc().add(test::tabLoad());
            ASSERT_TRUE(waitUntil([&] { return pane->list()->showing() == AppPagedList::Showing::rows; }));
            AppPagedListModel* model = pane->list()->listView()->pagedModel();
            ASSERT_GT(model->rows(), 1);
            EXPECT_TRUE(std::any_cast<const OrdersListRow&>(model->row(0)).order) << "the compact list opens on a divider";
        }
        // The pane goes before the next one is made, so the search for placeholders finds those of
        // one form.
        delete pane;
    }

    // Loaded while narrow, then widened: the rows are laid out for the new
    // width, their chips on one line again.
    {
        auto* pane = show(new OrdersListPane({.view = view()}), 360);
        bloc().add(test::tabLoad());
        ASSERT_TRUE(waitUntil([&] { return pane->list()->showing() == AppPagedList::Showing::rows; }));
        test::drainEvents();
        AppPagedListView* list = pane->list()->listView();
        // The row of the first order is asked for, as the wide list may begin with a divider.
        const QModelIndex first = list->pagedModel()->index(pane->rowOf(*state().scope().currentList().itemsOrEmpty().front()));
        // A row is the card and 12 pixels more. Anything above that means that the chips took a
        // second line.
        EXPECT_GT(list->visualRect(first).height(), OrdersListPane::kCardHeight + 12) << "a narrow card did not grow";
        window.resize(1400, 900);
        pane->setGeometry(0, 0, 1400, 900);
        test::drainEvents();
        // The rows were measured at the narrow width. Widening has to drop those heights, and the
        // very same row must come down to the standard one.
        EXPECT_EQ(list->visualRect(first).height(), OrdersListPane::kCardHeight + 12) << "the widened list kept its narrow rows";
        delete pane;
    }
}

// Opening an order in the table narrows its grid to the dataset's compact
// columns; closing it brings back exactly the columns it hid.
TEST_F(OrdersScreensTest, TheTablesDetailNarrowsTheGridToItsCompactColumnsAndClosingBringsThemBack)
{
    auto* table = show(new OrdersTableView(view()));
    bloc().add(test::tabLoad());
    ASSERT_TRUE(waitUntil([&] { return tabOf(state().all, "all").isLoaded(); }));
    test::drainEvents();
    // A set, because the question is which columns are visible and not in what order they stand.
    const auto visible = [&] {
        QSet<QString> fields;
        for (const AppGridColumn& column : table->grid()->visibleColumns()) {
            fields.insert(column.field);
        }
        return fields;
    };
    const QSet<QString> all = visible();
    // Both columns have to be there at the start. They are the kind that can be hidden, and the
    // test would show nothing if they were missing from the beginning.
    ASSERT_TRUE(all.contains(QStringLiteral("payment")) && all.contains(QStringLiteral("date")));
    table->grid()->hideColumn(QStringLiteral("driver"), true); // staff's own choice stays
    test::drainEvents();
    table->selectRow(0);
    ASSERT_TRUE(waitUntil([&] { return table->frame()->isDetailOpen(); }));
    // The frame's slide runs on the virtual clock, so a second is enough to bring it to its end
    // before the columns are read.
    clock.advance(std::chrono::seconds(1));
    test::drainEvents();
    EXPECT_EQ(visible(), compactOrderColumns(OrderDataset::all)) << "the open detail leaves the grid at full width";
    bloc().add(OrdersEvents::ClearSelection{});
    ASSERT_TRUE(waitUntil([&] { return !table->frame()->isDetailOpen(); }));
    clock.advance(std::chrono::seconds(1));
    test::drainEvents();
    // The columns of the beginning without the one that staff had hidden. Bringing back everything
    // would undo their choice.
    QSet<QString> back = all;
    back.remove(QStringLiteral("driver"));
    EXPECT_EQ(visible(), back);
}

// The chips say in one line what the order is about, and a blank value must not leave an empty
// chip behind. For a sub-order the payment comes from its parent and the place from its
// destination.
TEST(OrdersScreensRules, TheDetailsMetaChipsShowStatusPaymentShippingAndPlaceAndLeaveOutWhatIsBlank)
{
    const auto place = [](const char* en, const char* ar) {
        OrderLocationEntity location;
        location.name = {QString::fromUtf8(en), QString::fromUtf8(ar)};
        return location;
    };
    const auto mainOrder = [&](const char* payment, const char* shipping, OrderLocationEntity pickup) {
        OrderRef made = orderAt(42, "processing", shipping);
        // The order was created as a changeable object and is merely handed out as constant, so
        // taking the const away to edit it is allowed here.
        auto& main = std::get<MainOrderDetails>(std::const_pointer_cast<OrderEntity>(made)->details);
        main.paymentMethod = QString::fromLatin1(payment);
        main.pickupLocation = std::move(pickup);
        return made;
    };
    // Three states of the parent's payment: none at all means no parent, a blank text means a
    // parent that does not say, and a name gives the chip.
    const auto subOrder = [&](std::optional<const char*> parentPayment, OrderLocationEntity destination) {
        OrderRef made = orderAt(43, "processing", nullptr, OrderType::subOrder);
        SubOrderDetails sub;
        sub.destination = std::move(destination);
        if (parentPayment) {
            ParentOrderSummary parent;
            parent.id = 7;
            parent.paymentMethod = QString::fromLatin1(*parentPayment);
            sub.parentSummary = parent;
        }
        std::const_pointer_cast<OrderEntity>(made)->details = sub;
        return made;
    };
    struct Case {
        const char* name;
        OrderRef order;
        bool arabic;
        QStringList glyphs; // status (none), then what follows
        QString place;      // the last chip's text, empty: no place chip
    };
    // The status chip has no glyph and stands first, so each list begins with an empty text. The
    // row with blank payment, shipping and place is left with that chip alone.
    const std::vector<Case> cases{
        {"main, card, delivered", mainOrder("visa", "Home Delivery", place("Olaya", "العليا")), false,
         {"", "creditCard", "truck", "pin"}, "Olaya"},
        {"main in Arabic", mainOrder("cash", "Home Delivery", place("Olaya", "العليا")), true,
         {"", "banknote", "truck", "pin"}, QString::fromUtf8("العليا")},
        {"no Arabic name: the English one", mainOrder("cash", "Home Delivery", place("Olaya", "")), true,
         {"", "banknote", "truck", "pin"}, "Olaya"},
        {"blank shipping and payment, no place", mainOrder("  ", "  ", place("", "")), false, {""}, ""},
        {"sub-order: the parent's payment, its destination", subOrder("cash", place("Malqa", "الملقا")), false,
         {"", "banknote", "pin"}, "Malqa"},
        {"sub-order whose parent's payment is blank", subOrder(" ", place("Malqa", "الملقا")), false, {"", "pin"}, "Malqa"},
        {"sub-order without a parent", subOrder(std::nullopt, place("", "")), false, {""}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<OrderCardChip> chips = orderDetailMetaChips(*c.order, c.arabic);
        // The glyphs stand for the kinds of chip, so comparing them checks which chips there are
        // and in what sequence, apart from their words.
        QStringList glyphs;
        for (const OrderCardChip& chip : chips) {
            glyphs << chip.glyph;
            EXPECT_FALSE(chip.text.trimmed().isEmpty());
        }
        EXPECT_EQ(glyphs, c.glyphs);
        ASSERT_FALSE(chips.empty());
        EXPECT_EQ(chips.front().text, QStringLiteral("processing")); // no localised status: the wire one
        EXPECT_EQ(chips.front().tone, toneOf(chipToneForStatus(QStringLiteral("processing"))));
        // A case without a place has no such chip, and its last chip is another one, which is not
        // to be compared here.
        if (!c.place.isEmpty()) {
            EXPECT_EQ(chips.back().text, c.place);
            EXPECT_EQ(chips.back().tone, OrderTone::outline);
        }
    }
}

// Looks at the places of the real widgets, where the test before this one looked at the list they
// are made from.
TEST_F(OrdersScreensTest, TheDetailsMetaChipsRunFromTheReadingStartInBothLanguages)
{
    OrderRef order = orderAt(51, "processing", "Home Delivery");
    {
        // Edited in place, as the order was just made here and nothing else holds it yet.
        auto& main = std::get<MainOrderDetails>(std::const_pointer_cast<OrderEntity>(order)->details);
        main.paymentMethod = QStringLiteral("cash");
        main.pickupLocation.name = {QStringLiteral("Olaya"), QStringLiteral("العليا")};
    }
    for (const QLocale::Language language : {QLocale::English, QLocale::Arabic}) {
        SCOPED_TRACE(QLocale::languageToString(language).toStdString());
        LocaleScope::install(&window, QLocale(language));
        delete content;
        auto* detail = show(new OrderDetailView(view(), false));
        detail->setOrder(order);
        test::drainEvents();
        const bool rtl = language == QLocale::Arabic;
        ASSERT_EQ(detail->isRightToLeft(), rtl);

        // Four chips, the status first at the reading start.
        auto* row = detail->findChild<QWidget*>(QStringLiteral("orderDetailMetaChips"));
        // The row is found by name, and the chips are then searched for inside it, so chips
        // elsewhere in the detail do not count.
        ASSERT_TRUE(row);
        QList<AppStatusChip*> chips = row->findChildren<AppStatusChip*>(QStringLiteral("orderMetaChip"));
        ASSERT_EQ(chips.size(), 4);
        // The status and the place are the two ends of the line. Checking both fixes the sequence
        // before the positions are compared.
        EXPECT_EQ(chips.front()->label(), QStringLiteral("processing"));
        EXPECT_EQ(chips.back()->label(), rtl ? QStringLiteral("العليا") : QStringLiteral("Olaya"));
        for (int i = 1; i < chips.size(); ++i) {
            const QRect before = chips[i - 1]->geometry();
            const QRect after = chips[i]->geometry();
            // Chips may wrap onto another line, and two that stand on different lines say nothing
            // about the direction. Just neighbours at the same height are compared.
            if (after.top() == before.top()) {
                EXPECT_TRUE(rtl ? after.right() < before.left() : after.left() > before.right()) << i;
            }
        }
        // Measured from the row's start edge, on the right in Arabic. The neighbours alone could
        // be in order and still hang at the wrong end.
        const QRect first = chips.front()->geometry();
        EXPECT_LE(rtl ? row->width() - 1 - first.right() : first.left(), 2) << "the first chip is not at the reading start";
    }
}

} // namespace zarvo
