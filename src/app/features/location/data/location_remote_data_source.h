#pragma once

#include "core/helpers/api_response.h"
#include "core/state/page_request.h"
#include "features/admin/domain/device_binding_repository.h"
#include "features/location/data/location_models.h"

#include <memory>

#include <qcoro/qcorotask.h>

namespace zarvo {

class BearerTokens;
class HttpRestClient;

// The six location calls over the REST client. Throws the client's
// exceptions and LocationDecodeError for an answer that does not decode.
// After an answer of the device list, the bind, the rename and the unbind,
// the tokens the session stored are loaded into the client again.
class LocationDataSource {
public:
    virtual ~LocationDataSource() = default;
    virtual QCoro::Task<LocationListResponse> getLocationList(PageRequest page, QString tenant) = 0;
    virtual QCoro::Task<LocationDevicesResponse> getLocationDevices(PageRequest page, std::optional<QString> adminToken,
                                                                    qint64 locationId, QString tenant) = 0;
    virtual QCoro::Task<CheckDeviceNameResponse> checkDeviceName(CheckDeviceNameParams params) = 0;
    virtual QCoro::Task<LocationSetResponse> setLocation(SetLocationParams params) = 0;
    virtual QCoro::Task<RenameDeviceResponse> renameDevice(RenameDeviceParams params) = 0;
    virtual QCoro::Task<ApiResponse> deleteDeviceLocation(DeleteDeviceLocationParams params) = 0;
};

class LocationRemoteDataSource final : public LocationDataSource {
public:
    // `version` is the program's version string the bind sends.
    LocationRemoteDataSource(std::shared_ptr<HttpRestClient> client, std::shared_ptr<BearerTokens> tokens,
                             QString version);

    QCoro::Task<LocationListResponse> getLocationList(PageRequest page, QString tenant) override;
    QCoro::Task<LocationDevicesResponse> getLocationDevices(PageRequest page, std::optional<QString> adminToken,
                                                            qint64 locationId, QString tenant) override;
    QCoro::Task<CheckDeviceNameResponse> checkDeviceName(CheckDeviceNameParams params) override;
    QCoro::Task<LocationSetResponse> setLocation(SetLocationParams params) override;
    QCoro::Task<RenameDeviceResponse> renameDevice(RenameDeviceParams params) override;
    QCoro::Task<ApiResponse> deleteDeviceLocation(DeleteDeviceLocationParams params) override;

private:
    void hydrate() const;

    std::shared_ptr<HttpRestClient> m_client;
    std::shared_ptr<BearerTokens> m_tokens;
    QString m_version;
};

} // namespace zarvo
