/*
 * Builds page requests and turns them into query parameters. toQueryParams starts from
 * commonQueryParams and adds the position last, so a set cursor or page replaces a filter of the
 * same name.
 */
#include "core/state/page_request.h"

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

// The position is copied too: a request for page 3 still asks for page 3 under the new filters.
PageRequest PageRequest::copyWith(Json newFilters) const
{
    PageRequest copy = *this;
    copy.filters = std::move(newFilters);
    return copy;
}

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
            // False and 0 are real filter values and are sent; only null, "", [] and {} are
            // skipped.
            const bool empty = value.is_null() || (value.is_string() && value.get<std::string>().empty()) ||
                               ((value.is_array() || value.is_object()) && value.empty());
            if (!empty) {
                query[key] = value;
            }
        }
    }
    return query;
}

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

} // namespace zarvo
