/*
 * Shows a table as three side-by-side views on one model: columns frozen at the start, the body,
 * and columns frozen at the end. The views share the current cell and follow each other's vertical
 * scroll. New rows are parked and merged on a later turn of the event loop by a change as small as
 * the data allows, and filters then hide rows in all three views. Widths go from preferred sizes
 * through one scaling step that fills the body. The header, the delegate and the menus keep little
 * state and read style, columns and filters from the grid.
 */
#include "ui/widgets/table/app_data_grid.h"

#include "core/logging/logger.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/inputs/app_input.h"
#include "core/helpers/clock.h"
#include "ui/layout/mirroring.h"
#include "ui/widgets/buttons/app_menus.h"
#include "ui/widgets/icon_helper.h"
#include "ui/widgets/table/table_glyphs.h"
#include "ui/widgets/kit_scroll_bars.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <optional>

namespace zarvo {

namespace {

// Tells whether typing would go into this widget. Row syncing and row focusing ask it before they
// touch the focus, so a read-only text field does not hold them back.
bool isEditableText(const QWidget* w)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(w)) {
        return !line->isReadOnly();
    }
    if (const auto* text = qobject_cast<const QTextEdit*>(w)) {
        return !text->isReadOnly();
    }
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w)) {
        return !plain->isReadOnly();
    }
    return qobject_cast<const QAbstractSpinBox*>(w) != nullptr;
}

// Three bars: the column menu's glyph.
void paintMenuGlyph(QPainter& p, const QRectF& box, const QColor& color)
{
    p.save();
    p.setPen(QPen(color, 1.4, Qt::SolidLine, Qt::RoundCap));
    const double x0 = box.left() + box.width() * 0.2;
    const double x1 = box.right() - box.width() * 0.2;
    for (double f : {0.3, 0.5, 0.7}) {
        const double y = box.top() + box.height() * f;
        p.drawLine(QPointF(x0, y), QPointF(x1, y));
    }
    p.restore();
}

void paintSortArrow(QPainter& p, const QRectF& box, const QColor& color, bool ascending)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    // The tip lies h from the centre and the base h / 2 on the other side: in a 14-pixel box h is
    // 3.5, so the triangle is 7 wide and 5.25 tall.
    const QPointF c = box.center();
    const double h = box.height() * 0.25;
    QPolygonF tri;
    if (ascending) {
        tri << QPointF(c.x() - h, c.y() + h / 2) << QPointF(c.x() + h, c.y() + h / 2) << QPointF(c.x(), c.y() - h);
    } else {
        tri << QPointF(c.x() - h, c.y() - h / 2) << QPointF(c.x() + h, c.y() - h / 2) << QPointF(c.x(), c.y() + h);
    }
    p.drawPolygon(tri);
    p.restore();
}

// Width kept for the menu glyph at the end of a title. Painting, the hit test in overMenuGlyph()
// and measureColumn() share it, so the clickable area stays where the glyph is drawn.
constexpr int kGlyphRoom = 20;

} // namespace

// ---------------------------------------------------------------------------

class GridTableView : public QTableView {
public:
    // The side says which group of columns this view shows, and whether its resizing drives the
    // scaling of the body.
    GridTableView(AppDataGrid* grid, GridFreeze side) : QTableView(grid), m_grid(grid), m_side(side) {}

    // Opens up the protected setViewportMargins(), for the bottom edge only, so that the grid can
    // even out the heights of the three viewports.
    void setMargins(int bottom) { setViewportMargins(0, 0, 0, bottom); }
    // The flag survives a loss of focus, so both tests are needed for the focus ring to vanish
    // when the view is left.
    [[nodiscard]] bool keyboardFocus() const { return m_keyboardFocus && hasFocus(); }
    [[nodiscard]] GridFreeze side() const { return m_side; }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // A key press turns the focus ring on, and a mouse press turns it off again.
        m_keyboardFocus = true;
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            const QModelIndex current = currentIndex();
            if (!current.isValid()) {
                // Enter is consumed even without a current cell, so it does not travel on to a
                // parent widget.
                event->accept();
                return;
            }
            if (m_grid->gridMode() == GridMode::select || m_grid->gridMode() == GridMode::selectWithOneTap) {
                // Both selecting modes report the current cell on Enter, including the one where
                // the mouse needs a double click.
                m_grid->select(current);
            } else if (current.row() + 1 < model()->rowCount()) {
                // Enter moves down, as it does after editing a cell.
                selectionModel()->setCurrentIndex(model()->index(current.row() + 1, current.column()),
                                                  QItemSelectionModel::NoUpdate);
            }
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_Space) {
            // Space belongs to the focused control; the grid has no action for it.
            event->accept();
            return;
        }
        QTableView::keyPressEvent(event);
    }
    void focusInEvent(QFocusEvent* event) override
    {
        // The reason decides whether a ring is shown: Tab and Backtab bring it, a click or focus
        // set by code does not.
        m_keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
        // Arriving by Tab with no current cell picks the first row and the first visible column,
        // so that the ring and the arrow keys have a cell to start from.
        if (!currentIndex().isValid() && model() && model()->rowCount() > 0 && m_keyboardFocus) {
            const auto visible = m_grid->visibleColumns();
            if (!visible.isEmpty()) {
                m_grid->setCurrentCell(0, visible.first().field);
            }
        }
        QTableView::focusInEvent(event);
        viewport()->update();
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        QTableView::focusOutEvent(event);
        viewport()->update();
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        m_keyboardFocus = false;
        QTableView::mousePressEvent(event);
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QTableView::resizeEvent(event);
        // Only the body scales its columns; the frozen views get their widths from
        // applyColumnLayout().
        if (m_side == GridFreeze::none) {
            m_grid->applyScale();
        }
    }
    // Edits are never started: the grid's cells are read-only.
    bool edit(const QModelIndex&, EditTrigger, QEvent*) override { return false; }

private:
    AppDataGrid* m_grid;
    GridFreeze m_side;
    bool m_keyboardFocus = false;
};

namespace {

QString filterTypeText(const AppDataGridTexts& t, GridFilterType type)
{
    switch (type) {
    case GridFilterType::contains:
        return t.contains;
    case GridFilterType::equals:
        return t.equals;
    case GridFilterType::startsWith:
        return t.startsWith;
    case GridFilterType::endsWith:
        return t.endsWith;
    case GridFilterType::greaterThan:
        return t.greaterThan;
    case GridFilterType::greaterThanOrEqual:
        return t.greaterThanOrEqual;
    case GridFilterType::lessThan:
        return t.lessThan;
    case GridFilterType::lessThanOrEqual:
        return t.lessThanOrEqual;
    }
    return t.contains;
}

constexpr std::chrono::milliseconds kFilterTyping{250};

} // namespace

class GridHeaderView : public QHeaderView {
public:
    GridHeaderView(AppDataGrid* grid, GridTableView* view) : QHeaderView(Qt::Horizontal, view), m_grid(grid), m_view(view)
    {
        // QHeaderView emits sectionClicked only for clickable sections, and the grid sorts on that
        // signal.
        setSectionsClickable(true);
        setHighlightSections(false);
        setMinimumSectionSize(24);
    }

protected:
    // +------------------------------------------+
    // | titleInsetH | title … | sort | menu | inset|   40 high, cell border
    // +------------------------------------------+   right and bottom
    // | filterInsetH | [ filter value … ] | inset |   36 high, while shown
    // +------------------------------------------+
    void paintSection(QPainter* painter, const QRect& full, int logical) const override
    {
        const AppDataGridStyle& st = m_grid->m_style;
        const AppGridColumn& column = m_grid->m_model->columns().at(logical);
        const bool rtl = isRightToLeft();
        QRect rect = full;
        // With the filter row shown the section splits: the title keeps columnTitleHeight and the
        // filter cell takes the rest. With a title of 40 and a header of 76, the cell is 36 high
        // and starts right below the title.
        if (m_grid->m_filterRowShown) {
            rect.setHeight(int(st.columnTitleHeight));
            paintFilterCell(painter, QRect(full.left(), rect.bottom() + 1, full.width(), full.height() - rect.height()),
                            column);
        }
        painter->save();
        painter->fillRect(rect, st.gridBackground);
        painter->fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), st.cellBorder);
        painter->fillRect(QRect(rtl ? rect.left() : rect.right(), rect.top(), 1, rect.height() - 1), st.cellBorder);
        QRect inner = rect.adjusted(st.titleInsetH, 0, -st.titleInsetH, 0);
        // Room for the glyphs at the title's end: 20 for the menu and 14 for the sort arrow. With
        // 150 inside the insets, a sorted column with a menu leaves 116 for its title.
        int endRoom = 0;
        if (column.enableContextMenu) {
            endRoom += kGlyphRoom;
        }
        const bool sorted = m_grid->m_model->sortColumn() == logical;
        if (sorted) {
            endRoom += 14;
        }
        // Boxes are worked out left to right from 0, mirrored by rtlRect() and then moved to the
        // section, so one set of sums serves both directions.
        const QRect textRect = rtlRect(QRect(0, 0, inner.width() - endRoom, inner.height()), inner.width(), rtl)
                                   .translated(inner.topLeft());
        painter->setFont(st.titleFont);
        painter->setPen(st.columnTitle.color);
        const QString title = painter->fontMetrics().elidedText(column.title, Qt::ElideRight, textRect.width());
        painter->drawText(textRect, int(startAlignment(rtl) | Qt::AlignVCenter) | Qt::TextSingleLine, title);
        // Walks on from the end of the title: the sort arrow comes first when there is one, and
        // the menu glyph takes the last 20 pixels.
        double x = inner.width() - endRoom;
        if (sorted) {
            const QRectF box = rtlRect(QRectF(x, (inner.height() - 14) / 2.0, 14, 14), inner.width(), rtl)
                                   .translated(inner.topLeft());
            paintSortArrow(*painter, box, st.menuIcon, m_grid->m_model->sortOrder() == GridSort::ascending);
            x += 14;
        }
        if (column.enableContextMenu) {
            const QRectF box = rtlRect(QRectF(x + (kGlyphRoom - st.iconSize) / 2, (inner.height() - st.iconSize) / 2,
                                              st.iconSize, st.iconSize),
                                       inner.width(), rtl)
                                   .translated(inner.topLeft());
            paintMenuGlyph(*painter, box, st.menuIcon);
        }
        painter->restore();
    }
    void paintFilterCell(QPainter* painter, const QRect& rect, const AppGridColumn& column) const
    {
        const AppDataGridStyle& st = m_grid->m_style;
        const bool rtl = isRightToLeft();
        painter->save();
        painter->fillRect(rect, st.gridBackground);
        painter->fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), st.cellBorder);
        painter->fillRect(QRect(rtl ? rect.left() : rect.right(), rect.top(), 1, rect.height() - 1), st.cellBorder);
        // The margin is 5 above and 6 below, as the last pixel row is the cell's border; the
        // half-pixel inset puts the 1-pixel outline on pixel centres.
        const QRectF box = QRectF(rect.adjusted(st.filterInsetH, 5, -st.filterInsetH, -6)).adjusted(0.5, 0.5, -0.5, -0.5);
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(st.gridBorder, 1));
        painter->setBrush(st.evenRow);
        painter->drawRoundedRect(box, 4, 4);
        // The cell may stand for the filter over all columns instead of its own, so its target is
        // resolved before the lookup.
        const std::optional<GridColumnFilter> filter = m_grid->columnFilter(m_grid->filterCellTarget(column.field));
        // The value in force, else the comparison it would make, in the
        // quiet text of a placeholder.
        const QString shown = m_grid->filterCellText(column.field);
        painter->setFont(st.cellFont);
        painter->setPen(filter && !filter->value.isEmpty() ? st.cell.color : theme(m_grid)->components.quietText);
        const QRectF text = box.adjusted(6, 0, -6, 0);
        painter->drawText(text, int(startAlignment(rtl) | Qt::AlignVCenter) | Qt::TextSingleLine,
                          painter->fontMetrics().elidedText(shown, Qt::ElideRight, int(text.width())));
        painter->restore();
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        const int logical = logicalIndexAt(event->position().toPoint());
        // Order matters: a press is offered to the filter cell, then to the column menu, and only
        // what is left reaches the base class, which sorts and resizes. The early returns keep a
        // press on the menu glyph from also sorting the column.
        if (logical >= 0 && m_grid->m_filterRowShown && event->button() == Qt::LeftButton
            && event->position().y() > m_grid->m_style.columnTitleHeight) {
            m_grid->openFilterPopup(m_grid->m_model->columns().at(logical).field);
            return;
        }
        // A right press on a section ends here even if the column has no menu, in which case
        // showColumnMenu() does nothing.
        if (logical >= 0 && event->button() == Qt::RightButton) {
            m_grid->showColumnMenu(m_view, logical);
            return;
        }
        if (logical >= 0 && event->button() == Qt::LeftButton && overMenuGlyph(logical, event->position().toPoint())) {
            m_grid->showColumnMenu(m_view, logical);
            return;
        }
        QHeaderView::mousePressEvent(event);
    }

private:
    [[nodiscard]] bool overMenuGlyph(int logical, const QPoint& pos) const
    {
        if (!m_grid->m_model->columns().at(logical).enableContextMenu) {
            return false;
        }
        // Must agree with the placement in paintSection(), mirrored in right-to-left text. For a
        // section at 100 that is 150 wide with an inset of 10, the glyph's room is the 20 pixels
        // from 220.
        const int left = sectionViewportPosition(logical);
        const int width = sectionSize(logical);
        const int inset = m_grid->m_style.titleInsetH;
        const int titleHeight = int(m_grid->m_style.columnTitleHeight);
        const QRect glyph = isRightToLeft() ? QRect(left + inset, 0, kGlyphRoom, titleHeight)
                                            : QRect(left + width - inset - kGlyphRoom, 0, kGlyphRoom, titleHeight);
        return glyph.contains(pos);
    }
    AppDataGrid* m_grid;
    GridTableView* m_view;
};

class GridDelegate : public QStyledItemDelegate {
public:
    GridDelegate(AppDataGrid* grid, GridTableView* view) : QStyledItemDelegate(view), m_grid(grid), m_view(view) {}

    // +--------------------------------------+
    // | cellInsetH | text or renderer | inset |  rowHeight; even rows lowest
    // +--------------------------------------+  container, current row tinted
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const AppDataGridStyle& st = m_grid->m_style;
        const AppDataGridModel* model = m_grid->m_model;
        const AppGridColumn& column = model->columns().at(index.column());
        const AppGridRow& row = model->shownRow(index.row());
        // The three views share one current index, so the tint covers the whole row across them,
        // while the ring further down marks a single cell.
        const QModelIndex current = m_view->currentIndex();
        const bool currentRow = current.isValid() && current.row() == index.row();
        const bool rtl = option.direction == Qt::RightToLeft;
        const QRect r = option.rect;
        p->save();
        // Background, tint, borders and content go in this order because each fill covers what was
        // painted before it.
        p->fillRect(r, index.row() % 2 == 0 ? st.evenRow : st.oddRow);
        if (currentRow) {
            p->fillRect(r, st.activatedRow);
        }
        // Borders as one-pixel fills: the rasterizer's line path costs far
        // more per cell than a rectangle fill.
        p->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), st.cellBorder);
        p->fillRect(QRect(rtl ? r.left() : r.right(), r.top(), 1, r.height() - 1), st.cellBorder);
        const QRect content = r.adjusted(st.cellInsetH, st.cellInsetV, -st.cellInsetH, -st.cellInsetV);
        const QVariant value = row.value(column.field);
        const QString text = column.displayText(value, row);
        if (column.renderer) {
            // The renderer runs inside its own save() and restore(), so pens, fonts or clips it
            // leaves behind do not reach the focus ring. The clip is the full cell, insets
            // included, so painting stops at the neighbours.
            GridCellContext context{&row, value, text, index.row(), rtl, currentRow};
            p->save();
            p->setClipRect(r);
            // The cell's font and ink, for a renderer that paints text.
            p->setFont(st.cellFont);
            p->setPen(st.cell.color);
            // priceRenderer() takes its font and colour from the painter, so both must be set
            // before this call.
            column.renderer(*p, content, context);
            p->restore();
        } else {
            p->setFont(st.cellFont);
            p->setPen(st.cell.color);
            // Shaping for the ellipsis only when the text may not fit.
            const bool mayOverflow = text.size() * st.cellMaxCharWidth > content.width();
            // With cellMaxCharWidth 10 and 100 pixels of content, a text of 10 characters is drawn
            // as it is and one of 11 goes through elidedText().
            const QString shown =
                mayOverflow ? p->fontMetrics().elidedText(text, Qt::ElideRight, content.width()) : text;
            const Qt::Alignment align =
                column.kind == GridColumnKind::number ? endAlignment(rtl) : startAlignment(rtl);
            // Plain text only: a cell never interprets markup.
            p->drawText(content, int(align | Qt::AlignVCenter) | Qt::TextSingleLine, shown);
        }
        // The index comparison limits the ring to one cell, and keyboardFocus() to the view that
        // was reached or used by key.
        if (current == index && m_view->keyboardFocus()) {
            p->setRenderHint(QPainter::Antialiasing);
            p->setPen(QPen(st.focusRing, 2));
            p->setBrush(Qt::NoBrush);
            p->drawRoundedRect(QRectF(r).adjusted(1.5, 1.5, -1.5, -1.5), 3, 3);
        }
        p->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return {120, int(m_grid->m_style.rowHeight)};
    }

private:
    AppDataGrid* m_grid;
    GridTableView* m_view;
};

// ---------------------------------------------------------------------------

AppDataGrid::AppDataGrid(AppDataGridOptions options, QWidget* parent) : QWidget(parent), m_options(std::move(options))
{
    // The style comes first because the header and row heights set on each view below are read
    // from it.
    m_style = AppDataTableConfig::style(this, m_options.rowHeight);
    m_model = new AppDataGridModel(this);
    m_model->setColumns(m_options.columns);
    m_model->resetRows(m_options.rows);
    // Starts equal to the model's rows, since performRowSync() compares the two to find what
    // changed.
    m_pendingRows = m_options.rows;

    auto* layout = new QHBoxLayout(this);
    // One pixel on each side stays free for the outline that paintEvent() draws; the views would
    // cover it otherwise.
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    auto makeView = [this](GridFreeze side) {
        auto* view = new GridTableView(this, side);
        useKitScrollBars(view);
        view->setModel(m_model);
        auto* header = new GridHeaderView(this, view);
        view->setHorizontalHeader(header);
        header->setFixedHeight(int(m_style.columnTitleHeight));
        header->setStretchLastSection(false);
        view->verticalHeader()->hide();
        view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view->verticalHeader()->setDefaultSectionSize(int(m_style.rowHeight));
        view->verticalHeader()->setMinimumSectionSize(1);
        view->setItemDelegate(new GridDelegate(this, view));
        view->setShowGrid(false);
        view->setFrameShape(QFrame::NoFrame);
        view->setWordWrap(false);
        // Nothing gets selected in the Qt sense: the current index alone marks the active cell,
        // which is why it is moved with NoUpdate elsewhere.
        view->setSelectionMode(QAbstractItemView::NoSelection);
        view->setSelectionBehavior(QAbstractItemView::SelectItems);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Pixel scrolling makes the scroll bar values pixel offsets. focusRow() relies on that
        // when it turns a row number into a scroll position.
        view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        // With this off, Tab leaves the table for the next widget instead of moving from cell to
        // cell.
        view->setTabKeyNavigation(false);
        view->setMouseTracking(false);
        view->setAutoScroll(false);
        // The view is passed along with the column because the handler follows drags in the body
        // only.
        connect(header, &QHeaderView::sectionResized, this,
                [this, view](int logical, int oldSize, int newSize) { onSectionResized(view, logical, oldSize, newSize); });
        connect(header, &QHeaderView::sectionClicked, this, [this](int logical) {
            // The locale is handed over at each click and before the sort, so that the order
            // follows the language in force at that moment.
            m_model->setCollationLocale(Scopes::localeOf(this));
            m_model->cycleSort(logical);
        });
        // A single click reports in one mode and a double click in the other. The mode is read
        // when the signal arrives, so setGridMode() needs no reconnecting.
        connect(view, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
            if (m_options.gridMode == GridMode::selectWithOneTap) {
                select(index);
            }
        });
        connect(view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
            if (m_options.gridMode == GridMode::select) {
                select(index);
            }
        });
        return view;
    };
    m_startView = makeView(GridFreeze::start);
    m_main = makeView(GridFreeze::none);
    m_endView = makeView(GridFreeze::end);
    for (GridTableView* side : {m_startView, m_endView}) {
        // Moving the current cell in one view thereby moves it in all three. Qt accepts a shared
        // selection model only between views on the same model, so setModel() must have run for
        // each view before this.
        side->setSelectionModel(m_main->selectionModel());
        side->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        side->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        side->setFocusPolicy(Qt::ClickFocus);
        side->hide();
        // The two connections do not chase each other: a scroll bar emits valueChanged only when
        // its value really changes, so the echo stops there.
        connect(m_main->verticalScrollBar(), &QScrollBar::valueChanged, side->verticalScrollBar(), &QScrollBar::setValue);
        connect(side->verticalScrollBar(), &QScrollBar::valueChanged, m_main->verticalScrollBar(), &QScrollBar::setValue);
    }
    m_main->setFocusPolicy(Qt::StrongFocus);
    // Focus asked of the grid goes to the body, the only view that Tab reaches; the frozen ones
    // take focus by click.
    setFocusProxy(m_main);
    connect(m_main->horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int max) {
        // A horizontal scroll bar makes the body's viewport shorter than the frozen ones, so these
        // get a bottom margin of the same height. Without it the vertical ranges would differ and
        // the frozen rows would slip against the body near the end of the list.
        const int bottom = max > 0 ? m_main->horizontalScrollBar()->sizeHint().height() : 0;
        m_startView->setMargins(bottom);
        m_endView->setMargins(bottom);
    });
    connect(m_main->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        // The tinted row spans all three views, so each viewport is repainted, not just the one
        // that has the focus.
        for (GridTableView* v : {m_startView, m_main, m_endView}) {
            v->viewport()->update();
        }
    });
    layout->addWidget(m_startView);
    layout->addWidget(m_main, 1);
    layout->addWidget(m_endView);

    const QString name = m_options.accessibleName.isEmpty() ? AppDataTableConfig::texts(this).tableName
                                                            : m_options.accessibleName;
    m_main->setAccessibleName(name);
    setAccessibleName(name);

    if (m_options.noRowsPlaceholder) {
        m_placeholder = m_options.noRowsPlaceholder;
        // As a child of the body's viewport the placeholder covers the row area, leaves the header
        // free, and is deleted along with it.
        m_placeholder->setParent(m_main->viewport());
    }
    // Listens to the whole application, because the grid must also learn when a text field outside
    // it loses the focus.
    connect(qApp, &QApplication::focusChanged, this, &AppDataGrid::onFocusChanged);
    connect(m_model, &QAbstractItemModel::modelReset, this, &AppDataGrid::updatePlaceholder);
    // Rows that come, go, move or change meet the filters in force.
    auto refilter = [this] {
        if (!m_filters.isEmpty()) {
            applyFilters();
        }
    };
    // Qt calls direct connections in the order they were made. The views connected in setModel()
    // above, so their row headers already know the new rows when the filters hide some of them.
    connect(m_model, &QAbstractItemModel::modelReset, this, refilter);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, refilter);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, refilter);
    connect(m_model, &QAbstractItemModel::rowsMoved, this, refilter);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, refilter);
    connect(m_model, &QAbstractItemModel::dataChanged, this, refilter);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &AppDataGrid::updatePlaceholder);
    watchScopes(this, [this](int) { refreshStyle(); });
    applyColumnLayout();
    refreshStyle();
    updatePlaceholder();
}

AppDataGrid::~AppDataGrid()
{
    // The focus moves while QWidget deletes the children that hold it; by then
    // this grid's own members are gone.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

QTableView* AppDataGrid::view() const { return m_main; }

const QList<AppGridColumn>& AppDataGrid::allColumns() const { return m_model->columns(); }

// The body's header supplies the visual order for all three groups, since each view holds every
// column. The first entry matters to callers: focusRow() and the focus by Tab go to that column.
QList<AppGridColumn> AppDataGrid::visibleColumns() const
{
    QList<AppGridColumn> out;
    // Start-frozen first, then the body in its visual order, then end-frozen.
    for (GridFreeze side : {GridFreeze::start, GridFreeze::none, GridFreeze::end}) {
        const QHeaderView* header = m_main->horizontalHeader();
        for (int visual = 0; visual < header->count(); ++visual) {
            const AppGridColumn& c = m_model->columns().at(header->logicalIndex(visual));
            if (!c.hidden && c.frozen == side) {
                out.append(c);
            }
        }
    }
    return out;
}

QList<AppGridRow> AppDataGrid::shownRows() const
{
    // Without filters the model's own list will do. With them the body is asked which rows are
    // hidden, which is enough because applyFilters() hides the same rows in each view.
    if (m_filters.isEmpty()) {
        return m_model->shownRows();
    }
    QList<AppGridRow> out;
    for (int r = 0; r < m_model->rowCount(); ++r) {
        if (!m_main->isRowHidden(r)) {
            out.append(m_model->shownRow(r));
        }
    }
    return out;
}

// With filters on, the whole filtered list is built just to be counted, so the cost grows with the
// number of rows.
int AppDataGrid::shownRowCount() const { return m_filters.isEmpty() ? m_model->rowCount() : int(shownRows().size()); }

void AppDataGrid::setInputs(QList<AppGridColumn> columns, QList<AppGridRow> rows)
{
    // Columns take effect at once but rows on a later turn, so until then new columns meet the old
    // rows; a field those rows lack reads as an empty value.
    setColumns(std::move(columns));
    setRows(std::move(rows));
}

void AppDataGrid::setColumns(QList<AppGridColumn> columns)
{
    // The same fields in the same order count as the same columns. Fields a, b followed by b, a
    // take the full path below. Widths remembered in m_preferred outlive either path, as they are
    // kept by field.
    bool sameFields = columns.size() == m_model->columns().size();
    for (int i = 0; sameFields && i < columns.size(); ++i) {
        sameFields = columns.at(i).field == m_model->columns().at(i).field;
    }
    if (!sameFields) {
        m_model->setColumns(std::move(columns));
        applyColumnLayout();
        return;
    }
    syncRenderers(columns);
}

void AppDataGrid::syncRenderers(const QList<AppGridColumn>& columns)
{
    // A parent's rebuild reaches the cells (new renderers see new state)
    // without rebuilding the grid: what the user chose (hidden, frozen,
    // widths) stays.
    for (const AppGridColumn& input : columns) {
        const int i = m_model->columnOf(input.field);
        if (i < 0) {
            continue;
        }
        AppGridColumn& c = m_model->column(i);
        // The renderer and the text callback are replaced together, as showAsMoney() sets them as
        // a pair and a cell's text has to match what is painted.
        c.renderer = input.renderer;
        c.textOf = input.textOf;
        c.title = input.title;
        c.enableDropToResize = input.enableDropToResize;
        c.enableFilterMenuItem = input.enableFilterMenuItem;
        c.enableHideColumnMenuItem = input.enableHideColumnMenuItem;
        c.enableContextMenu = input.enableContextMenu;
        c.enableSorting = input.enableSorting;
    }
    // Writing to the column objects tells the views nothing, so the repaint of headers and cells
    // is asked for here.
    for (GridTableView* v : {m_startView, m_main, m_endView}) {
        v->horizontalHeader()->viewport()->update();
        v->viewport()->update();
    }
}

void AppDataGrid::setRows(QList<AppGridRow> rows)
{
    // A second call in the same turn replaces the parked rows, so the sync sees the last list and
    // the ones between do not reach the model.
    m_pendingRows = std::move(rows);
    scheduleRowSync();
}

void AppDataGrid::scheduleRowSync()
{
    if (m_syncScheduled) {
        return;
    }
    m_syncScheduled = true;
    // Rows change after the current turn, once for however many inputs came.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the sync runs, so that a setRows() made while it is under way
            // schedules another pass instead of being lost.
            m_syncScheduled = false;
            performRowSync();
        },
        Qt::QueuedConnection);
}

namespace {

// Where `want` is `have` with one run of rows put in at one place: that place
// and the run's length. Rows compare by value (shared rows compare at once).
std::optional<std::pair<int, int>> insertedRun(const QList<AppGridRow>& have, const QList<AppGridRow>& want)
{
    if (have.isEmpty() || want.size() <= have.size()) {
        return std::nullopt;
    }
    // Have A, B, C and want A, X, Y, B, C: the common start is 1 long, the 2 remaining rows equal
    // the end of want, and the result is place 1 with length 2. The size test above keeps
    // mismatch() from running past the end of want.
    const auto prefix = int(std::mismatch(have.begin(), have.end(), want.begin()).first - have.begin());
    const int rest = int(have.size()) - prefix;
    if (!std::equal(have.end() - rest, have.end(), want.end() - rest)) {
        return std::nullopt;
    }
    return std::make_pair(prefix, int(want.size() - have.size()));
}

} // namespace

// Brings the model to the parked rows by the first change that fits, from small to large: nothing,
// an append, one inserted run, new values for the same ids, a keyed update, a full reset. The
// order matters, since a reset makes the views drop their current cell while the smaller changes
// let it stay.
void AppDataGrid::performRowSync()
{
    QWidget* focus = QApplication::focusWidget();
    QPointer<QLineEdit> typing;
    int caret = -1;
    int selStart = -1;
    int selLength = 0;
    // Only an editable field outside the grid counts. While the user types there the views refuse
    // focus, and the caret and selection are noted so that they can be put back after the update.
    if (focus && isEditableText(focus) && !isAncestorOf(focus)) {
        blockFocusWhileTyping(focus);
        if (auto* line = qobject_cast<QLineEdit*>(focus)) {
            typing = line;
            caret = line->cursorPosition();
            selStart = line->selectionStart();
            selLength = int(line->selectedText().size());
        }
    }
    // While this is set, onFocusChanged() leaves the current cell alone, so focus moves caused by
    // the update itself do not clear it.
    m_syncingRows = true;
    const QList<AppGridRow>& have = m_model->rows();
    const QList<AppGridRow>& want = m_pendingRows;
    if (have.size() == want.size() && have == want) {
        // Equal rows: nothing is touched.
    } else if (!have.isEmpty() && have.size() < want.size() && std::equal(have.begin(), have.end(), want.begin())) {
        // With three rows held and five wanted, the last two are passed on. This case is tested
        // ahead of insertedRun(), which would match an append too but is used only while the table
        // is unsorted.
        m_model->appendRows(want.mid(have.size()));
    } else if (const auto run = insertedRun(have, want); run && m_model->sortOrder() == GridSort::none) {
        // New rows at one place, every other row as it was (a new sale on
        // top of a history): an insert, without diffing every row by key.
        m_model->insertRowsAt(run->first, want.mid(run->first, run->second));
    } else if (!have.isEmpty() && have.size() == want.size() && have.first().has(QStringLiteral("_id")) &&
               std::equal(have.begin(), have.end(), want.begin(), [](const AppGridRow& a, const AppGridRow& b) {
                   // Asking has() keeps a row without an id from matching: its missing id reads as
                   // an empty value, which could equal another empty one.
                   const QString id = QStringLiteral("_id");
                   return b.has(id) && a.value(id) == b.value(id);
               })) {
        // The same rows by id with new values: only the changed cells.
        m_model->updateRows(want);
    } else if (have.isEmpty() || !m_model->setRowsKeyed(want, QStringLiteral("_id"))) {
        // Rows without ids cannot be followed: the view starts over.
        m_model->resetRows(want);
    }
    m_syncingRows = false;
    if (m_options.focusedRowIndex) {
        // Runs on the next turn, and checks again there because the grid may be hidden or the
        // index cleared by then.
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && m_options.focusedRowIndex) {
                focusRow(*m_options.focusedRowIndex);
            }
        });
    }
    // The pointer is null if the field was deleted meanwhile, and a field that lost the focus is
    // left alone. A selection is restored as such, since setCursorPosition() would drop it, and
    // the caret is clamped because the text may have become shorter.
    if (typing && typing->hasFocus() && caret >= 0) {
        if (selStart >= 0 && selLength > 0) {
            typing->setSelection(selStart, selLength);
        } else if (typing->cursorPosition() != caret) {
            typing->setCursorPosition(std::clamp(caret, 0, int(typing->text().size())));
        }
    }
}

void AppDataGrid::blockFocusWhileTyping(QWidget* field)
{
    // One field is remembered at a time; the block lasts until that field loses the focus, which
    // onFocusChanged() notices.
    if (m_typingField) {
        return;
    }
    m_typingField = field;
    for (GridTableView* v : {m_startView, m_main, m_endView}) {
        v->setFocusPolicy(Qt::NoFocus);
    }
}

void AppDataGrid::onFocusChanged(QWidget* old, QWidget* now)
{
    // This stands ahead of the early return below, so the block is lifted even when the focus
    // moves during a sync or to no widget at all.
    if (m_typingField && old == m_typingField) {
        m_typingField = nullptr;
        // The policies must repeat those set in the constructor: the body reachable by Tab and
        // click, the frozen views by click only.
        m_main->setFocusPolicy(Qt::StrongFocus);
        m_startView->setFocusPolicy(Qt::ClickFocus);
        m_endView->setFocusPolicy(Qt::ClickFocus);
    }
    // A null widget means that the focus came from or went to nothing in this program, as when the
    // window is deactivated. The current cell is kept then, so it is still there on return.
    if (m_syncingRows || !old || !now) {
        return;
    }
    const bool wasInside = old == this || isAncestorOf(old);
    const bool nowInside = now == this || isAncestorOf(now);
    if (wasInside && !nowInside) {
        clearCurrentCell();
    }
}

void AppDataGrid::setFocusedRowIndex(std::optional<int> index)
{
    m_options.focusedRowIndex = index;
    // Before loading the index is just stored, and onLoaded() picks it up.
    if (index && m_loaded) {
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && m_options.focusedRowIndex) {
                focusRow(*m_options.focusedRowIndex);
            }
        });
    }
}

void AppDataGrid::setGridMode(GridMode mode) { m_options.gridMode = mode; }

void AppDataGrid::setOnSelected(std::function<void(const AppGridSelectedEvent&)> onSelected)
{
    m_options.onSelected = std::move(onSelected);
}

void AppDataGrid::focusRow(int index)
{
    const int rows = m_model->rowCount();
    if (rows == 0) {
        return;
    }
    // An index out of range goes to the nearest row: with 5 rows, 9 becomes 4 and -1 becomes 0.
    const int row = std::clamp(index, 0, rows - 1);
    const QList<AppGridColumn> visible = visibleColumns();
    if (visible.isEmpty()) {
        return;
    }
    setCurrentCell(row, visible.first().field);
    QWidget* focus = QApplication::focusWidget();
    // A text field in use outside the grid keeps the focus; the row is then only made current and
    // scrolled to.
    if (!(focus && isEditableText(focus) && !isAncestorOf(focus))) {
        m_main->setFocus(Qt::OtherFocusReason);
    }
    QScrollBar* bar = m_main->verticalScrollBar();
    // Puts the row at the top as far as the range allows: row 10 at a height of 40 asks for 400,
    // which a maximum of 300 cuts to 300.
    bar->setValue(std::clamp(int(row * m_style.rowHeight), 0, bar->maximum()));
}

std::optional<std::pair<int, QString>> AppDataGrid::currentCell() const
{
    const QModelIndex current = m_main->currentIndex();
    if (!current.isValid()) {
        return std::nullopt;
    }
    return std::make_pair(current.row(), m_model->columns().at(current.column()).field);
}

void AppDataGrid::setCurrentCell(int rowIndex, const QString& field)
{
    const int column = m_model->columnOf(field);
    if (column < 0 || rowIndex < 0 || rowIndex >= m_model->rowCount()) {
        return;
    }
    // Reached only with a known field and a valid row; other requests leave the current cell as it
    // was. The shared selection model makes it current in the frozen views too.
    m_main->selectionModel()->setCurrentIndex(m_model->index(rowIndex, column), QItemSelectionModel::NoUpdate);
}

void AppDataGrid::clearCurrentCell()
{
    if (!m_main->currentIndex().isValid() && !m_main->selectionModel()->hasSelection()) {
        return;
    }
    m_main->selectionModel()->clearSelection();
    m_main->selectionModel()->setCurrentIndex({}, QItemSelectionModel::NoUpdate);
}

void AppDataGrid::sortBy(const QString& field, GridSort order)
{
    const int column = m_model->columnOf(field);
    if (column < 0) {
        return;
    }
    m_model->setCollationLocale(Scopes::localeOf(this));
    m_model->sortBy(column, order);
}

int AppDataGrid::verticalOffset() const { return m_main->verticalScrollBar()->value(); }

void AppDataGrid::setVerticalOffset(int offset) { m_main->verticalScrollBar()->setValue(offset); }

void AppDataGrid::select(const QModelIndex& index)
{
    if (!index.isValid() || !m_options.onSelected) {
        return;
    }
    AppGridSelectedEvent event;
    event.rowIndex = index.row();
    // The row is looked up by its shown position, so rowIndex counts in the order on screen, and
    // the value is read from this same row to agree with it.
    event.row = m_model->shownRow(index.row());
    event.field = m_model->columns().at(index.column()).field;
    event.value = event.row.value(event.field);
    m_options.onSelected(event);
}

void AppDataGrid::hideColumn(const QString& field, bool hide)
{
    const int i = m_model->columnOf(field);
    // An unknown field or a column already in the wanted state costs no layout pass.
    if (i < 0 || m_model->columns().at(i).hidden == hide) {
        return;
    }
    m_model->column(i).hidden = hide;
    applyColumnLayout();
}

void AppDataGrid::freezeColumn(const QString& field, GridFreeze freeze)
{
    const int i = m_model->columnOf(field);
    if (i < 0) {
        return;
    }
    // Moving between views needs no more than this mark: the layout pass hides the column in its
    // old view and shows it in the new one.
    m_model->column(i).frozen = freeze;
    applyColumnLayout();
}

double AppDataGrid::columnWidth(const QString& field) const
{
    const int i = m_model->columnOf(field);
    if (i < 0) {
        return 0;
    }
    // The view that shows the column has to be asked; in the other two it is hidden, and Qt
    // reports 0 for a hidden column.
    return viewFor(m_model->columns().at(i).frozen)->columnWidth(i);
}

GridTableView* AppDataGrid::viewFor(GridFreeze side) const
{
    switch (side) {
    case GridFreeze::start:
        return m_startView;
    case GridFreeze::end:
        return m_endView;
    case GridFreeze::none:
        break;
    }
    return m_main;
}

double AppDataGrid::preferredWidth(const AppGridColumn& column) const
{
    // A width set by dragging or fitting wins over the column's own, and the minimum wins over
    // both: a preferred 80 with a minimum of 100 gives 100.
    return std::max(column.minWidth, m_preferred.value(column.field, column.width));
}

void AppDataGrid::applyColumnLayout()
{
    // Setting a width or hiding a column makes the header emit sectionResized at once. Without
    // this flag onSectionResized() would take that for a drag and overwrite the preferred widths.
    m_applyingSizes = true;
    const QList<AppGridColumn>& columns = m_model->columns();
    for (GridTableView* v : {m_startView, m_main, m_endView}) {
        QHeaderView* header = v->horizontalHeader();
        for (int i = 0; i < columns.size(); ++i) {
            const AppGridColumn& c = columns.at(i);
            // Each view holds all columns and shows one group. That keeps column numbers equal in
            // the three views, which the shared selection model depends on.
            v->setColumnHidden(i, c.hidden || c.frozen != v->side());
            header->setSectionResizeMode(i, c.enableDropToResize && v->side() == GridFreeze::none
                                                ? QHeaderView::Interactive
                                                : QHeaderView::Fixed);
        }
    }
    for (GridTableView* side : {m_startView, m_endView}) {
        int width = 0;
        for (int i = 0; i < columns.size(); ++i) {
            const AppGridColumn& c = columns.at(i);
            if (!c.hidden && c.frozen == side->side()) {
                const int w = int(std::round(preferredWidth(c)));
                side->setColumnWidth(i, w);
                width += w;
            }
        }
        // A frozen view is as wide as its columns together, 200 for columns of 120 and 80, so it
        // has nothing to scroll sideways; with no column it disappears.
        side->setVisible(width > 0);
        side->setFixedWidth(width);
    }
    m_applyingSizes = false;
    // The body comes last, after the frozen views have claimed their widths. If the layout later
    // changes the body's size, its resizeEvent() scales once more.
    applyScale();
}

void AppDataGrid::applyScale()
{
    // Scale mode: the body's columns share its width in proportion to their
    // preferred widths, none below its minimum (then the body scrolls).
    const int available = m_main->viewport()->width();
    // Before the first layout there may be no width to share out; the body's resizeEvent() calls
    // again when there is.
    if (available <= 0) {
        return;
    }
    const QHeaderView* header = m_main->horizontalHeader();
    QList<int> visible;
    double preferred = 0;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        const AppGridColumn& c = m_model->columns().at(logical);
        if (!c.hidden && c.frozen == GridFreeze::none) {
            visible.append(logical);
            preferred += preferredWidth(c);
        }
    }
    if (visible.isEmpty() || preferred <= 0) {
        return;
    }
    // With 600 available and preferred widths of 150, 150 and 100 the factor is 1.5, and the
    // columns get 225, 225 and 150.
    const double factor = available / preferred;
    m_applyingSizes = true;
    int used = 0;
    for (int k = 0; k < visible.size(); ++k) {
        const AppGridColumn& c = m_model->columns().at(visible.at(k));
        // Rounding down leaves a few pixels over, and the last column takes them: three equal
        // columns in 500 get 166, 166 and 168.
        int w = std::max(int(std::ceil(c.minWidth)), int(std::floor(preferredWidth(c) * factor)));
        if (k == visible.size() - 1 && used + w < available) {
            w = available - used;
        }
        m_main->setColumnWidth(visible.at(k), w);
        used += w;
    }
    m_applyingSizes = false;
}

void AppDataGrid::onSectionResized(GridTableView* view, int logical, int oldSize, int newSize)
{
    // Skips the echoes of the grid's own resizing, the frozen views, and size changes that come
    // from hiding a column.
    if (m_applyingSizes || view != m_main || m_model->columns().at(logical).hidden) {
        return;
    }
    // Push and pull: what one column gains its next neighbour gives up.
    const QHeaderView* header = m_main->horizontalHeader();
    int neighbour = -1;
    // Searches in visual order, and passes over frozen columns as well, since they are hidden in
    // the body.
    for (int visual = header->visualIndex(logical) + 1; visual < header->count(); ++visual) {
        const int candidate = header->logicalIndex(visual);
        if (!m_main->isColumnHidden(candidate)) {
            neighbour = candidate;
            break;
        }
    }
    m_applyingSizes = true;
    const AppGridColumn& self = m_model->columns().at(logical);
    int width = std::max(newSize, int(std::ceil(self.minWidth)));
    // The last column has no one to trade with, so its old width is put back.
    if (neighbour < 0) {
        width = oldSize;
    } else {
        const AppGridColumn& next = m_model->columns().at(neighbour);
        const int nextMin = int(std::ceil(next.minWidth));
        const int nextOld = m_main->columnWidth(neighbour);
        // Dragging a column from 150 to 200 beside one of 120 with a minimum of 100 would leave
        // the neighbour 70. It stops at 100, and the dragged column gets just the 20 given up,
        // ending at 170.
        int nextNew = nextOld - (width - oldSize);
        if (nextNew < nextMin) {
            nextNew = nextMin;
            width = oldSize + (nextOld - nextMin);
        }
        m_main->setColumnWidth(neighbour, nextNew);
    }
    // The two widths add up to what they did before the drag, so the columns fill the body as they
    // did.
    m_main->setColumnWidth(logical, width);
    // The widths now shown become the proportions later scaling keeps.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int i = header->logicalIndex(visual);
        if (!m_main->isColumnHidden(i)) {
            m_preferred.insert(m_model->columns().at(i).field, m_main->columnWidth(i));
        }
    }
    m_applyingSizes = false;
}

double AppDataGrid::measureColumn(int logical) const
{
    const AppGridColumn& c = m_model->columns().at(logical);
    const QFontMetricsF title(m_style.titleFont);
    // Glyph room is counted for a column that can sort or has a menu, whether or not an arrow
    // shows now, so that sorting later does not shorten the title.
    double width = title.horizontalAdvance(c.title) + 2 * m_style.titleInsetH +
                   ((c.enableContextMenu || c.enableSorting) ? kGlyphRoom + 14 : 0);
    // A sample of rows: the first ones and an even spread over the rest.
    const QFontMetricsF cell(m_style.cellFont);
    const int rows = m_model->rowCount();
    constexpr int kSample = 128;
    // Up to 255 rows the step is 1 and each row is measured; 300 rows give a step of 2 and 150
    // samples, 1000 a step of 7 and 143. A wider text in a skipped row can still end in an
    // ellipsis.
    const int step = rows <= kSample ? 1 : rows / kSample;
    for (int r = 0; r < rows; r += step) {
        const AppGridRow& row = m_model->shownRow(r);
        width = std::max(width, cell.horizontalAdvance(c.displayText(row.value(c.field), row)) + 2 * m_style.cellInsetH + 2);
    }
    return std::max(width, c.minWidth);
}

void AppDataGrid::autoFitColumn(const QString& field)
{
    const int i = m_model->columnOf(field);
    if (i < 0) {
        return;
    }
    // The measured width is a preference: a frozen view uses it as it is, while in the body
    // applyScale() still stretches or shrinks it together with the others.
    m_preferred.insert(field, measureColumn(i));
    applyColumnLayout();
}

void AppDataGrid::fitColumns()
{
    for (int i = 0; i < m_model->columnCount(); ++i) {
        if (!m_model->columns().at(i).hidden) {
            m_preferred.insert(m_model->columns().at(i).field, measureColumn(i));
        }
    }
    // One layout pass after all measurements, so the columns are scaled against each other's new
    // widths.
    applyColumnLayout();
}

QWidget* AppDataGrid::menuAnchor(GridTableView* view, int logical)
{
    if (m_menuAnchor) {
        m_menuAnchor->deleteLater();
    }
    // An empty widget over the column's title: the menu opens under it, at
    // its start edge, inside the window.
    QHeaderView* header = view->horizontalHeader();
    auto* anchor = new QWidget(header->viewport());
    // The anchor lies over the title, so it must let the mouse through for the header to keep
    // getting its presses.
    anchor->setAttribute(Qt::WA_TransparentForMouseEvents);
    anchor->setGeometry(header->sectionViewportPosition(logical), 0, header->sectionSize(logical), header->height());
    anchor->setAccessibleName(m_model->columns().at(logical).title);
    // Kept until the next menu: a row's action runs only while its anchor shows.
    anchor->show();
    m_menuAnchor = anchor;
    return anchor;
}

void AppDataGrid::showColumnMenu(GridTableView* view, int logical)
{
    const AppGridColumn column = m_model->columns().at(logical);
    // Right presses arrive here for columns without a menu too, so the check cannot be left to the
    // callers.
    if (!column.enableContextMenu) {
        return;
    }
    if (m_menu) {
        m_menu->dismiss();
    }
    const AppDataGridTexts texts = AppDataTableConfig::texts(this);
    // The actions hold the field, not the column number, because the columns may be replaced while
    // the menu is open and the number could then mean another one.
    const QString field = column.field;
    QPointer<AppDataGrid> self(this);
    // Each row acts by field, and leaves a grid gone meanwhile alone.
    auto act = [self](std::function<void(AppDataGrid*)> action) {
        return [self, action = std::move(action)] {
            if (self) {
                action(self);
            }
        };
    };
    QList<AppActionMenuItem> items;
    // A frozen column is offered unfreezing only; getting it to the other side from this menu
    // takes two steps.
    if (column.frozen != GridFreeze::none) {
        items.append({.icon = {}, .label = texts.unfreeze, .onSelected = act([field](AppDataGrid* g) {
                          g->freezeColumn(field, GridFreeze::none);
                      })});
    } else {
        items.append({.icon = {}, .label = texts.freezeToStart, .onSelected = act([field](AppDataGrid* g) {
                          g->freezeColumn(field, GridFreeze::start);
                      })});
        items.append({.icon = {}, .label = texts.freezeToEnd, .onSelected = act([field](AppDataGrid* g) {
                          g->freezeColumn(field, GridFreeze::end);
                      })});
    }
    items.append({.icon = {}, .label = texts.autoFit, .onSelected = act([field](AppDataGrid* g) {
                      g->autoFitColumn(field);
                  }),
                  .dividerBefore = true});
    if (column.enableHideColumnMenuItem) {
        items.append({.icon = {}, .label = texts.hideColumn, .onSelected = act([field](AppDataGrid* g) {
                          g->hideColumn(field, true);
                      })});
    }
    if (column.enableFilterMenuItem) {
        items.append({.icon = {}, .label = texts.setFilter, .onSelected = act([field](AppDataGrid* g) {
                          // The row is opened first, so the header already has its full height
                          // when the popup's anchor is sized to it.
                          g->setColumnFilterRowShown(true);
                          // Opening the popup dismisses the menu in force, and the running action
                          // still belongs to that menu, hence the queued call.
                          QMetaObject::invokeMethod(g, [g, field] { g->openFilterPopup(field); }, Qt::QueuedConnection);
                      }),
                      .dividerBefore = true});
        // Reset is offered for an open but empty filter row as well, since it also closes the row.
        if (m_filterRowShown || !m_filters.isEmpty()) {
            items.append({.icon = {}, .label = texts.resetFilter, .onSelected = act([](AppDataGrid* g) {
                              g->resetColumnFilters();
                          })});
        }
    }
    if (column.enableSetColumnsMenuItem) {
        items.append({.icon = {}, .label = texts.setColumns, .onSelected = act([field](AppDataGrid* g) {
                          QMetaObject::invokeMethod(g, [g, field] { g->openSetColumnsMenu(field); }, Qt::QueuedConnection);
                      })});
    }
    m_menu = AppActionMenu::showUnder(menuAnchor(view, logical), std::move(items));
}

AnchoredMenu* AppDataGrid::openMenu() const { return m_menu; }

GridFilterType AppDataGrid::defaultFilterType(const AppGridColumn& column)
{
    // Used wherever no type has been chosen yet: for text typed into a fresh cell, for a filter
    // moved to another column and for the quiet text of an empty cell.
    return column.kind == GridColumnKind::number ? GridFilterType::greaterThanOrEqual : GridFilterType::contains;
}

bool AppDataGrid::filterMatches(const GridColumnFilter& filter, const QList<AppGridColumn>& columns, const AppGridRow& row)
{
    const QString wanted = filter.value.trimmed();
    // A blank value matches each row, which lets a filter carry nothing but its type while it
    // waits for a value.
    if (wanted.isEmpty()) {
        return true;
    }
    auto one = [&](const AppGridColumn& column) {
        const QVariant value = row.value(column.field);
        const QString text = column.displayText(value, row);
        switch (filter.type) {
        case GridFilterType::contains:
            return text.contains(wanted, Qt::CaseInsensitive);
        case GridFilterType::equals:
            return text.compare(wanted, Qt::CaseInsensitive) == 0;
        case GridFilterType::startsWith:
            return text.startsWith(wanted, Qt::CaseInsensitive);
        case GridFilterType::endsWith:
            return text.endsWith(wanted, Qt::CaseInsensitive);
        default:
            break;
        }
        // By number: the raw value when it is one, else its text without
        // grouping; a cell or a value that is no number matches nothing.
        bool cellOk = false;
        double cell = value.toDouble(&cellOk);
        if (!cellOk) {
            // A cell holding the text "1,200" is read as 1200 and a wanted "1,000" as 1000, so
            // greaterThan matches it.
            cell = QString(text).remove(u',').toDouble(&cellOk);
        }
        bool wantedOk = false;
        const double limit = QString(wanted).remove(u',').toDouble(&wantedOk);
        if (!cellOk || !wantedOk) {
            return false;
        }
        switch (filter.type) {
        case GridFilterType::greaterThan:
            return cell > limit;
        case GridFilterType::greaterThanOrEqual:
            return cell >= limit;
        case GridFilterType::lessThan:
            return cell < limit;
        case GridFilterType::lessThanOrEqual:
            return cell <= limit;
        default:
            return false;
        }
    };
    // An empty field means all columns: a single match keeps the row, and hidden columns are not
    // searched, so a row is not kept for a reason the user cannot see.
    if (filter.field.isEmpty()) {
        return std::any_of(columns.begin(), columns.end(), [&](const AppGridColumn& c) { return !c.hidden && one(c); });
    }
    for (const AppGridColumn& column : columns) {
        if (column.field == filter.field) {
            return one(column);
        }
    }
    // A filter on a field that the table does not have hides nothing.
    return true;
}

std::optional<GridColumnFilter> AppDataGrid::columnFilter(const QString& field) const
{
    // The first match is the only one: each place that appends a filter first removes the one its
    // field had.
    for (const GridColumnFilter& f : m_filters) {
        if (f.field == field) {
            return f;
        }
    }
    return std::nullopt;
}

void AppDataGrid::setColumnFilterRowShown(bool shown)
{
    if (shown == m_filterRowShown) {
        return;
    }
    m_filterRowShown = shown;
    applyHeaderHeight();
}

void AppDataGrid::applyHeaderHeight()
{
    // A title of 40 and a filter row of 36 make 76. All three headers need the same height, or the
    // frozen rows would start at a different level from the body's.
    const int height = int(m_style.columnTitleHeight + (m_filterRowShown ? m_style.columnFilterHeight : 0));
    for (GridTableView* view : {m_main, m_startView, m_endView}) {
        if (view) {
            view->horizontalHeader()->setFixedHeight(height);
            view->horizontalHeader()->viewport()->update();
        }
    }
}

void AppDataGrid::setColumnFilter(const GridColumnFilter& filter)
{
    // Replaces the field's filter instead of adding a second one. A blank value stops after the
    // removal, so emptying the text takes the filter away.
    m_filters.removeIf([&](const GridColumnFilter& f) { return f.field == filter.field; });
    if (!filter.value.trimmed().isEmpty()) {
        m_filters.append(filter);
    }
    applyFilters();
}

void AppDataGrid::typeColumnFilter(const QString& field, const QString& value)
{
    // Only the latest text is held, and each call restarts the wait: typing a, ab, abc in quick
    // succession filters once, with abc.
    m_typedFilter = std::pair{field, value};
    if (m_filterTimer) {
        m_filterTimer->cancel();
    }
    QPointer<AppDataGrid> self(this);
    m_filterTimer = clock().schedule(kFilterTyping, false, this, [self] {
        if (!self || !self->m_typedFilter) {
            return;
        }
        // Taken out of the member before use, so the same text cannot be applied twice. The column
        // is looked up only now, as the columns may have changed during the pause.
        const auto [field, value] = *std::exchange(self->m_typedFilter, std::nullopt);
        self->m_filterTimer.reset();
        const int logical = self->m_model->columnOf(field);
        // A type picked in the popup before there was a value is found here and kept.
        const std::optional<GridColumnFilter> current = self->columnFilter(field);
        const GridFilterType type = current ? current->type
                                  : logical >= 0 ? defaultFilterType(self->m_model->columns().at(logical))
                                                 : GridFilterType::contains;
        self->setColumnFilter({field, type, value});
    });
}

void AppDataGrid::resetColumnFilters()
{
    // The waiting text has to go along with the filters, or it would bring one back shortly after
    // the reset.
    if (m_filterTimer) {
        m_filterTimer->cancel();
        m_filterTimer.reset();
    }
    m_typedFilter.reset();
    m_filters.clear();
    // With the list empty this shows each row again. It must be called directly, because the
    // handlers on the model's signals do nothing while there are no filters.
    applyFilters();
    setColumnFilterRowShown(false);
}

void AppDataGrid::applyFilters()
{
    // The remembered cell has a meaning only while a filter over all columns exists.
    if (!columnFilter(QString())) {
        m_allColumnsCell.clear();
    }
    const QList<AppGridColumn>& columns = m_model->columns();
    for (int r = 0; r < m_model->rowCount(); ++r) {
        const AppGridRow& row = m_model->shownRow(r);
        // A row has to pass every filter; with none in the list all_of() is true and the row is
        // shown.
        const bool shown = std::all_of(m_filters.begin(), m_filters.end(),
                                       [&](const GridColumnFilter& f) { return filterMatches(f, columns, row); });
        for (GridTableView* view : {m_main, m_startView, m_endView}) {
            // Rows already in the right state are skipped, which spares the views needless layout
            // work.
            if (view && view->isRowHidden(r) == shown) {
                view->setRowHidden(r, !shown);
            }
        }
    }
    for (GridTableView* view : {m_main, m_startView, m_endView}) {
        if (view) {
            view->horizontalHeader()->viewport()->update();
        }
    }
    updatePlaceholder();
}

AnchoredMenu* AppDataGrid::openFilterPopup(const QString& field)
{
    const int logical = m_model->columnOf(field);
    if (logical < 0) {
        return nullptr;
    }
    return showFilterPopup(logical, filterCellTarget(field));
}

// Maps a header cell to the filter it edits. Normally that is its own field, but while a filter
// over all columns exists one cell stands for it and answers with the empty field. That cell is
// the remembered one if it is still shown, else the first column not hidden: with b remembered
// among a, b and c, only b gives the empty field.
QString AppDataGrid::filterCellTarget(const QString& field) const
{
    if (!columnFilter(QString())) {
        return field;
    }
    const QList<AppGridColumn>& columns = m_model->columns();
    const int held = m_model->columnOf(m_allColumnsCell);
    QString cell = held >= 0 && !columns.at(held).hidden ? m_allColumnsCell : QString();
    if (cell.isEmpty()) {
        const auto first = std::find_if(columns.begin(), columns.end(), [](const AppGridColumn& c) { return !c.hidden; });
        cell = first != columns.end() ? first->field : QString();
    }
    return field == cell ? QString() : field;
}

// A cell with a value shows it, preceded by a label when it stands for all columns. Without one it
// names the comparison that typing would make, chosen as in typeColumnFilter(): the stored type,
// then the column's default, then contains.
QString AppDataGrid::filterCellText(const QString& field) const
{
    const QString target = filterCellTarget(field);
    const std::optional<GridColumnFilter> filter = columnFilter(target);
    const AppDataGridTexts texts = AppDataTableConfig::texts(this);
    if (filter && !filter->value.isEmpty()) {
        return target.isEmpty() ? texts.filterAllColumns + QStringLiteral(": ") + filter->value : filter->value;
    }
    const int logical = m_model->columnOf(field);
    return filterTypeText(texts, filter         ? filter->type
                                 : logical >= 0 ? AppDataGrid::defaultFilterType(m_model->columns().at(logical))
                                                : GridFilterType::contains);
}

QList<GridFilterType> AppDataGrid::filterTypesFor(const QString& field) const
{
    const int logical = m_model->columnOf(field);
    if (logical >= 0 && m_model->columns().at(logical).kind == GridColumnKind::number) {
        return {GridFilterType::equals, GridFilterType::greaterThan, GridFilterType::greaterThanOrEqual,
                GridFilterType::lessThan, GridFilterType::lessThanOrEqual};
    }
    // Text, and "All columns": every cell is compared by its text.
    return {GridFilterType::contains, GridFilterType::equals, GridFilterType::startsWith, GridFilterType::endsWith};
}

void AppDataGrid::moveColumnFilter(const QString& from, const QString& to)
{
    if (from == to) {
        return;
    }
    // A value still waiting out the typing pause goes with the filter.
    QString value = columnFilter(from).value_or(GridColumnFilter{}).value;
    if (m_typedFilter && m_typedFilter->first == from) {
        // The waiting text is newer than the stored value and takes its place; once it is taken
        // out, the old field has nothing left to be applied.
        value = std::exchange(m_typedFilter, std::nullopt)->second;
        if (m_filterTimer) {
            m_filterTimer->cancel();
            m_filterTimer.reset();
        }
    }
    const std::optional<GridColumnFilter> old = columnFilter(from);
    const int logical = m_model->columnOf(to);
    GridFilterType type = logical >= 0 ? defaultFilterType(m_model->columns().at(logical)) : GridFilterType::contains;
    // The comparison moves along only if the new column offers it: contains survives from one text
    // column to another, but on a number column it becomes greater than or equal.
    if (old && filterTypesFor(to).contains(old->type)) {
        type = old->type;
    }
    // Both fields are emptied: the old one gives its filter up, and whatever the new one had is
    // replaced.
    m_filters.removeIf([&](const GridColumnFilter& f) { return f.field == from || f.field == to; });
    if (!value.trimmed().isEmpty()) {
        m_filters.append({to, type, value});
    }
    if (to.isEmpty() && !from.isEmpty()) {
        // Its cell stays where the user set it.
        m_allColumnsCell = from;
    }
    applyFilters();
}

AnchoredMenu* AppDataGrid::showFilterPopup(int anchorLogical, const QString& target)
{
    if (m_menu) {
        m_menu->dismiss();
    }
    const AppGridColumn anchorColumn = m_model->columns().at(anchorLogical);
    const AppDataGridTexts texts = AppDataTableConfig::texts(this);
    const int targetLogical = m_model->columnOf(target);
    // With no filter stored, a provisional one with the default type fills the popup; opening it
    // adds nothing to m_filters.
    const GridColumnFilter now = columnFilter(target).value_or(GridColumnFilter{
        target, targetLogical >= 0 ? defaultFilterType(m_model->columns().at(targetLogical)) : GridFilterType::contains,
        {}});
    const ColorScheme s = colorScheme(this);
    QPointer<AppDataGrid> self(this);
    QList<AppActionMenuItem> items;
    // Column (all of them or one shown column, the one filtered ticked) |
    // type (the one in force ticked) | the value, typed.
    items.append({.icon = {}, .label = texts.filterColumn, .onSelected = [] {}, .enabled = false});
    // The empty field heads the list and stands for all columns, just as filterMatches() reads it.
    QList<std::pair<QString, QString>> choices{{QString(), texts.filterAllColumns}};
    for (const AppGridColumn& column : m_model->columns()) {
        if (!column.hidden) {
            choices.append({column.field, column.title.isEmpty() ? column.field : column.title});
        }
    }
    for (const auto& [field, title] : choices) {
        const bool chosen = field == target;
        items.append({.icon = TableGlyphs::checkBox(chosen),
                      .label = title,
                      .onSelected =
                          [self, anchorLogical, target, field] {
                              if (!self) {
                                  return;
                              }
                              // The popup reopens with the new field as its target but under the
                              // same column as before, so it does not jump while the user is
                              // choosing.
                              self->moveColumnFilter(target, field);
                              // The types on offer follow the column chosen.
                              QMetaObject::invokeMethod(
                                  self, [self, anchorLogical, field] {
                                      // The columns may have been replaced before this queued call
                                      // runs, so the number is checked again.
                                      if (self && anchorLogical < self->m_model->columnCount()) {
                                          self->showFilterPopup(anchorLogical, field);
                                      }
                                  },
                                  Qt::QueuedConnection);
                          },
                      .iconColor = chosen ? s.primary : s.onSurfaceVariantOr()});
    }
    const QList<GridFilterType> types = filterTypesFor(target);
    items.append({.icon = {}, .label = texts.filterType, .onSelected = [] {}, .enabled = false, .dividerBefore = true});
    for (GridFilterType type : types) {
        items.append({.icon = TableGlyphs::checkBox(type == now.type),
                      .label = filterTypeText(texts, type),
                      .onSelected =
                          [self, target, type] {
                              if (!self) {
                                  return;
                              }
                              GridColumnFilter f = self->columnFilter(target).value_or(GridColumnFilter{target, type, {}});
                              f.type = type;
                              if (f.value.isEmpty()) {
                                  // No value yet: the type waits for one.
                                  self->m_filters.removeIf([&](const GridColumnFilter& g) { return g.field == target; });
                                  // Added directly, because setColumnFilter() would drop a blank
                                  // value and the chosen type with it. Such a filter hides no row,
                                  // and typeColumnFilter() reads the type from it once a value is
                                  // typed.
                                  self->m_filters.append(f);
                                  self->applyFilters();
                              } else {
                                  self->setColumnFilter(f);
                              }
                          },
                      .iconColor = type == now.type ? s.primary : s.onSurfaceVariantOr()});
    }
    m_menu = AppActionMenu::showUnder(menuAnchor(viewFor(anchorColumn.frozen), anchorLogical), std::move(items));
    if (m_menu) {
        // The value row: typing filters 250 ms after the last keystroke.
        auto* value = AppInput::text({.label = texts.filterValue, .hint = texts.filterValue,
                                      .onChanged = [self, target](const QString& text) {
                                          if (self) {
                                              self->typeColumnFilter(target, text);
                                          }
                                      }});
        value->setText(now.value);
        m_menu->addRow(value);
    }
    return m_menu;
}

AnchoredMenu* AppDataGrid::openColumnMenu(const QString& field)
{
    const int logical = m_model->columnOf(field);
    // A null result tells the caller that no menu was opened, for an unknown field or a column
    // without one.
    if (logical < 0 || !m_model->columns().at(logical).enableContextMenu) {
        return nullptr;
    }
    showColumnMenu(viewFor(m_model->columns().at(logical).frozen), logical);
    return m_menu;
}

AnchoredMenu* AppDataGrid::openSetColumnsMenu(const QString& anchorField)
{
    const int logical = m_model->columnOf(anchorField);
    if (logical < 0) {
        return nullptr;
    }
    if (m_menu) {
        m_menu->dismiss();
    }
    const AppDataGridTexts texts = AppDataTableConfig::texts(this);
    const ColorScheme s = colorScheme(this);
    QList<AppActionMenuItem> items;
    // The heading names what the rows are; it does nothing itself.
    items.append({.icon = {}, .label = texts.columnTitle, .onSelected = [] {}, .enabled = false});
    QPointer<AppDataGrid> self(this);
    for (const AppGridColumn& column : m_model->columns()) {
        const QString field = column.field;
        const bool shown = !column.hidden;
        items.append({.icon = TableGlyphs::checkBox(shown),
                      .label = column.title.isEmpty() ? field : column.title,
                      .onSelected =
                          [self, field, shown] {
                              if (self) {
                                  // The state from when the menu was built serves as the hide
                                  // argument and so flips the column: shown (true) becomes hidden,
                                  // hidden (false) becomes shown.
                                  self->hideColumn(field, shown);
                              }
                          },
                      .iconColor = shown ? s.primary : s.onSurfaceVariantOr()});
    }
    m_menu = AppActionMenu::showUnder(menuAnchor(viewFor(m_model->columns().at(logical).frozen), logical),
                                      std::move(items));
    return m_menu;
}

void AppDataGrid::onLoaded()
{
    // Set before the callback below, so that a setFocusedRowIndex() made from there acts as on a
    // loaded grid.
    m_loaded = true;
    try {
        fitColumns();
    } catch (const std::exception& error) {
        // A column's formatter threw while it was measured. Sizing is
        // cosmetic: the grid keeps the widths it had.
        logger().warning(QStringLiteral("The grid's columns could not be fitted: ") + QString::fromUtf8(error.what()));
    }
    // Called after the fit and before the row is focused, so a row index set by the callback is
    // the one used below.
    if (m_options.onStateManager) {
        m_options.onStateManager(this);
    }
    if (m_options.focusedRowIndex) {
        focusRow(*m_options.focusedRowIndex);
    }
    Q_EMIT loaded();
}

void AppDataGrid::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Loading happens once, on the turn after the grid is shown. If it is hidden again before that
    // turn, the flag is reset and the next show tries again.
    if (!m_loaded && !m_loadScheduled) {
        m_loadScheduled = true;
        QTimer::singleShot(0, this, [this] {
            if (isVisible()) {
                onLoaded();
            } else {
                m_loadScheduled = false;
            }
        });
    }
}

void AppDataGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The mask is a fixed region and does not stretch with the widget, so it is rebuilt for each
    // new size.
    updateMask();
    updatePlaceholder();
}

void AppDataGrid::updateMask()
{
    if (m_options.cornerRadius <= 0) {
        clearMask();
        return;
    }
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), m_options.cornerRadius, m_options.cornerRadius);
    // A mask clips the child views as well, which would otherwise paint square corners over the
    // rounded outline.
    setMask(QRegion(path.toFillPolygon().toPolygon()));
}

void AppDataGrid::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(m_style.gridBorder, 1));
    p.setBrush(m_style.gridBackground);
    const double r = m_options.cornerRadius;
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), r, r);
}

void AppDataGrid::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Colours, texts and direction feed the style or the names, so a change in them rebuilds both.
    // refreshStyle() sets palettes on the child views only and so does not bring the grid back
    // here.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::LayoutDirectionChange ||
        event->type() == QEvent::LocaleChange) {
        refreshStyle();
    }
}

void AppDataGrid::refreshStyle()
{
    m_style = AppDataTableConfig::style(this, m_options.rowHeight);
    // A name given in the options stays; the default comes from the texts in force and is fetched
    // again.
    if (m_options.accessibleName.isEmpty()) {
        const QString name = AppDataTableConfig::texts(this).tableName;
        m_main->setAccessibleName(name);
        setAccessibleName(name);
    }
    for (GridTableView* v : {m_startView, m_main, m_endView}) {
        // Starts from the view's own palette, so the roles not set here keep their colours.
        QPalette pal = v->palette();
        pal.setColor(QPalette::Base, m_style.gridBackground);
        pal.setColor(QPalette::Window, m_style.gridBackground);
        v->setPalette(pal);
        v->viewport()->update();
        v->horizontalHeader()->viewport()->update();
    }
    update();
}

void AppDataGrid::updatePlaceholder()
{
    if (!m_placeholder) {
        return;
    }
    // No layout manages the placeholder, so its geometry is copied from the viewport here, on each
    // resize and whenever the rows are reset or inserted.
    m_placeholder->setGeometry(m_main->viewport()->rect());
    m_placeholder->setVisible(m_model->rowCount() == 0);
}

} // namespace zarvo
