#pragma once

// The camera at the platform's edge as the availability probe sees it: a
// set number of devices, told after a delay on the clock (none: at once).

#include "core/services/camera_availability_service.h"
#include "core/helpers/clock.h"

#include <chrono>
#include <memory>

namespace zarvo::test {

class CountedCameras final : public CameraController {
public:
    CountedCameras(int cameras, std::chrono::milliseconds delay) : m_cameras(cameras), m_delay(delay) {}
    QCoro::Task<void> start() override
    {
        if (m_delay.count() > 0) {
            co_await zarvo::clock().sleep(m_delay);
        }
    }
    [[nodiscard]] CameraControllerState state() const override
    {
        return {CameraControllerState::Error::none, m_cameras};
    }
    QCoro::Task<void> stop() override { co_return; }
    void dispose() override {}

private:
    int m_cameras;
    std::chrono::milliseconds m_delay;
};

// A probe over `cameras` devices that answers after `delay`.
inline std::shared_ptr<CameraAvailabilityService> countedCameras(int cameras,
                                                                 std::chrono::milliseconds delay = std::chrono::milliseconds(0))
{
    return std::make_shared<CameraAvailabilityService>(
        [cameras, delay] { return std::make_unique<CountedCameras>(cameras, delay); });
}

} // namespace zarvo::test
