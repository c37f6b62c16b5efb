/*
 * Reads the server's two pagination blocks from JSON, writes them back, and compares and prints
 * page metas. Each fromJson pulls its fields through the small helpers below, which throw
 * PaginationDecodeError for a missing or mistyped field, so no half-filled model is returned. On
 * the way out, put drops unset optionals, and the readers take a missing key as unset, so the two
 * directions match. Equality goes from sameMeta on pointers through the virtual equals to a field
 * comparison between two objects of one concrete type.
 */
#include "core/state/page_meta.h"

#include "core/helpers/json_reader.h"

#include <limits>
#include <typeinfo>

namespace zarvo {

namespace {
QString optText(const std::optional<QString>& value)
{
    return value ? *value : QStringLiteral("null");
}
QString optInt(const std::optional<int>& value)
{
    return value ? QString::number(*value) : QStringLiteral("null");
}

// Null counts as missing: {"total": null} throws just as {} does. The result refers into `json`,
// so it must not outlive the argument.
const Json& required(const Json& json, const char* key)
{
    // contains has to come before at, which throws its own error on an absent key.
    if (!json.is_object() || !json.contains(key) || json.at(key).is_null()) {
        throw PaginationDecodeError(std::string("missing required key \"") + key + "\"");
    }
    return json.at(key);
}
// A JSON integer that fits in an int (a page number or count never needs
// more); anything else is the field's bad value.
int intOf(const Json& value, const char* key)
{
    // The type test turns away 15.0 and "15" instead of converting them.
    const std::optional<qint64> whole = value.is_number_integer() ? json_reader::integralOf(value) : std::nullopt;
    // Tested while still 64 bits wide: 2147483648 is one above the largest 32-bit int, so it
    // throws here instead of being changed by the cast.
    if (!whole || *whole < std::numeric_limits<int>::min() || *whole > std::numeric_limits<int>::max()) {
        throw PaginationDecodeError(std::string("\"") + key + "\" is not an integer");
    }
    return int(*whole);
}
int requiredInt(const Json& json, const char* key) { return intOf(required(json, key), key); }
// Only the key is optional, not its type: a missing or null value gives nullopt, but a present one
// that is no integer still throws.
std::optional<int> optionalInt(const Json& json, const char* key)
{
    if (!json.contains(key) || json.at(key).is_null()) {
        return std::nullopt;
    }
    return intOf(json.at(key), key);
}
std::optional<QString> pageOptionalText(const Json& json, const char* key)
{
    if (!json.contains(key) || json.at(key).is_null()) {
        return std::nullopt;
    }
    // An empty text passes and stays a set value, distinct from null.
    if (!json.at(key).is_string()) {
        throw PaginationDecodeError(std::string("\"") + key + "\" is not a text");
    }
    return QString::fromStdString(json.at(key).get<std::string>());
}
// An unset value writes no key at all, not a null.
template <class T>
void put(Json& json, const char* key, const std::optional<T>& value)
{
    if (!value) {
        return;
    }
    // toStdString gives UTF-8, which fromStdString expects on the way back. The branch is chosen
    // at compile time, since an int has no toStdString.
    if constexpr (std::is_same_v<T, QString>) {
        json[key] = value->toStdString();
    } else {
        json[key] = *value;
    }
}

// For a list whose only paging hint is the next address: having one is what says there is more.
// With no page number to count from, resolveNext sends page 1 along with the address.
class UrlMeta final : public PageMeta {
public:
    UrlMeta(std::optional<QString> url, std::optional<int> total) : m_url(std::move(url)), m_total(total) {}
    bool hasMore() const override { return m_url.has_value(); }
    std::optional<int> currentPage() const override { return std::nullopt; }
    std::optional<QString> nextCursor() const override { return std::nullopt; }
    std::optional<QString> nextPageUrl() const override { return m_url; }
    std::optional<int> total() const override { return m_total; }
    QString toString() const override
    {
        return QStringLiteral("PageMeta.url(nextPageUrl: ") + optText(m_url) + QStringLiteral(", total: ")
            + optInt(m_total) + QStringLiteral(")");
    }
    bool equals(const PageMeta& other) const override
    {
        // The cast gives null for any other implementation, so a UrlMeta never equals a
        // PaginationModel, even with the same address and total.
        const auto* o = dynamic_cast<const UrlMeta*>(&other);
        return o && o->m_url == m_url && o->m_total == m_total;
    }

private:
    std::optional<QString> m_url;
    std::optional<int> m_total;
};

} // namespace

PageMetaPtr PageMeta::url(std::optional<QString> nextPageUrl, std::optional<int> total)
{
    return std::make_shared<UrlMeta>(std::move(nextPageUrl), total);
}

bool sameMeta(const PageMetaPtr& a, const PageMetaPtr& b)
{
    // Settles two nulls as equal and spares the field comparison for a shared object. Past this
    // point a single null means unequal.
    if (a == b) {
        return true;
    }
    return a && b && a->equals(*b);
}

PaginationModel PaginationModel::fromJson(const Json& json)
{
    PaginationModel model;
    // A required key is read first on purpose: required rejects JSON that is not an object, which
    // the optional readers below do not check.
    model.totalCount = requiredInt(json, "total");
    model.perPage = requiredInt(json, "per_page");
    model.current = requiredInt(json, "current_page");
    model.nextPageUrlValue = pageOptionalText(json, "next_page_url");
    model.prevPageUrl = pageOptionalText(json, "prev_page_url");
    model.from = optionalInt(json, "from");
    model.to = optionalInt(json, "to");
    return model;
}

Json PaginationModel::toJson() const
{
    Json json = Json::object();
    json["total"] = totalCount;
    json["per_page"] = perPage;
    json["current_page"] = current;
    put(json, "next_page_url", nextPageUrlValue);
    put(json, "prev_page_url", prevPageUrl);
    put(json, "from", from);
    put(json, "to", to);
    return json;
}

PaginationEntity PaginationModel::toEntity() const
{
    PaginationEntity entity;
    // Model and entity are siblings, so only their common base part is assigned. A field added to
    // PageNumbers is carried over without a change here.
    static_cast<PageNumbers&>(entity) = *this;
    return entity;
}

// The fields are listed by hand: one added to PageNumbers must be added here too, or metas that
// differ only in it compare equal.
bool PageNumbers::sameNumbers(const PageNumbers& o) const
{
    return totalCount == o.totalCount && perPage == o.perPage && current == o.current
        && nextPageUrlValue == o.nextPageUrlValue && prevPageUrl == o.prevPageUrl && from == o.from && to == o.to;
}

QString PageNumbers::numbersText(const char* name) const
{
    return QString::fromLatin1(name) + QStringLiteral("(total: ") + QString::number(totalCount)
        + QStringLiteral(", perPage: ") + QString::number(perPage) + QStringLiteral(", currentPage: ")
        + QString::number(current) + QStringLiteral(", nextPageUrl: ") + optText(nextPageUrlValue)
        + QStringLiteral(", prevPageUrl: ") + optText(prevPageUrl) + QStringLiteral(", from: ") + optInt(from)
        + QStringLiteral(", to: ") + optInt(to) + QStringLiteral(")");
}

bool PaginationModel::equals(const PageMeta& other) const
{
    // An entity with the same numbers is still unequal, because the cast to the sibling type
    // fails.
    const auto* o = dynamic_cast<const PaginationModel*>(&other);
    return o && *o == *this;
}

bool PaginationEntity::equals(const PageMeta& other) const
{
    const auto* o = dynamic_cast<const PaginationEntity*>(&other);
    return o && *o == *this;
}

CursorPaginationModel CursorPaginationModel::fromJson(const Json& json)
{
    CursorPaginationModel model;
    model.perPage = requiredInt(json, "per_page");
    model.nextCursorValue = pageOptionalText(json, "next_cursor");
    model.prevCursor = pageOptionalText(json, "prev_cursor");
    // Required, since hasMore answers from this flag and not from the presence of a cursor.
    const Json& more = required(json, "has_more_pages");
    // Without this test, get<bool> would report a 0 or 1 with the JSON library's own exception
    // type.
    if (!more.is_boolean()) {
        throw PaginationDecodeError("\"has_more_pages\" is not a boolean");
    }
    model.hasMorePages = more.get<bool>();
    model.totalCount = optionalInt(json, "total");
    return model;
}

Json CursorPaginationModel::toJson() const
{
    Json json = Json::object();
    json["per_page"] = perPage;
    put(json, "next_cursor", nextCursorValue);
    put(json, "prev_cursor", prevCursor);
    // Written even when false, because fromJson insists on the key.
    json["has_more_pages"] = hasMorePages;
    put(json, "total", totalCount);
    return json;
}

QString CursorPaginationModel::toString() const
{
    return QStringLiteral("CursorPaginationModel(perPage: ") + QString::number(perPage)
        + QStringLiteral(", nextCursor: ") + optText(nextCursorValue) + QStringLiteral(", prevCursor: ")
        + optText(prevCursor) + QStringLiteral(", hasMorePages: ")
        + (hasMorePages ? QStringLiteral("true") : QStringLiteral("false")) + QStringLiteral(", total: ")
        + optInt(totalCount) + QStringLiteral(")");
}
bool CursorPaginationModel::operator==(const CursorPaginationModel& other) const
{
    return perPage == other.perPage && nextCursorValue == other.nextCursorValue && prevCursor == other.prevCursor
        && hasMorePages == other.hasMorePages && totalCount == other.totalCount;
}
bool CursorPaginationModel::equals(const PageMeta& other) const
{
    const auto* o = dynamic_cast<const CursorPaginationModel*>(&other);
    return o && *o == *this;
}

} // namespace zarvo
