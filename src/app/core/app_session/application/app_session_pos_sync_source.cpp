/*
 * Passes the session holder's state changes on as the sync gate's settled signal and cuts a
 * session snapshot down to the fields the gate reads. Both answers are taken from the holder's
 * state at the moment of the call, so nothing here can go stale.
 */
#include "core/app_session/application/app_session_pos_sync_source.h"

#include "core/app_session/application/app_session_bloc.h"

namespace zarvo {

AppSessionPosSyncSource::AppSessionPosSyncSource(std::shared_ptr<AppSessionBloc> session, QObject* parent)
    : PosSyncSessionSource(parent), m_session(std::move(session))
{
    // With `this` as context the connection ends with the source, though the holder may live on.
    connect(m_session.get(), &BlocBase::stateChanged, this, [this] {
        if (isSettled()) {
            Q_EMIT settled(currentSnapshot());
        }
    });
}

bool AppSessionPosSyncSource::isSettled() const { return m_session->state().status == AppSessionStatus::idle; }

std::optional<PosSyncSnapshot> AppSessionPosSyncSource::currentSnapshot() const
{
    return snapshotOf(m_session->state().snapshot.get());
}

std::optional<PosSyncSnapshot> AppSessionPosSyncSource::snapshotOf(const AppSessionSnapshot* snapshot)
{
    if (!snapshot) {
        return std::nullopt;
    }
    PosSyncSnapshot out;
    // A session without a bound location still gives a snapshot, with this id empty.
    out.boundLocationId = snapshot->boundLocation ? std::optional<qint64>(snapshot->boundLocation->id) : std::nullopt;
    out.deviceMode = snapshot->deviceMode;
    out.canAccessPos = snapshot->canAccessPos();
    return out;
}

} // namespace zarvo
