// The figures of one till session: tenders by method and in detail, order
// totals, VAT buckets, discounts and the items sold with their categories —
// in halalas, each stored riyal amount converted once.

#include "dao_fixture.h"

#include "core/components/database/daos/dao_sql.h"
#include "core/components/database/daos/orders_dao.h"
#include "core/helpers/money/money.h"

#include <atomic>

using namespace zarvo;
using namespace zarvo::test;

namespace {

// The session that every figure is asked for. Rows that must stay out of the figures use kSession
// + 1 or no session.
constexpr qint64 kSession = 7;

// The helpers insert rows directly instead of going through the DAO's own write methods. That lets
// a test store combinations a real sale would not have, such as tenders on an order whose total is
// 0.
class SessionReportsTest : public DaoTest {
protected:
    OrdersDao& dao() { return db().ordersDao(); }

    // GoogleTest builds a new fixture object for each test, so the ids start at 1 every time and
    // rise in the order of the sale() calls.
    qint64 nextOrderId = 1;

    // Amounts are in riyals and are stored as given; nothing checks that the total matches the
    // other three. Passing std::nullopt as the session makes an order that belongs to none.
    qint64 sale(const QString& status = QStringLiteral("completed"), std::optional<qint64> session = kSession,
                double subtotal = 0, double discount = 0, double tax = 0, double total = 0)
    {
        const qint64 id = nextOrderId++;
        OrdersCompanion order = OrdersCompanion::insert(QStringLiteral("O-%1").arg(id), status);
        order.id = id;
        order.posSessionId = session;
        order.subtotal = subtotal;
        order.discountAmount = discount;
        order.taxAmount = tax;
        order.totalPrice = total;
        run(db().insert(order));
        return id;
    }
    void tenderOn(qint64 orderId, const QString& method, double amount, const QString& status,
                  std::optional<QString> scheme = std::nullopt)
    {
        OrderTendersCompanion t = OrderTendersCompanion::insert(orderId, method, amount, status);
        t.cardScheme = scheme;
        run(db().insert(t));
    }
    // A missing rate and a rate of 0 are different rows here, and the tax buckets keep them apart.
    // Mind the order of the amounts: taxable, tax, then discount.
    void lineOn(qint64 orderId, std::optional<double> rate, double taxable, double tax, double discount = 0,
                std::optional<qint64> itemId = std::nullopt)
    {
        OrderItemsCompanion item = OrderItemsCompanion::insert(1);
        item.orderId = orderId;
        item.taxPercent = rate;
        item.taxableAmount = taxable;
        item.taxAmount = tax;
        item.discountAmount = discount;
        item.itemId = itemId;
        run(db().insert(item));
    }

    // Counts the statements the connection starts while `body` runs.
    template <class Body>
    int statementsDuring(Body body)
    {
        // SQLite takes a plain function pointer as its callback, which cannot capture a local
        // variable, so the counter is static. It is atomic because the callback runs on whichever
        // thread executes the statements, which need not be the test's.
        static std::atomic<int> counted{0};
        // The static counter keeps its value between calls, so it starts again from 0 here.
        counted = 0;
        const auto trace = [](unsigned, void*, void*, void*) -> int {
            ++counted;
            return 0;
        };
        // SQLITE_TRACE_STMT reports a statement when it starts to run, not once per row. run()
        // waits for the hook to be in place before the body begins.
        run(db().executor().runOnConnection([trace](sqlite3* handle) {
            sqlite3_trace_v2(handle, SQLITE_TRACE_STMT, +trace, nullptr);
        }));
        body();
        // An empty mask with a null callback removes the hook, so statements that run after the
        // body are no longer counted.
        run(db().executor().runOnConnection([](sqlite3* handle) { sqlite3_trace_v2(handle, 0, nullptr, nullptr); }));
        return counted;
    }
};

// Expected amounts are written in halalas: h(1010) is 10.10 riyals.
Halalas h(int64_t count) { return Halalas(count); }

TEST_F(SessionReportsTest, ASessionWithoutCompletedOrdersHasNoFigures)
{
    // Drafts, other sessions and orders without one never count.
    const qint64 draft = sale(QStringLiteral("draft"), kSession, 10, 0, 1.5, 11.5);
    tenderOn(draft, QStringLiteral("cash"), 11.5, QStringLiteral("approved"));
    // The line has a discount of 1 so that the draft would also show up in the discount summary if
    // it were let in.
    lineOn(draft, 15, 10, 1.5, 1);
    const qint64 other = sale(QStringLiteral("completed"), kSession + 1, 10, 0, 1.5, 11.5);
    tenderOn(other, QStringLiteral("cash"), 11.5, QStringLiteral("approved"));
    sale(QStringLiteral("completed"), std::nullopt, 10, 0, 1.5, 11.5);
    // The status is compared with its letter case, so "Completed" is not a completed order.
    sale(QStringLiteral("Completed"), kSession, 10, 0, 1.5, 11.5);

    EXPECT_TRUE(run(dao().getTenderTotalsByMethod(kSession)).empty());
    EXPECT_TRUE(run(dao().getDetailedTenderBreakdown(kSession)).empty());
    EXPECT_EQ(run(dao().getSessionOrderTotals(kSession)), SessionOrderTotals{});
    EXPECT_TRUE(run(dao().getSessionTaxBuckets(kSession)).empty());
    EXPECT_EQ(run(dao().getSessionDiscountSummary(kSession)), SessionDiscountSummary{});
    int statements = 0;
    std::vector<SoldItem> sold;
    // The single statement finds that the session has no orders, and the method can stop there.
    statements = statementsDuring([&] { sold = run(dao().getSessionItemsWithCategories(kSession)); });
    EXPECT_TRUE(sold.empty());
    EXPECT_EQ(statements, 1) << "no orders: no further queries";
}

TEST_F(SessionReportsTest, TendersCountWhenApprovedOrIdleOnCompletedOrders)
{
    const qint64 a = sale();
    const qint64 b = sale();
    const qint64 draft = sale(QStringLiteral("draft"));
    tenderOn(a, QStringLiteral("card"), 10.10, QStringLiteral("approved"), QStringLiteral("MADA"));
    // An idle tender counts as long as its order is completed.
    tenderOn(a, QStringLiteral("cash"), 0.1, QStringLiteral("idle"));
    tenderOn(b, QStringLiteral("card"), 20.20, QStringLiteral("approved"), QStringLiteral("VISA"));
    tenderOn(b, QStringLiteral("card"), 5.00, QStringLiteral("approved"), QStringLiteral("N/A"));
    tenderOn(b, QStringLiteral("cash"), 0.2, QStringLiteral("approved"));
    tenderOn(b, QStringLiteral("card"), 1.00, QStringLiteral("approved"), QStringLiteral("mada"));
    tenderOn(b, QStringLiteral("card"), 2.00, QStringLiteral("approved"), QStringLiteral(""));
    // Left out: other statuses, another letter case, a draft's tender.
    for (const char* status : {"pending", "declined", "atRisk", "Approved", "IDLE"}) {
        // The amount of 1000 is far above the others, so one wrongly counted tender would be
        // obvious in the totals.
        tenderOn(a, QStringLiteral("card"), 1000, QString::fromLatin1(status), QStringLiteral("MADA"));
    }
    tenderOn(draft, QStringLiteral("card"), 1000, QStringLiteral("approved"), QStringLiteral("MADA"));

    // 0.1 + 0.2 is exactly 30 halalas, not 0.30000000000000004 riyals.
    EXPECT_EQ(run(dao().getTenderTotalsByMethod(kSession)),
              (TenderTotals{{QStringLiteral("card"), h(1010 + 2020 + 500 + 100 + 200)}, {QStringLiteral("cash"), h(30)}}));

    // Lines appear in the order in which their label first occurs among the tenders, so "cash"
    // sits between the two card schemes. Labels keep their letter case, which is why MADA and mada
    // stay apart. The bare "card" line sums 5.00 for N/A and 2.00 for the empty scheme, 700
    // halalas.
    const std::vector<TenderLine> expected{
        TenderLine{QStringLiteral("MADA"), QStringLiteral("card (MADA)"), h(1010)},
        TenderLine{std::nullopt, QStringLiteral("cash"), h(30)},
        TenderLine{QStringLiteral("VISA"), QStringLiteral("card (VISA)"), h(2020)},
        // N/A and an empty scheme fall under the bare method; its last row's value stays.
        TenderLine{QStringLiteral(""), QStringLiteral("card"), h(700)},
        TenderLine{QStringLiteral("mada"), QStringLiteral("card (mada)"), h(100)},
    };
    EXPECT_EQ(run(dao().getDetailedTenderBreakdown(kSession)), expected);
}

TEST_F(SessionReportsTest, OrderTotalsBucketsAndDiscounts)
{
    // The figures of this order agree with each other: 100.10 - 10.05 + 13.51 = 103.56. Its lines
    // below add up to the same discount, 2.50 + 7.55, and the same tax, 6.00 + 7.51.
    const qint64 a = sale(QStringLiteral("completed"), kSession, 100.10, 10.05, 13.51, 103.56);
    const qint64 b = sale(QStringLiteral("completed"), kSession, 0.1, 0, 0.2, 0.3);
    // Two lines at 15 % and one at 0 % in one order: two buckets, 15 % first.
    lineOn(a, 15, 40.00, 6.00, 2.50);
    lineOn(a, 15, 50.05, 7.51, 7.55);
    lineOn(a, 0, 0.0, 0.0, 0.0);
    lineOn(b, std::nullopt, 0.1, 0.2, 0);
    lineOn(b, 5, 1.005, 0.05);

    // Net, gross and VAT over both orders. The subtotals give 10010 + 10 = 10020 halalas, less
    // 1005 of discount makes 9015, and adding the VAT of 1371 gives the gross of 10386.
    EXPECT_EQ(run(dao().getSessionOrderTotals(kSession)),
              (SessionOrderTotals{h(10020 - 1005), h(10356 + 30), h(1351 + 20)}));

    // One bucket for each pair of order and rate, the highest rate first. The line without a rate
    // is reported at 0 but sorts after the real 0 % bucket, and the two are not merged.
    const std::vector<SessionTaxBucket> expected{
        SessionTaxBucket{h(4000 + 5005), a, 15, h(600 + 751)},
        SessionTaxBucket{h(101), b, 5, h(5)}, // 1.005 is 101 halalas, as halalasOf() rounds it
        SessionTaxBucket{h(0), a, 0, h(0)},
        SessionTaxBucket{h(10), b, 0, h(20)}, // no rate: its own bucket, at 0
    };
    EXPECT_EQ(run(dao().getSessionTaxBuckets(kSession)), expected);

    // A line without a discount does not count; two of one order count as two.
    EXPECT_EQ(run(dao().getSessionDiscountSummary(kSession)), (SessionDiscountSummary{2, h(250 + 755)}));
}

TEST_F(SessionReportsTest, StoredAmountsBecomeHalalasAsHalalasOfRoundsThem)
{
    // The conversion runs inside SQL so that sums are integer sums; it must
    // agree with the program's own rounding, value for value.
    const double amounts[] = {0.0,  0.01,   0.005,  1.005,    -1.005,   2.675,  0.285,  1.115,  19.995,
                              0.1,  0.7,    1e9 + 0.005, 123456.785, -0.005, 0.015, 4.35, 1.45, 8.675};
    for (double amount : amounts) {
        // The amount is bound, not written into the text, so SQL works on the very same double as
        // the program. Just one value is bound, so the expression has to name its operand once:
        // each further "?" would be a parameter of its own.
        const db::QueryResult result =
            run(db().select(db::Statement(QStringLiteral("SELECT ") + dao::halalasOf(QStringLiteral("?")), {amount})));
        EXPECT_EQ(result.at(0, 0).integer(), halalasOf(amount).count()) << amount;
    }
}

TEST_F(SessionReportsTest, SoldItemsCarryTheirCatalogueNamesInFourStatements)
{
    for (const auto& [id, name] : {std::pair<qint64, const char*>{1, "Tea"}, {2, "Mint"}, {3, "Cups"}}) {
        ItemsCompanion item = ItemsCompanion::insert(QString::fromLatin1(name));
        item.id = id;
        // Item 2 is stored without an SKU to show that a known item can still report none.
        if (id != 2) {
            item.sku = QStringLiteral("SKU-%1").arg(id);
        }
        run(db().insert(item));
    }
    for (const auto& [id, name] : {std::pair<qint64, const char*>{10, R"({"en":"Drinks"})"}, {11, R"({"en":"Hot"})"},
                                   {12, R"({"en":"Herbal"})"}}) {
        CategoriesCompanion category = CategoriesCompanion::insert(QString::fromLatin1(name));
        category.id = id;
        run(db().insert(category));
        // All three categories are linked to item 1. Joining them straight to the order lines
        // would return its line three times, but it must stay one line with three names.
        run(db().insert(CategoryItemsCompanion::insert(id, 1)));
    }
    const qint64 a = sale();
    const qint64 b = sale();
    lineOn(a, 15, 1, 0.15, 0, 1);
    lineOn(a, 15, 1, 0.15, 0, 2);
    lineOn(b, 15, 1, 0.15, 0, 3);
    // Three lines that find no catalogue item, each for its own reason: no id, an id of 0, and an
    // id that no item has. They must be kept in the result, since they were sold all the same.
    lineOn(b, 15, 1, 0.15, 0, std::nullopt);
    lineOn(b, 15, 1, 0.15, 0, 0);
    lineOn(b, 15, 1, 0.15, 0, 99);

    std::vector<SoldItem> sold;
    const int statements = statementsDuring([&] { sold = run(dao().getSessionItemsWithCategories(kSession)); });
    // The number is fixed and does not grow with the lines: six lines with three known items still
    // take four statements.
    EXPECT_EQ(statements, 4);
    ASSERT_EQ(sold.size(), 6u);
    EXPECT_EQ(sold[0].catalogName, QStringLiteral("Tea"));
    EXPECT_EQ(sold[0].sku, QStringLiteral("SKU-1"));
    EXPECT_EQ(sold[0].categoryNames.size(), 3) << "linked to three categories";
    EXPECT_EQ(sold[1].catalogName, QStringLiteral("Mint"));
    EXPECT_EQ(sold[1].sku, std::nullopt);
    EXPECT_TRUE(sold[1].categoryNames.isEmpty());
    EXPECT_EQ(sold[2].catalogName, QStringLiteral("Cups"));
    for (size_t i = 3; i < 6; ++i) {
        EXPECT_EQ(sold[i].catalogName, std::nullopt) << i;
        EXPECT_EQ(sold[i].sku, std::nullopt) << i;
        EXPECT_TRUE(sold[i].categoryNames.isEmpty()) << i;
    }
    // The line's own item id is passed on unchanged, even when the catalogue has nothing for it.
    EXPECT_EQ(sold[3].item.itemId, std::nullopt);
    EXPECT_EQ(sold[5].item.itemId, 99);
}

TEST_F(SessionReportsTest, ASessionBeyondTheBoundValueLimitIsReadInChunks)
{
    // Five more than fit into one statement, so the order ids are split into one full chunk and
    // one of five.
    const qint64 orders = dao::kMaxIdsPerStatement + 5;
    // The recursive query creates the orders in one statement instead of thousands of single
    // inserts. The first bound value is the number of orders, the second their session.
    sql(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                       "INSERT INTO orders (id, uuid, status, pos_session_id) "
                       "SELECT i, 'BULK-' || i, 'completed', ? FROM n"),
        {orders, kSession});
    // Every line sells this one item, so although there are more lines than the limit, looking up
    // items and categories needs no chunks as long as each item id is asked for once. That leaves
    // the order lines as the only extra statement, 4 + 1 = 5.
    sql(QStringLiteral("INSERT INTO items (id, name, sku) VALUES (1, 'Tea', 'T')"));
    sql(QStringLiteral("INSERT INTO order_items (order_id, item_id, quantity) SELECT id, 1, 1 FROM orders"));

    std::vector<SoldItem> sold;
    const int statements = statementsDuring([&] { sold = run(dao().getSessionItemsWithCategories(kSession)); });
    EXPECT_EQ(statements, 5) << "the lines in two statements";
    // Each order has exactly one line, so this count would expose a chunk that was dropped or read
    // twice.
    ASSERT_EQ(qint64(sold.size()), orders);
    // The last line must have its name and SKU as well, so the catalogue data has to reach the
    // lines of every chunk.
    EXPECT_EQ(sold.back().catalogName, QStringLiteral("Tea"));
    EXPECT_EQ(sold.back().sku, QStringLiteral("T"));
}

} // namespace
