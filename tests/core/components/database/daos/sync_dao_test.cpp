// The sync engine's queue, id mappings, cursor and bootstrap state, on a real
// file with the virtual clock.

#include "dao_fixture.h"

#include "core/components/database/daos/returns_dao.h"
#include "core/components/database/daos/sync_dao.h"

using namespace zarvo;
using namespace zarvo::test;
using namespace std::chrono_literals;

namespace {

// Runs the sync data-access object against a database file and checks both what its calls return
// and the rows they leave. Tests put operations in the queue with the fixture's queueOp(), push
// them through sending, failing, waking and recovering, and read them back through the two helpers
// below. Time moves only when a test moves the virtual clock, so due times and stamps can be
// compared exactly. Where the stored form matters, a RawFile opened on the same path reads the
// columns past the object under test, with SQL NULL shown as the text "NULL".
class SyncDaoTest : public DaoTest {
protected:
    SyncDao& dao() { return db().syncDao(); }

    std::vector<qint64> ids(const std::vector<OutboxOp>& ops)
    {
        std::vector<qint64> out;
        for (const OutboxOp& op : ops) {
            out.push_back(op.id);
        }
        return out;
    }
    // Reads the row with plain SQL, so an operation can be inspected in states that
    // getPendingOps() leaves out, such as "sending" or a failure not yet due. The result is
    // dereferenced unchecked: the id must exist.
    OutboxOp opRow(qint64 id)
    {
        return *run(db().selectFirst<OutboxOp>(db::Statement(QStringLiteral("SELECT * FROM outbox_ops WHERE id = ?"), {id})));
    }
};

TEST_F(SyncDaoTest, PendingOperationsComeTenAtATimeInQueueOrder)
{
    // Twelve due orders queued in one second: id order. A customer queued
    // last still goes first (priority 10), and a later-queued order after
    // the earlier ones.
    std::vector<qint64> orders;
    // Local ids run from -1 to -11 and the keys from o0 to o10, so no two operations share either.
    // The clock stands still meanwhile, which leaves the row id as the only thing to order them
    // by.
    for (int i = 0; i < 11; ++i) {
        orders.push_back(queueOp(QStringLiteral("order"), QString::number(-i - 1), QStringLiteral("o%1").arg(i)));
    }
    const qint64 customer = queueOp(QStringLiteral("customer"), QStringLiteral("-9"), QStringLiteral("c1"), 10);
    // Priority 20 would put this one ahead of the customer if status were ignored, so its absence
    // from the first batch already shows that "sending" rows are filtered out.
    const qint64 sending = queueOp(QStringLiteral("order"), QStringLiteral("-50"), QStringLiteral("s"), 20, std::nullopt,
                                   QStringLiteral("sending"));
    const qint64 notYetDue = queueOp(QStringLiteral("order"), QStringLiteral("-51"), QStringLiteral("later"), 1,
                                     clock.now().addSecs(1));

    std::vector<qint64> expectedFirst{customer};
    // One customer and nine orders fill the batch of ten; orders[9] and orders[10] are left over
    // for the next call.
    expectedFirst.insert(expectedFirst.end(), orders.begin(), orders.begin() + 9);
    const std::vector<OutboxOp> first = run(dao().getPendingOps());
    EXPECT_EQ(ids(first), expectedFirst);

    QSet<qint64> skip;
    for (qint64 id : ids(first)) {
        skip.insert(id);
    }
    // The skipped ids must be excluded before the limit of ten applies. If the ten rows were
    // fetched first and filtered afterwards, this call would find the same ten again and return
    // nothing.
    EXPECT_EQ(ids(run(dao().getPendingOps(skip))), (std::vector<qint64>{orders[9], orders[10]}));

    // At its second it is due (and first, by its priority); "sending" never is.
    clock.advance(1s);
    // The clock now equals the operation's retry time exactly, so the due check has to include the
    // boundary. Priority 1 is enough to pass the two orders, which were queued with the default
    // priority.
    const std::vector<OutboxOp> due = run(dao().getPendingOps(skip));
    EXPECT_EQ(ids(due), (std::vector<qint64>{notYetDue, orders[9], orders[10]}));
    for (const OutboxOp& op : due) {
        EXPECT_NE(op.id, sending);
    }
}

TEST_F(SyncDaoTest, FailuresBackOffExponentiallyUpToFiveMinutesAndNeverDrop)
{
    const qint64 id = queueOp(QStringLiteral("order"), QStringLiteral("-1"), QStringLiteral("k"));
    // The delay doubles with each failure, 2 to the power of the attempt number, and is capped at
    // 300: the eighth failure gives 256, the ninth would give 512 and gets 300. The repeated 300s
    // show that the cap holds and that the operation stays in the queue.
    const qint64 expectedDelays[] = {2, 4, 8, 16, 32, 64, 128, 256, 300, 300, 300};
    qint64 attempts = 0;
    for (qint64 delay : expectedDelays) {
        run(dao().markFailed(id, QStringLiteral("HTTP 500")));
        const OutboxOp row = opRow(id);
        // The counter is raised inside the assertion, which evaluates its argument once; the
        // checks below rely on the new value.
        EXPECT_EQ(row.attempts, ++attempts);
        EXPECT_EQ(row.status, QStringLiteral("failed"));
        EXPECT_EQ(row.lastError, QStringLiteral("HTTP 500"));
        EXPECT_EQ(row.nextRetryAt.toSecsSinceEpoch() - clock.now().toSecsSinceEpoch(), delay) << "attempt " << attempts;
        // retryDelaySeconds() takes the number of failures before this one, hence the minus one: 0
        // gives 2 seconds, 7 gives 256.
        EXPECT_EQ(SyncDao::retryDelaySeconds(attempts - 1), delay);
        // Not due one second early, due at its time.
        clock.advance(std::chrono::seconds(delay - 1));
        EXPECT_TRUE(run(dao().getPendingOps()).empty());
        // This second step reaches the retry time itself, so the next markFailed() happens at a
        // later "now" and its delay must be counted from there, not from when the operation was
        // queued.
        clock.advance(1s);
        EXPECT_EQ(ids(run(dao().getPendingOps())), std::vector<qint64>{id});
    }
}

TEST_F(SyncDaoTest, UnreachableFailuresWakeWhenTheConnectionReturns)
{
    const qint64 offline = queueOp(QStringLiteral("order"), QStringLiteral("-1"), QStringLiteral("a"));
    const qint64 refused = queueOp(QStringLiteral("order"), QStringLiteral("-2"), QStringLiteral("b"));
    // The third argument marks the failure as a lost connection. It shows in the stored error as
    // the prefix "unreachable: ", while the HTTP 422 below is an answer from the server and gets
    // none.
    run(dao().markFailed(offline, QStringLiteral("no route to host"), true));
    run(dao().markFailed(refused, QStringLiteral("HTTP 422")));
    EXPECT_EQ(opRow(offline).lastError, QStringLiteral("unreachable: no route to host"));
    // Both operations have failed once and are two seconds away from their retry. The clock is not
    // moved in this test, so whatever becomes due afterwards does so through wakeUnreachable()
    // alone.
    EXPECT_TRUE(run(dao().getPendingOps()).empty());

    // Returns the number of operations woken: one, since the refused operation keeps its delay.
    EXPECT_EQ(run(dao().wakeUnreachable()), 1);
    const OutboxOp woken = opRow(offline);
    EXPECT_EQ(woken.status, QStringLiteral("failed"));
    // Waking makes the operation due but is no fresh start: the attempt count stays, so another
    // failure would wait 4 seconds, not 2.
    EXPECT_EQ(woken.attempts, 1);
    EXPECT_EQ(ids(run(dao().getPendingOps())), std::vector<qint64>{offline});
    EXPECT_EQ(run(dao().wakeUnreachable()), 1) << "still failed and unreachable until it is sent";

    // An operation that is gone cannot fail; nothing is written.
    EXPECT_THROW(run(dao().markFailed(9999, QStringLiteral("x"))), OutboxOpMissingException);
    EXPECT_EQ(count(QStringLiteral("outbox_ops")), 2);
    // Unlike markFailed(), these two report a missing operation through a row count of 0 and do
    // not throw.
    EXPECT_EQ(run(dao().markAcked(9999)), 0);
    EXPECT_EQ(run(dao().markSending(9999)), 0);
}

TEST_F(SyncDaoTest, AStartRecoversOperationsInFlightAndTheirMappings)
{
    const qint64 inFlight = queueOp(QStringLiteral("order"), QStringLiteral("-7"), QStringLiteral("a"));
    run(dao().markFailed(inFlight, QStringLiteral("timeout")));
    // Puts the operation in the state left behind when the program stops during a request:
    // "sending", with an earlier failure on record. getPendingOps() never returns such a row, so
    // without recovery it would stay in the queue unsent.
    run(dao().markSending(inFlight));
    queueOp(QStringLiteral("customer"), QStringLiteral("-3"), QStringLiteral("b"), 10);
    queueOp(QStringLiteral("credit_note"), QStringLiteral("12"), QStringLiteral("c"));
    run(dao().insertIdMapping(QStringLiteral("customer"), QStringLiteral("-3")));
    // This mapping already has its back-end id, and the recovery below must leave it alone; a
    // plain overwrite would turn 88 back into NULL.
    run(dao().setBackendId(QStringLiteral("customer"), QStringLiteral("-3"), QStringLiteral("88")));

    EXPECT_EQ(run(dao().recoverStuckOps()), 1);
    const OutboxOp recovered = opRow(inFlight);
    EXPECT_EQ(recovered.status, QStringLiteral("pending"));
    EXPECT_EQ(recovered.attempts, 1);
    EXPECT_EQ(recovered.lastError, QStringLiteral("timeout"));

    run(dao().recoverMissingIdMappings());
    // The second run must change nothing: mappings are added only for queued entities that lack
    // one, so it can be repeated at each start.
    run(dao().recoverMissingIdMappings());
    RawFile raw(path());
    // The credit note's local id 12 is positive and still gets a mapping, so the recovery goes by
    // what is queued and not by the sign of the id.
    EXPECT_EQ(raw.rows(QStringLiteral("SELECT entity_type, local_id, backend_id FROM id_map ORDER BY entity_type, local_id")),
              (QList<QStringList>{{"credit_note", "12", "NULL"}, {"customer", "-3", "88"}, {"order", "-7", "NULL"}}));
}

// Rows are stamped with the program's clock (here three days behind the
// system's), never with SQLite's: what is compared with "now" later must
// come from the one clock.
TEST_F(SyncDaoTest, CreationTimesComeFromTheProgramsClock)
{
    clock.setNow(QDateTime::fromSecsSinceEpoch(clock.now().toSecsSinceEpoch() - 3 * 86400, Qt::UTC));
    const QString stamp = QString::number(clock.now().toSecsSinceEpoch());
    run(dao().insertIdMapping(QStringLiteral("customer"), QStringLiteral("-3")));
    queueOp(QStringLiteral("order"), QStringLiteral("-7"), QStringLiteral("a"));
    // Adds the mapping for order -7, so the two rows compared below come from different paths: one
    // inserted directly, one recovered from the queue. Both must carry the same stamp.
    run(dao().recoverMissingIdMappings());
    run(db().returnsDao().createReturn(
        {}, {},
        PosReturnsCompanion::insert(QStringLiteral("RET-A"), QStringLiteral("SOLD-1"), QStringLiteral("inv-uuid"),
                                    QStringLiteral("INV-1"), QStringLiteral("CN-1"), QStringLiteral("damaged"), 3, 10, 0,
                                    10, 1.5, 11.5, clock.now())));
    RawFile raw(path());
    // The ids sort as text, which puts "-3" before "-7"; as numbers they would come the other way
    // round.
    EXPECT_EQ(raw.rows(QStringLiteral("SELECT local_id, created_at FROM id_map ORDER BY local_id")),
              (QList<QStringList>{{"-3", stamp}, {"-7", stamp}}));
    EXPECT_EQ(raw.rows(QStringLiteral("SELECT created_at FROM pos_returns")), (QList<QStringList>{{stamp}}));
}

TEST_F(SyncDaoTest, IdMappingsResolveDependencies)
{
    const QString type = QStringLiteral("order");
    const QString local = QStringLiteral("-5");
    // Null is the answer both when no mapping exists and when one exists without a back-end id, as
    // the repeat after insertIdMapping() shows. Either way the dependency counts as unresolved.
    EXPECT_EQ(run(dao().getBackendId(type, local)), std::nullopt);
    EXPECT_FALSE(run(dao().isDependencyResolved(type, local)));
    run(dao().setBackendId(type, local, QStringLiteral("1")));
    EXPECT_EQ(count(QStringLiteral("id_map")), 0) << "no mapping is made by setting a back-end id";

    run(dao().insertIdMapping(type, local));
    EXPECT_EQ(run(dao().getBackendId(type, local)), std::nullopt);
    EXPECT_FALSE(run(dao().isDependencyResolved(type, local)));
    run(dao().setBackendId(type, local, QStringLiteral("4711")));
    // Inserting a mapping that exists is a no-op: there is still one row, and 4711 is not reset.
    run(dao().insertIdMapping(type, local));
    EXPECT_EQ(count(QStringLiteral("id_map")), 1);
    EXPECT_EQ(run(dao().getBackendId(type, local)), QStringLiteral("4711"));
    EXPECT_TRUE(run(dao().isDependencyResolved(type, local)));
    // The entity type is part of the key: a customer with local id -5 is not resolved by the order
    // that has the same id.
    EXPECT_FALSE(run(dao().isDependencyResolved(QStringLiteral("customer"), local)));
}

TEST_F(SyncDaoTest, CursorAndPushTimeShareOneRow)
{
    EXPECT_EQ(run(dao().getLastCursor()), std::nullopt);
    run(dao().updateCursor(QStringLiteral("sync-17")));
    RawFile raw(path());
    // Kept as text before the clock moves, because updateLastPushAt() must leave the pull time at
    // this earlier value.
    const QString pulledAt = QString::number(clock.now().toSecsSinceEpoch());
    EXPECT_EQ(raw.rows(QStringLiteral("SELECT id, last_cursor, last_pull_at, last_push_at FROM sync_state")),
              (QList<QStringList>{{"1", "sync-17", pulledAt, "NULL"}}));

    // Sets the two stamps 30 seconds apart, so a push that also touched last_pull_at would be
    // noticed.
    clock.advance(30s);
    run(dao().updateLastPushAt());
    EXPECT_EQ(raw.rows(QStringLiteral("SELECT id, last_cursor, last_pull_at, last_push_at FROM sync_state")),
              (QList<QStringList>{{"1", "sync-17", pulledAt, QString::number(clock.now().toSecsSinceEpoch())}}));
    // Null clears the cursor but keeps the single row with id 1.
    run(dao().updateCursor(std::nullopt));
    EXPECT_EQ(run(dao().getLastCursor()), std::nullopt);
    EXPECT_EQ(count(QStringLiteral("sync_state")), 1);
}

TEST_F(SyncDaoTest, BootstrapPhaseAndDatasetProgress)
{
    Recorder<QString> phases(dao().watchBootstrapPhase());
    EXPECT_EQ(run(dao().getBootstrapPhase()), QStringLiteral("not_started"));
    // Watched values arrive asynchronously, so each check waits for them. This one also guarantees
    // a recorded value before last() is used in the waits further down.
    ASSERT_TRUE(waitUntil([&] { return phases.count() >= 1; }));
    EXPECT_EQ(phases.last(), QStringLiteral("not_started"));

    run(dao().setBootstrapPhase(QStringLiteral("in_progress")));
    // Waits for the latest value, not for a number of notifications, so repeated or merged ones do
    // no harm.
    ASSERT_TRUE(waitUntil([&] { return phases.last() == QLatin1String("in_progress"); }));
    const qint64 started = clock.now().toSecsSinceEpoch();
    clock.advance(60s);
    run(dao().setBootstrapPhase(QStringLiteral("completed")));
    ASSERT_TRUE(waitUntil([&] { return phases.last() == QLatin1String("completed"); }));
    EXPECT_EQ(run(dao().getBootstrapPhase()), QStringLiteral("completed"));
    RawFile raw(path());
    // Each stamp belongs to one step: started_at is set on entering "in_progress" and survives the
    // move to "completed", 60 seconds later.
    EXPECT_EQ(raw.rows(QStringLiteral("SELECT id, phase, started_at, completed_at FROM bootstrap_state")),
              (QList<QStringList>{{"1", "completed", QString::number(started), QString::number(started + 60)}}));

    Recorder<std::vector<DatasetSyncProgressData>> progress(dao().watchAllDatasetProgress());
    run(dao().updateDatasetProgress(QStringLiteral("items"), 500, false, QStringLiteral("p2"), 1200));
    // A second update replaces the dataset's row as a whole: the null cursor erases "p2" and does
    // not mean "leave as it is".
    run(dao().updateDatasetProgress(QStringLiteral("items"), 1200, true, std::nullopt, 1200));
    const std::optional<DatasetSyncProgressData> items = run(dao().getDatasetProgress(QStringLiteral("items")));
    ASSERT_TRUE(items.has_value());
    EXPECT_EQ(items->downloadedRecords, 1200);
    EXPECT_TRUE(items->isComplete);
    EXPECT_EQ(items->lastCursor, std::nullopt);
    EXPECT_EQ(items->totalRecords, 1200);
    EXPECT_EQ(items->updatedAt, clock.now());
    EXPECT_EQ(run(dao().getDatasetProgress(QStringLiteral("customers"))), std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return !progress.values.empty() && progress.last().size() == 1 && progress.last()[0].isComplete; }));
}

TEST_F(SyncDaoTest, BootstrapIsCompleteOnlyWhenEveryNamedDatasetIs)
{
    run(dao().updateDatasetProgress(QStringLiteral("categories"), 10, true, std::nullopt, 10));
    run(dao().updateDatasetProgress(QStringLiteral("items"), 10, true, std::nullopt, 10));
    run(dao().updateDatasetProgress(QStringLiteral("function_types"), 1, false, QStringLiteral("c"), 5));
    // The answer is true only if as many complete rows are found as names were given. Two complete
    // rows against three names fail, whether the third name is unknown or a repeat; an empty list
    // asks for nothing and is complete, 0 of 0.
    const struct {
        QStringList names;
        bool complete;
    } cases[] = {
        {{"categories", "items", "customers"}, false},  // a row missing, though both present are complete
        {{"categories", "items"}, true},
        {{"categories", "items", "items"}, false},      // a name twice never completes
        {{"items", "function_types"}, false},
        {{}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(dao().isBootstrapComplete(c.names)), c.complete) << c.names.join(u',').toStdString();
    }
}

TEST_F(SyncDaoTest, AReloadClearsSyncStateAndDownloadedCustomersOnly)
{
    run(dao().setBootstrapPhase(QStringLiteral("completed")));
    run(dao().updateCursor(QStringLiteral("c-9")));
    run(dao().updateDatasetProgress(QStringLiteral("customers"), 2, true, std::nullopt, 2));
    // One id on each side of the boundary and one on it: negative for a customer created locally,
    // 42 for a downloaded one, and 0, which must survive like the negative one.
    for (qint64 id : {qint64(-3), qint64(0), qint64(42)}) {
        CustomersCompanion customer = CustomersCompanion::insert(QStringLiteral("u%1").arg(id), QStringLiteral("g"),
                                                                 QStringLiteral("Name"), QStringLiteral("0500000000"));
        customer.id = id;
        run(db().insert(customer));
    }
    queueOp(QStringLiteral("customer"), QStringLiteral("-3"), QStringLiteral("k"), 10);
    run(dao().insertIdMapping(QStringLiteral("customer"), QStringLiteral("-3")));

    run(dao().resetForReload());
    EXPECT_EQ(run(dao().getBootstrapPhase()), QStringLiteral("not_started"));
    EXPECT_EQ(run(dao().getLastCursor()), std::nullopt);
    EXPECT_EQ(count(QStringLiteral("dataset_sync_progress")), 0);
    RawFile raw(path());
    EXPECT_EQ(raw.rows(QStringLiteral("SELECT id FROM customers ORDER BY id")), (QList<QStringList>{{"-3"}, {"0"}}));
    // The queued operation and its mapping outlive the reload together with customer -3. Without
    // them that customer would remain in the table with nothing left to send it.
    EXPECT_EQ(count(QStringLiteral("outbox_ops")), 1);
    EXPECT_EQ(count(QStringLiteral("id_map")), 1);
}

TEST_F(SyncDaoTest, OperationsRunInsideACallersTransaction)
{
    const qint64 id = queueOp(QStringLiteral("order"), QStringLiteral("-1"), QStringLiteral("k"));
    // A failure after the DAO's writes undoes them with the caller's transaction.
    EXPECT_THROW(run(db().transaction([&](Transaction& tx) -> QCoro::Task<void> {
                     // on(tx) returns a separate object bound to the transaction; dao() itself
                     // stays unbound, as the last line of the test checks.
                     SyncDao inTx = dao().on(tx);
                     EXPECT_TRUE(inTx.inTransaction());
                     co_await inTx.markSending(id);
                     co_await inTx.resetForReload(); // its own transaction nests as a savepoint
                     // Written after the nested transaction has ended, as markSending() came
                     // before it, so the rollback is checked for writes on both sides of the
                     // savepoint.
                     co_await inTx.updateCursor(QStringLiteral("x"));
                     throw std::runtime_error("the caller gives up");
                 })),
                 std::runtime_error);
    EXPECT_EQ(opRow(id).status, QStringLiteral("pending"));
    EXPECT_EQ(run(dao().getLastCursor()), std::nullopt);
    EXPECT_FALSE(dao().inTransaction());
}

} // namespace
