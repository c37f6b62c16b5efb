#include "core/app_session/domain/location_entity.h"

#include "core/app_session/domain/json_fields.h"

#include <QHashFunctions>

namespace zarvo {

using namespace json_fields;

namespace {

template <class T>
QString textOf(const std::optional<T>& value)
{
    if (!value) {
        return QStringLiteral("null");
    }
    if constexpr (std::is_same_v<T, QString>) {
        return *value;
    } else {
        return QString::number(*value);
    }
}

} // namespace

Json LocationEntity::toJson() const
{
    Json json = Json::object();
    json["id"] = id;
    json["nameAr"] = nameAr.toStdString();
    json["nameEn"] = nameEn.toStdString();
    json["storeCode"] = fromText(storeCode);
    json["telephone"] = fromText(telephone);
    json["cityId"] = fromOptional(cityId);
    json["latitude"] = fromOptional(latitude);
    json["longitude"] = fromOptional(longitude);
    json["districtId"] = fromOptional(districtId);
    json["streetId"] = fromOptional(streetId);
    json["isActive"] = isActive;
    json["type"] = fromText(type);
    json["code"] = code.toStdString();
    json["addressText"] = fromText(addressText);
    json["locationUserId"] = fromOptional(locationUserId);
    json["email"] = fromText(email);
    return json;
}

LocationEntity LocationEntity::fromJson(const Json& json)
{
    expectObject(json, "location");
    LocationEntity value;
    value.id = requiredInteger(json, "id");
    value.nameAr = requiredText(json, "nameAr");
    value.nameEn = requiredText(json, "nameEn");
    value.storeCode = optionalText(json, "storeCode");
    value.telephone = optionalText(json, "telephone");
    value.cityId = optionalInteger(json, "cityId");
    value.latitude = optionalDecimal(json, "latitude");
    value.longitude = optionalDecimal(json, "longitude");
    value.districtId = optionalInteger(json, "districtId");
    value.streetId = optionalInteger(json, "streetId");
    value.isActive = optionalFlag(json, "isActive").value_or(true);
    value.type = optionalText(json, "type");
    value.code = optionalText(json, "code").value_or(QString());
    value.addressText = optionalText(json, "addressText");
    value.locationUserId = optionalInteger(json, "locationUserId");
    value.email = optionalText(json, "email");
    return value;
}

QString LocationEntity::toString() const
{
    const std::pair<const char*, QString> fields[] = {
        {"id", QString::number(id)},
        {"nameAr", nameAr},
        {"nameEn", nameEn},
        {"storeCode", textOf(storeCode)},
        {"telephone", textOf(telephone)},
        {"cityId", textOf(cityId)},
        {"latitude", textOf(latitude)},
        {"longitude", textOf(longitude)},
        {"districtId", textOf(districtId)},
        {"streetId", textOf(streetId)},
        {"isActive", isActive ? QStringLiteral("true") : QStringLiteral("false")},
        {"type", textOf(type)},
        {"code", code},
        {"addressText", textOf(addressText)},
        {"locationUserId", textOf(locationUserId)},
        {"email", textOf(email)},
    };
    QStringList parts;
    for (const auto& [name, value] : fields) {
        parts << QLatin1String(name) + QStringLiteral(": ") + value;
    }
    return QStringLiteral("LocationEntity(") + parts.join(QStringLiteral(", ")) + u')';
}

size_t qHash(const LocationEntity& value, size_t seed)
{
    return ::qHashMulti(seed, value.id, value.nameAr, value.nameEn, value.storeCode.value_or(QString()),
                        value.telephone.value_or(QString()), value.cityId.value_or(0), value.districtId.value_or(0),
                        value.streetId.value_or(0), value.isActive, value.type.value_or(QString()), value.code,
                        value.addressText.value_or(QString()), value.locationUserId.value_or(0),
                        value.email.value_or(QString()));
}

std::optional<QString> LocationEntity::localizedName(bool arabic) const
{
    const QString& first = arabic ? nameAr : nameEn;
    const QString& second = arabic ? nameEn : nameAr;
    if (!first.trimmed().isEmpty()) {
        return first;
    }
    if (!second.trimmed().isEmpty()) {
        return second;
    }
    return std::nullopt;
}

} // namespace zarvo
