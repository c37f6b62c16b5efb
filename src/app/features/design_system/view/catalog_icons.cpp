/*
 * Turns hand-written SVG path strings into StrokeIcon values for the design-system catalogue. Each
 * public function hands a name and its list of paths to glyph(), the one place here that fills a
 * StrokeIcon; nothing is cached or shared, so a call builds a fresh icon and the order of calls
 * does not matter. In the path strings an upper-case command takes absolute coordinates and a
 * lower-case one takes offsets from the current point.
 */
#include "features/design_system/view/catalog_icons.h"

namespace zarvo {

namespace {
// Name and paths go through fromLatin1, which maps each byte to one character, so keep both to
// plain ASCII. The list order becomes the order of pathData, and each string starts with its own M
// because it is a separate path, not a continuation of the one before.
StrokeIcon glyph(const char* name, std::initializer_list<const char*> data)
{
    StrokeIcon icon;
    icon.name = QString::fromLatin1(name);
    for (const char* path : data) {
        icon.pathData.append(QString::fromLatin1(path));
    }
    return icon;
}
} // namespace

StrokeIcon CatalogIcons::ruler()
{
    return glyph("catalog-ruler", {"M3 15.5L15.5 3L21 8.5L8.5 21Z", "M7 11.5L9 13.5", "M9.5 9L12.5 12", "M12 6.5L14 8.5"});
}
StrokeIcon CatalogIcons::palette()
{
    // The three short paths are dots: M7.5 11.5h.01 runs from x 7.5 to 7.51, so what shows comes
    // from the stroke's width and caps, not from the length.
    return glyph("catalog-palette", {"M12 3a9 9 0 1 0 0 18c1.1 0 1.6-.8 1.6-1.6 0-1.3-1.1-1.6-1.1-2.7 0-.9.7-1.7 1.7-1.7H16a5 5 0 0 0 5-5C21 6.4 17 3 12 3Z",
                                     "M7.5 11.5h.01", "M9.5 7.5h.01", "M14.5 7.5h.01"});
}
StrokeIcon CatalogIcons::dashboard()
{
    return glyph("catalog-dashboard", {"M4 4h7v9H4Z", "M13 4h7v5h-7Z", "M13 11h7v9h-7Z", "M4 15h7v5H4Z"});
}
StrokeIcon CatalogIcons::button()
{
    return glyph("catalog-button", {"M3 8.5A3.5 3.5 0 0 1 6.5 5h11A3.5 3.5 0 0 1 21 8.5v1a3.5 3.5 0 0 1-3.5 3.5h-11A3.5 3.5 0 0 1 3 9.5Z",
                                    "M13 15l1 6 1.8-2.2L18.5 21l1-1-2.6-2.3L19 16Z"});
}
StrokeIcon CatalogIcons::pencil()
{
    return glyph("catalog-pencil", {"M4 20h4L19 9a2.8 2.8 0 0 0-4-4L4 16Z", "M13.5 6.5l4 4"});
}
StrokeIcon CatalogIcons::article()
{
    return glyph("catalog-article", {"M5 3h14v18H5Z", "M8 8h8", "M8 12h8", "M8 16h5"});
}
StrokeIcon CatalogIcons::paymentCard()
{
    return glyph("catalog-payment-card", {"M3 6h18v12H3Z", "M3 10h18", "M7 15h3"});
}
StrokeIcon CatalogIcons::bell()
{
    return glyph("catalog-bell", {"M6 16V11a6 6 0 0 1 12 0v5l2 2H4Z", "M10 20a2 2 0 0 0 4 0"});
}
StrokeIcon CatalogIcons::layers()
{
    return glyph("catalog-layers", {"M12 3l9 5-9 5-9-5Z", "M3 12l9 5 9-5", "M3 16l9 5 9-5"});
}
StrokeIcon CatalogIcons::menu()
{
    return glyph("catalog-menu", {"M4 6h16", "M4 12h16", "M4 18h16"});
}
StrokeIcon CatalogIcons::tableChart()
{
    return glyph("catalog-table-chart", {"M3 4h18v16H3Z", "M3 9h18", "M3 14.5h18", "M9 4v16", "M15 4v16"});
}
StrokeIcon CatalogIcons::stackedRows()
{
    return glyph("catalog-stacked-rows", {"M4 5h16v4H4Z", "M4 11h16v4H4Z", "M4 17h16v2H4Z"});
}
StrokeIcon CatalogIcons::sparkles()
{
    return glyph("catalog-sparkles", {"M10 3l1.8 5.2L17 10l-5.2 1.8L10 17l-1.8-5.2L3 10l5.2-1.8Z",
                                      "M18 14l.9 2.1L21 17l-2.1.9L18 20l-.9-2.1L15 17l2.1-.9Z"});
}
StrokeIcon CatalogIcons::animation()
{
    return glyph("catalog-animation", {"M15 3a6 6 0 1 1 0 12", "M11.5 5.5a6 6 0 1 1 0 12", "M9 9a6 6 0 1 0 0 12A6 6 0 0 0 9 9Z"});
}
StrokeIcon CatalogIcons::codeScanner()
{
    return glyph("catalog-code-scanner", {"M3 8V4h4", "M17 4h4v4", "M21 16v4h-4", "M7 20H3v-4", "M7 8v8", "M10 8v8", "M13 8v8", "M17 8v8"});
}
StrokeIcon CatalogIcons::function()
{
    return glyph("catalog-function", {"M15 4h-1.5A2.5 2.5 0 0 0 11 6.5V18a2.5 2.5 0 0 1-2.5 2.5H7", "M8 10h7", "M15 13l5 6", "M20 13l-5 6"});
}
StrokeIcon CatalogIcons::openBook()
{
    return glyph("catalog-open-book", {"M12 6.5C10 5 7 4.5 3 5v13c4-.5 7 0 9 1.5", "M12 6.5C14 5 17 4.5 21 5v13c-4-.5-7 0-9 1.5", "M12 6.5v13"});
}
StrokeIcon CatalogIcons::moon()
{
    return glyph("catalog-moon", {"M20 14.5A8 8 0 1 1 9.5 4a6.5 6.5 0 0 0 10.5 10.5Z"});
}
StrokeIcon CatalogIcons::textDirection()
{
    return glyph("catalog-text-direction", {"M10 4v10", "M14 4v10", "M16 4H9.5a3 3 0 0 0 0 6H10", "M20 19H6", "M9 16l-3 3 3 3"});
}
StrokeIcon CatalogIcons::searchOff()
{
    // The lens is a circle of radius 6.5 around (10.5, 10.5), drawn as two half arcs, from y 17 up
    // to 4 and back, since an SVG arc whose two ends coincide draws nothing.
    return glyph("catalog-search-off", {"M10.5 17a6.5 6.5 0 1 0 0-13 6.5 6.5 0 0 0 0 13Z", "M15.5 15.5L20 20", "M8 8l5 5", "M13 8l-5 5"});
}

StrokeIcon CatalogIcons::remove()
{
    return glyph("catalog-remove", {"M5 12h14"});
}

StrokeIcon CatalogIcons::play()
{
    return glyph("catalog-play", {"M8 5.5v13a.8.8 0 0 0 1.2.7l10.4-6.5a.8.8 0 0 0 0-1.4L9.2 4.8A.8.8 0 0 0 8 5.5Z"});
}

StrokeIcon CatalogIcons::cloudUpload()
{
    // The outline is left open: it starts at (7, 18) and ends at (17.5, 18), and the arrow's shaft
    // at x 12, from y 12 to 20, passes through that gap.
    return glyph("catalog-cloud-upload", {"M7 18a4.5 4.5 0 0 1-.6-9A6 6 0 0 1 18 9.5a4 4 0 0 1-.5 8.5", "M12 12v8", "M9 15l3-3 3 3"});
}

} // namespace zarvo
