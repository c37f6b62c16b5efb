#include "core/networking/http_rest_client.h"

#include "core/helpers/clock.h"
#include "core/error/failure_strings.h"
#include "core/helpers/json_reader.h"
#include "core/networking/http_client_manager.h"
#include "core/error/rest_client_exception.h"
#include "core/networking/session_context.h"
#include "core/networking/transport_error.h"
#include "core/helpers/cancel_token.h"
#include "core/logging/logger.h"
#include "core/helpers/worker_pools.h"

#include <QFile>
#include <QIODevice>
#include <QHttpMultiPart>
#include <QUuid>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtConcurrent/QtConcurrentRun>

#include <cstring>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcoronetworkreply.h>

namespace zarvo {

bool FormData::hasField(const QString& name) const { return field(name).has_value(); }

std::optional<QString> FormData::field(const QString& name) const
{
    for (const auto& [key, value] : fields) {
        if (key == name) {
            return value;
        }
    }
    return std::nullopt;
}

namespace {

QString queryText(const Json& value) { return jsonAsText(value); }

QUrl withQuery(QUrl url, const std::optional<Json>& params)
{
    if (!params || !params->is_object() || params->empty()) {
        return url;
    }
    // Every name and value is percent-encoded, so a value can never change
    // the shape of the query.
    QString encoded = url.query(QUrl::FullyEncoded);
    const auto add = [&encoded](const QString& name, const QString& value) {
        if (!encoded.isEmpty()) {
            encoded += u'&';
        }
        encoded += QString::fromLatin1(QUrl::toPercentEncoding(name)) + u'=' +
                   QString::fromLatin1(QUrl::toPercentEncoding(value));
    };
    for (const auto& [key, value] : params->items()) {
        const QString name = QString::fromStdString(key);
        if (value.is_array()) {
            for (const Json& element : value) {
                add(name, queryText(element));
            }
        } else {
            add(name, queryText(value));
        }
    }
    url.setQuery(encoded, QUrl::StrictMode);
    return url;
}

[[noreturn]] void refuseUrl(const QUrl& url, const QString& why)
{
    throw ClientException(
        BilingualText{QStringLiteral("The request was refused: the address is not one of the back-end's."),
                      QStringLiteral("تم رفض الطلب: العنوان لا يخص الخادم.")},
        why + u' ' + url.scheme() + QStringLiteral("://") + url.host());
}

[[noreturn]] void throwCanceled(const QString& method, const QUrl& url)
{
    throw RequestCanceledException(getFailure(FailureStrings::SERVER_ERROR),
                                   QStringLiteral("cancel: ") + method + u' ' + url.path());
}

std::optional<QString> nonEmptyOverride(const std::optional<QString>& text)
{
    return text && !text->isEmpty() ? text : std::nullopt;
}

bool sameOrigin(const QUrl& url, const QUrl& own)
{
    return url.isValid() && url.userInfo().isEmpty() && url.scheme() == own.scheme() && url.host() == own.host() &&
           url.port(443) == own.port(443);
}

// The central host, or the host of a tenant the session lists that is the
// active tenant or the one this request is explicitly for. Tenant ids from
// anywhere else (a body, a push, a server's answer) never steer a token.
bool mayCarryToken(const QUrl& url, const RequestSessionContext& session, const std::optional<QString>& tenantOverride)
{
    if (BaseUrlResolver::isCentralUrl(url)) {
        return true;
    }
    const std::optional<QString> tenant = BaseUrlResolver::tenantOfUrl(url);
    return tenant && session.tenantIds.contains(*tenant) &&
           (*tenant == session.activeTenantId || *tenant == tenantOverride);
}

// Only the tenant entry matters to the resolver; large bodies are not copied.
std::optional<Json> tenantPartOf(const RequestBody& body)
{
    const Json* map = std::get_if<Json>(&body);
    if (!map || !map->is_object()) {
        return std::nullopt;
    }
    Json part = Json::object();
    if (const auto it = map->find("tenant"); it != map->end()) {
        part["tenant"] = *it;
    }
    return part;
}

// A request body that goes out once. Qt sends a request again, unasked,
// when its connection closes before any byte of the answer came; for a
// POST the back-end may have carried out already (a comment, a payment)
// that would do it twice. Such a body can be read from its start only until
// its first byte has gone: a second sending fails the request instead,
// and the caller sees the answer as lost. An upload's form is one of these
// when any of its parts is (Qt sends a form again only if every part goes
// back to its start).
template <class Device>
class SendOnce final : public Device {
public:
    using Device::Device;
    bool reset() override { return !m_sent && Device::reset(); }
    bool seek(qint64 pos) override { return (!m_sent || pos >= this->pos()) && Device::seek(pos); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 n = Device::readData(data, maxSize);
        if (n > 0) {
            m_sent = true;
        }
        return n;
    }

private:
    bool m_sent = false;
};

// Bytes held in memory, read as a device.
class BytesDevice : public QIODevice {
public:
    BytesDevice(QByteArray bytes, QObject* parent) : QIODevice(parent), m_bytes(std::move(bytes))
    {
        open(QIODevice::ReadOnly);
    }
    [[nodiscard]] qint64 size() const override { return m_bytes.size(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 at = pos();
        const qint64 n = std::min<qint64>(maxSize, m_bytes.size() - at);
        if (n <= 0) {
            return m_bytes.isEmpty() ? 0 : -1;
        }
        std::memcpy(data, m_bytes.constData() + at, std::size_t(n));
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
};

using SendOnceBody = SendOnce<BytesDevice>;
using SendOnceFile = SendOnce<QFile>;

// Whether a request's body must go out once: a POST or PATCH carried out
// twice is two, unless it names an idempotency key the back-end keeps.
bool sendsOnce(const QByteArray& verb, const QMap<QString, QString>& headers)
{
    if (verb != "POST" && verb != "PATCH") {
        return false;
    }
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
        if (it.key().compare(QLatin1String("Idempotency-Key"), Qt::CaseInsensitive) == 0 && !it.value().isEmpty()) {
            return false;
        }
    }
    return true;
}

TransportError::Kind kindOf(QNetworkReply::NetworkError error)
{
    using Kind = TransportError::Kind;
    switch (error) {
    case QNetworkReply::TimeoutError:
        return Kind::connectionTimeout;
    case QNetworkReply::OperationCanceledError:
        return Kind::cancel;
    case QNetworkReply::SslHandshakeFailedError:
        return Kind::badCertificate;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    // A body that goes out once could not be sent again: the answer was lost.
    case QNetworkReply::ContentReSendError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::BackgroundRequestNotAllowedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::UnknownProxyError:
        return Kind::connectionError;
    default:
        return Kind::unknown;
    }
}

// Watches one reply on its way and stops it, noting why, when no byte moves
// for the transfer time-out, when what comes back outgrows its limit, when
// the caller gives it up, or when it is redirected where it may not go. A
// child of the reply.
class ReplyWatch final : public QObject {
public:
    enum class Stop { none, timeout, tooLarge, canceled, redirectRefused };

    ReplyWatch(QNetworkReply* reply, std::chrono::milliseconds timeout, qint64 maxBytes)
        : QObject(reply), m_reply(reply), m_timeout(timeout), m_maxBytes(maxBytes),
          m_lastActivity(clock().monotonicMicros())
    {
        connect(reply, &QNetworkReply::metaDataChanged, this, [this] {
            noteActivity();
            bool known = false;
            const qint64 announced = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
            if (known && announced > m_maxBytes) {
                stop(Stop::tooLarge);
            }
        });
        connect(reply, &QNetworkReply::readyRead, this, [this] {
            noteActivity();
            // Nothing is read before the end, so this is everything so far.
            if (m_reply->bytesAvailable() > m_maxBytes) {
                stop(Stop::tooLarge);
            }
        });
        connect(reply, &QNetworkReply::uploadProgress, this, [this] { noteActivity(); });
        arm(m_timeout);
    }

    void watchCancel(const std::shared_ptr<CancelToken>& cancel)
    {
        // Queued: whoever cancels (a state holder taking its next event, or
        // closing) is never re-entered by this request's caller resuming.
        m_cancelConnection = connect(cancel.get(), &CancelToken::canceled, this, [this] { stop(Stop::canceled); },
                                     Qt::QueuedConnection);
    }

    void vetRedirects(QUrl origin)
    {
        connect(m_reply, &QNetworkReply::redirected, this, [this, origin = std::move(origin)](const QUrl& target) {
            if (sameOrigin(target, origin)) {
                Q_EMIT m_reply->redirectAllowed();
            } else {
                m_refusedRedirect = target;
                stop(Stop::redirectRefused);
            }
        });
    }

    // The reply has finished: no more stops.
    void done()
    {
        if (m_timer) {
            m_timer->cancel();
        }
        QObject::disconnect(m_cancelConnection);
        m_reply->disconnect(this);
    }

    [[nodiscard]] Stop stopped() const { return m_stop; }
    [[nodiscard]] const QUrl& refusedRedirect() const { return m_refusedRedirect; }

private:
    void noteActivity() { m_lastActivity = clock().monotonicMicros(); }

    void arm(std::chrono::milliseconds in)
    {
        m_timer = clock().schedule(in, false, this, [this] {
            const std::chrono::milliseconds idle((clock().monotonicMicros() - m_lastActivity) / 1000);
            if (idle >= m_timeout) {
                stop(Stop::timeout);
            } else {
                arm(m_timeout - idle);
            }
        });
    }

    void stop(Stop why)
    {
        if (m_stop != Stop::none || !m_reply->isRunning()) {
            return;
        }
        m_stop = why;
        m_reply->abort();
    }

    QNetworkReply* m_reply;
    std::chrono::milliseconds m_timeout;
    qint64 m_maxBytes;
    qint64 m_lastActivity;
    std::shared_ptr<TimerHandle> m_timer;
    QMetaObject::Connection m_cancelConnection;
    Stop m_stop = Stop::none;
    QUrl m_refusedRedirect;
};

// The whole answer came: the reply has a status and ended without a fault of
// the connection. A reply aborted (at teardown, say) or cut off after its
// status line arrived has a status but only part of its body, or none.
bool answeredWhole(QNetworkReply& reply)
{
    if (!reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) {
        return false;
    }
    const int error = int(reply.error());
    // Below 200: the network and proxy faults. From 200 on, Qt's names for
    // the statuses an answer carries.
    return error == int(QNetworkReply::NoError) || error >= int(QNetworkReply::ContentAccessDenied);
}

using ReplyPtr = std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)>;

ReplyPtr owned(QNetworkReply* reply)
{
    return ReplyPtr(reply, [](QNetworkReply* r) { r->deleteLater(); });
}

// Sends `bytes` as the body; one that goes out once is read by Qt straight
// from its device, never from a copy Qt could send again.
ReplyPtr sendBody(QNetworkAccessManager& client, QNetworkRequest request, const QByteArray& verb, QByteArray bytes,
                  bool once)
{
    if (!once) {
        return owned(client.sendCustomRequest(request, verb, bytes));
    }
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    request.setHeader(QNetworkRequest::ContentLengthHeader, bytes.size());
    auto* body = new SendOnceBody(std::move(bytes), nullptr);
    ReplyPtr reply = owned(client.sendCustomRequest(request, verb, body));
    body->setParent(reply.get());
    return reply;
}

// The transport error of a reply that ended without an answer to pass on.
TransportError errorOf(QNetworkReply& reply, ReplyWatch::Stop stop, qint64 maxBytes)
{
    TransportError error;
    error.message = reply.errorString();
    switch (stop) {
    case ReplyWatch::Stop::timeout:
        error.kind = TransportError::Kind::receiveTimeout;
        error.message = QStringLiteral("no data moved within the transfer time-out");
        break;
    case ReplyWatch::Stop::canceled:
        error.kind = TransportError::Kind::cancel;
        break;
    case ReplyWatch::Stop::tooLarge:
        error.kind = TransportError::Kind::responseTooLarge;
        error.limitBytes = maxBytes;
        error.message = QStringLiteral("the answer outgrew ") + QString::number(maxBytes) + QStringLiteral(" bytes");
        break;
    default:
        error.kind = kindOf(reply.error());
        break;
    }
    return error;
}

// Bodies from this size on are parsed on a pool thread: a long page would
// otherwise hold the UI thread for tens of milliseconds.
constexpr qsizetype kParseOffThreadFrom = 256 * 1024;

struct DecodedBody {
    Json data;
    bool isJson = false;
};

// JSON when it parses, else the text as a JSON string; null when empty.
DecodedBody decodeBody(const QByteArray& raw)
{
    DecodedBody decoded;
    if (raw.isEmpty()) {
        return decoded;
    }
    Json parsed = json_reader::parse(raw);
    if (parsed.is_discarded()) {
        decoded.data = std::string(raw.constData(), size_t(raw.size()));
    } else {
        decoded.data = std::move(parsed);
        decoded.isJson = true;
    }
    return decoded;
}

// The answer's status, headers and bytes; the body is decoded only when
// `decode` is set.
HttpResponse responseOf(QNetworkReply& reply, const QString& method, TokenSource usedToken, bool decode = true)
{
    HttpResponse response;
    response.statusCode = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    response.url = reply.url();
    response.method = method;
    response.usedToken = usedToken;
    response.rawBody = reply.readAll();
    for (const auto& [name, value] : reply.rawHeaderPairs()) {
        response.headers.insert(name.toLower(), value);
    }
    if (decode) {
        DecodedBody decoded = decodeBody(response.rawBody);
        response.data = std::move(decoded.data);
        response.isJson = decoded.isJson;
    }
    return response;
}

} // namespace

HttpRestClient::HttpRestClient(HttpClientManager& manager) : m_manager(manager) {}

HttpRestClient::HttpRestClient() : HttpRestClient(HttpClientManager::instance()) {}

namespace {
RequestOptions getLike(QString method, QString path, RestGetOptions options)
{
    RequestOptions request;
    request.method = std::move(method);
    request.path = std::move(path);
    request.accessToken = std::move(options.accessToken);
    request.injectLocationId = options.injectLocationId;
    request.queryParams = std::move(options.queryParams);
    request.tenantOverride = std::move(options.tenantOverride);
    request.useLocationToken = options.useLocationToken;
    request.usePAT = options.usePAT;
    request.transferTimeout = options.transferTimeout;
    request.maxResponseBytes = options.maxResponseBytes;
    request.parseOffThread = options.parseOffThread;
    return request;
}
} // namespace

QCoro::Task<HttpResponse> HttpRestClient::get(QString path, RestGetOptions options, std::shared_ptr<CancelToken> cancel)
{
    co_return co_await sendRequest(getLike(QStringLiteral("GET"), std::move(path), std::move(options)),
                                   std::move(cancel));
}

QCoro::Task<HttpResponse> HttpRestClient::deleteResource(QString path, RestDeleteOptions options,
                                                         std::shared_ptr<CancelToken> cancel)
{
    co_return co_await sendRequest(getLike(QStringLiteral("DELETE"), std::move(path), std::move(options)),
                                   std::move(cancel));
}

QCoro::Task<HttpResponse> HttpRestClient::post(QString path, RestPostOptions options,
                                               std::shared_ptr<CancelToken> cancel)
{
    RequestOptions request;
    request.method = QStringLiteral("POST");
    request.path = std::move(path);
    request.body = std::move(options.body);
    request.isCentral = options.isCentral;
    request.useLocationToken = options.useLocationToken;
    request.accessToken = std::move(options.accessToken);
    request.headers = std::move(options.headers);
    request.injectLocationId = options.injectLocationId;
    request.queryParams = std::move(options.queryParams);
    request.skipSessionPolicy = options.skipSessionPolicy;
    request.tenantOverride = std::move(options.tenantOverride);
    request.usePAT = options.usePAT;
    request.useUserToken = options.useUserToken;
    request.bearer = std::move(options.bearer);
    request.transferTimeout = options.transferTimeout;
    request.maxResponseBytes = options.maxResponseBytes;
    co_return co_await sendRequest(std::move(request), std::move(cancel));
}

QCoro::Task<HttpResponse> HttpRestClient::put(QString path, RequestBody body, std::shared_ptr<CancelToken> cancel)
{
    RequestOptions request;
    request.method = QStringLiteral("PUT");
    request.path = std::move(path);
    request.body = std::move(body);
    co_return co_await sendRequest(std::move(request), std::move(cancel));
}

RequestBody HttpRestClient::decorateBody(RequestBody body, const std::optional<QString>& tenant,
                                         std::optional<qint64> locationId, bool injectLocationId)
{
    if (auto* formPtr = std::get_if<std::shared_ptr<FormData>>(&body); formPtr && *formPtr) {
        FormData& form = **formPtr;
        if (!form.hasField(QStringLiteral("tenant")) && tenant) {
            form.fields.emplace_back(QStringLiteral("tenant"), *tenant);
        }
        if (injectLocationId && !form.hasField(QStringLiteral("location_id"))) {
            form.fields.emplace_back(QStringLiteral("location_id"),
                                     locationId ? QString::number(*locationId) : QString());
        }
        return body;
    }
    Json map = Json::object();
    if (const Json* json = std::get_if<Json>(&body)) {
        if (!json->is_object() && !json->is_null()) {
            throw RequestBodyTypeError("The request body of a tenant call must be a map or a form");
        }
        if (json->is_object()) {
            map = *json;
        }
    }
    if (!map.contains("tenant") || map.at("tenant").is_null()) {
        map["tenant"] = tenant ? Json(tenant->toStdString()) : Json();
    }
    if (injectLocationId && (!map.contains("location_id") || map.at("location_id").is_null())) {
        map["location_id"] = locationId ? Json(*locationId) : Json("");
    }
    return map;
}

QCoro::Task<HttpResponse> HttpRestClient::sendRequest(RequestOptions options, std::shared_ptr<CancelToken> cancel)
{
    RequestExtras extras;
    extras.useLocationToken = options.useLocationToken;
    extras.useUserToken = options.useUserToken;
    extras.usePAT = options.usePAT;
    extras.accessToken = options.accessToken;
    extras.skipSessionPolicy = options.skipSessionPolicy;
    extras.bearer = options.bearer;

    const RequestSessionContext session = currentRequestContext();
    const std::optional<QString> tenantOverride = nonEmptyOverride(options.tenantOverride);
    const std::optional<QString> tenant = tenantOverride ? tenantOverride : session.activeTenantId;

    if (const auto* form = std::get_if<std::shared_ptr<FormData>>(&options.body);
        form && *form && (*form)->urlEncoded && !(*form)->files.empty()) {
        throw RequestBodyTypeError("A url-encoded form carries no files");
    }
    RequestBody body = options.isCentral
                           ? std::move(options.body)
                           : decorateBody(std::move(options.body), tenant, session.boundLocationId,
                                          options.injectLocationId);

    QUrl url;
    if (options.path.startsWith(QLatin1String("http"))) {
        // A server-supplied address (a next-page link): only ever on the
        // host this request would have gone to anyway.
        url = QUrl(options.path, QUrl::StrictMode);
        const QUrl own(m_resolver.resolve(tenantPartOf(body), options.isCentral, QStringLiteral("/"), tenantOverride));
        if (!sameOrigin(url, own)) {
            refuseUrl(url, QStringLiteral("refused to follow an address off its request's host:"));
        }
    } else {
        url = QUrl(m_resolver.resolve(tenantPartOf(body), options.isCentral, options.path, tenantOverride));
    }
    if (!mayCarryToken(url, session, tenantOverride) && m_manager.chooseToken(extras).token) {
        refuseUrl(url, QStringLiteral("refused to send a bearer token to"));
    }
    url = withQuery(url, options.queryParams);
    if (cancel && cancel->isCanceled()) {
        throwCanceled(options.method, url);
    }

    QNetworkRequest request(url);
    request.setMaximumRedirectsAllowed(5);
    for (auto it = options.headers.cbegin(); it != options.headers.cend(); ++it) {
        request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
    }
    m_manager.onRequest(options.method, request, extras);

    const QByteArray verb = options.method.toUtf8();
    QNetworkAccessManager& client = m_manager.client();
    ReplyPtr reply = owned(nullptr);
    if (const auto* form = std::get_if<std::shared_ptr<FormData>>(&body); form && *form && (*form)->urlEncoded) {
        QByteArray encoded;
        for (const auto& [name, value] : (*form)->fields) {
            if (!encoded.isEmpty()) {
                encoded += '&';
            }
            encoded += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
        }
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/x-www-form-urlencoded"));
        reply = sendBody(client, request, verb, std::move(encoded), sendsOnce(verb, options.headers));
    } else if (const auto* form = std::get_if<std::shared_ptr<FormData>>(&body); form && *form) {
        const bool once = sendsOnce(verb, options.headers);
        // Files streamed from their paths are opened first: one that cannot
        // be read refuses the request before anything is sent.
        std::vector<std::unique_ptr<QFile>> streamed;
        for (const FormData::File& file : (*form)->files) {
            if (file.path.isEmpty()) {
                continue;
            }
            auto device = once ? std::make_unique<SendOnceFile>(file.path) : std::make_unique<QFile>(file.path);
            if (!device->open(QIODevice::ReadOnly)) {
                throw ClientException(BilingualText{QStringLiteral("A file to upload could not be read."),
                                                    QStringLiteral("تعذّرت قراءة ملف للرفع.")},
                                      QStringLiteral("upload part unreadable: ") + device->errorString());
            }
            streamed.push_back(std::move(device));
        }
        auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        // Qt's own boundary may hold "/" and "+", which a strict reader
        // refuses unquoted in the header: letters and digits only.
        multipart->setBoundary("zarvo-" + QUuid::createUuid().toByteArray(QUuid::Id128));
        const auto setPartBody = [multipart, once](QHttpPart& part, QByteArray bytes) {
            if (once) {
                part.setBodyDevice(new SendOnceBody(std::move(bytes), multipart));
            } else {
                part.setBody(bytes);
            }
        };
        for (const auto& [name, value] : (*form)->fields) {
            QHttpPart part;
            part.setHeader(QNetworkRequest::ContentDispositionHeader,
                           QStringLiteral("form-data; name=\"%1\"").arg(name));
            setPartBody(part, value.toUtf8());
            multipart->append(part);
        }
        std::size_t nextStreamed = 0;
        for (const FormData::File& file : (*form)->files) {
            QHttpPart part;
            part.setHeader(QNetworkRequest::ContentDispositionHeader,
                           QStringLiteral("form-data; name=\"%1\"; filename=\"%2\"").arg(file.field, file.fileName));
            part.setHeader(QNetworkRequest::ContentTypeHeader,
                           file.contentType.isEmpty() ? QStringLiteral("application/octet-stream") : file.contentType);
            if (file.path.isEmpty()) {
                setPartBody(part, file.bytes);
            } else {
                QFile* device = std::next(streamed.begin(), nextStreamed++)->release();
                device->setParent(multipart);
                part.setBodyDevice(device);
            }
            multipart->append(part);
        }
        // The form's own boundary, whatever content type the caller named.
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArray(QByteArray("multipart/form-data; boundary=") + multipart->boundary()));
        reply = owned(client.sendCustomRequest(request, verb, multipart));
        multipart->setParent(reply.get());
    } else if (const Json* json = std::get_if<Json>(&body)) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
        reply = sendBody(client, request, verb, QByteArray::fromStdString(json->dump()), sendsOnce(verb, options.headers));
    } else {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
        reply = owned(client.sendCustomRequest(request, verb));
    }

    QNetworkReply* raw = reply.get();
    // The request may outlive this client (its owner went away while it was
    // in flight): after the wait only the manager, which outlives every
    // client, is used.
    HttpClientManager& manager = m_manager;
    const qint64 maxBytes = options.maxResponseBytes.value_or(kMaxResponseBytes);
    auto* watch = new ReplyWatch(raw, options.transferTimeout.value_or(kDefaultTransferTimeout), maxBytes);
    watch->vetRedirects(url);
    if (cancel) {
        watch->watchCancel(cancel);
    }
    if (!raw->isFinished()) {
        co_await qCoro(raw).waitForFinished(std::chrono::milliseconds(-1));
    }
    watch->done();

    if (watch->stopped() == ReplyWatch::Stop::redirectRefused) {
        refuseUrl(watch->refusedRedirect(), QStringLiteral("refused to follow a redirect to"));
    }

    const TokenSource usedToken = extras.usedToken.value_or(TokenSource::none);
    const SentRequest sent{options.method, url, &body, &options.queryParams};
    // An answer that raced the cancellation is dropped.
    const bool canceled = cancel && cancel->isCanceled();
    const bool answered = !canceled && watch->stopped() == ReplyWatch::Stop::none && answeredWhole(*raw);
    if (answered) {
        HttpResponse response = responseOf(*raw, options.method, usedToken, false);
        DecodedBody decoded;
        if (!options.parseOffThread && response.rawBody.size() < kParseOffThreadFrom) {
            decoded = decodeBody(response.rawBody);
        } else {
            // Handed back by pointer: the future's result is copied out,
            // and a copy of a long page would cost the UI thread what the
            // parse did.
            const std::shared_ptr<DecodedBody> parsed = co_await QtConcurrent::run(
                &workers(Workers::replies), [body = response.rawBody] { return std::make_shared<DecodedBody>(decodeBody(body)); });
            // Given up while it was parsed: the answer is dropped, as one
            // that raced the cancellation on the wire.
            if (cancel && cancel->isCanceled()) {
                TransportError error = errorOf(*raw, ReplyWatch::Stop::canceled, maxBytes);
                manager.onError(options.method, url, error);
                mapTransportError(error, sent)->raise();
            }
            decoded = std::move(*parsed);
        }
        response.data = std::move(decoded.data);
        response.isJson = decoded.isJson;
        if (auto rejection = manager.onResponse(response, extras)) {
            mapTransportError(*rejection, sent)->raise();
        }
        co_return response;
    }

    const TransportError error = errorOf(*raw, canceled ? ReplyWatch::Stop::canceled : watch->stopped(), maxBytes);
    manager.onError(options.method, url, error);
    mapTransportError(error, sent)->raise();
}

QCoro::Task<HttpDownload> HttpRestClient::download(QUrl url, DownloadOptions options,
                                                   std::shared_ptr<CancelToken> cancel)
{
    const QString method = QStringLiteral("GET");
    if (url.scheme() != QLatin1String("https") || url.host().isEmpty() || !url.userInfo().isEmpty()) {
        throw ClientException(getFailure(FailureStrings::INSECURE_FILE_ADDRESS),
                              QStringLiteral("refused to download from ") + url.scheme() + QStringLiteral("://") +
                                  url.host());
    }
    if (cancel && cancel->isCanceled()) {
        throwCanceled(method, url);
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    // As for requests: after the wait only the manager is used.
    HttpClientManager& manager = m_manager;
    ReplyPtr reply = owned(manager.client().get(request));
    QNetworkReply* raw = reply.get();
    auto* watch = new ReplyWatch(raw, options.transferTimeout.value_or(kDefaultTransferTimeout), options.maxBytes);
    if (cancel) {
        watch->watchCancel(cancel);
    }
    if (!raw->isFinished()) {
        co_await qCoro(raw).waitForFinished(std::chrono::milliseconds(-1));
    }
    watch->done();

    const bool canceled = cancel && cancel->isCanceled();
    const int status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool answered = !canceled && watch->stopped() == ReplyWatch::Stop::none && answeredWhole(*raw);
    if (answered && status >= 200 && status <= 299) {
        co_return HttpDownload{raw->url(), raw->header(QNetworkRequest::ContentTypeHeader).toString(), raw->readAll()};
    }
    const SentRequest sent{method, url, nullptr, nullptr};
    TransportError error;
    if (answered) {
        error.kind = TransportError::Kind::badResponse;
        error.message = QStringLiteral("status ") + QString::number(status);
        error.response = responseOf(*raw, method, TokenSource::none);
    } else {
        error = errorOf(*raw, canceled ? ReplyWatch::Stop::canceled : watch->stopped(), options.maxBytes);
    }
    manager.onError(method, url, error);
    if (error.kind == TransportError::Kind::responseTooLarge) {
        logger().warning(QStringLiteral("File over its size limit · ") + url.host() + url.path() +
                         QStringLiteral(" · limit=") + QString::number(options.maxBytes) + QStringLiteral(" bytes"));
        throw ResponseTooLargeException(getFailure(FailureStrings::FILE_TOO_LARGE), options.maxBytes,
                                        TransportError::kindName(error.kind) + QStringLiteral(": ") + error.message);
    }
    mapTransportError(error, sent)->raise();
}

} // namespace zarvo
