// The receipt: its simplified QR payload read back by an independent
// reader, the receipt data of the four roads against the cases that decide
// what is printed, and the PDF read back by poppler and zbar.

#include "core/app_session/domain/app_session_reader.h"
#include "core/components/database/daos/returns_dao.h"
#include "core/helpers/json.h"
#include "core/helpers/money/money.h"
#include "core/zatca/zatca_qr.h"
#include "features/till/domain/receipt_data.h"
#include "features/till/domain/zatca_tlv_encoder.h"
#include "features/till/view/receipt_layout.h"
#include "features/till/view/receipt_pdf_service.h"
#include "support/log_capture.h"
#include "support/printing/arabic_shaping.h"
#include "support/printing/pdf_tools.h"
#include "support/test_dirs.h"

#include <QDir>
#include <QFile>
#include <QPdfWriter>
#include <QProcess>
#include <QTimeZone>

#include <algorithm>
#include <limits>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace zarvo::test;

// The session as the builder reads it, of the test's choosing.
class Session final : public AppSessionReader {
public:
    // Tests change the session through this pointer after it is built. Copies of a Session share
    // one snapshot, so a change made through one copy shows in the others.
    std::shared_ptr<AppSessionSnapshot> value;
    // Hands out the same object every time rather than a copy, so a field edited in a test is what
    // the next build reads.
    [[nodiscard]] AppSessionSnapshotPtr sessionSnapshot() const override { return value; }
    // The interface demands this one too; a blank device is enough because the snapshot is what
    // the tests fill in.
    QCoro::Task<StoredDevice> storedDevice() override { co_return StoredDevice{}; }
};

// Makes a new snapshot on each call, so a test may blank fields in its own session without
// touching another test's. It has one active tenant and one bound branch; tests that need a gap
// reset the index or the location afterwards.
Session demoSession()
{
    Session session;
    session.value = std::make_shared<AppSessionSnapshot>();
    TenantEntity tenant;
    tenant.id = QStringLiteral("demo");
    tenant.companyNameAr = QStringLiteral("متجر زارفو");
    tenant.companyNameEn = QStringLiteral("Zarvo Store");
    // The spaces around the number are deliberate: the receipts are expected to show it trimmed,
    // as 300000000000003.
    tenant.vatNumber = QStringLiteral(" 300000000000003 ");
    tenant.commercialRegistration = QStringLiteral("1010101010");
    session.value->tenants = {tenant};
    // The tenant is picked by index, so clearing the index leaves a session without an active
    // tenant even though the row is still in the list.
    session.value->activeTenantIndex = 0;
    LocationEntity branch;
    branch.id = 11;
    branch.nameEn = QStringLiteral("Main branch");
    branch.storeCode = QStringLiteral("RYD01");
    branch.telephone = QStringLiteral("+966110000000");
    // Latin on purpose to begin with; the tests of Arabic addresses overwrite branchAddress on the
    // finished receipt instead of changing the session.
    branch.addressText = QStringLiteral("King Fahd Road, Riyadh");
    session.value->boundLocation = branch;
    session.value->user.name = QStringLiteral("Sara Cashier");
    return session;
}

// Without a zone argument QDateTime takes the date and time as local wall-clock time. The expected
// texts carry no offset, so they do not depend on the zone of the machine.
QDateTime localTime(int y, int mo, int d, int h, int mi, int s) { return QDateTime(QDate(y, mo, d), QTime(h, mi, s)); }

// The amount is in halalas, so 2000 is 20.00. A missing payload and an empty one are different
// inputs, and both have a case in the card field test.
TenderEntity receiptTender(const QString& id, const QString& method, qint64 halalas, TenderStatus status,
                    std::optional<QString> payload = std::nullopt)
{
    TenderEntity t;
    t.id = id;
    t.method = method;
    t.amount = Halalas(halalas);
    t.status = status;
    t.receiptData = std::move(payload);
    return t;
}

// The price is per unit in riyals before VAT, and both vat and discount are percentages. A price
// of 35 with vat 15 therefore prints as 40.25.
PosCartLineEntity receiptCartLine(qint64 id, const QString& name, double price, double vat, qint64 quantity = 1,
                           double discount = 0)
{
    PosCartLineEntity line;
    line.itemId = id;
    line.name = name;
    line.unitPrice = price;
    line.vatRate = vat;
    line.quantity = quantity;
    line.discountPercent = discount;
    return line;
}

// A sale receipt over `lines` with the given tenders, totals from the lines.
ReceiptData saleReceipt(const std::vector<PosCartLineEntity>& lines, const std::vector<TenderEntity>& tenders,
                        const AppSessionReader& session, std::optional<QString> invoiceNumber = std::nullopt,
                        std::optional<QString> qr = std::nullopt)
{
    // These start at zero, so a receipt over no lines has zero totals; the caption test builds one
    // like that.
    Halalas subtotal, discount, vat, total;
    for (const PosCartLineEntity& line : lines) {
        subtotal += line.lineSubtotal();
        discount += line.lineDiscount();
        vat += line.lineTax();
        // lineTotal is already less the discount but still without VAT, so the tax is added here.
        // For 2 × 35 with 10 % off and 15 % VAT: subtotal 70.00, discount 7.00, VAT 9.45, total
        // 63.00 + 9.45 = 72.45.
        total += line.lineTotal() + line.lineTax();
    }
    // Without `qr` the builder makes the simplified payload itself. The session's own VAT number,
    // the seventh argument, is left out here, so these receipts take the number from the tenant.
    return ReceiptDataBuilder::build(lines, discount, localTime(2026, 3, 10, 14, 5, 9), QStringLiteral("20260310-RYD01-000042"),
                                     qr, std::nullopt, std::nullopt, subtotal, vat, tenders, total, invoiceNumber, session);
}

// ---- the simplified QR payload ----

// Every payload through the Python reader: tag, length and text of each record.
Json readBack(const QStringList& payloads)
{
    // One process serves the whole list. Base64 text holds no line break, so a newline is enough
    // to keep the payloads apart, and the answers are matched to them by index.
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {sourceDir() + QStringLiteral("/tests/features/till/tlv_reference.py")});
    python.write(payloads.join(u'\n').toUtf8());
    // Ends the script's input; a reader that waits for the end of its input would otherwise hang
    // until the timeout below.
    python.closeWriteChannel();
    // The limit is in milliseconds, so one minute. EXPECT is used rather than ASSERT because the
    // ASSERT macros return nothing and cannot stand in a function that returns a value.
    EXPECT_TRUE(python.waitForFinished(60000));
    // The script's error output is streamed only when the check fails, so a broken interpreter or
    // script explains itself in the test log.
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    return Json::parse(python.readAllStandardOutput().toStdString());
}

// Pins the whole text, so a change in record order, number format or padding shows up even if a
// reader would still accept the result.
TEST(SimplifiedQr, TheWorkedExampleIsByteForByteTheSameText)
{
    const QString payload = ZatcaTlvEncoder::encode(QStringLiteral("Shop"), localTime(2024, 5, 1, 13, 45, 9),
                                                    Halalas(11500), Halalas(1500), QStringLiteral("123"));
    EXPECT_EQ(payload, QStringLiteral("AQRTaG9wAgMxMjMDEzIwMjQtMDUtMDFUMTM6NDU6MDkEBjExNS4wMAUFMTUuMDA="));
    const Json read = readBack({payload});
    // Five records, each with one byte of tag and one of length, over values of 4, 3, 19, 6 and 5
    // bytes: 10 + 37 = 47.
    EXPECT_EQ(read[0]["bytes"], 47);
    EXPECT_EQ(read[0]["rest"], 0);
}

TEST(SimplifiedQr, TheEdgeCasesReadBackAsTheirRecords)
{
    // Amounts are in halalas. The expected records follow the order of the tags, where the VAT
    // number (2) comes before the time (3), unlike the order of encode's arguments.
    struct Case {
        const char* name;
        QString seller;
        QDateTime time;
        qint64 total;
        qint64 vat;
        QString vatNumber;
        // [length, text] of tags 1 to 5.
        std::vector<std::pair<int, std::string>> records;
    };
    // A record's length is a single byte, 255 at most. At two bytes a letter, 255 would fall in
    // the middle of the 128th letter, so the expected record stops at 127 letters, 254 bytes.
    const QString longArabic = QString(200, QChar(0x0645)); // 400 bytes of UTF-8
    // Total and VAT are written independently of each other: one case has a VAT of 1000.00 beside
    // a total of 999.50, to get a value on each side of the thousand.
    const std::vector<Case> cases = {
        {"empty seller and VAT number", QString(), localTime(2024, 5, 1, 13, 45, 9), 11500, 1500, QString(),
         {{0, ""}, {0, ""}, {19, "2024-05-01T13:45:09"}, {6, "115.00"}, {5, "15.00"}}},
        {"leading zeros and the 24-hour clock", QStringLiteral("Shop"), localTime(2025, 1, 7, 9, 5, 3), 0, 0,
         QStringLiteral("1"), {{4, "Shop"}, {1, "1"}, {19, "2025-01-07T09:05:03"}, {4, "0.00"}, {4, "0.00"}}},
        {"afternoon and decimals", QStringLiteral("Shop"), localTime(2025, 12, 31, 23, 59, 59), 99950, 100000,
         QStringLiteral("1"), {{4, "Shop"}, {1, "1"}, {19, "2025-12-31T23:59:59"}, {6, "999.50"}, {7, "1000.00"}}},
        {"no grouping in thousands", QStringLiteral("Shop"), localTime(2024, 5, 1, 13, 0, 0), 123456789, 16103059,
         QStringLiteral("1"), {{4, "Shop"}, {1, "1"}, {19, "2024-05-01T13:00:00"}, {10, "1234567.89"}, {9, "161030.59"}}},
        {"an Arabic name is two bytes a letter", QStringLiteral("متجر"), localTime(2024, 5, 1, 13, 45, 9), 11500, 1500,
         QStringLiteral("123"), {{8, "متجر"}, {3, "123"}, {19, "2024-05-01T13:45:09"}, {6, "115.00"}, {5, "15.00"}}},
        {"a name longer than a record is cut on a letter", longArabic, localTime(2024, 5, 1, 13, 45, 9), 100, 13,
         QStringLiteral("123"),
         {{254, QString(127, QChar(0x0645)).toStdString()}, {3, "123"}, {19, "2024-05-01T13:45:09"}, {4, "1.00"}, {4, "0.13"}}},
    };
    // Collected first and read back together, so Python is started once for all the cases.
    QStringList payloads;
    for (const Case& c : cases) {
        payloads << ZatcaTlvEncoder::encode(c.seller, c.time, Halalas(c.total), Halalas(c.vat), c.vatNumber);
    }
    const Json read = readBack(payloads);
    // Has to stop the test on a mismatch, because the loop below uses the same index for the cases
    // and for the answers.
    ASSERT_EQ(read.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(read[i]["rest"], 0);
        // An empty value still takes up a record, with length 0. Five are expected even when
        // seller and VAT number are both empty.
        ASSERT_EQ(read[i]["records"].size(), 5u);
        for (std::size_t r = 0; r < 5; ++r) {
            // Tags count from 1 while the index counts from 0, hence r + 1; this also fixes the
            // order of the records.
            EXPECT_EQ(read[i]["records"][r][0], int(r + 1));
            // The length is in bytes of UTF-8, not in letters: the four-letter Arabic name has
            // length 8.
            EXPECT_EQ(read[i]["records"][r][1], cases[i].records[r].first);
            EXPECT_EQ(read[i]["records"][r][2], cases[i].records[r].second);
        }
    }
    // The same inputs always give the same text.
    EXPECT_EQ(ZatcaTlvEncoder::encode(cases[4].seller, cases[4].time, Halalas(11500), Halalas(1500), cases[4].vatNumber),
              payloads[4]);
}

// ---- receipt data ----

TEST(ReceiptData, OnlyPaidTendersArePrintedAndCountTowardTheChange)
{
    const Session session = demoSession();
    // One line of 100.00 without VAT makes the total exactly 10000 halalas, so the expected change
    // is simply what was paid less 10000.
    const std::vector<PosCartLineEntity> lines = {receiptCartLine(1, QStringLiteral("Tea"), 100, 0)};
    struct Case {
        const char* name;
        std::vector<TenderEntity> tenders;
        std::vector<QString> printed;
        qint64 change;
    };
    // Cash counts whether pending or idle, while a card counts when approved and not when declined
    // or at risk. In the first case a counted declined card would make 200.00 paid and 100.00
    // change instead of 0. When nothing counts, the change is 0 and not a negative amount.
    const std::vector<Case> cases = {
        {"a declined card is left out, a pending cash counts",
         {receiptTender(QStringLiteral("k"), QStringLiteral("Card"), 10000, TenderStatus::declined),
          receiptTender(QStringLiteral("c"), QStringLiteral("Cash"), 10000, TenderStatus::pending)},
         {QStringLiteral("Cash")},
         0},
        {"a halala over the total is change",
         {receiptTender(QStringLiteral("c"), QStringLiteral("cash"), 10001, TenderStatus::idle)},
         {QStringLiteral("cash")},
         1},
        {"the exact total gives none",
         {receiptTender(QStringLiteral("k"), QStringLiteral("Card"), 10000, TenderStatus::approved)},
         {QStringLiteral("Card")},
         0},
        {"an unconfirmed card is no payment", {receiptTender(QStringLiteral("k"), QStringLiteral("Card"), 10000, TenderStatus::atRisk)}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReceiptData receipt = saleReceipt(lines, c.tenders, session);
        std::vector<QString> printed;
        // Methods are compared as typed: "Cash" and "cash" are both taken as cash and printed in
        // the spelling they came with.
        for (const ReceiptTender& t : receipt.tenders) {
            printed.push_back(t.method);
        }
        EXPECT_EQ(printed, c.printed);
        EXPECT_EQ(receipt.change, Halalas(c.change));
    }
    // 100.004 riyals are 100.00 the moment they are entered.
    EXPECT_EQ(halalasOf(100.004), Halalas(10000));
}

// Each field has several possible keys in the payload, tried in turn. Blank text, the word "null"
// and a JSON null move the search on to the next key.
TEST(ReceiptData, CardFieldsComeFromTheTerminalsPayloadAndNeverMoreThanFourDigits)
{
    struct Case {
        const char* name;
        std::optional<QString> payload;
        std::optional<QString> rrn;
        std::optional<QString> terminalId;
        std::optional<QString> last4;
    };
    // A suffix that is present but too short ends the search: "12" in pan_suffix yields no digits
    // at all, although the pan beside it has sixteen. A suffix that is too long is cut from the
    // left, so 98765 becomes 8765.
    const std::vector<Case> cases = {
        {"masked pan, blank tid, later terminal id", QStringLiteral(R"({"pan":"************1234","tid":"  ","terminalId":"T-77"})"),
         std::nullopt, QStringLiteral("T-77"), QStringLiteral("1234")},
        {"a short suffix hides the pan behind it", QStringLiteral(R"({"pan_suffix":"12","pan":"4111111111111111"})"),
         std::nullopt, std::nullopt, std::nullopt},
        {"a whole card number gives its last four only",
         QStringLiteral(R"({"pan":"4111 1111 1111 4242","retrieval_reference_number":"000123456789"})"),
         QStringLiteral("000123456789"), std::nullopt, QStringLiteral("4242")},
        {"\"null\" counts as absent", QStringLiteral(R"({"retrieval_reference_number":"null","retrievalReferenceNumber":"RRN-2","tid":null})"),
         QStringLiteral("RRN-2"), std::nullopt, std::nullopt},
        {"numbers are read as their text", QStringLiteral(R"({"tid":8841,"panSuffix":98765})"), std::nullopt,
         QStringLiteral("8841"), QStringLiteral("8765")},
        {"not an object", QStringLiteral(R"(["pan","1234"])"), std::nullopt, std::nullopt, std::nullopt},
        {"not JSON", QStringLiteral("pan=1234"), std::nullopt, std::nullopt, std::nullopt},
        {"empty", QString(), std::nullopt, std::nullopt, std::nullopt},
        {"absent", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    const Session session = demoSession();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReceiptData receipt =
            saleReceipt({receiptCartLine(1, QStringLiteral("Tea"), 10, 0)},
                        {receiptTender(QStringLiteral("k1"), QStringLiteral("Card"), 1000, TenderStatus::approved, c.payload)}, session);
        // A payload that cannot be read costs the card fields, not the payment: the tender is
        // still on the receipt when the text is no JSON, is empty or is absent.
        ASSERT_EQ(receipt.tenders.size(), 1u);
        EXPECT_EQ(receipt.tenders[0].rrn, c.rrn);
        EXPECT_EQ(receipt.tenders[0].terminalId, c.terminalId);
        EXPECT_EQ(receipt.tenders[0].last4, c.last4);
    }
}

// The session's VAT number wins over the tenant's, and a blank one counts as missing at both
// levels. A missing number does not stop the build: the receipt is made without it and one log
// line names the gaps.
TEST(ReceiptData, SellerNumbersFallBackToTheTenantAndWhatIsMissingIsLogged)
{
    struct Case {
        const char* name;
        bool tenant;
        bool location;
        std::optional<QString> tenantVat;
        std::optional<QString> sessionVat;
        std::optional<QString> vat;
        QString logged; // empty: nothing
    };
    const std::vector<Case> cases = {
        {"blank session number, the tenant's trimmed", true, true, QStringLiteral(" 300000000000003 "), QStringLiteral("  "),
         QStringLiteral("300000000000003"), QString()},
        {"the session's own number first", true, true, QStringLiteral("300000000000003"), QStringLiteral(" 311111111111113"),
         QStringLiteral("311111111111113"), QString()},
        {"both blank", true, true, QStringLiteral(" "), std::nullopt, std::nullopt, QStringLiteral("built without vatNumber —")},
        {"no tenant and no branch", false, false, std::nullopt, std::nullopt, std::nullopt,
         QStringLiteral("built without tenant, vatNumber, boundLocation —")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, since the edits below go through the shared snapshot and would
        // otherwise carry over into the next case.
        Session session = demoSession();
        session.value->tenants[0].vatNumber = c.tenantVat;
        if (!c.tenant) {
            // The tenant row stays in the list; without an index none of it is used, neither its
            // name nor its numbers.
            session.value->activeTenantIndex.reset();
        }
        if (!c.location) {
            session.value->boundLocation.reset();
        }
        // Must exist before build runs, because that is where the message is written.
        LogCapture log;
        // No lines and zero amounts are accepted. With no QR passed in, the builder has to make
        // one, which the end of the loop decodes.
        const ReceiptData receipt = ReceiptDataBuilder::build({}, Halalas(), localTime(2026, 3, 10, 9, 0, 0), QStringLiteral("R-1"),
                                                              std::nullopt, std::nullopt, c.sessionVat, Halalas(), Halalas(),
                                                              {}, Halalas(), std::nullopt, session);
        EXPECT_EQ(receipt.vatNumber, c.vat);
        if (c.logged.isEmpty()) {
            EXPECT_FALSE(log.contains(QStringLiteral("built without")));
        } else {
            // Exactly one message lists all that is missing, separated by commas, rather than one
            // message per field.
            EXPECT_EQ(log.count(QStringLiteral("Receipt R-1 ") + c.logged
                                + QStringLiteral(" the printed invoice is missing seller details ZATCA requires.")),
                      1);
        }
        // The QR made during assembly carries what the receipt shows.
        const auto qr = ZatcaQr::decode(receipt.qrPayload);
        // The entries are looked up by tag. A missing VAT number is still written, as an empty tag
        // 2, so the lookup finds it and compares it with the empty text.
        EXPECT_EQ(QString::fromUtf8(qr.at(2)), c.vat.value_or(QString()));
        // Tag 1 carries the Arabic company name, and is empty when no tenant is active.
        EXPECT_EQ(QString::fromUtf8(qr.at(1)), c.tenant ? QStringLiteral("متجر زارفو") : QString());
    }
}

TEST(ReceiptData, TheVatCaptionNamesASingleRateOnly)
{
    const Session session = demoSession();
    struct Case {
        std::vector<double> rates;
        QString caption;
    };
    const std::vector<Case> cases = {
        {{15, 15}, QStringLiteral("ض.ق.م (15%) / VAT")},
        {{12.5}, QStringLiteral("ض.ق.م (12.5%) / VAT")},
        {{15, 5}, QStringLiteral("ض.ق.م / VAT")},
        {{}, QStringLiteral("ض.ق.م / VAT")},
    };
    for (const Case& c : cases) {
        std::vector<PosCartLineEntity> lines;
        for (double rate : c.rates) {
            // The size is read before the line is added, so the ids run 1, 2 and so on.
            lines.push_back(receiptCartLine(qint64(lines.size() + 1), QStringLiteral("x"), 10, rate));
        }
        EXPECT_EQ(saleReceipt(lines, {}, session).vatLabel(), c.caption);
    }
}

// Cart lines hold prices before VAT while the receipt shows them with VAT, so the figures here are
// converted ones and not the inputs.
TEST(ReceiptData, ASaleLineIsPricedWithVatAndItsNameSplitByLanguage)
{
    const Session session = demoSession();
    const ReceiptData receipt = saleReceipt(
        {receiptCartLine(1, QStringLiteral(R"({"en":"Arabic coffee","ar":"قهوة عربية"})"), 35, 15, 2, 10),
         receiptCartLine(2, QStringLiteral("<img src=file:///etc/passwd>"), 3.335, 15, 3)},
        {receiptTender(QStringLiteral("c"), QStringLiteral("Cash"), 9999, TenderStatus::approved)}, session);
    ASSERT_EQ(receipt.lines.size(), 2u);
    const ReceiptLineItem& coffee = receipt.lines[0];
    EXPECT_EQ(coffee.nameEn, QStringLiteral("Arabic coffee"));
    EXPECT_EQ(coffee.nameAr, QStringLiteral("قهوة عربية"));
    // The unit price includes VAT but not the discount: 35.00 × 1.15 = 40.25.
    EXPECT_EQ(coffee.unitPrice, Halalas(4025));
    // 70.00 less 10 % is 63.00 net, 9.45 VAT.
    EXPECT_EQ(coffee.lineVat, Halalas(945));
    // What the customer pays for the line, after discount and with VAT: 63.00 + 9.45.
    EXPECT_EQ(coffee.lineTotal, Halalas(7245));
    // Sale lines leave the net amount unset; the credit note test expects it to be filled in.
    EXPECT_EQ(coffee.netAmount, std::nullopt);
    // A name that is not JSON prints as typed, markup and all.
    EXPECT_EQ(receipt.lines[1].nameEn, QStringLiteral("<img src=file:///etc/passwd>"));
    // Plain text goes into the English name, and the Arabic one stays unset rather than repeating
    // it.
    EXPECT_EQ(receipt.lines[1].nameAr, std::nullopt);
    EXPECT_EQ(receipt.sellerNameAr, QStringLiteral("متجر زارفو"));
    EXPECT_EQ(receipt.branchCode, QStringLiteral("RYD01"));
    EXPECT_EQ(receipt.cashierName, QStringLiteral("Sara Cashier"));
    EXPECT_EQ(receipt.crNumber, QStringLiteral("1010101010"));
    // Checked across both lines: the taxable amount is what is left of the prices before VAT once
    // the discounts are off.
    EXPECT_EQ(receipt.taxableAmount, receipt.subtotal - receipt.discount);
}

// A stored order already has its totals, so these are taken over rather than added up from the
// items; the later calls pass no items at all and still expect 20.70.
TEST(ReceiptData, AStoredOrderPrintsItsLinesAndOneFallbackPaymentWhenNoneWasPaid)
{
    const Session session = demoSession();
    PosOrderEntity order;
    order.id = 1205;
    order.referenceNumber = QStringLiteral("20260310-RYD01-000007");
    order.createdAt = localTime(2026, 3, 10, 10, 0, 0);
    // The amounts agree with each other: 20.00 less 2.00 is 18.00, 15 % of that is 2.70, and
    // together they make 20.70.
    order.subtotal = Halalas(2000);
    order.discountAmount = Halalas(200);
    order.taxAmount = Halalas(270);
    order.totalPrice = Halalas(2070);
    order.totalDue = Halalas(2070);
    struct ItemCase {
        qint64 quantity;
        double priceInclTax;
        qint64 rowTotal;
        double discount;
    };
    // The percentage is worked out from unit price, quantity and row total. 2 × 10.00 = 20.00
    // against 18.00 gives 10 %. A price of 0 gives 0 rather than a division by zero, and a row
    // above its price, 12.00 against 10.00, gives 0 rather than a negative discount.
    for (const ItemCase& c : {ItemCase{2, 10, 1800, 10}, ItemCase{2, 0, 0, 0}, ItemCase{1, 10, 1200, 0}}) {
        PosOrderDetailsEntity item;
        item.name = {{QStringLiteral("ar"), QStringLiteral("شاي")}};
        item.quantity = c.quantity;
        item.priceInclTax = c.priceInclTax;
        item.rowTotalInclTax = Halalas(c.rowTotal);
        const ReceiptData receipt = ReceiptDataBuilder::fromOrder({item}, order, std::nullopt, std::nullopt, {},
                                                                  QStringLiteral("Not Provided"), std::nullopt, session);
        // Compared as doubles because the percentage is the result of a division; the price and
        // row total are streamed to tell the three cases apart.
        EXPECT_DOUBLE_EQ(receipt.lines[0].discountPercent, c.discount) << c.priceInclTax << " " << c.rowTotal;
        // No "en" name: the first one there is.
        EXPECT_EQ(receipt.lines[0].nameEn, QStringLiteral("شاي"));
    }
    // The declined card is filtered out first, and only then is the list empty, so this also
    // covers an order that has tenders but no valid one.
    const std::vector<TenderEntity> unpaid = {receiptTender(QStringLiteral("k"), QStringLiteral("Card"), 2070, TenderStatus::declined)};
    ReceiptData receipt = ReceiptDataBuilder::fromOrder({}, order, std::nullopt, std::nullopt, unpaid,
                                                        QStringLiteral("Not Provided"), std::nullopt, session);
    ASSERT_EQ(receipt.tenders.size(), 1u);
    // With no payment method on the order either, the caller's text stands in, for the full 20.70.
    EXPECT_EQ(receipt.tenders[0].method, QStringLiteral("Not Provided"));
    EXPECT_EQ(receipt.tenders[0].amount, Halalas(2070));
    // A method stored on the order comes before the caller's text.
    order.paymentMethod = QStringLiteral("cash");
    receipt = ReceiptDataBuilder::fromOrder({}, order, std::nullopt, std::nullopt, {}, QStringLiteral("Not Provided"),
                                            std::nullopt, session);
    EXPECT_EQ(receipt.tenders[0].method, QStringLiteral("cash"));
    // No stored QR: the simplified one from today's seller and the order's amounts.
    const auto qr = ZatcaQr::decode(receipt.qrPayload);
    // The time is the order's own, not the moment of printing, so a reprint made later carries the
    // same time.
    EXPECT_EQ(QString::fromUtf8(qr.at(3)), QStringLiteral("2026-03-10T10:00:00"));
    EXPECT_EQ(QString::fromUtf8(qr.at(4)), QStringLiteral("20.70"));
    // A stored QR is passed on as it is. It is neither decoded nor rebuilt, so a short text is
    // enough for this check.
    order.qrCodeData = QStringLiteral("AQRTaG9w");
    EXPECT_EQ(ReceiptDataBuilder::fromOrder({}, order, std::nullopt, std::nullopt, {}, QString(), std::nullopt, session).qrPayload,
              QStringLiteral("AQRTaG9w"));
}

// Builds the same return twice, once from the request and once from its stored rows, and expects
// equal figures. A rule changed on one of the two roads must be changed on the other, or a reprint
// will differ from the first print.
TEST(ReceiptData, ACreditNoteTakesItsTotalsFromTheReturnsHalalas)
{
    const Session session = demoSession();
    ReturnRequest request;
    request.invoice.invoiceNumber = QStringLiteral("INV-9");
    request.reason = QStringLiteral("Damaged");
    ReturnLineAmounts amounts;
    // Five at 21.00 make 105.00; less 5.00 of discount that is 100.00 net, and 15 % VAT adds
    // 15.00.
    amounts.pick = {ReturnableLine{.description = QStringLiteral(R"({"en":"Dates","ar":"تمر"})"), .unitPrice = 21, .taxRate = 15}, 5};
    amounts.discountHalalas = Halalas(500);
    amounts.netHalalas = Halalas(10000);
    amounts.taxHalalas = Halalas(1500);
    request.totals.lines = {amounts};
    request.totals.netHalalas = Halalas(10000);
    request.totals.taxHalalas = Halalas(1500);
    request.refunds = {{RefundMethod::card, Halalas(11500)}};
    const ReceiptData note = ReceiptDataBuilder::buildCreditNote(QStringLiteral("CN-1"), localTime(2026, 3, 11, 9, 0, 0),
                                                                 std::nullopt, request, std::nullopt, std::nullopt, session);
    EXPECT_EQ(note.documentType, ReceiptDocumentType::creditNote);
    // The request has no subtotal of its own, so it comes from net plus discount: 100.00 + 5.00.
    EXPECT_EQ(note.subtotal, Halalas(10500));
    EXPECT_EQ(note.discount, Halalas(500));
    EXPECT_EQ(note.taxableAmount, Halalas(10000));
    EXPECT_EQ(note.vatAmount, Halalas(1500));
    // Net plus VAT, 100.00 + 15.00, which is also the sum refunded.
    EXPECT_EQ(note.total, Halalas(11500));
    // Money given back is listed under refunds and not as tenders, so no change is worked out from
    // it.
    EXPECT_TRUE(note.tenders.empty());
    ASSERT_EQ(note.lines.size(), 1u);
    // The request's line amounts are used as they stand, in halalas, instead of being priced again
    // from 21 × 5.
    EXPECT_EQ(note.lines[0].netAmount, Halalas(10000));
    EXPECT_EQ(note.lines[0].lineTotal, Halalas(11500));
    EXPECT_EQ(note.creditedInvoiceNumber, QStringLiteral("INV-9"));

    // The same return as stored reads back the same.
    StoredCreditNote stored;
    stored.ret.creditNoteNumber = QStringLiteral("CN-1");
    stored.ret.completedAt = note.completedAt;
    stored.ret.originalInvoiceNumber = QStringLiteral("INV-9");
    stored.ret.reason = QStringLiteral("Damaged");
    // The stored row holds riyals, not halalas: 105 here must read back as the 10500 above.
    stored.ret.subtotal = 105;
    stored.ret.discountAmount = 5;
    stored.ret.taxableAmount = 100;
    stored.ret.taxAmount = 15;
    stored.ret.totalPrice = 115;
    PosReturnLine line;
    line.description = QStringLiteral(R"({"en":"Dates","ar":"تمر"})");
    line.quantity = 5;
    line.unitPrice = 21;
    line.taxPercent = 15;
    line.taxableAmount = 100;
    line.rowTotal = 115;
    line.taxAmount = 15;
    stored.lines = {line};
    // Stored refunds have a method and an optional source, which together give one RefundMethod:
    // cash is split by its source into drawer and elsewhere, while a card needs none.
    for (const auto& [method, source] : std::vector<std::pair<QString, std::optional<QString>>>{
             {QStringLiteral("card"), std::nullopt}, {QStringLiteral("cash"), QStringLiteral("elsewhere")},
             {QStringLiteral("cash"), QStringLiteral("drawer")}}) {
        PosReturnRefund refund;
        refund.method = method;
        refund.source = source;
        // The three refunds add up to 3.00, not 115.00. The total checked below must therefore
        // come from the return itself and not from its refunds.
        refund.amount = 1;
        stored.refunds.push_back(refund);
    }
    const ReceiptData reprint = ReceiptDataBuilder::creditNoteFromStored(stored, session);
    EXPECT_EQ(reprint.total, note.total);
    EXPECT_EQ(reprint.taxableAmount, note.taxableAmount);
    // Compares the lines whole, so names, quantity, prices, VAT and net amount must all come out
    // alike on both roads.
    EXPECT_EQ(reprint.lines, note.lines);
    std::vector<RefundMethod> methods;
    for (const ReturnRefund& r : reprint.refunds) {
        methods.push_back(r.method);
    }
    // The order of the refunds is kept. The extra parentheses are for the preprocessor, which
    // would otherwise split the macro's arguments at the commas inside the braces.
    EXPECT_EQ(methods, (std::vector<RefundMethod>{RefundMethod::card, RefundMethod::cashElsewhere, RefundMethod::cashDrawer}));
    // Without a session row, the tenant's numbers.
    EXPECT_EQ(reprint.vatNumber, QStringLiteral("300000000000003"));
}

// ---- the document ----

// A QR payload the size of a signed invoice's (tags 1 to 9).
QString signedSizedPayload()
{
    // Tags 6 to 9 are filler of repeated letters, since only their size matters here. The values
    // make 362 bytes, and with nine two-byte heads the payload has 380, or 508 characters in
    // Base64, which makes for a dense code.
    ZatcaQr::Entries entries = {{1, QByteArrayLiteral("متجر زارفو")}, {2, "300000000000003"}, {3, "2026-03-10T14:05:09"},
                                {4, "65.68"}, {5, "8.57"}, {6, QByteArray(44, 'h')}, {7, QByteArray(96, 's')},
                                {8, QByteArray(88, 'k')}, {9, QByteArray(72, 'c')}};
    // Base64 is plain ASCII, so reading it as Latin-1 loses nothing.
    return QString::fromLatin1(ZatcaQr::encode(entries).toBase64());
}

QString keepPdf(const QString& name, const QByteArray& bytes)
{
    // The file stays in the output folder after the run, to be looked at by hand. Each test needs
    // a name of its own, because an existing file is overwritten.
    const QString path = QDir(outputDir(QStringLiteral("till"))).filePath(name + QStringLiteral(".pdf"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // There is no explicit close: the file is closed and flushed as it goes out of scope, before
    // the caller hands the path to another program.
    file.write(bytes);
    return path;
}

// The last 100 mm of the page at 300 dpi, then what zbarimg reads there.
QStringList qrAtTheFoot(const QString& path, const pdf::Info& info)
{
    const int dpi = 300;
    // 100 mm is 3.94 inches, so 1181 pixels at 300 dpi.
    const int height = int(100 / 25.4 * dpi);
    // The page height is in points, 72 to the inch. A page of at least 200 mm is some 2362 pixels
    // high, so the top edge of the strip cannot turn negative.
    const int top = int(info.height / 72 * dpi) - height;
    // Drops ".pdf", so the image lands beside the document under a related name.
    const QString stem = path.chopped(4) + QStringLiteral("-foot");
    // With -singlefile pdftoppm adds no page number to the name, so the image is exactly the stem
    // plus ".png", which the next call opens.
    pdf::run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"), QStringLiteral("-singlefile"),
                                          QStringLiteral("-x"), QStringLiteral("0"), QStringLiteral("-y"), QString::number(top),
                                          QStringLiteral("-W"), QString::number(int(info.width / 72 * dpi)), QStringLiteral("-H"),
                                          QString::number(height), path, stem});
    // All symbologies are switched off and then only QR on, so that stripes or text are not taken
    // for a barcode. The raw output has no type prefix and can be compared with the payload
    // directly; the empty part after its last newline is dropped.
    return pdf::run(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Sdisable"),
                                                QStringLiteral("-Sqrcode.enable"), stem + QStringLiteral(".png")})
        .split(u'\n', Qt::SkipEmptyParts);
}

// GoogleTest creates a new fixture for each test, so a change to these members does not reach the
// next one.
class ReceiptPdf : public ::testing::Test {
protected:
    Session session = demoSession();
    // Cash 20.00 and card 45.68 make 65.68, the same total that signedSizedPayload carries.
    std::vector<TenderEntity> tenders = {
        receiptTender(QStringLiteral("c"), QStringLiteral("Cash"), 2000, TenderStatus::approved),
        [] {
            // The helper has no parameters for the scheme and the approval code, so they are set
            // on the tender afterwards. The payload has a whole card number on purpose, to show
            // that only its end is printed.
            TenderEntity t = receiptTender(QStringLiteral("k"), QStringLiteral("Card"), 4568, TenderStatus::approved,
                                    QStringLiteral(R"({"pan":"4111111111114242","retrieval_reference_number":"612345","tid":"T-77"})"));
            t.cardScheme = QStringLiteral("mada");
            t.approvalCode = QStringLiteral("A1B2");
            return t;
        }()};
    // Two bilingual names and one plain name that looks like markup, which must appear on paper as
    // the text it is.
    std::vector<PosCartLineEntity> lines = {receiptCartLine(1, QStringLiteral(R"({"en":"Arabic coffee","ar":"قهوة عربية"})"), 35, 15),
                                            receiptCartLine(2, QStringLiteral(R"({"en":"Dates box","ar":"علبة تمر"})"), 12.61, 15),
                                            receiptCartLine(3, QStringLiteral("<img src=file:///etc/passwd>"), 9.5, 15)};
};

TEST_F(ReceiptPdf, AReceiptIsOneVectorPageOfSeventyOneByTwoHundredInTheBundledFontsWithAQrThatReads)
{
    ZARVO_SKIP_WITHOUT_TOOLS(QStringLiteral("pdfinfo"), QStringLiteral("pdffonts"), QStringLiteral("pdftotext"),
                             QStringLiteral("pdftoppm"), QStringLiteral("zbarimg"));
    // The payload is passed in rather than built, so the code drawn has the density of a signed
    // invoice's.
    const ReceiptData receipt = saleReceipt(lines, tenders, session, QStringLiteral("INV-00042"), signedSizedPayload());
    const QString path = keepPdf(QStringLiteral("receipt-signed"), ReceiptPdfServiceImpl::write(receipt));

    const pdf::Info info = pdf::info(path);
    EXPECT_EQ(info.pages, 1);
    // The writer keeps whole points: 71 × 200 mm within half a point.
    EXPECT_NEAR(info.width, 71 * 72 / 25.4, 0.5);
    // The exact size is 201.26 by 566.93 points, so rounding either side to a whole point moves it
    // by less than 0.5.
    EXPECT_NEAR(info.height, 200 * 72 / 25.4, 0.5);
    const std::vector<pdf::Font> fonts = pdf::fonts(path);
    // With an empty list the loop below would pass without having checked anything.
    ASSERT_FALSE(fonts.empty());
    for (const pdf::Font& font : fonts) {
        // Any other family would mean that a glyph came from a font of the machine, and the
        // receipt would then look different elsewhere.
        EXPECT_TRUE(font.name.startsWith(QStringLiteral("Poppins")) || font.name.startsWith(QStringLiteral("Almarai")))
            << font.name.toStdString();
        EXPECT_TRUE(font.embedded) << font.name.toStdString();
    }
    // The Arabic texts expected below go through pdf::logical as well, so both sides are compared
    // in the same letter order.
    const QString text = pdf::logical(pdf::text(path));
    for (const QString& expected :
         {QStringLiteral("Simplified Tax Invoice"), pdf::logical(QStringLiteral("فاتورة ضريبية مبسطة")),
          pdf::logical(QStringLiteral("متجر زارفو")), QStringLiteral("Zarvo Store"), QStringLiteral("INV-00042"),
          QStringLiteral("20260310-RYD01-000042"), QStringLiteral("CARD ••••4242"), QStringLiteral("EFT TERM T-77"),
          QStringLiteral("<img src=file:///etc/passwd>"), QStringLiteral("2026/03/10 02:05 PM")}) {
        // Runs of spaces are reduced to one on both sides. The page has two spaces between date
        // and time, the expected text only one.
        EXPECT_TRUE(text.simplified().contains(expected.simplified())) << expected.toStdString() << "\n" << text.toStdString();
    }
    // The whole card number never reaches the page.
    EXPECT_FALSE(text.contains(QStringLiteral("411111111111")));
    // Compares the whole list, so a second code on the page would fail as surely as an unreadable
    // one.
    EXPECT_EQ(pdf::qrCodes(path, 300), QStringList{receipt.qrPayload});
}

TEST_F(ReceiptPdf, ASignedSaleShowsTheInvoiceThenTheOrderAnUnsignedOneTheReferenceAsInvoice)
{
    // Reads the rows from the layout instead of a PDF, so this test runs without the external
    // tools.
    const auto identity = [this](std::optional<QString> invoice) {
        const ReceiptData receipt = saleReceipt(lines, tenders, session, invoice);
        // The layout needs a paint device to measure its fonts; what the device would write is
        // thrown away.
        QPdfWriter device(QStringLiteral("/dev/null"));
        device.setResolution(72);
        const QStringList texts = ReceiptLayout(receipt, false, &device).texts();
        QStringList rows;
        // A caption is followed by its value in the list. The bound stops one short of the end so
        // that the value can always be read.
        for (int i = 0; i + 1 < texts.size(); ++i) {
            if (texts[i].startsWith(QStringLiteral("Invoice ·")) || texts[i].startsWith(QStringLiteral("Order ·"))) {
                rows << texts[i] + u'=' + texts[i + 1];
            }
        }
        return rows;
    };
    EXPECT_EQ(identity(QStringLiteral("INV-00042")),
              (QStringList{QStringLiteral("Invoice · الفاتورة=INV-00042"), QStringLiteral("Order · الطلب=20260310-RYD01-000042")}));
    // Without an invoice number the order's reference takes the invoice row, and the order row
    // goes, so the same number is not shown twice.
    EXPECT_EQ(identity(std::nullopt), QStringList{QStringLiteral("Invoice · الفاتورة=20260310-RYD01-000042")});
}

TEST_F(ReceiptPdf, AReceiptTallerThanThePageGetsALongerPageAndItsQrStillReads)
{
    ZARVO_SKIP_WITHOUT_TOOLS(QStringLiteral("pdfinfo"), QStringLiteral("pdftoppm"), QStringLiteral("zbarimg"));
    std::vector<PosCartLineEntity> many;
    for (int i = 1; i <= 150; ++i) {
        // Only the English name is numbered; arg replaces the %1 inside the JSON text before it is
        // parsed.
        many.push_back(receiptCartLine(i, QStringLiteral(R"({"en":"Item %1","ar":"صنف"})").arg(i), 1.5, 15));
    }
    const ReceiptData receipt = saleReceipt(many, tenders, session, QStringLiteral("INV-00043"), signedSizedPayload());
    const QString path = keepPdf(QStringLiteral("receipt-150-lines"), ReceiptPdfServiceImpl::write(receipt));
    const pdf::Info info = pdf::info(path);
    EXPECT_EQ(info.pages, 1);
    EXPECT_NEAR(info.width, 71 * 72 / 25.4, 0.5);
    // More than four times the normal height, over 800 mm, while the page count stays 1 and the
    // width is unchanged: the roll grows and is neither split nor shrunk to fit.
    EXPECT_GT(info.height, 200 * 72 / 25.4 * 4);
    // The foot of the roll as a scanner sees it: the code at full size.
    EXPECT_EQ(qrAtTheFoot(path, info), QStringList{receipt.qrPayload});
}

// Free text that opens in Arabic reads right to left on the page: its Latin
// word stands to the left of the Arabic one, as an independent reader of
// the PDF (poppler) finds them.
TEST_F(ReceiptPdf, FreeTextOpeningInArabicReadsFromTheRight)
{
    ZARVO_SKIP_WITHOUT_TOOLS(QStringLiteral("pdftotext"));
    // The reader gives Arabic letter by letter: the Latin word's row must
    // hold Arabic, all of it to the word's right.
    const auto expectLatinLeftOfArabic = [](const QString& path, const QString& latin) {
        const std::vector<pdf::Word> words = pdf::words(path);
        const std::optional<pdf::Word> l = pdf::findWord(words, latin);
        // ASSERT leaves only this lambda, not the test, so the remaining words are still checked
        // after a failure.
        ASSERT_TRUE(l) << latin.toStdString() << " in " << path.toStdString();
        // The largest double stands for "no Arabic found yet" and is tested for below, so a row
        // without Arabic fails instead of passing by default.
        double arabicLeft = std::numeric_limits<double>::max();
        for (const pdf::Word& word : words) {
            const QString text = pdf::logical(word.text);
            const bool arabic = std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x0600 && c.unicode() <= 0x06FF; });
            // Words count as one row when their vertical centres are less than 3 apart, since
            // Latin and Arabic boxes on the same line need not have the same height.
            if (arabic && std::abs(word.box.center().y() - l->box.center().y()) < 3) {
                // Keeps the leftmost Arabic edge of the row, so a single Arabic piece to the left
                // of the Latin word is enough to fail the check.
                arabicLeft = std::min(arabicLeft, word.box.left());
            }
        }
        ASSERT_LT(arabicLeft, std::numeric_limits<double>::max()) << "no Arabic beside " << latin.toStdString();
        // Half a unit of slack allows for boxes that touch or are rounded.
        EXPECT_LE(l->box.right(), arabicLeft + 0.5) << latin.toStdString() << " reads before the Arabic it follows";
    };

    ReceiptData sale = saleReceipt({receiptCartLine(1, QStringLiteral("كرتون Carton"), 10, 15)}, tenders, session);
    // Set after the build and before the PDF is written, since the session's own address is Latin
    // only.
    sale.branchAddress = QStringLiteral("حي العليا Riyadh");
    const QString salePath = keepPdf(QStringLiteral("receipt-arabic-free-text"), ReceiptPdfServiceImpl::write(sale));
    expectLatinLeftOfArabic(salePath, QStringLiteral("Carton"));
    expectLatinLeftOfArabic(salePath, QStringLiteral("Riyadh"));

    ReturnRequest request;
    request.invoice.invoiceNumber = QStringLiteral("INV-00042");
    // The reason reaches the page only on a credit note, so this third kind of free text needs a
    // document of its own.
    request.reason = QStringLiteral("تالف Box");
    ReturnLineAmounts amounts;
    amounts.pick = {ReturnableLine{.description = QStringLiteral("Dates"), .unitPrice = 10, .taxRate = 15}, 1};
    amounts.netHalalas = Halalas(1000);
    amounts.taxHalalas = Halalas(150);
    // Given in the order lines, net, VAT: 10.00 and 1.50, which make up the 11.50 refunded.
    request.totals = {{amounts}, Halalas(1000), Halalas(150)};
    request.refunds = {{RefundMethod::cashDrawer, Halalas(1150)}};
    const ReceiptData note = ReceiptDataBuilder::buildCreditNote(QStringLiteral("CN-8"), localTime(2026, 3, 11, 9, 0, 0),
                                                                 std::nullopt, request, std::nullopt, std::nullopt, session);
    const QString notePath = keepPdf(QStringLiteral("credit-note-arabic-reason"), ReceiptPdfServiceImpl::write(note));
    expectLatinLeftOfArabic(notePath, QStringLiteral("Box"));
}

// The date line: Western digits and the time of day in the document's
// language; a sale receipt, bilingual throughout, gives the time in both.
TEST_F(ReceiptPdf, TheDateLineSpeaksTheDocumentsLanguageAndASaleReceiptBoth)
{
    ReturnRequest request;
    request.invoice.invoiceNumber = QStringLiteral("INV-00042");
    // No lines are needed, as only the date row is looked at.
    request.totals = {{}, Halalas(1000), Halalas(150)};
    request.refunds = {{RefundMethod::cashDrawer, Halalas(1150)}};
    const ReceiptData note = ReceiptDataBuilder::buildCreditNote(QStringLiteral("CN-7"), localTime(2026, 3, 11, 9, 0, 0),
                                                                 std::nullopt, request, std::nullopt, std::nullopt, session);
    const ReceiptData sale = saleReceipt(lines, tenders, session, QStringLiteral("INV-00042"));
    struct Case {
        const char* name;
        // Points at the receipts above, which live until the end of the test, so that both
        // languages are tried on the same data.
        const ReceiptData* receipt;
        bool arabic;
        QString date;
    };
    // 14:05 becomes 02:05 PM and 02:05 م. The characters U+2068 and U+2069 isolate the Arabic
    // time, so that its direction cannot reorder the Latin date beside it. The credit note in
    // English has no Arabic and needs none.
    const Case cases[] = {
        {"a sale printed in English", &sale, false, QStringLiteral("2026/03/10  02:05 PM · \u206802:05 م\u2069")},
        {"a sale printed in Arabic", &sale, true, QStringLiteral("2026/03/10  02:05 PM · \u206802:05 م\u2069")},
        {"a credit note in English", &note, false, QStringLiteral("2026/03/11  09:00 AM")},
        {"a credit note in Arabic", &note, true, QStringLiteral("2026/03/11  \u206809:00 ص\u2069")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPdfWriter device(QStringLiteral("/dev/null"));
        device.setResolution(72);
        const QStringList texts = ReceiptLayout(*c.receipt, c.arabic, &device).texts();
        // Looks for an entry equal to the whole caption and gives -1 if there is none, so the
        // index is checked before the value after it is read.
        const qsizetype at = texts.indexOf(QStringLiteral("Date · التاريخ"));
        ASSERT_GE(at, 0);
        ASSERT_LT(at + 1, texts.size());
        EXPECT_EQ(texts[at + 1], c.date);
    }
}

// The Arabic of a bilingual receipt as an independent shaper draws it:
// joined, from the right; and every figure on the line of its caption.
TEST_F(ReceiptPdf, ItsArabicIsDrawnAsHarfBuzzShapesItAndEveryFigureStandsByItsCaption)
{
    ZARVO_SKIP_WITHOUT_TOOLS(ZARVO_ARABIC_SHAPING_TOOLS);
    const std::vector<PosCartLineEntity> sold = {
        receiptCartLine(1, QStringLiteral(R"({"en":"Arabic coffee","ar":"قهوة عربية"})"), 35, 15, 2),
        receiptCartLine(2, QStringLiteral(R"({"en":"Dates box","ar":"علبة تمر مجدول"})"), 12.61, 15, 3)};
    // 70.00 + 10.50 and 37.83 + 5.67 make 124.00, so 150.00 in cash leaves 26.00 of change.
    ReceiptData receipt =
        saleReceipt(sold, {receiptTender(QStringLiteral("c"), QStringLiteral("Cash"), 15000, TenderStatus::approved)}, session,
                    QStringLiteral("INV-00044"));
    receipt.branchAddress = QStringLiteral("طريق الملك فهد حي العليا");
    // The change caption and its figure are looked for below, so the sale must really give some
    // back.
    ASSERT_GT(receipt.change, Halalas());
    const QString path = keepPdf(QStringLiteral("receipt-arabic-shaped"), ReceiptPdfServiceImpl::write(receipt));

    for (const QString& run :
         {QStringLiteral("فاتورة ضريبية مبسطة"), receipt.sellerNameAr, *receipt.branchAddress, QStringLiteral("شامل الضريبة"),
          QStringLiteral("الفاتورة"), QStringLiteral("الطلب"), QStringLiteral("التاريخ"), QStringLiteral("الكاشير"),
          QStringLiteral("قهوة عربية"), QStringLiteral("علبة تمر مجدول"), QStringLiteral("المجموع الفرعي"),
          QStringLiteral("المبلغ الخاضع"), QStringLiteral("الإجمالي"), QStringLiteral("طريقة الدفع"), QStringLiteral("الباقي")}) {
        // Returns a description of what is wrong, or nothing if the run is drawn as expected;
        // hence a value is the failure here.
        const std::optional<QString> fault = pdf::misdrawnArabic(path, run);
        EXPECT_FALSE(fault) << fault.value_or(QString()).toStdString();
    }

    const std::vector<pdf::Row> rows = pdf::rows(pdf::words(path));
    // A row matches only when it holds both caption and value, so a figure that slipped to the
    // next line fails even though it is on the page.
    const auto expectRow = [&rows](const QString& caption, const QString& value) {
        EXPECT_TRUE(pdf::rowWith(rows, caption, value)) << caption.toStdString() << " " << value.toStdString();
    };
    // "VAT" captions two rows, the seller's number and the amount of tax; the value tells them
    // apart.
    expectRow(QStringLiteral("VAT"), *receipt.vatNumber);
    expectRow(QStringLiteral("Subtotal"), receipt.subtotal.text());
    expectRow(QStringLiteral("Taxable"), receipt.taxableAmount.text());
    expectRow(QStringLiteral("VAT"), receipt.vatAmount.text());
    expectRow(QStringLiteral("TOTAL"), receipt.total.text());
    expectRow(QStringLiteral("Change"), receipt.change.text());
    for (const ReceiptLineItem& line : receipt.lines) {
        // "2 × 40.25 ... 80.50": the quantity, the unit price, then the line's amount.
        expectRow(line.unitPrice.text(), line.lineTotal.text());
    }
}

TEST_F(ReceiptPdf, ACreditNoteOnPaperReadsInEnglish)
{
    ZARVO_SKIP_WITHOUT_TOOLS(QStringLiteral("pdftotext"));
    ReturnRequest request;
    request.invoice.invoiceNumber = QStringLiteral("INV-00042");
    request.reason = QStringLiteral("Damaged box");
    ReturnLineAmounts amounts;
    amounts.pick = {ReturnableLine{.description = QStringLiteral(R"({"en":"Dates box","ar":"علبة تمر"})"), .unitPrice = 14.5, .taxRate = 15}, 1};
    // Net 12.61 and VAT 1.89 make 14.50, which the two refunds share as 10.00 in cash and 4.50 by
    // card, so that both refund captions have to be printed.
    amounts.netHalalas = Halalas(1261);
    amounts.taxHalalas = Halalas(189);
    request.totals = {{amounts}, Halalas(1261), Halalas(189)};
    request.refunds = {{RefundMethod::cashDrawer, Halalas(1000)}, {RefundMethod::card, Halalas(450)}};
    const ReceiptData note = ReceiptDataBuilder::buildCreditNote(QStringLiteral("CN-7"), localTime(2026, 3, 11, 9, 0, 0),
                                                                 std::nullopt, request, std::nullopt, std::nullopt, session);
    // The note is written without naming a language, and its labels are expected in English even
    // though the item has an Arabic name too.
    const QString text = pdf::logical(pdf::text(keepPdf(QStringLiteral("credit-note"), ReceiptPdfServiceImpl::write(note))));
    for (const QString& expected :
         {QStringLiteral("Credit note CN-7"), QStringLiteral("Credits invoice INV-00042"), QStringLiteral("Reason"),
          QStringLiteral("Damaged box"), QStringLiteral("Net"), QStringLiteral("Cash from the drawer"), QStringLiteral("Card"),
          QStringLiteral("How the customer was refunded")}) {
        // Spaces are not reduced here, so each text has to stand on one line of the page exactly
        // as written.
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString();
    }
}

} // namespace
} // namespace zarvo
