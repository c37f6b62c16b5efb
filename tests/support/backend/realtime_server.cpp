/*
 * Speaks the server side of a websocket and of the Pusher protocol on sockets handed over by an
 * HTTPS server. A request goes through accept and upgrade, which answers the handshake and
 * registers a Connection; from then on onReadable cuts the byte stream into frames, onMessage
 * reads the JSON and onSubscribe checks signatures. Events enter through handleTrigger or trigger
 * and leave through sendJson and sendFrame. Connections are dropped from the list when their
 * socket disconnects, while the client records stay, so that what a client did can be read
 * afterwards.
 */
#include "realtime_server.h"

#include "dev_backend.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSslSocket>
#include <QUrlQuery>

#include <algorithm>

namespace zarvo::devbackend {

namespace {

using nlohmann::json;

// Applies both to the length one frame announces and to the sum of a message's fragments.
constexpr qsizetype kMaxMessageBytes = 64 * 1024;
// Counts in both directions: a timestamp 600 seconds old or 600 seconds ahead still passes, 601
// does not.
constexpr qint64 kTimestampWindowSeconds = 600;
// Fixed by the websocket standard (RFC 6455); with another value clients reject the handshake.
constexpr auto kWebSocketGuid = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";

// The low four bits of a frame's first byte. Values from 0x8 up are control frames, which may
// arrive between the fragments of a message.
enum Opcode : quint8 { continuation = 0x0, text = 0x1, binary = 0x2, close = 0x8, ping = 0x9, pong = 0xA };

QByteArray hmacHex(const QByteArray& secret, const QByteArray& message)
{
    return QMessageAuthenticationCode::hash(message, secret, QCryptographicHash::Sha256).toHex();
}

// Gathers the differences of all bytes before deciding, so the time taken does not depend on where
// the first mismatch lies. Only a difference in length returns early.
bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i) {
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    }
    return diff == 0;
}

// A missing key, a value of another type and a non-object all give an empty string, so callers
// need just one check and json::at cannot throw here.
QString realtimeTextOf(const json& object, const char* key)
{
    return object.is_object() && object.contains(key) && object.at(key).is_string()
               ? QString::fromStdString(object.at(key).get<std::string>())
               : QString();
}

} // namespace

// State of one upgraded socket, held by shared pointer in m_connections. `buffer` keeps bytes not
// yet decoded as frames, `fragments` the payload of an unfinished message and `fragmentOpcode` the
// type its first frame gave. `record` is an index and not a pointer, because m_clients may move
// its elements when it grows. Once `closing` is set, no further frames are read and broadcasts
// skip the connection.
struct RealtimeServer::Connection {
    QPointer<QSslSocket> socket;
    QByteArray buffer;
    QByteArray fragments;
    quint8 fragmentOpcode = 0;
    QString socketId;
    QSet<QString> channels;
    std::size_t record = 0;
    bool closing = false;
};

RealtimeServer::RealtimeServer(Options options, QObject* parent) : QObject(parent), m_options(std::move(options))
{
    if (m_options.secret.isEmpty()) {
        QByteArray random(24, Qt::Uninitialized);
        // fillRange counts 32-bit words, so the buffer size must be a multiple of four: 24 bytes
        // are 6 words and become 48 hex digits.
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(random.data()), random.size() / 4);
        m_options.secret = QString::fromLatin1(random.toHex());
    }
}

RealtimeServer::~RealtimeServer()
{
    // The sockets may outlive this object. QObject would cut the signal connections too, but only
    // after m_connections and m_clients are destroyed, and a disconnect signal in between would
    // reach handlers that use them.
    for (const auto& connection : m_connections) {
        if (connection->socket) {
            connection->socket->disconnect(this);
        }
    }
}

QString RealtimeServer::signature(const QString& socketId, const QString& channel, const QString& channelData) const
{
    QByteArray message = socketId.toUtf8() + ':' + channel.toUtf8();
    // Without channel data no trailing colon is added; client and server must sign the very same
    // bytes. onSubscribe calls this method to get the value it expects.
    if (!channelData.isEmpty()) {
        message += ':' + channelData.toUtf8();
    }
    return m_options.key + u':' + QString::fromLatin1(hmacHex(m_options.secret.toUtf8(), message));
}

int RealtimeServer::openConnections() const
{
    // A connection that is closing stays in the list until its socket reports the disconnect, so
    // the list's size alone would count too many.
    return int(std::count_if(m_connections.begin(), m_connections.end(),
                             [](const auto& c) { return c->socket && !c->closing; }));
}

QSet<QString> RealtimeServer::subscribedChannels() const
{
    QSet<QString> channels;
    for (const auto& connection : m_connections) {
        if (connection->socket && !connection->closing) {
            channels.unite(connection->channels);
        }
    }
    return channels;
}

RealtimeServer::ClientRecord* RealtimeServer::recordOf(const Connection& connection)
{
    return connection.record < m_clients.size() ? &m_clients[connection.record] : nullptr;
}

void RealtimeServer::accept(QSslSocket* socket, const RecordedRequest& request, const QByteArray& pending)
{
    // Counts requests that are later refused or held as well.
    ++m_upgradeRequests;
    if (m_holdUpgrades) {
        QPointer<QSslSocket> guarded(socket);
        // The request and the pending bytes are captured by value since the caller's references
        // end with this call. The socket may be deleted during the wait, which the QPointer turns
        // into a skipped upgrade.
        m_heldUpgrades.push_back([this, guarded, request, pending] {
            if (guarded) {
                upgrade(guarded, request, pending);
            }
        });
        return;
    }
    upgrade(socket, request, pending);
}

void RealtimeServer::releaseUpgrades()
{
    m_holdUpgrades = false;
    // The list is emptied before anything runs, so no entry can be resumed twice. Requests are
    // answered in the order they came.
    const auto held = std::exchange(m_heldUpgrades, {});
    for (const auto& resume : held) {
        resume();
    }
}

void RealtimeServer::upgrade(QSslSocket* socket, const RecordedRequest& request, const QByteArray& pending)
{
    const QByteArray key = request.header("sec-websocket-key");
    const bool asksUpgrade = request.method == QLatin1String("GET") &&
                             request.header("upgrade").toLower() == "websocket" && !key.isEmpty() &&
                             request.header("sec-websocket-version") == "13";
    // A negative count refuses until it is changed, a positive one is used up request by request.
    // Being told to refuse gives 503 for a proper upgrade request; a malformed one gets 400 in
    // either case.
    if (m_refuseUpgrades != 0 || !asksUpgrade) {
        if (m_refuseUpgrades > 0) {
            --m_refuseUpgrades;
        }
        const int status = asksUpgrade ? 503 : 400;
        socket->write("HTTP/1.1 " + QByteArray::number(status) +
                      (status == 503 ? " Service Unavailable" : " Bad Request") +
                      "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        socket->disconnectFromHost();
        return;
    }
    // The handshake proof: SHA-1 over the client's key text followed by the GUID, as base64. The
    // key is used as sent, without decoding it.
    const QByteArray accept =
        QCryptographicHash::hash(QByteArray(key + kWebSocketGuid), QCryptographicHash::Sha1).toBase64();
    socket->write("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                  "Sec-WebSocket-Accept: " +
                  accept + "\r\n\r\n");

    auto connection = std::make_shared<Connection>();
    connection->socket = socket;
    connection->buffer = pending;
    // The running number after the dot makes the id unique within this server even if the random
    // part repeats, as in "482913.1" and "482913.2". Clients sign this id, so a signature is tied
    // to one connection.
    connection->socketId = QStringLiteral("%1.%2").arg(QRandomGenerator::global()->bounded(100000, 999999)).arg(m_nextSocket++);
    // The index must be read before the push below; it then names the new element.
    connection->record = m_clients.size();
    m_clients.push_back(ClientRecord{connection->socketId, {}, {}, true, 0, 0});
    m_connections.push_back(connection);
    // The handlers hold only a weak pointer, otherwise they would keep the Connection alive as
    // long as the socket. After dropAll has released it they do nothing.
    std::weak_ptr<Connection> weak = connection;
    connect(socket, &QSslSocket::readyRead, this, [this, weak] {
        if (const auto live = weak.lock()) {
            onReadable(live);
        }
    });
    connect(socket, &QSslSocket::disconnected, this, [this, weak] {
        if (const auto live = weak.lock()) {
            if (ClientRecord* record = recordOf(*live)) {
                record->open = false;
            }
            live->closing = true;
            std::erase(m_connections, live);
        }
    });

    // The application key and protocol version come from the address.
    const QString expectedPath = QStringLiteral("/app/") + m_options.key;
    const QUrlQuery query(request.query);
    // Checked only after the 101 answer, because the client learns the reason from a pusher:error
    // frame and a close code, and both need an open websocket.
    if (request.path != expectedPath) {
        sendJson(*connection, json{{"event", "pusher:error"},
                                   {"data", {{"code", 4001}, {"message", "App key not in this cluster"}}}});
        m_clients[connection->record].refusedWith = 4001;
        closeConnection(*connection, 4001, "Unknown app key");
        return;
    }
    if (query.queryItemValue(QStringLiteral("protocol")) != QLatin1String("7")) {
        sendJson(*connection, json{{"event", "pusher:error"},
                                   {"data", {{"code", 4007}, {"message", "Unsupported protocol version"}}}});
        m_clients[connection->record].refusedWith = 4007;
        closeConnection(*connection, 4007, "Unsupported protocol version");
        return;
    }
    // Replaced data stands for the whole object, so a replaced activity timeout has no effect
    // beside it.
    json established = m_establishedData
                           ? *m_establishedData
                           : json{{"socket_id", connection->socketId.toStdString()},
                                  {"activity_timeout", m_activityValue ? *m_activityValue : json(m_options.activityTimeout)}};
    // The protocol carries "data" as a string that itself holds JSON, hence the dump inside the
    // frame.
    sendJson(*connection, json{{"event", "pusher:connection_established"}, {"data", established.dump()}});
    // Bytes that came along with the HTTP request have already been read from the socket, so
    // readyRead may not fire for them; they are decoded here.
    if (!connection->buffer.isEmpty()) {
        onReadable(connection);
    }
}

// Decodes as many complete frames as the buffer holds. An incomplete frame is left in place and
// decoded again from its first byte when more data arrives, so no parsing state is kept between
// calls apart from the fragments.
void RealtimeServer::onReadable(const std::shared_ptr<Connection>& connection)
{
    QSslSocket* socket = connection->socket;
    if (!socket) {
        return;
    }
    connection->buffer.append(socket->readAll());
    QByteArray& in = connection->buffer;
    while (!connection->closing && in.size() >= 2) {
        const auto b0 = quint8(in[0]);
        const auto b1 = quint8(in[1]);
        const bool fin = b0 & 0x80;
        const quint8 opcode = b0 & 0x0F;
        const bool masked = b1 & 0x80;
        quint64 length = b1 & 0x7F;
        qsizetype at = 2;
        // Lengths up to 125 sit in the second byte itself. 126 announces two more length bytes and
        // 127 eight, highest byte first: 0x01 0x2C reads as 300.
        if (length == 126) {
            if (in.size() < 4) {
                return;
            }
            length = (quint64(quint8(in[2])) << 8) | quint8(in[3]);
            at = 4;
        } else if (length == 127) {
            if (in.size() < 10) {
                return;
            }
            length = 0;
            for (int i = 0; i < 8; ++i) {
                length = (length << 8) | quint8(in[2 + i]);
            }
            at = 10;
        }
        if (!masked) {
            closeConnection(*connection, 1002, "Client frames must be masked");
            return;
        }
        // Must come before the size test below: once the length is known to be small, its
        // conversion to qsizetype and the sum cannot overflow. It also avoids buffering a frame
        // that would be refused anyway.
        if (length > quint64(kMaxMessageBytes)) {
            closeConnection(*connection, 1009, "Message too big");
            return;
        }
        if (in.size() < at + 4 + qsizetype(length)) {
            return;
        }
        const QByteArray mask = in.mid(at, 4);
        QByteArray payload = in.mid(at + 4, qsizetype(length));
        // `in` refers to the connection's buffer, so this moves on to the next frame. It happens
        // before the frame is handled, as the cases below may return.
        in.remove(0, at + 4 + qsizetype(length));
        for (qsizetype i = 0; i < payload.size(); ++i) {
            // The four mask bytes repeat over the payload, so byte 5 is combined with mask byte 1.
            payload[i] = char(payload[i] ^ mask[i % 4]);
        }
        switch (opcode) {
        case Opcode::ping:
            // A pong has to return the ping's payload unchanged.
            sendFrame(*connection, Opcode::pong, payload);
            break;
        case Opcode::pong:
            break;
        case Opcode::close: {
            // The code is two bytes, highest first: 0x03 0xE8 is 1000. 1005 stands for "no code
            // given" and must not be sent in a frame, so the answer below uses 1000 in its place.
            const int code = payload.size() >= 2 ? (quint8(payload[0]) << 8) | quint8(payload[1]) : 1005;
            if (ClientRecord* record = recordOf(*connection)) {
                record->closeCode = code;
            }
            closeConnection(*connection, quint16(code == 1005 ? 1000 : code));
            return;
        }
        case Opcode::text:
        case Opcode::binary:
        case Opcode::continuation: {
            // A frame with its own type starts a message and discards what an unfinished one left
            // behind. Continuation frames keep the type of the first frame.
            if (opcode != Opcode::continuation) {
                connection->fragments.clear();
                connection->fragmentOpcode = opcode;
            }
            connection->fragments += payload;
            if (connection->fragments.size() > kMaxMessageBytes) {
                closeConnection(*connection, 1009, "Message too big");
                return;
            }
            if (fin) {
                const QByteArray message = std::exchange(connection->fragments, {});
                // Binary messages are gathered and then dropped, since the protocol's messages are
                // text.
                if (connection->fragmentOpcode == Opcode::text) {
                    onMessage(connection, message);
                }
            }
            break;
        }
        default:
            closeConnection(*connection, 1002, "Unknown opcode");
            return;
        }
    }
}

void RealtimeServer::onMessage(const std::shared_ptr<Connection>& connection, const QByteArray& text)
{
    // Parsing without exceptions: bad JSON gives a discarded value, and the message is ignored
    // with the connection left open.
    const json frame = json::parse(text.constBegin(), text.constEnd(), nullptr, false);
    if (frame.is_discarded() || !frame.is_object()) {
        return;
    }
    const QString event = realtimeTextOf(frame, "event");
    if (ClientRecord* record = recordOf(*connection)) {
        record->events << event;
    }
    // Emitted before the event is acted on, so a directly connected slot runs before the server
    // has answered.
    Q_EMIT clientEvent(connection->socketId, event);
    if (event == QLatin1String("pusher:ping")) {
        if (m_answerPings) {
            sendJson(*connection, json{{"event", "pusher:pong"}, {"data", json::object()}});
        }
    } else if (event == QLatin1String("pusher:subscribe")) {
        // Missing data becomes a JSON null, from which onSubscribe reads an empty channel name and
        // returns without an answer.
        onSubscribe(connection, frame.contains("data") ? frame.at("data") : json());
    } else if (event == QLatin1String("pusher:unsubscribe")) {
        const json data = frame.contains("data") ? frame.at("data") : json();
        connection->channels.remove(realtimeTextOf(data, "channel"));
    }
}

// Runs its checks in a fixed order: scripted failure, signature, then member data. The channel is
// joined only after all have passed, and a withheld answer comes last.
void RealtimeServer::onSubscribe(const std::shared_ptr<Connection>& connection, const json& data)
{
    const QString channel = realtimeTextOf(data, "channel");
    const QString auth = realtimeTextOf(data, "auth");
    const bool presence = channel.startsWith(QLatin1String("presence-"));
    const bool isPrivate = channel.startsWith(QLatin1String("private-"));
    QString channelData;
    if (presence) {
        channelData = realtimeTextOf(data, "channel_data");
    }
    const auto refuse = [&](const char* why) {
        sendJson(*connection, json{{"event", "pusher:subscription_error"},
                                   {"channel", channel.toStdString()},
                                   {"data", json{{"type", "AuthError"}, {"error", why}, {"status", 401}}.dump()}});
    };
    if (channel.isEmpty()) {
        return;
    }
    // operator[] adds a zero for an unknown channel, so the reference is valid. A scripted failure
    // is used up whether or not the signature would have been right.
    if (int& failing = m_fail[channel]; failing > 0) {
        --failing;
        refuse("Scripted subscription failure");
        return;
    }
    // Other channels are public and need no signature.
    if (presence || isPrivate) {
        const QString expected = signature(connection->socketId, channel, channelData);
        if (!sameBytes(auth.toUtf8(), expected.toUtf8())) {
            refuse("Invalid signature");
            return;
        }
    }
    if (presence) {
        const json member = json::parse(channelData.toStdString(), nullptr, false);
        if (member.is_discarded() || !member.is_object() || !member.contains("user_id")) {
            refuse("Presence channels need channel_data with a user_id");
            return;
        }
    }
    connection->channels.insert(channel);
    if (ClientRecord* record = recordOf(*connection)) {
        record->subscribed << channel;
    }
    // Only the answer is left out. The channel is already joined and recorded, so events triggered
    // on it still reach this client.
    if (int& withheld = m_withhold[channel]; withheld > 0) {
        --withheld;
        return;
    }
    json answer = json::object();
    if (presence) {
        const json member = json::parse(channelData.toStdString(), nullptr, false);
        // Member ids are sent as strings: a user_id of 42 becomes "42", while a string is taken as
        // it is, without the quotes dump would add.
        const std::string id = member.at("user_id").is_string() ? member.at("user_id").get<std::string>()
                                                                : member.at("user_id").dump();
        // Lists just the subscribing member; others on the same channel are not included.
        answer = json{{"presence",
                       {{"ids", json::array({id})},
                        {"hash", {{id, member.contains("user_info") ? member.at("user_info") : json::object()}}},
                        {"count", 1}}}};
    }
    sendJson(*connection, json{{"event", "pusher_internal:subscription_succeeded"},
                               {"channel", channel.toStdString()},
                               {"data", answer.dump()}});
}

void RealtimeServer::trigger(const QString& channel, const QString& event, const QString& data)
{
    const json frame{{"event", event.toStdString()}, {"channel", channel.toStdString()}, {"data", data.toStdString()}};
    // Works on a copy, as a write may end in a disconnect whose handler erases from m_connections.
    // The shared pointers also keep each Connection alive during the loop.
    const auto connections = m_connections;
    for (const auto& connection : connections) {
        if (connection->socket && !connection->closing && connection->channels.contains(channel)) {
            sendJson(*connection, frame);
        }
    }
}

// Checks path, key, timestamp, body digest and signature before it reads the body as JSON, and
// returns at the first failure. Nothing is broadcast until the whole request has been accepted.
std::pair<int, QByteArray> RealtimeServer::handleTrigger(const RecordedRequest& request)
{
    const auto error = [](int status, const char* message) {
        return std::pair<int, QByteArray>{status, QByteArray::fromStdString(json{{"error", message}}.dump())};
    };
    if (request.method != QLatin1String("POST") ||
        request.path != QStringLiteral("/apps/") + m_options.appId + QStringLiteral("/events")) {
        return error(404, "Unknown application");
    }
    // The query as sent; the signature covers every parameter but itself,
    // sorted by name, in their sent (encoded) form.
    QList<std::pair<QString, QString>> params;
    QString signatureValue;
    for (const QString& part : request.query.split(u'&', Qt::SkipEmptyParts)) {
        const QString name = QUrl::fromPercentEncoding(part.section(u'=', 0, 0).toUtf8());
        // Takes everything after the first equals sign, so a value may contain further ones. Names
        // and values are percent-decoded before they enter the signed text.
        const QString value = QUrl::fromPercentEncoding(part.section(u'=', 1).toUtf8());
        if (name == QLatin1String("auth_signature")) {
            signatureValue = value;
        } else {
            params.append({name, value});
        }
    }
    std::sort(params.begin(), params.end());
    QMap<QString, QString> byName;
    QStringList joined;
    for (const auto& [name, value] : params) {
        // With a repeated name the later one in sort order wins here, whereas the signed text
        // keeps both: for a=2&a=1 the map holds 2.
        byName.insert(name, value);
        joined << name.toLower() + u'=' + value;
    }
    if (byName.value(QStringLiteral("auth_key")) != m_options.key) {
        return error(401, "Unknown auth_key");
    }
    bool numeric = false;
    const qint64 timestamp = byName.value(QStringLiteral("auth_timestamp")).toLongLong(&numeric);
    // A missing timestamp is an empty string, which does not convert and is refused here too.
    if (!numeric || std::abs(QDateTime::currentSecsSinceEpoch() - timestamp) > kTimestampWindowSeconds) {
        return error(401, "Timestamp expired");
    }
    // The signature covers the query but not the body itself; this digest, being one of the signed
    // parameters, ties the two together.
    const QByteArray bodyMd5 = QCryptographicHash::hash(request.body, QCryptographicHash::Md5).toHex();
    if (byName.value(QStringLiteral("body_md5")).toLatin1() != bodyMd5) {
        return error(401, "Body MD5 does not match");
    }
    // Method, path and parameters on three lines, for instance "POST", "/apps/1/events" and
    // "auth_key=...&auth_timestamp=...".
    const QByteArray toSign = request.method.toLatin1() + '\n' + request.path.toUtf8() + '\n' + joined.join(u'&').toUtf8();
    if (!sameBytes(signatureValue.toLatin1(), hmacHex(m_options.secret.toUtf8(), toSign))) {
        return error(401, "Invalid signature");
    }
    const json body = json::parse(request.body.constBegin(), request.body.constEnd(), nullptr, false);
    const QString name = realtimeTextOf(body, "name");
    if (body.is_discarded() || name.isEmpty() || !body.contains("data") || !body.at("data").is_string()) {
        return error(400, "An event needs a name and a data text");
    }
    QStringList channels;
    // If "channels" is an array, "channel" is ignored, even when the array is empty. Entries that
    // are not strings are skipped and do not count towards the limit.
    if (body.contains("channels") && body.at("channels").is_array()) {
        for (const json& channel : body.at("channels")) {
            if (channel.is_string()) {
                channels << QString::fromStdString(channel.get<std::string>());
            }
        }
    } else if (!realtimeTextOf(body, "channel").isEmpty()) {
        channels << realtimeTextOf(body, "channel");
    }
    if (channels.isEmpty() || channels.size() > 100) {
        return error(400, "An event needs between 1 and 100 channels");
    }
    // A channel listed twice gets the event twice.
    for (const QString& channel : std::as_const(channels)) {
        trigger(channel, name, QString::fromStdString(body.at("data").get<std::string>()));
    }
    return {200, QByteArrayLiteral("{}")};
}

void RealtimeServer::dropAll()
{
    // The list is emptied first because abort can emit disconnected at once, and that handler
    // erases from m_connections. The local copy keeps the connections alive meanwhile.
    const auto connections = std::exchange(m_connections, {});
    for (const auto& connection : connections) {
        connection->closing = true;
        if (ClientRecord* record = recordOf(*connection)) {
            record->open = false;
        }
        if (connection->socket) {
            connection->socket->abort();
        }
    }
}

void RealtimeServer::sendError(int code, const QString& message)
{
    const auto connections = m_connections;
    for (const auto& connection : connections) {
        if (connection->socket && !connection->closing) {
            // The error must go out before closeConnection, whose close frame ends the exchange.
            sendJson(*connection, json{{"event", "pusher:error"},
                                       {"data", {{"code", code}, {"message", message.toStdString()}}}});
            closeConnection(*connection, quint16(code), message.toUtf8());
        }
    }
}

void RealtimeServer::sendRaw(const QByteArray& text, bool binaryFrame)
{
    const auto connections = m_connections;
    for (const auto& connection : connections) {
        if (connection->socket && !connection->closing) {
            sendFrame(*connection, binaryFrame ? Opcode::binary : Opcode::text, text);
        }
    }
}

// Writes one complete, unmasked frame, as a server must. It tests only for the socket and not for
// `closing`.
void RealtimeServer::sendFrame(Connection& connection, quint8 opcode, const QByteArray& payload)
{
    if (!connection.socket) {
        return;
    }
    QByteArray frame;
    // 0x80 marks the final fragment; a text frame therefore starts with 0x81.
    frame.append(char(0x80 | opcode));
    // The shortest length form is required: 125 fits the single byte, 126 to 65535 take the marker
    // 126 and two bytes, larger sizes the marker 127 and eight. A size of 300 is written as 126,
    // 0x01, 0x2C.
    if (payload.size() < 126) {
        frame.append(char(payload.size()));
    } else if (payload.size() <= 0xFFFF) {
        frame.append(char(126));
        frame.append(char((payload.size() >> 8) & 0xFF));
        frame.append(char(payload.size() & 0xFF));
    } else {
        frame.append(char(127));
        for (int i = 7; i >= 0; --i) {
            frame.append(char((quint64(payload.size()) >> (8 * i)) & 0xFF));
        }
    }
    frame.append(payload);
    connection.socket->write(frame);
}

void RealtimeServer::sendJson(Connection& connection, const json& frame)
{
    sendFrame(connection, Opcode::text, QByteArray::fromStdString(frame.dump()));
}

// Sends the close frame and starts an orderly disconnect. A second call does nothing, so the first
// code is the one the client sees.
void RealtimeServer::closeConnection(Connection& connection, quint16 code, const QByteArray& reason)
{
    if (connection.closing) {
        return;
    }
    QByteArray payload;
    // Highest byte first: 4001 becomes 0x0F 0xA1.
    payload.append(char(code >> 8));
    payload.append(char(code & 0xFF));
    // A control frame may carry at most 125 bytes; two for the code and 120 of reason stay below
    // that.
    payload.append(reason.left(120));
    sendFrame(connection, Opcode::close, payload);
    connection.closing = true;
    if (connection.socket) {
        // Lets bytes already queued go out first, where abort would discard the close frame. The
        // list entry goes when the disconnected signal arrives.
        connection.socket->disconnectFromHost();
    }
}

} // namespace zarvo::devbackend
