/*
 * Forwards each call to the remote data source and turns a RestClientException into a failed
 * result.
 */
#include "features/admin/data/device_binding_repository_impl.h"

#include "core/error/rest_client_exception.h"
#include "features/admin/data/device_binding_remote_data_source.h"

namespace zarvo {

DeviceBindingRepositoryImpl::DeviceBindingRepositoryImpl(std::shared_ptr<DeviceBindingRemoteDataSource> remote)
    : m_remote(std::move(remote))
{
}

QCoro::Task<Result<RenameDeviceResponse>> DeviceBindingRepositoryImpl::renameDevice(RenameDeviceParams params)
{
    try {
        // The co_await has to stay inside the try: the request's exceptions surface when the task
        // is awaited, so handing the task on unawaited would let them pass the catch.
        co_return co_await m_remote->renameDevice(std::move(params));
    } catch (const RestClientException& exception) {
        co_return Failure::fromException(exception);
    }
}

QCoro::Task<Result<ApiResponse>> DeviceBindingRepositoryImpl::deleteDeviceLocation(DeleteDeviceLocationParams params)
{
    try {
        co_return co_await m_remote->deleteDeviceLocation(std::move(params));
    } catch (const RestClientException& exception) {
        co_return Failure::fromException(exception);
    }
}

} // namespace zarvo
