// Drafts, finalised sales with their outbox operation, the tender journal,
// drafts left behind, and the order screens' streams.

#include "dao_fixture.h"

#include "core/components/database/daos/orders_dao.h"

#include <map>

using namespace zarvo;
using namespace zarvo::test;
using namespace std::chrono_literals;

namespace {

// Ids are negative here, and the uuid is built from the negated id: draftOrder(-3) gets the uuid
// "draft-3". The stream test further down relies on this when it looks for "draft-1" under order
// -1.
OrdersCompanion draftOrder(qint64 id)
{
    OrdersCompanion order = OrdersCompanion::insert(QStringLiteral("draft-%1").arg(-id), QStringLiteral("draft"));
    order.id = id;
    return order;
}

// Every tender is for 10.0, so tests tell tenders apart by status and intent, not by amount. The
// method is "card" unless a test names another.
OrderTendersCompanion tender(const QString& status, const QString& intent = {}, const QString& method = QStringLiteral("card"))
{
    // The order id is the DAO's to set.
    OrderTendersCompanion t = OrderTendersCompanion::insert(0, method, 10.0, status);
    // Without an intent the field stays unset instead of holding an empty string, so such a tender
    // has no key by which the journal calls could find it.
    if (!intent.isEmpty()) {
        t.intentUuid = intent;
    }
    return t;
}

// An itemId of std::nullopt makes a line that refers to no catalogue item. The order id is left
// unset because the DAO calls fill it in when they store the line.
OrderItemsCompanion line(std::optional<qint64> itemId, const QString& name = QStringLiteral("line"))
{
    OrderItemsCompanion item = OrderItemsCompanion::insert(1);
    item.itemId = itemId;
    item.name = name;
    return item;
}

// The order id goes in as text, so -1 becomes the entity id "-1". The key is the sale's reference
// in the successful cases; the tests of failing writes pass keys that clash. The priority of 20 is
// read back from the outbox table below.
OutboxOpsCompanion orderOp(qint64 orderId, const QString& key)
{
    OutboxOpsCompanion op = OutboxOpsCompanion::insert(QStringLiteral("order"), QString::number(orderId),
                                                       QStringLiteral("{}"), key);
    op.priority = 20;
    return op;
}

// This holds only the columns that finalising changes. It starts from an empty companion, not from
// insert(), and carries no id, since finalizeDraftOrder takes the draft's id as its own argument.
// The reference doubles as the order's new uuid, replacing the "draft-N" one.
OrdersCompanion finalising(const QString& reference)
{
    OrdersCompanion order;
    order.uuid = reference;
    order.referenceNumber = reference;
    order.status = QStringLiteral("completed");
    return order;
}

class OrdersDaoTest : public DaoTest {
protected:
    OrdersDao& dao() { return db().ordersDao(); }

    // Reads the database file through RawFile instead of through the DAO, so a check does not
    // depend on the queries under test. Values come back as text: an id of -1 is compared with
    // "-1".
    QList<QStringList> rows(const QString& sql)
    {
        RawFile raw(path());
        return raw.rows(sql);
    }
    QStringList tenderStatuses(qint64 orderId)
    {
        QStringList out;
        for (const OrderTender& t : run(dao().loadDraft(orderId))->tenders) {
            out << t.status;
        }
        return out;
    }
};

TEST_F(OrdersDaoTest, ADraftKeepsItsTendersAndItemsInListOrder)
{
    // The caller picks the id and the DAO hands the same one back; no new id is generated for a
    // draft.
    const qint64 id = run(dao().createDraftOrder(draftOrder(-3), {line(1, "a"), line(2, "b")},
                                                 {tender("idle", "i1"), tender("idle", "i2", "cash")}));
    EXPECT_EQ(id, -3);
    Recorder<std::vector<OrderTender>> tenders(dao().watchOrderTenders(id));
    // The stream delivers its values asynchronously, so the test waits for a list of two before it
    // indexes into it. The emptiness check comes first because last() needs at least one recorded
    // value.
    ASSERT_TRUE(waitUntil([&] { return !tenders.values.empty() && tenders.last().size() == 2; }));
    EXPECT_LT(tenders.last()[0].id, tenders.last()[1].id);
    EXPECT_EQ(tenders.last()[0].intentUuid, QStringLiteral("i1"));
    // The helper built this tender with order id 0, so -3 here shows that createDraftOrder filled
    // in the real one.
    EXPECT_EQ(tenders.last()[1].orderId, -3);

    // A refresh replaces columns, tenders and items.
    OrdersCompanion changed;
    changed.note = QStringLiteral("gift");
    // The two lists are treated differently from the columns. Only the note is set in the
    // companion, so the status must still be "draft" afterwards, whereas the two old items and two
    // old tenders give way to the single new one of each kind.
    run(dao().refreshDraftOrder(id, changed, {line(9, "c")}, {tender("idle", "i3")}));
    const std::optional<LoadedDraft> draft = run(dao().loadDraft(id));
    ASSERT_TRUE(draft.has_value());
    EXPECT_EQ(draft->order.note, QStringLiteral("gift"));
    EXPECT_EQ(draft->order.status, QStringLiteral("draft"));
    ASSERT_EQ(draft->items.size(), 1u);
    EXPECT_EQ(draft->items[0].name, QStringLiteral("c"));
    ASSERT_EQ(draft->tenders.size(), 1u);
    EXPECT_EQ(draft->tenders[0].intentUuid, QStringLiteral("i3"));
    // An unknown id yields an empty optional, not an exception.
    EXPECT_EQ(run(dao().loadDraft(-999)), std::nullopt);

    const std::vector<DraftWithTenders> drafts = run(dao().findDrafts());
    ASSERT_EQ(drafts.size(), 1u);
    EXPECT_EQ(drafts[0].order.id, -3);
    EXPECT_EQ(drafts[0].tenders.size(), 1u);
}

TEST_F(OrdersDaoTest, EachDraftComesWithItsOwnTendersAndTheChargedOnesAreCounted)
{
    // "Approved" is capitalised on purpose: the held-sale count at the end must recognise a charge
    // whatever its letter case.
    run(dao().createDraftOrder(draftOrder(-1), {line(1)}, {tender("Approved", "a1"), tender("idle", "a2")}));
    // A draft without tenders must still be listed, with an empty tender list. A query that only
    // returned drafts with a matching tender row would lose it.
    run(dao().createDraftOrder(draftOrder(-2), {line(1)}, {}));
    run(dao().createDraftOrder(draftOrder(-4), {line(1)}, {tender("declined", "d1")}));
    run(dao().createDraftOrder(draftOrder(-6), {line(1)}, {tender("atRisk", "r1"), tender("pending", "r2")}));
    run(dao().createDraftOrder(draftOrder(-5), {line(1)}, {tender("approved", "sold")}));
    // The empty tender list leaves the approved tender "sold" in place, so -5 becomes a completed
    // order that still has a charged tender. It must appear neither among the drafts nor in the
    // held count.
    run(dao().finalizeDraftOrder(-5, finalising(QStringLiteral("R-0005")), {}, orderOp(-5, QStringLiteral("R-0005"))));

    // Collecting into a map leaves the order of the drafts unchecked. The order of the tenders
    // within each draft is still compared, as each list keeps the sequence in which they arrived.
    std::map<qint64, QStringList> seen;
    for (const DraftWithTenders& draft : run(dao().findDrafts())) {
        QStringList intents;
        for (const OrderTender& tender : draft.tenders) {
            EXPECT_EQ(tender.orderId, draft.order.id);
            intents.append(tender.intentUuid.value_or(QString()));
        }
        seen[draft.order.id] = intents;
    }
    const std::map<qint64, QStringList> expected = {
        {-6, {"r1", "r2"}}, {-4, {"d1"}}, {-2, {}}, {-1, {"a1", "a2"}}};
    EXPECT_EQ(seen, expected);
    // A draft with a charge on it in any letter case, once however many:
    // -1 (approved) and -6 (at risk, pending); not the declined one, nor the sale.
    EXPECT_EQ(run(dao().watchHeldSaleCount().current()), 2);
}

TEST_F(OrdersDaoTest, FinalisingTwiceRecordsOneSale)
{
    run(dao().createDraftOrder(draftOrder(-1), {line(1)}, {tender("approved", "t1")}));
    const QString reference = QStringLiteral("R-0001");
    run(dao().finalizeDraftOrder(-1, finalising(reference), {}, orderOp(-1, reference)));
    // Repeating the call with the same draft id and key must succeed quietly. run() passes
    // exceptions on, so a refusal of the second call would fail the test here, and a second write
    // would show up as extra rows in the checks below.
    run(dao().finalizeDraftOrder(-1, finalising(reference), {}, orderOp(-1, reference)));
    EXPECT_EQ(rows(QStringLiteral("SELECT id, uuid, status, reference_number FROM orders")),
              (QList<QStringList>{{"-1", "R-0001", "completed", "R-0001"}}));
    EXPECT_EQ(rows(QStringLiteral("SELECT type, entity_id, idempotency_key, priority, status FROM outbox_ops")),
              (QList<QStringList>{{"order", "-1", "R-0001", "20", "pending"}}));
    // An empty tender list kept the stored tender.
    EXPECT_EQ(rows(QStringLiteral("SELECT intent_uuid, status FROM order_tenders")), (QList<QStringList>{{"t1", "approved"}}));

    // With tenders given, the stored ones are replaced by new rows.
    run(dao().createDraftOrder(draftOrder(-2), {}, {tender("approved", "old")}));
    // The id has to be read before finalising, because that call removes the row.
    const QString oldId = rows(QStringLiteral("SELECT id FROM order_tenders WHERE order_id = -2")).first().first();
    run(dao().finalizeDraftOrder(-2, finalising("R-0002"), {tender("approved", "new1"), tender("idle", "new2")},
                                 orderOp(-2, "R-0002")));
    const auto replaced = rows(QStringLiteral("SELECT id, intent_uuid FROM order_tenders WHERE order_id = -2 ORDER BY id"));
    ASSERT_EQ(replaced.size(), 2);
    // "old" holds the highest tender id in the table at this point. SQLite can hand out the
    // highest id again after a delete unless the column is AUTOINCREMENT, so asking for a greater
    // id, not just a different intent, shows that the row is new and that the old id was not
    // reused.
    EXPECT_GT(replaced[0][0].toLongLong(), oldId.toLongLong());
    EXPECT_EQ(replaced[0][1], QStringLiteral("new1"));
    EXPECT_EQ(replaced[1][1], QStringLiteral("new2"));
}

TEST_F(OrdersDaoTest, AFinalisationThatCannotBeRecordedWritesNothing)
{
    run(dao().createDraftOrder(draftOrder(-1), {}, {tender("approved", "t1")}));
    // These two rows set up the collisions for the last two cases: an order that owns the uuid
    // "TAKEN", and an operation for another order that owns the key "QUEUED".
    addOrder(-50, QStringLiteral("TAKEN"), QStringLiteral("draft"));
    queueOp(QStringLiteral("order"), QStringLiteral("-60"), QStringLiteral("QUEUED"));
    // Folds orders, tenders and outbox keys into a single row of text, so one comparison covers
    // all three tables. The cases share one database, which works only because each of them must
    // leave it exactly as it was.
    const auto before = [&] {
        return rows(QStringLiteral("SELECT (SELECT group_concat(id || uuid || status) FROM orders), "
                                   "(SELECT group_concat(id || status) FROM order_tenders), "
                                   "(SELECT group_concat(idempotency_key) FROM outbox_ops)"));
    };
    const auto snapshot = before();

    OutboxOpsCompanion keyless = OutboxOpsCompanion::insert(QStringLiteral("order"), QStringLiteral("-1"), QStringLiteral("{}"), {});
    // insert() demands a key, so it is taken away again afterwards. Absent is a different state
    // from an empty string: the operation then carries no key at all.
    keyless.idempotencyKey = db::Value<QString>::absent();
    const struct {
        const char* what;
        qint64 draftId;
        QString key;
        std::optional<OutboxOpsCompanion> outbox;
        // Tells which exception is due. True means the DAO rejects the call with its own
        // OrderWriteException; false means the statement itself fails in the database and surfaces
        // as db::SqlException.
        bool daoRefusal;
    } cases[] = {
        {"a draft id that names no order", -999, QStringLiteral("R-9"), std::nullopt, true},
        {"no idempotency key", -1, QString(), keyless, true},
        {"the key is another order's uuid", -1, QStringLiteral("TAKEN"), std::nullopt, false},
        {"the key is already queued", -1, QStringLiteral("QUEUED"), std::nullopt, false},
    };
    for (const auto& c : cases) {
        // Cases without an operation of their own get one built from their draft id and key; only
        // the keyless case brings its own.
        const OutboxOpsCompanion outbox = c.outbox.value_or(orderOp(c.draftId, c.key));
        try {
            // A tender is passed so that the call has stored tenders to replace. If that
            // replacement outlived a failure, the snapshot would reveal it by the tender's id,
            // even though both the old and the new one are "approved".
            run(dao().finalizeDraftOrder(c.draftId, finalising(c.key), {tender("approved", "x")}, outbox));
            ADD_FAILURE() << c.what << ": finalised";
        } catch (const OrderWriteException&) {
            EXPECT_TRUE(c.daoRefusal) << c.what;
        } catch (const db::SqlException&) {
            EXPECT_FALSE(c.daoRefusal) << c.what;
        }
        // Checked after each case, so a partial write is reported against the case that caused it.
        EXPECT_EQ(before(), snapshot) << c.what;
    }
}

TEST_F(OrdersDaoTest, OnlyDraftsWithoutAChargeAreCleanedUp)
{
    // Only "idle" and "declined" tenders, or none, let a draft be deleted. One tender with another
    // status is enough to keep it: "failed" next to "idle" gives hasCharge, so a status that is
    // neither of the two counts as a possible charge. Letter case does not matter for the charged
    // ones, as "ATRISK" and "Approved" show.
    const struct {
        QStringList statuses;
        DraftCleanup expected;
    } cases[] = {
        {{"declined"}, DraftCleanup::deleted},
        {{"idle"}, DraftCleanup::deleted},
        {{}, DraftCleanup::deleted},
        {{"idle", "declined"}, DraftCleanup::deleted},
        {{"atRisk"}, DraftCleanup::hasCharge},
        {{"ATRISK"}, DraftCleanup::hasCharge},
        {{"pending"}, DraftCleanup::hasCharge},
        {{"Approved"}, DraftCleanup::hasCharge},
        {{"idle", "failed"}, DraftCleanup::hasCharge},
    };
    qint64 id = -1;
    for (const auto& c : cases) {
        std::vector<OrderTendersCompanion> tenders;
        for (const QString& status : c.statuses) {
            tenders.push_back(tender(status));
        }
        run(dao().createDraftOrder(draftOrder(id), {line(1)}, tenders));
        EXPECT_EQ(run(dao().deleteDraftIfUntouched(id)), c.expected) << c.statuses.join(u',').toStdString();
        const bool gone = c.expected == DraftCleanup::deleted;
        // Adds up the rows left in three tables, so a deleted draft must leave neither lines nor
        // tenders behind. A kept draft has one order, one line and its tenders: for {"idle",
        // "failed"} that is 1 + 1 + 2 = 4, the 2 + size() below.
        EXPECT_EQ(rows(QStringLiteral("SELECT (SELECT COUNT(*) FROM orders WHERE id = %1) + "
                                      "(SELECT COUNT(*) FROM order_items WHERE order_id = %1) + "
                                      "(SELECT COUNT(*) FROM order_tenders WHERE order_id = %1)")
                           .arg(id))
                      .first()
                      .first(),
                  gone ? QStringLiteral("0") : QString::number(2 + c.statuses.size()));
        // Kept drafts stay in the table, so each case needs a fresh id. The nine cases use -1 to
        // -9, well clear of the ids tried after the loop.
        --id;
    }
    addOrder(-100, QStringLiteral("SOLD"));
    // A finished order and an id that does not exist give the same answer. The count below makes
    // sure that the finished order was not deleted along the way.
    EXPECT_EQ(run(dao().deleteDraftIfUntouched(-100)), DraftCleanup::notADraft);
    EXPECT_EQ(run(dao().deleteDraftIfUntouched(-12345)), DraftCleanup::notADraft);
    EXPECT_EQ(count(QStringLiteral("orders WHERE id = -100")), 1);
    EXPECT_EQ(toString(DraftCleanup::hasCharge), QStringLiteral("DraftCleanup.hasCharge"));
}

TEST_F(OrdersDaoTest, TheTenderJournalAndHeldSales)
{
    // Recording starts before any draft exists, so the later values must come from the stream
    // noticing the writes, not from a new query by the test.
    Recorder<qint64> held(dao().watchHeldSaleCount());
    run(dao().createDraftOrder(draftOrder(-1), {}, {tender("pending", "a"), tender("approved", "b"), tender("atRisk", "c")}));
    run(dao().createDraftOrder(draftOrder(-2), {}, {tender("idle", "d")}));
    run(dao().createDraftOrder(draftOrder(-3), {}, {}));
    ASSERT_TRUE(waitUntil([&] { return !held.values.empty() && held.last() == 1; })) << "three charged tenders, one draft";

    // Both journal calls return the number of tenders changed. Marking "d" pending turns draft -2
    // from untouched into held, which raises the count from 1 to 2.
    EXPECT_EQ(run(dao().markTenderPending(QStringLiteral("d"))), 1);
    EXPECT_EQ(run(dao().tenderStatusFor(QStringLiteral("d"))), QStringLiteral("pending"));
    ASSERT_TRUE(waitUntil([&] { return held.last() == 2; }));
    EXPECT_EQ(run(dao().recordTenderOutcome(QStringLiteral("d"), QStringLiteral("declined"))), 1);
    ASSERT_TRUE(waitUntil([&] { return held.last() == 1; })) << "its only charged tender was declined";

    // An unknown intent is no error: the updates report 0 rows and the lookup gives an empty
    // optional. A caller has to look at the result to learn that nothing was recorded.
    EXPECT_EQ(run(dao().markTenderPending(QStringLiteral("nobody"))), 0);
    EXPECT_EQ(run(dao().recordTenderOutcome(QStringLiteral("nobody"), QStringLiteral("approved"))), 0);
    EXPECT_EQ(run(dao().tenderStatusFor(QStringLiteral("nobody"))), std::nullopt);

    // A completed sale's charged tender holds nothing.
    run(dao().finalizeDraftOrder(-1, finalising("R-1"), {}, orderOp(-1, "R-1")));
    // The tenders of -1 keep their statuses, as the list passed was empty. The count falls to 0
    // only because the order is no longer a draft, so the stream has to follow changes to orders
    // as well as to tenders.
    ASSERT_TRUE(waitUntil([&] { return held.last() == 0; }));
}

TEST_F(OrdersDaoTest, ASaleInOneStepAndOrdersFromTheBackEnd)
{
    ItemsCompanion item = ItemsCompanion::insert(QStringLiteral("Tea"));
    item.id = 5;
    item.quantity = 40;
    run(db().insert(item));

    OrdersCompanion sale = OrdersCompanion::insert(QStringLiteral("R-7"), QStringLiteral("completed"));
    sale.id = -7;
    EXPECT_EQ(run(dao().createOrderWithStockUpdate(sale, {line(5)}, {tender("approved")}, orderOp(-7, "R-7"))), -7);
    // Despite the method's name, the stored quantity stays at 40 after a sale of item 5. The call
    // is expected to write the order, its line and the operation without touching the item's row.
    EXPECT_EQ(rows(QStringLiteral("SELECT quantity FROM items")), (QList<QStringList>{{"40"}}));
    EXPECT_EQ(count(QStringLiteral("outbox_ops")), 1);
    EXPECT_EQ(count(QStringLiteral("order_items WHERE order_id = -7")), 1);

    OrdersCompanion remote = OrdersCompanion::insert(QStringLiteral("B-1"), QStringLiteral("processing"));
    remote.id = 900;
    remote.note = QStringLiteral("first");
    EXPECT_EQ(run(dao().upsertRemoteOrder(remote)), 900);
    // Sets no note, so the "first" stored earlier must survive the update: an upsert changes only
    // the columns that the companion carries.
    OrdersCompanion update;
    update.id = 900;
    update.uuid = QStringLiteral("B-1");
    update.status = QStringLiteral("delivered");
    EXPECT_EQ(run(dao().upsertRemoteOrder(update)), 900);
    EXPECT_EQ(rows(QStringLiteral("SELECT status, note FROM orders WHERE id = 900")),
              (QList<QStringList>{{"delivered", "first"}}));
    OrdersCompanion clash = OrdersCompanion::insert(QStringLiteral("B-1"), QStringLiteral("new"));
    // The new id makes this an insert, not an update of order 900. The upsert must not resolve a
    // clash on the uuid by overwriting the order that holds it.
    clash.id = 901;
    EXPECT_THROW(run(dao().upsertRemoteOrder(clash)), db::SqlException) << "the uuid belongs to another order";
}

TEST_F(OrdersDaoTest, OrderStreamsJoinCustomersAndCatalogueNames)
{
    CustomersCompanion customer = CustomersCompanion::insert(QStringLiteral("c-uuid"), QStringLiteral("g"),
                                                             QStringLiteral("Huda"), QStringLiteral("0500000000"));
    customer.id = 12;
    run(db().insert(customer));
    ItemsCompanion tea = ItemsCompanion::insert(QStringLiteral(R"({"en":"Tea"})"));
    tea.id = 5;
    run(db().insert(tea));

    const QDateTime base = clock.now();
    OrdersCompanion older = draftOrder(-1);
    older.createdAt = base.addSecs(-60);
    older.customerId = 12;
    // One line for each way the catalogue lookup can go: an item that exists, no item id at all,
    // and an id with no item row.
    run(dao().createDraftOrder(older, {line(5), line(std::nullopt), line(77)}, {}));
    OrdersCompanion newer = OrdersCompanion::insert(QStringLiteral("B-9"), QStringLiteral("processing"));
    newer.id = 9;
    newer.createdAt = base;
    // No customer has this id. The order must still be listed, only without a customer.
    newer.customerId = 404;
    run(dao().upsertRemoteOrder(newer));
    // createdAt is left unset to see where an order without a date is sorted.
    OrdersCompanion undated = OrdersCompanion::insert(QStringLiteral("B-10"), QStringLiteral("processing"));
    undated.id = 10;
    run(dao().upsertRemoteOrder(undated));

    Recorder<std::vector<OrderWithCustomer>> all(dao().watchAllOrders());
    ASSERT_TRUE(waitUntil([&] { return all.count() >= 1; }));
    std::vector<qint64> ids;
    for (const OrderWithCustomer& row : all.last()) {
        ids.push_back(row.order.id);
    }
    // Newest first: order 9 at the base time, then -1 from a minute earlier, then 10. SQLite
    // treats NULL as smaller than any value, so a descending sort puts the undated order last.
    EXPECT_EQ(ids, (std::vector<qint64>{9, -1, 10}));
    EXPECT_EQ(all.last()[0].customer, std::nullopt);
    ASSERT_TRUE(all.last()[1].customer.has_value());
    EXPECT_EQ(all.last()[1].customer->fullName, QStringLiteral("Huda"));

    Recorder<std::optional<OrderWithCustomer>> one(dao().watchOrderWithCustomer(-1));
    // Watching an id that has no order still delivers a value, an empty optional. The wait below
    // counts on that, since it needs at least one value from each of the three streams.
    Recorder<std::optional<OrderWithCustomer>> missing(dao().watchOrderWithCustomer(-2));
    Recorder<std::vector<OrderLine>> lines(dao().watchOrderItems(-1));
    ASSERT_TRUE(waitUntil([&] { return one.count() >= 1 && missing.count() >= 1 && lines.count() >= 1; }));
    EXPECT_EQ(one.last()->order.uuid, QStringLiteral("draft-1"));
    EXPECT_EQ(missing.last(), std::nullopt);
    ASSERT_EQ(lines.last().size(), 3u);
    EXPECT_EQ(lines.last()[0].catalogName, QStringLiteral(R"({"en":"Tea"})"));
    EXPECT_EQ(lines.last()[1].catalogName, std::nullopt) << "no item id";
    EXPECT_EQ(lines.last()[2].catalogName, std::nullopt) << "an item the catalogue lacks";
    EXPECT_EQ(lines.last()[2].orderItem.itemId, 77);

    // The draft appears under -2 once it exists.
    run(dao().createDraftOrder(draftOrder(-2), {}, {}));
    // last() can be used without an emptiness check here, because the earlier wait already made
    // sure that a value was recorded.
    ASSERT_TRUE(waitUntil([&] { return missing.last().has_value(); }));
}

} // namespace
