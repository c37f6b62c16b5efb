// Transactions (the lock others wait on, savepoints, rollback), batches, and
// watched queries that follow committed changes.

#include "database_fixture.h"

#include "core/components/database/executor/database_errors.h"

#include <stdexcept>

using namespace zarvo;
using namespace zarvo::test;

namespace {

OutboxOpsCompanion op(const QString& key)
{
    return OutboxOpsCompanion::insert(QStringLiteral("order"), QStringLiteral("-1"), QStringLiteral("{}"), key);
}

QStringList keysIn(AppDatabase& db)
{
    QStringList keys;
    for (const OutboxOp& row : run(db.selectRows<OutboxOp>(db::Statement("SELECT * FROM outbox_ops ORDER BY id")))) {
        keys << row.idempotencyKey;
    }
    return keys;
}

// Counts the values a watch delivers.
template <class T>
struct Recorder {
    QObject context;
    std::vector<T> values;
    int errors = 0;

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
    run(db().ensureOpen());
    db::Completion gate;
    bool bodyPaused = false;
    auto transaction = db().transaction([&](Transaction& tx) -> QCoro::Task<void> {
        co_await tx.insert(op(QStringLiteral("A")));
        bodyPaused = true;
        co_await gate.wait();
        co_await tx.insert(op(QStringLiteral("B")));
    });
    ASSERT_TRUE(waitUntil([&] { return bodyPaused; }));

    auto outsider = db().select(db::Statement("SELECT count(*) FROM outbox_ops"));
    drainEvents();
    EXPECT_FALSE(outsider.isReady()) << "a statement from outside ran inside an open transaction";

    gate.fire();
    run(std::move(transaction));
    EXPECT_EQ(run(std::move(outsider)).at(0, 0), db::SqlValue(2)) << "it runs after the commit and sees both rows";
}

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

    RawFile file(path());
    EXPECT_EQ(file.value(QStringLiteral("SELECT group_concat(idempotency_key) FROM outbox_ops")), QStringLiteral("A,B"));
}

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
        co_await tx.insert(op(QStringLiteral("C")));
    }));

    EXPECT_EQ(keysIn(db()), (QStringList{"A", "C"}));
}

TEST_F(TransactionTest, AnExceptionRollsBackEverythingAndReachesTheCaller)
{
    const auto failing = [&] {
        run(db().transaction([&](Transaction& tx) -> QCoro::Task<int> {
            co_await tx.insert(op(QStringLiteral("A")));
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
    bad.insert(op(QStringLiteral("C")));
    bad.insert(op(QStringLiteral("A")));
    EXPECT_THROW(run(db().batch(std::move(bad))), db::SqlException);
    EXPECT_EQ(keysIn(db()), (QStringList{"A", "B"}));

    // A bad companion throws while the batch is being built.
    db::Batch invalid;
    EXPECT_THROW(invalid.insert(OutboxOpsCompanion{}), db::InvalidDataException);
    EXPECT_TRUE(invalid.isEmpty());
}

TEST_F(TransactionTest, AWatchedQuerySeesOneChangePerCommitAndNothingOnRollback)
{
    Watch<std::vector<OutboxOp>> watch = db().watchRows<OutboxOp>(db::Statement("SELECT * FROM outbox_ops ORDER BY id"));
    Recorder recorder(watch);
    ASSERT_TRUE(waitUntil([&] { return recorder.count() == 1; }));
    EXPECT_TRUE(recorder.values[0].empty());

    run(db().transaction([&](Transaction& tx) -> QCoro::Task<void> {
        // A named list: GCC ends a range-for temporary too early when the body suspends.
        const QStringList keys = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
        for (const QString& key : keys) {
            co_await tx.insert(op(key));
        }
    }));
    ASSERT_TRUE(waitUntil([&] { return recorder.count() == 2; }));
    EXPECT_EQ(recorder.values[1].size(), size_t(3));

    EXPECT_THROW(run(db().transaction([&](Transaction& tx) -> QCoro::Task<void> {
                     co_await tx.insert(op(QStringLiteral("D")));
                     throw std::runtime_error("abandoned");
                 })),
                 std::runtime_error);
    // A write to an unrelated table commits and must not wake the watch either.
    run(db().insert(UserCompanion::insert(1, QStringLiteral("x"))));
    run(db().select(db::Statement("SELECT 1")));
    drainEvents();
    EXPECT_EQ(recorder.count(), 2);

    // A bare DELETE empties the table without SQLite's per-row notification.
    run(db().execute(db::Statement("DELETE FROM outbox_ops")));
    ASSERT_TRUE(waitUntil([&] { return recorder.count() == 3; }));
    EXPECT_TRUE(recorder.values[2].empty());
    EXPECT_EQ(recorder.errors, 0);
    drainEvents();
    EXPECT_EQ(recorder.count(), 3);
}

TEST_F(TransactionTest, AWatchFollowsEveryTableItReads)
{
    auto watch = db().watch<qint64>(
        db::Statement("SELECT count(*) FROM orders o JOIN order_tenders t ON t.order_id = o.id"),
        [](const db::QueryResult& result) { return db::readInteger(result.at(0, 0), {}); });
    Recorder recorder(watch);
    ASSERT_TRUE(waitUntil([&] { return recorder.count() == 1; }));
    EXPECT_EQ(watch.query()->tables(), (QSet<QString>{"orders", "order_tenders"}));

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
    m_db = std::make_unique<AppDatabase>(createExecutor(path()));
    run(db().closeForExit());
    auto watch = db().watchRows<UserData>(db::Statement("SELECT * FROM user"));
    Recorder recorder(watch);
    ASSERT_TRUE(waitUntil([&] { return recorder.errors == 1; }));
    EXPECT_THROW(run(watch.current()), db::DatabaseClosedException);
}
