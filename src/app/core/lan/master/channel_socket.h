#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWebSocket>
#include <memory>

#include <qcoro/qcorotask.h>

namespace zarvo {

// One web socket channel of a device's session on the master. Takes the
// socket over: it is deleted (later, outside its own signals) with the
// channel.
class ChannelSocket {
public:
    explicit ChannelSocket(QWebSocket* socket);
    ~ChannelSocket();
    ChannelSocket(const ChannelSocket&) = delete;
    ChannelSocket& operator=(const ChannelSocket&) = delete;

    [[nodiscard]] QWebSocket* socket() const { return m_socket.data(); }
    // Sends the close frame with `code` and `reason` and completes once the
    // connection is down. A peer that reads nothing keeps the connection
    // (and this close) open until abort().
    QCoro::Task<void> close(int code, QString reason);
    // Drops the connection at once.
    void abort();

private:
    QPointer<QWebSocket> m_socket;
};

} // namespace zarvo
