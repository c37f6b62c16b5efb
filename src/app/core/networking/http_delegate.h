#pragma once

#include "core/networking/http_rest_client.h"
#include "core/state/page_request.h"

#include <functional>
#include <stdexcept>

namespace zarvo {

// The answer's body was not a JSON object.
class ResponseTypeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The decoding step of a data source: the answer's body must be a JSON object.
namespace HttpDelegate {

template <class T>
using Decoder = std::function<T(const Json&)>;

inline const Json& objectBody(const HttpResponse& response)
{
    if (!response.data.is_object()) {
        throw ResponseTypeError("The answer of " + response.url.path().toStdString() + " is not a JSON object");
    }
    return response.data;
}

struct GetRequestOptions {
    std::optional<QString> accessToken{};
    bool injectLocationId = true;
    std::optional<Json> queryParams{};
    std::optional<QString> tenantOverride{};
    bool usePAT = false;
};

template <class T>
QCoro::Task<T> getRequest(QString path, Decoder<T> decode, HttpRestClient& client, GetRequestOptions options = {},
                          std::shared_ptr<CancelToken> cancel = {})
{
    RestGetOptions get;
    get.accessToken = options.accessToken;
    get.injectLocationId = options.injectLocationId;
    get.queryParams = options.queryParams;
    get.tenantOverride = options.tenantOverride;
    get.usePAT = options.usePAT;
    const HttpResponse response = co_await client.get(std::move(path), std::move(get), std::move(cancel));
    co_return decode(objectBody(response));
}

struct PostRequestOptions {
    std::optional<QString> accessToken{};
    RequestBody body{};
    bool injectLocationId = true;
    bool isCentral = false;
    std::optional<QString> tenantOverride{};
    bool useLocationToken = false;
    bool usePAT = false;
    bool useUserToken = false;
    // A 401 here answers the request itself (wrong credentials, a pending
    // code), not the session: the session guard does not hear of it.
    bool skipSessionPolicy = false;
    QMap<QString, QString> headers{};
    // None: the client's own limit on an answer's size.
    std::optional<qint64> maxResponseBytes{};
};

template <class T>
QCoro::Task<T> postRequest(QString path, Decoder<T> decode, HttpRestClient& client, PostRequestOptions options = {},
                           std::shared_ptr<CancelToken> cancel = {})
{
    RestPostOptions post;
    post.accessToken = options.accessToken;
    post.body = std::holds_alternative<std::monostate>(options.body) ? RequestBody(Json::object()) : options.body;
    post.injectLocationId = options.injectLocationId;
    post.isCentral = options.isCentral;
    post.tenantOverride = options.tenantOverride;
    post.useLocationToken = options.useLocationToken;
    post.usePAT = options.usePAT;
    post.useUserToken = options.useUserToken;
    post.skipSessionPolicy = options.skipSessionPolicy;
    post.headers = std::move(options.headers);
    post.maxResponseBytes = options.maxResponseBytes;
    const HttpResponse response = co_await client.post(std::move(path), std::move(post), std::move(cancel));
    co_return decode(objectBody(response));
}

template <class T>
QCoro::Task<T> putRequest(QString path, RequestBody body, Decoder<T> decode, HttpRestClient& client,
                          std::shared_ptr<CancelToken> cancel = {})
{
    const HttpResponse response = co_await client.put(std::move(path), std::move(body), std::move(cancel));
    co_return decode(objectBody(response));
}

} // namespace HttpDelegate

// Paged lists. A next-page link replaces the path (the client follows it only
// on the host of the request it stands for).
namespace RestClientPaging {

struct GetPagedOptions {
    std::optional<QString> accessToken{};
    bool injectLocationId = true;
    std::optional<QString> tenantOverride{};
    bool usePAT = false;
};

QCoro::Task<HttpResponse> getPaged(HttpRestClient& client, QString path, PageRequest page, GetPagedOptions options = {},
                                   std::shared_ptr<CancelToken> cancel = {});
QCoro::Task<HttpResponse> postPaged(HttpRestClient& client, QString path, PageRequest page,
                                    std::shared_ptr<CancelToken> cancel = {});

} // namespace RestClientPaging

} // namespace zarvo
