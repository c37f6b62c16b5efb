/*
 * Builds the values a stock or catalogue list can take and renders the inventory states as text.
 * The factories start from a default state and fill in only what their kind needs, so nothing of
 * an earlier list carries over. The toString methods switch on the kind, and InventoryState joins
 * the texts of its parts into one line.
 */
#include "features/inventory/application/inventory_state.h"

namespace zarvo {

namespace {
QString flag(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
} // namespace

// For lists without page meta of their own: the current page is 1 and the other fields keep their
// defaults.
PaginationEntity defaultInventoryPagination()
{
    PaginationEntity meta;
    meta.current = 1;
    return meta;
}

InventoryScopeState InventoryScopeState::loading()
{
    InventoryScopeState state;
    state.kind = Kind::loading;
    return state;
}

InventoryScopeState InventoryScopeState::loaded(SharedRows<InventoryItemEntity> items, QString query,
                                                bool hasReachedMax, bool isLoadingMore, PaginationEntity pagination)
{
    InventoryScopeState state;
    state.kind = Kind::loaded;
    state.items = std::move(items);
    state.query = std::move(query);
    state.hasReachedMax = hasReachedMax;
    state.isLoadingMore = isLoadingMore;
    state.pagination = std::move(pagination);
    return state;
}

// The rows, query and page meta stay at their defaults, so a failed scope holds no rows from
// before.
InventoryScopeState InventoryScopeState::error(Failure failure)
{
    InventoryScopeState state;
    state.kind = Kind::error;
    state.failure = std::move(failure);
    return state;
}

QString InventoryScopeState::toString() const
{
    switch (kind) {
    case Kind::initial:
        return QStringLiteral("InventoryScopeState.initial()");
    case Kind::loading:
        return QStringLiteral("InventoryScopeState.loading()");
    case Kind::loaded:
        // Rows and query appear only as their sizes, so the search text itself is not printed. The
        // last three values go in with one call, which fills %3 to %5 in a single pass and leaves
        // percent signs inside them alone.
        return QStringLiteral("InventoryScopeState.loaded(items: %1, query: %2, hasReachedMax: %3, isLoadingMore: %4, "
                              "pagination: %5)")
            .arg(items.size())
            .arg(query.size())
            .arg(flag(hasReachedMax), flag(isLoadingMore), pagination.toString());
    case Kind::error:
        // The error kind must come with a failure, as it is dereferenced here;
        // InventoryScopeState::error sets both together.
        return QStringLiteral("InventoryScopeState.error(failure: ") + failure->toString() + u')';
    }
    return {};
}

QString InventoryAddProductState::toString() const
{
    switch (kind) {
    case Kind::initial:
        return QStringLiteral("InventoryAddProductState.initial()");
    case Kind::success:
        return QStringLiteral("InventoryAddProductState.success(requestId: %1, itemId: %2, quantity: %3)")
            .arg(requestId)
            .arg(itemId)
            .arg(quantity);
    case Kind::failure:
        // The failure text goes in last, so a "%1" inside it is not taken for a placeholder.
        return QStringLiteral("InventoryAddProductState.failure(requestId: %1, itemId: %2, failure: %3)")
            .arg(requestId)
            .arg(itemId)
            .arg(failure->toString());
    }
    return {};
}

QString InventoryFilterListsState::toString() const
{
    switch (kind) {
    case Kind::initial:
        return QStringLiteral("InventoryFilterListsState.initial()");
    case Kind::loading:
        return QStringLiteral("InventoryFilterListsState.loading()");
    case Kind::loaded:
        return QStringLiteral("InventoryFilterListsState.loaded(lists: ") + lists.toString() + u')';
    case Kind::error:
        return QStringLiteral("InventoryFilterListsState.error(failure: ") + failure->toString() + u')';
    }
    return {};
}

QString InventoryState::toString() const
{
    // Items being added are given as a count, not by id.
    return QStringLiteral("InventoryState(stock: ") + stock.toString() + QStringLiteral(", sourceCatalog: ") +
           sourceCatalog.toString() + QStringLiteral(", currentFilter: ") + currentFilter.toString() +
           QStringLiteral(", addingItems: ") + QString::number(addingItems.size()) +
           QStringLiteral(", addProductAction: ") + addProductAction.toString() + QStringLiteral(", filterLists: ") +
           filterLists.toString() + u')';
}

} // namespace zarvo
