// The till's catalogue from the device's database: item lists that drop the
// types the tenant hides, re-run when the hidden set changes (and only then),
// and the barcode lookup.

#include "core/components/database/app_database.h"
#include "features/till_catalog/data/pos_locale_data_source.h"
#include "sale_fixture.h"

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace zarvo::test;

class CatalogTest : public SaleTest {
protected:
    CatalogTest()
    {
        addItem(1, QStringLiteral("ABC Cola"), QStringLiteral("drink"), std::nullopt);
        addItem(2, QStringLiteral("Service fee"), QStringLiteral("service"), QStringLiteral("x-abc-9"));
        addItem(3, QStringLiteral("Old stock"), QStringLiteral("drink"), std::nullopt, false, QStringLiteral("111"));
        waitFor(db().execute(db::Statement(QStringLiteral("UPDATE items SET type = '' WHERE id = 1"))));
        addItem(4, QStringLiteral("Water"), QStringLiteral("drink"), std::nullopt, true, QStringLiteral("222"));
        setTypes(true);
    }
    void addItem(qint64 id, const QString& name, const QString& type, std::optional<QString> sku, bool active = true,
                 std::optional<QString> barcode = std::nullopt)
    {
        ItemsCompanion row;
        row.id = id;
        row.name = name;
        row.type = type;
        row.sku = sku;
        row.barcode = barcode;
        row.isActive = active;
        row.price = 1.0;
        waitFor(db().insert(row));
    }
    // Two item types; "service" is hidden from the till unless shown.
    void setTypes(bool serviceShown, const QString& extra = QString())
    {
        // One transaction: the watchers see one change.
        waitFor(db().transaction([&](Transaction& tx) -> QCoro::Task<void> {
            co_await tx.execute(db::Statement(QStringLiteral("DELETE FROM function_types")));
            for (const auto& [id, key, features] :
                 {std::tuple<qint64, QString, QString>{1, QStringLiteral("drink"), QStringLiteral(R"({"is_available_for_pos":true})") + extra},
                  std::tuple<qint64, QString, QString>{2, QStringLiteral("service"),
                                                        serviceShown ? QStringLiteral("{}")
                                                                     : QStringLiteral(R"({"is_available_for_pos":false})")}}) {
                FunctionTypesCompanion row;
                row.id = id;
                row.entity = QStringLiteral("item");
                row.key = key;
                row.featuresJson = features;
                co_await tx.insert(row);
            }
        }));
    }
    static QList<qint64> ids(const PosItemList& items)
    {
        QList<qint64> out;
        for (const PosItemEntity& item : items) {
            out << item.id;
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    POSLocaleDataSource catalog{db()};
};

TEST_F(CatalogTest, HidingATypeUpdatesAnOpenListAndEqualSetsDoNotRerunIt)
{
    QObject context;
    std::vector<PosItemList> seen;
    const std::shared_ptr<PosItemsStream> stream = catalog.watchItemsByCategory(std::nullopt);
    stream->listen(&context, [&](const PosItemList& items) { seen.push_back(items); },
                   [](const LoggedError& error) { ADD_FAILURE() << error.text.toStdString(); });
    ASSERT_TRUE(waitUntil([&] { return !seen.empty(); }));
    EXPECT_EQ(ids(seen.back()), (QList<qint64>{1, 2, 4}));
    setTypes(false);
    ASSERT_TRUE(waitUntil([&] { return ids(seen.back()) == QList<qint64>{1, 4}; }));
    EXPECT_EQ(stream->queriesMade(), 2);
    // A change that leaves the hidden set as it was makes no new query; the
    // items themselves still flow through the current one (the item change
    // comes after, so once it shows, the type change has been seen).
    setTypes(false, QStringLiteral(" "));
    addItem(5, QStringLiteral("Juice"), QStringLiteral("drink"), std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return ids(seen.back()) == QList<qint64>{1, 4, 5}; }));
    EXPECT_EQ(stream->queriesMade(), 2);
}

TEST_F(CatalogTest, SearchesAndTheBarcodeLookup)
{
    QObject context;
    std::optional<QList<qint64>> found;
    const std::shared_ptr<PosItemsStream> search = catalog.searchItems(QStringLiteral("abc"));
    search->listen(&context, [&](const PosItemList& items) { found = ids(items); });
    ASSERT_TRUE(waitUntil([&] { return found.has_value(); }));
    EXPECT_EQ(*found, (QList<qint64>{1, 2}));
    // Inactive items are found by code, hidden ones never.
    EXPECT_EQ(waitFor(catalog.findByBarcode(QStringLiteral("111")))->id, 3);
    setTypes(false);
    EXPECT_FALSE(waitFor(catalog.findByBarcode(QStringLiteral("x-abc-9"))).has_value());
    setTypes(true);
    EXPECT_EQ(waitFor(catalog.findByBarcode(QStringLiteral("x-abc-9")))->id, 2);
}

} // namespace
} // namespace zarvo
