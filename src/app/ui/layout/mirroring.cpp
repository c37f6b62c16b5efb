/*
 * Layout margins and painted geometry given in start/end terms are turned into physical ones here.
 * For margins, setDirectionalMargins() attaches a keeper object to the layout's widget, which
 * applies them at once and again on each direction change. The painting helpers keep no state:
 * they mirror a coordinate within an outer width when told the direction. Islands are recorded as
 * a dynamic property on the widget itself.
 */
#include "ui/layout/mirroring.h"

#include "core/logging/invariant.h"

#include <QEvent>
#include <QLayout>
#include <QPointer>
#include <QWidget>

namespace zarvo {

namespace {
constexpr auto kIslandProperty = "zarvoLeftToRightIsland";
// Re-applies a layout's start/end margins when its widget changes direction.
class DirectionalMarginsKeeper : public QObject {
public:
    DirectionalMarginsKeeper(QLayout* layout, QWidget* owner) : QObject(owner), m_layout(layout)
    {
        // The keeper is both child and event filter of the owner, which is why eventFilter() can
        // compare the watched object with parent().
        owner->installEventFilter(this);
    }
    void set(const QMargins& margins)
    {
        m_margins = margins;
        apply();
    }
    void apply()
    {
        // The layout can be deleted before its widget; the QPointer is then null and there is
        // nothing to set.
        if (!m_layout || !m_layout->parentWidget()) {
            return;
        }
        // setContentsMargins() takes physical sides, so start 16 and end 8 are passed as left 8
        // and right 16 in right-to-left text.
        const bool rtl = m_layout->parentWidget()->layoutDirection() == Qt::RightToLeft;
        m_layout->setContentsMargins(rtl ? m_margins.right() : m_margins.left(), m_margins.top(),
                                     rtl ? m_margins.left() : m_margins.right(), m_margins.bottom());
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::LayoutDirectionChange && watched == parent()) {
            apply();
        }
        // False lets the event go on to the widget, which still has to handle its own direction
        // change.
        return false;
    }

private:
    QPointer<QLayout> m_layout;
    QMargins m_margins;
};

constexpr auto kMarginsKeeperProperty = "zarvoDirectionalMargins";

} // namespace

void setDirectionalMargins(QLayout* layout, int start, int top, int end, int bottom)
{
    QWidget* owner = layout ? layout->parentWidget() : nullptr;
    ZARVO_INVARIANT(owner, "a layout given directional margins belongs to a widget");
    if (!owner) {
        return;
    }
    // An unset property yields null, so the first call creates the keeper and later ones reuse it,
    // leaving one filter per layout. The cast below is unchecked: nothing else may store an object
    // under this key.
    auto* keeper = layout->property(kMarginsKeeperProperty).value<QObject*>();
    auto* directional = static_cast<DirectionalMarginsKeeper*>(keeper);
    if (!directional) {
        directional = new DirectionalMarginsKeeper(layout, owner);
        layout->setProperty(kMarginsKeeperProperty, QVariant::fromValue<QObject*>(directional));
    }
    directional->set(QMargins(start, top, end, bottom));
}

bool isRtl(const QWidget* widget) { return widget && widget->layoutDirection() == Qt::RightToLeft; }

QRect rtlRect(const QRect& rect, int outerWidth, bool rtl)
{
    if (!rtl) {
        return rect;
    }
    // With an outer width of 100, x 10 and width 30 give x 60; mirroring twice returns the
    // original.
    return QRect(outerWidth - rect.x() - rect.width(), rect.y(), rect.width(), rect.height());
}

QRectF rtlRect(const QRectF& rect, qreal outerWidth, bool rtl)
{
    if (!rtl) {
        return rect;
    }
    return QRectF(outerWidth - rect.x() - rect.width(), rect.y(), rect.width(), rect.height());
}

// The widget must not be null here: its width is read directly, although isRtl() accepts null.
QRect rtlRect(const QRect& rect, const QWidget* widget) { return rtlRect(rect, widget->width(), isRtl(widget)); }

QRectF rtlRect(const QRectF& rect, const QWidget* widget) { return rtlRect(rect, qreal(widget->width()), isRtl(widget)); }

QPointF rtlPoint(const QPointF& point, qreal outerWidth, bool rtl)
{
    // A point has no width to subtract, so x 10 in 100 becomes 90.
    return rtl ? QPointF(outerWidth - point.x(), point.y()) : point;
}

qreal rtlX(qreal x, qreal width, qreal outerWidth, bool rtl) { return rtl ? outerWidth - x - width : x; }

QRectF atStart(const QRectF& outer, qreal width, qreal inset, bool rtl)
{
    const QRectF ltr(outer.left() + inset, outer.top(), width, outer.height());
    if (!rtl) {
        return ltr;
    }
    // In an outer rectangle from 0 to 100, width 20 and inset 5 give x 5 from the left and x 75
    // from the right.
    return QRectF(outer.right() - inset - width, outer.top(), width, outer.height());
}

// The end edge is the start edge of the opposite direction.
QRectF atEnd(const QRectF& outer, qreal width, qreal inset, bool rtl) { return atStart(outer, width, inset, !rtl); }

Qt::Alignment startAlignment(bool rtl) { return (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute; }
Qt::Alignment endAlignment(bool rtl) { return (rtl ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignAbsolute; }

void markLeftToRightIsland(QWidget* widget)
{
    if (!widget) {
        return;
    }
    // A direction set explicitly is no longer inherited, so later changes on a parent leave this
    // widget alone.
    widget->setLayoutDirection(Qt::LeftToRight);
    widget->setProperty(kIslandProperty, true);
}

bool isLeftToRightIsland(const QWidget* widget)
{
    // Children of an island inherit its direction but not this property, so they answer false
    // themselves.
    return widget && widget->property(kIslandProperty).toBool();
}

QString withBaseDirection(const QString& text, bool rtl)
{
    // The mark is invisible but counts as a character, so the result is one longer than the text
    // and no longer equal to it.
    return (rtl ? QChar(0x200F) : QChar(0x200E)) + text;
}

QTextOption paragraphOption(Qt::Alignment alignment, bool rtl)
{
    // Left and right are not swapped here: pass an alignment already resolved, such as that of
    // startAlignment().
    QTextOption option(alignment | Qt::AlignAbsolute);
    option.setTextDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    return option;
}

} // namespace zarvo
