/*
 * Draws each icon with plain painter calls in a 16 by 16 coordinate space that is mapped onto the
 * target box, between a save and a restore that leave the caller's painter as it was.
 */
#include "features/attendance/view/attendance_glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace zarvo {

void paintAttendanceGlyph(QPainter& p, const QRectF& box, AttendanceGlyph glyph, const QColor& colour)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(box.topLeft());
    // The pen is scaled too: in a 32 by 32 box the 1.4 line becomes 2.8 wide. A box that is not
    // square stretches the icon.
    p.scale(box.width() / 16.0, box.height() / 16.0);
    p.setPen(QPen(colour, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (glyph) {
    case AttendanceGlyph::clock:
        p.drawEllipse(QRectF(2, 2, 12, 12));
        p.drawLine(QPointF(8, 8), QPointF(8, 4.5));
        p.drawLine(QPointF(8, 8), QPointF(10.5, 9.5));
        break;
    case AttendanceGlyph::calendar:
        p.drawRoundedRect(QRectF(2, 3, 12, 11), 2, 2);
        p.drawLine(QPointF(2, 6.5), QPointF(14, 6.5));
        p.drawLine(QPointF(5.5, 1.5), QPointF(5.5, 4));
        p.drawLine(QPointF(10.5, 1.5), QPointF(10.5, 4));
        break;
    case AttendanceGlyph::star: {
        QPainterPath star;
        // Ten points 36 degrees apart alternate between radius 6.5 and 2.8, starting straight up
        // at (8, 2).
        for (int i = 0; i < 10; ++i) {
            const double r = i % 2 ? 2.8 : 6.5;
            const double a = -M_PI / 2 + i * M_PI / 5;
            const QPointF point(8 + r * std::cos(a), 8.5 + r * std::sin(a));
            i ? star.lineTo(point) : star.moveTo(point);
        }
        star.closeSubpath();
        p.setBrush(colour);
        p.drawPath(star);
        break;
    }
    case AttendanceGlyph::pause:
        p.drawEllipse(QRectF(2, 2, 12, 12));
        p.drawLine(QPointF(6.5, 5.5), QPointF(6.5, 10.5));
        p.drawLine(QPointF(9.5, 5.5), QPointF(9.5, 10.5));
        break;
    }
    p.restore();
}

} // namespace zarvo
