#include "features/authenticate/data/sign_in_models.h"

#include "core/app_session/domain/json_fields.h"
#include "core/env/env.h"

namespace zarvo {

using namespace json_fields;

namespace {
Json requiredObject(const Json& map, const char* key)
{
    const Json* value = find(map, key);
    if (!value) {
        throw JsonMappingException(QStringLiteral("\"%1\" is required").arg(QLatin1String(key)));
    }
    expectObject(*value, key);
    return *value;
}

const Json& requiredArray(const Json& map, const char* key)
{
    const Json* value = find(map, key);
    if (!value || !value->is_array()) {
        throw JsonMappingException(QStringLiteral("\"%1\" is not a list").arg(QLatin1String(key)));
    }
    return *value;
}

bool requiredFlag(const Json& map, const char* key)
{
    const Json* value = find(map, key);
    if (!value) {
        throw JsonMappingException(QStringLiteral("\"%1\" is required").arg(QLatin1String(key)));
    }
    return toFlag(*value, key);
}
} // namespace

QString defaultSquareLogoUrl() { return Env::central_host() + QStringLiteral("/media/defaults/logo-square.png"); }

LocationModel LocationModel::fromMap(const Json& map)
{
    expectObject(map, "location");
    LocationModel model;
    model.id = requiredInteger(map, "id");
    model.nameAr = requiredText(map, "name_ar");
    model.nameEn = requiredText(map, "name_en");
    model.storeCode = optionalText(map, "store_code");
    model.telephone = requiredText(map, "telephone");
    model.cityId = optionalInteger(map, "city_id");
    model.latitude = optionalDecimal(map, "latitude");
    model.longitude = optionalDecimal(map, "longitude");
    model.districtId = optionalInteger(map, "district_id");
    model.streetId = optionalInteger(map, "street_id");
    const Json* active = find(map, "is_active");
    if (!active || active->is_boolean()) {
        throw JsonMappingException(QStringLiteral("\"is_active\" is not an integer"));
    }
    model.isActive = toInteger(*active, "is_active");
    model.type = optionalText(map, "type");
    model.code = requiredText(map, "code");
    model.addressText = optionalText(map, "address_text");
    return model;
}

LocationEntity LocationModel::toEntity() const
{
    LocationEntity entity;
    entity.id = id;
    entity.nameAr = nameAr;
    entity.nameEn = nameEn;
    entity.storeCode = storeCode;
    entity.telephone = telephone;
    entity.cityId = cityId;
    entity.latitude = latitude;
    entity.longitude = longitude;
    entity.districtId = districtId;
    entity.streetId = streetId;
    entity.isActive = isActive == 1;
    entity.type = type;
    entity.code = code;
    entity.addressText = addressText;
    return entity;
}

DepartmentModel DepartmentModel::fromMap(const Json& map)
{
    expectObject(map, "department");
    const Json* leader = find(map, "is_leader");
    if (!leader) {
        throw JsonMappingException(QStringLiteral("\"is_leader\" is required"));
    }
    return DepartmentModel{requiredInteger(map, "id"), requiredText(map, "name"), toFlag(*leader, "is_leader")};
}

TenantModel TenantModel::fromMap(const Json& map)
{
    expectObject(map, "tenant");
    TenantModel model;
    model.logoSquarePath = optionalText(map, "logo_square_path").value_or(defaultSquareLogoUrl());
    model.domain = requiredText(map, "domain");
    model.userId = requiredInteger(map, "user_id");
    model.id = requiredText(map, "id");
    model.companyName = requiredObject(map, "company_name");
    model.companyDomain = requiredText(map, "company_domain");
    model.companyTelephone = optionalText(map, "company_telephone");
    model.secondaryColor = requiredText(map, "secondary_color");
    model.primaryColor = requiredText(map, "primary_color");
    model.gradientStartColor = requiredText(map, "gradient_start_color");
    model.gradientEndColor = requiredText(map, "gradient_end_color");
    model.role = optionalText(map, "role");
    model.employeeIdNumber = optionalText(map, "employee_id_number");
    if (const Json* location = find(map, "location")) {
        model.location = LocationModel::fromMap(*location);
    }
    model.logoArPath = optionalText(map, "logo_ar_path");
    model.logoEnPath = optionalText(map, "logo_en_path");
    for (const Json& permission : requiredArray(map, "permissions")) {
        model.permissions << toText(permission, "permissions");
    }
    if (const Json* departments = find(map, "departments")) {
        if (!departments->is_array()) {
            throw JsonMappingException(QStringLiteral("\"departments\" is not a list"));
        }
        for (const Json& department : *departments) {
            model.departments.push_back(DepartmentModel::fromMap(department));
        }
    }
    model.vatNumber = optionalText(map, "vat_number");
    model.commercialRegistration = optionalText(map, "commercial_registration");
    return model;
}

TenantEntity TenantModel::toEntity() const
{
    const auto name = [this](const char* language) {
        const auto it = companyName.find(language);
        if (it == companyName.end() || !it->is_string()) {
            throw JsonMappingException(QStringLiteral("company_name.%1 is not a text").arg(QLatin1String(language)));
        }
        return QString::fromStdString(it->get<std::string>());
    };
    TenantEntity entity;
    entity.companyNameAr = name("ar");
    entity.companyNameEn = name("en");
    entity.domain = domain;
    entity.id = id;
    entity.userId = userId;
    entity.companyDomain = companyDomain;
    entity.companyTelephone = companyTelephone;
    entity.secondaryColor = secondaryColor;
    entity.primaryColor = primaryColor;
    entity.gradientStartColor = gradientStartColor;
    entity.gradientEndColor = gradientEndColor;
    entity.role = role;
    entity.employeId = employeeIdNumber;
    entity.logoArPath = logoArPath;
    entity.logoEnPath = logoEnPath;
    entity.logoSquarePath = logoSquarePath;
    if (location) {
        entity.location = location->toEntity();
    }
    entity.permissions = permissions;
    for (const DepartmentModel& department : departments) {
        entity.departments.push_back(DepartmentEntity{department.id, department.name, department.isLeader});
    }
    entity.vatNumber = vatNumber;
    entity.commercialRegistration = commercialRegistration;
    return entity;
}

UserModel UserModel::fromMap(const Json& map)
{
    expectObject(map, "user");
    return UserModel{requiredInteger(map, "id"), requiredText(map, "name"), optionalText(map, "email"),
                     optionalText(map, "phone_number")};
}

UserResponse UserResponse::fromMap(const Json& map)
{
    expectObject(map, "answer");
    UserResponse response;
    response.status = requiredText(map, "status");
    response.message = requiredObject(map, "message");
    const Json* user = find(map, "user");
    if (!user) {
        throw JsonMappingException(QStringLiteral("\"user\" is required"));
    }
    response.user = UserModel::fromMap(*user);
    response.token = requiredText(map, "token");
    for (const Json& tenant : requiredArray(map, "tenants")) {
        response.tenants.push_back(TenantModel::fromMap(tenant));
    }
    return response;
}

BilingualText bilingualOf(const Json& message)
{
    const auto side = [&message](const char* key) {
        const Json* value = message.is_object() ? find(message, key) : nullptr;
        return value && value->is_string() ? QString::fromStdString(value->get<std::string>()) : QString();
    };
    return {side("en"), side("ar")};
}

UserEntity UserResponse::toEntity() const
{
    UserEntity entity;
    entity.status = status;
    entity.message = bilingualOf(message);
    entity.user = user.toEntity();
    entity.token = token;
    for (const TenantModel& tenant : tenants) {
        entity.tenants.push_back(tenant.toEntity());
    }
    return entity;
}

QString UserResponse::toString() const
{
    return QStringLiteral("UserResponse(status: %1, user: %2, tenants: %3)")
        .arg(status, QString::number(user.id), QString::number(tenants.size()));
}

OtpResponse OtpResponse::fromMap(const Json& map)
{
    expectObject(map, "answer");
    OtpResponse response;
    response.message = requiredObject(map, "message");
    response.isExpired = requiredFlag(map, "is_expired");
    response.otpExpiresAt = optionalText(map, "otp_expires_at");
    response.registered = optionalFlag(map, "registered");
    return response;
}

} // namespace zarvo
