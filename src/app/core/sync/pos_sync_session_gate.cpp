/*
 * Turns the session's settled snapshots into starts, stops and reloads of the sync engine. start()
 * subscribes once and passes the current state through the same onState() as later signals.
 * onState() compares each snapshot with m_engineRunning and m_locationId and updates both before
 * it launches a coroutine, so a snapshot that arrives while one is suspended is judged against the
 * new state.
 */
#include "core/sync/pos_sync_session_gate.h"

#include "core/error/failure.h"
#include "core/helpers/async.h"
#include "core/logging/dev_log.h"
#include "core/state/guarded_by.h"
#include "core/sync/engine/sync_engine.h"

namespace zarvo {

namespace {
const DevChannelLog& posSyncLog()
{
    static const DevChannelLog channel = DevLog::channel(QStringLiteral("pos-sync"));
    return channel;
}
QString idText(const std::optional<qint64>& id) { return id ? QString::number(*id) : QStringLiteral("null"); }
} // namespace

PosSyncSessionGate::PosSyncSessionGate(PosSyncSessionSource& session, SyncEngine& engine, QObject* parent)
    : QObject(parent), m_session(&session), m_engine(engine)
{
}

void PosSyncSessionGate::start()
{
    if (m_subscribed || !m_session) {
        return;
    }
    m_subscribed = true;
    connect(m_session, &PosSyncSessionSource::settled, this,
            [this](const std::optional<PosSyncSnapshot>& snapshot) { onState(snapshot); });
    // The signal reports later states only, so a session that settled before the connection has to
    // be read here.
    if (m_session->isSettled()) {
        onState(m_session->currentSnapshot());
    }
}

void PosSyncSessionGate::onState(const std::optional<PosSyncSnapshot>& snapshot)
{
    const std::optional<qint64> locationId = snapshot ? snapshot->boundLocationId : std::nullopt;
    // With nobody signed in there is no snapshot and this is false, so a sign-out stops the engine
    // just as a change of device mode does.
    const bool allowed = snapshot && snapshot->canAccessPos && snapshot->deviceMode == DeviceMode::store;
    if (allowed && !m_engineRunning) {
        m_engineRunning = true;
        m_seenSettled = true;
        m_locationId = locationId;
        fireAndForget(startEngine());
        return;
    }
    if (!allowed && m_engineRunning) {
        m_engineRunning = false;
        m_locationId = locationId;
        posSyncLog()(QStringLiteral("point-of-sale sync no longer allowed; stopping"));
        m_engine.stop();
        return;
    }
    if (m_seenSettled) {
        // A repeated location ends here: 5 after 5 does nothing, while 7 after 5 reloads if sync
        // is allowed.
        if (locationId == m_locationId) {
            return;
        }
        const std::optional<qint64> previous = m_locationId;
        m_locationId = locationId;
        if (!allowed) {
            return;
        }
        if (!locationId) {
            posSyncLog()(QStringLiteral("bound location removed; stopping"));
            m_engine.stop();
            return;
        }
        posSyncLog()(QStringLiteral("bound location ") + idText(previous) + QStringLiteral(" → ") + idText(locationId) +
                     QStringLiteral("; reloading"));
        fireAndForget(reload());
        return;
    }
    // Reached when the first settled state does not allow sync: nothing has been started, so the
    // location is only remembered.
    m_seenSettled = true;
    m_locationId = locationId;
}

QCoro::Task<void> PosSyncSessionGate::startEngine()
{
    posSyncLog()(QStringLiteral("starting the sync engine"));
    bool ran = false;
    try {
        ran = co_await guardedBy(this, m_engine.initialize());
    } catch (const HandlerCanceled&) {
        // Rethrown so that a cancelled start-up ends here and runs none of the member accesses
        // below.
        throw;
    } catch (const std::exception&) {
        // The periodic work still starts: the drain and pull recover on their own.
        logFailure(Failure::fromException(std::current_exception()), QStringLiteral("The sync engine's start-up"));
    }
    posSyncLog()(QStringLiteral("initialize() done — bootstrap ") + (ran ? QStringLiteral("ran") : QStringLiteral("skipped")));
    // The session may have lost access while initialize() was suspended. onState() has then
    // cleared the flag and stopped the engine, and starting it here would undo that stop.
    if (m_engineRunning) {
        m_engine.start();
    }
}

QCoro::Task<void> PosSyncSessionGate::reload()
{
    try {
        co_await m_engine.reloadAll();
    } catch (const HandlerCanceled&) {
        // Without this handler the catch-all below would log a cancellation as a failed reload.
        throw;
    } catch (...) {
        posSyncLog()(QStringLiteral("reload failed: ") + LoggedError::current().text);
    }
}

} // namespace zarvo
