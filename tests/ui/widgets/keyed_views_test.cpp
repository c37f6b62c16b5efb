// Keyed rows in real, shown views: an order inserted, moved or removed
// anywhere leaves the selected row selected and current, the widget put on a
// row alive on that row, and the scroll offset where it was. A view that
// starts over would drop all three.

#include "ui/widgets/app_paged_list.h"
#include "ui/widgets/table/app_data_grid.h"
#include "kit_fixture.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTableView>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using test::KitTest;
using test::KitWindow;

// "k0".."k<n-1>", then each change of the table applied in turn.
QStringList startKeys(int n)
{
    // Row i starts out holding key "k<i>", so k40 begins at row 40.
    QStringList keys;
    for (int i = 0; i < n; ++i) {
        keys.append(QStringLiteral("k%1").arg(i));
    }
    return keys;
}

// The selected row is k40, shown about a third of the way down after the
// scroll; each change is made around it.
const QString kSelected = QStringLiteral("k40");

// `apply` edits the key list in place, and `name` goes into the failure messages to tell which
// change broke the view.
struct Change {
    const char* name;
    std::function<void(QStringList&)> apply;
};

const std::vector<Change>& changes()
{
    // The changes build on one another, so their order matters. The selected k40 goes from row 40
    // to 41, 42, 70, stays at 70 for the fourth change, then drops to 69. By then 121 rows are
    // left, and cutting thirty leaves 91, so k40 survives the last change.
    static const std::vector<Change> all = {
        {"insert above the selected row", [](QStringList& k) { k.insert(5, QStringLiteral("new-a")); }},
        {"insert at the top", [](QStringList& k) { k.prepend(QStringLiteral("new-b")); }},
        {"the selected row moves down", [](QStringList& k) { k.move(int(k.indexOf(kSelected)), 70); }},
        {"another row moves past it", [](QStringList& k) { k.move(10, 60); }},
        {"a row above it is removed", [](QStringList& k) { k.removeAt(3); }},
        {"the last thirty rows are removed", [](QStringList& k) { k.erase(k.end() - 30, k.end()); }},
    };
    return all;
}

// What a view must still show after every change.
struct Kept {
    // A QPointer turns null when its widget is deleted, so a lost widget shows up as a failed
    // check and not as a dangling pointer.
    QPointer<QWidget> rowWidget;
    int scroll = 0;
};

// `selectedNow` is where the selected key sits after the change, looked up afresh by the caller.
// An ASSERT in here leaves this function only; the calling test goes on to its next change.
void expectKept(QAbstractItemView* view, const Kept& kept, const QModelIndex& selectedNow, const char* change)
{
    // An invalid index means the key is no longer shown, and the row comparisons below would say
    // nothing.
    ASSERT_TRUE(selectedNow.isValid()) << change;
    const QModelIndexList selected = view->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1) << change << ": the selection is gone";
    EXPECT_EQ(selected.first().row(), selectedNow.row()) << change << ": another row is selected";
    EXPECT_EQ(view->currentIndex().row(), selectedNow.row()) << change << ": the current row moved off";
    ASSERT_FALSE(kept.rowWidget.isNull()) << change << ": the row's widget was deleted";
    // The same widget object has to be found at the new index; an equal badge created anew would
    // not pass.
    EXPECT_EQ(view->indexWidget(selectedNow), kept.rowWidget.data()) << change << ": the widget left its row";
    EXPECT_EQ(view->verticalScrollBar()->value(), kept.scroll) << change << ": the list jumped";
}

class KeyedViews : public KitTest {};

TEST_F(KeyedViews, APagedListKeepsItsSelectedRowItsWidgetAndItsScroll)
{
    KitWindow window(false, false, {500, 600});
    AppPagedListOptions options;
    options.row.paint = [](QPainter* p, const QStyleOptionViewItem& o, const std::any& row, int) {
        p->drawText(o.rect, Qt::AlignVCenter, std::any_cast<QString>(row));
    };
    // A fixed height keeps the scroll arithmetic below exact.
    options.row.height = [](const std::any&, int, int) { return 40; };
    options.keyOf = [](const std::any& row) { return std::any_cast<QString>(row); };
    auto* list = window.add(new AppPagedList(std::move(options)));
    QStringList keys = startKeys(120);
    // Hands over the whole key list as a newly loaded state, with nothing said about what changed,
    // so the list has to work that out from the keys. Draining the events lets the view settle
    // before it is checked.
    auto show = [&] {
        list->setState(PagedAsync<QString>::loaded(std::vector<QString>(keys.begin(), keys.end()),
                                                   PageMeta::url(std::nullopt)));
        test::drainEvents();
    };
    show();
    window.show();
    AppPagedListView* view = list->listView();
    AppPagedListModel* model = view->pagedModel();
    const QModelIndex start = model->index(model->rowOfKey(kSelected));
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    // The current row and the selection are separate things in Qt, and both are checked later, so
    // both are set.
    view->setCurrentIndex(start);
    view->selectionModel()->select(start, QItemSelectionModel::ClearAndSelect);
    // The view owns the label from here on and deletes it if the row goes away.
    view->setIndexWidget(start, new QLabel(QStringLiteral("badge")));
    // 28 rows of 40 px is an offset of 1120, with k40 twelve rows further down.
    view->verticalScrollBar()->setValue(40 * 28);
    test::drainEvents();
    // The offset is read back rather than assumed, since a scroll bar clamps what it is given to
    // its range.
    Kept kept{view->indexWidget(start), view->verticalScrollBar()->value()};
    // At offset 0 a list that jumped back to its top would still pass, so the test insists on a
    // real scroll.
    ASSERT_GT(kept.scroll, 0);
    for (const Change& change : changes()) {
        change.apply(keys);
        show();
        ASSERT_EQ(model->rows(), keys.size()) << change.name;
        expectKept(view, kept, model->index(model->rowOfKey(kSelected)), change.name);
    }
    // Counted by the model itself, and so a check that the rows were kept by following them and
    // not by restoring the view after a reset.
    EXPECT_EQ(model->resets(), 0);
}

QList<AppGridRow> gridRows(const QStringList& keys)
{
    QList<AppGridRow> rows;
    for (const QString& key : keys) {
        rows.append(AppGridRow{{QStringLiteral("_id"), key}, {QStringLiteral("name"), key.toUpper()}});
    }
    return rows;
}

TEST_F(KeyedViews, ADataGridKeepsItsSelectedRowItsWidgetAndItsScroll)
{
    KitWindow window(false, false, {700, 500});
    QStringList keys = startKeys(120);
    AppDataGridOptions options;
    options.columns = {AppDataColumn::createTextColumn(QStringLiteral("_id"), QStringLiteral("#")),
                       AppDataColumn::createTextColumn(QStringLiteral("name"), QStringLiteral("Name"))};
    options.rows = gridRows(keys);
    auto* grid = window.add(new AppDataGrid(std::move(options)));
    window.show();
    // The grid is not ready right after show(), so its view and rows are used only once it reports
    // itself loaded.
    ASSERT_TRUE(test::waitUntil([&] { return grid->isLoaded(); }));
    QTableView* view = grid->view();
    // Looks the selected key up anew on each call, as its row shifts with the changes. The index
    // is in column 1, "name", where the badge sits; if the key is gone it is invalid, which
    // expectKept() reports.
    const auto shownIndex = [&] {
        for (int r = 0; r < grid->shownRowCount(); ++r) {
            if (grid->model()->shownRow(r).value(QStringLiteral("_id")).toString() == kSelected) {
                return grid->model()->index(r, 1);
            }
        }
        return QModelIndex();
    };
    const QModelIndex start = shownIndex();
    grid->setCurrentCell(start.row(), QStringLiteral("name"));
    view->selectionModel()->select(start, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    view->setIndexWidget(start, new QLabel(QStringLiteral("badge")));
    // Added to the present offset, because making a cell current may already have scrolled the
    // grid.
    grid->setVerticalOffset(grid->verticalOffset() + 500);
    test::drainEvents();
    Kept kept{view->indexWidget(start), grid->verticalOffset()};
    ASSERT_GT(kept.scroll, 0);
    for (const Change& change : changes()) {
        change.apply(keys);
        grid->setRows(gridRows(keys));
        test::drainEvents();
        ASSERT_EQ(grid->shownRowCount(), keys.size()) << change.name;
        expectKept(view, kept, shownIndex(), change.name);
        // The current cell must follow its row and keep its column: after the first insertion it
        // goes from row 40 to row 41, still in "name".
        EXPECT_EQ(grid->currentCell(), std::make_pair(shownIndex().row(), QStringLiteral("name"))) << change.name;
    }
}

} // namespace
} // namespace zarvo
