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

int64_t halalasOf(double amount)
{
    // 1.005 riyals is stored as 1.00499999…; the nudge of one part in 10^13
    // lifts such values over the half so that they round as written.
    return roundToInt64(amount * 100 * 1.0000000000001);
}

int64_t basisPointsOf(double ratePercent)
{
    return roundToInt64(ratePercent * 100);
}

int64_t vatHalalas(int64_t halalas, double ratePercent)
{
    // 128-bit product so that a large amount at a large rate cannot wrap.
    const __int128 product = static_cast<__int128>(basisPointsOf(ratePercent)) * halalas;
    const __int128 magnitude = product < 0 ? -product : product;
    const __int128 quotient = (magnitude + 5000) / 10000;
    const __int128 vat = product < 0 ? -quotient : quotient;
    if (vat > std::numeric_limits<int64_t>::max() || vat < std::numeric_limits<int64_t>::min()) {
        throw std::domain_error("VAT out of range");
    }
    return static_cast<int64_t>(vat);
}

double vatOf(double amount, double ratePercent)
{
    return static_cast<double>(vatHalalas(halalasOf(amount), ratePercent)) / 100;
}

double roundMoney(double amount)
{
    if (!std::isfinite(amount)) {
        return amount;
    }
    return static_cast<double>(halalasOf(amount)) / 100;
}

double percentOf(double amount, double percent)
{
    return roundMoney(amount * percent / 100);
}

double grossOf(double net, double ratePercent)
{
    const int64_t h = halalasOf(net);
    const double fraction = net * 100 - static_cast<double>(h);
    if (std::abs(fraction) < 1e-6) {
        // A whole number of halalas: only the VAT is rounded.
        return static_cast<double>(h + vatHalalas(h, ratePercent)) / 100;
    }
    // A fraction of a halala: the gross amount is rounded as a whole.
    return roundMoney(net * (ratePercent + 100) / 100);
}

QString halalasText(int64_t halalas)
{
    const bool negative = halalas < 0;
    // Unsigned so that the smallest int64_t has a magnitude too.
    const uint64_t magnitude = negative ? uint64_t(0) - static_cast<uint64_t>(halalas) : static_cast<uint64_t>(halalas);
    const uint64_t cents = magnitude % 100;
    QString text = negative ? QStringLiteral("-") : QString();
    text += QString::number(magnitude / 100);
    text += QLatin1Char('.');
    text += QLatin1Char(char('0' + cents / 10));
    text += QLatin1Char(char('0' + cents % 10));
    return text;
}

QString moneyText(double amount)
{
    if (!std::isfinite(amount)) {
        return nonFiniteText(amount);
    }
    return halalasText(halalasOf(amount));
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
    return Halalas(halalasOf(riyals));
}

QString Halalas::text() const
{
    return halalasText(m_count);
}

} // namespace zarvo
