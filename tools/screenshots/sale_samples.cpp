/*
 * Wires up a till sale from two holders: orders over no database, and card payments over a journal
 * that stores nothing and a reader that behaves as told. sale() has to come first; basket() then
 * sends its events to the orders holder, and the caller runs settle() to let queued work finish.
 * The holders and the terminal are shared with the services, so a view that works through the
 * services and a sample that sends events act on the same state.
 */
#include "sale_samples.h"

#include "gallery_till.h"

#include "gallery.h"

#include "core/components/database/daos/orders_dao.h"
#include "core/helpers/clock.h"
#include "core/payments/card_payment_bloc.h"
#include "core/state/bloc.h"
#include "features/till/domain/create_order_use_case.h"

#include <QCoreApplication>

namespace zarvo::gallery {

namespace {

namespace ev = PosOrdersEvents;
using namespace std::chrono_literals;

// A reader that exists and never answers: a charge stays charging, a
// re-check stays checking, for as long as the picture is taken.
class StillReader final : public CardTerminal {
public:
    // Given: every charge ends so at once.
    std::optional<CardOutcome> answer;
    // Given: what keeps the reader from coming up.
    std::optional<TerminalBlock> block;
    // Gives a copy of the block, so asking again brings the same report.
    QCoro::Task<std::optional<TerminalBlock>> connect() override { co_return block; }
    QCoro::Task<CardPaymentResult> charge(CardPaymentRequest request, std::function<void(bool)>) override
    {
        // With no answer set the charge stays suspended here. The outcome after the wait only
        // matters if the wait does end.
        if (!answer) {
            co_await UntilPageGone{};
            co_return CardPaymentResult{.outcome = CardOutcome::atRisk, .intentUuid = request.intentUuid};
        }
        CardPaymentResult result;
        result.outcome = answer.value_or(CardOutcome::atRisk);
        result.intentUuid = request.intentUuid;
        co_return result;
    }
    QCoro::Task<CardVerification> verify(QString) override
    {
        // Waits even when an answer is set: that one ends charges, not re-checks.
        co_await UntilPageGone{};
        co_return CardVerification{};
    }
    QCoro::Task<void> requestPermissions() override { co_return; }
    QCoro::Task<void> cancel() override { co_return; }
    QCoro::Task<void> disconnect() override { co_return; }
    bool isSupported() const override { return true; }
};

// Remembers nothing, so a payment reads as open again even after its outcome was recorded, and no
// charge is held back by an earlier one.
class OpenJournal final : public PaymentJournal {
public:
    QCoro::Task<PaymentRecord> lookup(QString) override { co_return PaymentRecord::open; }
    QCoro::Task<bool> markCharging(QString) override { co_return true; }
    QCoro::Task<void> recordOutcome(QString, CardPaymentResult) override { co_return; }
};

} // namespace

void settle()
{
    for (int i = 0; i < 6; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

Sale sale(bool reader, std::optional<CardOutcome> answer, std::optional<TerminalBlock> block)
{
    Sale s;
    s.orders = makeHolder<PosOrdersBloc>(std::make_shared<CreateOrderUseCase>(std::make_shared<NoDatabase>()),
                                         [](qint64) -> QCoro::Task<DraftCleanup> { co_return DraftCleanup::deleted; });
    std::shared_ptr<CardTerminal> terminal;
    if (reader) {
        // Set up under its own type, because the CardTerminal pointer does not show these two
        // fields. Without a reader both arguments have no effect.
        auto still = std::make_shared<StillReader>();
        still->answer = answer;
        still->block = std::move(block);
        terminal = still;
    } else {
        terminal = std::make_shared<UnsupportedCardTerminal>();
    }
    s.card = makeHolder<CardPaymentBloc>(std::make_shared<OpenJournal>(), terminal);
    s.services.orders = s.orders;
    s.services.card = s.card;
    s.services.terminal = terminal;
    s.services.receiptPrinterEnabled = [] { return false; };
    return s;
}

PosItemEntity item(qint64 id, const char* en, const char* ar, double price)
{
    PosItemEntity entity;
    entity.id = id;
    // The names are not escaped, so they must hold no quote or backslash.
    entity.name = QStringLiteral(R"({"en":"%1","ar":"%2"})").arg(QString::fromUtf8(en), QString::fromUtf8(ar));
    entity.price = price;
    entity.taxPercent = 15;
    return entity;
}

void basket(Sale& s)
{
    s.send(ev::CreateNewOrder{});
    s.send(ev::AddItem{item(1, "Arabic coffee, 250 g", "قهوة عربية ٢٥٠ غ", 35), 2});
    s.send(ev::AddItem{item(2, "Dates box", "علبة تمر", 12.61), 1});
}

} // namespace zarvo::gallery
