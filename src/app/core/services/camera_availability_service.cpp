/*
 * Answers whether a camera is present by starting a controller, reading its state and releasing it
 * again. The first caller runs the probe and publishes its outcome through a shared record;
 * callers that arrive meanwhile wait on that record's signal. A definite answer is cached and ends
 * all further probing by that service, while an undecided one counts as present and leaves the
 * next call to probe again.
 */
#include "core/services/camera_availability_service.h"

#include "core/helpers/async.h"
#include "core/helpers/process_wide.h"
#include "core/logging/logger.h"
#include "core/services/one_shot_signal.h"
#include "core/state/guarded_by.h"
#include "core/state/next_emission.h"

#include <QCameraDevice>
#include <QMediaDevices>


namespace zarvo {

QCoro::Task<void> MediaDevicesCameraController::start()
{
    // Only counts the video inputs and opens none of them. A count of 0 is a definite answer and
    // makes the probe report no camera.
    m_state = CameraControllerState{CameraControllerState::Error::none, int(QMediaDevices::videoInputs().size())};
    co_return;
}

// Shared by the caller running a probe and those waiting for it. The answer starts as true, which
// is what waiters read if the run is cancelled.
struct CameraAvailabilityService::Probe {
    OneShotSignal done;
    bool answer = true;
};

CameraAvailabilityService::CameraAvailabilityService(ControllerFactory makeController)
    : m_makeController(std::move(makeController))
{
}

CameraAvailabilityService::~CameraAvailabilityService() = default;

namespace {

std::shared_ptr<CameraAvailabilityService> mediaDevicesService()
{
    return std::make_shared<CameraAvailabilityService>([] { return std::make_unique<MediaDevicesCameraController>(); });
}

// Held through a shared_ptr (a probe keeps it while it runs), released at
// the process teardown.
std::shared_ptr<CameraAvailabilityService>& processService()
{
    static std::unique_ptr<std::shared_ptr<CameraAvailabilityService>> slot;
    return processWideInstance(slot, "camera availability service", [] {
        return std::make_unique<std::shared_ptr<CameraAvailabilityService>>(mediaDevicesService());
    });
}

} // namespace

CameraAvailabilityService& CameraAvailabilityService::instance() { return *processService(); }

void CameraAvailabilityService::install(std::shared_ptr<CameraAvailabilityService> service)
{
    // A null argument builds a new default service with an empty cache, so the next question
    // probes afresh.
    processService() = service ? std::move(service) : mediaDevicesService();
}

QCoro::Task<bool> CameraAvailabilityService::ensureProbed()
{
    if (m_cached) {
        co_return *m_cached;
    }
    // The copied pointer keeps the record alive for this waiter after the member is reset.
    if (const std::shared_ptr<Probe> running = m_inFlight) {
        // A signal that has already fired won't be emitted again, so waiting for it here would
        // never end.
        if (!running->done.hasFired()) {
            co_await nextEmission(&running->done, &OneShotSignal::fired);
        }
        co_return running->answer;
    }
    const auto running = std::make_shared<Probe>();
    m_inFlight = running;
    std::optional<bool> answer;
    try {
        // The service may be gone when this wait ends in HandlerCanceled, so the handler touches
        // only the local record and no members.
        answer = co_await guardedBy(weak_from_this(), probe());
    } catch (const HandlerCanceled&) {
        // Those sharing the probe are not left waiting: they get "present".
        running->done.fire();
        throw;
    }
    running->answer = answer.value_or(true);
    m_inFlight.reset();
    if (answer) {
        m_cached = answer;
    }
    // Fired last, so waiters resumed by it find the answer, the cache and the cleared in-flight
    // slot already settled.
    running->done.fire();
    co_return running->answer;
}

QCoro::Task<std::optional<bool>> CameraAvailabilityService::probe()
{
    std::unique_ptr<CameraController> controller = m_makeController();
    std::optional<bool> answer;
    bool started = false;
    try {
        co_await controller->start();
        started = true;
    } catch (const std::exception& error) {
        started = false;
        logger().info(QStringLiteral("Camera probe: start failed: ") + QString::fromUtf8(error.what()));
    }
    // A failed start leaves the answer empty rather than false. After a good start, no error with
    // 2 cameras gives true, with 0 gives false, and any other error stays undecided.
    if (started) {
        const CameraControllerState state = controller->state();
        if (state.error == CameraControllerState::Error::unsupported) {
            answer = false;
        } else if (state.error == CameraControllerState::Error::none && state.availableCameras) {
            answer = *state.availableCameras > 0;
        }
    }
    // The probe's answer stands whatever the release does; a camera that
    // will not let go is worth a line.
    try {
        // Runs even after a failed start. Stop and dispose have separate try blocks, so a standard
        // exception from stop doesn't skip the release.
        co_await controller->stop();
    } catch (const std::exception& error) {
        logger().info(QStringLiteral("Camera probe: stop failed: ") + QString::fromUtf8(error.what()));
    }
    try {
        controller->dispose();
    } catch (const std::exception& error) {
        logger().info(QStringLiteral("Camera probe: release failed: ") + QString::fromUtf8(error.what()));
    }
    co_return answer;
}

} // namespace zarvo
