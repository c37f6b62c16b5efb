/*
 * Computes the tokens that are more than constants: padding by window tier, spacing by window
 * height, rounded outlines, easing curves and durations. The one piece of shared state is the
 * animation switch, which is read whenever a duration is asked for, so durations already handed
 * out do not change.
 */
#include "ui/layout/app_tokens.h"

#include <QWidget>
#include <algorithm>
#include <atomic>

namespace zarvo {

namespace {
std::atomic<bool> g_animationsDisabled{false};
} // namespace

double AppSpacing::pagePadding(WindowSize tier)
{
    switch (tier) {
    case WindowSize::compact:
        return pagePaddingMobile;
    case WindowSize::medium:
    case WindowSize::expanded:
        return pagePaddingTablet;
    case WindowSize::large:
    case WindowSize::extraLarge:
        break;
    }
    return pagePaddingDesktop;
}

double AppSpacing::scaleHForHeight(double windowHeight, double value)
{
    // At a height of 720 the factor is 0.8, so 20 becomes 16; at 675 and below it stays at 0.75.
    return value * std::clamp(windowHeight / 900.0, 0.75, 1.0);
}

double AppSpacing::scaleH(const QWidget* context, double value)
{
    return scaleHForHeight(mediaSize(context).height(), value);
}

QPainterPath CornerRadii::path(const QRectF& rect) const
{
    // A radius of 999 on a 100 by 40 rectangle becomes 20. The sides must not be negative, because
    // clamp needs an upper bound of at least zero.
    const double limit = std::min(rect.width(), rect.height()) / 2.0;
    const double tl = std::clamp(topLeft, 0.0, limit);
    const double tr = std::clamp(topRight, 0.0, limit);
    const double br = std::clamp(bottomRight, 0.0, limit);
    const double bl = std::clamp(bottomLeft, 0.0, limit);
    QPainterPath p;
    // The outline runs clockwise from the top edge. Qt measures arc angles counter-clockwise,
    // hence the sweeps of -90.
    p.moveTo(rect.left() + tl, rect.top());
    p.lineTo(rect.right() - tr, rect.top());
    // For a square corner the line has already reached the corner point, so no arc is needed.
    if (tr > 0) {
        p.arcTo(QRectF(rect.right() - 2 * tr, rect.top(), 2 * tr, 2 * tr), 90, -90);
    }
    p.lineTo(rect.right(), rect.bottom() - br);
    if (br > 0) {
        p.arcTo(QRectF(rect.right() - 2 * br, rect.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    }
    p.lineTo(rect.left() + bl, rect.bottom());
    if (bl > 0) {
        p.arcTo(QRectF(rect.left(), rect.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    }
    p.lineTo(rect.left(), rect.top() + tl);
    if (tl > 0) {
        p.arcTo(QRectF(rect.left(), rect.top(), 2 * tl, 2 * tl), 180, -90);
    }
    p.closeSubpath();
    return p;
}

QEasingCurve AppMotion::standard()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    // An easing spline has to end at (1, 1), the end of the animation.
    curve.addCubicBezierSegment(QPointF(0.2, 0.0), QPointF(0.0, 1.0), QPointF(1.0, 1.0));
    return curve;
}

QEasingCurve AppMotion::decelerate() { return QEasingCurve(QEasingCurve::OutCubic); }
QEasingCurve AppMotion::accelerate() { return QEasingCurve(QEasingCurve::InCubic); }

std::chrono::milliseconds AppMotion::fromContext(const QWidget* context, std::chrono::milliseconds duration)
{
    (void)context;
    return animationsDisabled() ? std::chrono::milliseconds(0) : duration;
}

void AppMotion::setAnimationsDisabled(bool disabled) { g_animationsDisabled = disabled; }
bool AppMotion::animationsDisabled() { return g_animationsDisabled; }

} // namespace zarvo
