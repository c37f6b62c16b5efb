/*
 * Draws the dot as an antialiased ellipse over the whole fixed square, with no pen so that no
 * outline is added, and schedules a repaint only when setColor() brings a different colour.
 */
#include "ui/widgets/color_dot.h"

#include <QPainter>

namespace zarvo {

ColorDot::ColorDot(QColor color, int size, QWidget* parent) : QWidget(parent), m_color(std::move(color))
{
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ColorDot::setColor(const QColor& color)
{
    if (color != m_color) {
        m_color = color;
        update();
    }
}

void ColorDot::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_color);
    p.drawEllipse(QRectF(rect()));
}

} // namespace zarvo
