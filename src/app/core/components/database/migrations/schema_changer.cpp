/*
 * Turns a step's list of layout changes into SQL on the executor it is given, and provides the
 * reads and rebuilds that steps with code of their own call directly. applyLayout walks the list
 * in order; column additions and renames first list the table's columns, so a change that is
 * already in the file is not made twice. Definitions come from one map of the current schema, not
 * from the schema as it stood at the step's version. Copy-rebuilds read rows with readKept, call
 * recreateTable, then take the fields out through valueOf and the typed readers built on it.
 */
#include "core/components/database/migrations/schema_changer.h"

#include "core/components/database/app_database.h"
#include "core/components/database/tables/all_tables.h"
#include "core/components/database/typed/migrator.h"
#include "core/logging/logger.h"

#include <QHash>
#include <stdexcept>

namespace zarvo::migration {

namespace {
// Built on first use and kept for the life of the program. It holds pointers, so the definitions
// must live as long. A new table has to be entered here by hand: requireTable throws for a name
// that is not in the map, and creating, rebuilding and extending by definition all go through it.
const QHash<QString, const db::TableInfo*>& tablesByName()
{
    static const QHash<QString, const db::TableInfo*> tables = [] {
        QHash<QString, const db::TableInfo*> out;
        for (const db::TableInfo* info :
             {&TenantData::tableInfo(), &LocationData::tableInfo(), &UserData::tableInfo(), &Category::tableInfo(),
              &Item::tableInfo(), &CategoryItem::tableInfo(), &Customer::tableInfo(), &FunctionType::tableInfo(),
              &PosSession::tableInfo(), &Order::tableInfo(), &OrderTender::tableInfo(), &OrderItem::tableInfo(),
              &PosReturn::tableInfo(), &PosReturnLine::tableInfo(), &PosReturnRefund::tableInfo(),
              &OutboxOp::tableInfo(), &SyncStateData::tableInfo(), &BootstrapStateData::tableInfo(),
              &DatasetSyncProgressData::tableInfo(), &IdMapData::tableInfo(), &ZatcaUnit::tableInfo(),
              &ZatcaDocument::tableInfo(), &ZatcaDocumentAck::tableInfo()}) {
            out.insert(info->sqlName(), info);
        }
        return out;
    }();
    return tables;
}

// The text is taken by value because a coroutine can still be suspended when the caller's
// temporary string is gone. The other coroutines here take their table names by value for the same
// reason.
QCoro::Task<void> run(SqlExecutor& scope, QString sql)
{
    co_await scope.execute(db::Statement(std::move(sql)));
}
} // namespace

const db::TableInfo* currentTable(const QString& name) { return tablesByName().value(name, nullptr); }

const db::TableInfo& requireTable(const QString& name)
{
    const db::TableInfo* info = currentTable(name);
    if (!info) {
        throw std::logic_error(QString(QStringLiteral("No current definition of the table ") + name).toStdString());
    }
    return *info;
}

const db::ColumnSpec& currentColumn(const QString& table, const QString& column)
{
    const db::TableInfo& info = requireTable(table);
    const int index = info.columnIndex(column);
    if (index < 0) {
        throw std::logic_error(QString(QStringLiteral("No current definition of the column ") + table + u'.' + column).toStdString());
    }
    return info.column(index);
}

QString quotedListing(const QString& table) { return QStringLiteral("PRAGMA table_info('") + table + QStringLiteral("')"); }

QCoro::Task<QStringList> columnNames(SqlExecutor& scope, QString listing)
{
    const db::QueryResult result = co_await scope.select(db::Statement(std::move(listing)));
    QStringList names;
    const int name = result.columnIndex(QStringLiteral("name"));
    // SQLite answers table_info for an absent table with no rows rather than an error, so an empty
    // list can mean that the table is missing. A result without a name field also ends as an empty
    // list, through the first test of the condition.
    for (int i = 0; name >= 0 && i < result.size(); ++i) {
        names << result.at(i, name).text();
    }
    co_return names;
}

QCoro::Task<void> createTable(SqlExecutor& scope, QString table)
{
    co_await run(scope, requireTable(table).createStatement());
}

// Except for amongMissing, the columns are listed afresh on each call, so repeating an addition
// does nothing. For an absent table the list is empty, ALTER TABLE is still sent and SQLite
// rejects it. ADD COLUMN cannot bring in a PRIMARY KEY or UNIQUE column; that takes rebuildTable.
QCoro::Task<void> addColumn(SqlExecutor& scope, AddColumn change)
{
    switch (change.form) {
    case AddForm::byDefinition: {
        const QStringList names = co_await columnNames(scope, quotedListing(change.table));
        if (!names.contains(change.column)) {
            co_await run(scope, QStringLiteral("ALTER TABLE ") + change.table + QStringLiteral(" ADD COLUMN ")
                                    + currentColumn(change.table, change.column).definition());
        }
        break;
    }
    case AddForm::asText: {
        const QStringList names = co_await columnNames(scope, quotedListing(change.table));
        // In this form detail is a second column name: if either name is present, nothing is
        // added. With an empty detail only the column's own name counts.
        const bool hasAlternate = !change.detail.isEmpty() && names.contains(change.detail);
        if (!names.contains(change.column) && !hasAlternate) {
            co_await run(scope, QStringLiteral("ALTER TABLE ") + change.table + QStringLiteral(" ADD COLUMN ")
                                    + change.column + QStringLiteral(" TEXT"));
        }
        break;
    }
    case AddForm::withType: {
        const QStringList names =
            co_await columnNames(scope, QStringLiteral("PRAGMA table_info(") + change.table + u')');
        // In this form detail is the SQL type, written after the column name as it stands.
        if (!names.contains(change.column)) {
            co_await run(scope, QStringLiteral("ALTER TABLE ") + change.table + QStringLiteral(" ADD COLUMN ")
                                    + change.column + u' ' + change.detail);
        }
        break;
    }
    case AddForm::amongMissing:
        // Added by the step's own code, with the table's other missing columns.
        break;
    }
}

QCoro::Task<void> addMissingColumns(SqlExecutor& scope, QString table)
{
    const QStringList names = co_await columnNames(scope, quotedListing(table));
    const db::TableInfo& info = requireTable(table);
    // SQLite puts added columns at the end of the stored table, whatever their place in the
    // definition. Code that copies such a table must therefore go by name, not by position.
    for (const db::ColumnSpec& column : info.columns()) {
        if (!names.contains(column.sqlName())) {
            co_await run(scope, QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ADD COLUMN ") + column.definition());
        }
    }
}

// What DROP TABLE destroys (indexes, triggers, the sqlite_sequence row) is read before the drop
// and put back after the rename. When the old table may lack a current column, addMissingColumns
// has to run first, or the copying SELECT fails.
QCoro::Task<void> rebuildTable(SqlExecutor& scope, QString table)
{
    const db::TableInfo& info = requireTable(table);
    // A table that already has its current definition (one an earlier step
    // created from it) is left as it is: copying it would change nothing
    // and rewrite every page.
    db::Statement storedQuery(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"), {table});
    const db::QueryResult stored = co_await scope.select(std::move(storedQuery));
    // SQLite stores a CREATE TABLE text without IF NOT EXISTS and without the closing semicolon,
    // so both come off before the comparison. The match is exact: any other difference in the
    // text, even in spacing, leads to the full rebuild.
    QString current = info.createStatement();
    current.replace(QStringLiteral("CREATE TABLE IF NOT EXISTS "), QStringLiteral("CREATE TABLE "));
    current.chop(current.endsWith(u';') ? 1 : 0);
    if (!stored.isEmpty() && stored.at(0, 0).isText() && stored.at(0, 0).text() == current) {
        co_return;
    }
    // Indexes and triggers go with the dropped table; automatic indexes
    // (no SQL) come back from the definition itself.
    db::Statement attachedQuery(QStringLiteral("SELECT sql FROM sqlite_master WHERE tbl_name = ? AND type IN ('index', 'trigger') "
                                               "AND sql IS NOT NULL ORDER BY rowid"),
                                {table});
    const db::QueryResult attached = co_await scope.select(std::move(attachedQuery));
    // No sqlite_sequence before the file's first AUTOINCREMENT table.
    const std::optional<db::QueryResult> sequence =
        co_await readKept(scope, QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = '") + table + u'\'');

    const QString temporary = table + QStringLiteral("_rebuilt");
    // For items this is items_rebuilt. The CREATE that follows says IF NOT EXISTS, so a leftover
    // table of that name would be accepted silently, with its old columns and rows.
    co_await run(scope, QStringLiteral("DROP TABLE IF EXISTS ") + db::quoted(temporary));
    co_await run(scope, info.createStatement(temporary));
    QStringList columns;
    for (const db::ColumnSpec& column : info.columns()) {
        columns << db::quoted(column.sqlName());
    }
    const QString list = columns.join(QStringLiteral(", "));
    // The same list serves both sides, so each value lands under its own name even where the
    // column order differs. A column that only the old table has is left behind here.
    co_await run(scope, QStringLiteral("INSERT INTO ") + db::quoted(temporary) + QStringLiteral(" (") + list
                            + QStringLiteral(") SELECT ") + list + QStringLiteral(" FROM ") + db::quoted(table));
    // The old pages need not be zeroed as they are freed (the tables rebuilt
    // hold no secrets); with a large table that would write it all again.
    const db::QueryResult secureDelete = co_await scope.select(db::Statement("PRAGMA secure_delete"));
    co_await run(scope, QStringLiteral("PRAGMA secure_delete = FAST"));
    co_await run(scope, QStringLiteral("DROP TABLE ") + db::quoted(table));
    if (!secureDelete.isEmpty()) {
        // The mode belongs to the connection, not to the one DROP, so the value read before is set
        // again at once; later deletes would otherwise run under FAST.
        co_await run(scope, QStringLiteral("PRAGMA secure_delete = ") + QString::number(db::readInteger(secureDelete.at(0, 0), {})));
    }
    co_await run(scope, QStringLiteral("PRAGMA legacy_alter_table = ON"));
    std::exception_ptr failure;
    try {
        co_await run(scope, QStringLiteral("ALTER TABLE ") + db::quoted(temporary) + QStringLiteral(" RENAME TO ")
                                + db::quoted(table));
    } catch (...) {
        failure = std::current_exception();
    }
    co_await run(scope, QStringLiteral("PRAGMA legacy_alter_table = OFF"));
    if (failure) {
        std::rethrow_exception(failure);
    }
    // The stored statements name the table by its final name, which exists again only after the
    // rename.
    for (int i = 0; i < attached.size(); ++i) {
        co_await run(scope, attached.at(i, 0).text());
    }
    if (sequence && !sequence->isEmpty() && !sequence->at(0, 0).isNull()) {
        // Copying rows with their ids sets the counter to the highest id
        // copied; ids once handed out (and since deleted) stay used.
        const db::SqlValue seq = sequence->at(0, 0);
        // The rename has carried the counter row over to the final name. With ids up to 7 copied
        // and an old counter of 10, 7 < 10 holds, the counter becomes 10 and the next id is 11.
        // With an old counter of 7 nothing is updated.
        db::Statement keep(QStringLiteral("UPDATE sqlite_sequence SET seq = ? WHERE name = ? AND seq < ?"), {seq, table, seq});
        co_await scope.execute(std::move(keep));
    }
}

// Only db::SqlException becomes nullopt; other exceptions pass through. A query that succeeds
// without rows gives an empty result instead, so callers have to allow for both.
QCoro::Task<std::optional<db::QueryResult>> readKept(SqlExecutor& scope, QString query)
{
    try {
        co_return co_await scope.select(db::Statement(std::move(query)));
    } catch (const db::SqlException& error) {
        // A table the old file never had (sqlite_sequence before the first
        // AUTOINCREMENT row): nothing to keep.
        logger().info(QStringLiteral("Schema change: nothing kept from a read that failed: ") + error.message());
        co_return std::nullopt;
    }
}

// Destroys the rows, so the caller must have read them into memory first. Unlike rebuildTable, it
// does not bring back the table's indexes and triggers.
QCoro::Task<void> recreateTable(SqlExecutor& scope, QString table)
{
    co_await run(scope, QStringLiteral("DROP TABLE IF EXISTS ") + table);
    co_await createTable(scope, table);
}

// Returns a reference, either into the row or to a shared value that is static so that it outlives
// the call. The row must live as long as the reference is used.
const db::SqlValue& valueOf(const db::ResultRow& row, const QString& column)
{
    static const db::SqlValue null;
    return row.contains(column) ? row.value(column) : null;
}

std::optional<QString> textOf(const db::ResultRow& row, const QString& column)
{
    return db::read<QString>(valueOf(row, column), column);
}

std::optional<qint64> integerOf(const db::ResultRow& row, const QString& column)
{
    return db::read<qint64>(valueOf(row, column), column);
}

std::optional<double> realOf(const db::ResultRow& row, const QString& column)
{
    return db::read<double>(valueOf(row, column), column);
}

bool flagOf(const db::ResultRow& row, const QString& column)
{
    const db::SqlValue& value = valueOf(row, column);
    // The type is tested before the value is read. NULL, an absent column, the text "1" and the
    // integer 2 all give false.
    return value.isInteger() && value.integer() == 1;
}

} // namespace zarvo::migration

namespace zarvo::migration {

// Changes run in list order: a table must stand before its index, and a column before the SQL that
// fills it. The list is held by reference across suspensions, so the caller must keep it alive
// until the task ends.
QCoro::Task<void> applyLayout(SqlExecutor& scope, const std::vector<LayoutChange>& layout)
{
    for (const LayoutChange& change : layout) {
        if (const auto* create = std::get_if<CreateTable>(&change)) {
            co_await createTable(scope, create->table);
        } else if (const auto* interim = std::get_if<CreateInterimTable>(&change)) {
            co_await run(scope, interim->sql);
        } else if (const auto* add = std::get_if<AddColumn>(&change)) {
            co_await addColumn(scope, *add);
        } else if (const auto* rename = std::get_if<RenameColumn>(&change)) {
            const QStringList names = co_await columnNames(scope, quotedListing(rename->table));
            // The new name is there when the rename was already done or the table was created from
            // the current definition; either way the next change follows.
            if (names.contains(rename->to)) {
                continue;
            }
            if (names.contains(rename->from)) {
                co_await run(scope, QStringLiteral("ALTER TABLE ") + rename->table + QStringLiteral(" RENAME COLUMN ")
                                        + rename->from + QStringLiteral(" TO ") + rename->to);
            } else if (rename->addWhenNeither) {
                // With neither name present, addWhenNeither decides between adding the column anew
                // and passing over the change without an error.
                co_await run(scope, QStringLiteral("ALTER TABLE ") + rename->table + QStringLiteral(" ADD COLUMN ")
                                        + currentColumn(rename->table, rename->to).definition());
            }
        } else if (const auto* drop = std::get_if<DropTable>(&change)) {
            co_await run(scope, QStringLiteral("DROP TABLE IF EXISTS ") + drop->table);
        } else if (const auto* index = std::get_if<CreateIndex>(&change)) {
            co_await run(scope, index->sql);
        } else if (const auto* sql = std::get_if<RunSql>(&change)) {
            co_await run(scope, sql->sql);
        }
        // Retired columns and replaced keys go with the step's own rebuild.
    }
}

} // namespace zarvo::migration
