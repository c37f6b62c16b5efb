// Folding a changed order into the orders holder's lists: moves between tabs
// with their totals, deletions, the query list, counts, the detail, and the
// two orderings that must not bring an old copy back.

#include "features/orders_management/application/orders_reducer.h"
#include "features/orders_management/domain/entities/order_params.h"
#include "features/orders_management/domain/entities/order_tabs.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace orders_reducer;

// The details variant must match the type, so it is chosen here. updatedSecs acts as the copy's
// version: the reducer compares these times, and tests use small numbers such as 100 and 200 to
// say which copy is newer.
OrderRef orderOf(qint64 id, const char* status, qint64 updatedSecs = 100, OrderType type = OrderType::order)
{
    auto order = std::make_shared<OrderEntity>();
    order->id = id;
    order->type = type;
    order->status = QString::fromLatin1(status);
    order->updatedAt = QDateTime::fromSecsSinceEpoch(updatedSecs, QTimeZone::utc());
    order->details = type == OrderType::order ? OrderDetails(MainOrderDetails{}) : OrderDetails(SubOrderDetails{});
    return order;
}

// ordersTotal is independent of the number of items, as in a paged list where two rows are loaded
// out of five.
OrderPage pageOf(std::vector<OrderRef> items, std::optional<qint64> ordersTotal)
{
    auto meta = std::make_shared<OrderPaginationEntity>();
    meta->ordersTotal = ordersTotal;
    return OrderPage::loaded(std::move(items), meta);
}

// Takes a pointer because find() returns null for a tab that was not loaded. The list must exist:
// check for null before calling this on a tab that may be missing.
std::vector<qint64> idsOf(const OrderPage* list)
{
    std::vector<qint64> ids;
    for (const OrderRef& item : list->itemsOrEmpty()) {
        ids.push_back(item->id);
    }
    return ids;
}

// Searches the loaded tabs of one set. The query list and the open detail are not looked at.
bool listed(const DatasetScope& scope, qint64 id)
{
    for (const auto& [tab, list] : scope.tabLists.entries()) {
        for (const OrderRef& item : list.itemsOrEmpty()) {
            if (item->id == id) {
                return true;
            }
        }
    }
    return false;
}

// The page holds its metadata through a base type. The reference cast throws std::bad_cast if the
// metadata is of another kind, and the list and its metadata must both be non-null.
std::optional<qint64> totalOf(const OrderPage* list)
{
    return dynamic_cast<const OrderPaginationEntity&>(*list->meta()).ordersTotal;
}

// Orders 1 (pending), 2 (pending), 3 (processing) loaded in tabs pending,
// processing and all with totals 5, 2 and 9, in the orders and all sets.
OrdersState loadedState(bool withProcessing = true)
{
    DatasetScope scope;
    scope.tabLists.set(QStringLiteral("pending"), pageOf({orderOf(1, "pending"), orderOf(2, "pending")}, 5));
    if (withProcessing) {
        scope.tabLists.set(QStringLiteral("processing"), pageOf({orderOf(3, "processing")}, 2));
    }
    // Order 3 stays in "all" even when the processing tab is left out, so a tab that is not loaded
    // does not mean its orders are absent elsewhere.
    scope.tabLists.set(QStringLiteral("all"),
                       pageOf({orderOf(3, "processing"), orderOf(2, "pending"), orderOf(1, "pending")}, 9));
    OrdersState state;
    state.orders = scope;
    state.all = scope;
    return state;
}

TEST(OrdersReducer, AMoveBetweenTabsMovesTheTotals)
{
    const OrdersState state = loadedState();
    // Order 1 leaves pending (5 to 4) and tops processing (2 to 3). In "all" it moves from last to
    // first while the total stays 9, because the order was already counted there.
    const OrdersState next =
        applyOrderChange(state, QStringLiteral("pending"), orderOf(1, "processing", 200), std::nullopt,
                         QStringLiteral("flutter-order-updated"));
    for (const DatasetScope* scope : {&next.orders, &next.all}) {
        EXPECT_EQ(idsOf(scope->tabLists.find(QStringLiteral("pending"))), (std::vector<qint64>{2}));
        EXPECT_EQ(totalOf(scope->tabLists.find(QStringLiteral("pending"))), 4);
        EXPECT_EQ(idsOf(scope->tabLists.find(QStringLiteral("processing"))), (std::vector<qint64>{1, 3}));
        EXPECT_EQ(totalOf(scope->tabLists.find(QStringLiteral("processing"))), 3);
        EXPECT_EQ(idsOf(scope->tabLists.find(QStringLiteral("all"))), (std::vector<qint64>{1, 3, 2}));
        EXPECT_EQ(totalOf(scope->tabLists.find(QStringLiteral("all"))), 9);
    }
    // The sub-orders set is not touched, and lists nobody changed are the same objects.
    EXPECT_EQ(next.subOrders, state.subOrders);

    // An unopened tab is not created.
    const OrdersState unopened = applyOrderChange(loadedState(false), QStringLiteral("pending"),
                                                  orderOf(1, "processing", 200), std::nullopt,
                                                  QStringLiteral("flutter-order-updated"));
    // The missing tab stays null rather than becoming a one-row list, which would look loaded
    // while lacking its other orders. The tab the order left still drops to 4.
    EXPECT_EQ(unopened.orders.tabLists.find(QStringLiteral("processing")), nullptr);
    EXPECT_EQ(totalOf(unopened.orders.tabLists.find(QStringLiteral("pending"))), 4);

    // A new order tops its tab and "all", each total +1.
    const OrdersState arrival = applyOrderChange(state, QString(), orderOf(10, "placed", 300), std::nullopt,
                                                 QStringLiteral("flutter-order-created"));
    // The status "placed" belongs to the pending tab, so the order lands there although no tab
    // bears its status name.
    EXPECT_EQ(idsOf(arrival.orders.tabLists.find(QStringLiteral("pending"))), (std::vector<qint64>{10, 1, 2}));
    EXPECT_EQ(totalOf(arrival.orders.tabLists.find(QStringLiteral("pending"))), 6);
    EXPECT_EQ(totalOf(arrival.all.tabLists.find(QStringLiteral("all"))), 10);
}

TEST(OrdersReducer, DeletionsAndSelection)
{
    OrdersState state = loadedState();
    state.all.selectedOrderId = 3;
    state.all.selectedOrderType = OrderType::order;
    // There is no order to fold in, so the last argument says which one to remove. The total of
    // "all" goes from 9 to 8 and processing from 2 to 1, and the selection is cleared because it
    // pointed at the removed order.
    const OrdersState next =
        applyOrderChange(state, QString(), nullptr, std::nullopt, QStringLiteral("flutter-order-deleted"), qint64(3));
    EXPECT_EQ(idsOf(next.orders.tabLists.find(QStringLiteral("all"))), (std::vector<qint64>{2, 1}));
    EXPECT_EQ(totalOf(next.orders.tabLists.find(QStringLiteral("all"))), 8);
    // Without an old status the order still leaves the status tab that lists it.
    EXPECT_EQ(idsOf(next.orders.tabLists.find(QStringLiteral("processing"))), (std::vector<qint64>{}));
    EXPECT_EQ(totalOf(next.orders.tabLists.find(QStringLiteral("processing"))), 1);
    EXPECT_EQ(idsOf(next.all.tabLists.find(QStringLiteral("processing"))), (std::vector<qint64>{}));
    EXPECT_FALSE(next.all.selectedOrderId);

    // A sub-order deletion with a main order's id removes nothing.
    const OrdersState sub = applyOrderChange(state, QString(), nullptr, std::nullopt,
                                             QStringLiteral("flutter-suborder-deleted"), qint64(3));
    // Main orders and sub-orders can share an id, so an order is identified by type and id
    // together. Matching on the id alone would remove main order 3 here.
    EXPECT_EQ(idsOf(sub.all.tabLists.find(QStringLiteral("all"))), (std::vector<qint64>{3, 2, 1}));
    EXPECT_EQ(sub.all.selectedOrderId, 3);
}

TEST(OrdersReducer, AChangedOrderLeavesTheTabThatListsItWhateverOldStatusTheFrameNames)
{
    // Order 1 is listed as pending; the frame (one was missed) names "processing" as its old status.
    struct Case {
        const char* oldStatus;
        const char* status;
        std::vector<qint64> pending;
        std::optional<qint64> pendingTotal;
        std::vector<qint64> processing;
    };
    // First row: the order leaves pending (5 to 4) although the frame names processing, and
    // processing keeps its own order 3. Second row: an empty old status still gives a full move.
    // Third row: the order ends in the tab it started from, so removal and insertion cancel out
    // and the total stays 5.
    const Case cases[] = {
        {"processing", "ready_for_pickup", {2}, 4, {3}},
        {"", "processing", {2}, 4, {1, 3}},
        {"processing", "pending", {1, 2}, 5, {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.oldStatus) + " -> " + c.status);
        const OrdersState next = applyOrderChange(loadedState(), QString::fromLatin1(c.oldStatus),
                                                  orderOf(1, c.status, 200), std::nullopt,
                                                  QStringLiteral("flutter-order-updated"));
        for (const DatasetScope* scope : {&next.orders, &next.all}) {
            EXPECT_EQ(idsOf(scope->tabLists.find(QStringLiteral("pending"))), c.pending);
            EXPECT_EQ(totalOf(scope->tabLists.find(QStringLiteral("pending"))), c.pendingTotal);
            EXPECT_EQ(idsOf(scope->tabLists.find(QStringLiteral("processing"))), c.processing);
            // Order 1 starts last in "all", so finding it in front shows that the change moved it
            // up whatever the old status said.
            EXPECT_EQ(idsOf(scope->tabLists.find(QStringLiteral("all"))).front(), 1);
        }
    }
}

TEST(OrdersReducer, QueryListNeverGainsAndLeavesOtherTabs)
{
    OrdersState state = loadedState();
    state.orders.search = QStringLiteral("ZR");
    state.orders.activeTab = QStringLiteral("pending");
    // The query list is kept apart from the tab lists and holds the results for the search and the
    // active tab. Each change below starts from this state, not from the previous result.
    state.orders.queryList = pageOf({orderOf(1, "pending"), orderOf(2, "pending")}, 2);
    const OrdersState moved = applyOrderChange(state, QStringLiteral("pending"), orderOf(1, "processing", 200),
                                               std::nullopt, QStringLiteral("flutter-order-updated"));
    // Processing does not fit the active pending tab, so the order drops out of the results.
    EXPECT_EQ(idsOf(&moved.orders.queryList), (std::vector<qint64>{2}));
    const OrdersState stranger = applyOrderChange(state, QString(), orderOf(77, "pending", 200), std::nullopt,
                                                  QStringLiteral("flutter-order-created"));
    // Order 77 would fit the pending tab, yet it is not added to the results: a status says
    // nothing about whether an order matches the search text.
    EXPECT_EQ(idsOf(&stranger.orders.queryList), (std::vector<qint64>{1, 2}));
    state.orders.activeTab = QStringLiteral("all");
    const OrdersState kept = applyOrderChange(state, QStringLiteral("pending"), orderOf(1, "processing", 200),
                                              std::nullopt, QStringLiteral("flutter-order-updated"));
    // Under "all" any status fits, so the row stays. It is replaced in place by the new copy and
    // keeps its position, unlike in the tab lists, where a changed order moves to the top.
    EXPECT_EQ(idsOf(&kept.orders.queryList), (std::vector<qint64>{1, 2}));
    EXPECT_EQ(kept.orders.queryList.itemsOrEmpty().front()->status, QStringLiteral("processing"));
}

TEST(OrdersReducer, CountsMergeAndDetailFollowsOnlyTheSameOrder)
{
    OrdersState state = loadedState();
    // These counts belong to the sub-orders and have to survive a main order's change, since the
    // combined set adds both.
    state.subOrders.counts = {{QStringLiteral("processing"), 1}, {QStringLiteral("na"), 2}};
    state.detail.order = orderOf(1, "pending", 100, OrderType::subOrder);
    const OrdersState next = applyOrderChange(
        state, QStringLiteral("pending"), orderOf(1, "processing", 200),
        TabCounts{{QStringLiteral("pending"), 3}, {QStringLiteral("processing"), 4}, {QStringLiteral("all"), 10}},
        QStringLiteral("flutter-order-updated"));
    // The combined counts are the frame's plus those of the sub-orders, key by key: processing is
    // 4 + 1 = 5, while "na" comes from the sub-orders alone, and pending and "all" from the frame
    // alone.
    EXPECT_EQ(next.all.counts, (TabCounts{{QStringLiteral("pending"), 3},
                                          {QStringLiteral("processing"), 5},
                                          {QStringLiteral("all"), 10},
                                          {QStringLiteral("na"), 2}}));
    EXPECT_EQ(next.detail.order->type, OrderType::subOrder); // same id, other type: untouched
    EXPECT_EQ(next.detail.order->status, QStringLiteral("pending"));

    // Now the open detail has both the same id and the same type, so it takes the changed copy.
    state.detail.order = orderOf(1, "pending", 100);
    const OrdersState detailed = applyOrderChange(state, QStringLiteral("pending"), orderOf(1, "processing", 200),
                                                  std::nullopt, QStringLiteral("flutter-order-updated"));
    EXPECT_EQ(detailed.detail.order->status, QStringLiteral("processing"));
}

TEST(OrdersReducer, AnOlderCopyNeverRestoresAnOldStatus)
{
    // The operation's answer (updated at 300) landed first; the frame of an
    // earlier change (updated at 200) arrives after it.
    const OrdersState answered = applyOrderChange(loadedState(), QStringLiteral("pending"),
                                                  orderOf(1, "processing", 300), TabCounts{{QStringLiteral("processing"), 3}},
                                                  QStringLiteral("accept"));
    const OrdersState late = applyOrderChange(answered, QStringLiteral("placed"), orderOf(1, "pending", 200),
                                              TabCounts{{QStringLiteral("pending"), 5}},
                                              QStringLiteral("flutter-order-updated"));
    // Comparing the whole state covers more than the rows: the stale frame's count of 5 for
    // pending must be dropped too, along with its claim that the order left "placed".
    EXPECT_EQ(late, answered);

    // A detail fetched before the frame does not overwrite the newer row.
    const DatasetScope patched = patchOrderInScope(answered.orders, orderOf(1, "pending", 250));
    // The same time rule holds when patching a single set: 250 is older than the listed 300, so
    // the scope comes back equal. The copy at 400 below is newer and replaces the row.
    EXPECT_EQ(patched, answered.orders);
    const DatasetScope fresh = patchOrderInScope(answered.orders, orderOf(1, "processing", 400));
    EXPECT_EQ(fresh.tabLists.find(QStringLiteral("processing"))->itemsOrEmpty().front()->updatedAt,
              QDateTime::fromSecsSinceEpoch(400, QTimeZone::utc()));
}

TEST(OrdersReducer, ALateFrameOfADeletedOrderNeverBringsItBackOrMovesTheTotals)
{
    const QString deleted = QStringLiteral("flutter-order-deleted");
    const QString updated = QStringLiteral("flutter-order-updated");
    // Works on a copy because the order is held through a shared pointer, and clearing the time
    // must not alter the order passed in.
    const auto timeless = [](OrderRef order) {
        auto copy = std::make_shared<OrderEntity>(*order);
        copy->updatedAt.reset();
        return OrderRef(copy);
    };
    struct Case {
        const char* name;
        OrderRef deletion;     // the frame's order, none: the id alone
        qint64 id;
        OrderRef late;         // the update frame that follows
        bool comesBack;
    };
    // A late copy is accepted only if it is provably newer than the deletion. An equal time (100
    // against 100) is not newer, and neither is a copy without a time. Order 7 was never listed
    // and its deletion had no time, so there is nothing to compare with and even 500 is refused.
    // Only 400 against 300 brings the order back.
    const Case cases[] = {
        // The id alone: the copy it removed (updated at 100) is the last time known.
        {"an earlier change after an id-only deletion", nullptr, 1, orderOf(1, "pending", 100), false},
        {"an earlier change after a dated deletion", orderOf(1, "deleted", 300), 1, orderOf(1, "pending", 250), false},
        {"a change without a time", orderOf(1, "deleted", 300), 1, timeless(orderOf(1, "pending", 0)), false},
        {"an order never listed, deleted without a time", nullptr, 7, orderOf(7, "pending", 500), false},
        {"a change newer than the deletion", orderOf(1, "deleted", 300), 1, orderOf(1, "pending", 400), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The id is passed in every case, even when the frame carries an order. An order without a
        // time in the deletion relies on the removed row for one.
        const OrdersState gone = applyOrderChange(loadedState(), QString(), c.deletion, std::nullopt, deleted, c.id);
        // Stops the test here if the deletion did not take, since the checks below would otherwise
        // say nothing about a return.
        ASSERT_FALSE(listed(gone.orders, c.id));
        // The counts are sent along so that a refused frame shows whether they leak in by
        // themselves.
        const OrdersState late = applyOrderChange(gone, QStringLiteral("placed"), c.late,
                                                  TabCounts{{QStringLiteral("pending"), 6}}, updated);
        if (!c.comesBack) {
            EXPECT_EQ(late, gone); // neither the lists, their totals nor the counts moved
            continue;
        }
        for (const DatasetScope* scope : {&late.orders, &late.all}) {
            // The returning order restores the pending total: 5 before the deletion, 4 after it, 5
            // again now.
            EXPECT_EQ(idsOf(scope->tabLists.find(QStringLiteral("pending"))), (std::vector<qint64>{1, 2}));
            EXPECT_EQ(totalOf(scope->tabLists.find(QStringLiteral("pending"))), 5);
        }
        // Taken once: a frame of the same change again is only a copy.
        const OrdersState again = applyOrderChange(late, QStringLiteral("placed"), c.late, std::nullopt, updated);
        EXPECT_EQ(totalOf(again.orders.tabLists.find(QStringLiteral("pending"))), 5);
    }
    // Deletions are kept for a bounded number of orders, the latest.
    OrdersState many = loadedState();
    // Deletes ten more orders than are kept, none of them listed. If the bound were 5, ids 100 to
    // 114 would be deleted and the last five kept, ending with 114, which is the 100 + bound + 9
    // checked below.
    for (qint64 id = 100; id < 100 + qint64(DatasetScope::kKeptDeletions) + 10; ++id) {
        many = applyOrderChange(many, QString(), nullptr, std::nullopt, deleted, id);
    }
    EXPECT_EQ(many.orders.deleted.size(), DatasetScope::kKeptDeletions);
    EXPECT_EQ(many.orders.deleted.back().id, 100 + qint64(DatasetScope::kKeptDeletions) + 9);
}

TEST(OrdersTabs, OneStatusToTabFunction)
{
    // Several statuses share a tab, and letter case and separators vary between them.
    // "sub-pending" goes to "na" although its name contains pending, so matching on part of the
    // text would misplace it. A status with no tab of its own, such as "mystery", is returned as
    // its own key.
    const std::vector<std::pair<const char*, const char*>> table = {
        {"pending", "pending"},       {"placed", "pending"},       {"waiting for assignment", "pending"},
        {"processing", "processing"}, {"sub processing", "processing"}, {"ready for pickup", "ready"},
        {"complete", "delivered"},    {"canceled", "canceled"},    {"Partial N/A", "na"},
        {"sub-pending", "na"},        {"Issue", "issue"},          {"holded", "issue"},
        {"pending_payment", "pending_payment"}, {"mystery", "mystery"},
    };
    for (const auto& [status, tab] : table) {
        EXPECT_EQ(orderTabKeyForStatus(QString::fromLatin1(status)), QString::fromLatin1(tab)) << status;
    }
}

} // namespace
} // namespace zarvo
