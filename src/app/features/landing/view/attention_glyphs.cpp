/*
 * Describes each glyph as a list of SVG path strings and wraps them, with a name, in a StrokeIcon
 * made afresh on each call; size, colour and stroke width are left to whoever paints it.
 */
#include "features/landing/view/attention_glyphs.h"

namespace zarvo {

namespace {

// The name is read as Latin-1, so keep it to plain ASCII. The middle member of StrokeIcon stays
// empty, since these glyphs consist of paths alone.
StrokeIcon attentionGlyph(const char* name, QStringList paths) { return StrokeIcon{QString::fromLatin1(name), {}, std::move(paths)}; }

} // namespace

// The board's outline is left open between x 9 and x 15 at the top, exactly the width of the clip,
// so no line runs through the clip.
StrokeIcon AttentionGlyphs::clipboardCheck()
{
    return attentionGlyph("attentionClipboardCheck",
                 {QStringLiteral("M9 3.5h6v3H9z"),
                  QStringLiteral("M9 5H6.5A1.5 1.5 0 0 0 5 6.5v13A1.5 1.5 0 0 0 6.5 21h11a1.5 1.5 0 0 0 1.5-1.5v-13A1.5 1.5 0 0 0 17.5 5H15"),
                  QStringLiteral("M9 13.5l2 2 4-4")});
}

// The last two paths are the open flaps, mirror images about x = 12: one passes 7, 4.5 and the
// other 17, 4.5. Change them together.
StrokeIcon AttentionGlyphs::packageOpen()
{
    return attentionGlyph("attentionPackageOpen", {QStringLiteral("M4 9l8 4 8-4"), QStringLiteral("M4 9v8l8 4 8-4V9"),
                                          QStringLiteral("M12 13v8"), QStringLiteral("M4 9l3-4.5 8 4"),
                                          QStringLiteral("M20 9l-3-4.5-8 4")});
}

// The notches are arcs of radius 2 that bend inwards from y 10 to y 14 on both sides; the short
// strokes at x 14.5 are the perforation.
StrokeIcon AttentionGlyphs::ticket()
{
    return attentionGlyph("attentionTicket",
                 {QStringLiteral("M3.5 7.5A1.5 1.5 0 0 1 5 6h14a1.5 1.5 0 0 1 1.5 1.5V10a2 2 0 0 0 0 4v2.5A1.5 1.5 0 0 1 19 18H5a1.5 1.5 0 0 1-1.5-1.5V14a2 2 0 0 0 0-4z"),
                  QStringLiteral("M14.5 6.5v2M14.5 11v2M14.5 15.5v2")});
}

StrokeIcon AttentionGlyphs::calendar()
{
    return attentionGlyph("attentionCalendar", {QStringLiteral("M5 6.5h14v13H5z"), QStringLiteral("M5 10.5h14"),
                                       QStringLiteral("M9 4v4M15 4v4")});
}

StrokeIcon AttentionGlyphs::package()
{
    return attentionGlyph("attentionPackage", {QStringLiteral("M12 3l8 4.5v9L12 21l-8-4.5v-9z"), QStringLiteral("M4 7.5l8 4.5 8-4.5"),
                                      QStringLiteral("M12 12v9"), QStringLiteral("M8 5.3l8 4.5")});
}

StrokeIcon AttentionGlyphs::mapPin()
{
    return attentionGlyph("attentionMapPin", {QStringLiteral("M12 21s-6.5-5.8-6.5-11a6.5 6.5 0 0 1 13 0c0 5.2-6.5 11-6.5 11z"),
                                     QStringLiteral("M12 7.5a2.5 2.5 0 1 0 0 5 2.5 2.5 0 0 0 0-5z")});
}

StrokeIcon AttentionGlyphs::chat()
{
    return attentionGlyph("attentionChat", {QStringLiteral("M4 18.5l1.2-3.5A7.5 7.5 0 0 1 4 11.2C4 7 7.6 3.8 12 3.8s8 3.2 8 7.4-3.6 7.4-8 7.4a8.8 8.8 0 0 1-3.6-.8z")});
}

} // namespace zarvo
