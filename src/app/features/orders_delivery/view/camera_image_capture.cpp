/*
 * Obtains a proof-of-delivery photo and hands back its path. With a camera present, takePicture
 * shows CameraCaptureView in a dialog and waits for its result; without one it asks for a file.
 * The dialog's result has three meanings that view and caller must agree on: a path is a saved
 * photo, an empty string a failed capture, and no value a dialog left without an answer.
 */
#include "features/orders_delivery/view/camera_image_capture.h"

#include "core/platform/file_selector.h"
#include "features/orders_delivery/view/delivery_glyphs.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_modal.h"

#include <QBoxLayout>
#include <QCamera>
#include <QCameraDevice>
#include <QDir>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPainter>
#include <QUuid>
#include <QVideoFrame>
#include <QVideoSink>

namespace zarvo::delivery {

namespace {

// The live picture with Take photo and Cancel; closes with the saved file's path.
class CameraCaptureView final : public QWidget {
public:
    explicit CameraCaptureView(const QCameraDevice& device)
        : m_camera(device), m_capture(), m_sink()
    {
        setMinimumSize(360, 300);
        // The session joins the parts: the camera feeds both the still capture and the sink from
        // which the preview is painted.
        m_session.setCamera(&m_camera);
        m_session.setImageCapture(&m_capture);
        m_session.setVideoSink(&m_sink);
        m_capture.setQuality(QImageCapture::VeryHighQuality);
        m_capture.setFileFormat(QImageCapture::JPEG);
        // Keeps only the newest frame, as an image, and repaints; the preview is as fresh as the
        // last frame delivered.
        QObject::connect(&m_sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
            m_frame = frame.toImage();
            update();
        });
        // Waits for the saved signal, not for the end of the capture, so the path is handed out
        // once the file has been written.
        QObject::connect(&m_capture, &QImageCapture::imageSaved, this,
                         [this](int, const QString& fileName) { AppModal::close(this, fileName); });
        // The empty string marks failure and lets takePicture tell it from a cancelled dialog.
        QObject::connect(&m_capture, &QImageCapture::errorOccurred, this,
                         [this](int, QImageCapture::Error, const QString&) { AppModal::close(this, QString()); });
        auto* column = new QVBoxLayout(this);
        column->addStretch(1);
        auto* take = new AppActionButton(AppActionButton::Args{.label = bilingualText(this, "Take photo", "التقط الصورة"),
                                                               .icon = DeliveryGlyphs::camera(),
                                                               .onTap = [this] { shoot(); }});
        auto* cancel = new AppActionButton(AppActionButton::Args{.label = bilingualText(this, "Cancel", "إلغاء"),
                                                                 .onTap = [this] { AppModal::dismiss(this); },
                                                                 .primary = false});
        column->addWidget(deliveryRow({cancel, take}, 12));
        m_camera.start();
    }
    // Runs however the dialog ends, so the camera does not stay on after it.
    ~CameraCaptureView() override { m_camera.stop(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        if (!m_frame.isNull()) {
            // Fits the whole frame and centres it on black. A 1280 by 720 frame in a 360 by 300
            // view becomes 360 by 202.5, drawn 48.75 from the top.
            const QSizeF scaled = QSizeF(m_frame.size()).scaled(size(), Qt::KeepAspectRatio);
            painter.drawImage(QRectF((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled.width(), scaled.height()),
                              m_frame);
        }
    }

private:
    void shoot()
    {
        // A new UUID in each name keeps one proof from overwriting another in the temporary
        // folder.
        const QString path =
            QDir::temp().filePath(QStringLiteral("zarvo-proof-%1.jpg").arg(QUuid::createUuid().toString(QUuid::WithoutBraces)));
        m_capture.captureToFile(path);
    }

    QCamera m_camera;
    QImageCapture m_capture;
    QVideoSink m_sink;
    // Declared after the camera, capture and sink it points to, so it is destroyed before them.
    QMediaCaptureSession m_session;
    QImage m_frame;
};

} // namespace

QCoro::Task<std::optional<CapturedPhoto>> CameraImageCapture::takePicture(QWidget* context)
{
    const QList<QCameraDevice> cameras = QMediaDevices::videoInputs();
    if (cameras.isEmpty()) {
        const QStringList picked = co_await fileSelector().pickFiles(context, false, {QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                                                                      QStringLiteral("png")});
        if (picked.isEmpty()) {
            co_return std::nullopt;
        }
        // The flag is false for a file the driver picked and true for one this view has written.
        co_return CapturedPhoto{picked.front(), false};
    }
    // The default camera stands unless some camera reports facing back; the first such one wins.
    QCameraDevice device = QMediaDevices::defaultVideoInput();
    for (const QCameraDevice& camera : cameras) {
        if (camera.position() == QCameraDevice::BackFace) {
            device = camera;
            break;
        }
    }
    DialogOptions options;
    options.title = bilingualText(context, "capture photo", "إلتقط الصورة");
    options.minWidth = 420;
    const std::optional<QString> saved = co_await AppModal::dialog<QString>(context, new CameraCaptureView(device), options);
    if (!saved) {
        co_return std::nullopt;
    }
    if (saved->isEmpty()) {
        // A failure is thrown out of the coroutine, while cancelling returns nullopt, so callers
        // can stay silent about the latter.
        throw std::runtime_error("the camera could not take the photo");
    }
    co_return CapturedPhoto{*saved, true};
}

} // namespace zarvo::delivery
