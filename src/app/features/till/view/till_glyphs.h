#pragma once

#include "ui/widgets/icon_helper.h"

namespace zarvo {

// The till shell's own glyphs, on the kit's 24 × 24 grid.
struct TillGlyphs {
    static StrokeIcon pause();      // two bars
    static StrokeIcon renew();      // two circling arrows
    static StrokeIcon register_();  // a till
    static StrokeIcon calendar();
    static StrokeIcon phone();
    static StrokeIcon clock();
    static StrokeIcon people();
    static StrokeIcon bag();
    static StrokeIcon boxReturn();  // a box with a return arrow
    static StrokeIcon terminal();   // a card reader
    static StrokeIcon sync();
    static StrokeIcon download();
    static StrokeIcon send();
    static StrokeIcon shield();
    static StrokeIcon key();
    static StrokeIcon grid();
    static StrokeIcon barcode();
    static StrokeIcon personAdd();
    static StrokeIcon cash();
    static StrokeIcon id();
    static StrokeIcon store();
};

} // namespace zarvo
