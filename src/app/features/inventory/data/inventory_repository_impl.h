#pragma once

#include "features/inventory/domain/inventory_repository.h"

namespace zarvo {

class InventoryDataSource;

// Maps the transport's errors to Failures (the network icon for a lost
// connection) and an answer that does not decode to an internal Failure,
// so a screen offers its retry rather than waiting for ever.
class InventoryRepositoryImpl final : public InventoryRepository {
public:
    explicit InventoryRepositoryImpl(std::shared_ptr<InventoryDataSource> remote);

    QCoro::Task<Result<InventoryResponseEntity>> getInventory(PageRequest page) override;
    QCoro::Task<Result<InventoryResponseEntity>> sourceLocationItems(PageRequest page) override;
    QCoro::Task<Result<StockFilterListsEntity>> getFilterLists() override;
    QCoro::Task<Result<ApiResponse>> addProduct(AddInventoryProductParams params) override;

private:
    std::shared_ptr<InventoryDataSource> m_remote;
};

} // namespace zarvo
