/*
 * Paints a glyph centred on an optional filled shape, from sizes and colours fixed at
 * construction.
 */
#include "ui/widgets/glyph_badge.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace zarvo {

// A negative radius means a circle: size 40 gives radius 20. The widget rounds a fractional size
// up, so 20.5 takes 21 pixels while the shape still paints 20.5 wide.
GlyphBadge::GlyphBadge(StrokeIcon glyph, double size, double glyphSize, QColor foreground, QColor background,
                       double radius, QWidget* parent)
    : QWidget(parent), m_glyph(std::move(glyph)), m_size(size), m_glyphSize(glyphSize), m_foreground(foreground),
      m_background(background), m_radius(radius < 0 ? size / 2 : radius)
{
    setFixedSize(int(std::ceil(size)), int(std::ceil(size)));
}

QSize GlyphBadge::sizeHint() const { return {int(std::ceil(m_size)), int(std::ceil(m_size))}; }

void GlyphBadge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, m_size, m_size);
    if (m_background.isValid() && m_background.alpha() > 0) {
        QPainterPath shape;
        shape.addRoundedRect(box, m_radius, m_radius);
        p.fillPath(shape, m_background);
    }
    // Equal margins centre the glyph: size 40 with glyph 24 leaves 8 on each side.
    const double g = m_glyphSize;
    paintStrokeIcon(p, m_glyph, QRectF((m_size - g) / 2, (m_size - g) / 2, g, g), m_foreground, 1.8);
}

} // namespace zarvo
