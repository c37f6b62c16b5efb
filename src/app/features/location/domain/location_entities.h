#pragma once

#include "core/app_session/domain/location_entity.h"
#include "core/app_session/domain/user_info.h"
#include "core/helpers/json.h"

#include <QString>
#include <map>
#include <optional>

namespace zarvo {

// A location offered for binding: its id, its name by language code and its
// code. Equal when all three are.
struct SelectLocationEntity {
    qint64 id = 0;
    std::map<QString, QString> name;
    std::optional<QString> code;

    // The name for the language, else the English one, else empty.
    [[nodiscard]] QString getLocalizedName(const QString& languageCode) const;
    [[nodiscard]] QString toString() const;
    friend bool operator==(const SelectLocationEntity&, const SelectLocationEntity&) = default;
};

// A terminal registered at a location.
struct Device {
    qint64 id = 0;
    QString deviceId;
    QString deviceName;
    QString version;
    // Keyed by language code.
    Json locationName = Json::object();

    [[nodiscard]] QString toString() const;
    friend bool operator==(const Device&, const Device&) = default;
};

// The answer of a bind: the location account that comes with it, the
// location, the new location token and the device's registration.
struct LocationSetResponse {
    UserInfo user;
    LocationEntity location;
    QString token;
    Json message = Json::object();
    QString deviceName;
    QString deviceId;
    std::optional<QString> enrollNonce;

    // The text form for logs: the token and the nonce masked.
    [[nodiscard]] QString toString() const;
};

// The bind request.
struct SetLocationParams {
    QString tenant;
    qint64 id = 0;
    // This terminal has no device id yet.
    bool isNewDevice = true;
    QString deviceName;
    std::optional<QString> deviceId;
    // This terminal's current location token.
    std::optional<QString> token;
    // One person's device ("single-user") rather than a shared counter.
    bool isPersonalDevice = false;
    // An elevated administrator's token, sent in place of the device's own.
    std::optional<QString> adminToken;

    // The body, in the back-end's order: id, version, device_name,
    // session_type, then tenant (a new device) or device_id and token.
    [[nodiscard]] Json toJson(const QString& version) const;
    // The text form for logs: the tokens masked.
    [[nodiscard]] QString toString() const;
    // Same tenant, location, device and kind of device.
    bool operator==(const SetLocationParams& other) const
    {
        return tenant == other.tenant && id == other.id && deviceId == other.deviceId
            && isPersonalDevice == other.isPersonalDevice;
    }
};

struct CheckDeviceNameParams {
    qint64 locationId = 0;
    QString deviceName;
    QString tenant;
    std::optional<QString> adminToken;
    std::optional<QString> deviceId;

    // location_id, device_name, and device_id when there is one.
    [[nodiscard]] Json toQuery() const;
    [[nodiscard]] QString toString() const;
    friend bool operator==(const CheckDeviceNameParams&, const CheckDeviceNameParams&) = default;
};

struct GetCurrentDeviceParams {
    friend bool operator==(const GetCurrentDeviceParams&, const GetCurrentDeviceParams&) = default;
};

// "****" for a present secret, "null" for none: what text forms show.
[[nodiscard]] QString maskedSecret(const std::optional<QString>& secret);

} // namespace zarvo
