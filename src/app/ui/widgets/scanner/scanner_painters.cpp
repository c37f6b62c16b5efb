/*
 * Draws the scanner's decorations: brackets, crosshair, hatching, veil, dashed ring and blurred
 * glows. The painting functions wrap their changes in save and restore, so the caller's pen, clip
 * and transform come back as they were. The one state kept between calls is the image cache in
 * paintBlurredPath, which paintBrackets also uses when it is given a glow.
 */
#include "ui/widgets/scanner/scanner_painters.h"

#include "ui/widgets/app_surface_treatments.h"

#include "ui/widgets/scanner/scanner_tokens.h"

#include <QCache>
#include <QPainter>
#include <cmath>

namespace zarvo {

QPainterPath bracketPath(const QRectF& a)
{
    constexpr double arm = 44;
    constexpr double bend = 14;
    QPainterPath path;
    // Top-left, drawn once; the others are its mirror images.
    auto corner = [&](QPointF c, double sx, double sy) {
        // The signs point from the corner into the rectangle: at the top right sx is −1 and the
        // arm runs left. Starting with moveTo keeps the four brackets as separate strokes within
        // one path.
        path.moveTo(c + QPointF(sx * arm, 0));
        path.lineTo(c + QPointF(sx * bend, 0));
        path.quadTo(c, c + QPointF(0, sy * bend));
        path.lineTo(c + QPointF(0, sy * arm));
    };
    corner(a.topLeft(), 1, 1);
    corner(a.topRight(), -1, 1);
    corner(a.bottomLeft(), 1, -1);
    corner(a.bottomRight(), -1, -1);
    return path;
}

void paintBrackets(QPainter& painter, const QRectF& area, const QColor& color, const std::optional<QColor>& glow)
{
    const QPainterPath path = bracketPath(area);
    if (glow) {
        // Drawn first so that it lies under the sharp stroke, and with the same width of 4.5 so
        // that it follows the same outline.
        paintBlurredPath(painter, path, *glow, 6, 4.5);
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 4.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.restore();
}

void paintCrosshair(QPainter& painter, const QRectF& area, const QColor& color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 1.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(area.center().x(), area.top()), QPointF(area.center().x(), area.bottom()));
    painter.drawLine(QPointF(area.left(), area.center().y()), QPointF(area.right(), area.center().y()));
    painter.restore();
}

void paintHatch(QPainter& painter, const QRectF& area)
{
    painter.save();
    painter.fillRect(area, ScannerTokens::hatchGround());
    // The stripes overhang the area on both sides, so they need this clip. It is set before the
    // translation, while the painter still uses the coordinates of the area.
    painter.setClipRect(area);
    painter.translate(area.topLeft());
    const double h = area.height();
    QPainterPath stripes;
    // Each stripe shifts right by the full height on its way down, so the first starts that far to
    // the left; starting at 0 would leave the lower left corner bare. For a 200 × 100 area x runs
    // from −100 to 180, giving 11 stripes.
    for (double x = -h; x < area.width(); x += 28) {
        QPolygonF stripe;
        stripe << QPointF(x, 0) << QPointF(x + 14, 0) << QPointF(x + 14 + h, h) << QPointF(x + h, h);
        stripes.addPolygon(stripe);
        stripes.closeSubpath();
    }
    painter.fillPath(stripes, ScannerTokens::hatchStripe());
    painter.restore();
}

void paintVignette(QPainter& painter, const QRectF& area, const QRectF& window)
{
    QPainterPath veil;
    veil.addRect(area);
    QPainterPath hole;
    hole.addRoundedRect(window.adjusted(-4, -4, 4, 4), 12, 12);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(veil.subtracted(hole), ScannerTokens::vignette());
    painter.restore();
}

void paintDashedRing(QPainter& painter, const QRectF& area, const QColor& color)
{
    constexpr int dashes = 44;
    // The 1 taken off leaves room for the outer half of the 1.5 stroke, which is 0.75.
    const double radius = std::min(area.width(), area.height()) / 2 - 1;
    const QRectF circle(area.center() - QPointF(radius, radius), QSizeF(2 * radius, 2 * radius));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 1.5, Qt::SolidLine, Qt::FlatCap));
    for (int i = 0; i < dashes; ++i) {
        // Qt's angles run counter-clockwise in sixteenths of a degree;
        // clockwise on screen is negative.
        const double start = -360.0 * i / dashes;
        // Steps are 360 / 44, about 8.18°, so a dash of 4.5° leaves a gap of about 3.68°. For i =
        // 1 the start rounds to −131 sixteenths and the sweep is −72. Deriving each start from i
        // keeps rounding errors from adding up.
        painter.drawArc(circle, int(std::lround(start * 16)), int(std::lround(-4.5 * 16)));
    }
    painter.restore();
}

void paintBlurredPath(QPainter& painter, const QPainterPath& path, const QColor& color, double sigma,
                      double strokeWidth)
{
    // A Gaussian blur has all but faded out at three sigma, so this margin keeps the glow from
    // being cut at the image's edge. Sigma 6 with a 4.5 stroke gives 23; sigma 12 without a stroke
    // gives 36.
    const double margin = std::ceil(3 * sigma + strokeWidth);
    const QRectF bounds = path.boundingRect().adjusted(-margin, -margin, margin, margin);
    // Blurred at half resolution: a glow has no detail to lose.
    constexpr double scale = 0.5;
    // Holds 32 pictures, shared by all callers. A path whose size or shape changes on each frame
    // makes a new key each time and pushes older entries out.
    static QCache<QString, QImage> cache(32);
    // The glow depends on the path's shape, not on where it lies: a path that
    // moves (an orb floating, a line sweeping) draws its one blurred picture
    // at each new place instead of blurring it again every frame. The shape
    // is read to a hundredth of a pixel, relative to the glow's own corner.
    QString key = QStringLiteral("%1x%2|%3|%4|%5|")
                      .arg(bounds.width(), 0, 'f', 2)
                      .arg(bounds.height(), 0, 'f', 2)
                      .arg(color.rgba())
                      .arg(sigma)
                      .arg(strokeWidth);
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        key += QStringLiteral("%1:%2,%3;")
                   .arg(int(element.type))
                   .arg(element.x - bounds.x(), 0, 'f', 2)
                   .arg(element.y - bounds.y(), 0, 'f', 2);
    }
    QImage* image = cache.object(key);
    if (!image) {
        // A 192 × 2 line with sigma 12 has bounds of 264 × 74 and is rendered at 132 × 37.
        image = new QImage(QSize(int(std::ceil(bounds.width() * scale)), int(std::ceil(bounds.height() * scale))),
                           QImage::Format_ARGB32_Premultiplied);
        image->fill(Qt::transparent);
        {
            // The inner block ends this painter before blurImage works on the pixels; an image
            // should not be altered while a painter is still active on it.
            QPainter p(image);
            p.setRenderHint(QPainter::Antialiasing);
            p.scale(scale, scale);
            // Coming after the scale, this shift is in the path's own units and brings the corner
            // of the bounds to pixel 0, 0.
            p.translate(-bounds.topLeft());
            if (strokeWidth > 0) {
                p.setPen(QPen(color, strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                p.setBrush(Qt::NoBrush);
            } else {
                p.setPen(Qt::NoPen);
                p.setBrush(color);
            }
            p.drawPath(path);
        }
        // Sigma shrinks with the image: 12 becomes 6 here, and drawing the picture at twice its
        // size restores the intended spread.
        blurImage(*image, sigma * scale);
        // The cache takes ownership, and at a cost of 1 the new entry is not evicted by its own
        // insertion, so the image can still be drawn below.
        cache.insert(key, image);
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(bounds, *image);
    painter.restore();
}

} // namespace zarvo
