#pragma once

#include "core/error/failure.h"
#include "core/helpers/json.h"
#include "core/helpers/shared_rows.h"
#include "core/state/page_meta.h"
#include "features/inventory/domain/inventory_entities.h"

#include <QString>
#include <array>
#include <optional>
#include <set>
#include <variant>
#include <vector>

namespace zarvo {

// The page meta published where no answer gave one: total 0, 0 per page,
// current page 1.
[[nodiscard]] PaginationEntity defaultInventoryPagination();

// One list: the location's stock, or the source catalogue searched for adding.
struct InventoryScopeState {
    enum class Kind { initial, loading, loaded, error };
    Kind kind = Kind::initial;
    // Set while loaded: the rows, the trimmed search they answer, whether
    // the last answer had no next-page link, whether a further page is
    // being fetched to be appended, and the last answer's page meta.
    SharedRows<InventoryItemEntity> items;
    QString query;
    bool hasReachedMax = false;
    bool isLoadingMore = false;
    PaginationEntity pagination = defaultInventoryPagination();
    // Set in error.
    std::optional<Failure> failure;

    [[nodiscard]] static InventoryScopeState initial() { return {}; }
    [[nodiscard]] static InventoryScopeState loading();
    [[nodiscard]] static InventoryScopeState loaded(SharedRows<InventoryItemEntity> items, QString query,
                                                    bool hasReachedMax, bool isLoadingMore,
                                                    PaginationEntity pagination);
    [[nodiscard]] static InventoryScopeState error(Failure failure);

    [[nodiscard]] bool isInitial() const { return kind == Kind::initial; }
    [[nodiscard]] bool isLoading() const { return kind == Kind::loading; }
    [[nodiscard]] bool isLoaded() const { return kind == Kind::loaded; }
    [[nodiscard]] bool isError() const { return kind == Kind::error; }

    bool operator==(const InventoryScopeState&) const = default;
    [[nodiscard]] QString toString() const;
};

// The outcome of the last add-stock request. Each request has an id of its
// own, so a page tells its own outcome from another's (two pages, or three
// adds of one item in a row, each have their own).
struct InventoryAddProductState {
    enum class Kind { initial, success, failure };
    Kind kind = Kind::initial;
    quint64 requestId = 0;
    qint64 itemId = 0;
    // Success: the quantity added and the back-end's bilingual message.
    qint64 quantity = 0;
    Json message = Json::object();
    // Failure.
    std::optional<Failure> failure;

    [[nodiscard]] bool isInitial() const { return kind == Kind::initial; }
    [[nodiscard]] bool isSuccess() const { return kind == Kind::success; }
    [[nodiscard]] bool isFailure() const { return kind == Kind::failure; }
    // The outcome of that request, once it came.
    [[nodiscard]] bool answers(quint64 request) const { return kind != Kind::initial && requestId == request; }

    bool operator==(const InventoryAddProductState&) const = default;
    [[nodiscard]] QString toString() const;
};

struct InventoryFilterListsState {
    enum class Kind { initial, loading, loaded, error };
    Kind kind = Kind::initial;
    StockFilterListsEntity lists;
    std::optional<Failure> failure;

    [[nodiscard]] bool isLoaded() const { return kind == Kind::loaded; }
    [[nodiscard]] bool isLoading() const { return kind == Kind::loading; }
    bool operator==(const InventoryFilterListsState&) const = default;
    [[nodiscard]] QString toString() const;
};

struct InventoryState {
    InventoryScopeState stock;
    InventoryScopeState sourceCatalog;
    InventoryFilter currentFilter;
    std::set<qint64> addingItems;
    InventoryAddProductState addProductAction;
    InventoryFilterListsState filterLists;

    // The stock's search text while loaded, else empty.
    [[nodiscard]] QString stockQuery() const { return stock.isLoaded() ? stock.query : QString(); }
    [[nodiscard]] bool isAddingProduct(qint64 itemId) const { return addingItems.contains(itemId); }

    bool operator==(const InventoryState&) const = default;
    [[nodiscard]] QString toString() const;
};

namespace InventoryEvents {

#define ZARVO_INVENTORY_EVENT(Name, text)                                                                             \
    bool operator==(const Name&) const = default;                                                                     \
    [[nodiscard]] QString toString() const { return QStringLiteral("InventoryEvent." text); }

struct Started {
    ZARVO_INVENTORY_EVENT(Started, "started()")
};
struct SearchChanged {
    QString query;
    ZARVO_INVENTORY_EVENT(SearchChanged, "searchChanged(query)")
};
struct ClearSearch {
    ZARVO_INVENTORY_EVENT(ClearSearch, "clearSearch()")
};
struct LoadMore {
    ZARVO_INVENTORY_EVENT(LoadMore, "loadMore()")
};
struct GoToStockPage {
    int page = 1;
    static constexpr std::array kLoggedFields{"page"};
    ZARVO_INVENTORY_EVENT(GoToStockPage, "goToStockPage(page)")
};
struct SetStockPageSize {
    int pageSize = 0;
    static constexpr std::array kLoggedFields{"pageSize"};
    ZARVO_INVENTORY_EVENT(SetStockPageSize, "setStockPageSize(pageSize)")
};
struct ApplyStockFilter {
    InventoryFilter filter;
    ZARVO_INVENTORY_EVENT(ApplyStockFilter, "applyStockFilter(filter)")
};
struct ClearStockFilter {
    ZARVO_INVENTORY_EVENT(ClearStockFilter, "clearStockFilter()")
};
struct ResetSourceCatalog {
    ZARVO_INVENTORY_EVENT(ResetSourceCatalog, "resetSourceCatalog()")
};
struct SourceCatalogSearchChanged {
    QString query;
    ZARVO_INVENTORY_EVENT(SourceCatalogSearchChanged, "sourceCatalogSearchChanged(query)")
};
struct LoadMoreSourceCatalog {
    ZARVO_INVENTORY_EVENT(LoadMoreSourceCatalog, "loadMoreSourceCatalog()")
};
struct AddProduct {
    quint64 requestId = 0;
    InventoryItemEntity item;
    qint64 quantity = 0;
    static constexpr std::array kLoggedFields{"requestId", "quantity"};
    ZARVO_INVENTORY_EVENT(AddProduct, "addProduct(item, quantity)")
};
struct RefreshStock {
    QString query;
    bool preserveItems = true;
    ZARVO_INVENTORY_EVENT(RefreshStock, "refreshStock(query, preserveItems)")
};
struct LoadFilterLists {
    ZARVO_INVENTORY_EVENT(LoadFilterLists, "loadFilterLists()")
};
struct SessionReset {
    bool hasActiveSession = false;
    static constexpr std::array kLoggedFields{"hasActiveSession"};
    ZARVO_INVENTORY_EVENT(SessionReset, "sessionReset(hasActiveSession)")
};

#undef ZARVO_INVENTORY_EVENT

} // namespace InventoryEvents

using InventoryEvent =
    std::variant<InventoryEvents::Started, InventoryEvents::SearchChanged, InventoryEvents::ClearSearch,
                 InventoryEvents::LoadMore, InventoryEvents::GoToStockPage, InventoryEvents::SetStockPageSize,
                 InventoryEvents::ApplyStockFilter, InventoryEvents::ClearStockFilter,
                 InventoryEvents::ResetSourceCatalog, InventoryEvents::SourceCatalogSearchChanged,
                 InventoryEvents::LoadMoreSourceCatalog, InventoryEvents::AddProduct, InventoryEvents::RefreshStock,
                 InventoryEvents::LoadFilterLists, InventoryEvents::SessionReset>;

} // namespace zarvo
