/*
 * Checks the XML text UblInvoiceBuilder produces for a sale or a credit note, and the problems it
 * reports when a snapshot cannot become one. Most tests go through build(), which supplies the
 * fixtures' seller, issue time and chain position, so a test names just the input it varies. Two
 * documents are compared whole against reviewed copies; the others search for fragments, so they
 * still tell which rule broke after a layout change. Payment codes, price text and VAT problems
 * are tested by calling the builder's static helpers directly, with no document built.
 */
#include "core/zatca/ubl_invoice_builder.h"

#include "zatca_fixtures.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace zarvo::test;

// The issue time comes from the fixture and not from the clock, because the golden comparison is
// byte for byte and would fail on any input that changes between runs.
QString build(const FiscalSnapshot& snapshot, const ZatcaDocumentKind& kind = ZatcaSaleInvoice{},
              const ZatcaSellerParty& seller = sampleSeller(), const QDateTime& issuedAt = sampleIssuedAt())
{
    return UblInvoiceBuilder::simplifiedInvoice(issuedAt, kind, samplePosition(), snapshot, seller);
}

// The layout is part of the contract: a reviewed copy of the builder's
// output is kept beside the tests and compared byte for byte.
void expectGolden(const QString& actual, const QString& name)
{
    const QString expected = readText(goldenFile(name));
    // The differing output is kept under an "actual-" name and the reviewed copy stays untouched,
    // so accepting a new layout remains a deliberate step. The failure is not fatal.
    if (actual != expected) {
        const QString kept = keepOutput(QStringLiteral("actual-") + name, actual);
        ADD_FAILURE() << name.toStdString() << " differs from the reviewed copy; the builder's output is in "
                      << kept.toStdString();
    }
}

TEST(UblInvoiceBuilder, SaleInvoiceMatchesTheReviewedLayout)
{
    expectGolden(build(multiBucketSale()), QStringLiteral("simplified_invoice.xml"));
}

TEST(UblInvoiceBuilder, CreditNoteMatchesTheReviewedLayout)
{
    expectGolden(build(creditNoteSnapshot(), sampleCreditNote()), QStringLiteral("credit_note.xml"));
}

TEST(UblInvoiceBuilder, OnlyACreditNoteCarriesBillingReferenceAndInstructionNote)
{
    const QString sale = build(multiBucketSale());
    EXPECT_FALSE(sale.contains(QStringLiteral("cac:BillingReference")));
    EXPECT_FALSE(sale.contains(QStringLiteral("cbc:InstructionNote")));
    // The pattern starts at ">" so that it holds whatever attributes the element carries.
    EXPECT_TRUE(sale.contains(QStringLiteral(">388</cbc:InvoiceTypeCode>")));

    const QString note = build(creditNoteSnapshot(), sampleCreditNote());
    EXPECT_TRUE(note.contains(QStringLiteral(">381</cbc:InvoiceTypeCode>")));
    // The twelve spaces and the line break are part of the match: they pin this ID to its nesting
    // depth, apart from IDs written at other levels.
    EXPECT_TRUE(note.contains(QStringLiteral("            <cbc:ID>INV-7</cbc:ID>\n")));
    EXPECT_TRUE(note.contains(
        QStringLiteral("<cbc:InstructionNote>Damaged &amp; returned &lt;box&gt;</cbc:InstructionNote>")));
}

TEST(UblInvoiceBuilder, ACreditNoteDeclaresEachMeansItsRefundGoesBackByWithTheReason)
{
    struct Case {
        const char* name;
        QStringList methods;
        QStringList codes;
    };
    const Case cases[] = {
        {"cash", {"cash"}, {"10"}},
        {"card", {"card"}, {"48"}},
        {"card and cash", {"card", "cash"}, {"48", "10"}},
    };
    // Matches a PaymentMeans block whose code is followed directly by the reason. A block without
    // the reason does not match at all, so its code would be missing from the result.
    const QRegularExpression means(QStringLiteral("<cac:PaymentMeans>\\s*<cbc:PaymentMeansCode>([^<]*)</cbc:PaymentMeansCode>"
                                                  "\\s*<cbc:InstructionNote>Damaged &amp; returned &lt;box&gt;</cbc:InstructionNote>"
                                                  "\\s*</cac:PaymentMeans>"));
    for (const Case& c : cases) {
        FiscalSnapshot note = creditNoteSnapshot();
        note.tenders.clear();
        // The refund is split evenly and must still add up to 1150 halalas: one tender takes 1150,
        // two take 575 each. A case with three would give 383 each, 1149 in all.
        for (const QString& method : c.methods) {
            // 11.50 in all.
            note.tenders.append(FiscalTender{method, Halalas(1150 / c.methods.size()), TenderSettlement::paid});
        }
        QStringList written;
        // The match iterator holds its own copy of the subject string, so passing the temporary
        // returned by build() is fine here.
        for (const QRegularExpressionMatch& match : means.globalMatch(build(note, sampleCreditNote()))) {
            written << match.captured(1);
        }
        // Matches arrive in document order, so this compares the number and the order of the
        // blocks as well as their codes: card before cash must give 48 before 10.
        EXPECT_EQ(written, c.codes) << c.name;
    }
}

TEST(UblInvoiceBuilder, TextIsEscapedAndControlCharactersDropped)
{
    // The tab is legal in XML 1.0 and must survive, while U+0007 and U+001F are not legal even
    // when escaped, so they have to be dropped. Double quotes need no escaping in element text.
    FiscalSnapshot snapshot = snapshotOf({pricedLine(QStringLiteral("A&B <C> \"q\"\tx\u0007y\u001Fz"), 1, 1, 0, 15)});
    snapshot.sellerName = QStringLiteral("Store & Co <Ltd>");
    const QString xml = build(snapshot);
    EXPECT_TRUE(xml.contains(QStringLiteral("<cbc:Name>A&amp;B &lt;C&gt; \"q\"\txyz</cbc:Name>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<cbc:RegistrationName>Store &amp; Co &lt;Ltd&gt;</cbc:RegistrationName>")));
}

TEST(UblInvoiceBuilder, IssueTimeIsWrittenInUtc)
{
    // The offset is given in seconds, which keeps the test independent of the machine's time zone.
    // 23:30:15.900 at UTC+3 is 20:30:15.900 UTC, and the fraction is cut off: rounding would give
    // 20:30:16.
    const QDateTime lateEvening(QDate(2024, 12, 31), QTime(23, 30, 15, 900), QTimeZone(3 * 3600));
    const QString xml = build(multiBucketSale(), ZatcaSaleInvoice{}, sampleSeller(), lateEvening);
    EXPECT_TRUE(xml.contains(QStringLiteral("<cbc:IssueDate>2024-12-31</cbc:IssueDate>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<cbc:IssueTime>20:30:15Z</cbc:IssueTime>")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<cbc:ActualDeliveryDate>2024-12-31</cbc:ActualDeliveryDate>")));

    // 01:05 on 1 January at UTC+3 is 22:05 on 31 December in UTC, so the date must be converted
    // together with the time. A local date beside the UTC time would be a full day late.
    const QDateTime earlyMorning(QDate(2025, 1, 1), QTime(1, 5, 0), QTimeZone(3 * 3600));
    const QString next = build(multiBucketSale(), ZatcaSaleInvoice{}, sampleSeller(), earlyMorning);
    EXPECT_TRUE(next.contains(QStringLiteral("<cbc:IssueDate>2024-12-31</cbc:IssueDate>")));
    EXPECT_TRUE(next.contains(QStringLiteral("<cbc:IssueTime>22:05:00Z</cbc:IssueTime>")));
}

TEST(UblInvoiceBuilder, DiscountBelowHalfAHalalaWritesNoAllowance)
{
    // 0.004 riyals is 0.4 halala, which rounds to zero.
    FiscalLine line = pricedLine(QStringLiteral("x"), 1, 10, 0.004, 15);
    // Confirms that the discount really vanished from the net before the XML is examined;
    // otherwise the check below would not be about a rounded-away discount.
    ASSERT_EQ(line.net, Halalas(1000));
    const QString xml = build(snapshotOf({line}));
    EXPECT_FALSE(xml.contains(QStringLiteral("cac:AllowanceCharge")));
}

TEST(UblInvoiceBuilder, PaymentMeansCodes)
{
    struct Case {
        QStringList methods;
        QStringList codes;
    };
    // The cases show that letter case is ignored, that a code appears once at the place of its
    // first use, and that an empty tender list counts as cash. "Voucher" falls to code 1, and
    // "cash back card" gives 10 because cash wins over card when a name holds both words.
    const QList<Case> cases = {
        {{"Cash", "Mada card"}, {"10", "48"}},
        {{"Cash", "CASH"}, {"10"}},
        {{}, {"10"}},
        {{"Bank transfer", "Visa", "Voucher", "cash back card"}, {"42", "48", "1", "10"}},
        {{"STC Pay", "Apple Pay"}, {"48"}},
    };
    for (const Case& c : cases) {
        QList<FiscalTender> tenders;
        for (const QString& method : c.methods) {
            tenders.append(FiscalTender{method, Halalas(100), TenderSettlement::paid});
        }
        EXPECT_EQ(UblInvoiceBuilder::paymentMeansCodes(tenders), c.codes) << c.methods.join(u',').toStdString();
    }
}

TEST(UblInvoiceBuilder, UnitPriceText)
{
    struct Case {
        double price;
        const char* text;
    };
    // At least two decimals are written, and more when the price needs them, so 10.125 is not
    // rounded to halalas. A third comes out with sixteen digits, and 0.0000001 as 0.000000 instead
    // of in exponent form, which an XML decimal does not allow.
    const Case cases[] = {{10, "10.00"},         {10.5, "10.50"},   {10.25, "10.25"},
                          {10.125, "10.125"},    {1.0 / 3, "0.3333333333333333"},
                          {0.0000001, "0.000000"}, {0, "0.00"}};
    for (const Case& c : cases) {
        EXPECT_EQ(UblInvoiceBuilder::price(c.price), QLatin1String(c.text)) << c.text;
    }
}

TEST(UblInvoiceBuilder, VatProblems)
{
    // Quantity and price stay at 1, so the cases differ in nothing but rate, category, reason code
    // and reason text.
    auto line = [](double rate, VatCategory category, std::optional<QString> code,
                   std::optional<QString> text = std::nullopt) {
        return pricedLine(QStringLiteral("x"), 1, 1, 0, rate, VatClass{category, std::move(code), std::move(text)});
    };
    struct Case {
        const char* name;
        QList<FiscalLine> lines;
        QStringList problems;
    };
    // The number in brackets is the zero-based line index: in the last case the clash is reported
    // at 2, the second Z line, although a standard line stands between the two. One line can also
    // yield several problems, as a Z line at 15 % with an exempt code does.
    const QList<Case> cases = {
        {"standard at 15 %", {line(15, VatCategory::standard, std::nullopt)}, {}},
        {"standard at 0 %",
         {line(0, VatCategory::standard, std::nullopt)},
         {"zero_rated[0]: a 0.0% line has no VAT category or exemption reason"}},
        {"zero-rated without a reason",
         {line(0, VatCategory::zeroRated, std::nullopt)},
         {"zero_rated[0]: category Z without a reason code"}},
        {"zero-rated at 15 % with an exempt code",
         {line(15, VatCategory::zeroRated, QStringLiteral("VATEX-SA-29"))},
         {"vat_category[0]: category Z at 15.0%", "exemption_code[0]: VATEX-SA-29 is not a Z reason"}},
        {"unknown code",
         {line(0, VatCategory::exempt, QStringLiteral("VATEX-SA-99"))},
         {"exemption_code[0]: VATEX-SA-99 is not a E reason"}},
        {"education needs a buyer id",
         {line(0, VatCategory::zeroRated, QStringLiteral("VATEX-SA-EDU"))},
         {"buyer_id_required[0]: VATEX-SA-EDU needs the buyer national ID"}},
        {"out of scope without text",
         {line(0, VatCategory::outOfScope, QStringLiteral("VATEX-SA-OOS"))},
         {"exemption_text[0]: VATEX-SA-OOS needs a reason text"}},
        {"out of scope with text",
         {line(0, VatCategory::outOfScope, QStringLiteral("VATEX-SA-OOS"), QStringLiteral("Gift card"))},
         {}},
        {"two reasons in one category",
         {line(0, VatCategory::zeroRated, QStringLiteral("VATEX-SA-32")), line(15, VatCategory::standard, std::nullopt),
          line(0, VatCategory::zeroRated, QStringLiteral("VATEX-SA-35"))},
         {"mixed_exemptions[2]: Z lines give VATEX-SA-32 and VATEX-SA-35"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UblInvoiceBuilder::vatProblems(snapshotOf(c.lines)), c.problems) << c.name;
    }
}

TEST(UblInvoiceBuilder, RefusesToBuildWithEveryProblemListed)
{
    // Two unrelated faults, one in the seller and one in the line at index 2, show that checking
    // goes on after the first problem.
    FiscalSnapshot snapshot = multiBucketSale();
    snapshot.sellerVat = QStringLiteral("123");
    snapshot.lines[2].vatClass.reasonCode.reset();
    try {
        (void)build(snapshot);
        FAIL() << "built an invalid snapshot";
    } catch (const UblBuildException& e) {
        // The order is part of the expectation: the seller's problem comes before those of the
        // lines.
        EXPECT_EQ(e.problems(),
                  (QStringList{QStringLiteral("seller_vat: \"123\" is not a VAT number: 15 digits, first and last 3"),
                               QStringLiteral("zero_rated[2]: category Z without a reason code")}));
        EXPECT_EQ(e.toString(), QStringLiteral("UblBuildException: ") + e.problems().join(QStringLiteral("; ")));
    }
}

TEST(ZatcaAddress, WarningsAndWrittenParts)
{
    ZatcaAddress onlyBuilding;
    // The surrounding spaces are trimmed before the four-digit check and before writing, so this
    // draws no warning about the number and appears as 1234.
    onlyBuilding.buildingNumber = QStringLiteral(" 1234 ");
    EXPECT_EQ(onlyBuilding.warnings(),
              (QStringList{"no street", "no district", "no city", "no postal code"}));
    // Warnings do not stop the build. The building number is followed directly by the country,
    // which shows that absent parts leave no empty elements behind.
    const QString xml = build(multiBucketSale(), ZatcaSaleInvoice{}, ZatcaSellerParty{QStringLiteral(" "), onlyBuilding});
    EXPECT_TRUE(xml.contains(QStringLiteral("            <cac:PostalAddress>\n"
                                            "                <cbc:BuildingNumber>1234</cbc:BuildingNumber>\n"
                                            "                <cac:Country>\n")));
    EXPECT_FALSE(xml.contains(QStringLiteral("PartyIdentification"))); // blank CRN

    ZatcaAddress oddBuilding;
    oddBuilding.buildingNumber = QStringLiteral("12A");
    oddBuilding.street = QStringLiteral("King Fahd Rd");
    EXPECT_EQ(oddBuilding.warnings(),
              (QStringList{"no district", "no city", "no postal code", "building number 12A is not 4 digits"}));

    // An address with nothing in it gives one summary warning instead of one for each absent part.
    EXPECT_EQ(ZatcaAddress{}.warnings(), QStringList{QStringLiteral("none given")});
    EXPECT_TRUE(ZatcaAddress{}.isEmpty());
    const QString none = build(multiBucketSale(), ZatcaSaleInvoice{}, ZatcaSellerParty{QStringLiteral("1"), std::nullopt});
    EXPECT_FALSE(none.contains(QStringLiteral("cac:PostalAddress")));
}

} // namespace
} // namespace zarvo
