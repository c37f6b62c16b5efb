/*
 * Does the colour arithmetic of the themes, with channels rounded to the nearest integer and kept
 * within 0 to 255.
 */
#include "ui/layout/color_scheme.h"

#include <algorithm>
#include <cmath>

namespace zarvo {

QColor withAlpha(const QColor& color, double alpha)
{
    QColor out = color;
    out.setAlpha(std::clamp(int(std::lround(alpha * 255.0)), 0, 255));
    return out;
}

QColor alphaBlend(const QColor& top, const QColor& bottom)
{
    // The alpha of bottom is ignored and the result is opaque: black with alpha 51 over white
    // gives 204 in each channel.
    const double a = top.alpha() / 255.0;
    auto channel = [a](int t, int b) { return std::clamp(int(std::lround(t * a + b * (1.0 - a))), 0, 255); };
    return QColor(channel(top.red(), bottom.red()), channel(top.green(), bottom.green()),
                  channel(top.blue(), bottom.blue()), 255);
}

QColor lerpColor(const QColor& a, const QColor& b, double t)
{
    if (!a.isValid() && !b.isValid()) {
        return {};
    }
    // An absent end reads as the present one fully transparent.
    const QColor from = a.isValid() ? a : withAlpha(b, 0);
    const QColor to = b.isValid() ? b : withAlpha(a, 0);
    // A t outside 0 to 1 extrapolates until the clamp stops it.
    auto channel = [t](int x, int y) { return std::clamp(int(std::lround(x + (y - x) * t)), 0, 255); };
    return QColor(channel(from.red(), to.red()), channel(from.green(), to.green()), channel(from.blue(), to.blue()),
                  channel(from.alpha(), to.alpha()));
}

QString argbHex(const QColor& color)
{
    // Padding keeps eight digits when the alpha is small: fully transparent blue gives 0x000000FF.
    return QStringLiteral("0x%1").arg(QString::number(color.rgba(), 16).toUpper().rightJustified(8, u'0'));
}

} // namespace zarvo
