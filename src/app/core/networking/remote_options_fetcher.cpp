/*
 * Turns the remote description of a filter field into one GET request and the answer into one page
 * of options. The address is first cut down to a path and an optional tenant, that tenant is
 * compared with the active one, and the request goes out after both steps have passed. The answer
 * is then read leniently: containers of an unexpected shape are passed over and fallback places
 * are tried. No state is kept between calls, so the caller supplies the page number and search
 * text each time.
 */
#include "core/networking/remote_options_fetcher.h"

#include "core/error/rest_client_exception.h"
#include "core/helpers/json_reader.h"
#include "core/networking/base_url_resolver.h"
#include "core/networking/http_rest_client.h"
#include "core/networking/session_context.h"

#include <QUrl>

namespace zarvo {

namespace {

// Called from inside the coroutine, so the exception reaches whoever awaits the task instead of
// leaving the call itself.
[[noreturn]] void refuseAddress()
{
    throw ClientException({QStringLiteral("These options come from an address the app does not use."),
                           QStringLiteral("تأتي هذه الخيارات من عنوان لا يستخدمه التطبيق.")},
                          QStringLiteral("refused filter options address"));
}

// The temporary std::string lives until the call ends, so the key pointer is valid for the lookup
// and no longer.
const Json* pathIn(const Json& json, const QString& key)
{
    return json_reader::present(json, key.toStdString().c_str());
}

// One positive sign is enough, and a negative one does not end the search: has_more = false still
// lets the page numbers decide. A next address counts by being non-null, whatever its type.
bool morePages(const Json& pagination)
{
    if (!pagination.is_object()) {
        return false;
    }
    for (const char* key : {"next_page_url", "next"}) {
        const auto it = pagination.find(key);
        if (it != pagination.end() && !it->is_null()) {
            return true;
        }
    }
    const auto hasMore = pagination.find("has_more");
    if (hasMore != pagination.end() && hasMore->is_boolean() && hasMore->get<bool>()) {
        return true;
    }
    const auto current = pagination.find("current_page");
    const auto last = pagination.find("last_page");
    // Both values must be JSON numbers. Page 2 of 5 gives true, 5 of 5 gives false, and numbers
    // sent as text give false.
    return current != pagination.end() && last != pagination.end() && current->is_number() && last->is_number()
        && current->get<double>() < last->get<double>();
}

} // namespace

std::optional<OptionsRoute> safeOptionsRoute(const QString& describedUrl)
{
    const QString text = describedUrl.trimmed();
    if (text.isEmpty()) {
        return std::nullopt;
    }
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid()) {
        return std::nullopt;
    }
    // A text such as "//host/x" has no scheme but does name a host, so it must not pass as a plain
    // path.
    if (url.isRelative() && url.host().isEmpty() && text.startsWith(u'/') && !text.startsWith(QStringLiteral("//"))) {
        // Taking the path alone drops the query and fragment: "/options?page=3" becomes
        // "/options", and the page comes from the fetch call instead.
        return OptionsRoute{url.path(), std::nullopt};
    }
    if (!url.userInfo().isEmpty()) {
        return std::nullopt;
    }
    if (const auto tenant = BaseUrlResolver::tenantOfUrl(url)) {
        // An address with nothing after the host still needs a path to request, hence "/".
        return OptionsRoute{url.path().isEmpty() ? QStringLiteral("/") : url.path(), tenant};
    }
    return std::nullopt;
}

RemoteOptionsPage parseOptionsPage(const Json& payload, const DynamicFilterRemote& remote)
{
    RemoteOptionsPage page;
    if (!payload.is_object()) {
        return page;
    }
    const Json* items = pathIn(payload, remote.itemsPath);
    // A configured path that leads to something other than an array is treated like a missing one,
    // so the fallbacks apply in both cases.
    if (!items || !items->is_array()) {
        items = pathIn(payload, QStringLiteral("data"));
        if (items && items->is_object()) {
            items = pathIn(*items, QStringLiteral("data"));
        }
    }
    if (items && items->is_array()) {
        for (const Json& item : *items) {
            // Entries that are not objects are skipped without counting towards the limit.
            // Stopping here leaves hasMore untouched, since it is read from the pagination data
            // below.
            if (page.items.size() >= FilterBounds::maxItemsPerPage) {
                break;
            }
            if (!item.is_object()) {
                continue;
            }
            DynamicFilterOption option = DynamicFilterOption::fromRaw(item, remote.valueKey);
            // Bilingual names: each caption from its own language, the
            // other as fallback.
            const auto name = item.find("name");
            // A name that is plain text leaves the captions as fromRaw set them.
            if (name != item.end() && name->is_object()) {
                auto caption = [&](const char* first, const char* second) -> std::optional<QString> {
                    for (const char* key : {first, second}) {
                        const auto it = name->find(key);
                        if (it != name->end() && it->is_string()) {
                            return boundedText(QString::fromStdString(it->get<std::string>()));
                        }
                    }
                    return std::nullopt;
                };
                // With {"ar": "x"} alone, both captions become "x". When neither language holds a
                // text, labelEn keeps its earlier value while labelAr ends up without one.
                option.labelEn = caption("en", "ar").value_or(option.labelEn);
                option.labelAr = caption("ar", "en");
            }
            page.items << option;
        }
    }
    const Json* pagination = remote.paginationPath ? pathIn(payload, *remote.paginationPath) : nullptr;
    if (!pagination) {
        pagination = pathIn(payload, QStringLiteral("pagination"));
    }
    if (!pagination) {
        const Json* data = pathIn(payload, QStringLiteral("data"));
        // Covers answers that put the counters beside the items, as in {"data": {"data": [...],
        // "current_page": 1, "last_page": 3}}, and those that keep them at the top level. The
        // pointer is non-null from here on.
        pagination = data && data->is_object() ? data : &payload;
    }
    page.hasMore = morePages(*pagination);
    return page;
}

// The remote and the search are taken by value because the coroutine can outlive the caller's
// arguments once it suspends. The client is held by reference and must live until the task
// finishes.
QCoro::Task<RemoteOptionsPage> fetchRemoteOptions(HttpRestClient& client, DynamicFilterRemote remote, int page,
                                                  QString search)
{
    const auto route = safeOptionsRoute(remote.url);
    if (!route) {
        refuseAddress();
    }
    // A tenant's host names where the options live; only the active tenant's
    // is called, and through the active tenant's own address, never by
    // turning the written host into a tenant override.
    if (route->tenant) {
        const std::optional<QString> active = currentRequestContext().activeTenantId;
        // Host names ignore case, so the tenant ids are compared that way too. Without an active
        // tenant, an address that names a host is refused; a relative path skips this check.
        if (!active || route->tenant->compare(*active, Qt::CaseInsensitive) != 0) {
            refuseAddress();
        }
    }
    Json query = Json::object();
    // Pages start at 1, so 0 or a negative number asks for the first page.
    query["page"] = std::max(1, page);
    if (!search.isEmpty()) {
        query["search"] = search.toStdString();
    }
    RestGetOptions options;
    options.queryParams = query;
    const HttpResponse response = co_await client.get(route->path, options);
    co_return parseOptionsPage(response.data, remote);
}

RemoteOptionsFetcher restRemoteOptionsFetcher(HttpRestClient& client)
{
    // The client is captured by reference, so it must outlive the returned fetcher and the tasks
    // it starts.
    return [&client](const DynamicFilterRemote& remote, int page, const QString& search) {
        return fetchRemoteOptions(client, remote, page, search);
    };
}

} // namespace zarvo
