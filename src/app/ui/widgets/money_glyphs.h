#pragma once

#include "ui/widgets/icon_helper.h"

namespace zarvo {

// Money's glyphs on the kit's 24 × 24 grid, for the screens that take, count
// or give back money.
struct MoneyGlyphs {
    static StrokeIcon banknotes();
    static StrokeIcon creditCard();
    static StrokeIcon moneyBag();
    static StrokeIcon receipt();
};

} // namespace zarvo
