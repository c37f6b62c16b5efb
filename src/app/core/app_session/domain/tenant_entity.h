#pragma once

#include "core/app_session/domain/access_profile.h"
#include "core/app_session/domain/location_entity.h"
#include "core/permissions/zarvo_permission.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace zarvo {

// A department of the user within a tenant.
struct DepartmentEntity {
    qint64 id = 0;
    QString name;
    bool isLeader = false;

    // Keyed by the field names ("isLeader").
    [[nodiscard]] Json toJson() const;
    static DepartmentEntity fromJson(const Json& json);
    [[nodiscard]] QString toString() const;
    friend bool operator==(const DepartmentEntity&, const DepartmentEntity&) = default;
};

// One tenant of the signed-in user, with the user's standing in it: names,
// branding, tax identifiers, role and employee number, permissions,
// departments and the tenant's access profile.
struct TenantEntity {
    QString domain;
    QString id;
    // The user's id inside this tenant.
    qint64 userId = 0;
    QString companyNameAr;
    QString companyNameEn;
    QString companyDomain;
    std::optional<QString> companyTelephone;
    QString secondaryColor;
    QString primaryColor;
    QString gradientStartColor;
    QString gradientEndColor;
    std::optional<QString> role;
    std::optional<QString> employeId;
    std::optional<QString> logoArPath;
    std::optional<QString> logoEnPath;
    QString logoSquarePath;
    std::optional<LocationEntity> location;
    // Permission wire names.
    QStringList permissions;
    std::vector<DepartmentEntity> departments;
    TenantSolutions solutions;
    std::optional<FunctionTypeOption> functionType;
    std::optional<QString> vatNumber;
    std::optional<QString> commercialRegistration;

    // Keyed by the field names, nested values in their own JSON forms.
    [[nodiscard]] Json toJson() const;
    // Throws JsonMappingException for a missing required field or a value
    // that does not convert; the lists are empty when absent.
    static TenantEntity fromJson(const Json& json);
    [[nodiscard]] QString toString() const;
    // Whether `permissions` holds the permission's wire name, exactly.
    [[nodiscard]] bool hasPermission(ZarvoPermission permission) const;
    // The company name in the asked language, trimmed; the company domain
    // when that name is blank (the other language is not tried).
    [[nodiscard]] QString displayName(bool english) const;
    friend bool operator==(const TenantEntity&, const TenantEntity&) = default;
};

size_t qHash(const DepartmentEntity& value, size_t seed = 0);
size_t qHash(const TenantEntity& value, size_t seed = 0);

} // namespace zarvo
