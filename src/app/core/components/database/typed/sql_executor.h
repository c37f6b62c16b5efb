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

    template <class Row>
    QCoro::Task<std::vector<Row>> selectRows(db::Statement statement, QString tablePrefix = {})
    {
        const db::QueryResult result = co_await select(std::move(statement));
        co_return db::mapRows<Row>(result, tablePrefix);
    }

    template <class Row>
    QCoro::Task<std::optional<Row>> selectFirst(db::Statement statement, QString tablePrefix = {})
    {
        const db::QueryResult result = co_await select(std::move(statement));
        if (result.isEmpty()) {
            co_return std::nullopt;
        }
        co_return db::mapRow<Row>(result.row(0), tablePrefix);
    }

    // Every row of the row record's table.
    template <class Row>
    QCoro::Task<std::vector<Row>> selectAll()
    {
        co_return co_await selectRows<Row>(db::Statement(QStringLiteral("SELECT * FROM ") + db::quoted(Row::tableInfo().sqlName())));
    }

    // Writes the present members (or a row's fields) and returns the new
    // row id. Checked first: nothing runs when a required column is missing.
    template <class X>
    QCoro::Task<qint64> insert(X companionOrRow, db::InsertMode mode = db::InsertMode::insert)
    {
        db::Statement statement = db::insertStatementFor(companionOrRow, mode);
        const db::ExecuteResult result = co_await execute(std::move(statement));
        co_return result.lastInsertRowId;
    }

    // INSERT OR IGNORE: the new row id, or nullopt when a constraint kept the
    // row out (never the id of some earlier insert).
    template <class X>
    QCoro::Task<std::optional<qint64>> insertOrIgnore(X companionOrRow)
    {
        db::Statement statement = db::insertStatementFor(companionOrRow, db::InsertMode::ignore);
        const db::ExecuteResult result = co_await execute(std::move(statement));
        co_return result.changes > 0 ? std::optional<qint64>(result.lastInsertRowId) : std::nullopt;
    }

    // Inserts, or on a conflict on `conflictTarget` (the primary key when
    // empty) updates the existing row with the given columns.
    template <class X>
    QCoro::Task<void> insertOnConflictUpdate(X companionOrRow, QStringList conflictTarget = {})
    {
        db::Statement statement = db::upsertStatementFor(companionOrRow, conflictTarget);
        co_await execute(std::move(statement));
    }

    // Sets the present members on the rows matching `where`; the number of
    // rows changed. A companion with nothing present changes nothing.
    template <class X>
    QCoro::Task<qint64> update(X companion, QString where, db::SqlArgs whereArgs = {})
    {
        if (companion.toColumns().isEmpty()) {
            co_return 0;
        }
        db::Statement statement = db::updateStatementFor(companion, where, std::move(whereArgs));
        const db::ExecuteResult result = co_await execute(std::move(statement));
        co_return result.changes;
    }

    // Deletes the rows matching `where` (all rows when empty); the number deleted.
    template <class Row>
    QCoro::Task<qint64> deleteWhere(QString where = {}, db::SqlArgs whereArgs = {})
    {
        const db::ExecuteResult result =
            co_await execute(Row::tableInfo().deleteStatement(where, std::move(whereArgs)));
        co_return result.changes;
    }

protected:
    virtual QCoro::Task<void> runTransaction(std::function<QCoro::Task<void>(Transaction&)> body,
                                             std::source_location where) = 0;
};

} // namespace zarvo
