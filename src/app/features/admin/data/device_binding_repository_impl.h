#pragma once

#include "features/admin/domain/device_binding_repository.h"

namespace zarvo {

class DeviceBindingRemoteDataSource;

// Turns the transport's exceptions into failures; anything else (an answer
// that does not decode) reaches the caller.
class DeviceBindingRepositoryImpl final : public DeviceBindingRepository {
public:
    explicit DeviceBindingRepositoryImpl(std::shared_ptr<DeviceBindingRemoteDataSource> remote);
    QCoro::Task<Result<RenameDeviceResponse>> renameDevice(RenameDeviceParams params) override;
    QCoro::Task<Result<ApiResponse>> deleteDeviceLocation(DeleteDeviceLocationParams params) override;

private:
    std::shared_ptr<DeviceBindingRemoteDataSource> m_remote;
};

} // namespace zarvo
