/*
 * Turns the location types into what leaves the domain: request bodies and queries for the
 * back-end, and text forms. The text forms share two helpers, one that shows an optional value as
 * it is and one that shows only whether a secret is there, so a new field has to go through the
 * right one. Names are looked up by language code with English as the fallback.
 */
#include "features/location/domain/location_entities.h"

namespace zarvo {

// Only presence shows, not the length: an empty but present secret also gives "****". A plain
// QString converts to a present optional, so the token of LocationSetResponse prints as "****"
// even when it is empty.
QString maskedSecret(const std::optional<QString>& secret)
{
    return secret ? QStringLiteral("****") : QStringLiteral("null");
}

namespace {
QString locationOptionalText(const std::optional<QString>& value) { return value ? *value : QStringLiteral("null"); }
} // namespace

// The fallback depends on the key, not on the text. With {en: "Main", ar: ""}, "fr" gives "Main"
// but "ar" gives the empty string, because its entry exists.
QString SelectLocationEntity::getLocalizedName(const QString& languageCode) const
{
    if (const auto it = name.find(languageCode); it != name.end()) {
        return it->second;
    }
    if (const auto it = name.find(QStringLiteral("en")); it != name.end()) {
        return it->second;
    }
    return {};
}

QString SelectLocationEntity::toString() const
{
    QStringList names;
    // The map is walked in key order, so equal entities give the same text.
    for (const auto& [language, text] : name) {
        names << language + QStringLiteral(": ") + text;
    }
    return QStringLiteral("SelectLocationEntity(id: ") + QString::number(id) + QStringLiteral(", name: {")
        + names.join(QStringLiteral(", ")) + QStringLiteral("}, code: ") + locationOptionalText(code) + u')';
}

QString Device::toString() const
{
    return QStringLiteral("Device(id: ") + QString::number(id) + QStringLiteral(", deviceId: ") + deviceId
        + QStringLiteral(", deviceName: ") + deviceName + QStringLiteral(", version: ") + version
        + QStringLiteral(", locationName: ") + QString::fromStdString(locationName.dump()) + u')';
}

QString LocationSetResponse::toString() const
{
    return QStringLiteral("LocationSetResponse(user: ") + user.toString() + QStringLiteral(", location: ")
        + location.toString() + QStringLiteral(", token: ") + maskedSecret(token)
        + QStringLiteral(", message: ") + QString::fromStdString(message.dump()) + QStringLiteral(", deviceName: ")
        + deviceName + QStringLiteral(", deviceId: ") + deviceId + QStringLiteral(", enroll_nonce: ")
        + maskedSecret(enrollNonce) + u')';
}

Json SetLocationParams::toJson(const QString& version) const
{
    Json body = Json::object();
    body["id"] = id;
    body["version"] = version.toStdString();
    body["device_name"] = deviceName.toStdString();
    body["session_type"] = isPersonalDevice ? "single-user" : "multi-user";
    // The two kinds of device send different keys. A new one sends its tenant, and a deviceId or
    // token that happens to be set is left out. A known one sends device_id and token even when
    // absent, as null, and no tenant. The admin token is in neither body.
    if (isNewDevice) {
        body["tenant"] = tenant.toStdString();
    } else {
        body["device_id"] = deviceId ? Json(deviceId->toStdString()) : Json(nullptr);
        body["token"] = token ? Json(token->toStdString()) : Json(nullptr);
    }
    return body;
}

QString SetLocationParams::toString() const
{
    return QStringLiteral("SetLocationParams(tenant: ") + tenant + QStringLiteral(", id: ") + QString::number(id)
        + QStringLiteral(", isNewDevice: ") + (isNewDevice ? QStringLiteral("true") : QStringLiteral("false"))
        + QStringLiteral(", deviceName: ") + deviceName + QStringLiteral(", deviceId: ") + locationOptionalText(deviceId)
        + QStringLiteral(", token: ") + maskedSecret(token) + QStringLiteral(", isPersonalDevice: ")
        + (isPersonalDevice ? QStringLiteral("true") : QStringLiteral("false")) + QStringLiteral(", adminToken: ")
        + maskedSecret(adminToken) + u')';
}

Json CheckDeviceNameParams::toQuery() const
{
    Json query = Json::object();
    query["location_id"] = locationId;
    query["device_name"] = deviceName.toStdString();
    // Unlike the bind body, an absent id leaves the key out of the query instead of sending null.
    // The tenant and the admin token are not part of the query either.
    if (deviceId) {
        query["device_id"] = deviceId->toStdString();
    }
    return query;
}

QString CheckDeviceNameParams::toString() const
{
    return QStringLiteral("CheckDeviceNameParams(locationId: ") + QString::number(locationId)
        + QStringLiteral(", deviceName: ") + deviceName + QStringLiteral(", tenant: ") + tenant
        + QStringLiteral(", adminToken: ") + maskedSecret(adminToken) + QStringLiteral(", deviceId: ")
        + locationOptionalText(deviceId) + u')';
}

} // namespace zarvo
