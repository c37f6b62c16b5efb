#pragma once

// Values, statements and results as they travel between the application and
// the database worker. Nothing here touches SQLite; the worker turns these
// into bindings and reads columns back into them.

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <type_traits>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace zarvo::db {

// One SQL value: NULL, INTEGER, REAL, TEXT or BLOB.
class SqlValue {
public:
    using Storage = std::variant<std::monostate, qint64, double, QString, QByteArray>;

    SqlValue() = default;
    SqlValue(std::nullopt_t) {}
    SqlValue(std::nullptr_t) {}
    template <class I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>, int> = 0>
    SqlValue(I value) : m_value(qint64(value))
    {
    }
    // Booleans are stored as 1 or 0.
    SqlValue(bool value) : m_value(qint64(value ? 1 : 0)) {}
    SqlValue(double value) : m_value(value) {}
    SqlValue(QString value) : m_value(std::move(value)) {}
    SqlValue(const char* value) : m_value(QString::fromUtf8(value)) {}
    SqlValue(QByteArray blob) : m_value(std::move(blob)) {}
    // Date-times are whole seconds since the Unix epoch, the fraction dropped
    // towards the earlier second (so 1969-12-31 23:59:59.500 UTC is -1). An
    // invalid date-time is NULL.
    SqlValue(const QDateTime& value);
    template <class T>
    SqlValue(const std::optional<T>& value)
    {
        if (value) {
            *this = SqlValue(*value);
        }
    }

    [[nodiscard]] bool isNull() const { return m_value.index() == 0; }
    [[nodiscard]] bool isInteger() const { return m_value.index() == 1; }
    [[nodiscard]] bool isReal() const { return m_value.index() == 2; }
    [[nodiscard]] bool isText() const { return m_value.index() == 3; }
    [[nodiscard]] bool isBlob() const { return m_value.index() == 4; }

    [[nodiscard]] qint64 integer() const { return std::get<1>(m_value); }
    [[nodiscard]] double real() const { return std::get<2>(m_value); }
    [[nodiscard]] const QString& text() const { return std::get<3>(m_value); }
    [[nodiscard]] const QByteArray& blob() const { return std::get<4>(m_value); }
    [[nodiscard]] const Storage& storage() const { return m_value; }

    // SQL-ish literal for diagnostics ("NULL", 3, 1.5, 'text', x'00ff').
    [[nodiscard]] QString debugText() const;

    friend bool operator==(const SqlValue&, const SqlValue&) = default;

private:
    Storage m_value;
};

using SqlArgs = std::vector<SqlValue>;

// Seconds since the epoch of a date-time, rounded down (floor, not truncation).
[[nodiscard]] qint64 floorSeconds(const QDateTime& value);

// A statement with its bound values. `tables` names tables the statement
// reads (for a watched query) or writes, on top of what SQLite itself
// reports; writes that SQLite's hooks miss are caught by the worker anyway,
// so callers name tables only where they want to be explicit.
struct Statement {
    QString sql;
    SqlArgs args;
    QStringList tables;

    Statement() = default;
    Statement(QString text) : sql(std::move(text)) {}
    Statement(const char* text) : sql(QString::fromUtf8(text)) {}
    Statement(QString text, SqlArgs values, QStringList touched = {})
        : sql(std::move(text)), args(std::move(values)), tables(std::move(touched))
    {
    }
};

class QueryResult;

// One row of a query result, read by column name or position.
class ResultRow {
public:
    ResultRow(const QueryResult* result, int row) : m_result(result), m_row(row) {}

    [[nodiscard]] int columnCount() const;
    [[nodiscard]] const SqlValue& at(int column) const;
    [[nodiscard]] bool contains(const QString& name) const;
    // Throws MappingException when the result has no such column.
    [[nodiscard]] const SqlValue& value(const QString& name) const;
    [[nodiscard]] const QueryResult& result() const { return *m_result; }
    [[nodiscard]] int index() const { return m_row; }

private:
    const QueryResult* m_result;
    int m_row;
};

// The rows a select produced, plus the tables it read (as SQLite reported
// them while preparing it).
class QueryResult {
public:
    QueryResult() = default;
    QueryResult(QStringList columns, std::vector<SqlValue> values, QSet<QString> readTables);

    [[nodiscard]] const QStringList& columns() const { return m_columns; }
    [[nodiscard]] int size() const { return m_columns.isEmpty() ? 0 : int(m_values.size() / size_t(m_columns.size())); }
    [[nodiscard]] bool isEmpty() const { return size() == 0; }
    [[nodiscard]] ResultRow row(int index) const { return ResultRow(this, index); }
    [[nodiscard]] const SqlValue& at(int row, int column) const
    {
        return m_values[size_t(row) * size_t(m_columns.size()) + size_t(column)];
    }
    // -1 when absent. The first column of that name wins.
    [[nodiscard]] int columnIndex(const QString& name) const;
    [[nodiscard]] const QSet<QString>& readTables() const { return m_readTables; }

private:
    QStringList m_columns;
    std::vector<SqlValue> m_values;
    QSet<QString> m_readTables;
    mutable std::shared_ptr<QHash<QString, int>> m_index;
};

// What a write reports.
struct ExecuteResult {
    qint64 changes = 0;          // rows changed by the statement itself
    qint64 lastInsertRowId = 0;  // the connection's last inserted row id after it
};

} // namespace zarvo::db
