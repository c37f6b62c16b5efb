#pragma once

#include <QObject>
#include <functional>

class QUdpSocket;

namespace zarvo::devbackend {

// An SNTP server on 127.0.0.1 that answers with the time `now` gives
// (milliseconds since the Unix epoch, UTC). Silent while `answering` is off.
class FakeSntpServer : public QObject {
    Q_OBJECT
public:
    explicit FakeSntpServer(std::function<qint64()> now, QObject* parent = nullptr);
    // Listens on an ephemeral port; throws std::runtime_error when it cannot.
    void start();
    [[nodiscard]] quint16 port() const;
    void setAnswering(bool on) { m_answering = on; }
    [[nodiscard]] int queries() const { return m_queries; }

private:
    void onReadyRead();
    std::function<qint64()> m_now;
    QUdpSocket* m_socket = nullptr;
    bool m_answering = true;
    int m_queries = 0;
};

} // namespace zarvo::devbackend
