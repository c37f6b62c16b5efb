/*
 * Supplies the checkout's glyphs: the struck-through card is drawn from paths given here, the
 * others are passed on from the contact and bar sets.
 */
#include "features/till/view/pos_glyphs.h"

#include "ui/widgets/app_bar/bar_style.h"
#include "ui/widgets/contact_glyphs.h"

namespace zarvo {

namespace {

// Outline paths on the 24 × 24 grid.
StrokeIcon glyph(const char* name, const QStringList& paths) { return StrokeIcon{QString::fromLatin1(name), {}, paths}; }

} // namespace

StrokeIcon PosGlyphs::cardOff()
{
    // The last path strikes from (3, 3) to (21, 21); the card's middle line leaves x 10 to 14
    // open.
    return glyph("pos-card-off", {"M8 6h12a2 2 0 0 1 2 2v8a2 2 0 0 1-.6 1.4", "M18 18H4a2 2 0 0 1-2-2V8a2 2 0 0 1 2-2",
                                  "M2 10h8", "M14 10h8", "M3 3l18 18"});
}
StrokeIcon PosGlyphs::envelope() { return ContactGlyphs::envelope(); }
StrokeIcon PosGlyphs::chatPhone() { return ContactGlyphs::chatPhone(); }
StrokeIcon PosGlyphs::lock() { return BarGlyphs::lock(); }
StrokeIcon PosGlyphs::person() { return BarGlyphs::person(); }
StrokeIcon PosGlyphs::plus() { return BarGlyphs::plus(); }

} // namespace zarvo
