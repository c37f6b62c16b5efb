#pragma once

#include "ui/widgets/icon_helper.h"

namespace zarvo {

// The till-session screens' own glyphs, on the kit's 24 × 24 grid.
struct TillSessionGlyphs {
    static StrokeIcon signIn();  // an arrow into a door; points to the end side
    static StrokeIcon signOut(); // an arrow out of a door
    static StrokeIcon clock();
    static StrokeIcon cloudOff();
    static StrokeIcon lockClock();
    static StrokeIcon arrowUp();
    static StrokeIcon arrowDown();
};

} // namespace zarvo
