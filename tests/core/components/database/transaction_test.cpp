// Transactions (the lock others wait on, savepoints, rollback), batches, and
// watched queries that follow committed changes.

#include "database_fixture.h"

#include "core/components/database/executor/database_errors.h"
#include "core/components/database/executor/sqlite_connection.h"
#include "core/components/database/typed/migrator.h"
#include "support/log_capture.h"
#include "support/virtual_clock.h"

#include <stdexcept>
#include <type_traits>

using namespace zarvo;
using namespace zarvo::test;

namespace {

// The key is the part that varies, so a test can tell rows apart by it, and using one key twice
// makes the duplicate that the failure cases rely on.
OutboxOpsCompanion op(const QString& key)
{
    return OutboxOpsCompanion::insert(QStringLiteral("order"), QStringLiteral("-1"), QStringLiteral("{}"), key);
}

// Sorting by id gives the keys in the order they were inserted, so an expected list checks order
// as well as content. It reads through the database, so it must not be called from inside a
// transaction body.
QStringList keysIn(AppDatabase& db)
{
    QStringList keys;
    for (const OutboxOp& row : run(db.selectRows<OutboxOp>(db::Statement("SELECT * FROM outbox_ops ORDER BY id")))) {
        keys << row.idempotencyKey;
    }
    return keys;
}

// A mistake that would hang shows within this; it is a guard, not a timing.
constexpr std::chrono::seconds kMisuseGuard{10};

// Needs a result with at least one row. A bare count(*) gives one even for an empty table, so the
// callers' queries meet this.
qint64 countOps(const db::QueryResult& result) { return db::readInteger(result.at(0, 0), {}); }

// What a data-access object does: it runs on the executor it was given.
QCoro::Task<qint64> countOpsThrough(SqlExecutor& executor)
{
    // Taking the base interface hides from this function whether it was handed the whole database.
    // The misuse cases below use that to issue a forbidden statement one call away from the body.
    co_return countOps(co_await executor.select(db::Statement("SELECT count(*) FROM outbox_ops")));
}

// Counts the values a watch delivers.
template <class T>
struct Recorder {
    // Ties the callbacks to the recorder's lifetime. A QObject cannot be copied or moved, which
    // also keeps the recorder at the address its callbacks captured.
    QObject context;
    std::vector<T> values;
    int errors = 0;

    // The value type is deduced from the watch, so tests write Recorder recorder(watch) without
    // naming it.
    explicit Recorder(const Watch<T>& watch)
    {
        watch.listen(&context, [this](const T& value) { values.push_back(value); }, [this](const LoggedError&) { ++errors; });
    }
    [[nodiscard]] int count() const { return int(values.size()); }
};

} // namespace

class TransactionTest : public DatabaseTest {};

TEST_F(TransactionTest, StatementsFromOthersWaitWhileATransactionIsOpen)
{
    // Opening comes first so that the outsider's wait below can be put down to the transaction and
    // not to the database still being opened.
    run(db().ensureOpen());
    db::Completion gate;
    bool bodyPaused = false;
    auto transaction = db().transaction([&](Transaction& tx) -> QCoro::Task<void> {
        co_await tx.insert(op(QStringLiteral("A")));
        bodyPaused = true;
        // The body is suspended here with A written but not committed, and stays so until the test
        // fires the gate.
        co_await gate.wait();
        co_await tx.insert(op(QStringLiteral("B")));
    });
    ASSERT_TRUE(waitUntil([&] { return bodyPaused; }));

    auto outsider = db().select(db::Statement("SELECT count(*) FROM outbox_ops"));
    // Gives the outsider every chance to finish. Without this, finding it not ready would prove
    // nothing.
    drainEvents();
    EXPECT_FALSE(outsider.isReady()) << "a statement from outside ran inside an open transaction";

    gate.fire();
    run(std::move(transaction));
    // A count of 0 would mean it read before the transaction's work was visible, 1 that it slipped
    // in between the two inserts.
    EXPECT_EQ(run(std::move(outsider)).at(0, 0), db::SqlValue(2)) << "it runs after the commit and sees both rows";
}

// The close is requested while the sale is halfway, between A and B. It has to wait for the
// commit, not cut the body off or drop its second row.
TEST_F(TransactionTest, ClosingForExitLetsARunningTransactionCommitFirst)
{
    run(db().ensureOpen());
    db::Completion gate;
    bool bodyPaused = false;
    auto sale = db().transaction([&](Transaction& tx) -> QCoro::Task<void> {
        co_await tx.insert(op(QStringLiteral("A")));
        bodyPaused = true;
        co_await gate.wait();
        co_await tx.insert(op(QStringLiteral("B")));
    });
    ASSERT_TRUE(waitUntil([&] { return bodyPaused; }));

    bool closed = false;
    // The pointers are parameters because a coroutine copies its parameters into its own frame,
    // while captures stay behind in the lambda object.
    auto closeThenMark = [](AppDatabase* database, bool* done) -> QCoro::Task<void> {
        co_await database->closeForExit();
        *done = true;
    };
    auto closing = closeThenMark(&db(), &closed);
    drainEvents();
    EXPECT_FALSE(closed);
    gate.fire();
    run(std::move(sale));
    ASSERT_TRUE(waitUntil([&] { return closed; }));
    closeDatabase();

    // Reads the file separately once the database is closed, so the result shows what was really
    // committed: both rows, in one value.
    RawFile file(path());
    EXPECT_EQ(file.value(QStringLiteral("SELECT group_concat(idempotency_key) FROM outbox_ops")), QStringLiteral("A,B"));
}

// The inner transaction writes B and then fails on a second A. B is undone with it, but the outer
// A survives and the outer body can go on to write C, which leaves A and C.
TEST_F(TransactionTest, AFailedSavepointThatIsCaughtRollsBackOnlyItself)
{
    run(db().transaction([&](Transaction& tx) -> QCoro::Task<void> {
        co_await tx.insert(op(QStringLiteral("A")));
        bool caught = false;
        try {
            co_await tx.transaction([&](Transaction& inner) -> QCoro::Task<void> {
                co_await inner.insert(op(QStringLiteral("B")));
                co_await inner.insert(op(QStringLiteral("A")));  // duplicate key
            });
        } catch (const db::SqlException&) {
            caught = true;
        }
        EXPECT_TRUE(caught);
        // Placed after the handler because co_await is not allowed inside a catch block. It also
        // shows that the outer transaction still accepts statements after the savepoint was
        // undone.
        co_await tx.insert(op(QStringLiteral("C")));
    }));

    EXPECT_EQ(keysIn(db()), (QStringList{"A", "C"}));
}

TEST_F(TransactionTest, AnExceptionRollsBackEverythingAndReachesTheCaller)
{
    const auto failing = [&] {
        run(db().transaction([&](Transaction& tx) -> QCoro::Task<int> {
            co_await tx.insert(op(QStringLiteral("A")));
            // This savepoint ends normally before the exception is thrown. Ending it is not a
            // commit, so B must still vanish when the outer transaction rolls back.
            co_await tx.transaction([&](Transaction& inner) -> QCoro::Task<void> { co_await inner.insert(op(QStringLiteral("B"))); });
            throw std::runtime_error("signing failed");
            co_return 0;
        }));
    };

    EXPECT_THROW(failing(), std::runtime_error);
    EXPECT_TRUE(keysIn(db()).isEmpty());
    // The connection is usable and free afterwards.
    EXPECT_EQ(run(db().transaction([&](Transaction& tx) -> QCoro::Task<qint64> { co_return co_await tx.insert(op(QStringLiteral("D"))); })), 1);
}

TEST_F(TransactionTest, ABatchIsWrittenWhollyOrNotAtAll)
{
    db::Batch good;
    good.insert(op(QStringLiteral("A")));
    good.insert(op(QStringLiteral("B")));
    run(db().batch(std::move(good)));

    db::Batch bad;
    // C is valid and stands before the duplicate A, so its absence from the final list shows that
    // the good part of a failed batch is undone too.
    bad.insert(op(QStringLiteral("C")));
    bad.insert(op(QStringLiteral("A")));
    EXPECT_THROW(run(db().batch(std::move(bad))), db::SqlException);
    EXPECT_EQ(keysIn(db()), (QStringList{"A", "B"}));

    // A bad companion throws while the batch is being built.
    db::Batch invalid;
    EXPECT_THROW(invalid.insert(OutboxOpsCompanion{}), db::InvalidDataException);
    // The refused row leaves no trace in the batch, so a caller that catches the exception does
    // not hold a half-added entry.
    EXPECT_TRUE(invalid.isEmpty());
}

TEST_F(TransactionTest, AWatchedQuerySeesOneChangePerCommitAndNothingOnRollback)
{
    Watch<std::vector<OutboxOp>> watch = db().watchRows<OutboxOp>(db::Statement("SELECT * FROM outbox_ops ORDER BY id"));
    Recorder recorder(watch);
    // The first value is the query's initial result. Waiting for it keeps the later counts exact:
    // 1 for the start, 2 after the commit, 3 after the delete.
    ASSERT_TRUE(waitUntil([&] { return recorder.count() == 1; }));
    EXPECT_TRUE(recorder.values[0].empty());

    run(db().transaction([&](Transaction& tx) -> QCoro::Task<void> {
        // A named list: GCC ends a range-for temporary too early when the body suspends.
        const QStringList keys = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
        for (const QString& key : keys) {
            co_await tx.insert(op(key));
        }
    }));
    // Three inserts in one commit bring a single new value holding three rows, not three values of
    // one, two and three rows.
    ASSERT_TRUE(waitUntil([&] { return recorder.count() == 2; }));
    EXPECT_EQ(recorder.values[1].size(), size_t(3));

    EXPECT_THROW(run(db().transaction([&](Transaction& tx) -> QCoro::Task<void> {
                     co_await tx.insert(op(QStringLiteral("D")));
                     throw std::runtime_error("abandoned");
                 })),
                 std::runtime_error);
    // A write to an unrelated table commits and must not wake the watch either.
    run(db().insert(UserCompanion::insert(1, QStringLiteral("x"))));
    // A round trip through the database followed by a drain gives a wrongly sent change time to
    // arrive. Checking the count straight after the insert could pass too early.
    run(db().select(db::Statement("SELECT 1")));
    drainEvents();
    EXPECT_EQ(recorder.count(), 2);

    // A bare DELETE empties the table without SQLite's per-row notification.
    run(db().execute(db::Statement("DELETE FROM outbox_ops")));
    ASSERT_TRUE(waitUntil([&] { return recorder.count() == 3; }));
    EXPECT_TRUE(recorder.values[2].empty());
    EXPECT_EQ(recorder.errors, 0);
    // Drains once more so that a second value caused by the same delete would show up as a count
    // of 4.
    drainEvents();
    EXPECT_EQ(recorder.count(), 3);
}

TEST_F(TransactionTest, AWatchFollowsEveryTableItReads)
{
    // The query joins two tables, and a write to either must run it again. With both empty, the
    // first value is 0.
    auto watch = db().watch<qint64>(
        db::Statement("SELECT count(*) FROM orders o JOIN order_tenders t ON t.order_id = o.id"),
        [](const db::QueryResult& result) { return db::readInteger(result.at(0, 0), {}); });
    Recorder recorder(watch);
    ASSERT_TRUE(waitUntil([&] { return recorder.count() == 1; }));
    // The aliases o and t are resolved to the real table names. The set is checked once the first
    // value has arrived.
    EXPECT_EQ(watch.query()->tables(), (QSet<QString>{"orders", "order_tenders"}));

    // An order without a tender leaves the join empty, so the count stays 0, yet a value is still
    // delivered. Changes are followed by table and not by comparing results: the values run 0, 0,
    // 1.
    const qint64 orderId = run(db().insert(OrdersCompanion::insert(QStringLiteral("draft-9"), QStringLiteral("draft"))));
    ASSERT_TRUE(waitUntil([&] { return recorder.count() == 2; }));
    run(db().insert(OrderTendersCompanion::insert(orderId, QStringLiteral("Cash"), 10.0, QStringLiteral("idle"))));
    ASSERT_TRUE(waitUntil([&] { return recorder.count() == 3; }));
    EXPECT_EQ(recorder.values.back(), 1);

    // A later listener gets the latest value without another query.
    Recorder late(watch);
    ASSERT_TRUE(waitUntil([&] { return late.count() == 1; }));
    EXPECT_EQ(late.values[0], 1);
    EXPECT_EQ(run(watch.current()), 1);
}

TEST_F(TransactionTest, AWatchOnAClosedDatabaseReportsTheFailure)
{
    closeDatabase();
    // A fresh database is closed before anything has opened it, so the watch created afterwards
    // has no earlier result to fall back on.
    m_db = std::make_unique<AppDatabase>(createExecutor(path()));
    run(db().closeForExit());
    auto watch = db().watchRows<UserData>(db::Statement("SELECT * FROM user"));
    Recorder recorder(watch);
    // The failure reaches the listener through its error callback, while asking for the current
    // value throws it to the caller.
    ASSERT_TRUE(waitUntil([&] { return recorder.errors == 1; }));
    EXPECT_THROW(run(watch.current()), db::DatabaseClosedException);
}

// Waiting here could not end: the statement would wait for the transaction to release the
// database, the transaction for its body, and the body for the statement. Each case makes that
// mistake in a different way and must get an exception instead.
TEST_F(TransactionTest, AStatementThroughTheDatabaseInsideItsOwnTransactionThrowsInsteadOfWaiting)
{
    using Body = std::function<QCoro::Task<void>(AppDatabase&, Transaction&)>;
    // Each body gets both the database and the open transaction and misuses the first. The mistake
    // text is the part of the message that tells a statement from a nested transaction.
    const struct {
        const char* name;
        Body body;
        const char* mistake;
    } cases[] = {
        {"first thing in the body",
         [](AppDatabase& db, Transaction&) -> QCoro::Task<void> { co_await db.select(db::Statement("SELECT 1")); },
         "A statement was issued through the database"},
        {"after a statement through the transaction",
         [](AppDatabase& db, Transaction& tx) -> QCoro::Task<void> {
             // After this await the body is resumed by an answer instead of being called directly,
             // so the check has to recognise the body across a suspension as well.
             co_await tx.insert(op(QStringLiteral("A")));
             co_await db.insert(op(QStringLiteral("B")));
         },
         "A statement was issued through the database"},
        {"in a data-access method given the database",
         [](AppDatabase& db, Transaction& tx) -> QCoro::Task<void> {
             co_await tx.insert(op(QStringLiteral("A")));
             co_await countOpsThrough(db);
         },
         "A statement was issued through the database"},
        {"in a savepoint",
         [](AppDatabase& db, Transaction& tx) -> QCoro::Task<void> {
             co_await tx.transaction([&](Transaction& inner) -> QCoro::Task<void> {
                 co_await inner.insert(op(QStringLiteral("A")));
                 // Inside a savepoint the database is just as much off limits; the statement
                 // should have gone through inner.
                 co_await db.execute(db::Statement("DELETE FROM outbox_ops"));
             });
         },
         "A statement was issued through the database"},
        {"a batch",
         [](AppDatabase& db, Transaction& tx) -> QCoro::Task<void> {
             co_await tx.insert(op(QStringLiteral("A")));
             db::Batch batch;
             batch.insert(op(QStringLiteral("B")));
             co_await db.batch(std::move(batch));
         },
         "A statement was issued through the database"},
        {"a transaction begun on the database",
         [](AppDatabase& db, Transaction& tx) -> QCoro::Task<void> {
             co_await tx.insert(op(QStringLiteral("A")));
             // Nesting is done by calling transaction on tx, which makes a savepoint. Calling it
             // on the database asks for a second hold while the first is still open, and has its
             // own message.
             co_await db.transaction([](Transaction&) -> QCoro::Task<void> { co_return; });
         },
         "A transaction was begun on the database"},
    };
    for (const auto& c : cases) {
        // The message must name the place where the transaction was begun, which is the call two
        // lines down. The offset has to change if lines are added between them.
        const int line = __LINE__ + 2;
        const QString text = errorText([&] {
            waitFor(db().transaction([&](Transaction& tx) -> QCoro::Task<void> { co_await c.body(db(), tx); }),
                    kMisuseGuard);
        });
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.mistake))) << c.name << ": " << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("the transaction begun at tests/core/components/database/transaction_test.cpp:")
                                  + QString::number(line)))
            << c.name << ": " << text.toStdString();
        // Most of these bodies insert A before going wrong, so an empty table shows the rollback.
        // It also lets the next case use the key A again without a clash.
        EXPECT_TRUE(keysIn(db()).isEmpty()) << c.name << ": the transaction is rolled back";
    }
    // Nothing is left held.
    EXPECT_EQ(run(db().transaction([&](Transaction& tx) -> QCoro::Task<qint64> { co_return co_await tx.insert(op(QStringLiteral("Z"))); })), 1);
}

// Refusing the body's own statements must not catch unrelated tasks that happen to run while the
// body is open. Those still queue for the commit, even when the body itself woke them.
TEST_F(TransactionTest, OtherTasksThatRunWhileABodyIsOpenStillWaitForIt)
{
    run(db().ensureOpen());
    auto countAfter = [](AppDatabase* db, db::Completion* start) -> QCoro::Task<qint64> {
        co_await start->wait();
        co_return countOps(co_await db->select(db::Statement("SELECT count(*) FROM outbox_ops")));
    };
    // The first statement is there to make the task resume at an awkward moment: its answer
    // arrives once the transaction holds the database, and the count is issued from that point.
    auto countAfterAStatement = [](AppDatabase* db) -> QCoro::Task<qint64> {
        co_await db->select(db::Statement("SELECT 1"));
        co_return countOps(co_await db->select(db::Statement("SELECT count(*) FROM outbox_ops")));
    };
    // Its first statement is queued before the transaction begins; its answer
    // resumes it while the transaction holds the database.
    auto queuedBefore = countAfterAStatement(&db());

    db::Completion wakeOther;
    auto wokenByTheBody = countAfter(&db(), &wakeOther);
    db::Completion gate;
    bool bodyPaused = false;
    QString refused;
    auto transaction = db().transaction([&](Transaction& tx) -> QCoro::Task<void> {
        co_await tx.insert(op(QStringLiteral("A")));
        // The other task runs here, on the spot, in the middle of the body.
        wakeOther.fire();
        // Another task has just run inside this body's call. The body must still be recognised as
        // the owner afterwards, so its own statement is refused while the other task's was queued.
        try {
            co_await db().select(db::Statement("SELECT 1"));
        } catch (const db::TransactionMisuseException& error) {
            // Catching the refusal keeps the transaction alive. It goes on to insert B and commit,
            // which is why both waiting tasks later count 2.
            refused = QString::fromUtf8(error.what());
        }
        bodyPaused = true;
        co_await gate.wait();
        co_await tx.insert(op(QStringLiteral("B")));
    });
    ASSERT_TRUE(waitUntil([&] { return bodyPaused; }, kMisuseGuard));
    EXPECT_FALSE(refused.isEmpty()) << "the body's own statement through the database is refused";
    // Without this drain the two tasks might be unfinished simply because nothing had given them a
    // turn.
    drainEvents();
    EXPECT_FALSE(queuedBefore.isReady());
    EXPECT_FALSE(wokenByTheBody.isReady());

    gate.fire();
    run(std::move(transaction));
    EXPECT_EQ(run(std::move(queuedBefore)), 2) << "it waited for the commit instead of failing";
    EXPECT_EQ(run(std::move(wokenByTheBody)), 2);
}

TEST_F(TransactionTest, ATransactionHoldingTheDatabaseForFiveSecondsIsReportedByItsPlace)
{
    // Time moves only when the test advances it, so the five-second limit can be checked to the
    // millisecond without a real wait.
    VirtualClock clock;
    run(db().ensureOpen());
    LogCapture log;
    db::Completion gate;
    bool bodyPaused = false;
    const int line = __LINE__ + 1;
    auto transaction = db().transaction([&](Transaction& tx) -> QCoro::Task<void> {
        co_await tx.insert(op(QStringLiteral("A")));
        bodyPaused = true;
        co_await gate.wait();
    });
    ASSERT_TRUE(waitUntil([&] { return bodyPaused; }));
    // This is the one waiter that the message counts in "1 waiting to use it".
    auto waiting = db().select(db::Statement("SELECT count(*) FROM outbox_ops"));

    // One millisecond short of the limit, nothing may be logged. The next step brings the total to
    // exactly 5000 ms, and that is enough for the report.
    clock.advance(std::chrono::milliseconds(4999));
    drainEvents();
    EXPECT_FALSE(log.contains(QStringLiteral("has been held")));
    clock.advance(std::chrono::milliseconds(1));
    EXPECT_TRUE(log.contains(QStringLiteral("The database has been held for more than 5 s by the transaction begun at "
                                            "tests/core/components/database/transaction_test.cpp:")
                             + QString::number(line) + QStringLiteral("; 1 waiting to use it")))
        << (log.records().empty() ? std::string() : log.records().back().message.toStdString());
    int warnings = 0;
    // Counts warnings of every kind, so an additional one with different wording would fail the
    // test too.
    for (const LogMessage& record : log.records()) {
        warnings += record.level == LoggerLevel::warning ? 1 : 0;
    }
    EXPECT_EQ(warnings, 1);

    gate.fire();
    run(std::move(transaction));
    EXPECT_EQ(countOps(run(std::move(waiting))), 1);
    // By now the transaction has ended and the waiting statement has run. Another ten seconds must
    // not bring a second report from a timer that was left behind.
    clock.advance(std::chrono::seconds(10));
    EXPECT_EQ(log.count(QStringLiteral("has been held")), 1) << "once per hold, and nothing once it ended";
}

TEST_F(TransactionTest, ATransactionCannotBeKeptPastItsBody)
{
    // A copy would run statements on the connection after the transaction,
    // past everyone waiting for it.
    static_assert(!std::is_copy_constructible_v<Transaction> && !std::is_copy_assignable_v<Transaction>);

    // A task the body starts and does not await keeps using the transaction.
    auto writeTwo = [](Transaction& tx) -> QCoro::Task<void> {
        co_await tx.insert(op(QStringLiteral("A")));
        co_await tx.insert(op(QStringLiteral("B")));
    };
    // Keeps the unawaited task alive beyond the body, so its outcome can be checked after the
    // transaction has failed.
    std::optional<QCoro::Task<void>> left;
    const int line = __LINE__ + 2;
    const QString text = errorText([&] {
        run(db().transaction([&](Transaction& tx) -> QCoro::Task<void> {
            // The task starts running at once and suspends in its first insert. The body then
            // returns normally with that statement still under way, which turns an otherwise
            // successful end into a failure.
            left.emplace(writeTwo(tx));
            co_return;
        }));
    });
    EXPECT_TRUE(text.contains(QStringLiteral("tests/core/components/database/transaction_test.cpp:") + QString::number(line)
                              + QStringLiteral(" ended while a statement it issued through its transaction was still running")))
        << text.toStdString();
    ASSERT_TRUE(left);
    // The task left behind learns that its transaction is over. It must not go on to write B on a
    // connection that others may now be using.
    EXPECT_THROW(run(std::move(*left)), db::TransactionEndedException);
    EXPECT_TRUE(keysIn(db()).isEmpty()) << "nothing of the failed transaction stays";
}

TEST_F(TransactionTest, WritesUndoneBySavepointsAndFailedBatchesAreNotReportedAsChanges)
{
    run(db().ensureOpen());
    // Lets any signals from the opening pass before the connection is made, so that the list holds
    // just the changes made below.
    drainEvents();
    QObject context;
    std::vector<QSet<QString>> changes;
    QObject::connect(&db(), &Database::tablesChanged, &context, [&](const QSet<QString>& tables) { changes.push_back(tables); });

    run(db().transaction([&](Transaction& tx) -> QCoro::Task<void> {
        try {
            co_await tx.transaction([&](Transaction& inner) -> QCoro::Task<void> {
                // Each level writes to a different table, so a wrongly reported set would show
                // which level leaked: user from the inner savepoint, categories from the
                // innermost, outbox_ops from the outer body.
                co_await inner.insert(UserCompanion::insert(1, QStringLiteral("x")));
                co_await inner.transaction([&](Transaction& innermost) -> QCoro::Task<void> {
                    // This innermost savepoint succeeds, but the one around it is undone
                    // afterwards, so its table must be dropped from the report as well.
                    co_await innermost.insert(CategoriesCompanion::insert(QStringLiteral("tea")));
                });
                throw std::runtime_error("undone");
            });
        } catch (const std::runtime_error&) {
        }
        co_await tx.insert(op(QStringLiteral("A")));
    }));
    ASSERT_TRUE(waitUntil([&] { return !changes.empty(); }));
    drainEvents();
    EXPECT_EQ(changes, (std::vector<QSet<QString>>{{QStringLiteral("outbox_ops")}}));

    changes.clear();
    db::Batch failing;
    // This row is valid and precedes the duplicate. If tables were noted as soon as they were
    // written, user would be reported although the batch was rolled back.
    failing.insert(UserCompanion::insert(2, QStringLiteral("y")));
    failing.insert(op(QStringLiteral("A")));  // duplicate key
    EXPECT_THROW(run(db().batch(std::move(failing))), db::SqlException);
    // As in the watch test, a round trip and a drain give a mistaken signal time to arrive before
    // the list is checked.
    run(db().select(db::Statement("SELECT 1")));
    drainEvents();
    EXPECT_TRUE(changes.empty()) << "a batch that failed changed nothing";
}

// Each commit names the rows it wrote in each table, while there are few
// enough to tell; a table with more is named without rows.
TEST_F(TransactionTest, ACommitNamesTheRowsItWroteInEachTableWhileThereAreFewEnough)
{
    run(db().ensureOpen());
    drainEvents();
    QObject context;
    std::vector<std::pair<QSet<QString>, QHash<QString, QSet<qint64>>>> commits;
    QObject::connect(&db().executor(), &BackgroundExecutor::rowsCommitted, &context,
                     [&](const QSet<QString>& tables, const QHash<QString, QSet<qint64>>& rows) {
                         commits.emplace_back(tables, rows);
                     });
    const QString items = QStringLiteral("items");
    // Runs the statements in one transaction, expects exactly one signal for it, and returns what
    // that signal carried. Clearing first keeps earlier commits out of the count.
    const auto commit = [&](std::vector<QString> statements) {
        commits.clear();
        run(db().transaction([&](Transaction& tx) -> QCoro::Task<void> {
            for (const QString& sql : statements) {
                co_await tx.execute(db::Statement(sql));
            }
        }));
        drainEvents();
        EXPECT_EQ(commits.size(), 1u);
        // The expectation above does not stop the test, so the empty pair avoids calling back() on
        // an empty vector when no signal came.
        return commits.empty() ? std::pair<QSet<QString>, QHash<QString, QSet<qint64>>>{} : commits.back();
    };

    // Row 1 is both inserted and updated, but the rows form a set, so the result is 1 and 2 with
    // no repeat.
    auto [tables, rows] = commit({QStringLiteral("INSERT INTO items (id, name) VALUES (1, 'a'), (2, 'b')"),
                                  QStringLiteral("UPDATE items SET name = 'c' WHERE id = 1")});
    EXPECT_EQ(tables, QSet<QString>{items});
    EXPECT_EQ(rows.value(items), (QSet<qint64>{1, 2}));

    // A deleted row is named as well, although it can no longer be read when the signal arrives.
    std::tie(tables, rows) = commit({QStringLiteral("DELETE FROM items WHERE id = 2")});
    EXPECT_EQ(rows.value(items), QSet<qint64>{2});

    // The recursion yields 10 up to and including 10 + kRowsTold, one row more than the limit.
    // With a limit of 3 it would give 10, 11, 12 and 13. Starting at 10 avoids the id still in the
    // table.
    std::tie(tables, rows) = commit({QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 10 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
        "INSERT INTO items (id, name) SELECT i, 'x' FROM n").arg(10 + db::SqliteConnection::kRowsTold)});
    // The table is still named, but has no entry in the row map. A missing entry therefore means
    // that the rows are not told, not that none changed.
    EXPECT_TRUE(tables.contains(items));
    EXPECT_FALSE(rows.contains(items)) << "more rows than are told";
}

namespace {
// A schema whose creation mistakenly reads through the database instead of
// the migrator it was given.
class SelfReadingDatabase final : public Database {
public:
    using Database::Database;
    int schemaVersion() const override { return 1; }
    std::vector<db::SchemaEntity> allSchemaEntities() const override { return {}; }
    const MigrationStrategy& migration() override
    {
        // The strategy is a member because it is returned by reference, and because the coroutine
        // reads the captured this from the stored lambda after it has suspended.
        m_strategy.onCreate = [this](Migrator& migrator) -> QCoro::Task<void> {
            co_await migrator.execute(db::Statement("CREATE TABLE t (x)"));
            // Going through the database here would wait for the opening to finish, while the
            // opening waits for this very function.
            co_await select(db::Statement("SELECT count(*) FROM t"));
        };
        return m_strategy;
    }

private:
    MigrationStrategy m_strategy;
};
} // namespace

TEST_F(TransactionTest, AStatementThroughTheDatabaseFromItsOwnMigrationThrowsInsteadOfWaiting)
{
    SelfReadingDatabase database(createExecutor(path()));
    const QString text = errorText([&] { waitFor(database.ensureOpen(), kMisuseGuard); });
    EXPECT_TRUE(text.contains(QStringLiteral("from its own schema migration"))) << text.toStdString();
    // The opening is not tried again: a later statement meets the same exception instead of
    // running against a schema that was never created.
    EXPECT_THROW(run(database.select(db::Statement("SELECT 1"))), db::TransactionMisuseException)
        << "the failed opening is kept";
    run(database.closeForExit());
    RawFile file(path());
    // A new SQLite file has user_version 0, and this schema declares 1, so 0 shows that the
    // creation was not recorded. The empty sqlite_master below shows that the table t was rolled
    // back with it.
    EXPECT_EQ(file.value(QStringLiteral("PRAGMA user_version")), QStringLiteral("0"));
    EXPECT_EQ(file.value(QStringLiteral("SELECT count(*) FROM sqlite_master")), QStringLiteral("0"));
}
