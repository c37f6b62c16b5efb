#pragma once

#include "core/helpers/money/halalas.h"

#include <QString>
#include <cstdint>

// Money arithmetic. Amounts travel between layers as riyals in doubles, but
// everything that is summed, compared or taxed goes through integer halalas
// (1 riyal = 100 halalas) and integer basis points (15 % = 1500). Rounding is
// always half away from zero.
namespace zarvo {

// Riyals to halalas. Throws std::domain_error for a value that is not finite
// or does not fit in 64 bits.
[[nodiscard]] int64_t halalasOf(double amount);

// A rate in percent to basis points (15 → 1500). Same failures as halalasOf.
[[nodiscard]] int64_t basisPointsOf(double ratePercent);

// VAT on an exact number of halalas.
[[nodiscard]] int64_t vatHalalas(int64_t halalas, double ratePercent);

// VAT on an amount, in riyals.
[[nodiscard]] double vatOf(double amount, double ratePercent);

// The amount rounded to whole halalas; NaN and infinities pass through.
[[nodiscard]] double roundMoney(double amount);

// The percentage of an amount, rounded to halalas.
[[nodiscard]] double percentOf(double amount, double percent);

// Net plus VAT, in riyals.
[[nodiscard]] double grossOf(double net, double ratePercent);

// An amount as text with exactly two decimals, after rounding to halalas
// ("1234.50", "-3.00"). A value that is not finite is written as "NaN",
// "Infinity" or "-Infinity".
[[nodiscard]] QString moneyText(double amount);
[[nodiscard]] QString halalasText(int64_t halalas);

// The shortest text that reads back as the same double, with at least one
// decimal ("15.0", "0.05", "1e-7", "1e+21") — how rates and unit prices are
// spelled in diagnostics and documents.
[[nodiscard]] QString shortestText(double value);

} // namespace zarvo
