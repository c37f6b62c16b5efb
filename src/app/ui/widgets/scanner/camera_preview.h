#pragma once

#include "core/scanner/camera/barcode_capture.h"

#include <QImage>
#include <QPointer>
#include <QVideoFrame>
#include <QWidget>
#include <functional>

namespace zarvo {

class CameraScanController;

// The camera component's preview: the controller's picture scaled to cover
// the widget, painted by the widget itself so that overlays paint over it
// (offscreen too), and each detection handed to `onDetect`.
class CameraPreview : public QWidget {
    Q_OBJECT
public:
    explicit CameraPreview(CameraScanController* controller, QWidget* parent = nullptr);

    void setOnDetect(std::function<void(const BarcodeCapture&)> onDetect) { m_onDetect = std::move(onDetect); }
    void setOnDetectError(std::function<void(const CameraFailure&)> onError) { m_onDetectError = std::move(onError); }
    // A fixed picture instead of the camera's (galleries, still frames).
    void setStillImage(const QImage& image);

    [[nodiscard]] QImage currentImage() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void onFrame(const QVideoFrame& frame);

    QPointer<CameraScanController> m_controller;
    std::function<void(const BarcodeCapture&)> m_onDetect;
    std::function<void(const CameraFailure&)> m_onDetectError;
    QVideoFrame m_frame;
    QImage m_still;
    mutable QImage m_frameImage;
    mutable bool m_frameImageStale = false;
};

} // namespace zarvo
