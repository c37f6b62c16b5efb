/*
 * Turns a left-button drag on a wrapped child into a refresh, without the child knowing. The event
 * filter records the press, feeds the drag to setPull(), which moves and redraws the badge, and on
 * release either drops the pull or calls refresh(). That starts the coroutine run(), which holds
 * m_refreshing from start to cleanup; while it is set, drags go straight to the child and further
 * refresh() calls return at once.
 */
#include "ui/widgets/app_pull_to_refresh.h"

#include "core/helpers/async.h"
#include "core/state/guarded_by.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/app_tokens.h"
#include "ui/widgets/app_loaders.h"

#include <QAbstractScrollArea>
#include <QBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace zarvo {

namespace {

// The round badge that comes down with the pull: an arc that grows towards
// the trigger, then the spinner while the refresh runs.
class PullIndicator : public QWidget {
public:
    explicit PullIndicator(QWidget* parent) : QWidget(parent)
    {
        setFixedSize(int(AppPullToRefresh::kIndicator), int(AppPullToRefresh::kIndicator));
        // The badge lies over the child, so presses on it have to pass through.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    double progress = 0; // 0 … 1 of the trigger distance
    bool spinning = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        const ColorScheme scheme = colorScheme(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(2, 2, -2, -2);
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(scheme.shadowOr(), 0.12));
        p.drawEllipse(box.translated(0, 1));
        p.setBrush(scheme.surfaceContainerHighestOr());
        p.drawEllipse(box);
        // The spinner is a child widget and paints itself where the arc would be.
        if (spinning) {
            return;
        }
        p.setPen(QPen(scheme.primary, AppPullToRefresh::kStroke, Qt::SolidLine, Qt::RoundCap));
        // Opacity goes from 0.4 at the start through 0.7 halfway to 1 at the trigger.
        p.setOpacity(0.4 + 0.6 * progress);
        const QRectF arc = box.adjusted(10, 10, -10, -10);
        // Qt counts arcs in sixteenths of a degree from three o'clock, so this starts at twelve,
        // and the negative span runs clockwise. Half progress is 150 degrees; full progress stops
        // at 300, leaving a gap.
        p.drawArc(arc, 90 * 16, -int(progress * 300 * 16));
    }
};

} // namespace

AppPullToRefresh::AppPullToRefresh(QWidget* child, Refresh onRefresh, QWidget* parent)
    : QWidget(parent), m_child(child), m_onRefresh(std::move(onRefresh)), m_indicator(new PullIndicator(this)),
      m_spinner(new AppSpinner({20, {}, kStroke}, m_indicator))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    // 20 wide at offset 10 centres the spinner in the badge of 40.
    m_spinner->setGeometry(10, 10, 20, 20);
    m_spinner->hide();
    m_indicator->hide();
    // Item views take presses on their viewport.
    auto* area = qobject_cast<QAbstractScrollArea*>(child);
    m_watched = area ? area->viewport() : child;
    m_watched->installEventFilter(this);
}

AppPullToRefresh* AppPullToRefresh::forCallback(QWidget* child, std::function<void()> onRefresh, QWidget* parent)
{
    return new AppPullToRefresh(
        child,
        [onRefresh = std::move(onRefresh)]() -> QCoro::Task<void> {
            onRefresh();
            co_return;
        },
        parent);
}

// With null, or once the followed list is deleted (the QPointer clears itself), atTop() goes back
// to the child's own scroll position.
void AppPullToRefresh::followScrollArea(QAbstractScrollArea* area)
{
    if (m_followed) {
        m_followed->viewport()->removeEventFilter(this);
    }
    m_followed = area;
    if (area && area->viewport() != m_watched) {
        area->viewport()->installEventFilter(this);
    }
}

// A child that does not scroll counts as being at its top, so a pull can start on it at any time.
bool AppPullToRefresh::atTop() const
{
    const QAbstractScrollArea* area = m_followed ? m_followed.data() : qobject_cast<const QAbstractScrollArea*>(m_child);
    return !area || area->verticalScrollBar()->value() <= area->verticalScrollBar()->minimum();
}

// Dragging back above the press point clamps to 0. m_pull itself has no upper limit, only the
// progress has: a pull of 100 is kept as 100 but shows as 1.
void AppPullToRefresh::setPull(double pull)
{
    m_pull = std::max(0.0, pull);
    auto* indicator = static_cast<PullIndicator*>(m_indicator);
    indicator->progress = std::min(1.0, m_pull / kTrigger);
    m_indicator->setVisible(m_pull > 0 || m_refreshing);
    placeIndicator();
    m_indicator->update();
}

void AppPullToRefresh::placeIndicator()
{
    // From just above the top edge down to 16 below it at the trigger.
    const double travel = m_refreshing ? 1.0 : std::min(1.0, m_pull / kTrigger);
    // At a pull of 40 the travel is 0.5 and the badge sits at -40 + 28 = -12, partly in view.
    const double y = -kIndicator + travel * (kIndicator + 16);
    m_indicator->move(int((width() - kIndicator) / 2), int(y));
    m_indicator->raise();
}

void AppPullToRefresh::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeIndicator();
}

bool AppPullToRefresh::eventFilter(QObject* watched, QEvent* event)
{
    const bool ours = watched == m_watched || (m_followed && watched == m_followed->viewport());
    if (!ours || m_refreshing || !m_enabled) {
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && atTop()) {
            m_pressY = mouse->globalPosition().y();
        }
        // Not consumed, so the child still gets its press and ordinary clicks keep working.
        return false;
    }
    case QEvent::MouseMove: {
        if (!m_pressY) {
            return false;
        }
        const double dy = static_cast<QMouseEvent*>(event)->globalPosition().y() - *m_pressY;
        // Small or upward drags stay with the child. Once a pull has begun the threshold no longer
        // applies, so moving back up shrinks the pull instead of scrolling.
        if (!m_pulling && dy < 8) {
            return false;
        }
        m_pulling = true;
        // Half the finger's travel: the pull resists.
        setPull(dy * 0.5);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        // Read before the reset below. A release that ended no pull is passed on, so the child can
        // complete its click.
        const bool pulling = m_pulling;
        m_pressY.reset();
        m_pulling = false;
        if (!pulling) {
            return false;
        }
        if (m_pull >= kTrigger) {
            refresh();
        } else {
            setPull(0);
        }
        return true;
    }
    default:
        return false;
    }
}

void AppPullToRefresh::setPullEnabled(bool enabled)
{
    m_enabled = enabled;
    // While a refresh runs, the badge is left for run() to put away.
    if (!enabled && !m_refreshing) {
        m_pressY.reset();
        m_pulling = false;
        setPull(0);
    }
}

void AppPullToRefresh::refresh()
{
    if (m_refreshing || !m_onRefresh || !m_enabled) {
        return;
    }
    fireAndForget(run());
}

QCoro::Task<void> AppPullToRefresh::run()
{
    m_refreshing = true;
    static_cast<PullIndicator*>(m_indicator)->spinning = true;
    m_spinner->show();
    // Also reached from a refresh() made in code, where no drag has set the pull.
    setPull(kTrigger);
    Q_EMIT refreshStarted();
    // The copy lives in this coroutine's frame, so whatever the function captured lasts until the
    // awaited task is done.
    Refresh call = m_onRefresh;
    // A refresh that throws still ends: the indicator never keeps spinning.
    std::exception_ptr error;
    try {
        // On false nothing more is touched: no member is reset and refreshFinished() is not
        // emitted.
        if (!co_await guardedQuietly(this, call())) {
            co_return;
        }
    } catch (...) {
        error = std::current_exception();
    }
    // Cleared before setPull(0), which keeps the badge visible as long as this is set.
    m_refreshing = false;
    static_cast<PullIndicator*>(m_indicator)->spinning = false;
    m_spinner->hide();
    setPull(0);
    Q_EMIT refreshFinished();
    // Rethrown only after the cleanup, so success and failure share the same reset and signal.
    if (error) {
        std::rethrow_exception(error);
    }
}

} // namespace zarvo
