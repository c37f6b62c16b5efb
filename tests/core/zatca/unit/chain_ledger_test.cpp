/*
 * Exercises the ledger that numbers signed documents and links each one to the hash before it,
 * against a seeded test database. The flow is allocate, which reads the unit's next position, then
 * commit, which stores a document there and moves the unit on, then the calls that record answers
 * about the document. Two allocations with no commit between them return the same ICV, and several
 * tests build on that. The unit row carries the shared state: next ICV, series, last hash and the
 * certificate the series belongs to. IcvSeries, tested last, decides on series changes and formats
 * numbers without a database.
 */
#include "core/zatca/chain/chain_ledger.h"

#include "core/components/database/tables/zatca/zatca_document_acks_table.h"
#include "core/zatca/chain/icv_series.h"
#include "core/zatca/zatca_certificate.h"
#include "support/log_capture.h"
#include "unit_fixture.h"

#include <QUuid>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace zarvo::test;

// A document at a position; the ledger stores what it is given.
SignedDocument documentAt(const ChainPosition& position, const QString& hash, const QString& order)
{
    SignedDocument document;
    document.position = position;
    document.documentType = QString::fromLatin1(kSimplifiedInvoiceType);
    // The next allocation returns this hash as its pih, so each test picks a recognisable value to
    // follow the link from one document to the next.
    document.invoiceHash = hash;
    document.signature = QStringLiteral("c2ln");
    document.qrTlvBase64 = QStringLiteral("cXI=");
    document.signedXmlBase64 = QStringLiteral("PEludm9pY2UvPg==");
    document.issuedAtUtc = QDateTime(QDate(2026, 3, 10), QTime(9, 0), Qt::UTC);
    document.certificateFingerprint = QStringLiteral("fp");
    document.orderUuid = order;
    return document;
}

class ChainLedgerTest : public UnitTest {
protected:
    // `key` is declared further down but is ready here, because default member initialisers run
    // before the constructor's body.
    ChainLedgerTest() { seedActiveUnit(key); }

    ChainPosition allocate(const char* type = kSimplifiedInvoiceType)
    {
        return run(ledger().allocate(QString::fromLatin1(type), QString::fromLatin1(kUnitKey)));
    }
    // Returns the ledger's message, or an empty string when the task succeeds. QCoro tasks start
    // as soon as they are called, so the work may have failed before this function is entered; the
    // exception stays in the task and is rethrown when it is awaited, inside the try. Other
    // exception types pass through and fail the test.
    QString failureOf(QCoro::Task<void>&& task)
    {
        try {
            run(std::move(task));
        } catch (const ChainLedgerException& e) {
            return e.message();
        }
        return {};
    }
    // An empty result means that the allocation succeeded; the tables below use an empty expected
    // message for that.
    QString allocationFailure(const char* type = kSimplifiedInvoiceType)
    {
        try {
            (void)allocate(type);
        } catch (const ChainLedgerException& e) {
            return e.message();
        }
        return {};
    }
    // Reads the table directly, so a row left behind by a refused commit would be counted without
    // relying on the ledger's own lookups.
    qint64 documentCount()
    {
        return run(db().select(db::Statement(QStringLiteral("SELECT COUNT(*) FROM zatca_documents")))).at(0, 0).integer();
    }

    DeviceKey key = makeDeviceKey();
};

TEST_F(ChainLedgerTest, NumbersAndChainsDocumentsFromTheInitialHash)
{
    const ChainPosition first = allocate();
    EXPECT_EQ(first.icvSeries, 1);
    EXPECT_EQ(first.icv, 1);
    EXPECT_EQ(first.pih, QString::fromLatin1(kInitialPreviousInvoiceHash));
    EXPECT_EQ(first.invoiceNumber, QStringLiteral("INV-1"));
    EXPECT_EQ(QUuid::fromString(first.invoiceUuid).version(), QUuid::Random);
    // Allocation alone moves nothing.
    EXPECT_EQ(allocate().icv, 1);

    run(ledger().commit(documentAt(first, QStringLiteral("SDE="), QStringLiteral("order-1"))));
    const ChainPosition second = allocate();
    EXPECT_EQ(second.icv, 2);
    EXPECT_EQ(second.pih, QStringLiteral("SDE="));
    EXPECT_EQ(second.invoiceNumber, QStringLiteral("INV-2"));
    // Both document types draw on one counter and differ in prefix alone, so the credit note after
    // INV-1 would be CRN-2, not CRN-1.
    EXPECT_EQ(allocate(kCreditNoteType).invoiceNumber, QStringLiteral("CRN-2"));

    // Right after the commit the acknowledgement is there, unanswered.
    const auto ack = run(db().selectFirst<ZatcaDocumentAck>(db::Statement(
        QStringLiteral("SELECT * FROM zatca_document_acks WHERE invoice_uuid = ?"), {first.invoiceUuid})));
    ASSERT_TRUE(ack);
    EXPECT_FALSE(ack->accepted);
    EXPECT_EQ(ack->attempts, 0);
    EXPECT_FALSE(ack->lastAttemptAt);
    EXPECT_EQ(run(ledger().documentForOrder(QStringLiteral("order-1")))->position, first);
}

TEST_F(ChainLedgerTest, RefusedCommitsAndAllocationsStoreNothing)
{
    // Allocation reserves nothing, so this position and the one committed next are both ICV 1. The
    // commit uses it up, which makes this one stale.
    const ChainPosition stale = allocate();
    run(ledger().commit(documentAt(allocate(), QStringLiteral("SDE="), QStringLiteral("order-1"))));

    struct Case {
        const char* name;
        SignedDocument document;
        QString message;
    };
    // A current position with just the unit key altered, so that the refusal can come from the
    // unit and not from a stale number.
    ChainPosition unknownUnit = allocate();
    unknownUnit.unitKey = QStringLiteral("elsewhere");
    // The positions in this table are allocated before the loop runs, at ICV 2. They stay current
    // through it because a refused commit does not advance the unit.
    const QList<Case> cases = {
        {"stale position", documentAt(stale, QStringLiteral("SDI="), QStringLiteral("order-2")),
         QStringLiteral("position S1 #1 is stale — the unit is at S1 #2. The document must be re-signed at the "
                        "current position, never re-numbered.")},
        {"empty order uuid", documentAt(allocate(), QStringLiteral("SDI="), QString()),
         QStringLiteral("a signed sale must name its order uuid")},
        {"unknown unit", documentAt(unknownUnit, QStringLiteral("SDI="), QStringLiteral("order-2")),
         QStringLiteral("no ZATCA unit \"elsewhere\" on this device")},
    };
    // After each refusal the state must equal that left by the first commit: one document, next
    // ICV 2 and its hash still the last one issued.
    for (const Case& c : cases) {
        EXPECT_EQ(failureOf(ledger().commit(c.document)), c.message) << c.name;
        EXPECT_EQ(documentCount(), 1) << c.name;
        EXPECT_EQ(unitRow().nextIcv, 2) << c.name;
        EXPECT_EQ(unitRow().lastIssuedHash, QStringLiteral("SDE=")) << c.name;
    }
}

TEST_F(ChainLedgerTest, AllocationNeedsASigningStateAndAPrefix)
{
    // An empty message means that signing is allowed. The signing state has to come last, since
    // the unit keeps it while the prefix cases run.
    const QList<QPair<QString, QString>> states = {
        {QStringLiteral("awaiting_otp"), QStringLiteral("unit \"unit-demo\" is awaiting_otp — it may not sign")},
        {QStringLiteral("expired"), QStringLiteral("unit \"unit-demo\" is expired — it may not sign")},
        {QStringLiteral("revoked"), QStringLiteral("unit \"unit-demo\" is revoked — it may not sign")},
        {QStringLiteral("expiring"), QString()},
    };
    for (const auto& [state, message] : states) {
        ZatcaEgsCompanion change;
        change.state = state;
        updateUnit(change);
        EXPECT_EQ(allocationFailure(), message) << state.toStdString();
    }
    // A missing entry, an empty prefix, text that is not JSON, a JSON array and a null column must
    // all end in the same refusal, so that no document is numbered without a prefix. The last case
    // shows that a proper entry lifts it.
    const QList<QPair<std::optional<QString>, QString>> prefixes = {
        {QStringLiteral(R"({"simplified_invoice":"INV"})"), QStringLiteral("no invoice number prefix for \"credit_note\"")},
        {QStringLiteral(R"({"credit_note":""})"), QStringLiteral("no invoice number prefix for \"credit_note\"")},
        {QStringLiteral("not json"), QStringLiteral("no invoice number prefix for \"credit_note\"")},
        {QStringLiteral("[\"CRN\"]"), QStringLiteral("no invoice number prefix for \"credit_note\"")},
        {std::nullopt, QStringLiteral("no invoice number prefix for \"credit_note\"")},
        {QStringLiteral(R"({"credit_note":"CRN"})"), QString()},
    };
    for (const auto& [text, message] : prefixes) {
        ZatcaEgsCompanion change;
        change.invoiceNumberPrefixes = text;
        updateUnit(change);
        EXPECT_EQ(allocationFailure(kCreditNoteType), message) << text.value_or(QStringLiteral("null")).toStdString();
    }
}

TEST_F(ChainLedgerTest, ANewCertificateOpensTheNextSeriesOnlyWhenAnnounced)
{
    run(ledger().commit(documentAt(allocate(), QStringLiteral("SDE="), QStringLiteral("order-1"))));
    // The unit remembers which certificate its series began with; the refusals and the restart
    // below depend on comparing this fingerprint with the current certificate.
    EXPECT_EQ(unitRow().seriesCertificateFingerprint, ZatcaCertificate::fingerprintOf(key.certificate));

    // Another certificate, no restart announced: refused, logged, nothing moves.
    const DeviceKey renewed = makeDeviceKey();
    // Replacing the certificate is enough to trigger the check, as nothing is signed here.
    ZatcaEgsCompanion change;
    change.certificate = renewed.certificate;
    updateUnit(change);
    LogCapture logs;
    EXPECT_EQ(allocationFailure(), QStringLiteral("unit \"unit-demo\" signs under a certificate its series 1 did not "
                                                  "start with"));
    EXPECT_TRUE(logs.contains(QStringLiteral("[DatabaseChainLedger] unit-demo: certificate changed with no chain "
                                             "restart announced; refusing to sign in series 1")));
    EXPECT_EQ(unitRow().nextIcv, 2);
    EXPECT_EQ(unitRow().icvSeries, 1);

    // Announced: series 2 from ICV 1 and the initial hash.
    change = {};
    // The companion was reset first, so this update writes the flag alone and the renewed
    // certificate stays in place.
    change.chainRestartsWithNewCertificate = true;
    updateUnit(change);
    const ChainPosition restarted = allocate();
    EXPECT_EQ(restarted.icvSeries, 2);
    EXPECT_EQ(restarted.icv, 1);
    EXPECT_EQ(restarted.pih, QString::fromLatin1(kInitialPreviousInvoiceHash));
    // The series goes into the number because the ICV starts over: a plain INV-1 would repeat the
    // first number of series 1.
    EXPECT_EQ(restarted.invoiceNumber, QStringLiteral("INV-S2-1"));
    // The flag stays set, yet the next allocation does not open series 3: the series is now bound
    // to the renewed certificate, and a matching fingerprint means the same series whatever the
    // flag says.
    EXPECT_TRUE(unitRow().chainRestartsWithNewCertificate);
    // The series is bound now: the next allocation stays in it.
    EXPECT_EQ(allocate().icvSeries, 2);
}

TEST_F(ChainLedgerTest, AcknowledgementsCountEveryAnswer)
{
    const ChainPosition position = allocate();
    run(ledger().commit(documentAt(position, QStringLiteral("SDE="), QStringLiteral("order-1"))));
    // A try without an answer counts as an attempt too. With the rejection and the acceptance that
    // follow, the total is 3.
    run(ledger().recordUnanswered(db(), position.invoiceUuid));
    run(ledger().recordAck(db(), false, QStringLiteral("E1"), position.invoiceUuid, QStringLiteral("bad"), 7,
                           QStringLiteral("rejected"), true));
    EXPECT_FALSE(run(ledger().isAccepted(position.invoiceUuid)));
    run(ledger().recordAck(db(), true, QStringLiteral("OK"), position.invoiceUuid, std::nullopt, 8,
                           QStringLiteral("accepted"), std::nullopt));
    const auto ack = run(db().selectFirst<ZatcaDocumentAck>(db::Statement(
        QStringLiteral("SELECT * FROM zatca_document_acks WHERE invoice_uuid = ?"), {position.invoiceUuid})));
    ASSERT_TRUE(ack);
    EXPECT_EQ(ack->attempts, 3);
    EXPECT_EQ(ack->accepted, true);
    EXPECT_EQ(ack->code, QStringLiteral("OK"));
    // The later answer replaces the earlier one entirely: passing no message and no retry flag
    // clears the "bad" and true left by the rejection.
    EXPECT_FALSE(ack->message);
    EXPECT_FALSE(ack->retryable);
    EXPECT_EQ(ack->nextIcvExpected, 8);
    EXPECT_TRUE(run(ledger().isAccepted(position.invoiceUuid)));
    // An answer for a document without a row inserts it.
    run(ledger().recordUnanswered(db(), QStringLiteral("other")));
    // The inserted row records an attempt, not an acceptance.
    EXPECT_FALSE(run(ledger().isAccepted(QStringLiteral("other"))));
}

TEST(IcvSeries, StepsAndNumbers)
{
    struct Case {
        std::optional<QString> series;
        bool restart;
        SeriesStep step;
    };
    // The current certificate is "a". A series bound to it continues with or without a restart; an
    // unbound series adopts it, or opens the next one if a restart is announced. A series bound to
    // "b" moves on just when announced, and the marker for an awaited certificate is refused
    // without an announcement.
    const QList<Case> cases = {
        {QStringLiteral("a"), false, SeriesStep::same},      {QStringLiteral("a"), true, SeriesStep::same},
        {std::nullopt, false, SeriesStep::adopt},            {std::nullopt, true, SeriesStep::openNext},
        {QStringLiteral("b"), true, SeriesStep::openNext},   {QStringLiteral("b"), false, SeriesStep::unsupported},
        {QString::fromLatin1(IcvSeries::kAwaitingNewCertificate), false, SeriesStep::unsupported},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IcvSeries::next(QStringLiteral("a"), c.restart, c.series), c.step)
            << c.series.value_or(QStringLiteral("null")).toStdString() << " " << c.restart;
    }
    EXPECT_EQ(IcvSeries::invoiceNumberFor(7, QStringLiteral("INV"), 1), QStringLiteral("INV-7"));
    EXPECT_EQ(IcvSeries::invoiceNumberFor(1, QStringLiteral("INV"), 2), QStringLiteral("INV-S2-1"));
    // Series 0 is written like series 1, without a series part; series 2 gets one.
    EXPECT_EQ(IcvSeries::invoiceNumberFor(12, QStringLiteral("CRN"), 0), QStringLiteral("CRN-12"));
}

} // namespace
} // namespace zarvo
