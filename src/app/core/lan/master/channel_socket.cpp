#include "core/lan/master/channel_socket.h"

#include "core/lan/lan_async.h"

#include <QWebSocket>

namespace zarvo {

ChannelSocket::ChannelSocket(QWebSocket* socket) : m_socket(socket) {}

ChannelSocket::~ChannelSocket()
{
    if (m_socket) {
        m_socket->abort();
        m_socket->deleteLater();
    }
}

QCoro::Task<void> ChannelSocket::close(int code, QString reason)
{
    const QPointer<QWebSocket> socket = m_socket;
    if (!socket || socket->state() == QAbstractSocket::UnconnectedState) {
        co_return;
    }
    auto down = std::make_shared<LanCompleter>();
    auto context = std::make_unique<QObject>();
    QObject::connect(socket, &QWebSocket::disconnected, context.get(), [down] { down->complete(); });
    QObject::connect(socket, &QObject::destroyed, context.get(), [down] { down->complete(); });
    socket->close(QWebSocketProtocol::CloseCode(code), reason);
    if (!socket || socket->state() == QAbstractSocket::UnconnectedState) {
        down->complete();
    }
    co_await down->wait();
    // The wait may have ended inside the context's own slot call.
    context.release()->deleteLater();
}

void ChannelSocket::abort()
{
    if (m_socket) {
        m_socket->abort();
    }
}

} // namespace zarvo
