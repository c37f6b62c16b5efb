#include "core/zatca/fiscal_snapshot.h"

#include "zatca_fixtures.h"

#include <cmath>
#include <functional>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using test::multiBucketSale;
using test::pricedLine;
using test::snapshotOf;

QStringList texts(const QList<FiscalProblem>& problems)
{
    QStringList out;
    for (const FiscalProblem& problem : problems) {
        out.append(problem.toString());
    }
    return out;
}

VatClass zeroRated()
{
    return VatClass{VatCategory::zeroRated, QStringLiteral("VATEX-SA-32"), std::nullopt};
}

QStringList codes(const QList<FiscalProblem>& problems)
{
    QStringList out;
    for (const FiscalProblem& problem : problems) {
        out.append(problem.code + (problem.line ? QStringLiteral("[%1]").arg(*problem.line) : QString()));
    }
    return out;
}

TEST(FiscalSnapshotValidator, AConsistentSaleHasNoProblems)
{
    EXPECT_TRUE(FiscalSnapshotValidator::validate(multiBucketSale()).isEmpty());
}

TEST(FiscalSnapshotValidator, EachInconsistencyIsReportedInOrder)
{
    struct Case {
        const char* name;
        std::function<void(FiscalSnapshot&)> breakIt;
        QStringList expected;
    };
    const QList<Case> cases = {
        {"blank seller", [](FiscalSnapshot& s) { s.sellerName = QStringLiteral("  "); },
         {QStringLiteral("seller_name: the seller name is empty")}},
        {"14-digit VAT number", [](FiscalSnapshot& s) { s.sellerVat = QStringLiteral("39999999990003"); },
         {QStringLiteral("seller_vat: \"39999999990003\" is not a VAT number: 15 digits, first and last 3")}},
        {"VAT number starting with 2", [](FiscalSnapshot& s) { s.sellerVat = QStringLiteral("299999999900003"); },
         {QStringLiteral("seller_vat: \"299999999900003\" is not a VAT number: 15 digits, first and last 3")}},
        {"VAT number with blanks", [](FiscalSnapshot& s) { s.sellerVat = QStringLiteral(" 399999999900003"); },
         {QStringLiteral("seller_vat: \" 399999999900003\" is not a VAT number: 15 digits, first and last 3")}},
        {"VAT number with a final line feed", [](FiscalSnapshot& s) { s.sellerVat = QStringLiteral("399999999900003\n"); },
         {QStringLiteral("seller_vat: \"399999999900003\n\" is not a VAT number: 15 digits, first and last 3")}},
        {"Arabic-Indic digits", [](FiscalSnapshot& s) { s.sellerVat = QStringLiteral("3٩٩٩٩٩٩٩٩٩٠٠٠٠3"); },
         {QStringLiteral("seller_vat: \"3٩٩٩٩٩٩٩٩٩٠٠٠٠3\" is not a VAT number: 15 digits, first and last 3")}},
        {"line net off", [](FiscalSnapshot& s) { s.lines[0].net = Halalas(1799); },
         {QStringLiteral("line_taxable[0]: net 17.99 but subtotal \u2212 discount is 18.00"),
          QStringLiteral("line_row_total[0]: line total 20.70 but net + VAT is 20.69")}},
        {"line VAT off", [](FiscalSnapshot& s) { s.lines[1].vatAmount = Halalas(195); },
         {QStringLiteral("line_tax[1]: VAT 1.95 but 13.05 at 15.0% is 1.96"),
          QStringLiteral("line_row_total[1]: line total 15.01 but net + VAT is 15.00")}},
        {"header VAT off", [](FiscalSnapshot& s) { s.vat = Halalas(465); },
         {QStringLiteral("header_tax: VAT 4.65 but the rate breakdown sums to 4.66"),
          QStringLiteral("header_total: total 53.21 but net + VAT is 53.20")}},
        {"header subtotal and discount off",
         [](FiscalSnapshot& s) {
             s.subtotal += Halalas(100);
             s.discount += Halalas(100);
         },
         {QStringLiteral("header_subtotal: subtotal 51.55 but the lines sum to 50.55"),
          QStringLiteral("header_discount: discount 3.00 but the lines sum to 2.00")}},
        {"card without an answer",
         [](FiscalSnapshot& s) { s.tenders[1].settlement = TenderSettlement::awaitingTerminal; },
         {QStringLiteral("tender_unresolved: Mada card 33.21 has no answer from the terminal yet"),
          QStringLiteral("tender_sum: paid 20.00 against a total of 53.21")}},
        // Half a halala goes when the till's riyals are converted.
        {"tenders half a halala short pass",
         [](FiscalSnapshot& s) { s.tenders[1].amount = Halalas::fromRiyals(33.214); }, {}},
        {"tenders a halala short", [](FiscalSnapshot& s) { s.tenders[1].amount = Halalas(3320); },
         {QStringLiteral("tender_sum: paid 53.20 against a total of 53.21")}},
        {"zero quantity", [](FiscalSnapshot& s) { s.lines[2].quantity = 0; },
         {QStringLiteral("line_quantity[2]: quantity 0 — a return is a credit note, not a line")}},
        {"negative rate", [](FiscalSnapshot& s) { s.lines[2].vatRate = -5; },
         {QStringLiteral("line_negative[2]: a negative amount on \"دواء Panadol 500mg\""),
          QStringLiteral("line_tax[2]: VAT 0.00 but 12.50 at -5.0% is -0.63"),
          // the bucket of the line now taxes at −5 %
          QStringLiteral("header_tax: VAT 4.66 but the rate breakdown sums to 4.03"),
         }},
    };
    for (const Case& c : cases) {
        FiscalSnapshot snapshot = multiBucketSale();
        c.breakIt(snapshot);
        EXPECT_EQ(texts(FiscalSnapshotValidator::validate(snapshot)), c.expected) << c.name;
    }
}

TEST(FiscalSnapshotValidator, NoLinesReportsSellerLinesAndTendersButNoHeader)
{
    FiscalSnapshot snapshot = multiBucketSale();
    snapshot.lines.clear();
    snapshot.sellerName.clear();
    EXPECT_EQ(codes(FiscalSnapshotValidator::validate(snapshot)), (QStringList{"seller_name", "no_lines"}));

    snapshot.tenders[0].amount = Halalas(100);
    EXPECT_EQ(codes(FiscalSnapshotValidator::validate(snapshot)),
              (QStringList{"seller_name", "no_lines", "tender_sum"}));

    // No tenders pass only against a total of zero.
    snapshot.tenders.clear();
    EXPECT_EQ(codes(FiscalSnapshotValidator::validate(snapshot)),
              (QStringList{"seller_name", "no_lines", "tender_sum"}));
    snapshot.total = Halalas();
    EXPECT_EQ(codes(FiscalSnapshotValidator::validate(snapshot)), (QStringList{"seller_name", "no_lines"}));
}

TEST(FiscalSnapshotValidator, FiguresThatCannotBeComputedAreProblemsNotCrashes)
{
    FiscalSnapshot snapshot = multiBucketSale();
    snapshot.lines[1].vatRate = std::nan("");
    snapshot.lines[3].vatRate = std::numeric_limits<double>::infinity();
    QList<FiscalProblem> problems;
    ASSERT_NO_THROW(problems = FiscalSnapshotValidator::validate(snapshot));
    EXPECT_EQ(codes(problems), (QStringList{"line_tax[1]", "line_tax[3]", "header_tax"}));
    EXPECT_EQ(problems[0].toString(), QStringLiteral("line_tax[1]: VAT 1.96 but 13.05 at NaN% is NaN"));

    // Amounts whose sums do not fit in 64 bits: reported, never wrapped.
    const Halalas huge(std::numeric_limits<int64_t>::max() / 2 + 1);
    FiscalSnapshot large = snapshotOf({pricedLine(QStringLiteral("a"), 1, 1, 0, 0, zeroRated()),
                                       pricedLine(QStringLiteral("b"), 1, 1, 0, 0, zeroRated())});
    for (FiscalLine& line : large.lines) {
        line.subtotal = line.net = line.lineTotal = huge;
    }
    large.subtotal = large.total = large.tenders[0].amount = huge;
    ASSERT_NO_THROW(problems = FiscalSnapshotValidator::validate(large));
    EXPECT_EQ(texts(problems),
              (QStringList{QStringLiteral("header_subtotal: subtotal 46116860184273879.04 but the lines sum to NaN"),
                           QStringLiteral("header_tax: VAT 0.00 but the rate breakdown sums to NaN")}));
}

TEST(VatBuckets, TaxIsRoundedOncePerBucketNotPerLine)
{
    // Each 0.05 line has VAT 0.0075 → 0.01; the bucket's 0.15 has 0.0225 → 0.02.
    const FiscalLine line = pricedLine(QStringLiteral("Sweet"), 1, 0.05, 0, 15);
    ASSERT_EQ(line.vatAmount, Halalas(1));

    FiscalSnapshot two = snapshotOf({line, line});
    EXPECT_EQ(FiscalSnapshotValidator::bucketedTax(two.lines), Halalas(2));
    EXPECT_TRUE(FiscalSnapshotValidator::validate(two).isEmpty());

    FiscalSnapshot three = snapshotOf({line, line, line});
    EXPECT_EQ(FiscalSnapshotValidator::bucketedTax(three.lines), Halalas(2));
    three.vat = Halalas(3); // the sum of the line VATs
    three.total = Halalas(18);
    three.tenders[0].amount = Halalas(18);
    EXPECT_EQ(texts(FiscalSnapshotValidator::validate(three)),
              QStringList{QStringLiteral("header_tax: VAT 0.03 but the rate breakdown sums to 0.02")});
}

TEST(VatBuckets, KeyedByRateCategoryAndReasonInFirstAppearanceOrder)
{
    const VatClass export_{VatCategory::zeroRated, QStringLiteral("VATEX-SA-32"), QStringLiteral("first text")};
    const VatClass exportOtherText{VatCategory::zeroRated, QStringLiteral("VATEX-SA-32"), QStringLiteral("other")};
    const VatClass medicine{VatCategory::zeroRated, QStringLiteral("VATEX-SA-35"), std::nullopt};
    const QList<FiscalLine> lines = {
        pricedLine(QStringLiteral("a"), 1, 10, 0, 0, export_),   pricedLine(QStringLiteral("b"), 1, 100, 0, 15),
        pricedLine(QStringLiteral("c"), 1, 3, 0, 0, medicine),   pricedLine(QStringLiteral("d"), 1, 20, 0, 0, exportOtherText),
        pricedLine(QStringLiteral("e"), 1, 0.10, 0, 15.00001), // same basis points as 15
    };
    const QList<VatBucket> buckets = FiscalSnapshotValidator::vatBuckets(lines);
    ASSERT_EQ(buckets.size(), 3);
    // texts differ, one bucket, first line's class
    EXPECT_EQ(buckets[0], (VatBucket{0, export_, Halalas(3000), Halalas(0)}));
    EXPECT_EQ(buckets[1], (VatBucket{15, VatClass::standardClass(), Halalas(10010), Halalas(1502)}));
    EXPECT_EQ(buckets[2], (VatBucket{0, medicine, Halalas(300), Halalas(0)}));
}

} // namespace
} // namespace zarvo
