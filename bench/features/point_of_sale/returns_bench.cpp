// A return of a 500-line invoice priced as "Return all" prices it: every
// line's whole units picked, each line's net and VAT in halalas, VAT per
// rate bucket, then the refunds split card first and the request built.

#include "features/point_of_sale/application/pos_return_state.h"
#include "features/point_of_sale/domain/return_composer.h"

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
        // The 0.335 leaves half a halala in every unit price, so pricing has to round instead of
        // working on whole amounts.
        line.unitPrice = 0.335 + i % 7;
        line.taxRate = i % 5 == 0 ? 0 : 15;
        line.discountAmount = i % 3 == 0 ? std::optional(0.5) : std::nullopt;
        line.totalAmount = Halalas::fromRiyals((3 * line.unitPrice - line.discountAmount.value_or(0)) * (1 + line.taxRate / 100));
        total += line.totalAmount;
        sale.invoice.lines.push_back(line);
    }
    sale.invoice.remainingCreditable = total + Halalas(lines); // rounding room
    // For 500 lines the discounted prices come to about 4,910 riyals before tax. That is far more
    // than the 1,000 on the card, so a card-first split has to go on to the cash payment.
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
        // A fresh copy per pass keeps the quantities and totals of the last pass out of this one.
        // The copy is part of the measured time.
        PosReturnState s = base;
        std::vector<ReturnPick> picks;
        for (const ReturnableLine& line : s.invoice()->lines) {
            // The state and the composer each need the pick: the quantities are keyed by line
            // number, the picks carry the line itself. Both must hold the same count, or the
            // request would not match its totals.
            s.quantities[line.lineNumber] = line.unitsLeft();
            picks.push_back({line, line.unitsLeft()});
        }
        s.totals = composer.of(picks);
        const std::optional<ReturnRequest> request = s.request();
        // An empty request would mean the rest of the work was never timed, so the run ends with
        // an error instead of a figure.
        if (!request) {
            state.SkipWithError("the priced return makes no request");
            break;
        }
        benchmark::DoNotOptimize(request);
    }
}
BENCHMARK(BM_ReturnAllOf500Lines)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace zarvo
