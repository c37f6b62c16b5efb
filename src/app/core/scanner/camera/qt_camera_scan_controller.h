#pragma once

#include "core/scanner/camera/camera_scan_controller.h"

#include <memory>

class QCamera;
class QMediaCaptureSession;

namespace zarvo {

class FrameDecodePipeline;

// The camera component over Qt Multimedia: the system's default camera into
// a video sink, whose frames feed the preview and the decode pipeline.
class QtCameraScanController : public CameraScanController {
    Q_OBJECT
public:
    explicit QtCameraScanController(DetectionSpeed speed = DetectionSpeed::normal, bool autoStart = false);
    ~QtCameraScanController() override;

    QCoro::Task<void> start() override;
    QCoro::Task<void> stop() override;
    QCoro::Task<void> dispose() override;
    void toggleTorch() override;
    [[nodiscard]] QVideoSink* videoSink() const override { return m_sink; }
    [[nodiscard]] FrameDecodePipeline& pipeline() const { return *m_pipeline; }

protected:
    void onScanRegionChanged() override;

private:
    void onFrame();
    CameraFailure failureFor(const QString& message) const;

    QVideoSink* m_sink;
    std::unique_ptr<FrameDecodePipeline> m_pipeline;
    std::unique_ptr<QMediaCaptureSession> m_session;
    std::unique_ptr<QCamera> m_camera;
    bool m_disposed = false;
};

} // namespace zarvo
