/*
 * Keeps the connections whose TLS handshake is under way, both as a list and as a count per peer
 * address. track() adds to both and release() takes from both, so the counts follow the list.
 * close() puts each entry through release(), while the destructor cancels and aborts whatever is
 * left.
 */
#include "core/lan/master/secure_server_socket_adapter.h"

#include "core/helpers/clock.h"

#include <QSslSocket>
#include <algorithm>
#include <QTcpServer>

namespace zarvo {

SecureServerSocketAdapter::SecureServerSocketAdapter(std::shared_ptr<QTcpServer> server) : m_server(std::move(server)) {}

SecureServerSocketAdapter::~SecureServerSocketAdapter()
{
    for (const auto& pending : m_pending) {
        if (pending->deadline) {
            pending->deadline->cancel();
        }
        // The QPointer reads null once the socket has been destroyed, so a socket that is already
        // gone is skipped.
        if (pending->socket) {
            pending->socket->abort();
            pending->socket->deleteLater();
        }
    }
}

int SecureServerSocketAdapter::pendingFrom(const QString& address) const
{
    const auto it = m_pendingPerAddress.find(address);
    return it == m_pendingPerAddress.end() ? 0 : it->second;
}

std::shared_ptr<PendingHandshake> SecureServerSocketAdapter::track(QSslSocket* socket,
                                                                    std::shared_ptr<TimerHandle> deadline)
{
    auto pending = std::make_shared<PendingHandshake>();
    pending->socket = socket;
    // Kept as text from the start, so release() counts down the same key even after the socket is
    // gone. A null socket counts under the empty string.
    pending->peerAddress = socket ? socket->peerAddress().toString() : QString();
    pending->deadline = std::move(deadline);
    m_pending.push_back(pending);
    ++m_pendingPerAddress[pending->peerAddress];
    return pending;
}

bool SecureServerSocketAdapter::release(const std::shared_ptr<PendingHandshake>& pending)
{
    const auto it = std::find(m_pending.begin(), m_pending.end(), pending);
    if (it == m_pending.end()) {
        return false;
    }
    m_pending.erase(it);
    if (pending->deadline) {
        pending->deadline->cancel();
    }
    const auto count = m_pendingPerAddress.find(pending->peerAddress);
    if (count != m_pendingPerAddress.end()) {
        // Two handshakes from one address go from 2 to 1 to no entry, which keeps zero counts out
        // of the map.
        if (count->second <= 1) {
            m_pendingPerAddress.erase(count);
        } else {
            --count->second;
        }
    }
    return true;
}

QCoro::Task<SecureServerSocketAdapter*> SecureServerSocketAdapter::close()
{
    m_closed = true;
    // release() erases from m_pending, so the loop has to run over a copy.
    const std::vector<std::shared_ptr<PendingHandshake>> pending = m_pending;
    for (const auto& handshake : pending) {
        release(handshake);
        if (const QPointer<QSslSocket> socket = handshake->socket) {
            socket->abort();
            socket->deleteLater();
        }
    }
    if (m_server) {
        m_server->close();
    }
    co_return this;
}

} // namespace zarvo
