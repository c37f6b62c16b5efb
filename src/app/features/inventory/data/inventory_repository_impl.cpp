/*
 * Runs each data source call and returns its outcome as a Result, holding either the converted
 * answer or a Failure. The three exception types named in the handlers become Failures; any other
 * leaves through the task to whoever awaits it. The object must outlive its tasks, since they
 * reach m_remote through it.
 */
#include "features/inventory/data/inventory_repository_impl.h"

#include "core/error/rest_client_exception.h"
#include "core/networking/http_delegate.h"
#include "features/inventory/data/inventory_remote_data_source.h"

namespace zarvo {

InventoryRepositoryImpl::InventoryRepositoryImpl(std::shared_ptr<InventoryDataSource> remote) : m_remote(std::move(remote))
{
}

QCoro::Task<Result<InventoryResponseEntity>> InventoryRepositoryImpl::getInventory(PageRequest page)
{
    try {
        const InventoryResponse answer = co_await m_remote->getInventory(std::move(page));
        // Converted inside the try, so the models never leave this layer.
        co_return answer.toEntity();
    } catch (const RestClientException& exception) {
        co_return Failure::fromException(exception);
    } catch (const InventoryDecodeError&) {
        // std::current_exception only yields the error while its handler runs, so it has to be
        // taken here.
        co_return Failure::unexpected(std::current_exception());
    } catch (const ResponseTypeError&) {
        co_return Failure::unexpected(std::current_exception());
    }
}

// Same handling as getInventory, for the catalogue that items are added from.
QCoro::Task<Result<InventoryResponseEntity>> InventoryRepositoryImpl::sourceLocationItems(PageRequest page)
{
    try {
        const InventoryResponse answer = co_await m_remote->sourceLocationItems(std::move(page));
        co_return answer.toEntity();
    } catch (const RestClientException& exception) {
        co_return Failure::fromException(exception);
    } catch (const InventoryDecodeError&) {
        co_return Failure::unexpected(std::current_exception());
    } catch (const ResponseTypeError&) {
        co_return Failure::unexpected(std::current_exception());
    }
}

QCoro::Task<Result<StockFilterListsEntity>> InventoryRepositoryImpl::getFilterLists()
{
    try {
        const StockFilterListsResponse answer = co_await m_remote->getFilterLists();
        co_return answer.toEntity();
    } catch (const RestClientException& exception) {
        co_return Failure::fromException(exception);
    } catch (const InventoryDecodeError&) {
        co_return Failure::unexpected(std::current_exception());
    } catch (const ResponseTypeError&) {
        co_return Failure::unexpected(std::current_exception());
    }
}

QCoro::Task<Result<ApiResponse>> InventoryRepositoryImpl::addProduct(AddInventoryProductParams params)
{
    try {
        // The call's exceptions surface at the co_await, which is why it must stand inside the
        // try. The ApiResponse is passed on as it came, with no entity step.
        co_return co_await m_remote->addProduct(std::move(params));
    } catch (const RestClientException& exception) {
        co_return Failure::fromException(exception);
    } catch (const InventoryDecodeError&) {
        co_return Failure::unexpected(std::current_exception());
    } catch (const ResponseTypeError&) {
        co_return Failure::unexpected(std::current_exception());
    }
}

} // namespace zarvo
