#pragma once

#include "core/helpers/clock.h"
#include "core/helpers/json.h"
#include "core/networking/realtime/web_socket_notification_service.h"
#include "core/networking/session_context.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <chrono>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class QWebSocket;

namespace zarvo {

class CancelToken;
class HttpRestClient;

// Where the realtime link goes: the broadcasting service's address, the
// tenant host that authorises channels, and the channel name templates.
struct RealtimeConfig {
    QString wsUrl;
    // Every "tenant" becomes the tenant id.
    QString appUrlTemplate;
    // The first "tenant" becomes the tenant id.
    QString presenceChannel;
    // The first "tenantId" becomes the tenant id.
    QString devicePresenceChannel;
    // The first "tenant" becomes the tenant id.
    QString userPresenceChannel;
    // The first "tenant" becomes the tenant id, then the first "userId" the user id.
    QString notificationChannel;

    static RealtimeConfig fromEnv();
};

// The one realtime connection of the terminal: a Pusher-protocol websocket to
// the broadcasting service. It follows the app session by itself (connects
// for an active tenant, joins the channels of the device mode, tears down and
// starts again whenever tenant, user or mode change), keeps the link alive
// with Pusher pings, reconnects with a growing delay and hands every
// back-end notification frame to the dispatcher. Runs on the UI event loop.
class WebSocketManager : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kConnectTimeout{30};
    static constexpr std::chrono::seconds kAuthTimeout{20};
    static constexpr std::chrono::seconds kJoinTimeout{10};
    static constexpr std::chrono::seconds kInitialActivityTimeout{120};
    static constexpr std::chrono::seconds kStableUptime{30};
    static constexpr std::chrono::seconds kReconnectStep{2};
    static constexpr int kMaxReconnectSteps = 6;
    // Frames and authorisation answers are outside input: anything larger is
    // refused (a frame closes the link with "message too big"; an answer
    // fails as too large, and the link is rebuilt). An authorisation during
    // which nothing moves for kAuthTimeout fails the same way.
    static constexpr qint64 kMaxFrameBytes = 64 * 1024;
    static constexpr qint64 kMaxAuthAnswerBytes = 64 * 1024;
    static constexpr auto kNotificationEvent = "Illuminate\\Notifications\\Events\\BroadcastNotificationCreated";

    WebSocketManager(std::shared_ptr<SessionContextSource> session, std::shared_ptr<HttpRestClient> rest,
                     WebSocketNotificationService dispatcher, RealtimeConfig config = RealtimeConfig::fromEnv(), QObject* parent = nullptr);
    ~WebSocketManager() override;

    // Applies the current session and follows it from now on; connects when
    // it has an active tenant. Runs once; later calls do nothing.
    void build();

    [[nodiscard]] bool isConnected() const { return m_connected; }
    [[nodiscard]] bool isHalted() const { return m_halted; }
    [[nodiscard]] bool isAuthInvalidated() const { return m_authInvalidated; }
    [[nodiscard]] const std::optional<QString>& socketId() const { return m_socketId; }
    [[nodiscard]] const QSet<QString>& joinedChannels() const { return m_joinedChannels; }
    [[nodiscard]] int reconnectAttempts() const { return m_reconnectAttempts; }
    [[nodiscard]] std::chrono::seconds activityTimeout() const { return m_activityTimeout; }
    [[nodiscard]] std::optional<QString> notificationChannel() const { return m_notificationChannel; }
    // The most recent frame handed to `frames` (every decoded frame but
    // ping, pong and error frames).
    [[nodiscard]] const std::optional<Json>& lastFrame() const { return m_lastFrame; }
    // A ping went out and nothing has come back since (its pong is due).
    [[nodiscard]] bool awaitsPong() const { return m_pongTimer && m_pongTimer->isActive(); }

    // The frame handler every incoming text message goes through.
    void handleText(const QString& text);

    // A channel name with its placeholder replaced; the result keeps the
    // template unchanged when the placeholder is missing.
    [[nodiscard]] static QString replaceFirst(const QString& text, const QString& placeholder, const QString& value);

Q_SIGNALS:
    void frameAdded();
    void channelJoined(const QString& channel);
    // The link opened or ended.
    void linkChanged(bool connected);
    // A connection attempt failed before the link opened (its own binding's
    // or one that ended meanwhile).
    void attemptFailed();
    // The next connection attempt is due after `delay`.
    void reconnectScheduled(std::chrono::milliseconds delay);

private:
    struct Identity {
        std::optional<QString> tenantId;
        std::optional<qint64> socketUserId;
        std::optional<DeviceMode> deviceMode;
        bool operator==(const Identity&) const = default;
    };
    struct AuthAnswer {
        Json data = Json::object();
        bool retryable = false;
    };
    class JoinWaiter;

    [[nodiscard]] static Identity identityOf(const RealtimeSessionContext& context);
    void applyIdentity(const RealtimeSessionContext& context);
    void onSessionChanged();
    void rebind(const RealtimeSessionContext& context);
    void initWebSocketConnection();
    void onOpened(QWebSocket* socket, int started);
    void onOpenFailed(QWebSocket* socket, int started);
    void onLinkEnded(QWebSocket* socket);
    void onConnectionEstablished(const Json& data);
    QCoro::Task<void> authenticateAndSubscribe(QString channel, bool enabled, std::optional<QString> token,
                                               TokenSource source, bool critical);
    QCoro::Task<AuthAnswer> broadcastAuthentication(QString channel, bool critical, QString token, QString socketId,
                                                    TokenSource source);
    QCoro::Task<bool> awaitJoin(QString channel);
    void resolveJoin(const Json& channel, bool ok);
    void subscribe(const QString& auth, const QString& channel, const Json& channelData);
    void invalidateAuth(TokenSource source, const QString& endpoint);
    void handlePusherError(const Json& data);
    void scheduleReconnect();
    void cleanupChannel();
    void stopKeepAlive();
    void bumpActivity();
    void sendPing();
    void send(const Json& frame);
    void dropLink(const QString& reason);
    void addFrame(const Json& frame);
    [[nodiscard]] std::optional<QString> authorisationEndpoint() const;

    std::shared_ptr<SessionContextSource> m_session;
    WebSocketNotificationService m_dispatcher;
    RealtimeConfig m_config;
    // Channel authorisations go through the REST client (its caps and token
    // rules); whatever is in flight is cancelled when the manager goes.
    std::shared_ptr<HttpRestClient> m_rest;
    std::shared_ptr<CancelToken> m_authCancel;
    bool m_built = false;

    QWebSocket* m_channel = nullptr;
    std::optional<QString> m_tenantId;
    std::optional<qint64> m_socketUserId;
    std::optional<DeviceMode> m_deviceMode;
    bool m_hasSnapshot = false;
    bool m_authInvalidated = false;
    std::optional<QString> m_appUrl;
    std::optional<QString> m_socketId;
    bool m_connected = false;
    bool m_establishedOnce = false;
    bool m_connecting = false;
    QSet<QString> m_joinedChannels;
    QHash<QString, std::shared_ptr<JoinWaiter>> m_pendingJoins;
    int m_reconnectAttempts = 0;
    std::optional<Stopwatch> m_uptime;
    std::optional<QString> m_notificationChannel;
    bool m_refreshOnRejoin = false;
    int m_generation = 0;
    bool m_halted = false;
    std::shared_ptr<TimerHandle> m_reconnectTimer;
    std::shared_ptr<TimerHandle> m_activityTimer;
    std::shared_ptr<TimerHandle> m_pongTimer;
    std::chrono::seconds m_activityTimeout = kInitialActivityTimeout;
    std::optional<Json> m_lastFrame;
};

} // namespace zarvo
