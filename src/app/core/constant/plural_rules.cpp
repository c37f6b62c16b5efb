/*
 * Chooses the plural category for a count and converts categories to and from their names. Arabic
 * uses all six categories, and any other language only one and other.
 */
#include "core/constant/plural_rules.h"

#include <cstdlib>

namespace zarvo::PluralRules {

PluralCategory select(const QString& language, std::int64_t count)
{
    // Takes the magnitude without overflow: adding 1 before negating keeps even the smallest
    // 64-bit value in range. For -5 this is 4, then 5.
    const std::uint64_t n = count < 0 ? std::uint64_t(-(count + 1)) + 1 : std::uint64_t(count);
    if (language == u"ar") {
        if (n == 0) {
            return PluralCategory::zero;
        }
        if (n == 1) {
            return PluralCategory::one;
        }
        if (n == 2) {
            return PluralCategory::two;
        }
        // Only the last two digits count from here: 103 gives few, 111 gives many, and 100, 101
        // and 202 give other.
        const std::uint64_t mod100 = n % 100;
        if (mod100 >= 3 && mod100 <= 10) {
            return PluralCategory::few;
        }
        if (mod100 >= 11 && mod100 <= 99) {
            return PluralCategory::many;
        }
        return PluralCategory::other;
    }
    // Zero is other here, and -1 is one because the sign was dropped.
    return n == 1 ? PluralCategory::one : PluralCategory::other;
}

QString name(PluralCategory category)
{
    switch (category) {
    case PluralCategory::zero:
        return QStringLiteral("zero");
    case PluralCategory::one:
        return QStringLiteral("one");
    case PluralCategory::two:
        return QStringLiteral("two");
    case PluralCategory::few:
        return QStringLiteral("few");
    case PluralCategory::many:
        return QStringLiteral("many");
    case PluralCategory::other:
        break;
    }
    return QStringLiteral("other");
}

std::optional<PluralCategory> fromName(const QString& text)
{
    for (PluralCategory c : {PluralCategory::zero, PluralCategory::one, PluralCategory::two, PluralCategory::few,
                             PluralCategory::many, PluralCategory::other}) {
        // The match is exact, so "Few" gives no category.
        if (name(c) == text) {
            return c;
        }
    }
    return std::nullopt;
}

} // namespace zarvo::PluralRules
