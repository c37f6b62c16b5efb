#pragma once

// The values of sign-in and password reset. Text forms never carry a
// password, a token or a one-time code in clear.

#include "core/app_session/domain/tenant_entity.h"
#include "core/app_session/domain/user_info.h"
#include "core/constant/shared_enums.h"
#include "core/error/bilingual_text.h"
#include "core/helpers/json.h"

#include <QString>
#include <optional>
#include <vector>

namespace zarvo {

// What the user typed to sign in.
struct LoginParams {
    // A trimmed e-mail address, or a phone number as "+", country code and
    // national number.
    QString identifier;
    IdentifierType type = IdentifierType::email;
    QString password;

    // {"email" | "phone_number": identifier, "password", "device_type": "desktop"}
    [[nodiscard]] Json toJson() const;
    // "LoginParams(identifier — email)"
    [[nodiscard]] QString toString() const;
};

// The result of a sign-in.
struct UserEntity {
    QString status;
    BilingualText message;
    UserInfo user;
    QString token;
    std::vector<TenantEntity> tenants;

    [[nodiscard]] QString toString() const;
    bool operator==(const UserEntity&) const = default;
};

// The answer to a one-time-code request. The code itself, which the back-end
// may echo, is not kept: nothing reads it.
struct OtpEntity {
    BilingualText message;
    bool isExpired = false;
    std::optional<QString> otpExpiresAt;
    std::optional<bool> registered;

    [[nodiscard]] QString toString() const;
    bool operator==(const OtpEntity&) const = default;
};

struct SendOtpRequestParams {
    QString phoneNumber;
    QString type = QStringLiteral("login");
    QString locale = QStringLiteral("en");

    [[nodiscard]] Json toJson() const;
    [[nodiscard]] QString toString() const;
    bool operator==(const SendOtpRequestParams&) const = default;
};

struct OtpVerifyParams {
    QString phoneNumber;
    QString otp;
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] QString toString() const;
};

struct CreatePasswordParams {
    QString phoneNumber;
    QString newPassword;
    QString otp;
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] QString toString() const;
};

// The identifier, its kind and the password of the last successful sign-in,
// kept in the secure store for a biometric sign-in.
struct CachedCredentials {
    QString identifier;
    IdentifierType type = IdentifierType::email;
    QString password;

    [[nodiscard]] LoginParams toLoginParams() const { return {identifier, type, password}; }
    [[nodiscard]] QString toString() const;
    bool operator==(const CachedCredentials&) const = default;
};

} // namespace zarvo
