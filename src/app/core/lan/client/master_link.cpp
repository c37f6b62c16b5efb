/*
 * Keeps the state of a till's link and hands each accepted status to its listeners. adopt() sets
 * the link running, wake() and kick() complete m_wake, and stop() ends the link. m_running decides
 * what publish() lets through, so adopt() has to come before any status other than unconfigured.
 */
#include "core/lan/client/master_link.h"

#include "core/lan/client/tls_link_session.h"

namespace zarvo {

MasterLink::~MasterLink() = default;

void MasterLink::adopt(std::shared_ptr<TlsLinkSession> session, std::shared_ptr<LanCompleter> dialAbort)
{
    m_running = true;
    m_session = std::move(session);
    m_dialAbort = std::move(dialAbort);
}

void MasterLink::wake()
{
    switch (m_status.state) {
    case LinkState::unconfigured:
    case LinkState::lost:
    case LinkState::refused:
    case LinkState::waiting:
        kick();
        break;
    case LinkState::resolving:
    case LinkState::handshaking:
    case LinkState::connected:
    case LinkState::degraded:
        break;
    }
}

void MasterLink::kick()
{
    m_kicked = true;
    m_wake->complete();
}

QCoro::Task<void> MasterLink::stop()
{
    // Cleared before the waits below, so that publish() drops a late status, such as connected,
    // while the session is still closing.
    m_running = false;
    m_kicked = true;
    if (const std::shared_ptr<LanCompleter> dial = std::exchange(m_dialAbort, nullptr)) {
        dial->complete();
    }
    // The local pointer keeps the session alive across the wait, even if m_session is replaced
    // meanwhile.
    if (const std::shared_ptr<TlsLinkSession> session = m_session) {
        co_await session->close();
        m_session.reset();
    }
    publish(LinkStatus::idle());
    m_statuses.close();
    m_messages.close();
}

void MasterLink::publish(const LinkStatus& status)
{
    if (!m_running && status.state != LinkState::unconfigured) {
        return;
    }
    m_status = status;
    m_statuses.add(status);
}

} // namespace zarvo
