/*
 * Declares parameterless builders that return an icon by value, so a caller can recolour, rename
 * or extend its copy without changing what the next call gives. Building has no other effect,
 * which is why the result must not be dropped.
 */
#pragma once

// The delivery screens' own outline glyphs, on the kit's 24 × 24 grid.

#include "ui/widgets/icon_helper.h"

namespace zarvo::DeliveryGlyphs {

[[nodiscard]] StrokeIcon truck();
[[nodiscard]] StrokeIcon mapPin();
[[nodiscard]] StrokeIcon packageDown();
[[nodiscard]] StrokeIcon package();
[[nodiscard]] StrokeIcon packageCheck();
[[nodiscard]] StrokeIcon packing();
[[nodiscard]] StrokeIcon banknote();
[[nodiscard]] StrokeIcon calendar();
[[nodiscard]] StrokeIcon clock();
[[nodiscard]] StrokeIcon wallet();
[[nodiscard]] StrokeIcon phone();
[[nodiscard]] StrokeIcon chat();
[[nodiscard]] StrokeIcon shopFront();
[[nodiscard]] StrokeIcon card();
[[nodiscard]] StrokeIcon hourglass();
[[nodiscard]] StrokeIcon receipt();
[[nodiscard]] StrokeIcon shopPin();
[[nodiscard]] StrokeIcon transfer();
[[nodiscard]] StrokeIcon camera();
[[nodiscard]] StrokeIcon keyboard();
[[nodiscard]] StrokeIcon qrCode();
// badgeCheck() is built on this outline, so a change to the seal shows in both.
[[nodiscard]] StrokeIcon seal();
[[nodiscard]] StrokeIcon badgeCheck();
[[nodiscard]] StrokeIcon alertCircle();
[[nodiscard]] StrokeIcon arrowEnd(); // points right; mirrored in Arabic by the caller
[[nodiscard]] StrokeIcon cart();

} // namespace zarvo::DeliveryGlyphs
