#include "core/app_session/data/session_mappers.h"

#include "core/app_session/domain/json_fields.h"
#include "core/components/database/daos/tenant_dao.h"
#include "core/helpers/json_reader.h"

#include <QHash>

namespace zarvo {

namespace {
Json parse(const QString& text)
{
    return json_reader::parse(text.toUtf8());
}

std::optional<QString> textOrNone(const Json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return std::nullopt;
    }
    if (!it->is_string()) {
        throw JsonMappingException(QStringLiteral("not a text"));
    }
    return QString::fromStdString(it->get<std::string>());
}

std::optional<qint64> integerOrNone(const Json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return std::nullopt;
    }
    const std::optional<qint64> whole = it->is_number_integer() ? json_reader::integralOf(*it) : std::nullopt;
    if (!whole) {
        throw JsonMappingException(QStringLiteral("not an integer"));
    }
    return whole;
}

std::optional<double> realOrNone(const Json& object, const char* key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return std::nullopt;
    }
    if (!it->is_number()) {
        throw JsonMappingException(QStringLiteral("not a number"));
    }
    return it->get<double>();
}
} // namespace

namespace session_columns {

QStringList decodePermissions(const QString& text)
{
    // The longest column, read on every snapshot: straight from the text.
    if (std::optional<QStringList> texts = json_reader::textList(text)) {
        return std::move(*texts);
    }
    QStringList permissions;
    const Json json = parse(text);
    if (!json.is_array()) {
        return permissions;
    }
    permissions.reserve(qsizetype(json.size()));
    for (const Json& element : json) {
        if (element.is_string()) {
            permissions << QString::fromStdString(element.get_ref<const std::string&>());
        }
    }
    return permissions;
}

std::vector<TenantSolution> solutionsFromJson(const Json& array)
{
    std::vector<TenantSolution> solutions;
    if (!array.is_array()) {
        return solutions;
    }
    try {
        for (const Json& element : array) {
            if (element.is_object()) {
                solutions.push_back(TenantSolution::fromMap(element));
            }
        }
    } catch (const std::exception&) {
        return {};
    }
    return solutions;
}

std::vector<TenantSolution> decodeSolutions(const QString& text) { return solutionsFromJson(parse(text)); }

std::optional<FunctionTypeOption> decodeFunctionType(const std::optional<QString>& text)
{
    if (!text || text->isEmpty()) {
        return std::nullopt;
    }
    const Json json = parse(*text);
    if (!json.is_object()) {
        return std::nullopt;
    }
    try {
        return FunctionTypeOption::fromMap(json);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::vector<DepartmentEntity> decodeDepartments(const QString& text)
{
    std::vector<DepartmentEntity> departments;
    const Json json = parse(text);
    if (!json.is_array()) {
        return departments;
    }
    for (const Json& element : json) {
        if (!element.is_object()) {
            continue;
        }
        const auto id = element.find("id");
        const auto name = element.find("name");
        const auto leader = element.find("is_leader");
        const std::optional<qint64> departmentId =
            id != element.end() && id->is_number_integer() ? json_reader::integralOf(*id) : std::nullopt;
        if (!departmentId || name == element.end() || !name->is_string()
            || (leader != element.end() && !leader->is_null() && !leader->is_boolean())) {
            return {};
        }
        departments.push_back(DepartmentEntity{*departmentId, QString::fromStdString(name->get<std::string>()),
                                               leader != element.end() && leader->is_boolean() && leader->get<bool>()});
    }
    return departments;
}

PerTenantUser decodePerTenantUser(const std::optional<QString>& text)
{
    PerTenantUser user;
    if (!text || text->isEmpty()) {
        return user;
    }
    const Json json = parse(*text);
    if (!json.is_object()) {
        return user;
    }
    try {
        user.userId = integerOrNone(json, "user_id").value_or(0);
        user.employeeIdNumber = textOrNone(json, "employee_id_number");
        user.role = textOrNone(json, "role");
    } catch (const std::exception&) {
        return PerTenantUser{};
    }
    return user;
}

std::optional<LocationEntity> decodeLocationJson(const std::optional<QString>& text)
{
    if (!text) {
        return std::nullopt;
    }
    const Json json = parse(*text);
    if (!json.is_object()) {
        return std::nullopt;
    }
    try {
        LocationEntity location;
        const std::optional<qint64> id = integerOrNone(json, "id");
        const std::optional<QString> nameAr = textOrNone(json, "nameAr");
        const std::optional<QString> nameEn = textOrNone(json, "nameEn");
        if (!id || !nameAr || !nameEn) {
            return std::nullopt;
        }
        location.id = *id;
        location.nameAr = *nameAr;
        location.nameEn = *nameEn;
        location.storeCode = textOrNone(json, "storeCode");
        location.telephone = textOrNone(json, "telephone");
        location.cityId = integerOrNone(json, "cityId");
        location.latitude = realOrNone(json, "latitude");
        location.longitude = realOrNone(json, "longitude");
        location.districtId = integerOrNone(json, "districtId");
        location.streetId = integerOrNone(json, "streetId");
        const auto active = json.find("isActive");
        if (active != json.end() && !active->is_null() && !active->is_boolean()) {
            return std::nullopt;
        }
        location.isActive = active == json.end() || active->is_null() || active->get<bool>();
        location.type = textOrNone(json, "type");
        location.code = textOrNone(json, "code").value_or(QString());
        location.addressText = textOrNone(json, "addressText");
        return location;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace session_columns

namespace UserRowToEntity {
UserInfo toEntity(const UserData& row) { return UserInfo{row.userId, row.name, row.email, row.phoneNumber}; }
} // namespace UserRowToEntity

namespace LocationRowToEntity {
LocationEntity toEntity(const LocationData& row)
{
    LocationEntity location;
    location.id = row.locationId;
    location.nameAr = row.nameAr;
    location.nameEn = row.nameEn;
    location.storeCode = row.storeCode;
    location.telephone = row.telephone;
    location.cityId = row.cityId;
    location.latitude = row.latitude;
    location.longitude = row.longitude;
    location.districtId = row.districtId;
    location.streetId = row.streetId;
    location.isActive = row.isActive;
    location.type = row.type;
    location.code = row.code;
    location.addressText = row.addressText;
    location.locationUserId = row.locationUserId;
    location.email = row.email;
    return location;
}
} // namespace LocationRowToEntity

namespace {
// Decoding the JSON columns is most of the cost of reading a snapshot, and
// the snapshot is read again after every change while the tenant rows
// rarely change: decoded columns are kept by their text, a few hundred per
// thread.
template <class T>
class DecodedColumns {
public:
    template <class Decode>
    T get(const QString& text, Decode decode)
    {
        if (const auto it = m_values.constFind(text); it != m_values.constEnd()) {
            return *it;
        }
        if (m_values.size() >= kLimit) {
            m_values.clear();
        }
        return *m_values.insert(text, decode(text));
    }
    template <class Decode>
    T get(const std::optional<QString>& text, Decode decode)
    {
        return text ? get(*text, [&decode](const QString& present) { return decode(std::optional<QString>(present)); })
                    : decode(std::nullopt);
    }

private:
    static constexpr qsizetype kLimit = 256;
    QHash<QString, T> m_values;
};
} // namespace

namespace TenantRowToEntity {
TenantEntity toEntity(const TenantData& row)
{
    using namespace session_columns;
    thread_local DecodedColumns<QStringList> permissions;
    thread_local DecodedColumns<std::vector<DepartmentEntity>> departments;
    thread_local DecodedColumns<std::vector<TenantSolution>> solutions;
    thread_local DecodedColumns<std::optional<FunctionTypeOption>> functionTypes;
    thread_local DecodedColumns<std::optional<LocationEntity>> locations;
    thread_local DecodedColumns<PerTenantUser> users;
    TenantEntity tenant;
    tenant.id = row.tenantId;
    tenant.domain = row.domain;
    tenant.companyNameAr = row.companyNameAr;
    tenant.companyNameEn = row.companyNameEn;
    tenant.companyDomain = row.companyDomain;
    tenant.companyTelephone = row.companyTelephone;
    tenant.secondaryColor = row.secondaryColor;
    tenant.primaryColor = row.primaryColor;
    tenant.gradientStartColor = row.gradientStartColor;
    tenant.gradientEndColor = row.gradientEndColor;
    tenant.logoArPath = row.logoArPath;
    tenant.logoEnPath = row.logoEnPath;
    tenant.logoSquarePath = row.logoSquarePath;
    tenant.vatNumber = row.vatNumber;
    tenant.commercialRegistration = row.commercialRegistration;
    tenant.permissions = permissions.get(row.permissionJson, &decodePermissions);
    tenant.departments = departments.get(row.departmentsJson, &decodeDepartments);
    tenant.solutions = solutions.get(row.solutionsJson, &decodeSolutions);
    tenant.functionType = functionTypes.get(row.functionTypeJson, &decodeFunctionType);
    tenant.location = locations.get(row.locationJson, &decodeLocationJson);
    const PerTenantUser user = users.get(row.userJson, &decodePerTenantUser);
    tenant.userId = user.userId;
    tenant.role = user.role ? user.role : row.role;
    tenant.employeId = user.employeeIdNumber ? user.employeeIdNumber : row.employeId;
    return tenant;
}
} // namespace TenantRowToEntity

namespace UserEntityToCompanion {
UserCompanion toCompanion(const UserInfo& user)
{
    UserCompanion companion;
    companion.userId = user.id;
    companion.name = user.name;
    companion.email = user.email;
    companion.phoneNumber = user.phoneNumber;
    return companion;
}
} // namespace UserEntityToCompanion

namespace LocationEntityToCompanion {
LocationCompanion toCompanion(const LocationEntity& location, const std::optional<QString>& email, qint64 locationUserId)
{
    LocationCompanion companion;
    companion.locationId = location.id;
    companion.nameAr = location.nameAr;
    companion.nameEn = location.nameEn;
    companion.storeCode = location.storeCode;
    companion.telephone = location.telephone;
    companion.cityId = location.cityId;
    companion.latitude = location.latitude;
    companion.longitude = location.longitude;
    companion.districtId = location.districtId;
    companion.streetId = location.streetId;
    companion.isActive = location.isActive;
    companion.type = location.type;
    companion.code = location.code;
    companion.addressText = location.addressText;
    companion.locationUserId = locationUserId;
    companion.email = email ? email : location.email;
    return companion;
}
} // namespace LocationEntityToCompanion

namespace TenantEntityToCompanion {
TenantCompanion toCompanion(const TenantEntity& tenant)
{
    TenantCompanion companion = TenantCompanion::insert(
        tenant.id, tenant.domain, tenant.companyNameAr, tenant.companyNameEn, tenant.companyDomain,
        tenant.secondaryColor, tenant.primaryColor, tenant.gradientStartColor, tenant.gradientEndColor,
        tenant.logoSquarePath);
    companion.companyTelephone = tenant.companyTelephone;
    companion.role = tenant.role;
    companion.employeId = tenant.employeId;
    companion.logoArPath = tenant.logoArPath;
    companion.logoEnPath = tenant.logoEnPath;
    companion.vatNumber = tenant.vatNumber;
    companion.commercialRegistration = tenant.commercialRegistration;
    companion.permissionJson = TenantDao::permissionsJson(tenant.permissions);
    companion.departmentsJson = TenantDao::departmentsJson(tenant.departments);
    companion.userJson = TenantDao::userJson(tenant);
    companion.locationJson = tenant.location
        ? std::optional<QString>(QString::fromStdString(TenantDao::locationEntityToJson(*tenant.location).dump()))
        : std::nullopt;
    companion.solutionsJson = TenantDao::solutionsJson(tenant.solutions);
    companion.functionTypeJson = tenant.functionType ? std::optional<QString>(tenant.functionType->toJson()) : std::nullopt;
    return companion;
}
} // namespace TenantEntityToCompanion

} // namespace zarvo
