/*
 * Folds one changed or deleted order, or a new set of tab counts, into a copy of the orders state.
 * applyOrderChange reads the kind of change from its type text and runs mutate twice, on the
 * order's own set and on the combined one, then sums the two sets' counts for the combined set.
 * Inside mutate the stale-change checks come first, against the lists as they were; only then do
 * the query list, the remembered deletions, the selection and, through Mutation, the tab lists and
 * their totals move. patchOrderInScope is the narrower path: it swaps copies in place and touches
 * neither tabs nor totals.
 */
#include "features/orders_management/application/orders_reducer.h"

#include "features/orders_management/domain/entities/order_params.h"
#include "features/orders_management/domain/entities/order_tabs.h"

#include <algorithm>

namespace zarvo {

namespace orders_reducer {

namespace {

const QString kAll = QStringLiteral("all");

// A null entry never matches. The type is compared as well as the id, because a main order and a
// sub-order may share an id.
bool isOrder(const OrderRef& item, OrderType type, qint64 id)
{
    return item && item->type == type && item->id == id;
}

// The page must be loaded, since its metadata is read without a check. Metadata and the
// loading-more flag carry over, so a change of items leaves totals and a running page request as
// they were; totals move only through bump.
OrderPage rebuilt(const OrderPage& old, std::vector<OrderRef> items)
{
    const auto* loaded = old.asLoaded();
    return OrderPage::loaded(std::make_shared<const std::vector<OrderRef>>(std::move(items)), loaded->meta,
                             loaded->isLoadingMore);
}

// The copy of the order the set already holds, if any.
OrderRef heldCopy(const DatasetScope& scope, OrderType type, qint64 id)
{
    const auto search = [&](const OrderPage& list) -> OrderRef {
        if (const auto* loaded = list.asLoaded()) {
            for (const OrderRef& item : *loaded->items) {
                if (isOrder(item, type, id)) {
                    return item;
                }
            }
        }
        return nullptr;
    };
    // Tab lists are searched in the order they were opened, the query list last, and the first
    // copy found stands for the whole set.
    for (const auto& [tab, list] : scope.tabLists.entries()) {
        if (OrderRef found = search(list)) {
            return found;
        }
    }
    return search(scope.queryList);
}

// Edits its own copy of the tab lists, so the scope it came from stays intact. Tabs that are
// missing or not loaded are skipped, and the boolean results tell the caller whether a total has
// to follow.
class Mutation {
public:
    Mutation(TabLists lists, OrderType type) : m_lists(std::move(lists)), m_type(type) {}

    // Puts the order at the front and drops its former entry; true means the list did not have it
    // before. With ids 5, 7, 9, upserting 7 gives 7, 5, 9 and false, so the total stays; upserting
    // 8 gives 8, 5, 7, 9 and true.
    bool upsert(const QString& key, const OrderRef& order)
    {
        const OrderPage* list = m_lists.find(key);
        if (!list || !list->isLoaded()) {
            return false;
        }
        const auto& items = *list->asLoaded()->items;
        std::vector<OrderRef> next;
        next.reserve(items.size() + 1);
        next.push_back(order);
        bool present = false;
        for (const OrderRef& item : items) {
            if (isOrder(item, order->type, order->id)) {
                present = true;
            } else {
                next.push_back(item);
            }
        }
        // `items` belongs to the page that set() replaces here, so it must not be read after this
        // line.
        m_lists.set(key, rebuilt(*list, std::move(next)));
        return !present;
    }

    // Matches on m_type, because a deletion may bring only an id and no order to take the type
    // from.
    bool remove(const QString& key, qint64 id)
    {
        const OrderPage* list = m_lists.find(key);
        if (!list || !list->isLoaded()) {
            return false;
        }
        const auto& items = *list->asLoaded()->items;
        std::vector<OrderRef> kept;
        kept.reserve(items.size());
        for (const OrderRef& item : items) {
            if (!isOrder(item, m_type, id)) {
                kept.push_back(item);
            }
        }
        // Equal sizes mean nothing matched. The page then keeps its shared vector, and false keeps
        // the caller from lowering a total.
        if (kept.size() == items.size()) {
            return false;
        }
        m_lists.set(key, rebuilt(*list, std::move(kept)));
        return true;
    }

    void bump(const QString& key, int delta)
    {
        const OrderPage* list = m_lists.find(key);
        if (!list || !list->isLoaded()) {
            return;
        }
        // The cast gives null both for absent metadata and for metadata of another class; either
        // way there is no total to move.
        const auto* meta = dynamic_cast<const OrderPaginationEntity*>(list->asLoaded()->meta.get());
        if (!meta) {
            return;
        }
        // The metadata object is shared with pages of earlier states, so the new total goes into a
        // copy.
        auto next = std::make_shared<OrderPaginationEntity>(*meta);
        // Only the total of this kind moves: in the combined set a sub-order changes
        // subOrdersTotal and leaves ordersTotal alone. An unknown total stays unknown rather than
        // starting from zero.
        std::optional<qint64>& total = m_type == OrderType::order ? next->ordersTotal : next->subOrdersTotal;
        if (!total) {
            return;
        }
        // Never below zero: 12 with -1 becomes 11, while 0 with -1 stays 0.
        total = std::max<qint64>(0, *total + delta);
        m_lists.set(key, OrderPage::loaded(list->asLoaded()->items, next, list->asLoaded()->isLoadingMore));
    }

    // Removes the id from every loaded list but `keep` and "all", each total -1 where it was listed.
    void removeElsewhere(const QString& keep, qint64 id)
    {
        // Keys are collected first because remove and bump write to the same entries this loop
        // walks.
        std::vector<QString> keys;
        for (const auto& [key, list] : m_lists.entries()) {
            if (key != keep && key != kAll) {
                keys.push_back(key);
            }
        }
        for (const QString& key : keys) {
            if (remove(key, id)) {
                bump(key, -1);
            }
        }
    }

    // Moves the lists out, so this must be the last call on the object.
    TabLists take() { return std::move(m_lists); }

private:
    TabLists m_lists;
    OrderType m_type;
};

// Removes, replaces or drops the order in the search result. Its metadata is kept, so the result's
// totals do not follow the change.
OrderPage applyToQuery(const OrderPage& query, const QString& activeTab, OrderType type, const OrderRef& order,
                       std::optional<qint64> orderId, bool deletion)
{
    const auto* loaded = query.asLoaded();
    if (!loaded) {
        return query;
    }
    const auto& items = *loaded->items;
    if (deletion) {
        // An explicit id wins over the order's own; with neither, there is nothing to delete.
        const std::optional<qint64> id = orderId ? orderId : (order ? std::optional<qint64>(order->id) : std::nullopt);
        if (!id) {
            return query;
        }
        std::vector<OrderRef> kept;
        for (const OrderRef& item : items) {
            if (!isOrder(item, type, *id)) {
                kept.push_back(item);
            }
        }
        return kept.size() == items.size() ? query : rebuilt(query, std::move(kept));
    }
    if (!order) {
        return query;
    }
    const auto at = std::find_if(items.begin(), items.end(),
                                 [&](const OrderRef& item) { return isOrder(item, order->type, order->id); });
    if (at == items.end()) {
        return query; // a search result never gains an order
    }
    // `at` points into the old vector, so its offset is applied to the copy to reach the same
    // element.
    std::vector<OrderRef> next = items;
    const auto position = next.begin() + (at - items.begin());
    // Under "all" the order keeps its place whatever its status. Under a status tab it stays only
    // while its new status still maps to that tab.
    if (activeTab == kAll || orderTabKeyForStatus(order->status) == activeTab) {
        *position = order;
    } else {
        next.erase(position);
    }
    return rebuilt(query, std::move(next));
}

// The iterator belongs to the `deleted` vector of the scope passed in. It cannot be used on a copy
// of that scope, nor after the vector is changed.
std::vector<DeletedOrder>::const_iterator deletionOf(const DatasetScope& scope, OrderType type, qint64 id)
{
    return std::find_if(scope.deleted.begin(), scope.deleted.end(),
                        [&](const DeletedOrder& gone) { return gone.type == type && gone.id == id; });
}

// Whether a change of an order this set no longer lists is older than its deletion.
bool olderThanDeletion(const DatasetScope& scope, const OrderEntity& order)
{
    // Equal times count as older: with a deletion at 10:00, a change stamped 10:00 is refused and
    // one stamped 10:01 is accepted.
    const auto gone = deletionOf(scope, order.type, order.id);
    if (gone == scope.deleted.end()) {
        return false;
    }
    // Without a time on either side nothing shows the change came later.
    return !gone->at || !order.updatedAt || *order.updatedAt <= *gone->at;
}

void rememberDeletion(DatasetScope& scope, DeletedOrder gone)
{
    const auto before = deletionOf(scope, gone.type, gone.id);
    if (before != scope.deleted.end()) {
        // The later of two deletions' times: a frame must be newer than both.
        if (before->at && (!gone.at || *before->at > *gone.at)) {
            gone.at = before->at;
        }
        // The old entry goes and the new one is appended, so an order has one entry and a repeated
        // deletion counts as the latest, dropped last.
        scope.deleted.erase(before);
    }
    scope.deleted.push_back(std::move(gone));
    // Drops from the front, where the oldest are: at 257 entries the first one goes. The size
    // check also keeps the unsigned subtraction from wrapping.
    if (scope.deleted.size() > DatasetScope::kKeptDeletions) {
        scope.deleted.erase(scope.deleted.begin(),
                            scope.deleted.begin() + std::ptrdiff_t(scope.deleted.size() - DatasetScope::kKeptDeletions));
    }
}

// Returns the scope unchanged when the change is stale. A deletion skips that test and applies
// whatever its time. `setCounts` is false for the combined set, whose counts the caller derives
// from the other two.
DatasetScope mutate(const DatasetScope& scope, OrderType type, const OrderRef& order,
                    const std::optional<TabCounts>& counts, std::optional<qint64> orderId, bool deletion, bool setCounts)
{
    if (!deletion && order) {
        // A held copy decides by its own time alone; the remembered deletions are consulted only
        // for an order that no list shows.
        const OrderRef held = heldCopy(scope, order->type, order->id);
        if (held && !order->notOlderThan(*held)) {
            return scope; // an older copy than the one on screen: its move and counts are stale
        }
        if (!held && olderThanDeletion(scope, *order)) {
            return scope; // a change from before its deletion: the order stays gone, the totals too
        }
    }
    DatasetScope next = scope;
    next.queryList = applyToQuery(scope.queryList, scope.activeTab, type, order, orderId, deletion);
    if (setCounts && counts) {
        next.counts = *counts;
    }
    Mutation lists(scope.tabLists, type);
    if (deletion) {
        const std::optional<qint64> id = orderId ? orderId : (order ? std::optional<qint64>(order->id) : std::nullopt);
        if (id) {
            // Looked up in the untouched `scope`, for its time in case the frame has none. If both
            // lack one, the remembered deletion has no time of its own and refuses changes of an
            // order no list shows.
            const OrderRef held = heldCopy(scope, type, *id);
            rememberDeletion(next, DeletedOrder{type, *id,
                                                order && order->updatedAt ? order->updatedAt
                                                : held                    ? held->updatedAt
                                                                          : std::nullopt});
            // The old status a frame names can be wrong (a frame missed, one
            // out of order): the order leaves every list that holds it.
            lists.removeElsewhere(kAll, *id);
            // removeElsewhere skips "all", so that list is handled here.
            if (lists.remove(kAll, *id)) {
                lists.bump(kAll, -1);
            }
            // `id` is set here, so an empty selection never matches. The type must match too, or
            // deleting sub-order 7 would clear a selected main order 7.
            if (next.selectedOrderId == id && next.selectedOrderType == type) {
                next.selectedOrderId.reset();
                next.selectedOrderType.reset();
            }
        }
    } else if (order) {
        if (const auto gone = deletionOf(next, order->type, order->id); gone != next.deleted.end()) {
            next.deleted.erase(gone); // newer than its deletion: the order is back
        }
        const QString newTab = orderTabKeyForStatus(order->status);
        // Wherever it was listed before (its old status may be missing or
        // stale), it stays only in its new tab's list and "all".
        lists.removeElsewhere(newTab, order->id);
        // A move from a tab with total 5 to one with total 3 leaves both at 4, and "all" keeps its
        // total if it already listed the order. A status that maps to "all" itself is left to the
        // upsert below.
        if (newTab != kAll && lists.upsert(newTab, order)) {
            lists.bump(newTab, +1);
        }
        if (lists.upsert(kAll, order)) {
            lists.bump(kAll, +1);
        }
    }
    next.tabLists = lists.take();
    return next;
}

} // namespace

// Adds values key by key. The first list's keys keep their places and new ones follow: all 5, new
// 2 merged with all 3, done 1 gives all 8, new 2, done 1.
TabCounts mergeCounts(const TabCounts& first, const TabCounts& second)
{
    if (first.empty()) {
        return second;
    }
    if (second.empty()) {
        return first;
    }
    TabCounts merged = first;
    for (const auto& [key, value] : second) {
        const auto at = std::find_if(merged.begin(), merged.end(), [&](const auto& entry) { return entry.first == key; });
        if (at == merged.end()) {
            merged.emplace_back(key, value);
        } else {
            at->second += value;
        }
    }
    return merged;
}

OrdersState applyOrderChange(const OrdersState& state, [[maybe_unused]] const QString& oldStatus, const OrderRef& order,
                             const std::optional<TabCounts>& counts, const QString& type, std::optional<qint64> orderId)
{
    // Both tests are case-sensitive substring matches, so "sub_order_deleted" is a deletion in the
    // sub-orders set. A text with neither word is a change of a main order.
    const bool sub = type.contains(QLatin1String("sub"));
    const bool deletion = type.contains(QLatin1String("delete"));
    const OrderType orderType = sub ? OrderType::subOrder : OrderType::order;
    OrdersState next = state;
    DatasetScope& own = sub ? next.subOrders : next.orders;
    own = mutate(own, orderType, order, counts, orderId, deletion, true);
    next.all = mutate(state.all, orderType, order, counts, orderId, deletion, false);
    // Must follow both mutate calls: it reads the counts just stored in the order's own set.
    next.all.counts = mergeCounts(next.orders.counts, next.subOrders.counts);
    // The detail makes its own age check, so it can take the order even when a list refused it,
    // and the reverse.
    if (order && next.detail.order && next.detail.order->sameOrder(*order) && order->notOlderThan(*next.detail.order)) {
        next.detail.order = order;
    }
    return next;
}

// A side that is not given keeps its counts, and the combined counts are summed again from both.
OrdersState applyStatusCounts(const OrdersState& state, const std::optional<TabCounts>& orders,
                              const std::optional<TabCounts>& subOrders)
{
    OrdersState next = state;
    if (orders) {
        next.orders.counts = *orders;
    }
    if (subOrders) {
        next.subOrders.counts = *subOrders;
    }
    next.all.counts = mergeCounts(next.orders.counts, next.subOrders.counts);
    return next;
}

// The order must not be null. An order that a list lacks is not added, and one whose status
// changed stays in its tab until applyOrderChange moves it.
DatasetScope patchOrderInScope(const DatasetScope& scope, const OrderRef& order)
{
    const auto patch = [&](const OrderPage& list) {
        const auto* loaded = list.asLoaded();
        if (!loaded) {
            return list;
        }
        const auto& items = *loaded->items;
        const auto at = std::find_if(items.begin(), items.end(),
                                     [&](const OrderRef& item) { return isOrder(item, order->type, order->id); });
        if (at == items.end() || !order->notOlderThan(**at)) {
            return list;
        }
        std::vector<OrderRef> next = items;
        next[size_t(at - items.begin())] = order;
        return rebuilt(list, std::move(next));
    };
    DatasetScope next = scope;
    // Refilled in the same sequence, so the tab order survives; pages that are not loaded pass
    // through as they are.
    TabLists lists;
    for (const auto& [tab, list] : scope.tabLists.entries()) {
        lists.set(tab, patch(list));
    }
    next.tabLists = std::move(lists);
    next.queryList = patch(scope.queryList);
    return next;
}

} // namespace orders_reducer
} // namespace zarvo
