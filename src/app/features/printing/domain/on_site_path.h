#pragma once

// How an on-site delivery order is handled: split into sub-orders, not yet
// decided, or delivered whole by one driver.

#include <QString>

namespace zarvo {

class OnSitePath {
public:
    enum Kind { split, undecided, whole };
    constexpr OnSitePath(Kind kind) : m_kind(kind) {} // NOLINT(google-explicit-constructor)
    constexpr operator Kind() const { return m_kind; } // NOLINT(google-explicit-constructor)

    // Any sub-order: split. Otherwise by the status: sub-pending and
    // sub-processing are split, pending is undecided, any other is whole.
    [[nodiscard]] static OnSitePath of(const QString& status, int subOrderCount);
    // "OnSitePath.whole"
    [[nodiscard]] QString toString() const;

private:
    Kind m_kind;
};

} // namespace zarvo
