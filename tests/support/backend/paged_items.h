#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace zarvo::devbackend {

// A plain paged list on tenant hosts, for the client's paging:
//
//   GET|POST /api/paged/items   (query, or for POST a JSON body)
//     per_page (default 15), page (default 1) or cursor, search (names
//     containing it, case-folded), block ("page": the page-number block
//     with next_page_url; "cursor": the cursor block), next_host ("foreign":
//     the next-page address names another host).
//   45 items, ids 1..45, named "Item 01" … "Item 45". Answers `data` and
//   `pagination`. Faults (a 5xx on page N, a held answer) are scripted with
//   DevBackend::addFault and the query "page=N".
class PagedItems {
public:
    struct Answer {
        int status = 200;
        QByteArray body;
    };
    static constexpr int kItems = 45;
    static constexpr auto kPath = "/api/paged/items";

    // None when the request is not for this route.
    [[nodiscard]] static std::optional<Answer> route(const QString& host, const QString& method, const QString& path,
                                                     const QString& query, const QByteArray& body);
};

} // namespace zarvo::devbackend
