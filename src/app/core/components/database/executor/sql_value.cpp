/*
 * Turns date-times into whole seconds, values into diagnostic text and column names into
 * positions. A ResultRow holds no cells itself: it forwards to its QueryResult by pointer, so the
 * result must outlive the row and stay at its address.
 */
#include "core/components/database/executor/sql_value.h"

#include "core/components/database/executor/database_errors.h"

#include <sqlite3.h>

namespace zarvo::db {

// For -500 ms the result is -((500 + 999) / 1000) = -1; -1000 ms also gives -1, and -1001 ms gives
// -2.
qint64 floorSeconds(const QDateTime& value)
{
    const qint64 ms = value.toMSecsSinceEpoch();
    // Integer division truncates towards zero; a time before 1970 must move
    // to the earlier second instead.
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

SqlValue::SqlValue(const QDateTime& value)
{
    if (value.isValid()) {
        m_value = floorSeconds(value);
    }
}

QString SqlValue::debugText() const
{
    // The case numbers are the positions of the alternatives in Storage, so reordering that
    // variant means changing them here too.
    switch (m_value.index()) {
    case 1:
        return QString::number(integer());
    case 2:
        // 17 significant digits tell any two doubles apart; 0.1 shows as 0.10000000000000001.
        return QString::number(real(), 'g', 17);
    case 3:
        return u'\'' + QString(text()).replace(u'\'', QStringLiteral("''")) + u'\'';
    case 4:
        return QStringLiteral("x'") + QString::fromLatin1(blob().toHex()) + u'\'';
    default:
        return QStringLiteral("NULL");
    }
}

QueryResult::QueryResult(QStringList columns, std::vector<SqlValue> values, QSet<QString> readTables)
    : m_columns(std::move(columns)), m_values(std::move(values)), m_readTables(std::move(readTables))
{
}

int QueryResult::columnIndex(const QString& name) const
{
    // Built at the first lookup by name and shared by copies made later. This const method writes
    // m_index, so two threads must not make the first lookup on one result together.
    if (!m_index) {
        auto index = std::make_shared<QHash<QString, int>>();
        index->reserve(m_columns.size());
        // Runs backwards so that the first of equal names is inserted last and wins: for id, name,
        // id the entry for id is 2, then 0.
        for (int i = m_columns.size() - 1; i >= 0; --i) {
            index->insert(m_columns[i], i);
        }
        m_index = std::move(index);
    }
    return m_index->value(name, -1);
}

int ResultRow::columnCount() const { return m_result->columns().size(); }

const SqlValue& ResultRow::at(int column) const { return m_result->at(m_row, column); }

bool ResultRow::contains(const QString& name) const { return m_result->columnIndex(name) >= 0; }

const SqlValue& ResultRow::value(const QString& name) const
{
    const int column = m_result->columnIndex(name);
    if (column < 0) {
        throw MappingException(QStringLiteral("The result has no column named ") + name);
    }
    return at(column);
}

SqlException::SqlException(int resultCode, int extendedCode, QString message, QString sql)
    : std::runtime_error(QString(QStringLiteral("SqliteException(") + QString::number(extendedCode)
                                 + QStringLiteral("): ") + message + QStringLiteral("\n  Causing statement: ") + sql)
                             .toStdString())
    , m_resultCode(resultCode)
    , m_extendedCode(extendedCode)
    , m_message(std::move(message))
    , m_sql(std::move(sql))
{
}

// The low byte is the primary code: a unique violation, 2067, gives 2067 & 0xff = 19, which is
// SQLITE_CONSTRAINT.
bool SqlException::isConstraintViolation() const { return (m_resultCode & 0xff) == SQLITE_CONSTRAINT; }

} // namespace zarvo::db
