#include "core/components/database/daos/catalog_dao.h"

#include "core/components/database/app_database.h"
#include "core/components/database/daos/dao_sql.h"

namespace zarvo {

namespace {

using db::Statement;

// " AND <column> NOT IN (…)" with the set as one bound value; nothing for an empty set.
void addVisibleTypes(QString& sql, db::SqlArgs& args, const QSet<QString>& hidden, const QString& column)
{
    if (hidden.isEmpty()) {
        return;
    }
    sql += QStringLiteral(" AND ") + column + QStringLiteral(" NOT IN (SELECT value FROM json_each(?))");
    args.push_back(dao::jsonArrayOf(QStringList(hidden.begin(), hidden.end())));
}

const QStringList kItemTables{QStringLiteral("items")};
const QStringList kCategoryItemTables{QStringLiteral("items"), QStringLiteral("category_items")};

} // namespace

QCoro::Task<void> CatalogDao::upsertCategories(std::vector<CategoriesCompanion> categories)
{
    if (categories.empty()) {
        co_return;
    }
    db::Batch batch;
    batch.reserve(categories.size());
    for (const CategoriesCompanion& category : categories) {
        batch.insertOnConflictUpdate(category);
    }
    co_await executor().batch(std::move(batch));
}

QCoro::Task<void> CatalogDao::upsertItemsWithCategories(std::vector<ItemWithCategories> items)
{
    QList<qint64> retained;
    std::vector<CategoryItemsCompanion> links;
    db::Batch batch;
    for (const auto& [item, categoryIds] : items) {
        const std::optional<qint64> id = item.id.get();
        if (!id) {
            continue;
        }
        retained << *id;
        batch.insertOnConflictUpdate(item);
        for (qint64 categoryId : categoryIds) {
            links.push_back(CategoryItemsCompanion::insert(categoryId, *id));
        }
    }
    if (retained.isEmpty()) {
        co_return;
    }
    batch.deleteWhere<CategoryItem>(QStringLiteral("item_id IN (SELECT value FROM json_each(?))"),
                                    {dao::jsonArrayOf(retained)});
    const QStringList linkKey{QStringLiteral("category_id"), QStringLiteral("item_id")};
    for (const CategoryItemsCompanion& link : links) {
        batch.insertOnConflictUpdate(link, linkKey);
    }
    co_await executor().batch(std::move(batch));
}

QCoro::Task<qint64> CatalogDao::applyRemoteStockUpdate(qint64 itemId, qint64 quantity)
{
    ItemsCompanion changes;
    changes.quantity = quantity;
    changes.updatedAt = clock().now();
    co_return co_await executor().update(changes, QStringLiteral("id = ?"), {itemId});
}

QCoro::Task<void> CatalogDao::clearCatalog()
{
    co_await executor().transaction([](Transaction& tx) -> QCoro::Task<void> {
        co_await tx.deleteWhere<CategoryItem>();
        co_await tx.deleteWhere<Item>();
        co_await tx.deleteWhere<Category>();
    });
}

QCoro::Task<std::optional<Item>> CatalogDao::findItemByBarcode(QString code, QSet<QString> hiddenItemTypes)
{
    QString sql = QStringLiteral("SELECT * FROM items WHERE (barcode = ?1 OR standard_code = ?1 OR sku = ?1)");
    db::SqlArgs args{code};
    if (!hiddenItemTypes.isEmpty()) {
        sql += QStringLiteral(" AND type NOT IN (SELECT value FROM json_each(?2))");
        args.push_back(dao::jsonArrayOf(QStringList(hiddenItemTypes.begin(), hiddenItemTypes.end())));
    }
    sql += QStringLiteral(" LIMIT 1");
    co_return co_await executor().selectFirst<Item>(Statement(sql, std::move(args)));
}

Watch<std::vector<Category>> CatalogDao::watchRootCategories()
{
    return database().watchRows<Category>(
        Statement(QStringLiteral("SELECT * FROM categories WHERE parent_id IS NULL AND is_active <> 0 ORDER BY name ASC")),
        {QStringLiteral("categories")});
}

Watch<std::vector<Category>> CatalogDao::watchSubCategories(qint64 parentId)
{
    return database().watchRows<Category>(
        Statement(QStringLiteral("SELECT * FROM categories WHERE parent_id = ? AND is_active <> 0 ORDER BY name ASC"),
                  {parentId}),
        {QStringLiteral("categories")});
}

Watch<std::vector<Item>> CatalogDao::watchItemsByCategory(std::optional<qint64> categoryId, QSet<QString> hiddenItemTypes)
{
    QString sql;
    db::SqlArgs args;
    if (!categoryId) {
        sql = QStringLiteral("SELECT * FROM items WHERE is_active <> 0");
        addVisibleTypes(sql, args, hiddenItemTypes, QStringLiteral("type"));
        return database().watchRows<Item>(Statement(sql, std::move(args)), kItemTables);
    }
    sql = QStringLiteral("SELECT i.* FROM items i JOIN category_items ci ON ci.item_id = i.id "
                         "WHERE i.is_active <> 0 AND ci.category_id = ?");
    args.emplace_back(*categoryId);
    addVisibleTypes(sql, args, hiddenItemTypes, QStringLiteral("i.type"));
    return database().watchRows<Item>(Statement(sql, std::move(args)), kCategoryItemTables);
}

namespace {

QString patternOf(const QString& text) { return u'%' + text.toLower() + u'%'; }

const QString kMatches = QStringLiteral("(lower(i.name) LIKE ?1 OR lower(i.sku) LIKE ?1 OR lower(i.barcode) LIKE ?1)");

} // namespace

Watch<std::vector<Item>> CatalogDao::searchItems(QString text, QSet<QString> hiddenItemTypes)
{
    QString sql = QStringLiteral("SELECT i.* FROM items i WHERE ") + kMatches + QStringLiteral(" AND i.is_active <> 0");
    db::SqlArgs args{patternOf(text)};
    addVisibleTypes(sql, args, hiddenItemTypes, QStringLiteral("i.type"));
    sql += QStringLiteral(" LIMIT ") + QString::number(kSearchLimit);
    return database().watchRows<Item>(Statement(sql, std::move(args)), kItemTables);
}

Watch<std::vector<Item>> CatalogDao::searchItemsInCategory(QString text, qint64 categoryId, QSet<QString> hiddenItemTypes)
{
    QString sql = QStringLiteral("SELECT i.* FROM items i JOIN category_items ci ON ci.item_id = i.id WHERE ") + kMatches
                  + QStringLiteral(" AND i.is_active <> 0 AND ci.category_id = ?2");
    db::SqlArgs args{patternOf(text), categoryId};
    if (!hiddenItemTypes.isEmpty()) {
        sql += QStringLiteral(" AND i.type NOT IN (SELECT value FROM json_each(?3))");
        args.push_back(dao::jsonArrayOf(QStringList(hiddenItemTypes.begin(), hiddenItemTypes.end())));
    }
    return database().watchRows<Item>(Statement(sql, std::move(args)), kCategoryItemTables);
}

} // namespace zarvo
