#include "ui/widgets/kit_scroll_bars.h"

#include "ui/extensions/context_extension.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProxyStyle>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <algorithm>

namespace zarvo {

namespace {

constexpr int kExtent = 8;
constexpr int kThumbMin = 24;

class KitScrollBarStyle final : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        switch (metric) {
        case PM_ScrollBarExtent:
            return kExtent;
        case PM_ScrollBarSliderMin:
            return kThumbMin;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override
    {
        // A click on the track jumps there, as the thumb has no arrows to step with.
        if (hint == SH_ScrollBar_LeftClickAbsolutePosition) {
            return true;
        }
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override
    {
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (control != CC_ScrollBar || !bar) {
            return QProxyStyle::subControlRect(control, option, sub, widget);
        }
        const bool horizontal = bar->orientation == Qt::Horizontal;
        const QRect track = bar->rect;
        const int length = horizontal ? track.width() : track.height();
        const int range = bar->maximum - bar->minimum;
        int thumb = length;
        if (range > 0) {
            thumb = int(qint64(length) * bar->pageStep / (range + bar->pageStep));
            thumb = std::clamp(thumb, std::min(kThumbMin, length), length);
        }
        const int at = sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition, length - thumb,
                                               bar->upsideDown);
        const auto along = [&](int from, int size) {
            return horizontal ? QRect(track.x() + from, track.y(), size, track.height())
                              : QRect(track.x(), track.y() + from, track.width(), size);
        };
        QRect out;
        switch (sub) {
        case SC_ScrollBarGroove:
            out = track;
            break;
        case SC_ScrollBarSlider:
            out = along(at, thumb);
            break;
        case SC_ScrollBarSubPage:
            out = along(0, at);
            break;
        case SC_ScrollBarAddPage:
            out = along(at + thumb, length - at - thumb);
            break;
        default: // no arrow buttons, no first/last buttons
            return {};
        }
        return visualRect(bar->direction, track, out);
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (control != CC_ScrollBar || !bar) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        if (bar->maximum <= bar->minimum) {
            return;
        }
        const ColorScheme scheme = colorScheme(widget);
        const bool hot = (bar->activeSubControls & SC_ScrollBarSlider)
                         && (bar->state & (State_MouseOver | State_Sunken));
        QRectF thumb = subControlRect(control, option, SC_ScrollBarSlider, widget);
        thumb.adjust(2, 2, -2, -2);
        const double radius = std::min(thumb.width(), thumb.height()) / 2;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(withAlpha(scheme.onSurfaceVariantOr(), hot ? 0.6 : 0.35));
        painter->drawRoundedRect(thumb, radius, radius);
        painter->restore();
    }

    SubControl hitTestComplexControl(ComplexControl control, const QStyleOptionComplex* option, const QPoint& point,
                                     const QWidget* widget) const override
    {
        if (control != CC_ScrollBar) {
            return QProxyStyle::hitTestComplexControl(control, option, point, widget);
        }
        for (SubControl sub : {SC_ScrollBarSlider, SC_ScrollBarSubPage, SC_ScrollBarAddPage}) {
            if (subControlRect(control, option, sub, widget).contains(point)) {
                return sub;
            }
        }
        return SC_None;
    }
};

} // namespace

QStyle* kitScrollBarStyle()
{
    static QPointer<KitScrollBarStyle> style;
    if (!style) {
        style = new KitScrollBarStyle;
        // Lives as long as the application; scroll bars only borrow it.
        style->setParent(qApp);
    }
    return style;
}

void useKitScrollBar(QScrollBar* bar)
{
    if (bar && bar->style() != kitScrollBarStyle()) {
        bar->setStyle(kitScrollBarStyle());
        bar->setAttribute(Qt::WA_Hover);
    }
}

void useKitScrollBars(QAbstractScrollArea* area)
{
    if (!area) {
        return;
    }
    useKitScrollBar(area->verticalScrollBar());
    useKitScrollBar(area->horizontalScrollBar());
    // A scroll area that only holds a page of controls is no stop for Tab:
    // the controls inside take the focus, and the area still scrolls to
    // the one that has it. Lists and text boxes keep theirs.
    if (qobject_cast<QScrollArea*>(area)) {
        area->setFocusPolicy(Qt::NoFocus);
    }
}

} // namespace zarvo
