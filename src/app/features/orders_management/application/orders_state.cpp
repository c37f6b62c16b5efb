/*
 * Answers what the screens ask of the orders state: the page to show, the selected order, the
 * number on the dataset toggle, and whether an operation belongs to a given action and order.
 * Lookups by tab key walk small vectors that keep insertion order. currentList chooses between
 * query list and tab list, and selectedOrder starts from its answer. The toggle number comes from
 * the pagination metadata of the "all" lists, not from the tab counts. The rest turns states and
 * events into short text.
 */
#include "features/orders_management/application/orders_state.h"

#include "features/orders_management/application/orders_events.h"

namespace zarvo {

QString orderDatasetName(OrderDataset dataset)
{
    // `all` leaves the switch and shares the final return, which also covers a value outside the
    // enum.
    switch (dataset) {
    case OrderDataset::orders:
        return QStringLiteral("orders");
    case OrderDataset::subOrders:
        return QStringLiteral("subOrders");
    case OrderDataset::all:
        break;
    }
    return QStringLiteral("all");
}

QString orderViewName(OrderView view)
{
    switch (view) {
    case OrderView::table:
        return QStringLiteral("table");
    case OrderView::kitchen:
        return QStringLiteral("kitchen");
    case OrderView::cards:
        break;
    }
    return QStringLiteral("cards");
}

// Null means the tab was never stored, which differs from a stored page that is still idle. The
// pointer leads into the vector, so it must not be kept across a set() that adds a tab.
const OrderPage* TabLists::find(const QString& key) const
{
    for (const auto& [tab, list] : m_entries) {
        if (tab == key) {
            return &list;
        }
    }
    return nullptr;
}

// An existing key is overwritten in place, so tabs keep their order and a key appears once. Only a
// new key makes the vector grow.
void TabLists::set(const QString& key, OrderPage list)
{
    for (auto& [tab, current] : m_entries) {
        if (tab == key) {
            current = std::move(list);
            return;
        }
    }
    m_entries.emplace_back(key, std::move(list));
}

// A missing key reads as 0, the same as a real count of zero.
qint64 countOf(const TabCounts& counts, const QString& key)
{
    for (const auto& [tab, count] : counts) {
        if (tab == key) {
            return count;
        }
    }
    return 0;
}

// Empty when idle, but also when the flow was started without an action key, so emptiness alone
// does not prove idleness.
std::optional<QString> OperationFlow::action() const
{
    return std::visit(
        [](const auto& state) -> std::optional<QString> {
            // Idle has no such member. The compile-time branch keeps the other return from being
            // instantiated for it; a plain `if` would not compile.
            if constexpr (std::is_same_v<std::decay_t<decltype(state)>, Idle>) {
                return std::nullopt;
            } else {
                return state.action;
            }
        },
        m_state);
}

std::optional<qint64> OperationFlow::orderId() const
{
    return std::visit(
        [](const auto& state) -> std::optional<qint64> {
            if constexpr (std::is_same_v<std::decay_t<decltype(state)>, Idle>) {
                return std::nullopt;
            } else {
                return state.orderId;
            }
        },
        m_state);
}

std::optional<OrderType> OperationFlow::orderType() const
{
    return std::visit(
        [](const auto& state) -> std::optional<OrderType> {
            if constexpr (std::is_same_v<std::decay_t<decltype(state)>, Idle>) {
                return std::nullopt;
            } else {
                return state.orderType;
            }
        },
        m_state);
}

// An absent value never equals a given one. A flow started with an action and order 7 but no type
// therefore matches neither main order 7 nor sub-order 7. `this->` is needed because the
// parameters hide the methods of the same name.
bool OperationFlow::isFor(const QString& action, OrderType type, qint64 orderId) const
{
    return !isIdle() && this->action() == action && this->orderId() == orderId && orderType() == type;
}

bool OperationFlow::isBusyWith(const QString& action, OrderType type, qint64 orderId) const
{
    return isLoading() && isFor(action, type, orderId);
}

bool OperationFlow::endedFor(const QString& action, OrderType type, qint64 orderId) const
{
    // Failure counts as ended too; a caller that needs the outcome must still look at asLoaded or
    // asFailed.
    return (asLoaded() || asFailed()) && isFor(action, type, orderId);
}

QString OperationFlow::toString() const
{
    const auto opt = [](const std::optional<QString>& text) { return text ? *text : QStringLiteral("null"); };
    const auto id = [](const std::optional<qint64>& value) {
        return value ? QString::number(*value) : QStringLiteral("null");
    };
    if (const auto* loading = std::get_if<Loading>(&m_state)) {
        return QStringLiteral("OperationFlow.loading(action: %1, orderId: %2)").arg(opt(loading->action), id(loading->orderId));
    }
    if (const auto* loaded = asLoaded()) {
        // One arg call with several strings substitutes in a single pass, so a "%2" inside the
        // message text is not taken for a marker.
        return QStringLiteral("OperationFlow.loaded(message: %1, updatedOrder: %2, action: %3, orderId: %4)")
            .arg(loaded->message.toString(),
                 loaded->updatedOrder ? loaded->updatedOrder->toString() : QStringLiteral("null"), opt(loaded->action),
                 id(loaded->orderId));
    }
    if (const auto* failed = asFailed()) {
        // Only the failure is printed; its action and order id do not appear in this text.
        return QStringLiteral("OperationFlow.failure(failure: %1)").arg(failed->failure.toString());
    }
    return QStringLiteral("OperationFlow.idle()");
}

// While a search or filter is active the tab lists are hidden, even if the query list is not
// loaded. A tab not opened yet yields an idle page without being stored.
OrderPage DatasetScope::currentList() const
{
    if (isQuerying()) {
        return queryList;
    }
    const OrderPage* list = tabLists.find(activeTab);
    return list ? *list : OrderPage::idle();
}

OrderRef DatasetScope::selectedOrder() const
{
    if (!selectedOrderId) {
        return nullptr;
    }
    const auto find = [&](const OrderPage& list) -> OrderRef {
        if (const auto* loaded = list.asLoaded()) {
            for (const OrderRef& order : *loaded->items) {
                // Without a selected type the id alone decides, so the first order with that id is
                // returned, main or sub.
                if (order->id == *selectedOrderId && (!selectedOrderType || order->type == *selectedOrderType)) {
                    return order;
                }
            }
        }
        return nullptr;
    };
    if (OrderRef found = find(currentList())) {
        return found;
    }
    // The selection may lie outside the page on screen, for instance after a tab switch, so the
    // stored tabs are searched as well.
    for (const auto& [tab, list] : tabLists.entries()) {
        if (OrderRef found = find(list)) {
            return found;
        }
    }
    return nullptr;
}

// The active tab is not part of the key, so two tabs under the same query share it. Searching
// "tea" without filters gives "q:tea:{}".
QString DatasetScope::queryKey() const
{
    if (!isQuerying()) {
        return QStringLiteral("base");
    }
    return QStringLiteral("q:") + search + u':' + QString::fromStdString(filterValues.dump());
}

// Each total comes from the set's own "all" list, else from the combined one. If orders reports
// 40, sub-orders has no list yet and the combined list reports 12 sub-orders, the answers are 40,
// 12 and, for `all`, 52.
qint64 OrdersState::dataSetCount(OrderDataset dataset) const
{
    const auto totals = [](const DatasetScope& scope) -> const OrderPaginationEntity* {
        const OrderPage* list = scope.tabLists.find(QStringLiteral("all"));
        // The cast gives null for absent or different metadata, which pick treats like a list that
        // does not exist.
        return list ? dynamic_cast<const OrderPaginationEntity*>(list->meta().get()) : nullptr;
    };
    const OrderPaginationEntity* ownOrders = totals(orders);
    const OrderPaginationEntity* ownSubs = totals(subOrders);
    const OrderPaginationEntity* ofAll = totals(all);
    const auto pick = [](const OrderPaginationEntity* first, const OrderPaginationEntity* second,
                         std::optional<qint64> OrderPaginationEntity::*side) -> std::optional<qint64> {
        // Tests whether a total is present, not its value, so a known 0 is used and does not fall
        // through to the second source.
        if (first && first->*side) {
            return first->*side;
        }
        if (second && second->*side) {
            return second->*side;
        }
        return std::nullopt;
    };
    const auto ordersTotal = pick(ownOrders, ofAll, &OrderPaginationEntity::ordersTotal);
    const auto subsTotal = pick(ownSubs, ofAll, &OrderPaginationEntity::subOrdersTotal);
    switch (dataset) {
    case OrderDataset::orders:
        // An unknown total shows as 0.
        return ordersTotal.value_or(0);
    case OrderDataset::subOrders:
        return subsTotal.value_or(0);
    case OrderDataset::all:
        break;
    }
    return ordersTotal.value_or(0) + subsTotal.value_or(0);
}

QString OrdersState::toString() const
{
    // Counts entries, not distinct orders: one listed under "all" and under its status tab adds 2.
    // The query list is left out.
    const auto listed = [](const DatasetScope& scope) {
        qsizetype count = 0;
        for (const auto& [tab, list] : scope.tabLists.entries()) {
            count += list.asLoaded() ? qsizetype(list.asLoaded()->items->size()) : 0;
        }
        return count;
    };
    // Each arg call fills the lowest markers still open, so the calls must follow the marker
    // order. The three list sizes are all, orders, sub-orders, and configStatus prints as its enum
    // number, 2 for loaded.
    return QStringLiteral("OrdersState(activeDataset: %1, tab: %2, listed: %3/%4/%5, action: %6, detail: %7, "
                          "configStatus: %8)")
        .arg(orderDatasetName(activeDataset), scope().activeTab)
        .arg(listed(all))
        .arg(listed(orders))
        .arg(listed(subOrders))
        .arg(scope().action.toString(),
             detail.order ? QStringLiteral("#%1").arg(detail.order->id) : QStringLiteral("none"))
        .arg(int(configStatus));
}

namespace {
QString optionalText(const std::optional<QString>& text)
{
    return text ? *text : QStringLiteral("null");
}
QString optionalDataset(const std::optional<OrderDataset>& dataset)
{
    return dataset ? orderDatasetName(*dataset) : QStringLiteral("null");
}
QString optionalInt(const std::optional<int>& value)
{
    return value ? QString::number(*value) : QStringLiteral("null");
}
} // namespace

// Absent values print as "null", so an event that names no tab can be told from one with an empty
// tab name.
QString OrdersEvents::LoadTab::toString() const
{
    return QStringLiteral("OrdersEvent.loadTab(dataset: %1, tab: %2, refresh: %3, ignoreQuery: %4, perPage: %5)")
        .arg(optionalDataset(dataset), optionalText(tab), refresh ? QStringLiteral("true") : QStringLiteral("false"),
             ignoreQuery ? QStringLiteral("true") : QStringLiteral("false"), optionalInt(perPage));
}

QString OrdersEvents::LoadMore::toString() const
{
    return QStringLiteral("OrdersEvent.loadMore(dataset: %1, tab: %2, ignoreQuery: %3, perPage: %4)")
        .arg(optionalDataset(dataset), optionalText(tab), ignoreQuery ? QStringLiteral("true") : QStringLiteral("false"),
             optionalInt(perPage));
}

} // namespace zarvo
