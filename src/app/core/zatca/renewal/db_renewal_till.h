#pragma once

#include "core/components/database/typed/watched_query.h"
#include "core/components/database/tables/pos/pos_sessions_table.h"
#include "core/zatca/renewal/renewal_engine.h"

#include <optional>

namespace zarvo {

class AppDatabase;

// The till as the renewal engine sees it, read from the local store and the
// presence flag. The change signals fire only when a value really changes.
class DbRenewalTill final : public RenewalTill {
    Q_OBJECT
public:
    DbRenewalTill(AppDatabase& database, TillPresence& presence);

    QCoro::Task<bool> sessionOpen() override;
    QCoro::Task<bool> cashierAtPos() override;
    QCoro::Task<qint64> unsentSignedSales(QString unitKey) override;
    QCoro::Task<qint64> heldSales() override;

private:
    AppDatabase& m_database;
    TillPresence& m_presence;
    Watch<std::optional<PosSession>> m_activeSession;
    std::optional<bool> m_sessionOpen;
};

} // namespace zarvo
