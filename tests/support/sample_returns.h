#pragma once

// Returns made up for the crash test and the benchmarks: a sale as the
// returns lookup hands it over and the request "Return all" makes of it.

#include "features/till_returns/application/pos_return_state.h"
#include "features/till_returns/domain/return_composer.h"

#include <QLatin1Char>
#include <optional>

namespace zarvo::test {

// Sale `n`: invoice INV-<n> of `lines` lines at 15 %, 1 to 3 units each,
// every third line with a discount, paid 5.00 by card and the rest in cash.
inline ReturnableSale sampleReturnableSale(int n, int lines)
{
    const auto numbered = [n](const char* prefix) -> QString {
        return QString::fromLatin1(prefix) + QStringLiteral("%1").arg(n, 12, 10, QLatin1Char('0'));
    };
    ReturnableSale sale;
    sale.uuid = numbered("00000000-0000-4000-8000-");
    sale.invoice.invoiceUuid = numbered("10000000-0000-4000-8000-");
    sale.invoice.invoiceNumber = QStringLiteral("INV-%1").arg(n, 6, 10, QLatin1Char('0'));
    sale.invoice.creditableAtTill = true;
    Halalas total;
    for (int i = 1; i <= lines; ++i) {
        ReturnableLine line;
        line.lineNumber = i;
        line.itemId = i;
        line.description = QStringLiteral("Item %1").arg(i);
        line.quantity = 1 + (n + i) % 3;
        line.remaining = line.quantity;
        line.unitPrice = 3.335 + i % 7;
        line.taxRate = 15;
        line.discountAmount = i % 3 == 0 ? std::optional(0.75) : std::nullopt;
        line.totalAmount =
            Halalas::fromRiyals((line.quantity * line.unitPrice - line.discountAmount.value_or(0)) * 1.15);
        total += line.totalAmount;
        sale.invoice.lines.push_back(line);
    }
    // Each line's total rounds once; the return's VAT rounds per bucket.
    sale.invoice.remainingCreditable = total + Halalas(lines);
    sale.total = total;
    sale.payments = {{QStringLiteral("card"), Halalas(500), std::nullopt, std::nullopt},
                     {QStringLiteral("cash"), total - Halalas(500), std::nullopt, std::nullopt}};
    return sale;
}

// Every line's whole units, for the reason "Damaged", refunds following
// the payments.
inline std::optional<ReturnRequest> wholeReturnOf(const ReturnableSale& sale)
{
    PosReturnState state;
    state.lookup = LoadFlow<ReturnableSale>::loaded(sale);
    state.reasonKind = ReturnReason::damaged;
    state.reason = QStringLiteral("Damaged");
    std::vector<ReturnPick> picks;
    for (const ReturnableLine& line : sale.invoice.lines) {
        state.quantities[line.lineNumber] = line.unitsLeft();
        picks.push_back({line, line.unitsLeft()});
    }
    state.totals = ReturnComposer().of(picks);
    return state.request();
}

} // namespace zarvo::test
