/*
 * Describes the place, motion and fade of a fixed-size floating panel and opens it on the window's
 * modal host. open() packs the geometry methods into callbacks of one request, so the host can ask
 * for the resting rectangle, then for the scaled rectangle and opacity at a given progress.
 */
#include "ui/widgets/inputs/floating_side_sheet.h"

#include "ui/extensions/context_extension.h"

#include <QEasingCurve>
#include <QPainter>
#include <QPainterPath>

namespace zarvo {

QSizeF FloatingSideSheetType::layoutModal(QSizeF) const { return {width, height}; }

// In a 1200 × 800 window an offset of (420, 640) puts the top-left at (780, 160). Panel size and
// direction are ignored.
QPointF FloatingSideSheetType::positionModal(QSizeF available, QSizeF, Qt::LayoutDirection) const
{
    return {available.width() - offset.x(), available.height() - offset.y()};
}

QRectF FloatingSideSheetType::scaledAt(const QRectF& rest, double t) const
{
    // Progress is clamped first, so values outside 0 … 1 give the end states.
    const double eased = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(std::clamp(t, 0.0, 1.0));
    const double scale = 0.92 + 0.08 * eased;
    // The anchor stays fixed while the rest shrinks towards it; without a left or centre flag it
    // is the right edge. A 400 wide panel resting at 780 … 1180 starts 368 wide at 812, its right
    // edge still at 1180.
    const double ax = (scaleAlignment & Qt::AlignLeft) ? rest.left()
        : (scaleAlignment & Qt::AlignHCenter)          ? rest.center().x()
                                                       : rest.right();
    const double ay = (scaleAlignment & Qt::AlignTop) ? rest.top()
        : (scaleAlignment & Qt::AlignVCenter)         ? rest.center().y()
                                                      : rest.bottom();
    return {ax + (rest.left() - ax) * scale, ay + (rest.top() - ay) * scale, rest.width() * scale,
            rest.height() * scale};
}

double FloatingSideSheetType::opacityAt(double t)
{
    return QEasingCurve(QEasingCurve::OutQuad).valueForProgress(std::clamp(t, 0.0, 1.0));
}

ModalRoute* FloatingSideSheetType::open(QWidget* context, QWidget* panel, const QString& title) const
{
    ModalRouteRequest request;
    request.kind = ModalRouteKind::sideSheet;
    request.panel = panel;
    request.title = title;
    request.dismissible = true;
    request.enterDuration = kOpen;
    request.exitDuration = kClose;
    // The callbacks hold a copy, so this object may be gone by the time they run.
    const FloatingSideSheetType shape = *this;
    request.place = [shape, ctx = QPointer<QWidget>(context)](const QRectF& host, QWidget*) {
        const QSizeF size = shape.layoutModal(host.size());
        const QPointF at = shape.positionModal(host.size(), size, ctx ? ctx->layoutDirection()
                                                                          : Qt::LeftToRight);
        return QRectF(host.topLeft() + at, size);
    };
    request.motion = [shape](const QRectF& rest, double t) { return shape.scaledAt(rest, t); };
    request.opacity = [](double t) { return opacityAt(t); };
    panel->setAccessibleName(title);
    return ModalHost::of(context)->push(std::move(request), context);
}

} // namespace zarvo
