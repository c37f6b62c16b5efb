/*
 * Serves the till's categories and items as live watches and looks up a single item by barcode.
 * Category watches map database rows straight to entities. Item lists go through PosItemsStream,
 * which chains two watches: the hidden types arrive first, and a changed set builds a new item
 * query through the function given to the constructor. No item query is made before the first
 * listen call; after it, results and failures reach the listeners as Qt signals.
 */
#include "features/point_of_sale/data/pos_locale_data_source.h"

#include "core/components/database/app_database.h"
#include "core/components/database/daos/catalog_dao.h"
#include "core/components/database/daos/function_types_dao.h"
#include "features/point_of_sale/data/pos_row_mappings.h"

namespace zarvo {

namespace {

std::vector<PosCategoryEntity> categoriesOf(const std::vector<Category>& rows)
{
    std::vector<PosCategoryEntity> categories;
    categories.reserve(rows.size());
    for (const Category& row : rows) {
        categories.push_back(pos_rows::categoryToEntity(row));
    }
    return categories;
}

} // namespace

PosItemsStream::PosItemsStream(Watch<QSet<QString>> hiddenTypes, QueryFor queryFor)
    : m_hiddenTypes(std::move(hiddenTypes)), m_queryFor(std::move(queryFor))
{
}

void PosItemsStream::listen(QObject* context, std::function<void(const std::vector<PosItemEntity>&)> onValue,
                            std::function<void(const LoggedError&)> onError)
{
    // Connecting comes before the watch is started, so a value delivered at once is not lost. Qt
    // drops the connection when the context is destroyed.
    connect(this, &PosItemsStream::itemsChanged, context, std::move(onValue));
    // Calling an empty std::function throws, so a listener that passes none is left unconnected
    // and hears of no failures.
    if (onError) {
        connect(this, &PosItemsStream::failed, context, std::move(onError));
    }
    // Only the first listener starts the watch. Later ones share it and get no replay of the last
    // list, just the next one emitted.
    if (!m_started) {
        m_started = true;
        m_hiddenTypes.listen(
            this, [this](const QSet<QString>& hidden) { onHiddenTypes(hidden); },
            [this](const LoggedError& error) { Q_EMIT failed(error); });
    }
}

void PosItemsStream::onHiddenTypes(const QSet<QString>& hidden)
{
    // Before the first set m_current holds nothing and so equals no set: even an empty first set
    // makes a query. When {A} is followed by {A}, the second stops here and queriesMade() stays at
    // 1.
    if (m_current == hidden) {
        return;
    }
    m_current = hidden;
    // Deleting the older context cuts the older query off: its late results
    // never reach the listeners.
    m_queryContext = std::make_unique<QObject>();
    ++m_queriesMade;
    // The new query is built first, then emplace destroys the watch held until now.
    m_query.emplace(m_queryFor(hidden));
    m_query->listen(
        m_queryContext.get(),
        [this](const std::vector<Item>& rows) {
            std::vector<PosItemEntity> items;
            items.reserve(rows.size());
            for (const Item& row : rows) {
                items.push_back(pos_rows::itemToEntity(row));
            }
            Q_EMIT itemsChanged(items);
        },
        [this](const LoggedError& error) { Q_EMIT failed(error); });
}

Watch<std::vector<PosCategoryEntity>> POSLocaleDataSource::watchRootCategories()
{
    return m_database.catalogDao().watchRootCategories().map(&categoriesOf);
}

Watch<std::vector<PosCategoryEntity>> POSLocaleDataSource::watchSubcategories(qint64 categoryId)
{
    return m_database.catalogDao().watchSubCategories(categoryId).map(&categoriesOf);
}

std::shared_ptr<PosItemsStream> POSLocaleDataSource::watchItemsByCategory(std::optional<qint64> categoryId)
{
    // The lambda captures the database pointer, not this, so the stream may outlive the data
    // source but never the database.
    AppDatabase* database = &m_database;
    return std::make_shared<PosItemsStream>(database->functionTypesDao().watchHiddenItemTypes(),
                                            [database, categoryId](const QSet<QString>& hidden) {
                                                return database->catalogDao().watchItemsByCategory(categoryId, hidden);
                                            });
}

std::shared_ptr<PosItemsStream> POSLocaleDataSource::searchItems(QString text)
{
    AppDatabase* database = &m_database;
    return std::make_shared<PosItemsStream>(database->functionTypesDao().watchHiddenItemTypes(),
                                            [database, text](const QSet<QString>& hidden) {
                                                return database->catalogDao().searchItems(text, hidden);
                                            });
}

std::shared_ptr<PosItemsStream> POSLocaleDataSource::searchItemsInCategory(QString text, qint64 categoryId)
{
    AppDatabase* database = &m_database;
    return std::make_shared<PosItemsStream>(database->functionTypesDao().watchHiddenItemTypes(),
                                            [database, text, categoryId](const QSet<QString>& hidden) {
                                                return database->catalogDao().searchItemsInCategory(text, categoryId, hidden);
                                            });
}

QCoro::Task<std::optional<PosItemEntity>> POSLocaleDataSource::findByBarcode(QString code)
{
    const QSet<QString> hidden = co_await m_database.functionTypesDao().hiddenItemTypes();
    // m_database is reached through this after the first wait, so the data source must live until
    // the task ends.
    const std::optional<Item> row = co_await m_database.catalogDao().findItemByBarcode(std::move(code), hidden);
    if (!row) {
        co_return std::nullopt;
    }
    co_return pos_rows::itemToEntity(*row);
}

} // namespace zarvo
