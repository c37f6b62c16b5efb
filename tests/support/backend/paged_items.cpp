/*
 * Serves a fixed list of items in pages for paging tests. Each request is answered from scratch,
 * with no state kept between calls: the parameters are merged, the ids whose names match the
 * search are gathered, one window of them is cut out, and that window is written with a pagination
 * block. The block comes in two forms, page numbers or a cursor, and both share the same window
 * arithmetic.
 */
#include "paged_items.h"

#include <QMap>
#include <QUrlQuery>
#include <nlohmann/json.hpp>

namespace zarvo::devbackend {

namespace {

using Json = nlohmann::ordered_json;

QString nameOf(int id) { return QStringLiteral("Item %1").arg(id, 2, 10, QChar(u'0')); }

// The parameters of a request from its query, or from a JSON object body.
QMap<QString, QString> parametersOf(const QString& method, const QString& query, const QByteArray& body)
{
    // QMap::insert replaces an existing value, so the last value of a repeated query name counts,
    // and a POST body field overrides a query parameter of the same name.
    QMap<QString, QString> out;
    for (const auto& [key, value] : QUrlQuery(query).queryItems(QUrl::FullyDecoded)) {
        out.insert(key, value);
    }
    if (method == QLatin1String("POST") && !body.isEmpty()) {
        // Parsing without exceptions gives a discarded value for malformed text. That is not an
        // object, so such a body leaves the query's parameters as they are. Fields other than
        // strings and integers are skipped.
        const Json parsed = Json::parse(body.toStdString(), nullptr, false);
        if (parsed.is_object()) {
            for (const auto& [key, value] : parsed.items()) {
                const QString k = QString::fromStdString(key);
                if (value.is_string()) {
                    out.insert(k, QString::fromStdString(value.get<std::string>()));
                } else if (value.is_number_integer()) {
                    out.insert(k, QString::number(value.get<long long>()));
                }
            }
        }
    }
    return out;
}

} // namespace

std::optional<PagedItems::Answer> PagedItems::route(const QString& host, const QString& method, const QString& path,
                                                    const QString& query, const QByteArray& body)
{
    if (path != QLatin1String(kPath) || (method != QLatin1String("GET") && method != QLatin1String("POST"))) {
        return std::nullopt;
    }
    const QMap<QString, QString> p = parametersOf(method, query, body);
    // Text that is not a number reads as 0 and is raised to 1, while a missing value gives 15.
    const int perPage = std::clamp(p.value(QStringLiteral("per_page"), QStringLiteral("15")).toInt(), 1, 100);
    const QString search = p.value(QStringLiteral("search"));
    const bool cursorBlock = p.value(QStringLiteral("block")) == QLatin1String("cursor");
    const QString nextHost =
        p.value(QStringLiteral("next_host")) == QLatin1String("foreign") ? QStringLiteral("elsewhere.example") : host;

    std::vector<int> matching;
    for (int id = 1; id <= kItems; ++id) {
        // Both sides are folded, and the zero padding takes part in the match: "item 1" finds Item
        // 10 to Item 19 but not Item 01.
        if (search.isEmpty() || nameOf(id).toCaseFolded().contains(search.toCaseFolded())) {
            matching.push_back(id);
        }
    }
    const int total = int(matching.size());
    int offset = 0;
    int page = 1;
    if (cursorBlock) {
        // A cursor is the offset it starts at, in a form clients must not read.
        const QString cursor = p.value(QStringLiteral("cursor"));
        // The cursor "c15" resumes at index 15, which is id 16 when nothing is searched. A cursor
        // without the leading c starts at the beginning, and one past the end gives an empty page.
        offset = cursor.startsWith(u'c') ? std::clamp(cursor.mid(1).toInt(), 0, total) : 0;
    } else {
        page = std::max(1, p.value(QStringLiteral("page"), QStringLiteral("1")).toInt());
        offset = std::min(total, (page - 1) * perPage);
    }
    // With 15 a page, page 2 has offset 15 and end 30, so it holds ids 16 to 30 and more pages
    // follow; page 3 ends at 45, the total, and has no next page.
    const int end = std::min(total, offset + perPage);
    Json data = Json::array();
    for (int i = offset; i < end; ++i) {
        data.push_back(Json{{"id", matching[i]}, {"name", nameOf(matching[i]).toStdString()}});
    }
    const bool more = end < total;
    Json pagination;
    if (cursorBlock) {
        pagination = Json{{"per_page", perPage},
                          {"next_cursor", more ? Json(QStringLiteral("c%1").arg(end).toStdString()) : Json(nullptr)},
                          {"prev_cursor", nullptr},
                          {"has_more_pages", more},
                          {"total", total}};
    } else {
        Json next = nullptr;
        if (more) {
            // The address keeps what chose this list, as a real back-end's does.
            QUrlQuery nextQuery;
            nextQuery.addQueryItem(QStringLiteral("page"), QString::number(page + 1));
            if (p.contains(QStringLiteral("next_host"))) {
                nextQuery.addQueryItem(QStringLiteral("next_host"), p.value(QStringLiteral("next_host")));
            }
            const QString address = QStringLiteral("https://") + nextHost + QLatin1String(kPath) + u'?'
                                    + nextQuery.toString(QUrl::FullyEncoded);
            next = address.toStdString();
        }
        pagination = Json{{"total", total},
                          {"per_page", perPage},
                          {"current_page", page},
                          {"next_page_url", next},
                          {"prev_page_url", nullptr},
                          {"from", total ? offset + 1 : 0},
                          {"to", end}};
    }
    return Answer{200, QByteArray::fromStdString(Json{{"data", data}, {"pagination", pagination}}.dump())};
}

} // namespace zarvo::devbackend
