/*
 * Tests the signer of sales against a real database and key storage, from the check before payment
 * to the stored document. The fixture seeds one active unit with its matching key, and each test
 * then changes the row, the keys or the sale and looks at the answer, the stored documents and the
 * next chain position. Signing moves that position forward, so tests that expect a refusal also
 * look that nothing moved. Documents that do get signed in the decision table and in the long run
 * go through keepAndVerifySequence, which checks them with external tools.
 */
#include "core/zatca/sale/zatca_sale_signer.h"

#include "core/zatca/zatca_certificate.h"
#include "support/log_capture.h"
#include "unit_fixture.h"
#include "zatca_fixtures.h"

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace zarvo::test;

// Starts each test with a unit that can sign. The base constructor has opened the database and the
// key member has its value before this constructor's body runs, so both can be used there.
class SaleSignerTest : public UnitTest {
protected:
    SaleSignerTest()
    {
        // The row holds the certificate and the key storage holds the private key; signing needs
        // the two to belong together, so both come from the same DeviceKey.
        seedActiveUnit(key);
        storeActiveKey(key);
    }

    SaleToSign sale(const QString& order, FiscalSnapshot snapshot = multiBucketSale(),
                    ZatcaDocumentKind kind = ZatcaSaleInvoice{})
    {
        SaleToSign s;
        // Taken from the test clock, so a test that advances the clock also moves the issue time
        // of later sales.
        s.issuedAt = clock.now();
        s.orderUuid = order;
        s.snapshot = std::move(snapshot);
        s.seller = sampleSeller();
        s.tenantId = QString::fromLatin1(kTenant);
        s.kind = std::move(kind);
        return s;
    }
    ZatcaCheckout check(FiscalSnapshot snapshot = multiBucketSale(),
                        std::optional<QString> tenant = QString::fromLatin1(kTenant))
    {
        return run(signer().check(clock.now(), std::move(snapshot), sampleSeller(), std::move(tenant)));
    }
    qint64 documentCount()
    {
        // Counts the table directly instead of asking the signer, so a document left behind by a
        // refused sale would show. COUNT(*) gives one row even on an empty table, so the first
        // cell exists.
        return run(db().select(db::Statement(QStringLiteral("SELECT COUNT(*) FROM zatca_documents")))).at(0, 0).integer();
    }
    QMap<QString, QString> certificates(const QList<DeviceKey>& all)
    {
        QMap<QString, QString> map;
        for (const DeviceKey& k : all) {
            // Documents name their certificate by fingerprint, so the map lets the verifier find
            // the right one after a key change.
            map.insert(ZatcaCertificate::fingerprintOf(k.certificate), k.certificate);
        }
        return map;
    }

    DeviceKey key = makeDeviceKey();
};

// Every rule of the decision, with what check answers and what sign does.
TEST_F(SaleSignerTest, DecisionTable)
{
    // A complete key with its own certificate from the same test authority. It is wrong only in
    // relation to the unit, which separates a mismatch from a damaged key.
    const DeviceKey other = makeDeviceKey();
    struct Case {
        const char* name;
        // Runs after the unit and keys are reset, so a row states only its difference from a unit
        // that can sign.
        std::function<void()> arrange;
        ZatcaCheckout checkout;
        // sign: true = a document, false = none, a text = the error it throws.
        std::variant<bool, QString> signs;
        std::optional<QString> tenant = QString::fromLatin1(kTenant);
        FiscalSnapshot snapshot = multiBucketSale();
    };
    // Returns a function instead of updating at once: the table is built before the loop, and a
    // change made then would be wiped by the reset. Keeping the bare pointer is fine for string
    // literals, which live as long as the program.
    const auto state = [this](const char* text) {
        return [this, text] {
            ZatcaEgsCompanion change;
            change.state = QString::fromLatin1(text);
            updateUnit(change);
        };
    };
    // The problem list is left empty, which is why the expected error texts end in [] after the
    // detail, as in suspended[].
    const auto refusedWith = [](ZatcaRefusal reason, QString detail = {}) {
        return ZatcaCheckout(ZatcaRefused{reason, std::move(detail), {}});
    };
    const QString prefix = QStringLiteral("the sale passed checkout but not signing: ");
    FiscalSnapshot zeroRated = snapshotOf({pricedLine(QStringLiteral("Water"), 1, 10, 0, 0)});
    // Each row pairs the answer before payment with the outcome of signing. Mostly a refusal at
    // checkout is an error when signing, with the refusal's text behind the prefix. The last row
    // differs on purpose: a renewal holds back new checkouts, yet a sale that reaches signing is
    // still signed.
    const QList<Case> cases = {
        {"no tenant", [] {}, ZatcaSellUnsigned{}, false, std::nullopt},
        {"another tenant has no unit", [] {}, ZatcaSellUnsigned{}, false, QStringLiteral("acme")},
        {"not applicable", state("not_applicable"), ZatcaSellUnsigned{}, false},
        {"registering: check waits, sign refuses", state("awaiting_otp"), refusedWith(ZatcaRefusal::registering),
         prefix + QStringLiteral("ZatcaRefused(registering, [])")},
        {"unknown state is not 'not applicable'", state("suspended"),
         refusedWith(ZatcaRefusal::unitStopped, QStringLiteral("suspended")),
         prefix + QStringLiteral("ZatcaRefused(unitStopped, suspended[])")},
        {"revoked", state("revoked"), refusedWith(ZatcaRefusal::unitStopped, QStringLiteral("revoked")),
         prefix + QStringLiteral("ZatcaRefused(unitStopped, revoked[])")},
        {"expiring still signs", state("expiring"), ZatcaSellSigned{}, true},
        {"no certificate",
         [this] {
             ZatcaEgsCompanion change;
             change.certificate = QString();
             updateUnit(change);
         },
         refusedWith(ZatcaRefusal::certificateMissing), prefix + QStringLiteral("ZatcaRefused(certificateMissing, [])")},
        {"unreadable certificate",
         [this] {
             ZatcaEgsCompanion change;
             change.certificate = QStringLiteral("bm90IGEgY2VydGlmaWNhdGU=");
             updateUnit(change);
         },
         refusedWith(ZatcaRefusal::certificateMissing), prefix + QStringLiteral("ZatcaRefused(certificateMissing, [])")},
        {"no key", [this] { run(keys.remove(QString::fromLatin1(kTenant), QString::fromLatin1(kEnvironment), QString::fromLatin1(kDevice))); },
         refusedWith(ZatcaRefusal::keyMissing), prefix + QStringLiteral("ZatcaRefused(keyMissing, [])")},
        {"another key", [this, other] { storeActiveKey(other); }, refusedWith(ZatcaRefusal::keyMismatch),
         prefix + QStringLiteral("ZatcaRefused(keyMismatch, [])")},
        {"renewed key recorded but not promoted",
         [this, other] {
             // The unit already names the new certificate while its key still sits in the pending
             // slot and the active slot holds the old one. Signing must still succeed, so the
             // signer cannot rely on the active slot alone.
             storePendingKey(other);
             ZatcaEgsCompanion change;
             change.certificate = other.certificate;
             change.chainRestartsWithNewCertificate = true;
             updateUnit(change);
         },
         ZatcaSellSigned{}, true},
        {"certificate changed without restart",
         [this] {
             ZatcaEgsCompanion change;
             // Changes the fingerprint recorded for the series and not the certificate, so the key
             // still fits the certificate and only the series check can refuse.
             change.seriesCertificateFingerprint = QStringLiteral("another certificate");
             updateUnit(change);
         },
         refusedWith(ZatcaRefusal::certificateChanged), prefix + QStringLiteral("ZatcaRefused(certificateChanged, [])")},
        {"clock 150 s ahead of the server",
         [this] {
             ZatcaEgsCompanion change;
             // Milliseconds in the row, seconds in the refusal: 150000 becomes the detail 150. The
             // row below passes with 90000, so the limit lies between the two.
             change.clockSkewMs = 150000;
             updateUnit(change);
         },
         refusedWith(ZatcaRefusal::clockAhead, QStringLiteral("150")),
         prefix + QStringLiteral("ZatcaRefused(clockAhead, 150[])")},
        {"clock 90 s ahead still signs",
         [this] {
             ZatcaEgsCompanion change;
             change.clockSkewMs = 90000;
             updateUnit(change);
         },
         ZatcaSellSigned{}, true},
        {"registered under another VAT number",
         [this] {
             ZatcaEgsCompanion change;
             // Only the registered number changes; the seller on the sale stays as it was. The
             // refusal's detail carries the number the unit is registered under.
             change.csrSpec = demoSpecJson(QStringLiteral("311111111100003"));
             updateUnit(change);
         },
         refusedWith(ZatcaRefusal::sellerVatMismatch, QStringLiteral("311111111100003")),
         prefix + QStringLiteral("ZatcaRefused(sellerVatMismatch, 311111111100003[])")},
        {"renewal pauses checkout, not signing",
         [this] {
             ZatcaEgsCompanion change;
             // The three fields work together: a renewal in progress, a step past the OTP, and a
             // window that ends 300 s after the test clock's now.
             change.renewalInProgress = true;
             change.pendingAction = QStringLiteral("sign_probes");
             change.renewalWindowUntil = clock.now().addSecs(300);
             updateUnit(change);
         },
         refusedWith(ZatcaRefusal::renewalInProgress), true},
    };
    int order = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh unit for every case.
        for (const char* table : {"zatca_egs", "zatca_documents", "zatca_document_acks"}) {
            // The table name is joined into the text because SQL parameters can stand for values,
            // not for names.
            run(db().execute(db::Statement(QStringLiteral("DELETE FROM ") + QLatin1String(table), {}, {QLatin1String(table)})));
        }
        seedActiveUnit(key);
        // Keys live outside the database, so deleting rows does not reset them. The active key is
        // written again because earlier rows remove or replace it, and a pending key is removed
        // because one row leaves one behind.
        storeActiveKey(key);
        run(keys.removePending(QString::fromLatin1(kTenant), QString::fromLatin1(kEnvironment), QString::fromLatin1(kDevice)));
        c.arrange();
        EXPECT_EQ(toString(run(signer().check(clock.now(), c.snapshot, sampleSeller(), c.tenant))), toString(c.checkout));

        // Taken before signing, to compare after a refusal.
        const qint64 before = documentCount();
        const qint64 nextIcv = unitRow().nextIcv;
        // A new order id for each case, which also names the folder of the case's document.
        SaleToSign s = sale(QStringLiteral("order-%1").arg(++order), c.snapshot);
        s.tenantId = c.tenant;
        // A text means signing must throw exactly this message; a bool means it must return, with
        // or without a document.
        if (const auto* message = std::get_if<QString>(&c.signs)) {
            try {
                (void)run(signer().sign(s));
                ADD_FAILURE() << "signed";
            } catch (const ZatcaStateError& e) {
                EXPECT_EQ(e.message(), *message);
            }
        } else {
            const std::optional<SignedDocument> document = run(signer().sign(s));
            EXPECT_EQ(document.has_value(), std::get<bool>(c.signs));
            if (document) {
                // Each case's document is kept and checked on its own, against
                // the certificate its unit holds.
                keepAndVerifySequence(QStringLiteral("signer-decision-%1").arg(order), {*document},
                                      {{document->certificateFingerprint, unitRow().certificate.value_or(QString())}});
            }
        }
        // Without a document, no row may be added and no position used up, or the chain would have
        // a gap. The type is tested first because std::get<bool> throws when the variant holds a
        // text.
        if (!std::holds_alternative<bool>(c.signs) || !std::get<bool>(c.signs)) {
            EXPECT_EQ(documentCount(), before);
            EXPECT_EQ(unitRow().nextIcv, nextIcv);
        }
    }
}

TEST_F(SaleSignerTest, AnInvalidSaleIsRefusedBeforePayment)
{
    // Uses a line with a zero VAT rate and nothing else set for it. The refusal has to point at
    // the entry by its path, zero_rated[0]; other problems may stand beside it.
    const ZatcaCheckout checkout = check(snapshotOf({pricedLine(QStringLiteral("Water"), 1, 10, 0, 0)}));
    const auto* refused = std::get_if<ZatcaRefused>(&checkout);
    // Stops the test here, because the lines below dereference the pointer.
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->reason, ZatcaRefusal::saleInvalid);
    EXPECT_TRUE(std::any_of(refused->problems.cbegin(), refused->problems.cend(),
                            [](const QString& p) { return p.startsWith(QStringLiteral("zero_rated[0]")); }))
        << refused->toString().toStdString();
}

TEST_F(SaleSignerTest, ChangedCertificateAndUnknownStateAreLoggedAsErrors)
{
    LogCapture logs;
    ZatcaEgsCompanion change;
    change.seriesCertificateFingerprint = QStringLiteral("another certificate");
    updateUnit(change);
    (void)check();
    EXPECT_TRUE(logs.contains(QStringLiteral("[ZatcaSaleSigner] unit-demo: certificate is not the one series 1 started "
                                             "with, and no chain restart is announced; sale refused before charge")));
    // Clears the companion so the second update writes only the state. The foreign fingerprint is
    // still in the row, so the state is reported even with both wrong.
    change = {};
    change.state = QStringLiteral("suspended");
    updateUnit(change);
    (void)check();
    EXPECT_TRUE(logs.contains(QStringLiteral("unknown unit state \"suspended\"")));
}

TEST_F(SaleSignerTest, OneOrderIsSignedOnceAndTwoSalesTakeConsecutivePositions)
{
    // Both tasks are started before either is waited for, so the two signatures compete for the
    // same chain position.
    StartedTask<std::optional<SignedDocument>> a(signer().sign(sale(QStringLiteral("order-a"))));
    StartedTask<std::optional<SignedDocument>> b(signer().sign(sale(QStringLiteral("order-b"))));
    ASSERT_TRUE(waitUntil([&] { return a.done() && b.done(); }));
    const SignedDocument first = *a.take();
    const SignedDocument second = *b.take();
    // Compared as a set because either sale may come first. What must hold is that positions 1 and
    // 2 are both used once and that the later document carries the earlier one's hash.
    EXPECT_EQ(QSet<qint64>({first.position.icv, second.position.icv}), QSet<qint64>({1, 2}));
    const SignedDocument& earlier = first.position.icv == 1 ? first : second;
    const SignedDocument& later = first.position.icv == 1 ? second : first;
    EXPECT_EQ(later.position.pih, earlier.invoiceHash);

    // Retried finalisation gets the stored document back; nothing moves.
    SaleToSign retry = sale(QStringLiteral("order-a"));
    // This flag is the only difference from the refused call below: with it the order's stored
    // document is returned, without it the same order id is an error. In both cases the next
    // position stays 3.
    retry.retry = true;
    EXPECT_EQ(run(signer().sign(retry)), first);
    EXPECT_EQ(unitRow().nextIcv, 3);
    // Without retry the order's invoice is another sale's: refused.
    try {
        (void)run(signer().sign(sale(QStringLiteral("order-a"))));
        ADD_FAILURE() << "signed twice";
    } catch (const ZatcaStateError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("order-a already has invoice ") + first.position.invoiceNumber +
                                   QStringLiteral(" from another sale"));
    }
    EXPECT_EQ(unitRow().nextIcv, 3);
}

TEST_F(SaleSignerTest, SignsInsideTheCallersTransactionWithKeysReadBefore)
{
    // Fetched before the transaction opens and handed in, so the caller's transaction does not
    // have to include this step.
    const SigningKeys signingKeys = run(signer().keysFor(QString::fromLatin1(kTenant)));
    // The caller's own write fails after signing: the signature goes too.
    try {
        run(db().transaction([&](Transaction& tx) -> QCoro::Task<void> {
            (void)co_await signer().sign(sale(QStringLiteral("order-1")), signingKeys, tx);
            // Thrown after a successful signature, so the rollback has something to undo: the
            // count returns to 0 and the next position to 1, leaving the number free for the next
            // sale.
            throw std::runtime_error("order write failed");
        }));
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(documentCount(), 0);
    EXPECT_EQ(unitRow().nextIcv, 1);
    // A signing failure inside the caller's transaction undoes only the signer's part.
    const qint64 orders = run(db().transaction([&](Transaction& tx) -> QCoro::Task<qint64> {
        co_await tx.execute(db::Statement(QStringLiteral("INSERT INTO sync_state (id, last_cursor) VALUES (1, 'c')")));
        // Caught inside the transaction's body, so the transaction itself still commits. The row
        // written before must survive, while the failed signature leaves no document.
        try {
            (void)co_await signer().sign(sale(QStringLiteral("order-1"), snapshotOf({pricedLine(QStringLiteral("Water"), 1, 10, 0, 0)})),
                                          signingKeys, tx);
        } catch (const std::exception&) {
        }
        co_return (co_await tx.select(db::Statement(QStringLiteral("SELECT COUNT(*) FROM sync_state")))).at(0, 0).integer();
    }));
    EXPECT_EQ(orders, 1);
    EXPECT_EQ(documentCount(), 0);
}

// A run of a till: sales, a credit note, a renewal that restarts the chain,
// and more sales; every document checked with outside tools.
TEST_F(SaleSignerTest, EveryDocumentOfARunPassesTheAuthoritysChecks)
{
    QList<SignedDocument> documents;
    const auto signAt = [&](const QString& order, FiscalSnapshot snapshot, ZatcaDocumentKind kind) {
        // Gives each document its own, later issue time.
        clock.advance(std::chrono::minutes(3));
        const auto document = run(signer().sign(sale(order, std::move(snapshot), std::move(kind))));
        EXPECT_TRUE(document.has_value()) << order.toStdString();
        if (document) {
            documents << *document;
        }
    };
    signAt(QStringLiteral("20260310-RUH1-000001"), multiBucketSale(), ZatcaSaleInvoice{});
    signAt(QStringLiteral("20260310-RUH1-000002"), saleWithLines(3), ZatcaSaleInvoice{});
    ZatcaCreditNote creditNote = sampleCreditNote();
    creditNote.billingReference = documents.first().position.invoiceNumber;
    signAt(QStringLiteral("20260310-RUH1-R00001"), creditNoteSnapshot(), creditNote);

    // The certificate is renewed with a chain restart announced.
    const DeviceKey renewed = makeDeviceKey();
    // The active key is replaced together with the certificate in the row, as either one alone
    // would no longer match the other.
    storeActiveKey(renewed);
    ZatcaEgsCompanion change;
    change.certificate = renewed.certificate;
    change.chainRestartsWithNewCertificate = true;
    updateUnit(change);
    signAt(QStringLiteral("20260310-RUH1-000003"), saleWithLines(2), ZatcaSaleInvoice{});
    signAt(QStringLiteral("20260310-RUH1-000004"), multiBucketSale(), ZatcaSaleInvoice{});

    ASSERT_EQ(documents.size(), 5);
    EXPECT_EQ(documents[2].documentType, QStringLiteral("credit_note"));
    // The number follows the chain position, not a counter for each document type: after two
    // invoices the credit note is third. The first document after the restart is INV-S2-1, since
    // series 2 counts from 1 again.
    EXPECT_EQ(documents[2].position.invoiceNumber, QStringLiteral("CRN-3"));
    EXPECT_EQ(documents[3].position.invoiceNumber, QStringLiteral("INV-S2-1"));
    // Rows are read back by series and position, which here is the order of signing, so this
    // compares the stored content and the sequence in one step.
    EXPECT_EQ(storedDocuments(), documents);
    // Both certificates are needed: three documents were signed with the first key and two with
    // the renewed one.
    keepAndVerifySequence(QStringLiteral("signer-run"), documents, certificates({key, renewed}));
}

} // namespace
} // namespace zarvo
