#pragma once

// What the orders screens read: three working sets (every order, main
// orders, sub-orders), each with its status tab lists, query list, counts,
// view, selection and last action, the order shown in detail, the drivers
// section, the location's configuration and the option seeds of the split
// editor. Lists hold shared, immutable orders: copying a state copies no
// order.

#include "core/forms/dynamic_filter_models.h"
#include "core/state/paged_async.h"
#include "features/orders_management/domain/entities/order_config_entity.h"
#include "core/orders/order_entity.h"
#include "features/orders_management/domain/entities/order_params.h"

#include <QString>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace zarvo {

enum class OrderDataset { all, orders, subOrders };
enum class OrderView { cards, table, kitchen };
enum class SchemaStatus { idle, loading, loaded, error };

[[nodiscard]] QString orderDatasetName(OrderDataset dataset);
[[nodiscard]] QString orderViewName(OrderView view);

using OrderPage = PagedAsync<OrderRef>;

// Lists by tab key, in the order they were first opened.
class TabLists {
public:
    [[nodiscard]] const OrderPage* find(const QString& key) const;
    void set(const QString& key, OrderPage list);
    [[nodiscard]] const std::vector<std::pair<QString, OrderPage>>& entries() const { return m_entries; }
    bool operator==(const TabLists&) const = default;

private:
    std::vector<std::pair<QString, OrderPage>> m_entries;
};

// Counts by tab key, in insertion order; "all" is the total.
using TabCounts = std::vector<std::pair<QString, qint64>>;
[[nodiscard]] qint64 countOf(const TabCounts& counts, const QString& key);

// The progress of one operation. Each case carries the action key and the
// order it was raised for, so a button, an overlay or a card reacts to its
// own operation only, never to another order's.
class OperationFlow {
public:
    struct Idle {
        bool operator==(const Idle&) const = default;
    };
    struct Loading {
        std::optional<QString> action;
        std::optional<qint64> orderId;
        std::optional<OrderType> orderType;
        bool operator==(const Loading&) const = default;
    };
    struct Loaded {
        BilingualText message;
        OrderRef updatedOrder;
        std::optional<QString> action;
        std::optional<qint64> orderId;
        std::optional<OrderType> orderType;
        bool operator==(const Loaded& other) const
        {
            return message == other.message && action == other.action && orderId == other.orderId &&
                   orderType == other.orderType &&
                   (updatedOrder == other.updatedOrder ||
                    (updatedOrder && other.updatedOrder && *updatedOrder == *other.updatedOrder));
        }
    };
    struct Failed {
        Failure failure;
        std::optional<QString> action;
        std::optional<qint64> orderId;
        std::optional<OrderType> orderType;
        bool operator==(const Failed&) const = default;
    };

    OperationFlow() : m_state(Idle{}) {}
    static OperationFlow idle() { return OperationFlow(Idle{}); }
    static OperationFlow loading(std::optional<QString> action, std::optional<qint64> orderId = std::nullopt,
                                 std::optional<OrderType> orderType = std::nullopt)
    {
        return OperationFlow(Loading{std::move(action), orderId, orderType});
    }
    static OperationFlow loaded(BilingualText message, OrderRef updatedOrder, std::optional<QString> action,
                                std::optional<qint64> orderId = std::nullopt,
                                std::optional<OrderType> orderType = std::nullopt)
    {
        return OperationFlow(Loaded{std::move(message), std::move(updatedOrder), std::move(action), orderId, orderType});
    }
    static OperationFlow failure(Failure failure, std::optional<QString> action = std::nullopt,
                                 std::optional<qint64> orderId = std::nullopt,
                                 std::optional<OrderType> orderType = std::nullopt)
    {
        return OperationFlow(Failed{std::move(failure), std::move(action), orderId, orderType});
    }

    [[nodiscard]] bool isIdle() const { return std::holds_alternative<Idle>(m_state); }
    [[nodiscard]] bool isLoading() const { return std::holds_alternative<Loading>(m_state); }
    [[nodiscard]] const Loaded* asLoaded() const { return std::get_if<Loaded>(&m_state); }
    [[nodiscard]] const Failed* asFailed() const { return std::get_if<Failed>(&m_state); }
    [[nodiscard]] std::optional<QString> action() const;
    [[nodiscard]] std::optional<qint64> orderId() const;
    // The order's kind: a sub-order and a main order may share an id.
    [[nodiscard]] std::optional<OrderType> orderType() const;
    // Whether the flow (in any state but idle) is this action's on this order.
    [[nodiscard]] bool isFor(const QString& action, OrderType type, qint64 orderId) const;
    // Loading for this action key on this order.
    [[nodiscard]] bool isBusyWith(const QString& action, OrderType type, qint64 orderId) const;
    // Ended (loaded or failed) for this action key on this order.
    [[nodiscard]] bool endedFor(const QString& action, OrderType type, qint64 orderId) const;

    bool operator==(const OperationFlow&) const = default;
    [[nodiscard]] QString toString() const;

private:
    explicit OperationFlow(std::variant<Idle, Loading, Loaded, Failed> state) : m_state(std::move(state)) {}
    std::variant<Idle, Loading, Loaded, Failed> m_state;
};

// An order the back-end deleted, with the last time known of it (the
// deletion's own, else that of the copy it removed): a frame of it that is
// not newer is an old one arriving late, never the order coming back.
struct DeletedOrder {
    OrderType type = OrderType::order;
    qint64 id = 0;
    std::optional<QDateTime> at;
    bool operator==(const DeletedOrder&) const = default;
};

struct DatasetScope {
    // How many deletions a set remembers: far more than frames arrive late.
    static constexpr size_t kKeptDeletions = 256;

    Json filterValues = Json::object();
    QString search;
    QString activeTab = QStringLiteral("all");
    OrderView view = OrderView::cards;
    std::optional<qint64> selectedOrderId;
    std::optional<OrderType> selectedOrderType;
    TabLists tabLists;
    OrderPage queryList;
    TabCounts counts;
    OperationFlow action;
    // The latest deletions, oldest first, at most kKeptDeletions.
    std::vector<DeletedOrder> deleted;

    [[nodiscard]] bool isQuerying() const { return !search.isEmpty() || (filterValues.is_object() && !filterValues.empty()); }
    [[nodiscard]] OrderPage currentList() const;
    // The selected order: in the list on screen first, then in every tab list.
    [[nodiscard]] OrderRef selectedOrder() const;
    // "base" while not querying, else "q:<search>:<filters as JSON text>".
    [[nodiscard]] QString queryKey() const;
    bool operator==(const DatasetScope&) const = default;
};

struct OrderDetailSection {
    OrderRef order;
    bool loading = false;
    std::optional<Failure> error;
    bool operator==(const OrderDetailSection& other) const
    {
        return sameOrderRef(order, other.order) && loading == other.loading && error == other.error;
    }
    static bool sameOrderRef(const OrderRef& a, const OrderRef& b) { return a == b || (a && b && *a == *b); }
};

struct DriversSection {
    PagedAsync<DriverEntity> list;
    QString query;
    OperationFlow assign;
    bool operator==(const DriversSection&) const = default;
};

struct OrdersState {
    OrderDataset activeDataset = OrderDataset::all;
    DatasetScope orders;
    DatasetScope subOrders;
    DatasetScope all;
    DriversSection drivers;
    OrderDetailSection detail;
    // Shared: copying a state copies no configuration.
    std::shared_ptr<const OrderConfigEntity> config;
    SchemaStatus configStatus = SchemaStatus::idle;
    OperationFlow resendFlow;
    QList<DynamicFilterOption> receivingLocationSeeds;
    QList<DynamicFilterOption> driverCountSeeds;

    [[nodiscard]] const DatasetScope& scope() const { return scopeOf(activeDataset); }
    [[nodiscard]] const DatasetScope& scopeOf(OrderDataset dataset) const
    {
        return dataset == OrderDataset::orders ? orders : dataset == OrderDataset::subOrders ? subOrders : all;
    }
    [[nodiscard]] DatasetScope& scopeOf(OrderDataset dataset)
    {
        return dataset == OrderDataset::orders ? orders : dataset == OrderDataset::subOrders ? subOrders : all;
    }
    // A copy whose active working set is changed by `change`.
    template <class F>
    [[nodiscard]] OrdersState mapScope(F&& change) const
    {
        OrdersState next = *this;
        DatasetScope& target = next.scopeOf(activeDataset);
        target = std::forward<F>(change)(std::move(target));
        return next;
    }
    // The number on the dataset toggle, from the totals of each set's "all" list.
    [[nodiscard]] qint64 dataSetCount(OrderDataset dataset) const;

    bool operator==(const OrdersState& other) const
    {
        return activeDataset == other.activeDataset && orders == other.orders && subOrders == other.subOrders &&
               all == other.all && drivers == other.drivers && detail == other.detail &&
               (config == other.config || (config && other.config && *config == *other.config)) &&
               configStatus == other.configStatus && resendFlow == other.resendFlow &&
               receivingLocationSeeds == other.receivingLocationSeeds && driverCountSeeds == other.driverCountSeeds;
    }
    // A short text (the observer would otherwise print thousands of orders).
    [[nodiscard]] QString toString() const;
};

} // namespace zarvo
