// The first download: datasets page by page, resumable, and the cursor the
// change feed starts from.

#include "sync_fixture.h"

#include "core/sync/dtos/wire_decoding.h"
#include "core/sync/engine/bootstrap_engine.h"

#include <QUrlQuery>
#include <sqlite3.h>
#include <algorithm>

namespace zarvo::test {
namespace {

using devbackend::Fault;

// Starts each test with 250 seeded items plus 100 added ones, 30 customers, and a feed standing at
// 100. The counts and cursors expected below rest on these figures.
class BootstrapTest : public SyncTest {
protected:
    void SetUp() override
    {
        // Has to come first: the seeding below already uses the fixture's server.
        SyncTest::SetUp();
        server().seedCatalog(3, 250, 30);
        for (int i = 0; i < 100; ++i) { // the feed stands at 100
            server().putCategory({{"id", 1}, {"name", {{"en", "C"}}}});
            // The ids run from 1000 to 1099, clear of the seeded ones, so the items total 350. The
            // category above keeps id 1 and is rewritten on each pass.
            server().putItem({{"id", 1000 + i}, {"name", "New"}});
        }
    }
    std::shared_ptr<BootstrapEngine> makeEngine()
    {
        // Progress, phase and cursor are kept in the database and not in the test, so an engine
        // made here carries on from whatever the rows say.
        return std::make_shared<BootstrapEngine>(db(), db().syncDao(), db().catalogDao(), remote, pictures);
    }
    // Turns an absent cursor into "none", so a test can tell "never set" from any stored position.
    QString cursor() { return run(db().syncDao().getLastCursor()).value_or(QStringLiteral("none")); }
    QString phase() { return run(db().syncDao().getBootstrapPhase()); }
    std::vector<QUrlQuery> requestsTo(const QString& path)
    {
        // Keeps the order in which the back-end lists its requests; tests use the first entry as
        // the opening request of a dataset.
        std::vector<QUrlQuery> out;
        for (const auto& request : backend->requests()) {
            if (request.path == path) {
                out.emplace_back(request.query);
            }
        }
        return out;
    }
    static bool never() { return false; }
};

// The back-end counts a dataset once and keeps the figure until a row
// changes: a page's total follows each change, whichever connection made it.
TEST_F(BootstrapTest, TheBackEndsPageTotalFollowsEveryChangeOfItsRecords)
{
    // Asks for five rows a page, so the figure read is the reported total and cannot be confused
    // with the number of rows returned.
    const auto total = [this] {
        const auto answer = server().route(QStringLiteral("demo"), QStringLiteral("GET"),
                                           QStringLiteral("/api/pos/catalog/items"), QStringLiteral("per_page=5"), {}, {});
        return Json::parse(answer.value().body.toStdString())["data"]["pagination"]["total_items_rows"].get<qint64>();
    };
    const qint64 seeded = total();
    EXPECT_EQ(seeded, 350);
    server().putItem({{"id", 5000}, {"name", "Added"}});
    EXPECT_EQ(total(), seeded + 1);
    server().deleteItem(5000);
    EXPECT_EQ(total(), seeded);
    sqlite3* other = nullptr;
    // Opens the same database file through a second connection, so the insert below goes round the
    // server's own putItem.
    ASSERT_EQ(sqlite3_open(sqlite3_db_filename(backend->store().handle(), "main"), &other), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(other, "INSERT INTO ps_records (kind, id, body) VALUES ('items', 6000, '{\"id\":6000}')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);
    // Item 5000 has gone again and 6000 has come, so the total is 351.
    EXPECT_EQ(total(), seeded + 1);
}

TEST_F(BootstrapTest, FreshDownloadSeedsTheFeedAtItsStart)
{
    const std::shared_ptr<BootstrapEngine> engine = makeEngine();
    // While items come down the feed moves on, to 180.
    backend->addFault({Fault::Kind::hold, {}, QStringLiteral("/api/pos/catalog/items")});
    StartedTask<bool> running(engine->run(never));
    // Waits until the items request is really held. Adding the items earlier could put them in
    // before the download had reached that dataset.
    ASSERT_TRUE(waitUntil([&] { return backend->heldCount() == 1; }));
    for (int i = 0; i < 80; ++i) {
        // Each new item moves the feed on by one, so 80 of them take it from 100 to 180.
        server().putItem({{"id", 2000 + i}, {"name", "Later"}});
    }
    backend->releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return running.done(); }));
    EXPECT_TRUE(running.take());
    EXPECT_EQ(phase(), QStringLiteral("completed"));
    EXPECT_EQ(engine->syncIdEnd(), 180);
    // The cursor is the feed's position from before the items came down, not the 180 at the end.
    // Changes 101 to 180 are then delivered again by the feed; starting at 180 could miss a change
    // made to a page already stored.
    EXPECT_EQ(cursor(), QStringLiteral("100"));
    EXPECT_EQ(count(QStringLiteral("items")), 250 + 100 + 80);

    const std::vector<QUrlQuery> categories = requestsTo(QStringLiteral("/api/pos/catalog/categories"));
    ASSERT_FALSE(categories.empty());
    EXPECT_EQ(categories[0].queryItemValue(QStringLiteral("sync-tables"), QUrl::FullyDecoded),
              QStringLiteral(R"(["categories","function_types","items","customers"])"));
    // The table list goes with the opening categories request and is not repeated for items.
    EXPECT_FALSE(requestsTo(QStringLiteral("/api/pos/catalog/items"))[0].hasQueryItem(QStringLiteral("sync-tables")));
    EXPECT_FALSE(pictures.warmed.empty());
    EXPECT_EQ(count(QStringLiteral("customers")), 30);
    EXPECT_FALSE(run(engine->run(never))) << "a second run has nothing to do";
}

TEST_F(BootstrapTest, APageThatFailsToDecodeStoresNothingAndTheNextRunResumesBeforeIt)
{
    // Items come 100 a page in id order: the second page holds a bad one.
    server().putItem({{"id", 150}, {"name", "Bad"}, {"quantity", "lots"}});
    const std::shared_ptr<BootstrapEngine> engine = makeEngine();
    EXPECT_THROW(run(engine->run(never)), wire::WireDecodeException);
    const auto progress = run(db().syncDao().getDatasetProgress(QStringLiteral("items")));
    ASSERT_TRUE(progress.has_value());
    // Item 150 lies in the second page, ids 101 to 200. The first page is stored with its progress
    // and cursor c100, so the next run can start right behind it.
    EXPECT_EQ(progress->downloadedRecords, 100);
    EXPECT_EQ(progress->lastCursor, QStringLiteral("c100"));
    EXPECT_FALSE(progress->isComplete);
    EXPECT_EQ(count(QStringLiteral("items")), 100) << "nothing of the bad page, nor of the one after it, is stored";

    server().putItem({{"id", 150}, {"name", "Mended"}});
    // Drops the failed run's requests, so the checks below see the second run's.
    backend->clearRequests();
    EXPECT_TRUE(run(engine->run(never)));
    // (The page asked for beside the bad one may still arrive: its cursor
    // is a later one.)
    const std::vector<QUrlQuery> resumed = requestsTo(QStringLiteral("/api/pos/catalog/items"));
    EXPECT_TRUE(std::none_of(resumed.begin(), resumed.end(),
                             [](const QUrlQuery& query) { return !query.hasQueryItem(QStringLiteral("cursor")); }))
        << "the run does not start the items over";
    EXPECT_TRUE(std::any_of(resumed.begin(), resumed.end(), [](const QUrlQuery& query) {
        return query.queryItemValue(QStringLiteral("cursor")) == QStringLiteral("c100");
    }));
    EXPECT_EQ(count(QStringLiteral("items")), 250 + 100);
    EXPECT_EQ(run(db().syncDao().getDatasetProgress(QStringLiteral("items")))->downloadedRecords, 250 + 100);
}

// Writes by hand the progress an interrupted run leaves behind, then checks that a new engine
// continues from those rows.
TEST_F(BootstrapTest, ResumesWhereItStoppedAndKeepsTheFeedStart)
{
    // A run in an earlier process got categories done and items to c7 / 2000.
    run(db().syncDao().updateDatasetProgress(QStringLiteral("categories"), 3, true, std::nullopt, 3));
    // The count of 2000 is deliberately not the true one: the final figure shows whether a run
    // adds to the stored count or counts afresh.
    run(db().syncDao().updateDatasetProgress(QStringLiteral("items"), 2000, false, QStringLiteral("c7"), 430));
    run(db().syncDao().updateCursor(QStringLiteral("40")));
    run(db().syncDao().setBootstrapPhase(QStringLiteral("in_progress")));
    backend->clearRequests();

    const std::shared_ptr<BootstrapEngine> engine = makeEngine();
    EXPECT_TRUE(run(engine->run(never)));
    const std::vector<QUrlQuery> items = requestsTo(QStringLiteral("/api/pos/catalog/items"));
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items[0].queryItemValue(QStringLiteral("cursor")), QStringLiteral("c7"));
    // Categories are marked complete, so the resumed run must not ask for them at all.
    EXPECT_TRUE(requestsTo(QStringLiteral("/api/pos/catalog/categories")).empty());
    const auto progress = run(db().syncDao().getDatasetProgress(QStringLiteral("items")));
    // After c7 there remain 243 of the 250 seeded items and the 100 added ones, giving 2000 + 243
    // + 100 = 2343.
    EXPECT_EQ(progress->downloadedRecords, 2000 + (250 - 7) + 100);
    EXPECT_EQ(cursor(), QStringLiteral("40")) << "the feed resumes where the first process started, not at 100";
}

TEST_F(BootstrapTest, CancelledBetweenPagesAndOptionalDatasets)
{
    const std::shared_ptr<BootstrapEngine> engine = makeEngine();
    bool cancel = false;
    backend->addFault({Fault::Kind::hold, {}, QStringLiteral("/api/pos/catalog/items")});
    StartedTask<bool> running(engine->run([&cancel] { return cancel; }));
    ASSERT_TRUE(waitUntil([&] { return backend->heldCount() == 1; }));
    // Set while the page is still held, so the run finds the flag raised once that page has been
    // dealt with. The lambda reads this variable by reference.
    cancel = true;
    backend->releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return running.done(); }));
    // The exception from inside the run comes out here, when its result is taken.
    EXPECT_THROW(running.take(), BootstrapCancelledException);
    EXPECT_EQ(phase(), QStringLiteral("in_progress"));
    const auto items = run(db().syncDao().getDatasetProgress(QStringLiteral("items")));
    ASSERT_TRUE(items.has_value()) << "the page that came stays, with its progress";
    EXPECT_EQ(items->downloadedRecords, 100);

    // The optional dataset may fail; a required one may not.
    sql(QStringLiteral("DELETE FROM dataset_sync_progress WHERE dataset_name = 'function_types'"));
    backend->addFault({Fault::Kind::status, {}, QStringLiteral("/api/pos/catalog/function/types"), 500});
    backend->addFault({Fault::Kind::status, {}, QStringLiteral("/api/pos/catalog/items"), 500});
    LogCapture logs;
    // Both datasets answer 500 in this run. The optional one is logged and passed over, and the
    // items failure is what ends the run.
    EXPECT_ANY_THROW(run(engine->run(never)));
    EXPECT_TRUE(logs.contains(QStringLiteral("[Bootstrap] ⚠ optional dataset \"function_types\" unavailable")));
    EXPECT_EQ(phase(), QStringLiteral("in_progress"));
    // The phase was still in_progress, so this run has work left and can finish it.
    EXPECT_TRUE(run(engine->run(never)));
    EXPECT_EQ(phase(), QStringLiteral("completed"));
}

// Repairs a missing cursor without running a download.
TEST_F(BootstrapTest, CursorRepair)
{
    const std::shared_ptr<BootstrapEngine> engine = makeEngine();
    backend->addFault({Fault::Kind::status, {}, QStringLiteral("/api/pos/catalog/function/types"), 500});
    LogCapture logs;
    // The failed request must not throw out of the repair: it leaves a log line and no cursor, so
    // a later call can try again.
    run(engine->ensurePullCursor());
    EXPECT_EQ(cursor(), QStringLiteral("none"));
    EXPECT_TRUE(logs.contains(QStringLiteral("[Bootstrap] ⚠ cursor repair failed")));
    run(engine->ensurePullCursor());
    // The second call gets its answer and stores the feed's current position.
    EXPECT_EQ(cursor(), QStringLiteral("100"));
}

} // namespace
} // namespace zarvo::test
