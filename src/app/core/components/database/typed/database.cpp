/*
 * Opens the database file at first use and passes statements to a background executor in an order
 * kept by one lock. select, execute and batch refuse calls from inside the body that holds the
 * connection, wait for the opening, then hold m_lock just long enough to hand their work over.
 * runTransaction keeps the lock until its body has ended. m_hold records the present holder, and
 * both the refusal and the watchdog read it. Commits reported by the executor are gathered into
 * one tablesChanged signal, and closing queues on the same lock.
 */
#include "core/components/database/typed/database.h"

#include "core/components/database/executor/database_errors.h"
#include "core/components/database/executor/running_body.h"
#include "core/components/database/typed/migrator.h"
#include "core/helpers/async.h"
#include "core/helpers/clock.h"
#include "core/logging/logger.h"
#include "core/state/guarded_by.h"

namespace zarvo {

Database::Database(std::unique_ptr<BackgroundExecutor> executor, QObject* parent)
    : QObject(parent), m_executor(std::move(executor))
{
    connect(m_executor.get(), &BackgroundExecutor::tablesCommitted, this, &Database::onTablesCommitted);
}

Database::~Database()
{
    endWaits();
}

void Database::endWaits()
{
    // Statements still waiting for the worker fail now (waiters behind them
    // in the lock follow as the chain unwinds); after this they would wait
    // for ever. A second call finds nothing left to end.
    m_executor->endWaits();
}

// The default strategy is built at the first call and kept, because callers get a reference to it.
// It sets neither beforeOpen nor onConnection, so openSchema skips those steps.
const MigrationStrategy& Database::migration()
{
    if (!m_defaultMigration) {
        m_defaultMigration = std::make_unique<MigrationStrategy>();
        m_defaultMigration->onCreate = [](Migrator& migrator) -> QCoro::Task<void> { co_await migrator.createAll(); };
        m_defaultMigration->onUpgrade = [](Migrator&, int from, int to) -> QCoro::Task<void> {
            // Stamping the new version on a file laid out for an older one
            // would hide the difference until a statement failed on it.
            throw db::SchemaUpgradeException(QStringLiteral("The database file is at schema version ")
                                             + QString::number(from) + QStringLiteral(" and cannot be brought to ")
                                             + QString::number(to));
            // Never reached, but the keyword makes this lambda a coroutine, so the exception
            // travels in the task and appears where it is awaited.
            co_return;
        };
    }
    return *m_defaultMigration;
}

// Refuses a closed or failed database and lets the other states pass, including opening.
void Database::throwIfUnusable() const
{
    if (m_state == State::closed) {
        throw db::DatabaseClosedException();
    }
    if (m_state == State::failed) {
        std::rethrow_exception(m_openError);
    }
}

// The first caller does the opening itself; callers that arrive meanwhile wait on m_opened and
// then look at the state afresh, so a failed opening reaches them as the same exception.
QCoro::Task<void> Database::ensureOpen()
{
    for (;;) {
        switch (m_state) {
        case State::open:
            co_return;
        case State::failed:
            std::rethrow_exception(m_openError);
        case State::closed:
            throw db::DatabaseClosedException();
        case State::opening:
            co_await m_opened.wait();
            continue;
        case State::idle:
            break;
        }
        // Reached from idle alone: the break above leaves the switch, this one the loop.
        break;
    }
    if (m_closing) {
        throw db::DatabaseClosedException();
    }
    // Set before the first suspension, so that a second caller finds the opening under way and
    // does not start another.
    m_state = State::opening;
    const quint64 caller = db::runningBody();
    m_openingToken = db::newTransactionToken();
    beginHold(m_openingToken, true, std::source_location::current());
    std::exception_ptr failure;
    try {
        // The schema step runs only after open() has given true. When either gives false, the
        // coroutine ends without touching a member again.
        if (!co_await guardedQuietly(this, m_executor->open()) || !co_await guardedQuietly(this, openSchema())) {
            co_return;
        }
    } catch (...) {
        // Kept rather than thrown on, so that success and failure both end the hold, restore the
        // caller's marker and wake the waiters.
        failure = std::current_exception();
    }
    endHold();
    db::setRunningBody(caller);
    if (failure) {
        // Kept: every later statement of this run fails the same way, and
        // nothing retries the opening.
        m_openError = failure;
        m_state = State::failed;
        logger().error(QStringLiteral("The database could not be opened"), LoggedError::of(failure));
    } else {
        m_state = State::open;
    }
    // The state must be final by now: a waiter that still read opening would go back to waiting.
    m_opened.fire();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

// With a target of 3, a file at version 0 is created and stamped 3, one at 2 goes through
// onUpgrade(2, 3), and one at 3 goes straight to beforeOpen. One at 5 is logged and skips
// beforeOpen, but still gets onConnection.
QCoro::Task<void> Database::openSchema()
{
    Migrator root(*this);
    const int version = co_await root.userVersion();
    const int target = schemaVersion();
    const MigrationStrategy& strategy = migration();
    if (version == 0) {
        // One transaction for the whole file: a creation cut short leaves
        // version 0 and no half-built schema behind (whose CREATE INDEX
        // would fail on every later start).
        co_await root.transaction([&](Transaction&) -> QCoro::Task<void> {
            Migrator inTransaction(*this, 1);
            co_await strategy.onCreate(inTransaction);
            co_await inTransaction.setUserVersion(target);
        });
    } else if (version < target) {
        co_await strategy.onUpgrade(root, version, target);
        // The strategy may have set the version itself, so it is read back and written only when
        // it differs.
        if (co_await root.userVersion() != target) {
            co_await root.setUserVersion(target);
        }
    }
    if (version > target) {
        // A file from a newer build keeps its version: lowering it would make
        // that build run its upgrade steps a second time.
        logger().warning(QStringLiteral("The database file is at schema version ") + QString::number(version)
                         + QStringLiteral(", newer than this program's ") + QString::number(target)
                         + QStringLiteral("; it is opened as it is"));
    } else if (strategy.beforeOpen) {
        co_await strategy.beforeOpen(root);
    }
    if (strategy.onConnection) {
        co_await strategy.onConnection(root);
    }
}

// Takes no lock, and neither do the two methods below: the caller must already hold the
// connection.
QCoro::Task<db::QueryResult> Database::rawSelect(db::Statement statement)
{
    throwIfUnusable();
    co_return co_await m_executor->select(std::move(statement));
}

QCoro::Task<db::ExecuteResult> Database::rawExecute(db::Statement statement)
{
    throwIfUnusable();
    co_return co_await m_executor->execute(std::move(statement));
}

QCoro::Task<void> Database::rawBatch(std::vector<db::Statement> statements)
{
    throwIfUnusable();
    co_await m_executor->batch(std::move(statements));
}

QCoro::Task<db::QueryResult> Database::select(db::Statement statement)
{
    // Has to precede the first co_await, while the code running is still the caller's.
    refuseInsideOwnBody(false);
    co_await ensureOpen();
    co_await m_lock.lock();
    // A QCoro task starts running when it is called, so filling this is what sends the statement.
    // It is declared outside the try so that the answer can be awaited after the unlock.
    std::optional<QCoro::Task<db::QueryResult>> pending;
    try {
        // Handed to the worker while the lock is held, so it lands before
        // any transaction that is waiting for the lock; the answer is
        // awaited after letting go.
        pending.emplace(rawSelect(std::move(statement)));
    } catch (...) {
        m_lock.unlock();
        throw;
    }
    m_lock.unlock();
    // An exception inside rawSelect is stored in the task and comes out here. So a select that
    // waited for the lock behind close() passes ensureOpen, then finds the state closed and ends
    // with DatabaseClosedException.
    co_return co_await std::move(*pending);
}

QCoro::Task<db::ExecuteResult> Database::execute(db::Statement statement)
{
    refuseInsideOwnBody(false);
    co_await ensureOpen();
    co_await m_lock.lock();
    std::optional<QCoro::Task<db::ExecuteResult>> pending;
    try {
        pending.emplace(rawExecute(std::move(statement)));
    } catch (...) {
        m_lock.unlock();
        throw;
    }
    m_lock.unlock();
    co_return co_await std::move(*pending);
}

QCoro::Task<void> Database::batch(db::Batch batch)
{
    refuseInsideOwnBody(false);
    // An empty batch does not open the file, but misuse from inside a transaction body has already
    // been reported.
    if (batch.isEmpty()) {
        co_return;
    }
    co_await ensureOpen();
    co_await m_lock.lock();
    std::optional<QCoro::Task<void>> pending;
    try {
        pending.emplace(rawBatch(batch.takeStatements()));
    } catch (...) {
        m_lock.unlock();
        throw;
    }
    m_lock.unlock();
    co_await std::move(*pending);
}

QCoro::Task<void> Database::runTransaction(std::function<QCoro::Task<void>(Transaction&)> body,
                                           std::source_location where)
{
    refuseInsideOwnBody(true);
    // Read before the first suspension, since other code may run, and change the marker, while
    // this coroutine waits.
    const quint64 caller = db::runningBody();
    co_await ensureOpen();
    co_await m_lock.lock();
    const quint64 token = db::newTransactionToken();
    beginHold(token, false, where);
    std::exception_ptr failure;
    try {
        // Checked again because the database may have been closed while this waited for the lock.
        throwIfUnusable();
        Transaction root(*this, 0, token);
        co_await static_cast<ConnectionScope&>(root).runTransaction(std::move(body), where);
    } catch (...) {
        failure = std::current_exception();
    }
    // Cleared before the unlock, so that it cannot wipe out the hold of the next owner.
    endHold();
    m_lock.unlock();
    // What follows is the caller's code again.
    db::setRunningBody(caller);
    if (failure) {
        std::rethrow_exception(failure);
    }
}

QString Database::describe(const std::source_location& where)
{
    QString file = QString::fromUtf8(where.file_name());
    // From the source tree's root on; the build machine's folders say nothing.
    static const QLatin1String roots[] = {QLatin1String("/src/app/"), QLatin1String("/src/"),
                                          QLatin1String("/tests/"), QLatin1String("/bench/"),
                                          QLatin1String("/tools/")};
    // The order matters: "/src/app/" comes before "/src/", or application files would keep a
    // leading "app/". The two source roots are cut off whole, the others lose just their slash:
    // "/b/src/app/core/sale/x.cpp" becomes "core/sale/x.cpp", and "/b/tests/x.cpp" becomes
    // "tests/x.cpp". A path with none of these roots stays as it is.
    for (const QLatin1String& root : roots) {
        const qsizetype at = file.lastIndexOf(root);
        if (at >= 0) {
            file = file.mid(at + (root == roots[0] || root == roots[1] ? root.size() : 1));
            break;
        }
    }
    return QStringLiteral("the transaction begun at ") + file + u':' + QString::number(where.line());
}

QString Database::describe(const Hold& hold) const
{
    return hold.opening ? QStringLiteral("the opening of the database file (its schema migration)") : describe(hold.where);
}

void Database::refuseInsideOwnBody(bool beginsTransaction) const
{
    const quint64 running = db::runningBody();
    // Zero stands for no body on one side and no hold on the other; without the first test,
    // ordinary code on a free connection would match and be refused.
    if (running == 0 || running != m_hold.token) {
        return;
    }
    if (m_hold.opening) {
        throw db::TransactionMisuseException(
            QStringLiteral("A statement was issued through the database from its own schema migration while the "
                           "file opens; it would wait for the opening, which waits for it. Issue it through the "
                           "Migrator the migration was given."));
    }
    if (beginsTransaction) {
        throw db::TransactionMisuseException(
            QStringLiteral("A transaction was begun on the database inside the body of ") + describe(m_hold)
            + QStringLiteral("; it would wait for that transaction, which waits for it. Begin it on the "
                             "transaction the body was given, which makes it a savepoint."));
    }
    throw db::TransactionMisuseException(
        QStringLiteral("A statement was issued through the database inside the body of ") + describe(m_hold)
        + QStringLiteral("; it would wait for that transaction, which waits for it. Issue it through the "
                         "transaction the body was given (or a data-access object given that transaction)."));
}

void Database::beginHold(quint64 token, bool opening, std::source_location where)
{
    m_hold = Hold{token, opening, where, clock().monotonicMicros()};
    armWatchdog();
}

void Database::endHold() { m_hold = Hold{}; }

void Database::armWatchdog()
{
    // One timer at most, whatever the number of holds: a burst of short
    // transactions costs one timer per 5 s, not one each.
    if (m_watchdog && m_watchdog->isActive()) {
        return;
    }
    // Rounded up to whole milliseconds so the timer does not fire just short of the limit. A hold
    // begun at 2,000,000 µs and armed at 2,000,300 µs is due in 4,999,700 µs, which gives 5000 ms,
    // not 4999. A time already past gives 0.
    const qint64 dueInMicros = m_hold.sinceMicros + qint64(kLongHold.count()) * 1000 - clock().monotonicMicros();
    const auto delay = std::chrono::milliseconds(std::max<qint64>(0, (dueInMicros + 999) / 1000));
    m_watchdog = clock().schedule(delay, false, this, [this] {
        // The handle is dropped first, so that armWatchdog can set a new timer from within
        // onWatchdog.
        m_watchdog.reset();
        onWatchdog();
    });
}

// The timer may outlive the hold it was set for. If one begins at 0 s and ends at 1 s, and another
// begins at 3 s, the timer fires at 5 s, finds 2 s held and is set for 3 s more. With no hold in
// force it lapses until the next beginHold.
void Database::onWatchdog()
{
    if (m_hold.token == 0) {
        return;
    }
    const qint64 heldMicros = clock().monotonicMicros() - m_hold.sinceMicros;
    if (heldMicros < qint64(kLongHold.count()) * 1000) {
        // A later hold than the one the timer was set for.
        armWatchdog();
        return;
    }
    if (m_warnedToken == m_hold.token) {
        return;
    }
    m_warnedToken = m_hold.token;
    logger().warning(QStringLiteral("The database has been held for more than ")
                     + QString::number(kLongHold.count() / 1000) + QStringLiteral(" s by ") + describe(m_hold)
                     + QStringLiteral("; ") + QString::number(m_lock.waiting())
                     + QStringLiteral(" waiting to use it"));
}

void Database::keepEnded(std::unique_ptr<Transaction> transaction) { m_ended.push_back(std::move(transaction)); }

// Names are folded to lower case because SQLite ignores case in table names; "User" and "user"
// become one entry.
std::shared_ptr<WatchedQuery> Database::watchQuery(db::Statement query, QStringList tables)
{
    QSet<QString> names;
    for (const QString& table : tables) {
        names.insert(table.toLower());
    }
    return std::make_shared<WatchedQuery>(*this, std::move(query), std::move(names));
}

// The first commit queues a flush and later ones join its set: commits touching {a} and then {a,
// b} give one signal with {a, b}.
void Database::onTablesCommitted(const QSet<QString>& tables)
{
    m_pendingChanges.unite(tables);
    if (m_flushScheduled) {
        return;
    }
    m_flushScheduled = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The flag is cleared and the set emptied before the signal, so a commit reported
            // while slots run queues a flush of its own.
            m_flushScheduled = false;
            const QSet<QString> changed = std::exchange(m_pendingChanges, {});
            Q_EMIT tablesChanged(changed);
        },
        Qt::QueuedConnection);
}

QCoro::Task<void> Database::close()
{
    // The opening does not take m_lock, and at its end it would overwrite a closed state with its
    // own result.
    if (m_state == State::opening) {
        co_await m_opened.wait();
    }
    // Statements and a transaction that were waiting before the close go
    // first; whatever comes after finds the database closed.
    co_await m_lock.lock();
    m_state = State::closed;
    m_executor->close();
    m_lock.unlock();
}

QCoro::Task<void> Database::closeAndWait()
{
    if (!co_await guardedQuietly(this, close()) || !co_await guardedQuietly(this, m_executor->workerStopped())) {
        co_return;
    }
    if (m_closeDone) {
        m_closeDone->fire();
    }
}

// m_closeDone also marks that closing has begun: its creation sends later callers straight to the
// wait at the end.
QCoro::Task<void> Database::closeForExit()
{
    if (!m_closeDone) {
        m_closeDone = std::make_unique<db::Completion>();
        m_closing = true;
        if (m_state == State::idle) {
            m_state = State::closed;
            m_executor->close();
        }
        if (m_executor->hasWorkerStopped() && m_state == State::closed) {
            m_closeDone->fire();
        } else {
            // Started before the close itself, so the limit also covers the wait for a running
            // transaction.
            clock().schedule(kCloseTimeout, false, this, [this] {
                if (!m_closeDone->isDone()) {
                    // Not a fault worth a crash report: the exit goes on.
                    logger().info(QStringLiteral("The database worker did not stop within 3 s; exiting anyway"));
                    m_closeDone->fire();
                }
            });
            // Nobody awaits this task; callers wait on m_closeDone, which is fired by the finished
            // close or by the timer.
            fireAndForget(closeAndWait());
        }
    }
    co_await m_closeDone->wait();
}

} // namespace zarvo
