#pragma once

// Printing as the orders screens use it, which the printing feature
// provides (registered in the container; absent, the screens say the command
// is not available on this terminal). `context` is the control or screen
// asking (a widget); once it has gone the print ends dismissed.

#include "core/orders/order_entity.h"

#include <QObject>

#include <qcoro/qcorotask.h>

namespace zarvo {

class OrdersPrinting {
public:
    enum class Outcome { printed, dismissed, failed };
    virtual ~OrdersPrinting() = default;
    // printOrderDocument: the order's waybill or ticket on this device's printer.
    virtual QCoro::Task<Outcome> printOrderDocument(QObject* context, OrderRef order, bool silent, bool unattended) = 0;
    // printReadySlip: the driver's slip once an order is ready for pickup (it
    // decides itself whether the device prints slips at all).
    virtual QCoro::Task<void> printReadySlip(QObject* context, OrderRef order) = 0;
    // ReadySlipPrint.enabled / ReadySlipPrint.set
    [[nodiscard]] virtual bool readySlipEnabled() const = 0;
    virtual QCoro::Task<void> setReadySlipEnabled(bool on) = 0;
};

} // namespace zarvo
