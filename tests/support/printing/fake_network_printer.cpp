/*
 * Accepts TCP connections on loopback and keeps the bytes of each finished one as a job. It works
 * from Qt signals, so connections and jobs arrive only while the thread's event loop runs.
 * Stalling is decided on accepting, closing early on each read.
 */
#include "fake_network_printer.h"

#include <QTcpSocket>

namespace zarvo::test {

FakeNetworkPrinter::FakeNetworkPrinter() : m_server(std::make_unique<QTcpServer>())
{
    // Port 0 lets the system choose a free port; it is remembered so that listening can resume
    // there and uri() stays valid.
    m_server->listen(QHostAddress::LocalHost, 0);
    m_port = m_server->serverPort();
    QObject::connect(m_server.get(), &QTcpServer::newConnection, m_server.get(), [this] { accept(); });
}

FakeNetworkPrinter::~FakeNetworkPrinter() = default;

QString FakeNetworkPrinter::uri() const { return QStringLiteral("socket://127.0.0.1:") + QString::number(m_port); }

void FakeNetworkPrinter::setBehaviour(Behaviour behaviour)
{
    m_behaviour = behaviour;
    if (behaviour == Behaviour::refuse) {
        m_server->close();
    } else if (!m_server->isListening()) {
        m_server->listen(QHostAddress::LocalHost, m_port);
    }
}

void FakeNetworkPrinter::accept()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        ++m_connections;
        socket->setParent(m_server.get());
        if (m_behaviour == Behaviour::stall) {
            // Never read: the sender's buffers fill and it waits.
            socket->setReadBufferSize(1);
            m_stalled << socket;
            // Without handlers a stalled connection is counted but never becomes a job.
            continue;
        }
        auto received = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, received] {
            received->append(socket->readAll());
            if (m_behaviour == Behaviour::closeEarly && !received->isEmpty()) {
                // abort() emits disconnected, so the bytes received so far are still recorded.
                socket->abort();
            }
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, [this, socket, received] {
            // Picks up bytes not yet read when the peer closed.
            received->append(socket->readAll());
            m_jobs << *received;
            socket->deleteLater();
        });
    }
}

} // namespace zarvo::test
