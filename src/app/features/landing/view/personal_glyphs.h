#pragma once

// The personal home's own outline glyphs, on the kit's 24 × 24 grid: the
// parcels of the order figures and the calendar of the date line.

#include "ui/widgets/icon_helper.h"

namespace zarvo::PersonalGlyphs {

[[nodiscard]] StrokeIcon package();
[[nodiscard]] StrokeIcon packageClock();
[[nodiscard]] StrokeIcon packageCheck();
[[nodiscard]] StrokeIcon packageCross();
[[nodiscard]] StrokeIcon calendar();

} // namespace zarvo::PersonalGlyphs
