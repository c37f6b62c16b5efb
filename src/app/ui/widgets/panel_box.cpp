/*
 * Paints a rounded panel, either into a caller's painter or as a PanelBox widget that asks its
 * colour functions anew at each paint.
 */
#include "ui/widgets/panel_box.h"

#include <QPainter>
#include <QPainterPath>

namespace zarvo {

void paintPanel(QPainter& painter, const QRectF& box, double radius, const QColor& fill, const QColor& border)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    // The half-pixel inset keeps the 1-wide border inside the box: a 100-wide box strokes along
    // 0.5 and 99.5, covering 0 to 100.
    shape.addRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.fillPath(shape, fill);
    if (border.isValid()) {
        painter.setPen(QPen(border, 1));
        painter.drawPath(shape);
    }
    painter.restore();
}

PanelBox::PanelBox(double radius, ColorOf fill, ColorOf border, QWidget* parent)
    : QWidget(parent), m_radius(radius), m_fill(std::move(fill)), m_border(std::move(border))
{
}

void PanelBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintPanel(p, QRectF(rect()), m_radius, m_fill ? m_fill(this) : QColor(), m_border ? m_border(this) : QColor());
}

} // namespace zarvo
