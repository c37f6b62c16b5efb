#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace zarvo {

class OneShotSignal;

// What a started camera controller reports.
struct CameraControllerState {
    enum class Error { none, unsupported, other };
    Error error = Error::none;
    // Cameras the platform offers; none when it could not tell.
    std::optional<int> availableCameras;
};

// A camera the probe starts and stops again.
class CameraController {
public:
    virtual ~CameraController() = default;
    // Throws when the camera cannot be started.
    virtual QCoro::Task<void> start() = 0;
    [[nodiscard]] virtual CameraControllerState state() const = 0;
    virtual QCoro::Task<void> stop() = 0;
    virtual void dispose() = 0;
};

// The platform's video inputs, through QMediaDevices.
class MediaDevicesCameraController final : public CameraController {
public:
    QCoro::Task<void> start() override;
    [[nodiscard]] CameraControllerState state() const override { return m_state; }
    QCoro::Task<void> stop() override { co_return; }
    void dispose() override {}

private:
    CameraControllerState m_state;
};

// Whether the device has a usable camera, found out once per run. Callers
// that ask while a probe runs share it; only a definite answer is kept.
// Owned by a shared_ptr: a probe that outlives the service ends without it.
class CameraAvailabilityService : public std::enable_shared_from_this<CameraAvailabilityService> {
public:
    using ControllerFactory = std::function<std::unique_ptr<CameraController>()>;

    explicit CameraAvailabilityService(ControllerFactory makeController);
    ~CameraAvailabilityService();

    // The process's one service, over QMediaDevices unless another was put
    // in its place.
    static CameraAvailabilityService& instance();
    // Puts `service` in the place of the process's one (a host with other
    // cameras, a test at the camera's edge); none puts back the default.
    static void install(std::shared_ptr<CameraAvailabilityService> service);

    // The camera answer, probing at most once at a time; true when a probe
    // could not decide (the camera counts as present until one says otherwise).
    // The one that runs the probe ends with HandlerCanceled when the service
    // went meanwhile; those that shared it get its answer.
    QCoro::Task<bool> ensureProbed();
    [[nodiscard]] std::optional<bool> cached() const { return m_cached; }

private:
    struct Probe;
    QCoro::Task<std::optional<bool>> probe();

    ControllerFactory m_makeController;
    std::optional<bool> m_cached;
    std::shared_ptr<Probe> m_inFlight;
};

} // namespace zarvo
