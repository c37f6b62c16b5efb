#pragma once

// The orders screens' state holder: three working sets (every order, main
// orders, sub-orders) with their status tabs, cursor paging, search,
// filters, selection and detail, the location's configuration, the drivers
// and the twelve order operations, with every realtime change folded into
// every loaded list. A new holder per orders page; it closes with the page.
//
// What the screens can rely on:
// - Loads of one list (a tab's list or the query list of one working set)
//   run one at a time; an absent dataset or tab means the one on screen when
//   the event arrives. A load whose list was reset meanwhile (the search
//   changed, the filters were cleared) drops its answer. A page keeps the
//   changes that arrived while it was on its way (a frame, an operation's
//   answer): an order moved meanwhile lands in its new tab, a new order is
//   not lost, a deleted one does not come back.
// - An operation runs once per (order, action) at a time: a repeat raised
//   while the first is on its way is dropped; a later one is sent and shows
//   what the back-end answers. Its flow carries its action and order and
//   stays in the working set that was on screen when it started.
// - Of two copies of one order the older (by `updatedAt`) never replaces the
//   newer, wherever it comes from.

#include "core/forms/dynamic_filter_models.h"
#include "core/helpers/subscription.h"
#include "core/state/bloc.h"
#include "features/orders_management/application/orders_events.h"
#include "features/orders_management/domain/orders_use_cases.h"

#include <QPointer>
#include <deque>
#include <map>
#include <memory>
#include <set>

namespace zarvo {

class OrdersRealtimeService;
struct OrderRealtimeMessage;

struct OrdersUseCases {
    std::shared_ptr<GetOrderConfigUseCase> getConfig;
    std::shared_ptr<FetchOrdersUseCase> fetchOrders;
    std::shared_ptr<FetchOrderDetailUseCase> fetchDetail;
    std::shared_ptr<FetchDriversUseCase> fetchDrivers;
    std::shared_ptr<ConfirmAvailabilityUseCase> confirmAvailability;
    std::shared_ptr<CreateSubOrdersUseCase> createSubOrders;
    std::shared_ptr<SetOrderReadyUseCase> setOrderReady;
    std::shared_ptr<SetSubReadyUseCase> setSubReady;
    std::shared_ptr<orders::CompleteOrderUseCase> completeOrder;
    std::shared_ptr<ResendOtpUseCase> resendOtp;
    std::shared_ptr<ReturnOrderUseCase> returnOrder;
    std::shared_ptr<AssignSubOrderDriverUseCase> assignSubOrderDriver;
    std::shared_ptr<AssignOrderDriverUseCase> assignOrderDriver;
    std::shared_ptr<SetOrderProcessingUseCase> setOrderProcessing;
    std::shared_ptr<UpdateOrderItemsUseCase> updateOrderItems;
    std::shared_ptr<CancelOrderUseCase> cancelOrder;
};

// The option lists the split editor needs, fetched over the REST client.
struct OrdersOptionFetchers {
    RemoteOptionsFetcher receivingLocations;
    RemoteOptionsFetcher driverCounts;
};

// The update types an operation's answer is folded in with.
inline const QString kOrderUpdatedType = QStringLiteral("flutter-order-updated");
inline const QString kSubOrderUpdatedType = QStringLiteral("flutter-suborder-updated");

ZARVO_EXTERN_BLOC(OrdersState, OrdersEvent);

// Make it with makeHolder<OrdersBloc>(useCases, fetchers, realtime).
class OrdersBloc final : public Bloc<OrdersState, OrdersEvent> {
    Q_OBJECT
public:
    OrdersBloc(OrdersUseCases useCases, OrdersOptionFetchers fetchers, std::shared_ptr<OrdersRealtimeService> realtime);
    ~OrdersBloc() override;

    // Ends the realtime subscription first, then the holder.
    void close() override;

    // The back-end refused an item edit of this order (403) since the last refresh.
    [[nodiscard]] bool isItemEditRefused(qint64 orderId) const { return m_refusedItemEdits.count(orderId) > 0; }
    // The tabs of a dataset: the configuration's, else the fixed list.
    [[nodiscard]] std::vector<OrderTabDef> tabDefs(OrderDataset dataset) const;
    // Status counts as counts per tab of a dataset; none for no counts.
    [[nodiscard]] std::optional<TabCounts> countsByTab(const StatusCounts& counts, OrderDataset dataset) const;
    // The request a first page of (dataset, tab) would send now.
    [[nodiscard]] FetchOrdersParams paramsFor(OrderDataset dataset, const QString& tab, const DatasetScope& scope,
                                              int perPage, std::optional<QString> ordersCursor = {},
                                              std::optional<QString> subOrdersCursor = {},
                                              std::optional<QString> typeOverride = {}) const;

private:
    using Emit = Emitter<OrdersState>;
    struct DetailFetch;
    struct Change {
        quint64 seq = 0;
        QString type;
        QString oldStatus;
        OrderRef order;
        std::optional<qint64> orderId;
        bool withCounts = false;
    };

    HandlerTask onLoadConfig(OrdersEvents::LoadConfig event, Emit& emit);
    void onSelectDataset(OrdersEvents::SelectDataset event, Emit& emit);
    void onSelectTab(OrdersEvents::SelectTab event, Emit& emit);
    void onSetView(OrdersEvents::SetView event, Emit& emit);
    HandlerTask onLoadTab(OrdersEvents::LoadTab event, Emit& emit);
    HandlerTask onLoadMore(OrdersEvents::LoadMore event, Emit& emit);
    void onSearch(OrdersEvents::SearchOrders event, Emit& emit);
    void onSeedSearched(OrdersEvents::SeedSearched event, Emit& emit);
    void onSetFilters(OrdersEvents::SetFilters event, Emit& emit);
    HandlerTask onSelectOrder(OrdersEvents::SelectOrder event, Emit& emit);
    void onClearSelection(OrdersEvents::ClearSelection event, Emit& emit);
    HandlerTask onLoadOrderDetail(OrdersEvents::LoadOrderDetail event, Emit& emit);
    void onRealtime(OrdersEvents::RealtimeChanges event, Emit& emit);
    HandlerTask onConfirmAvailability(OrdersEvents::ConfirmAvailability event, Emit& emit);
    HandlerTask onCreateSubOrders(OrdersEvents::CreateSubOrders event, Emit& emit);
    HandlerTask onReceivingLocations(OrdersEvents::ReceivingLocationsRequested event, Emit& emit);
    HandlerTask onDriverCounts(OrdersEvents::DriverCountsRequested event, Emit& emit);
    HandlerTask onSetOrderReady(OrdersEvents::SetOrderReadyForPickup event, Emit& emit);
    HandlerTask onCompleteOrder(OrdersEvents::CompleteOrder event, Emit& emit);
    HandlerTask onResendOtp(OrdersEvents::ResendOtp event, Emit& emit);
    HandlerTask onSetSubOrderReady(OrdersEvents::SetSubOrderReadyForPickup event, Emit& emit);
    HandlerTask onReturnOrder(OrdersEvents::ReturnOrder event, Emit& emit);
    HandlerTask onAssignDriver(OrdersEvents::AssignDriver event, Emit& emit);
    HandlerTask onAcceptWholeOrder(OrdersEvents::AcceptWholeOrder event, Emit& emit);
    HandlerTask onUpdateOrderItems(OrdersEvents::UpdateOrderItems event, Emit& emit);
    HandlerTask onCancelOrder(OrdersEvents::CancelOrder event, Emit& emit);
    HandlerTask onAssignOrderDriver(OrdersEvents::AssignOrderDriver event, Emit& emit);
    HandlerTask onGetDrivers(OrdersEvents::GetDrivers event, Emit& emit);

    enum class FlowSlot { scope, drivers };
    // One operation: dropped when the same (action, order) is on its way;
    // loading, then loaded or failed in the slot of the working set shown
    // when it started.
    HandlerTask runOp(Emit& emit, std::function<QCoro::Task<Result<OrderUpdateResponseEntity>>()> call,
                      QString oldStatus, std::optional<QString> action, qint64 orderId, OrderType orderType,
                      FlowSlot slot, std::function<void(const Failure&)> onFailure = {});
    HandlerTask loadSeeds(Emit& emit, bool driverCounts, bool refresh);

    // Resolves a LoadTab as of its arrival; the key of the list it loads.
    QString resolveLoadTab(OrdersEvents::LoadTab& event) const;
    void refreshOrRestore(Emit& emit);
    // The query list of the active set is reset: a load on its way for it drops its answer.
    void supersedeQuery(OrderDataset dataset);
    void reloadEveryList();
    [[nodiscard]] static QString slotKey(OrderDataset dataset, const QString& tab, bool query);
    [[nodiscard]] std::vector<QString> statusesForTab(OrderDataset dataset, const QString& tab) const;
    [[nodiscard]] QString effectiveType(OrderDataset dataset, const DatasetScope& scope) const;
    [[nodiscard]] std::optional<QString> impliedType(const DatasetScope& scope) const;
    [[nodiscard]] OrdersState withCountsFromResponse(OrdersState state, OrderDataset dataset,
                                                     const OrderResponseEntity& response) const;

    // Changes folded in while loads are on their way, replayed on their answers.
    void record(const QString& type, const QString& oldStatus, const OrderRef& order, std::optional<qint64> orderId,
                bool withCounts);
    [[nodiscard]] quint64 openLoad();
    void closeLoad(quint64 since);
    [[nodiscard]] OrderPage replayOnto(OrderPage list, OrderDataset dataset, const QString& tab, bool query,
                                       quint64 since) const;
    [[nodiscard]] std::vector<OrderRef> keepChanges(std::vector<OrderRef> page, OrderDataset dataset,
                                                    const QString& tab, bool query, quint64 since) const;
    [[nodiscard]] bool countsChangedSince(OrderDataset dataset, quint64 since) const;
    // The state with a change folded in (and recorded for the loads on their way).
    [[nodiscard]] OrdersState applyChange(const OrdersState& state, const QString& oldStatus, const OrderRef& order,
                                          const std::optional<TabCounts>& counts, const QString& type,
                                          std::optional<qint64> orderId);

    // One detail request per (id, type) at a time, shared by every caller.
    std::shared_ptr<DetailFetch> fetchDetailOnce(qint64 orderId, const QString& orderType);

    OrdersUseCases m_useCases;
    OrdersOptionFetchers m_fetchers;
    std::shared_ptr<OrdersRealtimeService> m_realtime;
    Subscription m_realtimeSubscription;

    std::set<qint64> m_refusedItemEdits;
    std::map<QString, std::shared_ptr<DetailFetch>> m_detailFetches;
    std::set<QString> m_operationsInFlight;
    std::map<QString, quint64> m_slotGenerations;
    // The page size each list was last asked with, by slot.
    std::map<QString, int> m_slotPerPage;

    quint64 m_changeSeq = 0;
    std::deque<Change> m_changes;
    std::multiset<quint64> m_openLoads;
};

} // namespace zarvo
