/*
 * Turns a glyph name into a stroke icon, made of vector paths that are drawn as outlines.
 * orderGlyph compares the name with one literal after another; a match either hands back a ready
 * icon from AppGlyphs or BarGlyphs, or builds one here from the small shape helpers. The helpers
 * return plain painter paths, and make wraps each path as one stroke and stores the name with
 * them. The shapes share one coordinate grid with y growing downwards, and their points stay
 * between 2.5 and 22 on both axes. Nothing is cached or shared, so each call builds its icon anew.
 */
#include "features/orders_management/view/order_glyphs.h"

#include "ui/widgets/app_bar/bar_style.h"

#include <QPainterPath>
#include <initializer_list>

namespace zarvo {

namespace {

// Joins the points in the order given; the path stays open unless `closed` is set. An empty list
// gives an empty path.
QPainterPath line(std::initializer_list<QPointF> points, bool closed = false)
{
    QPainterPath path;
    bool first = true;
    for (const QPointF& point : points) {
        // The first point has to be a move: a lineTo on an empty path would start at (0, 0) and
        // draw a stray stroke from the corner of the grid.
        if (first) {
            path.moveTo(point);
            first = false;
        } else {
            path.lineTo(point);
        }
    }
    // Closing adds the edge back to the first point and joins the corner there, so callers don't
    // repeat that point at the end of the list.
    if (closed) {
        path.closeSubpath();
    }
    return path;
}

// The radius is half the width: ring({9, 11}, 2) reaches from 7 to 11 across and from 9 to 13
// down.
QPainterPath ring(QPointF centre, double radius)
{
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

// Takes the top left corner and a size, not two corners: rect(3, 5, 18, 14) ends at (21, 19).
QPainterPath rect(double x, double y, double w, double h, double radius = 2)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(x, y, w, h), radius, radius);
    return path;
}

// Each path becomes a stroke of its own, in list order, with the other fields of StrokePath left
// at their defaults.
StrokeIcon make(const QString& name, std::initializer_list<QPainterPath> paths)
{
    StrokeIcon icon;
    icon.name = name;
    for (const QPainterPath& path : paths) {
        StrokePath stroke;
        stroke.path = path;
        icon.paths.append(stroke);
    }
    return icon;
}

// The parcel, a little smaller and up-left, leaving room for a badge.
QPainterPath parcelBody()
{
    return line({{10.5, 3}, {18, 7}, {18, 11}, {10.5, 15}, {3, 11}, {3, 7}}, true);
}
// Both ends lie on the body's corners (3, 7) and (18, 7), so a change to the body's outline has to
// be made here too.
QPainterPath parcelFold() { return line({{3, 7}, {10.5, 11}, {18, 7}}); }

} // namespace

// Names match exactly, case included. A new name needs its branch above the final return, which
// takes whatever is left.
StrokeIcon orderGlyph(const QString& name)
{
    if (name == QLatin1String("parcel")) {
        return AppGlyphs::box();
    }
    if (name == QLatin1String("checkCircle")) {
        return AppGlyphs::checkCircle();
    }
    if (name == QLatin1String("parcelPlus")) {
        return make(name, {parcelBody(), parcelFold(), line({{18, 15}, {18, 21}}), line({{15, 18}, {21, 18}})});
    }
    if (name == QLatin1String("parcelTick")) {
        return make(name, {parcelBody(), parcelFold(), line({{14.5, 18}, {16.8, 20.3}, {21, 16}})});
    }
    // The clock's ring spans 14 to 21 on both axes, and its hands meet at (17.5, 17.7), just below
    // the centre.
    if (name == QLatin1String("parcelClock")) {
        return make(name, {parcelBody(), parcelFold(), ring({17.5, 17.5}, 3.5), line({{17.5, 16}, {17.5, 17.7}, {18.8, 18.6}})});
    }
    if (name == QLatin1String("parcelReturn")) {
        return make(name, {parcelBody(), parcelFold(), line({{21, 20}, {15, 20}}), line({{17, 18}, {15, 20}, {17, 22}})});
    }
    if (name == QLatin1String("idCard")) {
        return make(name, {rect(3, 5, 18, 14), ring({9, 11}, 2), line({{6, 16}, {12, 16}}), line({{14, 10}, {18, 10}}),
                           line({{14, 13}, {18, 13}})});
    }
    if (name == QLatin1String("person")) {
        return make(name, {ring({12, 8}, 3.5), line({{5, 20}, {5.5, 17}, {8, 14.5}, {16, 14.5}, {18.5, 17}, {19, 20}})});
    }
    if (name == QLatin1String("personPlus")) {
        return make(name, {ring({10, 8}, 3.5), line({{3, 20}, {3.5, 17}, {6, 14.5}, {13, 14.5}}), line({{18, 13}, {18, 19}}),
                           line({{15, 16}, {21, 16}})});
    }
    if (name == QLatin1String("pencil")) {
        return make(name, {line({{4, 20}, {5, 15.5}, {15.5, 5}, {19, 8.5}, {8.5, 19}}, true), line({{13, 7.5}, {16.5, 11}})});
    }
    if (name == QLatin1String("plus")) {
        return make(name, {line({{12, 5}, {12, 19}}), line({{5, 12}, {19, 12}})});
    }
    if (name == QLatin1String("dots")) {
        return make(name, {ring({12, 5.5}, 0.9), ring({12, 12}, 0.9), ring({12, 18.5}, 0.9)});
    }
    if (name == QLatin1String("printer")) {
        return make(name, {line({{7, 8}, {7, 3.5}, {17, 3.5}, {17, 8}}), rect(3.5, 8, 17, 8.5),
                           line({{7, 14}, {7, 20.5}, {17, 20.5}, {17, 14}}, true)});
    }
    // Two names share one drawing, but the icon keeps the name that was asked for.
    if (name == QLatin1String("document") || name == QLatin1String("receipt")) {
        return make(name, {line({{6, 3}, {14, 3}, {19, 8}, {19, 21}, {6, 21}}, true), line({{14, 3}, {14, 8}, {19, 8}}),
                           line({{9, 13}, {16, 13}}), line({{9, 16.5}, {15, 16.5}})});
    }
    if (name == QLatin1String("clock")) {
        return make(name, {ring({12, 12}, 8.5), line({{12, 7.5}, {12, 12}, {15, 14}})});
    }
    if (name == QLatin1String("phone")) {
        return make(name, {rect(7, 3, 10, 18, 2.5), line({{11, 17.5}, {13, 17.5}})});
    }
    if (name == QLatin1String("truck")) {
        return make(name, {line({{3, 6}, {14, 6}, {14, 16}, {3, 16}}, true), line({{14, 9}, {18, 9}, {21, 12.5}, {21, 16}, {14, 16}}),
                           ring({7, 17.5}, 1.8), ring({17, 17.5}, 1.8)});
    }
    // Both connectors run through (12, 12): the first comes down from the top box and turns left,
    // the second starts there and turns right. Each ends on the top edge of a lower box, at y 16.
    if (name == QLatin1String("tree")) {
        return make(name, {rect(9, 3, 6, 5, 1.5), rect(3, 16, 6, 5, 1.5), rect(15, 16, 6, 5, 1.5),
                           line({{12, 8}, {12, 12}, {6, 12}, {6, 16}}), line({{12, 12}, {18, 12}, {18, 16}})});
    }
    if (name == QLatin1String("notes")) {
        return make(name, {rect(4.5, 3.5, 15, 17), line({{8, 8.5}, {16, 8.5}}), line({{8, 12}, {16, 12}}), line({{8, 15.5}, {13, 15.5}})});
    }
    if (name == QLatin1String("qr")) {
        return make(name, {rect(3.5, 3.5, 6.5, 6.5, 1), rect(14, 3.5, 6.5, 6.5, 1), rect(3.5, 14, 6.5, 6.5, 1),
                           line({{14, 14}, {17, 14}, {17, 17}, {20.5, 17}}), line({{14, 20.5}, {20.5, 20.5}})});
    }
    // The arc is a chain of short straight segments left open at the upper right, where the arrow
    // head's corner (18, 7) sits beside its last point (17.5, 6.8).
    if (name == QLatin1String("reload")) {
        return make(name, {line({{19.5, 12}, {19, 15}, {17, 17.8}, {14, 19.4}, {10.5, 19.6}, {7.3, 18.3}, {5, 15.8}, {4.3, 12.5},
                                 {5, 9}, {7.2, 6.4}, {10.3, 4.8}, {14, 4.8}, {17.5, 6.8}}),
                           line({{18, 3}, {18, 7}, {14, 7}})});
    }
    if (name == QLatin1String("cards")) {
        return make(name, {rect(3.5, 4, 7, 16), rect(13.5, 4, 7, 7), rect(13.5, 13, 7, 7)});
    }
    if (name == QLatin1String("table")) {
        return make(name, {rect(3.5, 4.5, 17, 15), line({{3.5, 9.5}, {20.5, 9.5}}), line({{3.5, 14.5}, {20.5, 14.5}}),
                           line({{9.5, 9.5}, {9.5, 19.5}})});
    }
    if (name == QLatin1String("kitchen")) {
        return make(name, {rect(3.5, 4, 5, 9), rect(9.5, 4, 5, 14), rect(15.5, 4, 5, 6)});
    }
    if (name == QLatin1String("speaker") || name == QLatin1String("speakerMuted")) {
        StrokeIcon icon = make(name, {line({{4, 9.5}, {8, 9.5}, {12.5, 5.5}, {12.5, 18.5}, {8, 14.5}, {4, 14.5}}, true)});
        // The muted form needs two crossing strokes: this is the first of them, and the second is
        // appended below. The plain form gets a single sound wave.
        const QPainterPath tail = name == QLatin1String("speaker")
                                      ? line({{16, 8.5}, {17.5, 10.5}, {17.5, 13.5}, {16, 15.5}})
                                      : line({{16, 9}, {21, 15}});
        StrokePath extra;
        extra.path = tail;
        icon.paths.append(extra);
        if (name == QLatin1String("speakerMuted")) {
            StrokePath cross;
            cross.path = line({{21, 9}, {16, 15}});
            icon.paths.append(cross);
        }
        return icon;
    }
    if (name == QLatin1String("printerOff")) {
        // The recursion goes one level deep, since "printer" has its own branch above.
        StrokeIcon icon = orderGlyph(QStringLiteral("printer"));
        // The icon comes back named "printer", so the name is set again; otherwise the two states
        // would carry the same name.
        icon.name = name;
        StrokePath cross;
        cross.path = line({{3, 3}, {21, 21}});
        icon.paths.append(cross);
        return icon;
    }
    if (name == QLatin1String("twoSections")) {
        return make(name, {rect(3.5, 4, 17, 6), rect(3.5, 13, 7.5, 7), rect(13, 13, 7.5, 7)});
    }
    if (name == QLatin1String("oneList")) {
        return make(name, {rect(3.5, 4, 7.5, 16), rect(13, 4, 7.5, 9), rect(13, 15, 7.5, 5)});
    }
    if (name == QLatin1String("calendar")) {
        return make(name, {rect(3.5, 5, 17, 15.5), line({{3.5, 10}, {20.5, 10}}), line({{8, 3}, {8, 7}}), line({{16, 3}, {16, 7}})});
    }
    if (name == QLatin1String("creditCard")) {
        return make(name, {rect(3, 5.5, 18, 13), line({{3, 10}, {21, 10}}), line({{6.5, 15}, {10, 15}})});
    }
    if (name == QLatin1String("banknote")) {
        // The two lines of 0.1 units are meant to show as dots, one at the upper left and one at
        // the lower right of the note.
        return make(name, {rect(2.5, 6.5, 19, 11, 1.5), ring({12, 12}, 2.5), line({{5.5, 9.5}, {5.5, 9.6}}), line({{18.5, 14.4}, {18.5, 14.5}})});
    }
    if (name == QLatin1String("pin")) {
        return BarGlyphs::pin();
    }
    if (name == QLatin1String("crossCircle")) {
        return AppGlyphs::crossCircle();
    }
    // Reached by "play" and by every unknown name, the empty one included. The icon is then named
    // "play", not what the caller passed, so a misspelt name shows up as a play triangle and not
    // as an empty icon.
    return make(QStringLiteral("play"), {line({{8, 5}, {19, 12}, {8, 19}}, true)});
}

} // namespace zarvo
