// A collected sale becomes one numbered, completed order with its outbox
// operation, signed when the unit signs, in one transaction: a signing
// failure records it unsigned, an order-write failure records nothing.

#include "core/components/database/app_database.h"
#include "core/zatca/zatca_certificate.h"
#include "core/zatca/zatca_qr.h"
#include "features/till/data/pos_order_local_data_source.h"
#include "features/till/data/pos_row_mappings.h"
#include "features/till/view/receipt_layout.h"
#include "features/till/view/receipt_pdf_service.h"
#include "sale_fixture.h"
#include "support/log_capture.h"
#include "support/printing/pdf_tools.h"

#include <QFile>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace zarvo::test;

// Builds a cart line whose name is plain text or a JSON object of names by language. The rate
// belongs to the cart line and is independent of the stored item's, which lets a test make the two
// disagree.
PosCartLineEntity cartLine(qint64 itemId, const QString& name, qint64 quantity, double price, double rate,
                           double discount = 0)
{
    PosCartLineEntity line;
    line.itemId = itemId;
    line.name = name;
    line.quantity = quantity;
    line.unitPrice = price;
    line.vatRate = rate;
    line.discountPercent = discount;
    return line;
}

// Builds the parameters of a sale with totals that agree with its lines. draftOrderId stays unset,
// so the sale creates its own order unless a test assigns a draft.
FinalizeSaleParams saleOf(std::vector<PosCartLineEntity> lines, std::vector<TenderEntity> tenders)
{
    FinalizeSaleParams params;
    // Must come before the lines are moved into params: a moved-from vector would usually be empty
    // and give zero totals.
    const SaleTotals totals = saleTotalsOf(lines);
    params.orderId = 1;
    params.cartLines = std::move(lines);
    params.tenders = std::move(tenders);
    params.subtotal = totals.subtotal;
    params.discountTotal = totals.discountTotal;
    params.taxTotal = totals.taxTotal;
    params.total = totals.total;
    return params;
}

// Returns the text of the first element with this name, or an empty string if there is none. The
// pattern allows attributes in the opening tag, such as a currency.
QString xmlAmount(const QString& xml, const QString& element)
{
    const QRegularExpression pattern(QStringLiteral("<cbc:") + element + QStringLiteral("[^>]*>([^<]*)</cbc:") + element + u'>');
    return pattern.match(xml).captured(1);
}

// Adds four catalogue items and shorthands to the sale fixture. Sessions and signing units are
// left to each test, because their absence is itself a case under test.
class FinalizeSaleTest : public SaleTest {
protected:
    // Items 1 and 2 are taxed at 15 %. Items 3 and 4 have rate 0 with a category and a reason
    // code, so one sale can mix taxed and untaxed categories. Item 1 has names in two languages,
    // the others plain text.
    FinalizeSaleTest()
    {
        seedItem(1, QStringLiteral(R"({"en":"Arabic coffee","ar":"قهوة عربية"})"), 10, 15);
        seedItem(2, QStringLiteral("Tea"), 3.335, 15);
        seedItem(3, QStringLiteral("Medicine"), 12.5, 0, QStringLiteral("Z"), QStringLiteral("VATEX-SA-35"));
        seedItem(4, QStringLiteral("Card top-up fee"), 5, 0, QStringLiteral("E"), QStringLiteral("VATEX-SA-29"));
    }

    // Waits for the finalisation and lets its exception through to the test. The use case is
    // looked up at each call, so a test that replaces finalize gets its own from here on.
    FinalizedSale run(FinalizeSaleParams params) { return waitFor((*finalize)(std::move(params))); }
    // A draft for the lines and tenders, as collection writes it.
    qint64 draftOf(const FinalizeSaleParams& sale)
    {
        // The totals are copied from the sale, not worked out again, so draft and sale agree. The
        // returned id goes into draftOrderId to have the sale complete this draft instead of
        // adding an order.
        DraftParams draft;
        draft.cartLines = sale.cartLines;
        draft.tenders = sale.tenders;
        draft.subtotal = sale.subtotal;
        draft.discountTotal = sale.discountTotal;
        draft.taxTotal = sale.taxTotal;
        draft.total = sale.total;
        return waitFor(createOrder->createDraft(draft));
    }
    // Reads the counter for the next signed document without advancing it. It needs a unit row, so
    // tests call it only after seeding one.
    qint64 nextIcv() { return count(QStringLiteral("SELECT next_icv FROM zatca_egs")); }

    // By line, net and VAT are 18.00 and 2.70, 9.01 and 1.35, 12.50 and 0, 5.00 and 0. Together
    // that is a subtotal of 47.51, a discount of 3.00, VAT of 4.05 and a total of 48.56.
    std::vector<PosCartLineEntity> mixedLines()
    {
        return {cartLine(1, QStringLiteral(R"({"en":"Arabic coffee","ar":"قهوة عربية"})"), 2, 10, 15, 10),
                cartLine(2, QStringLiteral("Tea"), 3, 3.335, 15, 10), cartLine(3, QStringLiteral("Medicine"), 1, 12.5, 0),
                cartLine(4, QStringLiteral("Card top-up fee"), 1, 5, 0)};
    }
};

// Follows one sale through every place its figures are kept: the order rows, the receipt, the
// signed XML and the QR code. A difference of one halala between any two of them fails the test.
TEST_F(FinalizeSaleTest, AMixedSaleIsSignedAndRowsReceiptAndInvoiceAgree)
{
    seedSigningUnit();
    seedSession();
    FinalizeSaleParams sale = saleOf(mixedLines(), {tender(QStringLiteral("card-1"), QStringLiteral("Card"), 20, TenderStatus::approved),
                                                    tender(QStringLiteral("cash-1"), QStringLiteral("Cash"), 100, TenderStatus::approved)});
    // The check made before payment has to agree that this sale can be signed. It gets the same
    // lines, tenders and totals that are finalised next.
    ASSERT_TRUE(std::holds_alternative<ZatcaSellSigned>(waitFor(zatcaSale->check(
        clock.now(), sale.cartLines, sale.tenders, sale.discountTotal, sale.subtotal, sale.taxTotal, sale.total))));
    const FinalizedSale done = run(sale);

    // A reference is the local date, the till's part and a six-digit sequence. The date goes
    // through local time here too, so the test holds in any time zone.
    const QString prefix = clock.now().toLocalTime().toString(QStringLiteral("yyyyMMdd")) + QStringLiteral("-RYD01D00000007-");
    EXPECT_EQ(done.referenceNumber, prefix + QStringLiteral("000001"));
    EXPECT_TRUE(done.isSigned);
    EXPECT_TRUE(done.receipt.zatcaInvoiceNumber.has_value());
    const QString ref = done.referenceNumber;
    // The order: completed under its reference, with one outbox operation.
    EXPECT_EQ(scalar(QStringLiteral("SELECT status FROM orders WHERE uuid = '%1'").arg(ref)), QStringLiteral("completed"));
    // The reference serves as the order's uuid, its reference number and the outbox operation's
    // idempotency key, so all three lead to the same sale.
    EXPECT_EQ(scalar(QStringLiteral("SELECT reference_number FROM orders WHERE uuid = '%1'").arg(ref)), ref);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM outbox_ops WHERE idempotency_key = '%1' AND type = 'order'").arg(ref)), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT pos_order_qr_code FROM orders WHERE uuid = '%1'").arg(ref)), done.receipt.qrPayload);
    // Every figure the same to the halala: rows, receipt, invoice.
    const auto halalas = [&](const QString& sql) { return count(QStringLiteral("SELECT CAST(ROUND((%1) * 100) AS INTEGER) FROM orders o WHERE o.uuid = '%2'").arg(sql, ref)); };
    // The helper rounds inside SQL before it casts, since CAST truncates: a stored 48.56 times 100
    // may come out just below 4856 in binary and would lose a halala.
    EXPECT_EQ(halalas(QStringLiteral("o.total_price")), done.receipt.total.count());
    EXPECT_EQ(halalas(QStringLiteral("o.tax_amount")), done.receipt.vatAmount.count());
    EXPECT_EQ(halalas(QStringLiteral("o.discount_amount")), done.receipt.discount.count());
    // The taxable amounts of the item rows are net of discount: 47.51 less 3.00 is 44.51.
    EXPECT_EQ(halalas(QStringLiteral("(SELECT SUM(taxable_amount) FROM order_items WHERE order_id = o.id)")),
              (done.receipt.subtotal - done.receipt.discount).count());
    EXPECT_EQ(halalas(QStringLiteral("(SELECT SUM(amount) FROM order_tenders WHERE order_id = o.id)")), done.receipt.total.count());
    // The cash row holds what the sale kept, not the 100.00 handed over: 48.56 less the 20.00 paid
    // by card leaves 28.56.
    EXPECT_EQ(halalas(QStringLiteral("(SELECT amount FROM order_tenders WHERE order_id = o.id AND method = 'Cash')")),
              (done.receipt.total - Halalas(2000)).count());
    // Exactly one document is expected. The assertion stops the test before documents[0] is read
    // from an empty list.
    const QList<SignedDocument> documents = storedDocuments();
    ASSERT_EQ(documents.size(), 1);
    EXPECT_EQ(documents[0].orderUuid, ref);
    // Stored at the program's time, not SQLite's own clock.
    EXPECT_EQ(count(QStringLiteral("SELECT created_at FROM zatca_documents")), clock.now().toSecsSinceEpoch());
    EXPECT_EQ(done.receipt.zatcaInvoiceNumber, documents[0].position.invoiceNumber);
    EXPECT_EQ(documents[0].qrTlvBase64, done.receipt.qrPayload);
    // The XML is stored as Base64 of its UTF-8 bytes. Decoding through UTF-8 matters for the
    // Arabic item name looked up below.
    const QString xml = QString::fromUtf8(QByteArray::fromBase64(documents[0].signedXmlBase64.toLatin1()));
    EXPECT_EQ(xmlAmount(xml, QStringLiteral("PayableAmount")), done.receipt.total.text());
    EXPECT_EQ(xmlAmount(xml, QStringLiteral("TaxExclusiveAmount")), (done.receipt.subtotal - done.receipt.discount).text());
    EXPECT_TRUE(xml.contains(QStringLiteral("قهوة عربية")));
    // Tags 4 and 5 of the QR code are the total with VAT and the VAT amount. They are compared as
    // text because that is how the code carries them.
    const std::map<int, QByteArray> qr = ZatcaQr::decode(done.receipt.qrPayload);
    EXPECT_EQ(QString::fromUtf8(qr.at(4)), done.receipt.total.text());
    EXPECT_EQ(QString::fromUtf8(qr.at(5)), done.receipt.vatAmount.text());
    keepAndVerifySequence(QStringLiteral("sale-mixed-categories"), documents,
                          {{ZatcaCertificate::fingerprintOf(deviceKey.certificate), deviceKey.certificate}});
}

// Item 4 is stored with rate 0 and category E, but the cart line claims 15 %. The sums themselves
// agree, 5.00 plus 0.75 paid with 5.75, so only the clash between line and item is left to refuse.
// Only the check runs, so nothing is written as a sale.
TEST_F(FinalizeSaleTest, AnExemptItemAtFifteenPercentIsRefusedBeforePayment)
{
    seedSigningUnit();
    seedSession();
    const std::vector<PosCartLineEntity> lines = {cartLine(4, QStringLiteral("Card top-up fee"), 1, 5, 15)};
    const FinalizeSaleParams sale = saleOf(lines, {tender(QStringLiteral("c"), QStringLiteral("Cash"), 5.75)});
    const ZatcaCheckout answer = waitFor(
        zatcaSale->check(clock.now(), lines, sale.tenders, sale.discountTotal, sale.subtotal, sale.taxTotal, sale.total));
    ASSERT_TRUE(std::holds_alternative<ZatcaRefused>(answer)) << toString(answer).toStdString();
    EXPECT_EQ(std::get<ZatcaRefused>(answer).reason, ZatcaRefusal::saleInvalid);
}

// The checks before a sale is paid and before a return is started sign for
// the seller's VAT number as the open till session holds it, the tenant's
// only when the session has none: the unit refuses a number it was not
// registered for.
TEST_F(FinalizeSaleTest, TheChecksBeforeASaleAndAReturnTakeTheSellersVatNumberFromTheOpenSession)
{
    // The unit is registered once for all cases. Only the numbers held by the session and the
    // tenant change between them.
    seedSigningUnit();
    const QString unitVat = QString::fromLatin1(kSellerVat);
    const QString otherVat = QStringLiteral("311111111100003");
    // The refusal names the number the unit is registered for, and the whole value is compared, so
    // a refusal that reports the wrong number fails too.
    const ZatcaRefused mismatch{ZatcaRefusal::sellerVatMismatch, unitVat, {}};
    // An empty refused means the sale can be signed and the return may start.
    struct Case {
        const char* what;
        QString sessionVat;
        QString tenantVat;
        std::optional<ZatcaRefused> refused;
    };
    const Case cases[] = {
        {"the session's number is the unit's, the tenant's another", unitVat, otherVat, std::nullopt},
        {"the tenant's number is the unit's, the session's another", otherVat, unitVat, mismatch},
        {"the session holds none: the tenant's", QString(), unitVat, std::nullopt},
    };
    const std::vector<PosCartLineEntity> lines = {cartLine(1, QStringLiteral("Coffee"), 1, 10, 15)};
    const FinalizeSaleParams sale = saleOf(lines, {tender(QStringLiteral("c"), QStringLiteral("Cash"), 11.5)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case's session has to go first, or the number under test might not be the
        // one read from the open session.
        waitFor(db().execute(db::Statement(QStringLiteral("DELETE FROM pos_sessions"))));
        seedSession(c.sessionVat);
        session.value.tenants.front().vatNumber = c.tenantVat;

        const ZatcaCheckout answer = waitFor(
            zatcaSale->check(clock.now(), lines, sale.tenders, sale.discountTotal, sale.subtotal, sale.taxTotal, sale.total));
        // The sale check answers with a variant, so its kind is asserted before std::get, which
        // would throw on another alternative.
        if (c.refused) {
            ASSERT_TRUE(std::holds_alternative<ZatcaRefused>(answer)) << toString(answer).toStdString();
            EXPECT_EQ(std::get<ZatcaRefused>(answer), *c.refused) << toString(answer).toStdString();
        } else {
            EXPECT_TRUE(std::holds_alternative<ZatcaSellSigned>(answer)) << toString(answer).toStdString();
        }
        // The return check answers with an optional that is empty when the return may go ahead. It
        // must give the same result as the sale check in each case, so the two cannot take the
        // number from different places.
        const std::optional<ZatcaRefused> returnAnswer = waitFor(zatcaSale->checkReturn(clock.now(), std::nullopt));
        EXPECT_EQ(returnAnswer, c.refused) << (returnAnswer ? returnAnswer->toString().toStdString() : "none");
    }
}

// A sale that has been paid is recorded whether or not it can be signed. The three rows differ in
// the signature, the counter and the log, never in the order and its outbox operation.
TEST_F(FinalizeSaleTest, TheOutcomesOfSigning)
{
    // unit says whether a signing unit is registered, key whether its private key is in the key
    // store. A unit without its key is what makes the signer fail.
    struct Row {
        const char* name;
        bool unit;
        bool key;
        bool isSigned;
        int errorLines;
    };
    const Row rows[] = {
        {"signed", true, true, true, 0},
        {"sold unsigned by the unit's decision", false, false, false, 0},
        {"the signer fails after the charge", true, false, false, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The rows share one database and key store, so each begins by removing the unit and then
        // sets or removes the key explicitly. Without that the first row's key would still be
        // there for the third.
        waitFor(db().execute(db::Statement(QStringLiteral("DELETE FROM zatca_egs"))));
        if (row.unit) {
            seedActiveUnit(deviceKey);
        }
        if (row.key) {
            storeActiveKey(deviceKey);
        } else {
            waitFor(keys.remove(QString::fromLatin1(kTenant), QString::fromLatin1(kEnvironment), QString::fromLatin1(kDevice)));
        }
        // The session is seeded in the first pass only and serves the later rows as well.
        if (count(QStringLiteral("SELECT COUNT(*) FROM pos_sessions")) == 0) {
            seedSession();
        }
        // Without a unit there is no counter row to read, so the value is a placeholder that is
        // not compared later.
        const qint64 icvBefore = row.unit ? nextIcv() : 0;
        // Created anew in each pass, so the count at the end covers this row's log lines only.
        LogCapture logs;
        // 3 × 3.335 rounds to 10.01, less 1.00 is 9.01, plus 1.35 VAT is 10.36. That is the total
        // looked for in the unsigned QR code below.
        const FinalizedSale done = run(saleOf({cartLine(2, QStringLiteral("Tea"), 3, 3.335, 15, 10)},
                                              {tender(QStringLiteral("c"), QStringLiteral("Cash"), 20, TenderStatus::approved)}));
        EXPECT_EQ(done.isSigned, row.isSigned);
        EXPECT_EQ(done.unsignedReason.has_value(), !row.isSigned);
        // Holds for all three rows: the customer has been charged, so a missing signature must not
        // cost the order or its upload.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM orders WHERE uuid = '%1' AND status = 'completed'").arg(done.referenceNumber)), 1);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM outbox_ops WHERE idempotency_key = '%1'").arg(done.referenceNumber)), 1);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM zatca_documents WHERE order_uuid = '%1'").arg(done.referenceNumber)),
                  row.isSigned ? 1 : 0);
        if (row.unit) {
            // A failed signing must not use up a counter value, as the next signed document would
            // then leave a gap in the chain.
            EXPECT_EQ(nextIcv(), icvBefore + (row.isSigned ? 1 : 0));
        }
        if (!row.isSigned) {
            // The simplified QR: seller, VAT number, time, total, VAT.
            const std::map<int, QByteArray> qr = ZatcaQr::decode(done.receipt.qrPayload);
            EXPECT_EQ(QString::fromUtf8(qr.at(1)), QStringLiteral("متجر العرض"));
            EXPECT_EQ(QString::fromUtf8(qr.at(2)), QString::fromLatin1(kSellerVat));
            EXPECT_EQ(QString::fromUtf8(qr.at(4)), QStringLiteral("10.36"));
            EXPECT_EQ(done.receipt.zatcaInvoiceNumber, std::nullopt);
        }
        // The error line carries the sale's reference, so the unsigned sale can be found from the
        // log. A sale left unsigned because there is no unit is expected and logs no such line.
        EXPECT_EQ(logs.count(QStringLiteral("ZATCA signing failed after the sale was charged; ") + done.referenceNumber), row.errorLines);
    }
}

// The order, the outbox operation, the signed document and the counter stand or fall together. A
// document or counter value that outlived a failed order write would belong to no sale.
TEST_F(FinalizeSaleTest, AFailedOrderWriteStoresNothing)
{
    seedSigningUnit();
    seedSession();
    const qint64 icvBefore = nextIcv();
    // Gives the reference guard a known value, so the last check can tell that a failed sale
    // leaves it untouched.
    waitFor(referencePrefs->lastMinted().set(QStringLiteral("earlier")));
    FinalizeSaleParams sale = saleOf({cartLine(1, QStringLiteral("Coffee"), 1, 10, 15)},
                                     {tender(QStringLiteral("c"), QStringLiteral("Cash"), 11.5, TenderStatus::approved)});
    sale.draftOrderId = 424242; // no such draft
    // Any exception will do here. What matters is the state left behind, checked below.
    EXPECT_ANY_THROW(run(sale));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM orders")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM outbox_ops")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM zatca_documents")), 0);
    EXPECT_EQ(nextIcv(), icvBefore);
    EXPECT_EQ(referencePrefs->lastMinted().read(), QStringLiteral("earlier"));
}

// The session is deliberately not seeded. The signing unit is, so the missing session is the only
// obstacle.
TEST_F(FinalizeSaleTest, WithoutATillSessionNothingIsWritten)
{
    seedSigningUnit();
    try {
        // The tender is already approved, so the exception has to say that money was taken and how
        // many tenders it concerns.
        run(saleOf({cartLine(1, QStringLiteral("Coffee"), 1, 10, 15)},
                   {tender(QStringLiteral("k"), QStringLiteral("Card"), 11.5, TenderStatus::approved)}));
        // Reached only when no exception was thrown. Without it the test would pass on a sale that
        // went through.
        ADD_FAILURE() << "finalised without a till session";
    } catch (const FinalizeSaleException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("No active POS session, but 1 tender(s) are already approved. Money taken, no order recorded."));
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM orders")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM zatca_documents")), 0);
    // No reference was minted either, so the failed attempt leaves no hole in the sequence.
    EXPECT_EQ(referencePrefs->lastMinted().read(), std::nullopt);
}

// Finalising a draft again must return the sale already recorded, not make a second one. VAT on
// 104.35 is 15.6525, rounded to 15.65, which gives the total of 120.00.
TEST_F(FinalizeSaleTest, ARetriedDraftKeepsItsReferenceTimeAndSingleOperation)
{
    seedSigningUnit();
    seedSession();
    // 104.35 at 15 %: 120.00.
    FinalizeSaleParams sale = saleOf({cartLine(1, QStringLiteral("Coffee"), 1, 104.35, 15)},
                                     {tender(QStringLiteral("card-1"), QStringLiteral("Card"), 50, TenderStatus::approved),
                                      tender(QStringLiteral("cash-1"), QStringLiteral("Cash"), 100, TenderStatus::approved)});
    sale.draftOrderId = draftOf(sale);
    // Marks the draft's stored card tender as approved, found by intent_uuid, which holds the
    // tender's id. The cash row is left as the draft wrote it.
    waitFor(db().execute(db::Statement(QStringLiteral("UPDATE order_tenders SET status = 'approved' WHERE intent_uuid = 'card-1'"))));
    const FinalizedSale first = run(sale);
    // Read before the second run, so that a newly minted reference would show as a difference.
    const QString minted = *referencePrefs->lastMinted().read();
    // Moves the clock so that a completion time taken afresh would differ from the first one. The
    // QR code contains the time and would change with it.
    clock.advance(std::chrono::minutes(5));
    const FinalizedSale again = run(sale);
    EXPECT_EQ(again.referenceNumber, first.referenceNumber);
    EXPECT_EQ(again.receipt.completedAt, first.receipt.completedAt);
    EXPECT_EQ(again.receipt.qrPayload, first.receipt.qrPayload);
    EXPECT_EQ(referencePrefs->lastMinted().read(), minted);
    // One operation, one document and one order after two runs: the retry neither uploads nor
    // signs the sale again.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM outbox_ops")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM zatca_documents")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM orders")), 1);
    // Card 50, then cash capped at what was left.
    EXPECT_EQ(scalar(QStringLiteral("SELECT group_concat(method || ':' || printf('%.2f', amount), ',') FROM "
                                    "(SELECT * FROM order_tenders ORDER BY id)")),
              QStringLiteral("Card:50.00,Cash:70.00"));
    keepAndVerifySequence(QStringLiteral("sale-retried-draft"), storedDocuments(),
                          {{ZatcaCertificate::fingerprintOf(deviceKey.certificate), deviceKey.certificate}});
}

// Unlike the retry above, the second run here starts before the first has finished, so it cannot
// count on finding a completed order at its start.
TEST_F(FinalizeSaleTest, TwoOverlappingFinalisationsOfOneDraftRecordOneSaleAndLeaveNoGapInTheChain)
{
    // GIVEN a draft that two panes finalise at once (the second started
    // before the first committed), then the next sale.
    seedSigningUnit();
    seedSession();
    FinalizeSaleParams sale = saleOf({cartLine(1, QStringLiteral("Coffee"), 1, 10, 15)},
                                     {tender(QStringLiteral("c"), QStringLiteral("Cash"), 11.5, TenderStatus::approved)});
    // Both finalisations get this same draft id, which is what makes them one sale. Without a
    // draft they would be two.
    sale.draftOrderId = draftOf(sale);
    const qint64 icvBefore = nextIcv();
    // StartedTask starts the work without waiting for it. Both have to be started before either is
    // waited for, or they would simply run one after the other.
    StartedTask<FinalizedSale> a((*finalize)(sale));
    StartedTask<FinalizedSale> b((*finalize)(sale));
    // Asserted because take() below needs finished tasks. Waiting for both together lets them
    // interleave in any order.
    ASSERT_TRUE(waitUntil([&] { return a.done() && b.done(); }));
    const FinalizedSale first = a.take();
    const FinalizedSale second = b.take();
    // The next sale shows whether the overlap left a trace, in the counter or in the reference
    // guard.
    const FinalizedSale next = run(saleOf({cartLine(2, QStringLiteral("Tea"), 1, 3.335, 15)},
                                          {tender(QStringLiteral("t"), QStringLiteral("Cash"), 5, TenderStatus::approved)}));

    // THEN one reference, one order operation and one signed document for
    // the draft, and the next sale takes the very next ICV.
    EXPECT_EQ(second.referenceNumber, first.referenceNumber);
    EXPECT_EQ(second.receipt.qrPayload, first.receipt.qrPayload);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM orders WHERE status = 'completed'")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM outbox_ops WHERE type = 'order'")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM zatca_documents")), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT uuid FROM orders WHERE id = %1").arg(*sale.draftOrderId)),
              first.referenceNumber);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM zatca_documents WHERE order_uuid = '%1'").arg(first.referenceNumber)), 1);
    // One step for the draft and one for the next sale. Signing the draft twice would make it
    // three, and a value taken and then dropped would leave a gap.
    EXPECT_EQ(nextIcv(), icvBefore + 2);
    // The guard ends on the later sale's reference. A late write from one of the overlapping runs
    // must not set it back.
    EXPECT_EQ(*referencePrefs->lastMinted().read(), next.referenceNumber);
    keepAndVerifySequence(QStringLiteral("sale-overlapping-draft"), storedDocuments(),
                          {{ZatcaCertificate::fingerprintOf(deviceKey.certificate), deviceKey.certificate}});
}

// The sale does not wait for the preferences file: the reference guard is
// written behind it. A crash before that write loses nothing the next start
// needs, as the committed order holds the reference the guard would.
TEST_F(FinalizeSaleTest, TheReferenceGuardIsWrittenBehindTheSaleAndACrashBeforeItStillMintsAboveTheSale)
{
    // No signing unit is seeded: the reference does not depend on a signature.
    seedSession();
    const QString path = preferencesStore->path();
    // Saves an unrelated preference first, so the file exists with known content before the sale.
    ASSERT_TRUE(waitFor(preferences->boolEntry(QStringLiteral("printer.enabled")).set(true)));
    const auto fileBytes = [&path] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // Taken after the setting above was saved and before the sale, so any difference later comes
    // from the sale.
    const QByteArray before = fileBytes();
    const FinalizedSale first = run(saleOf({cartLine(1, QStringLiteral("Coffee"), 1, 10, 15)},
                                           {tender(QStringLiteral("c"), QStringLiteral("Cash"), 11.5, TenderStatus::approved)}));
    // Memory already has the new reference while the file is unchanged. The two checks together
    // show that the sale returned before the write.
    EXPECT_EQ(referencePrefs->lastMinted().read(), first.referenceNumber);
    EXPECT_EQ(fileBytes(), before) << "the sale waited for the preferences file";

    // The file as a crash at this instant leaves it, opened by the next start.
    const QString crashed = path + QStringLiteral(".at-crash");
    ASSERT_TRUE(QFile::copy(path, crashed));
    // Opens the copy as a store of its own, so the pending write to the original file cannot reach
    // it.
    auto survivor = waitFor(PreferencesStore::open(crashed));
    // Confirms that the copy really lacks the reference. Otherwise the next sale could get its
    // number from the guard and the test would prove nothing about the orders.
    ASSERT_EQ(PreferencesDao(survivor).stringEntry(QString::fromLatin1(PosReferencePrefs::kLastMintedKey)).read(), std::nullopt);
    // Stands in for a restart: the guard and the use case are built anew on the surviving file,
    // while the database keeps the committed order. The null argument is the place of the PDF
    // service, which this test does not need.
    referencePrefs = std::make_shared<PosReferencePrefs>(std::make_shared<PreferencesDao>(survivor));
    finalize = std::make_shared<FinalizeSaleUseCase>(db(), createOrder, nullptr, [] { return ::zarvo::clock().now(); },
                                                     zatcaSale, referencePrefs, references, session);
    const FinalizedSale next = run(saleOf({cartLine(2, QStringLiteral("Tea"), 1, 3.335, 15)},
                                          {tender(QStringLiteral("t"), QStringLiteral("Cash"), 5, TenderStatus::approved)}));
    // The sequence goes on from the stored order. Starting again at 000001 would repeat a
    // reference already given to a sale.
    EXPECT_EQ(next.referenceNumber.right(6), QStringLiteral("000002")) << next.referenceNumber.toStdString();
    EXPECT_EQ(next.referenceNumber.chopped(6), first.referenceNumber.chopped(6));

    // And without a crash the file gets it shortly after.
    EXPECT_TRUE(waitUntil([&] {
        // Opens the file anew at each attempt, because the running store would answer from memory
        // and hide a write that has not happened yet.
        return PreferencesDao(waitFor(PreferencesStore::open(path)))
                   .stringEntry(QString::fromLatin1(PosReferencePrefs::kLastMintedKey))
                   .read()
               == first.referenceNumber;
    }));
}

TEST_F(FinalizeSaleTest, TheReceiptShowsTheCashHandedOverAndTheChangeWhileTheRowsKeepWhatWasKept)
{
    seedSession();
    // 104.35 at 15 %: 120.00, paid 50.00 by card and 100.00 in cash.
    const FinalizedSale done =
        run(saleOf({cartLine(1, QStringLiteral("Coffee"), 1, 104.35, 15)},
                   {tender(QStringLiteral("card-1"), QStringLiteral("Card"), 50, TenderStatus::approved),
                    tender(QStringLiteral("cash-1"), QStringLiteral("Cash"), 100, TenderStatus::approved)}));
    // Tenders keep the order in which they were passed in, so index 1 is the cash. The size is
    // asserted before it is used.
    ASSERT_EQ(done.receipt.tenders.size(), 2U);
    EXPECT_EQ(done.receipt.tenders[1].method, QStringLiteral("Cash"));
    EXPECT_EQ(done.receipt.tenders[1].amount, Halalas(10000));
    EXPECT_EQ(done.receipt.change, Halalas(3000));
    EXPECT_EQ(scalar(QStringLiteral("SELECT printf('%.2f', amount) FROM order_tenders WHERE method = 'Cash'")),
              QStringLiteral("70.00"));
}

// A receipt reprinted from the stored order shows the change the customer
// got: the stored cash tender keeps what was handed over beside what was
// kept. A tender stored without it (or with a value that does not read as
// more than was kept) prints as kept, with no change.
TEST_F(FinalizeSaleTest, AReprintedReceiptShowsTheChangeAndAnOlderTenderPrintsWithout)
{
    // No PDF or signature is involved. The sale only provides stored tenders to reprint from.
    seedSession();
    // 104.35 at 15 %: 120.00, paid 50.00 by card and 100.00 in cash.
    const FinalizedSale done =
        run(saleOf({cartLine(1, QStringLiteral("Coffee"), 1, 104.35, 15)},
                   {tender(QStringLiteral("card-1"), QStringLiteral("Card"), 50, TenderStatus::approved),
                    tender(QStringLiteral("cash-1"), QStringLiteral("Cash"), 100, TenderStatus::approved)}));
    const qint64 orderId = count(QStringLiteral("SELECT id FROM orders WHERE uuid = '%1'").arg(done.referenceNumber));
    // The order is filled in by hand from the first receipt, so the stored tender rows are the
    // only thing under test.
    PosOrderEntity order;
    order.id = orderId;
    order.referenceNumber = done.referenceNumber;
    order.createdAt = done.receipt.completedAt;
    order.totalPrice = done.receipt.total;
    order.totalDue = done.receipt.total;
    order.subtotal = done.receipt.subtotal;
    order.taxAmount = done.receipt.vatAmount;
    // Reads the tenders from the database at each call, so it sees the meta changed in the loop
    // below. Sorting by id keeps the card first and the cash at index 1.
    const auto reprint = [&] {
        std::vector<TenderEntity> tenders;
        for (const OrderTender& row : waitFor(db().selectRows<OrderTender>(db::Statement(
                 QStringLiteral("SELECT * FROM order_tenders WHERE order_id = ? ORDER BY id"), {orderId})))) {
            tenders.push_back(pos_rows::tenderToEntity(row));
        }
        return ReceiptDataBuilder::fromOrder({}, order, std::nullopt, std::nullopt, tenders, QStringLiteral("Not Provided"),
                                             std::nullopt, session);
    };
    // Before any change to the row: the amount handed over comes back as 100.00 and the change as
    // 30.00, although the row's own amount is 70.00.
    const ReceiptData again = reprint();
    ASSERT_EQ(again.tenders.size(), 2U);
    EXPECT_EQ(again.tenders[1].amount, done.receipt.tenders[1].amount);
    EXPECT_EQ(again.change, Halalas(3000));
    EXPECT_EQ(again.change, done.receipt.change);

    // meta is written into the cash row as it stands, and a null one means no meta. change is what
    // the reprint should then show.
    struct Stored {
        const char* name;
        QString meta;
        Halalas change;
    };
    // Only text that reads as more than the 70.00 kept counts. 70.00 itself gives no change, 1e300
    // is out of range and the bare number 100 is not text. In the last row 200.00 less 70.00 is
    // 130.00, and the extra null field does no harm.
    const Stored stored[] = {
        {"stored before the handed-over cash was kept", QStringLiteral(R"({"status":"approved"})"), Halalas()},
        {"no meta at all", QString(), Halalas()},
        {"not more than was kept", QStringLiteral(R"({"cash_handed_over":"70.00"})"), Halalas()},
        {"out of range", QStringLiteral(R"({"cash_handed_over":"1e300"})"), Halalas()},
        {"a number, not the text it is kept as", QStringLiteral(R"({"cash_handed_over":100})"), Halalas()},
        {"kept as the back-end echoed it", QStringLiteral(R"({"approval_code":null,"cash_handed_over":"200.00"})"),
         Halalas(13000)},
    };
    for (const Stored& row : stored) {
        SCOPED_TRACE(row.name);
        // A null QString is bound as SQL NULL, so "no meta at all" is a missing value and not
        // empty text.
        waitFor(db().execute(db::Statement(QStringLiteral("UPDATE order_tenders SET meta = ? WHERE order_id = ? AND method = 'Cash'"),
                                           {row.meta.isNull() ? db::SqlValue() : db::SqlValue(row.meta), orderId})));
        const ReceiptData printed = reprint();
        EXPECT_EQ(printed.change, row.change);
        // The printed cash is always what was kept plus the change, so a value that is ignored
        // prints as 70.00 and the last row as 200.00.
        EXPECT_EQ(printed.tenders[1].amount, Halalas(7000) + row.change);
    }
}

// A cash sale with change collected from its draft, as the till collects
// it, then printed again from what the order details read back: the
// reprint shows the cash tendered and the change as the first print did,
// on paper and laid out in either language.
TEST_F(FinalizeSaleTest, ACashSaleWithChangeReprintsTheCashTenderedAndTheChangeAsTheFirstPrintDid)
{
    // The printed rows are read back with pdftotext, so the test is skipped where that tool is not
    // installed.
    ZARVO_SKIP_WITHOUT_TOOLS(QStringLiteral("pdftotext"));
    seedSession();
    // Replaces the use case with one that has a PDF service, so the sale also returns the bytes of
    // the first print.
    finalize = std::make_shared<FinalizeSaleUseCase>(db(), createOrder, std::make_shared<ReceiptPdfServiceImpl>(),
                                                     [] { return ::zarvo::clock().now(); }, zatcaSale, referencePrefs,
                                                     references, session);
    // 2 × 10.00 at 15 %: 23.00, paid with 50.00 in cash.
    FinalizeSaleParams sale = saleOf({cartLine(1, QStringLiteral(R"({"en":"Arabic coffee","ar":"قهوة عربية"})"), 2, 10, 15)},
                                     {tender(QStringLiteral("cash-1"), QStringLiteral("Cash"), 50, TenderStatus::approved)});
    // The sale goes through a draft, so the tender rows are written at collection and then
    // completed, not inserted by the sale alone.
    sale.draftOrderId = draftOf(sale);
    const FinalizedSale done = run(sale);
    // 50.00 less 23.00 is 27.00. Asserted first, since without change on the first print there
    // would be nothing for the reprint to match.
    ASSERT_EQ(done.receipt.change, Halalas(2700));
    ASSERT_FALSE(done.pdfBytes.isEmpty());

    PosOrderLocalDataSource stored(db());
    const qint64 orderId = count(QStringLiteral("SELECT id FROM orders WHERE uuid = '%1'").arg(done.referenceNumber));
    // Takes the current value of each watched query. Here the order, items and tenders all come
    // from the database, whereas the test above filled in the order by hand.
    const std::optional<PosOrderEntity> order = waitFor(stored.watchOrderById(orderId).current());
    ASSERT_TRUE(order);
    const std::vector<PosOrderDetailsEntity> items = waitFor(stored.watchOrderItems(orderId).current());
    const std::vector<TenderEntity> tenders = waitFor(stored.watchOrderTenders(orderId).current());
    // Returns the caption and value pairs that stand together on one row of the PDF. A missing
    // pair is left out of the list, so a failed comparison shows which one is gone.
    const auto paymentRows = [](const QString& path) {
        const std::vector<pdf::Row> rows = pdf::rows(pdf::words(path));
        QStringList found;
        for (const auto& [caption, value] : {std::pair{"Cash", "50.00"}, std::pair{"Change", "27.00"}, std::pair{"TOTAL", "23.00"}}) {
            if (pdf::rowWith(rows, QString::fromLatin1(caption), QString::fromLatin1(value))) {
                found << QString::fromLatin1(caption) + u' ' + QString::fromLatin1(value);
            }
        }
        return found;
    };
    const QStringList printed = paymentRows(pdf::keep(QStringLiteral("sale-first-print"), done.pdfBytes));
    // Requires all three rows on the first print. Otherwise two prints that both lack them would
    // compare as equal.
    ASSERT_EQ(printed, (QStringList{QStringLiteral("Cash 50.00"), QStringLiteral("Change 27.00"), QStringLiteral("TOTAL 23.00")}));

    // The order details pass the payment's word for "none" in the till's language.
    for (const auto& [language, missingMethod] : {std::pair{"en", "Not Provided"}, std::pair{"ar", "لايوجد"}}) {
        SCOPED_TRACE(language);
        // QByteArrayView compares the characters. Comparing the const char* with the literal would
        // compare addresses.
        const bool arabic = QByteArrayView(language) == "ar";
        const ReceiptData again =
            ReceiptDataBuilder::fromOrder(items, *order, std::nullopt, std::nullopt, tenders, QString::fromUtf8(missingMethod),
                                          done.receipt.zatcaInvoiceNumber, session);
        // Compares the data first and the paper after it, which tells a wrong rebuild of the
        // receipt from a wrong print.
        EXPECT_EQ(again.tenders, done.receipt.tenders);
        EXPECT_EQ(again.change, done.receipt.change);
        EXPECT_EQ(paymentRows(pdf::keep(QStringLiteral("sale-reprint-") + QString::fromLatin1(language),
                                        ReceiptPdfServiceImpl::write(again))),
                  printed);
        // Laid out in this language, the payment and change read as printed first.
        QPdfWriter device(QStringLiteral("/dev/null"));
        // The layout needs a paint device to measure text against. Its output goes to /dev/null,
        // and 72 dots per inch makes one device unit one point.
        device.setResolution(72);
        const auto payment = [&](const ReceiptData& receipt) {
            // Cuts out the texts from the payment heading up to the closing thanks, so differences
            // elsewhere on the receipt do not count. If either text is missing or they are out of
            // order, the result is empty.
            const QStringList texts = ReceiptLayout(receipt, arabic, &device).texts();
            const qsizetype from = texts.indexOf(QStringLiteral("Payment · طريقة الدفع"));
            const qsizetype to = texts.indexOf(QStringLiteral("شكراً لزيارتكم"));
            return from >= 0 && to > from ? texts.mid(from, to - from) : QStringList();
        };
        // Guards the next comparison, which would also hold if both sections were missing.
        EXPECT_FALSE(payment(done.receipt).isEmpty());
        EXPECT_EQ(payment(again), payment(done.receipt));
    }
}

// The caller may still hold a draft's local id after the row has been given another one.
// Finalising with the old id must find the same order.
TEST_F(FinalizeSaleTest, ARenumberedDraftIsFoundThroughTheIdMap)
{
    seedSession();
    FinalizeSaleParams sale = saleOf({cartLine(1, QStringLiteral("Coffee"), 1, 10, 15)},
                                     {tender(QStringLiteral("c"), QStringLiteral("Cash"), 11.5, TenderStatus::approved)});
    const qint64 draft = draftOf(sale);
    sale.draftOrderId = draft;
    const FinalizedSale first = run(sale);
    // The sync engine moved the row to the back-end's id.
    waitFor(db().execute(db::Statement(QStringLiteral("UPDATE orders SET id = 5001 WHERE id = ?"), {draft})));
    // The tenders and items have to follow the order to its new id, or the order found again would
    // have neither.
    waitFor(db().execute(db::Statement(QStringLiteral("UPDATE order_tenders SET order_id = 5001 WHERE order_id = ?"), {draft})));
    waitFor(db().execute(db::Statement(QStringLiteral("UPDATE order_items SET order_id = 5001 WHERE order_id = ?"), {draft})));
    // Records that the old local id now stands for 5001. Both ids are text in this table, so the
    // draft id is bound as a string.
    waitFor(db().execute(db::Statement(QStringLiteral("UPDATE id_map SET backend_id = '5001' WHERE local_id = ?"),
                                       {QString::number(draft)})));
    // sale still carries the old draft id, which no longer matches a row in orders, so only the
    // map leads to the order.
    const FinalizedSale again = run(sale);
    EXPECT_EQ(again.referenceNumber, first.referenceNumber);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM orders")), 1);
}

// Blank means spaces too, not only empty text. The session's VAT number is blank, so the tenant's
// is used, and the blank Arabic company name gives way to the next name.
TEST_F(FinalizeSaleTest, SellerDetailsFallBackToTheFirstThatIsNotBlank)
{
    seedSession(QStringLiteral("   "));
    session.value.tenants[0].companyNameAr = QStringLiteral("  ");
    // A sale without lines or tenders still completes, with zero totals and a QR code that names
    // the seller.
    const FinalizedSale done = run(saleOf({}, {}));
    const std::map<int, QByteArray> qr = ZatcaQr::decode(done.receipt.qrPayload);
    EXPECT_EQ(QString::fromUtf8(qr.at(1)), QStringLiteral("Demo Store"));
    EXPECT_EQ(QString::fromUtf8(qr.at(2)), QString::fromLatin1(kSellerVat));
    // No tenders: paid "cash", no tender rows.
    EXPECT_EQ(scalar(QStringLiteral("SELECT payment_method FROM orders")), QStringLiteral("cash"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM order_tenders")), 0);
}

// The cart passed at finalisation decides what is stored, not the lines the draft was written
// with.
TEST_F(FinalizeSaleTest, APromotedDraftHoldsTheLinesThatWereSold)
{
    seedSession();
    // The draft has one coffee for 11.50. The 30.00 in cash also covers the two sold in the end,
    // so the same tenders fit both.
    FinalizeSaleParams drafted = saleOf({cartLine(1, QStringLiteral("Coffee"), 1, 10, 15)},
                                        {tender(QStringLiteral("c"), QStringLiteral("Cash"), 30, TenderStatus::approved)});
    // The cart changed after the draft's last write.
    FinalizeSaleParams sold = saleOf({cartLine(1, QStringLiteral("Coffee"), 2, 10, 15)}, drafted.tenders);
    // The draft is written from the old cart and then finalised with the new one, which is how the
    // two come to differ.
    sold.draftOrderId = draftOf(drafted);
    run(sold);
    // Two coffees make 20.00 net and 23.00 with VAT. The draft's own figures would be 1, 10.00 and
    // 11.50.
    EXPECT_EQ(count(QStringLiteral("SELECT quantity FROM order_items")), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT taxable_amount FROM order_items")), QStringLiteral("20.00"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT total_price FROM orders")), QStringLiteral("23.00"));
}

// A field's length in the QR code is a single byte, so a value can have at most 255 bytes. The
// longer name is shortened so that the sale still completes.
TEST_F(FinalizeSaleTest, ASellerNameTooLongForTheQrStillGivesAReceipt)
{
    seedSession();
    session.value.tenants[0].companyNameAr = QString(200, QChar(0x0645)); // 400 bytes in UTF-8
    const FinalizedSale done = run(saleOf({cartLine(1, QStringLiteral("Coffee"), 1, 10, 15)},
                                          {tender(QStringLiteral("c"), QStringLiteral("Cash"), 11.5, TenderStatus::approved)}));
    // Each of these letters takes two bytes, so 127 of them make 254. Filling the 255th byte would
    // cut a letter in half and leave invalid UTF-8.
    const QByteArray name = ZatcaQr::decode(done.receipt.qrPayload).at(1);
    EXPECT_EQ(name.size(), 254); // whole characters only
    EXPECT_TRUE(QString::fromUtf8(name).startsWith(QChar(0x0645)));
}

// Neither sale has a draft, so these are two separate sales that happen to be equal, unlike the
// two overlapping runs of one draft above.
TEST_F(FinalizeSaleTest, TwoFinalisationsAtOnceTakeTwoSequences)
{
    seedSession();
    // Builds fresh parameters for each call, so the two runs share nothing but the fixture.
    const auto sale = [&] {
        return saleOf({cartLine(1, QStringLiteral("Coffee"), 1, 10, 15)},
                      {tender(QStringLiteral("c"), QStringLiteral("Cash"), 11.5, TenderStatus::approved)});
    };
    StartedTask<FinalizedSale> a((*finalize)(sale()));
    StartedTask<FinalizedSale> b((*finalize)(sale()));
    ASSERT_TRUE(waitUntil([&] { return a.done() && b.done(); }));
    // Had both read the same last sequence before either stored its order, they would have minted
    // the same reference. The distinct count confirms that both orders were kept.
    EXPECT_NE(a.take().referenceNumber, b.take().referenceNumber);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT uuid) FROM orders")), 2);
}

} // namespace
} // namespace zarvo
