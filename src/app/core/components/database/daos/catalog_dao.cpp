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

// The whole catalogue's `what`, by ascending id (the table's own order, so
// the order costs nothing), or only the given items of it.
Statement wholeCatalogue(const QString& what, const QSet<QString>& hidden, const std::optional<QList<qint64>>& ids)
{
    QString sql = QStringLiteral("SELECT ") + what + QStringLiteral(" FROM items WHERE is_active <> 0 AND deleted_at IS NULL");
    db::SqlArgs args;
    addVisibleTypes(sql, args, hidden, QStringLiteral("type"));
    if (ids) {
        sql += QStringLiteral(" AND id IN (SELECT value FROM json_each(?))");
        args.push_back(dao::jsonArrayOf(*ids));
    }
    if (what == u'*') {
        sql += QStringLiteral(" ORDER BY id");
    }
    return Statement(sql, std::move(args));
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
    // Links are written only beside their item, and items are never removed
    // but with their links: an item the store does not hold yet has none.
    // Finding an item's links scans the whole table (its key starts with the
    // category), so the scan runs only for items held before — never for a
    // first download's pages.
    const db::SqlValue ids = dao::jsonArrayOf(retained);
    const db::QueryResult held = co_await executor().select(
        Statement(QStringLiteral("SELECT id FROM items WHERE id IN (SELECT value FROM json_each(?))"), {ids}));
    if (!held.isEmpty()) {
        QList<qint64> heldIds;
        heldIds.reserve(held.size());
        for (int row = 0; row < held.size(); ++row) {
            heldIds << held.at(row, 0).integer();
        }
        batch.deleteWhere<CategoryItem>(QStringLiteral("item_id IN (SELECT value FROM json_each(?))"),
                                        {dao::jsonArrayOf(heldIds)});
    }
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
    QString sql = QStringLiteral(
        "SELECT * FROM items WHERE (barcode = ?1 OR standard_code = ?1 OR sku = ?1) AND deleted_at IS NULL");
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

CatalogDao::ItemQuery CatalogDao::itemsByCategoryQuery(std::optional<qint64> categoryId,
                                                   const QSet<QString>& hiddenItemTypes)
{
    QString sql;
    db::SqlArgs args;
    if (!categoryId) {
        return {wholeCatalogue(QStringLiteral("*"), hiddenItemTypes, std::nullopt), kItemTables};
    }
    sql = QStringLiteral("SELECT i.* FROM items i JOIN category_items ci ON ci.item_id = i.id "
                         "WHERE i.is_active <> 0 AND i.deleted_at IS NULL AND ci.category_id = ?");
    args.emplace_back(*categoryId);
    addVisibleTypes(sql, args, hiddenItemTypes, QStringLiteral("i.type"));
    return {Statement(sql, std::move(args)), kCategoryItemTables};
}

Watch<std::vector<Item>> CatalogDao::watchItemsByCategory(std::optional<qint64> categoryId, QSet<QString> hiddenItemTypes)
{
    ItemQuery query = itemsByCategoryQuery(categoryId, hiddenItemTypes);
    return database().watchRows<Item>(std::move(query.statement), std::move(query.tables));
}

namespace {


// LIKE already folds ASCII letters and leaves every other letter as written,
// so a pattern of the lowered text matches as lower(column) LIKE would.
//
// A name is matched on the texts it holds, never on its JSON keys, quotes or
// braces: a stored object is matched member by member; plain text as it is.
// The raw-text test in front is only a shortcut: a member's text appears as
// written in the stored text unless the writer escaped something (then the
// text holds a backslash), so a row it rejects cannot match, and most rows of
// a search stop there without being parsed.
#define ZARVO_NAME_IS_OBJECT "json_valid(i.name) AND json_type(i.name) = 'object'"
#define ZARVO_NAME_TEXT_TYPES "n.type IN ('text', 'integer', 'real')"
const QString kMatches = QStringLiteral(
    "(i.sku LIKE ?1 OR i.barcode LIKE ?1 OR "
    "((instr(i.name, '\\') > 0 OR i.name LIKE ?1) AND "
    "CASE WHEN " ZARVO_NAME_IS_OBJECT " "
    "THEN EXISTS (SELECT 1 FROM json_each(i.name) AS n WHERE " ZARVO_NAME_TEXT_TYPES " AND n.value LIKE ?1) "
    "ELSE i.name LIKE ?1 END))");

// The same texts as kMatches compares, read out instead of matched, for
// the items `chosen` picks.
QString searchKeysOf(const QString& chosen)
{
    return QStringLiteral(
               "SELECT i.id, i.type, i.is_active <> 0, CAST(i.sku AS TEXT), CAST(i.barcode AS TEXT), "
               "CAST(i.standard_code AS TEXT), "
               "CASE WHEN " ZARVO_NAME_IS_OBJECT " THEN NULL ELSE CAST(i.name AS TEXT) END, CAST(n.value AS TEXT) "
               "FROM (") +
           chosen +
           QStringLiteral(") AS i "
                          "LEFT JOIN json_each(CASE WHEN " ZARVO_NAME_IS_OBJECT " THEN i.name ELSE '{}' END) AS n "
                          "ON " ZARVO_NAME_TEXT_TYPES " ORDER BY i.id");
}
const QString kSearchKeys =
    searchKeysOf(QStringLiteral("SELECT * FROM items WHERE id > ? AND deleted_at IS NULL ORDER BY id LIMIT ?"));
const QString kSearchKeysOfIds = searchKeysOf(
    QStringLiteral("SELECT * FROM items WHERE id IN (SELECT value FROM json_each(?)) AND deleted_at IS NULL"));
#undef ZARVO_NAME_IS_OBJECT
#undef ZARVO_NAME_TEXT_TYPES

} // namespace

QString CatalogDao::searchPattern(const QString& text) { return u'%' + text.toLower() + u'%'; }

db::Statement CatalogDao::itemsByIdsQuery(const QList<qint64>& ids)
{
    return Statement(QStringLiteral("SELECT * FROM items WHERE id IN (SELECT value FROM json_each(?)) ORDER BY id"),
                     {dao::jsonArrayOf(ids)});
}

QCoro::Task<std::optional<Item>> CatalogDao::findItemById(qint64 id)
{
    co_return co_await executor().selectFirst<Item>(Statement(QStringLiteral("SELECT * FROM items WHERE id = ?"), {id}));
}

db::Statement CatalogDao::searchKeysQuery(qint64 afterId, int limit) { return Statement(kSearchKeys, {afterId, limit}); }

db::Statement CatalogDao::searchKeysQuery(const QList<qint64>& ids)
{
    return Statement(kSearchKeysOfIds, {dao::jsonArrayOf(ids)});
}

db::Statement CatalogDao::wholeCatalogueItemsQuery(const QSet<QString>& hiddenItemTypes, const QList<qint64>& ids)
{
    return wholeCatalogue(QStringLiteral("*"), hiddenItemTypes, ids);
}

db::Statement CatalogDao::wholeCatalogueCountQuery(const QSet<QString>& hiddenItemTypes)
{
    return wholeCatalogue(QStringLiteral("count(*)"), hiddenItemTypes, std::nullopt);
}

db::Statement CatalogDao::itemCountQuery()
{
    return Statement(QStringLiteral("SELECT count(*) FROM items WHERE deleted_at IS NULL"));
}

CatalogDao::ItemQuery CatalogDao::searchQuery(const QString& text, const QSet<QString>& hiddenItemTypes)
{
    QString sql = QStringLiteral("SELECT i.* FROM items i WHERE i.is_active <> 0 AND i.deleted_at IS NULL AND ") + kMatches;
    db::SqlArgs args{searchPattern(text)};
    addVisibleTypes(sql, args, hiddenItemTypes, QStringLiteral("i.type"));
    sql += QStringLiteral(" LIMIT ") + QString::number(kSearchLimit);
    return {Statement(sql, std::move(args)), kItemTables};
}

CatalogDao::ItemQuery CatalogDao::searchInCategoryQuery(const QString& text, qint64 categoryId,
                                                    const QSet<QString>& hiddenItemTypes)
{
    QString sql = QStringLiteral("SELECT i.* FROM items i JOIN category_items ci ON ci.item_id = i.id "
                                 "WHERE i.is_active <> 0 AND i.deleted_at IS NULL AND ci.category_id = ?2 AND ") +
                  kMatches;
    db::SqlArgs args{searchPattern(text), categoryId};
    if (!hiddenItemTypes.isEmpty()) {
        sql += QStringLiteral(" AND i.type NOT IN (SELECT value FROM json_each(?3))");
        args.push_back(dao::jsonArrayOf(QStringList(hiddenItemTypes.begin(), hiddenItemTypes.end())));
    }
    sql += QStringLiteral(" ORDER BY i.id");
    return {Statement(sql, std::move(args)), kCategoryItemTables};
}

db::Statement CatalogDao::categoryItemIdsQuery(qint64 categoryId)
{
    return Statement(QStringLiteral("SELECT item_id FROM category_items WHERE category_id = ? ORDER BY item_id"), {categoryId});
}

Watch<std::vector<Item>> CatalogDao::searchItems(QString text, QSet<QString> hiddenItemTypes)
{
    ItemQuery query = searchQuery(text, hiddenItemTypes);
    return database().watchRows<Item>(std::move(query.statement), std::move(query.tables));
}

Watch<std::vector<Item>> CatalogDao::searchItemsInCategory(QString text, qint64 categoryId, QSet<QString> hiddenItemTypes)
{
    ItemQuery query = searchInCategoryQuery(text, categoryId, hiddenItemTypes);
    return database().watchRows<Item>(std::move(query.statement), std::move(query.tables));
}

} // namespace zarvo
