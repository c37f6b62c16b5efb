// The data grid: how a change of its rows reaches the view (nothing, cell
// updates, an append or a replacement, once per turn), a search field above
// it keeping focus and caret, mirrored columns, sorting, the keyboard,
// selecting, focus loss, and column sizing.

#include "ui/widgets/buttons/app_menus.h"
#include "ui/widgets/kit_tap_target.h"
#include "ui/widgets/table/app_data_grid.h"
#include "kit_fixture.h"

#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using test::KitTest;
using test::KitWindow;

// The tests address these columns by index: 0 is the id, 1 the name and 2 the quantity. The id
// column is left unsortable, which the sorting test relies on, so a change of order or flags here
// reaches far.
QList<AppGridColumn> columns()
{
    // Takes the column by value and hands back the changed copy, so it can wrap a factory call in
    // the list below.
    auto sortable = [](AppGridColumn c) {
        c.enableSorting = true;
        return c;
    };
    return {AppDataColumn::createNumberColumn(QStringLiteral("_id"), QStringLiteral("#")),
            sortable(AppDataColumn::createTextColumn(QStringLiteral("name"), QStringLiteral("Name"))),
            sortable(AppDataColumn::createNumberColumn(QStringLiteral("qty"), QStringLiteral("Quantity")))};
}

// Ids count up from firstId and the quantity is qtyBase + 3 * id, so rows(2) has the ids 1 and 2
// with the quantities 3 and 6. The same arguments give equal lists, so a test can call it again
// for the list it expects.
QList<AppGridRow> rows(int count, int firstId = 1, int qtyBase = 0)
{
    QList<AppGridRow> out;
    for (int i = 0; i < count; ++i) {
        const int id = firstId + i;
        out.append(AppGridRow{{QStringLiteral("_id"), id},
                              {QStringLiteral("name"), QStringLiteral("Item %1").arg(id)},
                              {QStringLiteral("qty"), qtyBase + id * 3}});
    }
    return out;
}

// Records what the model tells its view. It is made after the grid has loaded, so the signals of
// the first fill are not counted.
struct Spies {
    explicit Spies(QAbstractItemModel* m)
        : reset(m, &QAbstractItemModel::modelReset), inserted(m, &QAbstractItemModel::rowsInserted),
          changed(m, &QAbstractItemModel::dataChanged), layout(m, &QAbstractItemModel::layoutChanged)
    {
    }
    void clear()
    {
        reset.clear();
        inserted.clear();
        changed.clear();
        layout.clear();
    }
    QSignalSpy reset;
    QSignalSpy inserted;
    QSignalSpy changed;
    QSignalSpy layout;
};

// What a menu's rows say, in order (dividers say nothing).
QStringList labels(AnchoredMenu* menu)
{
    QStringList out;
    // A row's text is read from its accessible name; rows without one are left out, so a test can
    // compare the list with the texts alone.
    for (QWidget* row : menu->rows()) {
        if (!row->accessibleName().isEmpty()) {
            out << row->accessibleName();
        }
    }
    return out;
}

// Taps the open menu's row that says `label`, then waits for the menu that
// replaces it.
void tapAndWaitForTheNextMenu(AppDataGrid* grid, const QString& label)
{
    // Kept so that the next menu can be told from this one by its address. A failed ASSERT in this
    // helper leaves only the helper, and the calling test goes on.
    AnchoredMenu* before = grid->openMenu();
    ASSERT_NE(before, nullptr);
    bool found = false;
    for (QWidget* row : before->rows()) {
        if (row->accessibleName() == label) {
            // The cast is unchecked: a row that carries a label must be a KitTapTarget. The loop
            // ends after the tap, because the tap can replace the menu whose rows are being
            // walked.
            static_cast<KitTapTarget*>(row)->activate();
            found = true;
            break;
        }
    }
    ASSERT_TRUE(found) << label.toStdString();
    // There may be no open menu for a moment between the two, so both a null and the old menu keep
    // the wait going.
    ASSERT_TRUE(test::waitUntil([&] { return grid->openMenu() && grid->openMenu() != before; }));
}

class DataGridTest : public KitTest {
protected:
    // Shows the grid and waits until it reports itself loaded. The columns and rows in `options`
    // are overwritten, so a test that needs columns of its own builds its grid directly.
    AppDataGrid* makeGrid(KitWindow& window, QList<AppGridRow> initial, AppDataGridOptions options = {})
    {
        options.columns = columns();
        options.rows = std::move(initial);
        auto* grid = window.add(new AppDataGrid(std::move(options)));
        window.show();
        EXPECT_TRUE(test::waitUntil([&] { return grid->isLoaded(); }));
        return grid;
    }
    // Reads the text that the model hands to the view for display, not what is painted.
    static QString cell(AppDataGrid* grid, int row, int column)
    {
        return grid->model()->index(row, column).data().toString();
    }
};

TEST_F(DataGridTest, EqualRowsTouchNoRowAndNewValuesUnderTheSameIdsUpdateOnlyThoseCells)
{
    KitWindow window;
    AppDataGrid* grid = makeGrid(window, rows(40));
    Spies spies(grid->model());
    // A new list with equal contents, so the comparison has to go by value.
    grid->setRows(rows(40));
    test::drainEvents();
    // Counts cannot be negative, so a sum of 0 means that none of the three signals came.
    EXPECT_EQ(spies.reset.count() + spies.inserted.count() + spies.changed.count(), 0);

    // The same ids, one quantity changed: the signature of ids alone would
    // keep the old value on screen.
    QList<AppGridRow> next = rows(40);
    // Row 7 has id 8 and held 24; only this one cell differs from the rows on screen.
    next[7].set(QStringLiteral("qty"), 999);
    grid->setRows(next);
    test::drainEvents();
    EXPECT_EQ(spies.reset.count(), 0);
    ASSERT_EQ(spies.changed.count(), 1);
    // dataChanged carries the top left and the bottom right index of the changed block first; both
    // in row 7 means that no other row was reported.
    const auto topLeft = spies.changed.at(0).at(0).value<QModelIndex>();
    const auto bottomRight = spies.changed.at(0).at(1).value<QModelIndex>();
    EXPECT_EQ(topLeft.row(), 7);
    EXPECT_EQ(bottomRight.row(), 7);
    EXPECT_EQ(topLeft.column(), 2);
    EXPECT_EQ(cell(grid, 7, 2), QStringLiteral("999"));
}

TEST_F(DataGridTest, AnAppendedPageKeepsScrollAndCurrentCell)
{
    // Thirty rows of 44 pixels are 1320 high, far more than the window, so there is something to
    // scroll.
    KitWindow window(false, false, {900, 400});
    AppDataGrid* grid = makeGrid(window, rows(30));
    grid->setCurrentCell(12, QStringLiteral("name"));
    grid->setVerticalOffset(300);
    test::drainEvents();
    // Read back and not taken as 300, since the scroll bar decides where it really stops.
    const int offset = grid->verticalOffset();
    // At offset 0 the comparison after the append would prove nothing.
    ASSERT_GT(offset, 0);
    Spies spies(grid->model());
    grid->setRows(rows(60));
    test::drainEvents();
    EXPECT_EQ(spies.reset.count(), 0);
    ASSERT_EQ(spies.inserted.count(), 1);
    // rowsInserted carries the parent, the first and the last new row, both inclusive: 30 to 59
    // are the thirty rows added.
    EXPECT_EQ(spies.inserted.at(0).at(1).toInt(), 30);
    EXPECT_EQ(spies.inserted.at(0).at(2).toInt(), 59);
    EXPECT_EQ(grid->verticalOffset(), offset);
    EXPECT_EQ(grid->currentCell(), std::make_pair(12, QStringLiteral("name")));
    EXPECT_EQ(grid->shownRowCount(), 60);
}

TEST_F(DataGridTest, RowsWithIdsMoveInPlaceAndOnlyRowsWithoutIdsReplaceTheList)
{
    struct Case {
        const char* name;
        QList<AppGridRow> before;
        QList<AppGridRow> after;
        bool resets;
    };
    QList<AppGridRow> reordered = rows(10);
    std::swap(reordered[0], reordered[1]);
    QList<AppGridRow> firstChanged = rows(12);
    // The row with id 500 takes the place of id 1 while the list grows from 10 to 12 rows, so this
    // is no plain append although it is longer.
    firstChanged[0] = rows(1, 500).first();
    QList<AppGridRow> noIds;
    for (AppGridRow r : rows(5)) {
        // The first cell is the id, as rows() writes it; without it a row has nothing to be
        // recognised by.
        r.cells.removeFirst();
        noIds.append(r);
    }
    QList<AppGridRow> noIdsChanged = noIds;
    // The third row's quantity goes from 9 to 1. With ids this would be a cell update; without
    // them the whole list is replaced.
    noIdsChanged[2].set(QStringLiteral("qty"), 1);
    // Filling an empty grid also counts as a replacement, although the new rows have ids; emptying
    // a grid does not.
    const QList<Case> cases = {
        {"shorter", rows(10), rows(6), false},
        {"reordered", rows(10), reordered, false},
        {"a longer list whose first row changed", rows(10), firstChanged, false},
        {"to empty", rows(5), {}, false},
        {"from empty", {}, rows(5), true},
        {"rows without ids with a changed value", noIds, noIdsChanged, true},
    };
    for (const Case& c : cases) {
        KitWindow window;
        AppDataGrid* grid = makeGrid(window, c.before);
        Spies spies(grid->model());
        grid->setRows(c.after);
        test::drainEvents();
        EXPECT_EQ(spies.reset.count(), c.resets ? 1 : 0) << c.name;
        // Whichever way the change takes, the rows shown must end up equal to the list given.
        EXPECT_EQ(grid->shownRows(), c.after) << c.name;
    }
}

TEST_F(DataGridTest, RowsPutInAtOnePlaceAreOneInsertThereAndTheCurrentRowFollowsItsRow)
{
    struct Case {
        const char* name;
        int at;
        int count;
    };
    // Both places lie above the current row 12, so that row has to move down by the number of rows
    // put in. For two rows at 5 the insert is reported as 5 to 6 and the current row becomes 14.
    for (const Case& c : {Case{"a new row on top", 0, 1}, Case{"two rows in the middle", 5, 2}}) {
        KitWindow window;
        AppDataGrid* grid = makeGrid(window, rows(20));
        grid->setCurrentCell(12, QStringLiteral("name"));
        QList<AppGridRow> next = rows(20);
        const QList<AppGridRow> extra = rows(c.count, 900);
        for (int i = 0; i < c.count; ++i) {
            // Adding i keeps the new rows in their own order; inserting each at c.at would reverse
            // them.
            next.insert(c.at + i, extra.at(i));
        }
        Spies spies(grid->model());
        grid->setRows(next);
        test::drainEvents();
        EXPECT_EQ(spies.reset.count(), 0) << c.name;
        ASSERT_EQ(spies.inserted.count(), 1) << c.name;
        EXPECT_EQ(spies.inserted.at(0).at(1).toInt(), c.at) << c.name;
        EXPECT_EQ(spies.inserted.at(0).at(2).toInt(), c.at + c.count - 1) << c.name;
        EXPECT_EQ(grid->shownRows(), next) << c.name;
        EXPECT_EQ(grid->currentCell(), std::make_pair(12 + c.count, QStringLiteral("name"))) << c.name;
    }
}

TEST_F(DataGridTest, ChangesOfOneTurnMakeOneSyncWithTheLastRows)
{
    KitWindow window;
    AppDataGrid* grid = makeGrid(window, rows(5));
    Spies spies(grid->model());
    // Only the last of the three lists may reach the model: the ids 1 to 3 and 100 to 107 must
    // leave no trace in the signals.
    grid->setRows(rows(3));
    grid->setRows(rows(8, 100));
    grid->setRows(rows(4, 200));
    EXPECT_EQ(grid->shownRowCount(), 5) << "nothing changes inside the turn";
    test::drainEvents();
    // One sync: the five rows go and the last four come, in one insertion.
    EXPECT_EQ(spies.reset.count(), 0);
    EXPECT_EQ(spies.inserted.count(), 1);
    EXPECT_EQ(grid->shownRows(), rows(4, 200));
}

TEST_F(DataGridTest, ASearchFieldAboveKeepsFocusAndCaretWhileRowsRefresh)
{
    KitWindow window;
    auto* search = window.add(new QLineEdit);
    AppDataGridOptions options;
    // Gives the grid a row to focus on its own, which must not take the focus away from the field.
    options.focusedRowIndex = 2;
    AppDataGrid* grid = makeGrid(window, rows(10), options);
    window.window->activateWindow();
    search->setFocus(Qt::MouseFocusReason);
    QTest::keyClicks(search, QStringLiteral("coffee"));
    // Inside the word, so a caret put back at the start or the end would be noticed.
    search->setCursorPosition(3);
    ASSERT_TRUE(search->hasFocus());
    for (int round = 0; round < 3; ++round) {
        // The first round repeats the rows already shown; the next two bring 9 rows from id 51 and
        // 8 rows from id 101, so both an equal and an entirely new list are covered.
        grid->setRows(rows(10 - round, 1 + round * 50));
        test::drainEvents();
        EXPECT_TRUE(search->hasFocus()) << round;
        EXPECT_EQ(search->cursorPosition(), 3) << round;
        EXPECT_EQ(grid->view()->focusPolicy(), Qt::NoFocus) << "the grid cannot take focus while typing";
    }
    // Once the field lets go, the grid may be focused again.
    auto* elsewhere = window.add(new QLineEdit);
    test::drainEvents();
    elsewhere->setFocus(Qt::MouseFocusReason);
    test::drainEvents();
    EXPECT_NE(grid->view()->focusPolicy(), Qt::NoFocus);
}

TEST_F(DataGridTest, RightToLeftPutsTheFirstColumnAtTheRight)
{
    for (const bool arabic : {false, true}) {
        KitWindow window(arabic);
        AppDataGrid* grid = makeGrid(window, rows(3));
        QTableView* view = grid->view();
        // The position comes from the view's layout, because the column's index is the same in
        // both directions.
        const int first = view->visualRect(grid->model()->index(0, 0)).center().x();
        const int second = view->visualRect(grid->model()->index(0, 1)).center().x();
        // Compares two truths: the first column lies right of the second exactly when the window
        // is Arabic.
        EXPECT_EQ(first > second, arabic) << (arabic ? "Arabic" : "English");
    }
}

// A money column (riyals as stored) reads out as every amount in text and
// paints as every price: the figures at the cell's end with the riyal sign
// at the reading end (left of them in Arabic); a value that is no amount
// shows nothing.
TEST_F(DataGridTest, AMoneyColumnReadsItsCurrencyAndPaintsTheRiyalSignAtTheReadingEnd)
{
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "ar" : "en");
        KitWindow window(arabic);
        AppGridColumn price = AppDataColumn::createNumberColumn(QStringLiteral("price"), QStringLiteral("Price"),
                                                                {.numberFormat = QStringLiteral("0.00")});
        AppDataColumn::showAsMoney(price, arabic);
        AppDataGridOptions options;
        options.columns = {AppDataColumn::createNumberColumn(QStringLiteral("_id"), QStringLiteral("#")), price};
        // The format "0.00" has no grouping, so 1234.5 reads 1234.50. The second row's text is no
        // amount and has to give an empty cell.
        options.rows = {AppGridRow{{QStringLiteral("_id"), 1}, {QStringLiteral("price"), 1234.5}},
                        AppGridRow{{QStringLiteral("_id"), 2}, {QStringLiteral("price"), QStringLiteral("n/a")}}};
        auto* grid = window.add(new AppDataGrid(std::move(options)));
        window.show();
        ASSERT_TRUE(test::waitUntil([&] { return grid->isLoaded(); }));
        // U+2066 and U+2069 are the Unicode marks that isolate a left-to-right run, so the figures
        // keep their order inside Arabic text. The currency stays outside them.
        EXPECT_EQ(cell(grid, 0, 1), QStringLiteral("\u20661234.50\u2069 ") + (arabic ? QStringLiteral("ر.س") : QStringLiteral("SAR")));
        EXPECT_EQ(cell(grid, 1, 1), QString());

        QTableView* view = grid->view();
        const QRect rect = view->visualRect(grid->model()->index(0, 1));
        // As large as the viewport, so the cell's rectangle can be used on the image without
        // shifting it.
        QImage canvas(view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::white);
        {
            QPainter painter(&canvas);
            // A painter on an image does not know the view's direction, so it is set by hand.
            painter.setLayoutDirection(view->viewport()->layoutDirection());
            QStyleOptionViewItem option;
            option.initFrom(view->viewport());
            option.widget = view;
            option.rect = rect;
            // Calls the cell's own delegate directly, so the image holds this cell and nothing of
            // its neighbours.
            view->itemDelegateForIndex(grid->model()->index(0, 1))->paint(&painter, option, grid->model()->index(0, 1));
        }
        // The ink's columns, from the cell's end inwards: the sign at the
        // reading end, then a gap (the space), then the figures.
        const auto inked = [&](int x) {
            // Stays clear of the upper and lower edge, so that a line drawn there is not taken for
            // ink.
            for (int y = rect.top() + 2; y < rect.bottom() - 2; ++y) {
                // On the white ground only clearly dark pixels count; the pale rim of smoothed
                // glyphs does not.
                if (qGray(canvas.pixel(x, y)) < 140) {
                    return true;
                }
            }
            return false;
        };
        std::vector<std::pair<int, int>> spans; // ink runs, left to right
        for (int x = rect.left() + 2; x < rect.right() - 1; ++x) {
            // Starts a new run unless the column before was inked too: ink at 5, 6, 7 and 10 gives
            // the runs 5 to 7 and 10 to 10.
            if (inked(x) && (spans.empty() || spans.back().second != x - 1)) {
                spans.emplace_back(x, x);
            } else if (inked(x)) {
                spans.back().second = x;
            }
        }
        // The sign and at least one figure; the lines below index the second run from either end.
        ASSERT_GE(spans.size(), 2u);
        // The sign is one solid shape about 0.9 of the font wide; the figures
        // are glyphs with gaps between them.
        const std::pair<int, int> sign = arabic ? spans.front() : spans.back();
        // The run beside the sign on its inner side: the second in Arabic, the last but one in
        // English.
        const std::pair<int, int> nextToIt = arabic ? spans[1] : spans[spans.size() - 2];
        EXPECT_GE(sign.second - sign.first, 6) << "no riyal sign at the reading end";
        EXPECT_GE(arabic ? nextToIt.first - sign.second : sign.first - nextToIt.second, 2) << "no space between sign and figures";
        // At the cell's end: the left of an Arabic cell, the right of an English one.
        if (arabic) {
            // The room left of the sign must be smaller than the room right of the last figure,
            // which shows that the amount is set against the cell's left edge.
            EXPECT_LT(sign.first - rect.left(), rect.right() - spans.back().second);
        } else {
            EXPECT_LT(rect.right() - sign.second, spans.front().first - rect.left());
        }
    }
}

TEST_F(DataGridTest, SortsNumbersByValueTextByTheLanguageAndBackToTheOrderReceived)
{
    KitWindow window(true);
    QList<AppGridRow> data;
    const QStringList names{QStringLiteral("يوسف"), QStringLiteral("أحمد"), QStringLiteral("بدر"),
                            QStringLiteral("ثامر"), QStringLiteral("زياد")};
    // Chosen so that text order would show: compared as text they would run 100, 25, 3, 40, 9.
    const QList<int> qty{9, 100, 25, 3, 40};
    for (int i = 0; i < names.size(); ++i) {
        data.append(AppGridRow{{QStringLiteral("_id"), i + 1},
                               {QStringLiteral("name"), names.at(i)},
                               {QStringLiteral("qty"), qty.at(i)}});
    }
    AppDataGrid* grid = makeGrid(window, data);
    // Reads one column from top to bottom in the order now shown.
    auto column = [&](int c) {
        QStringList out;
        for (int r = 0; r < grid->shownRowCount(); ++r) {
            out << cell(grid, r, c);
        }
        return out;
    };
    QHeaderView* header = grid->view()->horizontalHeader();
    // Turns a column's index into a point on its title, 10 pixels from the middle towards the side
    // where reading starts, which is the right in Arabic.
    auto clickTitle = [&](int logical) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(logical) + header->sectionSize(logical) / 2 +
                                     (header->isRightToLeft() ? 10 : -10),
                                 header->height() / 2));
    };
    // The clicks on one title go round: ascending, descending, then no sorting.
    clickTitle(2);
    EXPECT_EQ(column(2), (QStringList{"3", "9", "25", "40", "100"}));
    clickTitle(2);
    EXPECT_EQ(column(2), (QStringList{"100", "40", "25", "9", "3"}));
    clickTitle(2);
    // Checked on the names, whose list is the order the rows were given in.
    EXPECT_EQ(column(1), names) << "a third click restores the order received";
    // Arabic text in an Arabic window has to follow the alphabet and not the order of the list
    // above.
    clickTitle(1);
    EXPECT_EQ(column(1), (QStringList{QStringLiteral("أحمد"), QStringLiteral("بدر"), QStringLiteral("ثامر"),
                                      QStringLiteral("زياد"), QStringLiteral("يوسف")}));
    // The sort by name stays in force. Had the click dropped it, the first name would again be the
    // first of the unsorted list.
    clickTitle(0);
    EXPECT_EQ(column(1).first(), QStringLiteral("أحمد")) << "a column that does not allow sorting does not sort";
}

TEST_F(DataGridTest, KeysMoveTheCurrentCell)
{
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int row;
        int column;
    };
    KitWindow window(false, false, {900, 500});
    AppDataGrid* grid = makeGrid(window, rows(100));
    QTableView* view = grid->view();
    // Each case starts from row 10, column 1. Home and End stay in the row, and with Ctrl they go
    // to the first and the last cell of the whole grid.
    const QList<Case> cases = {
        {Qt::Key_Down, {}, 11, 1},     {Qt::Key_Up, {}, 9, 1},      {Qt::Key_Right, {}, 10, 2},
        {Qt::Key_Left, {}, 10, 0},     {Qt::Key_Home, {}, 10, 0},   {Qt::Key_End, {}, 10, 2},
        {Qt::Key_Home, Qt::ControlModifier, 0, 0}, {Qt::Key_End, Qt::ControlModifier, 99, 2},
    };
    for (const Case& c : cases) {
        // Set again for each key, so no case depends on where the one before it ended.
        grid->setCurrentCell(10, QStringLiteral("name"));
        QTest::keyClick(view, c.key, c.modifiers);
        const QModelIndex current = view->currentIndex();
        EXPECT_EQ(current.row(), c.row) << c.key;
        EXPECT_EQ(current.column(), c.column) << c.key;
    }
    grid->setCurrentCell(10, QStringLiteral("name"));
    QTest::keyClick(view, Qt::Key_PageDown);
    // The length of a page depends on the view's height, so only a move of more than one row is
    // asked for.
    EXPECT_GT(view->currentIndex().row(), 11);
    const int afterPageDown = view->currentIndex().row();
    QTest::keyClick(view, Qt::Key_PageUp);
    EXPECT_LT(view->currentIndex().row(), afterPageDown);
}

TEST_F(DataGridTest, ClickOrEnterSelectsInTheSelectModes)
{
    struct Case {
        GridMode mode;
        bool click;
        bool doubleClick;
        bool enter;
    };
    // The two modes that select differ in the gesture: `select` wants a double click and
    // `selectWithOneTap` a single one. Enter works in both.
    const QList<Case> cases = {
        {GridMode::normal, false, false, false},
        {GridMode::readOnly, false, false, false},
        {GridMode::select, false, true, true},
        {GridMode::selectWithOneTap, true, false, true},
    };
    for (const Case& c : cases) {
        KitWindow window;
        QList<AppGridSelectedEvent> selected;
        AppDataGridOptions options;
        options.gridMode = c.mode;
        options.onSelected = [&](const AppGridSelectedEvent& e) { selected.append(e); };
        AppDataGrid* grid = makeGrid(window, rows(5), options);
        QTableView* view = grid->view();
        const QRect r = view->visualRect(grid->model()->index(3, 1));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
        // Only whether a selection came is compared. The list is emptied before each further
        // gesture, so each is judged by itself.
        EXPECT_EQ(!selected.isEmpty(), c.click) << int(c.mode);
        selected.clear();
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, r.center());
        EXPECT_EQ(!selected.isEmpty(), c.doubleClick) << int(c.mode);
        selected.clear();
        grid->setCurrentCell(2, QStringLiteral("qty"));
        QTest::keyClick(view, Qt::Key_Space);
        EXPECT_TRUE(selected.isEmpty()) << "Space is not the grid's key";
        QTest::keyClick(view, Qt::Key_Return);
        // Exactly one event, and a stop if there is none, because first() below needs an element.
        ASSERT_EQ(selected.size(), c.enter ? 1 : 0) << int(c.mode);
        if (c.enter) {
            EXPECT_EQ(selected.first().rowIndex, 2);
            // Ids start at 1, so row 2 holds id 3.
            EXPECT_EQ(selected.first().row.value(QStringLiteral("_id")).toInt(), 3);
            EXPECT_EQ(selected.first().field, QStringLiteral("qty"));
        }
    }
}

TEST_F(DataGridTest, FocusLeavingTheGridClearsItsCurrentCell)
{
    KitWindow window;
    auto* other = window.add(new QLineEdit);
    AppDataGrid* grid = makeGrid(window, rows(5));
    window.window->activateWindow();
    grid->view()->setFocus(Qt::TabFocusReason);
    // Set after the grid has the focus, so that there is a current cell for the focus to take
    // along when it leaves.
    grid->setCurrentCell(3, QStringLiteral("name"));
    // Without a current cell at this point the last check would pass for nothing.
    ASSERT_TRUE(grid->currentCell());
    other->setFocus(Qt::MouseFocusReason);
    test::drainEvents();
    EXPECT_FALSE(grid->currentCell());
}

// Deleting a grid that holds the focus moves the focus while its children
// go: the grid must not hear of it half destroyed.
TEST_F(DataGridTest, AGridDeletedWhileItHoldsTheFocusGoesQuietly)
{
    KitWindow window;
    auto* other = window.add(new QLineEdit);
    AppDataGrid* grid = makeGrid(window, rows(5));
    window.window->activateWindow();
    grid->view()->setFocus(Qt::TabFocusReason);
    grid->setCurrentCell(2, QStringLiteral("name"));
    // The deletion only tests what it is meant to while the focus really is in the grid.
    ASSERT_TRUE(grid->view()->hasFocus());
    delete grid;
    // Whatever is still queued after the deletion runs here, and once more after the focus has
    // moved on.
    test::drainEvents();
    other->setFocus(Qt::MouseFocusReason);
    test::drainEvents();
    EXPECT_TRUE(other->hasFocus());
}

TEST_F(DataGridTest, FocusedRowIsHeldToTheLastRowAndAnEmptyGridIgnoresIt)
{
    // With six rows an index of 40 is held to 5, in the first column; with none there is no row to
    // hold it to.
    for (const int count : {0, 6}) {
        KitWindow window;
        AppDataGridOptions options;
        options.focusedRowIndex = 40;
        AppDataGrid* grid = makeGrid(window, rows(count), options);
        test::drainEvents();
        if (count == 0) {
            EXPECT_FALSE(grid->currentCell());
        } else {
            EXPECT_EQ(grid->currentCell(), std::make_pair(5, QStringLiteral("_id")));
        }
    }
}

TEST_F(DataGridTest, CellsArePlainTextAndRowsAreFortyFourHighByDefault)
{
    KitWindow window;
    QList<AppGridRow> data = rows(2);
    // The tags and the ampersand must come back unchanged, in the cell's text and in the text
    // given to screen readers.
    data[0].set(QStringLiteral("name"), QStringLiteral("<b>bold</b> & <i>co</i>"));
    AppDataGrid* grid = makeGrid(window, data);
    EXPECT_EQ(cell(grid, 0, 1), QStringLiteral("<b>bold</b> & <i>co</i>"));
    EXPECT_EQ(grid->model()->index(0, 1).data(Qt::AccessibleTextRole).toString(),
              QStringLiteral("<b>bold</b> & <i>co</i>"));
    EXPECT_EQ(grid->view()->rowHeight(0), 44);
    EXPECT_EQ(grid->view()->horizontalHeader()->height(), 40);
    EXPECT_EQ(grid->model()->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Quantity"));
    // Id 2 times 3.
    EXPECT_EQ(cell(grid, 1, 2), QStringLiteral("6"));
    // The pattern groups by thousands and fills up to two decimals; without a pattern a whole
    // number is still grouped.
    EXPECT_EQ(formatGridNumber(1234567.5, QStringLiteral("#,##0.00")), QStringLiteral("1,234,567.50"));
    EXPECT_EQ(formatGridNumber(1234567, {}), QStringLiteral("1,234,567"));
}

TEST_F(DataGridTest, ColumnsFillTheWidthAndAResizeTakesFromTheNeighbour)
{
    KitWindow window(false, false, {1000, 500});
    QList<AppGridColumn> cols = columns();
    // The grid is built here and not by makeGrid(), which would replace these columns with its
    // own.
    for (AppGridColumn& c : cols) {
        c.enableDropToResize = true;
    }
    AppDataGridOptions options;
    options.columns = cols;
    options.rows = rows(5);
    auto* grid = window.add(new AppDataGrid(options));
    window.show();
    ASSERT_TRUE(test::waitUntil([&] { return grid->isLoaded(); }));
    QTableView* view = grid->view();
    auto total = [&] {
        int sum = 0;
        for (int i = 0; i < 3; ++i) {
            sum += view->columnWidth(i);
        }
        return sum;
    };
    // The widths must add up to the viewport exactly, so no pixel may be lost to rounding.
    EXPECT_EQ(total(), view->viewport()->width());
    const int name = view->columnWidth(1);
    const int qty = view->columnWidth(2);
    // The 40 pixels come out of the next column, so the sum stays the same.
    view->horizontalHeader()->resizeSection(1, name + 40);
    EXPECT_EQ(view->columnWidth(1), name + 40);
    EXPECT_EQ(view->columnWidth(2), qty - 40);
    EXPECT_EQ(total(), view->viewport()->width());
    // The neighbour never goes below its minimum.
    view->horizontalHeader()->resizeSection(1, name + 2000);
    // Of the 2000 pixels asked for, the column gets only what its neighbour can give before it
    // reaches 100.
    EXPECT_EQ(view->columnWidth(2), 100);
    EXPECT_EQ(total(), view->viewport()->width());
    // A hidden column gives its room to the others.
    grid->hideColumn(QStringLiteral("_id"), true);
    EXPECT_TRUE(view->isColumnHidden(0));
    // With the id column hidden, the other two alone have to fill the width.
    EXPECT_EQ(view->columnWidth(1) + view->columnWidth(2), view->viewport()->width());
}

TEST_F(DataGridTest, AFrozenColumnStaysAtItsEdge)
{
    KitWindow window(false, false, {500, 400});
    AppDataGrid* grid = makeGrid(window, rows(5));
    grid->freezeColumn(QStringLiteral("qty"), GridFreeze::start);
    EXPECT_TRUE(grid->view()->isColumnHidden(2)) << "the body no longer scrolls it";
    // The frozen column leads the list of visible columns although it is the last one by index.
    EXPECT_EQ(grid->visibleColumns().first().field, QStringLiteral("qty"));
    grid->freezeColumn(QStringLiteral("qty"), GridFreeze::none);
    EXPECT_FALSE(grid->view()->isColumnHidden(2));
    // Its place among the columns is kept while it is frozen, so it returns to the end.
    EXPECT_EQ(grid->visibleColumns().last().field, QStringLiteral("qty"));
}

TEST_F(DataGridTest, AColumnsMenuOpensInTheWindowUnderItsTitleAndSetColumnsShowsAndHides)
{
    for (bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "ar" : "en");
        KitWindow window(arabic, false, {900, 500});
        AppDataGridOptions options;
        // The lambda is called at once: it fills in the options and returns a copy for the grid.
        auto* grid = window.add(new AppDataGrid([&] {
            options.columns = columns();
            for (AppGridColumn& c : options.columns) {
                c.enableContextMenu = true;
                c.enableHideColumnMenuItem = true;
            }
            options.columns[1].enableSetColumnsMenuItem = true;
            options.rows = rows(3);
            return options;
        }()));
        window.show();
        ASSERT_TRUE(test::waitUntil([&] { return grid->isLoaded(); }));
        // Taken from the grid, so the comparisons hold in both languages.
        const AppDataGridTexts texts = AppDataTableConfig::texts(grid);
        EXPECT_FALSE(labels(grid->openColumnMenu(QStringLiteral("qty"))).contains(texts.setColumns))
            << "only where the column asks for it";
        AnchoredMenu* menu = grid->openColumnMenu(QStringLiteral("name"));
        ASSERT_NE(menu, nullptr);
        EXPECT_FALSE(menu->isWindow()) << "inside the window, not a popup of its own";
        EXPECT_EQ(menu->window(), window.window.get());
        EXPECT_TRUE(window.window->rect().contains(menu->geometry()));
        // Under the column's title, at its start edge.
        QHeaderView* header = grid->view()->horizontalHeader();
        // The section's position is relative to the header's viewport and scrolls with it, so it
        // is mapped into the window, where the menu's geometry is measured.
        const QRect title(header->viewport()->mapTo(window.window.get(),
                                                   QPoint(header->sectionViewportPosition(1), 0)),
                          QSize(header->sectionSize(1), header->height()));
        EXPECT_GE(menu->geometry().top(), title.bottom());
        // The start edge is the right one in Arabic and the left one otherwise.
        EXPECT_EQ(arabic ? menu->geometry().right() : menu->geometry().left(), arabic ? title.right() : title.left());
        const QStringList shown = labels(menu);
        // The whole list in order; filter items are missing because these columns do not ask for
        // them.
        EXPECT_EQ(shown, (QStringList{texts.freezeToStart, texts.freezeToEnd, texts.autoFit, texts.hideColumn,
                                      texts.setColumns}));
        auto tap = [&](AnchoredMenu* m, const QString& label) {
            for (QWidget* row : m->rows()) {
                if (row->accessibleName() == label) {
                    static_cast<KitTapTarget*>(row)->activate();
                }
            }
            test::drainEvents();
        };
        tap(menu, texts.setColumns);
        // The columns menu replaces the first one, so the wait goes on until another menu is open.
        ASSERT_TRUE(test::waitUntil([&] { return grid->openMenu() && grid->openMenu() != menu; }));
        AnchoredMenu* setColumns = grid->openMenu();
        EXPECT_EQ(labels(setColumns), (QStringList{texts.columnTitle, QStringLiteral("#"), QStringLiteral("Name"),
                                                   QStringLiteral("Quantity")}));
        tap(setColumns, QStringLiteral("Quantity"));
        // A hidden column stays in the model's list, so index 2 is still the quantity.
        EXPECT_TRUE(grid->model()->columns().at(2).hidden);
        tap(grid->openSetColumnsMenu(QStringLiteral("name")), QStringLiteral("Quantity"));
        EXPECT_FALSE(grid->model()->columns().at(2).hidden) << "and back";
    }
}

TEST_F(DataGridTest, ColumnFiltersNarrowTheRowsAfterTypingPausesAndResetBringsThemBack)
{
    KitWindow window(false, false, {900, 500});
    AppDataGridOptions options;
    auto* grid = window.add(new AppDataGrid([&] {
        options.columns = columns();
        for (AppGridColumn& c : options.columns) {
            c.enableContextMenu = true;
            c.enableFilterMenuItem = true;
        }
        options.rows = rows(12);
        return options;
    }()));
    window.show();
    ASSERT_TRUE(test::waitUntil([&] { return grid->isLoaded(); }));
    const AppDataGridTexts texts = AppDataTableConfig::texts(grid);
    ASSERT_TRUE(labels(grid->openColumnMenu(QStringLiteral("name"))).contains(texts.setFilter));
    // No filter is set, so there is nothing to offer a reset for.
    EXPECT_FALSE(labels(grid->openColumnMenu(QStringLiteral("name"))).contains(texts.resetFilter))
        << "nothing to reset yet";
    grid->setColumnFilterRowShown(true);
    // 40 for the titles and 36 for the filter row.
    EXPECT_EQ(grid->view()->horizontalHeader()->height(), 40 + 36) << "the filter row under the titles";

    // Default types: contains for text, at least for numbers.
    EXPECT_EQ(AppDataGrid::defaultFilterType(grid->model()->columns().at(1)), GridFilterType::contains);
    EXPECT_EQ(AppDataGrid::defaultFilterType(grid->model()->columns().at(2)), GridFilterType::greaterThanOrEqual);
    grid->typeColumnFilter(QStringLiteral("name"), QStringLiteral("item 1"));
    clock.advance(std::chrono::milliseconds(200));
    EXPECT_EQ(grid->shownRowCount(), 12) << "not before typing has paused for 250 ms";
    // Typed 200 ms after the first text, so the wait of 250 ms now ends at 450 ms and not at 250.
    grid->typeColumnFilter(QStringLiteral("name"), QStringLiteral("ITEM 1"));
    clock.advance(std::chrono::milliseconds(200));
    EXPECT_EQ(grid->shownRowCount(), 12) << "each keystroke starts the wait again";
    // Brings the time to 460 ms, 260 after the last text, so the filter is applied.
    clock.advance(std::chrono::milliseconds(60));
    EXPECT_EQ(grid->shownRowCount(), 4) << "Item 1, 10, 11 and 12, case aside";
    // Row 1 is Item 2. A row that is filtered out is hidden in the view, and the others keep their
    // row numbers.
    EXPECT_TRUE(grid->view()->isRowHidden(1));

    // Both filters hold: quantities of at least 33 among those.
    grid->setColumnFilter({QStringLiteral("qty"), GridFilterType::greaterThanOrEqual, QStringLiteral("33")});
    QStringList names;
    for (const AppGridRow& row : grid->shownRows()) {
        names << row.value(QStringLiteral("name")).toString();
    }
    // Item 10 has 30 and drops out; Item 11 has 33 and Item 12 has 36.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Item 11"), QStringLiteral("Item 12")}));
    // New rows meet the filters in force: Item 13 (39) joins them.
    grid->setRows(rows(13));
    clock.advance(std::chrono::milliseconds(20));
    test::drainEvents();
    EXPECT_EQ(grid->shownRowCount(), 3);

    // The popup: in the window, the column's types with the one in force ticked.
    AnchoredMenu* popup = grid->openFilterPopup(QStringLiteral("qty"));
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->isWindow());
    EXPECT_TRUE(labels(popup).contains(texts.greaterThanOrEqual));
    EXPECT_FALSE(labels(popup).contains(texts.startsWith)) << "no text comparisons for a number column";
    popup->dismiss();

    ASSERT_TRUE(labels(grid->openColumnMenu(QStringLiteral("name"))).contains(texts.resetFilter));
    grid->resetColumnFilters();
    // All thirteen of the rows set last, not the twelve the grid began with.
    EXPECT_EQ(grid->shownRowCount(), 13);
    EXPECT_FALSE(grid->isColumnFilterRowShown());
    // The reset closes the filter row as well, so only the titles' height is left.
    EXPECT_EQ(grid->view()->horizontalHeader()->height(), 40);
}

TEST_F(DataGridTest, TheFilterPopupsColumnChoiceMovesTheFilterWithItsValue)
{
    for (bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "ar" : "en");
        KitWindow window(arabic, false, {900, 500});
        AppDataGrid* grid = makeGrid(window, rows(12));
        const AppDataGridTexts texts = AppDataTableConfig::texts(grid);
        auto tap = [&](const QString& label) { tapAndWaitForTheNextMenu(grid, label); };
        grid->setColumnFilter({QStringLiteral("name"), GridFilterType::endsWith, QStringLiteral("1")});
        // The starting point for the moves below, each of which is checked by its filter list and
        // by the rows left.
        ASSERT_EQ(grid->shownRowCount(), 2) << "Item 1 and Item 11";
        ASSERT_NE(grid->openFilterPopup(QStringLiteral("name")), nullptr);
        // The first five labels are the heading, the choice of all columns and the three columns
        // by title.
        EXPECT_EQ(labels(grid->openMenu()).mid(0, 5), (QStringList{texts.filterColumn, texts.filterAllColumns,
                                                                   QStringLiteral("#"), QStringLiteral("Name"),
                                                                   QStringLiteral("Quantity")}));
        EXPECT_TRUE(labels(grid->openMenu()).contains(texts.filterType));

        // To every column: the text comparison goes along; Item 7's
        // quantity, 21, ends in 1 as well.
        tap(texts.filterAllColumns);
        // The list has a single entry, so the filter was moved and not copied.
        EXPECT_EQ(grid->columnFilters(),
                  (QList<GridColumnFilter>{{QString(), GridFilterType::endsWith, QStringLiteral("1")}}));
        EXPECT_EQ(grid->shownRowCount(), 3);
        EXPECT_TRUE(labels(grid->openMenu()).contains(texts.startsWith));
        EXPECT_FALSE(labels(grid->openMenu()).contains(texts.greaterThan)) << "every cell compares by its text";

        // To a number column: no text comparison there, so its default.
        tap(QStringLiteral("Quantity"));
        EXPECT_EQ(grid->columnFilters(), (QList<GridColumnFilter>{{QStringLiteral("qty"),
                                                                   GridFilterType::greaterThanOrEqual,
                                                                   QStringLiteral("1")}}));
        // The smallest quantity is 3, so "at least 1" keeps all twelve rows.
        EXPECT_EQ(grid->shownRowCount(), 12);
        EXPECT_TRUE(labels(grid->openMenu()).contains(texts.lessThan));

        // A value still waiting out the typing pause moves too, and is not
        // applied later to the column it left.
        grid->typeColumnFilter(QStringLiteral("qty"), QStringLiteral("30"));
        tap(QStringLiteral("Name"));
        // More than the 250 ms pause, so a wait that was still running for the quantity would have
        // ended by now.
        clock.advance(std::chrono::milliseconds(300));
        EXPECT_EQ(grid->columnFilters(), (QList<GridColumnFilter>{{QStringLiteral("name"), GridFilterType::contains,
                                                                   QStringLiteral("30")}}));
        // Ids go up to 12, so no name contains "30".
        EXPECT_EQ(grid->shownRowCount(), 0);
    }
}

TEST_F(DataGridTest, AnAllColumnsFilterStaysInTheCellItWasMovedFromAndOpensFromThere)
{
    for (bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "ar" : "en");
        KitWindow window(arabic, false, {900, 500});
        AppDataGrid* grid = makeGrid(window, rows(12));
        grid->setColumnFilterRowShown(true);
        const AppDataGridTexts texts = AppDataTableConfig::texts(grid);
        auto tap = [&](const QString& label) { tapAndWaitForTheNextMenu(grid, label); };
        grid->setColumnFilter({QStringLiteral("name"), GridFilterType::endsWith, QStringLiteral("1")});
        ASSERT_NE(grid->openFilterPopup(QStringLiteral("name")), nullptr);
        tap(texts.filterAllColumns);
        // The popup is closed so that the next one is opened afresh from the cell.
        grid->openMenu()->dismiss();
        ASSERT_EQ(grid->columnFilters(),
                  (QList<GridColumnFilter>{{QString(), GridFilterType::endsWith, QStringLiteral("1")}}));
        // The cell it left shows it; the others their own comparison.
        EXPECT_EQ(grid->filterCellTarget(QStringLiteral("name")), QString());
        // The cell names the wider scope before the value, so it cannot be read as a filter on the
        // names alone.
        EXPECT_EQ(grid->filterCellText(QStringLiteral("name")), texts.filterAllColumns + QStringLiteral(": 1"));
        EXPECT_EQ(grid->filterCellTarget(QStringLiteral("qty")), QStringLiteral("qty"));
        // A cell without a value shows the comparison that would apply, here the default for
        // numbers.
        EXPECT_EQ(grid->filterCellText(QStringLiteral("qty")), texts.greaterThanOrEqual);
        // Opened from that cell, the popup works on the all-columns filter:
        // choosing the name column brings it back there.
        ASSERT_NE(grid->openFilterPopup(QStringLiteral("name")), nullptr);
        tap(QStringLiteral("Name"));
        EXPECT_EQ(grid->columnFilters(), (QList<GridColumnFilter>{{QStringLiteral("name"), GridFilterType::endsWith,
                                                                   QStringLiteral("1")}}));
        // Back on its own column, the cell shows the value alone.
        EXPECT_EQ(grid->filterCellText(QStringLiteral("name")), QStringLiteral("1"));
        grid->openMenu()->dismiss();
        // Set without a cell to come from, it shows in the first column's.
        grid->setColumnFilter({QString(), GridFilterType::contains, QStringLiteral("7")});
        EXPECT_EQ(grid->filterCellText(grid->allColumns().first().field), texts.filterAllColumns + QStringLiteral(": 7"));
    }
}

TEST_F(DataGridTest, TheGridSpeaksArabicInAnArabicWindow)
{
    KitWindow window(true);
    AppDataGrid* grid = makeGrid(window, rows(2));
    EXPECT_EQ(grid->view()->accessibleName(), QStringLiteral("جدول"));
    // Passing the grid gives the texts in its window's language.
    EXPECT_EQ(AppDataTableConfig::texts(grid).hideColumn, QStringLiteral("إخفاء العمود"));
    // This form takes a flag and no widget; with true the texts are English, whatever the window's
    // language.
    EXPECT_EQ(AppDataTableConfig::texts(true).autoFit, QStringLiteral("Auto fit"));
}

} // namespace
} // namespace zarvo
