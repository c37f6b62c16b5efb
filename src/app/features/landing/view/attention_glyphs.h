#pragma once

// The attention panel's glyphs, on the kit's 24 × 24 grid.

#include "ui/widgets/icon_helper.h"

namespace zarvo {

struct AttentionGlyphs {
    static StrokeIcon clipboardCheck(); // "My Tasks"
    static StrokeIcon packageOpen();    // "Orders"
    static StrokeIcon ticket();         // "Open Tickets"
    static StrokeIcon calendar();       // every card's date
    static StrokeIcon package();        // the count chip
    static StrokeIcon mapPin();         // the pickup location chip
    static StrokeIcon chat();           // unread comments
};

} // namespace zarvo
