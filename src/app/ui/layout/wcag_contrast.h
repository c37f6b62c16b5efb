#pragma once

#include <QColor>

namespace zarvo {

// Contrast by the WCAG 2.0 formulas.
struct WcagContrast {
    // 0 (black) to 1 (white).
    [[nodiscard]] static double relativeLuminance(const QColor& color);
    // 1 (same colour) to 21 (black on white), in either order.
    [[nodiscard]] static double ratio(const QColor& a, const QColor& b);
};

} // namespace zarvo
