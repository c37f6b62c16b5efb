/*
 * Paints a vertical wash and an orbit pattern behind an optional overlay child. The colours are
 * derived from the colour scheme at each paint, so a scope change needs only a repaint.
 * groundColorOf and the top of the wash must use the same factor, 0.66, for bars to blend in.
 */
#include "features/landing/view/landing_glassy_background.h"

#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_decorations.h"

#include <QBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>

namespace zarvo {

LandingGlassyBackground::LandingGlassyBackground(QWidget* overlay, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("landingGlassyBackground"));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    if (overlay) {
        box->addWidget(overlay);
    }
    watchScopes(this, [this](int) { update(); });
}

QColor LandingGlassyBackground::baseColorOf(const QWidget* context)
{
    const ColorScheme scheme = colorScheme(context);
    return scheme.isDark() ? scheme.surface : scheme.primary;
}

QColor LandingGlassyBackground::shade(const QColor& color, double factor)
{
    const QColor hsl = color.toHsl();
    const double lightness = std::clamp(hsl.lightnessF() * factor, 0.0, 1.0);
    // Grey has no hue and reports -1, which fromHslF accepts, so neutral surfaces stay neutral. A
    // lightness of 0.5 with factor 0.66 becomes 0.33; alpha is kept.
    return QColor::fromHslF(hsl.hslHueF(), hsl.hslSaturationF(), float(lightness), hsl.alphaF()).toRgb();
}

QColor LandingGlassyBackground::groundColorOf(const QWidget* context) { return shade(baseColorOf(context), 0.66); }

void LandingGlassyBackground::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor base = baseColorOf(this);
    QLinearGradient wash(0, 0, 0, height());
    wash.setColorAt(0, shade(base, 0.66));
    // 0.83 is midway between 0.66 and 1, so lightness falls off evenly down the height.
    wash.setColorAt(0.5, shade(base, 0.83));
    wash.setColorAt(1, base);
    p.fillRect(rect(), wash);
    p.setClipRect(rect());
    paintOrbitPattern(p, QSizeF(size()), Qt::white, 0.07, true);
}

} // namespace zarvo
