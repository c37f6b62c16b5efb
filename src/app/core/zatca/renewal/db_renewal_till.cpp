/*
 * Answers the renewal engine's questions about the till by asking the database or the presence
 * flag at each call, and forwards session and presence changes as signals.
 */
#include "core/zatca/renewal/db_renewal_till.h"

#include "core/components/database/app_database.h"
#include "core/components/database/daos/orders_dao.h"
#include "core/components/database/daos/session_dao.h"
#include "core/components/database/daos/sync_dao.h"

namespace zarvo {

DbRenewalTill::DbRenewalTill(AppDatabase& database, TillPresence& presence)
    : m_database(database), m_presence(presence), m_activeSession(database.sessionDao().watchActiveSession())
{
    // The first value only seeds what later changes are compared with.
    m_activeSession.listen(this, [this](const std::optional<PosSession>& session) {
        const bool open = session.has_value();
        // A new value for a session that merely stays open leaves the flag equal and emits
        // nothing. Until the first value arrives, the empty optional keeps "unknown" apart from
        // "closed".
        const bool changed = m_sessionOpen.has_value() && *m_sessionOpen != open;
        m_sessionOpen = open;
        if (changed) {
            Q_EMIT sessionOpenChanged(open);
        }
    });
    // Forwarded without a comparison, because TillPresence::report already emits only when the
    // value differs.
    connect(&presence, &TillPresence::changed, this, &RenewalTill::cashierAtPosChanged);
}

QCoro::Task<bool> DbRenewalTill::sessionOpen()
{
    const std::optional<PosSession> session = co_await m_database.sessionDao().getActiveSession();
    co_return session.has_value();
}

QCoro::Task<bool> DbRenewalTill::cashierAtPos()
{
    co_return m_presence.atPos();
}

QCoro::Task<qint64> DbRenewalTill::unsentSignedSales(QString unitKey)
{
    co_return co_await m_database.syncDao().countUnsentSignedSales(std::move(unitKey));
}

QCoro::Task<qint64> DbRenewalTill::heldSales()
{
    co_return co_await m_database.ordersDao().watchHeldSaleCount().current();
}

} // namespace zarvo
