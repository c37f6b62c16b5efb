/*
 * Builds the query of a list request and sends it through the REST client, as a GET or a POST. A
 * PageRequest carries the position (page number, cursor or next-page link) along with the search,
 * filters and page size. The two senders follow the link when there is one and add just the common
 * parameters; otherwise they use the given path with the full set.
 */
#include "core/networking/http_delegate.h"
#include "core/networking/page_request.h"

namespace zarvo {

PageRequest PageRequest::first(QString search, Json filters, int perPage)
{
    PageRequest request;
    request.page = 1;
    request.perPage = perPage;
    request.search = std::move(search);
    request.filters = std::move(filters);
    return request;
}

PageRequest PageRequest::copyWith(Json newFilters) const
{
    PageRequest copy = *this;
    copy.filters = std::move(newFilters);
    return copy;
}

// Filters are copied last, so a filter named "per_page" or "search" replaces the value set above
// it. Null, empty text, and empty arrays or objects are left out, while 0 and false are kept:
// {"status":"","tags":[],"paid":false} adds only paid=false.
Json PageRequest::commonQueryParams() const
{
    Json query = Json::object();
    if (perPage) {
        query["per_page"] = *perPage;
    }
    if (!search.isEmpty()) {
        query["search"] = search.toStdString();
    }
    if (filters.is_object()) {
        for (const auto& [key, value] : filters.items()) {
            const bool empty = value.is_null() || (value.is_string() && value.get<std::string>().empty()) ||
                               ((value.is_array() || value.is_object()) && value.empty());
            if (!empty) {
                query[key] = value;
            }
        }
    }
    return query;
}

// Cursor and page are written after the filters, so they win over filters with the same names.
Json PageRequest::toQueryParams() const
{
    Json query = commonQueryParams();
    if (cursor) {
        query["cursor"] = cursor->toStdString();
    }
    if (page) {
        query["page"] = *page;
    }
    return query;
}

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
    // With a link, the common parameters move to the query string and the body becomes an empty
    // object rather than none, since a non-central body has to be a map.
    if (page.nextPageUrl && !page.nextPageUrl->isEmpty()) {
        post.body = Json::object();
        post.queryParams = page.commonQueryParams();
        co_return co_await client.post(*page.nextPageUrl, std::move(post), std::move(cancel));
    }
    post.body = page.toQueryParams();
    co_return co_await client.post(std::move(path), std::move(post), std::move(cancel));
}

} // namespace RestClientPaging

} // namespace zarvo
