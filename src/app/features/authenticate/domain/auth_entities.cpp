/*
 * Turns the sign-in, one-time-code and password-reset values into the JSON bodies of requests and
 * into text for people to read. The toJson methods carry the real password and code, while the
 * toString methods mask or leave them out, so the two outputs are not interchangeable.
 */
#include "features/authenticate/domain/auth_entities.h"

namespace zarvo {

Json LoginParams::toJson() const
{
    Json body = Json::object();
    // The kind of identifier picks the key, so a body holds one of the two: an e-mail sign-in
    // sends "email" and has no "phone_number" key at all.
    body[type == IdentifierType::email ? "email" : "phone_number"] = identifier.toStdString();
    body["password"] = password.toStdString();
    body["device_type"] = "desktop";
    return body;
}

QString LoginParams::toString() const
{
    // The password is left out altogether here, whereas the text forms further down show it as
    // ***.
    return QStringLiteral("LoginParams(") + identifier + QStringLiteral(" — ") + nameOf(type) + u')';
}

QString UserEntity::toString() const
{
    // Tenants are reduced to their ids to keep the text short; the token is not mentioned.
    QStringList tenantIds;
    for (const TenantEntity& tenant : tenants) {
        tenantIds << tenant.id;
    }
    // Passing the values to one arg() call fills the places in a single pass, so a "%1" inside a
    // server message stays as it is.
    return QStringLiteral("UserEntity(status: %1, message: %2, user: %3, tenants: [%4])")
        .arg(status, message.toString(), user.toString(), tenantIds.join(QStringLiteral(", ")));
}

QString OtpEntity::toString() const
{
    return QStringLiteral("OtpEntity(message: %1, isExpired: %2, otpExpiresAt: %3, registered: %4)")
        .arg(message.toString(), isExpired ? QStringLiteral("true") : QStringLiteral("false"),
             otpExpiresAt.value_or(QStringLiteral("null")),
             registered ? (*registered ? QStringLiteral("true") : QStringLiteral("false")) : QStringLiteral("null"));
}

Json SendOtpRequestParams::toJson() const
{
    Json body = Json::object();
    body["phone_number"] = phoneNumber.toStdString();
    body["type"] = type.toStdString();
    body["locale"] = locale.toStdString();
    return body;
}

QString SendOtpRequestParams::toString() const
{
    return QStringLiteral("SendOtpRequestParams(phoneNumber: %1, type: %2, locale: %3)").arg(phoneNumber, type, locale);
}

Json OtpVerifyParams::toJson() const
{
    Json body = Json::object();
    body["phone_number"] = phoneNumber.toStdString();
    body["otp"] = otp.toStdString();
    return body;
}

QString OtpVerifyParams::toString() const
{
    return QStringLiteral("OtpVerifyParams(phoneNumber: %1, otp: ***)").arg(phoneNumber);
}

Json CreatePasswordParams::toJson() const
{
    Json body = Json::object();
    body["phone_number"] = phoneNumber.toStdString();
    body["new_password"] = newPassword.toStdString();
    body["otp"] = otp.toStdString();
    return body;
}

QString CreatePasswordParams::toString() const
{
    return QStringLiteral("CreatePasswordParams(phoneNumber: %1, newPassword: ***, otp: ***)").arg(phoneNumber);
}

QString CachedCredentials::toString() const
{
    return QStringLiteral("CachedCredentials(identifier: %1, type: %2, password: ***)").arg(identifier, nameOf(type));
}

} // namespace zarvo
