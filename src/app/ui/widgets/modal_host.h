#pragma once

// The in-window layer every modal opens on: one ModalHost per top-level
// window, above the page and below the in-app keyboard. It keeps the stack of
// open modals, their barriers, the focus trap (focus moves in, Tab cycles
// inside, nothing below gets input), Escape, focus return to the opener and
// each modal's result. The main window's host also keeps the modal count the
// router reads.

#include <QColor>
#include <QPainter>
#include <QPointer>
#include <QRectF>
#include <QWidget>
#include <any>
#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zarvo {

class KitAnimation;
class ModalHost;

// Where a modal's value goes: completed once, when its close starts.
struct ModalResultState {
    bool done = false;
    std::optional<std::any> value;
    std::coroutine_handle<> waiter;
};

// co_await on a modal's result: the value it was closed with, or none when
// it was dismissed. Resumes once, on a later turn of the event loop, so the
// closing code never runs the awaiting code re-entrantly.
class ModalResultFuture {
public:
    explicit ModalResultFuture(std::shared_ptr<ModalResultState> state) : m_state(std::move(state)) {}
    [[nodiscard]] bool isDone() const { return m_state->done; }
    [[nodiscard]] const std::shared_ptr<ModalResultState>& state() const { return m_state; }

    bool await_ready() const noexcept { return m_state->done; }
    void await_suspend(std::coroutine_handle<> handle) noexcept { m_state->waiter = handle; }
    std::optional<std::any> await_resume() const { return m_state->value; }

private:
    std::shared_ptr<ModalResultState> m_state;
};

enum class ModalRouteKind { dialog, bottomSheet, sideSheet, spotlight };

// The way a panel can be dragged off the window (physical directions).
enum class ModalDragDirection { none, down, left, right };

// How a route places its panel in the host's rectangle; called on every
// relayout (window resize, content size change).
using ModalPlacement = std::function<QRectF(const QRectF& hostRect, QWidget* panel)>;

struct ModalRouteRequest {
    ModalRouteKind kind = ModalRouteKind::dialog;
    QWidget* panel = nullptr;      // the modal's surface; the route owns it
    ModalPlacement place;
    bool dismissible = true;       // barrier tap and Escape close it
    QColor barrierColor;           // invalid: no tint
    QString title;                 // the name assistive technology reads
    // Names the panel in the language around it, again on each change of
    // that language (in place of `title`).
    std::function<QString(const QWidget* context)> titleIn;
    // What a screen reader calls the dimmed layer (a dismissible one is a
    // control); empty: "Dismiss" / "إغلاق".
    QString barrierLabel;
    bool counted = true;           // counts in the main window's modal count
    // Dragging the panel this way follows the pointer; let go past half its
    // extent it closes with no value (unless busy), else it springs back.
    ModalDragDirection drag = ModalDragDirection::none;
    std::chrono::milliseconds enterDuration{300};
    std::chrono::milliseconds exitDuration{250};
    // Paints the enter/exit motion of the panel from its resting rectangle
    // (t: 0 hidden … 1 shown). None: a fade.
    std::function<QRectF(const QRectF& rest, double t)> motion;
    // The panel's opacity at t. None: t without a motion, else opaque.
    std::function<double(double t)> opacity;
    // Paints the barrier instead of the plain tint (the spotlight's blurred
    // page), given t.
    std::function<void(QPainter& painter, const QRect& area, double t)> paintBarrier;
};

// One open modal.
class ModalRoute : public QObject {
    Q_OBJECT
public:
    enum class Phase { opening, open, closing, closed };

    [[nodiscard]] ModalRouteKind kind() const { return m_spec.kind; }
    [[nodiscard]] QWidget* panel() const { return m_spec.panel; }
    [[nodiscard]] QWidget* barrier() const { return m_barrier; }
    [[nodiscard]] Phase phase() const { return m_phase; }
    [[nodiscard]] bool isClosing() const { return m_phase == Phase::closing || m_phase == Phase::closed; }
    [[nodiscard]] bool isDismissible() const { return m_spec.dismissible; }
    [[nodiscard]] const QString& title() const { return m_spec.title; }
    [[nodiscard]] ModalHost* host() const { return m_host; }
    [[nodiscard]] QWidget* opener() const { return m_opener; }
    [[nodiscard]] ModalResultFuture result() const { return ModalResultFuture(m_result); }
    // The top open route of its host.
    [[nodiscard]] bool isCurrent() const;
    // Its content is marked busy (ModalBusyLock): Escape and the barrier do
    // nothing.
    [[nodiscard]] bool isBusy() const;

    // Closes this route (not whichever is on top) with a value, or with none.
    // A second close, or a close of a route already closing, does nothing
    // and answers false.
    bool close(std::optional<std::any> value = std::nullopt);
    // What the barrier and Escape do: close with none when dismissible and
    // not busy.
    bool maybeDismiss();

    // The route whose panel holds `widget`.
    [[nodiscard]] static ModalRoute* of(const QWidget* widget);

    // Rest geometry, recomputed on every relayout.
    void relayout();

Q_SIGNALS:
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class ModalHost;
    ModalRoute(ModalHost* host, ModalRouteRequest request, QWidget* opener);
    void animate(double from, double to, std::chrono::milliseconds duration, std::function<void()> onDone);
    void applyProgress(double t);

    ModalHost* m_host;
    ModalRouteRequest m_spec;
    QPointer<QWidget> m_opener;
    QWidget* m_barrier = nullptr;
    Phase m_phase = Phase::opening;
    std::shared_ptr<ModalResultState> m_result = std::make_shared<ModalResultState>();
    KitAnimation* m_motion;
    double m_progress = 0;
    QRectF m_rest;
    struct Drag {
        QPointF start;
        bool moving = false;
        // (when, how far) of the latest moves, for the release's speed.
        std::vector<std::pair<qint64, double>> samples{};
    };
    std::optional<Drag> m_drag;
    [[nodiscard]] double dragDistance(const QPointF& global) const;
    // Pixels per second towards dismissal at the release (0 when the
    // pointer had come to rest).
    [[nodiscard]] static double releaseSpeed(const Drag& drag, qint64 now, double distance);

public:
    // A release at least this fast closes the sheet (towards dismissal)
    // or keeps it open (back), however far it was dragged.
    static constexpr double kFlingSpeed = 700;
};

class ModalHost : public QWidget {
    Q_OBJECT
public:
    // The host of `context`'s window, made on first use.
    static ModalHost* of(const QWidget* context);
    // Makes the host of `window`; the root host (the main window's) keeps the
    // process-wide modal count.
    static ModalHost* install(QWidget* window, bool root = false);
    ~ModalHost() override;

    [[nodiscard]] bool isRoot() const { return m_root; }
    // Open routes, bottom first (closing ones included until they are gone).
    [[nodiscard]] const std::vector<ModalRoute*>& routes() const { return m_routes; }
    // The topmost route that is not closing.
    [[nodiscard]] ModalRoute* top() const;
    [[nodiscard]] int openCount() const;

    // Pushes a modal; focus moves into its panel.
    ModalRoute* push(ModalRouteRequest request, const QWidget* opener);
    // Dismisses every open route at once (no animation): the window is
    // going away.
    void dismissAll();

    // Focusable widgets of a panel in Tab order.
    [[nodiscard]] static QList<QWidget*> focusChain(QWidget* panel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class ModalRoute;
    ModalHost(QWidget* window, bool root);
    void beginClose(ModalRoute* route, std::optional<std::any> value, bool animated);
    void finish(ModalRoute* route);
    void restack();
    void focusInto(ModalRoute* route);
    [[nodiscard]] bool inside(const QWidget* widget, const QWidget* ancestor) const;
    [[nodiscard]] bool passesThrough(const QWidget* widget) const;

    bool m_root;
    std::vector<ModalRoute*> m_routes;
    bool m_filtering = false;
};

} // namespace zarvo
