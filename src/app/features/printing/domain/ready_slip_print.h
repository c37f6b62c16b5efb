#pragma once

// The device's switch for printing a driver's slip, unattended, when an order
// becomes ready for pickup. One value for the process, read from the
// preference at first use (absent or unreadable: off); `set` changes the
// value at once, then the preference.

#include <QObject>

#include <qcoro/qcorotask.h>

namespace zarvo {

class ReadySlipPrint : public QObject {
    Q_OBJECT
public:
    [[nodiscard]] static ReadySlipPrint& instance();
    [[nodiscard]] static bool enabled() { return instance().value(); }
    // Throws PrinterSettingsNotSaved when the preference could not be written
    // (the value stays as set: the switch shows what was asked for).
    static QCoro::Task<void> set(bool on);

    [[nodiscard]] bool value();

Q_SIGNALS:
    void changed(bool on);

private:
    ReadySlipPrint() = default;
    bool m_read = false;
    bool m_value = false;
};

} // namespace zarvo
