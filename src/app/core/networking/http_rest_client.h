#pragma once

#include "core/networking/base_url_resolver.h"
#include "core/networking/http_types.h"

#include <qcoro/qcorotask.h>
#include <stdexcept>

namespace zarvo {

class HttpClientManager;

// A non-central request whose body is neither a map nor a form.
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
    std::optional<std::chrono::milliseconds> receiveTimeout{};
    std::shared_ptr<CancelToken> cancelToken{};
};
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
    std::optional<std::chrono::milliseconds> receiveTimeout{};
    std::shared_ptr<CancelToken> cancelToken{};
};


// The one REST client: resolves the host, decorates the body with the tenant
// and the bound location, lets the manager attach the bearer token, and turns
// every transport error and status outside 200 to 399 into a
// RestClientException.
class HttpRestClient {
public:
    explicit HttpRestClient(HttpClientManager& manager);
    HttpRestClient();

    QCoro::Task<HttpResponse> get(QString path, RestGetOptions options = {});
    QCoro::Task<HttpResponse> post(QString path, RestPostOptions options = {});
    QCoro::Task<HttpResponse> put(QString path, RequestBody body);
    QCoro::Task<HttpResponse> sendRequest(RequestOptions options);

    // The body as it will be sent (steps before the transport), exposed for
    // the paging helpers and tests.
    static RequestBody decorateBody(RequestBody body, const std::optional<QString>& tenant,
                                    std::optional<qint64> locationId, bool injectLocationId);

private:
    HttpClientManager& m_manager;
    BaseUrlResolver m_resolver;
};

} // namespace zarvo
