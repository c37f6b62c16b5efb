#pragma once

#include "core/lan/lan_async.h"

#include <QPointer>
#include <QString>
#include <QWebSocket>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace zarvo {

// How a link session ended: the web socket's close code and reason.
struct SessionEnd {
    int closeCode = 0;
    std::optional<QString> closeReason;
    friend bool operator==(const SessionEnd&, const SessionEnd&) = default;
};

// One connection of a till to its master: a web socket over TLS. Takes the
// open socket over. The web socket carries its own TLS connection, so
// closing it closes the connection; nothing else stays open.
class TlsLinkSession {
public:
    explicit TlsLinkSession(QWebSocket* socket);
    ~TlsLinkSession();
    TlsLinkSession(const TlsLinkSession&) = delete;
    TlsLinkSession& operator=(const TlsLinkSession&) = delete;

    [[nodiscard]] bool isClosed() const { return m_closed; }
    [[nodiscard]] LanBroadcast<QString>& incoming() { return m_incoming; }
    // How the session ended, once it has (by close() or by the master).
    [[nodiscard]] QCoro::Task<SessionEnd> ended() const;

    // Closes the web socket (once; a second close does nothing) and waits
    // until it is down, then reports the end with the socket's close code and
    // reason and drops the connection if anything of it is left.
    QCoro::Task<void> close();

private:
    void finish(SessionEnd end);
    [[nodiscard]] SessionEnd endOfSocket() const;

    QPointer<QWebSocket> m_socket;
    std::shared_ptr<LanCompleter> m_ended = std::make_shared<LanCompleter>();
    std::shared_ptr<SessionEnd> m_end = std::make_shared<SessionEnd>();
    LanBroadcast<QString> m_incoming;
    bool m_closed = false;
};

} // namespace zarvo
