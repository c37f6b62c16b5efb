// Local ids and the till's writes through the order repository.

#include "core/components/database/daos/dao_fixture.h"

#include "core/components/database/daos/orders_dao.h"
#include "core/components/database/daos/sync_dao.h"
#include "core/components/database/executor/database_errors.h"
#include "core/helpers/phone_key.h"
#include "core/sync/engine/local_id_generator.h"
#include "core/sync/domain/push_waker.h"
#include "core/sync/repositories/sync_pos_order_repository.h"

namespace zarvo::test {
namespace {

// Runs the order repository against the test database and checks what it leaves in orders,
// outbox_ops and id_map. Rows made on the till get negative ids from LocalIdGenerator, and a write
// meant for the back-end also leaves an outbox row that carries the id as text, which operationFor
// reads back. The generator is reset before each test, so expected ids follow from the rows a test
// stores itself. Each call builds a new repository object, but they all meet in the same tables
// and the same waker.
class CountingWaker final : public PushWaker {
public:
    // Keeps a flag, not a number: several pushes look the same as one.
    void triggerPush() override { woken = true; }
    bool woken = false;
};

class RepositoryTest : public DaoTest {
protected:
    // The generator's state is static and outlives a test. Without the reset, ids handed out by an
    // earlier test would shift the ones spelled out below, such as -58 and -3.
    void SetUp() override { LocalIdGenerator::resetForTests(); }
    // The object is a temporary that lives to the end of the full expression, so run() has to
    // finish the coroutine inside that same expression. The waker belongs to the fixture and keeps
    // its flag afterwards.
    SyncPosOrderRepository repository() { return SyncPosOrderRepository(db().ordersDao(), db().syncDao(), waker); }
    // Matches on entity_id alone, without the entity type or an ORDER BY, so it suits tests where
    // one id has at most one operation. Gives nothing when none was queued.
    std::optional<OutboxOp> operationFor(const QString& entityId)
    {
        return run(db().selectFirst<OutboxOp>(
            db::Statement(QStringLiteral("SELECT * FROM outbox_ops WHERE entity_id = ?"), {entityId})));
    }
    CountingWaker waker;
};

TEST_F(RepositoryTest, FreshIdsStayBelowEveryStoredLocalId)
{
    addOrder(-3, QStringLiteral("a"));
    // The lowest id counts wherever it is stored: the customer's -57 in id_map lies below the
    // order's -3, so the next id is -58. The text 'x' and the positive '12' must not disturb the
    // search.
    sql(QStringLiteral("INSERT INTO id_map (entity_type, local_id) VALUES ('customer', '-57'), ('order', 'x'), "
                       "('order', '12')"));
    std::function<QCoro::Task<qint64>(qint64)> echo = [](qint64 id) -> QCoro::Task<qint64> { co_return id; };
    EXPECT_EQ(run(LocalIdGenerator::withFreshId<qint64>(db(), echo)), -58);
    // echo stores nothing, so -58 is in no table when the second id is asked for. Getting -59
    // shows that the generator also remembers what it handed out.
    EXPECT_EQ(run(LocalIdGenerator::withFreshId<qint64>(db(), echo)), -59) << "never handed out twice";
}

TEST_F(RepositoryTest, PrimaryKeyCollisionsAreRetriedTwice)
{
    int calls = 0;
    std::function<QCoro::Task<qint64>(qint64)> collideTwice = [&](qint64 id) -> QCoro::Task<qint64> {
        // Each attempt receives a new id: -1 and -2 are used up by the two failures, and the third
        // call returns -3.
        if (++calls <= 2) {
            throw db::SqlException(19, LocalIdGenerator::kPrimaryKeyViolation, QStringLiteral("taken"), QString());
        }
        co_return id;
    };
    EXPECT_EQ(run(LocalIdGenerator::withFreshId<qint64>(db(), collideTwice)), -3);

    std::function<QCoro::Task<qint64>(qint64)> otherConstraint = [&](qint64) -> QCoro::Task<qint64> {
        ++calls;
        // The first code is 19 here too. Only the second one differs from kPrimaryKeyViolation, so
        // the retry has to be decided by that one.
        throw db::SqlException(19, 2067, QStringLiteral("unique"), QString());
        // Never reached, but a lambda needs a co_return to be a coroutine. Without it the throw
        // would leave the plain call and not the awaited task.
        co_return 0;
    };
    // The collisions above left the counter at 3.
    calls = 0;
    EXPECT_THROW(run(LocalIdGenerator::withFreshId<qint64>(db(), otherConstraint)), db::SqlException);
    EXPECT_EQ(calls, 1) << "only the primary key is retried";

    // Real collisions, from the database: the third one reaches the caller.
    std::function<QCoro::Task<qint64>(qint64)> insertTaken = [&](qint64 id) -> QCoro::Task<qint64> {
        OrdersCompanion order = OrdersCompanion::insert(QStringLiteral("u") + QString::number(id), QStringLiteral("x"));
        // Every attempt aims at -1, whatever id it was given, so no retry can succeed. The text
        // built from the id differs each time, which leaves the primary key as the thing that
        // collides.
        order.id = -1;
        co_await db().insert(order);
        co_return id;
    };
    addOrder(-1, QStringLiteral("taken"));
    calls = 0;
    std::function<QCoro::Task<qint64>(qint64)> countedInsert = [&](qint64 id) -> QCoro::Task<qint64> {
        ++calls;
        co_return co_await insertTaken(id);
    };
    EXPECT_THROW(run(LocalIdGenerator::withFreshId<qint64>(db(), countedInsert)), db::SqlException);
    EXPECT_EQ(calls, LocalIdGenerator::kAttempts);
}

TEST_F(RepositoryTest, SaleCarriesItsKeyAndCustomerDependency)
{
    struct Case {
        std::optional<QString> reference;
        std::optional<qint64> customerId;
        std::optional<QString> dependsOn;
    };
    // Customer 57 has a back-end id, so the sale waits for nothing. Customer -4 exists only on the
    // till, so the sale depends on local id "-4". A sale without a customer has no dependency.
    const Case cases[] = {{QStringLiteral("R-1"), 57, std::nullopt},
                          {std::nullopt, -4, QStringLiteral("-4")},
                          {QStringLiteral("R-2"), std::nullopt, std::nullopt}};
    for (const Case& c : cases) {
        OrdersCompanion order;
        order.referenceNumber = c.reference;
        order.customerId = c.customerId;
        order.status = QStringLiteral("completed");
        const qint64 id = run(repository().createOrder(db(), order, {OrderItemsCompanion::insert(1)}, {}));
        const std::optional<OutboxOp> op = operationFor(QString::number(id));
        ASSERT_TRUE(op);
        const Order stored = *run(db().selectFirst<Order>(db::Statement(QStringLiteral("SELECT * FROM orders WHERE id = ?"), {id})));
        // The order's uuid doubles as the operation's key. With a reference number it is that
        // reference; without one the repository chooses it, and only the match can be checked.
        EXPECT_EQ(op->idempotencyKey, stored.uuid);
        if (c.reference) {
            EXPECT_EQ(stored.uuid, *c.reference);
        }
        EXPECT_EQ(op->dependsOnLocalId, c.dependsOn);
        EXPECT_EQ(op->priority, 20);
        EXPECT_TRUE(run(db().syncDao().getBackendId(QStringLiteral("order"), QString::number(id))) == std::nullopt);
    }
    // Checked after the loop, so it shows that at least one of the three sales woke the push.
    EXPECT_TRUE(waker.woken);
    // Relies on the loop's first sale: nothing pushes in this test, so the operation with key R-1
    // is still in the outbox.
    OrdersCompanion again;
    again.referenceNumber = QStringLiteral("R-1");
    again.status = QStringLiteral("completed");
    EXPECT_ANY_THROW(run(repository().createOrder(db(), again, {}, {}))) << "a key still queued is not queued twice";
}

TEST_F(RepositoryTest, DraftsStayLocalAndCompleteOnce)
{
    OrdersCompanion draft;
    const qint64 id = run(repository().createDraft(db(), std::nullopt, draft, {}, {}));
    // Passing the id rewrites the existing draft, so the same id must come back; std::nullopt
    // above asked for a new one.
    EXPECT_EQ(run(repository().createDraft(db(), id, draft, {OrderItemsCompanion::insert(2)}, {})), id);
    const Order stored = *run(db().selectFirst<Order>(db::Statement(QStringLiteral("SELECT * FROM orders WHERE id = ?"), {id})));
    EXPECT_TRUE(stored.uuid.startsWith(QStringLiteral("draft-")));
    EXPECT_EQ(count(QStringLiteral("outbox_ops")), 0);

    OrdersCompanion final;
    final.totalPrice = 10.0;
    run(repository().finalizeDraft(db(), -9, id, QStringLiteral("R-7"), {}, final));
    // A repeated completion must neither throw nor queue a second operation.
    run(repository().finalizeDraft(db(), -9, id, QStringLiteral("R-7"), {}, final));
    EXPECT_EQ(count(QStringLiteral("outbox_ops")), 1);
    EXPECT_EQ(operationFor(QString::number(id))->dependsOnLocalId, QStringLiteral("-9"));
}

TEST_F(RepositoryTest, WritesInACallersTransactionCommitOrRollBackWithIt)
{
    // Made outside the transactions below, so a rollback leaves the draft in place for the next
    // write.
    const qint64 draftId = run(repository().createDraft(db(), std::nullopt, OrdersCompanion(), {}, {}));
    struct Case {
        const char* name;
        std::function<QCoro::Task<void>(Transaction&)> write;
    };
    // Needs a name: the lambdas capture it by reference and run long after this statement, which a
    // temporary from repository() would not survive.
    SyncPosOrderRepository orders = repository();
    const Case cases[] = {
        {"sale",
         [&](Transaction& tx) -> QCoro::Task<void> {
             OrdersCompanion order;
             order.referenceNumber = QStringLiteral("R-9");
             order.status = QStringLiteral("completed");
             co_await orders.createOrder(tx, order, {OrderItemsCompanion::insert(1)}, {});
         }},
        {"completed draft",
         [&](Transaction& tx) -> QCoro::Task<void> {
             co_await orders.finalizeDraft(tx, std::nullopt, draftId, QStringLiteral("R-9"), {}, OrdersCompanion());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // What the caller does after the write fails (a signature, say):
        // the order, its operation and its id mapping go with it.
        EXPECT_ANY_THROW(run(db().transaction([&](Transaction& tx) -> QCoro::Task<void> {
            co_await c.write(tx);
            throw std::runtime_error("the caller fails after the write");
        })));
        EXPECT_EQ(count(QStringLiteral("orders WHERE uuid = 'R-9'")), 0);
        EXPECT_EQ(count(QStringLiteral("outbox_ops")), 0);
        // Counts every order mapping, so the draft made before the loop must not have left one
        // either.
        EXPECT_EQ(count(QStringLiteral("id_map WHERE entity_type = 'order'")), 0);

        // The same write again, this time committed. It also shows that the rollback left no trace
        // of key R-9 that would refuse a second attempt.
        run(db().transaction([&](Transaction& tx) -> QCoro::Task<void> { co_await c.write(tx); }));
        EXPECT_EQ(count(QStringLiteral("orders WHERE uuid = 'R-9' AND status = 'completed'")), 1);
        EXPECT_EQ(count(QStringLiteral("outbox_ops WHERE idempotency_key = 'R-9'")), 1);
        // Both cases use R-9, and a key that is still queued is refused, so the outbox has to be
        // emptied between them.
        sql(QStringLiteral("DELETE FROM outbox_ops"));
        sql(QStringLiteral("DELETE FROM id_map"));
        // The second case turns the draft row itself into R-9, so that row is spared here and set
        // back to a draft by the next statement.
        sql(QStringLiteral("DELETE FROM orders WHERE uuid = 'R-9' AND id <> ?"), {draftId});
        sql(QStringLiteral("UPDATE orders SET uuid = 'draft-x', status = 'draft' WHERE id = ?"), {draftId});
    }
}

TEST_F(RepositoryTest, CustomersMatchByPhoneKey)
{
    const std::pair<const char*, const char*> keys[] = {
        {"+966 50-123-4567", "501234567"}, {"00966501234567", "501234567"}, {"0501234567", "501234567"},
        {"501234567", "501234567"},        {"--", ""},
    };
    for (const auto& [phone, key] : keys) {
        EXPECT_EQ(normalizePhoneKey(QString::fromUtf8(phone)), QString::fromUtf8(key)) << phone;
    }
    const Customer first = run(repository().createCustomer(QStringLiteral("   "), QStringLiteral(" Sara "),
                                                           QStringLiteral(""), QStringLiteral("0501234567")));
    EXPECT_EQ(first.fullName, QStringLiteral("Sara"));
    EXPECT_EQ(first.email, std::nullopt);
    EXPECT_TRUE(first.globalId.startsWith(QStringLiteral("local-pos-") + QString::number(first.id) + u'-'));
    // Other names and another way of writing the number still give the same key, so the stored
    // customer is returned and no second operation is queued.
    const CustomerCreation same = run(repository().createOrFindCustomer(
        std::nullopt, QStringLiteral("S"), QStringLiteral("A"), QStringLiteral("+966 50 123 4567")));
    EXPECT_EQ(same.customer.id, first.id);
    EXPECT_FALSE(same.created) << "found, not made";
    EXPECT_EQ(count(QStringLiteral("outbox_ops")), 1);

    // No digits, no key: such customers are never merged into each other.
    const CustomerCreation madeA =
        run(repository().createOrFindCustomer(std::nullopt, QStringLiteral("A"), QString(), QStringLiteral("n/a")));
    EXPECT_TRUE(madeA.created);
    const Customer noPhoneA = madeA.customer;
    // Neither "n/a" nor "-" holds a digit, so both keys are empty. If empty keys were compared, B
    // would be found as A.
    const Customer noPhoneB = run(repository().createCustomer(std::nullopt, QStringLiteral("B"), QString(), QStringLiteral("-")));
    EXPECT_NE(noPhoneA.id, noPhoneB.id);

    sql(QStringLiteral("UPDATE customers SET deleted_at = 1 WHERE id = ?"), {first.id});
    EXPECT_NE(run(repository().createCustomer(std::nullopt, QStringLiteral("S"), QString(), QStringLiteral("0501234567"))).id,
              first.id)
        << "a deleted customer is not matched";
    const std::optional<OutboxOp> op = operationFor(QString::number(first.id));
    ASSERT_TRUE(op);
    // Compared as exact text, so the order of the fields counts. The missing email is null in the
    // row but "" here, and the phone number keeps the leading zero that its key drops.
    EXPECT_EQ(op->payloadJson, QStringLiteral(R"({"global_id":")") + first.globalId +
                                   QStringLiteral(R"(","full_name":"Sara","first_name":"Sara","last_name":"","phone_number":"0501234567","email":"","type":"pos_local"})"));
    EXPECT_EQ(op->priority, 10);
}

} // namespace
} // namespace zarvo::test
