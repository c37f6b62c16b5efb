/*
 * Reads the text one character at a time into two integers, the whole riyals and at most two
 * decimals, and joins them as hundredths at the end. A character that is neither a separator nor
 * known to digitValue ends the reading without a result.
 */
#include "core/helpers/money/typed_amount.h"

#include <limits>

namespace zarvo {

namespace {

int digitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') {
        return u - u'0';
    }
    if (u >= 0x0660 && u <= 0x0669) {
        return u - 0x0660;
    }
    // The extended Arabic-Indic digits, used in Persian and Urdu, have a code range of their own.
    if (u >= 0x06F0 && u <= 0x06F9) {
        return u - 0x06F0;
    }
    return -1;
}

} // namespace

std::optional<Halalas> halalasFromTypedText(QStringView text)
{
    int64_t riyals = 0;
    int64_t fraction = 0;
    int decimals = 0;
    bool separator = false;
    bool anyDigit = false;
    for (const QChar c : text) {
        if (c == u'.' || c.unicode() == 0x066B) {
            if (separator) {
                return std::nullopt;
            }
            separator = true;
            continue;
        }
        const int digit = digitValue(c);
        if (digit < 0) {
            return std::nullopt;
        }
        anyDigit = true;
        if (separator) {
            if (++decimals > 2) {
                return std::nullopt;
            }
            fraction = fraction * 10 + digit;
        } else if (__builtin_mul_overflow(riyals, 10, &riyals) || __builtin_add_overflow(riyals, digit, &riyals)) {
            return std::nullopt;
        }
    }
    // A lone "." gets through the loop, so a digit is required here.
    if (!anyDigit) {
        return std::nullopt;
    }
    // "0.5" leaves fraction at 5, meaning tenths, so it becomes 50; "0.05" already gives 5.
    if (decimals == 1) {
        fraction *= 10;
    }
    int64_t halalas = 0;
    if (__builtin_mul_overflow(riyals, 100, &halalas) || __builtin_add_overflow(halalas, fraction, &halalas)) {
        return std::nullopt;
    }
    return Halalas(halalas);
}

} // namespace zarvo
