// The catalogue's in-memory index answers as the items table does: the same
// items, in the same order and number, for every kind of search text and
// code, on a real database file; and a change the sync writes is never
// missed, before or after the index reads it again.

#include "core/components/database/app_database.h"
#include "core/components/database/daos/catalog_dao.h"
#include "core/sync/engine/pull_engine.h"
#include "core/sync/sync_fixture.h"
#include "features/till_catalog/data/pos_locale_data_source.h"
#include "features/till/data/pos_row_mappings.h"
#include "features/till_catalog/data/catalog_row_mappings.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zarvo::test {
namespace {

class SearchIndexTest : public DaoTest {
protected:
    void SetUp() override
    {
        DaoTest::SetUp();
        std::vector<CatalogDao::ItemWithCategories> items;
        const auto add = [&items](qint64 id, const QString& name, const char* sku = nullptr, const char* barcode = nullptr,
                                  bool active = true, const char* type = "product", const char* standard = nullptr) {
            ItemsCompanion item = ItemsCompanion::insert(name);
            item.id = id;
            item.isActive = active;
            item.type = QString::fromUtf8(type);
            if (sku) {
                item.sku = QString::fromUtf8(sku);
            }
            if (barcode) {
                item.barcode = QString::fromUtf8(barcode);
            }
            if (standard) {
                item.standardCode = QString::fromUtf8(standard);
            }
            items.emplace_back(item, QList<qint64>{});
        };
        // Written out of id order: both answer in the table's order.
        add(40, QStringLiteral(R"({"en":"Arabic Coffee","ar":"قهوة عربية"})"), "CF-40", "6281000000404");
        add(7, QStringLiteral(R"({"en":"COFFEE beans","ar":"قَهْوَة"})"), "cf-7", "6281000000077");
        add(12, QStringLiteral(R"({"en":"Red apple","ar":"تفاح أحمر"})"), nullptr, "6281000000404");
        add(13, QStringLiteral(R"({"en":"Red grape","ar":"عنب احمر"})"), "6281000000077");
        add(14, QStringLiteral(R"({"en":"Rice","ar":"إرز"})"), "RICE-14", nullptr, true, "product", "STD-14");
        add(15, QStringLiteral(R"({"en":"Apricot","ar":"آمال مشمش"})"));
        add(16, QStringLiteral(R"({"en":"12\" pizza","ar":"\u0628\u064a\u062a\u0632\u0627","n":4242,"r":2.5,"o":{"x":"deep"}})"));
        add(17, QStringLiteral("Plain Éclair"), "X_1");
        add(18, QStringLiteral(R"({"en":"Cake 🎂 slice","ar":"كيك"})"));
        add(19, QStringLiteral(R"({"en":"Old coffee"})"), "OLD-19", "6281000000190", false);
        add(20, QStringLiteral(R"({"en":"Coffee service"})"), "SRV-20", "6281000000206", true, "service");
        add(21, QStringLiteral("not {json"), "a%b");
        add(22, QStringLiteral(R"(["an","array"])"));
        for (qint64 id = 100; id < 160; ++id) {
            add(id, QStringLiteral(R"({"en":"Tea %1","ar":"شاي %1"})").arg(id), nullptr,
                QStringLiteral("62820%1").arg(id, 8, 10, QLatin1Char('0')).toUtf8().constData());
        }
        run(db().catalogDao().upsertItemsWithCategories(std::move(items)));
        catalog.emplace(db());
        ASSERT_TRUE(waitUntil([&] { return catalog->index().isCurrent(); }));
    }

    QList<qint64> fromTable(const QString& text, const QSet<QString>& hidden)
    {
        const db::QueryResult rows = run(db().select(CatalogDao::searchQuery(text, hidden).statement));
        QList<qint64> ids;
        for (int row = 0; row < rows.size(); ++row) {
            ids << rows.row(row).value(QStringLiteral("id")).integer();
        }
        return ids;
    }
    QList<qint64> fromIndex(const QString& text, const QSet<QString>& hidden)
    {
        const std::optional<QList<qint64>> ids = run(catalog->index().search(text, hidden));
        EXPECT_TRUE(ids.has_value());
        return ids.value_or(QList<qint64>{-1});
    }

    // The whole rows the table's search in a category lists.
    std::vector<PosItemEntity> rowsIn(const QString& text, qint64 category)
    {
        std::vector<PosItemEntity> items;
        const db::QueryResult rows = run(db().select(CatalogDao::searchInCategoryQuery(text, category, {}).statement));
        for (const Item& row : db::mapRows<Item>(rows)) {
            items.push_back(pos_rows::itemToEntity(row));
        }
        return items;
    }
    // The catalogue's own search in a category, first list.
    std::vector<PosItemEntity> listedIn(const QString& text, qint64 category, int* listedRuns = nullptr)
    {
        QObject searchContext;
        std::optional<PosItemList> listed;
        const std::shared_ptr<PosItemsStream> search = catalog->searchItemsInCategory(text, category);
        search->listen(&searchContext, [&](const PosItemList& items) { listed = items; });
        EXPECT_TRUE(waitUntil([&] { return listed.has_value(); })) << text.toStdString();
        if (listedRuns) {
            *listedRuns = search->listedRuns();
        }
        return listed ? listed->items() : std::vector<PosItemEntity>{};
    }

    std::optional<POSLocaleDataSource> catalog;
};

TEST_F(SearchIndexTest, EverySearchListsWhatTheTableLists)
{
    const QList<qint64> tea50 = [] {
        QList<qint64> ids;
        for (qint64 id = 100; id < 150; ++id) {
            ids << id;
        }
        return ids;
    }();
    const struct {
        const char* text;
        QList<qint64> ids; // with no type hidden
    } cases[] = {
        {"قهوة", {40}},                    // Arabic as written: the marked spelling is another text
        {"قَهْوَة", {7}},
        {"أحمر", {12}},                    // alef forms are different letters
        {"احمر", {13}},
        {"إرز", {14}},
        {"آمال", {15}},
        {"coffee", {7, 20, 40}},           // ASCII letters in any case; inactive never listed
        {"COFFEE", {7, 20, 40}},
        {"CoF", {7, 20, 40}},
        {"cf-", {7, 40}},                  // the SKU
        {"6281000000404", {12, 40}},       // the barcode
        {"6281000000077", {7, 13}},        // one item's barcode, another's SKU
        {"std-14", {}},                    // the standard code is only looked up
        {"ar", {22, 40}},                      // a name's texts, never its keys
        {"\"", {16, 22}},                  // an array is plain text, quotes and all
        {"{", {21}},                       // a name that is not JSON is plain text
        {"array", {22}},                   // nor is an array an object
        {"4242", {16}},                    // numbers in a name count as its texts
        {"2.5", {16}},
        {"deep", {}},                      // nested objects do not
        {"بيتزا", {16}},                   // escaped when written
        {"éclair", {}},                    // only ASCII letters are folded
        {"Éclair", {}},                    // ...and the text is lowered first
        {"plain é", {}},
        {"lair", {17}},
        {"x_1", {17}},                     // "_" is any one character
        {"e _ s", {18}},                   // ...a whole one, not a byte of it
        {"e __ s", {}},
        {"a%b", {21, 40}},                     // "%" is any run
        {"r%d", {12, 13}},
        {"zzzq", {}},                      // none
        {"%", QList<qint64>{7, 12, 13, 14, 15, 16, 17, 18, 20, 21, 22, 40} + tea50.mid(0, 38)},
        {"tea", tea50},                    // the first fifty
        {"", QList<qint64>{7, 12, 13, 14, 15, 16, 17, 18, 20, 21, 22, 40} + tea50.mid(0, 38)},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(fromTable(text, {}), c.ids) << c.text;
        EXPECT_EQ(fromIndex(text, {}), c.ids) << c.text;
        const QSet<QString> hidden{QStringLiteral("service"), QStringLiteral("other")};
        EXPECT_EQ(fromIndex(text, hidden), fromTable(text, hidden)) << c.text << " (a type hidden)";
    }
}

TEST_F(SearchIndexTest, EveryCodeFindsWhatTheTableFinds)
{
    const struct {
        const char* code;
        std::optional<qint64> id;
    } cases[] = {
        {"6281000000404", 12},   // two barcodes alike: the table's first
        {"6281000000077", 7},    // a barcode and another item's SKU: the first item
        {"6281000000190", 19},   // inactive items are found
        {"STD-14", 14},          // the standard code
        {"RICE-14", 14},         // the SKU
        {"rice-14", std::nullopt}, // exactly as written
        {"6281000000206", 20},
        {"62800000100", std::nullopt},
        {"", std::nullopt},
    };
    for (const QSet<QString>& hidden : {QSet<QString>{}, QSet<QString>{QStringLiteral("service")}}) {
        for (const auto& c : cases) {
            const QString code = QString::fromUtf8(c.code);
            const std::optional<Item> row = run(db().catalogDao().findItemByBarcode(code, hidden));
            const std::optional<qint64> table = row ? std::optional<qint64>(row->id) : std::nullopt;
            const bool hiddenHere = c.id == 20 && !hidden.isEmpty();
            EXPECT_EQ(table, hiddenHere ? std::nullopt : c.id) << c.code;
            EXPECT_EQ(catalog->index().findByCode(code, hidden), table) << c.code;
        }
    }
}

// A search inside a category: the index, given the category's linked items,
// lists what the table's joined search lists, all of them, in id order.
TEST_F(SearchIndexTest, ASearchInACategoryListsWhatTheTableListsInIt)
{
    // 1: the even ids and the inactive 19; 2: every third, and a link to an
    // item never stored; 3: nothing.
    for (const char* sql : {"INSERT INTO category_items (category_id, item_id) SELECT 1, id FROM items WHERE id % 2 = 0",
                            "INSERT INTO category_items (category_id, item_id) SELECT 2, id FROM items WHERE id % 3 = 0",
                            "INSERT INTO category_items (category_id, item_id) VALUES (1, 19), (2, 999)"}) {
        run(db().execute(db::Statement(QString::fromUtf8(sql))));
    }
    const auto fromTableIn = [&](const QString& text, qint64 category, const QSet<QString>& hidden) {
        const db::QueryResult rows = run(db().select(CatalogDao::searchInCategoryQuery(text, category, hidden).statement));
        QList<qint64> ids;
        for (int row = 0; row < rows.size(); ++row) {
            ids << rows.row(row).value(QStringLiteral("id")).integer();
        }
        return ids;
    };
    const auto linked = [&](qint64 category) {
        const db::QueryResult rows = run(db().select(CatalogDao::categoryItemIdsQuery(category)));
        QList<qint64> ids;
        for (int row = 0; row < rows.size(); ++row) {
            ids << rows.at(row, 0).integer();
        }
        return ids;
    };
    // Sorted, so a mere match of the table's sets would not hide an order.
    EXPECT_EQ(fromTableIn(QStringLiteral("coffee"), 1, {}), (QList<qint64>{20, 40}));
    EXPECT_EQ(fromTableIn(QStringLiteral("tea"), 1, {}).size(), 30) << "no limit of fifty in a category";
    const QStringList texts = {QStringLiteral("coffee"), QStringLiteral("%"), QString(), QStringLiteral("ar"),
                               QStringLiteral("\""), QStringLiteral("a%b"), QStringLiteral("r%d"),
                               QStringLiteral("6281000000404"), QStringLiteral("tea 1"), QStringLiteral("e _ s"),
                               QStringLiteral("zzzq"), QStringLiteral("قهوة"), QStringLiteral("cf-"), QStringLiteral("x_1")};
    for (const qint64 category : {1, 2, 3}) {
        for (const QSet<QString>& hidden : {QSet<QString>{}, QSet<QString>{QStringLiteral("service")}}) {
            for (const QString& text : texts) {
                EXPECT_EQ(run(catalog->index().searchAmong(text, hidden, linked(category))),
                          fromTableIn(text, category, hidden))
                    << text.toStdString() << " in " << category << (hidden.isEmpty() ? "" : ", a type hidden");
            }
        }
    }

    // The catalogue's own search in a category asks the index.
    QObject context;
    std::optional<PosItemList> seen;
    const std::shared_ptr<PosItemsStream> stream = catalog->searchItemsInCategory(QStringLiteral("%e%"), 2);
    stream->listen(&context, [&](const PosItemList& items) { seen = items; });
    ASSERT_TRUE(waitUntil([&] { return seen.has_value(); }));
    EXPECT_EQ(stream->indexedRuns(), 1);
    QList<qint64> ids;
    for (const PosItemEntity& item : *seen) {
        ids << item.id;
    }
    EXPECT_EQ(ids, fromTableIn(QStringLiteral("%e%"), 2, {}));
    EXPECT_FALSE(ids.isEmpty());

    // With the whole catalogue open, its list gives the matches' items: the
    // table's whole rows, in its order. A second listener of the whole
    // catalogue starts from its list, without a read of its own.
    const std::shared_ptr<PosItemsStream> whole = catalog->watchItemsByCategory(std::nullopt);
    std::optional<PosItemList> wholeSeen;
    whole->listen(&context, [&](const PosItemList& items) { wholeSeen = items; });
    ASSERT_TRUE(waitUntil([&] { return wholeSeen.has_value(); }));
    const int wholeRuns = whole->runs();
    std::optional<PosItemList> wholeAgain;
    catalog->watchItemsByCategory(std::nullopt)->listen(&context, [&](const PosItemList& items) { wholeAgain = items; });
    ASSERT_TRUE(waitUntil([&] { return wholeAgain.has_value(); }));
    EXPECT_EQ(*wholeAgain, *wholeSeen);
    EXPECT_EQ(whole->runs(), wholeRuns);

    for (const qint64 category : {1, 2, 3}) {
        for (const QString& text : texts) {
            const std::vector<PosItemEntity> table = rowsIn(text, category);
            int listedRuns = -1;
            EXPECT_EQ(listedIn(text, category, &listedRuns), table) << text.toStdString() << " in " << category;
            EXPECT_EQ(listedRuns, table.empty() ? 0 : 1) << text.toStdString() << " in " << category;
        }
    }

    // A committed change makes the list not current until it holds it: a
    // search meanwhile lists the table's rows, not the list's older ones.
    run(db().execute(db::Statement(QStringLiteral("UPDATE items SET price = 77 WHERE id = 40"))));
    EXPECT_FALSE(whole->currentList({}).has_value());
    EXPECT_EQ(listedIn(QStringLiteral("coffee"), 1), rowsIn(QStringLiteral("coffee"), 1));
    EXPECT_EQ(rowsIn(QStringLiteral("coffee"), 1).back().price, 77);
    // The index takes the change in on its own worker: until it has, a
    // search reads the table whatever the list holds.
    ASSERT_TRUE(waitUntil([&] { return whole->currentList({}).has_value() && catalog->index().isCurrent(); }));
    int listedRuns = -1;
    EXPECT_EQ(listedIn(QStringLiteral("coffee"), 1, &listedRuns), rowsIn(QStringLiteral("coffee"), 1));
    EXPECT_EQ(listedRuns, 1);
}

// A commit the whole catalogue's list has not taken in yet (its table change
// kept from the list, so the list stays behind while the index catches up):
// a search in a category takes the items that commit wrote from the table
// and the others from the list, and lists the table's rows.
TEST_F(SearchIndexTest, ASearchInACategoryWhileTheWholeListIsBehindTakesTheWrittenItemsFromTheTable)
{
    run(db().execute(db::Statement(QStringLiteral("INSERT INTO category_items (category_id, item_id) "
                                                  "SELECT 1, id FROM items UNION ALL SELECT 1, 5"))));
    QObject context;
    const std::shared_ptr<PosItemsStream> whole = catalog->watchItemsByCategory(std::nullopt);
    whole->listen(&context, [](const PosItemList&) {});
    ASSERT_TRUE(waitUntil([&] { return whole->currentList({}).has_value(); }));
    QObject::disconnect(&db(), &Database::tablesChanged, whole.get(), nullptr);

    const struct {
        const char* name;
        const char* sql;
        QSet<qint64> written; // what the list is behind by, in all
    } writes[] = {
        {"price changed", "UPDATE items SET price = 77 WHERE id = 40", {40}},
        {"renamed to match", R"(UPDATE items SET name = '{"en":"Coffee cake","ar":"كيك"}' WHERE id = 18)", {40, 18}},
        {"made inactive", "UPDATE items SET is_active = 0 WHERE id = 7", {40, 18, 7}},
        {"removed", "DELETE FROM items WHERE id = 20", {40, 18, 7, 20}},
        {"added", R"(INSERT INTO items (id, name, price, is_active, type) VALUES (5, '{"en":"New coffee"}', 3, 1, 'product'))",
         {40, 18, 7, 20, 5}},
    };
    const QStringList texts = {QStringLiteral("coffee"), QStringLiteral("%"), QStringLiteral("cake"),
                               QStringLiteral("قهوة")};
    for (const auto& write : writes) {
        run(db().execute(db::Statement(QString::fromUtf8(write.sql))));
        ASSERT_TRUE(waitUntil([&] { return catalog->index().isCurrent(); })) << write.name;
        ASSERT_FALSE(whole->currentList({}).has_value()) << write.name << ": the list caught up";
        const std::optional<PosItemsStream::Behind> behind = whole->listBehind({});
        ASSERT_TRUE(behind.has_value()) << write.name;
        EXPECT_EQ(behind->written, write.written) << write.name;
        for (const QString& text : texts) {
            const std::vector<PosItemEntity> table = rowsIn(text, 1);
            const bool someListed = std::any_of(table.cbegin(), table.cend(), [&](const PosItemEntity& item) {
                return !write.written.contains(item.id);
            });
            int listedRuns = -1;
            EXPECT_EQ(listedIn(text, 1, &listedRuns), table) << write.name << ", " << text.toStdString();
            EXPECT_EQ(listedRuns, someListed ? 1 : 0) << write.name << ", " << text.toStdString();
        }
    }
    EXPECT_EQ(rowsIn(QStringLiteral("coffee"), 1).back().price, 77);

    // A commit whose rows are not named: the list cannot say what it is
    // behind by, and the table gives every item.
    Q_EMIT db().executor().rowsCommitted({QStringLiteral("items")}, {});
    ASSERT_TRUE(waitUntil([&] { return catalog->index().isCurrent(); }));
    EXPECT_FALSE(whole->listBehind({}).has_value());
    int listedRuns = -1;
    EXPECT_EQ(listedIn(QStringLiteral("%"), 1, &listedRuns), rowsIn(QStringLiteral("%"), 1));
    EXPECT_EQ(listedRuns, 0);
}

// While the whole catalogue's list merges a commit in, it still names that
// commit's items as what it is behind by, so a search in a category meanwhile
// takes them from the table; once merged, it is behind by nothing.
TEST_F(SearchIndexTest, WhileTheWholeListMergesACommitItNamesThatCommitsItemsAsBehind)
{
    QObject context;
    const std::shared_ptr<PosItemsStream> whole = catalog->watchItemsByCategory(std::nullopt);
    whole->listen(&context, [](const PosItemList&) {});
    ASSERT_TRUE(waitUntil([&] { return whole->currentList({}).has_value(); }));
    // Heard after the list's own handler, which has started its merge.
    std::vector<std::optional<PosItemsStream::Behind>> during;
    QObject::connect(&db(), &Database::tablesChanged, &context, [&](const QSet<QString>& tables) {
        if (tables.contains(QStringLiteral("items"))) {
            during.push_back(whole->listBehind({}));
        }
    });
    run(db().execute(db::Statement(QStringLiteral("UPDATE items SET price = 77 WHERE id IN (18, 40)"))));
    ASSERT_TRUE(waitUntil([&] { return !during.empty(); }));
    ASSERT_EQ(during.size(), 1U);
    ASSERT_TRUE(during.front().has_value());
    EXPECT_EQ(during.front()->written, (QSet<qint64>{18, 40}));
    ASSERT_TRUE(waitUntil([&] { return whole->currentList({}).has_value(); }));
    ASSERT_TRUE(whole->listBehind({}).has_value());
    EXPECT_TRUE(whole->listBehind({})->written.isEmpty());
    EXPECT_EQ(whole->fullReads(), 1) << "the commit was merged, not read whole";
}

// A read of the table that fails leaves the index behind, searches asking
// the table meanwhile, and its cause in the log once; the next change the
// store reports reads it again.
TEST_F(SearchIndexTest, AFailedReadIsLoggedWithItsCauseAndTheNextChangeReadsAgain)
{
    const int loads = catalog->index().loads();
    LogCapture log;
    const QString line = QStringLiteral("Reading the catalogue's search index failed (internal): ");
    run(db().execute(db::Statement(QStringLiteral("ALTER TABLE items RENAME TO items_away"), {}, {QStringLiteral("items")})));
    ASSERT_TRUE(waitUntil([&] { return log.count(line) == 1; }));
    EXPECT_EQ(log.count(QStringLiteral("no such table: items")), 1);
    EXPECT_FALSE(catalog->index().isCurrent());
    EXPECT_EQ(run(catalog->index().search(QStringLiteral("coffee"), {})), std::nullopt);

    run(db().execute(db::Statement(QStringLiteral("ALTER TABLE items_away RENAME TO items"), {}, {QStringLiteral("items")})));
    ASSERT_TRUE(waitUntil([&] { return catalog->index().isCurrent(); }));
    EXPECT_EQ(catalog->index().loads(), loads + 1);
    EXPECT_EQ(fromIndex(QStringLiteral("coffee"), {}), fromTable(QStringLiteral("coffee"), {}));
    EXPECT_EQ(log.count(line), 1);
}

TEST_F(SearchIndexTest, AnOpenSearchIsAnsweredByTheIndexWithTheTablesRows)
{
    QObject context;
    std::optional<PosItemList> seen;
    const std::shared_ptr<PosItemsStream> stream = catalog->searchItems(QStringLiteral("coffee"));
    stream->listen(&context, [&](const PosItemList& items) { seen = items; });
    ASSERT_TRUE(waitUntil([&] { return seen.has_value(); }));
    EXPECT_EQ(stream->indexedRuns(), 1);
    std::vector<qint64> ids;
    for (const PosItemEntity& item : *seen) {
        ids.push_back(item.id);
    }
    EXPECT_EQ(ids, (std::vector<qint64>{7, 20, 40}));
    EXPECT_EQ(seen->items().front().sku, QStringLiteral("cf-7")) << "the whole row";
}

// After a write the index reads only the rows it names and merges them in:
// once current again it answers as the table does, without a whole read.
TEST_F(SearchIndexTest, AWriteIsMergedFromTheRowsItNamesAndAgreesWithTheTable)
{
    const struct {
        const char* name;
        const char* sql;
    } writes[] = {
        {"renamed, new codes", R"(UPDATE items SET name = '{"en":"Zeta brew","ar":"زيتا"}', barcode = '999', sku = 'Z-1' WHERE id = 40)"},
        {"made inactive", "UPDATE items SET is_active = 0 WHERE id = 7"},
        {"removed", "DELETE FROM items WHERE id IN (12, 101)"},
        {"added", R"(INSERT INTO items (id, name, sku, barcode, price, is_active, type) VALUES (5, '{"en":"Zeta cake"}', 'Z-5', '6281000000404', 1, 1, 'product'))"},
    };
    const QStringList texts = {QStringLiteral("zeta"), QStringLiteral("coffee"), QStringLiteral("%"),
                               QStringLiteral("tea 10"), QStringLiteral("قهوة"), QStringLiteral("z-")};
    const QStringList codes = {QStringLiteral("999"), QStringLiteral("Z-1"), QStringLiteral("CF-40"),
                               QStringLiteral("6281000000404"), QStringLiteral("6281000000077"),
                               QStringLiteral("6282000000101"), QStringLiteral("Z-5")};
    const int fullReads = catalog->index().fullReads();
    for (const auto& write : writes) {
        const int loads = catalog->index().loads();
        run(db().execute(db::Statement(QString::fromUtf8(write.sql))));
        ASSERT_TRUE(waitUntil([&] { return catalog->index().isCurrent(); })) << write.name;
        EXPECT_EQ(catalog->index().loads(), loads + 1) << write.name;
        EXPECT_EQ(catalog->index().fullReads(), fullReads) << write.name << ": the whole table was read";
        for (const QString& text : texts) {
            EXPECT_EQ(fromIndex(text, {}), fromTable(text, {})) << write.name << ", " << text.toStdString();
        }
        for (const QString& code : codes) {
            const std::optional<Item> row = run(db().catalogDao().findItemByBarcode(code, {}));
            EXPECT_EQ(catalog->index().findByCode(code, {}), row ? std::optional<qint64>(row->id) : std::nullopt)
                << write.name << ", " << code.toStdString();
        }
    }
}

class SyncedIndexTest : public SyncTest {
protected:
    void SetUp() override
    {
        SyncTest::SetUp();
        server().seedCatalog(2, 3, 2);
        run(db().syncDao().updateCursor(QString::number(server().latestSyncId())));
    }
};

TEST_F(SyncedIndexTest, AnItemASyncPageWritesIsFoundAtOnce)
{
    POSLocaleDataSource catalog(db());
    ASSERT_TRUE(waitUntil([&] { return catalog.index().isCurrent(); }));
    QObject context;
    std::optional<QList<qint64>> seen;
    const std::shared_ptr<PosItemsStream> stream = catalog.searchItems(QStringLiteral("zeta"));
    stream->listen(&context, [&](const PosItemList& items) {
        QList<qint64> ids;
        for (const PosItemEntity& item : items) {
            ids << item.id;
        }
        seen = ids;
    });
    ASSERT_TRUE(waitUntil([&] { return seen.has_value(); }));
    EXPECT_EQ(*seen, QList<qint64>{});
    const int loads = catalog.index().loads();

    server().putItem({{"id", 901}, {"name", {{"en", "Zeta tea"}, {"ar", "شاي زيتا"}}}, {"price", 5}, {"quantity", 4},
                      {"barcode", "6289990009013"}});
    run(engine().pullEngine().pull());
    // Written, and the index has not read it yet: the table answers.
    EXPECT_FALSE(catalog.index().isCurrent());
    const std::optional<PosItemEntity> scanned = run(catalog.findByBarcode(QStringLiteral("6289990009013")));
    ASSERT_TRUE(scanned.has_value());
    EXPECT_EQ(scanned->id, 901);
    ASSERT_TRUE(waitUntil([&] { return seen == QList<qint64>{901}; }));

    // Read again: the index itself now holds it.
    ASSERT_TRUE(waitUntil([&] { return catalog.index().isCurrent(); }));
    EXPECT_EQ(catalog.index().loads(), loads + 1);
    EXPECT_EQ(catalog.index().findByCode(QStringLiteral("6289990009013"), {}), 901);
    EXPECT_EQ(run(catalog.index().search(QStringLiteral("زيتا"), {})), QList<qint64>{901});
}

// A sync page that changes one item and deletes another: the index takes
// just those rows and agrees with the table as soon as it is current.
TEST_F(SyncedIndexTest, ASyncPageThatChangesAndDeletesItemsIsMergedAndAgreesWithTheTable)
{
    POSLocaleDataSource catalog(db());
    const qint64 changed = 901;
    const qint64 deleted = 902;
    const QString oldBarcode = QStringLiteral("6289990009013");
    server().putItem({{"id", changed}, {"name", {{"en", "Zeta tea"}, {"ar", "شاي زيتا"}}}, {"price", 5}, {"quantity", 4},
                      {"barcode", oldBarcode.toStdString()}});
    server().putItem({{"id", deleted}, {"name", {{"en", "Zeta cake"}}}, {"price", 7}, {"quantity", 1}});
    run(engine().pullEngine().pull());
    ASSERT_TRUE(waitUntil([&] { return catalog.index().isCurrent() && catalog.index().itemCount() == 2; }));
    const int fullReads = catalog.index().fullReads();

    server().putItem({{"id", changed}, {"name", {{"en", "Omega tea"}, {"ar", "شاي أوميغا"}}}, {"price", 5},
                      {"quantity", 4}, {"barcode", "6289990009020"}});
    server().deleteItem(deleted);
    run(engine().pullEngine().pull());
    ASSERT_TRUE(waitUntil([&] { return catalog.index().isCurrent(); }));
    EXPECT_EQ(catalog.index().fullReads(), fullReads) << "the whole table was read again";

    const auto table = [&](const QString& text) {
        const db::QueryResult rows = run(db().select(CatalogDao::searchQuery(text, {}).statement));
        QList<qint64> ids;
        for (int row = 0; row < rows.size(); ++row) {
            ids << rows.row(row).value(QStringLiteral("id")).integer();
        }
        return ids;
    };
    for (const QString& text : {QStringLiteral("omega"), QStringLiteral("أوميغا"), QStringLiteral("zeta"), QStringLiteral("%")}) {
        EXPECT_EQ(run(catalog.index().search(text, {})), table(text)) << text.toStdString();
    }
    EXPECT_EQ(table(QStringLiteral("omega")), QList<qint64>{changed});
    for (const QString& code : {QStringLiteral("6289990009020"), oldBarcode}) {
        const std::optional<Item> row = run(db().catalogDao().findItemByBarcode(code, {}));
        EXPECT_EQ(catalog.index().findByCode(code, {}), row ? std::optional<qint64>(row->id) : std::nullopt)
            << code.toStdString();
    }
}

} // namespace
} // namespace zarvo::test
