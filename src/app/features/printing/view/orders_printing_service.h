#pragma once

// The orders screens' printing, served by this feature's order documents:
// the waybill or ticket, the driver's ready slip and the device's ready-slip
// switch.

#include "features/orders_management/domain/orders_printing.h"

namespace zarvo {

class OrderDocumentsPrinting final : public OrdersPrinting {
public:
    QCoro::Task<Outcome> printOrderDocument(QObject* context, OrderRef order, bool silent, bool unattended) override;
    QCoro::Task<void> printReadySlip(QObject* context, OrderRef order) override;
    [[nodiscard]] bool readySlipEnabled() const override;
    QCoro::Task<void> setReadySlipEnabled(bool on) override;
};

} // namespace zarvo
