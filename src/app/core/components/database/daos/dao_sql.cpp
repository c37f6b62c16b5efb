/*
 * Builds SQL fragments and bound values for the data-access objects' statements.
 */
#include "core/components/database/daos/dao_sql.h"

#include "core/helpers/json.h"

namespace zarvo::dao {

QString aliasedColumns(const db::TableInfo& table, const QString& alias)
{
    QStringList columns;
    for (const db::ColumnSpec& column : table.columns()) {
        columns << db::quoted(alias) + u'.' + db::quoted(column.sqlName()) + QStringLiteral(" AS ")
                       + db::quoted(alias + u'.' + column.sqlName());
    }
    return columns.join(QStringLiteral(", "));
}

QString halalasOf(const QString& column)
{
    // In doubles 1.005 * 100 falls just under 100.5 and would round to 100; the nudge lifts it
    // over, giving 101. The column text is spliced in as it is, so a sum needs its own
    // parentheses.
    return QStringLiteral("CAST(ROUND(") + column + QStringLiteral(" * 100 * 1.0000000000001) AS INTEGER)");
}

db::SqlValue jsonArrayOf(const QList<qint64>& values)
{
    // An empty list becomes "[]", which json_each expands to no rows, so an IN over it matches
    // nothing.
    Json array = Json::array();
    for (qint64 value : values) {
        array.push_back(value);
    }
    return db::SqlValue(QString::fromStdString(array.dump()));
}

db::SqlValue jsonArrayOf(const QStringList& values)
{
    Json array = Json::array();
    for (const QString& value : values) {
        array.push_back(value.toStdString());
    }
    return db::SqlValue(QString::fromStdString(array.dump()));
}

} // namespace zarvo::dao
