/*
 * Defines the "zatca_egs" table, unique on tenant_id and environment taken together.
 */
#include "core/components/database/tables/zatca/zatca_egs_table.h"

namespace zarvo {

ZARVO_DB_DEFINE_TABLE(ZatcaUnit, ZatcaEgsCompanion, "zatca_egs", ZARVO_ZATCA_EGS_COLUMNS, .withUnique({QStringLiteral("tenant_id"), QStringLiteral("environment")}))

} // namespace zarvo
