#pragma once

#include <QColor>

class QPainter;
class QRectF;

namespace zarvo {

// The small line icons of the attendance views (the day sheet's, the
// history card's), drawn on a 16 grid.
enum class AttendanceGlyph { clock, calendar, star, pause };

// Draws `glyph` in `colour`, scaled to fill `box`.
void paintAttendanceGlyph(QPainter& painter, const QRectF& box, AttendanceGlyph glyph, const QColor& colour);

} // namespace zarvo
