// The X-report's figures from a real database file: lines grouped by their
// category's name in the report's language (else "Misc" / "متفرقات"), codes, discount
// labels, VAT per rate from each order's taxable amount, the payments, the
// drawer, and the consistency checks that log when the stored figures
// disagree.

#include "core/components/database/daos/dao_fixture.h"

#include "features/till_sessions/data/x_report_data_builder.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace zarvo::test;

constexpr qint64 kSession = 7;

class XReportDataTest : public DaoTest {
protected:
    void SetUp() override
    {
        CategoriesCompanion drinks = CategoriesCompanion::insert(QStringLiteral(R"({"en":"Drinks","ar":"مشروبات"})"));
        drinks.id = 1;
        run(db().insert(drinks));
        ItemsCompanion coffee = ItemsCompanion::insert(QStringLiteral(R"({"en":"Arabic coffee","ar":"قهوة عربية"})"));
        coffee.id = 10;
        coffee.sku = QStringLiteral("SKU-10");
        run(db().insert(coffee));
        run(db().insert(CategoryItemsCompanion::insert(1, 10)));
        ItemsCompanion tea = ItemsCompanion::insert(QStringLiteral("Mint tea"));
        tea.id = 11;
        run(db().insert(tea));

        // Coffee, 2 × 20.00 less 10 %, at 15 %: paid cash.
        order(1, QStringLiteral("completed"), 40, 4, 5.4, 41.4);
        line(1, 10, 2, 40, 4, 36, 15, 5.4, 41.4);
        tender(1, QStringLiteral("Cash"), 41.4);
        // Tea, zero-rated, no category: paid by card.
        order(2, QStringLiteral("completed"), 10, 0, 0, 10);
        line(2, 11, 1, 10, 0, 10, 0, 0, 10, QStringLiteral("6281000000011"));
        tender(2, QStringLiteral("Card"), 10, QStringLiteral("mada"));
        // A draft of the same session counts nowhere.
        order(3, QStringLiteral("draft"), 99, 0, 0, 99);
        line(3, 10, 5, 99, 0, 99, 15, 14.85, 113.85);
        tender(3, QStringLiteral("Cash"), 99);
    }

    void order(qint64 id, const QString& status, double subtotal, double discount, double tax, double total)
    {
        OrdersCompanion o = OrdersCompanion::insert(QStringLiteral("sale-%1").arg(id), status);
        o.id = id;
        o.posSessionId = kSession;
        o.subtotal = subtotal;
        o.discountAmount = discount;
        o.taxAmount = tax;
        o.totalPrice = total;
        run(db().insert(o));
    }
    void line(qint64 orderId, qint64 itemId, qint64 quantity, double subtotal, double discount, double taxable,
              double rate, double tax, double inclTax, std::optional<QString> standardCode = std::nullopt)
    {
        OrderItemsCompanion l = OrderItemsCompanion::insert(quantity);
        l.orderId = orderId;
        l.itemId = itemId;
        l.name = QStringLiteral("stored line name");
        l.subtotal = subtotal;
        l.discountAmount = discount;
        l.taxableAmount = taxable;
        l.taxPercent = rate;
        l.taxAmount = tax;
        l.rowTotal = taxable;
        l.rowTotalInclTax = inclTax;
        l.standardCode = standardCode;
        run(db().insert(l));
    }
    void tender(qint64 orderId, const QString& method, double amount, std::optional<QString> scheme = std::nullopt)
    {
        OrderTendersCompanion t = OrderTendersCompanion::insert(orderId, method, amount, QStringLiteral("approved"));
        t.cardScheme = scheme;
        run(db().insert(t));
    }
    XReportData build(const QString& language)
    {
        CloseSessionData figures;
        figures.sessionId = kSession;
        figures.openingCashAmount = Halalas(25075);
        figures.cashPaymentsTotal = Halalas(4140);
        figures.cardPaymentsTotal = Halalas(1000);
        figures.totalSalesCount = 2;
        figures.grossSalesAmount = Halalas(5140);
        const XReportDataBuilder builder(std::shared_ptr<AppDatabase>(&db(), [](AppDatabase*) {}), nullptr);
        return run(builder.build(language, figures));
    }
};

TEST_F(XReportDataTest, TheReportsFiguresComeFromTheSessionsCompletedSalesInTheReportsLanguage)
{
    LogCapture logs;
    for (const auto& [language, drinks, coffee, disc, miscName] :
         {std::tuple{"en", "Drinks", "Arabic coffee", "Disc: 10.0%", "Misc"},
          std::tuple{"ar", "مشروبات", "قهوة عربية", "خصم: 10.0%", "متفرقات"}}) {
        SCOPED_TRACE(language);
        const XReportData report = build(QString::fromLatin1(language));
        ASSERT_EQ(report.sections.size(), 2u);
        const XReportCategorySection& first = report.sections[0];
        EXPECT_EQ(first.name, QString::fromUtf8(drinks));
        EXPECT_EQ(first.quantity, 2);
        EXPECT_EQ(first.amount, Halalas(4140));
        ASSERT_EQ(first.items.size(), 1u);
        EXPECT_EQ(first.items[0].code, QStringLiteral("SKU-10"));
        EXPECT_EQ(first.items[0].name, QString::fromUtf8(coffee));
        EXPECT_EQ(first.items[0].discountLabel, QString::fromUtf8(disc));
        const XReportCategorySection& misc = report.sections[1];
        EXPECT_EQ(misc.name, QString::fromUtf8(miscName));
        ASSERT_EQ(misc.items.size(), 1u);
        EXPECT_EQ(misc.items[0].code, QStringLiteral("6281000000011"));
        EXPECT_EQ(misc.items[0].name, QStringLiteral("Mint tea"));
        EXPECT_FALSE(misc.items[0].discountLabel);

        EXPECT_EQ(report.totalQuantity, 3);
        EXPECT_EQ(report.itemsTotal, Halalas(5140));
        EXPECT_EQ(report.totalSales, Halalas(5140));
        EXPECT_FALSE(report.hasRoundingAdjustment());
        ASSERT_EQ(report.taxBuckets.size(), 2u);
        EXPECT_EQ(report.taxBuckets[0], (XReportTaxBucket{15, Halalas(3600), Halalas(540)}));
        EXPECT_EQ(report.taxBuckets[1], (XReportTaxBucket{0, Halalas(1000), Halalas(0)}));
        EXPECT_EQ(report.vatTotal, Halalas(540));
        EXPECT_EQ(report.paymentsTotal, Halalas(5140));
        EXPECT_EQ(report.discountCount, 1);
        EXPECT_EQ(report.discountTotal, Halalas(400));
        // The drawer: the float's halalas, plus the cash taken.
        EXPECT_EQ(report.openingCash, Halalas(25075));
        EXPECT_EQ(report.expectedCash.text(), QStringLiteral("292.15"));
        EXPECT_EQ(report.sessionOrderCount, 2);
    }
    EXPECT_EQ(logs.count(QStringLiteral("rate breakdown sums to")), 0);
    EXPECT_EQ(logs.count(QStringLiteral("reconciliation failed")), 0);
}

TEST_F(XReportDataTest, StoredFiguresThatDisagreeAreLoggedAndTheReportStillBuilds)
{
    // The invoice charged a halala more VAT than its rate gives, and a tender went missing.
    sql(QStringLiteral("UPDATE orders SET tax_amount = 5.41 WHERE id = 1"));
    sql(QStringLiteral("DELETE FROM order_tenders WHERE order_id = 2"));
    LogCapture logs;
    const XReportData report = build(QStringLiteral("en"));
    EXPECT_EQ(report.taxBuckets[0].vat, Halalas(540));
    EXPECT_EQ(report.vatTotal, Halalas(541));
    EXPECT_EQ(logs.count(QStringLiteral("rate breakdown sums to 5.40 but the invoices charged 5.41")), 1);
    EXPECT_EQ(logs.count(QStringLiteral("reconciliation failed")), 1);
}

} // namespace
} // namespace zarvo
