#pragma once

#include "core/helpers/clock.h"
#include "core/payments/card_terminal.h"

#include <QMap>
#include <QStringList>
#include <algorithm>
#include <stdexcept>
#include <vector>

namespace zarvo::test {

// A card reader whose answers the test scripts; each answer takes `delay` on
// the process clock.
class ScriptedCardTerminal final : public CardTerminal {
public:
    std::optional<CardOutcome> outcome = CardOutcome::approved; // none: the charge throws
    CardVerification verification;
    bool verifyThrows = false;
    std::chrono::milliseconds delay{100};
    QStringList calls;
    // How the reader answers each time it is asked to come up, in turn (the
    // last answer repeats; none: ready). `connectDelay` on the process clock.
    std::vector<std::optional<TerminalBlock>> blocks;
    bool connectThrows = false;
    std::chrono::milliseconds connectDelay{0};
    int connects = 0;

    QCoro::Task<std::optional<TerminalBlock>> connect() override
    {
        const int turn = connects++;
        if (connectDelay.count() > 0) {
            co_await clock().sleep(connectDelay);
        }
        if (connectThrows) {
            throw std::runtime_error("reader firmware did not answer");
        }
        if (blocks.empty()) {
            co_return std::nullopt;
        }
        co_return blocks[std::min<std::size_t>(std::size_t(turn), blocks.size() - 1)];
    }

    QCoro::Task<CardPaymentResult> charge(CardPaymentRequest request, std::function<void(bool)>) override
    {
        calls << QStringLiteral("charge ") + request.intentUuid;
        co_await clock().sleep(delay);
        if (!outcome) {
            throw std::runtime_error("reader lost the card");
        }
        CardPaymentResult result;
        result.outcome = *outcome;
        result.intentUuid = request.intentUuid;
        result.approvalCode = QStringLiteral("A1");
        co_return result;
    }
    QCoro::Task<CardVerification> verify(QString intentUuid) override
    {
        calls << QStringLiteral("verify ") + intentUuid;
        co_await clock().sleep(delay);
        if (verifyThrows) {
            throw std::runtime_error("reader offline");
        }
        co_return verification;
    }
    QCoro::Task<void> requestPermissions() override
    {
        calls << QStringLiteral("permissions");
        co_await clock().sleep(delay);
    }
    QCoro::Task<void> cancel() override
    {
        calls << QStringLiteral("cancel");
        co_return;
    }
    // True: the reader does not drop the cashier's session.
    bool disconnectThrows = false;
    QCoro::Task<void> disconnect() override
    {
        calls << QStringLiteral("disconnect");
        if (disconnectThrows) {
            throw std::runtime_error("reader kept the cashier's session");
        }
        co_return;
    }
    bool isSupported() const override { return true; }
};

// The tender journal in memory: the status of each known intent's tender
// ("open" before any charge, then "pending", "approved", "declined", "atRisk").
class InMemoryPaymentJournal final : public PaymentJournal {
public:
    QMap<QString, QString> status;
    bool lookupThrows = false;
    QStringList writes;

    QCoro::Task<PaymentRecord> lookup(QString intentUuid) override
    {
        if (lookupThrows) {
            throw std::runtime_error("database is locked");
        }
        const QString s = status.value(intentUuid);
        co_return s == QLatin1String("approved")                                    ? PaymentRecord::settled
               : s == QLatin1String("pending") || s == QLatin1String("atRisk") ? PaymentRecord::atRisk
                                                                                : PaymentRecord::open;
    }
    QCoro::Task<bool> markCharging(QString intentUuid) override
    {
        if (!status.contains(intentUuid)) {
            co_return false;
        }
        status[intentUuid] = QStringLiteral("pending");
        writes << QStringLiteral("pending ") + intentUuid;
        co_return true;
    }
    QCoro::Task<void> recordOutcome(QString intentUuid, CardPaymentResult result) override
    {
        status[intentUuid] = nameOf(result.outcome);
        writes << nameOf(result.outcome) + u' ' + intentUuid;
        co_return;
    }
};

} // namespace zarvo::test
