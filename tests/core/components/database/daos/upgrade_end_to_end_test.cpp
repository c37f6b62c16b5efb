// A till that ran version 30 of the schema, with an open session, a draft and
// sales, is upgraded; then, through the data-access objects on the real
// worker: the draft is finalised and signed, its send handed out and refused,
// and the close-session dialog and the X-report see what they should.

#include "migration_support.h"

#include "core/components/database/daos/orders_dao.h"
#include "core/components/database/daos/session_dao.h"
#include "core/components/database/daos/sync_dao.h"
#include "support/virtual_clock.h"

using namespace zarvo;
using namespace zarvo::test;

namespace {

// The seeded session, its orders and the later queries by session all use this id, so it must come
// through the upgrade unchanged.
constexpr qint64 kUpgradeSession = 501;

// The row with only the columns the file's version has.
void insertAsOfVersion(VersionedFile& file, const QString& table, const SeedRow& row)
{
    // A table the version doesn't have gives null here. The assertion leaves just this helper: the
    // test is marked as failed but runs on without the row.
    const LayoutTable* layout = file.layout().table(table);
    ASSERT_NE(layout, nullptr) << table.toStdString();
    // Seeds may name columns that the old table lacks; these are dropped silently, so a misspelt
    // column name also vanishes here instead of raising an SQL error.
    SeedRow present;
    for (const auto& [column, value] : row) {
        if (layout->hasColumn(column)) {
            present.emplace_back(column, value);
        }
    }
    file.insert(table, present);
}

TEST(UpgradeEndToEnd, AVersion30TillUpgradesAndCarriesOnSelling)
{
    // The upgrade has to seal the session's credentials, and the key for that comes from a
    // keyring, so a machine without one skips the test.
    if (qEnvironmentVariableIsSet("ZARVO_TEST_NO_KEYRING")) {
        GTEST_SKIP();
    }
    // Cut to whole seconds, since the file stores its times as epoch seconds. The session opens
    // one hour before this clock's start.
    VirtualClock clock(QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch() + 5, Qt::UTC));
    const qint64 openedAt = clock.now().toSecsSinceEpoch() - 3600;
    Device device;
    {
        // GIVEN a version-30 file: an open session, two sales queued for the back-end and a draft
        VersionedFile file(device.dbPath(), 30);
        // Both tokens go in as clear text. They are distinctive strings, so the byte search after
        // the upgrade can't hit one by chance.
        insertAsOfVersion(file, "pos_sessions",
                          {{"id", kUpgradeSession}, {"opened_at", openedAt}, {"status", "open"},
                           {"personal_access_token", "pat-v30-secret"}, {"nearpay_jwt", "jwt-v30-secret"},
                           {"environment", "sandbox"}, {"vat_number", "300000000000003"}});
        insertAsOfVersion(file, "items", {{"id", 1}, {"name", "Tea"}, {"sku", "TEA"}, {"type", "product"}, {"is_active", 1}});
        insertAsOfVersion(file, "categories", {{"id", 10}, {"name", R"({"en":"Drinks"})"}, {"is_active", 1}});
        insertAsOfVersion(file, "category_items", {{"category_id", 10}, {"item_id", 1}});
        // Ids are negative here, and the finished sales' uuids double as the idempotency keys of
        // their queued sends.
        const struct {
            qint64 id;
            const char* uuid;
            const char* status;
        } orders[] = {{-1, "REF-1", "completed"}, {-2, "REF-2", "completed"}, {-3, "draft-v30", "draft"}};
        for (const auto& order : orders) {
            // Net 10.0 plus 15 percent tax, 1.5, makes 11.5. Three such orders give the 30.00,
            // 4.50 and 34.50 that the report checks at the end expect.
            insertAsOfVersion(file, "orders",
                              {{"id", order.id}, {"uuid", order.uuid}, {"status", order.status}, {"pos_session_id", kUpgradeSession},
                               {"subtotal", 10.0}, {"discount_amount", 0.0}, {"tax_amount", 1.5}, {"total_price", 11.5},
                               {"send_to_pos", 0}, {"created_at", openedAt + 60}});
            insertAsOfVersion(file, "order_items",
                              {{"order_id", order.id}, {"item_id", 1}, {"name", "Tea"}, {"quantity", 1}, {"tax_percent", 15.0},
                               {"taxable_amount", 10.0}, {"tax_amount", 1.5}, {"discount_amount", 0.0}});
            // The draft has an approved card tender as well, so it counts in the card total once
            // it is finalised. The id keeps intents apart: order -1 gets "intent-1".
            insertAsOfVersion(file, "order_tenders",
                              {{"order_id", order.id}, {"method", "card"}, {"amount", 11.5}, {"status", "approved"},
                               {"card_scheme", "MADA"}, {"intent_uuid", QStringLiteral("intent%1").arg(order.id)}});
            // The draft gets no queued send here; its send arrives together with the finalising.
            // The retry time of the others lies an hour back, so they are already due.
            if (QLatin1String(order.status) == QLatin1String("completed")) {
                insertAsOfVersion(file, "outbox_ops",
                                  {{"type", "order"}, {"entity_id", QString::number(order.id)}, {"operation", "create"},
                                   {"payload_json", "{}"}, {"idempotency_key", order.uuid}, {"status", "pending"},
                                   {"attempts", 0}, {"next_retry_at", openedAt}, {"created_at", openedAt}, {"priority", 20}});
            }
        }
    }

    // WHEN the program opens it
    std::unique_ptr<AppDatabase> store = device.database();
    // The upgrade must have finished before the second connection reads the version, or it could
    // still see the old number.
    waitFor(store->ensureOpen());
    RawFile raw(device.dbPath());
    EXPECT_EQ(raw.value(QStringLiteral("PRAGMA user_version")), QStringLiteral("44"));
    // The store is still open at this point, so recent pages may be in the WAL alone; the search
    // covers both files.
    EXPECT_FALSE(fileAndWalBytes(device.dbPath()).contains("pat-v30-secret"));

    // THEN the open session, its sales and the draft are there
    const std::optional<PosSession> session = waitFor(store->sessionDao().getActiveSession());
    ASSERT_TRUE(session.has_value());
    EXPECT_EQ(session->id, kUpgradeSession);
    // The reader gets clear text back although the file no longer holds it, so the DAO opens the
    // sealed columns.
    EXPECT_EQ(session->personalAccessToken, QStringLiteral("pat-v30-secret"));
    EXPECT_EQ(session->nearpayJwt, QStringLiteral("jwt-v30-secret"));
    const std::vector<DraftWithTenders> drafts = waitFor(store->ordersDao().findDrafts());
    ASSERT_EQ(drafts.size(), 1u);
    EXPECT_EQ(drafts[0].order.id, -3);

    // …the draft is finalised, and signed as the unit's first document
    OrdersCompanion finalColumns;
    // Finalising replaces the uuid "draft-v30". The new value has to match the send's idempotency
    // key and the signed document's order uuid below, which tie the three records together.
    finalColumns.uuid = QStringLiteral("REF-3");
    finalColumns.referenceNumber = QStringLiteral("REF-3");
    finalColumns.status = QStringLiteral("completed");
    OutboxOpsCompanion op = OutboxOpsCompanion::insert(QStringLiteral("order"), QStringLiteral("-3"), QStringLiteral("{}"),
                                                       QStringLiteral("REF-3"));
    op.priority = 20;
    op.nextRetryAt = clock.now();
    // The order's final columns and its queued send are handed over in one call; the "-3" in the
    // send is the same order id as text.
    waitFor(store->ordersDao().finalizeDraftOrder(-3, finalColumns, {}, op));
    ZatcaDocumentsCompanion document = ZatcaDocumentsCompanion::insert(
        QStringLiteral("EGS-1"), 1, QStringLiteral("inv-uuid-1"), QStringLiteral("INV-1"), QStringLiteral("simplified_invoice"),
        QStringLiteral("pih"), QStringLiteral("hash"), QStringLiteral("sig"), QStringLiteral("qr"), QStringLiteral("PHhtbC8+"),
        clock.nowUtc(), QStringLiteral("fp"));
    // Links the document to the sale by uuid, not by the local id -3.
    document.orderUuid = QStringLiteral("REF-3");
    waitFor(store->insert(document));
    // The acknowledgement row starts without a verdict. The refusal further down updates this row,
    // found by its invoice uuid, so it must exist by then.
    waitFor(store->insert(ZatcaDocumentAcksCompanion::insert(QStringLiteral("inv-uuid-1"))));

    // …the push side gets all three sends; the two old sales are taken
    SyncDao& sync = store->syncDao();
    // Both recovery passes run before the queue is read and must neither add nor remove a send:
    // two old ones and the new one remain.
    waitFor(sync.recoverStuckOps());
    waitFor(sync.recoverMissingIdMappings());
    const std::vector<OutboxOp> pending = waitFor(sync.getPendingOps());
    ASSERT_EQ(pending.size(), 3u);
    // The three sends share priority 20; the new one was queued last and has the latest retry
    // time.
    EXPECT_EQ(pending[2].idempotencyKey, QStringLiteral("REF-3"));
    // The two older sales have no signed document, so nothing queued counts as an earlier signed
    // sale for this unit.
    EXPECT_FALSE(waitFor(sync.hasEarlierSignedSaleQueued(1, 1, QStringLiteral("EGS-1"))));
    // Once these two are acknowledged, the finalised sale is the one left that can block closing.
    for (size_t i = 0; i < 2; ++i) {
        waitFor(sync.markSending(pending[i].id));
        waitFor(sync.markAcked(pending[i].id));
    }

    // …and the finalised sale is refused
    QObject context;
    std::vector<RefusedSignedSale> refused;
    // Empty until the watch first delivers, which keeps "nothing heard yet" apart from a count of
    // zero.
    std::optional<qint64> blocking;
    const Watch<std::vector<RefusedSignedSale>> refusedWatch = sync.watchRefusedSignedSales();
    const Watch<qint64> blockingWatch = sync.watchOrdersBlockingClose(kUpgradeSession);
    refusedWatch.listen(&context, [&](const std::vector<RefusedSignedSale>& value) { refused = value; });
    blockingWatch.listen(&context, [&](qint64 value) { blocking = value; });
    waitFor(sync.markSending(pending[2].id));
    ZatcaDocumentAcksCompanion refusal;
    refusal.accepted = false;
    refusal.code = QStringLiteral("BR-KSA-37");
    refusal.message = QStringLiteral("Seller VAT number is invalid");
    // The verdict goes to the acknowledgement row and "HTTP 422" to the send. The expected entry
    // carries the verdict's code and message, not the HTTP text.
    waitFor(store->update(refusal, QStringLiteral("invoice_uuid = ?"), {QStringLiteral("inv-uuid-1")}));
    waitFor(sync.markFailed(pending[2].id, QStringLiteral("HTTP 422")));
    const std::vector<RefusedSignedSale> expected{
        RefusedSignedSale{-3, QStringLiteral("INV-1"), QStringLiteral("BR-KSA-37"), QStringLiteral("Seller VAT number is invalid")}};
    // The two watches deliver separately and may pass through interim values, so the wait is for
    // both to hold at once.
    ASSERT_TRUE(waitUntil([&] { return refused == expected && blocking == 1; })) << "it shows and blocks closing";

    // …and the X-report has the session's three sales
    OrdersDao& orders = store->ordersDao();
    // 3 x 11.50 is 3450 halalas: the refused sale counts like the acknowledged ones.
    EXPECT_EQ(waitFor(orders.getTenderTotalsByMethod(kUpgradeSession)), (TenderTotals{{QStringLiteral("card"), Halalas(3450)}}));
    EXPECT_EQ(waitFor(orders.getSessionOrderTotals(kUpgradeSession)), (SessionOrderTotals{Halalas(3000), Halalas(3450), Halalas(450)}));
    // Summed over the buckets, so the check doesn't depend on how the tax is split among them.
    Halalas vat;
    for (const SessionTaxBucket& bucket : waitFor(orders.getSessionTaxBuckets(kUpgradeSession))) {
        vat += bucket.vat;
    }
    EXPECT_EQ(vat, Halalas(450));
    const std::vector<SoldItem> sold = waitFor(orders.getSessionItemsWithCategories(kUpgradeSession));
    // One row for each sold line: three sales of the same item are not merged.
    ASSERT_EQ(sold.size(), 3u);
    EXPECT_EQ(sold[0].catalogName, QStringLiteral("Tea"));
    // The category name comes back as its stored JSON, with no language picked.
    EXPECT_EQ(sold[0].categoryNames, QStringList{R"({"en":"Drinks"})"});
    waitFor(store->closeForExit());
}

} // namespace
