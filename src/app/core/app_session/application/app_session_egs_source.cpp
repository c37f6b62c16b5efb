#include "core/app_session/application/app_session_egs_source.h"

#include "core/app_session/application/app_session_bloc.h"

namespace zarvo {

AppSessionEgsSource::AppSessionEgsSource(std::shared_ptr<AppSessionBloc> session) : m_session(std::move(session)) {}

AppSessionEgsSource::~AppSessionEgsSource()
{
    if (m_registered) {
        m_session->unregisterResettable(this);
    }
}

EgsSessionSnapshot AppSessionEgsSource::snapshot() const { return snapshotOf(m_session->sessionSnapshot().get()); }

EgsSessionSnapshot AppSessionEgsSource::snapshotOf(const AppSessionSnapshot* snapshot)
{
    if (!snapshot) {
        return {};
    }
    EgsSessionSnapshot out;
    out.tenantId = snapshot->activeTenantId();
    out.deviceMode = snapshot->deviceMode;
    // Bound means a location to sell for, not just a mode that allows one.
    out.deviceBound = snapshot->isDeviceBound() && snapshot->boundLocation.has_value();
    return out;
}

void AppSessionEgsSource::registerResettable(std::function<void(bool)> onSessionReset)
{
    m_listeners.push_back(std::move(onSessionReset));
    if (!m_registered) {
        m_registered = true;
        // A session already settled calls back at once, so the listener
        // must be in place before this.
        m_session->registerResettable(this);
    }
}

void AppSessionEgsSource::onSessionReset(bool sessionActive)
{
    const std::vector<std::function<void(bool)>> listeners = m_listeners;
    for (const auto& listener : listeners) {
        listener(sessionActive);
    }
}

} // namespace zarvo
