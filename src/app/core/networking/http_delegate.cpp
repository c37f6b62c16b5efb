/*
 * Fetches one page of a list through the client, with the paging values in the query for a GET and
 * in the body for a POST. A non-empty nextPageUrl takes the place of path in both, and the
 * response is handed back undecoded.
 */
#include "core/networking/http_delegate.h"

namespace zarvo {

namespace RestClientPaging {

QCoro::Task<HttpResponse> getPaged(HttpRestClient& client, QString path, PageRequest page, GetPagedOptions options,
                                   std::shared_ptr<CancelToken> cancel)
{
    RestGetOptions get;
    get.accessToken = options.accessToken;
    get.usePAT = options.usePAT;
    get.tenantOverride = options.tenantOverride;
    get.injectLocationId = options.injectLocationId;
    if (page.nextPageUrl && !page.nextPageUrl->isEmpty()) {
        // The client appends these to whatever query the link already has, so a name present in
        // both would go out twice.
        get.queryParams = page.commonQueryParams();
        co_return co_await client.get(*page.nextPageUrl, std::move(get), std::move(cancel));
    }
    get.queryParams = page.toQueryParams();
    co_return co_await client.get(std::move(path), std::move(get), std::move(cancel));
}

QCoro::Task<HttpResponse> postPaged(HttpRestClient& client, QString path, PageRequest page,
                                    std::shared_ptr<CancelToken> cancel)
{
    RestPostOptions post;
    post.useLocationToken = true;
    if (page.nextPageUrl && !page.nextPageUrl->isEmpty()) {
        // Not sent empty: for a non-central call the client adds the tenant entry to this map.
        post.body = Json::object();
        post.queryParams = page.commonQueryParams();
        co_return co_await client.post(*page.nextPageUrl, std::move(post), std::move(cancel));
    }
    post.body = page.toQueryParams();
    co_return co_await client.post(std::move(path), std::move(post), std::move(cancel));
}

} // namespace RestClientPaging

} // namespace zarvo
