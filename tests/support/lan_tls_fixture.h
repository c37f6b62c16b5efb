#pragma once

// Loopback TLS pieces for the store network's teardown tests: web socket
// pairs over TLS (the server side as a master session would hold it), raw
// listeners, and connections left in their TLS handshake. Certificates come
// from the development back-end's test authority. Nothing here is a product
// start: the tests put these into the services themselves.

#include "support/backend/test_ca.h"
#include "support/wait_until.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <chrono>
#include <functional>

#include <QSslConfiguration>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebSocket>
#include <QWebSocketServer>
#include <memory>
#include <stdexcept>
#include <utility>

namespace zarvo::test {

// A raw listener whose accepted connections start their TLS handshake as
// servers; they stay pending until the peer says something.
class HandshakingServer : public QTcpServer {
public:
    explicit HandshakingServer(const devbackend::TestCertificates& certificates) : m_certificates(certificates) {}

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto* socket = new QSslSocket;
        socket->setSocketDescriptor(descriptor);
        socket->setLocalCertificate(m_certificates.serverCertificate());
        socket->setPrivateKey(m_certificates.serverKey());
        socket->startServerEncryption();
        addPendingConnection(socket);
    }

private:
    const devbackend::TestCertificates& m_certificates;
};

class LanTlsFixture {
    static bool waitUntil(const std::function<bool()>& condition,
                          std::chrono::milliseconds guard = std::chrono::seconds(30))
    {
        return test::waitUntil(condition, guard);
    }

public:
    LanTlsFixture()
        : certificates(devbackend::TestCertificates::make({QStringLiteral("localhost")})),
          m_sessions(QStringLiteral("lan fixture"), QWebSocketServer::SecureMode)
    {
        QSslConfiguration server = QSslConfiguration::defaultConfiguration();
        server.setLocalCertificate(certificates.serverCertificate());
        server.setPrivateKey(certificates.serverKey());
        server.setPeerVerifyMode(QSslSocket::VerifyNone);
        m_sessions.setSslConfiguration(server);
        if (!m_sessions.listen(QHostAddress::LocalHost)) {
            throw std::runtime_error("the fixture's web socket listener did not start");
        }
    }

    // A client that trusts the test authority.
    [[nodiscard]] QSslConfiguration clientConfiguration() const
    {
        QSslConfiguration client = QSslConfiguration::defaultConfiguration();
        client.setCaCertificates({certificates.caCertificate()});
        return client;
    }

    // A connected pair: the master's side (unparented; the caller owns it)
    // and the device's.
    std::pair<QWebSocket*, std::unique_ptr<QWebSocket>> openPair()
    {
        auto client = std::make_unique<QWebSocket>();
        client->setSslConfiguration(clientConfiguration());
        client->open(QUrl(QStringLiteral("wss://localhost:%1/").arg(m_sessions.serverPort())));
        if (!waitUntil([&] { return client->state() == QAbstractSocket::ConnectedState && m_sessions.hasPendingConnections(); })) {
            throw std::runtime_error("the fixture's web socket pair did not connect");
        }
        QWebSocket* server = m_sessions.nextPendingConnection();
        server->setParent(nullptr);
        return {server, std::move(client)};
    }

    // The master's side of a device that upgrades and then stops reading:
    // once the master has sent more than the connection buffers, its close
    // frame can never leave and its close never completes.
    std::pair<QWebSocket*, std::unique_ptr<QSslSocket>> openDeafPair()
    {
        auto client = std::make_unique<QSslSocket>();
        client->setSslConfiguration(clientConfiguration());
        client->connectToHostEncrypted(QStringLiteral("localhost"), m_sessions.serverPort());
        if (!waitUntil([&] { return client->isEncrypted(); }, std::chrono::seconds(10))) {
            throw std::runtime_error("the fixture's deaf peer did not connect");
        }
        client->write("GET / HTTP/1.1\r\nHost: localhost\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                      "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
        if (!waitUntil([&] { return m_sessions.hasPendingConnections(); })) {
            throw std::runtime_error("the fixture's deaf peer was not upgraded");
        }
        QWebSocket* server = m_sessions.nextPendingConnection();
        server->setParent(nullptr);
        client->setReadBufferSize(4096);
        server->sendBinaryMessage(QByteArray(4 * 1024 * 1024, 'x'));
        return {server, std::move(client)};
    }

    // A raw listener on loopback that starts TLS on what it accepts.
    [[nodiscard]] std::shared_ptr<HandshakingServer> listenRaw() const
    {
        auto server = std::make_shared<HandshakingServer>(certificates);
        if (!server->listen(QHostAddress::LocalHost)) {
            throw std::runtime_error("the fixture's raw listener did not start");
        }
        return server;
    }

    // A peer connected to `server` that never starts its side of the
    // handshake, and the server's socket for it, still handshaking.
    static std::pair<QSslSocket*, std::unique_ptr<QTcpSocket>> openPendingHandshake(QTcpServer& server)
    {
        auto peer = std::make_unique<QTcpSocket>();
        peer->connectToHost(QHostAddress::LocalHost, server.serverPort());
        if (!waitUntil([&] { return peer->state() == QAbstractSocket::ConnectedState && server.hasPendingConnections(); })) {
            throw std::runtime_error("the fixture's pending handshake did not connect");
        }
        auto* socket = static_cast<QSslSocket*>(server.nextPendingConnection());
        socket->setParent(nullptr);
        return {socket, std::move(peer)};
    }

    // Whether a new connection to `port` on loopback is refused.
    static bool refuses(quint16 port)
    {
        QTcpSocket probe;
        probe.connectToHost(QHostAddress::LocalHost, port);
        probe.waitForConnected(5000);
        return probe.error() == QAbstractSocket::ConnectionRefusedError;
    }

    devbackend::TestCertificates certificates;

private:
    QWebSocketServer m_sessions;
};

} // namespace zarvo::test
