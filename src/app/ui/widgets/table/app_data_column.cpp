/*
 * Holds a table's row values, turns a value into its display text and builds column descriptions.
 * A row is an ordered list of field and value pairs searched from the front, and a column's text
 * comes from its own callback when it has one, else from its kind. The money setup installs a text
 * callback and a painter on the same column, both fed by one amount check, so a cell's text and
 * its picture are blank for the same values.
 */
#include "ui/widgets/table/app_data_column.h"

#include "ui/common/text_helpers.h"
#include "ui/widgets/app_values.h"

#include <QPainter>

#include <QLocale>
#include <cmath>

namespace zarvo {

AppGridRow::AppGridRow(std::initializer_list<std::pair<QString, QVariant>> values)
{
    cells.reserve(qsizetype(values.size()));
    // Cells keep the given order and duplicates are not merged, so a repeated field is read
    // through its first cell.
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
    // An invalid variant stands for a missing field; has() tells that apart from a stored empty
    // value.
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
    // A new field goes last, so setting values does not reorder the cells already there.
    cells.append({field, value});
}

QString formatGridNumber(double value, const QString& pattern)
{
    const QString p = pattern.isEmpty() ? QStringLiteral("#,###") : pattern;
    const int point = int(p.indexOf(u'.'));
    // For "#,##0.00" the point is at 5 and the size is 8, giving 8 - 5 - 1 = 2 decimals; 1234.5
    // then reads "1,234.50".
    const int decimals = point < 0 ? 0 : int(p.size()) - point - 1;
    const bool grouping = p.contains(u',');
    static const QLocale grouped = [] {
        QLocale c(QLocale::C);
        // The C locale omits group separators by default, so the options must be cleared for
        // grouping to appear.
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
        // A value that does not convert to a number keeps its own text.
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

GridRenderer AppDataColumn::priceRenderer(std::function<std::optional<QString>(const QVariant&)> figuresOf)
{
    return [figuresOf = std::move(figuresOf)](QPainter& p, const QRect& content, const GridCellContext& cell) {
        const std::optional<QString> figures = figuresOf(cell.value);
        if (!figures) {
            return;
        }
        const QFont font = p.font();
        const double width = SarPrice::paintedWidth(*figures, font);
        // QRect::right() is the last pixel inside, hence the + 1: for content from 10 with width
        // 100 and a price 40 wide, painting starts at 110 - 40 = 70.
        SarPrice::paint(p, QRectF(cell.rtl ? content.left() : content.right() + 1 - width, content.top(), width, content.height()),
                        *figures, font, p.pen().color(), cell.rtl ? Qt::RightToLeft : Qt::LeftToRight);
    };
}

namespace {

std::optional<Halalas> storedAmountOf(const QVariant& value)
{
    bool ok = false;
    const double riyals = value.toDouble(&ok);
    // The limit is tested before the conversion to Halalas; 1e12 itself is already refused, as are
    // infinities and NaN.
    return ok && std::isfinite(riyals) && std::abs(riyals) < 1e12 ? std::optional(Halalas::fromRiyals(riyals)) : std::nullopt;
}

} // namespace

void AppDataColumn::showAsMoney(AppGridColumn& column, bool arabic)
{
    column.textOf = [arabic](const QVariant& value, const AppGridRow&) -> QString {
        const std::optional<Halalas> amount = storedAmountOf(value);
        return amount ? moneyInText(arabic, *amount) : QString();
    };
    column.renderer = priceRenderer([](const QVariant& value) -> std::optional<QString> {
        const std::optional<Halalas> amount = storedAmountOf(value);
        return amount ? std::optional(amount->text()) : std::nullopt;
    });
}

} // namespace zarvo
