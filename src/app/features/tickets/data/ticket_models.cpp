/*
 * Turns the back-end's ticket JSON into domain objects: ticket pages, single answers, comment
 * threads, employee searches and form metadata. Where the wire has several shapes for one thing, a
 * hook first rewrites the JSON to one shape, and the readers then take the fields out by key. The
 * readers nest, from page to ticket to comment list to comment to user, and share no state. A
 * value of the wrong shape ends the decoding with a TicketDecodeError, so one malformed comment
 * refuses the whole page it came in.
 */
#include "features/tickets/data/ticket_models.h"

#include "core/helpers/json_reader.h"
#include "core/sync/dtos/wire_decoding.h"

#include <QDateTime>
#include <QLocale>

namespace zarvo::TicketWire {

namespace {

// Being [[noreturn]], it lets reqText, reqInt and optInt end on a refusal with no return after it.
// For example, refuse("id", "is missing") throws the text: ticket answer: "id" is missing.
[[noreturn]] void refuse(const char* key, const char* what)
{
    throw TicketDecodeError(std::string("ticket answer: \"") + key + "\" " + what);
}

// Hands back the very reference it was given, so the JSON passed in must outlive the result;
// callers that reshape first keep the reshaped copy in a local for this reason. The second
// argument only fills the key's place in the error text.
const Json& objectOf(const Json& raw, const char* what)
{
    if (!raw.is_object()) {
        refuse(what, "is not an object");
    }
    return raw;
}

// Lenient scalars over the shared wire rules, a nested value refused where
// a scalar belongs.
std::optional<QString> optText(const Json& map, const char* key)
{
    const Json* value = json_reader::present(map, key);
    if (!value) {
        return std::nullopt;
    }
    if (value->is_object() || value->is_array()) {
        refuse(key, "is not a text");
    }
    return wire::decodeText(map, key);
}

std::optional<qint64> optInt(const Json& map, const char* key)
{
    const Json* value = json_reader::present(map, key);
    if (!value) {
        return std::nullopt;
    }
    // A boolean is refused here, unlike in optText, so that true cannot pass as a number.
    if (value->is_object() || value->is_array() || value->is_boolean()) {
        refuse(key, "is not an integer");
    }
    // The wire decoder's exception is turned into the error type a nested value gives, so callers
    // have one type to catch for a bad integer.
    try {
        return wire::decodeInt(map, key);
    } catch (const wire::WireDecodeException&) {
        refuse(key, "is not an integer");
    }
}

std::optional<bool> optFlag(const Json& map, const char* key)
{
    const Json* value = json_reader::present(map, key);
    if (!value) {
        return std::nullopt;
    }
    if (value->is_object() || value->is_array()) {
        refuse(key, "is not a flag");
    }
    return wire::decodeFlag(map, key);
}

QString reqText(const Json& map, const char* key)
{
    if (std::optional<QString> text = optText(map, key)) {
        return *text;
    }
    refuse(key, "is missing");
}

qint64 reqInt(const Json& map, const char* key)
{
    if (const std::optional<qint64> value = optInt(map, key)) {
        return *value;
    }
    refuse(key, "is missing");
}

const Json& reqValue(const Json& map, const char* key)
{
    const Json* value = json_reader::present(map, key);
    if (!value) {
        refuse(key, "is missing");
    }
    return *value;
}

const Json& reqList(const Json& map, const char* key)
{
    const Json& value = reqValue(map, key);
    if (!value.is_array()) {
        refuse(key, "is not a list");
    }
    return value;
}

LocalizedLabel label(const Json& raw)
{
    const Json& map = objectOf(raw, "label");
    return LocalizedLabel{optText(map, "en"), optText(map, "ar")};
}

// Only "value" is required; without a "label" the option keeps the label it was constructed with.
// The key serves the error text alone, as the caller has already looked the value up.
TicketOptionResponse option(const Json& raw, const char* key)
{
    const Json& map = objectOf(raw, key);
    TicketOptionResponse out;
    out.value = reqText(map, "value");
    if (const Json* l = json_reader::present(map, "label")) {
        out.label = label(*l);
    }
    return out;
}

// Absence gives no user, but a present value still has to decode: a non-object throws instead of
// counting as absent.
std::optional<User> optUser(const Json& map, const char* key)
{
    const Json* value = json_reader::present(map, key);
    return value ? std::optional<User>(user(*value)) : std::nullopt;
}

// Rewraps the pagination error so that it leaves as a TicketDecodeError; the prefix tells these
// page numbers from a comment list's cursor.
PaginationModel pageNumbers(const Json& raw)
{
    try {
        return PaginationModel::fromJson(raw);
    } catch (const PaginationDecodeError& error) {
        throw TicketDecodeError(std::string("ticket answer: pagination: ") + error.what());
    }
}

CursorPaginationModel cursor(const Json& raw)
{
    try {
        return CursorPaginationModel::fromJson(raw);
    } catch (const PaginationDecodeError& error) {
        throw TicketDecodeError(std::string("ticket answer: comment pagination: ") + error.what());
    }
}

} // namespace

// Brings each axis to the object form that option() needs. An object under "localized_status"
// replaces "status"; failing that, a plain "status": "open" becomes {"value": "open"}. The
// localized key is dropped in either case, so a null one falls back to the plain text.
Json ticketAxesHook(const Json& raw)
{
    if (!raw.is_object()) {
        return raw;
    }
    Json copy = raw;
    for (const char* axis : {"status", "severity", "category", "ticket_type"}) {
        const std::string localized = std::string("localized_") + axis;
        Json removed;
        if (const auto it = copy.find(localized); it != copy.end()) {
            // The value is copied out before the erase, which invalidates the iterator.
            removed = *it;
            copy.erase(it);
        }
        if (removed.is_object()) {
            copy[axis] = removed;
        } else if (const auto it = copy.find(axis); it != copy.end() && it->is_string()) {
            copy[axis] = Json{{"value", it->get<std::string>()}};
        }
    }
    return copy;
}

// Accepts a comment both bare and wrapped as {"comment": {...}}; a bare one passes through
// unchanged.
Json commentHook(const Json& raw)
{
    if (raw.is_object() && raw.contains("comment")) {
        return raw.at("comment");
    }
    return raw;
}

// Two shapes end up as "data" (the list) plus "pagination". If "data" is an object, both are
// lifted out of it; otherwise "data" is taken as the list itself. A missing list becomes null here
// and is refused later by reqList.
Json commentsDataHook(const Json& raw)
{
    if (!raw.is_object()) {
        return raw;
    }
    const auto data = raw.find("data");
    if (data != raw.end() && data->is_object()) {
        return Json{{"data", data->contains("comments") ? data->at("comments") : Json()},
                    {"pagination", data->contains("pagination") ? data->at("pagination") : Json()}};
    }
    // This shape carries no cursors, so a pagination is made up for it. Only a real boolean true
    // counts as more, a 1 does not, and has_more_pages can then be true while next_cursor is null.
    const auto more = raw.find("has_more_page");
    const bool hasMore = more != raw.end() && more->is_boolean() && more->get<bool>();
    return Json{{"data", data != raw.end() ? *data : Json()},
                {"pagination", {{"per_page", 10}, {"next_cursor", nullptr}, {"prev_cursor", nullptr}, {"has_more_pages", hasMore}}}};
}

// Lifts the three page fields out of "data" to the top level. A field that is absent is still
// written, as null, leaving its refusal to the reader of that field.
Json ticketsDataHook(const Json& raw)
{
    if (!raw.is_object()) {
        return raw;
    }
    const auto data = raw.find("data");
    if (data == raw.end() || !data->is_object()) {
        throw TicketDecodeError("ticket page: \"data\" is not an object");
    }
    Json out = Json::object();
    for (const char* key : {"tickets", "pagination", "total_unread_comments"}) {
        out[key] = data->contains(key) ? data->at(key) : Json();
    }
    return out;
}

// Returns the display text and, through the pointers that are not null, the same moment as epoch
// milliseconds and as a date-time. They are written only once the parse has succeeded. For
// example, "2024-05-03T14:05:00Z" returns "May 3,2:05 PM" and sets millis to 1714745100000.
QString commentTime(const QString& isoText, qint64* millis, QDateTime* written)
{
    // The clock time as the back-end wrote it: a time in UTC stays in UTC.
    QDateTime parsed = QDateTime::fromString(isoText, Qt::ISODateWithMs);
    if (!parsed.isValid()) {
        // Finer fractions than milliseconds, or a blank for the "T".
        parsed = wire::parseIsoDateTime(isoText).value_or(QDateTime());
    }
    if (!parsed.isValid()) {
        throw TicketDecodeError("comment: \"created_at\" is not an ISO 8601 date-time");
    }
    if (millis) {
        *millis = parsed.toMSecsSinceEpoch();
    }
    if (written) {
        *written = parsed;
    }
    // The English locale is fixed, so month names and AM/PM do not follow the system's language.
    return QLocale(QLocale::English).toString(parsed, QStringLiteral("MMM d,h:mm AP"));
}

// Neither field is required: a user without a name shows as "--", and one without an id keeps it
// empty, so callers cannot count on an id.
User user(const Json& raw)
{
    const Json& map = objectOf(raw, "user");
    User out;
    out.id = optInt(map, "id");
    out.name = optText(map, "name").value_or(QStringLiteral("--"));
    return out;
}

// Fields read into (void) are checked but not kept: a comment lacking "commentable_type", "text"
// or "updated_at" is refused although nothing stores them. "is_read_web" may be absent, but must
// be an integer if sent. The stored text comes from "original_text", not "text".
Chat chat(const Json& raw)
{
    const Json hooked = commentHook(raw);
    const Json& map = objectOf(hooked, "comment");
    Chat out;
    out.id = reqInt(map, "id");
    (void)reqText(map, "commentable_type");
    out.text = reqText(map, "original_text");
    (void)reqText(map, "text");
    out.commentableId = reqInt(map, "commentable_id");
    out.createdAt = commentTime(reqText(map, "created_at"), &out.createdAtMs, &out.createdAtTime);
    (void)reqText(map, "updated_at");
    (void)optInt(map, "is_read_web");
    out.isReadApp = int(reqInt(map, "is_read_app"));
    out.commentator = user(reqValue(map, "commentator"));
    return out;
}

// The list keeps the order of the wire. An empty list is fine, but "data" itself has to be there.
ChatList chatList(const Json& raw)
{
    const Json hooked = commentsDataHook(raw);
    const Json& map = objectOf(hooked, "comments");
    ChatList out;
    for (const Json& one : reqList(map, "data")) {
        out.comments.push_back(chat(one));
    }
    out.pagination = cursor(reqValue(map, "pagination"));
    return out;
}

// The axes hook has to run before the option() calls, which would refuse a plain-text status as
// not an object. The reshaped copy stays in a local because the map refers into it.
Ticket ticket(const Json& raw)
{
    const Json hooked = ticketAxesHook(raw);
    const Json& map = objectOf(hooked, "ticket");
    Ticket out;
    out.id = reqInt(map, "id");
    for (const Json& one : reqList(map, "participants")) {
        out.participants.push_back(user(one));
    }
    out.unreadComments = int(reqInt(map, "unread_ticket_comment"));
    out.title = reqText(map, "title");
    out.description = reqText(map, "description");
    out.status = option(reqValue(map, "status"), "status");
    out.severity = option(reqValue(map, "severity"), "severity");
    out.category = option(reqValue(map, "category"), "category");
    if (const Json* type = json_reader::present(map, "ticket_type")) {
        out.ticketType = option(*type, "ticket_type");
    }
    out.ticketTypeId = optInt(map, "ticket_type_id");
    out.isResponsible = optFlag(map, "is_responsible");
    out.createdAt = reqText(map, "created_at");
    out.updatedAt = optText(map, "updated_at");
    out.creatorUser = user(reqValue(map, "creator_user"));
    out.responsibleUser = optUser(map, "responsible_user");
    // The comments envelope is required even for a ticket without comments, which sends an empty
    // list.
    out.msgs = chatList(reqValue(map, "comments"));
    out.createdByUser = user(reqValue(map, "created_by_user"));
    out.responsibleDepartment = optUser(map, "responsible_department");
    return out;
}

TicketChat ticketPage(const Json& raw)
{
    const Json hooked = ticketsDataHook(objectOf(raw, "ticket page"));
    TicketChat out;
    for (const Json& one : reqList(hooked, "tickets")) {
        out.tickets.push_back(ticket(one));
    }
    out.pagination = pageNumbers(reqValue(hooked, "pagination"));
    // This count is taken from the answer as sent, not summed from the tickets of this page.
    out.totalUnreadComments = int(reqInt(hooked, "total_unread_comments"));
    return out;
}

// "status" and "message" are only checked for shape and then dropped. "data" may be absent, and
// the result then carries no decoded ticket, which is not an error here.
TicketRespEntity ticketAnswer(const Json& raw)
{
    const Json& map = objectOf(raw, "ticket answer");
    (void)reqText(map, "status");
    if (!reqValue(map, "message").is_object()) {
        refuse("message", "is not an object");
    }
    TicketRespEntity out;
    if (const Json* data = json_reader::present(map, "data")) {
        out.ticket = ticket(*data);
    }
    return out;
}

// Unlike in ticketAnswer, "data" is required, and its pagination goes by page numbers, not by
// cursor.
TenantEmployeeSearchResult employeeSearch(const Json& raw)
{
    const Json& map = objectOf(raw, "employee search");
    (void)reqText(map, "status");
    const Json& data = objectOf(reqValue(map, "data"), "data");
    TenantEmployeeSearchResult out;
    for (const Json& one : reqList(data, "employees")) {
        out.data.employees.push_back(user(one));
    }
    out.data.pagination = pageNumbers(reqValue(data, "pagination"));
    return out;
}

// All three lists must be present, though each may be empty.
TicketFieldsResponse fields(const Json& raw)
{
    const Json& data = objectOf(reqValue(objectOf(raw, "metadata"), "data"), "data");
    TicketFieldsResponse out;
    for (const Json& one : reqList(data, "categories")) {
        const Json& map = objectOf(one, "category");
        TicketCategoryResponse category;
        category.value = reqText(map, "value");
        // Categories are not read through option() because they also carry their types. A category
        // without types has to send an empty list, and each type needs a name and an id.
        for (const Json& type : reqList(map, "types")) {
            const Json& t = objectOf(type, "type");
            category.types.push_back(TicketTypeResponse{reqText(t, "name"), reqInt(t, "id"), optText(t, "description")});
        }
        if (const Json* l = json_reader::present(map, "label")) {
            category.label = label(*l);
        }
        out.categories.push_back(std::move(category));
    }
    for (const Json& one : reqList(data, "statuses")) {
        out.statuses.push_back(option(one, "status"));
    }
    for (const Json& one : reqList(data, "severities")) {
        out.severities.push_back(option(one, "severity"));
    }
    return out;
}

} // namespace zarvo::TicketWire
