#include "ui/layout/mirroring.h"

#include <QWidget>

namespace zarvo {

namespace {
constexpr auto kIslandProperty = "zarvoLeftToRightIsland";
} // namespace

bool isRtl(const QWidget* widget) { return widget && widget->layoutDirection() == Qt::RightToLeft; }

QRect rtlRect(const QRect& rect, int outerWidth, bool rtl)
{
    if (!rtl) {
        return rect;
    }
    return QRect(outerWidth - rect.x() - rect.width(), rect.y(), rect.width(), rect.height());
}

QRectF rtlRect(const QRectF& rect, qreal outerWidth, bool rtl)
{
    if (!rtl) {
        return rect;
    }
    return QRectF(outerWidth - rect.x() - rect.width(), rect.y(), rect.width(), rect.height());
}

QRect rtlRect(const QRect& rect, const QWidget* widget) { return rtlRect(rect, widget->width(), isRtl(widget)); }

QRectF rtlRect(const QRectF& rect, const QWidget* widget) { return rtlRect(rect, qreal(widget->width()), isRtl(widget)); }

QPointF rtlPoint(const QPointF& point, qreal outerWidth, bool rtl)
{
    return rtl ? QPointF(outerWidth - point.x(), point.y()) : point;
}

qreal rtlX(qreal x, qreal width, qreal outerWidth, bool rtl) { return rtl ? outerWidth - x - width : x; }

QRectF atStart(const QRectF& outer, qreal width, qreal inset, bool rtl)
{
    const QRectF ltr(outer.left() + inset, outer.top(), width, outer.height());
    if (!rtl) {
        return ltr;
    }
    return QRectF(outer.right() - inset - width, outer.top(), width, outer.height());
}

QRectF atEnd(const QRectF& outer, qreal width, qreal inset, bool rtl) { return atStart(outer, width, inset, !rtl); }

Qt::Alignment startAlignment(bool rtl) { return rtl ? Qt::AlignRight : Qt::AlignLeft; }
Qt::Alignment endAlignment(bool rtl) { return rtl ? Qt::AlignLeft : Qt::AlignRight; }

void markLeftToRightIsland(QWidget* widget)
{
    if (!widget) {
        return;
    }
    widget->setLayoutDirection(Qt::LeftToRight);
    widget->setProperty(kIslandProperty, true);
}

bool isLeftToRightIsland(const QWidget* widget)
{
    return widget && widget->property(kIslandProperty).toBool();
}

QString withBaseDirection(const QString& text, bool rtl)
{
    return (rtl ? QChar(0x200F) : QChar(0x200E)) + text;
}

} // namespace zarvo
