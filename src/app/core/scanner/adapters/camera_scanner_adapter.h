#pragma once

#include "core/scanner/camera/barcode_capture.h"
#include "core/scanner/camera/camera_scan_controller.h"
#include "core/scanner/scanner_input_adapter.h"

#include <functional>
#include <memory>
#include <optional>

namespace zarvo {

// Camera detections as scan results. Every start and stop of the camera goes
// through one serial queue, so overlapping requests reach the camera in the
// order they were made, each after the previous one finished. A failed start
// is tried once more after a pause; then the adapter gives up quietly and the
// failure stays visible as lastError() for the view to show. A stop or
// dispose ends that pause at once, so no start outlives its screen.
class CameraScannerAdapter : public BaseScannerInputAdapter {
    Q_OBJECT
public:
    static constexpr int kStartAttempts = 2;
    static constexpr std::chrono::milliseconds kRetryPause{600};

    // Without a controller, the system camera's.
    explicit CameraScannerAdapter(std::unique_ptr<CameraScanController> controller = nullptr);
    ~CameraScannerAdapter() override;

    [[nodiscard]] ScannerSource source() const override { return ScannerSource::camera; }
    [[nodiscard]] bool surfaceManaged() const override { return true; }

    [[nodiscard]] CameraScanController& controller() const { return *m_controller; }
    [[nodiscard]] const std::optional<CameraFailure>& lastError() const { return m_lastError; }

    // The detection callback of the preview: publishes the first code with text.
    void handleCapture(const BarcodeCapture& capture);

    QCoro::Task<void> dispose() override;

Q_SIGNALS:
    void lastErrorChanged();

protected:
    QCoro::Task<void> onStart() override;
    QCoro::Task<void> onStop() override;

private:
    class QueueSlot;
    class RetryPause;
    QCoro::Task<void> enqueue(std::function<QCoro::Task<void>()> task);
    QCoro::Task<void> startTask();
    QCoro::Task<void> stopTask();
    void readState();

    std::unique_ptr<CameraScanController> m_controller;
    std::optional<CameraFailure> m_lastError;
    std::shared_ptr<QueueSlot> m_tail;
    std::shared_ptr<RetryPause> m_pause;
    QMetaObject::Connection m_stateListener;
};

} // namespace zarvo
