#pragma once

#include <QPointer>
#include <QSslSocket>
#include <QString>
#include <map>
#include <memory>
#include <vector>

#include <qcoro/qcorotask.h>

class QTcpServer;

namespace zarvo {

class TimerHandle;

// A connection still in its TLS handshake.
struct PendingHandshake {
    QPointer<QSslSocket> socket;
    QString peerAddress;
    std::shared_ptr<TimerHandle> deadline;
};

// Stands in for a server socket on the master: runs the TLS handshake on
// each connection the raw socket accepts and hands out the secured ones.
class SecureServerSocketAdapter {
public:
    explicit SecureServerSocketAdapter(std::shared_ptr<QTcpServer> server);
    virtual ~SecureServerSocketAdapter();
    SecureServerSocketAdapter(const SecureServerSocketAdapter&) = delete;
    SecureServerSocketAdapter& operator=(const SecureServerSocketAdapter&) = delete;

    [[nodiscard]] const std::shared_ptr<QTcpServer>& server() const { return m_server; }
    [[nodiscard]] bool isClosed() const { return m_closed; }
    [[nodiscard]] int pendingCount() const { return int(m_pending.size()); }
    [[nodiscard]] int pendingFrom(const QString& address) const;

    // A connection whose handshake has begun; the adapter owns its socket
    // until release() hands it back.
    std::shared_ptr<PendingHandshake> track(QSslSocket* socket, std::shared_ptr<TimerHandle> deadline);
    // Takes a handshake off the pending ones (its deadline cancelled, its
    // address counted down); false when it was no longer pending.
    bool release(const std::shared_ptr<PendingHandshake>& pending);

    // Drops every pending handshake, then closes the raw socket; the adapter
    // once that is done.
    virtual QCoro::Task<SecureServerSocketAdapter*> close();

private:
    std::shared_ptr<QTcpServer> m_server;
    std::vector<std::shared_ptr<PendingHandshake>> m_pending;
    std::map<QString, int> m_pendingPerAddress;
    bool m_closed = false;
};

} // namespace zarvo
