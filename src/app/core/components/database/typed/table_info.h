#pragma once

// The declarative description of a table: its SQL name, the row record and
// companion names, and per column the field (getter) name, SQL name, kind,
// nullability, default and constraints. Everything else — the CREATE
// statement, which columns an insert must give, the integrity check, the SQL
// of inserts and updates — is derived here from that description.

#include "core/components/database/executor/sql_value.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace zarvo::db {

enum class ColumnKind { integer, real, text, boolean, dateTime };

// Kind tags used in table declarations; `Type` is the C++ type of a value.
struct Integer {
    using Type = qint64;
    static constexpr ColumnKind kind = ColumnKind::integer;
};
struct Real {
    using Type = double;
    static constexpr ColumnKind kind = ColumnKind::real;
};
struct Text {
    using Type = QString;
    static constexpr ColumnKind kind = ColumnKind::text;
};
// Riyals in a column declared INTEGER before amounts had halalas. SQLite's
// INTEGER affinity converts only what it can convert without loss, so a
// fractional amount stays a REAL in the column and a whole one becomes an
// integer; both read back as the riyals written, and rows written as whole
// riyals before read as they were. The schema does not change.
struct IntegerRiyals {
    using Type = double;
    static constexpr ColumnKind kind = ColumnKind::integer;
};
struct Bool {
    using Type = bool;
    static constexpr ColumnKind kind = ColumnKind::boolean;
};
struct DateTime {
    using Type = QDateTime;
    static constexpr ColumnKind kind = ColumnKind::dateTime;
};

struct NotNull {
    static constexpr bool nullable = false;
};
struct Nullable {
    static constexpr bool nullable = true;
};

// The field type of a row record: the value, or an optional one for a nullable column.
template <class Kind, class Null>
using RowField = std::conditional_t<Null::nullable, std::optional<typename Kind::Type>, typename Kind::Type>;

// The SQL default that makes a date-time column "now": whole seconds since the
// epoch as SQLite computes them at the insert.
inline constexpr auto kCurrentTimeSql = "CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)";

class ColumnSpec {
public:
    ColumnSpec(QString fieldName, QString sqlName, ColumnKind kind, bool nullable)
        : m_fieldName(std::move(fieldName)), m_sqlName(std::move(sqlName)), m_kind(kind), m_nullable(nullable)
    {
    }

    // "PRIMARY KEY AUTOINCREMENT" on an INTEGER key.
    [[nodiscard]] ColumnSpec autoIncrement() const;
    [[nodiscard]] ColumnSpec unique() const;
    [[nodiscard]] ColumnSpec references(const QString& table, const QString& column) const;
    [[nodiscard]] ColumnSpec defaultsTo(qint64 value) const;
    [[nodiscard]] ColumnSpec defaultsTo(int value) const { return defaultsTo(qint64(value)); }
    [[nodiscard]] ColumnSpec defaultsTo(bool value) const;
    [[nodiscard]] ColumnSpec defaultsTo(const char* text) const;
    // The time of the insert, computed by SQLite.
    [[nodiscard]] ColumnSpec defaultsToNow() const;
    // A credential: text and JSON forms show "***" in place of a value.
    [[nodiscard]] ColumnSpec secret() const;

    [[nodiscard]] const QString& fieldName() const { return m_fieldName; }
    [[nodiscard]] const QString& sqlName() const { return m_sqlName; }
    [[nodiscard]] ColumnKind kind() const { return m_kind; }
    [[nodiscard]] bool isNullable() const { return m_nullable; }
    [[nodiscard]] bool isAutoIncrement() const { return m_autoIncrement; }
    [[nodiscard]] bool isSecret() const { return m_secret; }
    [[nodiscard]] bool hasDefault() const { return m_default.has_value(); }
    // As written after DEFAULT: 1, 'text', (expression).
    [[nodiscard]] const std::optional<QString>& defaultSql() const { return m_default; }
    // The default when it is a constant rather than an expression.
    [[nodiscard]] const std::optional<SqlValue>& constantDefault() const { return m_constantDefault; }
    // Everything after the type and default: key, UNIQUE, REFERENCES, the
    // boolean CHECK. Empty when none.
    [[nodiscard]] QString constraintSql() const;
    [[nodiscard]] QString sqlType() const;
    // "name" TYPE [NOT ]NULL [DEFAULT d] [constraints]
    [[nodiscard]] QString definition() const;

private:
    QString m_fieldName;
    QString m_sqlName;
    ColumnKind m_kind;
    bool m_nullable;
    bool m_autoIncrement = false;
    bool m_unique = false;
    bool m_secret = false;
    std::optional<QString> m_references;
    std::optional<QString> m_default;
    std::optional<SqlValue> m_constantDefault;
};

// Table-level options: the key when no column auto-increments, and
// multi-column unique keys. Both list SQL column names.
struct TableOptions {
    QStringList primaryKey;
    std::vector<QStringList> uniqueKeys;

    TableOptions withPrimaryKey(QStringList columns) const
    {
        TableOptions copy = *this;
        copy.primaryKey = std::move(columns);
        return copy;
    }
    TableOptions withUnique(QStringList columns) const
    {
        TableOptions copy = *this;
        copy.uniqueKeys.push_back(std::move(columns));
        return copy;
    }
};

// A column name and the value to write, in column order; the companion's
// `rowid` (index -1) comes last when given.
struct ColumnValue {
    int column;
    SqlValue value;
};
class ColumnMap {
public:
    void add(int column, SqlValue value) { m_entries.push_back(ColumnValue{column, std::move(value)}); }
    [[nodiscard]] const std::vector<ColumnValue>& entries() const { return m_entries; }
    [[nodiscard]] bool isEmpty() const { return m_entries.empty(); }
    [[nodiscard]] int size() const { return int(m_entries.size()); }
    [[nodiscard]] const SqlValue* find(int column) const;
    // Bit i set when column i is in the map (bit 63: rowid).
    [[nodiscard]] quint64 mask() const;

private:
    std::vector<ColumnValue> m_entries;
};

// The reasons of a failed integrity check, keyed by field name, in column order.
using VerificationResult = std::vector<std::pair<QString, QString>>;

enum class InsertMode { insert, replace, ignore };

class TableInfo {
public:
    static constexpr int kRowidColumn = -1;

    TableInfo(QString sqlName, QString rowClass, QString companionClass, std::vector<ColumnSpec> columns,
              TableOptions options = {}, bool companionHasRowid = false);
    TableInfo(const TableInfo&) = delete;
    TableInfo& operator=(const TableInfo&) = delete;

    [[nodiscard]] const QString& sqlName() const { return m_sqlName; }
    [[nodiscard]] const QString& rowClassName() const { return m_rowClass; }
    [[nodiscard]] const QString& companionClassName() const { return m_companionClass; }
    [[nodiscard]] const std::vector<ColumnSpec>& columns() const { return m_columns; }
    [[nodiscard]] const ColumnSpec& column(int index) const { return m_columns[size_t(index)]; }
    [[nodiscard]] int columnIndex(const QString& sqlName) const;
    // SQL names of the key columns.
    [[nodiscard]] QStringList primaryKey() const;
    [[nodiscard]] const std::vector<QStringList>& uniqueKeys() const { return m_options.uniqueKeys; }
    [[nodiscard]] bool companionHasRowid() const { return m_companionHasRowid; }
    // NOT NULL, no default, and not the table's single INTEGER key (which
    // SQLite fills with the next row id).
    [[nodiscard]] bool isRequiredOnInsert(int column) const;
    // Field names of the columns an insert must give, in column order.
    [[nodiscard]] QStringList requiredFields() const;

    // Under another name when given (the temporary copy of a table rebuild).
    [[nodiscard]] QString createStatement(const QString& tableName = {}) const;

    // Reasons keyed by field name; empty when the map may be written.
    [[nodiscard]] VerificationResult validate(const ColumnMap& map, bool isInserting) const;
    // Throws InvalidDataException("Sorry, <text> cannot be used for that because: …");
    // the text form is only made when the check fails.
    void checkIntegrity(const ColumnMap& map, bool isInserting, const std::function<QString()>& textForm) const;

    [[nodiscard]] Statement insertStatement(const ColumnMap& map, InsertMode mode) const;
    // INSERT … ON CONFLICT (target) DO UPDATE SET every given column.
    [[nodiscard]] Statement upsertStatement(const ColumnMap& map, const QStringList& conflictTarget) const;
    // UPDATE … SET the given columns WHERE `where`; the map's values bind first.
    [[nodiscard]] Statement updateStatement(const ColumnMap& map, const QString& where, SqlArgs whereArgs) const;
    [[nodiscard]] Statement deleteStatement(const QString& where, SqlArgs whereArgs) const;

private:
    [[nodiscard]] QString columnList(const ColumnMap& map) const;
    // SQLite ignores the DEFAULT of an INTEGER PRIMARY KEY and hands out the
    // next row id instead; an insert that leaves such a key out gets its
    // declared default written explicitly.
    // Null when `map` needs nothing added.
    [[nodiscard]] std::optional<ColumnMap> withKeyDefault(const ColumnMap& map) const;
    [[nodiscard]] QString insertSql(const ColumnMap& map, InsertMode mode) const;

    QString m_sqlName;
    QString m_rowClass;
    QString m_companionClass;
    std::vector<ColumnSpec> m_columns;
    TableOptions m_options;
    bool m_companionHasRowid;
    int m_integerKey = -1;
    mutable std::mutex m_cacheMutex;
    mutable std::map<std::pair<int, quint64>, QString> m_insertSql;
    mutable std::map<std::pair<quint64, QStringList>, QString> m_upsertSql;
};

// A plain (or unique) index on one table.
struct IndexInfo {
    QString name;
    QString table;
    QStringList columns;
    bool unique = false;

    // "CREATE INDEX name ON table (a, b)"
    [[nodiscard]] QString createStatement() const;
};

// One entry of a database's schema: a table or an index.
class SchemaEntity {
public:
    SchemaEntity(const TableInfo& table) : m_table(&table) {}
    SchemaEntity(IndexInfo index) : m_index(std::move(index)) {}

    [[nodiscard]] bool isTable() const { return m_table != nullptr; }
    [[nodiscard]] const TableInfo* table() const { return m_table; }
    [[nodiscard]] const std::optional<IndexInfo>& index() const { return m_index; }
    [[nodiscard]] QString name() const { return m_table ? m_table->sqlName() : m_index->name; }
    [[nodiscard]] QString createStatement() const
    {
        return m_table ? m_table->createStatement() : m_index->createStatement();
    }

private:
    const TableInfo* m_table = nullptr;
    std::optional<IndexInfo> m_index;
};

// Double-quoted SQL identifier.
[[nodiscard]] QString quoted(const QString& identifier);

} // namespace zarvo::db
