#pragma once

#include "ui/widgets/icon_helper.h"

namespace zarvo {

// The checkout's own glyphs, on the kit's 24 × 24 grid.
struct PosGlyphs {
    static StrokeIcon creditCard();
    static StrokeIcon cardOff(); // a card struck through
    static StrokeIcon banknotes();
    static StrokeIcon moneyBag();
    static StrokeIcon backspace(); // points to the start; mirrored nowhere (keypads read left to right)
    static StrokeIcon receipt();
    static StrokeIcon envelope();
    static StrokeIcon chatPhone();
    static StrokeIcon lock();
    static StrokeIcon printer();
    static StrokeIcon person();
    static StrokeIcon plus();
    static StrokeIcon back(); // points left; mirrored in Arabic
};

} // namespace zarvo
