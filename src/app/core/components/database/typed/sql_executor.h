#pragma once

#include "core/components/database/executor/sql_value.h"
#include "core/components/database/typed/batch.h"
#include "core/components/database/typed/table.h"

#include <functional>
#include <optional>
#include <source_location>
#include <type_traits>
#include <vector>

#include <qcoro/qcorotask.h>

namespace zarvo {

class Transaction;

// Whatever statements run on: the database itself, or a transaction of it.
// Data-access objects take the one they should use, so the same method
// works inside and outside a transaction.
class SqlExecutor {
public:
    virtual ~SqlExecutor() = default;

    virtual QCoro::Task<db::QueryResult> select(db::Statement statement) = 0;
    virtual QCoro::Task<db::ExecuteResult> execute(db::Statement statement) = 0;
    // All or nothing; see db::Batch.
    virtual QCoro::Task<void> batch(db::Batch batch) = 0;

    // Runs `body` in a transaction and returns what it returns. On the
    // database this is a transaction that others wait for; on a transaction
    // it is a savepoint, so a failure that the caller catches undoes only
    // the nested part. Whatever `body` throws rolls back and propagates.
    //
    //   int id = co_await db.transaction([&](Transaction& tx) -> QCoro::Task<int> { … });
    //
    // Inside the body every statement goes through `tx` (or a data-access
    // object given `tx`), and every one is awaited before the body ends:
    //  - a statement through the database from the body's own code throws
    //    TransactionMisuseException instead of waiting for the transaction
    //    that waits for it (see Database for what can be told apart);
    //  - a body that ends while a statement it issued through `tx` is still
    //    running fails the transaction (TransactionMisuseException), and
    //    `tx` used after its body throws TransactionEndedException.
    // `where` names the transaction in warnings about a long hold and in
    // those errors.
    template <class Body>
    auto transaction(Body body, std::source_location where = std::source_location::current())
        -> std::invoke_result_t<Body&, Transaction&>
    {
        using Result = typename std::invoke_result_t<Body&, Transaction&>::value_type;
        if constexpr (std::is_void_v<Result>) {
            std::function<QCoro::Task<void>(Transaction&)> run = [&body](Transaction& tx) -> QCoro::Task<void> {
                co_await body(tx);
            };
            co_await runTransaction(std::move(run), where);
        } else {
            std::optional<Result> result;
            std::function<QCoro::Task<void>(Transaction&)> run = [&body, &result](Transaction& tx) -> QCoro::Task<void> {
                result.emplace(co_await body(tx));
            };
            co_await runTransaction(std::move(run), where);
            co_return std::move(*result);
        }
    }

    // ---- typed helpers ----
    //
    // The writes build their statement in the template and run it through
    // one coroutine shared by every table (a statement that cannot be built,
    // e.g. a missing required column, fails the returned task as a failed
    // statement would). The reads are coroutines per row type, compiled once
    // in the table's source file (ZARVO_DB_EXTERN_QUERIES below).

    template <class Row>
    QCoro::Task<std::vector<Row>> selectRows(db::Statement statement, QString tablePrefix = {});

    template <class Row>
    QCoro::Task<std::optional<Row>> selectFirst(db::Statement statement, QString tablePrefix = {});

    // Every row of the row record's table.
    template <class Row>
    QCoro::Task<std::vector<Row>> selectAll()
    {
        return selectRows<Row>(db::Statement(QStringLiteral("SELECT * FROM ") + db::quoted(Row::tableInfo().sqlName())));
    }

    // Writes the present members (or a row's fields) and returns the new
    // row id. Checked first: nothing runs when a required column is missing.
    template <class X>
    QCoro::Task<qint64> insert(X companionOrRow, db::InsertMode mode = db::InsertMode::insert)
    {
        return runBuilt(Outcome::lastInsertRowId,
                        [value = std::move(companionOrRow), mode] { return db::insertStatementFor(value, mode); });
    }

    // INSERT OR IGNORE: the new row id, or nullopt when a constraint kept the
    // row out (never the id of some earlier insert).
    template <class X>
    QCoro::Task<std::optional<qint64>> insertOrIgnore(X companionOrRow)
    {
        return runBuiltIfAdmitted([value = std::move(companionOrRow)] {
            return db::insertStatementFor(value, db::InsertMode::ignore);
        });
    }

    // Inserts, or on a conflict on `conflictTarget` (the primary key when
    // empty) updates the existing row with the given columns.
    template <class X>
    QCoro::Task<void> insertOnConflictUpdate(X companionOrRow, QStringList conflictTarget = {})
    {
        return runBuiltOnly([value = std::move(companionOrRow), target = std::move(conflictTarget)] {
            return db::upsertStatementFor(value, target);
        });
    }

    // Sets the present members on the rows matching `where`; the number of
    // rows changed. A companion with nothing present changes nothing.
    template <class X>
    QCoro::Task<qint64> update(X companion, QString where, db::SqlArgs whereArgs = {})
    {
        if (companion.toColumns().isEmpty()) {
            return runBuilt(Outcome::changes, {});
        }
        return runBuilt(Outcome::changes, [value = std::move(companion), where = std::move(where),
                                           args = std::move(whereArgs)]() mutable {
            return db::updateStatementFor(value, where, std::move(args));
        });
    }

    // Deletes the rows matching `where` (all rows when empty); the number deleted.
    template <class Row>
    QCoro::Task<qint64> deleteWhere(QString where = {}, db::SqlArgs whereArgs = {})
    {
        return runBuilt(Outcome::changes, [where = std::move(where), args = std::move(whereArgs)]() mutable {
            return Row::tableInfo().deleteStatement(where, std::move(args));
        });
    }

protected:
    virtual QCoro::Task<void> runTransaction(std::function<QCoro::Task<void>(Transaction&)> body,
                                             std::source_location where) = 0;

private:
    using Build = std::function<db::Statement()>;
    enum class Outcome { lastInsertRowId, changes };
    // Builds the statement (none: nothing to run, 0) and runs it.
    QCoro::Task<qint64> runBuilt(Outcome outcome, Build build);
    QCoro::Task<std::optional<qint64>> runBuiltIfAdmitted(Build build);
    QCoro::Task<void> runBuiltOnly(Build build);
};

template <class Row>
QCoro::Task<std::vector<Row>> SqlExecutor::selectRows(db::Statement statement, QString tablePrefix)
{
    const db::QueryResult result = co_await select(std::move(statement));
    co_return db::mapRows<Row>(result, tablePrefix);
}

template <class Row>
QCoro::Task<std::optional<Row>> SqlExecutor::selectFirst(db::Statement statement, QString tablePrefix)
{
    const db::QueryResult result = co_await select(std::move(statement));
    if (result.isEmpty()) {
        co_return std::nullopt;
    }
    co_return db::mapRow<Row>(result.row(0), tablePrefix);
}

} // namespace zarvo

// In a table's header, after its records: the typed reads of the row type
// are compiled once, in the table's source file (ZARVO_DB_DEFINE_TABLE
// expands ZARVO_DB_QUERIES_OF there), rather than in every file that runs
// them.
#define ZARVO_DB_EXTERN_QUERIES(RowT) ZARVO_DB_QUERIES_OF(extern template, RowT)
#define ZARVO_DB_QUERIES_OF(instantiation, RowT)                                                                   \
    instantiation auto ::zarvo::SqlExecutor::selectRows<RowT>(::zarvo::db::Statement, QString)                    \
        -> QCoro::Task<std::vector<RowT>>;                                                                         \
    instantiation auto ::zarvo::SqlExecutor::selectFirst<RowT>(::zarvo::db::Statement, QString)                   \
        -> QCoro::Task<std::optional<RowT>>;
