#pragma once

// The next workflow steps an order offers, by its status, its kind, the
// fulfilment of its shipping method, the location's sub-order policy and
// whether it was split already.

#include "core/constant/order_status.h"

#include <QString>
#include <optional>
#include <vector>

namespace zarvo {

enum class SubOrderPolicy { notAllowed, optional, required };
// "not_allowed", "optional", "required"; anything else (or none) is optional.
[[nodiscard]] SubOrderPolicy subOrderPolicyFromWire(const std::optional<QString>& text);

enum class NextActionVariant { primary, secondary };

enum class OrderAction {
    acceptWholeOrder,
    checkAvailability,
    readyForPickup,
    complete,
    assignDriver,
    assignOrderDriver,
    returnOrder,
};

// "accept_whole_order", "check_availability", …: what the screens and the
// operations act on.
[[nodiscard]] QString orderActionKey(OrderAction action);
[[nodiscard]] NextActionVariant orderActionVariant(OrderAction action);

// The fulfilment of a shipping method's wire text; home delivery's for none.
[[nodiscard]] Fulfillment fulfillmentFor(const std::optional<QString>& shippingMethod);

[[nodiscard]] std::vector<OrderAction> orderActionsFor(const QString& status, Fulfillment fulfillment, bool isSubOrder,
                                                       SubOrderPolicy policy, int subOrderCount);
[[nodiscard]] std::vector<OrderAction> onSiteOrderActions(const QString& status, SubOrderPolicy policy,
                                                          int subOrderCount);

} // namespace zarvo
