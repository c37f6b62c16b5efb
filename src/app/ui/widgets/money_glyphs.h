#pragma once

#include "ui/widgets/icon_helper.h"

namespace zarvo {

// Money's glyphs on the kit's 24 × 24 grid, for the screens that take or
// count cash.
struct MoneyGlyphs {
    static StrokeIcon banknotes();
};

} // namespace zarvo
