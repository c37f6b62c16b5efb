/*
 * Builds a card with a search toolbar on top, a body that holds either a state widget or the grid,
 * and an optional footer and paginator below. setInputs stores the new inputs, updates the
 * paginator and calls renderBody, which picks the body. Once the grid has been shown it stays:
 * later loads and errors leave the last settled rows in place, with a thin bar over them while
 * loading. The user's hidden columns live in m_hidden on the card, so they carry over when a new
 * gridKey builds another grid. The paginator recreates its controls from its stored pagination on
 * each rebuild.
 */
#include "ui/widgets/table/app_data_table_card.h"

#include "ui/common/layout_helpers.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/window_size.h"
#include "ui/widgets/app_bar/bar_style.h"
#include "ui/widgets/app_loaders.h"
#include "ui/widgets/app_search_bar.h"
#include "ui/widgets/footer/app_pages_footer.h"
#include "ui/widgets/footer/footer_controls.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/table/table_glyphs.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace zarvo {

namespace {

// The line is drawn at half the one-pixel height, so its 0.6 stroke stays inside the widget. Its
// colour is looked up at each paint and so follows the theme.
class Hairline : public QWidget {
public:
    explicit Hairline(QWidget* parent) : QWidget(parent) { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(QPen(colorScheme(this).outlineVariant, 0.6));
        p.drawLine(QPointF(0, 0.5), QPointF(width(), 0.5));
    }
};

// Draws at twice the size and marks the pixmap with ratio 2, so a 20 unit glyph has 40 by 40
// pixels and stays sharp on dense screens.
QIcon glyphIcon(const StrokeIcon& glyph, const QColor& color, double size)
{
    QPixmap pixmap(QSize(int(size), int(size)) * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    paintStrokeIcon(p, QRectF(0, 0, size, size), glyph, color);
    // The painter has to finish before the pixmap is handed to the icon.
    p.end();
    QIcon icon;
    icon.addPixmap(pixmap, QIcon::Normal);
    // With its own Disabled pixmap the icon keeps its colour on a disabled action; otherwise Qt
    // would derive a greyed one.
    icon.addPixmap(pixmap, QIcon::Disabled);
    return icon;
}

} // namespace

// ---------------------------------------------------------------------------

AppTablePaginator::AppTablePaginator(AppTablePagination pagination, QWidget* parent)
    : QWidget(parent), m_p(std::move(pagination))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 8, 16, 8);
    column->setSpacing(8);
    // Both rows stay for the paginator's whole life; rebuild only empties and refills them.
    m_top = new QHBoxLayout;
    m_top->setSpacing(0);
    m_bottom = new QHBoxLayout;
    m_bottom->setSpacing(0);
    column->addLayout(m_top);
    column->addLayout(m_bottom);
    rebuild();
    // Texts and the reading direction are fixed when the controls are made, so a new locale needs
    // new controls.
    watchScopes(this, [this](int kinds) {
        if (kinds & (ScopeChangedEvent::locale | ScopeChangedEvent::theme)) {
            rebuild();
        }
    });
    watchWindowWidth(this, [this](double) {
        // m_compact holds what the last rebuild used, so dragging the window edge rebuilds only
        // when the layout switches between wide and compact.
        if (isCompactLayout(this) != m_compact) {
            rebuild();
        }
    });
}

void AppTablePaginator::setPagination(AppTablePagination pagination)
{
    m_p = std::move(pagination);
    rebuild();
}

QString AppTablePaginator::rangeText() const
{
    // An empty result reads 0 to 0, never 1 to 0.
    const int from = (m_p.pageSize <= 0 || m_p.totalItems <= 0) ? 0 : (m_p.currentPage - 1) * m_p.pageSize + 1;
    // The last page is cut at the total: page 3 of size 20 with 45 items reads 41 to 45, not 41 to
    // 60.
    const int to = std::max(0, std::min(m_p.currentPage * m_p.pageSize, m_p.totalItems));
    if (isAr(this)) {
        return QStringLiteral("عرض ") + westernNumber(from) + QStringLiteral(" إلى ") + westernNumber(to) +
               QStringLiteral(" من ") + westernNumber(m_p.totalItems) + QStringLiteral(" نتيجة");
    }
    return QStringLiteral("Showing ") + westernNumber(from) + QStringLiteral(" to ") + westernNumber(to) +
           QStringLiteral(" of ") + westernNumber(m_p.totalItems) + QStringLiteral(" results");
}

// std::clamp needs a lower bound no greater than the upper, so totalPages counts as at least 1.
// With 0 pages in total, any current page becomes 1 of 1.
QList<int> AppTablePaginator::windowedPages(int currentPage, int totalPages)
{
    // The cursor footer's window: first, last, and the current page with its
    // neighbours; all pages up to four.
    return AppPagesFooter::window(std::clamp(currentPage, 1, std::max(1, totalPages)), std::max(1, totalPages));
}

// Adds the size in use when the options lack it, so the menu can always mark a selection: 25 with
// options 10, 20, 50 gives 10, 20, 25, 50. std::unique drops only neighbouring duplicates, so the
// sort must come first.
QList<int> AppTablePaginator::pageSizeItems(int current, const QList<int>& options)
{
    QList<int> items = options;
    items.append(current);
    std::sort(items.begin(), items.end());
    items.erase(std::unique(items.begin(), items.end()), items.end());
    return items;
}

void AppTablePaginator::rebuild()
{
    clearLayout(m_top);
    clearLayout(m_bottom);
    // The list refers to the chips of the previous build, so it is emptied along with the layouts.
    m_pages.clear();
    m_compact = isCompactLayout(this);
    // The code below adds to `row`, which starts as the top line and is switched to the bottom one
    // in a compact window.
    QHBoxLayout* row = m_top;
    const bool rtl = isAr(this);
    auto muted = [](const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); };
    auto* range = new KitLabel(rangeText(), TextRole::bodySmall, muted, this);
    range->setStyleOverride(textTheme(this).bodySmall().tabular());
    row->addWidget(range, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(new KitLabel(kitText(this, QStringLiteral("Per page"), QStringLiteral("لكل صفحة")),
                                TextRole::bodySmall, muted, this),
                   0, Qt::AlignVCenter);
    row->addSpacing(8);
    m_sizeItems = pageSizeItems(m_p.pageSize, m_p.pageSizeOptions);
    QList<AppMenuItem> sizeItems;
    for (int size : m_sizeItems) {
        sizeItems << AppMenuItem{size, westernNumber(size)};
    }
    m_sizes = new AppMenuButtonBase({.items = sizeItems,
                                     .selected = QVariant(m_p.pageSize),
                                     .onSelected =
                                         [cb = m_p.onPageSizeChanged, current = m_p.pageSize](const QVariant& v) {
                                             // Choosing the size already in use does nothing. The
                                             // callback and size are copies, so this handler does
                                             // not read m_p, which setPagination may replace in
                                             // answer to the call.
                                             if (v.toInt() != current && cb) {
                                                 cb(v.toInt());
                                             }
                                         }},
                                    this);
    m_sizes->setAccessibleName(kitText(this, QStringLiteral("Per page"), QStringLiteral("لكل صفحة")));
    row->addWidget(m_sizes, 0, Qt::AlignVCenter);
    row->addStretch(1);
    if (m_compact) {
        // A narrow window: the pages on a row of their own, at the end.
        row = m_bottom;
        row->addStretch(1);
    }
    for (int entry : windowedPages(m_p.currentPage, m_p.totalPages)) {
        // A 0 in the window marks a gap between page numbers, drawn as dots that cannot be tapped.
        if (entry == 0) {
            auto* dots = new KitLabel(QStringLiteral("…"), TextRole::bodyMedium, muted, this);
            dots->setWeight(700);
            dots->setContentsMargins(8, 0, 8, 0);
            row->addWidget(dots, 0, Qt::AlignVCenter);
            continue;
        }
        const bool selected = entry == m_p.currentPage;
        // An empty function means no action: the current page's chip gets one, and so do all chips
        // when no onPageChanged is given.
        std::function<void()> tap;
        if (!selected && m_p.onPageChanged) {
            tap = [cb = m_p.onPageChanged, entry] { cb(entry); };
        }
        auto* chip = new PageNumberChip({entry, selected, PageNumberChip::Look::tablePager}, tap, this);
        m_pages.append(chip);
        row->addWidget(chip, 0, Qt::AlignVCenter);
    }
    row->addSpacing(4);
    std::function<void()> next;
    // On the last page, such as 3 of 3, `next` stays empty and the button has nothing to call.
    if (m_p.currentPage < m_p.totalPages && m_p.onPageChanged) {
        next = [cb = m_p.onPageChanged, page = m_p.currentPage + 1] { cb(page); };
    }
    m_next = makeToolbarIconButton(TableGlyphs::chevronForward(rtl),
                                   kitText(this, QStringLiteral("Next page"), QStringLiteral("الصفحة التالية")), next,
                                   muted, this);
    row->addWidget(m_next, 0, Qt::AlignVCenter);
}

// ---------------------------------------------------------------------------

AppDataTableCard::AppDataTableCard(AppDataTableCardOptions options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options))
{
    auto* column = new QVBoxLayout(this);
    // One pixel is left free on each side so the children do not cover the border drawn in
    // paintEvent.
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);

    auto* toolbar = new QWidget(this);
    auto* bar = new QHBoxLayout(toolbar);
    bar->setContentsMargins(12, 10, 12, 10);
    bar->setSpacing(0);
    AppSearchBarOptions search;
    search.label = kitText(this, QStringLiteral("Search"), QStringLiteral("بحث"));
    search.hint = m_options.searchHint;
    search.onChanged = m_options.onSearch;
    search.debounce = m_options.searchDebounce;
    search.actions = m_options.searchActions;
    m_search = new AppSearchBar(search, toolbar);
    m_search->setMaximumWidth(520);
    if (m_options.showScanner) {
        // Decoration only: the glyph says a scanner types here.
        auto* glyph = m_search->addAction(glyphIcon(TableGlyphs::barcode(), colorScheme(this).primary, 20),
                                          QLineEdit::TrailingPosition);
        // Disabled so that it takes no clicks; glyphIcon supplies a Disabled pixmap, so it still
        // shows in the primary colour.
        glyph->setEnabled(false);
    }
    // The label was put into words when the bar was made, so a language switch has to set it
    // again. The hint is passed along unchanged from the options.
    watchScopes(m_search, [this](int kinds) {
        if (kinds & ScopeChangedEvent::locale) {
            m_search->setWords(kitText(m_search, QStringLiteral("Search"), QStringLiteral("بحث")), m_options.searchHint);
        }
    });
    bar->addWidget(m_search, 1);
    bar->addSpacing(25);
    bar->addStretch(0);
    if (m_options.filterButton) {
        m_options.filterButton->setParent(toolbar);
        bar->addWidget(m_options.filterButton, 0, Qt::AlignVCenter);
    }
    m_columnsButton = makeToolbarIconButton(TableGlyphs::columns(), QString(), [this] { openColumnsMenu(); },
                                            [](const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); }, toolbar);
    keepKitName(m_columnsButton, QStringLiteral("Columns"), QStringLiteral("الأعمدة"), true);
    // Stays off until onGridStateManager accepts a grid, because there are no columns to list
    // before that.
    m_columnsButton->setEnabled(false);
    bar->addWidget(m_columnsButton, 0, Qt::AlignVCenter);
    column->addWidget(toolbar);
    if (m_options.underToolbar) {
        m_options.underToolbar->setParent(this);
        column->addWidget(m_options.underToolbar);
    }
    column->addWidget(new Hairline(this));

    m_body = new QWidget(this);
    auto* bodyLayout = new QVBoxLayout(m_body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_body, 1);
    // The bar is a child of m_body but not in its layout, so it floats over the content and takes
    // no room; placeProgress sets its position by hand.
    m_progress = new AppLinearBar({}, m_body);
    m_progress->hide();

    if (m_options.footer) {
        column->addWidget(new Hairline(this));
        m_options.footer->setParent(this);
        column->addWidget(m_options.footer);
    }
    // Created now, last in the column, so that a paginator added later by setInputs lands directly
    // beneath it.
    m_paginatorDivider = new Hairline(this);
    m_paginatorDivider->hide();
    column->addWidget(m_paginatorDivider);
    renderBody();
}

AppDataTableCard::~AppDataTableCard() = default;

void AppDataTableCard::setInputs(Inputs inputs)
{
    m_inputs = std::move(inputs);
    if (m_inputs.pagination) {
        // The paginator is made the first time pagination arrives and reused from then on. When
        // pagination is absent it is hidden with its divider, not deleted.
        if (!m_paginator) {
            m_paginator = new AppTablePaginator(*m_inputs.pagination, this);
            static_cast<QVBoxLayout*>(layout())->addWidget(m_paginator);
        } else {
            m_paginator->setPagination(*m_inputs.pagination);
        }
        m_paginator->show();
        m_paginatorDivider->show();
    } else if (m_paginator) {
        m_paginator->hide();
        m_paginatorDivider->hide();
    }
    renderBody();
}

QWidget* AppDataTableCard::bodyWidget() const
{
    if (m_grid) {
        return m_grid;
    }
    return m_state;
}

// Asks whether the bar would show if the card did, so the answer does not depend on the card
// itself being on screen.
bool AppDataTableCard::isProgressShown() const { return m_progress->isVisibleTo(this); }

// Replaces the state widget; null just clears it. The old one is hidden at once but deleted later,
// so a handler running inside it, such as a button's, can finish first.
void AppDataTableCard::setBodyState(QWidget* state)
{
    if (m_state) {
        m_state->hide();
        m_state->deleteLater();
    }
    m_state = state;
    if (state) {
        state->setParent(m_body);
        m_body->layout()->addWidget(state);
        state->show();
    }
}

void AppDataTableCard::renderBody()
{
    // True while the inputs do not describe a finished result; such inputs must not replace the
    // settled columns and rows.
    const bool transient = m_inputs.isLoading || bool(m_inputs.errorState);
    // Before the first grid, loading wins over an error and an error over emptiness. After it this
    // block is skipped, so an empty result then reaches the grid as zero rows.
    if (!m_gridShown) {
        QWidget* state = nullptr;
        if (m_inputs.isLoading) {
            if (m_options.loadingState) {
                state = m_options.loadingState();
            } else {
                auto* holder = new QWidget;
                auto* box = new QVBoxLayout(holder);
                box->addWidget(new AppSpinner({24, colorScheme(this).primary, 2}, holder), 0, Qt::AlignCenter);
                state = holder;
            }
        } else if (m_inputs.errorState) {
            // With columnTitlesWhenEmpty set, having no rows is not enough for the empty state:
            // the grid is built with its titles and takes the emptyState widget as its
            // placeholder.
            state = m_inputs.errorState();
        } else if (m_inputs.columns.isEmpty() || (!m_options.columnTitlesWhenEmpty && m_inputs.rows.isEmpty())) {
            // The plain widget stands in when no emptyState is given, because a null state would
            // fall through to building the grid.
            state = m_options.emptyState ? m_options.emptyState() : new QWidget;
        }
        if (state) {
            setBodyState(state);
            m_progress->hide();
            return;
        }
    }
    m_gridShown = true;
    setBodyState(nullptr);
    // If page 2 is loading and its inputs come with no rows, the rows of page 1 stay on screen
    // until the load settles.
    if (!transient) {
        m_settledColumns = m_inputs.columns;
        m_settledRows = m_inputs.rows;
    }
    // A different gridKey means a new grid, not an update. The columns button goes off with the
    // old grid and comes back when the new one reports in.
    if (!m_grid || m_gridKey != m_inputs.gridKey) {
        if (m_grid) {
            m_grid->hide();
            m_grid->deleteLater();
            m_columnsButton->setEnabled(false);
        }
        m_gridKey = m_inputs.gridKey;
        AppDataGridOptions options;
        options.columns = m_settledColumns;
        for (AppGridColumn& c : options.columns) {
            // Fields that begin with an underscore are outside the user's choice: they keep their
            // own hidden flag here and are left out of the columns menu. For the others the choice
            // in m_hidden replaces the flag the column came with.
            if (!c.field.startsWith(u'_')) {
                c.hidden = m_hidden.contains(c.field);
            }
        }
        options.rows = m_settledRows;
        options.gridMode = m_options.gridMode;
        options.onSelected = m_options.onSelected;
        options.onStateManager = [this](AppDataGrid* grid) { onGridStateManager(grid); };
        options.cornerRadius = m_options.gridCornerRadius;
        options.rowHeight = 52;
        options.noRowsPlaceholder = m_options.emptyState ? m_options.emptyState() : nullptr;
        m_grid = new AppDataGrid(std::move(options), m_body);
        m_body->layout()->addWidget(m_grid);
        m_grid->show();
    } else {
        m_grid->setInputs(m_settledColumns, m_settledRows);
    }
    m_progress->setVisible(m_inputs.isLoading);
    placeProgress();
}

// Spans the body's width, two pixels high. It is raised each time because a grid or state created
// after the bar would otherwise be stacked above it.
void AppDataTableCard::placeProgress()
{
    m_progress->setGeometry(0, 0, m_body->width(), 2);
    m_progress->raise();
}

void AppDataTableCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Waits for the event loop so that m_body has its new width before the bar is measured against
    // it. With `this` as context the call is dropped if the card is destroyed first.
    QTimer::singleShot(0, this, [this] { placeProgress(); });
}

void AppDataTableCard::onGridStateManager(AppDataGrid* grid)
{
    // A report from a grid other than the current one, such as one already replaced, is ignored,
    // and so is one that comes while the card is not visible.
    if (!isVisible() || grid != m_grid) {
        return;
    }
    // The user's column choice outlives the grid (a language switch builds a
    // new one).
    for (const AppGridColumn& c : grid->allColumns()) {
        if (c.field.startsWith(u'_')) {
            continue;
        }
        const bool hide = m_hidden.contains(c.field);
        // Only columns whose state differs from the saved choice are touched, so a grid built with
        // the right flags gets no hideColumn calls.
        if (c.hidden != hide) {
            grid->hideColumn(c.field, hide);
        }
    }
    m_columnsButton->setEnabled(true);
    m_columnsButton->setOnTap([this] { openColumnsMenu(); });
    if (m_options.onStateManager) {
        m_options.onStateManager(grid);
    }
}

QList<AppDataTableCard::ColumnEntry> AppDataTableCard::columnEntries() const
{
    QList<ColumnEntry> out;
    if (!m_grid) {
        return out;
    }
    for (const AppGridColumn& c : m_grid->allColumns()) {
        if (c.field.startsWith(u'_')) {
            continue;
        }
        out.append({c.field, c.title, !c.hidden});
    }
    return out;
}

void AppDataTableCard::toggleColumn(const QString& field)
{
    if (!m_grid || field.startsWith(u'_')) {
        return;
    }
    const int i = m_grid->model()->columnOf(field);
    if (i < 0) {
        return;
    }
    // The new state is the opposite of the grid's current one, and it goes to both m_hidden and
    // the grid. If only the grid were told, the next onGridStateManager would undo the change.
    const bool hide = !m_grid->allColumns().at(i).hidden;
    if (hide) {
        m_hidden.insert(field);
    } else {
        m_hidden.remove(field);
    }
    m_grid->hideColumn(field, hide);
}

// Returns null while there is no loaded grid. A menu still open is dismissed first, and the
// entries are read afresh on each opening, so the ticks match the grid at that moment.
AnchoredMenu* AppDataTableCard::openColumnsMenu()
{
    if (!m_grid || !m_grid->isLoaded()) {
        return nullptr;
    }
    if (m_menu) {
        m_menu->dismiss();
    }
    // In the window, under the button: one row per column, a ticked box for
    // a shown column and an empty one for a hidden column.
    const ColorScheme s = colorScheme(this);
    QList<AppActionMenuItem> items;
    for (const ColumnEntry& entry : columnEntries()) {
        const QString title = entry.title.isEmpty() ? kitText(this, QStringLiteral("(unnamed)"), QStringLiteral("(بدون اسم)"))
                                                 : entry.title;
        const QString field = entry.field;
        // The menu's handlers hold a guarded pointer, so a choice made after the card is gone does
        // nothing.
        QPointer<AppDataTableCard> self(this);
        items.append({.icon = TableGlyphs::checkBox(entry.visible),
                      .label = title,
                      .onSelected =
                          [self, field] {
                              if (self) {
                                  self->toggleColumn(field);
                              }
                          },
                      .iconColor = entry.visible ? s.primary : s.onSurfaceVariantOr()});
    }
    m_menu = AppActionMenu::showUnder(m_columnsButton, items);
    return m_menu;
}

void AppDataTableCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ColorScheme s = colorScheme(this);
    p.setBrush(s.surface);
    p.setPen(QPen(withAlpha(s.outline, 0.18), 0.6));
    // The inset of 0.3 is half the pen width, which keeps the whole stroke inside the widget
    // instead of clipping its outer half.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.3, 0.3, -0.3, -0.3), 12, 12);
}

} // namespace zarvo
