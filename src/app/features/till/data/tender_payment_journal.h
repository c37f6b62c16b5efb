#pragma once

#include "core/payments/card_terminal.h"

namespace zarvo {

class OrdersDao;

// The card-charge journal kept in the status of the draft's tender rows,
// found by the tender's intent uuid, so a charge's state survives a crash.
class TenderPaymentJournal final : public PaymentJournal {
public:
    explicit TenderPaymentJournal(OrdersDao& orders) : m_orders(orders) {}

    QCoro::Task<PaymentRecord> lookup(QString intentUuid) override;
    QCoro::Task<bool> markCharging(QString intentUuid) override;
    QCoro::Task<void> recordOutcome(QString intentUuid, CardPaymentResult result) override;

private:
    OrdersDao& m_orders;
};

} // namespace zarvo
