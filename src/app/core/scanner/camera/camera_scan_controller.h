#pragma once

#include "core/scanner/camera/barcode_capture.h"

#include <QObject>
#include <optional>

#include <qcoro/qcorotask.h>

class QVideoSink;

namespace zarvo {

// How eagerly the component reports the same code again.
enum class DetectionSpeed { noDuplicates, normal, unrestricted };

// The camera barcode-scanning component: opens the camera, shows its picture
// through videoSink(), and reports what it reads as `detected`. start() and
// stop() throw CameraScanException when the camera refuses; the current
// failure also stays in state() until the next successful start.
class CameraScanController : public QObject {
    Q_OBJECT
public:
    struct State {
        bool isRunning = false;
        std::optional<CameraFailure> error;
        bool operator==(const State&) const = default;
    };

    CameraScanController(DetectionSpeed speed, bool autoStart) : m_speed(speed), m_autoStart(autoStart) {}

    [[nodiscard]] const State& state() const { return m_state; }
    [[nodiscard]] DetectionSpeed detectionSpeed() const { return m_speed; }
    [[nodiscard]] bool autoStart() const { return m_autoStart; }

    virtual QCoro::Task<void> start() = 0;
    virtual QCoro::Task<void> stop() = 0;
    virtual QCoro::Task<void> dispose() = 0;

    // Switches the camera's torch on or off; a camera without one ignores it.
    virtual void toggleTorch() {}

    // Limits detection to the window of a view over the picture (the
    // preview sets it); none: the whole picture. A component that decodes
    // pictures itself crops each one to it before decoding.
    void setScanRegion(std::optional<ScanRegion> region);
    [[nodiscard]] const std::optional<ScanRegion>& scanRegion() const { return m_scanRegion; }

    // The picture the camera shows, for a preview; null when there is none.
    [[nodiscard]] virtual QVideoSink* videoSink() const { return nullptr; }

    // Stops the camera while the application is hidden or suspended and
    // opens it again when it is active; a window merely losing focus
    // (a dialog, another window) keeps it running.
    void setFollowsApplicationLifecycle(bool follow);

Q_SIGNALS:
    void stateChanged();
    void detected(const zarvo::BarcodeCapture& capture);
    void detectFailed(const zarvo::CameraFailure& failure);

protected:
    void setState(State next);
    virtual void onScanRegionChanged() {}

private:
    void onApplicationStateChanged(Qt::ApplicationState state);

    State m_state;
    std::optional<ScanRegion> m_scanRegion;
    DetectionSpeed m_speed;
    bool m_autoStart;
    bool m_followsLifecycle = false;
    bool m_pausedByLifecycle = false;
    QMetaObject::Connection m_lifecycle;
};

} // namespace zarvo
