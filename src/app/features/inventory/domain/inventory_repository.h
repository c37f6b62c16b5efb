#pragma once

// The back-end's side of the location's stock: the stock list, the source
// location's catalogue, the filter lists and adding stock. Every call
// answers a Failure or the value; an answer that does not decode is an
// internal Failure too, never a thrown error.

#include "core/helpers/api_response.h"
#include "core/state/page_request.h"
#include "core/use_case/result.h"
#include "features/inventory/domain/inventory_entities.h"

#include <memory>

#include <qcoro/qcorotask.h>

namespace zarvo {

// Rows a stock page and a catalogue page hold unless the table chose another size.
inline constexpr int kInventoryPageSize = 15;
// Rows a scanned code's look-up asks for.
inline constexpr int kInventoryLookupPageSize = 5;

// The request of a stock or catalogue page: the search text as one
// "search_query" value (never the list helpers' "search"), the page size, a
// page number when one is asked for, and the filter's items. A next-page
// link, when given, is followed instead of the route with the same search,
// size and filter.
[[nodiscard]] PageRequest inventoryPageRequest(const QString& search, int perPage, std::optional<int> page = std::nullopt,
                                               const InventoryFilter& filter = {},
                                               std::optional<QString> nextPageUrl = std::nullopt);

class InventoryRepository {
public:
    virtual ~InventoryRepository() = default;
    virtual QCoro::Task<Result<InventoryResponseEntity>> getInventory(PageRequest page) = 0;
    virtual QCoro::Task<Result<InventoryResponseEntity>> sourceLocationItems(PageRequest page) = 0;
    virtual QCoro::Task<Result<StockFilterListsEntity>> getFilterLists() = 0;
    virtual QCoro::Task<Result<ApiResponse>> addProduct(AddInventoryProductParams params) = 0;
};

// One request for a page of the location's stock. The command palette uses
// it too, to tell whether a text finds any stock.
class FetchInventoryUseCase {
public:
    explicit FetchInventoryUseCase(std::shared_ptr<InventoryRepository> repository) : m_repository(std::move(repository)) {}
    QCoro::Task<Result<InventoryResponseEntity>> operator()(PageRequest page) const
    {
        return m_repository->getInventory(std::move(page));
    }

private:
    std::shared_ptr<InventoryRepository> m_repository;
};

class SourceLocationItemsUseCase {
public:
    explicit SourceLocationItemsUseCase(std::shared_ptr<InventoryRepository> repository)
        : m_repository(std::move(repository))
    {
    }
    QCoro::Task<Result<InventoryResponseEntity>> operator()(PageRequest page) const
    {
        return m_repository->sourceLocationItems(std::move(page));
    }

private:
    std::shared_ptr<InventoryRepository> m_repository;
};

class AddInventoryProductUseCase {
public:
    explicit AddInventoryProductUseCase(std::shared_ptr<InventoryRepository> repository)
        : m_repository(std::move(repository))
    {
    }
    QCoro::Task<Result<ApiResponse>> operator()(AddInventoryProductParams params) const
    {
        return m_repository->addProduct(std::move(params));
    }

private:
    std::shared_ptr<InventoryRepository> m_repository;
};

class GetStockFilterListsUseCase {
public:
    explicit GetStockFilterListsUseCase(std::shared_ptr<InventoryRepository> repository)
        : m_repository(std::move(repository))
    {
    }
    QCoro::Task<Result<StockFilterListsEntity>> operator()() const { return m_repository->getFilterLists(); }

private:
    std::shared_ptr<InventoryRepository> m_repository;
};

} // namespace zarvo
