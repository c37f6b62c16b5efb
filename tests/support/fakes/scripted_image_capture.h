#pragma once

#include "features/orders_delivery/view/delivery_view_support.h"

#include <deque>
#include <optional>
#include <stdexcept>

namespace zarvo::test {

// An image capture that hands out the photos the test queued, in order: a
// file (made by "our" capture or picked by the driver), or nothing (the
// driver gave up), or a platform failure.
class ScriptedImageCapture final : public DeliveryImageCapture {
public:
    struct Shot {
        std::optional<CapturedPhoto> photo;
        bool fails = false;
    };
    std::deque<Shot> shots;
    int asked = 0;

    void queuePhoto(const QString& path, bool ours) { shots.push_back(Shot{CapturedPhoto{path, ours}, false}); }
    void queueNothing() { shots.push_back(Shot{std::nullopt, false}); }
    void queueFailure() { shots.push_back(Shot{std::nullopt, true}); }

    QCoro::Task<std::optional<CapturedPhoto>> takePicture(QWidget*) override
    {
        ++asked;
        if (shots.empty()) {
            co_return std::nullopt;
        }
        const Shot shot = shots.front();
        shots.pop_front();
        if (shot.fails) {
            throw std::runtime_error("the camera could not be opened");
        }
        co_return shot.photo;
    }
};

} // namespace zarvo::test
