// The till's checkout at speed, through its real widgets offscreen: an
// item added to a 200-line order pane until the lines are painted again; a
// quantity key on it until its row is painted (and how many rows changed);
// and Validate on a 50-line sale until collection shows its first step
// (the session read, the e-invoicing check and the draft write on a file).

#include "bench_till.h"

#include "core/payments/card_payment_bloc.h"
#include "core/services/trusted_time_service.h"
#include "features/till/application/pos_orders_bloc.h"
#include "features/till/data/tender_payment_journal.h"
#include "features/till/till_module.h"
#include "features/till/view/order_pane.h"
#include "features/till/view/payment_collection_pane.h"
#include "features/till/view/payment_pane.h"
#include "app_setup/material_context.h"
#include "core/helpers/service_locator.h"
#include "ui/layout/app_tokens.h"
#include "ui/layout/scopes.h"

#include <QApplication>
#include <QListView>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <ctime>

#include <benchmark/benchmark.h>

using namespace zarvo;
namespace ev = PosOrdersEvents;
using zarvo::bench::await;

namespace {

using zarvo::bench::Clock;
using zarvo::bench::millisSince;
using zarvo::bench::threadCpuMillis;
using zarvo::bench::themedWindow;

// The samples are taken by value, so the caller's vector stays usable. The prefix keeps the names
// of the CPU counters apart from the wall-clock ones when a benchmark reports both.
void checkoutPercentiles(benchmark::State& state, std::vector<double> millis, const char* prefix = "")
{
    zarvo::bench::percentiles(state, std::move(millis), "ms", prefix);
}

// Both %1 marks in the name are filled by the one arg call. The price cycles through 17 values: id
// 20 gives 20 % 17 = 3, so 3.335 + 3.3 = 6.635.
PosItemEntity checkoutItem(qint64 id)
{
    PosItemEntity entity;
    entity.id = id;
    entity.name = QStringLiteral(R"({"en":"Item %1","ar":"صنف %1"})").arg(id);
    entity.price = 3.335 + double(id % 17) * 1.1;
    entity.taxPercent = 15;
    return entity;
}

std::unique_ptr<QWidget> window() { return themedWindow(); }

// Tests the condition first, then runs pending events for at most 5 ms a pass. It does not sleep
// when the queue is empty and has no time limit, so pass only conditions that the event loop will
// bring about.
void checkoutRunUntil(const std::function<bool()>& done)
{
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

// The window owns the pane, hence the raw pointer. Members are destroyed in reverse order, so the
// window and its pane go before the rig lets go of the bloc: keep orders declared above top.
struct OrderPaneRig {
    // No order store and an empty draft cleaner: this rig runs without the database that the
    // Validate benchmark uses.
    std::shared_ptr<PosOrdersBloc> orders =
        makeHolder<PosOrdersBloc>(nullptr, PosOrdersBloc::DraftCleaner{});
    std::unique_ptr<QWidget> top = window();
    OrderPane* pane = nullptr;

    OrderPaneRig()
    {
        orders->add(ev::CreateNewOrder{});
        // The wait for 200 rows counts on every id making a line of its own.
        for (qint64 id = 1; id <= 200; ++id) {
            orders->add(ev::AddItem{checkoutItem(id), 1});
        }
        CheckoutServices services;
        services.orders = orders;
        pane = new OrderPane(services.orderPane(), false, top.get());
        top->layout()->addWidget(pane);
        top->show();
        checkoutRunUntil([this] { return pane->linesModel()->rowCount() == 200; });
        // A few more passes let layout and the first paint finish here rather than inside the
        // first measured iteration.
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
        }
    }
};

// The rig is built once and added lines are kept, so the pane grows while it is measured: the
// first add takes it from 200 to 201 lines, the 300th from 499 to 500.
void BM_OrderPaneAddItemUntilRepainted200Lines(benchmark::State& state)
{
    OrderPaneRig rig;
    std::vector<double> millis;
    std::vector<double> cpu;
    // Carries on after the rig's ids 1 to 200. The loop waits for one more row each time, so an id
    // must not come twice.
    qint64 next = 201;
    for (auto _ : state) {
        const int before = rig.pane->linesModel()->rowCount();
        const double cpuStart = threadCpuMillis();
        const auto start = Clock::now();
        rig.orders->add(ev::AddItem{checkoutItem(next++), 1});
        checkoutRunUntil([&] { return rig.pane->linesModel()->rowCount() == before + 1; });
        // repaint() paints before it returns, where update() would only schedule it; the paint
        // therefore falls inside the measured time.
        rig.pane->linesView()->viewport()->repaint();
        millis.push_back(millisSince(start));
        cpu.push_back(threadCpuMillis() - cpuStart);
    }
    checkoutPercentiles(state, millis);
    checkoutPercentiles(state, cpu, "cpu_");
}
BENCHMARK(BM_OrderPaneAddItemUntilRepainted200Lines)->Iterations(300)->Unit(benchmark::kMillisecond);

void BM_OrderPaneQuantityKeyUntilItsRowIsRepainted(benchmark::State& state)
{
    OrderPaneRig rig;
    int rowsChanged = 0;
    int resets = 0;
    // Connected after the rig has settled, so filling the pane is not counted. The range is
    // inclusive: a change from row 199 to row 199 counts as 1.
    QObject::connect(rig.pane->linesModel(), &QAbstractItemModel::dataChanged, rig.pane,
                     [&rowsChanged](const QModelIndex& from, const QModelIndex& to) { rowsChanged += to.row() - from.row() + 1; });
    QObject::connect(rig.pane->linesModel(), &QAbstractItemModel::modelReset, rig.pane, [&resets] { ++resets; });
    std::vector<double> millis;
    std::vector<double> cpu;
    int presses = 0;
    for (auto _ : state) {
        // From an empty buffer, 2 and 3 in turn: the quantity changes on every key.
        state.PauseTiming();
        rig.orders->add(ev::KeyInput{QString()});
        checkoutRunUntil([&] { return rig.orders->state().activeTab().order.input.isEmpty(); });
        // Row changes still on their way from clearing the buffer should arrive before
        // changedBefore is read, or they could end the wait below too early.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
        }
        state.ResumeTiming();
        // The last line starts at quantity 1, so the keys take it to 2, 3, 2 and so on. A key
        // equal to the current quantity would leave the wait below without an end.
        const QString label = presses % 2 == 0 ? QStringLiteral("2") : QStringLiteral("3");
        const qint64 quantity = rig.orders->state().activeTab().order.items.back().quantity;
        const int changedBefore = rowsChanged;
        const double cpuStart = threadCpuMillis();
        const auto start = Clock::now();
        rig.pane->keypad()->press(label);
        // Both halves are needed: the bloc's state can hold the new quantity before the model has
        // announced the row, and painting then would show the old one.
        checkoutRunUntil([&] {
            const qint64 now = rig.orders->state().activeTab().order.items.back().quantity;
            return now != quantity && rowsChanged > changedBefore;
        });
        rig.pane->linesView()->viewport()->repaint();
        millis.push_back(millisSince(start));
        cpu.push_back(threadCpuMillis() - cpuStart);
        ++presses;
    }
    checkoutPercentiles(state, millis);
    checkoutPercentiles(state, cpu, "cpu_");
    // An average over the whole run: 400 changed rows over 400 presses gives 1. The count also
    // runs while timing is paused, so rows touched by clearing the buffer are in it.
    state.counters["rows_changed_per_key"] = double(rowsChanged) / double(presses);
    state.counters["resets"] = resets;
}
BENCHMARK(BM_OrderPaneQuantityKeyUntilItsRowIsRepainted)->Iterations(400)->Unit(benchmark::kMillisecond);

void BM_ValidateUntilTheFirstStep50Lines(benchmark::State& state)
{
    // Declared first so that it is destroyed last: the draft cleaner holds a reference to it, and
    // the locator below points into it.
    zarvo::bench::Till till;
    auto orders = makeHolder<PosOrdersBloc>(till.orders, [&till](qint64 id) { return till.db->ordersDao().deleteDraftIfUntouched(id); });
    auto card = makeHolder<CardPaymentBloc>(std::make_shared<TenderPaymentJournal>(till.db->ordersDao()),
                                            std::make_shared<UnsupportedCardTerminal>());
    auto zatcaSale = std::make_shared<PosZatcaSale>(till.signer, *till.db, till.session);
    ServiceLocator locator;
    // A shared_ptr built on an empty owner points at the database without owning it, so the
    // locator never deletes what till holds. The finalize use case is registered the same way.
    locator.registerSingleton<AppDatabase>(std::shared_ptr<AppDatabase>(std::shared_ptr<void>(), till.db.get()));
    locator.registerSingleton<TrustedTimeService>(std::make_shared<TrustedTimeService>(till.preferences));
    locator.registerSingleton<PosZatcaSale>(zatcaSale);
    locator.registerSingleton<FinalizeSaleUseCase>(std::shared_ptr<FinalizeSaleUseCase>(std::shared_ptr<void>(), till.finalize.get()));
    locator.registerSingleton<CardTerminal>(std::make_shared<UnsupportedCardTerminal>());
    const CheckoutServices services = checkoutServicesFrom(locator, orders, card);
    std::unique_ptr<QWidget> top = window();
    top->show();
    std::vector<double> millis;
    for (auto _ : state) {
        state.PauseTiming();
        orders->add(ev::CreateNewOrder{});
        for (qint64 id = 1; id <= 50; ++id) {
            orders->add(ev::AddItem{checkoutItem(id), 1});
        }
        orders->add(ev::SwitchView{PosViewMode::payment});
        // The switch is added after the 50 items, so once the payment view shows, the total read
        // next is taken to cover all of them.
        checkoutRunUntil([&] { return orders->state().activeTab().viewMode == PosViewMode::payment; });
        const Halalas total = orders->state().activeTab().total();
        // Cash for 5 riyals more than the total, so the tender covers the sale: a total of 100.00
        // is tendered as 105.00.
        orders->add(ev::AddTender{QStringLiteral("Cash"), total.toRiyals() + 5, QStringLiteral("cash-%1").arg(orders->tabCounter())});
        auto* pane = new PaymentPane(services.payment(), top.get());
        top->layout()->addWidget(pane);
        pane->show();
        // Loading the pane's configuration stays outside the measured time, and the click waits
        // until the order can be validated.
        checkoutRunUntil([&] { return pane->configurationLoaded() && orders->state().activeTab().canValidate(); });
        state.ResumeTiming();
        const auto start = Clock::now();
        pane->validateButton()->click();
        checkoutRunUntil([&] { return orders->state().activeTab().viewMode == PosViewMode::collecting; });
        // The till then shows the collection pane, which starts the cash step.
        auto* collection = new PaymentCollectionPane(services.collection(), top.get());
        top->layout()->addWidget(collection);
        collection->show();
        checkoutRunUntil([&] { return collection->stepKind() == QLatin1String("cash"); });
        millis.push_back(millisSince(start));
        state.PauseTiming();
        // Both panes are gone before the cancellation changes the order's view mode, so neither
        // reacts to it. Waiting for the payment view then leaves no cancellation pending when the
        // next order is created.
        delete pane;
        delete collection;
        orders->add(ev::CancelCollection{});
        checkoutRunUntil([&] { return orders->state().activeTab().viewMode == PosViewMode::payment; });
        // The next iteration begins with PauseTiming, which expects a running timer.
        state.ResumeTiming();
    }
    checkoutPercentiles(state, millis);
}
BENCHMARK(BM_ValidateUntilTheFirstStep50Lines)->Iterations(60)->Unit(benchmark::kMillisecond);

} // namespace
