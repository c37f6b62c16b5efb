#pragma once

#include <QDateTime>
#include <QString>
#include <chrono>
#include <optional>

namespace zarvo {

struct ClockVerdict {
    std::chrono::milliseconds skew{0}; // invoice time minus server time
    bool maySign = true;
    QString note;

    // "ClockVerdict(90s, maySign: true, This device is …)"
    [[nodiscard]] QString toString() const;
    // Whole seconds of the skew, truncated.
    [[nodiscard]] qint64 seconds() const;
    bool operator==(const ClockVerdict&) const = default;
};

// Whether an invoice may be dated by this device's clock. The authority
// rejects invoices dated too far in the future, and a rejected invoice
// cannot be issued again under its number, so a device running ahead is
// stopped well before that limit.
class ClockGuard {
public:
    static constexpr std::chrono::seconds kWarnAt{60};
    static constexpr std::chrono::seconds kRefuseAt{120};

    [[nodiscard]] static ClockVerdict check(const QDateTime& invoiceTime, const std::optional<QDateTime>& serverNow);
};

} // namespace zarvo
