#pragma once

#include "core/helpers/json.h"
#include "core/helpers/api_response.h"
#include "core/use_case/result.h"

#include <QString>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace zarvo {

struct RenameDeviceParams {
    QString deviceName;
    std::optional<QString> deviceId;
    bool operator==(const RenameDeviceParams&) const = default;
};

struct DeleteDeviceLocationParams {
    QString deviceId;
    // The tenant whose host is asked; the active one when none.
    std::optional<QString> tenant;
    // An elevated administrator's token, sent in place of the device's own.
    std::optional<QString> adminToken;
    bool operator==(const DeleteDeviceLocationParams&) const = default;
};

// The answer of a rename.
struct RenameDeviceResponse {
    QString deviceName;
    QString deviceId;
    // {"en": …, "ar": …}
    Json message = Json::object();
};

// The device's binding at the back-end: its name and its location.
class DeviceBindingRepository {
public:
    virtual ~DeviceBindingRepository() = default;
    virtual QCoro::Task<Result<RenameDeviceResponse>> renameDevice(RenameDeviceParams params) = 0;
    virtual QCoro::Task<Result<ApiResponse>> deleteDeviceLocation(DeleteDeviceLocationParams params) = 0;
};

class RenameDeviceUseCase {
public:
    explicit RenameDeviceUseCase(std::shared_ptr<DeviceBindingRepository> repository) : m_repository(std::move(repository)) {}
    QCoro::Task<Result<RenameDeviceResponse>> operator()(RenameDeviceParams params) const
    {
        return m_repository->renameDevice(std::move(params));
    }

private:
    std::shared_ptr<DeviceBindingRepository> m_repository;
};

class DeleteDeviceLocationUseCase {
public:
    explicit DeleteDeviceLocationUseCase(std::shared_ptr<DeviceBindingRepository> repository)
        : m_repository(std::move(repository))
    {
    }
    QCoro::Task<Result<ApiResponse>> operator()(DeleteDeviceLocationParams params) const
    {
        return m_repository->deleteDeviceLocation(std::move(params));
    }

private:
    std::shared_ptr<DeviceBindingRepository> m_repository;
};

} // namespace zarvo
