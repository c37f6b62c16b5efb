#include "core/app_session/domain/user_info.h"

#include "core/app_session/domain/json_fields.h"

#include <QHashFunctions>

namespace zarvo {

using namespace json_fields;

Json UserInfo::toJson() const
{
    Json json = Json::object();
    json["id"] = id;
    json["name"] = name.toStdString();
    json["email"] = fromText(email);
    json["phoneNumber"] = fromText(phoneNumber);
    return json;
}

UserInfo UserInfo::fromJson(const Json& json)
{
    expectObject(json, "user");
    return UserInfo{requiredInteger(json, "id"), requiredText(json, "name"), optionalText(json, "email"),
                    optionalText(json, "phoneNumber")};
}

QString UserInfo::toString() const
{
    return QStringLiteral("UserInfo(id: %1, name: %2, email: %3, phoneNumber: %4)")
        .arg(QString::number(id), name, email.value_or(QStringLiteral("null")),
             phoneNumber.value_or(QStringLiteral("null")));
}

size_t qHash(const UserInfo& value, size_t seed)
{
    return qHashMulti(seed, value.id, value.name, value.email.value_or(QString()), value.phoneNumber.value_or(QString()));
}

} // namespace zarvo
