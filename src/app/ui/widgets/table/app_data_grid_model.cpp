/*
 * Serves the grid's rows to Qt views through m_order, whose entry at a shown position is that
 * row's index in m_rows. Each change to rows, columns or sort must leave m_order as long as m_rows
 * before views are told it is done. rebuildOrder computes the permutation from the current sort
 * and emits nothing itself, so its callers wrap it in a reset or a layout change, or run it
 * between signals as setRowsKeyed does.
 */
#include "ui/widgets/table/app_data_grid_model.h"

#include "ui/widgets/keyed_rows.h"

#include <QCollator>
#include <QHash>
#include <algorithm>
#include <limits>
#include <numeric>

namespace zarvo {

AppDataGridModel::AppDataGridModel(QObject* parent) : QAbstractTableModel(parent) {}

// A valid parent is a cell, and cells have no children here, so the answer is 0; columnCount does
// the same.
int AppDataGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int AppDataGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant AppDataGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) {
        return {};
    }
    const AppGridColumn& column = m_columns.at(index.column());
    const AppGridRow& row = shownRow(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        // displayText gets the whole row along with the value, so a column's text may draw on
        // other fields than its own.
        return column.displayText(row.value(column.field), row);
    case kRawValueRole:
        return row.value(column.field);
    default:
        return {};
    }
}

QVariant AppDataGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) {
        return {};
    }
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        return m_columns.at(section).title;
    }
    return {};
}

Qt::ItemFlags AppDataGridModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}

int AppDataGridModel::columnOf(const QString& field) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).field == field) {
            return i;
        }
    }
    return -1;
}

void AppDataGridModel::setColumns(QList<AppGridColumn> columns)
{
    beginResetModel();
    m_columns = std::move(columns);
    // The sort is kept as a column number, which could point at a different field in the new list,
    // so it is dropped and the rows fall back to the order received.
    m_sortColumn = -1;
    m_sort = GridSort::none;
    rebuildOrder();
    endResetModel();
}

QList<AppGridRow> AppDataGridModel::shownRows() const
{
    QList<AppGridRow> out;
    out.reserve(m_rows.size());
    for (int i : m_order) {
        out.append(m_rows.at(i));
    }
    return out;
}

void AppDataGridModel::resetRows(QList<AppGridRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    // The sort survives a reset: the new rows are ordered by the column and direction already in
    // force.
    rebuildOrder();
    endResetModel();
}

void AppDataGridModel::appendRows(const QList<AppGridRow>& tail)
{
    if (tail.isEmpty()) {
        return;
    }
    // New rows first go at the end of both lists, so the announced range is right even under a
    // sort: 3 rows added to 5 are reported as 5 to 7.
    const int first = int(m_rows.size());
    beginInsertRows({}, first, first + int(tail.size()) - 1);
    m_rows.append(tail);
    for (int i = first; i < m_rows.size(); ++i) {
        m_order.push_back(i);
    }
    endInsertRows();
    if (m_sort != GridSort::none) {
        // The new rows take their sorted places; persistent indexes follow.
        sortBy(m_sortColumn, m_sort);
    }
}

void AppDataGridModel::insertRowsAt(int at, const QList<AppGridRow>& rows)
{
    // Without a sort, received and shown positions are the same number, so one `at` serves both
    // the signal and the list. Two rows put in at 2 among a, b, c give a, b, x, y, c and are
    // reported as 2 to 3.
    Q_ASSERT(m_sort == GridSort::none && at >= 0 && at <= m_rows.size());
    if (rows.isEmpty()) {
        return;
    }
    beginInsertRows({}, at, at + int(rows.size()) - 1);
    QList<AppGridRow> next;
    next.reserve(m_rows.size() + rows.size());
    next.append(m_rows.mid(0, at));
    next.append(rows);
    next.append(m_rows.mid(at));
    m_rows = std::move(next);
    m_order.resize(std::size_t(m_rows.size()));
    std::iota(m_order.begin(), m_order.end(), 0);
    endInsertRows();
}

void AppDataGridModel::updateRows(const QList<AppGridRow>& rows)
{
    const int columnCount = int(m_columns.size());
    // Inverts m_order, because signals need shown rows: m_order 2, 0, 1 gives shownOf 1, 2, 0.
    // Once is enough, as the loop below leaves the order alone.
    std::vector<int> shownOf(m_rows.size());
    for (std::size_t shown = 0; shown < m_order.size(); ++shown) {
        shownOf[std::size_t(m_order[shown])] = int(shown);
    }
    // Rows are paired by received position, so `rows` must not be longer than m_rows.
    for (int r = 0; r < rows.size(); ++r) {
        if (rows.at(r) == m_rows.at(r)) {
            continue;
        }
        const AppGridRow old = m_rows.at(r);
        m_rows[r] = rows.at(r);
        const int shown = shownOf[std::size_t(r)];
        int firstChanged = -1;
        int lastChanged = -1;
        for (int c = 0; c < columnCount; ++c) {
            const QString& field = m_columns.at(c).field;
            if (old.value(field) != rows.at(r).value(field)) {
                firstChanged = firstChanged < 0 ? c : firstChanged;
                lastChanged = c;
            }
        }
        if (firstChanged >= 0) {
            // One signal spans the first to the last changed column: changes in columns 1 and 4
            // also report 2 and 3. A row that differs only in fields without a column is stored
            // with no signal.
            Q_EMIT dataChanged(index(shown, firstChanged), index(shown, lastChanged));
        }
    }
}

// Compares the keys of the rows as shown now with those of the new rows as they will show, then
// replays the difference step by step, so Qt can carry persistent indexes through each insert,
// removal and move.
bool AppDataGridModel::setRowsKeyed(const QList<AppGridRow>& rows, const QString& key)
{
    auto keysOf = [&](const QList<AppGridRow>& list, const std::vector<int>& order, QStringList& keys) {
        keys.reserve(qsizetype(order.size()));
        for (int i : order) {
            const AppGridRow& row = list.at(i);
            if (!row.has(key)) {
                return false;
            }
            keys.append(row.value(key).toString());
        }
        return true;
    };
    QStringList before;
    if (!keysOf(m_rows, m_order, before)) {
        return false;
    }
    // The new rows in the order they will show, under the current sort.
    const QList<AppGridRow> oldRows = m_rows;
    const std::vector<int> oldOrder = m_order;
    // rebuildOrder works on the members, so the new rows go in just long enough to get their
    // order. No signal is emitted before the old state is back, and the failure exits below find
    // the model as it was.
    m_rows = rows;
    rebuildOrder();
    const std::vector<int> newOrder = m_order;
    m_rows = oldRows;
    m_order = oldOrder;
    QStringList after;
    if (!keysOf(rows, newOrder, after)) {
        return false;
    }
    const auto steps = keyedSteps(before, after);
    if (!steps) {
        return false;
    }
    // The steps run on the rows in shown order; the received order and the
    // sort permutation are put back once the shown rows match.
    QList<AppGridRow> shownNow = shownRows();
    QList<AppGridRow> shownNext;
    shownNext.reserve(rows.size());
    for (int i : newOrder) {
        shownNext.append(rows.at(i));
    }
    // The replay overwrites m_rows, so the old rows are kept by key for the comparison at the end.
    QHash<QString, AppGridRow> oldByKey;
    for (const AppGridRow& row : shownNow) {
        oldByKey.insert(row.value(key).toString(), row);
    }
    // From here m_rows itself is in shown order and m_order is the identity, so a step's positions
    // fit both the list and the signals.
    m_rows = shownNow;
    m_order.resize(std::size_t(m_rows.size()));
    std::iota(m_order.begin(), m_order.end(), 0);
    const int lastColumn = int(m_columns.size()) - 1;
    applyKeyedSteps(*steps, m_rows, shownNext, [this](const KeyedStep& step, bool starting) {
        switch (step.kind) {
        case KeyedStep::remove:
            if (starting) {
                beginRemoveRows({}, step.at, step.at + step.count - 1);
            } else {
                // A shortened identity is still an identity, and a move keeps the length. An
                // insert grows m_order with zeros, which is why only that case refills it.
                m_order.resize(std::size_t(m_rows.size()));
                endRemoveRows();
            }
            break;
        case KeyedStep::move:
            // beginMoveRows returns a bool and endMoveRows nothing; the cast gives both branches
            // the same type.
            starting ? void(beginMoveRows({}, step.from, step.from, {}, step.at)) : endMoveRows();
            break;
        case KeyedStep::insert:
            if (starting) {
                beginInsertRows({}, step.at, step.at + step.count - 1);
            } else {
                m_order.resize(std::size_t(m_rows.size()));
                std::iota(m_order.begin(), m_order.end(), 0);
                endInsertRows();
            }
            break;
        }
    });
    m_rows = rows;
    m_order = newOrder;
    for (int shown = 0; shown < int(shownNext.size()); ++shown) {
        const AppGridRow& row = shownNext.at(shown);
        const auto old = oldByKey.constFind(row.value(key).toString());
        // Rows new to the model are not in oldByKey, as their insert has already announced them.
        // Kept rows with any difference are reported across their full width.
        if (old != oldByKey.cend() && !(*old == row) && lastColumn >= 0) {
            Q_EMIT dataChanged(index(shown, 0), index(shown, lastColumn));
        }
    }
    return true;
}

void AppDataGridModel::rebuildOrder()
{
    m_order.resize(std::size_t(m_rows.size()));
    std::iota(m_order.begin(), m_order.end(), 0);
    if (m_sort != GridSort::none && m_sortColumn >= 0 && m_sortColumn < m_columns.size()) {
        const AppGridColumn& column = m_columns.at(m_sortColumn);
        const bool descending = m_sort == GridSort::descending;
        if (column.kind == GridColumnKind::number) {
            std::vector<double> keys(m_rows.size());
            for (qsizetype i = 0; i < m_rows.size(); ++i) {
                bool ok = false;
                const double v = m_rows.at(i).value(column.field).toDouble(&ok);
                // Cells without a number go last either way.
                keys[std::size_t(i)] = ok ? v : (descending ? -std::numeric_limits<double>::infinity()
                                                            : std::numeric_limits<double>::infinity());
            }
            // Descending swaps the comparison instead of reversing the result, so equal keys stay
            // in received order in both directions.
            std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
                return descending ? keys[std::size_t(a)] > keys[std::size_t(b)] : keys[std::size_t(a)] < keys[std::size_t(b)];
            });
        } else {
            // Case is ignored and digit runs compare as numbers, so "item 2" sorts before "item
            // 10". Keys are made once per row, which keeps displayText out of the comparisons.
            QCollator collator(m_collationLocale);
            collator.setCaseSensitivity(Qt::CaseInsensitive);
            collator.setNumericMode(true);
            std::vector<QCollatorSortKey> keys;
            keys.reserve(std::size_t(m_rows.size()));
            for (const AppGridRow& row : m_rows) {
                keys.push_back(collator.sortKey(column.displayText(row.value(column.field), row)));
            }
            std::stable_sort(m_order.begin(), m_order.end(), [&](int a, int b) {
                const int c = keys[std::size_t(a)].compare(keys[std::size_t(b)]);
                return descending ? c > 0 : c < 0;
            });
        }
    }
}

void AppDataGridModel::sortBy(int column, GridSort order)
{
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    // A persistent index holds a shown row, so the received row behind it is noted before the
    // order changes. With m_order 2, 0, 1, an index at shown row 0 stands for received row 2; back
    // in received order it moves to shown row 2.
    std::vector<int> rowsBefore;
    rowsBefore.reserve(std::size_t(before.size()));
    for (const QModelIndex& i : before) {
        rowsBefore.push_back(m_order[std::size_t(i.row())]);
    }
    m_sortColumn = order == GridSort::none ? -1 : column;
    m_sort = order;
    rebuildOrder();
    std::vector<int> shownOf(m_order.size());
    for (std::size_t shown = 0; shown < m_order.size(); ++shown) {
        shownOf[std::size_t(m_order[shown])] = int(shown);
    }
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        after.append(index(shownOf[std::size_t(rowsBefore[std::size_t(i)])], before.at(i).column()));
    }
    changePersistentIndexList(before, after);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void AppDataGridModel::cycleSort(int column)
{
    if (column < 0 || column >= m_columns.size() || !m_columns.at(column).enableSorting) {
        return;
    }
    GridSort next = GridSort::ascending;
    if (column == m_sortColumn) {
        // Going to none clears m_sortColumn, so the next call for the same column starts at
        // ascending again.
        next = m_sort == GridSort::ascending ? GridSort::descending : GridSort::none;
    }
    sortBy(column, next);
}

} // namespace zarvo
