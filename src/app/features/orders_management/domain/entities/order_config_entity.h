#pragma once

// A location's orders configuration: the filter fields and the wire
// statuses of orders and of sub-orders, the sub-order policy, and the status
// tabs each dataset shows.

#include "core/error/bilingual_text.h"
#include "core/forms/dynamic_filter_models.h"
#include "features/orders_management/domain/entities/order_actions.h"

#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace zarvo {

struct OrderStatusDef {
    QString wire;
    BilingualText labels;
    QString tabKey; // orderTabKeyForStatus(wire)
    bool operator==(const OrderStatusDef&) const = default;
};

struct OrderTabDef {
    QString key;
    std::optional<BilingualText> labels; // only the tabs of statuses outside the standard keys
    std::vector<QString> statuses;       // empty for "all"
    bool operator==(const OrderTabDef&) const = default;
};

// The seven standard tab keys, in their fixed order.
[[nodiscard]] const std::vector<QString>& standardOrderTabKeys();
// The tabs used while no configuration is held.
[[nodiscard]] const std::vector<OrderTabDef>& fixedOrderTabs();

class OrderConfigEntity {
public:
    OrderConfigEntity() = default;
    OrderConfigEntity(std::vector<DynamicFilterField> orderFilters, std::vector<DynamicFilterField> subOrderFilters,
                      std::vector<OrderStatusDef> orderStatuses, std::vector<OrderStatusDef> subOrderStatuses,
                      SubOrderPolicy subOrderPolicy);

    [[nodiscard]] const std::vector<DynamicFilterField>& orderFilters() const { return m_orderFilters; }
    [[nodiscard]] const std::vector<DynamicFilterField>& subOrderFilters() const { return m_subOrderFilters; }
    [[nodiscard]] const std::vector<OrderStatusDef>& orderStatuses() const { return m_orderStatuses; }
    [[nodiscard]] const std::vector<OrderStatusDef>& subOrderStatuses() const { return m_subOrderStatuses; }
    [[nodiscard]] SubOrderPolicy subOrderPolicy() const { return m_subOrderPolicy; }

    // "all", then one tab per standard key that has statuses (fixed order),
    // then one tab per status outside them (configuration order). A
    // sub-order in preparation joins "processing".
    [[nodiscard]] std::vector<OrderTabDef> tabsFor(bool forSubOrders) const;
    // None when the configuration does not know the status.
    [[nodiscard]] std::optional<OrderStatusDef> statusFor(bool forSubOrders, const QString& wire) const;
    // "order", "sub_order", else the union.
    [[nodiscard]] std::vector<DynamicFilterField> filtersForType(const QString& orderType) const;
    // Order fields then sub-order fields, the first of each request key only.
    [[nodiscard]] std::vector<DynamicFilterField> unionFilters() const;

    bool operator==(const OrderConfigEntity& other) const
    {
        return m_orderFilters == other.m_orderFilters && m_subOrderFilters == other.m_subOrderFilters &&
               m_orderStatuses == other.m_orderStatuses && m_subOrderStatuses == other.m_subOrderStatuses &&
               m_subOrderPolicy == other.m_subOrderPolicy;
    }
    [[nodiscard]] QString toString() const;

private:
    std::vector<DynamicFilterField> m_orderFilters;
    std::vector<DynamicFilterField> m_subOrderFilters;
    std::vector<OrderStatusDef> m_orderStatuses;
    std::vector<OrderStatusDef> m_subOrderStatuses;
    SubOrderPolicy m_subOrderPolicy = SubOrderPolicy::optional;
    std::map<QString, OrderStatusDef> m_orderLookup;
    std::map<QString, OrderStatusDef> m_subOrderLookup;
};

} // namespace zarvo
