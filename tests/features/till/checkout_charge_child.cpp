// A till killed while a card charge is on the reader, for the recovery
// test: it takes a sale of 95.00 into collection (cash 20.00 confirmed,
// card 75.00), sends the card's charge to a reader that never answers,
// prints "charging" once the journal holds the charge as pending, and waits
// for the test's SIGKILL.
//
//   checkout_charge_child <db file>

#include "core/components/database/app_database.h"
#include "core/components/database/daos/orders_dao.h"
#include "core/payments/card_payment_bloc.h"
#include "core/sync/domain/push_waker.h"
#include "core/sync/repositories/sync_pos_order_repository.h"
#include "features/till/domain/create_order_use_case.h"
#include "features/till/application/pos_orders_bloc.h"
#include "features/till/data/pos_order_local_data_source.h"
#include "features/till/data/pos_order_repository_impl.h"
#include "features/till/data/tender_payment_journal.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

namespace {

using namespace zarvo;
using namespace std::chrono_literals;

// A reader whose charge is still on it when the process dies.
class HeldReader final : public CardTerminal {
public:
    // No block is reported, so the card bloc can reach a state that canCharge accepts, which run()
    // waits for before it charges.
    QCoro::Task<std::optional<TerminalBlock>> connect() override { co_return std::nullopt; }
    QCoro::Task<CardPaymentResult> charge(CardPaymentRequest, std::function<void(bool)>) override
    {
        // An hour stands for never: the process is to be killed long before, and the default
        // result below only completes the coroutine.
        co_await zarvo::clock().sleep(std::chrono::hours(1));
        co_return CardPaymentResult{};
    }
    QCoro::Task<CardVerification> verify(QString) override { co_return CardVerification{}; }
    QCoro::Task<void> requestPermissions() override { co_return; }
    QCoro::Task<void> cancel() override { co_return; }
    QCoro::Task<void> disconnect() override { co_return; }
    bool isSupported() const override { return true; }
};

// The sync repository wants a waker; this one does nothing, so writing the sale starts no push.
struct NoPush final : PushWaker {
    void triggerPush() override {}
};

// Polls every 10 ms with no limit of its own: a condition that never holds leaves the child
// silent, without its "charging" line. Conditions capture run()'s locals by reference, so it is
// awaited on the spot.
template <class Condition>
QCoro::Task<void> until(Condition condition)
{
    while (!condition()) {
        co_await zarvo::clock().sleep(10ms);
    }
}

QCoro::Task<void> run(QString path)
{
    // Declared first and so destroyed last: the repositories, the journal and the draft callback
    // below all use it by reference.
    AppDatabase database(createExecutor(path));
    co_await database.ensureOpen();
    NoPush noPush;
    const auto now = [] { return QDateTime::currentDateTime(); };
    auto sync = std::make_shared<SyncPosOrderRepository>(database.ordersDao(), database.syncDao(), noPush);
    auto repository = std::make_shared<PosOrderRepositoryImpl>(database, std::make_shared<PosOrderLocalDataSource>(database),
                                                               sync, nullptr, now);
    auto orders = makeHolder<PosOrdersBloc>(std::make_shared<CreateOrderUseCase>(repository), [&database](qint64 id) {
        return database.ordersDao().deleteDraftIfUntouched(id);
    });
    auto card = makeHolder<CardPaymentBloc>(std::make_shared<TenderPaymentJournal>(database.ordersDao()),
                                            std::make_shared<HeldReader>());
    PosItemEntity item;
    item.id = 1;
    item.name = QStringLiteral(R"({"en":"Item 1","ar":"صنف 1"})");
    // 82.61 with 15% VAT of 12.39 comes to 95.00, which the 20 in cash and 75 by card cover
    // exactly.
    item.price = 82.61;
    item.taxPercent = 15;
    orders->add(PosOrdersEvents::CreateNewOrder{});
    orders->add(PosOrdersEvents::AddItem{item, 1});
    orders->add(PosOrdersEvents::AddTender{QStringLiteral("Cash"), 20, QStringLiteral("c-crash")});
    orders->add(PosOrdersEvents::AddTender{QStringLiteral("Card"), 75, QStringLiteral("k-crash")});
    orders->add(PosOrdersEvents::BeginCollection{});
    // The events above are queued without waiting in between; the collecting mode shows the last
    // was handled. hasTabs comes first because there is no active tab until CreateNewOrder has
    // run.
    co_await until([&] { return orders->state().hasTabs() && orders->state().activeTab().viewMode == PosViewMode::collecting; });
    // The cash is confirmed as the collection pane confirms it.
    co_await database.ordersDao().recordTenderOutcome(QStringLiteral("c-crash"), QStringLiteral("approved"));
    card->add(CardPaymentEvents::Connect{});
    co_await until([&] { return canCharge(card->state()); });
    // 75.00 in halalas, under the card tender's own id, by which the journal finds its row.
    card->add(CardPaymentEvents::Charge{CardPaymentRequest{QStringLiteral("k-crash"), 7500, QStringLiteral("k-crash")}});
    co_await until([&] { return std::holds_alternative<CardPaymentStates::Charging>(card->state()); });
    std::printf("charging\n");
    // Output to a pipe is held in a buffer, and SIGKILL would drop it unflushed.
    std::fflush(stdout);
    // Returning would destroy the holders and the database in good order, which is not how a
    // killed till ends.
    co_await zarvo::clock().sleep(std::chrono::hours(1));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: checkout_charge_child db\n");
        return 2;
    }
    // The path goes in as a parameter, which the coroutine's frame keeps; a capture would go with
    // the timer's functor.
    QTimer::singleShot(0, &app, [args] { [](QString path) -> QCoro::Task<void> { co_await run(std::move(path)); }(args[1]); });
    return app.exec();
}
