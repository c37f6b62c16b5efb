#pragma once

#include "ui/widgets/icon_helper.h"

namespace zarvo {

// The checkout's own glyphs, on the kit's 24 × 24 grid (the money glyphs
// and the bar's print and back glyphs are the kit's).
struct PosGlyphs {
    static StrokeIcon cardOff(); // a card struck through
    static StrokeIcon backspace(); // points to the start; mirrored nowhere (keypads read left to right)
    static StrokeIcon envelope();
    static StrokeIcon chatPhone();
    static StrokeIcon lock();
    static StrokeIcon person();
    static StrokeIcon plus();
};

} // namespace zarvo
