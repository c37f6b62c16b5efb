/*
 * Draws a round button in layers: the filled disc, the press ink, the focus ring, then the glyph
 * on top.
 */
#include "ui/widgets/round_glyph_button.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace zarvo {

RoundGlyphButton::RoundGlyphButton(StrokeIcon glyph, double size, double glyphSize, QColor fill, QColor glyphColor,
                                   std::function<void()> onTap, QWidget* parent)
    : KitTapTarget(parent), m_glyph(std::move(glyph)), m_size(size), m_glyphSize(glyphSize), m_fill(fill),
      m_glyphColor(glyphColor)
{
    // A fractional size rounds up so the disc is not cut: 43.5 gives a 44-wide widget.
    setFixedSize(int(std::ceil(size)), int(std::ceil(size)));
    setOnTap(std::move(onTap));
    setOncePerTurn(true);
}

QSize RoundGlyphButton::sizeHint() const { return {int(std::ceil(m_size)), int(std::ceil(m_size))}; }

void RoundGlyphButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addEllipse(QRectF(0, 0, m_size, m_size));
    p.fillPath(shape, m_fill);
    paintInk(p, shape, m_glyphColor);
    paintFocusRing(p, shape);
    const double g = m_glyphSize;
    // Equal margins centre the glyph: size 44 with a 20 glyph leaves 12 on each side.
    paintStrokeIcon(p, m_glyph, QRectF((m_size - g) / 2, (m_size - g) / 2, g, g), m_glyphColor, 2);
}

} // namespace zarvo
