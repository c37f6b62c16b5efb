#include "core/app_session/application/app_session_egs_source.h"

#include "core/app_session/application/app_session_bloc.h"

#include <algorithm>

namespace zarvo {

AppSessionEgsSource::AppSessionEgsSource(std::shared_ptr<AppSessionBloc> session) : m_session(std::move(session)) {}

AppSessionEgsSource::~AppSessionEgsSource() = default;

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

Subscription AppSessionEgsSource::registerResettable(std::function<void(bool)> onSessionReset)
{
    const quint64 id = ++m_listeners->lastId;
    m_listeners->entries.emplace_back(id, std::move(onSessionReset));
    Subscription subscription([listeners = std::weak_ptr<Listeners>(m_listeners), id] {
        if (const std::shared_ptr<Listeners> held = listeners.lock()) {
            std::erase_if(held->entries, [id](const auto& entry) { return entry.first == id; });
        }
    });
    if (!m_registration.isActive()) {
        // A session already settled calls back at once, so the listener
        // must be in place before this.
        m_registration = m_session->registerResettable(this);
    }
    return subscription;
}

void AppSessionEgsSource::onSessionReset(bool sessionActive)
{
    const std::shared_ptr<Listeners> listeners = m_listeners;
    std::vector<quint64> ids;
    for (const auto& entry : listeners->entries) {
        ids.push_back(entry.first);
    }
    for (const quint64 id : ids) {
        // One that a listener before it let go of is not called.
        const auto it = std::find_if(listeners->entries.begin(), listeners->entries.end(),
                                     [id](const auto& entry) { return entry.first == id; });
        if (it != listeners->entries.end()) {
            const std::function<void(bool)> listener = it->second;
            listener(sessionActive);
        }
    }
}

} // namespace zarvo
