// The data table card: first load, reloads that keep the rows, errors before
// and after data, the columns menu and a hidden column across a language
// switch; the offset paginator; the standalone pagination row; the detail
// items table's widths, sideways scroll and row looks.

#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_search_bar.h"
#include "ui/widgets/kit_tap_target.h"
#include "ui/widgets/table/app_data_table_card.h"
#include "ui/widgets/table/app_detail_items_table.h"
#include "ui/widgets/table/app_pagination.h"
#include "ui/widgets/footer/footer_controls.h"
#include "kit_fixture.h"

#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using test::KitTest;
using test::KitWindow;

// Drives the card, the two pagination widgets and the detail table inside a test window and checks
// what they report about themselves. The stock helpers supply columns and rows, the fixture wraps
// them into card inputs, and repeated setInputs calls move one card through its states. The grid
// loads asynchronously, so the card tests wait for it or drain events before they read rows,
// hidden columns or the progress bar. The pagination and detail cases need no such data: they
// build a widget from plain arguments, or call its static layout functions, and compare the
// results.
QList<AppGridColumn> stockColumns()
{
    // The order matters: later checks address columns by index, with 1 as name, 2 as sku and 4 as
    // _raw. The empty title on note is deliberate too, because the columns menu has to find a name
    // for it.
    return {AppDataColumn::createNumberColumn(QStringLiteral("_id"), QStringLiteral("#")),
            AppDataColumn::createTextColumn(QStringLiteral("name"), QStringLiteral("Name")),
            AppDataColumn::createTextColumn(QStringLiteral("sku"), QStringLiteral("SKU")),
            AppDataColumn::createNumberColumn(QStringLiteral("qty"), QStringLiteral("Quantity")),
            AppDataColumn::createTextColumn(QStringLiteral("_raw"), QStringLiteral("Raw")),
            AppDataColumn::createTextColumn(QStringLiteral("note"), QString())};
}

// Ids run from first to first + count - 1, so stockRows(3, 900) gives 900, 901 and 902. The same
// arguments build equal rows, which lets a test call this again to state the rows it expects.
QList<AppGridRow> stockRows(int count, int first = 1)
{
    QList<AppGridRow> out;
    for (int id = first; id < first + count; ++id) {
        out.append(AppGridRow{{QStringLiteral("_id"), id},
                              {QStringLiteral("name"), QStringLiteral("Item %1").arg(id)},
                              {QStringLiteral("sku"), QStringLiteral("SKU-%1").arg(id)},
                              {QStringLiteral("qty"), id},
                              {QStringLiteral("_raw"), QString()},
                              {QStringLiteral("note"), QString()}});
    }
    return out;
}

class TableCardTest : public KitTest {
protected:
    // The empty state is set here over whatever the caller passed, so a test cannot supply its own
    // through the options. The window is shown before any inputs arrive.
    AppDataTableCard* makeCard(KitWindow& window, AppDataTableCardOptions options = {})
    {
        options.emptyState = [] { return new QLabel(QStringLiteral("Nothing here")); };
        auto* card = window.add(new AppDataTableCard(std::move(options)));
        window.show();
        return card;
    }
    // The key identifies the grid: tests that keep the default "en" expect the same grid object
    // across calls, and passing another key is how a test asks for a new one.
    static AppDataTableCard::Inputs inputs(QList<AppGridRow> rows, bool loading = false, QString key = "en")
    {
        AppDataTableCard::Inputs in;
        in.columns = stockColumns();
        in.rows = std::move(rows);
        in.isLoading = loading;
        in.gridKey = std::move(key);
        return in;
    }
};

TEST_F(TableCardTest, AReloadKeepsTheRowsUnderItsBarAndAnErrorAfterDataKeepsThem)
{
    KitWindow window;
    AppDataTableCard* card = makeCard(window);
    card->setInputs(inputs({}, true));
    EXPECT_EQ(card->grid(), nullptr) << "first load: the loading state, no grid";
    card->setInputs(inputs(stockRows(10)));
    ASSERT_NE(card->grid(), nullptr);
    ASSERT_TRUE(test::waitUntil([&] { return card->grid()->isLoaded(); }));
    // Kept to compare identity later. A card that rebuilt its grid on reload could show the right
    // rows and still fail these checks.
    AppDataGrid* grid = card->grid();

    // A reload with other rows in flight: the settled rows stay, with the bar.
    card->setInputs(inputs(stockRows(3, 900), true));
    // Let any queued update run first; otherwise the old rows might still be there merely because
    // nothing had happened yet.
    test::drainEvents();
    EXPECT_EQ(card->grid(), grid);
    EXPECT_TRUE(card->isProgressShown());
    // The inputs now carry rows 900 to 902, yet the grid must still hold 1 to 10: rows that arrive
    // with the loading flag are not taken over.
    EXPECT_EQ(grid->shownRows(), stockRows(10));

    // A failure: still the last rows, no bar.
    auto failed = inputs(stockRows(3, 900));
    // Rows are passed along with the error on purpose, to show that the error state keeps them out
    // of the grid just as loading did.
    failed.errorState = [] { return new QLabel(QStringLiteral("Failed")); };
    card->setInputs(failed);
    test::drainEvents();
    EXPECT_EQ(card->grid(), grid);
    EXPECT_FALSE(card->isProgressShown());
    EXPECT_EQ(grid->shownRows(), stockRows(10));

    // Settled again: the new rows replace them.
    card->setInputs(inputs(stockRows(4, 20)));
    test::drainEvents();
    EXPECT_EQ(grid->shownRows(), stockRows(4, 20));
    // An empty result shows the titles with the empty state inside the grid.
    card->setInputs(inputs({}));
    test::drainEvents();
    // Once data has been shown, an empty result keeps the same grid, unlike a first load or a
    // first error, which show none.
    EXPECT_EQ(card->grid(), grid);
    EXPECT_EQ(grid->shownRowCount(), 0);
}

TEST_F(TableCardTest, BeforeAnyDataTheCardShowsItsStates)
{
    struct Case {
        const char* name;
        bool loading;
        bool error;
        bool columns;
        bool titlesWhenEmpty;
        bool grid;
    };
    // The loading and error cases have columns and want titles, so the missing grid can be put
    // down to the state alone. The last two differ only in the titles option, which decides
    // between an empty grid and no grid.
    const QList<Case> cases = {
        {"loading", true, false, true, true, false},
        {"error", false, true, true, true, false},
        {"no columns", false, false, false, true, false},
        {"columns, no rows, titles wanted", false, false, true, true, true},
        {"columns, no rows, titles not wanted", false, false, true, false, false},
    };
    for (const Case& c : cases) {
        // A new window and card for each case: a card that has already shown a grid treats loading
        // and errors differently.
        KitWindow window;
        AppDataTableCardOptions options;
        options.columnTitlesWhenEmpty = c.titlesWhenEmpty;
        AppDataTableCard* card = makeCard(window, options);
        auto in = inputs({}, c.loading);
        if (!c.columns) {
            in.columns.clear();
        }
        if (c.error) {
            in.errorState = [] { return new QLabel(QStringLiteral("Failed")); };
        }
        card->setInputs(in);
        EXPECT_EQ(card->grid() != nullptr, c.grid) << c.name;
        EXPECT_NE(card->bodyWidget(), nullptr) << c.name;
    }
}

TEST_F(TableCardTest, TheColumnsMenuSkipsPrivateFieldsAndAHiddenColumnSurvivesALanguageSwitch)
{
    KitWindow window;
    QList<AppDataGrid*> attached;
    AppDataTableCardOptions options;
    // Collects the grid passed to each call. The language switch below expects exactly two
    // entries, the first grid and its replacement.
    options.onStateManager = [&](AppDataGrid* grid) { attached.append(grid); };
    AppDataTableCard* card = makeCard(window, options);
    card->setInputs(inputs(stockRows(5)));
    EXPECT_FALSE(card->columnsButton()->isEnabled()) << "disabled until the grid has loaded";
    ASSERT_TRUE(test::waitUntil([&] { return card->columnsButton()->isEnabled(); }));

    QStringList fields;
    for (const auto& entry : card->columnEntries()) {
        fields << entry.field;
    }
    // The two fields that start with an underscore are left out, while note stays in although it
    // has no title.
    EXPECT_EQ(fields, (QStringList{"name", "sku", "qty", "note"}));
    // A guarded pointer, because choosing a row closes the menu and may delete it. It then turns
    // null, and the visibility check below accepts either outcome.
    QPointer<AnchoredMenu> menu = card->openColumnsMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->isWindow()) << "the menu opens inside the window";
    QStringList titles;
    for (QWidget* row : menu->rows()) {
        titles << row->accessibleName();
    }
    EXPECT_EQ(titles, (QStringList{"Name", "SKU", "Quantity", "(unnamed)"}));
    // Menu rows and grid columns count differently: _id is not in the menu, so sku is row 1 here
    // but column 2 in the view.
    static_cast<KitTapTarget*>(menu->rows().at(1))->activate();
    test::drainEvents();
    EXPECT_FALSE(menu && menu->isVisible()) << "a choice closes the menu";
    EXPECT_TRUE(card->grid()->view()->isColumnHidden(2));

    // The language changes: a new key, a new grid, the same choice.
    AppDataGrid* before = card->grid();
    // Both steps are needed: the locale changes the names the card makes up itself, and the new
    // key in the inputs replaces the grid.
    LocaleScope::on(window.window.get())->setLocale(QLocale(QLocale::Arabic));
    card->setInputs(inputs(stockRows(5), false, QStringLiteral("ar")));
    ASSERT_NE(card->grid(), before);
    // Waits for the callback as well as the load, since the checks below read the last attached
    // grid and its restored columns.
    ASSERT_TRUE(test::waitUntil([&] { return card->grid()->isLoaded() && attached.size() == 2; }));
    EXPECT_EQ(attached.last(), card->grid());
    EXPECT_TRUE(card->grid()->view()->isColumnHidden(2));
    // Name must stay visible, which shows that the hidden state came back on the right column and
    // not one place off.
    EXPECT_FALSE(card->grid()->view()->isColumnHidden(1));
    // A column without a title is named in the window's language now.
    AnchoredMenu* arabicMenu = card->openColumnsMenu();
    ASSERT_NE(arabicMenu, nullptr);
    EXPECT_EQ(arabicMenu->rows().last()->accessibleName(), QStringLiteral("(بدون اسم)"));
    arabicMenu->dismiss();
    EXPECT_EQ(card->columnsButton()->accessibleName(), QStringLiteral("الأعمدة")) << "named in the window's language";
    // Sku was hidden before the switch, so one toggle on the new grid must show it again.
    card->toggleColumn(QStringLiteral("sku"));
    EXPECT_FALSE(card->grid()->view()->isColumnHidden(2));
    card->toggleColumn(QStringLiteral("_raw"));
    EXPECT_FALSE(card->grid()->allColumns().at(4).hidden) << "the card never hides a private column";
}

TEST_F(TableCardTest, TheSearchBarReportsAfterItsPause)
{
    KitWindow window;
    QStringList searches;
    AppDataTableCardOptions options;
    options.searchHint = QStringLiteral("Search stock");
    options.onSearch = [&](const QString& text) { searches << text; };
    options.searchDebounce = std::chrono::milliseconds(400);
    AppDataTableCard* card = makeCard(window, options);
    QTest::keyClicks(card->searchBar(), QStringLiteral("dates"));
    // The fixture's clock is moved by hand, so nothing really waits. Stopping at 399 of 400 ms and
    // then adding 1 pins the exact moment of the report, and the five keystrokes must give one
    // search, not five.
    clock.advance(std::chrono::milliseconds(399));
    EXPECT_TRUE(searches.isEmpty());
    clock.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(searches, QStringList{QStringLiteral("dates")});
    EXPECT_EQ(card->searchBar()->accessibleName(), QStringLiteral("Search"));
}

TEST_F(TableCardTest, Paginator)
{
    struct Case {
        const char* name;
        bool arabic;
        AppTablePagination p;
        QString range;
        QList<int> sizes;
        bool nextEnabled;
    };
    // Each case gets a page callback that does nothing, so the cases differ only in their numbers
    // and language.
    auto p = [](int page, int pages, int total, int size) {
        AppTablePagination out;
        out.currentPage = page;
        out.totalPages = pages;
        out.totalItems = total;
        out.pageSize = size;
        out.onPageChanged = [](int) {};
        return out;
    };
    const QList<int> standard{10, 15, 25, 50, 100};
    // The range starts at (page - 1) × size + 1 and stops at the total: page 4 of size 10 gives 31
    // to 40. With no items it reads 0 to 0, not 1 to 0. A current size of 20, missing from the
    // standard list, is inserted in order between 15 and 25.
    const QList<Case> cases = {
        {"last page", false, p(4, 4, 40, 10), QStringLiteral("Showing 31 to 40 of 40 results"), standard, false},
        {"no items", false, p(1, 0, 0, 10), QStringLiteral("Showing 0 to 0 of 0 results"), standard, false},
        {"a size outside the options", false, p(1, 3, 55, 20), QStringLiteral("Showing 1 to 20 of 55 results"),
         {10, 15, 20, 25, 50, 100}, true},
        {"Arabic", true, p(2, 3, 25, 10), QStringLiteral("عرض 11 إلى 20 من 25 نتيجة"), standard, true},
    };
    for (const Case& c : cases) {
        KitWindow window(c.arabic);
        auto* paginator = window.add(new AppTablePaginator(c.p));
        window.show();
        EXPECT_EQ(paginator->rangeText(), c.range) << c.name;
        EXPECT_EQ(paginator->pageSizesOffered(), c.sizes) << c.name;
        EXPECT_EQ(paginator->nextButton()->isEnabled(), c.nextEnabled) << c.name;
        // The size shown whole: the trigger's text room (its width less the
        // 8 + 8 insets and the 24 of the chevron) holds the number, never
        // "1…" for 10.
        auto* trigger = paginator->pageSizeMenu()->findChild<KitTapTarget*>();
        ASSERT_NE(trigger, nullptr) << c.name;
        // Measured with the trigger's own theme, so the Arabic case uses the font that window
        // really shows.
        const QFontMetricsF metrics(textTheme(trigger).labelLarge().font());
        EXPECT_GE(trigger->width() - 40, metrics.horizontalAdvance(QString::number(c.p.pageSize))) << c.name;
    }
}

// Picks `size` in the paginator's per-page menu as a person would.
void choosePageSize(AppTablePaginator* paginator, int size)
{
    // Lets a menu closed just before finish going away, so that open() starts from a settled
    // state.
    test::drainEvents();
    paginator->pageSizeMenu()->open();
    AnchoredMenu* menu = paginator->pageSizeMenu()->menu();
    // A fatal assertion in a helper returns from the helper only; the calling test carries on
    // after it.
    ASSERT_NE(menu, nullptr);
    bool found = false;
    for (QWidget* row : menu->rows()) {
        if (row->accessibleName() == QString::number(size)) {
            static_cast<KitTapTarget*>(row)->activate();
            found = true;
            // Stop here: the choice closes the menu, so the remaining row pointers should not be
            // touched.
            break;
        }
    }
    EXPECT_TRUE(found) << size;
    test::drainEvents();
}

TEST_F(TableCardTest, PaginatorPagesAndSizes)
{
    KitWindow window;
    QList<int> pages;
    QList<int> sizes;
    AppTablePagination p;
    p.currentPage = 4;
    p.totalPages = 4;
    p.totalItems = 40;
    p.pageSize = 10;
    p.onPageChanged = [&](int page) { pages << page; };
    p.onPageSizeChanged = [&](int size) { sizes << size; };
    auto* paginator = window.add(new AppTablePaginator(p));
    window.show();
    const auto buttons = paginator->pageButtons();
    ASSERT_EQ(buttons.size(), 4);
    for (QWidget* b : buttons) {
        // Page 4 is the current page, so its activation must add nothing to the list.
        static_cast<KitTapTarget*>(b)->activate();
    }
    EXPECT_EQ(pages, (QList<int>{1, 2, 3})) << "the selected page is not tappable";
    // The per-page menu opens inside the window, under its dropdown.
    paginator->pageSizeMenu()->open();
    ASSERT_NE(paginator->pageSizeMenu()->menu(), nullptr);
    EXPECT_FALSE(paginator->pageSizeMenu()->menu()->isWindow());
    // The menu is a child of the window itself, not of the paginator.
    EXPECT_EQ(paginator->pageSizeMenu()->menu()->parentWidget(), window.window.get());
    paginator->pageSizeMenu()->menu()->dismiss();
    // Ten is already the current size and must not be reported; only the choice of 25 reaches the
    // callback.
    choosePageSize(paginator, 10);
    choosePageSize(paginator, 25);
    EXPECT_EQ(sizes, QList<int>{25}) << "choosing the current size does nothing";

    struct Window {
        int page;
        int total;
        QList<int> entries;
    };
    // A 0 marks a gap. Page 5 of 12 keeps the first page, the current one with its neighbours, and
    // the last: 1, gap, 4 5 6, gap, 12. Four pages are listed without a gap.
    for (const Window& w : {Window{1, 4, {1, 2, 3, 4}}, Window{5, 12, {1, 0, 4, 5, 6, 0, 12}},
                            Window{1, 1, {1}}, Window{12, 12, {1, 0, 11, 12}}}) {
        EXPECT_EQ(AppTablePaginator::windowedPages(w.page, w.total), w.entries) << w.page << "/" << w.total;
    }
}

TEST_F(TableCardTest, PaginationRow)
{
    struct Case {
        int page;
        bool hasPrev;
        bool hasNext;
        QList<int> pages;
        bool prevEnabled;
    };
    // This row knows no total, so it offers two pages either side of the current one and drops
    // numbers below 1: page 5 gives 3 to 7, page 1 gives 1 to 3. The numbers are not trimmed when
    // hasNext is false, as page 9 shows. Previous follows the page number, so page 4 expects it
    // enabled even with hasPrev false, while Next follows hasNext.
    const QList<Case> cases = {
        {1, false, true, {1, 2, 3}, false},
        {5, true, true, {3, 4, 5, 6, 7}, true},
        {9, true, false, {7, 8, 9, 10, 11}, true},
        {4, false, true, {2, 3, 4, 5, 6}, true},
    };
    for (const Case& c : cases) {
        KitWindow window;
        QList<int> changes;
        AppPagination::Args args;
        args.currentPage = c.page;
        args.from = 1;
        args.to = 10;
        args.hasPrev = c.hasPrev;
        args.hasNext = c.hasNext;
        args.onPageChanged = [&](int p) { changes << p; };
        auto* row = window.add(new AppPagination(args));
        window.show();
        QList<int> shown;
        for (QWidget* b : row->pageButtons()) {
            shown << static_cast<PageNumberChip*>(b)->page();
        }
        EXPECT_EQ(shown, c.pages) << c.page;
        EXPECT_EQ(row->prevButton()->isEnabled(), c.prevEnabled) << c.page;
        EXPECT_EQ(row->nextButton()->isEnabled(), c.hasNext) << c.page;
        if (c.hasNext) {
            static_cast<KitTapTarget*>(row->nextButton())->activate();
            EXPECT_EQ(changes, QList<int>{c.page + 1});
        }
    }
}

// Two flexible columns share the spare width 4 to 3 and the third is fixed at 60. Each call
// creates new cell labels, and a widget can have only one parent, so build separate arguments for
// each table.
AppDetailItemsTable::Args detailArgs(int rowCount)
{
    AppDetailItemsTable::Args args;
    AppDetailColumn item;
    item.label = QStringLiteral("Item");
    item.flex = 4;
    item.minWidth = 160;
    AppDetailColumn note;
    note.label = QStringLiteral("Note");
    note.flex = 3;
    note.minWidth = 120;
    AppDetailColumn qty;
    qty.label = QStringLiteral("Qty");
    qty.width = 60;
    args.columns = {item, note, qty};
    args.columnSpacing = 10;
    args.rowInsets = QMargins(12, 8, 12, 8);
    // The heading's side insets total 32 against 24 for the rows; the layout must reserve the
    // larger sum so that both fit.
    args.headerInsets = QMargins(16, 6, 16, 6);
    for (int r = 0; r < rowCount; ++r) {
        args.rows.append({new QLabel(QStringLiteral("Item %1").arg(r)), new QLabel(QStringLiteral("—")),
                          new QLabel(QString::number(r))});
    }
    return args;
}

TEST_F(TableCardTest, DetailTableWidths)
{
    // Minimum total: 160 + 120 + 60 + 2 × 10 + max(24, 32) = 392.
    struct Case {
        double available;
        bool fits;
        double tableWidth;
        QList<double> widths;
    };
    // At 462, taking off 32 of insets, 20 of spacing and the fixed 60 leaves 350, split 4 to 3
    // into 200 and 150. At 392 the same sum leaves 280, exactly the minimums 160 and 120. Below
    // that, or with -1 as the width, the table keeps its minimum of 392 and reports that it does
    // not fit.
    const QList<Case> cases = {
        {392, true, 392, {160, 120, 60}},
        {462, true, 462, {200, 150, 60}},
        {300, false, 392, {160, 120, 60}},
        {-1, false, 392, {160, 120, 60}},
    };
    // No rows, because the widths come from the columns and insets; this also avoids creating
    // labels that no table would take.
    const auto args = detailArgs(0);
    for (const Case& c : cases) {
        const auto layout = AppDetailItemsTable::computeLayout(args, c.available);
        EXPECT_EQ(layout.fits, c.fits) << c.available;
        EXPECT_DOUBLE_EQ(layout.tableWidth, c.tableWidth) << c.available;
        EXPECT_EQ(layout.widths, c.widths) << c.available;
    }
    AppDetailItemsTable::Args flexOnly;
    flexOnly.columns = {AppDetailColumn{}, AppDetailColumn{}};
    // Columns with neither a fixed nor a minimum width get no computed widths, shown by an empty
    // list.
    EXPECT_TRUE(AppDetailItemsTable::computeLayout(flexOnly, 500).widths.isEmpty());
}

TEST_F(TableCardTest, ANarrowPaneScrollsTheDetailTableSidewaysWithItsHeading)
{
    // A 300 wide window is narrower than the table's 392 minimum, which forces the sideways
    // scroll.
    KitWindow window(false, false, {300, 400});
    auto* table = window.add(new AppDetailItemsTable(detailArgs(3)));
    window.show();
    ASSERT_TRUE(table->isScrolling());
    QScrollArea* scroll = table->scrollArea();
    EXPECT_GT(scroll->horizontalScrollBar()->maximum(), 0);
    // Heading and rows must sit in the same scrolled widget, or the titles would stay put while
    // their columns moved.
    EXPECT_TRUE(scroll->widget()->isAncestorOf(table->headerWidget()));
    EXPECT_TRUE(scroll->widget()->isAncestorOf(table->rowWidget(2)));
    window.window->resize(700, 400);
    test::drainEvents();
    // At 700 there is room again, so the table must leave scrolling after a resize and not decide
    // once when built.
    EXPECT_FALSE(table->isScrolling());
}

TEST_F(TableCardTest, DetailRowsAreStripedOrDivided)
{
    for (const bool dark : {false, true}) {
        KitWindow window(false, dark);
        auto args = detailArgs(3);
        auto* divided = window.add(new AppDetailItemsTable(args));
        auto striped = detailArgs(3);
        striped.striped = true;
        // An invalid colour means the row has none of its own. Row 2 returns yellow and row 1 does
        // not, so the band shows on row 1.
        striped.rowColor = [](int i) { return i == 2 ? QColor(Qt::yellow) : QColor(); };
        auto* stripes = window.add(new AppDetailItemsTable(striped));
        window.show();
        EXPECT_TRUE(divided->rowHasDivider(0));
        EXPECT_TRUE(divided->rowHasDivider(1));
        // Dividers stand between rows, so the last of the three has none.
        EXPECT_FALSE(divided->rowHasDivider(2));
        EXPECT_FALSE(stripes->rowHasDivider(0));
        EXPECT_FALSE(stripes->rowFill(0).isValid());
        EXPECT_EQ(stripes->rowFill(1), stripes->bandColor());
        EXPECT_EQ(stripes->rowFill(2), QColor(Qt::yellow)) << "a row's own colour wins";
        // Compared with a tolerance because QColor stores alpha as an integer, which cannot hold
        // 0.4 exactly.
        EXPECT_NEAR(stripes->bandColor().alphaF(), dark ? 0.4 : 1.0, 0.01);
    }
}

TEST_F(TableCardTest, TappableDetailRowsActByMouseAndKeyboard)
{
    KitWindow window;
    QList<int> tapped;
    auto args = detailArgs(3);
    args.onRowTap = [&](int i) { tapped << i; };
    auto* table = window.add(new AppDetailItemsTable(args));
    window.show();
    QTest::mouseClick(table->rowWidget(1), Qt::LeftButton);
    // The row must be able to take focus by Tab, and Space then acts like a click. The expected
    // order 1, 2 shows that each input reached its own row once.
    table->rowWidget(2)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(table->rowWidget(2), Qt::Key_Space);
    EXPECT_EQ(tapped, (QList<int>{1, 2}));
}

} // namespace
} // namespace zarvo
