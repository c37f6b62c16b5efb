#pragma once

#include "core/components/database/typed/sql_executor.h"

namespace zarvo {

class Database;

// Statements straight on the connection, past the database's lock and
// opening gate. The base of transactions and of the schema migrator, both of
// which run while everyone else waits.
class ConnectionScope : public SqlExecutor {
public:
    ConnectionScope(const ConnectionScope&) = delete;
    ConnectionScope& operator=(const ConnectionScope&) = delete;

    QCoro::Task<db::QueryResult> select(db::Statement statement) override;
    QCoro::Task<db::ExecuteResult> execute(db::Statement statement) override;
    QCoro::Task<void> batch(db::Batch batch) override;

    [[nodiscard]] Database& database() const { return m_database; }
    // 0 outside any transaction; 1 in a transaction; 2 and more in savepoints.
    [[nodiscard]] int depth() const { return m_depth; }
    // False once its transaction has ended: statements then throw.
    [[nodiscard]] bool isActive() const { return m_active; }

protected:
    // `token` names the hold on the connection these statements run under:
    // the transaction that took the database's lock, or the opening.
    ConnectionScope(Database& database, int depth, quint64 token)
        : m_database(database), m_depth(depth), m_token(token)
    {
    }

    // BEGIN … COMMIT at depth 0; SAVEPOINT … RELEASE inside a transaction.
    QCoro::Task<void> runTransaction(std::function<QCoro::Task<void>(Transaction&)> body,
                                     std::source_location where) override;
    void checkActive() const;

private:
    friend class Database;
    class Running;

    Database& m_database;
    int m_depth;
    quint64 m_token;
    bool m_active = true;
    // Statements issued through this scope whose answer has not come back.
    int m_running = 0;
};

// An open transaction (or savepoint). Statements issued through it run
// inside it; everyone else's statements wait until it ends. Only the
// database makes one, for the length of a body; it cannot be copied, so
// nothing can keep a working copy of it past that body.
class Transaction final : public ConnectionScope {
private:
    friend class ConnectionScope;
    friend class Database;
    Transaction(Database& database, int depth, quint64 token) : ConnectionScope(database, depth, token) {}
};

} // namespace zarvo
