#pragma once

#include "core/helpers/api_response.h"
#include "core/state/page_request.h"
#include "features/inventory/data/inventory_models.h"

#include <memory>

#include <qcoro/qcorotask.h>

namespace zarvo {

class HttpRestClient;

// The four stock calls over the REST client. Throws the client's exceptions
// and InventoryDecodeError for an answer that does not decode. A page's
// next-page link is followed only through the paging helper: on the host
// of its own request, over https, or not at all.
class InventoryDataSource {
public:
    virtual ~InventoryDataSource() = default;
    virtual QCoro::Task<InventoryResponse> getInventory(PageRequest page) = 0;
    virtual QCoro::Task<InventoryResponse> sourceLocationItems(PageRequest page) = 0;
    virtual QCoro::Task<StockFilterListsResponse> getFilterLists() = 0;
    virtual QCoro::Task<ApiResponse> addProduct(AddInventoryProductParams params) = 0;
};

class InventoryRemoteDataSource final : public InventoryDataSource {
public:
    explicit InventoryRemoteDataSource(std::shared_ptr<HttpRestClient> client);

    QCoro::Task<InventoryResponse> getInventory(PageRequest page) override;
    QCoro::Task<InventoryResponse> sourceLocationItems(PageRequest page) override;
    QCoro::Task<StockFilterListsResponse> getFilterLists() override;
    QCoro::Task<ApiResponse> addProduct(AddInventoryProductParams params) override;

private:
    std::shared_ptr<HttpRestClient> m_client;
};

} // namespace zarvo
