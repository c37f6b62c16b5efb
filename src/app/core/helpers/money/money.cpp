#include "core/helpers/money/money.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace zarvo {

namespace {

// Doubles at or beyond this magnitude do not fit in int64_t.
constexpr double kInt64Limit = 9223372036854775808.0;

int64_t roundToInt64(double value)
{
    if (!std::isfinite(value)) {
        throw std::domain_error("cannot convert a non-finite amount to an integer");
    }
    const double rounded = std::round(value); // half away from zero
    if (rounded >= kInt64Limit || rounded < -kInt64Limit) {
        throw std::domain_error("amount out of range");
    }
    return static_cast<int64_t>(rounded);
}

QString nonFiniteText(double value)
{
    if (std::isnan(value)) {
        return QStringLiteral("NaN");
    }
    return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
}

} // namespace

Halalas halalasOf(double amount)
{
    if (!std::isfinite(amount)) {
        throw std::domain_error("cannot convert a non-finite amount to halalas");
    }
    if (std::abs(amount) * 100 >= kInt64Limit) {
        throw std::domain_error("amount out of range");
    }
    // The amount is rounded as the decimal it stands for, not as its binary
    // value. Below 10^12 riyals that decimal is its first 15 significant
    // digits: every decimal of up to 15 digits reads back as itself, and the
    // error of a price times a quantity lies far below the 15th digit. (A
    // relative nudge, × 1.0000000000001, does the same for small amounts but
    // grows with them and lifts whole amounts from 5 × 10^10 riyals on by a
    // halala.) From 10^12 riyals on, 15 digits no longer reach the halalas;
    // there the shortest text that reads back as the same double is used.
    char buffer[64];
    const auto written = std::abs(amount) < 1e12
                             ? std::to_chars(buffer, buffer + sizeof buffer, amount, std::chars_format::scientific, 14)
                             : std::to_chars(buffer, buffer + sizeof buffer, amount, std::chars_format::scientific);
    // "-d.ddde±x": the digits as one integer, and the power of ten of the first.
    const std::string_view text(buffer, size_t(written.ptr - buffer));
    const size_t e = text.find('e');
    bool negative = false;
    int64_t digits = 0; // at most 17 digits
    int digitCount = 0;
    for (char c : text.substr(0, e)) {
        if (c == '-') {
            negative = true;
        } else if (c != '.') {
            digits = digits * 10 + (c - '0');
            ++digitCount;
        }
    }
    const std::string_view exponentText = text.substr(text[e + 1] == '+' ? e + 2 : e + 1);
    int exponent = 0;
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);

    // amount × 100 = digits × 10^shift
    const int shift = exponent - (digitCount - 1) + 2;
    __int128 halalas = digits;
    if (shift >= 0) {
        for (int i = 0; i < shift && halalas <= std::numeric_limits<int64_t>::max(); ++i) {
            halalas *= 10;
        }
    } else if (-shift > 18) {
        halalas = 0; // under a hundredth of a halala
    } else {
        int64_t unit = 1;
        for (int i = 0; i < -shift; ++i) {
            unit *= 10;
        }
        halalas = digits / unit + (2 * (digits % unit) >= unit ? 1 : 0);
    }
    if (halalas > std::numeric_limits<int64_t>::max()) {
        throw std::domain_error("amount out of range");
    }
    return Halalas(negative ? -static_cast<int64_t>(halalas) : static_cast<int64_t>(halalas));
}

int64_t basisPointsOf(double ratePercent)
{
    return roundToInt64(ratePercent * 100);
}

Halalas vatHalalas(Halalas net, double ratePercent)
{
    // 128-bit product so that a large amount at a large rate cannot wrap.
    const __int128 product = static_cast<__int128>(basisPointsOf(ratePercent)) * net.count();
    const __int128 magnitude = product < 0 ? -product : product;
    const __int128 quotient = (magnitude + 5000) / 10000;
    const __int128 vat = product < 0 ? -quotient : quotient;
    if (vat > std::numeric_limits<int64_t>::max() || vat < std::numeric_limits<int64_t>::min()) {
        throw std::domain_error("VAT out of range");
    }
    return Halalas(static_cast<int64_t>(vat));
}

double vatOf(double amount, double ratePercent)
{
    return vatHalalas(halalasOf(amount), ratePercent).toRiyals();
}

double roundMoney(double amount)
{
    if (!std::isfinite(amount)) {
        return amount;
    }
    return halalasOf(amount).toRiyals();
}

double percentOf(double amount, double percent)
{
    return roundMoney(amount * percent / 100);
}

double grossOf(double net, double ratePercent)
{
    const Halalas h = halalasOf(net);
    const double fraction = net * 100 - static_cast<double>(h.count());
    if (std::abs(fraction) < 1e-6) {
        // A whole number of halalas: only the VAT is rounded.
        return (h + vatHalalas(h, ratePercent)).toRiyals();
    }
    // A fraction of a halala: the gross amount is rounded as a whole.
    return roundMoney(net * (ratePercent + 100) / 100);
}

QString moneyText(double amount)
{
    if (!std::isfinite(amount)) {
        return nonFiniteText(amount);
    }
    return halalasOf(amount).text();
}

QString shortestText(double value)
{
    if (!std::isfinite(value)) {
        return nonFiniteText(value);
    }
    if (value == 0) {
        return std::signbit(value) ? QStringLiteral("-0.0") : QStringLiteral("0.0");
    }
    // Shortest round-trip digits and the decimal exponent of the first one.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    const std::string scientific(buffer, result.ptr);
    const auto ePos = scientific.find('e');
    std::string mantissa = scientific.substr(0, ePos);
    const int exponent = std::atoi(scientific.c_str() + ePos + 1);
    const bool negative = mantissa[0] == '-';
    if (negative) {
        mantissa.erase(0, 1);
    }
    std::string digits;
    for (char c : mantissa) {
        if (c != '.') {
            digits += c;
        }
    }
    std::string text;
    if (exponent < -6 || exponent >= 21) {
        // 1e-7, 1.5e+21
        text = digits.substr(0, 1);
        if (digits.size() > 1) {
            text += '.' + digits.substr(1);
        }
        text += 'e';
        text += exponent < 0 ? '-' : '+';
        text += std::to_string(std::abs(exponent));
    } else if (exponent < 0) {
        text = "0." + std::string(size_t(-exponent - 1), '0') + digits;
    } else if (size_t(exponent) + 1 >= digits.size()) {
        text = digits + std::string(size_t(exponent) + 1 - digits.size(), '0') + ".0";
    } else {
        text = digits.substr(0, size_t(exponent) + 1) + '.' + digits.substr(size_t(exponent) + 1);
    }
    if (negative) {
        text.insert(0, 1, '-');
    }
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

Halalas Halalas::fromRiyals(double riyals)
{
    return halalasOf(riyals);
}

QString Halalas::text() const
{
    const bool negative = m_count < 0;
    // Unsigned so that the smallest int64_t has a magnitude too.
    const uint64_t magnitude = negative ? uint64_t(0) - static_cast<uint64_t>(m_count) : static_cast<uint64_t>(m_count);
    const uint64_t cents = magnitude % 100;
    QString text = negative ? QStringLiteral("-") : QString();
    text += QString::number(magnitude / 100);
    text += QLatin1Char('.');
    text += QLatin1Char(char('0' + cents / 10));
    text += QLatin1Char(char('0' + cents % 10));
    return text;
}

} // namespace zarvo
