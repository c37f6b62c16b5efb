#pragma once

#include "core/services/one_shot_signal.h"
#include "features/orders_delivery/view/delivery_view_support.h"

#include <qcoro/qcorosignal.h>

#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>

namespace zarvo::test {

// An image capture that hands out the photos the test queued, in order: a
// file (made by "our" capture or picked by the driver), or nothing (the
// driver gave up), or a platform failure. A held shot answers only once the
// test releases it (the camera still open while its screen goes).
class ScriptedImageCapture final : public DeliveryImageCapture {
public:
    struct Shot {
        std::optional<CapturedPhoto> photo;
        bool fails = false;
        std::shared_ptr<OneShotSignal> release;
    };
    std::deque<Shot> shots;
    int asked = 0;

    void queuePhoto(const QString& path, bool ours) { shots.push_back(Shot{CapturedPhoto{path, ours}, false, {}}); }
    void queueNothing() { shots.push_back(Shot{std::nullopt, false, {}}); }
    void queueFailure() { shots.push_back(Shot{std::nullopt, true, {}}); }
    // Queues a photo handed out only when the returned signal fires.
    std::shared_ptr<OneShotSignal> queueHeldPhoto(const QString& path, bool ours)
    {
        auto release = std::make_shared<OneShotSignal>();
        shots.push_back(Shot{CapturedPhoto{path, ours}, false, release});
        return release;
    }

    QCoro::Task<std::optional<CapturedPhoto>> takePicture(QWidget*) override
    {
        ++asked;
        if (shots.empty()) {
            co_return std::nullopt;
        }
        const Shot shot = shots.front();
        shots.pop_front();
        if (shot.release && !shot.release->hasFired()) {
            co_await qCoro(shot.release.get(), &OneShotSignal::fired);
        }
        if (shot.fails) {
            throw std::runtime_error("the camera could not be opened");
        }
        co_return shot.photo;
    }
};

} // namespace zarvo::test
