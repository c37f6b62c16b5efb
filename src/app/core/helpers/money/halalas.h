#pragma once

#include <QString>
#include <compare>
#include <cstdint>
#include <stdexcept>

namespace zarvo {

// An amount of money in halalas (1 riyal = 100 halalas). Every amount inside
// the program is one of these: summed, compared and taxed exactly. Riyals as
// doubles exist only where a REAL column or a wire number is read or written,
// and are converted there once (`fromRiyals`, `toRiyals`).
class Halalas {
public:
    constexpr Halalas() = default;
    constexpr explicit Halalas(int64_t count) : m_count(count) {}

    // Riyals to halalas, rounded half away from zero as the amount is
    // written (see halalasOf). Throws std::domain_error for a value that is
    // not finite or does not fit.
    [[nodiscard]] static Halalas fromRiyals(double riyals);
    // For the storage and wire boundary only.
    [[nodiscard]] constexpr double toRiyals() const { return double(m_count) / 100.0; }

    [[nodiscard]] constexpr int64_t count() const { return m_count; }
    [[nodiscard]] constexpr bool isZero() const { return m_count == 0; }
    [[nodiscard]] constexpr bool isNegative() const { return m_count < 0; }

    // "1234.50", "-3.00"
    [[nodiscard]] QString text() const;

    constexpr auto operator<=>(const Halalas&) const = default;

    // The arithmetic is checked: a result that does not fit in 64 bits throws
    // std::overflow_error instead of wrapping into a wrong amount.
    constexpr Halalas operator-() const { return Halalas(0) - *this; }
    constexpr Halalas& operator+=(Halalas other)
    {
        if (__builtin_add_overflow(m_count, other.m_count, &m_count)) {
            throw std::overflow_error("amount out of range");
        }
        return *this;
    }
    constexpr Halalas& operator-=(Halalas other)
    {
        if (__builtin_sub_overflow(m_count, other.m_count, &m_count)) {
            throw std::overflow_error("amount out of range");
        }
        return *this;
    }
    friend constexpr Halalas operator+(Halalas a, Halalas b) { return a += b; }
    friend constexpr Halalas operator-(Halalas a, Halalas b) { return a -= b; }
    // Whole multiples only (a quantity of pieces); fractional quantities go
    // through the money helpers, which round once.
    friend constexpr Halalas operator*(Halalas a, int64_t times)
    {
        int64_t product = 0;
        if (__builtin_mul_overflow(a.m_count, times, &product)) {
            throw std::overflow_error("amount out of range");
        }
        return Halalas(product);
    }
    friend constexpr Halalas operator*(int64_t times, Halalas a) { return a * times; }

private:
    int64_t m_count = 0;
};

[[nodiscard]] constexpr Halalas min(Halalas a, Halalas b) { return a < b ? a : b; }
[[nodiscard]] constexpr Halalas max(Halalas a, Halalas b) { return a < b ? b : a; }

} // namespace zarvo
