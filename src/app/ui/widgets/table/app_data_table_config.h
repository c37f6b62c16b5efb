#pragma once

// The static look and texts of every data grid: row and title heights,
// colours by row parity, insets, type, and the column-menu and popup texts in
// English and Arabic.

#include "ui/layout/text_theme.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <optional>

class QWidget;

namespace zarvo {

enum class GridMode { normal, readOnly, select, selectWithOneTap };

struct AppDataGridStyle {
    QColor gridBackground;
    QColor evenRow;    // first, third … row
    QColor oddRow;     // second, fourth … row
    QColor activatedRow;
    QColor checkedRow;
    QColor editingCell;
    QColor readOnlyCell;
    QColor dragTarget;
    QColor menuIcon;
    QColor disabledIcon;
    QColor menuBackground;
    QColor gridBorder;
    QColor cellBorder;
    QColor focusRing;
    double iconSize = 14;
    double rowHeight = 44;
    double columnTitleHeight = 40;
    double columnFilterHeight = 36;
    int titleInsetH = 10;
    int filterInsetH = 8;
    int cellInsetH = 10;
    int cellInsetV = 6;
    TextStyle columnTitle;
    TextStyle cell;
    // Resolved once: cells paint thousands of times a second while scrolling.
    QFont titleFont;
    QFont cellFont;
    int cellMaxCharWidth = 0;
};

struct AppDataGridTexts {
    QString unfreeze, freezeToStart, freezeToEnd, autoFit, hideColumn, setColumns, setFilter, resetFilter;
    QString columnTitle, filterColumn, filterType, filterValue, filterAllColumns;
    QString contains, equals, startsWith, endsWith, greaterThan, greaterThanOrEqual, lessThan, lessThanOrEqual;
    QString loading;
    QString tableName;
};

struct AppDataTableConfig {
    // The style in the widget's theme; rows `rowHeight` high, 44 when absent.
    [[nodiscard]] static AppDataGridStyle style(const QWidget* context, std::optional<double> rowHeight = std::nullopt);
    // English when the widget's table is the English one, Arabic otherwise.
    [[nodiscard]] static AppDataGridTexts texts(const QWidget* context);
    [[nodiscard]] static AppDataGridTexts texts(bool english);
};

} // namespace zarvo
