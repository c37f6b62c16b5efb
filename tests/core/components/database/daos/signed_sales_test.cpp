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

class SignedSalesTest : public DaoTest {
protected:
    SyncDao& dao() { return db().syncDao(); }

    // A completed sale of `session` with its signed document at (series, icv)
    // and its queued send; returns the document's invoice uuid.
    QString signedSale(qint64 orderId, qint64 series, qint64 icv, std::optional<qint64> session = 1,
                       const QString& unit = kUnit)
    {
        const QString uuid = QStringLiteral("REF-%1").arg(orderId);
        addOrder(orderId, uuid, QStringLiteral("completed"), session);
        const QString invoice = addDocument(unit, series, icv, uuid);
        queueOp(QStringLiteral("order"), QString::number(orderId), uuid);
        return invoice;
    }
    qint64 opIdFor(const QString& key)
    {
        const db::QueryResult result =
            run(db().select(db::Statement(QStringLiteral("SELECT id FROM outbox_ops WHERE idempotency_key = ?"), {key})));
        return result.at(0, 0).integer();
    }
    bool earlier(qint64 icv, qint64 series = 1, const QString& unit = kUnit)
    {
        return run(dao().hasEarlierSignedSaleQueued(icv, series, unit));
    }
};

TEST_F(SignedSalesTest, AnEarlierWaitingDocumentHoldsBackLaterOnes)
{
    const QString five = signedSale(-5, 1, 5);
    signedSale(-6, 1, 6);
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
    signedSale(-900, 1, 900);
    signedSale(-1, 2, 1);
    EXPECT_TRUE(earlier(1, 2));
    EXPECT_FALSE(earlier(900, 1));
    EXPECT_TRUE(earlier(901, 1));
}

TEST_F(SignedSalesTest, ADocumentWhoseSendWasTakenIsNoLongerUnsent)
{
    const QString first = signedSale(-1, 1, 1);
    signedSale(-2, 1, 2);
    answer(first, false, QStringLiteral("ERR"));
    run(dao().markAcked(opIdFor(QStringLiteral("REF--1"))));
    EXPECT_FALSE(earlier(2)) << "whatever its answer says";
    EXPECT_EQ(run(dao().countUnsentSignedSales(kUnit)), 1);

    // A credit note's send holds back like a sale's; a customer send does not.
    addDocument(kUnit, 1, 3, QStringLiteral("RET-1"), QStringLiteral("credit_note"));
    queueOp(QStringLiteral("credit_note"), QStringLiteral("1"), QStringLiteral("RET-1"));
    addDocument(kUnit, 1, 4, QStringLiteral("CUST-KEY"));
    queueOp(QStringLiteral("customer"), QStringLiteral("-1"), QStringLiteral("CUST-KEY"), 10);
    EXPECT_TRUE(earlier(4));
    EXPECT_EQ(run(dao().countUnsentSignedSales(kUnit)), 2);
}

TEST_F(SignedSalesTest, TheUnsentSummaryCountsDatesAndTellsWhetherTheBackEndAnswered)
{
    Recorder<UnsentSignedSales> unsent(dao().watchUnsentSignedSales());
    ASSERT_TRUE(waitUntil([&] { return unsent.count() >= 1; }));
    EXPECT_EQ(unsent.last(), UnsentSignedSales{});

    const QDateTime issued = clock.now().addSecs(-3600).toUTC();
    addOrder(-1, QStringLiteral("REF-A"));
    addDocument(kUnit, 1, 1, QStringLiteral("REF-A"), QStringLiteral("simplified_invoice"), issued);
    const qint64 a = queueOp(QStringLiteral("order"), QStringLiteral("-1"), QStringLiteral("REF-A"));
    signedSale(-2, 1, 2);
    ASSERT_TRUE(waitUntil([&] { return unsent.last().count == 2; }));
    EXPECT_EQ(unsent.last().oldestIssuedAtUtc, issued);
    EXPECT_EQ(unsent.last().oldestIssuedAtUtc->timeSpec(), Qt::UTC);
    EXPECT_FALSE(unsent.last().answered);

    run(dao().markFailed(a, QStringLiteral("timeout"), true));
    unsent.settle();
    EXPECT_FALSE(unsent.last().answered) << "never reached the back-end";
    run(dao().markFailed(a, QStringLiteral("HTTP 422")));
    ASSERT_TRUE(waitUntil([&] { return unsent.last().answered; }));

    run(dao().markAcked(a));
    ASSERT_TRUE(waitUntil([&] { return unsent.last().count == 1; }));
    EXPECT_FALSE(unsent.last().answered);
}

TEST_F(SignedSalesTest, OnlyTheRefusalAtTheHeadOfEachChainIsListed)
{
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
    answer(noCode, false);

    const std::vector<RefusedSignedSale> expectedHeads{
        RefusedSignedSale{-3, QStringLiteral("INV-7"), QStringLiteral("X"), std::nullopt},
        RefusedSignedSale{-1, QStringLiteral("INV-1"), QStringLiteral("BR-KSA-01"), QStringLiteral("bad seller")},
    };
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
    addReturn(5, QStringLiteral("RET-5"), QStringLiteral("SOLD-10"), 1);
    addReturn(6, QStringLiteral("RET-6"), QStringLiteral("SOLD-ELSEWHERE"), 1);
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
    Recorder<std::optional<OrderInvoiceRecord>> unsigned_(dao().watchOrderInvoice(QStringLiteral("UNSIGNED")));
    ASSERT_TRUE(waitUntil([&] { return unsigned_.count() >= 1; }));
    EXPECT_EQ(unsigned_.last(), std::nullopt);

    const QString held = signedSale(-2, 1, 3);
    // The order signed twice (a re-sign after a stale position): the newer document counts.
    const QString uuid = QStringLiteral("REF-9");
    addOrder(-9, uuid);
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
    expected.nextRetryAt = clock.now().addSecs(2);
    expected.unreachable = true;
    expected.heldBy = QStringLiteral("INV-3");
    EXPECT_EQ(*state.last(), expected);
    EXPECT_EQ(state.last()->issuedAtUtc.timeSpec(), Qt::UTC);

    // The earlier documents are accepted and this one refused; then its send is taken.
    answer(held, true, QStringLiteral("OK"));
    ASSERT_TRUE(waitUntil([&] { return state.last() && state.last()->heldBy == QStringLiteral("INV-4"); }))
        << "the superseded document of the same sale still waits";
    answer(older, true, QStringLiteral("OK"));
    ZatcaDocumentAcksCompanion refusal;
    refusal.accepted = false;
    refusal.code = QStringLiteral("BR-1");
    refusal.message = QStringLiteral("bad");
    refusal.reportingStatus = QStringLiteral("REJECTED");
    run(db().update(refusal, QStringLiteral("invoice_uuid = ?"), {newer}));
    ASSERT_TRUE(waitUntil([&] { return state.last() && state.last()->accepted == false && !state.last()->heldBy; }));
    EXPECT_EQ(state.last()->code, QStringLiteral("BR-1"));
    EXPECT_EQ(state.last()->message, QStringLiteral("bad"));
    EXPECT_EQ(state.last()->reportingStatus, QStringLiteral("REJECTED"));

    run(dao().markAcked(op));
    ASSERT_TRUE(waitUntil([&] { return state.last() && !state.last()->outboxStatus; }));
    EXPECT_EQ(state.last()->attempts, 0);
    EXPECT_EQ(state.last()->nextRetryAt, std::nullopt);
    EXPECT_FALSE(state.last()->unreachable);
}

TEST_F(SignedSalesTest, WhatBlocksClosingASession)
{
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
    queueOp(QStringLiteral("order"), QStringLiteral("-03"), QStringLiteral("LOOKALIKE"));
    ASSERT_TRUE(waitUntil([&] { return blocking.last() == 3; }));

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
    ASSERT_TRUE(waitUntil([&] { return refused.count() == 1 && unsent.count() == 1; }));
    EXPECT_EQ(refused.last().size(), 1u);

    // A rolled-back acknowledgement and ack of the send leave both streams quiet.
    const qint64 op = opIdFor(QStringLiteral("REF--1"));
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
    ASSERT_TRUE(waitUntil([&] { return refused.count() == 2 && unsent.count() == 2; }));
    EXPECT_TRUE(refused.last().empty());
    EXPECT_EQ(unsent.last().count, 0);
    // …and so does the send being taken.
    run(dao().markAcked(op));
    ASSERT_TRUE(waitUntil([&] { return refused.count() == 3 && unsent.count() == 3; }));
}

} // namespace
