#pragma once

#include "features/location/domain/location_repository.h"

#include <memory>

namespace zarvo {

class LocationDataSource;

// The location calls as results: a REST client exception becomes a Failure
// (the network icon when no answer came); a name the back-end refuses is a
// Failure with status 422 and its reason. An answer that does not decode
// reaches the caller as thrown.
class LocationRepositoryImpl final : public LocationRepository {
public:
    explicit LocationRepositoryImpl(std::shared_ptr<LocationDataSource> remote);

    QCoro::Task<Result<Paginated<SelectLocationEntity>>> getLocationList(PageRequest page, QString tenant) override;
    QCoro::Task<Result<Paginated<Device>>> getLocationDevices(PageRequest page, std::optional<QString> adminToken,
                                                               qint64 locationId, QString tenant) override;
    QCoro::Task<Result<ApiResponse>> checkDeviceName(CheckDeviceNameParams params) override;
    QCoro::Task<Result<LocationSetResponse>> setLocation(SetLocationParams params) override;
    QCoro::Task<Result<RenameDeviceResponse>> renameDevice(RenameDeviceParams params) override;
    QCoro::Task<Result<ApiResponse>> deleteDeviceLocation(DeleteDeviceLocationParams params) override;

private:
    std::shared_ptr<LocationDataSource> m_remote;
};

} // namespace zarvo
