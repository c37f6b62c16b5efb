/*
 * Builds outline icons from hand-placed coordinates, with x growing to the right and y downwards.
 * The helpers at the top turn points, boxes and circles into stroke paths, and glyph() joins a
 * list of them with a name into a finished icon. Curved shapes are drawn on a QPainterPath first
 * and wrapped by pathOf(). Nothing is cached, so a call builds a new icon that its caller may
 * alter.
 */
#include "features/orders_delivery/view/delivery_glyphs.h"

#include <QPainterPath>
#include <cmath>

namespace zarvo::DeliveryGlyphs {

namespace {

StrokePath pathOf(const QPainterPath& path)
{
    StrokePath out;
    out.path = path;
    return out;
}

// Joins the points in order with straight segments. With closed set, the path returns to its first
// point by itself, so the list need not repeat it; an empty list gives an empty path.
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

StrokePath rect(QRectF box, double radius)
{
    QPainterPath p;
    p.addRoundedRect(box, radius, radius);
    return pathOf(p);
}

// Takes the centre, not a corner: centre (12, 12) with radius 8.5 spans 3.5 to 20.5 on both axes.
StrokePath circle(QPointF centre, double radius, bool filled = false)
{
    QPainterPath p;
    p.addEllipse(centre, radius, radius);
    StrokePath s = pathOf(p);
    s.filled = filled;
    return s;
}

StrokePath arc(QRectF box, double start, double span)
{
    QPainterPath p;
    // Moves the pen to the arc's first point. Without this, arcTo() would draw a line from the
    // origin to it. Angles are in degrees, counter-clockwise from three o'clock, so a negative
    // span runs clockwise.
    p.arcMoveTo(box, start);
    p.arcTo(box, start, span);
    return pathOf(p);
}

StrokeIcon glyph(const char* name, QList<StrokePath> paths) { return StrokeIcon{QString::fromLatin1(name), std::move(paths), {}}; }

// The carton shared by the three package icons: a closed six-sided outline, the two front edges of
// the lid and the upright edge between the front faces. It returns a new list, so appending a
// stroke to one icon leaves the others alone.
QList<StrokePath> box()
{
    return {line({{12, 3}, {20.5, 7.5}, {20.5, 16.5}, {12, 21}, {3.5, 16.5}, {3.5, 7.5}}, true),
            line({{3.5, 7.5}, {12, 12}, {20.5, 7.5}}), line({{12, 12}, {12, 21}})};
}

} // namespace

StrokeIcon truck()
{
    // The cab is left open because it starts and ends on x = 14, the body's right side, which
    // closes it to the eye.
    return glyph("truck", {line({{2.5, 6}, {14, 6}, {14, 17}, {2.5, 17}}, true),
                           line({{14, 9.5}, {18.5, 9.5}, {21.5, 13}, {21.5, 17}, {14, 17}}), circle({7, 17.5}, 2),
                           circle({17.5, 17.5}, 2)});
}

StrokeIcon mapPin()
{
    QPainterPath p;
    // Starts at the tip, climbs the left side, crosses the top and comes down the right. The
    // halves mirror each other about x = 12 (5 and 19, 8.1 and 15.9), so a change on one side
    // needs its twin.
    p.moveTo(12, 21.5);
    p.cubicTo(12, 21.5, 5, 14.5, 5, 9.5);
    p.cubicTo(5, 5.6, 8.1, 2.5, 12, 2.5);
    p.cubicTo(15.9, 2.5, 19, 5.6, 19, 9.5);
    p.cubicTo(19, 14.5, 12, 21.5, 12, 21.5);
    p.closeSubpath();
    return glyph("map-pin", {pathOf(p), circle({12, 9.5}, 2.5)});
}

StrokeIcon package() { return glyph("package", box()); }

StrokeIcon packageDown()
{
    QList<StrokePath> paths = box();
    paths << line({{8, 4.2}, {16.2, 8.6}});
    return glyph("package-down", paths);
}

StrokeIcon packageCheck()
{
    QList<StrokePath> paths = box();
    paths << line({{14.5, 17}, {16.5, 19}, {21, 14.5}});
    return glyph("package-check", paths);
}

StrokeIcon packing()
{
    return glyph("packing", {line({{3.5, 10}, {20.5, 10}, {19, 20.5}, {5, 20.5}}, true), line({{3.5, 10}, {7, 4}, {17, 4}, {20.5, 10}}),
                             line({{10, 13.5}, {14, 13.5}})});
}

StrokeIcon banknote()
{
    return glyph("banknote", {rect({2.5, 6, 19, 12}, 2), circle({12, 12}, 2.5), line({{6, 9}, {6, 9.01}}), line({{18, 15}, {18, 15.01}})});
}

StrokeIcon calendar()
{
    return glyph("calendar", {rect({3.5, 5, 17, 15.5}, 2), line({{3.5, 10}, {20.5, 10}}), line({{8, 3}, {8, 7}}), line({{16, 3}, {16, 7}})});
}

StrokeIcon clock() { return glyph("clock", {circle({12, 12}, 8.5), line({{12, 7.5}, {12, 12}, {15, 14}})}); }

StrokeIcon wallet()
{
    return glyph("wallet", {rect({3, 6.5, 18, 13}, 2.5), line({{5.5, 6.5}, {16, 3.5}, {17, 6.5}}), rect({14.5, 11, 6.5, 4}, 1.5)});
}

StrokeIcon phone()
{
    QPainterPath p;
    p.moveTo(5, 4);
    p.lineTo(9, 4);
    p.lineTo(10.5, 8.5);
    p.lineTo(8.2, 10);
    p.cubicTo(9.2, 12.2, 11.8, 14.8, 14, 15.8);
    p.lineTo(15.5, 13.5);
    p.lineTo(20, 15);
    p.lineTo(20, 19);
    p.cubicTo(20, 20, 19, 20.5, 18, 20.5);
    p.cubicTo(10.4, 20, 4, 13.6, 3.5, 6);
    p.cubicTo(3.5, 5, 4, 4, 5, 4);
    p.closeSubpath();
    return glyph("phone", {pathOf(p)});
}

StrokeIcon chat()
{
    QPainterPath p;
    // Starts at the tip of the speech tail; closeSubpath() draws the tail's lower edge from (8.3,
    // 17.8) back to it.
    p.moveTo(4, 18.5);
    p.lineTo(5.2, 15);
    p.cubicTo(4.4, 13.8, 4, 12.5, 4, 11.2);
    p.cubicTo(4, 7, 7.6, 3.8, 12, 3.8);
    p.cubicTo(16.4, 3.8, 20, 7, 20, 11.2);
    p.cubicTo(20, 15.3, 16.4, 18.6, 12, 18.6);
    p.cubicTo(10.7, 18.6, 9.4, 18.3, 8.3, 17.8);
    p.closeSubpath();
    return glyph("chat", {pathOf(p)});
}

StrokeIcon shopFront()
{
    return glyph("shop-front", {line({{4, 9}, {5.5, 4}, {18.5, 4}, {20, 9}, {4, 9}}, true), line({{5, 9}, {5, 20}, {19, 20}, {19, 9}}),
                                line({{10, 20}, {10, 14}, {14, 14}, {14, 20}})});
}

StrokeIcon card()
{
    return glyph("card", {rect({2.5, 5, 19, 14}, 2), line({{2.5, 10}, {21.5, 10}}), line({{6, 15}, {10, 15}})});
}

StrokeIcon hourglass()
{
    // Both bulbs meet at (12, 12), so the waist has to move in both lists together.
    return glyph("hourglass", {line({{6, 3.5}, {18, 3.5}}), line({{6, 20.5}, {18, 20.5}}),
                               line({{7, 3.5}, {7, 7}, {12, 12}, {17, 7}, {17, 3.5}}), line({{7, 20.5}, {7, 17}, {12, 12}, {17, 17}, {17, 20.5}})});
}

StrokeIcon receipt()
{
    return glyph("receipt", {line({{5, 3}, {19, 3}, {19, 21}, {16.5, 19.5}, {14, 21}, {12, 19.5}, {10, 21}, {7.5, 19.5}, {5, 21}}, true),
                             line({{8.5, 8}, {15.5, 8}}), line({{8.5, 12}, {15.5, 12}}), line({{8.5, 16}, {12.5, 16}})});
}

StrokeIcon shopPin()
{
    // The front wall stops at x = 11 and the right wall at y = 11 to leave room for the pin. The
    // arc's box has its centre at (17.5, 16) and radius 3.5: from 180 degrees, a span of -180
    // passes over the top from (14, 16) to (21, 16), where the last line's two ends meet it.
    return glyph("shop-pin", {line({{3, 9}, {4.5, 4}, {17.5, 4}, {19, 9}, {3, 9}}, true), line({{4, 9}, {4, 20}, {11, 20}}),
                              line({{18, 9}, {18, 11}}), circle({17.5, 16}, 1.2), arc({14, 12.5, 7, 7}, 180, -180),
                              line({{14, 16}, {17.5, 21}, {21, 16}})});
}

StrokeIcon transfer()
{
    return glyph("transfer", {line({{4, 8}, {20, 8}}), line({{16, 4}, {20, 8}, {16, 12}}), line({{20, 16}, {4, 16}}),
                              line({{8, 12}, {4, 16}, {8, 20}})});
}

StrokeIcon camera()
{
    return glyph("camera", {line({{3, 8}, {7.5, 8}, {9, 5}, {15, 5}, {16.5, 8}, {21, 8}, {21, 19}, {3, 19}}, true), circle({12, 13}, 3.5)});
}

StrokeIcon keyboard()
{
    return glyph("keyboard", {rect({2.5, 6, 19, 12}, 2), line({{6, 10}, {6, 10.01}}), line({{10, 10}, {10, 10.01}}),
                              line({{14, 10}, {14, 10.01}}), line({{18, 10}, {18, 10.01}}), line({{8, 14}, {16, 14}})});
}

StrokeIcon qrCode()
{
    return glyph("qr-code", {rect({3.5, 3.5, 6.5, 6.5}, 1), rect({14, 3.5, 6.5, 6.5}, 1), rect({3.5, 14, 6.5, 6.5}, 1),
                             line({{14, 14}, {17, 14}, {17, 17}}), line({{20.5, 14}, {20.5, 14.01}}), line({{14, 20.5}, {20.5, 20.5}, {20.5, 17.5}})});
}

StrokeIcon seal()
{
    QPainterPath p;
    // Sixteen points, 22.5 degrees apart, alternate between radius 9 and 7.4, which gives eight
    // teeth. Point 0 is (21, 12) and point 4 is (12, 21), at the bottom because y grows downwards.
    for (int i = 0; i < 16; ++i) {
        const double angle = i * M_PI / 8;
        const double radius = i % 2 == 0 ? 9 : 7.4;
        const QPointF point(12 + radius * std::cos(angle), 12 + radius * std::sin(angle));
        i == 0 ? p.moveTo(point) : p.lineTo(point);
    }
    p.closeSubpath();
    return glyph("seal", {pathOf(p)});
}

StrokeIcon badgeCheck()
{
    StrokeIcon out = seal();
    // The copy still carries the seal's name, so it is renamed before the tick is added.
    out.name = QStringLiteral("badge-check");
    out.paths << line({{8.5, 12}, {11, 14.5}, {15.5, 9.5}});
    return out;
}

StrokeIcon alertCircle()
{
    return glyph("alert-circle", {circle({12, 12}, 8.5), line({{12, 7.5}, {12, 12.5}}), line({{12, 16}, {12, 16.01}})});
}

StrokeIcon arrowEnd() { return glyph("arrow-end", {line({{4, 12}, {20, 12}}), line({{14, 6}, {20, 12}, {14, 18}})}); }

StrokeIcon cart()
{
    return glyph("cart", {line({{2.5, 4}, {5, 4}, {7.5, 15.5}, {18.5, 15.5}, {20.5, 7.5}, {6, 7.5}}), circle({9, 19.5}, 1.3),
                          circle({17, 19.5}, 1.3)});
}

} // namespace zarvo::DeliveryGlyphs
