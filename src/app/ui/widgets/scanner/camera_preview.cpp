/*
 * Paints the camera's latest frame, or a still image set in its place, and passes the controller's
 * detections and failures on to two callbacks. An arriving frame is just stored and marked stale;
 * converting it to an image waits until currentImage is called, as paintEvent does. The scan
 * window is kept here and sent to the controller together with the widget's size whenever either
 * changes.
 */
#include "ui/widgets/scanner/camera_preview.h"

#include "core/scanner/camera/camera_scan_controller.h"

#include <QPainter>
#include <QVideoSink>

namespace zarvo {

CameraPreview::CameraPreview(CameraScanController* controller, QWidget* parent)
    : QWidget(parent), m_controller(controller)
{
    // Qt skips erasing the background, so paintEvent has to cover the whole rectangle itself; its
    // black fill does that.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (!controller) {
        return;
    }
    connect(controller, &CameraScanController::detected, this, [this](const BarcodeCapture& capture) {
        if (m_onDetect) {
            m_onDetect(capture);
        }
    });
    connect(controller, &CameraScanController::detectFailed, this, [this](const CameraFailure& failure) {
        if (m_onDetectError) {
            m_onDetectError(failure);
        }
    });
    if (QVideoSink* sink = controller->videoSink()) {
        connect(sink, &QVideoSink::videoFrameChanged, this, &CameraPreview::onFrame);
    }
}

void CameraPreview::setScanWindow(std::optional<QRectF> window)
{
    m_scanWindow = std::move(window);
    applyScanWindow();
}

void CameraPreview::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The region carries the widget's size, so the controller would map the window wrongly if it
    // kept the old one.
    applyScanWindow();
}

void CameraPreview::applyScanWindow()
{
    if (!m_controller) {
        return;
    }
    m_controller->setScanRegion(m_scanWindow ? std::optional<ScanRegion>(ScanRegion{QSizeF(size()), *m_scanWindow})
                                             : std::nullopt);
}

void CameraPreview::setStillImage(const QImage& image)
{
    m_still = image;
    update();
}

void CameraPreview::onFrame(const QVideoFrame& frame)
{
    m_frame = frame;
    m_frameImageStale = true;
    if (isVisible()) {
        update();
    }
}

QImage CameraPreview::currentImage() const
{
    // The still image wins over the camera; setting a null image brings the frames back.
    if (!m_still.isNull()) {
        return m_still;
    }
    if (m_frameImageStale) {
        // Converted once per frame, when it is painted.
        m_frameImage = m_frame.isValid() ? m_frame.toImage() : QImage();
        m_frameImageStale = false;
    }
    return m_frameImage;
}

void CameraPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const QImage image = currentImage();
    if (image.isNull()) {
        return;
    }
    // Cover: scale to fill both sides, crop the overflow evenly.
    const QSizeF target = QSizeF(image.size()).scaled(size(), Qt::KeepAspectRatioByExpanding);
    // A 1920 × 1080 image in a 400 × 400 widget becomes about 711 × 400, so x is about −156 and
    // both sides lose the same strip.
    const QRectF where((width() - target.width()) / 2, (height() - target.height()) / 2, target.width(),
                       target.height());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(where, image);
}

} // namespace zarvo
