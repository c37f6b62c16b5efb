/*
 * Decides which workflow steps an order offers from its status text, fulfilment, kind and split
 * state. orderActionsFor is the general entry: sub-orders are settled first, on-site orders go to
 * onSiteOrderActions, and the rest share one table with a few pickup exceptions. The remaining
 * functions translate wire texts into the enums these rules use, or give an action its key and its
 * visual weight. Nothing is stored, so the same arguments give the same steps.
 */
#include "features/orders_management/domain/entities/order_actions.h"

namespace zarvo {

namespace {

enum class OnSiteStep { split, undecided, whole };

// How an on-site order proceeds: split once it has a sub-order (or is in a
// sub-order status), undecided while pending, else taken whole.
OnSiteStep onSiteStepOf(OrderStatus status, int subOrderCount)
{
    // The count is tested before the status, so a pending order that already has a sub-order is
    // split, not undecided. With status pending and a count of 1, onSiteOrderActions offers
    // nothing.
    if (subOrderCount > 0 || status == OrderStatus::subProcessing || status == OrderStatus::subPending) {
        return OnSiteStep::split;
    }
    return status == OrderStatus::pending ? OnSiteStep::undecided : OnSiteStep::whole;
}

} // namespace

SubOrderPolicy subOrderPolicyFromWire(const std::optional<QString>& text)
{
    if (text == QLatin1String("not_allowed")) {
        return SubOrderPolicy::notAllowed;
    }
    if (text == QLatin1String("required")) {
        return SubOrderPolicy::required;
    }
    return SubOrderPolicy::optional;
}

// The switch has no default, so a compiler can warn when a new action lacks a key. The empty text
// after it is reached only by a value outside the enumerators.
QString orderActionKey(OrderAction action)
{
    switch (action) {
    case OrderAction::acceptWholeOrder:
        return QStringLiteral("accept_whole_order");
    case OrderAction::checkAvailability:
        return QStringLiteral("check_availability");
    case OrderAction::readyForPickup:
        return QStringLiteral("ready_for_pickup");
    case OrderAction::complete:
        return QStringLiteral("complete");
    case OrderAction::assignDriver:
        return QStringLiteral("assign_driver");
    case OrderAction::assignOrderDriver:
        return QStringLiteral("assign_order_driver");
    case OrderAction::returnOrder:
        return QStringLiteral("return_order");
    }
    return {};
}

// Secondary marks steps offered beside or after the main flow. An on-site order in processing thus
// shows readyForPickup as primary, although assignOrderDriver comes first in its list.
NextActionVariant orderActionVariant(OrderAction action)
{
    return action == OrderAction::returnOrder || action == OrderAction::assignOrderDriver
               ? NextActionVariant::secondary
               : NextActionVariant::primary;
}

Fulfillment fulfillmentFor(const std::optional<QString>& shippingMethod)
{
    return ShippingMethods::fulfillment(ShippingMethods::fromWire(shippingMethod));
}

std::vector<OrderAction> onSiteOrderActions(const QString& status, SubOrderPolicy policy, int subOrderCount)
{
    const OrderStatus wire = OrderStatuses::fromWire(status);
    // Completion is tested before the split, so a completed order can be returned even when it has
    // sub-orders.
    if (wire == OrderStatus::complete) {
        return {OrderAction::returnOrder};
    }
    const OnSiteStep step = onSiteStepOf(wire, subOrderCount);
    // The two policy tests exclude one choice each, so at least one step remains: required leaves
    // checkAvailability, notAllowed leaves acceptWholeOrder, and optional gives both in that
    // order.
    if (step == OnSiteStep::undecided && wire == OrderStatus::pending) {
        std::vector<OrderAction> actions;
        if (policy != SubOrderPolicy::required) {
            actions.push_back(OrderAction::acceptWholeOrder);
        }
        if (policy != SubOrderPolicy::notAllowed) {
            actions.push_back(OrderAction::checkAvailability);
        }
        return actions;
    }
    if (step == OnSiteStep::whole && wire == OrderStatus::processing) {
        return {OrderAction::assignOrderDriver, OrderAction::readyForPickup};
    }
    if (step == OnSiteStep::whole && wire == OrderStatus::readyForPickup) {
        return {OrderAction::assignOrderDriver};
    }
    // Split orders that are not complete end here with no step of their own, as do whole orders in
    // the remaining statuses.
    return {};
}

// The policy and the sub-order count matter only to on-site orders; the other branches ignore
// them.
std::vector<OrderAction> orderActionsFor(const QString& status, Fulfillment fulfillment, bool isSubOrder,
                                         SubOrderPolicy policy, int subOrderCount)
{
    const OrderStatus wire = OrderStatuses::fromWire(status);
    // This must come first, because the statuses of a sub-order would otherwise match the rules
    // for main orders. A completed sub-order, for one, offers no return.
    if (isSubOrder) {
        switch (wire) {
        case OrderStatus::pending:
        case OrderStatus::processing:
            return {OrderAction::readyForPickup};
        case OrderStatus::waitingForAssignment:
        case OrderStatus::assignment:
            return {OrderAction::assignDriver};
        default:
            return {};
        }
    }
    if (fulfillment == Fulfillment::onSite) {
        return onSiteOrderActions(status, policy, subOrderCount);
    }
    // Only two pickup statuses differ from the common table. The others fall through to it, so a
    // pickup order in processing still gets readyForPickup, and a completed one returnOrder.
    if (fulfillment == Fulfillment::pickup) {
        if (wire == OrderStatus::pending) {
            return {OrderAction::acceptWholeOrder, OrderAction::checkAvailability};
        }
        if (wire == OrderStatus::readyForPickup) {
            return {OrderAction::complete};
        }
    }
    switch (wire) {
    case OrderStatus::placed:
    case OrderStatus::pending:
        return {OrderAction::checkAvailability};
    case OrderStatus::processing:
        return {OrderAction::readyForPickup};
    case OrderStatus::assignment:
        return {OrderAction::assignDriver};
    case OrderStatus::complete:
        return {OrderAction::returnOrder};
    default:
        return {};
    }
}

} // namespace zarvo
