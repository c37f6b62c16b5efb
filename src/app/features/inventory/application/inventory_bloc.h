#pragma once

// The one state holder of the location's stock, shared by every inventory
// screen for the whole run: the stock list (searched, filtered, paged by
// number for the table or by appending for the card list), the filter in
// force and the lists that offer it, the source catalogue searched for
// adding, and the outcome of each add. A session reset empties it.
//
// Events of one kind are handled one at a time; a new search abandons the
// one under way. Two stock (or catalogue) requests may be out at once (a
// further page and a numbered page); each is numbered, and only the answer
// to the latest is applied. An add answer that comes after a session reset
// is dropped without feedback.

#include "core/app_session/domain/session_resettable.h"
#include "core/helpers/subscription.h"
#include "core/state/bloc.h"
#include "features/inventory/application/inventory_state.h"

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace zarvo {

class AddInventoryProductUseCase;
class FetchInventoryUseCase;
class GetStockFilterListsUseCase;
class SourceLocationItemsUseCase;

// What the holder needs of the app session.
class InventorySessionAccess {
public:
    virtual ~InventorySessionAccess() = default;
    [[nodiscard]] virtual Subscription registerResettable(SessionResettable* listener) = 0;
    // A snapshot exists and it may see the inventory tab.
    [[nodiscard]] virtual bool canAccessInventoryTab() const = 0;
};

struct InventoryUseCases {
    std::shared_ptr<AddInventoryProductUseCase> addProduct;
    std::shared_ptr<FetchInventoryUseCase> fetchInventory;
    std::shared_ptr<GetStockFilterListsUseCase> filterLists;
    std::shared_ptr<SourceLocationItemsUseCase> sourceItems;
};

ZARVO_EXTERN_BLOC(InventoryState, InventoryEvent);

// Make it with makeHolder<InventoryBloc>(useCases, session).
class InventoryBloc final : public Bloc<InventoryState, InventoryEvent>, public SessionResettable {
    Q_OBJECT
public:
    InventoryBloc(InventoryUseCases useCases, std::shared_ptr<InventorySessionAccess> session);
    ~InventoryBloc() override;

    void started();
    void searchChanged(const QString& query);
    void clearSearch();
    void loadMore();
    // A page below 1 asks for page 1.
    void goToPage(int page);
    // A size of 0 or less sends nothing.
    void setPageSize(int pageSize);
    void applyFilter(const InventoryFilter& filter);
    void clearFilter();
    void resetSourceCatalog();
    void sourceCatalogSearchChanged(const QString& query);
    void loadMoreSourceCatalog();
    // Repeats the last search that was not blank; nothing before one.
    void retrySourceCatalog();
    // Adds `quantity` of the item to the location's stock. Answers the
    // request's id, which its outcome in `addProductAction` carries (0 once
    // the holder is closed: nothing is sent).
    quint64 addProduct(const InventoryItemEntity& item, qint64 quantity);
    void loadFilterLists();

    void onSessionReset(bool hasActiveSession) override;
    void close() override;

    // The catalogue row a scanned code names: the first of up to five rows
    // the search finds whose barcode, else whose SKU, is the trimmed code
    // exactly. Nothing for a blank code, no match or a failed search. The
    // state is not touched.
    QCoro::Task<std::optional<InventoryItemEntity>> findItemByBarcode(QString code);

    // For tests: the page size stock requests use.
    [[nodiscard]] int stockPageSize() const;

private:
    using Emit = Emitter<InventoryState>;

    HandlerTask onStarted(InventoryEvents::Started event, Emit& emit);
    HandlerTask onSearchChanged(InventoryEvents::SearchChanged event, Emit& emit);
    HandlerTask onClearSearch(InventoryEvents::ClearSearch event, Emit& emit);
    HandlerTask onLoadMore(InventoryEvents::LoadMore event, Emit& emit);
    HandlerTask onGoToStockPage(InventoryEvents::GoToStockPage event, Emit& emit);
    HandlerTask onSetStockPageSize(InventoryEvents::SetStockPageSize event, Emit& emit);
    HandlerTask onApplyStockFilter(InventoryEvents::ApplyStockFilter event, Emit& emit);
    HandlerTask onClearStockFilter(InventoryEvents::ClearStockFilter event, Emit& emit);
    void onResetSourceCatalog(InventoryEvents::ResetSourceCatalog event, Emit& emit);
    HandlerTask onSourceCatalogSearchChanged(InventoryEvents::SourceCatalogSearchChanged event, Emit& emit);
    HandlerTask onLoadMoreSourceCatalog(InventoryEvents::LoadMoreSourceCatalog event, Emit& emit);
    HandlerTask onAddProduct(InventoryEvents::AddProduct event, Emit& emit);
    HandlerTask onRefreshStock(InventoryEvents::RefreshStock event, Emit& emit);
    HandlerTask onLoadFilterLists(InventoryEvents::LoadFilterLists event, Emit& emit);
    HandlerTask onSessionResetEvent(InventoryEvents::SessionReset event, Emit& emit);

    HandlerTask fetchStock(Emit& emit, QString text, bool reset, std::optional<int> page = std::nullopt,
                           bool preserveItems = false);
    HandlerTask fetchSourceCatalog(Emit& emit, QString text, bool reset);
    // Publishes the stored unsearched, unfiltered rows without a request.
    void restoreBaseline(Emit& emit, bool withBaselinePagination);
    void resetSourceCatalogState(Emit& emit);

    InventoryUseCases m_useCases;
    std::shared_ptr<InventorySessionAccess> m_session;
    Subscription m_sessionSubscription;

    std::optional<QString> m_stockNextUrl;
    std::optional<QString> m_sourceNextUrl;
    int m_stockRequestSeq = 0;
    int m_sourceRequestSeq = 0;
    int m_addEpoch = 0;
    quint64 m_lastRequestId = 0;
    QString m_currentStockQuery;
    QString m_currentSourceQuery;
    int m_stockPageSize = 0;
    InventoryFilter m_stockFilter;
    std::optional<SharedRows<InventoryItemEntity>> m_baselineItems;
    std::optional<QString> m_baselineNextUrl;
    bool m_baselineHasReachedMax = false;
    std::optional<PaginationEntity> m_baselinePagination;
};

} // namespace zarvo
