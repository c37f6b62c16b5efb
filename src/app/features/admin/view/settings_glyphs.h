/*
 * Supplies the settings icons as SVG path strings, each function building a fresh StrokeIcon
 * through the shared glyph() helper. The functions are inline so that several sources can include
 * the header without duplicate definitions.
 */
#pragma once

// The settings surfaces' glyphs, drawn on the 24 grid.

#include "ui/widgets/icon_helper.h"

#include <initializer_list>

namespace zarvo::settings_glyphs {

// Keeps the paths in the order given. Names and paths are read as Latin-1, so they should stay
// plain ASCII.
inline StrokeIcon glyph(const char* name, std::initializer_list<const char*> paths)
{
    StrokeIcon icon;
    icon.name = QString::fromLatin1(name);
    for (const char* path : paths) {
        icon.pathData << QString::fromLatin1(path);
    }
    return icon;
}

inline StrokeIcon translateGlyph() { return glyph("translate", {"M4 5h9", "M8.5 3v2", "M6 5c1 4 4 7 7 8", "M11 5c-1 4-4 7-7 8", "M13 21l4-9 4 9", "M14.5 18h5"}); }
// A circle needs two half arcs, because an SVG arc that ends where it starts draws nothing. Here
// they run from (12,8) to (12,16) and back, giving radius 4 around (12,12).
inline StrokeIcon brightnessGlyph() { return glyph("brightness", {"M12 8a4 4 0 1 0 0 8a4 4 0 1 0 0-8z", "M12 2v2", "M12 20v2", "M2 12h2", "M20 12h2", "M4.9 4.9l1.4 1.4", "M17.7 17.7l1.4 1.4", "M4.9 19.1l1.4-1.4", "M17.7 6.3l1.4-1.4"}); }
inline StrokeIcon personGlyph() { return glyph("person-circle", {"M12 3a9 9 0 1 0 0 18a9 9 0 1 0 0-18z", "M12 7a3 3 0 1 0 0 6a3 3 0 1 0 0-6z", "M6.5 18c1.5-2 3.3-3 5.5-3s4 1 5.5 3"}); }
inline StrokeIcon swapGlyph() { return glyph("people-swap", {"M8 4a3 3 0 1 0 0 6a3 3 0 1 0 0-6z", "M3 19c0-3 2.2-5 5-5s5 2 5 5", "M15 7h6l-2-2", "M21 12h-6l2 2"}); }
inline StrokeIcon devicesGlyph() { return glyph("devices", {"M3 5h13v10H3z", "M7 19h5", "M9.5 15v4", "M17 9h4v11h-4z"}); }
inline StrokeIcon pencilGlyph() { return glyph("pencil", {"M4 20h4L19 9l-4-4L4 16z", "M13.5 6.5l4 4"}); }
inline StrokeIcon pinGlyph() { return glyph("pin", {"M12 21s-6-5.5-6-11a6 6 0 1 1 12 0c0 5.5-6 11-6 11z", "M12 8a2 2 0 1 0 0 4a2 2 0 1 0 0-4z"}); }
inline StrokeIcon brokenLinkGlyph() { return glyph("link-broken", {"M9 7l1-1a4 4 0 0 1 6 6l-1 1", "M15 17l-1 1a4 4 0 0 1-6-6l1-1", "M4 4l3 3", "M17 17l3 3"}); }
inline StrokeIcon shieldGlyph() { return glyph("shield", {"M12 3l7 3v5c0 5-3 8.5-7 10c-4-1.5-7-5-7-10V6z", "M9 12l2 2 4-4"}); }
// The body's two strokes meet at (5,8) and stop at x 7 and 17, the edges of the sheet below.
inline StrokeIcon printerGlyph() { return glyph("printer", {"M7 8V3h10v5", "M5 8h14a2 2 0 0 1 2 2v6h-4", "M7 16H3v-6a2 2 0 0 1 2-2", "M7 13h10v8H7z"}); }
inline StrokeIcon updateGlyph() { return glyph("update", {"M12 3a9 9 0 1 0 0 18a9 9 0 1 0 0-18z", "M12 16V8", "M8.5 11.5L12 8l3.5 3.5"}); }
// The frame is open on the right, so the arrow from x 10 to 21 leaves without crossing a line.
inline StrokeIcon doorGlyph() { return glyph("log-out", {"M14 4H6v16h8", "M10 12h11", "M18 9l3 3-3 3"}); }
inline StrokeIcon tenantCardGlyph() { return glyph("tenant-card", {"M3 6h18v12H3z", "M6 10h4v4H6z", "M13 10h5", "M13 14h3"}); }
inline StrokeIcon monitorGlyph() { return glyph("monitor", {"M3 4h18v12H3z", "M8 20h8", "M12 16v4"}); }

} // namespace zarvo::settings_glyphs
