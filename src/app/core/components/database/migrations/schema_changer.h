#pragma once

// The operations the schema steps share: column tests and additions, the
// table rebuild, and looking up the current definitions.

#include "core/components/database/executor/sql_value.h"
#include "core/components/database/migrations/migration_step.h"

#include <QStringList>
#include <optional>

namespace zarvo {

namespace db {
class ColumnSpec;
class TableInfo;
} // namespace db

namespace migration {

// The current definition of a table, by its SQL name; nullptr when none.
[[nodiscard]] const db::TableInfo* currentTable(const QString& name);
// Throws std::logic_error for an unknown table or column.
[[nodiscard]] const db::TableInfo& requireTable(const QString& name);
[[nodiscard]] const db::ColumnSpec& currentColumn(const QString& table, const QString& column);

// The `name` field of every row of a table-info listing (`listing` is the
// PRAGMA statement, in the form the step uses).
QCoro::Task<QStringList> columnNames(SqlExecutor& scope, QString listing);
// "PRAGMA table_info('table')"
[[nodiscard]] QString quotedListing(const QString& table);

// CREATE TABLE IF NOT EXISTS with the current definition.
QCoro::Task<void> createTable(SqlExecutor& scope, QString table);
// Adds the column in the given form when the listing lacks it.
QCoro::Task<void> addColumn(SqlExecutor& scope, AddColumn change);
// Adds, by definition and in column order, every column of the table's
// current definition that it lacks.
QCoro::Task<void> addMissingColumns(SqlExecutor& scope, QString table);

// Gives an existing table its current definition when ALTER TABLE alone
// cannot: a new table under a temporary name, every column copied by name,
// the old one dropped, the new one renamed (legacy rename, so views and
// triggers elsewhere are not rewritten), its indexes and triggers created
// again and its AUTOINCREMENT counter kept. Runs inside the caller's
// transaction, with foreign-key enforcement already off; every column of the
// current definition must exist in the old table.
QCoro::Task<void> rebuildTable(SqlExecutor& scope, QString table);

// For copy-rebuilds: the rows of `query`, or nothing when it fails for any
// reason (a column or the table missing).
QCoro::Task<std::optional<db::QueryResult>> readKept(SqlExecutor& scope, QString query);
// DROP TABLE IF EXISTS, then CREATE from the current definition.
QCoro::Task<void> recreateTable(SqlExecutor& scope, QString table);

// Reading kept rows "as they come": nullopt for NULL or a column the row lacks.
[[nodiscard]] std::optional<QString> textOf(const db::ResultRow& row, const QString& column);
[[nodiscard]] std::optional<qint64> integerOf(const db::ResultRow& row, const QString& column);
[[nodiscard]] std::optional<double> realOf(const db::ResultRow& row, const QString& column);
// The flag rule: true exactly when the stored value is the integer 1.
[[nodiscard]] bool flagOf(const db::ResultRow& row, const QString& column);
[[nodiscard]] const db::SqlValue& valueOf(const db::ResultRow& row, const QString& column);

} // namespace migration
} // namespace zarvo
