/*
 * Lays a sheet over full-size static content and keeps its height equal to the share held by the
 * controller. A drag on the face or a tap on the chevron asks the controller for a new size; the
 * controller clamps and stores it and emits sizeChanged. The layout answers by placing the face
 * and, when the fold state flips, asking the builder for content again. The face's geometry is
 * derived from that share, or from the initial share while the controller is not attached.
 * Attaching happens at the layout's first show, and without an attached controller drags and
 * toggles move nothing.
 */
#include "ui/widgets/draggable_sheet_layout.h"

#include "ui/extensions/context_extension.h"
#include "ui/layout/app_tokens.h"
#include "ui/widgets/kit_animation.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/kit_tap_target.h"
#include "ui/widgets/kit_scroll_bars.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <cmath>

namespace zarvo {

namespace {

constexpr int kStripHeight = 25;
constexpr double kFaceRadius = 30;
constexpr double kPanelRadius = 35;

// Two chevrons spanning x 6 to 18 and y 5 to 18. Pointing down, the first runs through y 5, 11, 5;
// pointing up, through 11, 5, 11. The second is the same shape 7 lower.
StrokeIcon doubleChevron(bool down)
{
    auto line = [down](double y) {
        QPainterPath p;
        p.moveTo(6, down ? y : y + 6);
        p.lineTo(12, down ? y + 6 : y);
        p.lineTo(18, down ? y : y + 6);
        return StrokePath{.path = p};
    };
    return StrokeIcon{.name = down ? QStringLiteral("doubleChevronDown") : QStringLiteral("doubleChevronUp"),
                      .paths = {line(5), line(12)}};
}

// Paints only its own rounded shape, so the face's gradient stays visible outside the corner
// curves.
class SheetPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme s = colorScheme(this);
        p.fillPath(AppRadius::topShape(kPanelRadius).path(QRectF(rect())),
                   isDark(this) ? s.surfaceContainerLowestOr() : s.surfaceBrightOr());
    }
};

} // namespace

// ── controller ───────────────────────────────────────────────────────────

DraggableSheetController::DraggableSheetController(QObject* parent)
    : QObject(parent), m_motion(new KitAnimation(nullptr, AppMotion::medium))
{
    // No widget of its own: it only ever runs once through, never repeats.
    m_motion->setParent(this);
}

DraggableSheetController::~DraggableSheetController() = default;

bool DraggableSheetController::isAnimating() const { return m_motion->isRunning(); }

// Writes the size without emitting sizeChanged, so the layout has to place the sheet itself
// afterwards. The QPointer makes isAttached() false again once the layout is destroyed.
void DraggableSheetController::attach(DraggableSheetLayout* sheet, double initial)
{
    m_sheet = sheet;
    m_size = initial;
}

// A change smaller than 1e-9 after clamping emits nothing, so dragging on past an end, such as
// asking for 0.99 while at 0.95, causes no further work in the layout.
void DraggableSheetController::setSize(double size)
{
    size = std::clamp(size, DraggableSheetLayout::kMinSize, DraggableSheetLayout::kMaxSize);
    if (std::abs(size - m_size) < 1e-9) {
        return;
    }
    m_size = size;
    Q_EMIT sizeChanged(size);
}

void DraggableSheetController::jumpTo(double size)
{
    // Stopped first, or a running animation would overwrite the new size at its next step.
    m_motion->stop();
    setSize(size);
}

void DraggableSheetController::animateTo(double size, std::chrono::milliseconds duration, const QEasingCurve& curve)
{
    // The start is captured once, so an animation begun midway through another carries on from
    // where the sheet stands. From 0.5 to 0.95, a value of 0.4 gives 0.5 + 0.45 × 0.4 = 0.68.
    const double from = m_size;
    m_motion->run(duration, curve, [this, from, size] { setSize(from + (size - from) * m_motion->value()); });
}

// ── face ─────────────────────────────────────────────────────────────────

// The sheet itself: a gradient face with rounded top corners, the strip
// with the toggle, then the content panel. Dragging it moves the sheet;
// letting go snaps it to its smallest or largest share.
class DraggableSheetLayout::Face : public QWidget {
public:
    explicit Face(DraggableSheetLayout* layout) : QWidget(layout), m_layout(layout) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const ColorScheme s = colorScheme(this);
        // From the right edge to the left, in both reading directions.
        QLinearGradient wash(width(), 0, 0, 0);
        wash.setColorAt(0, withAlpha(s.primary, 0.99));
        wash.setColorAt(1, withAlpha(s.onPrimaryFixedVariantOr(), 0.9));
        p.fillPath(AppRadius::topShape(kFaceRadius).path(QRectF(rect())), wash);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        auto* controller = m_layout->m_args.draggableController;
        if (event->button() != Qt::LeftButton || !controller || !controller->isAttached()) {
            return QWidget::mousePressEvent(event);
        }
        m_dragging = true;
        // Global coordinates, because the face itself moves and resizes during the drag, which
        // would shift local ones. Each move is measured from this press and not from the previous
        // move, so overshoot at a clamped end does not add up.
        m_pressY = event->globalPosition().y();
        m_pressSize = controller->size();
        event->accept();
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!m_dragging) {
            return QWidget::mouseMoveEvent(event);
        }
        // Pixels become a share of the layout's height, taken as at least 1 to avoid dividing by
        // zero. Moving up lowers y and enlarges the sheet: in a layout 800 high, a press at 0.6
        // moved up by 80 gives 0.6 + 0.1 = 0.7.
        const double height = std::max(1, m_layout->height());
        m_layout->m_args.draggableController->jumpTo(m_pressSize - (event->globalPosition().y() - m_pressY) / height);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (!m_dragging) {
            return QWidget::mouseReleaseEvent(event);
        }
        m_dragging = false;
        auto* controller = m_layout->m_args.draggableController;
        // The tipping point is halfway, at 0.725. From 0.7 the distances are 0.2 and 0.25, so the
        // sheet goes to 0.5; from 0.75 it goes to 0.95.
        const double size = controller->size();
        // A snapping sheet rests at one of its two ends: the nearer one.
        const double target = size - kMinSize < kMaxSize - size ? kMinSize : kMaxSize;
        controller->animateTo(target, AppMotion::fromContext(this, AppMotion::medium), QEasingCurve::InOutCubic);
    }

private:
    DraggableSheetLayout* m_layout;
    bool m_dragging = false;
    double m_pressY = 0;
    double m_pressSize = 0;
};

// ── layout ───────────────────────────────────────────────────────────────

DraggableSheetLayout::DraggableSheetLayout(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args))
{
    if (m_args.staticContent) {
        m_args.staticContent->setParent(this);
    }
    // ┌ top corners 30, gradient primary 99 % (right) → on-primary-fixed-variant 90 % (left) ┐
    // │ strip 25: [⌄⌄] centred                                                              │
    // │ ┌ panel, top corners 35, 20 above the content ───────────────────────────────────┐ │
    m_face = new Face(this);
    auto* column = new QVBoxLayout(m_face);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* strip = new QWidget(m_face);
    strip->setFixedHeight(kStripHeight);
    auto* stripRow = new QHBoxLayout(strip);
    stripRow->setContentsMargins(0, 0, 0, 0);
    m_chevron = new KitGlyphButton(doubleChevron(false), 20, kStripHeight,
                                   [](const QWidget* w) { return colorScheme(w).onSurface; }, strip);
    m_chevron->setOnTap([this] { toggle(); });
    watchScopes(m_chevron, [this](int kinds) {
        if (kinds & ScopeChangedEvent::locale) {
            nameChevron();
        }
    });
    stripRow->addWidget(m_chevron, 0, Qt::AlignCenter);
    column->addWidget(strip);
    auto* panel = new SheetPanel(m_face);
    auto* panelColumn = new QVBoxLayout(panel);
    panelColumn->setContentsMargins(0, 20, 0, 0);
    m_scroll = new QScrollArea(panel);
    useKitScrollBars(m_scroll);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // Neither the viewport nor the scroll area fills its background, so the panel's painted
    // surface shows where the content leaves room.
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setAutoFillBackground(false);
    panelColumn->addWidget(m_scroll);
    column->addWidget(panel, 1);
    // Comes last because it uses the chevron and the scroll area. The content builder therefore
    // runs during construction, with the sheet folded and before this layout attaches to the
    // controller.
    rebuild();
}

QWidget* DraggableSheetLayout::sheet() const { return m_face; }

void DraggableSheetLayout::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    auto* controller = m_args.draggableController;
    // A later show leaves here and keeps the sheet's size; attaching again would reset it to 0.6,
    // and a second connection would handle each change twice.
    if (m_listening || !controller) {
        return;
    }
    // Registered once, when first shown.
    m_listening = true;
    controller->attach(this, kInitialSize);
    connect(controller, &DraggableSheetController::sizeChanged, this, [this](double size) { onSizeChanged(size); });
    placeSheet();
}

void DraggableSheetLayout::onSizeChanged(double size)
{
    // The sheet moving down puts the keyboard away.
    if (size < m_lastSize - 0.001) {
        closeKeyboard();
    }
    m_lastSize = size;
    // The hold set by toggle() ends at the first size change seen with no animation running, for
    // instance when a drag's jumpTo() has stopped it. From then on the share decides the fold
    // state again.
    if (m_toggling && !m_args.draggableController->isAnimating()) {
        m_toggling = false;
    }
    if (!m_toggling) {
        const bool expanded = size >= kExpandedFrom;
        // The content is built again only when the share crosses 0.6, not at each step of a drag.
        if (expanded != m_expanded) {
            m_expanded = expanded;
            rebuild();
        }
    }
    placeSheet();
}

void DraggableSheetLayout::toggle()
{
    closeKeyboard();
    auto* controller = m_args.draggableController;
    if (!controller || !controller->isAttached()) {
        return;
    }
    m_expanded = !m_expanded;
    rebuild();
    // Set before animateTo(), which may emit sizeChanged before it returns. Folding from 0.95, the
    // first steps are still above 0.6, and without the flag onSizeChanged() would unfold the sheet
    // again.
    m_toggling = true;
    controller->animateTo(m_expanded ? kMaxSize : kMinSize, AppMotion::fromContext(this, AppMotion::medium),
                          QEasingCurve::InOutCubic);
    // If nothing is running, no further size change may come to clear the flag, so it is cleared
    // here.
    if (!controller->isAnimating()) {
        m_toggling = false;
    }
}

void DraggableSheetLayout::nameChevron()
{
    m_chevron->setAccessibleName(m_expanded ? kitText(m_chevron, QStringLiteral("Collapse"), QStringLiteral("طي"))
                                            : kitText(m_chevron, QStringLiteral("Expand"), QStringLiteral("توسيع")));
}

void DraggableSheetLayout::rebuild()
{
    m_chevron->setGlyph(doubleChevron(m_expanded));
    m_chevron->setExpandedState(m_expanded);
    nameChevron();
    if (!m_args.sheetContentBuilder) {
        return;
    }
    QWidget* content = m_args.sheetContentBuilder(this, m_scroll, m_expanded);
    if (content == m_content) {
        return;
    }
    // takeWidget() hands the old content back, whereas setWidget() would delete it at once;
    // deleteLater() lets calls still running inside it return first. The comparison with content
    // covers a builder that has already put its new widget into the scroll area.
    if (QWidget* old = m_scroll->takeWidget(); old && old != content) {
        old->deleteLater();
    }
    // A null result is allowed and leaves the scroll area empty.
    m_content = content;
    if (content) {
        content->setAutoFillBackground(false);
        m_scroll->setWidget(content);
    }
}

void DraggableSheetLayout::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_args.staticContent) {
        m_args.staticContent->setGeometry(rect());
    }
    placeSheet();
}

// Anchors the face to the bottom edge: at height 800 and share 0.6 it is 480 high and starts at y
// 320. Raising it keeps it above the static content.
void DraggableSheetLayout::placeSheet()
{
    auto* controller = m_args.draggableController;
    const double share = controller && controller->isAttached() ? controller->size() : kInitialSize;
    const int h = int(std::lround(height() * share));
    m_face->setGeometry(0, height() - h, width(), h);
    m_face->raise();
}

} // namespace zarvo
