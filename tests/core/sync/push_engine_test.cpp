// The outbox drain against the development back-end over HTTPS.

#include "sync_fixture.h"

#include "core/error/rest_client_exception.h"
#include "core/services/connectivity_state.h"
#include "core/sync/connectivity.h"
#include "core/sync/engine/push_engine.h"
#include "support/database_hold.h"

namespace zarvo::test {
namespace {

using devbackend::Fault;

class PushTest : public SyncTest {
protected:
    void SetUp() override
    {
        SyncTest::SetUp();
        server().seedCatalog(2, 20, 5);
    }

    // A completed local sale of one item, queued; its operation id.
    qint64 sale(qint64 id, const QString& uuid, std::optional<qint64> customerId = std::nullopt)
    {
        OrdersCompanion order = OrdersCompanion::insert(uuid, QStringLiteral("completed"));
        order.id = id;
        order.referenceNumber = uuid;
        order.totalPrice = 11.5;
        order.customerId = customerId;
        run(db().insert(order));
        OrderItemsCompanion line = OrderItemsCompanion::insert(1);
        line.orderId = id;
        line.itemId = 5;
        run(db().insert(line));
        run(db().insert(OrderTendersCompanion::insert(id, QStringLiteral("cash"), 11.5, QStringLiteral("approved"))));
        sql(QStringLiteral("INSERT INTO id_map (entity_type, local_id) VALUES ('order', ?)"), {QString::number(id)});
        const qint64 op = queueOp(QStringLiteral("order"), QString::number(id), uuid);
        if (customerId && *customerId < 0) {
            sql(QStringLiteral("UPDATE outbox_ops SET depends_on_type = 'customer', depends_on_local_id = ? WHERE id = ?"),
                {QString::number(*customerId), op});
        }
        return op;
    }
    // Every request to the orders route gets the fault until it is cleared.
    static Fault always(Fault::Kind kind, int status = 500)
    {
        Fault fault;
        fault.kind = kind;
        fault.path = QStringLiteral("/api/pos/sync/orders");
        fault.status = status;
        fault.times = -1;
        return fault;
    }
    std::optional<OutboxOp> op(qint64 id)
    {
        return run(db().selectFirst<OutboxOp>(db::Statement(QStringLiteral("SELECT * FROM outbox_ops WHERE id = ?"), {id})));
    }
    void drain() { run(engine().pushEngine().drain()); }
    qint64 dueIn(qint64 opId) { return clock.now().secsTo(op(opId)->nextRetryAt); }
};

TEST_F(PushTest, OutcomesOfOneOperation)
{
    struct Case {
        const char* name;
        std::function<void()> script; // before the drain
        bool signedSale;
        std::optional<QString> lastError; // none: the operation is gone
    };
    const Case cases[] = {
        {"answered", [] {}, false, std::nullopt},
        {"server error", [this] { backend->addFault({Fault::Kind::status, {}, QStringLiteral("/api/pos/sync/orders"), 503}); },
         false, QStringLiteral("CustomBackendException")},
        {"malformed body", [this] { backend->addFault({Fault::Kind::malformedJson, {}, QStringLiteral("/api/pos/sync/orders")}); },
         false, QStringLiteral("not a JSON object")},
        // Qt sends a request again again by itself when a kept-alive
        // connection closes under it.
        {"no answer at all",
         [this] { backend->addFault(always(Fault::Kind::drop)); },
         false, QStringLiteral("unreachable: ")},
        {"signed, retryable refusal", [this] { server().refuseNextInvoices(1, QStringLiteral("X1"), true); }, true,
         QStringLiteral("zatca: X1")},
        {"signed, no acknowledgement", [this] { server().refuseNextInvoices(1, QString(), false); }, true,
         QStringLiteral("zatca: no answer")},
        {"signed, refused for good", [this] { server().refuseNextInvoices(1, QStringLiteral("X2"), false); }, true,
         std::nullopt},
        {"signed, accepted", [] {}, true, std::nullopt},
    };
    qint64 local = -1;
    qint64 icv = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString uuid = QStringLiteral("R") + QString::number(-local);
        const qint64 opId = sale(local, uuid);
        if (c.signedSale) {
            addDocument(QStringLiteral("U1"), 1, icv, uuid);
        }
        c.script();
        drain();
        backend->clearFaults();
        const std::optional<OutboxOp> after = op(opId);
        if (!c.lastError) {
            EXPECT_FALSE(after.has_value());
            EXPECT_EQ(count(QStringLiteral("orders WHERE id = ") + QString::number(local)), 0);
            if (c.signedSale) {
                ++icv;
            }
        } else {
            ASSERT_TRUE(after.has_value());
            EXPECT_EQ(after->status, QStringLiteral("failed"));
            EXPECT_TRUE(after->lastError.value_or(QString()).contains(*c.lastError)) << after->lastError->toStdString();
            sql(QStringLiteral("DELETE FROM outbox_ops"));
            sql(QStringLiteral("DELETE FROM zatca_document_acks"));
            sql(QStringLiteral("DELETE FROM zatca_documents WHERE order_uuid = ?"), {uuid});
        }
        --local;
    }
    EXPECT_TRUE(engine().pushEngine().isOffline());
}

TEST_F(PushTest, RetriesBackOffAndWakeOnReconnect)
{
    const qint64 opId = sale(-1, QStringLiteral("R1"));
    backend->addFault(always(Fault::Kind::status));
    std::vector<qint64> delays;
    for (int attempt = 0; attempt < 10; ++attempt) {
        drain();
        delays.push_back(dueIn(opId));
        clock.advance(std::chrono::seconds(delays.back()));
    }
    EXPECT_EQ(delays, (std::vector<qint64>{2, 4, 8, 16, 32, 64, 128, 256, 300, 300}));
    backend->clearFaults();

    // Unreachable: due again as soon as the device says it is back.
    backend->addFault(always(Fault::Kind::drop));
    clock.advance(std::chrono::seconds(300));
    drain();
    EXPECT_GT(dueIn(opId), 0);
    backend->clearFaults();
    engine().pushEngine().startPeriodicDrain();
    Q_EMIT connectivity.changed(false);
    Q_EMIT connectivity.changed(true);
    EXPECT_TRUE(waitUntil([&] { return !op(opId).has_value() && !engine().pushEngine().isDraining(); }));
    engine().pushEngine().stopPeriodicDrain();
}

// The program hands the engine the process's connectivity: an outbox that
// got no answer goes out as soon as any request is answered again, not at
// the next drain tick (the clock stands still here).
TEST_F(PushTest, AnOutageTheRequestsShowWakesTheOutboxAtTheFirstAnswerAfterIt)
{
    const std::unique_ptr<Connectivity> process = makeSystemConnectivity();
    QObject::connect(process.get(), &Connectivity::changed, &connectivity, &Connectivity::changed);
    const auto answerOf = [this] {
        try {
            (void)run(client.get(QStringLiteral("/api/no-such-route")));
        } catch (const RestClientException&) {
            // Any status is an answer; what counts is that one came.
        }
    };
    answerOf();
    ASSERT_TRUE(ConnectivityState::instance().isOnline());
    const qint64 opId = sale(-1, QStringLiteral("R1"));
    engine().pushEngine().startPeriodicDrain();

    // GIVEN the sale's send gets no answer: the program is offline and the
    // sale waits its retry delay.
    backend->addFault(always(Fault::Kind::drop));
    drain();
    backend->clearFaults();
    ASSERT_TRUE(op(opId).has_value());
    EXPECT_GT(dueIn(opId), 0);
    EXPECT_FALSE(ConnectivityState::instance().isOnline());

    // WHEN a request of someone else's is answered THEN the sale goes out.
    answerOf();
    EXPECT_TRUE(ConnectivityState::instance().isOnline());
    EXPECT_TRUE(waitUntil([&] { return !op(opId).has_value() && !engine().pushEngine().isDraining(); }));
    engine().pushEngine().stopPeriodicDrain();
}

TEST_F(PushTest, TheBackendStoresAnAcceptedSaleOnce)
{
    struct Stored {
        QString tenant;
        qint64 location;
        QString key;
        QString uuid;
    };
    std::vector<Stored> stored;
    server().setOrderStored([&](const QString& tenant, qint64 location, const QString& key, const Json& order) {
        stored.push_back({tenant, location, key, QString::fromStdString(order.at("uuid").get<std::string>())});
    });
    const qint64 opId = sale(-1, QStringLiteral("R1"));

    // A bearer the back-end does not know: refused before anything is kept.
    HttpClientManager::instance().setLocationToken(QStringLiteral("not-a-token"));
    drain();
    EXPECT_TRUE(op(opId).has_value());
    EXPECT_EQ(server().orderCount(), 0);
    EXPECT_EQ(server().appliesOf(QStringLiteral("R1")), 0);
    EXPECT_TRUE(stored.empty());

    HttpClientManager::instance().setLocationToken(backend->store().issueToken(1, QStringLiteral("location")));
    clock.advance(std::chrono::seconds(300));
    drain();
    EXPECT_FALSE(op(opId).has_value());
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].tenant, QStringLiteral("demo"));
    EXPECT_EQ(stored[0].location, 7);
    EXPECT_EQ(stored[0].key, QStringLiteral("R1"));
    EXPECT_EQ(stored[0].uuid, QStringLiteral("R1"));
}

TEST_F(PushTest, OrderForANewCustomerGoesInTheSameDrain)
{
    CustomersCompanion customer = CustomersCompanion::insert(QStringLiteral("c-uuid"), QStringLiteral("local-g"),
                                                             QStringLiteral("New One"), QStringLiteral("0509"));
    customer.id = -4;
    run(db().insert(customer));
    sql(QStringLiteral("INSERT INTO id_map (entity_type, local_id) VALUES ('customer', '-4')"));
    const qint64 orderOp = sale(-2, QStringLiteral("R2"), -4);
    queueOp(QStringLiteral("customer"), QStringLiteral("-4"), QStringLiteral("ck"), 10);
    drain();
    EXPECT_FALSE(op(orderOp).has_value());
    const Json orders = server().orders();
    ASSERT_EQ(orders.size(), 1u);
    const qint64 backendCustomer = orders[0].at("customer_id").get<qint64>();
    EXPECT_GT(backendCustomer, 0);
    EXPECT_EQ(count(QStringLiteral("orders WHERE customer_id = ") + QString::number(backendCustomer)), 1);
}

TEST_F(PushTest, HeldBackOperationsStayAsTheyAre)
{
    // A customer nobody can resolve, and a signed sale behind an earlier one
    // that keeps failing.
    const qint64 waitingForCustomer = sale(-1, QStringLiteral("R1"), -9);
    const qint64 first = sale(-2, QStringLiteral("R2"));
    const qint64 second = sale(-3, QStringLiteral("R3"));
    addDocument(QStringLiteral("U1"), 1, 1, QStringLiteral("R2"));
    addDocument(QStringLiteral("U1"), 1, 2, QStringLiteral("R3"));
    backend->addFault({Fault::Kind::status, {}, QStringLiteral("/api/pos/sync/orders"), 500});
    drain();
    EXPECT_EQ(op(waitingForCustomer)->status, QStringLiteral("pending"));
    EXPECT_EQ(op(first)->status, QStringLiteral("failed"));
    EXPECT_EQ(op(second)->status, QStringLiteral("pending"));
    EXPECT_EQ(op(second)->attempts, 0);

    // Rows gone: an unsigned sale's operation is dropped, a signed one stays.
    sql(QStringLiteral("DELETE FROM orders"));
    clock.advance(std::chrono::seconds(3));
    drain();
    EXPECT_EQ(op(first)->lastError, QStringLiteral("signed order without its business row"));
}

// Before the device leaves its location every queued sale is tried at once,
// even one a refusal put off, and a drain already under way is waited for:
// the caller counts the outbox only once nothing is being sent.
TEST_F(PushTest, DrainingEverythingNowSendsWhatWasPutOffAndWaitsForTheRunningDrain)
{
    const qint64 putOff = sale(-1, QStringLiteral("P1"));
    backend->addFault(always(Fault::Kind::status));
    drain();
    ASSERT_GT(dueIn(putOff), 0);
    backend->clearFaults();
    sale(-2, QStringLiteral("P2"));

    StartedTask<void> running(engine().pushEngine().drain());
    std::optional<StartedTask<void>> everything;
    {
        // The running drain reads P2 and then waits here on its next read.
        DatabaseHold hold(db());
        drainEvents();
        ASSERT_FALSE(running.done());
        everything.emplace(engine().pushEngine().drainEverythingNow());
        drainEvents();
        EXPECT_FALSE(everything->done());
    }
    ASSERT_TRUE(waitUntil([&] { return everything->done(); }));
    EXPECT_FALSE(engine().pushEngine().isDraining());
    EXPECT_EQ(server().orders().size(), 2u);
    EXPECT_EQ(count(QStringLiteral("outbox_ops")), 0);
    ASSERT_TRUE(waitUntil([&] { return running.done(); }));
}

TEST_F(PushTest, AnEngineGoneWhileItChecksAnOperationLeavesTheOperationAsItWas)
{
    // The drain reads the due operations, then checks what the first one
    // waits for; the engine goes while that check waits on the database.
    struct Case {
        const char* name;
        std::function<qint64()> queue; // the operation's id
    };
    const Case cases[] = {
        {"an order whose customer has reached the back-end",
         [this] {
             sql(QStringLiteral("INSERT INTO id_map (entity_type, local_id, backend_id) VALUES ('customer', '-9', '77')"));
             return sale(-1, QStringLiteral("R1"), -9);
         }},
        {"a signed sale looking up its document",
         [this] {
             const qint64 opId = sale(-2, QStringLiteral("R2"));
             addDocument(QStringLiteral("U1"), 1, 1, QStringLiteral("R2"));
             return opId;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 opId = c.queue();
        StartedTask<void> drained(engine().pushEngine().drain());
        {
            // Queued behind the read of the due operations: the check that
            // follows it waits here.
            DatabaseHold hold(db());
            drainEvents();
            ASSERT_FALSE(drained.done());
            dropEngine();
        }
        // The check's answer comes back to a drain whose engine is gone.
        EXPECT_EQ(count(QStringLiteral("outbox_ops WHERE status = 'pending' AND attempts = 0 AND id = ") +
                        QString::number(opId)),
                  1);
        drainEvents();
        ASSERT_TRUE(waitUntil([&] { return drained.done(); }));
        EXPECT_EQ(op(opId)->status, QStringLiteral("pending"));
        EXPECT_EQ(server().orders().size(), 0u);
        sql(QStringLiteral("DELETE FROM outbox_ops"));
        sql(QStringLiteral("DELETE FROM id_map"));
    }
}

} // namespace
} // namespace zarvo::test
