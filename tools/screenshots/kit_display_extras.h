#pragma once

// Sections the display pages show for the row, tile, card and surface
// pieces: each a widget of its own, added to the existing pages.

#include <QWidget>

namespace zarvo::gallery {

struct Variant;

QWidget* splitAndSheetSection(const Variant& variant);
QWidget* iconCardsSection(const Variant& variant);
QWidget* surfacesSection(const Variant& variant);
QWidget* rowsAndTilesSection(const Variant& variant);
QWidget* smallPiecesSection(const Variant& variant);

} // namespace zarvo::gallery
