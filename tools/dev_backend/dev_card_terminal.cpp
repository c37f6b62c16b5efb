// Development-only: preloaded into the program beside libzarvo_dev_network.so
// for a demonstration run with card payments. It is never part of app.so and
// never reaches a real reader.
//
// With ZARVO_DEV_CARD=scripted the device's card reader is a scripted one:
// every charge answers after ZARVO_DEV_CARD_DELAY_MS (default 1500 ms) with
// the next outcome of ZARVO_DEV_CARD_OUTCOMES (a comma-separated cycle of
// "approved", "declined", "atRisk"; default "approved"), and a re-check
// answers for the charges this run made (approved or declined), or that it
// knows nothing of an older one. Without the variable the library's own
// reader (none) is used. A line on stderr says which.
//
//   LD_PRELOAD=build/tools/libzarvo_dev_card.so ZARVO_DEV_CARD=scripted scripts/run.sh

#include "core/payments/card_terminal.h"
#include "preload_entry.h"

#include <QHash>
#include <QTimer>

#include <qcoro/qcorotimer.h>

#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace zarvo;

std::vector<CardOutcome> outcomesFrom(const char* text)
{
    std::vector<CardOutcome> outcomes;
    const std::string all = text ? text : "";
    std::size_t at = 0;
    while (at <= all.size()) {
        const std::size_t end = std::min(all.find(',', at), all.size());
        const std::string word = all.substr(at, end - at);
        if (word == "approved") {
            outcomes.push_back(CardOutcome::approved);
        } else if (word == "declined") {
            outcomes.push_back(CardOutcome::declined);
        } else if (word == "atRisk") {
            outcomes.push_back(CardOutcome::atRisk);
        }
        at = end + 1;
    }
    if (outcomes.empty()) {
        outcomes.push_back(CardOutcome::approved);
    }
    return outcomes;
}

class ScriptedDevTerminal final : public CardTerminal {
public:
    ScriptedDevTerminal()
        : m_outcomes(outcomesFrom(std::getenv("ZARVO_DEV_CARD_OUTCOMES"))),
          m_delay(std::getenv("ZARVO_DEV_CARD_DELAY_MS") ? std::atoi(std::getenv("ZARVO_DEV_CARD_DELAY_MS")) : 1500)
    {
    }

    QCoro::Task<std::optional<TerminalBlock>> connect() override { co_return std::nullopt; }

    QCoro::Task<CardPaymentResult> charge(CardPaymentRequest request, std::function<void(bool)> announceCharging) override
    {
        // Past the point of no return the customer's card is on the reader.
        if (announceCharging) {
            announceCharging(false);
        }
        co_await QCoro::sleepFor(std::chrono::milliseconds(m_delay));
        const CardOutcome outcome = m_outcomes[m_next++ % m_outcomes.size()];
        CardPaymentResult result;
        result.outcome = outcome;
        result.intentUuid = request.intentUuid;
        if (outcome == CardOutcome::approved) {
            result.approvalCode = QStringLiteral("DEV") + QString::number(m_next);
            result.cardScheme = QStringLiteral("mada");
        }
        m_answered.insert(request.intentUuid, outcome);
        std::fprintf(stderr, "[dev card] charge %s for %lld halalas: %s\n", qPrintable(request.intentUuid),
                     static_cast<long long>(request.amountHalalas),
                     outcome == CardOutcome::approved ? "approved" : outcome == CardOutcome::declined ? "declined" : "at risk");
        co_return result;
    }

    QCoro::Task<CardVerification> verify(QString intentUuid) override
    {
        co_await QCoro::sleepFor(std::chrono::milliseconds(m_delay / 2));
        const auto known = m_answered.constFind(intentUuid);
        if (known == m_answered.constEnd() || *known == CardOutcome::atRisk) {
            co_return CardVerification{CardVerdict::unknown, std::nullopt,
                                       BilingualText{QStringLiteral("the development reader has no record"),
                                                     QStringLiteral("لا يحفظ جهاز القراءة التجريبي سجلًا لهذه العملية")}};
        }
        if (*known == CardOutcome::declined) {
            co_return CardVerification{CardVerdict::declined, std::nullopt, std::nullopt};
        }
        CardPaymentResult result;
        result.outcome = CardOutcome::approved;
        result.intentUuid = intentUuid;
        co_return CardVerification{CardVerdict::approved, result, std::nullopt};
    }

    QCoro::Task<void> requestPermissions() override { co_return; }
    QCoro::Task<void> cancel() override { co_return; }
    QCoro::Task<void> disconnect() override
    {
        // The scripted reader keeps no cashier session; it says it was asked.
        std::fprintf(stderr, "[dev card] disconnect: the cashier's session is dropped\n");
        co_return;
    }
    [[nodiscard]] bool isSupported() const override { return true; }

private:
    std::vector<CardOutcome> m_outcomes;
    int m_delay;
    std::size_t m_next = 0;
    QHash<QString, CardOutcome> m_answered;
};

using Factory = std::shared_ptr<CardTerminal> (*)();

// Loaded now: what the program starts in turn runs without this library.
__attribute__((constructor)) void leavePreload()
{
    zarvo::dev::dropFromPreload("libzarvo_dev_card.so");
}

} // namespace

namespace zarvo {

// Stands in for the library's function of the same name.
std::shared_ptr<CardTerminal> deviceCardTerminal()
{
    const char* mode = std::getenv("ZARVO_DEV_CARD");
    if (mode && std::strcmp(mode, "scripted") == 0) {
        std::fprintf(stderr, "[dev card] a scripted card reader stands in for this device's\n");
        return std::make_shared<ScriptedDevTerminal>();
    }
    static const auto next = reinterpret_cast<Factory>(dlsym(RTLD_NEXT, "_ZN5zarvo18deviceCardTerminalEv"));
    if (!next) {
        // The device has no reader of its own to hand over to.
        return std::make_shared<UnsupportedCardTerminal>();
    }
    return next();
}

} // namespace zarvo
