#pragma once

namespace zarvo {

class AppDatabase;
class SqlExecutor;

// What every data-access object holds: the database, and the executor its
// statements run on — the database itself, or a transaction of it. The
// objects the database hands out run on the database; `on(tx)` gives the
// same object's operations inside a caller's transaction, where a
// transaction of the object's own becomes a savepoint:
//
//   co_await db.transaction([&](Transaction& tx) -> QCoro::Task<void> {
//       co_await db.userDao().on(tx).upsert(user);
//       co_await db.tenantDao().on(tx).replaceAll(tenants);
//   });
//
// Watched queries always run on the database: a stream outlives any
// transaction and re-runs after commits.
class Dao {
public:
    [[nodiscard]] AppDatabase& database() const { return *m_database; }
    [[nodiscard]] SqlExecutor& executor() const { return *m_executor; }
    // Whether statements run inside a caller's transaction.
    [[nodiscard]] bool inTransaction() const;

protected:
    explicit Dao(AppDatabase& database);
    Dao(AppDatabase& database, SqlExecutor& executor);

private:
    AppDatabase* m_database;
    SqlExecutor* m_executor;
};

} // namespace zarvo
