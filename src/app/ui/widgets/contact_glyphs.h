#pragma once

#include "ui/widgets/icon_helper.h"

namespace zarvo {

// The glyphs of the ways to reach a person, on the kit's 24 × 24 grid: the
// customer forms' fields and the receipt's digital copies.
struct ContactGlyphs {
    static StrokeIcon envelope();
    static StrokeIcon chatPhone(); // a chat bubble holding a handset
};

} // namespace zarvo
