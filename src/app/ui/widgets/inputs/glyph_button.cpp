/*
 * Draws a single stroke glyph as a tool button, with a round tint under it while hovered or
 * focused. The paint handler replaces the base class's drawing entirely; the enter and leave
 * handlers only keep the hover flag it reads.
 */
#include "ui/widgets/inputs/glyph_button.h"

#include "ui/extensions/context_extension.h"

#include <QPainter>

namespace zarvo {

GlyphButton::GlyphButton(StrokeIcon glyph, double glyphSize, const QString& tooltip, QWidget* parent)
    : QToolButton(parent), m_glyph(std::move(glyph)), m_size(glyphSize)
{
    setToolTip(tooltip);
    setAccessibleName(tooltip);
    setCursor(Qt::PointingHandCursor);
    setAutoRaise(true);
}

void GlyphButton::setGlyph(StrokeIcon glyph)
{
    m_glyph = std::move(glyph);
    update();
}

QSize GlyphButton::sizeHint() const
{
    // Room for the tint around the glyph: 18 gives a 26 square, and a fraction is cut off first.
    const int side = int(m_size) + 8;
    return {side, side};
}

void GlyphButton::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QToolButton::enterEvent(event);
}

void GlyphButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QToolButton::leaveEvent(event);
}

void GlyphButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = colorScheme(this);
    if (m_hovered || hasFocus()) {
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(scheme.onSurface, 0.08));
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
    QColor color = m_color ? m_color(this) : scheme.onSurfaceVariantOr();
    // Disabled wins over a colour function set by the owner.
    if (!isEnabled()) {
        color = withAlpha(scheme.onSurface, 0.38);
    }
    const QRectF box(QPointF(0, 0), QSizeF(m_size, m_size));
    // Centred in floating point: an integer QRect 26 wide has its centre at 12, not 13, and the
    // glyph would sit off the middle.
    paintStrokeIcon(p, m_glyph, box.translated(QRectF(rect()).center() - box.center()), color);
}

} // namespace zarvo
