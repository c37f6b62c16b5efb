#include "core/networking/http_rest_client.h"

#include "core/helpers/clock.h"
#include "core/error/failure_strings.h"
#include "core/networking/http_client_manager.h"
#include "core/error/rest_client_exception.h"
#include "core/networking/session_context.h"
#include "core/networking/transport_error.h"
#include "core/state/bloc.h"

#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>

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

[[noreturn]] void refuseUrl(const QUrl& url)
{
    throw ClientException(
        BilingualText{QStringLiteral("The request was refused: the address is not one of the back-end's."),
                      QStringLiteral("تم رفض الطلب: العنوان لا يخص الخادم.")},
        QStringLiteral("refused to send a request to ") + url.scheme() + QStringLiteral("://") + url.host());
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

HttpResponse responseOf(QNetworkReply& reply, const QString& method, TokenSource usedToken)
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
    if (!response.rawBody.isEmpty()) {
        Json parsed = Json::parse(response.rawBody.constBegin(), response.rawBody.constEnd(), nullptr, false);
        if (parsed.is_discarded()) {
            response.data = std::string(response.rawBody.constData(), size_t(response.rawBody.size()));
        } else {
            response.data = std::move(parsed);
            response.isJson = true;
        }
    }
    return response;
}

} // namespace

HttpRestClient::HttpRestClient(HttpClientManager& manager) : m_manager(manager) {}

HttpRestClient::HttpRestClient() : HttpRestClient(HttpClientManager::instance()) {}

QCoro::Task<HttpResponse> HttpRestClient::get(QString path, RestGetOptions options)
{
    RequestOptions request;
    request.method = QStringLiteral("GET");
    request.path = std::move(path);
    request.accessToken = std::move(options.accessToken);
    request.injectLocationId = options.injectLocationId;
    request.queryParams = std::move(options.queryParams);
    request.tenantOverride = std::move(options.tenantOverride);
    request.useLocationToken = options.useLocationToken;
    request.usePAT = options.usePAT;
    request.receiveTimeout = options.receiveTimeout;
    request.cancelToken = std::move(options.cancelToken);
    co_return co_await sendRequest(std::move(request));
}

QCoro::Task<HttpResponse> HttpRestClient::post(QString path, RestPostOptions options)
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
    request.receiveTimeout = options.receiveTimeout;
    request.cancelToken = std::move(options.cancelToken);
    co_return co_await sendRequest(std::move(request));
}

QCoro::Task<HttpResponse> HttpRestClient::put(QString path, RequestBody body)
{
    RequestOptions request;
    request.method = QStringLiteral("PUT");
    request.path = std::move(path);
    request.body = std::move(body);
    co_return co_await sendRequest(std::move(request));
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

QCoro::Task<HttpResponse> HttpRestClient::sendRequest(RequestOptions options)
{
    RequestExtras extras;
    extras.useLocationToken = options.useLocationToken;
    extras.useUserToken = options.useUserToken;
    extras.usePAT = options.usePAT;
    extras.accessToken = options.accessToken;
    extras.skipSessionPolicy = options.skipSessionPolicy;

    const RequestSessionContext session = currentRequestContext();
    const std::optional<QString> tenant = options.tenantOverride ? options.tenantOverride : session.activeTenantId;

    RequestBody body = options.isCentral
                           ? std::move(options.body)
                           : decorateBody(std::move(options.body), tenant, session.boundLocationId,
                                          options.injectLocationId);

    QUrl url;
    if (options.path.startsWith(QLatin1String("http"))) {
        // A server-supplied address (a next-page link): only ever to our hosts.
        url = QUrl(options.path, QUrl::StrictMode);
        if (!BaseUrlResolver::isBackendUrl(url)) {
            refuseUrl(url);
        }
    } else {
        const Json* map = std::get_if<Json>(&body);
        url = QUrl(m_resolver.resolve(map && map->is_object() ? std::optional<Json>(*map) : std::nullopt,
                                      options.isCentral, options.path, options.tenantOverride));
    }
    url = withQuery(url, options.queryParams);

    QNetworkRequest request(url);
    request.setMaximumRedirectsAllowed(5);
    for (auto it = options.headers.cbegin(); it != options.headers.cend(); ++it) {
        request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
    }
    m_manager.onRequest(options.method, request, extras);

    const QByteArray verb = options.method.toUtf8();
    QNetworkAccessManager& client = m_manager.client();
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(nullptr, [](QNetworkReply* r) { r->deleteLater(); });
    if (const auto* form = std::get_if<std::shared_ptr<FormData>>(&body); form && *form) {
        auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        for (const auto& [name, value] : (*form)->fields) {
            QHttpPart part;
            part.setHeader(QNetworkRequest::ContentDispositionHeader,
                           QStringLiteral("form-data; name=\"%1\"").arg(name));
            part.setBody(value.toUtf8());
            multipart->append(part);
        }
        for (const FormData::File& file : (*form)->files) {
            QHttpPart part;
            part.setHeader(QNetworkRequest::ContentDispositionHeader,
                           QStringLiteral("form-data; name=\"%1\"; filename=\"%2\"").arg(file.field, file.fileName));
            part.setHeader(QNetworkRequest::ContentTypeHeader,
                           file.contentType.isEmpty() ? QStringLiteral("application/octet-stream") : file.contentType);
            part.setBody(file.bytes);
            multipart->append(part);
        }
        // The form's own boundary, whatever content type the caller named.
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArray(QByteArray("multipart/form-data; boundary=") + multipart->boundary()));
        reply.reset(client.sendCustomRequest(request, verb, multipart));
        multipart->setParent(reply.get());
    } else if (const Json* json = std::get_if<Json>(&body)) {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
        reply.reset(client.sendCustomRequest(request, verb, QByteArray::fromStdString(json->dump())));
    } else {
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
        reply.reset(client.sendCustomRequest(request, verb));
    }

    enum class Abort { none, timeout, cancelled, redirectRefused };
    Abort aborted = Abort::none;
    QNetworkReply* raw = reply.get();
    QObject::connect(raw, &QNetworkReply::redirected, raw, [raw, &aborted](const QUrl& target) {
        if (BaseUrlResolver::isBackendUrl(target)) {
            Q_EMIT raw->redirectAllowed();
        } else {
            aborted = Abort::redirectRefused;
            raw->abort();
        }
    });
    std::shared_ptr<TimerHandle> timer;
    if (options.receiveTimeout) {
        timer = clock().schedule(*options.receiveTimeout, false, raw, [raw, &aborted] {
            if (raw->isRunning()) {
                aborted = Abort::timeout;
                raw->abort();
            }
        });
    }
    QMetaObject::Connection cancelConnection;
    if (options.cancelToken) {
        if (options.cancelToken->isCanceled()) {
            aborted = Abort::cancelled;
            raw->abort();
        } else {
            cancelConnection = QObject::connect(options.cancelToken.get(), &CancelToken::canceled, raw, [raw, &aborted] {
                if (raw->isRunning()) {
                    aborted = Abort::cancelled;
                    raw->abort();
                }
            });
        }
    }

    if (!raw->isFinished()) {
        co_await qCoro(raw).waitForFinished(std::chrono::milliseconds(-1));
    }
    if (timer) {
        timer->cancel();
    }
    QObject::disconnect(cancelConnection);
    QObject::disconnect(raw, nullptr, nullptr, nullptr);

    if (aborted == Abort::redirectRefused) {
        refuseUrl(raw->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl());
    }

    const TokenSource usedToken = extras.usedToken.value_or(TokenSource::none);
    const SentRequest sent{options.method, url, &body, &options.queryParams};
    const bool answered = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid() && aborted == Abort::none;
    if (answered) {
        HttpResponse response = responseOf(*raw, options.method, usedToken);
        if (auto rejection = m_manager.onResponse(response, extras)) {
            mapTransportError(*rejection, sent)->raise();
        }
        co_return response;
    }

    TransportError error;
    error.message = raw->errorString();
    switch (aborted) {
    case Abort::timeout:
        error.kind = TransportError::Kind::receiveTimeout;
        break;
    case Abort::cancelled:
        error.kind = TransportError::Kind::cancel;
        break;
    default:
        error.kind = kindOf(raw->error());
        break;
    }
    m_manager.onError(options.method, url, error);
    mapTransportError(error, sent)->raise();
}

} // namespace zarvo
