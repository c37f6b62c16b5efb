#pragma once

#include "core/scanner/scanner_input_adapter.h"

#include <memory>

namespace zarvo {

class TimerHandle;

// The built-in handheld scanner of devices with an integrated trigger. None of
// the terminal's platforms has one, so nothing creates it there; it exists for
// the arbiter's software trigger, which arms and disarms it. A device
// integration overrides the trigger hooks and publishes through emitValue.
class SunmiScannerAdapter : public BaseScannerInputAdapter {
    Q_OBJECT
public:
    [[nodiscard]] ScannerSource source() const override { return ScannerSource::builtIn; }
    [[nodiscard]] bool surfaceManaged() const override { return false; }

    [[nodiscard]] bool isArmed() const { return m_armed; }

protected:
    QCoro::Task<void> onStart() override { co_return; }
    QCoro::Task<void> onStop() override { co_return; }
    // Starts and stops the device's continuous trigger.
    virtual void startTrigger() {}
    virtual void stopTrigger() {}

    // The device integration's timers that keep the trigger going.
    std::shared_ptr<TimerHandle> m_triggerTimer;
    std::shared_ptr<TimerHandle> m_triggerRestartTimer;

private:
    friend class ScanArbiter;
    bool m_armed = false;
};

} // namespace zarvo
