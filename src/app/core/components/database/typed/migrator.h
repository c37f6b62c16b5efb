#pragma once

#include "core/components/database/typed/table_info.h"
#include "core/components/database/typed/transaction.h"

namespace zarvo {

// What a migration strategy works with while the file opens: statements
// straight on the connection (everyone else waits for the opening), its own
// transactions, and the schema of the database.
class Migrator final : public ConnectionScope {
public:
    // `depth` 1 when the caller has already begun a transaction. Its
    // statements belong to the database's opening.
    explicit Migrator(Database& database, int depth = 0);

    // Creates every schema entity in order.
    QCoro::Task<void> createAll();
    QCoro::Task<void> create(db::SchemaEntity entity);

    QCoro::Task<int> userVersion();
    QCoro::Task<void> setUserVersion(int version);
};

} // namespace zarvo
