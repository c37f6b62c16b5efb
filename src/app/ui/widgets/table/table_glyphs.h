#pragma once

// Glyphs of the tables and footers, on the kit's 24 × 24 stroke grid.

#include "ui/widgets/icon_helper.h"

namespace zarvo {

struct TableGlyphs {
    static StrokeIcon columns();   // three horizontal lines
    static StrokeIcon refresh();
    static StrokeIcon headset();
    static StrokeIcon barcode();   // vertical strokes
    static StrokeIcon checkBox(bool checked);
    static StrokeIcon chevronForward(bool rtl); // right, left in right-to-left
    static StrokeIcon chevronBackward(bool rtl);
};

} // namespace zarvo
