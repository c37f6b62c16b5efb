/*
 * Declares the calls for binding a terminal and wraps them in small callable use cases, so that
 * callers depend on one action each and not on the whole repository. A use case holds a share of
 * the repository and returns the repository's task as it is, without awaiting or inspecting it.
 * The current-device use case is the exception: it has no repository and answers by itself.
 */
#pragma once

#include "core/helpers/api_response.h"
#include "core/state/page_request.h"
#include "core/state/paged_async.h"
#include "core/use_case/result.h"
#include "features/admin/domain/device_binding_repository.h"
#include "features/location/domain/location_entities.h"

#include <memory>

#include <qcoro/qcorotask.h>

namespace zarvo {

// The back-end's side of binding this terminal: the tenant's locations, the
// devices registered at one, the name check and the bind; with the settings'
// rename and unbind it inherits. Every call answers a Failure or the value.
class LocationRepository : public DeviceBindingRepository {
public:
    // Parameters are taken by value because a coroutine copies them into its frame; a reference
    // could dangle once the call is suspended.
    virtual QCoro::Task<Result<Paginated<SelectLocationEntity>>> getLocationList(PageRequest page, QString tenant) = 0;
    virtual QCoro::Task<Result<Paginated<Device>>> getLocationDevices(PageRequest page, std::optional<QString> adminToken,
                                                                       qint64 locationId, QString tenant) = 0;
    // A taken name is a Failure (status 422) with the back-end's reason.
    virtual QCoro::Task<Result<ApiResponse>> checkDeviceName(CheckDeviceNameParams params) = 0;
    // The new token and the nonce come back in the answer; keeping them is the caller's task.
    virtual QCoro::Task<Result<LocationSetResponse>> setLocation(SetLocationParams params) = 0;
};

class GetLocationListUseCase {
public:
    explicit GetLocationListUseCase(std::shared_ptr<LocationRepository> repository) : m_repository(std::move(repository)) {}
    QCoro::Task<Result<Paginated<SelectLocationEntity>>> operator()(PageRequest page, QString tenant) const
    {
        return m_repository->getLocationList(std::move(page), std::move(tenant));
    }

private:
    std::shared_ptr<LocationRepository> m_repository;
};

// The argument order differs from the repository's: here the admin token comes last so that it can
// be left out, while getLocationDevices takes it second.
class GetDevicesUsecase {
public:
    explicit GetDevicesUsecase(std::shared_ptr<LocationRepository> repository) : m_repository(std::move(repository)) {}
    QCoro::Task<Result<Paginated<Device>>> operator()(PageRequest page, QString tenant, qint64 locationId,
                                                      std::optional<QString> adminToken = std::nullopt) const
    {
        return m_repository->getLocationDevices(std::move(page), std::move(adminToken), locationId, std::move(tenant));
    }

private:
    std::shared_ptr<LocationRepository> m_repository;
};

// Success means the name is free; a caller needs no further look at the answer to tell a taken
// one.
class CheckDeviceNameUseCase {
public:
    explicit CheckDeviceNameUseCase(std::shared_ptr<LocationRepository> repository) : m_repository(std::move(repository)) {}
    QCoro::Task<Result<ApiResponse>> operator()(CheckDeviceNameParams params) const
    {
        return m_repository->checkDeviceName(std::move(params));
    }

private:
    std::shared_ptr<LocationRepository> m_repository;
};

class SetLocationUseCase {
public:
    explicit SetLocationUseCase(std::shared_ptr<LocationRepository> repository) : m_repository(std::move(repository)) {}
    QCoro::Task<Result<LocationSetResponse>> operator()(SetLocationParams params) const
    {
        return m_repository->setLocation(std::move(params));
    }

private:
    std::shared_ptr<LocationRepository> m_repository;
};

// Always no device: nothing is asked.
class GetCurrentDeviceUsecase {
public:
    QCoro::Task<Result<std::optional<Device>>> operator()(GetCurrentDeviceParams) const
    {
        // Having no device is a success with an empty optional, not a Failure, so a caller must
        // test both the Result and the optional inside it.
        co_return std::optional<Device>{};
    }
};

} // namespace zarvo
