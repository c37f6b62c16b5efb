/*
 * Each method awaits the matching data source call and puts the answer into a Result. Listings
 * become a page of entities with a shared pagination model, the name check is decided by the
 * answer's own availability, and the other calls hand the data source's value on unchanged. The
 * object keeps no state between calls, so the parameters are moved on and nothing is remembered or
 * stored here.
 */
#include "features/location/data/location_repository_impl.h"

#include "core/error/rest_client_exception.h"
#include "features/location/data/location_remote_data_source.h"

namespace zarvo {

LocationRepositoryImpl::LocationRepositoryImpl(std::shared_ptr<LocationDataSource> remote) : m_remote(std::move(remote))
{
}

QCoro::Task<Result<Paginated<SelectLocationEntity>>> LocationRepositoryImpl::getLocationList(PageRequest page,
                                                                                            QString tenant)
{
    try {
        // The await has to stand inside the try: an exception from the data source's coroutine
        // surfaces where its task is awaited, so a task returned unawaited would carry it past the
        // catch. The answer is not const, which lets its locations be moved out below.
        LocationListResponse answer = co_await m_remote->getLocationList(std::move(page), std::move(tenant));
        co_return Paginated<SelectLocationEntity>{std::move(answer.locations),
                                                  std::make_shared<PaginationModel>(answer.pagination)};
    } catch (const RestClientException& exception) {
        co_return Failure::fromException(exception);
    }
}

QCoro::Task<Result<Paginated<Device>>> LocationRepositoryImpl::getLocationDevices(PageRequest page,
                                                                                 std::optional<QString> adminToken,
                                                                                 qint64 locationId, QString tenant)
{
    try {
        const LocationDevicesResponse answer =
            co_await m_remote->getLocationDevices(std::move(page), std::move(adminToken), locationId, std::move(tenant));
        // The wire models are turned into entities one by one, in the order they came. An empty
        // list gives an empty page, which is still a success.
        std::vector<Device> devices;
        devices.reserve(answer.locationDevices.size());
        for (const DeviceModel& model : answer.locationDevices) {
            devices.push_back(model.toEntity());
        }
        co_return Paginated<Device>{std::move(devices), std::make_shared<PaginationModel>(answer.pagination)};
    } catch (const RestClientException& exception) {
        co_return Failure::fromException(exception);
    }
}

QCoro::Task<Result<ApiResponse>> LocationRepositoryImpl::checkDeviceName(CheckDeviceNameParams params)
{
    try {
        const CheckDeviceNameResponse answer = co_await m_remote->checkDeviceName(std::move(params));
        // A refused name comes back as an ordinary answer, not as an exception, so the catch below
        // would never see it and the Failure has to be built by hand.
        if (answer.isAvailable()) {
            co_return ApiResponse(answer.message);
        }
        // The reason is wrapped as an object with the one key "message", the shape handed to
        // backendMessageOf and kept in the exception as its body.
        const Json body{{"message", answer.message}};
        co_return Failure(CustomBackendException(backendMessageOf(body), 422, body), Failure::Icon::error);
    } catch (const RestClientException& exception) {
        co_return Failure::fromException(exception);
    }
}

QCoro::Task<Result<LocationSetResponse>> LocationRepositoryImpl::setLocation(SetLocationParams params)
{
    try {
        // The co_await looks redundant but keeps the exception inside this try; the rename and the
        // unbind below rely on the same form.
        co_return co_await m_remote->setLocation(std::move(params));
    } catch (const RestClientException& exception) {
        co_return Failure::fromException(exception);
    }
}

QCoro::Task<Result<RenameDeviceResponse>> LocationRepositoryImpl::renameDevice(RenameDeviceParams params)
{
    try {
        co_return co_await m_remote->renameDevice(std::move(params));
    } catch (const RestClientException& exception) {
        co_return Failure::fromException(exception);
    }
}

QCoro::Task<Result<ApiResponse>> LocationRepositoryImpl::deleteDeviceLocation(DeleteDeviceLocationParams params)
{
    try {
        co_return co_await m_remote->deleteDeviceLocation(std::move(params));
    } catch (const RestClientException& exception) {
        co_return Failure::fromException(exception);
    }
}

} // namespace zarvo
