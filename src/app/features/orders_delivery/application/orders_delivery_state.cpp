#include "features/orders_delivery/application/orders_delivery_state.h"

namespace zarvo::delivery {

namespace {
QString kindName(OrdersListState::Kind kind)
{
    switch (kind) {
    case OrdersListState::Kind::initial: return QStringLiteral("initial");
    case OrdersListState::Kind::loading: return QStringLiteral("loading");
    case OrdersListState::Kind::loaded: return QStringLiteral("loaded");
    case OrdersListState::Kind::error: return QStringLiteral("error");
    }
    return {};
}
} // namespace

QString OrdersListState::toString() const
{
    if (kind == Kind::loaded) {
        return QStringLiteral("OrdersListState.loaded(rows: %1)").arg(rows().size());
    }
    return QStringLiteral("OrdersListState.") + kindName(kind) + QStringLiteral("()");
}

QString nameOf(DeliveryOperation operation)
{
    switch (operation) {
    case DeliveryOperation::scanOrder: return QStringLiteral("scanOrder");
    case DeliveryOperation::scanSubOrder: return QStringLiteral("scanSubOrder");
    case DeliveryOperation::setOnTheWay: return QStringLiteral("setOnTheWay");
    case DeliveryOperation::markAsPaid: return QStringLiteral("markAsPaid");
    case DeliveryOperation::completeOrder: return QStringLiteral("completeOrder");
    case DeliveryOperation::uploadPod: return QStringLiteral("uploadSubPOD");
    case DeliveryOperation::assignSubOrder: return QStringLiteral("assignSubOrder");
    case DeliveryOperation::deliveryIssue: return QStringLiteral("deliveryIssue");
    case DeliveryOperation::resendOtp: return QStringLiteral("resendCustomerOtp");
    }
    return {};
}

bool OperationFlow::operator==(const OperationFlow& other) const
{
    const bool sameOrder = updatedOrder.has_value() == other.updatedOrder.has_value()
        && (!updatedOrder || sameItem(*updatedOrder, *other.updatedOrder));
    return kind == other.kind && requestId == other.requestId && repeats == other.repeats && operation == other.operation && entry == other.entry
        && resp == other.resp && sameOrder && triggerOnDashboard == other.triggerOnDashboard
        && failure == other.failure && reason == other.reason;
}

QString OperationFlow::toString() const
{
    static const char* names[] = {"idle", "loading", "loaded", "failure", "blocked"};
    if (kind == Kind::idle) {
        return QStringLiteral("OperationFlow.idle()");
    }
    return QStringLiteral("OperationFlow.%1(request: %2, operation: %3, entry: %4)")
        .arg(QLatin1String(names[int(kind)]))
        .arg(requestId)
        .arg(operation ? nameOf(*operation) : QStringLiteral("null"), entry);
}

bool OrdersDeliveryState::operator==(const OrdersDeliveryState& other) const
{
    const bool sameSelected = selectedOrder.has_value() == other.selectedOrder.has_value()
        && (!selectedOrder || sameItem(*selectedOrder, *other.selectedOrder));
    return activeOrders == other.activeOrders && orderSelect == other.orderSelect && sameSelected
        && activeSearch == other.activeSearch && searchQuery == other.searchQuery && removedOrder == other.removedOrder
        && filteredStatus == other.filteredStatus && ordersWithAction == other.ordersWithAction
        && ordersWithoutAction == other.ordersWithoutAction && statuses == other.statuses
        && statistics == other.statistics && walletBalance == other.walletBalance && action == other.action
        && customerOtp == other.customerOtp && wallet == other.wallet && filters == other.filters;
}

QString OrdersDeliveryState::toString() const
{
    return QStringLiteral("OrdersDeliveryState(activeOrders: %1, withAction: %2, withoutAction: %3, selected: %4, "
                          "removed: %5, search: %6, action: %7, customerOtp: %8, transferring: %9)")
        .arg(activeOrders.toString())
        .arg(ordersWithAction->size())
        .arg(ordersWithoutAction->size())
        .arg(selectedOrder ? keyOf(*selectedOrder).toString() : QStringLiteral("null"),
             removedOrder ? removedOrder->toString() : QStringLiteral("null"), searchQuery, action.toString(),
             customerOtp ? QStringLiteral("%1ch").arg(customerOtp->size()) : QStringLiteral("null"),
             wallet.isTransferring ? QStringLiteral("true") : QStringLiteral("false"));
}

OrderPtr OrdersDeliveryState::heldOrder(qint64 id) const { return findOrder(*ordersWithAction, *ordersWithoutAction, id); }

SubOrderPtr OrdersDeliveryState::heldSub(qint64 id) const
{
    return findSubInGroups(*ordersWithAction, *ordersWithoutAction, id);
}

OrderPtr OrdersDeliveryState::onSiteParentOfSub(qint64 subOrderId) const
{
    return onSiteParentOf(*ordersWithAction, *ordersWithoutAction, subOrderId);
}

bool OrdersDeliveryState::mustCollectBefore(qint64 subOrderId) const
{
    const OrderPtr parent = onSiteParentOfSub(subOrderId);
    return parent && blocksLastSectionUntilPaid(*parent, subOrderId, shownSubsOf(*parent));
}

SubOrderList OrdersDeliveryState::shownSubsOf(const OrderEntity& order) const
{
    SubOrderList out;
    out.reserve(mainOf(order).subOrders.items.size());
    for (const SubOrderPtr& sub : mainOf(order).subOrders.items) {
        const SubOrderPtr own = heldSub(sub->id);
        out.push_back(own && own->updatedAt > sub->updatedAt.value_or(QDateTime()) ? own : sub);
    }
    return out;
}

} // namespace zarvo::delivery
