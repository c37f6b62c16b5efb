#pragma once

// The stroke glyphs of the scanner surfaces, as path data in the kit's
// 24 × 24 outline format, drawn by the kit's icon renderer.

#include "ui/widgets/icon_helper.h"

namespace zarvo {

struct ScannerGlyphs {
    static const StrokeIcon& camera();
    static const StrokeIcon& cameraOff();
    static const StrokeIcon& scanCode();
    static const StrokeIcon& qrCode();
    static const StrokeIcon& play();
    static const StrokeIcon& stop();
    static const StrokeIcon& arrowBack(); // points left; mirrored by the caller's direction
    static const StrokeIcon& check();
    static const StrokeIcon& warning();
    static const StrokeIcon& plug();
    static const StrokeIcon& vibrate();
    static const StrokeIcon& sound();
    static const StrokeIcon& continuous();
    static const StrokeIcon& close();
    static const StrokeIcon& flash();
    static const StrokeIcon& flashOff();
};

} // namespace zarvo
