#include "ui/widgets/table/app_data_column.h"

#include <QLocale>
#include <cmath>

namespace zarvo {

AppGridRow::AppGridRow(std::initializer_list<std::pair<QString, QVariant>> values)
{
    cells.reserve(qsizetype(values.size()));
    for (const auto& [field, value] : values) {
        cells.append({field, value});
    }
}

QVariant AppGridRow::value(const QString& field) const
{
    for (const GridCell& cell : cells) {
        if (cell.field == field) {
            return cell.value;
        }
    }
    return {};
}

bool AppGridRow::has(const QString& field) const
{
    for (const GridCell& cell : cells) {
        if (cell.field == field) {
            return true;
        }
    }
    return false;
}

void AppGridRow::set(const QString& field, const QVariant& value)
{
    for (GridCell& cell : cells) {
        if (cell.field == field) {
            cell.value = value;
            return;
        }
    }
    cells.append({field, value});
}

QString formatGridNumber(double value, const QString& pattern)
{
    const QString p = pattern.isEmpty() ? QStringLiteral("#,###") : pattern;
    const int point = int(p.indexOf(u'.'));
    const int decimals = point < 0 ? 0 : int(p.size()) - point - 1;
    const bool grouping = p.contains(u',');
    static const QLocale grouped = [] {
        QLocale c(QLocale::C);
        c.setNumberOptions({});
        return c;
    }();
    static const QLocale plain = [] {
        QLocale c(QLocale::C);
        c.setNumberOptions(QLocale::OmitGroupSeparator);
        return c;
    }();
    if (!std::isfinite(value)) {
        return QString::number(value);
    }
    return (grouping ? grouped : plain).toString(value, 'f', decimals);
}

QString AppGridColumn::displayText(const QVariant& value, const AppGridRow& row) const
{
    if (textOf) {
        return textOf(value, row);
    }
    if (!value.isValid() || value.isNull()) {
        return {};
    }
    if (kind == GridColumnKind::number) {
        bool ok = false;
        const double number = value.toDouble(&ok);
        return ok ? formatGridNumber(number, numberFormat) : value.toString();
    }
    return value.toString();
}

AppGridColumn AppDataColumn::createTextColumn(const QString& field, const QString& title, TextColumnOptions options)
{
    AppGridColumn column;
    column.field = field;
    column.title = title;
    column.kind = GridColumnKind::text;
    column.enableContextMenu = options.enableContextMenu;
    column.enableDropToResize = options.enableDropToResize;
    column.enableFilterMenuItem = options.enableFilterMenuItem;
    column.enableSorting = options.enableSorting;
    column.minWidth = options.minWidth;
    column.width = options.width;
    return column;
}

AppGridColumn AppDataColumn::createNumberColumn(const QString& field, const QString& title, NumberColumnOptions options)
{
    AppGridColumn column;
    column.field = field;
    column.title = title;
    column.kind = GridColumnKind::number;
    column.numberFormat = options.numberFormat.isEmpty() ? QStringLiteral("#,###") : options.numberFormat;
    column.enableContextMenu = options.enableContextMenu;
    column.enableFilterMenuItem = options.enableFilterMenuItem;
    column.enableSorting = options.enableSorting;
    column.minWidth = options.minWidth;
    column.width = options.width;
    return column;
}

} // namespace zarvo
