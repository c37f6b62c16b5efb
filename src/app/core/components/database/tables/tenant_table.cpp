/*
 * Defines the tenant table, keyed by the text column tenant_id.
 */
#include "core/components/database/tables/tenant_table.h"

namespace zarvo {

ZARVO_DB_DEFINE_TABLE(TenantData, TenantCompanion, "tenant", ZARVO_TENANT_COLUMNS, .withPrimaryKey({QStringLiteral("tenant_id")}))

} // namespace zarvo
