#pragma once

#include "core/app_session/domain/tenant_entity.h"
#include "core/components/database/daos/dao.h"
#include "core/components/database/tables/tenant_table.h"
#include "core/components/database/typed/watched_query.h"

#include <QStringList>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

namespace zarvo {

// The only way into `tenant`: the signed-in user's tenants with their
// branding and access profile. JSON columns are written whole, in the column
// formats the session reads back.
class TenantDao : public Dao {
public:
    explicit TenantDao(AppDatabase& database) : Dao(database) {}
    [[nodiscard]] TenantDao on(SqlExecutor& executor) const { return TenantDao(database(), executor); }

    // Every row, in insertion order.
    QCoro::Task<std::vector<TenantData>> list();
    [[nodiscard]] Watch<std::vector<TenantData>> watch();
    // One transaction: every row goes, then each companion is inserted in
    // order, a repeated tenant id replacing the earlier one. A failure
    // leaves the earlier rows.
    QCoro::Task<void> replaceAll(std::vector<TenantCompanion> tenants);
    // The rows changed (0 when no row has the id); updated_at becomes now.
    QCoro::Task<qint64> updateFunctionType(FunctionTypeOption functionType, QString tenantId);
    // Without a function type the column becomes NULL.
    QCoro::Task<qint64> updateAccessProfile(QStringList permissions, TenantSolutions solutions,
                                            QString tenantId, std::optional<FunctionTypeOption> functionType = std::nullopt);
    // Everything the back-end may change about a membership; the id, the
    // device columns, the solutions and the function type stay.
    QCoro::Task<qint64> updateMutableFields(TenantEntity tenant);
    QCoro::Task<qint64> clearAll();

    // The column formats, shared with the session's conversion of a tenant
    // into a companion.
    // The fourteen-key object of `location_json` (no account id or e-mail).
    [[nodiscard]] static Json locationEntityToJson(const LocationEntity& location);
    // {"id", "name", "is_leader"} of `departments_json`.
    [[nodiscard]] static Json departmentToJson(const DepartmentEntity& department);
    [[nodiscard]] static QString permissionsJson(const QStringList& permissions);
    [[nodiscard]] static QString departmentsJson(const std::vector<DepartmentEntity>& departments);
    [[nodiscard]] static QString solutionsJson(const TenantSolutions& solutions);
    // {"user_id"} plus "employee_id_number" and "role" when the tenant has them.
    [[nodiscard]] static QString userJson(const TenantEntity& tenant);

private:
    TenantDao(AppDatabase& database, SqlExecutor& executor) : Dao(database, executor) {}
};

} // namespace zarvo
