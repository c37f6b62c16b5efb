#pragma once

// Printing orders for the orders screens: an order's document (its waybill
// from the back-end, or its ticket on the roll), a batch of sub-orders, the
// driver's ready slip, and the order ticket on demand.
//
// The printer of an order's document is the device's default printer, except
// for a sub-order another location prepares: that one prints at the printer
// bound to its source location (chosen once, then kept).

#include "core/orders/order_entity.h"
#include "features/printing/domain/order_ticket.h"
#include "features/printing/domain/print_outcome.h"

#include <QWidget>
#include <vector>

#include <qcoro/qcorotask.h>

namespace zarvo {

struct OrderPrintFlags {
    // No flash for the outcome.
    bool silent = false;
    // No dialog or chooser may open.
    bool unattended = false;
};

// `context`: the control or screen asking; once it has gone the print ends dismissed.
QCoro::Task<PrintOutcome> printOrderDocument(QWidget* context, OrderRef order, OrderPrintFlags flags = {});
// One after the other, one report at the end.
QCoro::Task<PrintOutcome> printAllSubOrderDocuments(QWidget* context, std::vector<OrderRef> subOrders);
// After an order became ready for pickup: its document, unattended, when the
// device is set to print ready slips.
QCoro::Task<void> printReadySlip(QWidget* context, OrderRef order);
QCoro::Task<PrintOutcome> printOrderThermalReceipt(QWidget* context, OrderRef order);

// The ticket in the context's language, with its tenant and times.
[[nodiscard]] ThermalReceiptData buildOrderTicketData(const QWidget* context, const OrderEntity& order);
// The code of the location the device is bound to, none when unbound.
[[nodiscard]] std::optional<QString> deviceLocationCode();

} // namespace zarvo
