/*
 * Keeps one Pusher-protocol websocket open for the session's active tenant and joins that tenant's
 * channels on it. build() takes the identity from the session and opens the socket; a later change
 * of identity tears the link down and starts again. Once the server names a socket id, a coroutine
 * per channel fetches a signature over REST, sends the subscription and waits for its result,
 * while handleText passes incoming frames on. Teardown goes through cleanupChannel, which raises
 * m_generation, so work begun for an earlier link finds its remembered number out of date and
 * stops.
 */
#include "core/networking/realtime/web_socket_manager.h"

#include "core/env/env.h"
#include "core/error/rest_client_exception.h"
#include "core/helpers/async.h"
#include "core/helpers/cancel_token.h"
#include "core/helpers/json_reader.h"
#include "core/logging/dev_log.h"
#include "core/networking/auth_failure_stream.h"
#include "core/networking/base_url_resolver.h"
#include "core/networking/http_rest_client.h"
#include "core/services/connectivity_state.h"
#include "core/state/guarded_by.h"

#include <QRegularExpression>
#include <QWebSocket>
#include <algorithm>
#include <coroutine>
#include <vector>

namespace zarvo {

namespace {

const DevChannelLog& socketTrace()
{
    static const DevChannelLog log = DevLog::channel(QStringLiteral("WebSocket"));
    return log;
}

// Pusher socket ids are two decimal numbers joined by a dot.
bool isUsableSocketId(const QString& id)
{
    // The pattern ends in \z because $ would also accept a trailing newline. "123.456" passes;
    // "123", "123.456.7" and "12a.4" do not.
    static const QRegularExpression shape(QStringLiteral("^[0-9]{1,20}\\.[0-9]{1,20}\\z"));
    return shape.match(id).hasMatch();
}

// A missing or non-text event gives an empty string, which matches none of the names handleText
// compares with.
QString eventOf(const Json& frame)
{
    const auto it = frame.find("event");
    return it != frame.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// An object given as itself or as a JSON text of one; none otherwise.
std::optional<Json> objectOf(const Json& value)
{
    if (value.is_object()) {
        return value;
    }
    if (value.is_string()) {
        Json parsed = json_reader::parse(value.get_ref<const std::string&>());
        if (!parsed.is_discarded() && parsed.is_object()) {
            return parsed;
        }
    }
    return std::nullopt;
}

// Never more than 86400 s: anything larger is not a plausible keep-alive
// period and would overflow the timers.
constexpr double kMaxActivityTimeoutSeconds = 86400;

// Set on a socket once its opening attempt has been decided.
constexpr const char* kSettled = "zarvoSettled";
// Set once the socket has written its upgrade request, which it does only
// over a TLS session the server completed: the server was reached.
constexpr const char* kReached = "zarvoReached";

} // namespace

// A channel's subscription result, shared by everyone waiting for it.
class WebSocketManager::JoinWaiter {
public:
    // The first result wins; later calls do nothing. The waiting coroutines run inside this call,
    // so the result is stored and the list moved to a local before the first one resumes: whatever
    // they do to this object cannot disturb the loop, and no member is touched after it.
    void complete(bool ok)
    {
        if (m_done) {
            return;
        }
        m_done = true;
        m_ok = ok;
        if (m_timer) {
            m_timer->cancel();
        }
        const std::vector<std::coroutine_handle<>> waiting = std::move(m_waiting);
        m_waiting.clear();
        for (const std::coroutine_handle<> handle : waiting) {
            handle.resume();
        }
    }
    [[nodiscard]] bool isDone() const { return m_done; }

    // The awaiter keeps a bare pointer, so whoever awaits must hold a shared_ptr to the waiter
    // until it resumes, as awaitJoin does with its local. Awaiting a finished waiter does not
    // suspend and yields the stored result.
    auto operator co_await()
    {
        struct Awaiter {
            JoinWaiter* waiter;
            bool await_ready() const noexcept { return waiter->m_done; }
            void await_suspend(std::coroutine_handle<> handle) { waiter->m_waiting.push_back(handle); }
            bool await_resume() const noexcept { return waiter->m_ok; }
        };
        return Awaiter{this};
    }

    // Set by awaitJoin after construction; complete() cancels it so that a settled join does not
    // time out later.
    std::shared_ptr<TimerHandle> m_timer;

private:
    bool m_done = false;
    bool m_ok = false;
    std::vector<std::coroutine_handle<>> m_waiting;
};

// The values bind by position, so their order has to follow the field order of RealtimeConfig.
RealtimeConfig RealtimeConfig::fromEnv()
{
    return RealtimeConfig{Env::wsUrl(),           Env::wsAppUrl(),           Env::presenceChannel(),
                          Env::devicePresenceChannel(), Env::userPresenceChannel(), Env::notificationChannel()};
}

// Only stores its collaborators; no connection is made until build() is called.
WebSocketManager::WebSocketManager(std::shared_ptr<SessionContextSource> session, std::shared_ptr<HttpRestClient> rest,
                                   WebSocketNotificationService dispatcher, RealtimeConfig config, QObject* parent)
    : QObject(parent), m_session(std::move(session)), m_dispatcher(std::move(dispatcher)), m_config(std::move(config)),
      m_rest(std::move(rest)), m_authCancel(std::make_shared<CancelToken>())
{
}

WebSocketManager::~WebSocketManager()
{
    if (m_reconnectTimer) {
        m_reconnectTimer->cancel();
    }
    stopKeepAlive();
    cleanupChannel();
    // Authorisations still in flight are given up; the work waiting on them
    // is guarded and ends with the manager.
    m_authCancel->cancel();
}

// Changes one occurrence only, unlike QString::replace, which changes them all. With "tenant" as
// placeholder and "acme" as value, "presence-tenant.tenant" becomes "presence-acme.tenant". Text
// without the placeholder comes back unchanged.
QString WebSocketManager::replaceFirst(const QString& text, const QString& placeholder, const QString& value)
{
    const qsizetype at = text.indexOf(placeholder);
    if (at < 0) {
        return text;
    }
    QString out = text;
    out.replace(at, placeholder.size(), value);
    return out;
}

void WebSocketManager::build()
{
    if (m_built) {
        return;
    }
    m_built = true;
    if (!m_session) {
        return;
    }
    // The identity is applied before the watch starts, so the first notification is compared with
    // real values and does not rebind for nothing. With no tenant yet, connecting is left to a
    // later session change.
    applyIdentity(m_session->currentRealtimeContext());
    m_session->watchSnapshots(this, [this] { onSessionChanged(); });
    if (m_tenantId) {
        initWebSocketConnection();
    }
}

// Works out which tenant and user the link stands for. In the personal modes the tenant's own user
// id is used when there is both a tenant and such an id, else the account's: tenant user 7 and
// account user 3 give 7, or 3 without a tenant. Store mode uses 3 in both cases. An unclaimed
// device has no socket user, hence no notification channel, and without a snapshot the identity
// stays at its defaults.
WebSocketManager::Identity WebSocketManager::identityOf(const RealtimeSessionContext& context)
{
    Identity identity;
    if (!context.hasSnapshot) {
        return identity;
    }
    identity.tenantId = context.activeTenantId;
    identity.deviceMode = context.deviceMode;
    switch (context.deviceMode) {
    case DeviceMode::personal:
    case DeviceMode::locationPersonal:
        identity.socketUserId = context.activeTenantId && context.activeTenantUserId ? context.activeTenantUserId
                                                                                      : context.userId;
        break;
    case DeviceMode::store:
        identity.socketUserId = context.userId;
        break;
    case DeviceMode::unClaimed:
        break;
    }
    return identity;
}

void WebSocketManager::applyIdentity(const RealtimeSessionContext& context)
{
    const Identity identity = identityOf(context);
    m_hasSnapshot = context.hasSnapshot;
    m_tenantId = identity.tenantId;
    m_socketUserId = identity.socketUserId;
    m_deviceMode = identity.deviceMode;
    // Cleared first so that an identity without a tenant does not keep the previous tenant's
    // address. Every "tenant" in the template is replaced here, on a copy, so the template serves
    // the next identity too.
    m_appUrl.reset();
    if (m_tenantId) {
        m_appUrl = QString(m_config.appUrlTemplate).replace(QStringLiteral("tenant"), *m_tenantId);
    }
}

void WebSocketManager::onSessionChanged()
{
    const RealtimeSessionContext context = m_session->currentRealtimeContext();
    // Only tenant, socket user and device mode decide whether the link must be rebuilt; other
    // session changes leave it up. The snapshot flag is still refreshed, because
    // authenticateAndSubscribe reads it.
    if (identityOf(context) == Identity{m_tenantId, m_socketUserId, m_deviceMode}) {
        m_hasSnapshot = context.hasSnapshot;
        return;
    }
    rebind(context);
}

// Starts over for a new identity. The halt and invalidation flags are cleared here because
// scheduleReconnect refuses to work while either is set, and m_establishedOnce is cleared so that
// the first link of the new identity does not count as a reconnect. The old link is torn down
// before the new identity is applied, and connecting comes last because it does nothing while a
// link is up or opening.
void WebSocketManager::rebind(const RealtimeSessionContext& context)
{
    if (m_reconnectTimer) {
        m_reconnectTimer->cancel();
    }
    stopKeepAlive();
    m_reconnectAttempts = 0;
    m_halted = false;
    m_establishedOnce = false;
    m_authInvalidated = false;
    m_refreshOnRejoin = false;
    cleanupChannel();
    m_socketId.reset();
    m_notificationChannel.reset();
    applyIdentity(context);
    if (m_tenantId) {
        initWebSocketConnection();
    }
}

// Starts one opening attempt, and does nothing while another is under way or a link is up. The
// attempt ends in either onOpened or onOpenFailed; success, error, close and time-out race, and
// the first to arrive marks the socket as settled.
void WebSocketManager::initWebSocketConnection()
{
    if (m_connected || m_connecting) {
        return;
    }
    const QUrl url(m_config.wsUrl, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("wss")) {
        // A link that is not encrypted would carry the channel signatures in clear.
        socketTrace()(QStringLiteral("refusing to connect: the websocket address is not wss"));
        return;
    }
    m_connecting = true;
    // The number is captured by the handlers below, so an attempt that finishes after a teardown
    // can tell that it is no longer wanted.
    const int started = m_generation;
    auto* socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    socket->setMaxAllowedIncomingMessageSize(quint64(kMaxFrameBytes));
    socket->setMaxAllowedIncomingFrameSize(quint64(kMaxFrameBytes));
    connect(socket, &QWebSocket::connected, this, [this, socket, started] { onOpened(socket, started); });
    connect(socket, &QWebSocket::disconnected, this, [this, socket, started] { onOpenFailed(socket, started); });
    connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this, [this, socket, started] { onOpenFailed(socket, started); });
    const std::shared_ptr<TimerHandle> timeout =
        clock().schedule(kConnectTimeout, false, socket, [this, socket, started] { onOpenFailed(socket, started); });
    // This connection and the next two have the socket itself as receiver, so they survive the
    // disconnect from the manager in onOpened. Otherwise the time-out would stay armed on an open
    // link.
    connect(socket, &QWebSocket::connected, socket, [timeout] { timeout->cancel(); });
    connect(socket, &QWebSocket::bytesWritten, socket, [socket] { socket->setProperty(kReached, true); });
    // A certificate error also means that a server replied, so the failure is not counted as the
    // back-end being out of reach.
    connect(socket, &QWebSocket::sslErrors, socket, [socket] { socket->setProperty(kReached, true); });
    socketTrace()(QStringLiteral("connecting → ") + url.host());
    socket->open(QNetworkRequest(url));
}

void WebSocketManager::onOpened(QWebSocket* socket, int started)
{
    if (socket->property(kSettled).toBool()) {
        return;
    }
    socket->setProperty(kSettled, true);
    // Removes the handlers of the opening attempt. Left in place, the later close of a working
    // link would be reported to onOpenFailed as well.
    disconnect(socket, nullptr, this, nullptr);
    if (m_generation != started) {
        // The link was torn down while this socket opened (a rebind): it
        // belongs to a session that is over.
        socketTrace()(QStringLiteral("discarding stale socket (gen %1 → %2)").arg(started).arg(m_generation));
        connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
        socket->close(QWebSocketProtocol::CloseCodeNormal, QStringLiteral("Normal closure"));
        return;
    }
    // Reached only by an attempt of the current generation, so these fields cannot overwrite those
    // of a newer link. The keep-alive starts right away, which also covers a server that accepts
    // the socket and then stays silent.
    m_channel = socket;
    m_connected = true;
    m_connecting = false;
    bumpActivity();
    connect(socket, &QWebSocket::textMessageReceived, this, &WebSocketManager::handleText);
    connect(socket, &QWebSocket::disconnected, this, [this, socket] { onLinkEnded(socket); });
    ConnectivityState::instance().linkOpened();
    Q_EMIT linkChanged(true);
}

void WebSocketManager::onOpenFailed(QWebSocket* socket, int started)
{
    // The time-out, an error and the close may each report the same attempt.
    if (socket->property(kSettled).toBool()) {
        return;
    }
    socket->setProperty(kSettled, true);
    // Handlers go before abort(), which may itself signal a disconnect. The error text and the
    // reached mark are read before the socket is aborted.
    disconnect(socket, nullptr, this, nullptr);
    const QString error = socket->errorString();
    const bool reached = socket->property(kReached).toBool();
    socket->abort();
    socket->deleteLater();
    Q_EMIT attemptFailed();
    // A failed attempt of a link that was torn down meanwhile must not touch
    // the link that replaced it.
    if (m_generation != started) {
        return;
    }
    socketTrace()(QStringLiteral("connect failed: ") + error);
    // The link is down and could not be opened again: the back-end is out
    // of reach (an ended link alone says nothing until this attempt fails),
    // unless it was reached and refused the upgrade, which is an answer.
    if (reached) {
        ConnectivityState::instance().answered();
    } else {
        ConnectivityState::instance().linkAttemptFailed();
    }
    m_connecting = false;
    // Clears the connecting flag and raises the generation; scheduleReconnect would return at once
    // if the attempt still counted as under way.
    cleanupChannel();
    scheduleReconnect();
}

// Handles a link that ended without cleanupChannel having been called, be it closed by the server
// or by dropLink. The cleanup has to come before scheduleReconnect, which returns while
// m_connected is still set.
void WebSocketManager::onLinkEnded(QWebSocket* socket)
{
    if (socket != m_channel) {
        return;
    }
    socketTrace()(QStringLiteral("link ended (close code %1)").arg(int(socket->closeCode())));
    cleanupChannel();
    Q_EMIT linkChanged(false);
    scheduleReconnect();
}

// Entry point of incoming text. Oversized text, broken JSON and non-objects are dropped without
// counting as activity. Ping, pong and error frames are dealt with and return early, so they are
// not published through frameAdded; the others are, whether or not their event is known.
void WebSocketManager::handleText(const QString& text)
{
    if (text.size() > kMaxFrameBytes) {
        return;
    }
    const QByteArray bytes = text.toUtf8();
    Json frame = json_reader::parse(bytes);
    if (frame.is_discarded() || !frame.is_object()) {
        return;
    }
    // Any well-formed frame shows that the link is alive, so it also calls off a pending pong
    // deadline, not just a pong does.
    bumpActivity();
    const QString event = eventOf(frame);
    if (event == QLatin1String("pusher:ping")) {
        send(Json{{"event", "pusher:pong"}, {"data", Json::object()}});
        return;
    }
    if (event == QLatin1String("pusher:pong")) {
        if (m_pongTimer) {
            m_pongTimer->cancel();
        }
        return;
    }
    if (event == QLatin1String("pusher:error")) {
        handlePusherError(frame.contains("data") ? frame.at("data") : Json());
        return;
    }
    // A frame without a channel gives null here, which resolveJoin ignores.
    const Json channel = frame.contains("channel") ? frame.at("channel") : Json();
    // What the frame sets off may end the link, or the manager.
    const QPointer<WebSocketManager> self(this);
    if (event == QLatin1String(kNotificationEvent)) {
        try {
            m_dispatcher.handleNotification(frame);
        } catch (const std::exception& error) {
            // One bad frame; the link stays.
            socketTrace()(QStringLiteral("notification frame dropped: ") + QString::fromUtf8(error.what()));
        }
    } else if (event == QLatin1String("pusher:connection_established")) {
        onConnectionEstablished(frame.contains("data") ? frame.at("data") : Json());
    } else if (event == QLatin1String("pusher_internal:subscription_succeeded") ||
               event == QLatin1String("pusher:subscription_succeeded")) {
        resolveJoin(channel, true);
        // After a reconnect the refresh waits until the notification channel is joined again. Run
        // earlier, it could miss events sent between the refresh and the join. The flag is cleared
        // before the call, so one reconnect gives one refresh.
        if (m_refreshOnRejoin && channel.is_string() && m_notificationChannel &&
            QString::fromStdString(channel.get<std::string>()) == *m_notificationChannel) {
            m_refreshOnRejoin = false;
            m_dispatcher.handleReconnect();
        }
    } else if (event == QLatin1String("pusher:subscription_error") ||
               event == QLatin1String("pusher_internal:subscription_error")) {
        resolveJoin(channel, false);
    } else {
        socketTrace()(QStringLiteral("event ") + event.left(80));
    }
    // The guarded pointer is tested first: if the manager was destroyed by a handler, reading
    // m_channel would touch freed memory. A frame whose handling tore the link down is not
    // published.
    if (self && m_channel) {
        addFrame(frame);
    }
}

void WebSocketManager::addFrame(const Json& frame)
{
    // Stored before the signal so that directly connected slots already find the new frame.
    m_lastFrame = frame;
    Q_EMIT frameAdded();
}

void WebSocketManager::onConnectionEstablished(const Json& data)
{
    const std::optional<Json> payload = objectOf(data);
    std::optional<QString> socketId;
    if (payload && payload->contains("socket_id") && payload->at("socket_id").is_string()) {
        socketId = QString::fromStdString(payload->at("socket_id").get<std::string>());
    }
    if (!socketId || !isUsableSocketId(*socketId)) {
        // Without a socket id no channel can ever be authorised: a link that
        // would stay up and join nothing.
        dropLink(QStringLiteral("connection_established without a usable socket_id"));
        return;
    }
    m_socketId = socketId;
    // A period outside 1 to 86400 s is ignored and the current one stays. Fractions are cut: 30.9
    // becomes 30 s. The bumpActivity call below restarts the running timer with the new period.
    if (payload->contains("activity_timeout") && payload->at("activity_timeout").is_number()) {
        const double seconds = payload->at("activity_timeout").get<double>();
        if (seconds >= 1 && seconds <= kMaxActivityTimeoutSeconds) {
            m_activityTimeout = std::chrono::seconds(qint64(seconds));
        }
    }
    bumpActivity();
    // The first link of an identity has missed nothing, so it only sets m_establishedOnce. Later
    // ones ask for a refresh, carried out once the notification channel is joined.
    if (m_establishedOnce) {
        m_refreshOnRejoin = true;
    }
    m_establishedOnce = true;
    // Uptime counts from here rather than from the opening of the socket, so a server that accepts
    // connections but never establishes them does not reset the reconnect delay.
    m_uptime.emplace();
    m_uptime->start();

    // The mode decides which channels are tried and with which token. Store: both location
    // presence channels and the notifications, all with the location token. Location-personal: the
    // same channels, but notifications with the user token. Personal: user presence and
    // notifications, both with the user token. The four run side by side, and only the two
    // location presence channels are critical.
    const RealtimeSessionContext context = m_session->currentRealtimeContext();
    const std::optional<DeviceMode> mode = context.hasSnapshot ? std::optional<DeviceMode>(context.deviceMode)
                                                               : std::nullopt;
    const bool bound = mode == DeviceMode::locationPersonal || mode == DeviceMode::store;
    const bool personal = !mode || mode == DeviceMode::personal;
    const std::optional<QString> locationToken = m_session->storedToken(TokenSource::location);
    const std::optional<QString> userToken = m_session->storedToken(TokenSource::user);
    const QString tenant = m_tenantId.value_or(QString());

    fireAndForget(authenticateAndSubscribe(replaceFirst(m_config.presenceChannel, QStringLiteral("tenant"), tenant),
                                           bound, locationToken, TokenSource::location, true));
    // This template's placeholder is "tenantId"; replacing just "tenant" would leave a stray "Id"
    // in the channel name.
    fireAndForget(authenticateAndSubscribe(
        replaceFirst(m_config.devicePresenceChannel, QStringLiteral("tenantId"), tenant), bound, locationToken,
        TokenSource::location, true));
    fireAndForget(authenticateAndSubscribe(replaceFirst(m_config.userPresenceChannel, QStringLiteral("tenant"), tenant),
                                           personal, userToken, TokenSource::user, false));
    // Cleared first, so that without a socket user an old name cannot match a join and set off the
    // refresh. The new name is stored before the subscription starts, since handleText compares
    // against it.
    m_notificationChannel.reset();
    if (m_socketUserId) {
        const QString name =
            replaceFirst(replaceFirst(m_config.notificationChannel, QStringLiteral("tenant"), tenant),
                         QStringLiteral("userId"), QString::number(*m_socketUserId));
        m_notificationChannel = name;
        const bool store = mode == DeviceMode::store;
        fireAndForget(authenticateAndSubscribe(name, true, store ? locationToken : userToken,
                                               store ? TokenSource::location : TokenSource::user, false));
    }
}

std::optional<QString> WebSocketManager::authorisationEndpoint() const
{
    // The tenant becomes part of the host name, so it has to be a valid label before the address
    // is built. The finished address is then parsed again and must give back the same tenant,
    // which catches a template that leads elsewhere.
    if (!m_tenantId || !m_appUrl || !BaseUrlResolver::isValidTenantLabel(*m_tenantId)) {
        return std::nullopt;
    }
    const QString endpoint = *m_appUrl + QStringLiteral("/api/broadcasting/auth");
    // The user's token goes only to the active tenant's own host.
    if (BaseUrlResolver::tenantOfUrl(QUrl(endpoint, QUrl::StrictMode)) != m_tenantId) {
        return std::nullopt;
    }
    return endpoint;
}

// Runs one channel from signature to confirmed join. The parameters are values, because the
// coroutine goes on after the call that started it has returned and references to temporaries
// would dangle. A channel that is disabled, or lacks a token, a socket id or an address, ends here
// without affecting the link.
QCoro::Task<void> WebSocketManager::authenticateAndSubscribe(QString channel, bool enabled,
                                                             std::optional<QString> token, TokenSource source,
                                                             bool critical)
{
    if (!m_hasSnapshot || !m_tenantId || !enabled) {
        co_return;
    }
    if (!token || token->isEmpty()) {
        socketTrace()(QStringLiteral("skip ") + channel + QStringLiteral(" — no ") + toString(source) + QStringLiteral(" token"));
        co_return;
    }
    if (!m_socketId) {
        socketTrace()(QStringLiteral("skip ") + channel + QStringLiteral(" — no socket id yet"));
        co_return;
    }
    if (!authorisationEndpoint()) {
        socketTrace()(QStringLiteral("skip ") + channel + QStringLiteral(" — the authorisation address is not the back-end's"));
        co_return;
    }
    // A signature is bound to one socket id, so the id and generation are remembered before the
    // first suspension. After each wait current() compares them, and an answer meant for an
    // earlier link is dropped.
    const QString sid = *m_socketId;
    const int generation = m_generation;
    const AuthAnswer answer = co_await guardedBy(this, broadcastAuthentication(channel, critical, *token, sid, source));
    const auto current = [&] { return m_socketId == sid && m_generation == generation && m_channel; };
    if (!current()) {
        co_return;
    }
    const auto auth = answer.data.find("auth");
    if (auth != answer.data.end() && auth->is_string() && !auth->get_ref<const std::string&>().empty()) {
        const Json channelData = answer.data.contains("channel_data") ? answer.data.at("channel_data") : Json();
        subscribe(QString::fromStdString(auth->get<std::string>()), channel, channelData);
        if (!current()) {
            co_return;
        }
        const bool joined = co_await guardedBy(this, awaitJoin(channel));
        // A false result also comes from cleanupChannel when the link is torn down. Checking
        // current() again keeps that case from closing the link that came after it.
        if (!joined && current()) {
            dropLink(QStringLiteral("no subscription_succeeded for ") + channel);
        }
    } else if (answer.retryable) {
        // Closing the link is how a retry is made: onLinkEnded schedules a reconnect, and the new
        // socket id starts every channel afresh. This holds for non-critical channels too.
        dropLink(QStringLiteral("auth failed for ") + channel);
    } else {
        socketTrace()(channel + QStringLiteral(" unavailable — not retryable"));
    }
}

// Asks the back-end to sign the subscription and sorts the outcome by whether another try could
// help. No answer, 408, 5xx and a 200 without JSON are flagged retryable; a 401, other statuses
// such as 403, and a refused address or redirect are not. The caller drops the link for the first
// group and goes without the channel for the second.
QCoro::Task<WebSocketManager::AuthAnswer> WebSocketManager::broadcastAuthentication(QString channel, bool critical,
                                                                                     QString token, QString socketId,
                                                                                     TokenSource source)
{
    const std::optional<QString> endpoint = authorisationEndpoint();
    if (!endpoint) {
        co_return AuthAnswer{};
    }
    auto form = std::make_shared<FormData>();
    form->urlEncoded = true;
    form->fields = {{QStringLiteral("socket_id"), socketId}, {QStringLiteral("channel_name"), channel}};
    RestPostOptions options;
    options.body = std::move(form);
    options.bearer = ExplicitBearer{token, source};
    // The endpoint is the active tenant's own host (authorisationEndpoint),
    // and only that host may receive the token.
    options.tenantOverride = m_tenantId;
    options.injectLocationId = false;
    // A refused token is this link's to report (critical channels only).
    options.skipSessionPolicy = true;
    options.transferTimeout = kAuthTimeout;
    options.maxResponseBytes = kMaxAuthAnswerBytes;

    std::optional<int> failedStatus;
    bool retryable = false;
    HttpResponse response;
    try {
        // The client is shared: it outlives the manager, which cancels what
        // is still in flight when it goes.
        const std::shared_ptr<HttpRestClient> rest = m_rest;
        response = co_await guardedBy(this, rest->post(*endpoint, std::move(options), m_authCancel));
    } catch (const RestClientException& error) {
        failedStatus = error.statusCode();
        // No answer (no connection, nothing moved in time, an answer too
        // large) is worth another try; a refused address or redirect is not.
        retryable = !failedStatus && !dynamic_cast<const ClientException*>(&error);
    }
    if (!failedStatus && retryable) {
        socketTrace()(QStringLiteral("auth error ") + channel);
        co_return AuthAnswer{Json::object(), true};
    }
    // A response that was never filled in keeps its default status 0. Together with the test
    // above, this is the exception that carried no status and is not worth repeating.
    if (!failedStatus && response.statusCode == 0) {
        socketTrace()(QStringLiteral("auth refused ") + channel);
        co_return AuthAnswer{};
    }
    // The client throws on error statuses, so the number comes from the exception if there was one
    // and from the response otherwise.
    const int status = failedStatus.value_or(response.statusCode);
    if (status == 401) {
        const QString user = m_socketUserId ? QString::number(*m_socketUserId) : QStringLiteral("none");
        QString line = QStringLiteral("auth 401 ") + channel + QStringLiteral(" (") + toString(source) +
                       QStringLiteral(", user=") + user + QStringLiteral(", tenant=") + m_tenantId.value_or(QString()) +
                       u')';
        if (critical) {
            socketTrace()(line + QStringLiteral(" → invalidating session"));
            // Tears the link down, so when the caller resumes its current() check fails and it
            // stops there.
            invalidateAuth(source, *endpoint);
        } else {
            socketTrace()(line + QStringLiteral(" → non-critical, skipping channel"));
        }
        co_return AuthAnswer{};
    }
    if (status == 408 || status >= 500) {
        socketTrace()(QStringLiteral("auth %1 ").arg(status) + channel);
        co_return AuthAnswer{Json::object(), true};
    }
    if (status != 200) {
        socketTrace()(QStringLiteral("auth %1 ").arg(status) + channel);
        co_return AuthAnswer{};
    }
    // A body that is not JSON arrives as a plain JSON string, so isJson has to be asked; the
    // discarded value marks that case for the test below.
    Json decoded = response.isJson ? std::move(response.data) : Json(Json::value_t::discarded);
    if (decoded.is_discarded()) {
        socketTrace()(QStringLiteral("auth 200 without JSON ") + channel);
        co_return AuthAnswer{Json::object(), true};
    }
    socketTrace()(QStringLiteral("auth 200 OK ") + channel);
    // Valid JSON that is not an object, such as [], becomes an empty object. The caller then finds
    // no "auth" in it and skips the channel without a retry.
    co_return AuthAnswer{decoded.is_object() ? std::move(decoded) : Json::object(), false};
}

void WebSocketManager::subscribe(const QString& auth, const QString& channel, const Json& channelData)
{
    const Json frame{{"event", "pusher:subscribe"},
                     {"data", {{"auth", auth.toStdString()}, {"channel", channel.toStdString()}, {"channel_data", channelData}}}};
    socketTrace()(QStringLiteral("→ pusher:subscribe ") + channel);
    // For a presence channel a failed write is only logged by send(). The caller's awaitJoin then
    // runs into its time-out, and that drops the link.
    if (channel.contains(QLatin1String("presence"))) {
        send(frame);
        return;
    }
    const QString text = QString::fromStdString(frame.dump());
    if (!m_channel || m_channel->sendTextMessage(text) != text.toUtf8().size()) {
        socketTrace()(QStringLiteral("subscribe write failed for ") + channel);
        scheduleReconnect();
    }
}

// Waits for the server's word on a channel. The confirmation may already be in, in which case
// there is no wait; otherwise callers asking for the same channel share one waiter and one
// deadline, and get the same result.
QCoro::Task<bool> WebSocketManager::awaitJoin(QString channel)
{
    if (m_joinedChannels.contains(channel)) {
        co_return true;
    }
    std::shared_ptr<JoinWaiter> waiter = m_pendingJoins.value(channel);
    if (!waiter) {
        waiter = std::make_shared<JoinWaiter>();
        m_pendingJoins.insert(channel, waiter);
        // The timer belongs to the waiter, so a strong pointer in its callback would form a cycle
        // and keep both alive.
        std::weak_ptr<JoinWaiter> weak = waiter;
        waiter->m_timer = clock().schedule(kJoinTimeout, false, this, [this, channel, weak] {
            const std::shared_ptr<JoinWaiter> expired = weak.lock();
            if (!expired) {
                return;
            }
            // The entry is removed only if it is still this waiter, since a later link may have
            // put another one under the same name.
            if (m_pendingJoins.value(channel) == expired) {
                m_pendingJoins.remove(channel);
            }
            expired->complete(false);
        });
    }
    const bool ok = co_await *waiter;
    co_return ok;
}

void WebSocketManager::resolveJoin(const Json& channel, bool ok)
{
    if (!channel.is_string()) {
        return;
    }
    const QString name = QString::fromStdString(channel.get<std::string>());
    if (ok) {
        // Recorded even when nobody waits yet, so that a later awaitJoin returns at once. A
        // failure is not recorded; it only reaches those already waiting.
        m_joinedChannels.insert(name);
        socketTrace()(QStringLiteral("✓ JOINED channel=") + name);
        Q_EMIT channelJoined(name);
    } else {
        socketTrace()(QStringLiteral("✕ JOIN FAILED channel=") + name);
    }
    // take() removes the entry before the waiters resume, so code they run that asks for this
    // channel again does not meet a finished waiter.
    if (const std::shared_ptr<JoinWaiter> waiter = m_pendingJoins.take(name)) {
        waiter->complete(ok);
    }
}

// Ends the link because the back-end refused the token, and reports it once. Both critical
// channels can get a 401 on the same link, and the second finds the flag set. The flag also blocks
// scheduleReconnect until rebind clears it.
void WebSocketManager::invalidateAuth(TokenSource source, const QString& endpoint)
{
    if (m_authInvalidated) {
        return;
    }
    m_authInvalidated = true;
    if (m_reconnectTimer) {
        m_reconnectTimer->cancel();
    }
    stopKeepAlive();
    cleanupChannel();
    // Emitted here because cleanupChannel has cut the socket's handlers, so onLinkEnded will not
    // announce the end.
    Q_EMIT linkChanged(false);
    AuthFailureStream::instance().emit(UnauthorizedFailure{endpoint, source});
}

void WebSocketManager::handlePusherError(const Json& data)
{
    const std::optional<Json> payload = objectOf(data);
    std::optional<qint64> code;
    if (payload && payload->contains("code")) {
        code = json_reader::integralOf(payload->at("code"));
    }
    QString message;
    if (payload && payload->contains("message") && payload->at("message").is_string()) {
        message = QString::fromStdString(payload->at("message").get<std::string>()).left(200);
    }
    socketTrace()(QStringLiteral("pusher:error code=") + (code ? QString::number(*code) : QStringLiteral("none")) +
            QStringLiteral(" message=") + message);
    // Three outcomes by code. 4000 to 4099 stops reconnecting; the flag is set before the close,
    // so onLinkEnded still cleans up but scheduleReconnect returns. 4200 and above leaves the
    // delay as it is. Anything else, including no code, adds a step: from 0 attempts, a 4100 gives
    // 1, and scheduleReconnect makes it 2 if the link was too short-lived to reset the count.
    if (code && *code >= 4000 && *code <= 4099) {
        // The server will not take this client as it is: wait for a new binding.
        m_halted = true;
        if (m_reconnectTimer) {
            m_reconnectTimer->cancel();
        }
        stopKeepAlive();
        if (m_channel) {
            m_channel->close(QWebSocketProtocol::CloseCodeGoingAway);
        }
        return;
    }
    if (code && *code >= 4200) {
        return;
    }
    m_reconnectAttempts = std::clamp(m_reconnectAttempts + 1, 1, kMaxReconnectSteps);
}

// Plans the next attempt, replacing one already planned. The delay grows by one kReconnectStep per
// failure up to kMaxReconnectSteps: three failures in a row wait 1, 2 and 3 steps if the limit
// allows. A link that lasted kStableUptime starts the count again.
void WebSocketManager::scheduleReconnect()
{
    if (m_connected || m_connecting || m_halted || m_authInvalidated || !m_tenantId) {
        return;
    }
    if (m_uptime && std::chrono::microseconds(m_uptime->elapsedMicros()) >= kStableUptime) {
        m_reconnectAttempts = 0;
    }
    // Dropped after use, so that one long-lived link does not reset the count again when the
    // attempts after it fail.
    m_uptime.reset();
    m_reconnectAttempts = std::clamp(m_reconnectAttempts + 1, 1, kMaxReconnectSteps);
    if (m_reconnectTimer) {
        m_reconnectTimer->cancel();
    }
    const auto delay = std::chrono::duration_cast<std::chrono::milliseconds>(kReconnectStep * m_reconnectAttempts);
    socketTrace()(QStringLiteral("reconnect in %1 ms (attempt %2)").arg(delay.count()).arg(m_reconnectAttempts));
    m_reconnectTimer = clock().schedule(delay, false, this, [this] { initWebSocketConnection(); });
    Q_EMIT reconnectScheduled(delay);
}

// The common teardown, harmless when no link exists. It emits no signal and plans no reconnect;
// callers do so where it applies. Raising the generation comes first, because the waiters
// completed at the end resume inside this call and must already see themselves as outdated.
void WebSocketManager::cleanupChannel()
{
    ++m_generation;
    m_connected = false;
    m_connecting = false;
    stopKeepAlive();
    if (QWebSocket* socket = m_channel) {
        m_channel = nullptr;
        // Without this the close below would reach onLinkEnded or handleText for a link the
        // manager has already let go.
        disconnect(socket, nullptr, this, nullptr);
        // A socket that is already unconnected will not signal another disconnect, so it is
        // scheduled for deletion now; an open one lives on until its close has finished.
        if (socket->state() == QAbstractSocket::UnconnectedState) {
            socket->deleteLater();
        } else {
            connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
            socket->close(QWebSocketProtocol::CloseCodeNormal, QStringLiteral("Normal closure"));
        }
    }
    m_joinedChannels.clear();
    // The map is emptied before anyone is woken, so a coroutine that changes m_pendingJoins cannot
    // upset the loop.
    const auto waiting = std::exchange(m_pendingJoins, {});
    for (const std::shared_ptr<JoinWaiter>& waiter : waiting) {
        waiter->complete(false);
    }
}

void WebSocketManager::stopKeepAlive()
{
    if (m_activityTimer) {
        m_activityTimer->cancel();
        m_activityTimer.reset();
    }
    if (m_pongTimer) {
        m_pongTimer->cancel();
        m_pongTimer.reset();
    }
}

// Restarts the silence period; called for received frames, not for sent ones. With a period of 120
// s, a silent link is pinged after 120 s and dropped after 240 s.
void WebSocketManager::bumpActivity()
{
    if (m_pongTimer) {
        m_pongTimer->cancel();
    }
    if (m_activityTimer) {
        m_activityTimer->cancel();
    }
    m_activityTimer = clock().schedule(m_activityTimeout, false, this, [this] { sendPing(); });
}

void WebSocketManager::sendPing()
{
    send(Json{{"event", "pusher:ping"}, {"data", Json::object()}});
    if (m_pongTimer) {
        m_pongTimer->cancel();
    }
    // The pong deadline is as long as the silence period. bumpActivity cancels it on the next
    // valid frame and restarts the activity timer.
    m_pongTimer = clock().schedule(m_activityTimeout, false, this, [this] {
        dropLink(QStringLiteral("no pong within %1s").arg(m_activityTimeout.count()));
    });
}

void WebSocketManager::send(const Json& frame)
{
    if (!m_channel) {
        return;
    }
    const QString text = QString::fromStdString(frame.dump());
    // sendTextMessage returns the bytes it took, hence the comparison with the UTF-8 size rather
    // than the character count. A short write is only logged; a dead link is left to the
    // keep-alive or the socket's own close.
    if (m_channel->sendTextMessage(text) != text.toUtf8().size()) {
        socketTrace()(QStringLiteral("send failed: ") + m_channel->errorString());
    }
}

// Only asks the socket to close. m_channel stays set so that onLinkEnded recognises the socket and
// does the cleanup, the signal and the reconnect. Timers stop first, so no ping or pong deadline
// fires during the closing handshake.
void WebSocketManager::dropLink(const QString& reason)
{
    socketTrace()(reason + QStringLiteral(" → dropping the link"));
    stopKeepAlive();
    if (m_channel) {
        m_channel->close(QWebSocketProtocol::CloseCodeGoingAway);
    }
}

} // namespace zarvo
