#pragma once

#include "core/components/database/executor/background_executor.h"
#include "core/components/database/executor/completion.h"
#include "core/components/database/typed/sql_executor.h"
#include "core/components/database/typed/table_info.h"
#include "core/components/database/typed/transaction.h"
#include "core/components/database/typed/watched_query.h"

#include <QObject>
#include <QSet>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace zarvo {

class Migrator;
class TimerHandle;

// How the schema comes into being and moves forward.
struct MigrationStrategy {
    // A new file (user_version 0). Runs inside one transaction together with
    // setting the version, so a file is either fully built or left untouched.
    std::function<QCoro::Task<void>(Migrator&)> onCreate;
    // A file at an older version: bring it from `from` to `to`.
    std::function<QCoro::Task<void>(Migrator&, int from, int to)> onUpgrade;
    // Optional: runs at every opening of a file at this version (after the
    // above, when they ran) and before any other statement.
    std::function<QCoro::Task<void>(Migrator&)> beforeOpen;
    // Optional: builds the connection's own temporary objects (they go with
    // the connection). Runs at every opening, whatever the file's version,
    // last, and before any other statement.
    std::function<QCoro::Task<void>(Migrator&)> onConnection;
};

// The typed SQL layer's database: a schema (tables and indexes at a version)
// over a BackgroundExecutor. It opens the file at the first statement,
// serialises transactions against everything else, tells watched queries
// about committed changes, and closes for exit.
//
// A transaction holds the connection until its body ends; everyone else's
// statements wait. A statement issued through the database from the body's
// own code would wait for ever, so it throws TransactionMisuseException
// instead (likewise a statement through the database from the schema
// migration while the file opens). What is told apart: code that runs
// because the body was called or because a statement the body issued
// through its transaction came back, up to the body's next await — the
// body itself, the data-access methods it awaits, and anything they call
// on the spot. What is not: code of the body that runs after the body
// awaited something other than its transaction (a timer, a signal, another
// task), which waits as any outsider would; a hold of more than 5 s is then
// logged as a warning naming the transaction. Code the body starts on the
// spot without awaiting (a slot it triggers, a task it launches) counts as
// the body: starting database work from a body, other than through its
// transaction, is refused even when it would only have waited.
class Database : public QObject, public SqlExecutor {
    Q_OBJECT
public:
    // How long closeForExit waits for the worker to stop.
    static constexpr std::chrono::milliseconds kCloseTimeout{3000};
    // A hold on the connection longer than this is logged as a warning.
    static constexpr std::chrono::milliseconds kLongHold{5000};

    explicit Database(std::unique_ptr<BackgroundExecutor> executor, QObject* parent = nullptr);
    ~Database() override;

    [[nodiscard]] virtual int schemaVersion() const = 0;
    // Every table and index, in the order a new file creates them.
    [[nodiscard]] virtual std::vector<db::SchemaEntity> allSchemaEntities() const = 0;
    // Creates every entity on a new file; refuses to upgrade an older one.
    [[nodiscard]] virtual const MigrationStrategy& migration();

    [[nodiscard]] BackgroundExecutor& executor() const { return *m_executor; }

    QCoro::Task<db::QueryResult> select(db::Statement statement) override;
    QCoro::Task<db::ExecuteResult> execute(db::Statement statement) override;
    QCoro::Task<void> batch(db::Batch batch) override;

    // A query that runs again whenever a committed write touches a table it
    // reads (the tables SQLite reports for it, or `tables` when given).
    // Changes are gathered per turn of the event loop: a transaction or a
    // burst of writes gives one new result.
    [[nodiscard]] std::shared_ptr<WatchedQuery> watchQuery(db::Statement query, QStringList tables = {});

    template <class T>
    [[nodiscard]] Watch<T> watch(db::Statement query, std::function<T(const db::QueryResult&)> map,
                                 QStringList tables = {})
    {
        return Watch<T>(watchQuery(std::move(query), std::move(tables)), std::move(map));
    }

    template <class Row>
    [[nodiscard]] Watch<std::vector<Row>> watchRows(db::Statement query, QStringList tables = {})
    {
        return watch<std::vector<Row>>(
            std::move(query), [](const db::QueryResult& result) { return db::mapRows<Row>(result); },
            std::move(tables));
    }

    // Opens the file now (normally the first statement does).
    QCoro::Task<void> ensureOpen();

    // Closes for the application's exit: waits for a running transaction,
    // ends the connection and waits for the worker to stop, but never more
    // than kCloseTimeout in all, and never fails. Only the first call
    // closes; later ones wait for the same close. A database that never ran
    // a statement closes at once without starting its worker.
    QCoro::Task<void> closeForExit();

    [[nodiscard]] bool isOpen() const { return m_state == State::open; }
    [[nodiscard]] bool isClosed() const { return m_state == State::closed || m_closing; }

Q_SIGNALS:
    // Tables changed by commits since the last turn of the event loop.
    void tablesChanged(const QSet<QString>& tables);

protected:
    // Fails every statement still waiting for the worker. A subclass calls it
    // first in its destructor: the code those statements return to may still
    // reach the database, which must be whole while it does.
    void endWaits();
    QCoro::Task<void> runTransaction(std::function<QCoro::Task<void>(Transaction&)> body,
                                     std::source_location where) override;

private:
    friend class ConnectionScope;
    friend class Migrator;
    enum class State { idle, opening, open, failed, closed };

    // Who holds the connection while others wait: a transaction, or the
    // opening (with its schema migration).
    struct Hold {
        quint64 token = 0;
        bool opening = false;
        std::source_location where;
        qint64 sinceMicros = 0;
    };

    // "the transaction begun at core/sale/x.cpp:12"
    static QString describe(const std::source_location& where);
    [[nodiscard]] QString describe(const Hold& hold) const;
    // Throws when the code running now is the body of the hold in force.
    void refuseInsideOwnBody(bool beginsTransaction) const;
    void beginHold(quint64 token, bool opening, std::source_location where);
    void endHold();
    void armWatchdog();
    void onWatchdog();
    // Keeps a transaction that a late statement still refers to.
    void keepEnded(std::unique_ptr<Transaction> transaction);

    QCoro::Task<void> openSchema();
    QCoro::Task<void> close();
    QCoro::Task<void> closeAndWait();
    void onTablesCommitted(const QSet<QString>& tables);
    void throwIfUnusable() const;
    // Statement straight to the worker, for scopes that already hold the connection.
    QCoro::Task<db::QueryResult> rawSelect(db::Statement statement);
    QCoro::Task<db::ExecuteResult> rawExecute(db::Statement statement);
    QCoro::Task<void> rawBatch(std::vector<db::Statement> statements);

    std::unique_ptr<BackgroundExecutor> m_executor;
    std::unique_ptr<MigrationStrategy> m_defaultMigration;
    State m_state = State::idle;
    bool m_closing = false;
    std::exception_ptr m_openError;
    db::Completion m_opened;
    db::AsyncLock m_lock;
    std::unique_ptr<db::Completion> m_closeDone;
    QSet<QString> m_pendingChanges;
    bool m_flushScheduled = false;
    Hold m_hold;
    quint64 m_openingToken = 0;
    quint64 m_warnedToken = 0;
    std::shared_ptr<TimerHandle> m_watchdog;
    std::vector<std::unique_ptr<Transaction>> m_ended;
};

} // namespace zarvo
