/*
 * Sends the stock calls through the shared REST client and decodes their answers into response
 * models. The two lists go through the paging helper and share one response type, while the filter
 * lists and the add request hand their decoder to HttpDelegate. Exceptions are left to the caller.
 */
#include "features/inventory/data/inventory_remote_data_source.h"

#include "core/networking/api_routes.h"
#include "core/networking/http_delegate.h"

#include <stdexcept>

namespace zarvo {

InventoryRemoteDataSource::InventoryRemoteDataSource(std::shared_ptr<HttpRestClient> client) : m_client(std::move(client))
{
}

// The task reaches m_client through this object, so the data source must outlive it.
QCoro::Task<InventoryResponse> InventoryRemoteDataSource::getInventory(PageRequest page)
{
    const HttpResponse response = co_await RestClientPaging::getPaged(*m_client, ApiRoutes::list_stock(), std::move(page));
    co_return InventoryResponse::fromJson(HttpDelegate::objectBody(response));
}

QCoro::Task<InventoryResponse> InventoryRemoteDataSource::sourceLocationItems(PageRequest page)
{
    const HttpResponse response = co_await RestClientPaging::getPaged(*m_client, ApiRoutes::list_items(), std::move(page));
    co_return InventoryResponse::fromJson(HttpDelegate::objectBody(response));
}

QCoro::Task<StockFilterListsResponse> InventoryRemoteDataSource::getFilterLists()
{
    co_return co_await HttpDelegate::getRequest<StockFilterListsResponse>(
        ApiRoutes::stock_filter_lists(), &StockFilterListsResponse::fromJson, *m_client);
}

QCoro::Task<ApiResponse> InventoryRemoteDataSource::addProduct(AddInventoryProductParams params)
{
    HttpDelegate::PostRequestOptions options;
    options.body = params.toJson();
    co_return co_await HttpDelegate::postRequest<ApiResponse>(
        ApiRoutes::add_stock(),
        [](const Json& value) {
            // ApiResponse reports a bad answer as std::invalid_argument, which the repository does
            // not catch. Rethrown as InventoryDecodeError, it ends as a Failure like the other
            // calls.
            try {
                return ApiResponse::fromJson(value);
            } catch (const std::invalid_argument& error) {
                throw InventoryDecodeError(std::string("add stock answer: ") + error.what());
            }
        },
        *m_client, std::move(options));
}

} // namespace zarvo
