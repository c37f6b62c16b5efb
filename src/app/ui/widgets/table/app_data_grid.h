#pragma once

// The kit's data grid: a QTableView over AppDataGridModel whose cells are
// painted by one delegate (never a widget per cell). It keeps the renderers
// in step with the columns its owner passes, turns a change of the rows into
// an append (a load-more keeps scroll and current cell), in-place cell
// updates (new values under the same ids) or a replacement, runs every row
// change after the current event-loop turn (coalesced), keeps a text field
// that is being typed into focused, scales its columns to its width with
// push-and-pull resizing, sorts where a column allows, freezes columns at
// either edge, and clears its current cell and selection when focus leaves.

#include "ui/widgets/table/app_data_column.h"
#include "ui/widgets/table/app_data_grid_model.h"
#include "ui/widgets/table/app_data_table_config.h"

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QTableView;

namespace zarvo {

class GridTableView;

struct AppGridSelectedEvent {
    int rowIndex = -1; // in the order shown
    AppGridRow row;
    QString field;
    QVariant value;
};

class AppDataGrid;
class AnchoredMenu;
class TimerHandle;

// How a column filter compares a cell with its value: the text ones by the
// cell's text, case aside; the others by number.
enum class GridFilterType { contains, equals, startsWith, endsWith, greaterThan, greaterThanOrEqual, lessThan, lessThanOrEqual };

struct GridColumnFilter {
    // Empty: any column may match ("All columns").
    QString field;
    GridFilterType type = GridFilterType::contains;
    QString value;
    bool operator==(const GridColumnFilter&) const = default;
};

struct AppDataGridOptions {
    QList<AppGridColumn> columns;
    QList<AppGridRow> rows;
    GridMode gridMode = GridMode::normal;
    std::function<void(const AppGridSelectedEvent&)> onSelected;
    // Called each time a grid has loaded and hands out its state.
    std::function<void(AppDataGrid*)> onStateManager;
    std::optional<int> focusedRowIndex;
    double cornerRadius = 0;
    std::optional<double> rowHeight;
    // Shown inside the body while there are no rows; the grid takes it.
    QWidget* noRowsPlaceholder = nullptr;
    // What screen readers call the table; empty: "Table" / "جدول".
    QString accessibleName;
};

class AppDataGrid : public QWidget {
    Q_OBJECT
public:
    explicit AppDataGrid(AppDataGridOptions options, QWidget* parent = nullptr);
    ~AppDataGrid() override;

    // ---- inputs, as an owner's render passes them ----
    void setInputs(QList<AppGridColumn> columns, QList<AppGridRow> rows);
    void setColumns(QList<AppGridColumn> columns);
    void setRows(QList<AppGridRow> rows);
    void setFocusedRowIndex(std::optional<int> index);
    void setGridMode(GridMode mode);
    void setOnSelected(std::function<void(const AppGridSelectedEvent&)> onSelected);

    // ---- the state its owner works with once it has loaded ----
    [[nodiscard]] bool isLoaded() const { return m_loaded; }
    [[nodiscard]] GridMode gridMode() const { return m_options.gridMode; }
    [[nodiscard]] const QList<AppGridColumn>& allColumns() const;
    [[nodiscard]] QList<AppGridColumn> visibleColumns() const;
    void hideColumn(const QString& field, bool hide);
    void freezeColumn(const QString& field, GridFreeze freeze);
    void autoFitColumn(const QString& field);
    [[nodiscard]] double columnWidth(const QString& field) const;
    [[nodiscard]] QList<AppGridRow> shownRows() const;
    [[nodiscard]] int shownRowCount() const;
    // The current cell: shown row index and field.
    [[nodiscard]] std::optional<std::pair<int, QString>> currentCell() const;
    void setCurrentCell(int rowIndex, const QString& field);
    void clearCurrentCell();
    void sortBy(const QString& field, GridSort order);
    [[nodiscard]] int verticalOffset() const;
    void setVerticalOffset(int offset);
    [[nodiscard]] bool hasPendingRowSync() const { return m_syncScheduled; }

    [[nodiscard]] QTableView* view() const;
    [[nodiscard]] AppDataGridModel* model() const { return m_model; }
    [[nodiscard]] const AppDataGridStyle& gridStyle() const { return m_style; }

    // The standard loaded hook: scale sizing, then every visible column fitted
    // to its content (measured on a sample of rows).
    void fitColumns();

    // The column's menu, in the window under its title (what a right click
    // or the title's menu glyph opens); none when the column has no menu.
    AnchoredMenu* openColumnMenu(const QString& field);
    // "Set columns": one ticked row per column, a tap shows or hides it.
    AnchoredMenu* openSetColumnsMenu(const QString& anchorField);
    [[nodiscard]] AnchoredMenu* openMenu() const;

    // ---- column filters: "Set filter" shows a filter row under the titles,
    // "Reset filter" drops every filter and hides it ----
    // A number column starts at "greater than or equal to", any other at
    // "contains".
    [[nodiscard]] static GridFilterType defaultFilterType(const AppGridColumn& column);
    [[nodiscard]] static bool filterMatches(const GridColumnFilter& filter, const QList<AppGridColumn>& columns,
                                            const AppGridRow& row);
    void setColumnFilterRowShown(bool shown);
    [[nodiscard]] bool isColumnFilterRowShown() const { return m_filterRowShown; }
    // Applies at once; an empty value removes the column's filter.
    void setColumnFilter(const GridColumnFilter& filter);
    // What is typed into a column's filter: applied 250 ms after the last
    // keystroke, with the filter type the column has (or its default).
    void typeColumnFilter(const QString& field, const QString& value);
    void resetColumnFilters();
    [[nodiscard]] const QList<GridColumnFilter>& columnFilters() const { return m_filters; }
    [[nodiscard]] std::optional<GridColumnFilter> columnFilter(const QString& field) const;
    // The popup of a column's filter, in the window under the column's
    // filter cell: which column it filters ("All columns" or one shown
    // column; choosing another moves the filter there with its value), the
    // comparisons that column allows and the value.
    AnchoredMenu* openFilterPopup(const QString& field);
    // Which filter a column's filter cell shows and opens: its own, or the
    // "All columns" one (an empty field) in the cell it was moved from (the
    // first shown column when that one is gone or hidden).
    [[nodiscard]] QString filterCellTarget(const QString& field) const;
    // What the cell reads: the value in force ("All columns: …" for that
    // filter), else the comparison it would make.
    [[nodiscard]] QString filterCellText(const QString& field) const;

Q_SIGNALS:
    void loaded();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend class GridTableView;
    friend class GridHeaderView;
    friend class GridDelegate;

    void onLoaded();
    void scheduleRowSync();
    void performRowSync();
    void syncRenderers(const QList<AppGridColumn>& columns);
    void focusRow(int index);
    void applyColumnLayout();
    void applyScale();
    void onSectionResized(GridTableView* view, int logical, int oldSize, int newSize);
    void onFocusChanged(QWidget* old, QWidget* now);
    void blockFocusWhileTyping(QWidget* field);
    void select(const QModelIndex& index);
    void showColumnMenu(GridTableView* view, int logical);
    AnchoredMenu* showFilterPopup(int anchorLogical, const QString& target);
    [[nodiscard]] QList<GridFilterType> filterTypesFor(const QString& field) const;
    // The filter of one column (empty: all columns) now filters another,
    // with its value and, where the other allows it, its comparison.
    void moveColumnFilter(const QString& from, const QString& to);
    // A stand-in for a column's title, for a menu to hang under.
    QWidget* menuAnchor(GridTableView* view, int logical);
    void refreshStyle();
    void updatePlaceholder();
    void updateMask();
    [[nodiscard]] GridTableView* viewFor(GridFreeze side) const;
    [[nodiscard]] double preferredWidth(const AppGridColumn& column) const;
    [[nodiscard]] double measureColumn(int logical) const;

    AppDataGridOptions m_options;
    AppDataGridStyle m_style;
    AppDataGridModel* m_model = nullptr;
    GridTableView* m_main = nullptr;
    GridTableView* m_startView = nullptr;
    GridTableView* m_endView = nullptr;
    QPointer<QWidget> m_placeholder;
    QPointer<AnchoredMenu> m_menu;
    QPointer<QWidget> m_menuAnchor;
    void applyFilters();
    void applyHeaderHeight();
    QList<GridColumnFilter> m_filters;
    bool m_filterRowShown = false;
    // The column whose filter cell holds the "All columns" filter.
    QString m_allColumnsCell;
    std::shared_ptr<TimerHandle> m_filterTimer;
    std::optional<std::pair<QString, QString>> m_typedFilter;
    QList<AppGridRow> m_pendingRows;
    QHash<QString, double> m_preferred;
    bool m_loaded = false;
    bool m_loadScheduled = false;
    bool m_syncScheduled = false;
    bool m_syncingRows = false;
    bool m_applyingSizes = false;
    QPointer<QWidget> m_typingField;
};

} // namespace zarvo
