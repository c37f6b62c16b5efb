/*
 * Builds the task screens' stroke icons, each a name plus a list of SVG path strings handed to one
 * shared helper. Nothing is cached: a call returns a fresh StrokeIcon.
 */
#include "features/task_management/view/task_glyphs.h"

namespace zarvo {

namespace {

// The name is read as Latin-1, so keep it to plain ASCII. The second member of StrokeIcon stays
// empty.
StrokeIcon glyph(const char* name, QStringList paths) { return StrokeIcon{QString::fromLatin1(name), {}, std::move(paths)}; }

} // namespace

StrokeIcon TaskGlyphs::clipboardList()
{
    // The body outline is left open between x 9 and 15 at y 5.5, where the clip rectangle sits, so
    // no line crosses the clip.
    return glyph("taskClipboardList", {QStringLiteral("M9 4h6v3H9z"),
                                       QStringLiteral("M9 5.5H6.5A1.5 1.5 0 0 0 5 7v12.5A1.5 1.5 0 0 0 6.5 21h11a1.5 1.5 0 0 0 1.5-1.5V7a1.5 1.5 0 0 0-1.5-1.5H15"),
                                       QStringLiteral("M9 11h6M9 14.5h6M9 18h3")});
}

StrokeIcon TaskGlyphs::badgeCheck()
{
    return glyph("taskBadgeCheck", {QStringLiteral("M12 3l2.2 1.6 2.7-.1.8 2.6 2.2 1.6-.9 2.6.9 2.6-2.2 1.6-.8 2.6-2.7-.1L12 21l-2.2-1.6-2.7.1-.8-2.6-2.2-1.6.9-2.6-.9-2.6 2.2-1.6.8-2.6 2.7.1z"),
                                    QStringLiteral("M9 12l2 2 4-4")});
}

StrokeIcon TaskGlyphs::calendar()
{
    return glyph("taskCalendar", {QStringLiteral("M5 6.5h14v13H5z"), QStringLiteral("M5 10.5h14"),
                                  QStringLiteral("M9 4v4M15 4v4")});
}

StrokeIcon TaskGlyphs::clock()
{
    // Two half circles of radius 8.5 run from (12, 3.5) to (12, 20.5) and back, since a single SVG
    // arc cannot close a full circle.
    return glyph("taskClock", {QStringLiteral("M12 3.5a8.5 8.5 0 1 0 0 17 8.5 8.5 0 0 0 0-17z"), QStringLiteral("M12 7.5V12l3 2")});
}

StrokeIcon TaskGlyphs::arrowUpEnd() { return glyph("taskArrowUpEnd", {QStringLiteral("M7 17L17 7"), QStringLiteral("M9 7h8v8")}); }

StrokeIcon TaskGlyphs::pencil()
{
    return glyph("taskPencil", {QStringLiteral("M4 20l1-4L16 5l3 3L8 19z"), QStringLiteral("M14 7l3 3")});
}

StrokeIcon TaskGlyphs::play() { return glyph("taskPlay", {QStringLiteral("M8 5.5v13l10-6.5z")}); }

StrokeIcon TaskGlyphs::clipboardCheck()
{
    // The clip and body repeat those of clipboardList(); change both together to keep the pair
    // alike.
    return glyph("taskClipboardCheck", {QStringLiteral("M9 4h6v3H9z"),
                                        QStringLiteral("M9 5.5H6.5A1.5 1.5 0 0 0 5 7v12.5A1.5 1.5 0 0 0 6.5 21h11a1.5 1.5 0 0 0 1.5-1.5V7a1.5 1.5 0 0 0-1.5-1.5H15"),
                                        QStringLiteral("M9 14l2 2 4-4")});
}

StrokeIcon TaskGlyphs::paperclip()
{
    return glyph("taskPaperclip", {QStringLiteral("M16.5 7.5l-7 7a2 2 0 0 0 2.8 2.8l7.4-7.4a4 4 0 0 0-5.7-5.7L6.6 11.6a6 6 0 0 0 8.5 8.5L20 15")});
}

StrokeIcon TaskGlyphs::send() { return glyph("taskSend", {QStringLiteral("M4 12l16-8-6 16-3-7z"), QStringLiteral("M11 13l9-9")}); }

StrokeIcon TaskGlyphs::circularArrow()
{
    // The arc goes clockwise from (19, 12) round to (16.9, 7), leaving a gap at the upper right
    // for the arrowhead, whose corner is at (19, 8).
    return glyph("taskCircularArrow", {QStringLiteral("M19 12a7 7 0 1 1-2.1-5"), QStringLiteral("M19 4.5v3.5h-3.5")});
}

} // namespace zarvo
