#pragma once

#include <QColor>

namespace zarvo {

// Contrast by the WCAG 2.0 formulas.
struct WcagContrast {
    // 0 (black) to 1 (white).
    [[nodiscard]] static double relativeLuminance(const QColor& color);
    // 1 (same colour) to 21 (black on white), in either order.
    [[nodiscard]] static double ratio(const QColor& a, const QColor& b);
    // `ink` laid over `ground` (its alpha blended in), made darker on a
    // light ground or lighter on a dark one, in its own hue, until it reads
    // at `minimum`:1; unchanged when it already does. Opaque.
    [[nodiscard]] static QColor readableOn(const QColor& ink, const QColor& ground, double minimum = 4.5);
    // `over` with its alpha laid on the opaque `under`.
    [[nodiscard]] static QColor blended(const QColor& over, const QColor& under);
};

} // namespace zarvo
