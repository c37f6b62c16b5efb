#pragma once

#include "core/scanner/camera/barcode_capture.h"

#include <QImage>
#include <QPointer>
#include <QVideoFrame>
#include <QWidget>
#include <functional>
#include <optional>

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
    // Where in this widget codes are looked for (`cameraScanWindow` of its
    // size for the camera pages); none: the whole picture. The controller
    // gets it in step with this widget's size.
    void setScanWindow(std::optional<QRectF> window);
    [[nodiscard]] const std::optional<QRectF>& scanWindow() const { return m_scanWindow; }
    // A fixed picture instead of the camera's (galleries, still frames).
    void setStillImage(const QImage& image);

    [[nodiscard]] QImage currentImage() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void onFrame(const QVideoFrame& frame);
    void applyScanWindow();

    QPointer<CameraScanController> m_controller;
    std::function<void(const BarcodeCapture&)> m_onDetect;
    std::function<void(const CameraFailure&)> m_onDetectError;
    QVideoFrame m_frame;
    std::optional<QRectF> m_scanWindow;
    QImage m_still;
    mutable QImage m_frameImage;
    mutable bool m_frameImageStale = false;
};

} // namespace zarvo
