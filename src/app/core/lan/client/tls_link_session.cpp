#include "core/lan/client/tls_link_session.h"

#include <QWebSocket>

namespace zarvo {

TlsLinkSession::TlsLinkSession(QWebSocket* socket) : m_socket(socket)
{
    if (!m_socket) {
        return;
    }
    QObject::connect(m_socket, &QWebSocket::textMessageReceived, m_socket,
                     [this](const QString& message) { m_incoming.add(message); });
    // The master may end the session first.
    QObject::connect(m_socket, &QWebSocket::disconnected, m_socket, [this] { finish(endOfSocket()); });
}

TlsLinkSession::~TlsLinkSession()
{
    if (m_socket) {
        m_socket->disconnect();
        m_socket->abort();
        m_socket->deleteLater();
    }
    finish(SessionEnd{});
}

SessionEnd TlsLinkSession::endOfSocket() const
{
    if (!m_socket) {
        return SessionEnd{};
    }
    const QString reason = m_socket->closeReason();
    return SessionEnd{int(m_socket->closeCode()), reason.isEmpty() ? std::nullopt : std::optional<QString>(reason)};
}

QCoro::Task<SessionEnd> TlsLinkSession::ended() const
{
    const std::shared_ptr<LanCompleter> ended = m_ended;
    const std::shared_ptr<SessionEnd> end = m_end;
    co_await ended->wait();
    // A copy: what a waiter takes must not empty the session's own record.
    SessionEnd copy = *end;
    co_return copy;
}

void TlsLinkSession::finish(SessionEnd end)
{
    if (!m_ended->isCompleted()) {
        *m_end = std::move(end);
        m_ended->complete();
    }
    m_incoming.close();
}

QCoro::Task<void> TlsLinkSession::close()
{
    if (m_closed) {
        co_return;
    }
    m_closed = true;
    const std::shared_ptr<LanCompleter> ended = m_ended;
    if (const QPointer<QWebSocket> socket = m_socket; socket && socket->state() != QAbstractSocket::UnconnectedState) {
        socket->close();
        // The socket's disconnected signal finishes the session.
        co_await ended->wait();
    }
    // Already finished when the master closed first: its code and reason stay.
    finish(endOfSocket());
    if (m_socket) {
        m_socket->abort();
    }
}

} // namespace zarvo
