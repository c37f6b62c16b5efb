#pragma once

// The location calls' answers as the back-end sends them, read from the
// top level of the body. A required key that is absent or null, or a value
// of the wrong type, throws LocationDecodeError.

#include "core/helpers/json.h"
#include "core/state/page_meta.h"
#include "features/admin/domain/device_binding_repository.h"
#include "features/location/domain/location_entities.h"

#include <stdexcept>
#include <vector>

namespace zarvo {

class LocationDecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct LocationListResponse {
    QString status;
    std::map<QString, QString> message;
    std::vector<SelectLocationEntity> locations;
    PaginationModel pagination;
    static LocationListResponse fromJson(const Json& json);
};

struct DeviceModel {
    qint64 id = 0;
    QString deviceId;
    QString deviceName;
    QString version;
    QString locationId;
    Json locationName = Json::object();
    static DeviceModel fromJson(const Json& json);
    // Drops the location id.
    [[nodiscard]] Device toEntity() const;
};

struct LocationDevicesResponse {
    std::vector<DeviceModel> locationDevices;
    PaginationModel pagination;
    static LocationDevicesResponse fromJson(const Json& json);
};

struct CheckDeviceNameResponse {
    QString status;
    Json message = Json::object();
    std::optional<QString> type;
    static CheckDeviceNameResponse fromJson(const Json& json);
    // "success" in any letter case, nothing more.
    [[nodiscard]] bool isAvailable() const { return status.toLower() == QLatin1String("success"); }
};

// The bind answer: `user` and `location` as the sign-in sends them; `is_active`
// is true only when it is 1.
LocationSetResponse locationSetResponseFromJson(const Json& json);
// An absent or null key reads as empty; a present one of another type throws.
RenameDeviceResponse renameDeviceResponseFromJson(const Json& json);

} // namespace zarvo
