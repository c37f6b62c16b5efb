#pragma once

// Conversions between the session's stored rows and its values. The JSON
// columns of a tenant row decode leniently: a malformed text gives the stated
// default, never an error.

#include "core/app_session/domain/tenant_entity.h"
#include "core/app_session/domain/user_info.h"
#include "core/components/database/tables/location_table.h"
#include "core/components/database/tables/tenant_table.h"
#include "core/components/database/tables/user_table.h"

#include <optional>
#include <vector>

namespace zarvo {

namespace UserRowToEntity {
[[nodiscard]] UserInfo toEntity(const UserData& row);
}
namespace LocationRowToEntity {
[[nodiscard]] LocationEntity toEntity(const LocationData& row);
}
namespace TenantRowToEntity {
[[nodiscard]] TenantEntity toEntity(const TenantData& row);
}
namespace UserEntityToCompanion {
[[nodiscard]] UserCompanion toCompanion(const UserInfo& user);
}
namespace LocationEntityToCompanion {
// `email` replaces the entity's own when given.
[[nodiscard]] LocationCompanion toCompanion(const LocationEntity& location, const std::optional<QString>& email,
                                            qint64 locationUserId);
}
namespace TenantEntityToCompanion {
[[nodiscard]] TenantCompanion toCompanion(const TenantEntity& tenant);
}

// The column decoders.
namespace session_columns {
struct PerTenantUser {
    std::optional<QString> employeeIdNumber;
    std::optional<QString> role;
    qint64 userId = 0;
};
// A name equal to the one at its place in `alike` is taken from it.
[[nodiscard]] QStringList decodePermissions(const QString& text, const QStringList& alike = {});
[[nodiscard]] TenantSolutions decodeSolutions(const QString& text);
[[nodiscard]] std::optional<FunctionTypeOption> decodeFunctionType(const std::optional<QString>& text);
[[nodiscard]] std::vector<DepartmentEntity> decodeDepartments(const QString& text);
[[nodiscard]] PerTenantUser decodePerTenantUser(const std::optional<QString>& text);
[[nodiscard]] std::optional<LocationEntity> decodeLocationJson(const std::optional<QString>& text);
// The solutions list as the back-end and the tenant row carry it: object
// elements only; one that does not decode empties the list.
[[nodiscard]] TenantSolutions solutionsFromJson(const Json& array);

// The decoders above read the solutions, function-type, departments and
// per-tenant user columns straight from their text in one pass (the
// permissions through json_reader::textList); these are each half alone,
// for the checks that the two agree: the straight reader (none where it
// leaves the text to the document) and the parsed document.
[[nodiscard]] std::optional<TenantSolutions> solutionsStraight(QStringView text);
[[nodiscard]] std::optional<std::optional<FunctionTypeOption>> functionTypeStraight(QStringView text);
[[nodiscard]] std::optional<std::vector<DepartmentEntity>> departmentsStraight(QStringView text);
[[nodiscard]] std::optional<PerTenantUser> perTenantUserStraight(QStringView text);
[[nodiscard]] TenantSolutions solutionsFromDocument(const QString& text);
[[nodiscard]] std::optional<FunctionTypeOption> functionTypeFromDocument(const QString& text);
[[nodiscard]] std::vector<DepartmentEntity> departmentsFromDocument(const QString& text);
[[nodiscard]] PerTenantUser perTenantUserFromDocument(const QString& text);
} // namespace session_columns

} // namespace zarvo
