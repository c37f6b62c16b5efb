// The worker and the database's life: lazy start, one worker, kept opening
// failures, closing for exit within 3 s, and a UI thread that never waits.

#include "database_fixture.h"

#include "core/components/database/executor/database_errors.h"
#include "core/components/database/daos/user_dao.h"
#include "core/components/database/executor/database_worker.h"
#include "core/helpers/file_system_error.h"
#include "support/log_capture.h"
#include "support/virtual_clock.h"

#include <QFileInfo>
#include <QTimer>
#include <mutex>
#include <semaphore>

#include <sys/stat.h>

using namespace zarvo;
using namespace zarvo::test;

namespace {

// Holds the worker inside a job until released. The job shares the
// semaphores, so a worker left running past the test never touches freed memory.
class WorkerStall {
public:
    // The state has to exist before the job is queued, since the job takes its own share of it.
    explicit WorkerStall(BackgroundExecutor& executor) : m_state(std::make_shared<State>())
    {
        m_job = executor.runOnConnection([state = m_state](sqlite3*) {
            state->entered.release();
            state->release.acquire();
        });
        // Blocks until the worker is inside the job, so whatever a test queues afterwards is
        // surely stuck behind it. This thread handles no events meanwhile.
        m_state->entered.acquire();
    }
    ~WorkerStall() { release(); }
    void release()
    {
        // Tests release by hand and the destructor releases again. A binary semaphore holds at
        // most 1, so a second release must not reach it.
        if (!m_released) {
            m_released = true;
            m_state->release.release();
        }
    }

private:
    struct State {
        std::binary_semaphore entered{0};
        std::binary_semaphore release{0};
    };
    std::shared_ptr<State> m_state;
    bool m_released = false;
    // Optional because the task can only be made in the constructor's body, once m_state is there
    // to be captured.
    std::optional<QCoro::Task<void>> m_job;
};

// A QCoro task runs at once up to its first real wait. If the given task has nothing to wait for,
// *done is already true when this returns, which is how the tests tell "at once" from "soon". The
// flag has to outlive the returned task.
QCoro::Task<void> markDone(QCoro::Task<void> task, bool* done)
{
    // The task was taken by value, so it lives in this coroutine's frame for as long as it is
    // awaited.
    co_await std::move(task);
    *done = true;
}

} // namespace

class LifecycleTest : public DatabaseTest {};

TEST_F(LifecycleTest, AnUnusedDatabaseStartsNoWorkerTouchesNoFileAndClosesAtOnce)
{
    bool closed = false;
    auto closing = markDone(db().closeForExit(), &closed);

    // No event has been handled since the call, so the closing must have finished inside it.
    EXPECT_TRUE(closed) << "closing a database that never ran a statement must not wait";
    EXPECT_EQ(db().executor().workersStarted(), 0);
    EXPECT_FALSE(QFileInfo::exists(path()));
    // A closed database refuses the statement rather than opening late, and the check after it
    // shows that no file was made either.
    EXPECT_THROW(run(db().select(db::Statement("SELECT 1"))), db::DatabaseClosedException);
    EXPECT_FALSE(QFileInfo::exists(path()));
}

TEST_F(LifecycleTest, ConcurrentFirstStatementsShareOneWorkerAndOneOpening)
{
    // All three are started before any is waited for, so the second and third arrive while the
    // first opening may still be under way.
    auto first = db().select(db::Statement("SELECT 1 AS n"));
    auto second = db().select(db::Statement("SELECT 2 AS n"));
    auto third = db().execute(db::Statement("CREATE TEMP TABLE scratch (x)"));

    // Waited for out of order on purpose: each result belongs to its own task, whatever order they
    // finish in.
    EXPECT_EQ(run(std::move(second)).at(0, 0), db::SqlValue(2));
    EXPECT_EQ(run(std::move(first)).at(0, 0), db::SqlValue(1));
    run(std::move(third));
    EXPECT_EQ(db().executor().workersStarted(), 1);
    EXPECT_TRUE(db().executor().databasePath().endsWith(QStringLiteral("db.sqlite")));
}

TEST_F(LifecycleTest, TheConnectionRunsWithWalAndBusyTimeoutAndNoForeignKeys)
{
    // Asked through the database's own connection, because busy_timeout and foreign_keys are
    // settings of a connection; a second one to the same file would report its own.
    auto pragma = [&](const char* name) { return run(db().select(db::Statement(QString::fromUtf8(name)))).at(0, 0); };
    EXPECT_EQ(pragma("PRAGMA journal_mode"), db::SqlValue(QStringLiteral("wal")));
    // The value is in milliseconds, so a statement waits up to 20 seconds for another connection's
    // lock.
    EXPECT_EQ(pragma("PRAGMA busy_timeout"), db::SqlValue(20000));
    // With 0, SQLite does not enforce foreign keys, so a row may refer to a parent that is not
    // there.
    EXPECT_EQ(pragma("PRAGMA foreign_keys"), db::SqlValue(0));
}

mode_t modeOf(const QString& path)
{
    struct stat info {};
    // A file that is missing gives 07777, which matches neither 0600 nor 0644, so its check fails.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? (info.st_mode & 07777) : mode_t(07777);
}

// The store and the log files SQLite keeps beside it hold the user's sales:
// nobody else on the machine may read them, whatever the session's umask.
TEST_F(LifecycleTest, TheStoreAndItsLogFilesAreOwnerOnly)
{
    const mode_t savedMask = ::umask(022);
    // In WAL mode SQLite keeps these two files beside the store while a connection is open and
    // normally deletes them when the last one closes. They are therefore checked before any
    // closing.
    const auto filesOf = [](const QString& store) {
        return QStringList{store, store + QStringLiteral("-wal"), store + QStringLiteral("-shm")};
    };
    const db::Statement create("CREATE TABLE IF NOT EXISTS sales (id INTEGER PRIMARY KEY, total REAL)");
    const db::Statement insert("INSERT INTO sales (total) VALUES (12.5)");

    // A new store.
    run(db().execute(create));
    run(db().execute(insert));
    for (const QString& file : filesOf(path())) {
        EXPECT_EQ(modeOf(file), mode_t(0600)) << file.toStdString();
    }

    // One an older version left readable by others, its log files still
    // there (another connection keeps them).
    const QString older = m_dir.filePath(QStringLiteral("older.sqlite"));
    RawFile previous(older);
    previous.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
    previous.exec(create.sql);
    previous.exec(insert.sql);
    for (const QString& file : filesOf(older)) {
        // Makes sure the files really start out readable by others; otherwise the check for 0600
        // further down would prove nothing.
        ASSERT_EQ(modeOf(file), mode_t(0644)) << file.toStdString();
    }
    AppDatabase reopened(createExecutor(older));
    // The first statement is what opens the store, and the opening narrows all three files
    // although it made none of them.
    run(reopened.execute(insert));
    for (const QString& file : filesOf(older)) {
        EXPECT_EQ(modeOf(file), mode_t(0600)) << file.toStdString();
    }
    run(reopened.closeForExit());
    ::umask(savedMask);
}

TEST_F(LifecycleTest, AFailedOpeningIsKeptForEveryLaterStatement)
{
    // A file in a folder that does not exist cannot be opened.
    m_db = std::make_unique<AppDatabase>(createExecutor(m_dir.filePath(QStringLiteral("missing/db.sqlite"))));
    LogCapture log;

    const QString first = errorText([&] { run(db().select(db::Statement("SELECT 1"))); });
    // A different statement from the first, so an equal error text shows that it comes from the
    // kept opening and not from the statement itself.
    const QString second = errorText([&] { run(db().execute(db::Statement("CREATE TABLE t (x)"))); });

    EXPECT_TRUE(first.contains(QStringLiteral("unable to open"))) << first.toStdString();
    EXPECT_EQ(second, first);
    EXPECT_EQ(db().executor().workersStarted(), 1) << "the opening is not retried";
    EXPECT_TRUE(log.contains(QStringLiteral("could not be opened")));
}

TEST_F(LifecycleTest, AFolderThatCannotBeMadeFailsTheOpeningWithoutAWorker)
{
    // The path is asked for only when the first statement needs it, so building the database
    // succeeds and each select rethrows the original exception type. With no worker started there
    // is nothing to wait for, and closing completes inside the call.
    auto executor = std::make_unique<BackgroundExecutor>([]() -> QString {
        throw FileSystemException(FileSystemError{QStringLiteral("Creation failed"), QStringLiteral("/nowhere"), 13,
                                                  QStringLiteral("Permission denied")});
    });
    m_db = std::make_unique<AppDatabase>(std::move(executor));

    EXPECT_THROW(run(db().select(db::Statement("SELECT 1"))), FileSystemException);
    EXPECT_THROW(run(db().select(db::Statement("SELECT 1"))), FileSystemException);
    bool closed = false;
    auto closing = markDone(db().closeForExit(), &closed);
    EXPECT_TRUE(closed);
}

TEST_F(LifecycleTest, CloseForExitTwiceClosesOnceAndBothCallsComplete)
{
    run(db().execute(db::Statement("CREATE TEMP TABLE scratch (x)")));
    bool firstDone = false;
    bool secondDone = false;
    // The second call is made before any event is handled, so it arrives while the first closing
    // may still be running and has to complete along with it.
    auto first = markDone(db().closeForExit(), &firstDone);
    auto second = markDone(db().closeForExit(), &secondDone);

    ASSERT_TRUE(waitUntil([&] { return firstDone && secondDone; }));
    EXPECT_TRUE(db().executor().hasWorkerStopped());
    EXPECT_EQ(db().executor().workersStarted(), 1);
    EXPECT_THROW(run(db().select(db::Statement("SELECT 1"))), db::DatabaseClosedException);
}

TEST_F(LifecycleTest, AStalledWorkerDelaysCloseForExitByExactlyThreeSecondsWithoutAnError)
{
    // Set up before closeForExit() starts its timeout, so the 3 seconds pass on the virtual clock:
    // 2999 ms leave it waiting and 1 ms more ends it.
    VirtualClock clock;
    run(db().execute(db::Statement("CREATE TEMP TABLE scratch (x)")));
    LogCapture log;
    auto stall = std::make_unique<WorkerStall>(db().executor());

    bool closed = false;
    auto closing = markDone(db().closeForExit(), &closed);
    // Lets the closing get as far as its wait before the clock is moved.
    drainEvents();
    clock.advance(std::chrono::milliseconds(2999));
    drainEvents();
    EXPECT_FALSE(closed);

    clock.advance(std::chrono::milliseconds(1));
    EXPECT_TRUE(closed);
    for (const LogMessage& record : log.records()) {
        // Compares the levels as numbers, which relies on LoggerLevel rising with severity.
        EXPECT_LT(int(record.level), int(LoggerLevel::warning)) << record.message.toStdString();
    }

    stall->release();
    // Giving up the wait does not abandon the worker: once the job lets go, it still stops by
    // itself.
    EXPECT_TRUE(waitUntil([&] { return db().executor().hasWorkerStopped(); }));
}

TEST_F(LifecycleTest, OnceCloseForExitHasGivenUpTheDatabaseGoesWithoutWaitingForTheWorkerAgain)
{
    VirtualClock clock;
    run(db().execute(db::Statement("CREATE TEMP TABLE scratch (x)")));
    auto stall = std::make_unique<WorkerStall>(db().executor());
    bool closed = false;
    auto closing = markDone(db().closeForExit(), &closed);
    drainEvents();
    clock.advance(Database::kCloseTimeout);
    ASSERT_TRUE(closed);

    LogCapture log;
    // The job is released only further down on this same thread, so a destructor that waited for
    // the worker would never return.
    m_db.reset();
    // Still inside the stalled job: the destruction did not wait for it.
    for (const LogMessage& record : log.records()) {
        EXPECT_LT(int(record.level), int(LoggerLevel::warning)) << record.message.toStdString();
    }
    stall->release();
}

TEST(DatabaseWorkerTest, AJobThatThrowsIsReportedAndTheJobsAfterItRun)
{
    // Everything the callbacks refer to is declared before the worker, so it is destroyed after
    // it.
    TempDir dir;
    std::mutex mutex;
    QStringList reported;
    std::binary_semaphore stopped{0};
    db::DatabaseWorker::Callbacks callbacks;
    callbacks.opened = [](std::exception_ptr) {};
    callbacks.stopped = [&] { stopped.release(); };
    callbacks.failed = [&](std::exception_ptr error) {
        // The callback may come from the worker's thread, hence the lock.
        std::lock_guard guard(mutex);
        reported << LoggedError::of(error).text;
    };
    db::DatabaseWorker worker(dir.filePath(QStringLiteral("db.sqlite")), std::move(callbacks));
    worker.start();
    worker.enqueue([](db::SqliteConnection*, std::exception_ptr) { throw std::runtime_error("a job that throws"); });
    bool nextRan = false;
    // The connection is null when the opening has failed, so nextRan becomes true only if the job
    // ran and had an open connection.
    worker.enqueue([&](db::SqliteConnection* connection, std::exception_ptr) { nextRan = connection != nullptr; });
    // A stop asked for after both jobs were queued does not drop them: they run first.
    worker.requestStop();
    ASSERT_TRUE(stopped.try_acquire_for(kHangGuard));
    // Once the worker has ended, nextRan and the list can be read here without a lock.
    worker.wait();

    EXPECT_EQ(reported, QStringList{QStringLiteral("a job that throws")});
    EXPECT_TRUE(nextRan);
}

TEST_F(LifecycleTest, TheUiThreadKeepsRunningWhileTheWorkerIsBusy)
{
    run(db().execute(db::Statement("CREATE TEMP TABLE scratch (x)")));
    WorkerStall stall(db().executor());
    auto pending = db().select(db::Statement("SELECT count(*) FROM scratch"));

    bool timerFired = false;
    QTimer::singleShot(0, &db(), [&] { timerFired = true; });
    EXPECT_TRUE(waitUntil([&] { return timerFired; }));
    // The timer has fired while the statement is still stuck behind the stall, so the event loop
    // was not held up by it.
    EXPECT_FALSE(pending.isReady());

    stall.release();
    EXPECT_EQ(run(std::move(pending)).at(0, 0), db::SqlValue(0));
}

TEST_F(LifecycleTest, ErrorsNameTheStatementButNeverItsValues)
{
    run(db().execute(db::Statement("CREATE TEMP TABLE secrets (token TEXT UNIQUE)")));
    // Runs twice with the same value: the first insert succeeds, the second breaks the UNIQUE
    // rule.
    const auto insert = [&] {
        run(db().execute(db::Statement(QStringLiteral("INSERT INTO secrets (token) VALUES (?)"),
                                       {QStringLiteral("tok-not-a-real-secret")})));
    };
    insert();
    const QString text = errorText(insert);

    EXPECT_TRUE(text.contains(QStringLiteral("UNIQUE constraint failed"))) << text.toStdString();
    // The message quotes the SQL, in which the value is only a question mark. This covers bound
    // values; one written into the SQL text would be quoted with it.
    EXPECT_TRUE(text.contains(QStringLiteral("INSERT INTO secrets")));
    EXPECT_FALSE(text.contains(QStringLiteral("tok-not-a-real-secret")));
}

TEST_F(LifecycleTest, StatementsAreCheckedBeforeTheyRun)
{
    // SQLite itself would treat a parameter without a value as NULL and compile only the first of
    // two statements, so the first two cases need checks of the database's own.
    const struct {
        const char* sql;
        db::SqlArgs args;
        const char* expected;
    } cases[] = {
        {"SELECT ?, ?", {1}, "1 values given for 2 parameters"},
        {"SELECT 1; DROP TABLE tenant", {}, "Only one statement"},
        {"SELEC 1", {}, "syntax error"},
    };
    for (const auto& c : cases) {
        const QString text = errorText([&] { run(db().select(db::Statement(QString::fromUtf8(c.sql), c.args))); });
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.expected))) << c.sql << " → " << text.toStdString();
    }
    // The table can still be read, so the DROP behind the semicolon never ran.
    EXPECT_EQ(run(db().select(db::Statement("SELECT count(*) FROM tenant"))).at(0, 0), db::SqlValue(0));
}

TEST_F(LifecycleTest, TextValuesBindAsTextEvenWhenEmptyOrNull)
{
    // A null QString is still a text here. Only an empty SqlValue becomes NULL, so a NOT NULL
    // column accepts the first two values and refuses the third.
    const auto result = run(db().select(
        db::Statement(QStringLiteral("SELECT typeof(?), typeof(?), typeof(?)"), {QString(), QStringLiteral(""), db::SqlValue()})));
    EXPECT_EQ(result.at(0, 0), db::SqlValue(QStringLiteral("text")));
    EXPECT_EQ(result.at(0, 1), db::SqlValue(QStringLiteral("text")));
    EXPECT_EQ(result.at(0, 2), db::SqlValue(QStringLiteral("null")));
}

// The code a failed wait returns to may reach the database again: it finds a
// whole database that answers DatabaseClosedException, never one half gone.
TEST_F(LifecycleTest, CodeResumedByADatabaseGoingAwayFindsItWholeAndClosed)
{
    run(db().execute(db::Statement("CREATE TEMP TABLE scratch (x)")));
    auto stall = std::make_unique<WorkerStall>(db().executor());
    bool firstFailed = false;
    bool secondFailed = false;
    // The lambda captures nothing and takes pointers as parameters, because a coroutine keeps its
    // parameters in its own frame but not the captures of the lambda that started it.
    const auto follow = [](AppDatabase* database, bool* first, bool* second) -> QCoro::Task<void> {
        try {
            co_await database->select(db::Statement("SELECT 1"));
        } catch (const db::DatabaseClosedException&) {
            *first = true;
        }
        try {
            // Reached while the database is being destroyed: the failed wait above resumes this
            // code, which goes back in through a DAO.
            co_await database->userDao().get();
        } catch (const db::DatabaseClosedException&) {
            *second = true;
        }
    };
    auto waiting = follow(m_db.get(), &firstFailed, &secondFailed);
    drainEvents();
    EXPECT_FALSE(firstFailed);
    m_db.reset();
    // No event is handled after the reset, so both failures must have been delivered before the
    // destructor returned.
    EXPECT_TRUE(firstFailed);
    EXPECT_TRUE(secondFailed);
    stall->release();
}
