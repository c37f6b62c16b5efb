// The X-report document read back by independent tools: page size, the
// fonts embedded, the captions and figures in both languages, the flow over
// pages, and the item codes as barcodes (one Arabic SKU must not sink it).

#include "features/till_sessions/view/x_report_pdf_service.h"
#include "ui/common/date_helpers.h"

#include "support/log_capture.h"
#include "support/printing/arabic_shaping.h"
#include "support/printing/pdf_tools.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace zarvo::test;

// Only the category and item names follow the language; the cashier, SKU and payment names that
// report() fills in stay the same for both.
struct Names {
    QString category;
    QString coffee;
    QString tea;
};

const Names kEnglish{QStringLiteral("Drinks"), QStringLiteral("Arabic coffee"), QStringLiteral("Mint tea")};
const Names kArabic{QStringLiteral("مشروبات"), QStringLiteral("قهوة عربية"), QStringLiteral("شاي بالنعناع")};

// Builds one session whose figures agree with each other. Amounts are in halalas, a hundredth of
// the printed unit, so Halalas(4600) is expected on the page as 46.00. extraItems lengthens the
// item list by lines of 1.00 each and moves the item and sales totals with it; the tax, payment,
// session and cash figures stay fixed, so they match the sales total only when extraItems is 0.
XReportData report(const Names& names, int extraItems = 0)
{
    XReportData data;
    data.sessionId = 512;
    data.sessionRef = QStringLiteral("11 / 3 / 512");
    data.cashierName = QStringLiteral("Sara Al-Harbi");
    data.employeeId = QStringLiteral("1001");
    data.openedAt = QDateTime(QDate(2026, 3, 10), QTime(5, 0), Qt::UTC);
    data.generatedAt = QDateTime(QDate(2026, 3, 10), QTime(15, 0), Qt::UTC);
    // Quantity and amount are the sums of the two items below: 2 + 1 = 3 and 3450 + 1150 = 4600.
    // Change an item and these must change too.
    XReportCategorySection drinks{names.category, 3, Halalas(4600), {}};
    drinks.items.push_back({QStringLiteral("SKU-10042"), names.coffee, 2, Halalas(3450), QStringLiteral("Disc: 10.0%")});
    // The tea has neither SKU nor discount note, so both optional parts of an item line are
    // covered. Its empty code also keeps the count of encoded barcodes in the Arabic SKU test at
    // 2.
    drinks.items.push_back({QString(), names.tea, 1, Halalas(1150), std::nullopt});
    for (int i = 0; i < extraItems; ++i) {
        drinks.items.push_back({QString(), QStringLiteral("Item %1").arg(i + 1), 1, Halalas(100), std::nullopt});
        drinks.quantity += 1;
        drinks.amount += Halalas(100);
    }
    // The section is copied in here, so the loop that adds items has to come first.
    data.sections.push_back(drinks);
    data.totalQuantity = drinks.quantity;
    data.itemsTotal = drinks.amount;
    // One halala more than the items makes the sales total 46.01 against 46.00, so the row checks
    // can tell a total from the sum of the items.
    data.totalSales = drinks.amount + Halalas(1);
    data.taxBuckets = {{15, Halalas(4000), Halalas(600)}};
    data.vatTotal = Halalas(600);
    data.netSales = Halalas(4000);
    // 23.00 + 23.01 = 46.01, the sales total. The two amounts differ so that swapped payment rows
    // are noticed.
    data.payments = {{QStringLiteral("Cash"), Halalas(2300)}, {QStringLiteral("mada"), Halalas(2301)}};
    data.paymentsTotal = Halalas(4601);
    data.sessionOrderCount = 2;
    data.sessionGrossSales = Halalas(4601);
    data.sessionVatTotal = Halalas(600);
    data.cashPaymentsTotal = Halalas(2300);
    data.cardPaymentsTotal = Halalas(2301);
    data.openingCash = Halalas(25075);
    // Opening cash plus the cash payments only, 25075 + 2300 = 27375; the card payments do not
    // enter the drawer.
    data.expectedCash = Halalas(27375);
    return data;
}

// Writes the report with a fresh service, so no barcode encoded for an earlier document is carried
// over, and returns the path of the kept PDF for the reading tools.
QString written(const QString& name, const XReportData& data)
{
    XReportPdfService service;
    return pdf::keep(QStringLiteral("x_report_") + name, service.write(data));
}

// Each language gets its own document, and both go through the same checks, because the captions
// are printed in both languages whichever names the items have.
TEST(XReportPdf, IsA4InTheBundledFontsOnlyWithItsCaptionsAndFiguresInBothLanguages)
{
    ZARVO_SKIP_WITHOUT_TOOLS(QStringLiteral("pdfinfo"), QStringLiteral("pdffonts"), QStringLiteral("pdftotext"));
    // Opened at 05:00 UTC, 08:00 in Riyadh.
    setDeviceTimeZone(QTimeZone(QByteArrayLiteral("Asia/Riyadh")));
    for (const auto& [language, names] : {std::pair{"en", kEnglish}, std::pair{"ar", kArabic}}) {
        SCOPED_TRACE(language);
        const QString path = written(QString::fromLatin1(language), report(names));
        const pdf::Info info = pdf::info(path);
        EXPECT_EQ(info.pages, 2);
        // A4 in points of 1/72 inch: 210 mm / 25.4 * 72 = 595.28 wide, and 297 mm gives 841.89
        // high. Half a point is left for rounding.
        EXPECT_NEAR(info.width, 595.28, 0.5);
        EXPECT_NEAR(info.height, 841.89, 0.5);

        const std::vector<pdf::Font> fonts = pdf::fonts(path);
        // Without this an empty font list would pass, as the loop below would have nothing to
        // check.
        ASSERT_FALSE(fonts.empty());
        for (const pdf::Font& font : fonts) {
            // Matching the start of the name lets every weight of the two families through, such
            // as a bold one, while a substituted system font fails.
            EXPECT_TRUE(font.name.startsWith(QStringLiteral("Almarai")) || font.name.startsWith(QStringLiteral("Poppins")))
                << font.name.toStdString();
            EXPECT_TRUE(font.embedded) << font.name.toStdString();
        }

        const QString text = pdf::logical(pdf::text(path));
        // Only the last three texts depend on the language. Page text and expected text both go
        // through pdf::logical, so that they are compared in the same character order.
        for (const QString& expected :
             {QStringLiteral("Daily Sales Report X"), QStringLiteral("تقرير المبيعات اليومية"), QStringLiteral("النقد المتوقع"),
              QStringLiteral("Expected cash in drawer"), QStringLiteral("273.75"), QStringLiteral("250.75"),
              QStringLiteral("46.01"), QStringLiteral("Sara Al-Harbi"), QStringLiteral("1001"), names.category, names.coffee, names.tea}) {
            EXPECT_TRUE(text.contains(pdf::logical(expected))) << expected.toStdString();
        }
        // The opening time as the captions are, in English and in Arabic
        // (the reader gives the Arabic run in its drawn order, and the two
        // in either order).
        EXPECT_TRUE(text.contains(QStringLiteral("08:00 AM"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("ص ?08:00|08:00 ?ص")))) << text.toStdString();
        // The report's date is its own day-first form (a receipt writes the
        // year first), in Western digits, in either language.
        EXPECT_TRUE(text.contains(QStringLiteral("10/03/2026"))) << text.toStdString();
    }
    // The zone is set outside the test's own objects, so it has to be cleared again or later tests
    // in this process would print their times in it.
    setDeviceTimeZone(std::nullopt);
}

// The report's Arabic as an independent shaper draws it (joined, from the
// right), its Arabic names too; and each figure on the line of its caption.
TEST(XReportPdf, ItsArabicIsDrawnAsHarfBuzzShapesItAndEveryFigureStandsByItsCaption)
{
    ZARVO_SKIP_WITHOUT_TOOLS(ZARVO_ARABIC_SHAPING_TOOLS);
    const QString arabic = written(QStringLiteral("ar_shaped"), report(kArabic));
    for (const QString& run :
         {QStringLiteral("تقرير المبيعات اليومية"), QStringLiteral("رقم الجلسة"), QStringLiteral("وقت الفتح"),
          QStringLiteral("المبيعات"), QStringLiteral("المنتج"), QStringLiteral("الكمية"), QStringLiteral("المبلغ"),
          kArabic.category, kArabic.coffee, kArabic.tea, QStringLiteral("الضرائب على المبيعات"), QStringLiteral("المدفوعات"),
          QStringLiteral("المجموع"), QStringLiteral("إجمالي الضريبة"), QStringLiteral("النقد الافتتاحي"),
          QStringLiteral("النقد المتوقع")}) {
        // An empty result means the run was drawn as expected; otherwise the text it holds becomes
        // the failure message.
        const std::optional<QString> fault = pdf::misdrawnArabic(arabic, run);
        EXPECT_FALSE(fault) << fault.value_or(QString()).toStdString();
    }

    // Rows are put together from single words, which is why the captions below are one word each,
    // such as "coffee" for "Arabic coffee".
    const std::vector<pdf::Row> rows = pdf::rows(pdf::words(written(QStringLiteral("en_rows"), report(kEnglish))));
    struct Figure {
        const char* caption;
        const char* value;
    };
    // The same figure may stand in several rows (46.01 is both Total and Gross), so finding it
    // somewhere in the text would not prove it is beside the right caption. In the 15% row, 6.00
    // is the tax on 40.00 and 46.00 the two together.
    for (const Figure& f : {Figure{"Drinks", "46.00"}, Figure{"coffee", "34.50"}, Figure{"coffee", "2.0"},
                            Figure{"tea", "11.50"}, Figure{"15%", "6.00"}, Figure{"15%", "46.00"}, Figure{"Cash", "23.00"},
                            Figure{"mada", "23.01"}, Figure{"Total", "46.01"}, Figure{"Gross", "46.01"},
                            Figure{"VAT", "6.00"}, Figure{"Opening", "250.75"}, Figure{"Expected", "273.75"}}) {
        EXPECT_TRUE(pdf::rowWith(rows, QString::fromUtf8(f.caption), QString::fromUtf8(f.value)))
            << f.caption << " " << f.value;
    }
}

TEST(XReportPdf, ALongReportFlowsOverPagesWithTheHeaderOnTheFirstOnly)
{
    ZARVO_SKIP_WITHOUT_TOOLS(QStringLiteral("pdfinfo"), QStringLiteral("pdftotext"));
    const QString path = written(QStringLiteral("long"), report(kEnglish, 160));
    // The report without extra items takes two pages, so a third shows that the item list itself
    // has flowed on.
    EXPECT_GE(pdf::info(path).pages, 3);
    const QString text = pdf::text(path);
    // Counted over the text of the whole document: a header repeated on a later page would give 2
    // or more.
    EXPECT_EQ(text.count(QStringLiteral("Daily Sales Report X")), 1);
    EXPECT_EQ(text.count(QStringLiteral("SESSION ID")), 1);
    // Nothing lost at the page breaks; the figures after the items follow.
    for (int i = 1; i <= 160; ++i) {
        // The number must be followed by a line end or a space, or "Item 1" would be found inside
        // "Item 10" and a lost line would go unnoticed.
        ASSERT_TRUE(text.contains(QStringLiteral("Item %1\n").arg(i)) || text.contains(QStringLiteral("Item %1 ").arg(i)))
            << i;
    }
    EXPECT_TRUE(text.contains(QStringLiteral("Expected cash in drawer")));
}

TEST(XReportPdf, AnArabicSkuLeavesOnlyItsBarcodeOutAndIsLoggedOnce)
{
    ZARVO_SKIP_WITHOUT_TOOLS(QStringLiteral("pdftotext"), QStringLiteral("pdftoppm"), QStringLiteral("zbarimg"));
    XReportData data = report(kEnglish);
    const QString arabicSku = QStringLiteral("قهـ-12");
    // Two items share the Arabic code, so the checks below can tell one attempt per code from one
    // attempt per item line.
    data.sections[0].items.push_back({arabicSku, QStringLiteral("Dates box"), 1, Halalas(100), std::nullopt});
    data.sections[0].items.push_back({arabicSku, QStringLiteral("Dates tin"), 1, Halalas(100), std::nullopt});
    // Has to exist before write(), or the warning logged while the document is made would be
    // missed.
    LogCapture logs;
    // Made here rather than through written(), because its barcode count and lookup are asked
    // after the document is done.
    XReportPdfService service;
    const QString path = pdf::keep(QStringLiteral("x_report_arabic_sku"), service.write(data));
    EXPECT_EQ(logs.count(QStringLiteral("cannot be printed as a Code 128 barcode")), 1);
    // Each code was encoded once, the one that could not be included.
    EXPECT_EQ(service.barcodesEncoded(), 2);
    EXPECT_FALSE(service.barcodeFor(arabicSku).has_value());

    const QString text = pdf::logical(pdf::text(path));
    EXPECT_TRUE(text.contains(QStringLiteral("Dates box")));
    EXPECT_TRUE(text.contains(QStringLiteral("Dates tin")));
    // The one barcode on the page is the ASCII SKU's, read back at 600 dpi.
    const QString png = pdf::renderPng(path, 600);
    // The order of the options matters: -Sdisable turns every symbology off, then Code 128 alone
    // is turned on, so bars or shapes read as another kind cannot add a result. --raw leaves out
    // the symbology prefix, and skipping empty parts drops the one after the last line end.
    const QStringList codes =
        pdf::run(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), QStringLiteral("-Sdisable"),
                                             QStringLiteral("-Scode128.enable"), png})
            .split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(codes, QStringList{QStringLiteral("SKU-10042")});
}

TEST(XReportPdf, AmountsAndRatesAreWrittenAsTheReportShowsThem)
{
    struct Case {
        qint64 halalas;
        const char* text;
    };
    // These cover zero, an amount below one whole unit that needs its leading zeros, grouping by
    // thousands, and a minus sign in front of the digits.
    for (const Case& c : {Case{0, "0.00"}, Case{1, "0.01"}, Case{123456789, "1,234,567.89"}, Case{-350, "-3.50"}}) {
        EXPECT_EQ(XReportPdfService::formatAmount(Halalas(c.halalas)), QString::fromLatin1(c.text)) << c.halalas;
    }
    // A whole rate is written without decimals, a fractional one with two.
    EXPECT_EQ(XReportPdfService::rateText(15), QStringLiteral("15%"));
    EXPECT_EQ(XReportPdfService::rateText(12.5), QStringLiteral("12.50%"));
    // One Arabic word among Latin letters is enough.
    EXPECT_TRUE(XReportPdfService::hasArabic(QStringLiteral("Box قهوة")));
}

} // namespace
} // namespace zarvo
