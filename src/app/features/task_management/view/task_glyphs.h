#pragma once

// The stroke glyphs of the task screens, on the kit's 24 × 24 grid.

#include "ui/widgets/icon_helper.h"

namespace zarvo {

struct TaskGlyphs {
    static StrokeIcon clipboardList();
    static StrokeIcon badgeCheck();
    static StrokeIcon calendar();
    static StrokeIcon clock();
    // Points up and to the end; mirror it for right-to-left text.
    static StrokeIcon arrowUpEnd();
    static StrokeIcon pencil();
    static StrokeIcon play();
    static StrokeIcon clipboardCheck();
    static StrokeIcon paperclip();
    static StrokeIcon send();
    static StrokeIcon circularArrow();
};

} // namespace zarvo
