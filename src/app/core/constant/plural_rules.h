#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace zarvo {

// CLDR plural categories.
enum class PluralCategory { zero, one, two, few, many, other };

namespace PluralRules {
// The category of a whole count in a language ("en" or "ar"; any other
// language reads as English). Written out for the two languages the product
// speaks; checked against ICU's rules in the tests.
[[nodiscard]] PluralCategory select(const QString& language, std::int64_t count);
[[nodiscard]] QString name(PluralCategory category);
[[nodiscard]] std::optional<PluralCategory> fromName(const QString& name);
} // namespace PluralRules

} // namespace zarvo
