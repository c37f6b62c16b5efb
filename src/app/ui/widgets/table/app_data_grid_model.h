#pragma once

// The grid's table model: every column (hidden ones too), the rows, and an
// optional sort that reorders rows by a permutation without touching them.
// Row changes arrive as an append (rowsInserted), in-place cell updates
// (dataChanged), keyed changes (rows inserted, removed or moved anywhere,
// each reported as such) or a whole replacement (reset).

#include "ui/widgets/table/app_data_column.h"

#include <QAbstractTableModel>
#include <QLocale>
#include <vector>

namespace zarvo {

enum class GridSort { none, ascending, descending };

class AppDataGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kRawValueRole = Qt::UserRole + 1;

    explicit AppDataGridModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    [[nodiscard]] const QList<AppGridColumn>& columns() const { return m_columns; }
    [[nodiscard]] AppGridColumn& column(int i) { return m_columns[i]; }
    [[nodiscard]] int columnOf(const QString& field) const;
    // Replaces the columns (a reset): only when the set of fields changes.
    void setColumns(QList<AppGridColumn> columns);

    // The rows in the order received; shownRow maps a shown index to them.
    [[nodiscard]] const QList<AppGridRow>& rows() const { return m_rows; }
    [[nodiscard]] const AppGridRow& shownRow(int shownIndex) const { return m_rows.at(m_order[std::size_t(shownIndex)]); }
    [[nodiscard]] QList<AppGridRow> shownRows() const;

    void resetRows(QList<AppGridRow> rows);
    void appendRows(const QList<AppGridRow>& tail);
    // Rows put in at one place while rows show in the order received (no sort).
    void insertRowsAt(int at, const QList<AppGridRow>& rows);
    // Same count, same ids: each changed cell is reported, nothing else.
    void updateRows(const QList<AppGridRow>& rows);
    // Rows matched by their `key` field: rows that come, go or move (in the
    // shown order, under the current sort) are inserted, removed or moved,
    // changed cells reported; selection and scroll survive. False, with
    // nothing changed, when a row lacks the key or repeats one.
    bool setRowsKeyed(const QList<AppGridRow>& rows, const QString& key);

    // The collation sorts text by: the grid's language.
    void setCollationLocale(const QLocale& locale) { m_collationLocale = locale; }
    void sortBy(int column, GridSort order);
    // Ascending → descending → the order received.
    void cycleSort(int column);
    [[nodiscard]] int sortColumn() const { return m_sortColumn; }
    [[nodiscard]] GridSort sortOrder() const { return m_sort; }

private:
    void rebuildOrder();
    QList<AppGridColumn> m_columns;
    QList<AppGridRow> m_rows;
    std::vector<int> m_order;
    int m_sortColumn = -1;
    GridSort m_sort = GridSort::none;
    QLocale m_collationLocale;
};

} // namespace zarvo
