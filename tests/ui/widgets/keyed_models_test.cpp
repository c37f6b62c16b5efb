// Keyed list and grid models: rows that come, go or move anywhere are
// reported as inserted, removed or moved, never as a reset, and a selected
// row stays selected by its key through a thousand random changes.

#include "ui/widgets/app_paged_list.h"
#include "ui/widgets/keyed_rows.h"
#include "ui/widgets/table/app_data_grid_model.h"

#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <random>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

// Skipping empty parts matters for "": it gives an empty list, where a plain split would give a
// list holding one empty key.
QStringList keys(const char* spaced) { return QString::fromLatin1(spaced).split(u' ', Qt::SkipEmptyParts); }

// Each case is checked by replay: the steps worked out from the two key lists are applied to a
// copy of the old rows, which must then equal the new ones. The cases cover an empty list on
// either side, no change, a full reversal, and inserts, moves and removals mixed.
TEST(KeyedSteps, TakeTheOldKeysToTheNewOnesStepByStep)
{
    struct Case {
        const char* before;
        const char* after;
    };
    const Case cases[] = {
        {"", "a b c"},       {"a b c", ""},        {"a b c", "a b c"},   {"a b c", "a b c d e"},
        {"a b c", "x a b c"}, {"a b c d", "a d"},   {"a b c d", "d c b a"}, {"a b c d", "b x d y a"},
        {"a b c", "c a b"},   {"a b c d e", "e b"}, {"a", "b"},
    };
    for (const Case& c : cases) {
        const QStringList before = keys(c.before);
        const QStringList after = keys(c.after);
        const auto steps = keyedSteps(before, after);
        ASSERT_TRUE(steps) << c.before << " → " << c.after;
        std::vector<QString> rows(before.begin(), before.end());
        const std::vector<QString> next(after.begin(), after.end());
        // The callback sees every step as it is applied. Steps are never empty, and a move always
        // goes towards the front: "a b c" to "c a b" can be done by taking row 2 to row 0.
        applyKeyedSteps(*steps, rows, next, [](const KeyedStep& step, bool) {
            EXPECT_GE(step.count, 1);
            if (step.kind == KeyedStep::move) {
                EXPECT_LT(step.at, step.from);
            }
        });
        EXPECT_EQ(QStringList(rows.begin(), rows.end()), after) << c.before << " → " << c.after;
    }
    // Appending and prepending are one insertion each; a pure removal one removal.
    EXPECT_EQ(keyedSteps(keys("a b"), keys("a b c d"))->size(), 1u);
    EXPECT_EQ(keyedSteps(keys("c d"), keys("a b c d"))->size(), 1u);
    // "b c" are neighbours, so they leave in a single step that covers both rows.
    EXPECT_EQ(keyedSteps(keys("a b c d"), keys("a d"))->size(), 1u);
    // Keys that repeat cannot be followed.
    EXPECT_FALSE(keyedSteps(keys("a a"), keys("a")));
    // A repeat among the new keys is refused just like one among the old.
    EXPECT_FALSE(keyedSteps(keys("a"), keys("b b")));
}

// A list of keys changed at random: inserts, moves and removals anywhere,
// one at a time. `pinned` is never removed.
//
// Sixty rows are enough: the changes land at either end and in the middle
// all the same, and the model tester walks every row at every change, so
// each row more costs a thousand walks.
constexpr int kRandomRows = 60;
const QString kPinned = QStringLiteral("k30");
// Keys come from a counter that only goes up, so they stay unique and a removed key never returns.
// Keyed models need that, as repeated keys cannot be followed.
class RandomEdits {
public:
    // The pinned key has to be among the first `rows` keys, k0 to k59 for sixty rows, or there is
    // nothing to select.
    RandomEdits(int rows, QString pinned) : m_pinned(std::move(pinned))
    {
        for (int i = 0; i < rows; ++i) {
            m_keys.append(QStringLiteral("k%1").arg(m_next++));
        }
    }
    const QStringList& keys() const { return m_keys; }
    // Makes one edit, picked evenly from insert, move and remove. A step may also leave the list
    // as it was, when a move draws the same row twice or a removal draws the pinned row.
    void step()
    {
        std::uniform_int_distribution<int> kind(0, 2);
        const int size = int(m_keys.size());
        // The distribution requires its lower bound not to exceed the upper one, so an empty list
        // uses 0 to 0 in place of 0 to -1.
        std::uniform_int_distribution<int> at(0, std::max(0, size - 1));
        switch (kind(m_random)) {
        case 0:
            // The upper bound is `size` and not `size - 1`, so that a new key can also land after
            // the last row.
            m_keys.insert(std::uniform_int_distribution<int>(0, size)(m_random), QStringLiteral("k%1").arg(m_next++));
            break;
        case 1:
            if (size > 1) {
                m_keys.move(at(m_random), at(m_random));
            }
            break;
        default: {
            const int i = at(m_random);
            // The size is tested first, so at(i) is not reached on an empty list, and the last
            // remaining row is never removed.
            if (size > 1 && m_keys.at(i) != m_pinned) {
                m_keys.removeAt(i);
            }
        }
        }
    }

private:
    QStringList m_keys;
    QString m_pinned;
    int m_next = 0;
    // A fixed seed, so that a failure "after change i" can be met again by running the test once
    // more.
    std::mt19937 m_random{20261218};
};

TEST(KeyedPagedListModel, AThousandRandomChangesAreInsertsMovesAndRemovalsWithTheSelectionKept)
{
    AppPagedListModel model;
    // Checks the model's signals and indexes against each other at every change and aborts on the
    // first mismatch.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setKeyOf([](const std::any& row) { return std::any_cast<QString>(row); });
    RandomEdits edits(kRandomRows, kPinned);
    auto rowsOf = [](const QStringList& keys) {
        std::vector<std::any> rows;
        for (const QString& key : keys) {
            rows.emplace_back(key);
        }
        return rows;
    };
    model.setRows(rowsOf(edits.keys()), false);
    // The footer takes a row of its own after the data: rowCount() includes it, while rows()
    // counts the data rows only.
    model.setFooter(PagedFooter::spinner);
    QItemSelectionModel selection(&model);
    // The selection is made once and never renewed. From here Qt carries it along by the model's
    // row signals; a reset would clear it.
    selection.select(model.index(model.rowOfKey(kPinned)), QItemSelectionModel::ClearAndSelect);
    // Attached after the first fill, so that only the random changes are counted.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
    for (int i = 0; i < 1000; ++i) {
        edits.step();
        model.setRows(rowsOf(edits.keys()), false);
        ASSERT_EQ(model.rows(), edits.keys().size());
        for (int r = 0; r < model.rows(); ++r) {
            ASSERT_EQ(std::any_cast<QString>(model.row(r)), edits.keys().at(r)) << "after change " << i;
        }
        const QModelIndexList selected = selection.selectedIndexes();
        ASSERT_EQ(selected.size(), 1) << "after change " << i;
        ASSERT_EQ(std::any_cast<QString>(model.row(selected.first().row())), kPinned);
    }
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(model.resets(), 0);
    // Guards against moves reported as a removal and an insertion, which would show the right rows
    // but drop a selected one.
    EXPECT_GT(moved.count(), 0);
    // The footer stays last.
    EXPECT_TRUE(model.index(model.rowCount() - 1).data(AppPagedListModel::kFooterRole).toBool());
    EXPECT_EQ(model.rowOfKey(kPinned), selection.selectedIndexes().first().row());
}

// No key function is set here, so the model cannot match old rows to new ones: going from 1, 2 to
// 1, 2, 3 is an append, while going on to 3 alone costs one reset.
TEST(KeyedPagedListModel, WithoutKeysOnlyAnAppendAvoidsAReset)
{
    AppPagedListModel model;
    model.setRows({std::any(1), std::any(2)}, false);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    model.setRows({std::any(1), std::any(2), std::any(3)}, true);
    EXPECT_EQ(resets.count(), 0);
    model.setRows({std::any(3)}, false);
    EXPECT_EQ(resets.count(), 1);
}

class KeyedGridModel : public ::testing::TestWithParam<GridSort> {};

TEST_P(KeyedGridModel, AThousandRandomChangesKeepTheSelectedRowUnderAnySort)
{
    AppDataGridModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.setColumns({AppDataColumn::createTextColumn(QStringLiteral("_id"), QStringLiteral("Id")),
                      AppDataColumn::createNumberColumn(QStringLiteral("total"), QStringLiteral("Total"))});
    RandomEdits edits(kRandomRows, kPinned);
    int version = 0;
    // The modulo makes rows overtake each other. Hashes ending in 050 and 900 give totals 50 and
    // 900 at version 0, but 969 and 819 at version 1.
    auto rowsOf = [&](const QStringList& keys) {
        QList<AppGridRow> rows;
        for (const QString& key : keys) {
            // Totals change with every version, so sorted rows move too.
            rows.append(AppGridRow{{QStringLiteral("_id"), key},
                                   {QStringLiteral("total"), int((qHash(key) + version * 7919u) % 1000)}});
        }
        return rows;
    };
    model.resetRows(rowsOf(edits.keys()));
    model.sortBy(1, GetParam());
    QItemSelectionModel selection(&model);
    // Finds a key's row in the order on screen, which under a sort differs from the order of the
    // rows handed in; -1 if it is not shown.
    const auto shownOf = [&](const QString& key) {
        for (int r = 0; r < model.rowCount(); ++r) {
            if (model.shownRow(r).value(QStringLiteral("_id")).toString() == key) {
                return r;
            }
        }
        return -1;
    };
    // The whole row is selected because selectedRows() reports a row only when all its columns
    // are.
    selection.select(model.index(shownOf(kPinned), 0),
                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy layouts(&model, &QAbstractItemModel::layoutChanged);
    for (int i = 0; i < 1000; ++i) {
        edits.step();
        // Goes up at changes 0, 10, 20 and so on, so nine changes in ten alter the keys alone and
        // the tenth moves totals as well.
        version += i % 10 == 0 ? 1 : 0;
        const QList<AppGridRow> rows = rowsOf(edits.keys());
        ASSERT_TRUE(model.setRowsKeyed(rows, QStringLiteral("_id")));
        // rows() keeps the order it was given, whatever the sort; only shownRow() follows the
        // sort.
        ASSERT_EQ(model.rows(), rows);
        const QModelIndexList selected = selection.selectedRows();
        ASSERT_EQ(selected.size(), 1) << "after change " << i;
        ASSERT_EQ(model.shownRow(selected.first().row()).value(QStringLiteral("_id")).toString(), kPinned);
        // Comparing neighbours is enough to prove the whole order, and equal totals may stand
        // either way round.
        if (GetParam() != GridSort::none) {
            for (int r = 1; r < model.rowCount(); ++r) {
                const double a = model.shownRow(r - 1).value(QStringLiteral("total")).toDouble();
                const double b = model.shownRow(r).value(QStringLiteral("total")).toDouble();
                ASSERT_TRUE(GetParam() == GridSort::ascending ? a <= b : a >= b) << "after change " << i;
            }
        }
    }
    EXPECT_EQ(resets.count(), 0);
    // Re-sorting must go through row signals too: a layout change would be a second way of
    // reordering that the views do not get to see as moves.
    EXPECT_EQ(layouts.count(), 0);
    // A row without the key cannot be followed, and nothing changes.
    QList<AppGridRow> unkeyed = model.rows();
    unkeyed.append(AppGridRow{{QStringLiteral("total"), 5}});
    const QList<AppGridRow> kept = model.rows();
    // The refusal has to come before any row is touched, which is why the rows are compared with a
    // copy taken just before.
    EXPECT_FALSE(model.setRowsKeyed(unkeyed, QStringLiteral("_id")));
    EXPECT_EQ(model.rows(), kept);
}

INSTANTIATE_TEST_SUITE_P(Sorts, KeyedGridModel,
                         ::testing::Values(GridSort::none, GridSort::ascending, GridSort::descending));

} // namespace
} // namespace zarvo
