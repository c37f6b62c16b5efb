#pragma once

#include "core/helpers/money/halalas.h"

#include <QString>
#include <cstdint>

// Money arithmetic. Amounts inside the program are `Halalas`; riyals in
// doubles come only from storage and the wire and are converted once, with
// halalasOf. Rates are percent, taxed through integer basis points (15 % =
// 1500). Rounding is always half away from zero. The riyal helpers below
// (vatOf … grossOf) serve code that still holds riyals.
namespace zarvo {

// Riyals to halalas, rounded half away from zero as the amount is written:
// 1.005 (stored as 1.00499999…) and 3 × 3.335 (computed as 10.004999…) give
// 101 and 1001 halalas. Throws std::domain_error for a value that is not
// finite or does not fit in 64 bits.
[[nodiscard]] Halalas halalasOf(double amount);

// A rate in percent to basis points (15 → 1500). Same failures as halalasOf.
[[nodiscard]] int64_t basisPointsOf(double ratePercent);

// VAT on an exact number of halalas. Throws std::domain_error for a rate that
// is not finite or a VAT that does not fit.
[[nodiscard]] Halalas vatHalalas(Halalas net, double ratePercent);

// VAT on an amount, in riyals.
[[nodiscard]] double vatOf(double amount, double ratePercent);

// The amount rounded to whole halalas; NaN and infinities pass through.
[[nodiscard]] double roundMoney(double amount);

// The percentage of an amount, rounded to halalas.
[[nodiscard]] double percentOf(double amount, double percent);

// Net plus VAT, in riyals.
[[nodiscard]] double grossOf(double net, double ratePercent);

// An amount as text with exactly two decimals, after rounding to halalas
// ("1234.50", "-3.00"); the same text as Halalas::text. A value that is not
// finite is written as "NaN", "Infinity" or "-Infinity".
[[nodiscard]] QString moneyText(double amount);

// The shortest text that reads back as the same double, with at least one
// decimal ("15.0", "0.05", "1e-7", "1e+21") — how rates and unit prices are
// spelled in diagnostics and documents.
[[nodiscard]] QString shortestText(double value);

} // namespace zarvo
