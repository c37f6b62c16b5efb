// The X-report's figures from a real database file: lines grouped by their
// category's name in the report's language (else "Misc" / "متفرقات"), codes, discount
// labels, VAT per rate from each order's taxable amount, the payments, the
// drawer, and the consistency checks that log when the stored figures
// disagree.

#include "core/components/database/daos/dao_fixture.h"

#include "core/app_session/domain/app_session_reader.h"
#include "core/components/database/daos/returns_dao.h"
#include "features/till_sessions/data/x_report_data_builder.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace zarvo::test;

// The one session that orders, returns and figures are filed under. Its number also surfaces as
// the last part of the session reference "Main branch/Till 1/7".
constexpr qint64 kSession = 7;

// SetUp seeds two completed sales and a draft, and the tests add to or alter those rows before
// building. The helpers write amounts as given and derive nothing, so a caller must pass figures
// that agree unless the disagreement is what it tests. Rows take decimal amounts while the report
// answers in halalas: 41.4 stored is compared with Halalas(4140).
class XReportDataTest : public DaoTest {
protected:
    void SetUp() override
    {
        // Parent rows go in before the rows that refer to them: category 1 and item 10 first, then
        // the link between them. Item 11 gets no link, which is what sends its sales to the "Misc"
        // section.
        CategoriesCompanion drinks = CategoriesCompanion::insert(QStringLiteral(R"({"en":"Drinks","ar":"مشروبات"})"));
        drinks.id = 1;
        run(db().insert(drinks));
        ItemsCompanion coffee = ItemsCompanion::insert(QStringLiteral(R"({"en":"Arabic coffee","ar":"قهوة عربية"})"));
        coffee.id = 10;
        coffee.sku = QStringLiteral("SKU-10");
        run(db().insert(coffee));
        run(db().insert(CategoryItemsCompanion::insert(1, 10)));
        // This name is plain text rather than a JSON map, so the report shows "Mint tea" in Arabic
        // as well. With no SKU set either, its code has to come from the order line.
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
        // If the draft leaked in, the total quantity would be 8 instead of 3 and the sales would
        // rise by 99.00, so the totals below would catch it.
        line(3, 10, 5, 99, 0, 99, 15, 14.85, 113.85);
        tender(3, QStringLiteral("Cash"), 99);
    }

    void order(qint64 id, const QString& status, double subtotal, double discount, double tax, double total)
    {
        // The "sale-1" text made here is the sale the return in the last test names, so the two
        // must keep the same form.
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
        // No expectation contains this text. The report is expected to show the item's own name,
        // so a builder that printed the name stored on the line would fail.
        l.name = QStringLiteral("stored line name");
        l.subtotal = subtotal;
        l.discountAmount = discount;
        l.taxableAmount = taxable;
        l.taxPercent = rate;
        l.taxAmount = tax;
        // The row total is the amount before VAT and the next one includes it: 36 and 41.4 for the
        // coffee. The section amount of 4140 matches the second.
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
        // The session's own figures are set by hand to match the seeded rows: 41.40 cash plus
        // 10.00 card gives 51.40. The opening cash appears nowhere else in the seed, so the report
        // can only take it from here.
        CloseSessionData figures;
        figures.sessionId = kSession;
        figures.openingCashAmount = Halalas(25075);
        figures.cashPaymentsTotal = Halalas(4140);
        figures.cardPaymentsTotal = Halalas(1000);
        figures.totalSalesCount = 2;
        figures.grossSalesAmount = Halalas(5140);
        // The fixture owns the database, so the shared pointer gets a deleter that does nothing;
        // the default one would delete an object it does not own. Builder and figures are locals
        // that must outlive the task, which holds because run() hands back the finished report
        // before they go out of scope.
        const XReportDataBuilder builder(std::shared_ptr<AppDatabase>(&db(), [](AppDatabase*) {}), nullptr);
        return run(builder.build(language, figures));
    }
};

// A stored name as the report prints it: the report's language, else
// English, else the stored text itself; a number by the digits it was sent
// with, however long.
TEST(XReportNames, AStoredNameIsReadInTheReportsLanguageByItsOwnDigits)
{
    struct Case {
        const char* stored;
        const char* language;
        const char* shown;
    };
    // The cases follow the fallback order: the asked language, then English, then the stored text
    // unchanged, as with a map holding only "fr". 9007199254740993 is 2^53 + 1, which a double
    // cannot hold; read through one it would come out ending in 992. A nested object is shown as
    // its JSON text.
    const Case cases[] = {
        {R"({"en":"Water","ar":"ماء"})", "ar", "ماء"},
        {R"({"en":"Water","ar":"ماء"})", "en", "Water"},
        {R"({"en":"Water"})", "ar", "Water"},
        {R"({"fr":"Eau"})", "en", R"({"fr":"Eau"})"},
        {"Water", "ar", "Water"},
        {R"({"en":12345678})", "en", "12345678"},
        {R"({"en":9007199254740993})", "en", "9007199254740993"},
        {R"({"en":{"short":"W"}})", "en", R"({"short":"W"})"},
        {"", "en", ""},
    };
    for (const Case& c : cases) {
        // Stored and shown texts hold Arabic and must be decoded as UTF-8; Latin-1 would turn each
        // byte into a character of its own. The language codes are plain ASCII, so either decoding
        // serves them.
        EXPECT_EQ(XReportDataBuilder::displayName(QString::fromUtf8(c.stored), QString::fromLatin1(c.language)),
                  QString::fromUtf8(c.shown))
            << c.stored << " in " << c.language;
    }
}

TEST_F(XReportDataTest, TheReportsFiguresComeFromTheSessionsCompletedSalesInTheReportsLanguage)
{
    // The capture starts before the loop, so the zero counts at the end cover both languages'
    // builds.
    LogCapture logs;
    for (const auto& [language, drinks, coffee, disc, miscName] :
         {std::tuple{"en", "Drinks", "Arabic coffee", "Disc: 10.0%", "Misc"},
          std::tuple{"ar", "مشروبات", "قهوة عربية", "خصم: 10.0%", "متفرقات"}}) {
        SCOPED_TRACE(language);
        const XReportData report = build(QString::fromLatin1(language));
        // A fatal check, because the next lines index into the vector. A failure leaves the whole
        // test, so the second language is then not tried.
        ASSERT_EQ(report.sections.size(), 2u);
        const XReportCategorySection& first = report.sections[0];
        EXPECT_EQ(first.name, QString::fromUtf8(drinks));
        EXPECT_EQ(first.quantity, 2);
        EXPECT_EQ(first.amount, Halalas(4140));
        ASSERT_EQ(first.items.size(), 1u);
        EXPECT_EQ(first.items[0].code, QStringLiteral("SKU-10"));
        EXPECT_EQ(first.items[0].name, QString::fromUtf8(coffee));
        // The rate is worked out from the line's amounts: 4.00 off 40.00 is 10.0%. The tea line
        // has no discount and must carry no label, rather than one of 0.0%.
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
        // Lines and orders both add up to 51.40 here, so there is no difference to show as a
        // rounding row.
        EXPECT_FALSE(report.hasRoundingAdjustment());
        ASSERT_EQ(report.taxBuckets.size(), 2u);
        EXPECT_EQ(report.taxBuckets[0], (XReportTaxBucket{15, Halalas(3600), Halalas(540)}));
        // Zero-rated sales keep a bucket of their own, so the taxable amounts of the buckets still
        // cover the tea's 10.00.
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
    // The tenders left add up to 41.40 against completed sales of 51.40, and that gap sets off the
    // reconciliation message.
    sql(QStringLiteral("DELETE FROM order_tenders WHERE order_id = 2"));
    LogCapture logs;
    const XReportData report = build(QStringLiteral("en"));
    // The bucket is computed from the taxable amount, 36.00 × 15 % = 5.40, while the VAT total is
    // the sum the orders stored. Both are reported as they are, and neither is bent to fit the
    // other.
    EXPECT_EQ(report.taxBuckets[0].vat, Halalas(540));
    EXPECT_EQ(report.vatTotal, Halalas(541));
    EXPECT_EQ(logs.count(QStringLiteral("rate breakdown sums to 5.40 but the invoices charged 5.41")), 1);
    EXPECT_EQ(logs.count(QStringLiteral("reconciliation failed")), 1);
}

// The session as the builder reads it: the bound location and the device.
class BoundTill final : public AppSessionReader {
public:
    BoundTill()
    {
        auto snapshot = std::make_shared<AppSessionSnapshot>();
        LocationEntity branch;
        branch.id = 11;
        branch.nameEn = QStringLiteral("Main branch");
        snapshot->boundLocation = branch;
        snapshot->deviceName = QStringLiteral("Till 1");
        m_snapshot = snapshot;
    }
    [[nodiscard]] AppSessionSnapshotPtr sessionSnapshot() const override { return m_snapshot; }
    // The device name the test expects is set only in the snapshot, so this default value plays no
    // part in the reference.
    QCoro::Task<StoredDevice> storedDevice() override { co_return StoredDevice{}; }

private:
    AppSessionSnapshotPtr m_snapshot;
};

TEST_F(XReportDataTest, TinyOrdersCardLabelsTheRoundingRowReturnsAndTheSessionsNameReadAsTheReportShowsThem)
{
    // Two orders of 0.03 at 15 %: each order's VAT is 0.0045, none (VAT on
    // the bucket's sum would be 36.06 × 15 % = 5.41). One is paid by a card
    // whose scheme is "N/A", the other by a card without one: one "Card"
    // line. The second order's line was stored a halala short of its total.
    order(4, QStringLiteral("completed"), 0.03, 0, 0, 0.03);
    line(4, 11, 1, 0.03, 0, 0.03, 15, 0, 0.03);
    tender(4, QStringLiteral("Card"), 0.03, QStringLiteral("N/A"));
    order(5, QStringLiteral("completed"), 0.03, 0, 0, 0.03);
    line(5, 11, 1, 0.03, 0, 0.03, 15, 0, 0.02);
    tender(5, QStringLiteral("Card"), 0.03);
    // One return of 11.50 (10.00 + 1.50 VAT), refunded three ways.
    PosReturnsCompanion ret = PosReturnsCompanion::insert(
        QStringLiteral("RET-1"), QStringLiteral("sale-1"), QStringLiteral("inv-uuid"), QStringLiteral("INV-1"),
        QStringLiteral("CN-1"), QStringLiteral("damaged"), kSession, 10, 0, 10, 1.5, 11.5,
        QDateTime::fromSecsSinceEpoch(1'700'000'000));
    // The three refunds add up to the return's gross: 5.00 + 2.50 + 4.00 = 11.50.
    std::vector<PosReturnRefundsCompanion> refunds;
    for (const auto& [method, source, amount] :
         {std::tuple{"cash", "drawer", 5.0}, std::tuple{"cash", "elsewhere", 2.5}, std::tuple{"card", "", 4.0}}) {
        PosReturnRefundsCompanion refund = PosReturnRefundsCompanion::insert(0, QString::fromLatin1(method), amount);
        if (*source) {
            refund.source = QString::fromLatin1(source);
        }
        refunds.push_back(refund);
    }
    // The return is written once, ahead of the loop, so both languages report on the same single
    // return.
    run(db().returnsDao().createReturn(
        {PosReturnLinesCompanion::insert(0, 10, QStringLiteral("Coffee"), 1, 10, 0, 10, 1.5, 11.5, 15, QStringLiteral("S"))},
        refunds, ret));

    LogCapture logs;
    for (const auto& [language, drawer, elsewhere, card] :
         {std::tuple{"en", "Cash from the drawer", "Cash from elsewhere", "Card"},
          std::tuple{"ar", "نقد من الدرج", "نقد من مكان آخر", "بطاقة"}}) {
        SCOPED_TRACE(language);
        CloseSessionData figures;
        figures.sessionId = kSession;
        figures.openingCashAmount = Halalas(25075);
        figures.cashPaymentsTotal = Halalas(4140);
        const XReportDataBuilder builder(std::shared_ptr<AppDatabase>(&db(), [](AppDatabase*) {}),
                                         std::make_shared<BoundTill>());
        const XReportData report = run(builder.build(QString::fromLatin1(language), figures));

        EXPECT_EQ(report.sessionRef, QStringLiteral("Main branch/Till 1/7"));
        ASSERT_EQ(report.taxBuckets.size(), 2u);
        EXPECT_EQ(report.taxBuckets[0], (XReportTaxBucket{15, Halalas(3606), Halalas(540)}));
        EXPECT_EQ(report.vatTotal, Halalas(540));
        // Sales payment labels are expected in English in both passes, while the refund labels
        // further down change with the language. The last line merges the two tiny card tenders,
        // 0.03 + 0.03.
        EXPECT_EQ(report.payments,
                  (std::vector<XReportPaymentLine>{{QStringLiteral("Cash"), Halalas(4140)},
                                                   {QStringLiteral("Card (mada)"), Halalas(1000)},
                                                   {QStringLiteral("Card"), Halalas(6)}}));
        // Returns do not lower the sales total: 51.40 + 0.06 stays whole, and the 11.50 comes off
        // only in the net after returns, 39.96.
        EXPECT_EQ(report.totalSales, Halalas(5146));
        // The lines give 41.40 + 10.00 + 0.03 + 0.02 = 51.45, one halala under the orders' total,
        // and that halala becomes the rounding adjustment.
        EXPECT_EQ(report.itemsTotal, Halalas(5145));
        EXPECT_EQ(report.roundingAdjustment(), Halalas(1));
        EXPECT_TRUE(report.hasRoundingAdjustment());

        EXPECT_EQ(report.returnCount, 1);
        EXPECT_EQ(report.returnsNet, Halalas(1000));
        EXPECT_EQ(report.returnsVat, Halalas(150));
        EXPECT_EQ(report.returnsGross, Halalas(1150));
        EXPECT_EQ(report.returnTaxBuckets, (std::vector<XReportTaxBucket>{{15, Halalas(1000), Halalas(150)}}));
        EXPECT_EQ(report.refundLines, (std::vector<XReportPaymentLine>{{QString::fromUtf8(drawer), Halalas(500)},
                                                                       {QString::fromUtf8(elsewhere), Halalas(250)},
                                                                       {QString::fromUtf8(card), Halalas(400)}}));
        // Only the cash refund taken from the drawer counts here. The 2.50 from elsewhere and the
        // 4.00 by card leave the expected cash alone, which ends at 250.75 + 41.40 - 5.00 =
        // 287.15.
        EXPECT_EQ(report.cashRefundsDrawer, Halalas(500));
        EXPECT_EQ(report.netAfterReturns(), Halalas(5146 - 1150));
        // The drawer: the float, plus the cash taken, less the cash paid out of it.
        EXPECT_EQ(report.expectedCash, Halalas(25075 + 4140 - 500));
    }
    // The one-halala rounding difference and the return must not be logged as disagreements. The
    // tiny orders store no VAT, which agrees with VAT rounded per order.
    EXPECT_EQ(logs.count(QStringLiteral("rate breakdown sums to")), 0);
    EXPECT_EQ(logs.count(QStringLiteral("reconciliation failed")), 0);
}

} // namespace
} // namespace zarvo
