/*
 * Lays out two decorated panes under optional full-width widgets. DesktopSplitView builds the
 * panes inside a PaneRow, which asks the view's paneWidths() for their shares and sets their
 * geometry by hand on each resize, direction change or layout request. Each DesktopPane keeps its
 * margin by start and end, resolves it against the current direction, and asks its decoration
 * function for colours while painting, so a theme change needs no rebuilding. DesktopEmptyPane
 * stands apart and is simply a centred column.
 */
#include "ui/widgets/desktop_split_view.h"

#include "ui/extensions/context_extension.h"
#include "ui/widgets/kit_label.h"

#include <QBoxLayout>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace zarvo {

// The context is not read. With the border left invalid, paintEvent() treats its width as 0 and
// the fill reaches the edge of the box.
PaneDecoration buildDesktopPaneDecoration(const QWidget*, const QColor& fill) { return PaneDecoration{.fill = fill}; }

PaneDecoration buildDesktopSidePaneDecoration(const QWidget* context)
{
    const ColorScheme s = colorScheme(context);
    return PaneDecoration{.fill = s.surface, .border = withAlpha(s.surfaceContainerHighOr(), 0.7), .borderWidth = 1};
}

PaneDecoration defaultDesktopPaneDecoration(const QWidget* context)
{
    const ColorScheme s = colorScheme(context);
    return PaneDecoration{.fill = s.surface, .border = withAlpha(s.outline, 0.18), .borderWidth = 1};
}

// ── pane ─────────────────────────────────────────────────────────────────

DesktopPane::DesktopPane(DirectionalInsets margin, EdgeInsets padding, DecorationOf decoration, QWidget* parent)
    : QWidget(parent), m_margin(margin), m_padding(padding), m_decoration(std::move(decoration))
{
    // The layout has to exist before applyMargins(), which goes through layout(). DesktopSplitView
    // also relies on it being a QVBoxLayout.
    auto* column = new QVBoxLayout(this);
    column->setSpacing(0);
    applyMargins();
}

// Margin and padding are added into one set of layout margins: a left margin of 20 and a left
// padding of 15 start the content 35 from the pane's edge. Only the margin depends on the
// direction; the padding stays with its physical side.
void DesktopPane::applyMargins()
{
    const EdgeInsets outer = m_margin.resolve(isRightToLeft());
    const EdgeInsets all{outer.left + m_padding.left, outer.top + m_padding.top, outer.right + m_padding.right,
                         outer.bottom + m_padding.bottom};
    layout()->setContentsMargins(all.toMargins());
}

void DesktopPane::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LayoutDirectionChange) {
        // The resolved margins are stored in the layout, so they must be worked out again when
        // start and end swap sides. box() and paintEvent() resolve them on each call and need no
        // such step.
        applyMargins();
    }
    QWidget::changeEvent(event);
}

// Rounded to whole pixels, whereas paintEvent() works on the unrounded rectangle.
QRect DesktopPane::box() const { return m_margin.resolve(isRightToLeft()).deflate(QRectF(rect())).toRect(); }

PaneDecoration DesktopPane::decoration() const
{
    // An empty function means the default bordered surface, not an undecorated pane.
    return m_decoration ? m_decoration(this) : defaultDesktopPaneDecoration(this);
}

void DesktopPane::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const PaneDecoration d = decoration();
    const double w = d.border.isValid() ? d.borderWidth : 0;
    const QRectF outer = m_margin.resolve(isRightToLeft()).deflate(QRectF(rect()));
    // A stroke is centred on its path, so the path moves in by half the width. With a border of 1
    // it runs 0.5 inside the box and the stroke covers 0 to 1, never spilling into the margin.
    const QRectF box = outer.adjusted(w / 2, w / 2, -w / 2, -w / 2);
    QPainterPath shape;
    shape.addRoundedRect(box, d.radius, d.radius);
    if (d.fill.isValid()) {
        p.fillPath(shape, d.fill);
    }
    if (w > 0) {
        p.setPen(QPen(d.border, w));
        p.drawPath(shape);
    }
}

// ── row ──────────────────────────────────────────────────────────────────

// Places the two panes by their flex shares (or a fixed end width) exactly,
// which QBoxLayout's stretch does not promise once size hints differ.
class DesktopSplitView::PaneRow : public QWidget {
public:
    PaneRow(DesktopSplitView* view, QWidget* parent) : QWidget(parent), m_view(view) {}

    [[nodiscard]] QSize minimumSizeHint() const override
    {
        const QSize l = m_view->m_left->minimumSizeHint();
        const QSize r = m_view->m_right->minimumSizeHint();
        // Width 0 lets the row be squeezed below what its panes would like; place() then gives
        // them whatever paneWidths() allows. The height still respects the taller pane.
        return {0, std::max(l.height(), r.height())};
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        const QSize l = m_view->m_left->sizeHint();
        const QSize r = m_view->m_right->sizeHint();
        return {l.width() + r.width() + int(m_view->m_args.paneGap.value_or(16)), std::max(l.height(), r.height())};
    }

protected:
    void resizeEvent(QResizeEvent*) override { place(); }
    bool event(QEvent* event) override
    {
        // The row has no layout of its own, so nothing else would place the panes again when the
        // direction changes or a pane's size hint does.
        if (event->type() == QEvent::LayoutDirectionChange || event->type() == QEvent::LayoutRequest) {
            place();
        }
        return QWidget::event(event);
    }

private:
    // At width 1000, with the default gap of 16 and shares 2:1, the panes get 656 and 328. Left to
    // right they start at 0 and 672; right to left at 344 and 0.
    void place()
    {
        const auto [left, right] = m_view->paneWidths(width());
        const double gap = m_view->m_args.paneGap.value_or(16);
        const int l = int(std::lround(left));
        const int r = int(std::lround(right));
        const int g = int(std::lround(gap));
        // In Arabic the start (left) pane stands on the right.
        if (isRightToLeft()) {
            // Measured back from the right edge, so that any rounding shows at the far side of the
            // end pane and not beside the start pane.
            m_view->m_left->setGeometry(width() - l, 0, l, height());
            m_view->m_right->setGeometry(width() - l - g - r, 0, r, height());
        } else {
            m_view->m_left->setGeometry(0, 0, l, height());
            m_view->m_right->setGeometry(l + g, 0, r, height());
        }
    }
    DesktopSplitView* m_view;
};

DesktopSplitView::DesktopSplitView(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Stacked in list order above the row; addWidget() gives each the view as its parent.
    for (QWidget* top : m_args.topLevels) {
        column->addWidget(top);
    }
    auto* row = new PaneRow(this, this);
    // A fixed decoration wins and is wrapped in a function that ignores the theme. Otherwise the
    // caller's function is passed on, and if that is empty too the pane falls back to its default.
    auto decorationOf = [](const std::optional<PaneDecoration>& fixed, const DesktopPane::DecorationOf& of) {
        if (fixed) {
            return DesktopPane::DecorationOf([d = *fixed](const QWidget*) { return d; });
        }
        return of;
    };
    m_left = new DesktopPane(m_args.leftPaneMargin.value_or(DirectionalInsets{}),
                             m_args.leftPanePadding.value_or(EdgeInsets::symmetric(32, 8)),
                             decorationOf(m_args.leftPaneDecoration, m_args.leftPaneDecorationOf), row);
    m_right = new DesktopPane(m_args.rightPaneMargin.value_or(DirectionalInsets{}),
                              m_args.rightPanePadding.value_or(EdgeInsets{}),
                              decorationOf(m_args.rightPaneDecoration, m_args.rightPaneDecorationOf), row);
    // The start pane: its heading, then the content taking the rest.
    auto* leftColumn = static_cast<QVBoxLayout*>(m_left->layout());
    // A header widget replaces the title. With neither, no heading is built and m_title stays
    // null, so leftTitleLabel() can return null.
    if (m_args.leftHeader) {
        leftColumn->addWidget(m_args.leftHeader);
    } else if (!m_args.leftTitle.isEmpty()) {
        // ┌ 26 · " TITLE" label-small, outline, spacing 0.5 · 26 ┐ 8 above and below
        auto* heading = new QWidget(m_left);
        auto* headingRow = new QHBoxLayout(heading);
        headingRow->setContentsMargins(26, 8, 26, 8);
        m_title = new KitLabel(QStringLiteral(" ") + m_args.leftTitle.toUpper(), TextRole::labelSmall,
                               [](const QWidget* w) { return colorScheme(w).outline; }, heading);
        // The label's current style is copied and only the spacing changed, which keeps the rest
        // of what the text role gave it.
        TextStyle style = m_title->style();
        style.letterSpacing = 0.5;
        m_title->setStyleOverride(style);
        headingRow->addWidget(m_title);
        headingRow->addStretch(1);
        leftColumn->addWidget(heading);
    }
    if (m_args.leftChild) {
        // The stretch gives the content all the height the heading leaves.
        leftColumn->addWidget(m_args.leftChild, 1);
    }
    if (m_args.rightChild) {
        m_right->layout()->addWidget(m_args.rightChild);
    }
    // Added last because the row reads m_left and m_right for its size hints and placement, so
    // both must be set before the column can ask.
    column->addWidget(row, 1);
}

// The two widths and the gap add up to the row's width as long as the row is wider than the gap;
// in a narrower row both panes get 0.
std::pair<double, double> DesktopSplitView::paneWidths(double width) const
{
    const double gap = m_args.paneGap.value_or(16);
    const double free = std::max(0.0, width - gap);
    if (m_args.rightPaneWidth) {
        // A fixed end width overrides the flex shares but is cut to the free space, leaving the
        // start pane 0 and never less.
        const double right = std::min(*m_args.rightPaneWidth, free);
        return {free - right, right};
    }
    // Negative shares count as 0. If both are 0 the space is halved, which also avoids dividing by
    // zero.
    const int lf = std::max(0, m_args.leftFlex);
    const int rf = std::max(0, m_args.rightFlex);
    if (lf + rf == 0) {
        return {free / 2, free / 2};
    }
    // The start pane is rounded down and the end pane takes the remainder, so no pixel is lost.
    // With 996 free and shares 3:4, 426.86 becomes 426 and the end pane gets 570.
    const double left = std::floor(free * lf / (lf + rf));
    return {left, free - left};
}

// The context is not read, as the decoration functions are handed the pane that paints. The preset
// has no title, so the start pane has a heading only if leftHeader is given.
DesktopSplitView* DesktopSplitView::masterDetail(const QWidget*, MasterDetailArgs a, QWidget* parent)
{
    // Read from the panes' own theme, so a preview in another theme paints in its colours.
    auto left = [](const QWidget* w) { return PaneDecoration{.fill = colorScheme(w).surface, .radius = 8}; };
    auto right = [](const QWidget* w) {
        const ColorScheme s = colorScheme(w);
        return PaneDecoration{.fill = s.surface, .border = withAlpha(s.surfaceContainerHighOr(), 0.7), .borderWidth = 1};
    };
    return new DesktopSplitView(Args{.leftChild = a.leftChild,
                                     .rightChild = a.rightChild,
                                     .leftHeader = a.leftHeader,
                                     .leftFlex = a.leftFlex,
                                     .rightFlex = a.rightFlex,
                                     .paneGap = 4,
                                     .leftPanePadding = EdgeInsets{15, 15, 15, 4},
                                     .rightPanePadding = a.rightPanePadding.value_or(EdgeInsets::symmetric(32, 24)),
                                     .leftPaneDecorationOf = left,
                                     .rightPaneDecorationOf = right,
                                     .leftPaneMargin = DirectionalInsets{20, 10, 20, 10},
                                     .rightPaneMargin = DirectionalInsets{0, 2, 0, 0}},
                                parent);
}

// ── empty pane ───────────────────────────────────────────────────────────

DesktopEmptyPane::DesktopEmptyPane(Args args, QWidget* parent) : QWidget(parent)
{
    // Centred, 26 at the sides: icon · 12 · title · 8 · subtitle [· 12 · action]
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(26, 0, 26, 0);
    column->setSpacing(0);
    // This stretch and the equal one at the end hold the group in the middle of the height.
    column->addStretch(1);
    // The gap belongs to the icon, so without one the title is not pushed down. The action below
    // works the same way.
    if (args.icon) {
        column->addWidget(args.icon, 0, Qt::AlignHCenter);
        column->addSpacing(12);
    }
    auto* title = new KitLabel(args.title, TextRole::titleMedium, [](const QWidget* w) { return colorScheme(w).onSurface; },
                               this);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    column->addWidget(title);
    column->addSpacing(8);
    auto* subtitle = new KitLabel(args.subtitle, TextRole::bodyMedium,
                                  [](const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); }, this);
    subtitle->setAlignment(Qt::AlignCenter);
    subtitle->setWordWrap(true);
    column->addWidget(subtitle);
    if (args.action) {
        column->addSpacing(12);
        column->addWidget(args.action, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
}

} // namespace zarvo
