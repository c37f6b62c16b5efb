#pragma once

#include "ui/widgets/icon_helper.h"

namespace zarvo {

// The checkout's own glyphs, on the kit's 24 × 24 grid (the money glyphs,
// the bar's print and back glyphs and the keypad's delete glyph are the
// kit's).
struct PosGlyphs {
    static StrokeIcon cardOff(); // a card struck through
    static StrokeIcon envelope();
    static StrokeIcon chatPhone();
    static StrokeIcon lock();
    static StrokeIcon person();
    static StrokeIcon plus();
};

} // namespace zarvo
