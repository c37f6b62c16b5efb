#pragma once

// The wire models of the sign-in and one-time-code answers. Decoding follows
// the session's JSON mapping rules; a required key that is absent or null,
// or a value that does not convert, throws JsonMappingException naming it.

#include "features/authenticate/domain/auth_entities.h"

#include <QString>
#include <optional>
#include <vector>

namespace zarvo {

struct LocationModel {
    qint64 id = 0;
    QString nameAr;
    QString nameEn;
    std::optional<QString> storeCode;
    QString telephone;
    std::optional<qint64> cityId;
    std::optional<double> latitude;
    std::optional<double> longitude;
    std::optional<qint64> districtId;
    std::optional<qint64> streetId;
    // 1 means active.
    qint64 isActive = 0;
    std::optional<QString> type;
    QString code;
    std::optional<QString> addressText;

    static LocationModel fromMap(const Json& map);
    [[nodiscard]] LocationEntity toEntity() const;
    bool operator==(const LocationModel&) const = default;
};

struct DepartmentModel {
    qint64 id = 0;
    QString name;
    bool isLeader = false;
    static DepartmentModel fromMap(const Json& map);
    bool operator==(const DepartmentModel&) const = default;
};

struct TenantModel {
    QString logoSquarePath;
    QString domain;
    qint64 userId = 0;
    QString id;
    Json companyName = Json::object();
    QString companyDomain;
    std::optional<QString> companyTelephone;
    QString secondaryColor;
    QString primaryColor;
    QString gradientStartColor;
    QString gradientEndColor;
    std::optional<QString> role;
    std::optional<QString> employeeIdNumber;
    std::optional<LocationModel> location;
    std::optional<QString> logoArPath;
    std::optional<QString> logoEnPath;
    QStringList permissions;
    std::vector<DepartmentModel> departments;
    std::optional<QString> vatNumber;
    std::optional<QString> commercialRegistration;

    static TenantModel fromMap(const Json& map);
    // Throws JsonMappingException when the company name lacks its English or
    // Arabic text.
    [[nodiscard]] TenantEntity toEntity() const;
    bool operator==(const TenantModel&) const = default;
};

struct UserModel {
    qint64 id = 0;
    QString name;
    std::optional<QString> email;
    std::optional<QString> phoneNumber;
    static UserModel fromMap(const Json& map);
    [[nodiscard]] UserInfo toEntity() const { return {id, name, email, phoneNumber}; }
    bool operator==(const UserModel&) const = default;
};

// The back-end's {"en": …, "ar": …} message; a side it leaves out is empty.
[[nodiscard]] BilingualText bilingualOf(const Json& message);

struct UserResponse {
    QString status;
    Json message = Json::object();
    UserModel user;
    QString token;
    std::vector<TenantModel> tenants;

    static UserResponse fromMap(const Json& map);
    [[nodiscard]] UserEntity toEntity() const;
    // Never shows the token.
    [[nodiscard]] QString toString() const;
};

struct OtpResponse {
    Json message = Json::object();
    bool isExpired = false;
    std::optional<QString> otpExpiresAt;
    std::optional<bool> registered;

    // The echoed code, when the back-end sends one, is read past and dropped.
    static OtpResponse fromMap(const Json& map);
    [[nodiscard]] OtpEntity toEntity() const { return {bilingualOf(message), isExpired, otpExpiresAt, registered}; }
};

// Where a tenant without a square logo of its own gets one.
[[nodiscard]] QString defaultSquareLogoUrl();

} // namespace zarvo
