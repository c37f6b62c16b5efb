// One till session from opening to the X-report, through the data-access
// objects on the real worker and a real file: sales and a draft, the draft
// finalised, its send handed out, refused by the back-end, and what the
// close-session dialog and the report then see.

#include "dao_fixture.h"

#include "core/components/database/column_cipher.h"
#include "core/components/database/daos/orders_dao.h"
#include "core/components/database/daos/returns_dao.h"
#include "core/components/database/daos/session_dao.h"
#include "core/components/database/daos/sync_dao.h"
#include "plugins/secure_storage/qt_keychain_secure_storage.h"
#include "support/keyring_service.h"

#include <QUuid>

using namespace zarvo;
using namespace zarvo::test;
using namespace std::chrono_literals;

namespace {

constexpr qint64 kEndToEndSession = 501;
// The document helper starts each invoice uuid with this key, so the first one is
// "EGS-DESK-1-S1-1". The answers and the return below rebuild that text and must keep to its form.
const QString kEndToEndUnit = QStringLiteral("EGS-DESK-1");

// The taxable amount is what remains after the discount, and the tax is 15% of it: a line of 10
// with 2 off is passed as 8 and 1.2.
OrderItemsCompanion saleLine(qint64 itemId, double taxable, double tax, double discount = 0)
{
    OrderItemsCompanion line = OrderItemsCompanion::insert(1);
    line.itemId = itemId;
    line.taxPercent = 15.0;
    line.taxableAmount = taxable;
    line.taxAmount = tax;
    line.discountAmount = discount;
    return line;
}

// Each tender gets an intent uuid of its own, so no two payments in the test can be taken for the
// same one.
OrderTendersCompanion paid(const QString& method, double amount, const QString& status,
                           std::optional<QString> scheme = std::nullopt)
{
    OrderTendersCompanion tender = OrderTendersCompanion::insert(0, method, amount, status);
    tender.cardScheme = std::move(scheme);
    tender.intentUuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return tender;
}

// Nothing is calculated here, so callers must pass figures that agree: total = subtotal - discount
// + tax, as in 20 - 2 + 2.7 = 20.7. It also ties the order to the session that the report queries
// ask for.
OrdersCompanion totals(OrdersCompanion order, double subtotal, double discount, double tax, double total)
{
    order.posSessionId = kEndToEndSession;
    order.subtotal = subtotal;
    order.discountAmount = discount;
    order.taxAmount = tax;
    order.totalPrice = total;
    return order;
}

class EndToEndTest : public DaoTest {
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsSet("ZARVO_TEST_NO_KEYRING")) {
            GTEST_SKIP();
        }
        // The cipher has to be in place before the test stores the session's token, which is read
        // back at the very end.
        db().setColumnCipher(std::make_shared<ColumnCipher>(keyring, keyName));
    }
    // GoogleTest calls this after a skipped SetUp as well. The key goes last, once the base class
    // has finished its own teardown.
    void TearDown() override
    {
        DaoTest::TearDown();
        run(keyring.remove(keyName));
    }

    CacheManager keyring{std::make_shared<host::QtKeychainSecureStorage>(test::processKeyringService(QStringLiteral("Zarvo Desk tests")))};
    // A fresh uuid in the name gives every run its own key, so removing it cannot take away a key
    // that another run is using.
    const QString keyName = QStringLiteral("database.column_key.test.") + QUuid::createUuid().toString(QUuid::WithoutBraces);
};

TEST_F(EndToEndTest, ASessionFromFirstSaleToTheXReport)
{
    AppDatabase& store = db();

    // GIVEN an open till session, a catalogue item and two signed sales
    PosSessionsCompanion session = PosSessionsCompanion::insert(clock.now(), QStringLiteral("open"));
    session.id = kEndToEndSession;
    session.personalAccessToken = QStringLiteral("session-bearer-token");
    run(store.sessionDao().upsertRemoteSession(session));
    // Only the tea has a SKU and a category. The sold-items check near the end relies on this to
    // tell its lines from those of the cups.
    sql(QStringLiteral("INSERT INTO items (id, name, sku) VALUES (1, 'Tea', 'TEA'), (2, 'Cups', NULL)"));
    sql(QStringLiteral("INSERT INTO categories (id, name) VALUES (10, '{\"en\":\"Drinks\"}')"));
    sql(QStringLiteral("INSERT INTO category_items (category_id, item_id) VALUES (10, 1)"));

    for (qint64 n : {1, 2}) {
        const QString reference = QStringLiteral("REF-%1").arg(n);
        OrdersCompanion sale = totals(OrdersCompanion::insert(reference, QStringLiteral("completed")), 10, 0, 1.5, 11.5);
        // The order's id and the queue entry's entity id are the same number, once as an integer
        // and once as text. The reference serves as order uuid and idempotency key, and it links
        // the signed document too.
        sale.id = -n;
        OutboxOpsCompanion op = OutboxOpsCompanion::insert(QStringLiteral("order"), QString::number(-n), QStringLiteral("{}"), reference);
        op.priority = 20;
        run(store.ordersDao().createOrderWithStockUpdate(sale, {saleLine(1, 10, 1.5)},
                                                         {paid(QStringLiteral("card"), 11.5, QStringLiteral("approved"),
                                                               QStringLiteral("MADA"))},
                                                         op));
        addDocument(kEndToEndUnit, 1, n, reference);
    }

    // …and a draft whose card charge was approved before the till restarted
    OrdersCompanion draft = OrdersCompanion::insert(QStringLiteral("draft-abc"), QStringLiteral("draft"));
    draft.id = -3;
    // Lines and tenders both add up to the draft's total: 8 + 1.2 + 10 + 1.5 = 20.7 and 10.7 + 10
    // = 20.7. The cash part is still "idle" here, yet the report must count it once the sale is
    // finalised.
    const qint64 draftId = run(store.ordersDao().createDraftOrder(
        totals(draft, 20, 2, 2.7, 20.7), {saleLine(1, 8, 1.2, 2), saleLine(2, 10, 1.5)},
        {paid(QStringLiteral("card"), 10.7, QStringLiteral("approved"), QStringLiteral("VISA")),
         paid(QStringLiteral("cash"), 10, QStringLiteral("idle"))}));
    Recorder<qint64> held(store.ordersDao().watchHeldSaleCount());
    ASSERT_TRUE(waitUntil([&] { return !held.values.empty() && held.last() == 1; }));
    const std::vector<DraftWithTenders> leftBehind = run(store.ordersDao().findDrafts());
    ASSERT_EQ(leftBehind.size(), 1u);

    // WHEN the draft is finalised and signed
    const QString reference = QStringLiteral("REF-3");
    // Names only the columns that change. Session and amounts stay as the draft stored them, and
    // the report below counts its 20.70.
    OrdersCompanion finalColumns;
    finalColumns.uuid = reference;
    finalColumns.referenceNumber = reference;
    finalColumns.status = QStringLiteral("completed");
    finalColumns.completedAt = clock.now();
    OutboxOpsCompanion op = OutboxOpsCompanion::insert(QStringLiteral("order"), QString::number(draftId), QStringLiteral("{}"), reference);
    op.priority = 20;
    // The row keeps its id while its uuid changes from "draft-abc" to "REF-3". That is why the
    // refusal below is still looked up by draftId but the invoice by the reference.
    run(store.ordersDao().finalizeDraftOrder(draftId, finalColumns, {}, op));
    const QString invoice = addDocument(kEndToEndUnit, 1, 3, reference);
    ASSERT_TRUE(waitUntil([&] { return held.last() == 0; }));

    // THEN the push side gets the sends in queue order; the first two are taken
    SyncDao& sync = store.syncDao();
    const std::vector<OutboxOp> pending = run(sync.getPendingOps());
    ASSERT_EQ(pending.size(), 3u);
    // All three entries have priority 20, so the finalised draft, queued last, comes out last.
    EXPECT_EQ(pending[2].idempotencyKey, reference);
    // Asks on behalf of document 3 of series 1. Documents 1 and 2 are still queued, so it must
    // wait; once both are acknowledged the same question gives false.
    EXPECT_TRUE(run(sync.hasEarlierSignedSaleQueued(3, 1, kEndToEndUnit)));
    for (size_t i = 0; i < 2; ++i) {
        run(sync.markSending(pending[i].id));
        // The loop index starts at 0 and the document numbers at 1, hence i + 1. The answer is
        // written to the document's acknowledgement, while markAcked settles the queue entry.
        answer(kEndToEndUnit + QStringLiteral("-S1-%1").arg(i + 1), true, QStringLiteral("REPORTED"));
        run(sync.markAcked(pending[i].id));
    }
    EXPECT_FALSE(run(sync.hasEarlierSignedSaleQueued(3, 1, kEndToEndUnit)));

    // …and the finalised sale is refused by the tax authority
    Recorder<std::vector<RefusedSignedSale>> refused(sync.watchRefusedSignedSales());
    Recorder<qint64> blocking(sync.watchOrdersBlockingClose(kEndToEndSession));
    Recorder<std::optional<OrderInvoiceRecord>> invoiceState(sync.watchOrderInvoice(reference));
    run(sync.markSending(pending[2].id));
    // The refusal leaves two traces: the authority's code and message with the document, and the
    // failed state with the queue entry. The watches below need both, as one reports the code and
    // another the entry's status.
    answer(invoice, false, QStringLiteral("BR-KSA-37"), QStringLiteral("Seller VAT number is invalid"));
    run(sync.markFailed(pending[2].id, QStringLiteral("HTTP 422: refused")));

    // Series 1 adds no series part to the number, so document 3 is plain "INV-3".
    const std::vector<RefusedSignedSale> expectedRefusal{RefusedSignedSale{
        draftId, QStringLiteral("INV-3"), QStringLiteral("BR-KSA-37"), QStringLiteral("Seller VAT number is invalid")}};
    ASSERT_TRUE(waitUntil([&] { return !refused.values.empty() && refused.last() == expectedRefusal; }));
    ASSERT_TRUE(waitUntil([&] { return !blocking.values.empty() && blocking.last() == 1; })) << "it blocks closing";
    ASSERT_TRUE(waitUntil([&] { return invoiceState.last() && invoiceState.last()->outboxStatus == QLatin1String("failed"); }));
    EXPECT_EQ(invoiceState.last()->accepted, false);
    EXPECT_EQ(invoiceState.last()->attempts, 1);
    EXPECT_FALSE(invoiceState.last()->unreachable);
    // A refused sale still counts as unsent, while the two accepted ones do not.
    EXPECT_EQ(run(sync.countUnsentSignedSales(kEndToEndUnit)), 1);

    // …and a return is made in the session
    PosReturnsCompanion ret = PosReturnsCompanion::insert(
        QStringLiteral("RET-1"), QStringLiteral("REF-1"), kEndToEndUnit + QStringLiteral("-S1-1"), QStringLiteral("INV-1"),
        QStringLiteral("CN-1"), QStringLiteral("damaged"), kEndToEndSession, 10, 0, 10, 1.5, 11.5, clock.now());
    PosReturnLinesCompanion returned = PosReturnLinesCompanion::insert(0, 1, QStringLiteral("Tea"), 1, 10, 0, 10, 1.5, 11.5,
                                                                       15, QStringLiteral("S"));
    PosReturnRefundsCompanion refund = PosReturnRefundsCompanion::insert(0, QStringLiteral("cash"), 11.5);
    // Marks the money as taken from the drawer, which is what the cashDrawer figure of 11.50 below
    // counts.
    refund.source = QStringLiteral("drawer");
    run(store.returnsDao().createReturn({returned}, {refund}, ret));

    // THEN the X-report figures
    OrdersDao& orders = store.ordersDao();
    // Halalas are hundredths, so 11.5 becomes 1150. Card is 11.50 + 11.50 + 10.70 = 33.70. The
    // return made just before does not lower these sums; refunds are reported on their own.
    EXPECT_EQ(run(orders.getTenderTotalsByMethod(kEndToEndSession)),
              (TenderTotals{{QStringLiteral("card"), Halalas(1150 + 1150 + 1070)}, {QStringLiteral("cash"), Halalas(1000)}}));
    const std::vector<TenderLine> breakdown = run(orders.getDetailedTenderBreakdown(kEndToEndSession));
    ASSERT_EQ(breakdown.size(), 3u);
    EXPECT_EQ(breakdown[0].method, QStringLiteral("card (MADA)"));
    // Both MADA sales fall into one row, 2 x 11.50 = 23.00, while the VISA charge keeps its own
    // although the method is the same.
    EXPECT_EQ(breakdown[0].total, Halalas(2300));
    EXPECT_EQ(breakdown[1].method, QStringLiteral("card (VISA)"));
    EXPECT_EQ(breakdown[2].method, QStringLiteral("cash"));
    // The first figure is after discount: 10 + 10 + 20 - 2 = 38.00. With 5.70 tax it gives the
    // 43.70 in the middle.
    EXPECT_EQ(run(orders.getSessionOrderTotals(kEndToEndSession)),
              (SessionOrderTotals{Halalas(1000 + 1000 + 2000 - 200), Halalas(1150 + 1150 + 2070), Halalas(150 + 150 + 270)}));
    const std::vector<SessionTaxBucket> buckets = run(orders.getSessionTaxBuckets(kEndToEndSession));
    ASSERT_EQ(buckets.size(), 3u);
    Halalas net;
    Halalas vat;
    // The three buckets share one rate, so they are added up before comparing. The sums, 38.00 and
    // 5.70, must agree with the session totals above.
    for (const SessionTaxBucket& bucket : buckets) {
        EXPECT_EQ(bucket.rate, 15.0);
        net += bucket.net;
        vat += bucket.vat;
    }
    EXPECT_EQ(net, Halalas(1000 + 1000 + 800 + 1000));
    EXPECT_EQ(vat, Halalas(150 + 150 + 120 + 150));
    // One order had a discount, of 2.00; the two sales without one are not counted.
    EXPECT_EQ(run(orders.getSessionDiscountSummary(kEndToEndSession)), (SessionDiscountSummary{1, Halalas(200)}));
    const std::vector<SoldItem> sold = run(orders.getSessionItemsWithCategories(kEndToEndSession));
    ASSERT_EQ(sold.size(), 4u);
    int teaLines = 0;
    for (const SoldItem& item : sold) {
        if (item.catalogName == QLatin1String("Tea")) {
            ++teaLines;
            EXPECT_EQ(item.categoryNames, QStringList{R"({"en":"Drinks"})"});
            EXPECT_EQ(item.sku, QStringLiteral("TEA"));
        }
    }
    // Makes sure the checks inside the loop ran: one tea line in each of the three orders, with
    // the cups as the fourth line sold.
    EXPECT_EQ(teaLines, 3);
    const RefundTotals refunds = run(store.returnsDao().sessionRefundTotals(kEndToEndSession));
    EXPECT_EQ(refunds.count, 1);
    EXPECT_EQ(refunds.cashDrawer, Halalas(1150));
    EXPECT_EQ(refunds.perTaxPercent.at(15.0), (RateTotal{Halalas(1000), Halalas(150)}));

    // …and the session's credential reads back for the next push
    EXPECT_EQ(run(store.sessionDao().getActiveSession())->personalAccessToken, QStringLiteral("session-bearer-token"));
}

} // namespace
