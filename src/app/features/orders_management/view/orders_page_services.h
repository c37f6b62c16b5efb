#pragma once

// What the orders screens need from outside the orders model, handed to the
// page by its factory: the editors (cancelling, editing items, splitting,
// assigning a driver, the filter sheet), the printing of order documents and
// slips, the document viewer, the signed web pages, and the device's
// switches. Each entry point is optional: an absent one tells the user the
// command is not available on this terminal, it never fails silently.

#include "core/helpers/subscription.h"
#include "core/use_case/result.h"
#include "core/orders/order_entity.h"
#include "features/orders_management/domain/orders_printing.h"

#include <QUrl>
#include <QWidget>
#include <functional>
#include <memory>

#include <qcoro/qcorotask.h>

namespace zarvo {

class OrdersBloc;
class OrderItemsDraft;

// Where the item editor starts: over a draft the caller holds (else its
// own), on the "order" or the "add" tab, and whether the caller is a card
// that keeps the draft when the editor is left with Done.
struct EditItemsStart {
    OrderItemsDraft* draft = nullptr;
    bool fromCard = false;
    QString initialTab = QStringLiteral("order");
};

// How one assignment sent from the driver drawer ended: `assigned` on the
// back-end's acceptance (the drawer then closes), with the order it answered
// with when it sent one; a refusal leaves the drawer open for another choice.
struct DriverAssignmentOutcome {
    bool assigned = false;
    OrderRef order;
};
using AssignDriverDone = std::function<void(const DriverAssignmentOutcome&)>;

// The orders editors, under their entry points' names. Each opens its
// overlay on `context` for `order` and sends its events to `bloc`. The
// editors register one of these in the container (registerLazySingleton
// <OrdersEditors>); the page's factory copies what is there, and an entry
// left empty says "Not available on this terminal".
struct OrdersEditors {
    // CancelOrderModal.show: asks for the reason, then sends the cancellation.
    std::function<void(QWidget* context, std::shared_ptr<OrdersBloc> bloc, OrderRef order)> cancelOrderModalShow;
    // EditOrderItemsModal.show
    std::function<void(QWidget* context, std::shared_ptr<OrdersBloc> bloc, OrderRef order, EditItemsStart start)>
        editOrderItemsModalShow;
    // EditOrderItemsModal.show on its catalogue ("add") tab over the kitchen
    // card editor's own draft (fromCard): what is picked there stays in that
    // draft when the modal is left with Done.
    std::function<void(QWidget* context, std::shared_ptr<OrdersBloc> bloc, OrderRef order, OrderItemsDraft* draft)>
        addItemsToDraft;
    // CreateSubOrdersModal.show
    std::function<void(QWidget* context, std::shared_ptr<OrdersBloc> bloc, OrderRef order)> createSubOrdersModalShow;
    // openAssignDriver: a sub-order's driver, or the order's own (`orderLevel`).
    // `done` (optional) hears how each assignment sent from this opening ended.
    std::function<void(QWidget* context, std::shared_ptr<OrdersBloc> bloc, OrderRef order, bool orderLevel, bool compact,
                       AssignDriverDone done)>
        openAssignDriver;
    // openOrdersFilter
    std::function<void(QWidget* context, std::shared_ptr<OrdersBloc> bloc, bool compact)> openOrdersFilter;
};

// A device switch: its value now, and setting it (at once, then stored).
struct DeviceSwitch {
    std::function<bool()> value;
    std::function<QCoro::Task<void>(bool)> set;
    // Calls its argument after each change, from wherever it was set, while
    // the subscription lives; empty: nobody hears of changes.
    std::function<Subscription(std::function<void()>)> watch{};
    [[nodiscard]] bool isOn(bool fallback) const { return value ? value() : fallback; }
};

struct OrdersPageServices {
    OrdersEditors editors;
    std::shared_ptr<OrdersPrinting> printing;
    // NewOrderSound: the new-order chime (on by default).
    DeviceSwitch newOrderSound;
    // KitchenLayout.twoSections: "New orders" above "Preparing" (on by default).
    DeviceSwitch kitchenTwoSections;
    // Opens an address in the system browser (https only); true once it was handed over.
    std::function<bool(const QUrl& url)> launchHttpsUrl;
    // The signed pages' fresh addresses: collect payment, location items.
    // Empty: "Not available on this terminal".
    std::function<QCoro::Task<Result<QUrl>>()> collectMoneyUrl;
    std::function<QCoro::Task<Result<QUrl>>()> locationItemsUrl;
    // Shows a document (a waybill) from its address.
    std::function<void(QWidget* context, const QUrl& url, const QString& title)> openDocument;
    // The signed-in user may edit orders' items.
    std::function<bool()> mayEditOrders;
    // Calls `onTick` once a minute while the subscription lives, so the
    // cards' elapsed times move on; empty: the times stand still.
    std::function<Subscription(std::function<void()> onTick)> everyMinute;
};

} // namespace zarvo
