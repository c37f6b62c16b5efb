#include "dev_backend.h"
#include "filter_options.h"
#include "paged_items.h"

#include <QDir>
#include <QFile>
#include <QNetworkProxy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <QRegularExpression>

#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

namespace zarvo::devbackend {

namespace {
constexpr int kMaxRecorded = 2000;
constexpr qsizetype kMaxHeaderBytes = 64 * 1024;
constexpr qsizetype kMaxBodyBytes = 32 * 1024 * 1024;

QByteArray reasonOf(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 411: return "Length Required";
    case 422: return "Unprocessable Content";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

QByteArray jsonMessage(const char* en, const char* ar)
{
    return QByteArray::fromStdString(nlohmann::json{{"message", {{"en", en}, {"ar", ar}}}}.dump());
}

bool pathMatches(const QString& pattern, const QString& path)
{
    if (pattern.endsWith(u'*')) {
        return path.startsWith(pattern.left(pattern.size() - 1));
    }
    return pattern == path;
}

void pipe(QTcpSocket* from, QTcpSocket* to)
{
    // A tunnel passes each piece on at once: with Nagle's algorithm a
    // request's body waited for the back-end's delayed acknowledgement of its
    // headers, tens of milliseconds a request.
    from->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    to->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    QObject::connect(from, &QTcpSocket::readyRead, to, [from, to] { to->write(from->readAll()); });
    QObject::connect(from, &QTcpSocket::disconnected, to, [to] { to->disconnectFromHost(); });
}
} // namespace

struct DevBackend::Connection {
    QPointer<QSslSocket> socket;
    QByteArray buffer;
    bool hung = false;
    // The request that waits for its answer (held or hung).
    std::optional<RecordedRequest> waiting;
};

struct DevBackend::Held {
    std::shared_ptr<Connection> connection;
    RecordedRequest request;
    // What is still to be sent; routed at the first release, so the answer
    // reflects the back-end's state as it stands then.
    std::optional<QByteArray> rest;
};

namespace {
// The certificates an earlier start kept in `file`: the CA, the server's
// certificate and its key, in that order.
std::optional<TestCertificates> kept(const QString& file)
{
    QFile in(file);
    if (file.isEmpty() || !in.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray pem = in.readAll();
    const QList<QSslCertificate> chain = QSslCertificate::fromData(pem, QSsl::Pem);
    const qsizetype keyAt = pem.indexOf("-----BEGIN PRIVATE KEY-----");
    if (chain.size() != 2 || keyAt < 0) {
        return std::nullopt;
    }
    TestCertificates certificates{chain[0].toPem(), chain[1].toPem(), pem.mid(keyAt)};
    if (certificates.serverKey().isNull()) {
        return std::nullopt;
    }
    return certificates;
}
} // namespace

DevBackend::DevBackend(Options options, QObject* parent) : QObject(parent), m_options(std::move(options)) {}

DevBackend::~DevBackend() = default;

void DevBackend::start()
{
    const std::optional<TestCertificates> earlier = kept(m_options.certificatesFile);
    const QStringList names{m_options.centralHost, u"*." + m_options.tenantHostSuffix};
    m_certificates = earlier                                  ? *earlier
                     : m_options.ownCertificateAuthority ? TestCertificates::make(names)
                                                         : TestCertificates::makeUnderProcessCa(names);
    if (!m_options.certificatesFile.isEmpty() && !earlier) {
        QFile out(m_options.certificatesFile);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            throw std::runtime_error("dev back-end: cannot write " + m_options.certificatesFile.toStdString());
        }
        out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        out.write(m_certificates.caCertificatePem + m_certificates.serverCertificatePem + m_certificates.serverKeyPem);
    }
    QString databaseFile = m_options.databaseFile;
    if (databaseFile.isEmpty()) {
        m_temporaryDir = std::make_unique<QTemporaryDir>();
        m_temporaryFolder = m_temporaryDir->path();
        databaseFile = m_temporaryDir->filePath(QStringLiteral("dev_backend.sqlite"));
    }
    m_store = std::make_unique<BackendStore>(databaseFile);
    m_einvoicing = std::make_unique<EinvoicingUnits>(*m_store, EinvoicingUnits::Routes{});
    m_posSync = std::make_unique<PosSyncBackend>(*m_store, PosSyncBackend::Routes{});
    m_locationOrders = std::make_unique<LocationOrders>(*m_store, LocationOrders::Routes{});
    m_tillSessions = std::make_unique<TillSessions>(*m_store, *m_posSync, TillSessions::Routes{});
    m_ordersDesk = std::make_unique<OrdersDesk>(*m_store);
    m_driverDesk = std::make_unique<DriverDesk>(*m_store);
    m_attendanceDesk = std::make_unique<AttendanceDesk>(*m_store);
    m_attendanceDesk->setAttendedListener(
        [this](qint64 userId, bool attended) { m_driverDesk->setAttended(userId, attended); });
    m_notificationsDesk = std::make_unique<NotificationsDesk>(*m_store);
    m_tasksDesk = std::make_unique<TasksDesk>(*m_store);
    // The location's order listing shows what the order push stored.
    m_posSync->setOrderStored([this](const QString& tenant, qint64 locationId, const QString&,
                                     const nlohmann::json& order) {
        m_locationOrders->putOrder(tenant, locationId, LocationOrders::listingOf(order));
    });
    m_returnsDesk = std::make_unique<PosReturnsDesk>(*m_store, PosReturnsDesk::Routes{});
    // A session the till opens is the one its return lookups come under.
    m_tillSessions->setSessionWatcher([this](const QString& tenant, const QString& token, std::optional<qint64> device) {
        if (device) {
            m_returnsDesk->adoptSession(tenant, token, *device);
        } else {
            m_returnsDesk->closeSession(token);
        }
    });
    // Sales and credit notes the tills push are what returns look up.
    m_posSync->setKept([this](const QString& tenant, const std::string& kind, const nlohmann::json& item, bool accepted) {
        if (kind == "order") {
            m_returnsDesk->orderPushed(tenant, item, accepted);
        } else if (kind == "credit_note") {
            m_returnsDesk->creditNotePushed(tenant, item, accepted);
        }
    });
    m_posSync->setCreditNoteCheck([this](const QString& tenant, const nlohmann::json& item)
                                      -> std::optional<PosSyncBackend::Answer> {
        if (const auto refused = m_returnsDesk->admitCreditNote(tenant, item)) {
            return PosSyncBackend::Answer{refused->status, refused->body};
        }
        return std::nullopt;
    });
    m_accounts = std::make_unique<SessionAccounts>(*m_store, m_options.accountRoutes);
    m_stock = std::make_unique<StockList>(*m_store, [this](const QString& tenant, qint64 location) {
        return m_accounts->hasLocation(tenant, location);
    });
    m_stock->setPermissionCheck([this](const QString& bearer, const QString& tenant, const QString& permission) {
        return m_accounts->holdsPermission(bearer, tenant, permission);
    });
    m_versionReports = std::make_unique<VersionReports>(*m_store);
    m_realtime = std::make_unique<RealtimeServer>(m_options.realtime);
    m_ticketsDesk = std::make_unique<TicketsDesk>();
    m_scanDesk = std::make_unique<ScanDesk>();
    m_scanDesk->setPermissionCheck([this](const QString& bearer, const QString& tenant, const QString& right) {
        return m_store->tokenValid(bearer) && m_accounts->holdsPermission(bearer, tenant, right);
    });
    m_ticketsDesk->setPublisher([this](const TicketsDesk::Frame& frame) {
        m_realtime->trigger(QStringLiteral("private-%1.notifications.%2").arg(frame.tenant).arg(frame.userId),
                            QStringLiteral("Illuminate\\Notifications\\Events\\BroadcastNotificationCreated"),
                            QString::fromStdString(frame.data.dump()));
    });
    m_ticketsDesk->setCallerCheck([this](const QString& bearer, const QString& tenant) -> std::optional<TicketsDesk::Caller> {
        const auto owner = bearer.isEmpty() ? std::nullopt : m_store->tokenOwner(bearer);
        if (!owner || !m_store->tokenValid(bearer)) {
            return std::nullopt;
        }
        TicketsDesk::Caller caller{owner->first, std::nullopt};
        if (owner->second == QLatin1String("location")) {
            caller.locationId = m_accounts->deviceLocationOf(bearer, tenant);
            if (!caller.locationId) {
                return std::nullopt;
            }
        }
        return caller;
    });
    m_ticketsDesk->setRightCheck([this](const QString& bearer, const QString& tenant, const QString& right) {
        return m_accounts->holdsPermission(bearer, tenant, right);
    });
    // A driver's changes are notifications to that driver: the user's
    // notification channel, the notification event, the change as its data.
    m_driverDesk->setPublisher([this](const DriverDesk::Frame& frame) {
        m_realtime->trigger(QStringLiteral("private-%1.notifications.%2").arg(frame.tenant).arg(frame.driverId),
                            QStringLiteral("Illuminate\\Notifications\\Events\\BroadcastNotificationCreated"),
                            QString::fromStdString(frame.data.dump()));
    });
    m_notificationsDesk->setPublisher([this](const NotificationsDesk::Frame& frame) {
        m_realtime->trigger(QStringLiteral("private-%1.notifications.%2").arg(frame.tenant).arg(frame.userId),
                            QStringLiteral("Illuminate\\Notifications\\Events\\BroadcastNotificationCreated"),
                            QString::fromStdString(frame.data.dump()));
    });
    m_tasksDesk->setPublisher([this](const TasksDesk::Frame& frame) {
        m_realtime->trigger(QStringLiteral("private-%1.notifications.%2").arg(frame.tenant).arg(frame.userId),
                            QStringLiteral("Illuminate\\Notifications\\Events\\BroadcastNotificationCreated"),
                            QString::fromStdString(frame.data.dump()));
    });
    // A location token of a device bound there, or a grant a test made.
    // The location's sales are listed to the tills bound there too.
    m_locationOrders->setGrantCheck([this](const QString& bearer, const QString& tenant, qint64 locationId) {
        return m_accounts->deviceTokenGrants(bearer, tenant, locationId);
    });
    m_attendanceDesk->setGrantCheck([this](const QString& bearer, const QString& tenant, qint64 locationId) {
        return m_accounts->deviceTokenGrants(bearer, tenant, locationId) ||
               m_locationOrders->grantsLocation(bearer, locationId);
    });
    m_ordersDesk->setGrantCheck([this](const QString& bearer, const QString& tenant, qint64 locationId) {
        return m_accounts->deviceTokenGrants(bearer, tenant, locationId) ||
               m_locationOrders->grantsLocation(bearer, locationId);
    });
    // A location's order changes reach the terminals of that location: each
    // notification channel of the tenant whose subscriber authorised it with
    // a token that grants the location gets the frame as a notification.
    m_ordersDesk->setChangeRightCheck([this](const QString& bearer, const QString& tenant) {
        return m_accounts->holdsPermission(bearer, tenant, QStringLiteral("edit orders"));
    });
    m_ordersDesk->setPublisher([this](const OrdersDesk::Frame& frame) {
        const QString data = QString::fromStdString(frame.data.dump());
        for (const QString& channel : orderFrameChannels(frame.tenant, frame.locationId)) {
            m_realtime->trigger(channel, QStringLiteral("Illuminate\\Notifications\\Events\\BroadcastNotificationCreated"),
                                data);
        }
    });

    m_https = new QSslServer(this);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(m_certificates.serverCertificate());
    tls.setPrivateKey(m_certificates.serverKey());
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    tls.setAllowedNextProtocols({QSslConfiguration::NextProtocolHttp1_1});
    m_https->setSslConfiguration(tls);
    connect(m_https, &QTcpServer::pendingConnectionAvailable, this, &DevBackend::onHttpsConnection);
    if (!m_https->listen(QHostAddress::LocalHost, m_options.httpsPort)) {
        throw std::runtime_error("dev back-end: cannot listen for HTTPS: " + m_https->errorString().toStdString());
    }

    m_proxy = new QTcpServer(this);
    connect(m_proxy, &QTcpServer::newConnection, this, &DevBackend::onProxyConnection);
    if (!m_proxy->listen(QHostAddress::LocalHost, m_options.proxyPort)) {
        throw std::runtime_error("dev back-end: cannot listen for the proxy: " + m_proxy->errorString().toStdString());
    }
}

quint16 DevBackend::httpsPort() const { return m_https ? m_https->serverPort() : 0; }
quint16 DevBackend::proxyPort() const { return m_proxy ? m_proxy->serverPort() : 0; }

void DevBackend::addFault(Fault fault) { m_faults.push_back(std::move(fault)); }

std::optional<RecordedRequest> DevBackend::lastRequest() const
{
    if (m_requests.empty()) {
        return std::nullopt;
    }
    return m_requests.back();
}

std::optional<RecordedRequest> DevBackend::lastRequestTo(const QString& path) const
{
    return lastRequestTo(path, [](const RecordedRequest&) { return true; });
}

std::optional<RecordedRequest>
DevBackend::lastRequestTo(const QString& path, const std::function<bool(const RecordedRequest&)>& matches) const
{
    for (auto request = m_requests.rbegin(); request != m_requests.rend(); ++request) {
        if (request->path == path && matches(*request)) {
            return *request;
        }
    }
    return std::nullopt;
}

int DevBackend::countRequests(const QString& path) const
{
    int count = 0;
    for (const RecordedRequest& request : m_requests) {
        count += request.path == path ? 1 : 0;
    }
    return count;
}

namespace {

// The process's TLS configuration before a back-end was first made its
// server, put back as it was by restoreClientConfiguration: the system's CAs
// still loaded when first needed, not read again from every file of the
// system's store (that read was half of a back-end test's time under the
// sanitizers).
std::optional<QSslConfiguration>& configurationBeforeBackends()
{
    static std::optional<QSslConfiguration> before;
    return before;
}

} // namespace

void DevBackend::installAsClientConfiguration() const
{
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), proxyPort()));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    if (!configurationBeforeBackends()) {
        configurationBeforeBackends() = tls;
    }
    tls.addCaCertificate(m_certificates.caCertificate());
    QSslConfiguration::setDefaultConfiguration(tls);
}

void DevBackend::restoreClientConfiguration()
{
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    // No back-end's CA is trusted after this, whichever were installed.
    if (auto& before = configurationBeforeBackends()) {
        QSslConfiguration::setDefaultConfiguration(*before);
        before.reset();
    }
}

void DevBackend::writeCaCertificate(const QString& file) const
{
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        throw std::runtime_error("dev back-end: cannot write " + file.toStdString());
    }
    out.write(m_certificates.caCertificatePem);
}

void DevBackend::onProxyConnection()
{
    while (QTcpSocket* client = m_proxy->nextPendingConnection()) {
        connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
        auto buffer = std::make_shared<QByteArray>();
        connect(client, &QTcpSocket::readyRead, this, [this, client, buffer] {
            buffer->append(client->readAll());
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0) {
                if (buffer->size() > kMaxHeaderBytes) {
                    client->abort();
                }
                return;
            }
            disconnect(client, &QTcpSocket::readyRead, this, nullptr);
            const QList<QByteArray> words = buffer->left(buffer->indexOf("\r\n")).split(' ');
            const QByteArray rest = buffer->mid(end + 4);
            const QString target = words.size() >= 2 ? QString::fromLatin1(words[1]) : QString();
            const QString host = target.section(u':', 0, 0).toLower();
            const bool ours = host == m_options.centralHost.toLower() ||
                              host.endsWith(u'.' + m_options.tenantHostSuffix.toLower()) ||
                              host == QLatin1String("127.0.0.1") || host == QLatin1String("localhost");
            if (words.value(0) != "CONNECT" || !ours) {
                // Nothing leaves this machine: the proxy only reaches the back-end.
                client->write("HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                client->disconnectFromHost();
                return;
            }
            m_tunnelledHosts << host;
            auto* upstream = new QTcpSocket(client);
            connect(upstream, &QTcpSocket::connected, client, [client, upstream, rest] {
                client->write("HTTP/1.1 200 Connection established\r\n\r\n");
                if (!rest.isEmpty()) {
                    upstream->write(rest);
                }
                pipe(client, upstream);
                pipe(upstream, client);
                if (client->bytesAvailable() > 0) {
                    upstream->write(client->readAll());
                }
            });
            connect(upstream, &QTcpSocket::errorOccurred, client, [client] { client->disconnectFromHost(); });
            upstream->connectToHost(QHostAddress::LocalHost, httpsPort());
        });
    }
}

void DevBackend::onHttpsConnection()
{
    while (QTcpSocket* pending = m_https->nextPendingConnection()) {
        auto* socket = qobject_cast<QSslSocket*>(pending);
        ++m_acceptedConnections;
        auto connection = std::make_shared<Connection>();
        connection->socket = socket;
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::disconnected, this, [this, connection] {
            if (connection->waiting) {
                m_abandoned.push_back(*connection->waiting);
                connection->waiting.reset();
            }
        });
        connect(socket, &QTcpSocket::readyRead, this, [this, connection] { readRequests(connection); });
        if (socket->bytesAvailable() > 0) {
            readRequests(connection);
        }
    }
}

void DevBackend::readRequests(const std::shared_ptr<Connection>& shared)
{
    Connection& connection = *shared;
    QSslSocket* socket = connection.socket;
    if (!socket || connection.hung) {
        return;
    }
    connection.buffer.append(socket->readAll());
    for (;;) {
        const qsizetype headerEnd = connection.buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0) {
            if (connection.buffer.size() > kMaxHeaderBytes) {
                socket->abort();
            }
            return;
        }
        RecordedRequest request;
        const QList<QByteArray> lines = connection.buffer.left(headerEnd).split('\n');
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        request.method = QString::fromLatin1(requestLine.value(0));
        const QUrl target(QString::fromLatin1(requestLine.value(1)));
        request.path = target.path(QUrl::FullyDecoded);
        request.rawPath = target.path(QUrl::FullyEncoded);
        request.query = target.query(QUrl::FullyEncoded);
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon > 0) {
                request.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
            }
        }
        request.host = QString::fromLatin1(request.header("host")).section(u':', 0, 0).toLower();
        if (request.header("upgrade").toLower() == "websocket") {
            // From here on the socket speaks websocket frames, not HTTP.
            m_requests.push_back(request);
            connection.hung = true;
            disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
            m_realtime->accept(socket, request, connection.buffer.mid(headerEnd + 4));
            connection.buffer.clear();
            return;
        }
        if (request.header("transfer-encoding").toLower().contains("chunked")) {
            socket->write(answer(411, jsonMessage("Length required", "الطول مطلوب")));
            socket->disconnectFromHost();
            return;
        }
        const qsizetype length = request.header("content-length").toLongLong();
        if (length < 0 || length > kMaxBodyBytes) {
            socket->abort();
            return;
        }
        if (connection.buffer.size() < headerEnd + 4 + length) {
            return;
        }
        request.body = connection.buffer.mid(headerEnd + 4, length);
        connection.buffer.remove(0, headerEnd + 4 + length);

        m_requests.push_back(request);
        while (m_requests.size() > kMaxRecorded) {
            m_requests.pop_front();
        }
        if (const auto fault = takeFault(request)) {
            switch (fault->kind) {
            case Fault::Kind::drop:
                socket->abort();
                return;
            case Fault::Kind::hang:
                connection.hung = true;
                connection.waiting = request;
                return;
            case Fault::Kind::commitThenDrop:
            case Fault::Kind::commitThenHang:
                (void)route(request); // carried out, the answer thrown away
                if (fault->kind == Fault::Kind::commitThenDrop) {
                    socket->abort();
                } else {
                    connection.hung = true;
                    connection.waiting = request;
                }
                return;
            case Fault::Kind::commitThenGarble: {
                const QByteArray carried = route(request);
                // "HTTP/1.1 200 OK": the status the request earned stays.
                const int status = carried.mid(9, 3).toInt();
                const QByteArray body =
                    fault->body.isEmpty() ? QByteArrayLiteral("<html>upstream answer mangled</html>") : fault->body;
                socket->write(answer(status, body, fault->contentType));
                continue;
            }
            case Fault::Kind::hold:
                connection.hung = true;
                connection.waiting = request;
                m_held.push_back(std::make_shared<Held>(Held{
                    shared, request,
                    fault->body.isEmpty() ? std::nullopt
                                          : std::optional<QByteArray>(answer(fault->status, fault->body, fault->contentType))}));
                return;
            case Fault::Kind::malformedJson:
                socket->write(answer(200, QByteArrayLiteral("{\"data\": [1, 2"), "application/json"));
                continue;
            case Fault::Kind::status: {
                const QByteArray body =
                    fault->body.isEmpty() ? jsonMessage("Scripted failure", "فشل مقصود") : fault->body;
                if (fault->closeDelimited) {
                    socket->write("HTTP/1.1 " + QByteArray::number(fault->status) + ' ' + reasonOf(fault->status) +
                                  "\r\nContent-Type: " + fault->contentType + "\r\nConnection: close\r\n\r\n" + body);
                    socket->disconnectFromHost();
                    return;
                }
                QByteArray bytes = answer(fault->status, body, fault->contentType, fault->location);
                if (fault->announcedLength >= 0) {
                    const QByteArray real = "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
                    const QByteArray announced = "Content-Length: " + QByteArray::number(fault->announcedLength) + "\r\n";
                    bytes.replace(real, announced);
                    socket->write(bytes);
                    connection.hung = true;
                    connection.waiting = request;
                    return;
                }
                socket->write(bytes);
                continue;
            }
            case Fault::Kind::delay: {
                QPointer<QSslSocket> guarded(socket);
                QTimer::singleShot(fault->delayMs, this, [this, guarded, request] {
                    if (guarded) {
                        guarded->write(route(request));
                    }
                });
                continue;
            }
            }
        }
        socket->write(route(request));
    }
}

std::optional<Fault> DevBackend::takeFault(const RecordedRequest& request)
{
    for (auto it = m_faults.begin(); it != m_faults.end(); ++it) {
        if ((!it->method.isEmpty() && it->method != request.method) || !pathMatches(it->path, request.path) ||
            (!it->bodyContains.isEmpty() && !request.body.contains(it->bodyContains))) {
            continue;
        }
        if (!it->query.isEmpty()) {
            const QUrlQuery asked(request.query);
            bool all = true;
            for (const auto& [key, value] : QUrlQuery(it->query).queryItems(QUrl::FullyDecoded)) {
                all = all && asked.hasQueryItem(key) && asked.queryItemValue(key, QUrl::FullyDecoded) == value;
            }
            if (!all) {
                continue;
            }
        }
        Fault fault = *it;
        if (it->times > 0 && --it->times == 0) {
            m_faults.erase(it);
        }
        return fault;
    }
    return std::nullopt;
}

void DevBackend::releaseHeld(qint64 bytes)
{
    std::vector<std::shared_ptr<Held>> held;
    held.swap(m_held);
    for (const std::shared_ptr<Held>& one : held) {
        Connection& connection = *one->connection;
        if (!connection.socket || !connection.waiting) {
            continue; // the client gave it up: nothing is sent
        }
        if (!one->rest) {
            one->rest = route(one->request);
        }
        QByteArray& rest = *one->rest;
        const qsizetype count = bytes < 0 ? rest.size() : std::min<qsizetype>(bytes, rest.size());
        connection.socket->write(rest.left(count));
        rest.remove(0, count);
        if (!rest.isEmpty()) {
            m_held.push_back(one);
            continue;
        }
        connection.waiting.reset();
        connection.hung = false;
        readRequests(one->connection);
    }
}

void DevBackend::releaseOldestHeld()
{
    if (m_held.empty()) {
        return;
    }
    std::vector<std::shared_ptr<Held>> others(m_held.begin() + 1, m_held.end());
    m_held.resize(1);
    releaseHeld();
    m_held.insert(m_held.begin(), others.begin(), others.end());
}

QByteArray DevBackend::answer(int status, const QByteArray& body, const QByteArray& contentType,
                              const QByteArray& location)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reasonOf(status) + "\r\n";
    if (!location.isEmpty()) {
        head += "Location: " + location + "\r\n";
    }
    head += "Content-Type: " + contentType + "\r\n";
    head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    head += "Connection: keep-alive\r\n\r\n";
    return head + body;
}

QByteArray DevBackend::route(const RecordedRequest& request)
{
    if (request.path.startsWith(QLatin1String("/apps/"))) {
        const auto [status, body] = m_realtime->handleTrigger(request);
        return answer(status, body);
    }
    const bool central = request.host == m_options.centralHost.toLower();
    const QString suffix = u'.' + m_options.tenantHostSuffix.toLower();
    if (!central &&
        (!request.host.endsWith(suffix) || !m_store->tenantExists(request.host.left(request.host.size() - suffix.size())))) {
        return answer(404, jsonMessage("Unknown tenant", "مستأجر غير معروف"));
    }

    if (request.method == QLatin1String("GET") && request.path.startsWith(QLatin1String("/media/"))) {
        if (const auto media = m_store->media(request.path.mid(7))) {
            return answer(200, media->second, media->first.toUtf8());
        }
        return answer(404, jsonMessage("Not found", "غير موجود"));
    }

    const QByteArray authorization = request.header("authorization");
    const QString bearer = authorization.startsWith("Bearer ") ? QString::fromUtf8(authorization.mid(7)) : QString();
    const QString tenant = central ? QString() : request.host.left(request.host.size() - suffix.size());
    if (const auto accountAnswer = m_accounts->route(tenant, request.method, request.path, request.body, bearer,
                                                     request.host, request.query)) {
        return answer(accountAnswer->status, accountAnswer->body);
    }

    if (!central) {
        if (const auto report = m_versionReports->route(tenant, request.method, request.path, request.body, bearer)) {
            return answer(report->status, report->body);
        }
        if (const auto session =
                m_tillSessions->route(tenant, request.method, request.path, request.body, bearer)) {
            return answer(session->status, session->body);
        }
        if (auto realtimeAnswer = routeRealtime(request, tenant)) {
            return std::move(*realtimeAnswer);
        }
        if (const auto orders =
                m_locationOrders->route(tenant, request.method, request.path, request.query, request.body, bearer)) {
            return answer(orders->status, orders->body);
        }
        if (const auto attendance = m_attendanceDesk->route(tenant, request.host, request.method, request.path,
                                                            request.query, request.body, bearer)) {
            return answer(attendance->status, attendance->body);
        }
        if (const auto tasks = m_tasksDesk->route(tenant, request.method, request.path, request.query, request.body, bearer)) {
            return answer(tasks->status, tasks->body);
        }
        if (tenant == QLatin1String("demo")) {
            if (const auto tickets = m_ticketsDesk->route(tenant, request.host, request.method, request.path,
                                                          request.query, request.body, bearer)) {
                return answer(tickets->status, tickets->body);
            }
        }
        if (const auto scan = m_scanDesk->route(tenant, request.host, request.method, request.path, request.body, bearer)) {
            return answer(scan->status, scan->body);
        }
        if (const auto driver = m_driverDesk->route(tenant, request.host, request.method, request.path, request.query,
                                                    request.body, bearer, request.header("idempotency-key"))) {
            return answer(driver->status, driver->body);
        }
        if (const auto notifications =
                m_notificationsDesk->route(tenant, request.host, request.method, request.path, request.query,
                                           request.body, request.header("content-type"), bearer)) {
            return answer(notifications->status, notifications->body);
        }
        if (const auto desk = m_ordersDesk->route(tenant, request.host, request.method, request.path, request.query,
                                                  request.body, bearer)) {
            return answer(desk->status, desk->body);
        }
        if (m_einvoicing->handles(request.method, request.path)) {
            // The bearer first: a refused request changes no unit.
            if (bearer.isEmpty() || !m_store->tokenValid(bearer)) {
                return answer(401, QByteArrayLiteral(R"({"message":"Unauthenticated."})"));
            }
            if (const auto unitAnswer = m_einvoicing->route(tenant, request.method, request.path, request.body)) {
                return answer(unitAnswer->status, unitAnswer->body);
            }
        }
    }
    if (!central) {
        if (const auto options = FilterOptions::route(request.host, request.method, request.path, request.query)) {
            const QByteArray authorization = request.header("authorization");
            const QString token =
                authorization.startsWith("Bearer ") ? QString::fromUtf8(authorization.mid(7)) : QString();
            if (token.isEmpty() || !m_store->tokenValid(token)) {
                return answer(401, QByteArrayLiteral(R"({"message":"Unauthenticated."})"));
            }
            return answer(options->status, options->body);
        }
    }
    if (!central) {
        if (const auto stock = m_stock->route(request.host, tenant, request.method, request.path, request.query,
                                              request.body, bearer)) {
            return answer(stock->status, stock->body);
        }
        if (const auto items = PagedItems::route(request.host, request.method, request.path, request.query, request.body)) {
            if (bearer.isEmpty() || !m_store->tokenValid(bearer)) {
                return answer(401, QByteArrayLiteral(R"({"message":"Unauthenticated."})"));
            }
            return answer(items->status, items->body);
        }
    }
    if (!central) {
        if (const auto returns =
                m_returnsDesk->route(tenant, request.method, request.rawPath, request.query, bearer)) {
            return answer(returns->status, returns->body);
        }
    }
    if (!central && m_posSync->isSyncRoute(request.method, request.path)) {
        // The bearer is checked first: a refused push must leave nothing stored.
        const QByteArray authorization = request.header("authorization");
        const QString token = authorization.startsWith("Bearer ") ? QString::fromUtf8(authorization.mid(7)) : QString();
        if (token.isEmpty() || !m_store->tokenValid(token)) {
            return answer(401, QByteArrayLiteral(R"({"message":"Unauthenticated."})"));
        }
        const QString tenant = request.host.left(request.host.size() - suffix.size());
        // The sale a push stores is known by the till session it came under.
        m_returnsDesk->setPusher(token);
        const auto syncAnswer = m_posSync->route(tenant, request.method, request.path, request.query,
                                                 request.header("idempotency-key"), request.body);
        m_returnsDesk->setPusher({});
        if (syncAnswer) {
            return answer(syncAnswer->status, syncAnswer->body);
        }
    }
    const auto stored = m_store->route(central ? QStringLiteral("central") : QStringLiteral("*"), request.method,
                                       request.path);
    if (!stored) {
        return answer(404, jsonMessage("Not found", "غير موجود"));
    }
    if (stored->requiresAuth) {
        if (bearer.isEmpty() || !m_store->tokenValid(bearer)) {
            return answer(401, QByteArrayLiteral(R"({"message":"Unauthenticated."})"));
        }
    }
    return answer(stored->status, stored->body);
}

std::optional<QByteArray> DevBackend::routeRealtime(const RecordedRequest& request, const QString& tenant)
{
    const bool auth = request.path == QLatin1String("/api/broadcasting/auth");
    const bool push = request.path == m_options.pushTokenPath;
    if (request.method != QLatin1String("POST") || (!auth && !push)) {
        return std::nullopt;
    }
    const QByteArray authorization = request.header("authorization");
    const QString token = authorization.startsWith("Bearer ") ? QString::fromUtf8(authorization.mid(7)) : QString();
    const auto owner = token.isEmpty() ? std::nullopt : m_store->tokenOwner(token);
    if (!owner) {
        return answer(401, QByteArrayLiteral(R"({"message":"Unauthenticated."})"));
    }
    const auto invalid = [&](const char* en, const char* ar) { return answer(422, jsonMessage(en, ar)); };

    if (push) {
        const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
        static const QRegularExpression localTime(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}(\\.\\d{1,6})?$"));
        const bool tokenOk = body.is_object() && body.contains("fcm_token") && body.at("fcm_token").is_string() &&
                             !body.at("fcm_token").get<std::string>().empty() &&
                             body.at("fcm_token").get<std::string>().size() <= 4096;
        const bool timeOk = body.is_object() && body.contains("timestamp") && body.at("timestamp").is_string() &&
                            localTime.match(QString::fromStdString(body.at("timestamp").get<std::string>())).hasMatch();
        if (!tokenOk || !timeOk) {
            return invalid("The push token or its time is missing or malformed", "رمز الإشعارات أو وقته مفقود أو غير صالح");
        }
        m_pushRegistrations.push_back({tenant, QString::fromStdString(body.at("fcm_token").get<std::string>()),
                                       QString::fromStdString(body.at("timestamp").get<std::string>())});
        return answer(200, jsonMessage("Push token saved", "تم حفظ رمز الإشعارات"));
    }

    // Channel authorisation: a form with the socket id and the channel.
    if (!request.header("content-type").toLower().startsWith("application/x-www-form-urlencoded")) {
        return invalid("The form is missing", "النموذج مفقود");
    }
    const QUrlQuery form(QString::fromUtf8(request.body));
    const QString socketId = form.queryItemValue(QStringLiteral("socket_id"), QUrl::FullyDecoded);
    const QString channel = form.queryItemValue(QStringLiteral("channel_name"), QUrl::FullyDecoded);
    static const QRegularExpression socketShape(QStringLiteral("^\\d+\\.\\d+$"));
    static const QRegularExpression channelShape(QStringLiteral("^(private|presence)-[A-Za-z0-9_\\-=@,.;]{1,160}$"));
    if (!socketShape.match(socketId).hasMatch() || !channelShape.match(channel).hasMatch()) {
        return invalid("The socket id or channel name is invalid", "معرف الاتصال أو اسم القناة غير صالح");
    }
    // A tenant authorises only its own channels: the id must be one of the
    // name's dot-separated parts.
    const QStringList parts = channel.section(u'-', 1).split(u'.');
    if (!parts.contains(tenant)) {
        return answer(403, jsonMessage("This channel belongs to another tenant", "هذه القناة تخص مستأجرًا آخر"));
    }
    nlohmann::json reply;
    if (channel.startsWith(QLatin1String("presence-"))) {
        const nlohmann::json member = {{"user_id", std::to_string(owner->first)},
                                       {"user_info", {{"kind", owner->second.toStdString()}}}};
        const QString channelData = QString::fromStdString(member.dump());
        reply = {{"auth", m_realtime->signature(socketId, channel, channelData).toStdString()},
                  {"channel_data", channelData.toStdString()}};
    } else {
        reply = {{"auth", m_realtime->signature(socketId, channel).toStdString()}};
        m_channelTokens[channel].insert(token);
    }
    return answer(200, QByteArray::fromStdString(reply.dump()));
}

QStringList DevBackend::orderFrameChannels(const QString& tenant, qint64 locationId) const
{
    const QString prefix = QStringLiteral("private-%1.notifications.").arg(tenant);
    QStringList reached;
    for (const QString& channel : m_realtime->subscribedChannels()) {
        if (!channel.startsWith(prefix)) {
            continue;
        }
        const QSet<QString> tokens = m_channelTokens.value(channel);
        if (std::any_of(tokens.begin(), tokens.end(), [&](const QString& token) {
                return m_ordersDesk->grantsLocation(token, tenant, locationId);
            })) {
            reached << channel;
        }
    }
    return reached;
}

} // namespace zarvo::devbackend
