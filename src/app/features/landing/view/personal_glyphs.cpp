/*
 * Builds named outline icons from points placed by hand on the icon grid. Point lists become
 * painter paths, each path is wrapped as a stroke, and the strokes are gathered under a name. The
 * marked parcels share one outline with a gap, and each adds its own badge there.
 */
#include "features/landing/view/personal_glyphs.h"

#include <QPainterPath>

namespace zarvo::PersonalGlyphs {

namespace {

StrokePath pathOf(const QPainterPath& path)
{
    StrokePath out;
    out.path = path;
    return out;
}

// The first point only moves the pen and the later ones draw, so a single point gives no segment.
// `closed` joins the last point back to the first.
StrokePath line(std::initializer_list<QPointF> points, bool closed = false)
{
    QPainterPath p;
    bool first = true;
    for (const QPointF& point : points) {
        first ? p.moveTo(point) : p.lineTo(point);
        first = false;
    }
    if (closed) {
        p.closeSubpath();
    }
    return pathOf(p);
}

StrokePath circle(QPointF centre, double radius)
{
    QPainterPath p;
    p.addEllipse(centre, radius, radius);
    return pathOf(p);
}

StrokeIcon glyph(const char* name, QList<StrokePath> paths) { return StrokeIcon{QString::fromLatin1(name), std::move(paths), {}}; }

// The parcel; `marked` leaves its lower right corner open for a badge.
QList<StrokePath> parcel(bool marked)
{
    if (!marked) {
        return {line({{12, 3}, {20.5, 7.5}, {20.5, 16.5}, {12, 21}, {3.5, 16.5}, {3.5, 7.5}}, true),
                line({{3.5, 7.5}, {12, 12}, {20.5, 7.5}}), line({{12, 12}, {12, 21}}), line({{7.75, 5.25}, {16.25, 9.75}})};
    }
    // The outline runs from (20.5, 11) round to (13, 20.5) and is not closed, so the corner at
    // (20.5, 16.5) stays blank.
    return {line({{20.5, 11}, {20.5, 7.5}, {12, 3}, {3.5, 7.5}, {3.5, 16.5}, {12, 21}, {13, 20.5}}),
            line({{3.5, 7.5}, {12, 12}, {20.5, 7.5}}), line({{12, 12}, {12, 21}}), line({{7.75, 5.25}, {16.25, 9.75}})};
}

} // namespace

StrokeIcon package() { return glyph("package", parcel(false)); }

StrokeIcon packageClock()
{
    QList<StrokePath> paths = parcel(true);
    // The clock face spans 14 to 22 across and 13.5 to 21.5 down, and its hands are one line bent
    // at the centre.
    paths << circle({18, 17.5}, 4) << line({{18, 15.5}, {18, 17.5}, {19.3, 18.5}});
    return glyph("package-clock", paths);
}

StrokeIcon packageCheck()
{
    QList<StrokePath> paths = parcel(true);
    paths << line({{15, 17.5}, {17, 19.5}, {21, 15}});
    return glyph("package-check", paths);
}

StrokeIcon packageCross()
{
    QList<StrokePath> paths = parcel(true);
    paths << line({{15.5, 15}, {20.5, 20}}) << line({{20.5, 15}, {15.5, 20}});
    return glyph("package-cross", paths);
}

StrokeIcon calendar()
{
    QPainterPath frame;
    // The frame's right and bottom edges both fall on 20.5, so the rule at 10 runs from side to
    // side and the two pins, from 3 to 7, cross the top edge at 5.
    frame.addRoundedRect(QRectF(3.5, 5, 17, 15.5), 2, 2);
    return glyph("calendar", {pathOf(frame), line({{3.5, 10}, {20.5, 10}}), line({{8, 3}, {8, 7}}), line({{16, 3}, {16, 7}})});
}

} // namespace zarvo::PersonalGlyphs
