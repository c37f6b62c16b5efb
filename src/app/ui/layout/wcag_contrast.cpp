/*
 * Measures how well two colours contrast and shifts an ink until it reads on its ground. The ratio
 * rests on relative luminance, which ignores alpha, so the ink adjustment flattens translucent
 * colours before measuring them. No state is kept between calls.
 */
#include "ui/layout/wcag_contrast.h"

#include <algorithm>
#include <cmath>

namespace zarvo {

namespace {
double linear(double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
} // namespace

double WcagContrast::relativeLuminance(const QColor& color)
{
    return 0.2126 * linear(color.red() / 255.0) + 0.7152 * linear(color.green() / 255.0)
        + 0.0722 * linear(color.blue() / 255.0);
}

double WcagContrast::ratio(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    // The 0.05 terms keep black from dividing by zero: white on black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor WcagContrast::blended(const QColor& over, const QColor& under)
{
    const double a = over.alphaF();
    return QColor::fromRgbF(float(over.redF() * a + under.redF() * (1 - a)), float(over.greenF() * a + under.greenF() * (1 - a)),
                            float(over.blueF() * a + under.blueF() * (1 - a)));
}

QColor WcagContrast::readableOn(const QColor& ink, const QColor& ground, double minimum)
{
    const QColor base = ground.alpha() == 255 ? ground : blended(ground, Qt::white);
    QColor out = blended(ink, base);
    if (ratio(out, base) >= minimum) {
        return out;
    }
    // Towards black on a light ground, towards white on a dark one; mixing
    // with either end keeps the hue.
    const QColor end = relativeLuminance(base) > 0.18 ? QColor(Qt::black) : QColor(Qt::white);
    const QColor start = out;
    // Each step mixes from the starting ink, so mixes do not compound; step 20 is pure black or
    // white, returned even if it misses the minimum.
    for (int step = 1; step <= 20 && ratio(out, base) < minimum; ++step) {
        QColor toward = end;
        toward.setAlphaF(float(step / 20.0));
        out = blended(toward, start);
    }
    return out;
}

} // namespace zarvo
