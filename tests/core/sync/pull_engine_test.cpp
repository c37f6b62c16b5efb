// The change feed and realtime changes applied to the till's tables.

#include "sync_fixture.h"

#include "core/sync/engine/pull_engine.h"

namespace zarvo::test {
namespace {

using devbackend::Fault;
using devbackend::PosSyncBackend;

// Runs the pull engine against the development back-end and checks three results: the rows in the
// local tables, the stored cursor and the log. SetUp seeds a catalog and then moves the cursor to
// the back-end's latest sync id, so the seeded rows lie behind it and are not stored locally. A
// pull therefore finds just what the test itself put on the server. Realtime changes skip the feed
// and the cursor: the test builds each entry and hands it to the engine directly.
class PullTest : public SyncTest {
protected:
    void SetUp() override
    {
        SyncTest::SetUp();
        server().seedCatalog(2, 3, 2);
        run(db().syncDao().updateCursor(QString::number(server().latestSyncId())));
    }
    PullEngine& pull() { return engine().pullEngine(); }
    // The text "none" stands in for a missing cursor, so a before-and-after comparison also works
    // when nothing is stored.
    QString cursor() { return run(db().syncDao().getLastCursor()).value_or(QStringLiteral("none")); }
    static Json item(qint64 id, const Json& extra = Json::object())
    {
        Json item = {{"id", id}, {"name", "Item " + std::to_string(id)}, {"price", 5}, {"quantity", 4}};
        // Keys in extra replace the defaults: item(11, {{"quantity", 2.5}}) has quantity 2.5
        // instead of 4.
        item.update(extra);
        return item;
    }
};

TEST_F(PullTest, PagesApplyWithTheirCursor)
{
    server().putItem(item(10));
    server().putItem(item(11, {{"quantity", 2.5}}));
    server().putCustomer({{"id", 30}, {"global_id", "G-30"}, {"full_name", "C"}, {"phone_number", "1"}, {"is_active", 0}});
    server().addFeedFault(PosSyncBackend::FeedFault::sendTwice);
    LogCapture logs;
    run(pull().pull());
    EXPECT_EQ(count(QStringLiteral("items WHERE id = 10")), 1);
    EXPECT_EQ(count(QStringLiteral("items WHERE id = 11")), 0) << "a quantity that is not whole skips the item";
    EXPECT_TRUE(logs.contains(QStringLiteral("skipped item change 11"))) << "the skip is reported with the id";
    EXPECT_EQ(count(QStringLiteral("customers WHERE id = 30 AND is_active = 0")), 1);
    // The cursor reaches the end although item 11 was skipped, so one unusable item neither holds
    // up the feed nor is fetched again.
    EXPECT_EQ(cursor(), QString::number(server().latestSyncId()));

    // A page without a position: applied, but the cursor stays and the pull ends.
    const QString before = cursor();
    server().putItem(item(12));
    server().putItem(item(13));
    server().addFeedFault(PosSyncBackend::FeedFault::noLastSyncId);
    run(pull().pull());
    EXPECT_EQ(cursor(), before);
    EXPECT_TRUE(logs.contains(QStringLiteral("without last_sync_id")));
    // The cursor did not move, so this pull asks from the same position and gets items 12 and 13
    // again. Applying a change a second time must therefore do no harm.
    run(pull().pull());
    EXPECT_EQ(cursor(), QString::number(server().latestSyncId()));
}

TEST_F(PullTest, AFailingPageRollsBackWithItsCursor)
{
    struct Case {
        const char* name;
        std::function<void()> script;
        QString message;
    };
    const Case cases[] = {
        {"refused page",
         [this] {
             // The HTTP status is 200 and the refusal is only in the body, so the engine has to
             // read the body's status field. The expected message is built from the body's type
             // and message.
             backend->addFault({Fault::Kind::status, {}, QStringLiteral("/api/pos/sync/changes"), 200,
                                R"({"status": "error", "type": "auth", "message": "expired"})"});
         },
         QStringLiteral("Pull API error (auth): expired")},
        {"refused page without details",
         [this] { server().addFeedFault(PosSyncBackend::FeedFault::errorPage); }, QStringLiteral("Pull API error (server): feed unavailable")},
        {"function type keyed 7",
         [this] { server().putFunctionType({{"id", 9}, {"entity", "location"}, {"key", 7}}); },
         QStringLiteral("not text")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = cursor();
        // Item 20 is put before the change that breaks the third case, so its absence afterwards
        // shows that the page is undone as a whole, not just from the failing change on.
        server().putItem(item(20));
        c.script();
        try {
            run(pull().pull());
            ADD_FAILURE() << "the pull should fail";
        } catch (const std::exception& error) {
            EXPECT_TRUE(QString::fromUtf8(error.what()).contains(c.message)) << error.what();
        }
        EXPECT_EQ(cursor(), before);
        EXPECT_EQ(count(QStringLiteral("items WHERE id = 20")), 0);
        EXPECT_FALSE(pull().isRunning());
        backend->clearFaults();
        // Moves past the changes this case left unapplied; otherwise the next case would pull them
        // along with its own.
        run(db().syncDao().updateCursor(QString::number(server().latestSyncId())));
    }
}

TEST_F(PullTest, NothingBeforeACursor)
{
    sql(QStringLiteral("DELETE FROM sync_state"));
    // Forgets earlier requests, so the count below covers this pull alone.
    backend->clearRequests();
    run(pull().pull());
    EXPECT_EQ(backend->countRequests(QStringLiteral("/api/pos/sync/changes")), 0);
}

TEST_F(PullTest, RealtimeChanges)
{
    const auto change = [](const char* type, const Json& data, const char* operation = "updated") {
        ChangeEntry entry;
        entry.entityType = QString::fromUtf8(type);
        entry.operation = QString::fromUtf8(operation);
        // An item_quantity change names its item by item_id and has no id, so its entityId is 0.
        entry.entityId = data.value("id", qint64(0));
        entry.data = data;
        // This text does not parse as a time, so every change in this test has to apply without a
        // readable timestamp.
        entry.timestamp = QStringLiteral("not a time");
        return entry;
    };
    // An order without a uuid keeps the one it got first.
    run(pull().applyRealtimeChange(change("order", {{"id", 44}, {"status", "pending"}, {"total_price", 3}})));
    const QString uuid = run(db().select(db::Statement(QStringLiteral("SELECT uuid FROM orders WHERE id = 44")))).at(0, 0).text();
    run(pull().applyRealtimeChange(change("order", {{"id", 44}, {"status", "ready"}, {"send_to_pos", 1}})));
    EXPECT_EQ(run(db().select(db::Statement(QStringLiteral("SELECT uuid FROM orders WHERE id = 44")))).at(0, 0).text(), uuid);

    // A signed sale keeps what it signed.
    OrdersCompanion sale = OrdersCompanion::insert(QStringLiteral("R-5"), QStringLiteral("completed"));
    sale.id = 45;
    sale.totalPrice = 10.0;
    run(db().insert(sale));
    // The document is tied to the sale by the uuid R-5, and this is what makes the sale signed. It
    // has to exist before the change arrives.
    addDocument(QStringLiteral("U1"), 1, 1, QStringLiteral("R-5"));
    run(pull().applyRealtimeChange(change("order", {{"id", 45}, {"uuid", "other"}, {"status", "void"}, {"total_price", 1},
                                                    {"invoice_file_name", "f.pdf"}})));
    const Order kept = *run(db().selectFirst<Order>(db::Statement(QStringLiteral("SELECT * FROM orders WHERE id = 45"))));
    EXPECT_EQ(kept.uuid, QStringLiteral("R-5"));
    EXPECT_EQ(kept.totalPrice, 10.0);
    EXPECT_EQ(kept.status, QStringLiteral("completed"));
    EXPECT_EQ(kept.invoiceFileName, QStringLiteral("f.pdf"));

    // Stock from the realtime channel is truncated toward zero.
    run(pull().applyRealtimeChange(change("item_quantity", {{"item_id", 1}, {"quantity", 3.9}})));
    EXPECT_EQ(count(QStringLiteral("items WHERE id = 1 AND quantity = 3")), 0) << "item 1 is not stored yet";
    // The item is stored with quantity 4. Rounding 3.9 would give 4 again, so finding 3 below
    // shows both that the change was applied and that it was truncated.
    run(pull().applyRealtimeChange(change("item", item(1))));
    run(pull().applyRealtimeChange(change("item_quantity", {{"item_id", 1}, {"quantity", 3.9}})));
    EXPECT_EQ(count(QStringLiteral("items WHERE id = 1 AND quantity = 3")), 1);
    // A deletion needs no more than the id, and it marks the row through deleted_at instead of
    // removing it.
    run(pull().applyRealtimeChange(change("item", {{"id", 1}}, "deleted")));
    EXPECT_EQ(count(QStringLiteral("items WHERE id = 1 AND deleted_at IS NOT NULL")), 1);
}

} // namespace
} // namespace zarvo::test
