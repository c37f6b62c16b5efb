/*
 * Lays a fade strip and a tappable pill over the bottom of a scroll area and drives both from its
 * vertical scroll bar. A changed value goes to onScrolled(), which fades them out and restarts the
 * settle timer; a changed range or size goes to refresh(), which decides visibility, input and
 * position. The value of m_fade is the opacity of strip and pill alike. Taps, drags and the wheel
 * on the pill all end in jumpTo(), whose change of the bar comes back through onScrolled().
 */
#include "ui/widgets/app_scroll_more_indicator.h"

#include "core/helpers/clock.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/app_tokens.h"
#include "ui/layout/mirroring.h"
#include "ui/widgets/kit_animation.h"
#include "ui/widgets/kit_label.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QWheelEvent>
#include <cmath>

namespace zarvo {

namespace {

constexpr double kFadeHeight = 26;
constexpr double kMargin = 8;
constexpr std::chrono::milliseconds kSettle{400};

// The pill: label-medium in primary, 4, a 14 chevron; stadium, hairline edge.
class MorePill : public KitTapTarget {
public:
    // The parent is the area, not the owner: the owner is transparent for the mouse, and in Qt
    // that covers a widget's children too.
    MorePill(AppScrollMoreIndicator* owner, QWidget* area) : KitTapTarget(area), m_owner(owner) {}

    // Adds up the parts that paintEvent() places with the same numbers, so both must change
    // together. A text 60 wide gives 12 + 60 + 4 + 14 + 12 = 102.
    [[nodiscard]] QSize sizeHint() const override
    {
        const QFontMetrics metrics(textTheme(this).labelMedium().font());
        return {12 + metrics.horizontalAdvance(m_owner->labelText()) + 4 + 14 + 12, metrics.height() + 8};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(m_owner->pillOpacity());
        const ColorScheme scheme = colorScheme(this);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath stadium;
        stadium.addRoundedRect(box, box.height() / 2, box.height() / 2);
        paintBoxShadow(p, box, box.height() / 2, withAlpha(scheme.shadowOr(), 0.12), QPointF(0, 1), 2);
        p.fillPath(stadium, scheme.surface);
        paintInk(p, stadium, scheme.primary);
        p.setPen(QPen(scheme.outlineVariant, 0.5));
        p.drawPath(stadium);
        const QFont font = textTheme(this).labelMedium().font();
        p.setFont(font);
        p.setPen(scheme.primary);
        const QString text = m_owner->labelText();
        const double textWidth = QFontMetricsF(font).horizontalAdvance(text);
        const bool rtl = isRightToLeft();
        // Positions are worked out left to right and mirrored by rtlRect(), so the chevron follows
        // the text in either direction.
        const QRectF textBox = rtlRect(QRectF(12, 0, textWidth, height()), this);
        p.drawText(textBox, Qt::AlignVCenter | startAlignment(rtl), text);
        const QRectF chevron = rtlRect(QRectF(12 + textWidth + 4, (height() - 14) / 2.0, 14, 14), this);
        paintStrokeIcon(p, chevron, AppGlyphs::chevronDown(), scheme.primary);
        paintFocusRing(p, stadium);
    }

private:
    AppScrollMoreIndicator* m_owner;
};

} // namespace

// With a visible bottom of 100, tops at 80, 99.5 and 120 count as 2.
int scrollMoreCount(const QList<double>& lineTops, double visibleBottom)
{
    return int(std::count_if(lineTops.begin(), lineTops.end(),
                             [visibleBottom](double top) { return top >= visibleBottom - 0.5; }));
}

AppScrollMoreIndicator::AppScrollMoreIndicator(QAbstractScrollArea* area,
                                               std::function<QString(const ScrollMetrics&)> label, QColor fadeColor)
    : QWidget(area)
    , m_area(area)
    , m_label(std::move(label))
    , m_fadeColor(std::move(fadeColor))
    , m_pill(new MorePill(this, area))
    , m_fade(new KitAnimation(this, AppMotion::short_))
    , m_scroll(new KitAnimation(this, AppMotion::medium, AppMotion::standard()))
{
    setObjectName(QStringLiteral("AppScrollMoreIndicator"));
    // The fade never takes input; the pill, a sibling over it, does.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pill->setOnTap([this] { scrollDown(); });
    m_pill->installEventFilter(this);
    // The pill reads its opacity from this widget, so each tick has to repaint both.
    m_fade->onTick([this] {
        update();
        m_pill->update();
    });
    m_scroll->onTick([this] {
        // Plain interpolation: from 100 to 300, an animation value of 0.25 gives 150.
        jumpTo(m_scrollFrom + (m_scrollTo - m_scrollFrom) * m_scroll->value());
    });
    area->installEventFilter(this);
    area->viewport()->installEventFilter(this);
    QScrollBar* bar = area->verticalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, [this] { onScrolled(); });
    connect(bar, &QScrollBar::rangeChanged, this, [this] { refresh(); });
    // Starts at full opacity, so the first showing has no fade-in.
    m_fade->reset(1);
    refresh();
    show();
}

AppScrollMoreIndicator::~AppScrollMoreIndicator()
{
    // The pill is a child of the area and would otherwise outlive this widget, with a pointer to
    // an owner that is gone.
    delete m_pill;
    if (m_settle) {
        m_settle->cancel();
    }
}

ScrollMetrics AppScrollMoreIndicator::metrics() const
{
    if (!m_area) {
        return {};
    }
    const QScrollBar* bar = m_area->verticalScrollBar();
    return {double(bar->value()), double(bar->maximum()), double(m_area->viewport()->height())};
}

// A viewport without height, as before the first layout, has nothing below. Bar values are whole
// numbers, so a single remaining step already passes the tolerance.
bool AppScrollMoreIndicator::hasMoreBelow() const
{
    if (!m_area || m_area->viewport()->height() <= 0) {
        return false;
    }
    const ScrollMetrics m = metrics();
    return std::max(0.0, m.maxExtent - m.offset) > 0.5;
}

QString AppScrollMoreIndicator::labelText() const { return m_label ? m_label(metrics()) : QString(); }

double AppScrollMoreIndicator::pillOpacity() const { return m_fade->value(); }

void AppScrollMoreIndicator::onScrolled()
{
    // Each change restarts the wait: scrolls at 0 and 300 ms bring the pill back at 700 ms.
    if (m_settle) {
        m_settle->cancel();
    }
    // Only the first change of a scroll starts the fade-out; later ones would restart it.
    if (!m_scrolling) {
        m_scrolling = true;
        m_fade->setDuration(AppMotion::fromContext(this, AppMotion::short_));
        m_fade->reverse();
    }
    // The pill comes back once the view has been still for 400 ms (also under
    // reduced motion).
    QPointer<AppScrollMoreIndicator> self(this);
    m_settle = clock().schedule(kSettle, false, this, [self] {
        if (self) {
            // Cleared before refresh(), because isShown() reads it to turn taps and focus back on.
            self->m_scrolling = false;
            self->refresh();
            self->m_fade->setDuration(AppMotion::fromContext(self, AppMotion::short_));
            self->m_fade->forward();
        }
    });
    // Run at once as well, so the pill stops taking taps and focus while it is still fading out.
    refresh();
}

void AppScrollMoreIndicator::refresh()
{
    const bool more = hasMoreBelow();
    // Visibility follows the content alone, while input and focus also depend on scrolling. A
    // faded pill thus stays visible to Qt, but clicks go through it to the content.
    setVisible(more);
    m_pill->setVisible(more);
    m_pill->setAttribute(Qt::WA_TransparentForMouseEvents, !isShown());
    m_pill->setFocusless(!isShown());
    place();
    update();
    m_pill->update();
}

void AppScrollMoreIndicator::place()
{
    if (!m_area) {
        return;
    }
    const QRect viewport = m_area->viewport()->geometry();
    const QSize pill = m_pill->sizeHint();
    // QRect::bottom() is the last row inside, hence the + 1. For a viewport 300 high at 0, the
    // strip starts at 274, and a pill 24 high at 268.
    setGeometry(viewport.left(), viewport.bottom() + 1 - int(kFadeHeight), viewport.width(), int(kFadeHeight));
    m_pill->setGeometry(viewport.left() + (viewport.width() - pill.width()) / 2,
                        viewport.bottom() + 1 - int(kMargin) - pill.height(), pill.width(), pill.height());
    // The strip goes up first and the pill after it, so the fade never covers the pill.
    raise();
    m_pill->raise();
}

void AppScrollMoreIndicator::paintEvent(QPaintEvent*)
{
    // A strip 26 high: the fade colour from transparent at its top to opaque.
    QPainter p(this);
    const QColor fade = m_fadeColor.isValid() ? m_fadeColor : surfaces(this).card();
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, withAlpha(fade, 0));
    gradient.setColorAt(1, fade);
    p.setOpacity(pillOpacity());
    p.fillRect(rect(), gradient);
}

// Clamped to the bar's range and rounded, as the bar holds whole numbers: 41.6 becomes 42.
void AppScrollMoreIndicator::jumpTo(double offset)
{
    if (!m_area) {
        return;
    }
    QScrollBar* bar = m_area->verticalScrollBar();
    bar->setValue(int(std::lround(std::clamp(offset, double(bar->minimum()), double(bar->maximum())))));
}

void AppScrollMoreIndicator::scrollDown()
{
    if (!m_area) {
        return;
    }
    const ScrollMetrics m = metrics();
    // Keeps 15 % of the old view for context: from 100 with a viewport of 400 the target is 440,
    // or the maximum if that is less.
    const double target = std::min(m.offset + 0.85 * m.viewport, m.maxExtent);
    const auto duration = AppMotion::fromContext(this, AppMotion::medium);
    // A zero duration means no animation, so the view goes straight to the target.
    if (duration.count() == 0) {
        jumpTo(target);
        return;
    }
    // Both ends are stored before the animation starts, since its tick handler reads them.
    m_scrollFrom = m.offset;
    m_scrollTo = target;
    m_scroll->setDuration(duration);
    m_scroll->reset(0);
    m_scroll->forward();
}

bool AppScrollMoreIndicator::eventFilter(QObject* watched, QEvent* event)
{
    // The type first: while the area is being torn down its events still pass
    // here, and it is no longer a scroll area to look into.
    if (event->type() == QEvent::Resize && m_area && (watched == m_area || watched == m_area->viewport())) {
        refresh();
    }
    if (watched == m_pill) {
        switch (event->type()) {
        case QEvent::Wheel: {
            auto* wheel = static_cast<QWheelEvent*>(event);
            // Claimed here, so the view does not scroll a second time for it.
            jumpTo(metrics().offset - wheel->angleDelta().y() / 120.0 * m_area->verticalScrollBar()->singleStep() * 3);
            wheel->accept();
            return true;
        }
        // Press, move and release are watched but not consumed, so the pill's own tap handling
        // still sees them.
        case QEvent::MouseButtonPress:
            m_dragY = static_cast<QMouseEvent*>(event)->globalPosition().y();
            break;
        case QEvent::MouseMove:
            if (m_dragY) {
                const double y = static_cast<QMouseEvent*>(event)->globalPosition().y();
                // Dragging up moves the content up, as if it were dragged itself.
                jumpTo(metrics().offset - (y - *m_dragY));
                m_dragY = y;
            }
            break;
        case QEvent::MouseButtonRelease:
            m_dragY.reset();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zarvo
