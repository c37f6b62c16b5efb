/*
 * Builds the till's icons from SVG path strings, one string per stroke group. Most methods pass
 * their paths to tillGlyph, which wraps them with a name in a StrokeIcon; grid, barcode and store
 * forward to other glyph sets, so a change there shows here too. Coordinates must stay within 0 to
 * 24.
 */
#include "features/till/view/till_glyphs.h"

#include "ui/widgets/app_bar/bar_style.h"
#include "ui/widgets/table/table_glyphs.h"

namespace zarvo {

namespace {
StrokeIcon tillGlyph(const char* name, const QStringList& paths) { return StrokeIcon{QString::fromLatin1(name), {}, paths}; }
} // namespace

// In the paths, capital letters are absolute and small ones relative: "M9 5v14" runs from (9,5)
// down to (9,19).
StrokeIcon TillGlyphs::pause() { return tillGlyph("till-pause", {"M9 5v14", "M15 5v14"}); }
StrokeIcon TillGlyphs::renew()
{
    // The second arrow is the first turned half round about (12,12): the start (20,11) becomes
    // (4,13).
    return tillGlyph("till-renew", {"M20 11a8 8 0 0 0-14.6-4.5", "M4 4v3.5h3.5", "M4 13a8 8 0 0 0 14.6 4.5", "M20 20v-3.5h-3.5"});
}
// The trailing underscore is needed because register is a C++ keyword.
StrokeIcon TillGlyphs::register_()
{
    return tillGlyph("till-register", {"M4 13h16l-1.5 7h-13z", "M7 13V8h10v5", "M9 4h6v4H9z", "M8 16.5h2", "M14 16.5h2"});
}
StrokeIcon TillGlyphs::calendar()
{
    return tillGlyph("till-calendar", {"M4 6h16v14H4z", "M4 10h16", "M8 3.5v4", "M16 3.5v4"});
}
StrokeIcon TillGlyphs::phone()
{
    return tillGlyph("till-phone", {"M5 4h4l2 5-2.5 1.5a11 11 0 0 0 5 5L15 13l5 2v4a1 1 0 0 1-1 1A16 16 0 0 1 4 5a1 1 0 0 1 1-1z"});
}
// A circle takes two half arcs, since an SVG arc that ends where it starts draws nothing. Here
// they run from (12,3) to (12,21) and back, giving radius 9 around (12,12).
StrokeIcon TillGlyphs::clock() { return tillGlyph("till-clock", {"M12 3a9 9 0 1 1 0 18a9 9 0 1 1 0-18z", "M12 7v5l3 2"}); }
StrokeIcon TillGlyphs::people()
{
    return tillGlyph("till-people", {"M9 11a3.5 3.5 0 1 1 0-7a3.5 3.5 0 1 1 0 7z", "M2.5 20a6.5 6.5 0 0 1 13 0",
                                 "M16 4.3a3.5 3.5 0 0 1 0 6.4", "M18 14a6.5 6.5 0 0 1 3.5 6"});
}
StrokeIcon TillGlyphs::bag() { return tillGlyph("till-bag", {"M5 8h14l-1 12H6z", "M9 8V6a3 3 0 0 1 6 0v2"}); }
StrokeIcon TillGlyphs::boxReturn()
{
    return tillGlyph("till-box-return", {"M3 8l9-4 9 4v8l-9 4-9-4z", "M3 8l9 4 9-4", "M12 12v8", "M9 15.5H6.5l1.5-1.5",
                                     "M6.5 15.5l1.5 1.5"});
}
StrokeIcon TillGlyphs::terminal()
{
    return tillGlyph("till-terminal", {"M7 2.5h10a1 1 0 0 1 1 1v17a1 1 0 0 1-1 1H7a1 1 0 0 1-1-1v-17a1 1 0 0 1 1-1z",
                                   "M8.5 5h7v5h-7z", "M9 13.5h1", "M12 13.5h1", "M15 13.5h.1", "M9 17h1", "M12 17h1"});
}
StrokeIcon TillGlyphs::sync()
{
    // Again two halves, the second turned about (12,12): the tip (20,8.5) becomes (4,15.5).
    return tillGlyph("till-sync", {"M4 12a8 8 0 0 1 13.7-5.7L20 8.5", "M20 4v4.5h-4.5", "M20 12a8 8 0 0 1-13.7 5.7L4 15.5",
                               "M4 20v-4.5h4.5"});
}
StrokeIcon TillGlyphs::download() { return tillGlyph("till-download", {"M12 4v11", "M7.5 10.5L12 15l4.5-4.5", "M5 19.5h14"}); }
StrokeIcon TillGlyphs::send() { return tillGlyph("till-send", {"M3.5 11.5L20.5 4l-7.5 17-2-7.5z", "M11 13.5L20.5 4"}); }
StrokeIcon TillGlyphs::shield() { return tillGlyph("till-shield", {"M12 3l7.5 3v5.5c0 4.5-3.2 8-7.5 9.5-4.3-1.5-7.5-5-7.5-9.5V6z", "M9 12l2 2 4-4"}); }
StrokeIcon TillGlyphs::key()
{
    // The ring has radius 3.5 around (8,12), so the shaft starts at x = 11.5, exactly on its edge;
    // move them together.
    return tillGlyph("till-key", {"M8 15.5a3.5 3.5 0 1 1 0-7a3.5 3.5 0 1 1 0 7z", "M11.5 12H21", "M17.5 12v3", "M20.5 12v2"});
}
StrokeIcon TillGlyphs::grid() { return BarGlyphs::grid(); }
StrokeIcon TillGlyphs::barcode() { return TableGlyphs::barcode(); }
StrokeIcon TillGlyphs::personAdd()
{
    return tillGlyph("till-person-add", {"M10 11a3.5 3.5 0 1 1 0-7a3.5 3.5 0 1 1 0 7z", "M3.5 20a6.5 6.5 0 0 1 11-4.7",
                                     "M18.5 14v6", "M15.5 17h6"});
}
StrokeIcon TillGlyphs::cash()
{
    return tillGlyph("till-cash", {"M3 7h18v10H3z", "M12 9.5a2.5 2.5 0 1 1 0 5a2.5 2.5 0 1 1 0-5z"});
}
StrokeIcon TillGlyphs::id()
{
    return tillGlyph("till-id", {"M3.5 5.5h17v13h-17z", "M8 10.5a1.8 1.8 0 1 1 0-3.6a1.8 1.8 0 1 1 0 3.6z", "M5.5 15a2.5 2.5 0 0 1 5 0",
                             "M13 9h5", "M13 12.5h4"});
}
StrokeIcon TillGlyphs::store() { return AppGlyphs::store(); }

} // namespace zarvo
