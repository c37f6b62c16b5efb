#pragma once

#include "core/networking/base_url_resolver.h"
#include "core/networking/http_types.h"

#include <qcoro/qcorotask.h>
#include <memory>
#include <stdexcept>

namespace zarvo {

class CancelToken;
class HttpClientManager;

// A non-central request whose body is neither a map nor a form, or a
// url-encoded form with files.
class RequestBodyTypeError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

struct RestGetOptions {
    std::optional<QString> accessToken{};
    bool injectLocationId = true;
    std::optional<Json> queryParams{};
    std::optional<QString> tenantOverride{};
    bool useLocationToken = false;
    bool usePAT = false;
    // None: kDefaultTransferTimeout.
    std::optional<std::chrono::milliseconds> transferTimeout{};
    // None: kMaxResponseBytes.
    std::optional<qint64> maxResponseBytes{};
    // As RequestOptions::parseOffThread.
    bool parseOffThread = false;
};
// A DELETE is sent as a GET is: the decorated body, no caller body.
using RestDeleteOptions = RestGetOptions;

struct RestPostOptions {
    RequestBody body{};
    bool isCentral = false;
    bool useLocationToken = false;
    std::optional<QString> accessToken{};
    QMap<QString, QString> headers{};
    bool injectLocationId = true;
    std::optional<Json> queryParams{};
    bool skipSessionPolicy = false;
    std::optional<QString> tenantOverride{};
    bool usePAT = false;
    bool useUserToken = false;
    // Sent in place of the token the manager would choose.
    std::optional<ExplicitBearer> bearer{};
    // None: kDefaultTransferTimeout.
    std::optional<std::chrono::milliseconds> transferTimeout{};
    // None: kMaxResponseBytes.
    std::optional<qint64> maxResponseBytes{};
};

// The one REST client: resolves the host, decorates the body with the tenant
// and the bound location, lets the manager attach the bearer token, and turns
// every transport error and status outside 200 to 399 into a
// RestClientException.
//
// Every call takes an optional cancel token whose ownership it shares with
// the caller (a state holder's handler passes `emit.cancelToken()`). When the
// token fires, the reply is aborted on the wire and the call ends with a
// RequestCanceledException; an answer that races the cancellation is dropped.
// Every transfer fails as a receive time-out when no byte moves for its
// transfer time-out, and with a ResponseTooLargeException when what comes back
// outgrows its limit.
//
// Where a bearer token goes: the central host, and the host of a tenant in the
// session's tenant list that is the active tenant or the tenant the request
// names with `tenantOverride`. A request that would carry a token anywhere
// else is refused before anything is sent. An absolute address (a next-page
// link) must be on the host of its own request, and redirects stay on it.
class HttpRestClient {
public:
    explicit HttpRestClient(HttpClientManager& manager);
    HttpRestClient();

    QCoro::Task<HttpResponse> get(QString path, RestGetOptions options = {}, std::shared_ptr<CancelToken> cancel = {});
    QCoro::Task<HttpResponse> post(QString path, RestPostOptions options = {},
                                   std::shared_ptr<CancelToken> cancel = {});
    QCoro::Task<HttpResponse> put(QString path, RequestBody body, std::shared_ptr<CancelToken> cancel = {});
    QCoro::Task<HttpResponse> deleteResource(QString path, RestDeleteOptions options = {},
                                             std::shared_ptr<CancelToken> cancel = {});
    QCoro::Task<HttpResponse> sendRequest(RequestOptions options, std::shared_ptr<CancelToken> cancel = {});

    // Fetches a file (a picture, a document) from an https address, on any
    // host and never with a bearer token. Redirects stay on https.
    QCoro::Task<HttpDownload> download(QUrl url, DownloadOptions options = {},
                                       std::shared_ptr<CancelToken> cancel = {});

    // The body as it will be sent (steps before the transport), exposed for
    // the paging helpers and tests.
    static RequestBody decorateBody(RequestBody body, const std::optional<QString>& tenant,
                                    std::optional<qint64> locationId, bool injectLocationId);

private:
    HttpClientManager& m_manager;
    BaseUrlResolver m_resolver;
};

} // namespace zarvo
