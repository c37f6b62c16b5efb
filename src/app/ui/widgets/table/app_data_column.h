#pragma once

// The columns and rows every table of the program hands to AppDataGrid, and
// the two factories that give every table the same column behaviour.

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <initializer_list>
#include <utility>

class QPainter;
class QRect;

namespace zarvo {

struct GridCell {
    QString field;
    QVariant value;
    bool operator==(const GridCell&) const = default;
};

// One row: its cells in the order the feature built them. A row whose first
// cell is "_id" is known by that id when its values change.
struct AppGridRow {
    QList<GridCell> cells;

    AppGridRow() = default;
    AppGridRow(std::initializer_list<std::pair<QString, QVariant>> values);

    [[nodiscard]] QVariant value(const QString& field) const;
    [[nodiscard]] bool has(const QString& field) const;
    void set(const QString& field, const QVariant& value);
    bool operator==(const AppGridRow&) const = default;
};

enum class GridColumnKind { text, number };
enum class GridFreeze { none, start, end };

// What a renderer is given to paint one cell. Renderers paint; they never
// create widgets.
struct GridCellContext {
    const AppGridRow* row = nullptr;
    QVariant value;
    QString text;     // the plain text the column formats the value to
    int rowIndex = 0; // in the order shown
    bool rtl = false;
    bool current = false;
};
using GridRenderer = std::function<void(QPainter&, const QRect& content, const GridCellContext&)>;

struct AppGridColumn {
    QString field;
    QString title;
    GridColumnKind kind = GridColumnKind::text;
    QString numberFormat; // number columns; empty: "#,###"
    double minWidth = 100;
    double width = 150;
    bool hidden = false;
    GridFreeze frozen = GridFreeze::none;
    // Paints the cell instead of its text; the text still serves sorting,
    // auto-fit and screen readers.
    GridRenderer renderer;
    // The text of a value; empty: the value's own text (numbers formatted).
    std::function<QString(const QVariant&, const AppGridRow&)> textOf;

    bool enableContextMenu = false;
    bool enableFilterMenuItem = false;
    bool enableHideColumnMenuItem = false;
    bool enableSetColumnsMenuItem = false;
    bool enableSorting = false;
    bool enableDropToResize = false;
    bool enableEditing = false;
    bool readOnly = true;
    bool enableColumnDrag = false;

    // The plain text of a cell.
    [[nodiscard]] QString displayText(const QVariant& value, const AppGridRow& row) const;
};

// Formats a number by a pattern of the "#,##0.00" family: grouping when the
// pattern has a comma, as many decimals as it has after the point, Western
// digits whatever the language.
[[nodiscard]] QString formatGridNumber(double value, const QString& pattern);

struct TextColumnOptions {
    bool enableContextMenu = false;
    bool enableDropToResize = false;
    bool enableFilterMenuItem = false;
    bool enableSorting = false;
    double minWidth = 100;
    double width = 150;
};
struct NumberColumnOptions {
    bool enableContextMenu = false;
    bool enableFilterMenuItem = false;
    bool enableSorting = false;
    double minWidth = 100;
    QString numberFormat;
    double width = 150;
};

struct AppDataColumn {
    [[nodiscard]] static AppGridColumn createTextColumn(const QString& field, const QString& title,
                                                        TextColumnOptions options = {});
    [[nodiscard]] static AppGridColumn createNumberColumn(const QString& field, const QString& title,
                                                          NumberColumnOptions options = {});
    // A money cell's painting: the figures `figuresOf` gives for the value
    // (Halalas::text), as the kit's price at the cell's end, the riyal sign
    // at the reading end, in the cell's font and ink; nothing for none.
    [[nodiscard]] static GridRenderer priceRenderer(std::function<std::optional<QString>(const QVariant&)> figuresOf);
    // A column of riyals as stored (a real that sorts it): read out as every
    // amount in text is ("12.50 SAR", "12.50 ر.س") and painted as every
    // price; a value that is no amount (no number, past a trillion) is blank.
    static void showAsMoney(AppGridColumn& column, bool arabic);
};

} // namespace zarvo
