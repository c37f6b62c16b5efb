#include "core/components/database/tables/pos/customers_table.h"

namespace zarvo {

ZARVO_DB_DEFINE_TABLE(Customer, CustomersCompanion, "customers", ZARVO_CUSTOMERS_COLUMNS, .withPrimaryKey({QStringLiteral("id")}))

} // namespace zarvo
