#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <functional>

class QUdpSocket;

namespace zarvo::devbackend {

// An SNTP server on 127.0.0.1 that answers with the time `now` gives
// (milliseconds since the Unix epoch, UTC). Silent while `answering` is off.
// Thread-safe to query for its port and count once started.
class FakeSntpServer : public QObject {
    Q_OBJECT
public:
    // What a forger on the path sends: an answer whose originate timestamp is
    // not the query's, carrying a time `kForgedAheadMs` ahead.
    enum class Forgery {
        none,
        before, // the forged answer, then the genuine one
        instead // only the forged answer
    };
    static constexpr qint64 kForgedAheadMs = 30 * 60 * 1000;

    explicit FakeSntpServer(std::function<qint64()> now, QObject* parent = nullptr);
    // Listens on `port` (0: an ephemeral one); throws std::runtime_error
    // when it cannot.
    void start(quint16 port = 0);
    // Listens on the port `file` names, as a start on the same file did
    // before, so a client that was told that port reaches this start too;
    // without a usable file (none, unreadable, or its port taken) on an
    // ephemeral port, which the file then names.
    void startKeepingPortIn(const QString& file);
    [[nodiscard]] quint16 port() const { return m_port; }
    void setAnswering(bool on) { m_answering = on; }
    void setForgery(Forgery forgery) { m_forgery = forgery; }
    [[nodiscard]] int queries() const { return m_queries; }

private:
    void onReadyRead();
    std::function<qint64()> m_now;
    QUdpSocket* m_socket = nullptr;
    std::atomic<quint16> m_port = 0;
    std::atomic<bool> m_answering = true;
    std::atomic<Forgery> m_forgery = Forgery::none;
    std::atomic<int> m_queries = 0;
};

} // namespace zarvo::devbackend
