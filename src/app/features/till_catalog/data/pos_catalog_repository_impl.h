/*
 * Hands the till's catalogue reads to one data source, so that callers depend on the repository
 * interface alone. Each method forwards its arguments and returns the feed or task it gets, with
 * no caching, mapping or error handling added.
 */
#pragma once

#include "features/till_catalog/data/pos_locale_data_source.h"
#include "features/till_catalog/domain/pos_catalog_repository.h"

#include <memory>

namespace zarvo {

class PosCatalogRepositoryImpl final : public PosCatalogRepository {
public:
    explicit PosCatalogRepositoryImpl(std::shared_ptr<POSLocaleDataSource> local) : m_local(std::move(local)) {}

    std::shared_ptr<PosCategoriesFeed> watchRootCategories() override { return m_local->watchRootCategories(); }
    std::shared_ptr<PosCategoriesFeed> watchSubcategories(qint64 categoryId) override
    {
        return m_local->watchSubcategories(categoryId);
    }
    // Without a category, callers share the source's one stream of the whole catalogue; with one,
    // each call gets a new stream of its own.
    std::shared_ptr<PosItemsFeed> watchItemsByCategory(std::optional<qint64> categoryId) override
    {
        return m_local->watchItemsByCategory(categoryId);
    }
    std::shared_ptr<PosItemsFeed> searchItems(QString text) override { return m_local->searchItems(std::move(text)); }
    std::shared_ptr<PosItemsFeed> searchItemsInCategory(QString text, qint64 categoryId) override
    {
        return m_local->searchItemsInCategory(std::move(text), categoryId);
    }
    QCoro::Task<std::optional<PosItemEntity>> findByBarcode(QString code) override
    {
        return m_local->findByBarcode(std::move(code));
    }

private:
    std::shared_ptr<POSLocaleDataSource> m_local;
};

} // namespace zarvo
