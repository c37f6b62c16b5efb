#pragma once

// The stroke glyphs of the scanner surfaces, drawn from path lists in the
// kit's 24 × 24 outline format. A small stand-in for the kit's icon renderer,
// with the same inputs (glyph, size, colour, stroke width), until it lands.

#include <QColor>
#include <QRectF>
#include <QStringList>

class QPainter;

namespace zarvo {

// A glyph as its path data in a 24 × 24 box.
struct StrokeIcon {
    QStringList paths;
    bool operator==(const StrokeIcon&) const = default;
};

struct ScannerGlyphs {
    static const StrokeIcon& camera();
    static const StrokeIcon& cameraOff();
    static const StrokeIcon& scanCode();
    static const StrokeIcon& qrCode();
    static const StrokeIcon& play();
    static const StrokeIcon& stop();
    static const StrokeIcon& arrowBack(); // points left; mirrored by the caller's direction
    static const StrokeIcon& check();
    static const StrokeIcon& warning();
    static const StrokeIcon& plug();
    static const StrokeIcon& vibrate();
    static const StrokeIcon& sound();
    static const StrokeIcon& continuous();
    static const StrokeIcon& close();
    static const StrokeIcon& flash();
};

// Draws `icon` filling `box` (square), stroked in `color`. `mirror` flips it
// horizontally (a back arrow in right-to-left text).
void paintStrokeIcon(QPainter& painter, const StrokeIcon& icon, const QRectF& box, const QColor& color,
                     double strokeWidth = 1.5, bool mirror = false);

} // namespace zarvo
