/*
 * Writes three categories and three items through the catalogue DAO, waiting for each write, then
 * builds the use case and the sale holder over that same database. The constructor leaves scanner
 * and catalogBloc null, for a test that needs them to fill in. The destructor body runs before
 * SaleTest's own teardown, so the holders are let go while the database they use is still there.
 */
#pragma once

// What the till's catalogue tests share: the sale fixture's real database
// with a small bilingual catalogue in it, its use case and a sale holder.

#include "core/components/database/app_database.h"
#include "core/components/database/daos/catalog_dao.h"
#include "features/till_catalog/application/pos_catalog_bloc.h"
#include "features/till_catalog/application/pos_scanner_bloc.h"
#include "features/till_catalog/domain/watch_catalog_use_case.h"
#include "features/till_catalog/data/pos_catalog_repository_impl.h"
#include "features/till_catalog/data/pos_locale_data_source.h"
#include "sale_fixture.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/app_flash_message.h"

#include <algorithm>

namespace zarvo::test {

// The titles of the flashes on screen, oldest first.
inline QStringList flashTitles()
{
    QStringList titles;
    // Takes in cards that are already being dismissed; CheckoutTest::flashes leaves those out.
    for (AppFlashCard* flash : AppFlash::cards()) {
        titles << flash->message()->title();
    }
    return titles;
}

inline QString names(const QString& en, const QString& ar)
{
    // Both names go in with a single two-argument arg(), so a "%2" inside the English name is not
    // replaced. Nothing is escaped: a quote or backslash in a name would break the JSON.
    return QStringLiteral(R"({"en":"%1","ar":"%2"})").arg(en, ar);
}

// Two root categories (10 drinks, 20 snacks) with a subcategory (11 juice)
// under drinks; the juice is in both 10 and 11.
class CatalogueFixture : public SaleTest {
protected:
    CatalogueFixture()
    {
        std::vector<CategoriesCompanion> categories;
        // An empty optional marks a root. Parent 10 stands before its child 11, so no row names a
        // parent further down the list.
        for (const auto& [id, name, parent] : {std::tuple<qint64, QString, std::optional<qint64>>{10, names("Drinks", "مشروبات"), {}},
                                              {20, names("Snacks", "وجبات خفيفة"), {}},
                                              {11, names("Juice", "عصير"), 10}}) {
            CategoriesCompanion row = CategoriesCompanion::insert(name);
            row.id = id;
            row.parentId = parent;
            categories.push_back(row);
        }
        waitFor(db().catalogDao().upsertCategories(std::move(categories)));
        std::vector<CatalogDao::ItemWithCategories> items;
        items.push_back(item(1, names("Cola", "كولا"), QStringLiteral("6281000000016"), {10}));
        items.push_back(item(2, names("Orange juice", "عصير برتقال"), QStringLiteral("6281000000023"), {10, 11}));
        items.push_back(item(3, names("Chips", "شيبس"), QStringLiteral("6281000000030"), {20}));
        waitFor(db().catalogDao().upsertItemsWithCategories(std::move(items)));
        catalog = std::make_shared<WatchCatalogUseCase>(
            std::make_shared<PosCatalogRepositoryImpl>(std::make_shared<POSLocaleDataSource>(db())));
        AppDatabase* database = &db();
        orders = makeHolder<PosOrdersBloc>(createOrder, [database](qint64 id) {
            return database->ordersDao().deleteDraftIfUntouched(id);
        });
    }
    ~CatalogueFixture() override
    {
        // Each reset drops only the fixture's own reference; a copy kept elsewhere would hold that
        // object past this point.
        scanner.reset();
        catalogBloc.reset();
        orders.reset();
        drainEvents();
    }
    static CatalogDao::ItemWithCategories item(qint64 id, const QString& name, const QString& barcode, QList<qint64> categories)
    {
        ItemsCompanion row = ItemsCompanion::insert(name);
        row.id = id;
        row.barcode = barcode;
        // Price and tax are the same for every item, so items differ only by id, name, barcode and
        // categories.
        row.price = 5.0;
        row.taxPercent = 15.0;
        return {row, categories};
    }
    static QList<qint64> ids(const PosItemList& items)
    {
        QList<qint64> out;
        for (const PosItemEntity& entry : items) {
            out << entry.id;
        }
        // Sorted so that a comparison does not hang on the list's order; an item listed twice
        // still shows twice.
        std::sort(out.begin(), out.end());
        return out;
    }

    std::shared_ptr<WatchCatalogUseCase> catalog;
    std::shared_ptr<PosOrdersBloc> orders;
    std::shared_ptr<PosScannerBloc> scanner;
    std::shared_ptr<PosCatalogBloc> catalogBloc;
};

} // namespace zarvo::test
