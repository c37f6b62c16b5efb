// The whole catalogue's list, after a write, holds exactly what reading the
// table again would give, in the same order: merged from the rows the write
// named when they add up, read whole when they cannot.

#include "core/components/database/app_database.h"
#include "core/components/database/daos/catalog_dao.h"
#include "core/sync/engine/pull_engine.h"
#include "core/sync/sync_fixture.h"
#include "features/till_catalog/data/pos_locale_data_source.h"
#include "features/till/data/pos_row_mappings.h"
#include "features/till_catalog/data/catalog_row_mappings.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zarvo::test {
namespace {

class WholeCatalogueTest : public SyncTest {
protected:
    void SetUp() override
    {
        SyncTest::SetUp();
        run(db().syncDao().updateCursor(QString::number(server().latestSyncId())));
        for (qint64 id : {901, 902, 903, 905, 907}) {
            server().putItem({{"id", id}, {"name", {{"en", "Tea"}, {"ar", "شاي"}}}, {"price", 5}, {"quantity", 4}, {"is_active", 1}});
        }
        run(engine().pullEngine().pull());
        catalog.emplace(db());
        stream = catalog->watchItemsByCategory(std::nullopt);
        stream->listen(&context, [this](const PosItemList& items) { seen = items.items(); });
        ASSERT_TRUE(waitUntil([&] { return seen.size() == 5; }));
    }

    std::vector<PosItemEntity> fromTable()
    {
        const db::QueryResult rows = run(db().select(CatalogDao::itemsByCategoryQuery(std::nullopt, {}).statement));
        std::vector<PosItemEntity> items;
        for (const Item& row : db::mapRows<Item>(rows)) {
            items.push_back(pos_rows::itemToEntity(row));
        }
        return items;
    }
    static std::vector<qint64> idsOf(const std::vector<PosItemEntity>& items)
    {
        std::vector<qint64> ids;
        for (const PosItemEntity& item : items) {
            ids.push_back(item.id);
        }
        return ids;
    }

    std::optional<POSLocaleDataSource> catalog;
    QObject context;
    std::shared_ptr<PosItemsStream> stream;
    std::vector<PosItemEntity> seen;
};

TEST_F(WholeCatalogueTest, ASyncPageThatChangesDeactivatesDeletesAndInsertsItemsIsMergedAsAWholeReadListsIt)
{
    const int fullReads = stream->fullReads();
    server().putItem({{"id", 901}, {"name", {{"en", "Omega tea"}, {"ar", "شاي أوميغا"}}}, {"price", 6}, {"quantity", 2}, {"is_active", 1}});
    server().putItem({{"id", 902}, {"name", {{"en", "Tea"}}}, {"price", 5}, {"quantity", 4}, {"is_active", 0}});
    server().deleteItem(903);
    server().putItem({{"id", 904}, {"name", {{"en", "Zeta tea"}}}, {"price", 7}, {"quantity", 1}, {"is_active", 1}});
    server().putItem({{"id", 990}, {"name", {{"en", "Last tea"}}}, {"price", 8}, {"quantity", 1}, {"is_active", 1}});
    run(engine().pullEngine().pull());

    // A synced deletion marks the row, which the list then leaves out, as an
    // inactive one; the table's own answer is the reference.
    std::vector<PosItemEntity> table = fromTable();
    std::vector<qint64> ids = idsOf(table);
    ASSERT_EQ(std::count(ids.begin(), ids.end(), 902), 0);
    ASSERT_EQ(std::count(ids.begin(), ids.end(), 903), 0);
    ASSERT_EQ(ids.at(1), 904);
    ASSERT_TRUE(waitUntil([&] { return seen == table; })) << "the list does not hold the items the page wrote";
    EXPECT_EQ(seen.front().price, 6);

    // A row removed from the table, between two others.
    run(db().execute(db::Statement(QStringLiteral("DELETE FROM items WHERE id = 905"))));
    table = fromTable();
    ASSERT_EQ(table.size(), seen.size() - 1);
    ASSERT_TRUE(waitUntil([&] { return seen == table; })) << "the removed row is still listed";
    EXPECT_EQ(stream->fullReads(), fullReads) << "the whole catalogue was read again";
}

// A merged list follows the one before it: when it holds the same items in
// the same places, it names the places whose item changed (the pane
// repaints only those), having compared only the items written; a merge
// that changes nothing publishes nothing.
TEST_F(WholeCatalogueTest, AMergedListNamesThePlacesOfTheWrittenItemsThatChanged)
{
    std::vector<PosItemList> lists;
    QObject listening;
    stream->listen(&listening, [&](const PosItemList& items) { lists.push_back(items); });
    ASSERT_TRUE(waitUntil([&] { return lists.size() == 1; }));
    const struct {
        const char* name;
        std::vector<const char*> statements; // in one transaction
        bool published;
        std::optional<std::vector<int>> changed; // none: the places differ
    } writes[] = {
        {"one price", {"UPDATE items SET price = 9 WHERE id = 903"}, true, std::vector<int>{2}},
        {"two names", {R"(UPDATE items SET name = '{"en":"Green tea"}' WHERE id IN (907, 901))"}, true, std::vector<int>{0, 4}},
        {"written as it was", {"UPDATE items SET price = price WHERE id = 902"}, false, std::nullopt},
        {"an inactive item added", {"INSERT INTO items (id, name, price, is_active, type) VALUES (906, 'Old', 1, 0, 'product')"},
         false, std::nullopt},
        {"one left out, another added in the same commit",
         {"UPDATE items SET is_active = 0 WHERE id = 905",
          "INSERT INTO items (id, name, price, is_active, type) VALUES (908, 'Cake', 2, 1, 'product')"},
         true, std::nullopt},
    };
    for (const auto& write : writes) {
        const size_t published = lists.size();
        const int runs = stream->runs();
        const int fullReads = stream->fullReads();
        run(db().transaction([&](Transaction& tx) -> QCoro::Task<void> {
            for (const char* sql : write.statements) {
                co_await tx.execute(db::Statement(QString::fromUtf8(sql)));
            }
        }));
        ASSERT_TRUE(waitUntil([&] { return stream->runs() > runs && seen == fromTable(); })) << write.name;
        EXPECT_EQ(stream->fullReads(), fullReads) << write.name << ": merged, not read whole";
        ASSERT_EQ(lists.size(), published + (write.published ? 1 : 0)) << write.name;
        if (write.published) {
            EXPECT_EQ(lists.back().changedSince(lists[published - 1]), write.changed) << write.name;
        }
    }
}

// Writes whose rows can not simply be merged: the list is read whole, and
// still lists what the table lists.
TEST_F(WholeCatalogueTest, AWriteWhoseRowsDoNotAddUpIsReadWhole)
{
    const struct {
        const char* name;
        std::vector<const char*> statements; // in one transaction
    } writes[] = {
        // Deleting every row is done without naming them; the item written
        // beside is named.
        {"all removed unnamed, one named", {"DELETE FROM items", "INSERT INTO items (id, name, price, is_active, type) "
                                                                 "VALUES (950, 'Cake', 2, 1, 'product')"}},
        {"more rows than a commit names",
         {"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i <= 20000) "
          "INSERT INTO items (id, name, price, is_active, type) SELECT 100000 + i, 'Bulk', 1, 1, 'product' FROM n"}},
    };
    for (const auto& write : writes) {
        const int fullReads = stream->fullReads();
        run(db().transaction([&](Transaction& tx) -> QCoro::Task<void> {
            for (const char* sql : write.statements) {
                co_await tx.execute(db::Statement(QString::fromUtf8(sql)));
            }
        }));
        const std::vector<PosItemEntity> table = fromTable();
        ASSERT_TRUE(waitUntil([&] { return seen == table; })) << write.name;
        EXPECT_EQ(stream->fullReads(), fullReads + 1) << write.name;
    }
}

} // namespace
} // namespace zarvo::test
