#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>

namespace zarvo {

// Which kind of input produced a scan. Compared by identity only.
enum class ScannerSource { camera, keyboardEmulation, usb, builtIn };

// Which input a scanning screen shows: the camera viewfinder or the
// hardware-scanner panel.
enum class ScannerInputSurface { camera, hardware };

[[nodiscard]] QString textForm(ScannerSource source);
[[nodiscard]] QString textForm(ScannerInputSurface surface);

// One scan. `at` is the wall time shown to people; `monotonicMicros` is the
// process clock's monotonic reading of the same moment, which every
// cooldown, repeat window and key gap is measured on, so that setting the
// wall clock back or forth never swallows or doubles scans.
struct ScannerResult {
    QString value;
    ScannerSource source = ScannerSource::keyboardEmulation;
    QDateTime at;
    qint64 monotonicMicros = 0;

    [[nodiscard]] ScannerResult copyWith(QString newValue) const
    {
        ScannerResult next = *this;
        next.value = std::move(newValue);
        return next;
    }

    bool operator==(const ScannerResult&) const = default;
};

// The moment a scan happened, on both clocks.
struct ScanInstant {
    QDateTime at;
    qint64 monotonicMicros = 0;

    // Now, on the process clock.
    [[nodiscard]] static ScanInstant now();
};

} // namespace zarvo

Q_DECLARE_METATYPE(zarvo::ScannerResult)
