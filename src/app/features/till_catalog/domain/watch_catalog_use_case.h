/*
 * Forwards catalogue reads to one PosCatalogRepository and adds no caching, filtering or error
 * handling, so the repository's rules and failures reach the callers as they are. Lists and
 * searches come back as feeds to watch, while a scanned code is a single awaited lookup.
 */
#pragma once

#include "features/till_catalog/domain/pos_catalog_repository.h"

#include <memory>

namespace zarvo {

// What the catalogue, scanner and camera holders read of the catalogue: the
// repository's operations, passed through.
class WatchCatalogUseCase {
public:
    // The repository must not be null: the methods dereference it without a check.
    explicit WatchCatalogUseCase(std::shared_ptr<PosCatalogRepository> repository) : m_repository(std::move(repository))
    {
    }

    [[nodiscard]] std::shared_ptr<PosCategoriesFeed> watchRootCategories()
    {
        return m_repository->watchRootCategories();
    }
    [[nodiscard]] std::shared_ptr<PosCategoriesFeed> watchSubcategories(qint64 categoryId)
    {
        return m_repository->watchSubcategories(categoryId);
    }
    [[nodiscard]] std::shared_ptr<PosItemsFeed> watchItemsByCategory(std::optional<qint64> categoryId)
    {
        return m_repository->watchItemsByCategory(categoryId);
    }
    [[nodiscard]] std::shared_ptr<PosItemsFeed> searchItems(QString text)
    {
        return m_repository->searchItems(std::move(text));
    }
    [[nodiscard]] std::shared_ptr<PosItemsFeed> searchItemsInCategory(QString text, qint64 categoryId)
    {
        return m_repository->searchItemsInCategory(std::move(text), categoryId);
    }
    QCoro::Task<std::optional<PosItemEntity>> findByBarcode(QString code)
    {
        // The task is handed back without being awaited here, so a database error surfaces at the
        // caller's co_await.
        return m_repository->findByBarcode(std::move(code));
    }

private:
    std::shared_ptr<PosCatalogRepository> m_repository;
};

} // namespace zarvo
