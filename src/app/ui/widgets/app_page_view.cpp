/*
 * Turns described page bodies into widget trees and runs the table whose detail pane slides in
 * beside it. buildPageView picks a branch by the variant's alternative; the table branch creates a
 * TableWithDetail, whose m_paneShown fraction, moved by the animation, drives the geometry in
 * layoutChildren. Column hiding takes a separate path: synchronise notices a changed state and
 * defers applyVisibility, which needs an attached grid. The list body and the section stack
 * arrange widgets handed to them, leaving out null ones, while the detail pane shows an invitation
 * when it has no child.
 */
#include "ui/widgets/app_page_view.h"

#include "ui/widgets/app_pull_to_refresh.h"

#include "ui/extensions/context_extension.h"
#include "ui/layout/mirroring.h"
#include "ui/widgets/app_feedback_state.h"
#include "ui/widgets/app_search_bar.h"
#include "ui/widgets/kit_animation.h"
#include "ui/widgets/kit_scroll_bars.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <algorithm>

namespace zarvo {

namespace {

// The detail pane's box: surface fill, a soft edge, clipped, padded 15/24.
class DetailPaneBox : public QWidget {
public:
    explicit DetailPaneBox(QWidget* content, QWidget* parent) : QWidget(parent)
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(15, 24, 15, 24);
        if (content) {
            layout->addWidget(content);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const ColorScheme scheme = colorScheme(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A 1 pixel pen straddles its path, so the half pixel inset keeps the edge inside the
        // widget: 100 wide gives a path from 0.5 to 99.5.
        const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const QPainterPath path = AppRadius::all(AppRadius::card).path(area);
        painter.fillPath(path, scheme.surface);
        painter.setPen(QPen(withAlpha(scheme.surfaceContainerHighOr(), 0.7), 1));
        painter.drawPath(path);
    }
};

} // namespace

// Neither the table nor the pane box sits in a layout; layoutChildren places both by hand. The
// starting state is set without animation, and the first synchronise always schedules a pass
// because m_lastOpen is still empty.
TableWithDetail::TableWithDetail(AppTableView view, QWidget* parent)
    : QWidget(parent), m_view(std::move(view)), m_paneBox(new DetailPaneBox(m_view.detailPane, this)),
      m_motion(new KitAnimation(this, AppMotion::medium))
{
    if (m_view.table) {
        m_view.table->setParent(this);
    }
    m_paneShown = m_view.detailOpen ? 1 : 0;
    synchronise();
}

TableWithDetail::~TableWithDetail() = default;

// A screen 1000 wide gives 600; 600 gives 360, raised to 440; 1200 gives 720, cut to 660.
double TableWithDetail::paneWidthFor(double screenWidth) { return std::clamp(0.6 * screenWidth, 440.0, 660.0); }

void TableWithDetail::setDetailOpen(bool open)
{
    if (open == m_view.detailOpen) {
        return;
    }
    m_view.detailOpen = open;
    // The slide starts from where the pane stands, so a reversal midway does not jump: closing at
    // 0.4 passes 0.2 when the animation value is 0.5.
    const double from = m_paneShown;
    const double to = open ? 1 : 0;
    m_motion->run(AppMotion::fromContext(this, AppMotion::medium), QEasingCurve(QEasingCurve::InOutCubic),
                  [this, from, to] {
                      m_paneShown = from + (to - from) * m_motion->value();
                      layoutChildren();
                  });
    synchronise();
}

void TableWithDetail::setCompactColumns(QSet<QString> columns)
{
    m_view.compactColumns = std::move(columns);
    synchronise();
}

void TableWithDetail::attachGrid(DataGridColumnState* grid)
{
    // The grid is borrowed and used again on later changes, so it must stay valid until replaced;
    // null stops the column handling. applyVisibility is called directly because synchronise
    // returns early when the state has not changed.
    m_grid = grid;
    applyVisibility();
}

void TableWithDetail::synchronise()
{
    if (m_lastOpen == m_view.detailOpen && m_lastCompact == m_view.compactColumns) {
        return;
    }
    m_lastOpen = m_view.detailOpen;
    m_lastCompact = m_view.compactColumns;
    // After the current frame: the grid may still be settling this turn.
    QTimer::singleShot(0, this, [this] { applyVisibility(); });
}

void TableWithDetail::applyVisibility()
{
    if (!m_grid || !m_grid->isAttached()) {
        return;
    }
    if (m_view.detailOpen) {
        for (const QString& field : m_grid->fields()) {
            // Fields already hidden are skipped and so stay out of m_hidden. With fields A, B and
            // C, compact set {A} and C hidden beforehand, opening hides and records B alone, and
            // closing shows B alone.
            if (!m_grid->isHidden(field) && !m_view.compactColumns.contains(field)) {
                m_grid->setHidden(field, true);
                m_hidden.insert(field);
            }
        }
    } else {
        for (const QString& field : std::as_const(m_hidden)) {
            m_grid->setHidden(field, false);
        }
        m_hidden.clear();
    }
}

void TableWithDetail::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutChildren();
}

void TableWithDetail::layoutChildren()
{
    //  | table (the rest) | 12 | pane (0.6 × screen, 440…660) |   while open
    //  | table (all)                                      |      while closed
    const double paneWidth = paneWidthFor(mediaSize(this).width());
    // With a pane 660 wide in a widget 1200 wide: open, the table gets 1200 - 660 - 12 = 528; at
    // 0.5 it gets 1200 - 330 - 6 = 864 and the pane starts at 870, its far part cut off by the
    // widget's edge.
    const double shownWidth = paneWidth * m_paneShown;
    const double gap = 12 * m_paneShown;
    const double tableWidth = std::max(0.0, width() - shownWidth - gap);
    const bool rtl = isRtl(this);
    if (m_view.table) {
        m_view.table->setGeometry(rtlRect(QRectF(0, 0, tableWidth, height()), width(), rtl).toRect());
    }
    // The pane keeps its full width and slides under its clip rather than
    // reflowing its content at every step.
    const QRectF paneRect(tableWidth + gap, 0, paneWidth, height());
    m_paneBox->setGeometry(rtlRect(paneRect, width(), rtl).toRect());
    // Hidden only at 0, so the pane stays in view through the closing slide.
    m_paneBox->setVisible(m_paneShown > 0);
}

// The table and split branches return a widget without a parent, so the caller must place it or
// delete it. A custom builder's result is passed on as it comes.
QWidget* buildPageView(const AppPageView& view, QWidget* context)
{
    if (const auto* custom = std::get_if<AppCustomView>(&view)) {
        return custom->builder ? custom->builder(context) : new QWidget;
    }
    if (const auto* table = std::get_if<AppTableView>(&view)) {
        auto* detail = new TableWithDetail(*table);
        if (!table->margin) {
            return detail;
        }
        auto* framed = new QWidget;
        auto* layout = new QVBoxLayout(framed);
        layout->setContentsMargins(table->margin->resolve(isRtl(context)).toMargins());
        layout->addWidget(detail);
        return framed;
    }
    const auto& split = std::get<AppSplitView>(view);
    auto* host = new QWidget;
    auto* row = new QHBoxLayout(host);
    row->setContentsMargins(0, 0, 0, 0);
    auto* left = new QWidget;
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    if (split.leftHeader) {
        leftColumn->addWidget(split.leftHeader);
    }
    if (split.leftPane) {
        leftColumn->addWidget(split.leftPane, 1);
    }
    auto* right = new QWidget;
    auto* rightColumn = new QVBoxLayout(right);
    rightColumn->setContentsMargins(split.rightPanePadding.value_or(EdgeInsets::symmetric(32, 24)).toMargins());
    if (split.rightPane) {
        rightColumn->addWidget(split.rightPane);
    }
    // Stretch 3 to 4: of 700 free pixels the left side gets 300 and the right 400, unless a
    // minimum size forces otherwise.
    row->addWidget(left, 3);
    row->addWidget(right, 4);
    return host;
}

// Search and tabs bring their own gap below, so leaving one out leaves no hole. Without onSearch
// there is no field and searchBar() stays null.
AppListPageBody::AppListPageBody(AppListPageBodyOptions options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (m_options.onSearch) {
        const QString hint = !m_options.searchHint.isEmpty() ? m_options.searchHint
                                                             : (isAr(this) ? QStringLiteral("بحث")
                                                                           : QStringLiteral("search"));
        m_search = new AppSearchBar({hint, hint, m_options.onSearch, kSearchDebounce}, this);
        column->addWidget(m_search);
        column->addSpacing(12);
    }
    if (m_options.tabs) {
        column->addWidget(m_options.tabs);
        column->addSpacing(8);
    }
    if (m_options.filters) {
        column->addWidget(m_options.filters);
    }
    column->addSpacing(8);
    if (m_options.summary) {
        column->addWidget(m_options.summary);
    }
    // Pull to refresh needs both a list and a callback. Without a list the stretch takes the spare
    // height, which keeps the pieces above packed at the top.
    if (m_options.list && m_options.onRefresh) {
        column->addWidget(AppPullToRefresh::forCallback(m_options.list, m_options.onRefresh, this), 1);
    } else if (m_options.list) {
        column->addWidget(m_options.list, 1);
    } else {
        column->addStretch(1);
    }
}

QWidget* buildSummaryLine(const QString& text)
{
    auto* label = new QLabel(text);
    label->setContentsMargins(4, 4, 0, 6);
    watchScopes(label, [label](int) {
        label->setFont(textTheme(label).labelMedium().font());
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colorScheme(label).outline);
        label->setPalette(palette);
        label->setContentsMargins(isRtl(label) ? 0 : 4, 4, isRtl(label) ? 4 : 0, 6);
    });
    return label;
}

// ---- detail pane and sections ----------------------------------------------

AppDetailPane::AppDetailPane(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args))
{
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    // setChild adds to layout(), so the box layout has to exist first. m_args is kept for its
    // emptyMessage; its child pointer is cleared because setChild may later delete that widget.
    setChild(m_args.child);
    m_args.child = nullptr;
}

void AppDetailPane::setChild(QWidget* child)
{
    // Without this check the delete below would destroy the very widget about to be shown. Null
    // passes through, so a call without a child builds a fresh invitation even if one is showing.
    if (child && child == m_child) {
        return;
    }
    delete m_child;
    m_child = nullptr;
    delete m_invitation;
    m_invitation = nullptr;
    if (child) {
        m_child = child;
        child->setParent(this);
        layout()->addWidget(child);
        // setParent hides a widget, so without this a child given to a visible pane would not
        // appear.
        child->show();
        return;
    }
    m_invitation = new AppFeedbackState({.message = m_args.emptyMessage,
                                         .lottie = QStringLiteral("assets/icons/motif/clipboard_time.json"),
                                         .isError = false,
                                         .lottieHeight = 100},
                                        this);
    layout()->addWidget(m_invitation);
}

AppDetailSections::AppDetailSections(Args args, QWidget* parent) : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* column = new QWidget;
    auto* stack = new QVBoxLayout(column);
    stack->setSpacing(int(std::lround(args.gap)));
    stack->setContentsMargins(0, 0, 0, 0);
    for (QWidget* section : args.sections) {
        if (!section) {
            continue;
        }
        m_sections.append(section);
        // Only the horizontal part of the alignment is used; with none set the section fills the
        // column's width.
        stack->addWidget(section, 0, args.crossAxisAlignment & Qt::AlignHorizontal_Mask);
    }
    // Only as tall as its content: what is left stays below.
    stack->addStretch(1);
    if (args.padding) {
        stack->setContentsMargins(args.padding->toMargins());
    }
    if (!args.scrollable) {
        outer->addWidget(column);
        return;
    }
    auto* scroll = new QScrollArea(this);
    useKitScrollBars(scroll);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->viewport()->setAutoFillBackground(false);
    column->setAutoFillBackground(false);
    scroll->setWidget(column);
    outer->addWidget(scroll);
}

} // namespace zarvo
