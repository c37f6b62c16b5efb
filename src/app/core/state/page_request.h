#pragma once

#include "core/helpers/json.h"

#include <QString>
#include <optional>

namespace zarvo {

// One page of a list.
struct PageRequest {
    std::optional<int> page;
    std::optional<QString> cursor;
    std::optional<QString> nextPageUrl;
    std::optional<int> perPage;
    QString search;
    Json filters = Json::object();

    // Page 1 with the search, filters and page size; no cursor or address.
    [[nodiscard]] static PageRequest first(QString search, Json filters = Json::object(), int perPage = 15);
    // The same request with other filters.
    [[nodiscard]] PageRequest copyWith(Json newFilters) const;
    bool operator==(const PageRequest& other) const = default;

    // per_page, search (when not empty), filters that are not null, empty
    // texts or empty collections; no cursor or page.
    [[nodiscard]] Json commonQueryParams() const;
    // The common parameters, then cursor and page when set.
    [[nodiscard]] Json toQueryParams() const;
};

} // namespace zarvo
