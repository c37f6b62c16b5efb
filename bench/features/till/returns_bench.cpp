// Returns at speed: a return of a 500-line invoice priced as "Return all"
// prices it (every line's whole units picked, each line's net and VAT in
// halalas, VAT per rate bucket, then the refunds split card first and the
// request built); a 10-line return submitted (the unit's check, the credit
// note signed, chained and committed with the return's rows and outbox
// operation to a file; no PDF or printer); and the lookup's fold of this
// till's 50 unsent returns of a sale into the back-end's answer for it
// (the returns read from the file, then taken off the figures); and a tap on
// one stepper of a 200-line return's items step until its row is painted
// again (the pick priced, the row and the totals refreshed in place, the
// row painted).

#include "bench_till.h"
#include "container_callbacks.h"
#include "core/helpers/service_locator.h"
#include "core/logging/logger.h"
#include "features/till_returns/application/pos_return_state.h"
#include "features/till_returns/application/submit_return_use_case.h"
#include "features/till_returns/data/pos_returns_models.h"
#include "features/till_returns/application/pos_return_bloc.h"
#include "features/till_returns/domain/find_returnable_sale_use_case.h"
#include "features/till_returns/domain/return_composer.h"
#include "features/till_returns/view/return_flow.h"
#include "ui/layout/page_color_scope.h"
#include "ui/widgets/inputs/quantity_stepper.h"
#include "sample_returns.h"
#include "support/bench_await.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>

#include <benchmark/benchmark.h>

namespace zarvo {
namespace {

ReturnableSale bigSale(int lines)
{
    ReturnableSale sale;
    sale.uuid = QStringLiteral("BENCH-1");
    sale.invoice.invoiceUuid = QStringLiteral("inv-bench");
    sale.invoice.invoiceNumber = QStringLiteral("INV-BENCH");
    sale.invoice.creditableAtTill = true;
    Halalas total;
    for (int i = 1; i <= lines; ++i) {
        ReturnableLine line;
        line.lineNumber = i;
        line.description = QStringLiteral("Item %1").arg(i);
        line.quantity = 3;
        line.remaining = 3;
        line.unitPrice = 0.335 + i % 7;
        line.taxRate = i % 5 == 0 ? 0 : 15;
        line.discountAmount = i % 3 == 0 ? std::optional(0.5) : std::nullopt;
        line.totalAmount = Halalas::fromRiyals((3 * line.unitPrice - line.discountAmount.value_or(0)) * (1 + line.taxRate / 100));
        total += line.totalAmount;
        sale.invoice.lines.push_back(line);
    }
    sale.invoice.remainingCreditable = total + Halalas(lines); // rounding room
    sale.payments = {{QStringLiteral("card"), Halalas::fromRiyals(1000), std::nullopt, std::nullopt},
                     {QStringLiteral("cash"), total, std::nullopt, std::nullopt}};
    return sale;
}

void BM_ReturnAllOf500Lines(benchmark::State& state)
{
    PosReturnState base;
    base.lookup = LoadFlow<ReturnableSale>::loaded(bigSale(500));
    base.reasonKind = ReturnReason::damaged;
    base.reason = QStringLiteral("Damaged");
    const ReturnComposer composer;
    for (auto _ : state) {
        PosReturnState s = base;
        std::vector<ReturnPick> picks;
        for (const ReturnableLine& line : s.invoice()->lines) {
            s.quantities[line.lineNumber] = line.unitsLeft();
            picks.push_back({line, line.unitsLeft()});
        }
        s.totals = composer.of(picks);
        const std::optional<ReturnRequest> request = s.request();
        if (!request) {
            state.SkipWithError("the priced return makes no request");
            break;
        }
        benchmark::DoNotOptimize(request);
    }
}
BENCHMARK(BM_ReturnAllOf500Lines)->Unit(benchmark::kMicrosecond);

using bench::await;

std::shared_ptr<SubmitReturnUseCase> submitterOver(bench::Till& till)
{
    // No receipt renderer or printer: the failure to print is logged, not
    // echoed.
    logger().setEchoToStandardError(false);
    return std::make_shared<SubmitReturnUseCase>(
        *till.db, std::make_shared<PosZatcaSale>(till.signer, *till.db, till.session), till.now, till.session, nullptr,
        nullptr, [] {});
}

bool stored(benchmark::State& state, const ReturnOutcome& outcome)
{
    if (!std::holds_alternative<ReturnDone>(outcome)) {
        state.SkipWithError(("not stored: " + toString(outcome).toStdString()).c_str());
        return false;
    }
    return true;
}

void BM_SubmitTenLineReturn(benchmark::State& state)
{
    bench::Till till;
    const std::shared_ptr<SubmitReturnUseCase> submitter = submitterOver(till);
    std::vector<double> millis;
    int n = 0;
    for (auto _ : state) {
        // A sale of its own each time: a sale gives back what it sold once.
        std::optional<ReturnRequest> request = test::wholeReturnOf(test::sampleReturnableSale(++n, 10));
        const auto start = bench::Clock::now();
        const ReturnOutcome outcome = await(submitter->submit(std::move(*request)));
        millis.push_back(bench::millisSince(start));
        if (!stored(state, outcome)) {
            return;
        }
    }
    bench::percentiles(state, millis);
}
BENCHMARK(BM_SubmitTenLineReturn)->Iterations(300)->Unit(benchmark::kMillisecond);

// The back-end's answer for a sale of 50 lines it knows no credit note of.
PosSaleResponse answerFor(const ReturnableSale& sale)
{
    PosSaleResponse response;
    response.order.uuid = sale.uuid;
    response.order.totalPrice = Json(sale.total->toRiyals());
    ReturnableInvoiceModel invoice;
    invoice.invoiceUuid = sale.invoice.invoiceUuid;
    invoice.invoiceNumber = sale.invoice.invoiceNumber;
    invoice.documentType = QStringLiteral("simplified_invoice");
    invoice.creditableAtTill = true;
    invoice.remainingCreditable = sale.invoice.remainingCreditable.toRiyals();
    for (const ReturnableLine& line : sale.invoice.lines) {
        ReturnableLineModel model;
        model.lineNumber = line.lineNumber;
        model.itemId = line.itemId;
        model.description = line.description;
        model.quantity = line.quantity;
        model.returnableQuantity = line.remaining;
        model.unitPrice = line.unitPrice;
        model.taxRate = line.taxRate;
        model.totalAmount = line.totalAmount.toRiyals();
        model.discountAmount = line.discountAmount;
        invoice.lines.push_back(model);
    }
    response.invoices = {invoice};
    return response;
}

void BM_FoldFiftyLocalReturnsIntoALookup(benchmark::State& state)
{
    bench::Till till;
    const std::shared_ptr<SubmitReturnUseCase> submitter = submitterOver(till);
    const ReturnableSale sale = test::sampleReturnableSale(1, 50);
    // One return per line, each of the line's whole units.
    for (const ReturnableLine& line : sale.invoice.lines) {
        PosReturnState s;
        s.lookup = LoadFlow<ReturnableSale>::loaded(sale);
        s.reasonKind = ReturnReason::damaged;
        s.reason = QStringLiteral("Damaged");
        s.quantities[line.lineNumber] = line.unitsLeft();
        s.totals = ReturnComposer().of({{line, line.unitsLeft()}});
        std::optional<ReturnRequest> request = s.request();
        if (!request || !stored(state, await(submitter->submit(std::move(*request))))) {
            state.SkipWithError("a return of the sale was not stored");
            return;
        }
    }
    ServiceLocator locator;
    locator.registerSingleton<AppDatabase>(std::shared_ptr<AppDatabase>(till.db.get(), [](AppDatabase*) {}));
    const auto localReturnsOf = callbacks::localReturnsOf(locator);
    const PosSaleResponse response = answerFor(sale);
    std::vector<double> millis;
    for (auto _ : state) {
        const auto start = bench::Clock::now();
        const std::vector<LocalReturn> local = await(localReturnsOf(sale.uuid));
        const std::optional<ReturnableSale> folded = returnableSaleOf(response, local, 7);
        millis.push_back(bench::millisSince(start));
        if (local.size() != 50 || !folded || folded->invoice.lines.front().remaining != 0) {
            state.SkipWithError("the fold did not take the 50 returns off");
            return;
        }
    }
    bench::percentiles(state, millis);
}
BENCHMARK(BM_FoldFiftyLocalReturnsIntoALookup)->Iterations(200)->Unit(benchmark::kMillisecond);

// The sale a lookup finds: always the one it was given.
class HeldSale final : public PosReturnsRepository {
public:
    explicit HeldSale(ReturnableSale sale) : m_sale(std::move(sale)) {}
    QCoro::Task<Result<ReturnableSale>> sale(SaleQuery, std::shared_ptr<CancelToken>) override { co_return m_sale; }

private:
    ReturnableSale m_sale;
};

// The items step never submits: the unit is ready and nothing is stored.
class NoSubmission final : public ReturnSubmitter {
public:
    QCoro::Task<std::optional<ZatcaRefused>> check() override { co_return std::nullopt; }
    QCoro::Task<ReturnOutcome> submit(ReturnRequest) override
    {
        throw std::logic_error("the bench submits nothing");
        co_return ReturnOutcome{};
    }
    QCoro::Task<bool> reprint(ReceiptData) override { co_return false; }
    QCoro::Task<std::optional<ReceiptData>> storedReceipt(QString) override { co_return std::nullopt; }
};

void runUntil(const std::function<bool()>& done)
{
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

void BM_ReturnStepperTapUntilItsRowIsRepainted200Lines(benchmark::State& state)
{
    auto bloc = makeHolder<PosReturnBloc>(
        std::make_shared<FindReturnableSaleUseCase>(std::make_shared<HeldSale>(bigSale(200))),
        std::make_shared<NoSubmission>());
    std::unique_ptr<QWidget> top = bench::themedWindow({1100, 800});
    auto* flow = new ReturnFlow(bloc, {}, top.get());
    PageColorScope::install(flow);
    flow->setGeometry(top->rect());
    top->show();
    bloc->add(PosReturnEvents::Searched{QStringLiteral("BENCH-1")});
    runUntil([&] { return flow->step() == ReturnStep::items && !bloc->state().lookup.isLoading(); });
    // A row in the middle of the list, scrolled into view as the cashier would.
    QuantityStepper* stepper = nullptr;
    runUntil([&] {
        stepper = flow->findChild<QuantityStepper*>(QStringLiteral("returnStepper-100"));
        return stepper != nullptr;
    });
    for (QWidget* up = stepper->parentWidget(); up; up = up->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(up)) {
            area->ensureWidgetVisible(stepper);
            break;
        }
    }
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
    }
    const int built = flow->stepsBuilt();
    auto* row = flow->findChild<QWidget*>(QStringLiteral("returnLine-100"));
    if (!row) {
        state.SkipWithError("no row for line 100");
        return;
    }
    std::vector<double> millis;
    std::vector<double> cpu;
    int taps = 0;
    for (auto _ : state) {
        // Up to 3 and back down to 0, a unit a tap.
        const bool up = (taps / 3) % 2 == 0;
        const qint64 before = bloc->state().quantityOf(100);
        const qint64 wanted = before + (up ? 1 : -1);
        const double cpuStart = bench::threadCpuMillis();
        const auto start = bench::Clock::now();
        (up ? stepper->plusButton() : stepper->minusButton())->activate();
        runUntil([&] { return bloc->state().quantityOf(100) == wanted && stepper->value() == wanted; });
        // The row painted with its new pick and refund.
        row->repaint();
        millis.push_back(bench::millisSince(start));
        cpu.push_back(bench::threadCpuMillis() - cpuStart);
        ++taps;
    }
    if (flow->stepsBuilt() != built) {
        state.SkipWithError("a tap built the step again");
        return;
    }

    bench::percentiles(state, millis);
    bench::percentiles(state, cpu, "ms", "cpu_");
    state.counters["target_p50_ms"] = 16;
}
BENCHMARK(BM_ReturnStepperTapUntilItsRowIsRepainted200Lines)->Iterations(120)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zarvo
