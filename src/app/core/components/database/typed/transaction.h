#pragma once

#include "core/components/database/typed/sql_executor.h"

namespace zarvo {

class Database;

// Statements straight on the connection, past the database's lock and
// opening gate. The base of transactions and of the schema migrator, both of
// which run while everyone else waits.
class ConnectionScope : public SqlExecutor {
public:
    QCoro::Task<db::QueryResult> select(db::Statement statement) override;
    QCoro::Task<db::ExecuteResult> execute(db::Statement statement) override;
    QCoro::Task<void> batch(db::Batch batch) override;

    [[nodiscard]] Database& database() const { return m_database; }
    // 0 outside any transaction; 1 in a transaction; 2 and more in savepoints.
    [[nodiscard]] int depth() const { return m_depth; }
    // False once its transaction has ended: statements then throw.
    [[nodiscard]] bool isActive() const { return m_active; }

protected:
    ConnectionScope(Database& database, int depth) : m_database(database), m_depth(depth) {}

    // BEGIN … COMMIT at depth 0; SAVEPOINT … RELEASE inside a transaction.
    QCoro::Task<void> runTransaction(std::function<QCoro::Task<void>(Transaction&)> body) override;
    void checkActive() const;

private:
    friend class Database;
    Database& m_database;
    int m_depth;
    bool m_active = true;
};

// An open transaction (or savepoint). Statements issued through it run
// inside it; everyone else's statements wait until it ends.
class Transaction final : public ConnectionScope {
public:
    Transaction(Database& database, int depth) : ConnectionScope(database, depth) {}
};

} // namespace zarvo
