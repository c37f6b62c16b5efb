#pragma once

#include "core/payments/card_payment_types.h"

#include <functional>
#include <stdexcept>

#include <qcoro/qcorotask.h>

namespace zarvo {

// The card reader. `announceCharging(cancellable)` lets a running charge tell
// the holder whether it can still be cancelled.
class CardTerminal {
public:
    virtual ~CardTerminal() = default;
    // Brings the reader up, or looks at it again after a fix: none when it
    // can take a charge, else what keeps it from doing so. Throws when the
    // reader could not be asked at all.
    virtual QCoro::Task<std::optional<TerminalBlock>> connect() = 0;
    // Throws when the charge pipeline fails.
    virtual QCoro::Task<CardPaymentResult> charge(CardPaymentRequest request,
                                                  std::function<void(bool cancellable)> announceCharging) = 0;
    virtual QCoro::Task<CardVerification> verify(QString intentUuid) = 0;
    virtual QCoro::Task<void> requestPermissions() = 0;
    virtual QCoro::Task<void> cancel() = 0;
    // Drops the cashier's session the reader holds, when a till session
    // closes. Throws when the reader could not be made to drop it.
    virtual QCoro::Task<void> disconnect() = 0;
    [[nodiscard]] virtual bool isSupported() const = 0;
};

// The terminal of a device without a card reader.
class UnsupportedCardTerminal final : public CardTerminal {
public:
    QCoro::Task<std::optional<TerminalBlock>> connect() override
    {
        co_return TerminalBlock{TerminalError::unsupportedDevice, std::nullopt};
    }
    QCoro::Task<CardPaymentResult> charge(CardPaymentRequest, std::function<void(bool)>) override
    {
        throw std::logic_error("charge() with no terminal — gate on isSupported");
    }
    QCoro::Task<CardVerification> verify(QString) override
    {
        co_return CardVerification{CardVerdict::unknown, std::nullopt,
                                   BilingualText{QStringLiteral("no terminal"), QStringLiteral("لا يوجد جهاز دفع")}};
    }
    QCoro::Task<void> requestPermissions() override { co_return; }
    QCoro::Task<void> cancel() override { co_return; }
    // No reader, so no cashier session on one.
    QCoro::Task<void> disconnect() override { co_return; }
    [[nodiscard]] bool isSupported() const override { return false; }
};

// The durable record of charge attempts: written before the terminal is
// asked and after it answers, so an interrupted charge is never repeated
// unnoticed.
class PaymentJournal {
public:
    virtual ~PaymentJournal() = default;
    virtual QCoro::Task<PaymentRecord> lookup(QString intentUuid) = 0;
    // Marks the intent's tender as being charged ("pending"); false when the
    // journal knows no tender with this intent.
    virtual QCoro::Task<bool> markCharging(QString intentUuid) = 0;
    virtual QCoro::Task<void> recordOutcome(QString intentUuid, CardPaymentResult result) = 0;
};

} // namespace zarvo
