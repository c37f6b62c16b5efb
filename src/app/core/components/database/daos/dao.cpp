/*
 * Binds a data-access object to its database and executor; comparing the two tells whether it
 * works inside a caller's transaction.
 */
#include "core/components/database/daos/dao.h"

#include "core/components/database/app_database.h"

namespace zarvo {

Dao::Dao(AppDatabase& database) : m_database(&database), m_executor(&database) {}

Dao::Dao(AppDatabase& database, SqlExecutor& executor) : m_database(&database), m_executor(&executor) {}

bool Dao::inTransaction() const
{
    return m_executor != static_cast<SqlExecutor*>(m_database);
}

} // namespace zarvo
