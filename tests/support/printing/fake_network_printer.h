#pragma once

// A printer on loopback that takes raw jobs over TCP (what CUPS's socket
// backend sends to port 9100 printers) and records their bytes. It can
// refuse connections, stall (accept and never read) or close early.

#include <QByteArray>
#include <QList>
#include <QTcpServer>
#include <memory>

class QTcpSocket;

namespace zarvo::test {

class FakeNetworkPrinter {
public:
    enum class Behaviour { record, refuse, stall, closeEarly };

    FakeNetworkPrinter();
    ~FakeNetworkPrinter();

    [[nodiscard]] quint16 port() const { return m_port; }
    // socket://127.0.0.1:<port>
    [[nodiscard]] QString uri() const;
    void setBehaviour(Behaviour behaviour);
    // Each connection that ended, its bytes whole.
    [[nodiscard]] const QList<QByteArray>& jobs() const { return m_jobs; }
    [[nodiscard]] int connections() const { return m_connections; }

private:
    void accept();
    std::unique_ptr<QTcpServer> m_server;
    quint16 m_port = 0;
    Behaviour m_behaviour = Behaviour::record;
    QList<QByteArray> m_jobs;
    int m_connections = 0;
    QList<QTcpSocket*> m_stalled;
};

} // namespace zarvo::test
