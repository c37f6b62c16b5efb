/*
 * Plain value structs, one per thing a screen or the realtime feed can ask of the orders holder,
 * joined at the end in one std::variant. The alternative's type, not a field, picks the handler,
 * so events with identical fields stay separate structs. Handlers take their event by value, so a
 * coroutine handler keeps its own copy while it waits for an answer. Each struct builds its own
 * log text, and several deliberately print a count or leave fields out rather than write the whole
 * payload.
 */
#pragma once

// The events of the orders holder. Each has the text form the observer
// logs ("OrdersEvent.selectTab(tab: pending)"); a completion code and a
// customer's phone or address never appear in one.

#include "features/orders_management/application/orders_state.h"

#include <QString>
#include <optional>
#include <variant>
#include <vector>

namespace zarvo {

namespace OrdersEvents {

struct LoadConfig {
    QString toString() const { return QStringLiteral("OrdersEvent.loadConfig()"); }
};
struct SelectDataset {
    OrderDataset dataset = OrderDataset::all;
    QString toString() const { return QStringLiteral("OrdersEvent.selectDataset(dataset: %1)").arg(orderDatasetName(dataset)); }
};
struct SelectTab {
    // Unset, the event selects the "all" tab and prints "OrdersEvent.selectTab(tab: all)".
    QString tab = QStringLiteral("all");
    QString toString() const { return QStringLiteral("OrdersEvent.selectTab(tab: %1)").arg(tab); }
};
struct SetView {
    OrderView view = OrderView::cards;
    QString toString() const { return QStringLiteral("OrdersEvent.setView(view: %1)").arg(orderViewName(view)); }
};
// Loads the first page of a tab (or the query list). Absent dataset and tab
// are the ones on screen when the event arrives; the slot it loads is fixed
// then, and loads of one slot run one at a time.
struct LoadTab {
    // Absent is not the same as a default value: it is filled from the holder's state on arrival,
    // so a load queued before a tab change can still target the tab then on screen.
    std::optional<OrderDataset> dataset;
    std::optional<QString> tab;
    bool refresh = false;
    bool ignoreQuery = false;
    std::optional<int> perPage;
    // Filled in on arrival: whether the query slot is meant.
    std::optional<bool> query;
    // Defined out of line, unlike most of the text forms here.
    QString toString() const;
};
// Unlike a first-page load it has no refresh flag and carries no cursor; the event names only the
// list to continue.
struct LoadMore {
    std::optional<OrderDataset> dataset;
    std::optional<QString> tab;
    bool ignoreQuery = false;
    std::optional<int> perPage;
    QString toString() const;
};
struct SearchOrders {
    QString query;
    QString toString() const { return QStringLiteral("OrdersEvent.searchOrders(query: %1)").arg(query); }
};
// Hands over a search answer that was already fetched. The text form gives the query and the
// number of orders, not the orders themselves.
struct SeedSearched {
    QString query;
    OrderResponseEntity response;
    QString toString() const
    {
        return QStringLiteral("OrdersEvent.seedSearched(query: %1, orders: %2)").arg(query).arg(response.orders.size());
    }
};
struct SetFilters {
    // Starts as an empty JSON object rather than JSON null, so an event without filters prints
    // "values: {}".
    Json values = Json::object();
    QString toString() const
    {
        return QStringLiteral("OrdersEvent.setFilters(values: %1)").arg(QString::fromStdString(values.dump()));
    }
};
struct SelectOrder {
    // May be null; the text form tests it before calling through it and prints "null".
    OrderRef order;
    QString toString() const
    {
        return QStringLiteral("OrdersEvent.selectOrder(order: %1)").arg(order ? order->toString() : QStringLiteral("null"));
    }
};
struct ClearSelection {
    QString toString() const { return QStringLiteral("OrdersEvent.clearSelection()"); }
};
// The id alone does not identify a detail: the holder shares requests per (id, type), so 7 as
// "order" and 7 as "sub_order" are two different fetches.
struct LoadOrderDetail {
    qint64 orderId = 0;
    QString orderType = QStringLiteral("order"); // "order" or "sub_order"
    OrderRef seed;
    QString toString() const
    {
        // The number is filled in first, then both texts in a single arg call. That call replaces
        // its markers in one pass, so a "%1" inside the seed's text is not mistaken for a marker.
        return QStringLiteral("OrdersEvent.loadOrderDetail(orderId: %1, orderType: %2, seed: %3)")
            .arg(orderId)
            .arg(orderType, seed ? seed->toString() : QStringLiteral("null"));
    }
};
// The id is kept beside the order because the order may be null while the change still concerns a
// known id. Counts are optional too: absent means the change brought none, which differs from
// counts of zero. The text form shows neither the order nor the counts.
struct RealtimeChanges {
    QString type;
    OrderRef order;
    std::optional<qint64> orderId;
    QString oldStatus;
    std::optional<StatusCounts> statusCounts;
    QString toString() const
    {
        // An absent id prints "null", which keeps it apart from an id of 0.
        return QStringLiteral("OrdersEvent.realtimeChanges(type: %1, orderId: %2, oldStatus: %3)")
            .arg(type, orderId ? QString::number(*orderId) : QStringLiteral("null"), oldStatus);
    }
};
struct ConfirmAvailability {
    ConfirmAvailabilityParams params;
    // The holder's step that folds in a change takes the old status next to the new order, since
    // the order itself holds only its present status. The operation events that can move an order
    // carry this field for that reason.
    QString oldStatus;
    QString toString() const
    {
        return QStringLiteral("OrdersEvent.confirmAvailability(orderId: %1, availability: %2, oldStatus: %3)")
            .arg(params.orderId)
            .arg(params.availability, oldStatus);
    }
};
struct CreateSubOrders {
    CreateSubOrdersParams params;
    QString oldStatus;
    QString toString() const
    {
        // Only the number of sub-orders is printed: order 42 split in three from "pending" ends in
        // "(orderId: 42, subOrders: 3, oldStatus: pending)".
        return QStringLiteral("OrdersEvent.createSubOrders(orderId: %1, subOrders: %2, oldStatus: %3)")
            .arg(params.orderId)
            .arg(params.subOrders.size())
            .arg(oldStatus);
    }
};
struct ReceivingLocationsRequested {
    bool refresh = false;
    QString toString() const
    {
        return QStringLiteral("OrdersEvent.receivingLocationsRequested(refresh: %1)").arg(refresh ? "true" : "false");
    }
};
struct DriverCountsRequested {
    // Defaults to true, while the receiving locations default to false: a plain request for driver
    // counts asks for fresh ones, a plain request for locations does not.
    bool refresh = true;
    QString toString() const
    {
        return QStringLiteral("OrdersEvent.driverCountsRequested(refresh: %1)").arg(refresh ? "true" : "false");
    }
};
// Same fields as the sub-order variant further down; the separate type is what tells the holder
// which of the two operations to run.
struct SetOrderReadyForPickup {
    qint64 orderId = 0;
    QString oldStatus;
    QString toString() const
    {
        return QStringLiteral("OrdersEvent.setOrderReadyForPickup(orderId: %1, oldStatus: %2)").arg(orderId).arg(oldStatus);
    }
};
struct CompleteOrder {
    CompleteOrderParams params; // its text form masks the code
    QString oldStatus;
    QString toString() const
    {
        // Both texts go into one arg call, so a percent sign in the params' text cannot shift
        // where the old status lands.
        return QStringLiteral("OrdersEvent.completeOrder(params: %1, oldStatus: %2)").arg(params.toString(), oldStatus);
    }
};
// Carries no old status, unlike the operations around it.
struct ResendOtp {
    qint64 orderId = 0;
    QString toString() const { return QStringLiteral("OrdersEvent.resendOtp(orderId: %1)").arg(orderId); }
};
struct SetSubOrderReadyForPickup {
    qint64 orderId = 0;
    QString oldStatus;
    QString toString() const
    {
        return QStringLiteral("OrdersEvent.setSubOrderReadyForPickup(orderId: %1, oldStatus: %2)").arg(orderId).arg(oldStatus);
    }
};
struct ReturnOrder {
    qint64 orderId = 0;
    QString oldStatus;
    QString toString() const
    {
        return QStringLiteral("OrdersEvent.returnOrder(orderId: %1, oldStatus: %2)").arg(orderId).arg(oldStatus);
    }
};
// The sub-order is named in the body by its wire key; `subOrderId` is what
// the flow reports, so the drawer that raised it knows its own answer.
struct AssignDriver {
    AssignDriverParams params;
    QString oldStatus;
    std::optional<qint64> subOrderId;
    QString toString() const
    {
        // The whole JSON body is written out, so a key added to the body also shows up in the log
        // text. `subOrderId` is not printed separately.
        return QStringLiteral("OrdersEvent.assignDriver(params: %1, oldStatus: %2)")
            .arg(QString::fromStdString(params.body.dump()), oldStatus);
    }
};
struct AcceptWholeOrder {
    qint64 orderId = 0;
    QString oldStatus;
    QString toString() const
    {
        return QStringLiteral("OrdersEvent.acceptWholeOrder(orderId: %1, oldStatus: %2)").arg(orderId).arg(oldStatus);
    }
};
struct UpdateOrderItems {
    qint64 orderId = 0;
    // Each item is a JSON value passed on as the caller built it; the text form prints how many
    // there are, not what they hold.
    std::vector<Json> items;
    QString oldStatus;
    QString toString() const
    {
        return QStringLiteral("OrdersEvent.updateOrderItems(orderId: %1, items: %2, oldStatus: %3)")
            .arg(orderId)
            .arg(items.size())
            .arg(oldStatus);
    }
};
struct CancelOrder {
    qint64 orderId = 0;
    // Absent and empty are distinct: no reason prints "null", an empty one prints nothing after
    // "reason: ".
    std::optional<QString> reason;
    QString oldStatus;
    QString toString() const
    {
        return QStringLiteral("OrdersEvent.cancelOrder(orderId: %1, reason: %2, oldStatus: %3)")
            .arg(orderId)
            .arg(reason.value_or(QStringLiteral("null")), oldStatus);
    }
};
// Works on a whole order and names the driver by id, whereas the sub-order assignment above passes
// a JSON body.
struct AssignOrderDriver {
    qint64 orderId = 0;
    qint64 driverId = 0;
    QString oldStatus;
    QString toString() const
    {
        return QStringLiteral("OrdersEvent.assignOrderDriver(orderId: %1, driverId: %2, oldStatus: %3)")
            .arg(orderId)
            .arg(driverId)
            .arg(oldStatus);
    }
};
struct GetDrivers {
    QString search;
    // True unless the caller says otherwise, so a default event prints "(search: , initialize:
    // true)".
    bool initialize = true;
    QString toString() const
    {
        return QStringLiteral("OrdersEvent.getDrivers(search: %1, initialize: %2)").arg(search, initialize ? "true" : "false");
    }
};

} // namespace OrdersEvents

using OrdersEvent =
    std::variant<OrdersEvents::LoadConfig, OrdersEvents::SelectDataset, OrdersEvents::SelectTab, OrdersEvents::SetView,
                 OrdersEvents::LoadTab, OrdersEvents::LoadMore, OrdersEvents::SearchOrders, OrdersEvents::SeedSearched,
                 OrdersEvents::SetFilters, OrdersEvents::SelectOrder, OrdersEvents::ClearSelection,
                 OrdersEvents::LoadOrderDetail, OrdersEvents::RealtimeChanges, OrdersEvents::ConfirmAvailability,
                 OrdersEvents::CreateSubOrders, OrdersEvents::ReceivingLocationsRequested,
                 OrdersEvents::DriverCountsRequested, OrdersEvents::SetOrderReadyForPickup, OrdersEvents::CompleteOrder,
                 OrdersEvents::ResendOtp, OrdersEvents::SetSubOrderReadyForPickup, OrdersEvents::ReturnOrder,
                 OrdersEvents::AssignDriver, OrdersEvents::AcceptWholeOrder, OrdersEvents::UpdateOrderItems,
                 OrdersEvents::CancelOrder, OrdersEvents::AssignOrderDriver, OrdersEvents::GetDrivers>;

} // namespace zarvo
