/*
 * Translates between a card charge's journal and the status text of a tender row, each call naming
 * the row by its intent uuid. A charge is marked pending first and its outcome written over that
 * later, and lookup folds whatever is stored into settled, at risk or open.
 */
#include "features/till/data/tender_payment_journal.h"

#include "core/components/database/daos/orders_dao.h"
#include "features/till/domain/entities/tender_entity.h"

namespace zarvo {

QCoro::Task<PaymentRecord> TenderPaymentJournal::lookup(QString intentUuid)
{
    const std::optional<QString> status = co_await m_orders.tenderStatusFor(std::move(intentUuid));
    switch (parseTenderStatus(status)) {
    case TenderStatus::approved:
        co_return PaymentRecord::settled;
    // Pending means a charge was begun and no outcome recorded, so after a crash it must not read
    // as open.
    case TenderStatus::pending:
    case TenderStatus::atRisk:
        co_return PaymentRecord::atRisk;
    case TenderStatus::idle:
    case TenderStatus::declined:
        co_return PaymentRecord::open;
    }
    co_return PaymentRecord::open;
}

QCoro::Task<bool> TenderPaymentJournal::markCharging(QString intentUuid)
{
    co_return co_await m_orders.markTenderPending(std::move(intentUuid)) > 0;
}

QCoro::Task<void> TenderPaymentJournal::recordOutcome(QString intentUuid, CardPaymentResult result)
{
    QString status;
    switch (result.outcome) {
    case CardOutcome::approved:
        status = nameOf(TenderStatus::approved);
        break;
    case CardOutcome::declined:
        status = nameOf(TenderStatus::declined);
        break;
    case CardOutcome::atRisk:
        status = nameOf(TenderStatus::atRisk);
        break;
    }
    co_await m_orders.recordTenderOutcome(std::move(intentUuid), std::move(status));
}

} // namespace zarvo
