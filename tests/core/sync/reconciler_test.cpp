// Orders and customers made on the device, moved to the back-end's ids.

#include "core/components/database/daos/dao_fixture.h"
#include "support/log_capture.h"

#include "core/components/database/daos/sync_dao.h"
#include "core/helpers/json_reader.h"
#include "core/sync/engine/id_reconciler.h"

namespace zarvo::test {
namespace {

// Checks how an order or customer stored under a negative local id is moved to the id the back-end
// answers with. Each reconcile test stores local rows and a queued operation, passes the
// operation's id and a JSON answer to the reconciler, then reads the rows back under the new id.
// Fields come from the answer or from the device, depending on what the answer contains and on
// whether the sale is signed. A sale counts as signed once addDocument has stored a document with
// its uuid, so that call has to come before the reconcile.
class ReconcilerTest : public DaoTest {
protected:
    // Builds a new reconciler for each call, so whatever has to last from one call to the next
    // must be in the database.
    IdReconciler reconciler() { return IdReconciler(db(), db().syncDao()); }

    // A local sale of 10.00 with two lines and two tenders (intents A, B).
    qint64 localSale(qint64 id, const QString& uuid)
    {
        OrdersCompanion order = OrdersCompanion::insert(uuid, QStringLiteral("completed"));
        order.id = id;
        order.referenceNumber = uuid;
        // The amounts agree with each other: 8.7 + 1.3 = 10.0, and both the two lines and the two
        // tenders add up to 5.0 + 5.0.
        order.subtotal = 8.7;
        order.taxAmount = 1.3;
        order.totalPrice = 10.0;
        order.totalDue = 10.0;
        order.posSessionId = 3;
        order.customerId = 57;
        order.completedAt = clock.now();
        run(db().insert(order));
        for (const qint64 item : {5, 9}) {
            OrderItemsCompanion line = OrderItemsCompanion::insert(1);
            line.orderId = id;
            line.itemId = item;
            line.price = 5.0;
            line.rowTotal = 5.0;
            run(db().insert(line));
        }
        for (const char* intent : {"A", "B"}) {
            OrderTendersCompanion tender = OrderTendersCompanion::insert(id, QStringLiteral("card"), 5.0, QStringLiteral("approved"));
            tender.intentUuid = QString::fromUtf8(intent);
            // The code carries the intent's letter, so a test can tell which local tender an
            // answered one was paired with.
            tender.approvalCode = QStringLiteral("code-") + QString::fromUtf8(intent);
            run(db().insert(tender));
        }
        // The mapping starts without a backend_id; reconciling fills it in.
        sql(QStringLiteral("INSERT INTO id_map (entity_type, local_id) VALUES ('order', ?)"), {QString::number(id)});
        return queueOp(QStringLiteral("order"), QString::number(id), uuid);
    }
    Order orderRow(qint64 id)
    {
        // The row must exist, since the optional result is dereferenced directly.
        return *run(db().selectFirst<Order>(db::Statement(QStringLiteral("SELECT * FROM orders WHERE id = ?"), {id})));
    }
    std::vector<OrderTender> tenders(qint64 id)
    {
        // Ordering by id gives the tests a fixed sequence to compare with their expected lists.
        return run(db().selectRows<OrderTender>(
            db::Statement(QStringLiteral("SELECT * FROM order_tenders WHERE order_id = ? ORDER BY id"), {id})));
    }
};

TEST_F(ReconcilerTest, BackendIdFromTheAnswer)
{
    const std::pair<const char*, qint64> answers[] = {
        {R"({"id": "57"})", 57}, {R"({"data": {"id": 57}})", 57}, {R"({"order": {"id": 57}})", 57},
        {R"({"id": "x", "data": {"id": 58}})", 58}};
    // The id may be a number or numeric text, and may sit at the top level, under data or under
    // the entity type's own name. In the last answer "x" is not a number, so the search goes on to
    // data and finds 58.
    for (const auto& [text, id] : answers) {
        EXPECT_EQ(IdReconciler::extractId(Json::parse(text), QStringLiteral("order")), id) << text;
    }
    try {
        (void)IdReconciler::extractId(Json::parse(R"({"status": "error", "message": "no"})"), QStringLiteral("order"));
        FAIL();
    } catch (const BadStateError& error) {
        // The keys appear in the order the answer had them, not sorted, so the exact comparison
        // also depends on the JSON type keeping that order.
        EXPECT_STREQ(error.what(), "Bad state: No backend ID found in response for order. Keys: [status, message]");
    }
}

TEST_F(ReconcilerTest, ThinAnswerKeepsWhatTheDeviceKnows)
{
    const qint64 op = localSale(-3, QStringLiteral("R-1"));
    // The answer holds nothing but the id, so all other columns have to be carried over from the
    // local row rather than cleared.
    run(reconciler().reconcileOrder(-3, op, Json::parse(R"({"id": 57})"), std::nullopt));
    const Order order = orderRow(57);
    EXPECT_EQ(order.totalPrice, 10.0);
    EXPECT_EQ(order.posSessionId, 3);
    EXPECT_EQ(order.customerId, 57);
    EXPECT_EQ(order.uuid, QStringLiteral("R-1"));
    EXPECT_TRUE(order.completedAt.has_value());
    EXPECT_EQ(tenders(57).size(), 2u);
    EXPECT_EQ(count(QStringLiteral("orders WHERE id < 0")), 0);
    EXPECT_EQ(count(QStringLiteral("outbox_ops")), 0);
    // The mapping outlives the negative row, so something that still holds -3 can be led to 57.
    EXPECT_EQ(run(db().syncDao().getBackendId(QStringLiteral("order"), QStringLiteral("-3"))), QStringLiteral("57"));
}

TEST_F(ReconcilerTest, UnsignedAnswerLinesAndTenderPairing)
{
    struct Case {
        const char* name;
        const char* tenders;
        std::vector<QString> approvalCodes;
        std::vector<QString> statuses;
    };
    // In the first case the answer lists B before A, so code-B comes first. Without intents,
    // position decides: the first two tenders take code-A and code-B, and the third has no
    // partner, so it gets no approval code. A status in the answer, such as idle, wins; otherwise
    // the result is approved. An empty list does not mean there were no payments: the device's two
    // tenders stay.
    const Case cases[] = {
        {"paired by intent", R"([{"method": "card", "amount": 5, "intent_uuid": "B"}, {"method": "card", "amount": 5, "intent_uuid": "A"}])",
         {QStringLiteral("code-B"), QStringLiteral("code-A")}, {QStringLiteral("approved"), QStringLiteral("approved")}},
        {"paired by order", R"([{"amount": 5}, {"amount": 5, "status": "idle"}, {"amount": 1}])",
         {QStringLiteral("code-A"), QStringLiteral("code-B"), QString()},
         {QStringLiteral("approved"), QStringLiteral("idle"), QStringLiteral("approved")}},
        {"an empty list restores", "[]", {QStringLiteral("code-A"), QStringLiteral("code-B")},
         {QStringLiteral("approved"), QStringLiteral("approved")}},
    };
    // Each case gets its own pair of ids, -10 with 100, then -11 with 101, so rows of an earlier
    // case cannot be counted in a later one.
    qint64 local = -10;
    qint64 backend = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 op = localSale(local, QStringLiteral("R") + QString::number(local));
        // The device sold items 5 and 9. For an unsigned sale the answer's lines replace these, so
        // item 7 ends up in second place, and its missing quantity becomes 1.
        Json answer = Json::parse(R"({"order_items": [{"item_id": 5, "price": 5}, {"item_id": 7}]})");
        answer["id"] = backend;
        answer["payment_tenders"] = Json::parse(c.tenders);
        run(reconciler().reconcileOrder(local, op, answer, QStringLiteral("duplicate")));
        std::vector<QString> codes;
        std::vector<QString> statuses;
        for (const OrderTender& tender : tenders(backend)) {
            codes.push_back(tender.approvalCode.value_or(QString()));
            statuses.push_back(tender.status);
            EXPECT_EQ(tender.method, tender.approvalCode ? QStringLiteral("card") : QString())
                << "a paired tender's method comes from the device; an unpaired one has none";
        }
        EXPECT_EQ(codes, c.approvalCodes);
        EXPECT_EQ(statuses, c.statuses);
        const std::vector<OrderItem> lines = run(db().selectRows<OrderItem>(
            db::Statement(QStringLiteral("SELECT * FROM order_items WHERE order_id = ? ORDER BY id"), {backend})));
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[1].itemId, 7);
        EXPECT_EQ(lines[1].quantity, 1);
        --local;
        ++backend;
    }
}

TEST_F(ReconcilerTest, AnAnswerThatLeavesOutATendersMetaKeepsTheCashHandedOverTheReprintShows)
{
    const qint64 op = localSale(-20, QStringLiteral("R-20"));
    // localSale sets no meta, so it is added here, to both tenders, before the answer is applied.
    sql(QStringLiteral("UPDATE order_tenders SET meta = ? WHERE order_id = -20"),
        {QStringLiteral(R"({"cash_handed_over":50})")});
    Json answer = Json::parse(R"({"id": 120, "payment_tenders": [
        {"method": "card", "amount": 5, "intent_uuid": "A"},
        {"method": "card", "amount": 5, "intent_uuid": "B", "meta": {"terminal": "T-9"}}]})");
    run(reconciler().reconcileOrder(-20, op, answer, std::nullopt));
    const std::vector<OrderTender> stored = tenders(120);
    ASSERT_EQ(stored.size(), 2u);
    ASSERT_TRUE(stored[0].meta.has_value()) << "the device's meta was dropped";
    // Both sides are compared as parsed JSON, so spacing in the stored text makes no difference.
    EXPECT_EQ(json_reader::parse(stored[0].meta->toStdString()), Json::parse(R"({"cash_handed_over":50})"));
    ASSERT_TRUE(stored[1].meta.has_value());
    // The answer's meta replaces the device's as a whole. The two are not merged, so
    // cash_handed_over is gone from tender B.
    EXPECT_EQ(json_reader::parse(stored[1].meta->toStdString()), Json::parse(R"({"terminal":"T-9"})"))
        << "what the back-end says of a tender wins";
}

TEST_F(ReconcilerTest, SignedSaleKeepsWhatItSigned)
{
    LogCapture logs;
    const qint64 op = localSale(-3, QStringLiteral("R-9"));
    addDocument(QStringLiteral("U1"), 1, 1, QStringLiteral("R-9"));
    // The subtotal 8.704 and the device's 8.7 are both 870 halalas, so that difference goes
    // unreported, while 10.01 against 10.0 is 1001 against 1000 and is logged.
    run(reconciler().reconcileOrder(-3, op, Json::parse(R"({"id": 60, "status": "void", "total_price": 10.01,
        "subtotal": 8.704, "invoice_file_name": "inv.pdf", "customer_id": 61,
        "order_items": [{"item_id": 5, "quantity": 1, "price": 5}, {"item_id": 7, "quantity": 1}],
        "payment_tenders": [{"method": "cash", "amount": 10}]})"), std::nullopt));
    const Order order = orderRow(60);
    EXPECT_EQ(order.totalPrice, 10.0);
    EXPECT_EQ(order.status, QStringLiteral("completed"));
    // The invoice file name and the customer id are still taken from the answer, even though the
    // total, status and tenders stay as the device had them.
    EXPECT_EQ(order.invoiceFileName, QStringLiteral("inv.pdf"));
    EXPECT_EQ(order.customerId, 61);
    EXPECT_EQ(tenders(60).size(), 2u);
    // Tenders are logged as method and halalas: two card payments of 5.0 read card:500,card:500,
    // and the answer's cash amount of 10 reads cash:1000.
    EXPECT_TRUE(logs.contains(QStringLiteral(
        "[IdReconciler] signed sale R-9 (backend 60): the server disagrees with what the device signed; kept the "
        "device's. total_price device=10.0 server=10.01; order_items: server has item 7, device does not; "
        "tenders device=[card:500,card:500] server=[cash:1000]")));
}

// Amounts are compared as the halalas they were signed in: 1.005 riyals is
// 101 halalas (the decimal, rounded half away from zero), as 1.01 is.
TEST_F(ReconcilerTest, SignedAmountsAgreeToTheHalalaAsSigned)
{
    LogCapture logs;
    const qint64 op = localSale(-3, QStringLiteral("R-9"));
    OrdersCompanion total;
    total.totalPrice = 1.005;
    // Only the field set on the companion is written, so the rest of the sale stays as localSale
    // made it.
    run(db().update(total, QStringLiteral("id = ?"), {qint64(-3)}));
    addDocument(QStringLiteral("U1"), 1, 1, QStringLiteral("R-9"));
    // The double nearest to 1.005 lies slightly below it, so multiplying by 100 and rounding would
    // give 100 and report a difference from 101. The conversion has to work from the decimal
    // value.
    run(reconciler().reconcileOrder(-3, op, Json::parse(R"({"id": 60, "status": "completed", "total_price": 1.01})"),
                                    std::nullopt));
    EXPECT_FALSE(logs.contains(QStringLiteral("total_price device=")));
}

TEST_F(ReconcilerTest, CopyAlreadyUnderTheBackendIdIsReplaced)
{
    const qint64 op = localSale(-3, QStringLiteral("R-2"));
    OrdersCompanion copy = OrdersCompanion::insert(QStringLiteral("R-2-server"), QStringLiteral("completed"));
    copy.id = 70;
    run(db().insert(copy));
    // Id 70 is already taken by a row with another uuid. The local sale has to take its place,
    // since two orders cannot share the id.
    run(reconciler().reconcileOrder(-3, op, Json::parse(R"({"id": 70})"), std::nullopt));
    EXPECT_EQ(orderRow(70).uuid, QStringLiteral("R-2"));
    EXPECT_EQ(count(QStringLiteral("outbox_ops")), 0);
}

TEST_F(ReconcilerTest, EqualIdsOnlyAcknowledge)
{
    const qint64 op = localSale(-3, QStringLiteral("R-3"));
    // Source and target are the same row here. Clearing the target first, as for a copy already
    // under the back-end's id, would delete the sale itself, so only the operation is removed.
    run(reconciler().reconcileOrder(-3, op, Json::parse(R"({"id": -3})"), std::nullopt));
    EXPECT_EQ(orderRow(-3).totalPrice, 10.0);
    EXPECT_EQ(count(QStringLiteral("outbox_ops")), 0);
}

TEST_F(ReconcilerTest, CustomerPrecedenceAnswerThenExistingThenLocal)
{
    CustomersCompanion local = CustomersCompanion::insert(QStringLiteral("local-uuid"), QStringLiteral("local-g"),
                                                          QStringLiteral("Local Name"), QStringLiteral("0501"));
    local.id = -3;
    // Only the local row has an email, and only the pulled row below has points, so each value
    // shows which source it came from.
    local.email = QStringLiteral("local@x");
    local.language = QStringLiteral("en");
    run(db().insert(local));
    CustomersCompanion pulled = CustomersCompanion::insert(QStringLiteral("server-uuid"), QStringLiteral("G-812"),
                                                           QStringLiteral("Pulled Name"), QStringLiteral("0501"));
    pulled.id = 812;
    pulled.points = 4;
    run(db().insert(pulled));
    addOrder(-8, QStringLiteral("O-1"));
    // Points the order at the local customer, so that the merge has a reference to move.
    sql(QStringLiteral("UPDATE orders SET customer_id = -3"));
    sql(QStringLiteral("INSERT INTO id_map (entity_type, local_id) VALUES ('customer', '-3')"));
    const qint64 op = queueOp(QStringLiteral("customer"), QStringLiteral("-3"), QStringLiteral("k"), 10);

    // The answer gives just the name and the active flag. The name beats both stored ones, the
    // uuid comes from the pulled row before the local one, and the email falls through to the
    // local row.
    run(reconciler().reconcileCustomer(-3, op, Json::parse(R"({"id": 812, "full_name": "Answer Name", "is_active": false})")));
    const Customer merged =
        *run(db().selectFirst<Customer>(db::Statement(QStringLiteral("SELECT * FROM customers WHERE id = 812"))));
    EXPECT_EQ(merged.fullName, QStringLiteral("Answer Name"));
    EXPECT_EQ(merged.uuid, QStringLiteral("server-uuid"));
    EXPECT_EQ(merged.points, 4);
    EXPECT_EQ(merged.email, QStringLiteral("local@x"));
    EXPECT_FALSE(merged.isActive);
    // The two rows become one: the local customer is gone, and its order now refers to 812.
    EXPECT_EQ(count(QStringLiteral("customers")), 1);
    EXPECT_EQ(count(QStringLiteral("orders WHERE customer_id = 812")), 1);
    EXPECT_EQ(count(QStringLiteral("outbox_ops")), 0);
    EXPECT_EQ(run(db().syncDao().getBackendId(QStringLiteral("customer"), QStringLiteral("-3"))), QStringLiteral("812"));
}

} // namespace
} // namespace zarvo::test
