// Returns with their credit-note operation, reprints, and a session's refund figures.

#include "dao_fixture.h"

#include "core/components/database/daos/returns_dao.h"

using namespace zarvo;
using namespace zarvo::test;

namespace {

// The session that returnOf() uses by default. The reprint test stores a session row under this
// id, so the two must stay equal.
constexpr qint64 kReturnsSession = 3;

// Every return belongs to the sale "SOLD-1", and its credit-note number follows from its uuid:
// "RET-A" gets "CN-RET-A", which the reprint test looks up. The gross is net plus VAT, 11.5 with
// the defaults. A fixed completion time keeps the results independent of the clock.
PosReturnsCompanion returnOf(const QString& uuid, qint64 session = kReturnsSession, double net = 10, double vat = 1.5,
                             std::optional<QDateTime> completedAt = std::nullopt)
{
    return PosReturnsCompanion::insert(uuid, QStringLiteral("SOLD-1"), QStringLiteral("inv-uuid"), QStringLiteral("INV-1"),
                                       QStringLiteral("CN-") + uuid, QStringLiteral("damaged"), session, net, 0, net, vat,
                                       net + vat, completedAt.value_or(QDateTime::fromSecsSinceEpoch(1'700'000'000)));
}

// The first argument of insert() is a return id of 0 that createReturn replaces. The rate is a
// percentage, and the tax is stored as given, not worked out from the rate: lineOf(10, 15) has a
// tax of 0.
PosReturnLinesCompanion lineOf(double taxable, double rate, double tax = 0)
{
    return PosReturnLinesCompanion::insert(0, 1, QStringLiteral("Tea"), 1, taxable, 0, taxable, tax, taxable + tax, rate,
                                           QStringLiteral("S"));
}

// The source is optional because the session totals treat a missing source differently for cash
// and for card refunds.
PosReturnRefundsCompanion refundOf(const QString& method, std::optional<QString> source, double amount)
{
    PosReturnRefundsCompanion refund = PosReturnRefundsCompanion::insert(0, method, amount);
    refund.source = std::move(source);
    return refund;
}

class ReturnsDaoTest : public DaoTest {
protected:
    ReturnsDao& dao() { return db().returnsDao(); }
};

TEST_F(ReturnsDaoTest, AReturnIsWrittenWithItsCreditNoteOperation)
{
    // No outbox operation is passed in, unlike when finalising an order. createReturn makes it
    // itself, so the values checked below are the DAO's own choice.
    const qint64 id = run(dao().createReturn({lineOf(10, 15, 1.5), lineOf(5, 0)}, {}, returnOf(QStringLiteral("RET-A"))));
    RawFile raw(path());
    // Both lines were built with return id 0 and must now carry the id that createReturn gave
    // back.
    EXPECT_EQ(raw.rows(QStringLiteral("SELECT return_id, taxable_amount FROM pos_return_lines ORDER BY id")),
              (QList<QStringList>{{QString::number(id), "10.0"}, {QString::number(id), "5.0"}}));
    // The return's uuid serves as the idempotency key, and its new row id, as text, is the entity
    // id.
    EXPECT_EQ(raw.rows(QStringLiteral("SELECT type, entity_id, operation, payload_json, idempotency_key, priority, status, "
                                      "depends_on_type FROM outbox_ops")),
              (QList<QStringList>{{"credit_note", QString::number(id), "create", "{}", "RET-A", "20", "pending", "NULL"}}));
    EXPECT_EQ(count(QStringLiteral("pos_return_refunds")), 0);

    // The uuid is already an outbox key: nothing of the second return stays.
    queueOp(QStringLiteral("order"), QStringLiteral("-1"), QStringLiteral("RET-B"));
    EXPECT_THROW(run(dao().createReturn({lineOf(1, 15)}, {refundOf("cash", QStringLiteral("drawer"), 1)},
                                        returnOf(QStringLiteral("RET-B")))),
                 db::SqlException);
    // What remains is the first return with its two lines. The failed one came with a line and a
    // refund so that leftovers in either table would show in these counts.
    EXPECT_EQ(count(QStringLiteral("pos_returns")), 1);
    EXPECT_EQ(count(QStringLiteral("pos_return_lines")), 2);
    EXPECT_EQ(count(QStringLiteral("pos_return_refunds")), 0);
}

TEST_F(ReturnsDaoTest, ACreditNoteIsFoundByItsNumberForAReprint)
{
    EXPECT_EQ(run(dao().creditNoteByNumber(QStringLiteral("CN-NONE"))), std::nullopt);
    PosSessionsCompanion session = PosSessionsCompanion::insert(clock.now(), QStringLiteral("open"));
    session.id = kReturnsSession;
    session.vatNumber = QStringLiteral("300000000000003");
    run(db().insert(session));
    run(dao().createReturn({lineOf(10, 15), lineOf(2, 15)}, {refundOf("card", std::nullopt, 13.8)},
                           returnOf(QStringLiteral("RET-A"))));
    // Session 404 is never stored. The note must still be found, with an empty session.
    run(dao().createReturn({lineOf(1, 15)}, {}, returnOf(QStringLiteral("RET-B"), 404)));
    // The signed document is filed under the uuid of RET-A alone, so the first note comes back
    // with a QR code and the second without one.
    addDocument(QStringLiteral("EGS-1"), 1, 1, QStringLiteral("RET-A"), QStringLiteral("credit_note"));

    const std::optional<StoredCreditNote> signedNote = run(dao().creditNoteByNumber(QStringLiteral("CN-RET-A")));
    ASSERT_TRUE(signedNote.has_value());
    EXPECT_EQ(signedNote->ret.uuid, QStringLiteral("RET-A"));
    ASSERT_EQ(signedNote->lines.size(), 2u);
    // Lines come back in the order they were stored, so a reprint lists them like the first print.
    EXPECT_LT(signedNote->lines[0].id, signedNote->lines[1].id);
    EXPECT_EQ(signedNote->refunds.size(), 1u);
    EXPECT_EQ(signedNote->qrTlvBase64, QStringLiteral("qr-EGS-1-S1-1"));
    ASSERT_TRUE(signedNote->session.has_value());
    EXPECT_EQ(signedNote->session->vatNumber, QStringLiteral("300000000000003"));

    const std::optional<StoredCreditNote> unsignedNote = run(dao().creditNoteByNumber(QStringLiteral("CN-RET-B")));
    ASSERT_TRUE(unsignedNote.has_value());
    EXPECT_EQ(unsignedNote->qrTlvBase64, std::nullopt);
    EXPECT_EQ(unsignedNote->session, std::nullopt) << "its session row is gone";
}

TEST_F(ReturnsDaoTest, ReturnsOfAnOrderComeNewestFirst)
{
    const QDateTime at = QDateTime::fromSecsSinceEpoch(1'700'000'000);
    Recorder<std::vector<PosReturn>> returns(dao().watchReturnsForOrder(QStringLiteral("SOLD-1")));
    // The first two returns share a completion time, which leaves the tie to the id: the later row
    // comes first. The third has the highest id but completed five seconds earlier, so it must end
    // up last; sorting by id alone would put it on top.
    const qint64 first = run(dao().createReturn({}, {}, returnOf(QStringLiteral("R1"), kReturnsSession, 1, 0, at)));
    const qint64 second = run(dao().createReturn({}, {}, returnOf(QStringLiteral("R2"), kReturnsSession, 1, 0, at)));
    const qint64 earlier = run(dao().createReturn({}, {}, returnOf(QStringLiteral("R3"), kReturnsSession, 1, 0, at.addSecs(-5))));
    // Recording began before the returns were written, so shorter lists may arrive first. The test
    // waits for the one that holds all three.
    ASSERT_TRUE(waitUntil([&] { return !returns.values.empty() && returns.last().size() == 3; }));
    std::vector<qint64> ids;
    for (const PosReturn& ret : returns.last()) {
        ids.push_back(ret.id);
    }
    EXPECT_EQ(ids, (std::vector<qint64>{second, first, earlier}));
}

TEST_F(ReturnsDaoTest, RefundTotalsOfASession)
{
    // A session without returns gives zero totals, not an error or an empty optional.
    EXPECT_EQ(run(dao().sessionRefundTotals(kReturnsSession)), RefundTotals{});

    // Two returns at 15 % with a net of 0.03 each: each one's VAT is 0
    // halalas, so the rate's VAT is 0.00 (the VAT of the summed 0.06 would be 0.01).
    run(dao().createReturn({lineOf(0.03, 15)}, {refundOf("card", QStringLiteral("drawer"), 0.03)},
                           returnOf(QStringLiteral("A"), kReturnsSession, 0.03, 0)));
    run(dao().createReturn({lineOf(0.03, 15)}, {refundOf("cash", std::nullopt, 0.03)},
                           returnOf(QStringLiteral("B"), kReturnsSession, 0.03, 0)));
    // Three lines at two rates: 100 and 20 at 15 % must merge into one entry, while 10 at 5 % gets
    // its own. The four refunds differ in source and method, so that each rule for counting them
    // is tried once.
    run(dao().createReturn({lineOf(100, 15, 15), lineOf(10, 5, 0.5), lineOf(20, 15, 3)},
                           {refundOf("cash", QStringLiteral("drawer"), 100), refundOf("cash", QStringLiteral("elsewhere"), 48.5),
                            refundOf("cash", QStringLiteral("DRAWER"), 1), refundOf("voucher", QStringLiteral("drawer"), 1)},
                           returnOf(QStringLiteral("C"), kReturnsSession, 130, 18.5)));
    // Belongs to the next session, so neither its 50.00 net nor its card refund may appear below.
    run(dao().createReturn({lineOf(50, 15)}, {refundOf("card", std::nullopt, 57.5)},
                           returnOf(QStringLiteral("OTHER"), kReturnsSession + 1, 50, 7.5)));

    RefundTotals expected;
    expected.count = 3;
    // The amounts are in halalas: 0.03 twice gives 3 + 3, and 130 riyals give 13000.
    expected.net = Halalas(3 + 3 + 13000);
    expected.vat = Halalas(1850);
    expected.gross = Halalas(3 + 3 + 14850);
    expected.card = Halalas(3);           // a card refund counts whatever its source
    expected.cashDrawer = Halalas(10000); // a null source, "DRAWER" and a voucher count nowhere
    expected.cashElsewhere = Halalas(4850);
    // The entries add up to the totals above: net 1000 + 12006 = 13006, and VAT 50 + 1800 = 1850.
    expected.perTaxPercent = {
        {5.0, RateTotal{Halalas(1000), Halalas(50)}},
        {15.0, RateTotal{Halalas(6 + 12000), Halalas(0 + 0 + 1800)}},
    };
    EXPECT_EQ(run(dao().sessionRefundTotals(kReturnsSession)), expected);
}

} // namespace
