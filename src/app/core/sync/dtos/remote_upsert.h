#pragma once

#include "core/components/database/typed/table.h"

namespace zarvo::wire {

// INSERT … ON CONFLICT(id) DO UPDATE for a row the back-end sent. A record
// that came without a uuid carries a fresh one for a new row only: an
// existing row keeps the uuid it has, so re-applying the record never cuts
// what hangs off that uuid (a signed document, returns, the outbox key).
template <class Companion>
db::Statement upsertRemote(const Companion& companion, bool keepStoredUuid)
{
    db::Statement statement = db::upsertStatementFor(companion);
    if (keepStoredUuid) {
        statement.sql.replace(QStringLiteral("\"uuid\" = \"excluded\".\"uuid\""), QStringLiteral("\"uuid\" = \"uuid\""));
    }
    return statement;
}

} // namespace zarvo::wire
