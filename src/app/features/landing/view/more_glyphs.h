/*
 * Turns SVG path strings into named StrokeIcons, one function for each glyph, all built through
 * glyph(). Nothing is parsed or cached here: each call copies the strings into a new icon, and a
 * mistake in a path shows only where the icon is drawn.
 */
#pragma once

// The More menu's and the quick actions' glyphs, drawn on the 24 grid.

#include "ui/widgets/icon_helper.h"

#include <initializer_list>

namespace zarvo::more_glyphs {

// Keeps the paths in the order given, one pathData item for each string. Name and paths are read
// as Latin-1, so both should stay within plain ASCII.
inline StrokeIcon glyph(const char* name, std::initializer_list<const char*> paths)
{
    StrokeIcon icon;
    icon.name = QString::fromLatin1(name);
    for (const char* path : paths) {
        icon.pathData << QString::fromLatin1(path);
    }
    return icon;
}

// A full circle takes two half arcs, as an SVG arc that ends where it starts draws nothing: from
// 12,8 the first arc runs to 12,16 and the second back, a circle of radius 4 round 12,12.
inline StrokeIcon brightness() { return glyph("brightness", {"M12 8a4 4 0 1 0 0 8a4 4 0 1 0 0-8z", "M12 2v2", "M12 20v2", "M2 12h2", "M20 12h2", "M4.9 4.9l1.4 1.4", "M17.7 17.7l1.4 1.4", "M4.9 19.1l1.4-1.4", "M17.7 6.3l1.4-1.4"}); }
inline StrokeIcon translate() { return glyph("translate", {"M4 5h9", "M8.5 3v2", "M6 5c1 4 4 7 7 8", "M11 5c-1 4-4 7-7 8", "M13 21l4-9 4 9", "M14.5 18h5"}); }
inline StrokeIcon userCircle() { return glyph("user-circle", {"M12 3a9 9 0 1 0 0 18a9 9 0 1 0 0-18z", "M12 7a3 3 0 1 0 0 6a3 3 0 1 0 0-6z", "M6.5 18c1.5-2 3.3-3 5.5-3s4 1 5.5 3"}); }
inline StrokeIcon laptopPhone() { return glyph("laptop-phone", {"M4 6h11v8H4z", "M2 17h14", "M18 9h4v11h-4z", "M19.5 17.5h1"}); }
inline StrokeIcon usersSwap() { return glyph("users-swap", {"M8 4a3 3 0 1 0 0 6a3 3 0 1 0 0-6z", "M3 19c0-3 2.2-5 5-5s5 2 5 5", "M15 7h6l-2-2", "M21 12h-6l2 2"}); }
// Numbers run together where SVG allows it: "2.3.8" is 2.3 then .8, and "1.7-2.9" is 1.7 then
// -2.9.
inline StrokeIcon gear() { return glyph("gear", {"M12 9a3 3 0 1 0 0 6a3 3 0 1 0 0-6z", "M10.3 3h3.4l.5 2.4 1.7 1 2.3-.8 1.7 2.9-1.8 1.6v2l1.8 1.6-1.7 2.9-2.3-.8-1.7 1-.5 2.4h-3.4l-.5-2.4-1.7-1-2.3.8-1.7-2.9 1.8-1.6v-2L4.1 8.5l1.7-2.9 2.3.8 1.7-1z"}); }
inline StrokeIcon arrowUpCircle() { return glyph("arrow-up-circle", {"M12 3a9 9 0 1 0 0 18a9 9 0 1 0 0-18z", "M12 16V8", "M8.5 11.5L12 8l3.5 3.5"}); }
inline StrokeIcon doorOut() { return glyph("door-out", {"M14 4H6v16h8", "M10 12h11", "M18 9l3 3-3 3"}); }
inline StrokeIcon userGear() { return glyph("user-gear", {"M9 4a3 3 0 1 0 0 6a3 3 0 1 0 0-6z", "M3 19c0-3 2.5-5 6-5c1 0 2 .2 2.8.5", "M18 14a2 2 0 1 0 0 4a2 2 0 1 0 0-4z", "M18 12v1", "M18 19v1", "M15 16h-1", "M22 16h-1"}); }
inline StrokeIcon envelope() { return glyph("envelope", {"M3 6h18v12H3z", "M3 7l9 6 9-6"}); }
inline StrokeIcon mobile() { return glyph("mobile", {"M7 3h10v18H7z", "M11 18h2"}); }
inline StrokeIcon building() { return glyph("building", {"M4 21V4h11v17", "M15 9h5v12", "M2 21h20", "M7.5 7.5h1", "M10.5 7.5h1", "M7.5 11h1", "M10.5 11h1", "M7.5 14.5h1", "M10.5 14.5h1", "M17.5 12.5h0.5", "M17.5 16h0.5"}); }

} // namespace zarvo::more_glyphs
