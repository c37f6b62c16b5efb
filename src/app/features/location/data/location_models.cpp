/*
 * Decodes the back-end's location answers into typed values. Small readers do the checks: present
 * finds a key, required insists on it, and the typed readers built on them test the kind of value
 * before converting. The fromJson functions and their free counterparts combine these readers, so
 * a bad field ends the decoding with a LocationDecodeError that names a key, and no half-filled
 * answer gets out.
 */
#include "features/location/data/location_models.h"

#include "core/helpers/json_reader.h"

namespace zarvo {

namespace {
// The object test comes first, so a list item such as 5 is reported as a wrong container and not
// as a missing key.
const Json* present(const Json& object, const char* key)
{
    if (!object.is_object()) {
        throw LocationDecodeError(std::string("not an object where ") + key + " was expected");
    }
    return json_reader::present(object, key);
}

// Returns a reference into the given object, so that object must outlive the result. The same
// holds for requiredObject and requiredList.
const Json& required(const Json& object, const char* key)
{
    const Json* value = present(object, key);
    if (!value) {
        throw LocationDecodeError(std::string("missing ") + key);
    }
    return *value;
}

QString textOf(const Json& value, const char* key)
{
    if (!value.is_string()) {
        throw LocationDecodeError(std::string(key) + " is not a text");
    }
    return QString::fromStdString(value.get<std::string>());
}

qint64 integerOf(const Json& value, const char* key)
{
    // 18446744073709551615 is an integer to the parser, not one of 64 signed bits.
    const std::optional<qint64> whole = value.is_number_integer() ? json_reader::integralOf(value) : std::nullopt;
    // Empty for two reasons that share one message: the value is no integer (3.0 and "3" are
    // refused), or it does not fit into 64 signed bits.
    if (!whole) {
        throw LocationDecodeError(std::string(key) + " is not an integer");
    }
    return *whole;
}

QString requiredText(const Json& object, const char* key) { return textOf(required(object, key), key); }
qint64 requiredInteger(const Json& object, const char* key) { return integerOf(required(object, key), key); }

// Optional covers absence alone. A key that is there with another type, such as 5 for an email,
// still throws instead of reading as empty.
std::optional<QString> optionalText(const Json& object, const char* key)
{
    const Json* value = present(object, key);
    return value ? std::optional<QString>(textOf(*value, key)) : std::nullopt;
}

std::optional<qint64> optionalInteger(const Json& object, const char* key)
{
    const Json* value = present(object, key);
    return value ? std::optional<qint64>(integerOf(*value, key)) : std::nullopt;
}

std::optional<double> optionalReal(const Json& object, const char* key)
{
    const Json* value = present(object, key);
    if (!value) {
        return std::nullopt;
    }
    // Any number passes, whole ones too: a latitude of 24 reads as 24.0, while the text "24"
    // throws.
    if (!value->is_number()) {
        throw LocationDecodeError(std::string(key) + " is not a number");
    }
    return value->get<double>();
}

const Json& requiredObject(const Json& object, const char* key)
{
    const Json& value = required(object, key);
    if (!value.is_object()) {
        throw LocationDecodeError(std::string(key) + " is not a map");
    }
    return value;
}

// Each value must be a text, so {"en": "Main", "ar": null} throws as a whole. The error names the
// outer key, not the language at fault.
std::map<QString, QString> textMap(const Json& value, const char* key)
{
    if (!value.is_object()) {
        throw LocationDecodeError(std::string(key) + " is not a map");
    }
    std::map<QString, QString> out;
    for (const auto& [language, text] : value.items()) {
        out.emplace(QString::fromStdString(language), textOf(text, key));
    }
    return out;
}

const Json& requiredList(const Json& object, const char* key)
{
    const Json& value = required(object, key);
    if (!value.is_array()) {
        throw LocationDecodeError(std::string(key) + " is not a list");
    }
    return value;
}

PaginationModel paginationOf(const Json& object)
{
    try {
        // requiredObject runs inside the try, but its LocationDecodeError is not caught below and
        // passes on unchanged.
        return PaginationModel::fromJson(requiredObject(object, "pagination"));
    } catch (const PaginationDecodeError& error) {
        // Translates the pagination's own error, so callers have a single decode error to handle
        // for the whole body.
        throw LocationDecodeError(std::string("pagination: ") + error.what());
    }
}

UserInfo userOf(const Json& user)
{
    UserInfo info;
    info.id = requiredInteger(user, "id");
    info.name = requiredText(user, "name");
    info.email = optionalText(user, "email");
    info.phoneNumber = optionalText(user, "phone_number");
    return info;
}

LocationEntity locationOf(const Json& location)
{
    LocationEntity entity;
    entity.id = requiredInteger(location, "id");
    entity.nameAr = requiredText(location, "name_ar");
    entity.nameEn = requiredText(location, "name_en");
    entity.storeCode = optionalText(location, "store_code");
    entity.telephone = optionalText(location, "telephone");
    entity.cityId = optionalInteger(location, "city_id");
    entity.latitude = optionalReal(location, "latitude");
    entity.longitude = optionalReal(location, "longitude");
    entity.districtId = optionalInteger(location, "district_id");
    entity.streetId = optionalInteger(location, "street_id");
    // Read as an integer and compared: 1 gives true, 0 or 2 gives false. A JSON true is not an
    // integer and throws.
    entity.isActive = requiredInteger(location, "is_active") == 1;
    entity.type = optionalText(location, "type");
    entity.code = requiredText(location, "code");
    entity.addressText = optionalText(location, "address_text");
    return entity;
}
} // namespace

LocationListResponse LocationListResponse::fromJson(const Json& json)
{
    LocationListResponse answer;
    answer.status = requiredText(json, "status");
    // The key is given twice on purpose: once to find the value, once for the error text of
    // textMap.
    answer.message = textMap(required(json, "message"), "message");
    // One bad item fails the whole page; items are not skipped, so the list agrees with the
    // pagination sent beside it.
    for (const Json& item : requiredList(json, "locations")) {
        SelectLocationEntity location;
        location.id = requiredInteger(item, "id");
        location.name = textMap(required(item, "name"), "name");
        location.code = optionalText(item, "code");
        answer.locations.push_back(std::move(location));
    }
    answer.pagination = paginationOf(json);
    return answer;
}

DeviceModel DeviceModel::fromJson(const Json& json)
{
    DeviceModel model;
    model.id = requiredInteger(json, "id");
    model.deviceId = requiredText(json, "device_id");
    model.deviceName = requiredText(json, "device_name");
    model.version = requiredText(json, "version");
    // A text here, unlike the integer id of a location: a numeric location_id throws.
    model.locationId = requiredText(json, "location_id");
    // Kept as raw JSON; it is checked to be an object, but its entries are not looked at.
    model.locationName = requiredObject(json, "location_name");
    return model;
}

// Filled by position, so the order must follow Device's fields. Two texts swapped here could still
// compile and would show the wrong value.
Device DeviceModel::toEntity() const { return Device{id, deviceId, deviceName, version, locationName}; }

LocationDevicesResponse LocationDevicesResponse::fromJson(const Json& json)
{
    LocationDevicesResponse answer;
    for (const Json& item : requiredList(json, "location_devices")) {
        answer.locationDevices.push_back(DeviceModel::fromJson(item));
    }
    answer.pagination = paginationOf(json);
    return answer;
}

CheckDeviceNameResponse CheckDeviceNameResponse::fromJson(const Json& json)
{
    CheckDeviceNameResponse answer;
    // Any text is accepted as the status; isAvailable() judges it later, so a refusal decodes as a
    // normal answer and does not throw.
    answer.status = requiredText(json, "status");
    answer.message = requiredObject(json, "message");
    answer.type = optionalText(json, "type");
    return answer;
}

LocationSetResponse locationSetResponseFromJson(const Json& json)
{
    LocationSetResponse answer;
    answer.user = userOf(requiredObject(json, "user"));
    answer.location = locationOf(requiredObject(json, "location"));
    answer.token = requiredText(json, "token");
    answer.message = requiredObject(json, "message");
    answer.deviceName = requiredText(json, "device_name");
    answer.deviceId = requiredText(json, "device_id");
    // Optional, so a bind answer without a nonce still decodes; the token above is required.
    answer.enrollNonce = optionalText(json, "enroll_nonce");
    return answer;
}

RenameDeviceResponse renameDeviceResponseFromJson(const Json& json)
{
    RenameDeviceResponse answer;
    // Absent and empty become the same here: the caller can't tell a missing name from "".
    answer.deviceName = optionalText(json, "device_name").value_or(QString());
    answer.deviceId = optionalText(json, "device_id").value_or(QString());
    // Without a message the field keeps the default it was made with.
    if (const Json* message = present(json, "message")) {
        if (!message->is_object()) {
            throw LocationDecodeError("message is not a map");
        }
        answer.message = *message;
    }
    return answer;
}

} // namespace zarvo
