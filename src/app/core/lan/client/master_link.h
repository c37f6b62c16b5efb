#pragma once

#include "core/lan/identity/link_status.h"
#include "core/lan/lan_async.h"

#include <QString>
#include <memory>

#include <qcoro/qcorotask.h>

namespace zarvo {

class TlsLinkSession;

// A till's link to its master: its status, its session, and the wake-up of
// its dial loop (the dialling belongs to a start of the node).
class MasterLink {
public:
    MasterLink() = default;
    virtual ~MasterLink();
    MasterLink(const MasterLink&) = delete;
    MasterLink& operator=(const MasterLink&) = delete;

    [[nodiscard]] const LinkStatus& status() const { return m_status; }
    [[nodiscard]] bool isRunning() const { return m_running; }
    [[nodiscard]] bool wasKicked() const { return m_kicked; }
    [[nodiscard]] const std::shared_ptr<TlsLinkSession>& session() const { return m_session; }
    [[nodiscard]] LanBroadcast<LinkStatus>& statuses() { return m_statuses; }
    [[nodiscard]] LanBroadcast<QString>& messages() { return m_messages; }

    // What a start's dial loop hands in: the link runs, over the session it
    // reached (none while it dials), and the dial in progress can be aborted
    // through `dialAbort`.
    void adopt(std::shared_ptr<TlsLinkSession> session, std::shared_ptr<LanCompleter> dialAbort = nullptr);

    // Redials from an idle state (unconfigured, lost, refused, waiting);
    // does nothing while resolving, handshaking, connected or degraded.
    virtual void wake();
    // Wakes the dial loop at once.
    void kick();
    // Stops the link: aborts the dial, closes the session, publishes the idle
    // status and closes both streams.
    virtual QCoro::Task<void> stop();

    // Publishes a status. A link that is not running takes only
    // `unconfigured`: a stopped link never reports anything else.
    void publish(const LinkStatus& status);

private:
    std::shared_ptr<LanCompleter> m_dialAbort;
    LanBroadcast<LinkStatus> m_statuses;
    LanBroadcast<QString> m_messages;
    LinkStatus m_status;
    std::shared_ptr<TlsLinkSession> m_session;
    bool m_running = false;
    bool m_kicked = false;
    std::shared_ptr<LanCompleter> m_wake = std::make_shared<LanCompleter>();
};

} // namespace zarvo
