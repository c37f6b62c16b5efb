#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

class QSslSocket;

namespace zarvo::devbackend {

struct RecordedRequest;

// The back-end's broadcasting service: the Pusher channels protocol 7 over
// secure websockets, with private and presence channels authorised by an
// HMAC-SHA256 signature, the HTTP trigger API, and scripted faults. The
// sockets arrive already upgraded-to-be from the HTTPS server.
class RealtimeServer : public QObject {
    Q_OBJECT
public:
    struct Options {
        QString appId = QStringLiteral("1");
        // The application key the client's websocket address names.
        QString key = QStringLiteral("zarvodesk");
        // Empty: a random secret made at start.
        QString secret;
        // Seconds; sent as "activity_timeout" unless replaced below.
        int activityTimeout = 120;
    };

    explicit RealtimeServer(Options options, QObject* parent = nullptr);
    ~RealtimeServer() override;

    [[nodiscard]] const Options& options() const { return m_options; }

    // Takes over a socket whose HTTP request asked for a websocket upgrade.
    // `pending` holds bytes that arrived after the request.
    void accept(QSslSocket* socket, const RecordedRequest& request, const QByteArray& pending);
    // The HTTP trigger API (POST /apps/<id>/events): the status and body to answer.
    [[nodiscard]] std::pair<int, QByteArray> handleTrigger(const RecordedRequest& request);

    // "<key>:<hex HMAC-SHA256 of socket_id:channel[:channel_data]>".
    [[nodiscard]] QString signature(const QString& socketId, const QString& channel,
                                    const QString& channelData = {}) const;

    // Sends an event to every socket subscribed to the channel.
    void trigger(const QString& channel, const QString& event, const QString& data);

    // What clients did.
    struct ClientRecord {
        QString socketId;
        QStringList subscribed;   // channels joined, in order
        QStringList events;       // every event name the client sent
        bool open = true;
        int closeCode = 0;        // the client's close code, when it sent one
        int refusedWith = 0;      // the pusher:error code the server refused the connection with
    };
    [[nodiscard]] const std::vector<ClientRecord>& clients() const { return m_clients; }
    [[nodiscard]] int openConnections() const;
    // Subscriptions currently held, over all open sockets.
    [[nodiscard]] QSet<QString> subscribedChannels() const;
    [[nodiscard]] int upgradeRequests() const { return m_upgradeRequests; }

    // Faults.
    // Aborts every open socket at once (a server restart, a network loss).
    void dropAll();
    // Answers the next `count` upgrade requests 503 (-1: until told otherwise).
    void refuseUpgrades(int count) { m_refuseUpgrades = count; }
    // Keeps upgrade requests unanswered until releaseUpgrades().
    void holdUpgrades(bool hold) { m_holdUpgrades = hold; }
    void releaseUpgrades();
    [[nodiscard]] int heldUpgrades() const { return int(m_heldUpgrades.size()); }
    void answerPings(bool answer) { m_answerPings = answer; }
    // The next `times` subscriptions of a channel get no answer / an error.
    void withholdSubscription(const QString& channel, int times = 1) { m_withhold[channel] += times; }
    void failSubscription(const QString& channel, int times = 1) { m_fail[channel] += times; }
    // Sends pusher:error with the code to every open socket, then closes them with it.
    void sendError(int code, const QString& message);
    // Sends a raw text (or binary) message to every open socket.
    void sendRaw(const QByteArray& text, bool binary = false);
    // Replaces the data of the next connection_established frames (none: the usual).
    void setEstablishedData(std::optional<nlohmann::json> data) { m_establishedData = std::move(data); }
    // Replaces the "activity_timeout" value sent (any JSON value).
    void setActivityTimeoutValue(std::optional<nlohmann::json> value) { m_activityValue = std::move(value); }

Q_SIGNALS:
    void clientEvent(const QString& socketId, const QString& event);

private:
    struct Connection;
    void upgrade(QSslSocket* socket, const RecordedRequest& request, const QByteArray& pending);
    void onReadable(const std::shared_ptr<Connection>& connection);
    void onMessage(const std::shared_ptr<Connection>& connection, const QByteArray& text);
    void onSubscribe(const std::shared_ptr<Connection>& connection, const nlohmann::json& data);
    void sendFrame(Connection& connection, quint8 opcode, const QByteArray& payload);
    void sendJson(Connection& connection, const nlohmann::json& frame);
    void closeConnection(Connection& connection, quint16 code, const QByteArray& reason = {});
    ClientRecord* recordOf(const Connection& connection);

    Options m_options;
    std::vector<std::shared_ptr<Connection>> m_connections;
    std::vector<ClientRecord> m_clients;
    std::vector<std::function<void()>> m_heldUpgrades;
    QHash<QString, int> m_withhold;
    QHash<QString, int> m_fail;
    std::optional<nlohmann::json> m_establishedData;
    std::optional<nlohmann::json> m_activityValue;
    int m_refuseUpgrades = 0;
    bool m_holdUpgrades = false;
    bool m_answerPings = true;
    int m_upgradeRequests = 0;
    quint64 m_nextSocket = 1;
};

} // namespace zarvo::devbackend
