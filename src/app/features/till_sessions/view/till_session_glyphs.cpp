/*
 * Builds the till-session icons as named lists of SVG path strings. Each accessor makes a fresh
 * StrokeIcon through `glyph`, and nothing is cached or shared.
 */
#include "features/till_sessions/view/till_session_glyphs.h"

namespace zarvo {

namespace {

StrokeIcon glyph(const char* name, const QStringList& paths) { return StrokeIcon{QString::fromLatin1(name), {}, paths}; }

} // namespace

StrokeIcon TillSessionGlyphs::signIn()
{
    return glyph("session-sign-in", {"M14 4h4a2 2 0 0 1 2 2v12a2 2 0 0 1-2 2h-4", "M3 12h12", "M11 8l4 4-4 4"});
}
StrokeIcon TillSessionGlyphs::signOut()
{
    return glyph("session-sign-out", {"M10 4H6a2 2 0 0 0-2 2v12a2 2 0 0 0 2 2h4", "M9 12h12", "M17 8l4 4-4 4"});
}
StrokeIcon TillSessionGlyphs::clock()
{
    // The circle is two half arcs, (12,3) to (12,21) and back, because SVG drops an arc whose
    // start and end coincide.
    return glyph("session-clock", {"M12 3a9 9 0 1 1 0 18a9 9 0 1 1 0-18z", "M12 7.5V12l3 2"});
}
StrokeIcon TillSessionGlyphs::cloudOff()
{
    return glyph("session-cloud-off", {"M8.5 7.2A6 6 0 0 1 17.6 10a4 4 0 0 1 3 5.8", "M18 19H7a4.5 4.5 0 0 1-1.6-8.7",
                                       "M3 3l18 18"});
}
StrokeIcon TillSessionGlyphs::lockClock()
{
    // The clock's circle has radius 4 around (18,17), clear of the lock on its left.
    return glyph("session-lock-clock", {"M5 11h9v9H5z", "M7 11V8a2.5 2.5 0 0 1 5 0v3",
                                        "M18 13a4 4 0 1 1 0 8a4 4 0 1 1 0-8z", "M18 15.2V17l1.2.8"});
}
StrokeIcon TillSessionGlyphs::arrowUp() { return glyph("session-arrow-up", {"M12 19V5", "M6 11l6-6 6 6"}); }
StrokeIcon TillSessionGlyphs::arrowDown() { return glyph("session-arrow-down", {"M12 5v14", "M6 13l6 6 6-6"}); }

} // namespace zarvo
