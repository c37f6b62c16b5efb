#pragma once

// The proof-of-delivery photo from the device's camera (the rear one when
// there is a choice, full quality), taken in a small preview dialog; on a
// machine without a camera the driver picks a JPEG or PNG file instead.

#include "features/orders_delivery/view/delivery_view_support.h"

namespace zarvo::delivery {

class CameraImageCapture final : public DeliveryImageCapture {
public:
    QCoro::Task<std::optional<CapturedPhoto>> takePicture(QWidget* context) override;
};

} // namespace zarvo::delivery
