/*
 * Runs the default camera through Qt Multimedia and makes opening it awaitable. The camera
 * delivers frames to the sink, onFrame() submits them to the decode pipeline, and the pipeline's
 * signals leave as detected and detectFailed. start() waits until the device is active, reports an
 * error, is destroyed or runs out of time; later trouble arrives through the handlers connected
 * there. Disposal is final: afterwards no frame is submitted and start() returns without opening
 * anything.
 */
#include "core/scanner/camera/qt_camera_scan_controller.h"

#include "core/helpers/clock.h"
#include "core/scanner/camera/frame_decode_pipeline.h"

#include <QCamera>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPointer>
#include <QVideoSink>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <coroutine>

namespace zarvo {

namespace {
constexpr std::chrono::milliseconds kOpenTimeout{8000};

// Resumes the one coroutine waiting on it the first time it is opened.
struct Gate {
    std::coroutine_handle<> waiting;
    bool opened = false;

    void open()
    {
        if (opened) {
            return;
        }
        opened = true;
        // The handle is cleared before resuming, because the resumed coroutine leaves the scope
        // that holds this gate; nothing here may be touched after resume().
        if (waiting) {
            std::exchange(waiting, {}).resume();
        }
    }
    // A gate opened before the co_await is passed without suspending, so an early signal is not
    // lost.
    bool await_ready() const noexcept { return opened; }
    void await_suspend(std::coroutine_handle<> handle) noexcept { waiting = handle; }
    void await_resume() const noexcept {}
};
} // namespace

QtCameraScanController::QtCameraScanController(DetectionSpeed speed, bool autoStart)
    : CameraScanController(speed, autoStart)
    , m_sink(new QVideoSink(this))
    , m_pipeline(std::make_unique<FrameDecodePipeline>())
{
    connect(m_sink, &QVideoSink::videoFrameChanged, this, &QtCameraScanController::onFrame);
    connect(m_pipeline.get(), &FrameDecodePipeline::decoded, this, &CameraScanController::detected);
    connect(m_pipeline.get(), &FrameDecodePipeline::decodeFailed, this, &CameraScanController::detectFailed);
}

QtCameraScanController::~QtCameraScanController()
{
    if (m_camera) {
        m_camera->stop();
    }
}

void QtCameraScanController::onFrame()
{
    // Frames fed without a camera (a test, a recorded source) are decoded too.
    if (!m_disposed && (state().isRunning || !m_camera)) {
        m_pipeline->submit(m_sink->videoFrame());
    }
}

void QtCameraScanController::onScanRegionChanged() { m_pipeline->setRegion(scanRegion()); }

// Qt 6.4 reports every camera failure as one error kind with a message; the
// device node tells which failure it really is.
CameraFailure QtCameraScanController::failureFor(const QString& message) const
{
    CameraFailure failure{CameraErrorCode::genericError, message};
    if (!m_camera) {
        return failure;
    }
    const QByteArray id = m_camera->cameraDevice().id();
    if (id.startsWith("/dev/")) {
        // Opening the node again makes the system state its reason, for example EACCES for
        // permissionDenied. A successful open explains nothing and leaves genericError for the
        // text check below.
        const int fd = ::open(id.constData(), O_RDWR | O_NONBLOCK);
        if (fd >= 0) {
            ::close(fd);
        } else {
            failure.code = cameraErrorForErrno(errno);
        }
    }
    if (failure.code == CameraErrorCode::genericError) {
        // Without its first letter the word matches both "Permission" and "permission".
        if (message.contains(QLatin1String("ermission"))) {
            failure.code = CameraErrorCode::permissionDenied;
        } else if (message.contains(QLatin1String("busy"), Qt::CaseInsensitive)) {
            failure.code = CameraErrorCode::cameraBusy;
        }
    }
    return failure;
}

QCoro::Task<void> QtCameraScanController::start()
{
    if (m_disposed) {
        co_return;
    }
    const QCameraDevice device = QMediaDevices::defaultVideoInput();
    if (device.isNull()) {
        const CameraFailure failure{CameraErrorCode::noCamera, QStringLiteral("No camera was found")};
        setState({false, failure});
        throw CameraScanException(failure);
    }
    if (!m_session) {
        m_session = std::make_unique<QMediaCaptureSession>();
        m_session->setVideoSink(m_sink);
    }
    // The camera is reused while the default device stays the same. Replacing it destroys the old
    // one, which also releases a start() still waiting on it.
    if (!m_camera || m_camera->cameraDevice() != device) {
        m_camera = std::make_unique<QCamera>(device);
        m_session->setCamera(m_camera.get());
        connect(m_camera.get(), &QCamera::errorOccurred, this, [this](QCamera::Error error, const QString& message) {
            if (error != QCamera::NoError) {
                setState({false, failureFor(message)});
            }
        });
        connect(m_camera.get(), &QCamera::activeChanged, this, [this](bool active) {
            // Covers a camera that goes inactive by itself. The error is carried over, since
            // errorOccurred may have just recorded it.
            if (!active && state().isRunning) {
                setState({false, state().error});
            }
        });
    }
    // The camera can be destroyed while this coroutine is suspended, so it is held by a pointer
    // that turns null.
    QPointer<QCamera> camera = m_camera.get();
    camera->start();
    // If the camera has already opened or failed inside start(), there may be no further signal to
    // wait for.
    if (!camera->isActive() && camera->error() == QCamera::NoError) {
        // Wait for the device to open or refuse, with a guard against a
        // driver that never answers.
        QObject waiter;
        Gate gate;
        // Each possible outcome opens the same gate, and only the first one counts. The
        // connections end with waiter, so a late signal cannot reach the local gate.
        connect(camera.data(), &QCamera::activeChanged, &waiter, [&gate] { gate.open(); });
        connect(camera.data(), &QCamera::errorOccurred, &waiter, [&gate] { gate.open(); });
        connect(camera.data(), &QObject::destroyed, &waiter, [&gate] { gate.open(); });
        const auto guard = clock().schedule(kOpenTimeout, false, &waiter, [&gate] { gate.open(); });
        co_await gate;
        guard->cancel();
    }
    // Being replaced or disposed while waiting is no failure, so nothing is thrown. Testing the
    // pointer first avoids reading a member when the camera went away together with the
    // controller.
    if (!camera || m_disposed) {
        co_return;
    }
    if (!camera->isActive()) {
        const QString message = camera->errorString();
        const CameraFailure failure =
            failureFor(message.isEmpty() ? QStringLiteral("The camera did not open") : message);
        setState({false, failure});
        throw CameraScanException(failure);
    }
    // Success is what clears an earlier error; stop() and dispose() keep it.
    setState({true, std::nullopt});
}

QCoro::Task<void> QtCameraScanController::stop()
{
    if (m_camera) {
        m_camera->stop();
    }
    setState({false, state().error});
    co_return;
}

QCoro::Task<void> QtCameraScanController::dispose()
{
    if (m_disposed) {
        co_return;
    }
    // Set before the camera stops, so whatever that stop triggers already sees the controller as
    // disposed.
    m_disposed = true;
    if (m_camera) {
        m_camera->stop();
    }
    setState({false, state().error});
}

void QtCameraScanController::toggleTorch()
{
    if (!m_camera || !m_camera->isTorchModeSupported(QCamera::TorchOn)) {
        return;
    }
    m_camera->setTorchMode(m_camera->torchMode() == QCamera::TorchOn ? QCamera::TorchOff : QCamera::TorchOn);
}

} // namespace zarvo
