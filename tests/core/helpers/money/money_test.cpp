/*
 * Checks how money amounts move between riyals in doubles and whole halalas in 64-bit integers,
 * and how catalogue texts become a VAT class. Tables of cases are run through one function at a
 * time, and the expected numbers sit on or beside a rounding tie, a range limit or a change of
 * notation. Halves go away from zero throughout, so a negative amount mirrors its positive twin.
 * Conversion and arithmetic on halalas throw when the result does not fit, while the riyal helpers
 * let NaN and infinity through. VAT codes are matched exactly in the exemption table but trimmed
 * and case-free as categories.
 */
#include "core/helpers/money/money.h"
#include "core/helpers/money/vat_class.h"

#include <cmath>
#include <iomanip>
#include <limits>

#include <gtest/gtest.h>

#include "qt_printers.h"

namespace zarvo {
namespace {

TEST(MoneyHelpers, HalalasOfRoundsAsWrittenAndHalfAwayFromZero)
{
    struct Case {
        double riyals;
        // The last row's result is odd and above 2^53, so no double can hold it; a product riyals
        // * 100 kept in a double would miss it. The row 1e9 + 0.00495 lies truly below the half
        // and must stay down.
        int64_t halalas;
    };
    // 1.005, 2.675 and 3 × 3.335 are held just below the half, and round as
    // written; large amounts keep their halalas (no relative nudge that
    // grows with the amount).
    const Case cases[] = {
        {1.005, 101},
        {0.285, 29},
        {-1.005, -101},
        {2.675, 268},
        {0.005, 1},
        {-0.005, -1},
        {10.0, 1000},
        {0.0, 0},
        {-0.004, 0},
        {1234.5, 123450},
        {0.1 + 0.2, 30},
        {3 * 3.335, 1001},
        {33.33 * 10 / 100, 333},
        {1e-300, 0},
        {5e10, 5'000'000'000'000},
        {6e10, 6'000'000'000'000},
        {-6e10, -6'000'000'000'000},
        {1e10 + 0.004, 1'000'000'000'000},
        {1e9 + 0.00495, 100'000'000'000},
        {999'999'999'999.994, 99'999'999'999'999},
        {1e12 + 0.005, 100'000'000'000'001},
        {92'233'720'368'547.75, 9'223'372'036'854'775},
    };
    for (const Case& c : cases) {
        // Seventeen digits identify a double, so a failing row shows 1.0049999999999999 and not
        // the 1.005 it was written as.
        EXPECT_EQ(halalasOf(c.riyals).count(), c.halalas) << std::setprecision(17) << c.riyals;
        EXPECT_EQ(Halalas::fromRiyals(c.riyals), Halalas(c.halalas));
    }
}

TEST(MoneyHelpers, HalalasOfRefusesWhatCannotBeAnInteger)
{
    EXPECT_THROW((void)halalasOf(std::nan("")), std::domain_error);
    EXPECT_THROW((void)halalasOf(std::numeric_limits<double>::infinity()), std::domain_error);
    EXPECT_THROW((void)halalasOf(1e300), std::domain_error);
    // Doubles of this size are 16 apart, so the literal is held as -92233720368547760, which is
    // 192 halalas below the smallest int64.
    EXPECT_THROW((void)halalasOf(-92'233'720'368'547'758.08), std::domain_error);
}

TEST(MoneyHelpers, VatOnHalalasRoundsTiesAwayFromZero)
{
    struct Case {
        int64_t halalas;
        double rate;
        int64_t vat;
    };
    // Rates are in percent. 10 halalas at 15 give 1.5 and round to 2, -10 give -2, and 3 give
    // 0.45, which rounds to 0.
    const Case cases[] = {
        {1000, 15, 150}, {3, 15, 0},  {4, 15, 1},      {10, 15, 2},        {-10, 15, -2}, {-3, 15, 0},
        {-4, 15, -1},    {15, 15, 2}, {100, 0.05, 0},  {10000, 0.05, 5},   {0, 15, 0},    {1, 50, 1},
        {-1, 50, -1},    {5, 5, 0},   {999999, 15, 150000}, // 149999.85 → 150000
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vatHalalas(Halalas(c.halalas), c.rate), Halalas(c.vat)) << c.halalas << " at " << c.rate;
    }
    EXPECT_EQ(basisPointsOf(15), 1500);
    EXPECT_EQ(basisPointsOf(0.05), 5);
    // A basis point is a hundredth of a percent: 15.004 is 1500.4 of them, so the third decimal of
    // a rate is lost here.
    EXPECT_EQ(basisPointsOf(15.004), 1500);
}

TEST(MoneyHelpers, RiyalHelpers)
{
    EXPECT_DOUBLE_EQ(vatOf(10.00, 15), 1.5);
    EXPECT_DOUBLE_EQ(grossOf(10.00, 15), 11.5); // whole halalas: only the VAT is rounded
    // 10.004 × 1.15 is 11.5046, which rounds to 11.50; adding a rounded VAT of 1.50 to the net
    // would leave 11.504.
    EXPECT_DOUBLE_EQ(grossOf(10.004, 15), 11.5); // a fraction of a halala: the gross is rounded
    EXPECT_DOUBLE_EQ(grossOf(0.03, 15), 0.03); // VAT 0.45 halala rounds to 0
    EXPECT_DOUBLE_EQ(roundMoney(1.005), 1.01);
    // Values that are not finite come back unchanged here, where halalasOf throws
    // std::domain_error.
    EXPECT_TRUE(std::isnan(roundMoney(std::nan(""))));
    EXPECT_EQ(roundMoney(-std::numeric_limits<double>::infinity()), -std::numeric_limits<double>::infinity());
    EXPECT_DOUBLE_EQ(percentOf(33.33, 10), 3.33);
    EXPECT_DOUBLE_EQ(percentOf(0.05, 10), 0.01); // 0.005 rounds up
}

TEST(MoneyHelpers, AmountTextHasTwoDecimalsRoundedHalfAwayFromZero)
{
    struct Case {
        double amount;
        const char* text;
    };
    // An amount that rounds to zero loses its sign: -0.004 reads "0.00", not "-0.00".
    const Case cases[] = {{1234.5, "1234.50"}, {-3, "-3.00"},   {1.005, "1.01"},  {-1.005, "-1.01"},
                          {0.004, "0.00"},     {-0.004, "0.00"}, {2.675, "2.68"}, {0.1 + 0.2, "0.30"},
                          {1e9, "1000000000.00"}, {6e10, "60000000000.00"}};
    for (const Case& c : cases) {
        EXPECT_EQ(moneyText(c.amount), QLatin1String(c.text)) << c.amount;
    }
    EXPECT_EQ(moneyText(std::nan("")), QStringLiteral("NaN"));
    // The smallest int64 has no positive counterpart, so its text cannot be made by negating the
    // count first.
    EXPECT_EQ(Halalas(std::numeric_limits<int64_t>::min()).text(), QStringLiteral("-92233720368547758.08"));
    // -5 / 100 is 0 in integers and carries no sign, so the minus has to come from the whole
    // count.
    EXPECT_EQ(Halalas(-5).text(), QStringLiteral("-0.05"));
}

TEST(MoneyHelpers, HalalasArithmeticRefusesToWrap)
{
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    EXPECT_EQ(Halalas(kMax - 1) + Halalas(1), Halalas(kMax));
    EXPECT_EQ(Halalas(kMin + 1) - Halalas(1), Halalas(kMin));
    // kMax / 3 * 3 is kMax - 1, the largest multiple of three that still fits.
    EXPECT_EQ(Halalas(kMax / 3) * 3, Halalas(kMax / 3 * 3));
    EXPECT_THROW((void)(Halalas(kMax) + Halalas(1)), std::overflow_error);
    EXPECT_THROW((void)(Halalas(kMin) - Halalas(1)), std::overflow_error);
    EXPECT_THROW((void)(-Halalas(kMin)), std::overflow_error);
    // kMax / 2 + 1 is 2^62, and doubling it gives 2^63, one past kMax.
    EXPECT_THROW((void)(Halalas(kMax / 2 + 1) * 2), std::overflow_error);
    EXPECT_THROW((void)(3 * Halalas(kMin / 2)), std::overflow_error);
}

TEST(MoneyHelpers, ShortestTextReadsBackAsTheSameDouble)
{
    struct Case {
        double value;
        const char* text;
    };
    // Whole numbers keep a ".0". Exponents start below 0.000001 and are in use at 1e21, and digits
    // a double does not need become zeros, as in ...345680.0.
    const Case cases[] = {{15, "15.0"},      {0.05, "0.05"},   {10.125, "10.125"}, {1e-7, "1e-7"},
                          {1.5e-7, "1.5e-7"}, {0.000001, "0.000001"}, {1e21, "1e+21"}, {123456789012345678.0, "123456789012345680.0"},
                          {-2.5, "-2.5"},    {0.0, "0.0"},     {1.0 / 3, "0.3333333333333333"}};
    for (const Case& c : cases) {
        EXPECT_EQ(shortestText(c.value), QLatin1String(c.text)) << c.text;
    }
}

TEST(VatClassification, CategoryCodesParseTrimmedAndCaseFree)
{
    EXPECT_EQ(VatCategories::parse(QStringLiteral(" z ")), VatCategory::zeroRated);
    EXPECT_EQ(VatCategories::parse(QStringLiteral("S")), VatCategory::standard);
    EXPECT_EQ(VatCategories::parse(QStringLiteral("o")), VatCategory::outOfScope);
    EXPECT_EQ(VatCategories::parse(std::nullopt), std::nullopt);
    EXPECT_EQ(VatCategories::parse(QString()), std::nullopt);
    EXPECT_EQ(VatCategories::parse(QStringLiteral("X")), std::nullopt);
    EXPECT_EQ(VatCategories::parse(QStringLiteral("standard")), std::nullopt); // a name is not a code
}

TEST(VatClassification, CatalogueTextsBecomeAClass)
{
    // No category: standard, and the reason is dropped even when given.
    EXPECT_EQ(VatClass::fromCatalogue(std::nullopt, QStringLiteral("VATEX-SA-32"), QStringLiteral("x")),
              VatClass::standardClass());
    // An unknown category code counts as no category, so its reason code is dropped as well.
    EXPECT_EQ(VatClass::fromCatalogue(QStringLiteral("Q"), QStringLiteral("VATEX-SA-32"), std::nullopt),
              VatClass::standardClass());
    // Blank or empty reason parts become nullopt rather than empty text, so two classes without a
    // reason compare equal.
    EXPECT_EQ(VatClass::fromCatalogue(QStringLiteral("Z"), QStringLiteral("   "), QStringLiteral(" why ")),
              (VatClass{VatCategory::zeroRated, std::nullopt, QStringLiteral("why")}));
    EXPECT_EQ(VatClass::fromCatalogue(QStringLiteral("e"), QStringLiteral(" VATEX-SA-29 "), QString()),
              (VatClass{VatCategory::exempt, QStringLiteral("VATEX-SA-29"), std::nullopt}));
}

TEST(VatClassification, ExemptionTable)
{
    EXPECT_EQ(VatExemptions::rows().size(), 20u);
    EXPECT_EQ(VatExemptions::textOf(QStringLiteral("VATEX-SA-32")), QStringLiteral("Export of goods"));
    EXPECT_EQ(VatExemptions::textOf(QStringLiteral("VATEX-SA-32(bis)")),
              QStringLiteral("Supply under Customs Suspension Arrangement"));
    EXPECT_EQ(VatExemptions::textOf(QStringLiteral("VATEX-SA-OOS")), std::nullopt);
    // Exemption codes must match to the letter: lower case or a leading space finds nothing.
    EXPECT_EQ(VatExemptions::textOf(QStringLiteral("vatex-sa-32")), std::nullopt);
    EXPECT_EQ(VatExemptions::textOf(QStringLiteral(" VATEX-SA-32")), std::nullopt);
    // The next line dereferences the pointer, so a missing row has to stop the test here.
    ASSERT_NE(VatExemptions::find(QStringLiteral("VATEX-SA-29-7")), nullptr);
    EXPECT_EQ(VatExemptions::find(QStringLiteral("VATEX-SA-29-7"))->category, VatCategory::exempt);
}

} // namespace
} // namespace zarvo
