/*
 * Defines the "user" table from its header's column list, with id as primary key.
 */
#include "core/components/database/tables/user_table.h"

namespace zarvo {

ZARVO_DB_DEFINE_TABLE(UserData, UserCompanion, "user", ZARVO_USER_COLUMNS, .withPrimaryKey({QStringLiteral("id")}))

} // namespace zarvo
