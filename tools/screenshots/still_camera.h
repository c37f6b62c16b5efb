#pragma once

// A camera for gallery pages: it opens at once, shows a still picture the
// page sets, and can be told to fail; and the scene it "sees".

#include "core/scanner/camera/camera_scan_controller.h"

#include <QImage>

namespace zarvo::gallery {

// A camera that shows a still picture and can be told to fail.
class StillCamera : public CameraScanController {
public:
    StillCamera() : CameraScanController(DetectionSpeed::normal, false) {}
    QCoro::Task<void> start() override
    {
        setState({true, std::nullopt});
        co_return;
    }
    QCoro::Task<void> stop() override
    {
        setState({false, state().error});
        co_return;
    }
    QCoro::Task<void> dispose() override { co_return; }
    void fail(CameraErrorCode code) { setState({false, CameraFailure{code, QStringLiteral("still")}}); }
};

// A counter scene as a camera would see it: a dim room, a lit card with bars.
QImage cameraScene(QSize size, bool withCard = true);

} // namespace zarvo::gallery
