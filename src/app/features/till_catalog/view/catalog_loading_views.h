#pragma once

class QWidget;

namespace zarvo {

// The catalogue pane's placeholders, under the kit's shimmer: they stand in
// for an empty item area or category strip while loading is plausible.
struct PosCatalogLoadingViews {
    // columns × 3 cards in the item grid's shape.
    [[nodiscard]] static QWidget* wideItems(const QWidget* context, int columns);
    // Six narrow cards, 8 apart.
    [[nodiscard]] static QWidget* narrowItems(const QWidget* context);
    // Six chips: the "All" chip's 56 wide, the others 90.
    [[nodiscard]] static QWidget* categoryStrip(const QWidget* context, bool compact);
};

} // namespace zarvo
