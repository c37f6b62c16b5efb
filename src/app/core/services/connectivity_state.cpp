#include "core/services/connectivity_state.h"

#include "core/logging/logger.h"

namespace zarvo {

ConnectivityState& ConnectivityState::instance()
{
    // Made once and kept for the process, as the HTTP client that reports
    // to it is: a transfer aborted at teardown may still report.
    static ConnectivityState* state = new ConnectivityState();
    return *state;
}

void ConnectivityState::answered() { set(true); }

void ConnectivityState::unanswered() { set(false); }

void ConnectivityState::linkOpened() { set(true); }

void ConnectivityState::linkAttemptFailed() { set(false); }

void ConnectivityState::set(bool online)
{
    if (m_online == online) {
        return;
    }
    m_online = online;
    logger().info(online ? QStringLiteral("Back-end reachable again: online")
                         : QStringLiteral("Back-end out of reach: offline"));
    Q_EMIT changed(online);
}

} // namespace zarvo
