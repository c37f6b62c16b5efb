#pragma once

// What the orders screens read: three working sets (every order, main
// orders, sub-orders), each with its status tab lists, query list, counts and
// selection, and the order shown in detail. Lists hold shared, immutable
// orders: copying a state copies no order.

#include "core/state/paged_async.h"
#include "features/orders_management/domain/entities/order_entity.h"

#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace zarvo {

enum class OrderDataset { all, orders, subOrders };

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

struct DatasetScope {
    Json filterValues = Json::object();
    QString search;
    QString activeTab = QStringLiteral("all");
    std::optional<qint64> selectedOrderId;
    std::optional<OrderType> selectedOrderType;
    TabLists tabLists;
    OrderPage queryList;
    TabCounts counts;

    [[nodiscard]] bool isQuerying() const { return !search.isEmpty() || (filterValues.is_object() && !filterValues.empty()); }
    [[nodiscard]] OrderPage currentList() const;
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

struct OrdersState {
    OrderDataset activeDataset = OrderDataset::all;
    DatasetScope orders;
    DatasetScope subOrders;
    DatasetScope all;
    OrderDetailSection detail;

    [[nodiscard]] const DatasetScope& scope() const
    {
        return activeDataset == OrderDataset::orders ? orders
               : activeDataset == OrderDataset::subOrders ? subOrders
                                                          : all;
    }
    bool operator==(const OrdersState&) const = default;
};

} // namespace zarvo
