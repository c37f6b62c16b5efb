/*
 * Builds and paints the small tappable controls of footers and paginators. The chip and the square
 * button leave taps to KitTapTarget and pass a handler on only when one was given. A chip derives
 * its font, size and colours from its look and selected state, while the square button blends its
 * colours by the hover level. Theme colours are read again at each paint, so neither class stores
 * them.
 */
#include "ui/widgets/footer/footer_controls.h"
#include "ui/layout/color_scheme.h"

#include "ui/extensions/context_extension.h"
#include "ui/widgets/kit_label.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace zarvo {

QString plainToolTip(const QString& text)
{
    // Qt guesses whether a tooltip is rich text. The qt tag settles that guess, so the escaped
    // characters are decoded again and R&D shows as typed. Wrapping an empty text would make a
    // non-empty tooltip, so it stays empty.
    if (text.isEmpty()) {
        return {};
    }
    return QStringLiteral("<qt>") + text.toHtmlEscaped() + QStringLiteral("</qt>");
}

KitGlyphButton* makeToolbarIconButton(const StrokeIcon& glyph, const QString& tooltip, std::function<void()> onTap,
                                      KitGlyphButton::ColorOf color, QWidget* parent, double glyphSize, double box)
{
    auto* button = new KitGlyphButton(glyph, glyphSize, box, std::move(color), parent);
    button->setToolTip(plainToolTip(tooltip));
    // The accessible name takes the raw text: it is not rendered as markup, and escapes would be
    // read out as they stand.
    button->setAccessibleName(tooltip);
    // Tests onTap before it is moved from, because a moved-from std::function has no specified
    // content.
    button->setEnabled(bool(onTap));
    if (onTap) {
        button->setOnTap(std::move(onTap));
    }
    return button;
}

PageNumberChip::PageNumberChip(Args args, std::function<void()> onTap, QWidget* parent)
    : KitTapTarget(parent), m_args(args)
{
    setAccessibleName(westernNumber(m_args.page));
    if (onTap) {
        setOnTap(std::move(onTap));
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Hides QWidget::font() inside this class, so sizeHint() and paintEvent() use the same font and
// the box fits the drawn number. Selection raises the weight to 700, which can change the width.
QFont PageNumberChip::font() const
{
    TextStyle style = m_args.look == Look::pagination ? textTheme(this).labelSmall() : textTheme(this).bodySmall();
    int weight = 500;
    if (m_args.selected) {
        weight = 700;
    } else if (m_args.look == Look::pagination) {
        weight = 400;
    }
    style = style.withWeight(weight);
    if (m_args.look == Look::tablePager) {
        style = style.tabular();
    }
    return style.font();
}

QSize PageNumberChip::sizeHint() const
{
    const QFontMetricsF metrics(font());
    const double text = metrics.horizontalAdvance(westernNumber(m_args.page));
    switch (m_args.look) {
    case Look::cursorFooter:
        return {int(std::ceil(std::max(25.0, text + 16))), int(std::ceil(std::max(25.0, metrics.height() + 8)))};
    case Look::tablePager:
        // The extra 4 is the 2 on each side that paintEvent() leaves unpainted: a number 20 wide
        // gives max(32, 36) + 4 = 40, of which 36 is the chip.
        return {int(std::ceil(std::max(32.0, text + 16))) + 4, 32};
    case Look::pagination:
        break;
    }
    // A 27 box; a long page number widens it rather than being cut.
    return {int(std::ceil(std::max(27.0, text + 10))), 27};
}

// +----------------------------+
// | 8 | number | 8 |  4 above and below; the selected chip filled with
// +----------------------------+  primary at low alpha, radius 8 (7 for the
//                                   offset pagination)
void PageNumberChip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme s = colorScheme(this);
    QRectF box(rect());
    if (m_args.look == Look::tablePager) {
        box.adjust(2, 0, -2, 0);
    }
    const double radius = m_args.look == Look::pagination ? 7 : 8;
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    QColor ink;
    if (m_args.selected) {
        const double alpha = m_args.look == Look::cursorFooter ? 0.04 : (m_args.look == Look::tablePager ? 0.12 : 0.1);
        p.fillPath(shape, withAlpha(s.primary, alpha));
        ink = s.primary;
    } else {
        switch (m_args.look) {
        case Look::cursorFooter:
            ink = theme(this)->components.quietText;
            break;
        case Look::tablePager:
            ink = s.onSurface;
            break;
        case Look::pagination:
            ink = s.onSurfaceVariantOr();
            break;
        }
        paintInk(p, shape, s.onSurface);
    }
    p.setFont(font());
    p.setPen(ink);
    p.drawText(box, Qt::AlignCenter, westernNumber(m_args.page));
    paintFocusRing(p, shape);
}

FooterButton::FooterButton(StrokeIcon glyph, bool filled, const QString& tooltip, std::function<void()> onTap,
                           QWidget* parent)
    : KitTapTarget(parent), m_glyph(std::move(glyph)), m_filled(filled)
{
    setFixedSize(32, 32);
    setCursor(Qt::PointingHandCursor);
    setToolTip(plainToolTip(tooltip));
    setAccessibleName(tooltip);
    if (onTap) {
        setOnTap(std::move(onTap));
    }
}

FooterButton::Colors FooterButton::paintedColors() const
{
    const ColorScheme s = colorScheme(this);
    const double t = hoverLevel();
    if (m_filled) {
        return {lerpColor(s.primary, withAlpha(s.primary, 0.82), t), s.onPrimary};
    }
    return {lerpColor(s.surface, s.surfaceContainerHighOr(), t), lerpColor(QColor::fromRgba(0xFF818B9A), s.primary, t)};
}

void FooterButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme s = colorScheme(this);
    QPainterPath shape;
    // Inset by half of the 0.8 outline, so the stroke, which is centred on the path, stays inside
    // the widget instead of being clipped.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.4, 0.4, -0.4, -0.4), 8, 8);
    const Colors colors = paintedColors();
    p.fillPath(shape, colors.fill);
    if (!m_filled) {
        p.setPen(QPen(withAlpha(s.outlineVariant, 0.55), 0.8));
        p.drawPath(shape);
    }
    paintStrokeIcon(p, QRectF(8, 8, 16, 16), m_glyph, colors.glyph);
    paintFocusRing(p, shape);
}

} // namespace zarvo
