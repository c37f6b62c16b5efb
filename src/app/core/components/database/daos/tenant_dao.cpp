/*
 * Reads and rewrites the rows of `tenant`, packing permissions, departments, solutions, user
 * details and location into JSON text on the way in. The static converters build a Json value and
 * textOf turns it into column text. The partial updates fill a companion with just the columns to
 * change, stamp updatedAt and run one update by tenant id. replaceAll prepares its batch first,
 * then swaps the whole table inside one transaction.
 */
#include "core/components/database/daos/tenant_dao.h"

#include "core/components/database/app_database.h"
#include "core/components/database/daos/dao_sql.h"

namespace zarvo {

namespace {

// Arabic names survive the round trip because toStdString and fromStdString both use UTF-8; dump()
// without arguments gives compact text on one line.
QString textOf(const Json& json) { return QString::fromStdString(json.dump()); }

// An absent value becomes JSON null, so the key stays in the object; userJson instead leaves the
// key out.
Json optionalText(const std::optional<QString>& value)
{
    return value ? Json(value->toStdString()) : Json(nullptr);
}

template <class T>
Json optionalNumber(const std::optional<T>& value)
{
    return value ? Json(*value) : Json(nullptr);
}

// Its single placeholder takes the tenant id, the only value the updates below bind.
const QString kWhereTenant = QStringLiteral("tenant_id = ?");

} // namespace

Json TenantDao::locationEntityToJson(const LocationEntity& location)
{
    Json json = Json::object();
    json["id"] = location.id;
    json["nameAr"] = location.nameAr.toStdString();
    json["nameEn"] = location.nameEn.toStdString();
    json["storeCode"] = optionalText(location.storeCode);
    json["telephone"] = optionalText(location.telephone);
    json["cityId"] = optionalNumber(location.cityId);
    json["latitude"] = optionalNumber(location.latitude);
    json["longitude"] = optionalNumber(location.longitude);
    json["districtId"] = optionalNumber(location.districtId);
    json["streetId"] = optionalNumber(location.streetId);
    json["isActive"] = location.isActive;
    json["type"] = optionalText(location.type);
    json["code"] = location.code.toStdString();
    json["addressText"] = optionalText(location.addressText);
    return json;
}

Json TenantDao::departmentToJson(const DepartmentEntity& department)
{
    Json json = Json::object();
    json["id"] = department.id;
    json["name"] = department.name.toStdString();
    json["is_leader"] = department.isLeader;
    return json;
}

QString TenantDao::permissionsJson(const QStringList& permissions)
{
    // Starting from an array makes an empty list come out as "[]"; a default Json would dump as
    // "null".
    Json array = Json::array();
    for (const QString& permission : permissions) {
        array.push_back(permission.toStdString());
    }
    return textOf(array);
}

QString TenantDao::departmentsJson(const std::vector<DepartmentEntity>& departments)
{
    Json array = Json::array();
    for (const DepartmentEntity& department : departments) {
        array.push_back(departmentToJson(department));
    }
    return textOf(array);
}

QString TenantDao::solutionsJson(const TenantSolutions& solutions)
{
    Json array = Json::array();
    for (const TenantSolution& solution : solutions) {
        array.push_back(solution.toMap());
    }
    return textOf(array);
}

// A tenant with role "cashier" and no employeId gets only the keys user_id and role, so a reader
// must expect a missing key here, not a null.
QString TenantDao::userJson(const TenantEntity& tenant)
{
    Json json = Json::object();
    json["user_id"] = tenant.userId;
    if (tenant.employeId) {
        json["employee_id_number"] = tenant.employeId->toStdString();
    }
    if (tenant.role) {
        json["role"] = tenant.role->toStdString();
    }
    return textOf(json);
}

QCoro::Task<std::vector<TenantData>> TenantDao::list()
{
    co_return co_await executor().selectAll<TenantData>();
}

Watch<std::vector<TenantData>> TenantDao::watch()
{
    // The table name listed beside the query has to change together with the SELECT.
    return database().watchRows<TenantData>(db::Statement(QStringLiteral("SELECT * FROM tenant")),
                                            {QStringLiteral("tenant")});
}

QCoro::Task<void> TenantDao::replaceAll(std::vector<TenantCompanion> tenants)
{
    // Built (and checked) before anything is deleted.
    db::Batch inserts;
    inserts.reserve(tenants.size());
    for (const TenantCompanion& tenant : tenants) {
        inserts.insert(tenant, db::InsertMode::replace);
    }
    // The lambda borrows `inserts` from this coroutine's frame, which lives until the awaited
    // transaction ends. The batch is moved out, so the body is good for one run.
    co_await executor().transaction([&inserts](Transaction& tx) -> QCoro::Task<void> {
        // Has to come before the batch: it carries no condition and would take the new rows with
        // it.
        co_await tx.deleteWhere<TenantData>();
        co_await tx.batch(std::move(inserts));
    });
}

// Fields left unset in a companion keep their stored value, so this changes two columns and
// nothing else.
QCoro::Task<qint64> TenantDao::updateFunctionType(FunctionTypeOption functionType, QString tenantId)
{
    TenantCompanion changes;
    changes.functionTypeJson = functionType.toJson();
    changes.updatedAt = clock().now();
    co_return co_await executor().update(changes, kWhereTenant, {std::move(tenantId)});
}

QCoro::Task<qint64> TenantDao::updateAccessProfile(QStringList permissions, TenantSolutions solutions,
                                                  QString tenantId, std::optional<FunctionTypeOption> functionType)
{
    TenantCompanion changes;
    changes.permissionJson = permissionsJson(permissions);
    changes.solutionsJson = solutionsJson(solutions);
    // Assigned even without a function type, since skipping the assignment would keep the old
    // value. The explicit optional gives both branches of the conditional one type.
    changes.functionTypeJson = functionType ? std::optional<QString>(functionType->toJson()) : std::nullopt;
    changes.updatedAt = clock().now();
    co_return co_await executor().update(changes, kWhereTenant, {std::move(tenantId)});
}

// The role and employeId go into their own columns and into the user JSON, so both copies must be
// written in the same update. An empty optional here overwrites what was stored.
QCoro::Task<qint64> TenantDao::updateMutableFields(TenantEntity tenant)
{
    TenantCompanion changes;
    changes.domain = tenant.domain;
    changes.companyDomain = tenant.companyDomain;
    changes.companyNameAr = tenant.companyNameAr;
    changes.companyNameEn = tenant.companyNameEn;
    changes.companyTelephone = tenant.companyTelephone;
    changes.primaryColor = tenant.primaryColor;
    changes.secondaryColor = tenant.secondaryColor;
    changes.gradientStartColor = tenant.gradientStartColor;
    changes.gradientEndColor = tenant.gradientEndColor;
    changes.role = tenant.role;
    changes.employeId = tenant.employeId;
    changes.logoArPath = tenant.logoArPath;
    changes.logoEnPath = tenant.logoEnPath;
    changes.logoSquarePath = tenant.logoSquarePath;
    changes.vatNumber = tenant.vatNumber;
    changes.commercialRegistration = tenant.commercialRegistration;
    changes.permissionJson = permissionsJson(tenant.permissions);
    changes.departmentsJson = departmentsJson(tenant.departments);
    changes.userJson = userJson(tenant);
    changes.locationJson =
        tenant.location ? std::optional<QString>(textOf(locationEntityToJson(*tenant.location))) : std::nullopt;
    changes.updatedAt = clock().now();
    co_return co_await executor().update(changes, kWhereTenant, {tenant.id});
}

// Afterwards the updates above match no row and return 0 until replaceAll inserts again.
QCoro::Task<qint64> TenantDao::clearAll()
{
    co_return co_await executor().deleteWhere<TenantData>();
}

} // namespace zarvo
