#pragma once

#include <QString>
#include <optional>

#include <qcoro/qcorotask.h>

namespace zarvo {

enum class CardOutcome { approved, declined, atRisk };

// What a terminal answered for one charge. Only the outcome and the intent
// are read by the till; the rest travels with the result.
struct CardPaymentResult {
    CardOutcome outcome = CardOutcome::atRisk;
    QString intentUuid;
    std::optional<QString> transactionUuid;
    std::optional<QString> approvalCode;
    std::optional<QString> cardScheme;
    std::optional<QString> receiptData;
    std::optional<QString> rawPayload;
    bool isOffline = false;
    bool isReversed = false;

    friend bool operator==(const CardPaymentResult&, const CardPaymentResult&) = default;
};

// What the journal knows of an intent: `open` may be charged, `settled` was
// approved, `atRisk` was started and never concluded.
enum class PaymentRecord { open, settled, atRisk };

// The durable record of each card charge, written before the terminal is
// asked and after it answers, so an interrupted charge is never repeated
// unnoticed.
class PaymentJournal {
public:
    virtual ~PaymentJournal() = default;
    virtual QCoro::Task<PaymentRecord> lookup(QString intentUuid) = 0;
    // False when the journal knows no tender with this intent.
    virtual QCoro::Task<bool> markCharging(QString intentUuid) = 0;
    virtual QCoro::Task<void> recordOutcome(QString intentUuid, CardPaymentResult result) = 0;
};

} // namespace zarvo
