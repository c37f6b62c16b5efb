/*
 * Turns the public calls into events and handles them by asking use cases and publishing changed
 * copies of InventoryState; findItemByBarcode stands apart and answers its caller directly. Stock
 * events end in fetchStock, or in restoreBaseline when a stored unsearched and unfiltered list can
 * stand in for a request, while catalogue searches meet in fetchSourceCatalog. The current query
 * and filter live in members set before a request goes out, and later handlers build on them.
 * Sequence numbers and m_addEpoch are noted before an await and compared after it, so an overtaken
 * answer changes nothing. A successful add drops the stored list and adds a stock refresh.
 */
#include "features/inventory/application/inventory_bloc.h"

#include "core/error/rest_client_exception.h"
#include "features/inventory/domain/inventory_repository.h"

namespace zarvo {

namespace E = InventoryEvents;

InventoryBloc::InventoryBloc(InventoryUseCases useCases, std::shared_ptr<InventorySessionAccess> session)
    : Bloc(InventoryState{}), m_useCases(std::move(useCases)), m_session(std::move(session))
{
    on(&InventoryBloc::onStarted, EventTransformer::perKind);
    on(&InventoryBloc::onSearchChanged, EventTransformer::restartable);
    on(&InventoryBloc::onClearSearch, EventTransformer::perKind);
    on(&InventoryBloc::onLoadMore, EventTransformer::perKind);
    on(&InventoryBloc::onGoToStockPage, EventTransformer::perKind);
    on(&InventoryBloc::onSetStockPageSize, EventTransformer::perKind);
    on(&InventoryBloc::onApplyStockFilter, EventTransformer::perKind);
    on(&InventoryBloc::onClearStockFilter, EventTransformer::perKind);
    on(&InventoryBloc::onResetSourceCatalog, EventTransformer::perKind);
    on(&InventoryBloc::onSourceCatalogSearchChanged, EventTransformer::restartable);
    on(&InventoryBloc::onLoadMoreSourceCatalog, EventTransformer::perKind);
    on(&InventoryBloc::onAddProduct, EventTransformer::perKind);
    on(&InventoryBloc::onRefreshStock, EventTransformer::perKind);
    on(&InventoryBloc::onLoadFilterLists, EventTransformer::perKind);
    // A newer reset abandons the first page an older one is still waiting
    // for, so sign-out never waits behind a slow answer.
    on(&InventoryBloc::onSessionResetEvent, EventTransformer::restartable);
    // Registering resets the holder at once when a session is already active.
    if (m_session) {
        // This must come after the handlers are registered: the reset it may trigger reaches
        // onSessionReset, which adds a SessionReset event straight away.
        m_sessionSubscription = m_session->registerResettable(this);
    }
}

InventoryBloc::~InventoryBloc() = default;

// ---- public operations ----

void InventoryBloc::started() { add(E::Started{}); }
void InventoryBloc::searchChanged(const QString& query) { add(E::SearchChanged{query}); }
void InventoryBloc::clearSearch() { add(E::ClearSearch{}); }
void InventoryBloc::loadMore() { add(E::LoadMore{}); }
// Page numbers start at 1, so goToPage(-3) and goToPage(0) both ask for page 1.
void InventoryBloc::goToPage(int page) { add(E::GoToStockPage{std::max(page, 1)}); }

void InventoryBloc::setPageSize(int pageSize)
{
    if (pageSize > 0) {
        add(E::SetStockPageSize{pageSize});
    }
}

void InventoryBloc::applyFilter(const InventoryFilter& filter) { add(E::ApplyStockFilter{filter}); }
void InventoryBloc::clearFilter() { add(E::ClearStockFilter{}); }
void InventoryBloc::resetSourceCatalog() { add(E::ResetSourceCatalog{}); }
void InventoryBloc::sourceCatalogSearchChanged(const QString& query) { add(E::SourceCatalogSearchChanged{query}); }
void InventoryBloc::loadMoreSourceCatalog() { add(E::LoadMoreSourceCatalog{}); }

// The remembered text outlives resetSourceCatalog, so a retry after it repeats the search. A blank
// search or a session reset clears the text, and then nothing is sent.
void InventoryBloc::retrySourceCatalog()
{
    if (!m_currentSourceQuery.isEmpty()) {
        add(E::SourceCatalogSearchChanged{m_currentSourceQuery});
    }
}

quint64 InventoryBloc::addProduct(const InventoryItemEntity& item, qint64 quantity)
{
    if (isClosed()) {
        return 0;
    }
    // Counting up before use makes the first id 1, which leaves 0 free to mean that nothing was
    // sent. A session reset does not restart the count, so an outcome from an earlier session
    // cannot share an id with a new request.
    const quint64 requestId = ++m_lastRequestId;
    add(E::AddProduct{requestId, item, quantity});
    return requestId;
}

void InventoryBloc::loadFilterLists() { add(E::LoadFilterLists{}); }

void InventoryBloc::onSessionReset(bool hasActiveSession)
{
    if (!isClosed()) {
        add(E::SessionReset{hasActiveSession});
    }
}

void InventoryBloc::close()
{
    // The subscription is given up before the base closes, so the session is not left notifying a
    // holder that is shutting down.
    m_sessionSubscription.reset();
    Bloc::close();
}

// m_stockPageSize is 0 until a size is chosen and again after a session reset; both fall back to
// kInventoryPageSize.
int InventoryBloc::stockPageSize() const { return m_stockPageSize < 1 ? kInventoryPageSize : m_stockPageSize; }

QCoro::Task<std::optional<InventoryItemEntity>> InventoryBloc::findItemByBarcode(QString code)
{
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty()) {
        co_return std::nullopt;
    }
    // Only locals past the await: the holder may be gone when it answers.
    const std::shared_ptr<SourceLocationItemsUseCase> useCase = m_useCases.sourceItems;
    const Result<InventoryResponseEntity> result =
        co_await (*useCase)(inventoryPageRequest(trimmed, kInventoryLookupPageSize));
    if (result.isFailure()) {
        co_return std::nullopt;
    }
    // The search may return near matches, so the code is compared in full: "4006" does not accept
    // a row with barcode "40061". Rows are tried in the order of the answer and either field
    // counts, so an earlier SKU match wins over a later barcode match.
    for (const InventoryItemEntity& item : result.value().data.items) {
        if (item.barcode == trimmed || item.sku == trimmed) {
            co_return item;
        }
    }
    co_return std::nullopt;
}

// ---- the stock ----

HandlerTask InventoryBloc::fetchStock(Emit& emit, QString text, bool reset, std::optional<int> page,
                                      bool preserveItems)
{
    const QString query = text.trimmed();
    // Stored before the await, so that a page change, a filter or a refresh arriving meanwhile
    // works on the newest search text.
    m_currentStockQuery = query;
    const int seq = ++m_stockRequestSeq;
    std::optional<QString> url;
    if (reset) {
        // Without a next URL onLoadMore does nothing, so no further page can be asked for from the
        // old list while the new one is on its way, even though hasReachedMax is set to false
        // below.
        m_stockNextUrl.reset();
        if (preserveItems && state().stock.isLoaded()) {
            emit.update([&query](InventoryState s) {
                s.stock.query = query;
                s.stock.hasReachedMax = false;
                s.stock.isLoadingMore = false;
                return s;
            });
        } else {
            emit.update([](InventoryState s) {
                s.stock = InventoryScopeState::loading();
                return s;
            });
        }
    } else {
        if (state().stock.isLoaded()) {
            emit.update([&query](InventoryState s) {
                s.stock.query = query;
                s.stock.isLoadingMore = true;
                return s;
            });
        }
        if (!page) {
            url = m_stockNextUrl;
        }
    }
    // Kept as a copy of what was sent: the baseline check after the await must judge the request
    // that was made, not whatever the member holds by then.
    const InventoryFilter filter = m_stockFilter;
    const std::shared_ptr<FetchInventoryUseCase> useCase = m_useCases.fetchInventory;
    const Result<InventoryResponseEntity> result =
        co_await (*useCase)(inventoryPageRequest(query, stockPageSize(), page, filter, url));
    // Example: a further page goes out as number 4 and a numbered page as number 5. When the
    // answer to 4 arrives the member is 5, so it is dropped, failure or not, and only the answer
    // to 5 touches the list.
    if (seq != m_stockRequestSeq) {
        co_return;
    }
    if (result.isFailure()) {
        emit.update([&result](InventoryState s) {
            s.stock = InventoryScopeState::error(result.failure());
            return s;
        });
        co_return;
    }
    const InventoryListEntity& list = result.value().data;
    m_stockNextUrl = list.pagination.nextPageUrlValue;
    std::vector<InventoryItemEntity> appended;
    // Only a further page keeps the old rows: 20 shown and 20 received give 40. A reset or a
    // numbered page starts from an empty vector and so replaces them.
    if (!reset && !page && state().stock.isLoaded()) {
        appended.reserve(state().stock.items.size() + list.items.size());
        appended = state().stock.items.rows();
    }
    appended.insert(appended.end(), list.items.begin(), list.items.end());
    // One list for the state and the baseline, shared, not copied.
    SharedRows<InventoryItemEntity> rows(std::move(appended));
    const bool hasReachedMax = !m_stockNextUrl.has_value();
    // The baseline is the plain list that a cleared search or filter goes back to, so a searched,
    // filtered or numbered page must not overwrite it. Further pages of the plain list do count:
    // after two pages of 20 the baseline holds all 40 rows and the URL of the third page.
    if (query.isEmpty() && !page && filter.isEmpty()) {
        // Taken before the rows are moved into the state below; after the move there would be
        // nothing left to store.
        m_baselineItems = rows;
        m_baselineNextUrl = m_stockNextUrl;
        m_baselineHasReachedMax = hasReachedMax;
        m_baselinePagination = list.pagination;
    }
    emit.update([&](InventoryState s) {
        s.stock = InventoryScopeState::loaded(std::move(rows), query, hasReachedMax, false, list.pagination);
        return s;
    });
}

// Requires m_baselineItems to be set, as it is dereferenced without a check; both callers test it
// first. The next URL is restored together with the rows, so loading more continues from the end
// of the baseline and not from the search that was just left.
void InventoryBloc::restoreBaseline(Emit& emit, bool withBaselinePagination)
{
    // An answer still under way is dropped.
    ++m_stockRequestSeq;
    m_stockNextUrl = m_baselineNextUrl;
    const PaginationEntity pagination = withBaselinePagination && m_baselinePagination
                                            ? *m_baselinePagination
                                            : defaultInventoryPagination();
    emit.update([&](InventoryState s) {
        s.stock = InventoryScopeState::loaded(*m_baselineItems, QString(), m_baselineHasReachedMax, false, pagination);
        return s;
    });
}

HandlerTask InventoryBloc::onStarted(E::Started, Emit& emit)
{
    // Uses the current text and not an empty one, so starting again while a search is in force
    // reloads that search.
    co_await fetchStock(emit, m_currentStockQuery, true);
}

HandlerTask InventoryBloc::onSearchChanged(E::SearchChanged event, Emit& emit)
{
    co_await fetchStock(emit, event.query, true);
}

HandlerTask InventoryBloc::onClearSearch(E::ClearSearch, Emit& emit)
{
    m_currentStockQuery.clear();
    // The baseline holds unfiltered rows, so it can stand in only when no filter is in force.
    // Otherwise the stock is fetched again with the empty text, and fetchStock adds the filter.
    if (m_baselineItems && m_stockFilter.isEmpty()) {
        restoreBaseline(emit, true);
        co_return;
    }
    co_await fetchStock(emit, QString(), true);
}

HandlerTask InventoryBloc::onLoadMore(E::LoadMore, Emit& emit)
{
    const InventoryScopeState& stock = state().stock;
    // The state and the URL are both checked, because during a refresh that keeps its rows the
    // state is still loaded while the URL is already gone.
    if (!stock.isLoaded() || stock.isLoadingMore || stock.hasReachedMax || !m_stockNextUrl) {
        co_return;
    }
    co_await fetchStock(emit, stock.query, false);
}

HandlerTask InventoryBloc::onGoToStockPage(E::GoToStockPage event, Emit& emit)
{
    co_await fetchStock(emit, m_currentStockQuery, true, std::max(event.page, 1));
}

HandlerTask InventoryBloc::onSetStockPageSize(E::SetStockPageSize event, Emit& emit)
{
    if (event.pageSize < 1) {
        co_return;
    }
    m_stockPageSize = event.pageSize;
    // Back to page 1, since a page number means other rows under another size: page 3 starts at
    // row 41 with 20 a page, but at row 101 with 50.
    co_await fetchStock(emit, m_currentStockQuery, true, 1);
}

HandlerTask InventoryBloc::onRefreshStock(E::RefreshStock event, Emit& emit)
{
    co_await fetchStock(emit, event.query, true, std::nullopt, event.preserveItems);
}

// ---- the filter ----

HandlerTask InventoryBloc::onLoadFilterLists(E::LoadFilterLists, Emit& emit)
{
    // Lists are fetched once and then kept. After an error the kind is neither of these two, so
    // the next call tries again.
    if (state().filterLists.isLoading() || state().filterLists.isLoaded()) {
        co_return;
    }
    const int epoch = m_addEpoch;
    emit.update([](InventoryState s) {
        s.filterLists = InventoryFilterListsState{InventoryFilterListsState::Kind::loading, {}, std::nullopt};
        return s;
    });
    const std::shared_ptr<GetStockFilterListsUseCase> useCase = m_useCases.filterLists;
    const Result<StockFilterListsEntity> result = co_await (*useCase)();
    // Lists of a session that was reset meanwhile are not this session's.
    if (epoch != m_addEpoch) {
        co_return;
    }
    emit.update([&result](InventoryState s) {
        s.filterLists = result.isFailure()
                            ? InventoryFilterListsState{InventoryFilterListsState::Kind::error, {}, result.failure()}
                            : InventoryFilterListsState{InventoryFilterListsState::Kind::loaded, result.value(),
                                                        std::nullopt};
        return s;
    });
}

HandlerTask InventoryBloc::onApplyStockFilter(E::ApplyStockFilter event, Emit& emit)
{
    // Set before fetchStock, which reads the filter from this member. The copy in the state is
    // published at once, so the screens show the new filter before its rows arrive.
    m_stockFilter = event.filter;
    emit.update([&event](InventoryState s) {
        s.currentFilter = event.filter;
        return s;
    });
    co_await fetchStock(emit, m_currentStockQuery, true, 1);
}

HandlerTask InventoryBloc::onClearStockFilter(E::ClearStockFilter, Emit& emit)
{
    if (m_stockFilter.isEmpty()) {
        co_return;
    }
    m_stockFilter = InventoryFilter{};
    emit.update([](InventoryState s) {
        s.currentFilter = InventoryFilter{};
        return s;
    });
    // The baseline is unsearched as well as unfiltered, so with a search text in force only a new
    // request can give the right rows.
    if (!m_baselineItems || !m_currentStockQuery.isEmpty()) {
        co_await fetchStock(emit, m_currentStockQuery, true, 1);
        co_return;
    }
    // The baseline's own page meta, so the table's footer and its "No items"
    // agree with the rows shown.
    restoreBaseline(emit, true);
}

// ---- the source catalogue ----

void InventoryBloc::resetSourceCatalogState(Emit& emit)
{
    m_sourceNextUrl.reset();
    // Raising the number makes a search still under way drop its answer; otherwise its rows would
    // reappear in a catalogue that was just emptied.
    ++m_sourceRequestSeq;
    emit.update([](InventoryState s) {
        s.sourceCatalog = InventoryScopeState::initial();
        return s;
    });
}

void InventoryBloc::onResetSourceCatalog(E::ResetSourceCatalog, Emit& emit)
{
    resetSourceCatalogState(emit);
}

HandlerTask InventoryBloc::onSourceCatalogSearchChanged(E::SourceCatalogSearchChanged event, Emit& emit)
{
    co_await fetchSourceCatalog(emit, event.query, true);
}

HandlerTask InventoryBloc::onLoadMoreSourceCatalog(E::LoadMoreSourceCatalog, Emit& emit)
{
    const InventoryScopeState& catalog = state().sourceCatalog;
    if (!catalog.isLoaded() || catalog.isLoadingMore || catalog.hasReachedMax || catalog.query.isEmpty() ||
        !m_sourceNextUrl) {
        co_return;
    }
    // The query comes from the list on display, so the further page belongs to the rows it is
    // appended to.
    co_await fetchSourceCatalog(emit, catalog.query, false);
}

HandlerTask InventoryBloc::fetchSourceCatalog(Emit& emit, QString text, bool reset)
{
    const QString query = text.trimmed();
    if (query.isEmpty()) {
        // The catalogue is never listed without a search text.
        m_currentSourceQuery.clear();
        resetSourceCatalogState(emit);
        co_return;
    }
    m_currentSourceQuery = query;
    const int seq = ++m_sourceRequestSeq;
    std::optional<QString> url;
    if (reset) {
        m_sourceNextUrl.reset();
        emit.update([](InventoryState s) {
            s.sourceCatalog = InventoryScopeState::loading();
            return s;
        });
    } else {
        url = m_sourceNextUrl;
        if (state().sourceCatalog.isLoaded()) {
            emit.update([&query](InventoryState s) {
                s.sourceCatalog.query = query;
                s.sourceCatalog.isLoadingMore = true;
                return s;
            });
        }
    }
    const std::shared_ptr<SourceLocationItemsUseCase> useCase = m_useCases.sourceItems;
    const Result<InventoryResponseEntity> result =
        co_await (*useCase)(inventoryPageRequest(query, kInventoryPageSize, std::nullopt, {}, url));
    if (seq != m_sourceRequestSeq) {
        co_return;
    }
    // The catalogue is not paged by number, so its loaded state below carries the default page
    // meta; the next URL alone decides whether there is more.
    if (result.isFailure()) {
        emit.update([&result](InventoryState s) {
            s.sourceCatalog = InventoryScopeState::error(result.failure());
            return s;
        });
        co_return;
    }
    const InventoryListEntity& list = result.value().data;
    m_sourceNextUrl = list.pagination.nextPageUrlValue;
    std::vector<InventoryItemEntity> rows;
    if (!reset && state().sourceCatalog.isLoaded()) {
        rows.reserve(state().sourceCatalog.items.size() + list.items.size());
        rows = state().sourceCatalog.items.rows();
    }
    rows.insert(rows.end(), list.items.begin(), list.items.end());
    const bool hasReachedMax = !m_sourceNextUrl.has_value();
    emit.update([&](InventoryState s) {
        s.sourceCatalog =
            InventoryScopeState::loaded(std::move(rows), query, hasReachedMax, false, defaultInventoryPagination());
        return s;
    });
}

// ---- adding stock ----

HandlerTask InventoryBloc::onAddProduct(E::AddProduct event, Emit& emit)
{
    const qint64 itemId = event.item.itemId;
    // An item whose add is still running is left alone: no second request goes out and
    // addProductAction is not touched.
    if (state().addingItems.contains(itemId)) {
        co_return;
    }
    // The catalogue's own count, when it shows the item, caps the quantity.
    std::optional<qint64> available = event.item.quantity;
    if (state().sourceCatalog.isLoaded()) {
        for (const InventoryItemEntity& row : state().sourceCatalog.items) {
            if (row.itemId == itemId) {
                // If the caller's item says 10 but the catalogue row now says 4, an add of 6 is
                // checked against 4. The row's count replaces the item's even when the row has
                // none.
                available = row.quantity;
                break;
            }
        }
    }
    if (const std::optional<BilingualText> refusal = addQuantityRefusal(event.quantity, available)) {
        const Failure failure(ClientException(*refusal, QStringLiteral("add stock refused before sending")),
                              Failure::Icon::error);
        emit.update([&](InventoryState s) {
            s.addProductAction = InventoryAddProductState{InventoryAddProductState::Kind::failure,
                                                          event.requestId, itemId, 0, Json::object(), failure};
            return s;
        });
        co_return;
    }
    const int epoch = m_addEpoch;
    // Marks the item as busy and clears the last outcome in one update, so an old success or
    // failure is not shown beside the new request. Both outcomes below take the mark away again.
    emit.update([itemId](InventoryState s) {
        s.addingItems.insert(itemId);
        s.addProductAction = InventoryAddProductState{};
        return s;
    });
    const std::shared_ptr<AddInventoryProductUseCase> useCase = m_useCases.addProduct;
    const Result<ApiResponse> result = co_await (*useCase)(AddInventoryProductParams::of(itemId, event.quantity));
    if (epoch != m_addEpoch) {
        // A session reset came in between: no feedback, no refetch.
        co_return;
    }
    if (result.isFailure()) {
        emit.update([&](InventoryState s) {
            s.addingItems.erase(itemId);
            s.addProductAction = InventoryAddProductState{InventoryAddProductState::Kind::failure, event.requestId,
                                                          itemId, 0, Json::object(), result.failure()};
            return s;
        });
        co_return;
    }
    emit.update([&](InventoryState s) {
        s.addingItems.erase(itemId);
        if (s.sourceCatalog.isLoaded()) {
            for (InventoryItemEntity& row : s.sourceCatalog.items.edit()) {
                if (row.itemId == itemId) {
                    // Lowers the shown count without asking the server: 12 less 5 gives 7, and 3
                    // less 5 stops at 0. A row without a count is treated as 0 and ends at 0.
                    row = row.copyWith(std::max<qint64>(row.quantity.value_or(0) - event.quantity, 0));
                }
            }
        }
        s.addProductAction = InventoryAddProductState{InventoryAddProductState::Kind::success, event.requestId, itemId,
                                                      event.quantity, result.value().message(), std::nullopt};
        return s;
    });
    // The stored first page holds the quantities from before the add: a
    // cleared search asks for it again (the refetch below stores it anew
    // when it is the first page itself).
    m_baselineItems.reset();
    // Asks for the text in force now, which may have changed since the add began, and keeps the
    // shown rows so the list does not fall back to its loading state.
    add(E::RefreshStock{m_currentStockQuery, true});
}

// ---- the session ----

HandlerTask InventoryBloc::onSessionResetEvent(E::SessionReset event, Emit& emit)
{
    m_stockNextUrl.reset();
    m_sourceNextUrl.reset();
    m_currentStockQuery.clear();
    m_currentSourceQuery.clear();
    // The three counters go up and are not set back to 0. If they restarted, a new session's first
    // request could be given the number an old one still waits with, and the old answer would pass
    // as current.
    ++m_stockRequestSeq;
    ++m_sourceRequestSeq;
    ++m_addEpoch;
    m_stockPageSize = 0;
    m_stockFilter = InventoryFilter{};
    m_baselineItems.reset();
    m_baselineNextUrl.reset();
    m_baselineHasReachedMax = false;
    m_baselinePagination.reset();
    emit(InventoryState{});
    // Without an active session, or without access to the tab, the holder stays empty. Page 1 is
    // named explicitly, so this answer is not stored as the baseline and a later cleared search
    // makes its own request.
    if (event.hasActiveSession && m_session && m_session->canAccessInventoryTab()) {
        co_await fetchStock(emit, QString(), true, 1);
    }
}

ZARVO_BLOC_TEMPLATES(InventoryState, InventoryEvent);

} // namespace zarvo
