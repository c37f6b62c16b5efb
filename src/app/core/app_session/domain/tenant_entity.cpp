#include "core/app_session/domain/tenant_entity.h"

#include <QHashFunctions>

namespace zarvo {

using namespace json_fields;

namespace {

QString tenantTextOf(const std::optional<QString>& value) { return value ? *value : QStringLiteral("null"); }

template <class T>
Json arrayOf(const std::vector<T>& values)
{
    Json array = Json::array();
    for (const T& value : values) {
        array.push_back(value.toJson());
    }
    return array;
}

template <class T, class Decode, class List = std::vector<T>>
List listOf(const Json& json, const char* key, Decode decode)
{
    List out;
    const Json* list = find(json, key);
    if (!list) {
        return out;
    }
    if (!list->is_array()) {
        throw JsonMappingException(QStringLiteral("\"%1\" is not a list").arg(QLatin1String(key)));
    }
    for (const Json& element : *list) {
        out.push_back(decode(element));
    }
    return out;
}

} // namespace

// ---- DepartmentEntity ----

Json DepartmentEntity::toJson() const
{
    Json json = Json::object();
    json["id"] = id;
    json["name"] = name.toStdString();
    json["isLeader"] = isLeader;
    return json;
}

DepartmentEntity DepartmentEntity::fromJson(const Json& json)
{
    expectObject(json, "department");
    DepartmentEntity value;
    value.id = requiredInteger(json, "id");
    value.name = requiredText(json, "name");
    value.isLeader = optionalFlag(json, "isLeader").value_or(false);
    return value;
}

QString DepartmentEntity::toString() const
{
    return QStringLiteral("DepartmentEntity(id: %1, name: %2, isLeader: %3)")
        .arg(QString::number(id), name, isLeader ? QStringLiteral("true") : QStringLiteral("false"));
}

size_t qHash(const DepartmentEntity& value, size_t seed) { return ::qHashMulti(seed, value.id, value.name, value.isLeader); }

// ---- TenantEntity ----

Json TenantEntity::toJson() const
{
    Json json = Json::object();
    json["domain"] = domain.toStdString();
    json["id"] = id.toStdString();
    json["userId"] = userId;
    json["companyNameAr"] = companyNameAr.toStdString();
    json["companyNameEn"] = companyNameEn.toStdString();
    json["companyDomain"] = companyDomain.toStdString();
    json["companyTelephone"] = fromText(companyTelephone);
    json["secondaryColor"] = secondaryColor.toStdString();
    json["primaryColor"] = primaryColor.toStdString();
    json["gradientStartColor"] = gradientStartColor.toStdString();
    json["gradientEndColor"] = gradientEndColor.toStdString();
    json["role"] = fromText(role);
    json["employeId"] = fromText(employeId);
    json["logoArPath"] = fromText(logoArPath);
    json["logoEnPath"] = fromText(logoEnPath);
    json["logoSquarePath"] = logoSquarePath.toStdString();
    json["location"] = location ? location->toJson() : Json(nullptr);
    Json permissionList = Json::array();
    for (const QString& permission : permissions) {
        permissionList.push_back(permission.toStdString());
    }
    json["permissions"] = std::move(permissionList);
    json["departments"] = arrayOf(departments);
    Json solutionList = Json::array();
    for (const TenantSolution& solution : solutions) {
        solutionList.push_back(solution.toMap());
    }
    json["solutions"] = std::move(solutionList);
    json["functionType"] = functionType ? functionType->toMap() : Json(nullptr);
    json["vatNumber"] = fromText(vatNumber);
    json["commercialRegistration"] = fromText(commercialRegistration);
    return json;
}

TenantEntity TenantEntity::fromJson(const Json& json)
{
    expectObject(json, "tenant");
    TenantEntity value;
    value.domain = requiredText(json, "domain");
    value.id = requiredText(json, "id");
    value.userId = requiredInteger(json, "userId");
    value.companyNameAr = requiredText(json, "companyNameAr");
    value.companyNameEn = requiredText(json, "companyNameEn");
    value.companyDomain = requiredText(json, "companyDomain");
    value.companyTelephone = optionalText(json, "companyTelephone");
    value.secondaryColor = requiredText(json, "secondaryColor");
    value.primaryColor = requiredText(json, "primaryColor");
    value.gradientStartColor = requiredText(json, "gradientStartColor");
    value.gradientEndColor = requiredText(json, "gradientEndColor");
    value.role = optionalText(json, "role");
    value.employeId = optionalText(json, "employeId");
    value.logoArPath = optionalText(json, "logoArPath");
    value.logoEnPath = optionalText(json, "logoEnPath");
    value.logoSquarePath = requiredText(json, "logoSquarePath");
    if (const Json* location = find(json, "location")) {
        value.location = LocationEntity::fromJson(*location);
    }
    for (const QString& permission :
         listOf<QString>(json, "permissions", [](const Json& element) { return toText(element, "permissions"); })) {
        value.permissions << permission;
    }
    value.departments = listOf<DepartmentEntity>(json, "departments", &DepartmentEntity::fromJson);
    value.solutions = listOf<TenantSolution, decltype(&TenantSolution::fromMap), TenantSolutions>(
        json, "solutions", &TenantSolution::fromMap);
    if (const Json* functionType = find(json, "functionType")) {
        value.functionType = FunctionTypeOption::fromMap(*functionType);
    }
    value.vatNumber = optionalText(json, "vatNumber");
    value.commercialRegistration = optionalText(json, "commercialRegistration");
    return value;
}

QString TenantEntity::toString() const
{
    QStringList departmentTexts;
    for (const DepartmentEntity& department : departments) {
        departmentTexts << department.toString();
    }
    QStringList solutionTexts;
    for (const TenantSolution& solution : solutions) {
        solutionTexts << solution.toString();
    }
    const std::pair<const char*, QString> fields[] = {
        {"domain", domain},
        {"id", id},
        {"userId", QString::number(userId)},
        {"companyNameAr", companyNameAr},
        {"companyNameEn", companyNameEn},
        {"companyDomain", companyDomain},
        {"companyTelephone", tenantTextOf(companyTelephone)},
        {"secondaryColor", secondaryColor},
        {"primaryColor", primaryColor},
        {"gradientStartColor", gradientStartColor},
        {"gradientEndColor", gradientEndColor},
        {"role", tenantTextOf(role)},
        {"employeId", tenantTextOf(employeId)},
        {"logoArPath", tenantTextOf(logoArPath)},
        {"logoEnPath", tenantTextOf(logoEnPath)},
        {"logoSquarePath", logoSquarePath},
        {"location", location ? location->toString() : QStringLiteral("null")},
        {"permissions", u'[' + permissions.join(QStringLiteral(", ")) + u']'},
        {"departments", u'[' + departmentTexts.join(QStringLiteral(", ")) + u']'},
        {"solutions", u'[' + solutionTexts.join(QStringLiteral(", ")) + u']'},
        {"functionType", functionType ? functionType->toString() : QStringLiteral("null")},
        {"vatNumber", tenantTextOf(vatNumber)},
        {"commercialRegistration", tenantTextOf(commercialRegistration)},
    };
    QStringList parts;
    for (const auto& [name, value] : fields) {
        parts << QLatin1String(name) + QStringLiteral(": ") + value;
    }
    return QStringLiteral("TenantEntity(") + parts.join(QStringLiteral(", ")) + u')';
}

size_t qHash(const TenantEntity& value, size_t seed)
{
    seed = ::qHashMulti(seed, value.domain, value.id, value.userId, value.companyNameAr, value.companyNameEn,
                        value.companyDomain, value.secondaryColor, value.primaryColor, value.logoSquarePath);
    for (const QString& permission : value.permissions) {
        seed = ::qHash(permission, seed);
    }
    for (const DepartmentEntity& department : value.departments) {
        seed = qHash(department, seed);
    }
    for (const TenantSolution& solution : value.solutions) {
        seed = qHash(solution, seed);
    }
    if (value.location) {
        seed = qHash(*value.location, seed);
    }
    if (value.functionType) {
        seed = qHash(*value.functionType, seed);
    }
    return seed;
}

bool TenantEntity::hasPermission(ZarvoPermission permission) const
{
    return permissions.contains(wireName(permission));
}

QString TenantEntity::displayName(bool english) const
{
    const QString trimmed = (english ? companyNameEn : companyNameAr).trimmed();
    return trimmed.isEmpty() ? companyDomain : trimmed;
}

} // namespace zarvo
