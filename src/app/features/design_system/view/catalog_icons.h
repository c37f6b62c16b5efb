/*
 * Declares a stateless set of factory functions, one per glyph, each returning its StrokeIcon by
 * value, so a caller needs no CatalogIcons object and may keep the result as its own.
 */
#pragma once

// The glyphs of the catalogue's sections and page, on the kit's 24 × 24 grid.

#include "ui/widgets/icon_helper.h"

namespace zarvo {

// A new glyph needs a declaration here and its path data in the matching definition.
struct CatalogIcons {
    static StrokeIcon ruler();
    static StrokeIcon palette();
    static StrokeIcon dashboard();
    static StrokeIcon button();
    static StrokeIcon pencil();
    static StrokeIcon article();
    static StrokeIcon paymentCard();
    static StrokeIcon bell();
    static StrokeIcon layers();
    static StrokeIcon menu();
    static StrokeIcon tableChart();
    static StrokeIcon stackedRows();
    static StrokeIcon sparkles();
    static StrokeIcon animation();
    static StrokeIcon codeScanner();
    static StrokeIcon function();
    static StrokeIcon openBook();
    static StrokeIcon moon();
    static StrokeIcon textDirection();
    static StrokeIcon searchOff();
    static StrokeIcon remove();
    static StrokeIcon play();
    static StrokeIcon cloudUpload();
};

} // namespace zarvo
