// The queries that join the outbox with signed documents and their answers:
// counter order, what is unsent or refused, one order's invoice state, and
// what keeps a till session from closing.

#include "dao_fixture.h"

#include "core/components/database/daos/sync_dao.h"

using namespace zarvo;
using namespace zarvo::test;
using namespace std::chrono_literals;

namespace {

const QString kUnit = QStringLiteral("EGS-1");

// The tests tie rows together by one text: an order's uuid is also its document's order_uuid and
// its send's idempotency key. A row added under any other key drops out of the joins.
class SignedSalesTest : public DaoTest {
protected:
    SyncDao& dao() { return db().syncDao(); }

    // A completed sale of `session` with its signed document at (series, icv)
    // and its queued send; returns the document's invoice uuid.
    QString signedSale(qint64 orderId, qint64 series, qint64 icv, std::optional<qint64> session = 1,
                       const QString& unit = kUnit)
    {
        // Local orders have negative ids, so order -5 gives "REF--5" with two hyphens. Tests that
        // look up a send by its key rely on this form.
        const QString uuid = QStringLiteral("REF-%1").arg(orderId);
        addOrder(orderId, uuid, QStringLiteral("completed"), session);
        const QString invoice = addDocument(unit, series, icv, uuid);
        queueOp(QStringLiteral("order"), QString::number(orderId), uuid);
        return invoice;
    }
    // The send must exist, since the first row of the result is read without checking for one.
    qint64 opIdFor(const QString& key)
    {
        const db::QueryResult result =
            run(db().select(db::Statement(QStringLiteral("SELECT id FROM outbox_ops WHERE idempotency_key = ?"), {key})));
        return result.at(0, 0).integer();
    }
    // Does the lookup of opIdFor inside a running transaction, for a send that is not committed
    // yet. The key is taken by value so that it lives in the coroutine's own frame while the query
    // is awaited.
    QCoro::Task<qint64> opOf(Transaction& tx, QString key)
    {
        const db::QueryResult result = co_await tx.select(
            db::Statement(QStringLiteral("SELECT id FROM outbox_ops WHERE idempotency_key = ?"), {std::move(key)}));
        co_return result.at(0, 0).integer();
    }
    // Asks whether a document before position (series, icv) in this unit's chain still waits. The
    // position need not belong to a stored document.
    bool earlier(qint64 icv, qint64 series = 1, const QString& unit = kUnit)
    {
        return run(dao().hasEarlierSignedSaleQueued(icv, series, unit));
    }
};

TEST_F(SignedSalesTest, AnEarlierWaitingDocumentHoldsBackLaterOnes)
{
    const QString five = signedSale(-5, 1, 5);
    signedSale(-6, 1, 6);
    // Document 5 waits, so 6 is held back, while nothing stands before 5 itself.
    EXPECT_TRUE(earlier(6));
    EXPECT_FALSE(earlier(5));
    EXPECT_FALSE(earlier(6, 1, QStringLiteral("EGS-2"))) << "another unit's chain";
    EXPECT_EQ(run(dao().countUnsentSignedSales(kUnit)), 2);

    // Accepted, it no longer holds anything back, even while its send is queued.
    answer(five, true, QStringLiteral("REPORTED"));
    EXPECT_FALSE(earlier(6));
    EXPECT_EQ(run(dao().countUnsentSignedSales(kUnit)), 1);

    // Refused (0) or unanswered (NULL) still holds back.
    answer(five, false, QStringLiteral("ERR"));
    EXPECT_TRUE(earlier(6));
}

TEST_F(SignedSalesTest, SeriesComeBeforeCounters)
{
    // Counter 900 belongs to series 1 and counter 1 to series 2, so comparing counters alone would
    // give the reverse of the right order.
    signedSale(-900, 1, 900);
    signedSale(-1, 2, 1);
    // Position (2, 1) comes after (1, 900) although its counter is smaller.
    EXPECT_TRUE(earlier(1, 2));
    // The document at (2, 1) still waits, but a later series does not hold back an earlier one.
    EXPECT_FALSE(earlier(900, 1));
    // Within one series the counters decide: 900 comes before 901, for which no document is
    // stored.
    EXPECT_TRUE(earlier(901, 1));
}

TEST_F(SignedSalesTest, ADocumentWhoseSendWasTakenIsNoLongerUnsent)
{
    const QString first = signedSale(-1, 1, 1);
    signedSale(-2, 1, 2);
    answer(first, false, QStringLiteral("ERR"));
    // The refusal alone would keep document 1 in the count; acknowledging its send is what takes
    // it out.
    run(dao().markAcked(opIdFor(QStringLiteral("REF--1"))));
    EXPECT_FALSE(earlier(2)) << "whatever its answer says";
    EXPECT_EQ(run(dao().countUnsentSignedSales(kUnit)), 1);

    // A credit note's send holds back like a sale's; a customer send does not.
    addDocument(kUnit, 1, 3, QStringLiteral("RET-1"), QStringLiteral("credit_note"));
    queueOp(QStringLiteral("credit_note"), QStringLiteral("1"), QStringLiteral("RET-1"));
    addDocument(kUnit, 1, 4, QStringLiteral("CUST-KEY"));
    queueOp(QStringLiteral("customer"), QStringLiteral("-1"), QStringLiteral("CUST-KEY"), 10);
    EXPECT_TRUE(earlier(4));
    // The two counted are documents 2 and 3. Document 4 shares its key with a queued send as well,
    // but that send is of type customer.
    EXPECT_EQ(run(dao().countUnsentSignedSales(kUnit)), 2);
}

TEST_F(SignedSalesTest, TheUnsentSummaryCountsDatesAndTellsWhetherTheBackEndAnswered)
{
    Recorder<UnsentSignedSales> unsent(dao().watchUnsentSignedSales());
    ASSERT_TRUE(waitUntil([&] { return unsent.count() >= 1; }));
    // With nothing to send the stream still emits, and its value is a default summary, so a
    // listener needs no separate empty state.
    EXPECT_EQ(unsent.last(), UnsentSignedSales{});

    // One hour before the clock's time, hence older than the document signedSale adds, so the
    // summary has to pick the smaller of two dates.
    const QDateTime issued = clock.now().addSecs(-3600).toUTC();
    addOrder(-1, QStringLiteral("REF-A"));
    addDocument(kUnit, 1, 1, QStringLiteral("REF-A"), QStringLiteral("simplified_invoice"), issued);
    const qint64 a = queueOp(QStringLiteral("order"), QStringLiteral("-1"), QStringLiteral("REF-A"));
    signedSale(-2, 1, 2);
    ASSERT_TRUE(waitUntil([&] { return unsent.last().count == 2; }));
    EXPECT_EQ(unsent.last().oldestIssuedAtUtc, issued);
    // QDateTime compares moments and not time zones, so the equality above would also hold for a
    // local time. The UTC form needs its own check.
    EXPECT_EQ(unsent.last().oldestIssuedAtUtc->timeSpec(), Qt::UTC);
    EXPECT_FALSE(unsent.last().answered);

    // The last argument marks the failure as unreachable, which counts as an attempt but not as an
    // answer from the back-end.
    run(dao().markFailed(a, QStringLiteral("timeout"), true));
    // No change is expected in the flag, so there is no condition to wait for; pending updates are
    // let through before the check.
    unsent.settle();
    EXPECT_FALSE(unsent.last().answered) << "never reached the back-end";
    // Without the unreachable mark the same call means that the back-end replied, and that one
    // send sets the flag for the whole summary.
    run(dao().markFailed(a, QStringLiteral("HTTP 422")));
    ASSERT_TRUE(waitUntil([&] { return unsent.last().answered; }));

    run(dao().markAcked(a));
    ASSERT_TRUE(waitUntil([&] { return unsent.last().count == 1; }));
    // The answered send was the one just taken. The flag describes the sends still waiting, so it
    // falls back to false.
    EXPECT_FALSE(unsent.last().answered);
}

TEST_F(SignedSalesTest, OnlyTheRefusalAtTheHeadOfEachChainIsListed)
{
    // Units have separate chains, and within a chain the first document blocks the rest. Both
    // sales of EGS-1 are refused, but only the first, INV-1, is listed until it is accepted.
    Recorder<std::vector<RefusedSignedSale>> refused(dao().watchRefusedSignedSales());
    const QString first = signedSale(-1, 1, 1);
    const QString second = signedSale(-2, 1, 2);
    answer(first, false, QStringLiteral("BR-KSA-01"), QStringLiteral("bad seller"));
    answer(second, false, QStringLiteral("BR-KSA-02"));
    // Another unit's refusal is its own head.
    const QString other = signedSale(-3, 1, 7, 1, QStringLiteral("EGS-0"));
    answer(other, false, QStringLiteral("X"));
    // An answer without a code is no refusal.
    const QString noCode = signedSale(-4, 1, 1, 1, QStringLiteral("EGS-9"));
    // The answer says not accepted but carries no code, so this document stays unsent without
    // being listed as refused.
    answer(noCode, false);

    // The order of the list is part of the comparison: the row of EGS-0 stands before that of
    // EGS-1, although it was signed later.
    const std::vector<RefusedSignedSale> expectedHeads{
        RefusedSignedSale{-3, QStringLiteral("INV-7"), QStringLiteral("X"), std::nullopt},
        RefusedSignedSale{-1, QStringLiteral("INV-1"), QStringLiteral("BR-KSA-01"), QStringLiteral("bad seller")},
    };
    // The rows are written one by one, so the stream may emit partial lists first. Waiting for the
    // complete list skips over them.
    ASSERT_TRUE(waitUntil([&] { return !refused.values.empty() && refused.last() == expectedHeads; }));

    // Once the first is accepted, the second is the head of its chain.
    answer(first, true, QStringLiteral("REPORTED"));
    const std::vector<RefusedSignedSale> afterAcceptance{
        RefusedSignedSale{-3, QStringLiteral("INV-7"), QStringLiteral("X"), std::nullopt},
        RefusedSignedSale{-2, QStringLiteral("INV-2"), QStringLiteral("BR-KSA-02"), std::nullopt},
    };
    ASSERT_TRUE(waitUntil([&] { return refused.last() == afterAcceptance; }));
}

TEST_F(SignedSalesTest, ARefusedCreditNoteNamesItsSoldOrderOrZero)
{
    Recorder<std::vector<RefusedSignedSale>> refused(dao().watchRefusedSignedSales());
    addOrder(-10, QStringLiteral("SOLD-10"));
    // The third argument names the order that was sold. Return 5 points to a stored order and is
    // listed under its id, -10; the order of return 6 is not in the table, so 0 takes its place.
    addReturn(5, QStringLiteral("RET-5"), QStringLiteral("SOLD-10"), 1);
    addReturn(6, QStringLiteral("RET-6"), QStringLiteral("SOLD-ELSEWHERE"), 1);
    // Each credit note gets a unit of its own and is therefore the head of its chain. In one
    // shared unit only the first refusal would be listed.
    const QString a = addDocument(QStringLiteral("U-A"), 1, 1, QStringLiteral("RET-5"), QStringLiteral("credit_note"));
    const QString b = addDocument(QStringLiteral("U-B"), 1, 1, QStringLiteral("RET-6"), QStringLiteral("credit_note"));
    queueOp(QStringLiteral("credit_note"), QStringLiteral("5"), QStringLiteral("RET-5"));
    queueOp(QStringLiteral("credit_note"), QStringLiteral("6"), QStringLiteral("RET-6"));
    // A send whose return is gone is not listed.
    const QString c = addDocument(QStringLiteral("U-C"), 1, 1, QStringLiteral("RET-7"), QStringLiteral("credit_note"));
    queueOp(QStringLiteral("credit_note"), QStringLiteral("7"), QStringLiteral("RET-7"));
    for (const QString& invoice : {a, b, c}) {
        answer(invoice, false, QStringLiteral("E"));
    }
    const std::vector<RefusedSignedSale> expected{
        RefusedSignedSale{-10, QStringLiteral("INV-1"), QStringLiteral("E"), std::nullopt},
        RefusedSignedSale{0, QStringLiteral("INV-1"), QStringLiteral("E"), std::nullopt},
    };
    ASSERT_TRUE(waitUntil([&] { return !refused.values.empty() && refused.last() == expected; }));
}

TEST_F(SignedSalesTest, AnOrdersInvoiceStateFollowsItsNewestDocumentAndSend)
{
    addOrder(-1, QStringLiteral("UNSIGNED"));
    // An order without a document yields an empty value and not a record with empty fields.
    Recorder<std::optional<OrderInvoiceRecord>> unsigned_(dao().watchOrderInvoice(QStringLiteral("UNSIGNED")));
    ASSERT_TRUE(waitUntil([&] { return unsigned_.count() >= 1; }));
    EXPECT_EQ(unsigned_.last(), std::nullopt);

    // This sale sits at counter 3 of the same unit, before both documents of the next order, and
    // is what holds that order back at first.
    const QString held = signedSale(-2, 1, 3);
    // The order signed twice (a re-sign after a stale position): the newer document counts.
    const QString uuid = QStringLiteral("REF-9");
    addOrder(-9, uuid);
    // Both documents carry the same order uuid but there is only one send, so the query has to
    // choose one document for the record instead of returning two.
    const QString older = addDocument(kUnit, 1, 4, uuid);
    const QString newer = addDocument(kUnit, 1, 5, uuid);
    const qint64 op = queueOp(QStringLiteral("order"), QStringLiteral("-9"), uuid);
    run(dao().markFailed(op, QStringLiteral("offline"), true));

    Recorder<std::optional<OrderInvoiceRecord>> state(dao().watchOrderInvoice(uuid));
    ASSERT_TRUE(waitUntil([&] { return state.count() >= 1; }));
    ASSERT_TRUE(state.last().has_value());
    OrderInvoiceRecord expected;
    expected.invoiceNumber = QStringLiteral("INV-5");
    expected.icv = 5;
    expected.invoiceUuid = newer;
    expected.issuedAtUtc = clock.now().toUTC();
    expected.outboxStatus = QStringLiteral("failed");
    expected.attempts = 1;
    // One failure has been counted, and the next try is due two seconds after it.
    expected.nextRetryAt = clock.now().addSecs(2);
    expected.unreachable = true;
    // Documents 3 and 4 both wait before 5; the one named is the earliest.
    expected.heldBy = QStringLiteral("INV-3");
    EXPECT_EQ(*state.last(), expected);
    EXPECT_EQ(state.last()->issuedAtUtc.timeSpec(), Qt::UTC);

    // The earlier documents are accepted and this one refused; then its send is taken.
    answer(held, true, QStringLiteral("OK"));
    ASSERT_TRUE(waitUntil([&] { return state.last() && state.last()->heldBy == QStringLiteral("INV-4"); }))
        << "the superseded document of the same sale still waits";
    answer(older, true, QStringLiteral("OK"));
    ZatcaDocumentAcksCompanion refusal;
    // The refusal is written as an update, which can only change an answer row that is already
    // there. It relies on the empty answer stored along with the document.
    refusal.accepted = false;
    refusal.code = QStringLiteral("BR-1");
    refusal.message = QStringLiteral("bad");
    refusal.reportingStatus = QStringLiteral("REJECTED");
    run(db().update(refusal, QStringLiteral("invoice_uuid = ?"), {newer}));
    // accepted is optional, and an unset value does not equal false, so this waits for a real
    // refusal. The holder is gone as well, because documents 3 and 4 are both accepted by now.
    ASSERT_TRUE(waitUntil([&] { return state.last() && state.last()->accepted == false && !state.last()->heldBy; }));
    EXPECT_EQ(state.last()->code, QStringLiteral("BR-1"));
    EXPECT_EQ(state.last()->message, QStringLiteral("bad"));
    EXPECT_EQ(state.last()->reportingStatus, QStringLiteral("REJECTED"));

    run(dao().markAcked(op));
    // With the send taken, the fields that describe it go back to their defaults: no status, no
    // attempts, no retry time. The record itself remains, since the document still exists.
    ASSERT_TRUE(waitUntil([&] { return state.last() && !state.last()->outboxStatus; }));
    EXPECT_EQ(state.last()->attempts, 0);
    EXPECT_EQ(state.last()->nextRetryAt, std::nullopt);
    EXPECT_FALSE(state.last()->unreachable);
}

TEST_F(SignedSalesTest, WhatBlocksClosingASession)
{
    // Session 1 plays the earlier session in this test and session 2 the one being closed.
    const qint64 current = 2;
    Recorder<qint64> blocking(dao().watchOrdersBlockingClose(current));
    ASSERT_TRUE(waitUntil([&] { return blocking.count() >= 1; }));
    EXPECT_EQ(blocking.last(), 0);

    // An unsent unsigned sale of an earlier session does not block; a signed
    // one does, whatever its session; this session's sales do.
    addOrder(-1, QStringLiteral("OLD-UNSIGNED"), QStringLiteral("completed"), 1);
    queueOp(QStringLiteral("order"), QStringLiteral("-1"), QStringLiteral("OLD-UNSIGNED"));
    signedSale(-2, 1, 1, 1);
    addOrder(-3, QStringLiteral("NOW-UNSIGNED"), QStringLiteral("completed"), current);
    const qint64 now = queueOp(QStringLiteral("order"), QStringLiteral("-3"), QStringLiteral("NOW-UNSIGNED"));
    // This session's credit note blocks; an earlier session's does not.
    addReturn(8, QStringLiteral("RET-8"), QStringLiteral("X"), current);
    queueOp(QStringLiteral("credit_note"), QStringLiteral("8"), QStringLiteral("RET-8"));
    addReturn(9, QStringLiteral("RET-9"), QStringLiteral("X"), 1);
    queueOp(QStringLiteral("credit_note"), QStringLiteral("9"), QStringLiteral("RET-9"));
    // Sends whose order or return is missing, or whose id only looks alike, do not count.
    queueOp(QStringLiteral("order"), QStringLiteral("-77"), QStringLiteral("GONE"));
    // Order -3 exists, and "-03" would equal it if the ids were compared as numbers. Such a match
    // would raise the count below to 4.
    queueOp(QStringLiteral("order"), QStringLiteral("-03"), QStringLiteral("LOOKALIKE"));
    // The three are the signed sale -2 from session 1, the unsigned sale -3 and the credit note 8,
    // the last two from the current session.
    ASSERT_TRUE(waitUntil([&] { return blocking.last() == 3; }));

    // The send passes through two more open states, and neither may lower the count. Only the
    // acknowledgement further down does.
    run(dao().markSending(now));
    run(dao().markFailed(now, QStringLiteral("x")));
    blocking.settle();
    EXPECT_EQ(blocking.last(), 3) << "failed and sending still block";
    run(dao().markAcked(now));
    ASSERT_TRUE(waitUntil([&] { return blocking.last() == 2; }));
}

TEST_F(SignedSalesTest, StreamsFollowCommitsAndIgnoreRollbacks)
{
    const QString invoice = signedSale(-1, 1, 1);
    answer(invoice, false, QStringLiteral("E"));
    drainEvents(); // the seeding's change notices go before anyone listens
    Recorder<std::vector<RefusedSignedSale>> refused(dao().watchRefusedSignedSales());
    Recorder<UnsentSignedSales> unsent(dao().watchUnsentSignedSales());
    // Each stream has delivered its initial value and nothing more. The exact counts checked from
    // here on build on that 1.
    ASSERT_TRUE(waitUntil([&] { return refused.count() == 1 && unsent.count() == 1; }));
    EXPECT_EQ(refused.last().size(), 1u);

    // A rolled-back acknowledgement and ack of the send leave both streams quiet.
    const qint64 op = opIdFor(QStringLiteral("REF--1"));
    // Either write would change what the streams report if it were kept, so a stream that reacted
    // to uncommitted changes would emit here.
    EXPECT_THROW(run(db().transaction([&](Transaction& tx) -> QCoro::Task<void> {
                     co_await db().syncDao().on(tx).markAcked(op);
                     ZatcaDocumentAcksCompanion accepted;
                     accepted.accepted = true;
                     co_await tx.update(accepted, QStringLiteral("invoice_uuid = ?"), {invoice});
                     throw std::runtime_error("rolled back");
                 })),
                 std::runtime_error);
    run(db().select(db::Statement(QStringLiteral("SELECT 1")))); // one more round trip through the worker
    refused.settle();
    unsent.settle();
    EXPECT_EQ(refused.count(), 1);
    EXPECT_EQ(unsent.count(), 1);

    // A committed answer re-runs them.
    answer(invoice, true, QStringLiteral("OK"));
    // One commit gives one further value on each stream: the counts go from 1 to 2.
    ASSERT_TRUE(waitUntil([&] { return refused.count() == 2 && unsent.count() == 2; }));
    EXPECT_TRUE(refused.last().empty());
    EXPECT_EQ(unsent.last().count, 0);
    // …and so does the send being taken.
    run(dao().markAcked(op));
    // The results are the same as before, an empty list and a count of zero, yet both streams emit
    // again. They follow commits to the tables and do not filter out equal values.
    ASSERT_TRUE(waitUntil([&] { return refused.count() == 3 && unsent.count() == 3; }));
}

// The unsent set kept beside the tables (what the warning counts) is, after
// every kind of write, exactly what the join of sends, documents and answers
// gives: commits, rollbacks, savepoints, answers, taken sends, re-keyed and
// deleted rows, and a file that changed while this program was not running.
class KeptUnsentSetTest : public SignedSalesTest {
protected:
    // Runs a statement that must select five columns, as truth() and kept() both do. The values
    // are joined in their debug form, which puts text in quotes; later checks search for 'EGS-1'
    // with them.
    QStringList rowsOf(const QString& sql)
    {
        const db::QueryResult result = run(db().select(db::Statement(sql)));
        QStringList rows;
        for (int i = 0; i < result.size(); ++i) {
            QStringList row;
            for (int c = 0; c < 5; ++c) {
                row << result.at(i, c).debugText();
            }
            rows << row.join(u'|');
        }
        return rows;
    }
    // Both sides as one text each, a row a line (readable when they differ).
    static std::string text(const QStringList& rows) { return rows.join(u'\n').toStdString(); }
    // Works out the expected set from the tables themselves. The outer join keeps documents that
    // have no answer row, and NULL and 0 both count as not accepted. The IS NOT NULL test makes
    // the last column 0 for a send without an error, where NOT LIKE alone would give NULL.
    QStringList truth()
    {
        return rowsOf(QStringLiteral(
            "SELECT o.id, d.id, d.unit_key, d.issued_at_utc, "
            "       o.last_error IS NOT NULL AND o.last_error NOT LIKE 'unreachable: %' "
            "FROM outbox_ops o JOIN zatca_documents d ON d.order_uuid = o.idempotency_key "
            "LEFT JOIN zatca_document_acks a ON a.invoice_uuid = d.invoice_uuid "
            "WHERE o.type IN ('order', 'credit_note') AND o.status IN ('pending', 'failed', 'sending') "
            "AND (a.accepted IS NULL OR a.accepted = 0) ORDER BY 1, 2"));
    }
    // Reads the kept set with the same columns and the same ordering as truth(), so the two can be
    // compared as plain text.
    QStringList kept()
    {
        return rowsOf(QStringLiteral(
            "SELECT op_id, document_id, unit_key, issued_at_utc, answered FROM unsent_signed_sales ORDER BY 1, 2"));
    }
    // A sale signed the way the finaliser does it: document, empty answer and
    // send in one transaction.
    QCoro::Task<void> signIn(Transaction& tx, qint64 icv, const QString& key)
    {
        // The issue time lies icv seconds after the clock's time, so counter 10 is dated ten
        // seconds later. Each document thus has its own date, and a mixed-up row would show.
        ZatcaDocumentsCompanion document = ZatcaDocumentsCompanion::insert(
            kUnit, icv, key + QStringLiteral("-inv"), QStringLiteral("INV-%1").arg(icv), QStringLiteral("simplified_invoice"),
            QStringLiteral("pih"), QStringLiteral("hash"), QStringLiteral("sig"), QStringLiteral("qr"),
            QStringLiteral("PHhtbC8+"), clock.now().addSecs(icv), QStringLiteral("fp"));
        // This equals the idempotency key of the send below; without it the two would not be
        // joined.
        document.orderUuid = key;
        co_await tx.insert(document);
        co_await tx.insert(ZatcaDocumentAcksCompanion::insert(key + QStringLiteral("-inv")));
        OutboxOpsCompanion op = OutboxOpsCompanion::insert(QStringLiteral("order"), QString::number(-icv), QStringLiteral("{}"), key);
        op.operation = QStringLiteral("create");
        op.nextRetryAt = clock.now();
        op.createdAt = clock.now();
        co_await tx.insert(op);
    }
};

TEST_F(KeptUnsentSetTest, AgreesWithTheTablesAfterEveryKindOfWrite)
{
    QString invoiceOf10;
    // The steps run in this order on one database and lean on each other: K10 and K15 are signed
    // early and then failed, refused, set aside, accepted and re-keyed. Deleting the answer of K15
    // near the end brings that sale back into the set, since it counts as unanswered again.
    const std::vector<std::pair<const char*, std::function<void()>>> steps{
        {"a sale signed in one transaction",
         [&] { run(db().transaction([&](Transaction& tx) -> QCoro::Task<void> { co_await signIn(tx, 10, QStringLiteral("K10")); })); }},
        {"sales of another unit and a credit note",
         [&] {
             // Order id -11 makes the key REF--11, under which later steps send, take and delete
             // this sale.
             signedSale(-11, 1, 1, 1, QStringLiteral("EGS-2"));
             addDocument(kUnit, 1, 12, QStringLiteral("RET-12"), QStringLiteral("credit_note"));
             queueOp(QStringLiteral("credit_note"), QStringLiteral("12"), QStringLiteral("RET-12"));
         }},
        {"a customer send under a document's key is no signed send",
         [&] {
             addDocument(kUnit, 1, 13, QStringLiteral("CUST-13"));
             queueOp(QStringLiteral("customer"), QStringLiteral("-13"), QStringLiteral("CUST-13"));
         }},
        {"a rolled-back sale",
         [&] {
             EXPECT_THROW(run(db().transaction([&](Transaction& tx) -> QCoro::Task<void> {
                              co_await signIn(tx, 14, QStringLiteral("K14"));
                              throw std::runtime_error("cut");
                          })),
                          std::runtime_error);
         }},
        {"a savepoint rolled back inside a committed sale",
         [&] {
             // The outer transaction commits K15, while the savepoint inside it signs K16 and
             // takes K15 before it fails. Afterwards K16 must be absent and K15 must be waiting
             // again.
             run(db().transaction([&](Transaction& tx) -> QCoro::Task<void> {
                 co_await signIn(tx, 15, QStringLiteral("K15"));
                 bool cut = false;
                 // The exception is caught inside the outer body; if it left the body, the outer
                 // transaction would be rolled back too and K15 would be lost.
                 try {
                     co_await tx.transaction([&](Transaction& inner) -> QCoro::Task<void> {
                         co_await signIn(inner, 16, QStringLiteral("K16"));
                         // The send of K15 was inserted earlier in this same transaction, so its
                         // id has to be read through the transaction.
                         co_await db().syncDao().on(inner).markAcked(co_await opOf(inner, QStringLiteral("K15")));
                         throw std::runtime_error("cut");
                     });
                 } catch (const std::runtime_error&) {
                     cut = true;
                 }
                 EXPECT_TRUE(cut);
             }));
         }},
        {"a send that never reached the back-end",
         [&] { run(dao().markFailed(opIdFor(QStringLiteral("K10")), QStringLiteral("timeout"), true)); }},
        {"a send the back-end refused", [&] { run(dao().markFailed(opIdFor(QStringLiteral("K15")), QStringLiteral("HTTP 422"))); }},
        {"the refusal's answer", [&] { answer(QStringLiteral("K15-inv"), false, QStringLiteral("BR-01")); }},
        {"a send set aside", [&] { sql(QStringLiteral("UPDATE outbox_ops SET status = 'held' WHERE idempotency_key = 'K15'")); }},
        {"a send queued again", [&] { sql(QStringLiteral("UPDATE outbox_ops SET status = 'pending' WHERE idempotency_key = 'K15'")); }},
        {"a rolled-back acceptance and take",
         [&] {
             const qint64 op = opIdFor(QStringLiteral("K10"));
             EXPECT_THROW(run(db().transaction([&](Transaction& tx) -> QCoro::Task<void> {
                              // Taking the send and accepting the document would each remove K10
                              // from the set, so the rollback has to undo two separate reasons.
                              co_await db().syncDao().on(tx).markAcked(op);
                              ZatcaDocumentAcksCompanion accepted;
                              accepted.accepted = true;
                              co_await tx.update(accepted, QStringLiteral("invoice_uuid = ?"), {QStringLiteral("K10-inv")});
                              throw std::runtime_error("cut");
                          })),
                          std::runtime_error);
         }},
        {"an accepted document whose send is still queued", [&] { answer(QStringLiteral("K15-inv"), true); }},
        {"a send being sent, then taken",
         [&] {
             run(dao().markSending(opIdFor(QStringLiteral("REF--11"))));
             // The loop compares only once a step is over, so the state while the send is being
             // sent needs a comparison of its own.
             EXPECT_EQ(text(kept()), text(truth()));
             run(dao().markAcked(opIdFor(QStringLiteral("REF--11"))));
         }},
        {"a document moved to another order and back",
         [&] {
             // No send has the key 'elsewhere', so K10 drops out of the set while its document is
             // there.
             sql(QStringLiteral("UPDATE zatca_documents SET order_uuid = 'elsewhere' WHERE order_uuid = 'K10'"));
             EXPECT_EQ(text(kept()), text(truth()));
             // The document returns with an issue time five seconds earlier, so putting back a
             // remembered row would not match; the new date must be read.
             sql(QStringLiteral("UPDATE zatca_documents SET order_uuid = 'K10', issued_at_utc = issued_at_utc - 5 "
                                "WHERE order_uuid = 'elsewhere'"));
         }},
        {"a send re-keyed", [&] { sql(QStringLiteral("UPDATE outbox_ops SET idempotency_key = 'K10b' WHERE idempotency_key = 'K10'")); }},
        {"the send put back under its key",
         [&] { sql(QStringLiteral("UPDATE outbox_ops SET idempotency_key = 'K10' WHERE idempotency_key = 'K10b'")); }},
        {"an answer row deleted", [&] { sql(QStringLiteral("DELETE FROM zatca_document_acks WHERE invoice_uuid = 'K15-inv'")); }},
        {"a send deleted", [&] { sql(QStringLiteral("DELETE FROM outbox_ops WHERE idempotency_key = 'RET-12'")); }},
        {"a document deleted", [&] { sql(QStringLiteral("DELETE FROM zatca_documents WHERE order_uuid = 'REF--11'")); }},
    };
    // Counts the steps after which the expected set has rows. Two empty texts are equal as well,
    // so without this a step could pass without comparing anything.
    int nonEmpty = 0;
    for (const auto& [what, step] : steps) {
        step();
        EXPECT_EQ(text(kept()), text(truth())) << what;
        nonEmpty += truth().isEmpty() ? 0 : 1;
    }
    EXPECT_EQ(nonEmpty, int(steps.size())) << "every step leaves something to count";
    // The set covers all units while the count is for one, so the expected rows are filtered by
    // the unit in its quoted debug form.
    EXPECT_EQ(run(dao().countUnsentSignedSales(kUnit)), truth().filter(QStringLiteral("|'EGS-1'|")).size());

    // Written while this program was not running (another build, or a crash
    // after a commit whose set it never saw), and a transaction the writer
    // never finished: the next opening counts what the file holds.
    closeDatabase();
    {
        // The raw connection lives only inside this block. It ends with the last transaction still
        // open, and SQLite discards an uncommitted transaction, so the send of K21 never becomes
        // part of the file.
        RawFile file(path());
        // K20 has a document and a pending send but no answer row, so it must be counted. The send
        // of K15 is set to done and must drop out, although K15 was in the set when the database
        // was closed.
        file.exec(QStringLiteral(
            "INSERT INTO zatca_documents (unit_key, icv, invoice_uuid, invoice_number, document_type, pih, invoice_hash, "
            "signature, qr_tlv_base64, signed_xml_base64, issued_at_utc, certificate_fingerprint, order_uuid) "
            "VALUES ('EGS-1', 20, 'K20-inv', 'INV-20', 'simplified_invoice', 'p', 'h', 's', 'q', 'x', 1, 'f', 'K20'); "
            "INSERT INTO outbox_ops (type, entity_id, operation, payload_json, idempotency_key) "
            "VALUES ('order', '-20', 'create', '{}', 'K20'); "
            "UPDATE outbox_ops SET status = 'done' WHERE idempotency_key = 'K15'; "
            "BEGIN; INSERT INTO outbox_ops (type, entity_id, operation, payload_json, idempotency_key) "
            "VALUES ('order', '-21', 'create', '{}', 'K21');"));
    }
    // These are the first queries after the close, so the kept set they find was worked out from
    // the file on opening and not carried over.
    EXPECT_EQ(text(kept()), text(truth())) << "after the file changed outside";
    // K20 was issued at second 1. Finding its row shows that the two sides agree because both have
    // it, not because both lack it.
    EXPECT_TRUE(truth().join(u' ').contains(QStringLiteral("|'EGS-1'|1|")));

    // The watched summary reads the same set.
    Recorder<UnsentSignedSales> unsent(dao().watchUnsentSignedSales());
    ASSERT_TRUE(waitUntil([&] { return unsent.count() >= 1; }));
    // The watched summary takes no unit, so it is compared with the whole set instead of the rows
    // of one unit.
    EXPECT_EQ(unsent.last().count, truth().size());
    // The other documents are dated by the test clock, so the one from second 1 is the oldest.
    EXPECT_EQ(unsent.last().oldestIssuedAtUtc, QDateTime::fromSecsSinceEpoch(1).toUTC());
}

} // namespace
