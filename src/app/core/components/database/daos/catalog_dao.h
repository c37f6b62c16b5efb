#pragma once

#include "core/components/database/daos/dao.h"
#include "core/components/database/tables/pos/categories_table.h"
#include "core/components/database/tables/pos/category_items_table.h"
#include "core/components/database/tables/pos/items_table.h"
#include "core/components/database/typed/watched_query.h"

#include <QList>
#include <QSet>
#include <optional>
#include <utility>
#include <vector>

#include <qcoro/qcorotask.h>

namespace zarvo {

// The till's catalogue: categories, items and their links, as the sync
// engine writes them and the till browses, searches and scans them. Item
// queries take the set of hidden item types (from FunctionTypesDao) and
// leave out items of those types. An item the back-end deleted stays stored
// (its sales still name it) but is never listed, found by search or code.
class CatalogDao : public Dao {
public:
    // An item and the categories it belongs to.
    using ItemWithCategories = std::pair<ItemsCompanion, QList<qint64>>;
    static constexpr int kSearchLimit = 50;

    explicit CatalogDao(AppDatabase& database) : Dao(database) {}
    [[nodiscard]] CatalogDao on(SqlExecutor& executor) const { return CatalogDao(database(), executor); }

    // One batch; an existing id is updated with the given columns.
    QCoro::Task<void> upsertCategories(std::vector<CategoriesCompanion> categories);
    // One batch: each item with an id is upserted and its category links
    // replaced by the given ones (an empty list leaves it in no category);
    // entries without an id are skipped.
    QCoro::Task<void> upsertItemsWithCategories(std::vector<ItemWithCategories> items);
    // Sets the stock on hand and the update time; the rows changed.
    QCoro::Task<qint64> applyRemoteStockUpdate(qint64 itemId, qint64 quantity);
    // One transaction: links, items, categories.
    QCoro::Task<void> clearCatalog();

    // An item whose barcode, standard code or SKU is exactly `code`
    // (inactive ones too, so a scan still finds them; never a deleted one).
    QCoro::Task<std::optional<Item>> findItemByBarcode(QString code, QSet<QString> hiddenItemTypes);
    [[nodiscard]] Watch<std::vector<Category>> watchRootCategories();
    [[nodiscard]] Watch<std::vector<Category>> watchSubCategories(qint64 parentId);
    // Active visible items of a category, or of the whole catalogue (by
    // ascending id) for none.
    [[nodiscard]] Watch<std::vector<Item>> watchItemsByCategory(std::optional<qint64> categoryId,
                                                                QSet<QString> hiddenItemTypes);
    // Active visible items whose name (a text of the stored name in any
    // language), SKU or barcode contains the text (any letter case; "%" and
    // "_" act as wildcards); at most 50.
    [[nodiscard]] Watch<std::vector<Item>> searchItems(QString text, QSet<QString> hiddenItemTypes);
    [[nodiscard]] Watch<std::vector<Item>> searchItemsInCategory(QString text, qint64 categoryId,
                                                                 QSet<QString> hiddenItemTypes);

    // The item queries behind the watches above, for a reader that runs and
    // maps them itself: the statement and the tables it reads.
    struct ItemQuery {
        db::Statement statement;
        QStringList tables;
    };
    [[nodiscard]] static ItemQuery itemsByCategoryQuery(std::optional<qint64> categoryId,
                                                        const QSet<QString>& hiddenItemTypes);
    [[nodiscard]] static ItemQuery searchQuery(const QString& text, const QSet<QString>& hiddenItemTypes);
    // By ascending id.
    [[nodiscard]] static ItemQuery searchInCategoryQuery(const QString& text, qint64 categoryId,
                                                         const QSet<QString>& hiddenItemTypes);
    // The ids of the items linked to a category, ascending (stored or not).
    [[nodiscard]] static db::Statement categoryItemIdsQuery(qint64 categoryId);

    // The LIKE pattern a search text becomes: the text lowered between two
    // "%". A reader matching items itself starts from the same pattern.
    [[nodiscard]] static QString searchPattern(const QString& text);
    // Whole rows of the given items, by ascending id.
    [[nodiscard]] static db::Statement itemsByIdsQuery(const QList<qint64>& ids);
    // Deleted ones too: what a stored sale names still resolves.
    QCoro::Task<std::optional<Item>> findItemById(qint64 id);
    // What a search compares, for the items not deleted after `afterId` (at most
    // `limit` of them, by ascending id), one row per text a name holds:
    // id, type, active (0/1), sku, barcode, standard code, the name when it
    // is plain text (else null), one of its texts when it is an object (else
    // null; an item with none has one row with null). Every value is the
    // text the search's LIKE would see.
    [[nodiscard]] static db::Statement searchKeysQuery(qint64 afterId, int limit);
    // The same, for the given items (those still stored and not deleted), by ascending id.
    [[nodiscard]] static db::Statement searchKeysQuery(const QList<qint64>& ids);
    // Of the whole catalogue (`itemsByCategoryQuery` with no category, by
    // ascending id), the given items that it lists, by ascending id.
    [[nodiscard]] static db::Statement wholeCatalogueItemsQuery(const QSet<QString>& hiddenItemTypes,
                                                                const QList<qint64>& ids);
    // How many items the whole catalogue lists.
    [[nodiscard]] static db::Statement wholeCatalogueCountQuery(const QSet<QString>& hiddenItemTypes);
    // How many items are stored and not deleted, of any type, active or not.
    [[nodiscard]] static db::Statement itemCountQuery();

private:
    CatalogDao(AppDatabase& database, SqlExecutor& executor) : Dao(database, executor) {}
};

} // namespace zarvo
