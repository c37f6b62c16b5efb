/*
 * Keeps the order lists, filters, selection, details and running operations in one OrdersState and
 * changes it in answer to events, through handlers registered in the constructor. A list lives in
 * a slot: one per dataset and tab, plus one query list per dataset, filled by onLoadTab and
 * onLoadMore. Live changes and orders returned by operations go through applyChange, which also
 * records them while a load is under way, so that the load can lay them over its own, older
 * answer. Handlers suspend at their requests and others may emit meanwhile, so the list handlers
 * read state() afresh after the wait and check that their answer still fits.
 */
#include "features/orders_management/application/orders_bloc.h"

#include "core/error/rest_client_exception.h"
#include "core/helpers/async.h"
#include "core/logging/dev_log.h"
#include "core/networking/api_routes.h"
#include "core/state/guarded_by.h"
#include "features/orders_management/application/orders_reducer.h"
#include "features/orders_management/data/orders_realtime_service.h"
#include "features/orders_management/domain/entities/order_actions.h"
#include "features/orders_management/domain/entities/order_tabs.h"

#include <algorithm>
#include <coroutine>

namespace zarvo {

namespace {

// Serves both as the key of the tab without a status limit and, in effectiveType, as the order
// type that asks for both kinds.
const QString kAll = QStringLiteral("all");
// Page size for a load whose event names none, and for further pages of drivers.
constexpr int kPerPage = 15;

// The channel is a function-local static, built at the first call, so it does not depend on the
// order in which globals of other translation units are set up.
const DevChannelLog& ordersBlocTrace()
{
    static const DevChannelLog channel = DevLog::channel(QStringLiteral("orders"));
    return channel;
}

// Keeps the sequence of the answer and drops orders of the other type, so a slot of a single-type
// dataset holds one type even if the answer mixes them.
std::vector<OrderRef> ofDataset(const std::vector<OrderRef>& orders, OrderDataset dataset)
{
    if (dataset == OrderDataset::all) {
        return orders;
    }
    const OrderType wanted = dataset == OrderDataset::orders ? OrderType::order : OrderType::subOrder;
    std::vector<OrderRef> kept;
    kept.reserve(orders.size());
    for (const OrderRef& order : orders) {
        if (order->type == wanted) {
            kept.push_back(order);
        }
    }
    return kept;
}

// The current items, then each order of the page not listed yet (by type
// and id). An order listed already keeps its place; it takes the page's copy
// when that one is newer (a frame this terminal missed).
std::vector<OrderRef> appendOrdersPage(const std::vector<OrderRef>& current, const std::vector<OrderRef>& page)
{
    // Maps (type, id) to an index in items. The type belongs to the key because an order and a
    // sub-order with the same id are different entries here.
    std::map<std::pair<int, qint64>, size_t> at;
    std::vector<OrderRef> items = current;
    for (size_t i = 0; i < items.size(); ++i) {
        // emplace leaves an existing key alone, so if current held a duplicate, the first position
        // would be the one a newer copy goes to.
        at.emplace(std::pair(int(items[i]->type), items[i]->id), i);
    }
    for (const OrderRef& order : page) {
        // items.size() is the index the order gets if it is pushed next. With current [A, B] and
        // page [B, C], B is found at 1 and C is entered at 2, then pushed to 2. Entering each key
        // also removes duplicates within the page.
        const auto [found, fresh] = at.emplace(std::pair(int(order->type), order->id), items.size());
        if (fresh) {
            items.push_back(order);
        } else if (const OrderRef& held = items[found->second];
                   order->updatedAt && held->updatedAt && *order->updatedAt > *held->updatedAt) {
            // Reached when both copies carry a time and the page's is strictly later; with equal
            // times or a missing one the held copy stays.
            items[found->second] = order;
        }
    }
    return items;
}

// Returns a copy, which stays valid after later emits. A query list ignores the tab, since a
// dataset has one query slot for all its tabs.
OrderPage slotOf(const DatasetScope& scope, const QString& tab, bool query)
{
    if (query) {
        return scope.queryList;
    }
    const OrderPage* list = scope.tabLists.find(tab);
    // A tab that was never asked for has no entry and reads as idle, so callers need no separate
    // case for it.
    return list ? *list : OrderPage::idle();
}

// Works on its own copy of the state and returns it; nothing is visible to listeners until the
// caller emits the result.
OrdersState withSlot(OrdersState state, OrderDataset dataset, const QString& tab, bool query, OrderPage list)
{
    DatasetScope& scope = state.scopeOf(dataset);
    if (query) {
        scope.queryList = std::move(list);
    } else {
        scope.tabLists.set(tab, std::move(list));
    }
    return state;
}

// Used for loads with ignoreQuery: paramsFor then builds a request for the plain tab even while
// the scope on screen has a search or filters.
DatasetScope unqueried(DatasetScope scope)
{
    scope.search.clear();
    scope.filterValues = Json::object();
    return scope;
}

// A missing key, a null and an empty array count as no filter; an array with at least one entry,
// or a value of another kind, counts as one.
bool statusFilterPresent(const Json& values, const char* key)
{
    const Json* value = values.is_object() && values.contains(key) ? &values.at(key) : nullptr;
    if (!value || value->is_null()) {
        return false;
    }
    return !value->is_array() || !value->empty();
}

// Text for the trace lines; a failure without an English message falls back to its general string
// form, so the line still says something.
QString englishOf(const Failure& failure)
{
    const QString text = failure.exception().message().en;
    return text.isEmpty() ? failure.toString() : text;
}

// Dataset and tab stay unset, so resolveLoadTab takes the ones active when it resolves the event,
// not those at the time of this call.
OrdersEvents::LoadTab refreshLoad()
{
    OrdersEvents::LoadTab load;
    load.refresh = true;
    return load;
}

// Driver assignments report in one place shared by all datasets, so the dataset matters just for
// the other operations.
OrdersState withFlow(OrdersState state, OrderDataset dataset, bool drivers, OperationFlow flow)
{
    if (drivers) {
        state.drivers.assign = std::move(flow);
    } else {
        state.scopeOf(dataset).action = std::move(flow);
    }
    return state;
}

} // namespace

// One pending detail request: every caller awaits the same answer.
struct OrdersBloc::DetailFetch {
    // Empty while the request runs. Once set it stays, so a caller that waits on a finished fetch
    // gets the answer without suspending.
    std::optional<Result<OrderRef>> result;
    // Handles of the suspended callers, not owned here; complete() empties the list and resumes
    // each one once.
    std::vector<std::coroutine_handle<>> waiters;

    struct Awaiter {
        // The awaiter shares ownership, so the fetch outlives its entry in m_detailFetches, which
        // is erased before the waiters are resumed.
        std::shared_ptr<DetailFetch> fetch;
        bool await_ready() const { return fetch->result.has_value(); }
        void await_suspend(std::coroutine_handle<> waiting) { fetch->waiters.push_back(waiting); }
        // Hands out a copy and leaves the stored result whole, because several callers may read
        // it.
        Result<OrderRef> await_resume() const { return *fetch->result; }
    };
    Awaiter wait(std::shared_ptr<DetailFetch> self) { return Awaiter{std::move(self)}; }

    void complete(Result<OrderRef> answer)
    {
        // Must be set before the first resume: await_resume dereferences the optional without a
        // check.
        result = std::move(answer);
        // Taken out of the object first, so the loop runs over a local list whatever the resumed
        // coroutines do to this fetch.
        const std::vector<std::coroutine_handle<>> waiting = std::exchange(waiters, {});
        for (const std::coroutine_handle<> waiter : waiting) {
            waiter.resume();
        }
    }
};

OrdersBloc::OrdersBloc(OrdersUseCases useCases, OrdersOptionFetchers fetchers,
                       std::shared_ptr<OrdersRealtimeService> realtime)
    : Bloc(OrdersState{}), m_useCases(std::move(useCases)), m_fetchers(std::move(fetchers)),
      m_realtime(std::move(realtime))
{
    // One at a time per event class; classes interleave at their waits.
    constexpr auto perKind = EventTransformer::perKind;
    on(&OrdersBloc::onLoadConfig, EventTransformer::restartable);
    on(&OrdersBloc::onSelectDataset, perKind);
    on(&OrdersBloc::onSelectTab, perKind);
    on(&OrdersBloc::onSetView, perKind);
    // The key function does more than name the slot: resolveLoadTab writes dataset, tab and query
    // into the event, and onLoadTab dereferences these optionals without a check. Registering
    // onLoadTab without it would break that.
    onKeyed(&OrdersBloc::onLoadTab,
            std::function<QString(OrdersEvents::LoadTab&)>([this](OrdersEvents::LoadTab& event) {
                return resolveLoadTab(event);
            }));
    on(&OrdersBloc::onLoadMore, EventTransformer::droppable);
    on(&OrdersBloc::onSearch, perKind);
    on(&OrdersBloc::onSeedSearched, perKind);
    on(&OrdersBloc::onSetFilters, perKind);
    on(&OrdersBloc::onSelectOrder, EventTransformer::restartable);
    on(&OrdersBloc::onClearSelection, perKind);
    on(&OrdersBloc::onLoadOrderDetail, EventTransformer::restartable);
    on(&OrdersBloc::onRealtime, perKind);
    // Operations on different orders go side by side; a repeat of one
    // (order, action) on its way is dropped in runOp.
    constexpr auto concurrent = EventTransformer::concurrent;
    on(&OrdersBloc::onConfirmAvailability, concurrent);
    on(&OrdersBloc::onCreateSubOrders, concurrent);
    on(&OrdersBloc::onReceivingLocations, EventTransformer::restartable);
    on(&OrdersBloc::onDriverCounts, EventTransformer::restartable);
    on(&OrdersBloc::onSetOrderReady, concurrent);
    on(&OrdersBloc::onCompleteOrder, concurrent);
    on(&OrdersBloc::onResendOtp, concurrent);
    on(&OrdersBloc::onSetSubOrderReady, concurrent);
    on(&OrdersBloc::onReturnOrder, concurrent);
    on(&OrdersBloc::onAssignDriver, concurrent);
    on(&OrdersBloc::onAcceptWholeOrder, concurrent);
    on(&OrdersBloc::onUpdateOrderItems, concurrent);
    on(&OrdersBloc::onCancelOrder, concurrent);
    on(&OrdersBloc::onAssignOrderDriver, concurrent);
    on(&OrdersBloc::onGetDrivers, EventTransformer::restartable);

    // The realtime service may be null; the lists then change by loads and by the answers to this
    // terminal's own operations.
    if (m_realtime) {
        // The listener holds a bare this, which is why close() drops the subscription. It adds
        // events rather than touching the state, so live changes go through onRealtime like other
        // input.
        m_realtimeSubscription = m_realtime->listen([this](const OrderRealtimeMessage& message) {
            if (message.resync) {
                reloadEveryList();
                return;
            }
            add(OrdersEvents::RealtimeChanges{message.type, message.order, message.orderId, message.oldStatus,
                                              message.statusCounts});
        });
    }
}

OrdersBloc::~OrdersBloc() = default;

void OrdersBloc::close()
{
    // Before the base class closes, so that no live message can add an event to a bloc that is
    // shutting down.
    m_realtimeSubscription.reset();
    Bloc::close();
}

// ---- listing ----

void OrdersBloc::reloadEveryList()
{
    // The live link was down: what changed meanwhile came with no frame, so
    // every list this terminal holds is read again, each as it was asked for
    // (the kitchen board's lists with their hundred a page), not only the
    // one on screen.
    std::vector<OrdersEvents::LoadTab> loads;
    // Covers the datasets not on screen too. For example, two tab lists in one dataset and a query
    // list in another give three loads.
    for (const OrderDataset dataset : {OrderDataset::all, OrderDataset::orders, OrderDataset::subOrders}) {
        const DatasetScope& scope = state().scopeOf(dataset);
        for (const auto& [tab, list] : scope.tabLists.entries()) {
            // An idle slot was never filled, so it has nothing that could be out of date. A slot
            // in error is not idle and is tried again.
            if (list.isIdle()) {
                continue;
            }
            OrdersEvents::LoadTab load;
            load.dataset = dataset;
            load.tab = tab;
            // Without refresh, onLoadTab would return at once for a list that is already loaded.
            load.refresh = true;
            // Without this, resolveLoadTab would turn the load of each tab into a load of the
            // query list while the dataset has a search or filters.
            load.ignoreQuery = true;
            // The size that onLoadTab noted at the last load of this slot; if there is none the
            // event leaves it unset and the default applies.
            if (const auto asked = m_slotPerPage.find(slotKey(dataset, tab, false)); asked != m_slotPerPage.end()) {
                load.perPage = asked->second;
            }
            loads.push_back(std::move(load));
        }
        // The query list needs a load of its own. It leaves ignoreQuery unset, so resolveLoadTab
        // leads it to the query slot, and it uses the default page size.
        if (scope.isQuerying() && !scope.queryList.isIdle()) {
            OrdersEvents::LoadTab load;
            load.dataset = dataset;
            load.tab = scope.activeTab;
            load.refresh = true;
            loads.push_back(std::move(load));
        }
    }
    // Nothing was held yet, so the active tab is asked for, which gives the screen a list once the
    // link is back.
    if (loads.empty()) {
        loads.push_back(refreshLoad());
    }
    // Added once every list is read: a load may change the state it is read from.
    for (OrdersEvents::LoadTab& load : loads) {
        add(std::move(load));
    }
}

// Until the config is loaded, or if loading it failed with none held before, a fixed set of tabs
// stands in. Tabs and their statuses can therefore change once the config arrives.
std::vector<OrderTabDef> OrdersBloc::tabDefs(OrderDataset dataset) const
{
    if (state().config) {
        return state().config->tabsFor(dataset == OrderDataset::subOrders);
    }
    return fixedOrderTabs();
}

// An empty result means no status limit. It comes for the all tab and also for a key that no
// definition has; paramsFor then sends no status list and onLoadTab regards the answer's counts as
// usable.
std::vector<QString> OrdersBloc::statusesForTab(OrderDataset dataset, const QString& tab) const
{
    if (tab == kAll) {
        return {};
    }
    for (const OrderTabDef& def : tabDefs(dataset)) {
        if (def.key == tab) {
            return def.statuses;
        }
    }
    return {};
}

std::optional<TabCounts> OrdersBloc::countsByTab(const StatusCounts& counts, OrderDataset dataset) const
{
    // No counts means unknown, not zero: nullopt lets callers keep the numbers they already show.
    if (counts.empty()) {
        return std::nullopt;
    }
    TabCounts tabs;
    for (const OrderTabDef& def : tabDefs(dataset)) {
        // Each key is entered once, at zero, in the order of the definitions. A second entry with
        // the same key would be counted twice below.
        if (std::none_of(tabs.begin(), tabs.end(), [&](const auto& entry) { return entry.first == def.key; })) {
            tabs.emplace_back(def.key, 0);
        }
    }
    qint64 total = 0;
    for (const auto& [status, count] : counts) {
        // Added before the tab is looked up, so a status whose tab is not among the definitions
        // still counts in the total.
        total += count;
        // For example, with statuses counted 2, 3 and 1, where the first two map to one tab and
        // the third to the all tab, that tab gets 5 and the all tab gets 6.
        const QString key = orderTabKeyForStatus(status);
        if (key == kAll) {
            continue;
        }
        for (auto& [tab, value] : tabs) {
            if (tab == key) {
                value += count;
            }
        }
    }
    const auto all = std::find_if(tabs.begin(), tabs.end(), [](const auto& entry) { return entry.first == kAll; });
    if (all != tabs.end()) {
        // Overwrites the zero entered above with the sum over every status, so the all tab does
        // not depend on which tabs are defined.
        all->second = total;
    } else {
        tabs.emplace_back(kAll, total);
    }
    return tabs;
}

// Guesses the type from the filters in use: if each key is known to one type's filter form and
// unknown to the other's, that type is meant.
std::optional<QString> OrdersBloc::impliedType(const DatasetScope& scope) const
{
    if (!state().config || !scope.filterValues.is_object()) {
        return std::nullopt;
    }
    std::vector<QString> keys;
    for (const auto& [key, value] : scope.filterValues.items()) {
        // The explicit type choice is no hint about the other filters; effectiveType has already
        // looked at it before calling here.
        if (key != "order_type") {
            keys.push_back(QString::fromStdString(key));
        }
    }
    // Without this check all_of over an empty list would be true, and a scope without filters
    // would pass for the order type.
    if (keys.empty()) {
        return std::nullopt;
    }
    const auto has = [](const std::vector<DynamicFilterField>& fields, const QString& key) {
        return std::any_of(fields.begin(), fields.end(), [&](const DynamicFilterField& f) { return f.key == key; });
    };
    const auto& a = state().config->orderFilters();
    const auto& b = state().config->subOrderFilters();
    // A key found in both forms, or in neither, decides nothing. With x known to orders alone and
    // y to both, {x} gives order while {x, y} gives no type.
    if (std::all_of(keys.begin(), keys.end(), [&](const QString& k) { return has(a, k) && !has(b, k); })) {
        return QStringLiteral("order");
    }
    if (std::all_of(keys.begin(), keys.end(), [&](const QString& k) { return has(b, k) && !has(a, k); })) {
        return QStringLiteral("sub_order");
    }
    return std::nullopt;
}

// The first rule that applies wins: a dataset of one type fixes it, then an explicit order_type
// filter, then the type implied by the other filters, and last both types.
QString OrdersBloc::effectiveType(OrderDataset dataset, const DatasetScope& scope) const
{
    if (dataset == OrderDataset::subOrders) {
        return QStringLiteral("sub_order");
    }
    if (dataset == OrderDataset::orders) {
        return QStringLiteral("order");
    }
    if (scope.filterValues.is_object() && scope.filterValues.contains("order_type") &&
        scope.filterValues["order_type"].is_string()) {
        return QString::fromStdString(scope.filterValues["order_type"].get<std::string>());
    }
    return impliedType(scope).value_or(kAll);
}

// Builds the request for a first page as well as for a further one; the cursors are set for the
// latter. It takes the scope as an argument so that callers can pass one stripped of its query.
FetchOrdersParams OrdersBloc::paramsFor(OrderDataset dataset, const QString& tab, const DatasetScope& scope,
                                        int perPage, std::optional<QString> ordersCursor,
                                        std::optional<QString> subOrdersCursor,
                                        std::optional<QString> typeOverride) const
{
    FetchOrdersParams params;
    // onLoadMore overrides the type when just one of the two kinds has pages left.
    params.orderType = typeOverride ? *typeOverride : effectiveType(dataset, scope);
    params.filters = scope.filterValues.is_object() ? scope.filterValues : Json::object();
    // The type travels in params.orderType, so it is taken out of the filters and not sent twice.
    params.filters.erase("order_type");
    if (const std::vector<QString> statuses = statusesForTab(dataset, tab); !statuses.empty()) {
        Json list = Json::array();
        for (const QString& status : statuses) {
            list.push_back(status.toStdString());
        }
        // The tab's statuses replace a status entry that the filters may hold under this key; the
        // tab has the last word.
        params.filters["status"] = std::move(list);
    }
    params.search = scope.search;
    params.ordersCursor = std::move(ordersCursor);
    params.subOrdersCursor = std::move(subOrdersCursor);
    params.perPage = perPage;
    return params;
}

QString OrdersBloc::slotKey(OrderDataset dataset, const QString& tab, bool query)
{
    // The query key leaves the tab out, because one list serves the whole dataset: changing tab
    // while querying reuses the same slot and generation.
    return orderDatasetName(dataset) + (query ? QStringLiteral(":query") : QStringLiteral(":tab:") + tab);
}

// Fixes the target of a load once, so that a change of dataset or tab while it waits cannot send
// the answer to another slot.
QString OrdersBloc::resolveLoadTab(OrdersEvents::LoadTab& event) const
{
    const OrderDataset dataset = event.dataset.value_or(state().activeDataset);
    const DatasetScope& scope = state().scopeOf(dataset);
    event.dataset = dataset;
    if (!event.tab) {
        event.tab = scope.activeTab;
    }
    // Decided from the scope as it is now; a later change of search or filters is caught by
    // supersedeQuery instead.
    event.query = !event.ignoreQuery && scope.isQuerying();
    return slotKey(dataset, *event.tab, *event.query);
}

void OrdersBloc::supersedeQuery(OrderDataset dataset)
{
    // A query load on its way took an older number, so onLoadTab drops its answer. The tab passed
    // here does not matter, as the key of a query slot ignores it.
    ++m_slotGenerations[slotKey(dataset, QString(), true)];
}

OrdersState OrdersBloc::withCountsFromResponse(OrdersState next, OrderDataset dataset,
                                               const OrderResponseEntity& response) const
{
    if (dataset == OrderDataset::orders || dataset == OrderDataset::subOrders) {
        const bool sub = dataset == OrderDataset::subOrders;
        // Counts absent from the answer leave the shown ones as they are, instead of clearing
        // them.
        if (const auto counts = countsByTab(sub ? response.subOrderStatusCounts : response.orderStatusCounts, dataset)) {
            next.scopeOf(dataset).counts = *counts;
        }
        return next;
    }
    const auto orderCounts = countsByTab(response.orderStatusCounts, OrderDataset::orders);
    const auto subCounts = countsByTab(response.subOrderStatusCounts, OrderDataset::subOrders);
    // An answer for the all dataset may carry counts of both types, so it updates the tabs of the
    // single-type datasets too.
    if (orderCounts) {
        next.orders.counts = *orderCounts;
    }
    if (subCounts) {
        next.subOrders.counts = *subCounts;
    }
    // A type the answer has no counts for enters the merge with those already held, so the
    // combined numbers do not lose that half.
    TabCounts merged = orders_reducer::mergeCounts(orderCounts.value_or(next.orders.counts),
                                                   subCounts.value_or(next.subOrders.counts));
    if (!merged.empty()) {
        next.all.counts = std::move(merged);
    }
    return next;
}

HandlerTask OrdersBloc::onLoadTab(OrdersEvents::LoadTab event, Emit& emit)
{
    const OrderDataset dataset = *event.dataset;
    const QString tab = *event.tab;
    const bool query = *event.query;
    const QString key = slotKey(dataset, tab, query);
    // A plain load is a request to have the list, so a loaded one satisfies it; refresh asks for
    // it anew.
    if (!event.refresh && slotOf(state().scopeOf(dataset), tab, query).isLoaded()) {
        co_return;
    }
    if (event.refresh) {
        // Forgets the orders whose item edits were refused with 403 in onUpdateOrderItems, as the
        // server may answer differently by now.
        m_refusedItemEdits.clear();
    }
    // Claims the slot. Whatever moves this number on, a newer load of the slot or supersedeQuery,
    // makes this load's answer void.
    const quint64 generation = ++m_slotGenerations[key];
    // Kept for reloadEveryList, which asks for the list again with the same page size.
    m_slotPerPage[key] = event.perPage.value_or(kPerPage);
    ordersBlocTrace()([&] {
        return QStringLiteral("→ load %1/%2%3%4")
            .arg(orderDatasetName(dataset), tab, query ? QStringLiteral(" (query)") : QString(),
                 event.refresh ? QStringLiteral(" (refresh)") : QString());
    });
    // This also ends a further page on its way for the slot: onLoadMore finds the list no longer
    // marked as loading more and drops its page.
    emit(withSlot(state(), dataset, tab, query, OrderPage::loading()));
    // A reference for use before the wait. Handlers that run meanwhile may change the scope, so
    // the code after the wait asks state() again.
    const DatasetScope& scope = state().scopeOf(dataset);
    // The counts are taken over just from a load that neither a query nor a tab's statuses narrow.
    const bool countsWanted = !scope.isQuerying() && statusesForTab(dataset, tab).empty();
    const FetchOrdersParams params = paramsFor(dataset, tab, event.ignoreQuery ? unqueried(scope) : scope,
                                               event.perPage.value_or(kPerPage));
    // Opened before the request leaves, so that a change arriving at any moment of the wait is
    // recorded for the replay below.
    const quint64 since = openLoad();
    struct Close {
        OrdersBloc* bloc;
        quint64 since;
        // Runs on every way out, including an early return or the destruction of the suspended
        // coroutine. A mark left open would make m_changes grow without end.
        ~Close() { bloc->closeLoad(since); }
    } const closing{this, since};
    // A shared pointer of its own keeps the use case alive through the wait, independently of the
    // member.
    const std::shared_ptr<FetchOrdersUseCase> fetch = m_useCases.fetchOrders;
    Result<OrderResponseEntity> result = co_await (*fetch)(params);
    if (m_slotGenerations[key] != generation) {
        co_return; // the list was reset meanwhile: this answer is for a list no longer shown
    }
    if (result.isFailure()) {
        ordersBlocTrace()([&] {
            return QStringLiteral("✗ load %1/%2 failed: %3").arg(orderDatasetName(dataset), tab, englishOf(result.failure()));
        });
        emit(withSlot(state(), dataset, tab, query, OrderPage::error(result.failure())));
        co_return;
    }
    const OrderResponseEntity& response = result.value();
    OrderPage list = OrderPage::loaded(ofDataset(response.orders, dataset),
                                       std::make_shared<OrderPaginationEntity>(response.pagination), false);
    // The answer may have been put together before changes that came during the wait; without the
    // replay an order would jump back to its old status or tab.
    list = replayOnto(std::move(list), dataset, tab, query, since);
    OrdersState next = withSlot(state(), dataset, tab, query, std::move(list));
    // Counts that came with a change during the wait are newer than those in this answer, so they
    // stay.
    if (countsWanted && !countsChangedSince(dataset, since)) {
        next = withCountsFromResponse(std::move(next), dataset, response);
    }
    emit(std::move(next));
}

HandlerTask OrdersBloc::onLoadMore(OrdersEvents::LoadMore event, Emit& emit)
{
    const OrderDataset dataset = event.dataset.value_or(state().activeDataset);
    const DatasetScope& start = state().scopeOf(dataset);
    const QString tab = event.tab.value_or(start.activeTab);
    const bool query = !event.ignoreQuery && start.isQuerying();
    const OrderPage current = slotOf(start, tab, query);
    const auto* loaded = current.asLoaded();
    // Needs a loaded list with pages left and no further page on its way; a list that is idle,
    // loading or in error has nothing to append to.
    if (!loaded || loaded->isLoadingMore || !loaded->meta || !loaded->meta->hasMore()) {
        co_return;
    }
    // The cursors exist on this type of pagination only, so a list with other metadata cannot be
    // continued here.
    const auto* meta = dynamic_cast<const OrderPaginationEntity*>(loaded->meta.get());
    if (!meta) {
        co_return;
    }
    bool pageOrders = false;
    bool pageSubs = false;
    std::optional<QString> typeOverride;
    if (dataset == OrderDataset::all) {
        pageOrders = meta->ordersNext.has_value();
        pageSubs = meta->subOrdersNext.has_value();
        // In the all dataset the two types are paged by separate cursors. If orders have a next
        // page and sub-orders do not, the request is narrowed to orders; otherwise the finished
        // type would be asked for without a cursor, that is, from its first page.
        if (pageOrders != pageSubs) {
            typeOverride = pageOrders ? QStringLiteral("order") : QStringLiteral("sub_order");
        }
    } else {
        const bool sub = effectiveType(dataset, start) == QLatin1String("sub_order");
        (sub ? pageSubs : pageOrders) = meta->cursorFor(sub ? QStringLiteral("subOrders") : QStringLiteral("orders")).has_value();
    }
    if (!pageOrders && !pageSubs) {
        co_return;
    }
    // Keeps the items on screen and sets the loading-more mark, which the check after the wait
    // uses to recognise this same list.
    emit(withSlot(state(), dataset, tab, query, OrderPage::loaded(loaded->items, loaded->meta, true)));
    // A copy, used for the request and as a fallback after the wait if the list's metadata is of
    // another type by then.
    const OrderPaginationEntity before = *meta;
    const FetchOrdersParams params =
        paramsFor(dataset, tab, event.ignoreQuery ? unqueried(start) : start, event.perPage.value_or(kPerPage),
                  pageOrders ? before.ordersNext : std::nullopt, pageSubs ? before.subOrdersNext : std::nullopt,
                  typeOverride);
    // As in onLoadTab, opened before the request so that keepChanges can see what happened while
    // the page was on its way.
    const quint64 since = openLoad();
    struct Close {
        OrdersBloc* bloc;
        quint64 since;
        ~Close() { bloc->closeLoad(since); }
    } const closing{this, since};
    const std::shared_ptr<FetchOrdersUseCase> fetch = m_useCases.fetchOrders;
    Result<OrderResponseEntity> result = co_await (*fetch)(params);
    const OrderPage now = slotOf(state().scopeOf(dataset), tab, query);
    const auto* after = now.asLoaded();
    if (!after || !after->isLoadingMore || !after->meta) {
        co_return; // a refresh, a reload or a change of tab replaced the list meanwhile
    }
    if (result.isFailure()) {
        // The items and cursors stay and just the mark goes, so the same page can be asked for
        // again.
        emit(withSlot(state(), dataset, tab, query, OrderPage::loaded(after->items, after->meta, false)));
        co_return;
    }
    const OrderResponseEntity& response = result.value();
    const auto* previous = dynamic_cast<const OrderPaginationEntity*>(after->meta.get());
    // Changed as a copy, because the old metadata is shared with states already emitted.
    auto merged = std::make_shared<OrderPaginationEntity>(previous ? *previous : before);
    // The cursors move for the types this request asked for. The other type keeps its own, so a
    // finished one is not started again by an answer that says nothing about it.
    if (pageOrders) {
        merged->ordersNext = response.pagination.ordersNext;
        merged->ordersPrev = response.pagination.ordersPrev;
    }
    if (pageSubs) {
        merged->subOrdersNext = response.pagination.subOrdersNext;
        merged->subOrdersPrev = response.pagination.subOrdersPrev;
    }
    // The totals are optional in an answer; a missing one leaves the known number in place.
    if (response.pagination.ordersTotal) {
        merged->ordersTotal = response.pagination.ordersTotal;
    }
    if (response.pagination.subOrdersTotal) {
        merged->subOrdersTotal = response.pagination.subOrdersTotal;
    }
    // The list on screen already took the live changes, so just the new page has to be corrected
    // before it is appended.
    std::vector<OrderRef> page = keepChanges(ofDataset(response.orders, dataset), dataset, tab, query, since);
    // Appends to the items held now, not to those from before the wait, so that changes applied
    // meanwhile are not lost.
    emit(withSlot(state(), dataset, tab, query,
                  OrderPage::loaded(appendOrdersPage(*after->items, page), std::move(merged), false)));
}

// Follows a change of search or filters. While something is still queried the query list is read
// again; once nothing is, the plain tab list comes back, usually without a request.
void OrdersBloc::refreshOrRestore(Emit& emit)
{
    const DatasetScope& scope = state().scope();
    if (scope.isQuerying()) {
        add(refreshLoad());
        return;
    }
    // The old results are dropped, so that the next query does not start out showing them.
    emit(state().mapScope([](DatasetScope s) {
        s.queryList = OrderPage::idle();
        return s;
    }));
    const OrderPage* list = state().scope().tabLists.find(state().scope().activeTab);
    // A tab list that is missing, idle, loading or in error is asked for; a loaded one is shown as
    // it is.
    if (!list || !list->isLoaded()) {
        add(OrdersEvents::LoadTab{});
    }
}

void OrdersBloc::onSearch(OrdersEvents::SearchOrders event, Emit& emit)
{
    // Comes before the new text is set, so an answer to the previous text cannot land in the query
    // list, even when the search was cleared and no new load starts.
    supersedeQuery(state().activeDataset);
    emit(state().mapScope([&](DatasetScope s) {
        s.search = event.query;
        return s;
    }));
    refreshOrRestore(emit);
}

// Takes over a search answer the caller already has: text and results enter the state together,
// without a request or a loading state.
void OrdersBloc::onSeedSearched(OrdersEvents::SeedSearched event, Emit& emit)
{
    const OrderDataset dataset = state().activeDataset;
    // A query load still on its way would otherwise overwrite the seeded results when it answers.
    supersedeQuery(dataset);
    OrdersState next = state().mapScope([&](DatasetScope s) {
        s.search = event.query;
        s.queryList = OrderPage::loaded(ofDataset(event.response.orders, dataset),
                                        std::make_shared<OrderPaginationEntity>(event.response.pagination), false);
        return s;
    });
    const DatasetScope& scope = next.scope();
    // Counts are taken over just when neither the tab's statuses nor filters are in force, since
    // the active tab and filters are not part of the seeded event.
    if (statusesForTab(dataset, scope.activeTab).empty() && (!scope.filterValues.is_object() || scope.filterValues.empty())) {
        next = withCountsFromResponse(std::move(next), dataset, event.response);
    }
    emit(std::move(next));
}

// ---- navigation ----

HandlerTask OrdersBloc::onLoadConfig(OrdersEvents::LoadConfig, Emit& emit)
{
    emit.update([](OrdersState s) {
        s.configStatus = SchemaStatus::loading;
        return s;
    });
    const std::shared_ptr<GetOrderConfigUseCase> getConfig = m_useCases.getConfig;
    Result<OrderConfigEntity> result = co_await (*getConfig)();
    if (result.isFailure()) {
        ordersBlocTrace()([&] { return QStringLiteral("✗ config load failed: ") + englishOf(result.failure()); });
        // Touches the status alone: a config from an earlier load stays in use, and without one
        // tabDefs goes on with the fixed tabs.
        emit.update([](OrdersState s) {
            s.configStatus = SchemaStatus::error;
            return s;
        });
        co_return;
    }
    emit.update([&](OrdersState s) {
        // Held as a shared constant object, so copies of the state share one config instead of
        // copying its tabs and filters.
        s.config = std::make_shared<const OrderConfigEntity>(std::move(result.value()));
        s.configStatus = SchemaStatus::loaded;
        return s;
    });
}

void OrdersBloc::onSelectDataset(OrdersEvents::SelectDataset event, Emit& emit)
{
    ordersBlocTrace()(QStringLiteral("dataset → ") + orderDatasetName(event.dataset));
    emit.update([&](OrdersState s) {
        s.activeDataset = event.dataset;
        return s;
    });
    // Read after the emit, so scope() is already the one of the newly chosen dataset.
    const DatasetScope& scope = state().scope();
    const OrderPage shown = scope.isQuerying() ? scope.queryList : slotOf(scope, scope.activeTab, false);
    // A list in error is not loaded either, so coming back to the dataset tries it again.
    if (!shown.isLoaded()) {
        add(OrdersEvents::LoadTab{});
    }
}

void OrdersBloc::onSelectTab(OrdersEvents::SelectTab event, Emit& emit)
{
    ordersBlocTrace()(QStringLiteral("tab → %1 (%2)").arg(event.tab, orderDatasetName(state().activeDataset)));
    emit(state().mapScope([&](DatasetScope s) {
        s.activeTab = event.tab;
        // The tab is itself a choice of statuses, so earlier status filters are removed to keep
        // the two from contradicting each other. onSetFilters does the reverse and moves to the
        // all tab.
        if (s.filterValues.is_object()) {
            s.filterValues.erase("filters[order_status]");
            s.filterValues.erase("filters[sub_order_status]");
        }
        return s;
    }));
    // The single query list still shows the previous tab. It must be a refresh, since a plain load
    // would stop at the list being loaded already.
    if (state().scope().isQuerying()) {
        supersedeQuery(state().activeDataset);
        add(refreshLoad());
    } else if (!slotOf(state().scope(), event.tab, false).isLoaded()) {
        add(OrdersEvents::LoadTab{});
    }
}

void OrdersBloc::onSetView(OrdersEvents::SetView event, Emit& emit)
{
    ordersBlocTrace()(QStringLiteral("view → ") + orderViewName(event.view));
    emit(state().mapScope([&](DatasetScope s) {
        s.view = event.view;
        return s;
    }));
}

void OrdersBloc::onSetFilters(OrdersEvents::SetFilters event, Emit& emit)
{
    // Values that are not an object count as no filters, so code that reads filterValues finds an
    // object after this.
    const Json values = event.values.is_object() ? event.values : Json::object();
    const bool statusFilter = statusFilterPresent(values, "filters[order_status]") ||
                              statusFilterPresent(values, "filters[sub_order_status]");
    supersedeQuery(state().activeDataset);
    emit(state().mapScope([&](DatasetScope s) {
        s.filterValues = values;
        if (statusFilter) {
            // A tab with statuses would have its own list sent along by paramsFor; the all tab
            // adds none and leaves the choice to the filter.
            s.activeTab = kAll;
        }
        return s;
    }));
    refreshOrRestore(emit);
}

void OrdersBloc::onRealtime(OrdersEvents::RealtimeChanges event, Emit& emit)
{
    // The message type alone tells the two kinds apart here, so this works for a message that
    // carries an id but no order.
    const OrderDataset dataset = event.type.contains(QLatin1String("sub")) ? OrderDataset::subOrders : OrderDataset::orders;
    std::optional<TabCounts> counts;
    // A message without counts passes nullopt on, which also keeps countsChangedSince from
    // treating it as newer counts.
    if (event.statusCounts) {
        counts = countsByTab(*event.statusCounts, dataset);
    }
    emit(applyChange(state(), event.oldStatus, event.order, counts, event.type, event.orderId));
}

// ---- changes kept for the loads on their way ----

OrdersState OrdersBloc::applyChange(const OrdersState& state, const QString& oldStatus, const OrderRef& order,
                                    const std::optional<TabCounts>& counts, const QString& type,
                                    std::optional<qint64> orderId)
{
    // Recorded together with being applied, so that a load on its way can repeat the change.
    // Calling the reducer directly with a changed order would let an older answer undo it.
    record(type, oldStatus, order, orderId, counts.has_value());
    return orders_reducer::applyOrderChange(state, oldStatus, order, counts, type, orderId);
}

void OrdersBloc::record(const QString& type, const QString& oldStatus, const OrderRef& order,
                        std::optional<qint64> orderId, bool withCounts)
{
    if (m_openLoads.empty()) {
        return; // no load on its way would need it
    }
    // The numbers rise by one with each recorded change, so the queue is in sequence and a load
    // can tell by comparison what came after it started.
    m_changes.push_back(Change{++m_changeSeq, type, oldStatus, order, orderId, withCounts});
}

// The returned mark is the number of the last change so far; changes with a higher number came
// after the load was opened. Each call needs one closeLoad with the same mark.
quint64 OrdersBloc::openLoad()
{
    m_openLoads.insert(m_changeSeq);
    return m_changeSeq;
}

void OrdersBloc::closeLoad(quint64 since)
{
    if (const auto found = m_openLoads.find(since); found != m_openLoads.end()) {
        // Erasing by iterator takes out a single entry, where erasing by value would take out all
        // that equal it; loads opened with no change in between have the same mark.
        m_openLoads.erase(found);
    }
    // With loads open at 3 and 5 and changes 4 to 7 held, closing 3 leaves 5 as the oldest: 4 and
    // 5 go, 6 and 7 stay. With no load left, the limit is the newest number and the queue empties.
    const quint64 oldest = m_openLoads.empty() ? m_changeSeq : *m_openLoads.begin();
    while (!m_changes.empty() && m_changes.front().seq <= oldest) {
        m_changes.pop_front();
    }
}

// Asks whether counts for this dataset came with a change after the load was opened; changes
// without counts do not matter.
bool OrdersBloc::countsChangedSince(OrderDataset dataset, quint64 since) const
{
    return std::any_of(m_changes.begin(), m_changes.end(), [&](const Change& change) {
        if (change.seq <= since || !change.withCounts) {
            return false;
        }
        const bool sub = change.type.contains(QLatin1String("sub"));
        // The all dataset shows counts merged from both types, so a change of either one matters
        // to it; the others look at their own type.
        return dataset == OrderDataset::all || sub == (dataset == OrderDataset::subOrders);
    });
}

OrderPage OrdersBloc::replayOnto(OrderPage list, OrderDataset dataset, const QString& tab, bool query,
                                 quint64 since) const
{
    // A list without items to correct goes back as it came.
    if (!list.isLoaded()) {
        return list;
    }
    // The page alone in a state of its own: the reducer moves, adds and
    // removes in it what changed since the request left, and never lets an
    // older copy replace the page's own.
    OrdersState alone;
    DatasetScope& scope = alone.scopeOf(dataset);
    // Set so that the reducer sees the same active tab the page was asked for.
    scope.activeTab = tab;
    if (query) {
        scope.queryList = std::move(list);
    } else {
        scope.tabLists.set(tab, std::move(list));
    }
    for (const Change& change : m_changes) {
        if (change.seq > since) {
            // Repeated in the sequence in which they came, so the last change to an order wins. No
            // counts are passed, since just the list is taken from this temporary state.
            alone = orders_reducer::applyOrderChange(alone, change.oldStatus, change.order, std::nullopt, change.type,
                                                     change.orderId);
        }
    }
    return slotOf(alone.scopeOf(dataset), tab, query);
}

// Corrects a further page before it is appended. Unlike replayOnto it adds no orders, because
// applyChange has already given the same changes to the state the page is appended to.
std::vector<OrderRef> OrdersBloc::keepChanges(std::vector<OrderRef> page, OrderDataset dataset, const QString& tab,
                                              bool query, quint64 since) const
{
    std::vector<OrderRef> kept;
    kept.reserve(page.size());
    // A copy of the reference, so a newer version can take its place in the loop while the page
    // itself stays as it was.
    for (OrderRef order : page) {
        bool gone = false;
        for (const Change& change : m_changes) {
            if (change.seq <= since) {
                continue;
            }
            const OrderType type = change.type.contains(QLatin1String("sub")) ? OrderType::subOrder : OrderType::order;
            const bool deletion = change.type.contains(QLatin1String("delete"));
            if (deletion) {
                // A deletion may name its order by id or by carrying the order itself; with
                // neither it removes nothing.
                const std::optional<qint64> id = change.orderId ? change.orderId
                                                 : change.order ? std::optional<qint64>(change.order->id)
                                                                : std::nullopt;
                // The type must match as well, so deleting order 7 leaves sub-order 7 in the page.
                gone = gone || (id && *id == order->id && type == order->type);
            } else if (change.order && change.order->sameOrder(*order) && change.order->notOlderThan(*order)) {
                // Takes the copy that came live when it is at least as new; later changes are then
                // compared with this one.
                order = change.order;
            }
        }
        // A page from before the move lists the order in its old tab.
        const bool movedOut = !query && tab != kAll && orderTabKeyForStatus(order->status) != tab;
        // The status test uses the newest copy found above. It does not apply to query lists and
        // the all tab, which may hold orders of various statuses.
        if (!gone && !movedOut) {
            kept.push_back(order);
        }
    }
    (void)dataset;
    return kept;
}

// ---- selection and detail ----

std::shared_ptr<OrdersBloc::DetailFetch> OrdersBloc::fetchDetailOnce(qint64 orderId, const QString& orderType)
{
    // The type is part of the key, so an order and a sub-order with the same id are fetched
    // separately.
    const QString key = QString::number(orderId) + u':' + orderType;
    if (const auto pending = m_detailFetches.find(key); pending != m_detailFetches.end()) {
        return pending->second;
    }
    auto fetch = std::make_shared<DetailFetch>();
    // Entered before the request starts. An answer that came at once would otherwise find no entry
    // to erase, and the one added afterwards would keep serving that old answer.
    m_detailFetches[key] = fetch;
    // The lambda captures nothing and takes everything as parameters: these are moved into the
    // coroutine's frame, while captures would live in the lambda object, which is gone once
    // fetchDetailOnce returns.
    auto run = [](OrdersBloc* self, std::shared_ptr<FetchOrderDetailUseCase> useCase, std::shared_ptr<DetailFetch> fetch,
                  qint64 orderId, QString orderType, QString key) -> QCoro::Task<void> {
        // The answer completes the fetch whether or not the holder is still there.
        const auto ask = [](std::shared_ptr<FetchOrderDetailUseCase> useCase, qint64 orderId, QString orderType,
                            std::optional<Result<OrderRef>>& answer) -> QCoro::Task<void> {
            answer.emplace(co_await (*useCase)(orderId, orderType));
        };
        std::optional<Result<OrderRef>> answer;
        // Members are touched just when this comes back true; otherwise self is left alone and the
        // local copies are enough to finish.
        if (co_await guardedQuietly(self, ask(std::move(useCase), orderId, std::move(orderType), answer))) {
            const auto entry = self->m_detailFetches.find(key);
            // Compared with this very fetch, so that a later request entered under the same key
            // would not be removed.
            if (entry != self->m_detailFetches.end() && entry->second == fetch) {
                self->m_detailFetches.erase(entry);
            }
        }
        if (answer) {
            // Comes after the entry is erased: a resumed caller that asks for the same order again
            // starts a new request instead of getting this answer once more.
            fetch->complete(std::move(*answer));
        }
    };
    // The request belongs to no single caller, so it runs on for the others when the handler that
    // started it ends.
    fireAndForget(run(this, m_useCases.fetchDetail, fetch, orderId, orderType, key));
    return fetch;
}

HandlerTask OrdersBloc::onSelectOrder(OrdersEvents::SelectOrder event, Emit& emit)
{
    const OrderRef order = event.order;
    if (!order) {
        co_return;
    }
    // Noted before the wait, so the detail goes to the dataset where the order was selected even
    // if another one is active by then.
    const OrderDataset dataset = state().activeDataset;
    ordersBlocTrace()([&] {
        return QStringLiteral("select #%1 %2 status=%3").arg(order->id).arg(orderTypeWire(order->type), order->status);
    });
    // Emitted before the request, so the selection shows at once with the data the list already
    // has.
    emit(state().mapScope([&](DatasetScope s) {
        s.selectedOrderId = order->id;
        s.selectedOrderType = order->type;
        return s;
    }));
    // An on-site order that is still pending or placed gets its options fetched ahead. The driver
    // counts are read anew each time, the receiving locations just when none are held.
    if (order->main() && (order->wireStatus() == OrderStatus::pending || order->wireStatus() == OrderStatus::placed) &&
        fulfillmentFor(order->main()->shippingMethod) == Fulfillment::onSite) {
        add(OrdersEvents::DriverCountsRequested{true});
        add(OrdersEvents::ReceivingLocationsRequested{false});
    }
    const std::shared_ptr<DetailFetch> fetch = fetchDetailOnce(order->id, orderTypeWire(order->type));
    const Result<OrderRef> answer = co_await fetch->wait(fetch);
    if (answer.isFailure()) {
        ordersBlocTrace()([&] { return QStringLiteral("✗ detail #%1 fetch failed: %2").arg(order->id).arg(englishOf(answer.failure())); });
        co_return;
    }
    const OrderRef whole = answer.value();
    const DatasetScope& scope = state().scopeOf(dataset);
    if (!whole || scope.selectedOrderId != whole->id || whole->type != order->type) {
        co_return; // another order was selected, or none, while the detail was on its way
    }
    // Puts the full order into the scope as it is now, so changes made while waiting stay.
    emit.update([&](OrdersState s) {
        DatasetScope& target = s.scopeOf(dataset);
        target = orders_reducer::patchOrderInScope(target, whole);
        return s;
    });
}

void OrdersBloc::onClearSelection(OrdersEvents::ClearSelection, Emit& emit)
{
    // Also makes a detail still on its way for onSelectOrder void, because its id no longer
    // matches the selection.
    emit(state().mapScope([](DatasetScope s) {
        s.selectedOrderId.reset();
        s.selectedOrderType.reset();
        return s;
    }));
}

HandlerTask OrdersBloc::onLoadOrderDetail(OrdersEvents::LoadOrderDetail event, Emit& emit)
{
    const OrderRef current = state().detail.order;
    // Compared by id and type, as the two kinds of orders may share an id.
    const bool same = current && current->id == event.orderId && orderTypeWire(current->type) == event.orderType;
    OrderRef candidate = event.seed;
    // If the event brings no full order, the one already shown is used instead, provided it is the
    // same order.
    if ((!candidate || !candidate->full) && same) {
        candidate = current;
    }
    // A full order needs no request; setting the section anew also clears an earlier failure and
    // the loading mark.
    if (candidate && candidate->full) {
        emit.update([&](OrdersState s) {
            s.detail = OrderDetailSection{candidate, false, std::nullopt};
            return s;
        });
        co_return;
    }
    emit.update([&](OrdersState s) {
        // Shows what is known at once, possibly no order at all, with the loading mark set and the
        // last failure gone.
        s.detail = OrderDetailSection{candidate, true, std::nullopt};
        return s;
    });
    const std::shared_ptr<DetailFetch> fetch = fetchDetailOnce(event.orderId, event.orderType);
    const Result<OrderRef> answer = co_await fetch->wait(fetch);
    emit.update([&](OrdersState s) {
        if (answer.isFailure()) {
            // The order shown so far stays beside the failure, so a failed request does not empty
            // the view.
            s.detail = OrderDetailSection{s.detail.order, false, answer.failure()};
        } else {
            // A frame newer than this detail may have reached the section meanwhile.
            const OrderRef& held = s.detail.order;
            // If the section holds a copy from 10:05 and the answer is from 10:03, the held one
            // stays; at equal age the answer replaces it.
            const bool keepHeld = held && answer.value() && held->sameOrder(*answer.value()) &&
                                  !answer.value()->notOlderThan(*held);
            s.detail = OrderDetailSection{keepHeld ? held : answer.value(), false, std::nullopt};
        }
        return s;
    });
}

// ---- operations ----

HandlerTask OrdersBloc::runOp(Emit& emit, std::function<QCoro::Task<Result<OrderUpdateResponseEntity>>()> call,
                              QString oldStatus, std::optional<QString> action, qint64 orderId, OrderType orderType,
                              FlowSlot slot, std::function<void(const Failure&)> onFailure)
{
    // One operation per order at a time, whatever its action: a second one
    // started meanwhile (a repeat, or a menu entry of another) is dropped.
    const QString key = orderTypeWire(orderType) + u':' + QString::number(orderId);
    // insert tells whether the key was new, so testing and claiming are one step. The type in the
    // key lets order 7 and sub-order 7 run side by side.
    if (!m_operationsInFlight.insert(key).second) {
        ordersBlocTrace()(QStringLiteral("· action '%1' on %2: an operation on it is on its way, dropped")
                              .arg(action.value_or(QStringLiteral("op")), key));
        co_return;
    }
    // Frees the key on every way out, also when the coroutine is destroyed while it waits; a key
    // left behind would block further operations on this order.
    struct Release {
        std::set<QString>& inFlight;
        QString key;
        ~Release() { inFlight.erase(key); }
    } const release{m_operationsInFlight, key};
    // Fixed before the wait, so the outcome appears in the same scope that showed the loading
    // state, whichever dataset is active by then.
    const OrderDataset dataset = state().activeDataset;
    const bool drivers = slot == FlowSlot::drivers;
    emit(withFlow(state(), dataset, drivers, OperationFlow::loading(action, orderId, orderType)));
    // The function object is a parameter and so lives in this coroutine's frame; what its lambda
    // captured stays valid until the request is done.
    const Result<OrderUpdateResponseEntity> result = co_await call();
    if (result.isFailure()) {
        ordersBlocTrace()([&] {
            return QStringLiteral("✗ action '%1' failed: %2").arg(action.value_or(QStringLiteral("op")), englishOf(result.failure()));
        });
        if (onFailure) {
            // Runs before the failure is emitted, so listeners that react to that state already
            // find what the callback recorded.
            onFailure(result.failure());
        }
        emit(withFlow(state(), dataset, drivers, OperationFlow::failure(result.failure(), action, orderId, orderType)));
        co_return;
    }
    const OrderUpdateResponseEntity& answer = result.value();
    // Built step by step from the state after the wait and emitted once at the end, so listeners
    // do not see the flow finished while the lists are still old.
    OrdersState next =
        withFlow(state(), dataset, drivers, OperationFlow::loaded(answer.message, answer.order, action, orderId, orderType));
    const auto orderCounts =
        answer.orderStatusCounts ? countsByTab(*answer.orderStatusCounts, OrderDataset::orders) : std::nullopt;
    const auto subCounts =
        answer.subOrderStatusCounts ? countsByTab(*answer.subOrderStatusCounts, OrderDataset::subOrders) : std::nullopt;
    if (answer.order) {
        const bool sub = answer.order->type == OrderType::subOrder;
        // Goes through applyChange like a live message, so loads on their way learn of it too. It
        // takes the counts of the order's own type.
        next = applyChange(next, oldStatus, answer.order, sub ? subCounts : orderCounts,
                           sub ? kSubOrderUpdatedType : kOrderUpdatedType, std::nullopt);
        // An answer may bring counts of the other type as well: when creating sub-orders returns
        // the order with both sets, the order's go in above and the sub-orders' here.
        if (sub ? orderCounts.has_value() : subCounts.has_value()) {
            next = orders_reducer::applyStatusCounts(next, sub ? orderCounts : std::nullopt, sub ? std::nullopt : subCounts);
        }
    } else if (orderCounts || subCounts) {
        // An answer without an order moves nothing in the lists, but its counts are still used.
        next = orders_reducer::applyStatusCounts(next, orderCounts, subCounts);
    }
    emit(std::move(next));
}

HandlerTask OrdersBloc::onConfirmAvailability(OrdersEvents::ConfirmAvailability event, Emit& emit)
{
    // The lambda below holds this shared pointer and a copy of the parameters, so the request
    // depends neither on the member nor on the event. The other operations follow the same
    // pattern.
    const auto useCase = m_useCases.confirmAvailability;
    co_await runOp(emit, [useCase, params = event.params] { return (*useCase)(params); }, event.oldStatus,
                   QStringLiteral("check_availability"), event.params.orderId, OrderType::order, FlowSlot::scope);
}

HandlerTask OrdersBloc::onCreateSubOrders(OrdersEvents::CreateSubOrders event, Emit& emit)
{
    const auto useCase = m_useCases.createSubOrders;
    co_await runOp(emit, [useCase, params = event.params] { return (*useCase)(params); }, event.oldStatus,
                   QStringLiteral("create_sub_orders"), event.params.orderId, OrderType::order, FlowSlot::scope);
}

HandlerTask OrdersBloc::onSetOrderReady(OrdersEvents::SetOrderReadyForPickup event, Emit& emit)
{
    const auto useCase = m_useCases.setOrderReady;
    co_await runOp(emit, [useCase, id = event.orderId] { return (*useCase)(id); }, event.oldStatus,
                   QStringLiteral("ready_for_pickup"), event.orderId, OrderType::order, FlowSlot::scope);
}

// Shares its action name with onSetOrderReady; the order type passed along keeps the flows and the
// in-flight keys of the two apart.
HandlerTask OrdersBloc::onSetSubOrderReady(OrdersEvents::SetSubOrderReadyForPickup event, Emit& emit)
{
    const auto useCase = m_useCases.setSubReady;
    co_await runOp(emit, [useCase, id = event.orderId] { return (*useCase)(id); }, event.oldStatus,
                   QStringLiteral("ready_for_pickup"), event.orderId, OrderType::subOrder, FlowSlot::scope);
}

HandlerTask OrdersBloc::onCompleteOrder(OrdersEvents::CompleteOrder event, Emit& emit)
{
    const auto useCase = m_useCases.completeOrder;
    co_await runOp(emit, [useCase, params = event.params] { return (*useCase)(params); }, event.oldStatus,
                   QStringLiteral("complete"), event.params.orderId, OrderType::order, FlowSlot::scope);
}

HandlerTask OrdersBloc::onReturnOrder(OrdersEvents::ReturnOrder event, Emit& emit)
{
    const auto useCase = m_useCases.returnOrder;
    co_await runOp(emit, [useCase, id = event.orderId] { return (*useCase)(id); }, event.oldStatus,
                   QStringLiteral("return_order"), event.orderId, OrderType::order, FlowSlot::scope);
}

HandlerTask OrdersBloc::onAcceptWholeOrder(OrdersEvents::AcceptWholeOrder event, Emit& emit)
{
    // Accepting a whole order is carried out as a change to processing; the action name is what
    // the flow and the trace show.
    const auto useCase = m_useCases.setOrderProcessing;
    co_await runOp(emit, [useCase, id = event.orderId] { return (*useCase)(id); }, event.oldStatus,
                   QStringLiteral("accept_whole_order"), event.orderId, OrderType::order, FlowSlot::scope);
}

HandlerTask OrdersBloc::onUpdateOrderItems(OrdersEvents::UpdateOrderItems event, Emit& emit)
{
    const auto useCase = m_useCases.updateOrderItems;
    const qint64 orderId = event.orderId;
    co_await runOp(
        emit, [useCase, orderId, items = event.items] { return (*useCase)(orderId, items); }, event.oldStatus,
        QStringLiteral("edit_items"), orderId, OrderType::order, FlowSlot::scope, [this, orderId](const Failure& failure) {
            // A 403 means the server refuses this edit, so the order is remembered until the next
            // refresh of a list. Other failures, such as a lost connection, leave no mark.
            if (failure.exception().statusCode() == 403) {
                m_refusedItemEdits.insert(orderId);
            }
        });
}

HandlerTask OrdersBloc::onCancelOrder(OrdersEvents::CancelOrder event, Emit& emit)
{
    const auto useCase = m_useCases.cancelOrder;
    co_await runOp(emit, [useCase, id = event.orderId, reason = event.reason] { return (*useCase)(id, reason); },
                   event.oldStatus, QStringLiteral("cancel_order"), event.orderId, OrderType::order, FlowSlot::scope);
}

// Reports in the drivers section rather than in the dataset's action flow, as onAssignDriver does.
HandlerTask OrdersBloc::onAssignOrderDriver(OrdersEvents::AssignOrderDriver event, Emit& emit)
{
    const auto useCase = m_useCases.assignOrderDriver;
    co_await runOp(emit, [useCase, id = event.orderId, driver = event.driverId] { return (*useCase)(id, driver); },
                   event.oldStatus, QStringLiteral("assign_order_driver"), event.orderId, OrderType::order,
                   FlowSlot::drivers);
}

HandlerTask OrdersBloc::onAssignDriver(OrdersEvents::AssignDriver event, Emit& emit)
{
    const auto useCase = m_useCases.assignSubOrderDriver;
    // No action name is passed, so the trace calls it op. Without a sub-order id the key ends in
    // 0, and such assignments run one at a time.
    co_await runOp(emit, [useCase, params = event.params] { return (*useCase)(params); }, event.oldStatus,
                   std::nullopt, event.subOrderId.value_or(0), OrderType::subOrder, FlowSlot::drivers);
}

HandlerTask OrdersBloc::onResendOtp(OrdersEvents::ResendOtp event, Emit& emit)
{
    // The prefix keeps this key apart from those of runOp, so resending a code for order 7 neither
    // blocks another operation on order 7 nor is blocked by it.
    const QString key = QStringLiteral("resend_otp:order:") + QString::number(event.orderId);
    if (!m_operationsInFlight.insert(key).second) {
        co_return;
    }
    struct Release {
        std::set<QString>& inFlight;
        QString key;
        ~Release() { inFlight.erase(key); }
    } const release{m_operationsInFlight, key};
    const QString action = QStringLiteral("resend_otp");
    emit.update([&](OrdersState s) {
        // A flow of its own, so a resend does not overwrite the state of an operation shown in the
        // scope.
        s.resendFlow = OperationFlow::loading(action, event.orderId);
        return s;
    });
    const auto useCase = m_useCases.resendOtp;
    const Result<OrderUpdateResponseEntity> result = co_await (*useCase)(event.orderId);
    emit.update([&](OrdersState s) {
        // The order an answer may carry is not folded in: a resend moves nothing.
        s.resendFlow = result.isFailure() ? OperationFlow::failure(result.failure(), action, event.orderId)
                                          : OperationFlow::loaded(result.value().message, nullptr, action, event.orderId);
        return s;
    });
}

// ---- drivers and option seeds ----

HandlerTask OrdersBloc::onGetDrivers(OrdersEvents::GetDrivers event, Emit& emit)
{
    // A copy from before the wait: further pages are appended to its items, and a failed one puts
    // it back.
    const PagedAsync<DriverEntity> start = state().drivers.list;
    // A request for more is ignored at the end of the list or while a page is on its way; one that
    // initializes passes in either case.
    if (!event.initialize && (start.hasReachedMax() || start.isLoadingMore())) {
        co_return;
    }
    // A request for more with nothing loaded, for example after an error, starts again from the
    // first page.
    const bool fresh = event.initialize || !start.isLoaded();
    // Just an initializing event brings a new search; the others keep the text of the list they
    // continue, so pages of different searches do not mix.
    const QString search = fresh && event.initialize ? event.search : state().drivers.query;
    emit.update([&](OrdersState s) {
        if (fresh) {
            s.drivers.list = PagedAsync<DriverEntity>::loading();
            s.drivers.query = search;
        } else {
            // The drivers found so far stay visible while the next page loads.
            s.drivers.list = PagedAsync<DriverEntity>::loaded(start.asLoaded()->items, start.meta(), true);
        }
        return s;
    });
    ordersBlocTrace()([&] {
        return QStringLiteral("→ drivers %1%2")
            .arg(fresh ? QStringLiteral("load") : QStringLiteral("more"),
                 search.isEmpty() ? QString() : QStringLiteral(" q=\"%1\"").arg(search));
    });
    PageRequest request = PageRequest::first(search);
    if (!fresh) {
        request = PageRequest{};
        // Continues at the address the last page gave; without metadata there is none to follow.
        request.nextPageUrl = start.meta() ? start.meta()->nextPageUrl() : std::nullopt;
        request.perPage = kPerPage;
        request.search = search;
    }
    const auto useCase = m_useCases.fetchDrivers;
    const Result<Paginated<DriverEntity>> result = co_await (*useCase)(request);
    emit.update([&](OrdersState s) {
        if (result.isFailure()) {
            ordersBlocTrace()([&] { return QStringLiteral("✗ drivers fetch failed: ") + englishOf(result.failure()); });
            // A failed first page shows the error, while a failed further page restores the list
            // as it was, so it can be asked for again.
            s.drivers.list = fresh ? PagedAsync<DriverEntity>::error(result.failure())
                                   : PagedAsync<DriverEntity>::loaded(start.asLoaded()->items, start.meta(), false);
        } else {
            // Appended in the order received: 15 drivers held and 15 in the answer make 30. The
            // metadata comes from the new page, as that decides whether more follow.
            std::vector<DriverEntity> items = fresh ? std::vector<DriverEntity>{} : start.itemsOrEmpty();
            items.insert(items.end(), result.value().items.begin(), result.value().items.end());
            s.drivers.list = PagedAsync<DriverEntity>::loaded(std::move(items), result.value().meta, false);
            s.drivers.query = search;
        }
        return s;
    });
}

// Fetches the first page of options ahead, for driver counts or receiving locations as the flag
// says, so that they are in the state before an editor opens.
HandlerTask OrdersBloc::loadSeeds(Emit& emit, bool driverCounts, bool refresh)
{
    const QList<DynamicFilterOption>& held = driverCounts ? state().driverCountSeeds : state().receivingLocationSeeds;
    // Seeds already held are enough unless a refresh is asked for; an empty list counts as not
    // held and is fetched again.
    if (!refresh && !held.isEmpty()) {
        co_return;
    }
    const RemoteOptionsFetcher fetch = driverCounts ? m_fetchers.driverCounts : m_fetchers.receivingLocations;
    // The fetcher is optional: with none set the seeds stay as they are and no failure is shown.
    if (!fetch) {
        co_return;
    }
    DynamicFilterRemote remote;
    remote.url = driverCounts ? ApiRoutes::location_driver_counts() : ApiRoutes::order_fullfillment_locations();
    remote.allowSearch = true;
    remote.valueKey = QStringLiteral("id");
    remote.hasMore = true;
    const QString what = driverCounts ? QStringLiteral("driver counts") : QStringLiteral("receiving locations");
    // The fetcher reports failure by throwing instead of returning a Result. It is caught here, so
    // a failed prefetch leaves the held seeds in place and costs just a trace line.
    try {
        const RemoteOptionsPage page = co_await fetch(remote, 1, QString());
        ordersBlocTrace()(QStringLiteral("← %1 seeded: %2").arg(what).arg(page.items.size()));
        emit.update([&](OrdersState s) {
            (driverCounts ? s.driverCountSeeds : s.receivingLocationSeeds) = page.items;
            return s;
        });
    } catch (const std::exception& error) {
        // The editor's fields still fetch their options when opened.
        ordersBlocTrace()(QStringLiteral("✗ %1 prefetch failed: %2").arg(what, QString::fromUtf8(error.what())));
    }
}

HandlerTask OrdersBloc::onDriverCounts(OrdersEvents::DriverCountsRequested event, Emit& emit)
{
    // Runs as part of this handler, so the two kinds of seeds are restartable separately: a new
    // request for one does not disturb the other.
    co_await loadSeeds(emit, true, event.refresh);
}

HandlerTask OrdersBloc::onReceivingLocations(OrdersEvents::ReceivingLocationsRequested event, Emit& emit)
{
    co_await loadSeeds(emit, false, event.refresh);
}

ZARVO_BLOC_TEMPLATES(OrdersState, OrdersEvent);

} // namespace zarvo
