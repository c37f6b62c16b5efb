/*
 * Stacks modal panels with their dimming barriers on an overlay widget inside the window and runs
 * each from entrance to removal. A push wraps the request in a route, shows it, moves focus into
 * it and animates a progress value from 0 to 1 that drives geometry, opacity and barrier tint.
 * Closing settles the result and moves focus first, then plays the exit from the current progress,
 * and the last step unlinks the route and schedules deletion. The route's phase guards these steps
 * against repeats. While the stack holds routes, an application-wide event filter confines
 * keyboard and pointer input to the topmost route that is not closing.
 */
#include "ui/widgets/modal_host.h"

#include "core/helpers/clock.h"
#include "core/routing/modal_route_watcher.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/app_tokens.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/kit_animation.h"
#include "ui/widgets/modal_busy_lock.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>

namespace zarvo {

namespace {

// Set on the panel by push and read by ModalRoute::of, which finds a route from a widget nested in
// its panel.
constexpr auto kRouteProperty = "zarvoModalRoute";
constexpr auto kPanelProperty = "zarvoModalPanel";

// Assistive technology reads a modal's panel as a dialog with its title.
QAccessibleInterface* modalPanelAccessible(const QString& className, QObject* object)
{
    Q_UNUSED(className);
    auto* widget = qobject_cast<QWidget*>(object);
    // The panel is recognised by its property, not its class, so a plain QWidget can serve as one.
    // Returning null for the rest leaves Qt to build their usual interface.
    if (widget && widget->property(kPanelProperty).toBool()) {
        return new QAccessibleWidget(widget, QAccessible::Dialog, widget->accessibleName());
    }
    return nullptr;
}

void installAccessibleFactory()
{
    // A host's constructor calls this, so the static initializer limits the registration to once
    // per process.
    static const bool installed = [] {
        QAccessible::installFactory(&modalPanelAccessible);
        return true;
    }();
    Q_UNUSED(installed);
}

// Resumes the awaiting coroutine on a later turn, once.
void complete(const std::shared_ptr<ModalResultState>& state, std::optional<std::any> value)
{
    // The first completion wins; a later value is dropped.
    if (state->done) {
        return;
    }
    state->done = true;
    state->value = std::move(value);
    // The lambda holds the shared state, so the waiter can still be resumed after the route and
    // its host are deleted. Code that awaits after this point finds done set and does not suspend;
    // the queued call then finds no waiter and does nothing. The exchange empties the slot before
    // resuming, so one handle is not resumed twice.
    QMetaObject::invokeMethod(
        qApp,
        [state] {
            if (auto handle = std::exchange(state->waiter, {})) {
                handle.resume();
            }
        },
        Qt::QueuedConnection);
}

// The dimmed layer under a modal's panel; a tap on it is the barrier tap.
class ModalBarrier : public QWidget {
public:
    ModalBarrier(ModalRoute* route, QColor color, QWidget* parent)
        : QWidget(parent), m_route(route), m_color(std::move(color))
    {
        setAttribute(Qt::WA_NoSystemBackground);
    }
    double progress = 0;
    std::function<void(QPainter&, const QRect&, double)> painter;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (painter) {
            QPainter p(this);
            painter(p, rect(), progress);
            return;
        }
        // Without a valid colour nothing is drawn, but the barrier still covers the page and takes
        // presses.
        if (!m_color.isValid()) {
            return;
        }
        QPainter painter(this);
        // The tint scales with progress: a colour of alpha 0.5 is painted at 0.25 when the modal
        // is halfway in.
        painter.fillRect(rect(), withAlpha(m_color, m_color.alphaF() * progress));
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        // Accepted even when the press dismisses nothing, so it does not travel on to the host. A
        // barrier lying under another open modal ignores the tap.
        event->accept();
        if (m_route && m_route->isCurrent()) {
            m_route->maybeDismiss();
        }
    }

private:
    // Guarded because route and barrier are deleted separately, each through its own deleteLater.
    QPointer<ModalRoute> m_route;
    QColor m_color;
};

} // namespace

// ---- ModalRoute ---------------------------------------------------------------

ModalRoute::ModalRoute(ModalHost* host, ModalRouteRequest request, QWidget* opener)
    : QObject(host), m_host(host), m_spec(std::move(request)), m_opener(opener),
      m_motion(new KitAnimation(nullptr, std::chrono::milliseconds(0)))
{
    // The route's, not the host's: it must not tick for a route gone.
    m_motion->setParent(this);
}

bool ModalRoute::isCurrent() const { return m_host && m_host->top() == this; }

bool ModalRoute::isBusy() const { return m_spec.panel && ModalBusyLock::anyLockedWithin(m_spec.panel); }

bool ModalRoute::close(std::optional<std::any> value)
{
    // The phase changes inside beginClose before any motion starts, so a second call during the
    // exit animation already stops here.
    if (isClosing()) {
        return false;
    }
    m_host->beginClose(this, std::move(value), true);
    return true;
}

bool ModalRoute::maybeDismiss()
{
    // The dismissible and busy conditions are tested here and not in close(), so code holding the
    // route can still close a busy modal with a value.
    if (!m_spec.dismissible || isBusy() || isClosing()) {
        return false;
    }
    return close(std::nullopt);
}

double ModalRoute::releaseSpeed(const Drag& drag, qint64 now, double distance)
{
    // The speed over the last 100 ms of movement, as a touch screen's
    // velocity tracker reads it; a pointer still for 40 ms has none.
    constexpr qint64 kWindow = 100'000;
    constexpr qint64 kRest = 40'000;
    // Sample times are in microseconds. A pointer that has not moved for over 40 ms counts as
    // resting, so the panel's position decides, not its earlier speed.
    if (drag.samples.empty() || now - drag.samples.back().first > kRest) {
        return 0;
    }
    auto first = drag.samples.begin();
    // Skips to the oldest sample still inside the window. With that sample at 50,000 µs and 20 px,
    // and a release at 130,000 µs and 100 px, the speed is 80 px over 80,000 µs, or 1000 px/s.
    while (first != drag.samples.end() && now - first->first > kWindow) {
        ++first;
    }
    // Also keeps the division below from a zero or negative time span.
    if (first == drag.samples.end() || now <= first->first) {
        return 0;
    }
    return (distance - first->second) * 1e6 / double(now - first->first);
}

double ModalRoute::dragDistance(const QPointF& global) const
{
    // Requires an active drag, since m_drag is dereferenced unchecked. The result is positive
    // towards dismissal in each direction, so callers need no sign handling: moving 30 px left in
    // a left drag gives 30.
    const QPointF d = global - m_drag->start;
    switch (m_spec.drag) {
    case ModalDragDirection::down:
        return d.y();
    case ModalDragDirection::left:
        return -d.x();
    case ModalDragDirection::right:
        return d.x();
    case ModalDragDirection::none:
        break;
    }
    return 0;
}

bool ModalRoute::eventFilter(QObject* watched, QEvent* event)
{
    // Presses that no control inside the panel took bubble up to the panel
    // itself: those start a drag.
    if (watched != m_spec.panel || m_spec.drag == ModalDragDirection::none) {
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Returning false leaves the press to the panel's own handling; consuming it below makes
        // this route the one that follows the pointer.
        if (mouse->button() != Qt::LeftButton || isClosing() || isBusy()) {
            return false;
        }
        // A running entrance or spring-back would otherwise keep writing the progress that the
        // drag is about to control.
        m_motion->stop();
        m_drag = Drag{mouse->globalPosition()};
        return true;
    }
    case QEvent::MouseMove: {
        if (!m_drag) {
            return false;
        }
        if (isClosing()) {
            // Closed some other way mid-drag: its exit motion wins.
            m_drag.reset();
            return false;
        }
        auto* mouse = static_cast<QMouseEvent*>(event);
        const double distance = dragDistance(mouse->globalPosition());
        // A few pixels of slop so a plain click is not a drag.
        if (!m_drag->moving && std::abs(distance) < 4) {
            return true;
        }
        m_drag->moving = true;
        m_drag->samples.emplace_back(clock().monotonicMicros(), distance);
        // Bounds the memory of a long drag; the oldest samples go first, as the speed is read from
        // the latest ones.
        if (m_drag->samples.size() > 32) {
            m_drag->samples.erase(m_drag->samples.begin());
        }
        // Progress is the share of the extent still shown: a 400 px high sheet pulled down 100 px
        // sits at 0.75. Pulling the opposite way clamps to 1, and an empty resting rectangle
        // counts as fully shown.
        const double extent = m_spec.drag == ModalDragDirection::down ? m_rest.height() : m_rest.width();
        applyProgress(extent > 0 ? std::clamp(1 - distance / extent, 0.0, 1.0) : 1.0);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (!m_drag) {
            return false;
        }
        const bool moved = m_drag->moving;
        // Measured before the drag is reset, because both the samples and the starting point live
        // in it.
        const double speed =
            releaseSpeed(*m_drag, clock().monotonicMicros(), dragDistance(static_cast<QMouseEvent*>(event)->globalPosition()));
        m_drag.reset();
        // A press that stayed within the slop has nothing to settle, and a route already closing
        // keeps its exit motion.
        if (!moved || isClosing()) {
            return true;
        }
        // A flick decides by its direction; a slow release by how far it got.
        const bool closes = speed >= kFlingSpeed || (speed > -kFlingSpeed && m_progress < 0.5);
        // At progress 0.4 a release at 100 px/s closes, while one at -800 px/s springs back; at
        // 0.9 a release at 900 px/s still closes. Busy is tested again because the content may
        // have become busy during the drag. The dismissible flag plays no part here.
        if (closes && !isBusy() && close(std::nullopt)) {
            return true;
        }
        QPointer<ModalRoute> guard(this);
        // Springs back from where the panel was let go. The phase moves to open only from opening,
        // so a route that started closing meanwhile is left alone.
        animate(m_progress, 1, m_spec.enterDuration, [guard] {
            if (guard && guard->m_phase == Phase::opening) {
                guard->m_phase = Phase::open;
            }
        });
        return true;
    }
    default:
        return false;
    }
}

ModalRoute* ModalRoute::of(const QWidget* widget)
{
    // Walks upwards and stops at the first marked panel, so the widget may be the panel itself or
    // anything nested in it. Null means no enclosing modal.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant route = w->property(kRouteProperty);
        if (route.isValid()) {
            return qobject_cast<ModalRoute*>(route.value<QObject*>());
        }
    }
    return nullptr;
}

void ModalRoute::relayout()
{
    if (!m_spec.panel || !m_host) {
        return;
    }
    m_barrier->setGeometry(m_host->rect());
    // Without a placement function the panel fills the host.
    m_rest = m_spec.place ? m_spec.place(QRectF(m_host->rect()), m_spec.panel) : QRectF(m_host->rect());
    // Reapplies the present progress to the new resting rectangle, so a resize in mid-animation
    // moves the panel without restarting its motion.
    applyProgress(m_progress);
}

void ModalRoute::animate(double from, double to, std::chrono::milliseconds duration, std::function<void()> onDone)
{
    // Growing progress eases out and shrinking progress eases in. The motion's value is mapped
    // onto the given range: from 0.6 to 0, a value of 0.5 gives progress 0.3.
    m_motion->run(AppMotion::fromContext(m_host, duration), to > from ? AppMotion::decelerate() : AppMotion::accelerate(),
                  [this, from, to] { applyProgress(from + (to - from) * m_motion->value()); }, std::move(onDone));
}

// The single place where progress becomes visible, shared by animation, dragging and relayout. It
// needs both barrier and panel to be set.
void ModalRoute::applyProgress(double t)
{
    m_progress = t;
    static_cast<ModalBarrier*>(m_barrier)->progress = t;
    m_barrier->update();
    QWidget* panel = m_spec.panel;
    // toAlignedRect rounds outwards, so a fractional rectangle does not cut off the panel's edge
    // pixels.
    panel->setGeometry((m_spec.motion ? m_spec.motion(m_rest, t) : m_rest).toAlignedRect());
    const double opacity = m_spec.opacity ? m_spec.opacity(t) : (m_spec.motion ? 1.0 : t);
    // A fade while moving; no effect at rest, where it would only cost.
    if (opacity >= 1) {
        // Qt deletes the installed effect when it is replaced by null, so no pointer to it may be
        // kept between calls.
        panel->setGraphicsEffect(nullptr);
        return;
    }
    // Reuses the effect from the previous frame; a new one is needed only for the first
    // translucent frame.
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(panel->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(panel);
        panel->setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
}

// ---- ModalHost ----------------------------------------------------------------

ModalHost::ModalHost(QWidget* window, bool root) : QWidget(window), m_root(root)
{
    setObjectName(QStringLiteral("ModalHost"));
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(window->rect());
    // Stays hidden until the first push, so an idle host does not cover the page.
    hide();
    // This filter stays for the host's whole life, unlike the application-wide one, so its size
    // follows the window even while no modal is open.
    window->installEventFilter(this);
    installAccessibleFactory();
}

ModalHost::~ModalHost()
{
    // Runs while the members are still alive, settling the results of routes still open. Their
    // waiters resume later through the application object, not through this host.
    dismissAll();
    if (m_filtering) {
        qApp->removeEventFilter(this);
    }
}

ModalHost* ModalHost::of(const QWidget* context)
{
    QWidget* window = context->window();
    // Searches direct children only, so a host belonging to something nested deeper is not picked
    // up. The context must not be null.
    if (auto* host = window->findChild<ModalHost*>(QString(), Qt::FindDirectChildrenOnly)) {
        return host;
    }
    return install(window, false);
}

ModalHost* ModalHost::install(QWidget* window, bool root)
{
    if (auto* host = window->findChild<ModalHost*>(QString(), Qt::FindDirectChildrenOnly)) {
        // The root flag can be raised but not lowered: a host made earlier by of() becomes the
        // root when installed as such, and a later non-root install leaves it so.
        host->m_root = host->m_root || root;
        return host;
    }
    return new ModalHost(window, root);
}

ModalRoute* ModalHost::top() const
{
    // Searches from the top down and skips closing routes, so the modal underneath becomes current
    // as soon as a close starts, while the exit is still playing.
    for (auto it = m_routes.rbegin(); it != m_routes.rend(); ++it) {
        if (!(*it)->isClosing()) {
            return *it;
        }
    }
    return nullptr;
}

int ModalHost::openCount() const
{
    return int(std::count_if(m_routes.begin(), m_routes.end(), [](ModalRoute* r) { return !r->isClosing(); }));
}

ModalRoute* ModalHost::push(ModalRouteRequest request, const QWidget* opener)
{
    QWidget* focused = QApplication::focusWidget();
    // The widget holding focus in this window is preferred over the given opener, since that is
    // where the keyboard should return on close.
    QWidget* openerWidget = focused && focused->window() == window() ? focused : const_cast<QWidget*>(opener);
    auto* route = new ModalRoute(this, std::move(request), openerWidget);
    auto* barrier = new ModalBarrier(route, route->m_spec.barrierColor, this);
    barrier->painter = route->m_spec.paintBarrier;
    route->m_barrier = barrier;
    QWidget* panel = route->m_spec.panel;
    // Reparenting hides a widget in Qt, hence the explicit show further down. It also places the
    // panel in the host's coordinates, which placement works in.
    panel->setParent(this);
    panel->setProperty(kRouteProperty, QVariant::fromValue<QObject*>(route));
    panel->setProperty(kPanelProperty, true);
    // Both names are worded again when the window's language changes while
    // the modal is open.
    const auto name = [route, barrier, panel] {
        barrier->setAccessibleName(!route->m_spec.barrierLabel.isEmpty()
                                       ? route->m_spec.barrierLabel
                                       : (isAr(barrier) ? QStringLiteral("إغلاق") : QStringLiteral("Dismiss")));
        if (route->m_spec.titleIn) {
            route->m_spec.title = route->m_spec.titleIn(panel);
        }
        panel->setAccessibleName(route->m_spec.title);
    };
    name();
    watchScopes(barrier, [name](int kinds) {
        if (kinds & ScopeChangedEvent::locale) {
            name();
        }
    });
    if (route->m_spec.drag != ModalDragDirection::none) {
        panel->installEventFilter(route);
    }
    m_routes.push_back(route);
    // Installed with the first route and removed by finish with the last, so the application's
    // events are not filtered while the stack is empty.
    if (!m_filtering) {
        qApp->installEventFilter(this);
        m_filtering = true;
    }
    setGeometry(window()->rect());
    show();
    route->m_barrier->show();
    panel->show();
    restack();
    // Comes after the host has taken the window's size, which placement reads, and puts the panel
    // at progress 0 before the entrance starts.
    route->relayout();
    // Counted at once, before the entrance ends; beginClose takes it back under the same
    // condition.
    if (m_root && route->m_spec.counted) {
        ModalRouteWatcher::instance().modalPushed();
    }
    focusInto(route);
    QPointer<ModalRoute> guard(route);
    route->animate(0, 1, route->m_spec.enterDuration, [guard] {
        if (guard && guard->m_phase == ModalRoute::Phase::opening) {
            guard->m_phase = ModalRoute::Phase::open;
        }
    });
    return route;
}

void ModalHost::beginClose(ModalRoute* route, std::optional<std::any> value, bool animated)
{
    if (route->isClosing()) {
        return;
    }
    // Must be read before the phase changes, because top() skips closing routes and would no
    // longer return this one.
    const bool wasTop = top() == route;
    route->m_phase = ModalRoute::Phase::closing;
    // Only queues the awaiting code, so it runs after the focus and phase changes below are done.
    complete(route->m_result, std::move(value));
    // The count drops when a close starts, not when its motion ends.
    if (m_root && route->m_spec.counted) {
        ModalRouteWatcher::instance().modalPopped();
    }
    if (wasTop) {
        // Focus goes to a visible opener first, then to the next open modal. Closing a route that
        // lies under another one leaves focus where it is.
        if (route->m_opener && route->m_opener->isVisible() && !inside(route->m_opener, route->panel())) {
            route->m_opener->setFocus(Qt::OtherFocusReason);
        } else if (ModalRoute* next = top()) {
            focusInto(next);
        } else if (QWidget* focused = QApplication::focusWidget(); focused && inside(focused, route->panel())) {
            // What opened it is gone (the page it stood on was left): the
            // keyboard is let go rather than passed, as the panel hides, to
            // whatever control comes first on the page now shown (a theme
            // toggle a space bar would press); that page takes it if it
            // keeps one.
            focused->clearFocus();
        }
    }
    // Nothing in a closing panel takes input any more.
    route->panel()->setAttribute(Qt::WA_TransparentForMouseEvents);
    route->m_barrier->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (!animated) {
        finish(route);
        return;
    }
    QPointer<ModalRoute> guard(route);
    // Starts from the present progress, so a modal closed halfway through its entrance or a drag
    // leaves without a jump.
    route->animate(route->m_progress, 0, route->m_spec.exitDuration, [this, guard] {
        if (guard) {
            finish(guard);
        }
    });
}

void ModalHost::finish(ModalRoute* route)
{
    // Both the end of the exit animation and dismissAll can arrive here for the same route; the
    // second arrival does nothing.
    if (route->m_phase == ModalRoute::Phase::closed) {
        return;
    }
    route->m_phase = ModalRoute::Phase::closed;
    route->m_motion->stop();
    // Unlinked before closed() is emitted, so listeners see a stack without this route.
    std::erase(m_routes, route);
    // Later: the close may have been asked from inside the panel's own
    // event handler.
    route->panel()->hide();
    route->m_barrier->hide();
    route->panel()->deleteLater();
    route->m_barrier->deleteLater();
    // The route is still alive during the signal, as its deletion waits for the event loop.
    Q_EMIT route->closed();
    route->deleteLater();
    // Tested after the signal: if a listener pushed another modal, the stack is not empty and the
    // host stays shown and filtering.
    if (m_routes.empty()) {
        hide();
        if (m_filtering) {
            qApp->removeEventFilter(this);
            m_filtering = false;
        }
    }
}

void ModalHost::dismissAll()
{
    // Works on a copy because finish erases from m_routes. The copied pointers stay valid through
    // the loop since routes are deleted later. Going top first closes each modal before the one
    // beneath it.
    const std::vector<ModalRoute*> routes = m_routes;
    for (auto it = routes.rbegin(); it != routes.rend(); ++it) {
        ModalRoute* route = *it;
        if (!route->isClosing()) {
            beginClose(route, std::nullopt, false);
        } else {
            finish(route);
        }
    }
}

void ModalHost::restack()
{
    // Raised from the bottom up, barrier before panel, so each barrier covers the panels of
    // earlier routes and lies under its own.
    for (ModalRoute* route : m_routes) {
        route->m_barrier->raise();
        route->panel()->raise();
    }
    raise();
    // The in-app keyboard stays above every modal.
    for (QObject* sibling : window()->children()) {
        auto* w = qobject_cast<QWidget*>(sibling);
        if (w && w->property("zarvoAboveModals").toBool()) {
            w->raise();
        }
    }
}

QList<QWidget*> ModalHost::focusChain(QWidget* panel)
{
    QList<QWidget*> chain;
    // Qt's focus chain is a ring through the whole window, so the walk ends on returning to the
    // panel and skips widgets outside it.
    for (QWidget* w = panel->nextInFocusChain(); w && w != panel; w = w->nextInFocusChain()) {
        if (!panel->isAncestorOf(w)) {
            continue;
        }
        // Visibility is judged relative to the panel, so controls count even while the panel
        // itself is not on screen.
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(panel) && w->isEnabled()
            && !chain.contains(w)) {
            chain << w;
        }
        if (chain.size() > 10000) {
            break;
        }
    }
    // A scroll area is a stop of its own only when nothing inside it takes
    // Tab (a long text): otherwise Tab would land on the bare area between
    // a field and the buttons.
    chain.removeIf([&chain](QWidget* w) {
        return qobject_cast<QAbstractScrollArea*>(w) != nullptr
               && std::any_of(chain.cbegin(), chain.cend(),
                              // isAncestorOf counts the widget itself: a text box alone is a stop.
                              [w](QWidget* other) { return other != w && w->isAncestorOf(other); });
    });
    return chain;
}

void ModalHost::focusInto(ModalRoute* route)
{
    const QList<QWidget*> chain = focusChain(route->panel());
    // The first control of the content, rather than the header's close
    // control, when there is one.
    for (QWidget* w : chain) {
        if (!w->property("zarvoSkipInitialFocus").toBool()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    // Reached when every stop is marked to be skipped; the first one is then better than leaving
    // focus outside.
    if (!chain.isEmpty()) {
        chain.first()->setFocus(Qt::TabFocusReason);
        return;
    }
    // With no Tab stop at all the panel itself takes focus, so the keyboard does not stay on the
    // page below.
    route->panel()->setFocusPolicy(Qt::StrongFocus);
    route->panel()->setFocus(Qt::OtherFocusReason);
}

bool ModalHost::inside(const QWidget* widget, const QWidget* ancestor) const
{
    // Null on either side gives false, and a widget counts as inside itself, which isAncestorOf
    // alone does not provide.
    return widget && ancestor && (widget == ancestor || ancestor->isAncestorOf(widget));
}

bool ModalHost::passesThrough(const QWidget* widget) const
{
    // The mark may sit on an ancestor, so the children of a marked widget pass as well.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w->property("zarvoAboveModals").toBool()) {
            return true;
        }
    }
    return false;
}

bool ModalHost::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize) {
            setGeometry(window()->rect());
            for (ModalRoute* route : m_routes) {
                route->relayout();
            }
        } else if (event->type() == QEvent::Close) {
            dismissAll();
        }
        // The window's own events are observed but not consumed.
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    // Widgets in another top-level window, such as a popup menu, keep their input even when opened
    // from the modal.
    if (!widget || widget->window() != window()) {
        return false;
    }
    ModalRoute* current = top();
    // While only closing routes remain there is no current one, so the page gets its input back
    // before the exit motion ends.
    if (!current || passesThrough(widget)) {
        return false;
    }
    const bool inPanel = inside(widget, current->panel());
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            // Escape never closes the spotlight: only its content does.
            if (current->kind() != ModalRouteKind::spotlight) {
                current->maybeDismiss();
            }
            // Consumed even when the dismissal is refused, so neither the page nor the panel's
            // content sees the key.
            return true;
        }
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && inPanel) {
            const QList<QWidget*> chain = focusChain(current->panel());
            if (!chain.isEmpty()) {
                const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
                const qsizetype at = chain.indexOf(QApplication::focusWidget());
                const qsizetype n = chain.size();
                // Wraps at both ends: with three stops, forward from index 2 gives 0 and back from
                // index 0 gives (0 - 1 + 3) % 3 = 2. Focus outside the chain gives -1 and starts
                // at the first stop.
                const qsizetype next = at < 0 ? 0 : (back ? (at - 1 + n) % n : (at + 1) % n);
                chain[next]->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
            }
            // Tab is swallowed even with an empty chain, since Qt's own handling could move focus
            // out of the panel.
            return true;
        }
        return !inPanel;
    }
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
        return !inPanel;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::ContextMenu:
        // The current barrier must receive its events, or the tap that dismisses the modal would
        // not reach it.
        return !inPanel && !inside(widget, current->barrier());
    case QEvent::FocusIn:
        if (!inPanel) {
            // Focus that wanders below (a mnemonic, a programmatic call) is
            // brought back into the modal.
            QPointer<ModalHost> self(this);
            // Deferred because a focus change is still under way. By then the top route or the
            // focus may have changed, so both are read again.
            QTimer::singleShot(0, this, [self] {
                if (self) {
                    if (ModalRoute* t = self->top(); t && !self->inside(QApplication::focusWidget(), t->panel())) {
                        self->focusInto(t);
                    }
                }
            });
        }
        return false;
    default:
        return false;
    }
}

} // namespace zarvo
