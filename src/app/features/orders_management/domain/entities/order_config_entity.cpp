/*
 * Holds a location's order statuses and filter fields, and derives the status tabs and filter
 * lists from them. The constructor indexes both status lists by wire text for statusFor, while
 * tabsFor walks the lists themselves because configuration order matters there. The lookups are
 * pure derivations of the lists, which is why equality can leave them out. The entity has no
 * setters, so lists and lookups stay in step after construction.
 */
#include "features/orders_management/domain/entities/order_config_entity.h"

#include "core/constant/order_status.h"
#include "features/orders_management/domain/entities/order_tabs.h"

#include <algorithm>
#include <set>

namespace zarvo {

// The position in this list is also the position of the tab: tabsFor keeps one group per index and
// emits the groups in this order.
const std::vector<QString>& standardOrderTabKeys()
{
    static const std::vector<QString> keys = {QStringLiteral("pending"),  QStringLiteral("processing"),
                                              QStringLiteral("ready"),    QStringLiteral("delivered"),
                                              QStringLiteral("canceled"), QStringLiteral("na"),
                                              QStringLiteral("issue")};
    return keys;
}

// "na" and "issue" have no tab here, unlike in the configured tabs. The statuses are wire texts,
// and the empty list of "all" stands for no restriction.
const std::vector<OrderTabDef>& fixedOrderTabs()
{
    static const std::vector<OrderTabDef> tabs = {
        {QStringLiteral("all"), std::nullopt, {}},
        {QStringLiteral("pending"),
         std::nullopt,
         {QStringLiteral("pending"), QStringLiteral("waiting for assignment"), QStringLiteral("placed")}},
        {QStringLiteral("processing"), std::nullopt, {QStringLiteral("processing"), QStringLiteral("sub processing")}},
        {QStringLiteral("ready"), std::nullopt, {QStringLiteral("ready for pickup")}},
        {QStringLiteral("delivered"), std::nullopt, {QStringLiteral("complete")}},
        {QStringLiteral("canceled"), std::nullopt, {QStringLiteral("canceled")}},
    };
    return tabs;
}

// The lookups are filled from the members, not from the parameters, which have been moved from by
// the time the body runs.
OrderConfigEntity::OrderConfigEntity(std::vector<DynamicFilterField> orderFilters,
                                     std::vector<DynamicFilterField> subOrderFilters,
                                     std::vector<OrderStatusDef> orderStatuses,
                                     std::vector<OrderStatusDef> subOrderStatuses, SubOrderPolicy subOrderPolicy)
    : m_orderFilters(std::move(orderFilters)), m_subOrderFilters(std::move(subOrderFilters)),
      m_orderStatuses(std::move(orderStatuses)), m_subOrderStatuses(std::move(subOrderStatuses)),
      m_subOrderPolicy(subOrderPolicy)
{
    // The later of two definitions of one wire text is the one found.
    for (const OrderStatusDef& def : m_orderStatuses) {
        m_orderLookup[def.wire] = def;
    }
    for (const OrderStatusDef& def : m_subOrderStatuses) {
        m_subOrderLookup[def.wire] = def;
    }
}

// Statuses are sorted into groups parallel to the standard keys, and those matching no key are set
// aside. If the configuration lists statuses with tab keys "ready", "x" and "pending", the tabs
// come out as "all", "pending", "ready", and last the one for the "x" status.
std::vector<OrderTabDef> OrderConfigEntity::tabsFor(bool forSubOrders) const
{
    const std::vector<QString>& standard = standardOrderTabKeys();
    std::vector<std::vector<QString>> groups(standard.size());
    std::vector<OrderTabDef> extras;
    for (const OrderStatusDef& def : forSubOrders ? m_subOrderStatuses : m_orderStatuses) {
        // Sub-processing takes the tab key of the processing status and ignores its own, so both
        // statuses share a tab.
        const QString key = OrderStatuses::fromWire(def.wire) == OrderStatus::subProcessing
                                ? orderTabKeyForStatus(OrderStatuses::wire(OrderStatus::processing))
                                : def.tabKey;
        const auto at = std::find(standard.begin(), standard.end(), key);
        if (at != standard.end()) {
            groups[size_t(at - standard.begin())].push_back(def.wire);
        } else {
            // The tab is keyed by the wire text, not by tabKey, and covers that single status. It
            // carries the configured labels, since it has no standard key to be named by.
            extras.push_back(OrderTabDef{def.wire, def.labels, {def.wire}});
        }
    }
    std::vector<OrderTabDef> tabs{OrderTabDef{QStringLiteral("all"), std::nullopt, {}}};
    for (size_t i = 0; i < standard.size(); ++i) {
        // A standard key without statuses gets no tab. Each group is moved out once and not read
        // again.
        if (!groups[i].empty()) {
            tabs.push_back(OrderTabDef{standard[i], std::nullopt, std::move(groups[i])});
        }
    }
    tabs.insert(tabs.end(), extras.begin(), extras.end());
    return tabs;
}

// Gives a copy, so the result stays valid when the configuration is replaced. The match is on the
// exact wire text.
std::optional<OrderStatusDef> OrderConfigEntity::statusFor(bool forSubOrders, const QString& wire) const
{
    const auto& lookup = forSubOrders ? m_subOrderLookup : m_orderLookup;
    const auto found = lookup.find(wire);
    return found == lookup.end() ? std::nullopt : std::optional<OrderStatusDef>(found->second);
}

std::vector<DynamicFilterField> OrderConfigEntity::filtersForType(const QString& orderType) const
{
    if (orderType == QLatin1String("order")) {
        return m_orderFilters;
    }
    if (orderType == QLatin1String("sub_order")) {
        return m_subOrderFilters;
    }
    return unionFilters();
}

std::vector<DynamicFilterField> OrderConfigEntity::unionFilters() const
{
    std::vector<DynamicFilterField> fields;
    std::set<QString> keys;
    for (const auto* list : {&m_orderFilters, &m_subOrderFilters}) {
        for (const DynamicFilterField& field : *list) {
            // insert reports whether the key was new, so the first field wins. When both datasets
            // define a key, the order field's definition is kept and the sub-order one is dropped.
            if (keys.insert(field.key).second) {
                fields.push_back(field);
            }
        }
    }
    return fields;
}

// Shows list sizes only and leaves out the policy, so two unequal configurations can give the same
// text. Use operator== to compare them.
QString OrderConfigEntity::toString() const
{
    return QStringLiteral("OrderConfigEntity(orderFilters: %1, subOrderFilters: %2, orderStatuses: %3, "
                          "subOrderStatuses: %4)")
        .arg(m_orderFilters.size())
        .arg(m_subOrderFilters.size())
        .arg(m_orderStatuses.size())
        .arg(m_subOrderStatuses.size());
}

} // namespace zarvo
