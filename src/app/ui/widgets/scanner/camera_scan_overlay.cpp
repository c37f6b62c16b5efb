/*
 * Paints two scanner overlays, each a tinted veil with a rounded hole and corner marks, that let
 * mouse events through to what lies beneath. The first centres its cut-out and derives marks and
 * laser from frameRect, so a new frame size moves them together. Its animation asks for repaints,
 * and the laser's position is read from it while painting. The second has no animation and takes
 * its rectangles from QrScanOverlayGeometry, which depends on the widget's width alone.
 */
#include "ui/widgets/scanner/camera_scan_overlay.h"

#include "ui/extensions/context_extension.h"
#include "ui/widgets/scanner/scanner_painters.h"
#include "ui/widgets/scanner/scanner_tokens.h"

#include <QPainter>

namespace zarvo {

namespace {
constexpr double kCorner = 28;
constexpr double kCornerStroke = 3;
constexpr double kCornerRadius = 6;
} // namespace

CameraScanOverlay::CameraScanOverlay(double frameSize, QWidget* parent)
    : QWidget(parent), m_frameSize(frameSize)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_laser.start();
}

void CameraScanOverlay::setFrameSize(double frameSize)
{
    // A new size takes effect at once; the laser keeps its pace.
    m_frameSize = frameSize;
    update();
}

QRectF CameraScanOverlay::frameRect() const
{
    return {(width() - m_frameSize) / 2, (height() - m_frameSize) / 2, m_frameSize, m_frameSize};
}

// The line is 2 high, so its travel is 2 short of the frame to keep it inside: at a frame size of
// 240 the top runs from 0 to 238.
double CameraScanOverlay::laserTop() const { return m_laser.value() * (m_frameSize - 2); }

QList<QRectF> CameraScanOverlay::cornerRects() const
{
    // Physical corners: they do not mirror in right-to-left text.
    const QRectF f = frameRect();
    return {QRectF(f.left(), f.top(), kCorner, kCorner), QRectF(f.right() - kCorner, f.top(), kCorner, kCorner),
            QRectF(f.left(), f.bottom() - kCorner, kCorner, kCorner),
            QRectF(f.right() - kCorner, f.bottom() - kCorner, kCorner, kCorner)};
}

void CameraScanOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF f = frameRect();
    QPainterPath veil;
    veil.addRect(QRectF(rect()));
    QPainterPath hole;
    hole.addRoundedRect(f, 4, 4);
    // Subtracting the hole leaves its pixels untouched, so whatever is painted below shows there
    // undimmed.
    painter.fillPath(veil.subtracted(hole), withAlpha(Qt::black, ScannerTokens::cutoutVeilAlpha));

    const ColorScheme scheme = colorScheme(this);
    const QColor markColor = scheme.primaryFixedDimOr();
    painter.setPen(QPen(markColor, kCornerStroke, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    const QList<QRectF> corners = cornerRects();
    for (int i = 0; i < 4; ++i) {
        // These tests rely on the order of cornerRects: 0 and 1 are the top pair, and even indexes
        // are on the left.
        const bool top = i < 2;
        const bool left = i % 2 == 0;
        // Moving in by half the stroke keeps the 3-wide line within its 28 × 28 square; the path
        // itself spans 25.
        const QRectF c = corners[i].adjusted(kCornerStroke / 2, kCornerStroke / 2, -kCornerStroke / 2, -kCornerStroke / 2);
        const QPointF corner(left ? c.left() : c.right(), top ? c.top() : c.bottom());
        // The signs point from the corner towards the middle of the frame, so one path description
        // serves the four corners.
        const double sx = left ? 1 : -1;
        const double sy = top ? 1 : -1;
        QPainterPath mark;
        mark.moveTo(corner + QPointF(0, sy * c.height()));
        mark.lineTo(corner + QPointF(0, sy * kCornerRadius));
        mark.quadTo(corner, corner + QPointF(sx * kCornerRadius, 0));
        mark.lineTo(corner + QPointF(sx * c.width(), 0));
        painter.drawPath(mark);
    }

    const double inset = 0.1 * m_frameSize;
    const QRectF laser(f.left() + inset, f.top() + laserTop(), m_frameSize - 2 * inset, 2);
    QPainterPath laserPath;
    laserPath.addRect(laser);
    paintBlurredPath(painter, laserPath, withAlpha(scheme.primary, 0.5), 12);
    QLinearGradient line(laser.topLeft(), laser.topRight());
    line.setColorAt(0, withAlpha(scheme.primary, 0));
    line.setColorAt(0.5, scheme.primary);
    line.setColorAt(1, withAlpha(scheme.primary, 0));
    painter.fillRect(laser, line);
}

QrScanOverlay::QrScanOverlay(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void QrScanOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath veil;
    veil.addRect(QRectF(rect()));
    QPainterPath hole;
    hole.addRoundedRect(QrScanOverlayGeometry::hole(width()), 20, 20);
    painter.fillPath(veil.subtracted(hole), withAlpha(colorScheme(this).primary, 0.5));

    // A rounded square stroked white, kept only in its four 50 × 50 corners.
    const QRectF marks = QrScanOverlayGeometry::marks(width());
    QPainterPath corners;
    for (const QPointF& at : {marks.topLeft(), QPointF(marks.right() - 50, marks.top()),
                              QPointF(marks.left(), marks.bottom() - 50), QPointF(marks.right() - 50, marks.bottom() - 50)}) {
        corners.addRect(QRectF(at, QSizeF(50, 50)));
    }
    // The clip comes after the veil is filled, because it limits later painting; set earlier, it
    // would confine the veil to the four squares too.
    painter.setClipPath(corners);
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(marks.adjusted(2, 2, -2, -2), 20, 20);
}

} // namespace zarvo
