#pragma once

// The stroke glyphs of the orders screens, by the names the action rules
// give ("parcel", "parcelTick", "personPlus" …), on the kit's 24 × 24 grid.

#include "ui/widgets/icon_helper.h"

#include <QString>

namespace zarvo {

// A glyph by name; the kit's play triangle for a name it does not know.
[[nodiscard]] StrokeIcon orderGlyph(const QString& name);

} // namespace zarvo
