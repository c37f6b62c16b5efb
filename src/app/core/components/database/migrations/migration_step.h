#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <variant>
#include <vector>

#include <qcoro/qcorotask.h>

namespace zarvo {

class AppDatabase;
class SqlExecutor;
struct MigrationServices;

namespace migration {

// ---- what a step changes in a file's layout ----
//
// Each step lists its changes to tables, columns and indexes. The runner
// carries out the executable ones in order (each only when it is still to
// do), and the same list tells what a file at any version looks like. Tables
// and columns take their current definition; a column keeps the name it had
// before a later rename.

// A table created from its current definition.
struct CreateTable {
    QString table;
};
// A table that exists only between two steps, with its own statement.
struct CreateInterimTable {
    QString table;
    QString sql;
};

enum class AddForm {
    // ALTER TABLE … ADD COLUMN with the column's current definition.
    byDefinition,
    // … ADD COLUMN name TEXT; nothing when `alternate` (when given) exists.
    asText,
    // … ADD COLUMN name `type`, the table listed without quotes.
    withType,
    // Added by the step itself: with the other missing columns of the
    // current definition, or by recreating the table (copy-rebuild).
    amongMissing,
};

struct AddColumn {
    QString table;
    QString column;
    AddForm form = AddForm::byDefinition;
    // The type (withType) or the alternate column (asText).
    QString detail = {};
};

// Renames `from` to `to` when the table has `from` and not `to`; with
// `addWhenNeither`, adds `to` by definition when it has neither.
struct RenameColumn {
    QString table;
    QString from;
    QString to;
    bool addWhenNeither = false;
};

// A column the current definitions no longer have, as it stood ("name TYPE"),
// from the table's creation until this step drops it.
struct RetireColumn {
    QString table;
    QString definition;
};

struct DropTable {
    QString table;
};

// CREATE [UNIQUE] INDEX IF NOT EXISTS …
struct CreateIndex {
    QString name;
    QString sql;
};

// Before this step the table had `before` as its unique key where its
// current definition has another.
struct ReplaceUniqueKey {
    QString table;
    QStringList before;
};

// A statement that changes data only.
struct RunSql {
    QString sql;
};

using LayoutChange = std::variant<CreateTable, CreateInterimTable, AddColumn, RenameColumn, RetireColumn, DropTable,
                                  CreateIndex, ReplaceUniqueKey, RunSql>;

// ---- steps ----

// What a step runs with: the connection (inside the step's transaction for
// `apply`, outside any for `prepare` and `finish`), the database and the
// services.
struct StepContext {
    SqlExecutor& scope;
    AppDatabase& database;
    MigrationServices& services;
};

using StepWork = std::function<QCoro::Task<void>(StepContext&)>;

// The step for `version` brings a file from version - 1 to `version`.
struct MigrationStep {
    int version = 0;
    // The step's file stem, or "inline".
    QString name;
    std::vector<LayoutChange> layout;
    // Work on the preferences and the secure store, and loading the cipher
    // key: before the step's transaction, never inside it. Run again when the
    // transaction does not commit, so it must be harmless twice.
    StepWork prepare;
    // Inside the step's transaction, which also records `version`. When
    // empty, the runner applies `layout`.
    StepWork apply;
    // After the commit.
    StepWork finish;
    // Foreign-key enforcement is switched off around the transaction (SQLite
    // ignores the switch inside one) and back on after, when it was on.
    bool rebuildsTables = false;
    // A step that only touches the stores (its `prepare`); such steps also
    // run for a file that is set aside.
    bool touchesStores = false;
};

// Carries out the executable changes of `layout`, in order.
QCoro::Task<void> applyLayout(SqlExecutor& scope, const std::vector<LayoutChange>& layout);

// Versions 2 to 44, one step each.
const std::map<int, MigrationStep>& steps();

// The steps, in parts.
std::vector<MigrationStep> stepsTo19();
std::vector<MigrationStep> stepsFrom20();

// Tables and columns that existed at version 1.
const std::vector<LayoutChange>& initialLayout();

} // namespace migration
} // namespace zarvo
