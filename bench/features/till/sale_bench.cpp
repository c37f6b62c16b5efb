// The till's sale at speed: an item added to a 200-line cart with every
// figure read again; a 10-line cash sale finalised (reference, snapshot,
// signature, QR, order and outbox committed to a file; no PDF); and the
// draft write of a 200-line tab, with the keypad's events handled while
// it is written.
//
// The secure store is kept in memory: the keyring is a platform edge, and a
// benchmark runs outside the tests' keyring session.

#include "core/cache/preferences_store.h"
#include "core/components/database/app_database.h"
#include "core/components/database/daos/orders_dao.h"
#include "core/components/database/daos/sync_dao.h"
#include "core/platform/secure_storage.h"
#include "core/sync/pos_order_repository.h"
#include "core/zatca/chain/chain_ledger.h"
#include "core/zatca/egs/egs_unit_store.h"
#include "core/zatca/sale/zatca_sale_signer.h"
#include "core/zatca/zatca_keys.h"
#include "einvoicing_ca.h"
#include "features/till/domain/create_order_use_case.h"
#include "features/till/application/finalize_sale_use_case.h"
#include "features/till/application/pos_zatca_sale.h"
#include "features/till/data/pos_order_local_data_source.h"
#include "features/till/data/pos_order_repository_impl.h"
#include "features/till/data/reference_number_generator.h"
#include "core/sync/domain/push_waker.h"
#include "core/sync/repositories/sync_pos_order_repository.h"
#include "features/till/domain/sale_session.h"
#include "features/till/application/pos_orders_bloc.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QUuid>
#include <ctime>
#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

#include <benchmark/benchmark.h>

#include "support/bench_await.h"
#include "bench_till.h"
#include "in_memory_secure_storage.h"

using namespace zarvo;
namespace ev = PosOrdersEvents;

using zarvo::bench::await;

namespace {

using zarvo::bench::millisSince;
using zarvo::bench::percentiles;
using zarvo::bench::threadCpuMillis;
using SaleClock = zarvo::bench::Clock;

using zarvo::bench::Till;

// Each field follows from the index alone, so equal counts give equal carts. Quantities run from 1
// to 4, prices from 3.335 to at most 20.935, and every index divisible by 7 has a 10 % discount:
// two lines in a cart of 10, 29 in one of 200. Index 7 is item 8, four at 11.035 less 10 %.
std::vector<PosCartLineEntity> cart(int lines)
{
    std::vector<PosCartLineEntity> out;
    for (int i = 0; i < lines; ++i) {
        PosCartLineEntity line;
        line.itemId = i + 1;
        line.name = QStringLiteral("Item %1 صنف").arg(i + 1);
        line.quantity = 1 + i % 4;
        line.unitPrice = 3.335 + (i % 17) * 1.1;
        line.vatRate = 15;
        line.discountPercent = i % 7 == 0 ? 10 : 0;
        out.push_back(line);
    }
    return out;
}

// The price depends on the id alone, so adding an id again brings the same item. It is not the
// price cart() gives that id: item 1 costs 4.435 here and 3.335 there, as cart() works from an
// index that starts at 0.
PosItemEntity saleItem(qint64 id)
{
    PosItemEntity entity;
    entity.id = id;
    entity.name = QStringLiteral("Item %1").arg(id);
    entity.price = 3.335 + double(id % 17) * 1.1;
    entity.taxPercent = 15;
    return entity;
}

void BM_AddItemAndTotals200Lines(benchmark::State& state)
{
    auto bloc = makeHolder<PosOrdersBloc>(nullptr, PosOrdersBloc::DraftCleaner{});
    bloc->add(ev::CreateNewOrder{});
    for (qint64 id = 1; id <= 200; ++id) {
        bloc->add(ev::AddItem{saleItem(id), 1});
    }
    std::vector<double> millis;
    std::vector<double> cpu;
    qint64 next = 1;
    for (auto _ : state) {
        // The CPU clock is read before the wall clock and again after it, so the CPU figure also
        // covers the wall-clock reads and the push into millis.
        const double cpuStart = threadCpuMillis();
        const auto start = SaleClock::now();
        bloc->add(ev::AddItem{saleItem(next), 1}); // moves an existing line to the end
        const SectionState& tab = bloc->state().activeTab();
        const SaleTotals totals = tab.totals();
        benchmark::DoNotOptimize(totals);
        benchmark::DoNotOptimize(tab.remaining());
        benchmark::DoNotOptimize(tab.canValidate());
        benchmark::DoNotOptimize(tab.outstanding());
        millis.push_back(millisSince(start));
        cpu.push_back(threadCpuMillis() - cpuStart);
        // Goes round the ids in order, 200 wrapping to 1, so each pass takes the item left alone
        // longest. The 5000 passes make 25 full rounds.
        next = next % 200 + 1;
    }
    percentiles(state, millis, "us");
    percentiles(state, cpu, "us", "cpu_");
}
BENCHMARK(BM_AddItemAndTotals200Lines)->Iterations(5000)->Unit(benchmark::kMicrosecond);

void BM_FinalizeTenLineCashSale(benchmark::State& state)
{
    // One till serves every pass: setting it up is not timed, and each sale goes to a store that
    // has already taken the earlier ones.
    Till till;
    const std::vector<PosCartLineEntity> lines = cart(10);
    const SaleTotals totals = saleTotalsOf(lines);
    std::vector<double> millis;
    for (auto _ : state) {
        // Built inside the loop but before the clock starts: Google Benchmark's own mean includes
        // this work, the percentiles do not.
        FinalizeSaleParams sale;
        sale.cartLines = lines;
        sale.subtotal = totals.subtotal;
        sale.discountTotal = totals.discountTotal;
        sale.taxTotal = totals.taxTotal;
        sale.total = totals.total;
        TenderEntity cash;
        cash.id = QStringLiteral("cash");
        cash.method = QStringLiteral("Cash");
        // 500 halalas over the total, so the sale is overpaid in cash rather than settled exactly.
        cash.amount = totals.total + Halalas(500);
        cash.status = TenderStatus::approved;
        sale.tenders = {cash};
        const auto start = SaleClock::now();
        const FinalizedSale done = await((*till.finalize)(sale));
        millis.push_back(millisSince(start));
        // An unsigned sale comes back as an ordinary result, so without this check its time would
        // count as a signed one's. The return ends the run before any percentiles are reported.
        if (!done.isSigned) {
            const std::string reason = "not signed: " + done.unsignedReason.value_or(QString()).toStdString();
            state.SkipWithError(reason.c_str());
            return;
        }
    }
    percentiles(state, millis);
}
BENCHMARK(BM_FinalizeTenLineCashSale)->Iterations(500)->Unit(benchmark::kMillisecond);

// The UI thread's share of a draft write (building the rows and handing
// them to the database worker) and the keypad events handled while the
// worker writes.
void BM_DraftWrite200LinesAndKeypad(benchmark::State& state)
{
    Till till;
    auto bloc = makeHolder<PosOrdersBloc>(till.orders, PosOrdersBloc::DraftCleaner{});
    bloc->add(ev::CreateNewOrder{});
    const std::vector<PosCartLineEntity> lines = cart(200);
    const SaleTotals totals = saleTotalsOf(lines);
    std::vector<double> uiMillis;
    std::vector<double> keyMillis;
    // Empty on the first pass; each later pass hands back the id that the previous write returned.
    std::optional<qint64> draftId;
    for (auto _ : state) {
        // Built again each pass because the write moves it away.
        DraftParams draft;
        draft.cartLines = lines;
        draft.draftOrderId = draftId;
        TenderEntity card;
        card.id = QStringLiteral("intent");
        card.method = QStringLiteral("Card");
        card.amount = totals.total;
        draft.tenders = {card};
        draft.subtotal = totals.subtotal;
        draft.discountTotal = totals.discountTotal;
        draft.taxTotal = totals.taxTotal;
        draft.total = totals.total;
        bool done = false;
        // The coroutine works through references to draft, draftId and done, and through the
        // lambda object itself, so all of them must outlive it. The loop on done below keeps them
        // in scope until it has finished.
        auto write = [&]() -> QCoro::Task<void> {
            draftId = co_await till.orders->createDraft(std::move(draft));
            done = true;
        };
        const double cpuStart = threadCpuMillis();
        auto running = write(); // runs on this thread up to its first wait for the worker
        uiMillis.push_back(threadCpuMillis() - cpuStart);
        int key = 0;
        // Each turn handles one digit, then pending events for about 1 ms at most. processEvents()
        // lets a finished write resume on this thread and set done; it runs outside the key's
        // timed span, so its work is not in key_max_ms.
        while (!done) {
            const double keyStart = threadCpuMillis();
            bloc->add(ev::KeyInput{QString::number(++key % 10)});
            keyMillis.push_back(threadCpuMillis() - keyStart);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        }
    }
    percentiles(state, uiMillis);
    std::sort(keyMillis.begin(), keyMillis.end());
    // A write that finishes before its first wait leaves no turn for a key, and back() must not be
    // called on an empty vector.
    if (!keyMillis.empty()) {
        state.counters["key_max_ms"] = keyMillis.back();
    }
}
BENCHMARK(BM_DraftWrite200LinesAndKeypad)->Iterations(200)->Unit(benchmark::kMillisecond);

} // namespace
