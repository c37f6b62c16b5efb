/*
 * Serves a ticket API from memory, with JSON answers and live event frames. route() matches the
 * path, finds the caller through m_callerOf, checks rights through m_rightOf and hands over to one
 * handler, which reads or changes records in m_tickets. concerns() decides whether a caller may
 * touch a ticket, while concernedUsers() decides whose unread counters rise and who gets a frame.
 * Changes are written to the record before the announce methods run, because the JSON is built
 * afresh for each viewer from the stored state. reply(), setStatus() and assign() change the same
 * records directly, without route()'s checks.
 */
#include "tickets_desk.h"

#include <QRegularExpression>
#include <QUrl>
#include <algorithm>

namespace zarvo::devbackend {

using json = nlohmann::json;

namespace {

// dump() throws on strings that are not UTF-8. Texts held as QString reach the JSON through
// toStdString(), which yields UTF-8, so new fields should take the same way in.
QByteArray dumped(const json& body) { return QByteArray::fromStdString(body.dump()); }

json ticketsBilingual(const char* en, const char* ar) { return json{{"en", en}, {"ar", ar}}; }

TicketsDesk::Answer ticketsOk(json body) { return {200, dumped(body)}; }

TicketsDesk::Answer ticketsRefuse(int status, const char* en, const char* ar)
{
    return {status, dumped(json{{"status", "error"}, {"message", ticketsBilingual(en, ar)}})};
}

// Builds a 422 answer that names one field. The brace list holding a single pair becomes an
// object, so a missing title gives "errors": {"title": ["The title field is required."]}; only the
// English text goes into that list, while "message" carries both languages.
TicketsDesk::Answer invalid(const char* field, const char* en, const char* ar)
{
    return {422, dumped(json{{"status", "error"},
                             {"message", ticketsBilingual(en, ar)},
                             {"errors", {{field, json::array({en})}}}})};
}

// Converting to UTC first makes the text end in "Z" whatever zone the value came in, and
// milliseconds are always written, as in 09:00:00.000Z. addComment() spaces comments by as little
// as one millisecond, which a format in whole seconds would hide.
std::string ticketsIso(const QDateTime& at) { return at.toUTC().toString(Qt::ISODateWithMs).toStdString(); }

// One choice of a fixed list: the value stored in records and sent by clients, with its label in
// two languages. The pointers refer to string literals, so copies stay valid for the whole
// process.
struct Axis {
    const char* value;
    const char* en;
    const char* ar;
};

// The list is built on first use and lives until the process ends, so pointers from axisOf() into
// it do not dangle. seed() picks entries by position (i % 4), so adding, removing or reordering
// entries changes the seeded tickets.
const std::vector<Axis>& ticketsStatuses()
{
    static const std::vector<Axis> list{{"open", "Open", "مفتوحة"},
                                        {"processing", "Processing", "قيد المعالجة"},
                                        {"resolved", "Resolved", "تم الحل"},
                                        {"closed", "Closed", "مغلقة"}};
    return list;
}

const std::vector<Axis>& severities()
{
    static const std::vector<Axis> list{{"low", "Low", "منخفضة"}, {"medium", "Medium", "متوسطة"}, {"high", "High", "عالية"}};
    return list;
}

// A category owns its ticket types as pairs of id and name. Type ids do not repeat across the
// categories, so an id alone identifies a type, which list() relies on when it filters by type
// without looking at the category.
struct Category {
    const char* value;
    const char* en;
    const char* ar;
    std::vector<std::pair<qint64, const char*>> types;
};

// "other" has no types on purpose of the rules below: create() then asks for no type, and seed()
// must avoid the modulo by zero that an empty list would cause.
const std::vector<Category>& ticketsCategories()
{
    static const std::vector<Category> list{
        {"hardware", "Hardware", "الأجهزة", {{1, "Printer"}, {2, "Scanner"}}},
        {"software", "Software", "البرامج", {{3, "Till app"}, {4, "Sync"}}},
        {"other", "Other", "أخرى", {}}};
    return list;
}

// Gives null for an unknown value, which the handlers use as their validity test. The match is
// exact and case-sensitive: "open" is found, "Open" is not.
const Axis* axisOf(const std::vector<Axis>& list, const QString& value)
{
    for (const Axis& axis : list) {
        if (value == QLatin1String(axis.value)) {
            return &axis;
        }
    }
    return nullptr;
}

const Category* categoryOf(const QString& value)
{
    for (const Category& category : ticketsCategories()) {
        if (value == QLatin1String(category.value)) {
            return &category;
        }
    }
    return nullptr;
}

json optionJson(const char* value, const char* en, const char* ar)
{
    return json{{"value", value}, {"label", ticketsBilingual(en, ar)}};
}

// Takes only JSON integers: 3 is accepted, while "3", 3.0, null and a missing key all give
// nullopt. Callers therefore cannot tell a wrong type from an absent field.
std::optional<qint64> intOf(const json& body, const char* key)
{
    const auto it = body.find(key);
    if (it == body.end() || !it->is_number_integer()) {
        return std::nullopt;
    }
    return it->get<qint64>();
}

// A value that is not a string counts as absent, while an empty string is returned as present.
// That difference matters in update(), where an absent field keeps its old value and a present one
// is checked or stored.
std::optional<QString> ticketsTextOf(const json& body, const char* key)
{
    const auto it = body.find(key);
    if (it == body.end() || !it->is_string()) {
        return std::nullopt;
    }
    return QString::fromStdString(it->get<std::string>());
}

// The query's items by name, each name and value decoded (a name holds
// brackets: "filters[status][]").
struct QueryItems {
    std::vector<std::pair<QString, QString>> items;

    // Splitting comes before decoding, so an encoded "%26" or "%3D" inside a value cannot act as a
    // separator. Only the first "=" divides name from value, and a part without one gets an empty
    // value.
    explicit QueryItems(const QString& query)
    {
        for (const QString& part : query.split(u'&', Qt::SkipEmptyParts)) {
            const qsizetype eq = part.indexOf(u'=');
            const QString name = eq < 0 ? part : part.left(eq);
            const QString value = eq < 0 ? QString() : part.mid(eq + 1);
            // Plus signs become spaces before the percent decoding; in the other order an encoded
            // plus would be lost. "a%2Bb+c" gives "a+b c". The text is taken by value because
            // replace() changes it in place.
            const auto decode = [](QString text) {
                return QUrl::fromPercentEncoding(text.replace(u'+', u' ').toUtf8());
            };
            items.emplace_back(decode(name), decode(value));
        }
    }
    // Collects repeated names in query order: "filters[status][]=open&filters[status][]=closed"
    // gives both values. An empty result means the filter was not sent, and list() then skips it.
    [[nodiscard]] QStringList all(const char* name) const
    {
        QStringList out;
        for (const auto& [key, value] : items) {
            if (key == QLatin1String(name)) {
                out << value;
            }
        }
        return out;
    }
    // The first value wins when a name is repeated. A missing name and an empty value look the
    // same here, so callers pick their defaults from the empty string or from the 0 that toInt()
    // makes of it.
    [[nodiscard]] QString value(const char* name) const
    {
        const QStringList found = all(name);
        return found.isEmpty() ? QString() : found.front();
    }
};

} // namespace

TicketsDesk::TicketsDesk()
{
    m_staff = {{1, QStringLiteral("Demo Cashier")},  {2, QStringLiteral("Mona Manager")},
               {3, QStringLiteral("Sami Staff")},    {4, QStringLiteral("Layla Employee")},
               {5, QStringLiteral("Adel Admin")},    {kHelpdesk, QStringLiteral("Hana Helpdesk")}};
    seed();
}

// The support agent is answered before the staff map is consulted. An id that is not on the staff
// still gets a readable name, such as "User 42", so records may refer to users outside m_staff, as
// assign() allows.
QString TicketsDesk::nameOf(qint64 id) const
{
    if (id == kSupportAgent) {
        return QStringLiteral("Support Desk");
    }
    const auto it = m_staff.find(id);
    return it == m_staff.end() ? QStringLiteral("User %1").arg(id) : it->second;
}

// Everything is derived from the counter i, so each run yields the same tickets. For i = 3 (unless
// it is the long thread): the "Scanner" title, closed, low, hardware with type 2, raised by the
// manager, handed to the help desk user, and three comments at one, two and three minutes after
// creation.
void TicketsDesk::seed()
{
    static const char* const titles[] = {"Printer jams on long receipts", "الطابعة لا تطبع الفواتير",
                                         "Scanner misses EAN-8 codes",    "الماسح لا يقرأ الرموز",
                                         "Till app freezes at close",     "التطبيق يتوقف عند الإغلاق",
                                         "Sync stalls after midnight",    "المزامنة تتوقف بعد منتصف الليل",
                                         "Cash drawer stays shut",        "درج النقود لا يفتح",
                                         "Receipt logo is blurred",       "شعار الإيصال غير واضح"};
    const QDateTime start = QDateTime(QDate(2026, 12, 1), QTime(8, 0), Qt::UTC);
    for (int i = 1; i <= kSeededTickets; ++i) {
        Record record;
        record.id = m_nextTicket++;
        // Twelve is the number of titles, and the array must keep at least that many. Even
        // positions are English and odd ones Arabic, and the description below follows the same
        // parity so that title and text share a language.
        const int t = (i - 1) % 12;
        record.title = QString::fromUtf8(titles[t]) + QStringLiteral(" #%1").arg(i);
        record.description = (t % 2 == 0) ? QStringLiteral("Seen at the front counter since the last update.")
                                          : QStringLiteral("يظهر عند الكاشير الأمامي منذ آخر تحديث.");
        record.status = QString::fromLatin1(ticketsStatuses()[std::size_t(i % 4)].value);
        record.severity = QString::fromLatin1(severities()[std::size_t(i % 3)].value);
        // Severity and category both use i % 3, so they move together: low goes with hardware,
        // medium with software and high with "other". A test that needs another pairing has to
        // create or update a ticket.
        const Category& category = ticketsCategories()[std::size_t(i % 3)];
        record.category = QString::fromLatin1(category.value);
        // The empty check guards the modulo, which would divide by zero for "other". Type 0 stands
        // for none: no category lists it, so ticketJson() leaves the type fields out.
        record.typeId = category.types.empty() ? 0 : category.types[std::size_t(i % int(category.types.size()))].first;
        // Two thirds raised by the help desk user, the rest by the manager
        // and handed to the help desk user.
        const bool own = i % 3 != 0;
        record.creator = own ? kHelpdesk : kManager;
        record.createdBy = record.creator;
        if (!own) {
            record.responsible = kHelpdesk;
        }
        if (i % 5 == 0) {
            record.locationId = 11;
        }
        record.createdAt = start.addSecs(qint64(i) * 3600);
        record.updatedAt = record.createdAt;
        record.participants = {record.creator};
        if (record.responsible) {
            record.participants.push_back(*record.responsible);
        }
        // All but the long thread get zero to three comments. The thousand comments lie a minute
        // apart, so that ticket's updatedAt falls 16 h 40 min after its creation and list() ranks
        // it above the sixteen tickets seeded after it, which start only an hour apart.
        const int count = record.id == kLongThread ? 1000 : i % 4;
        for (int c = 0; c < count; ++c) {
            Comment comment;
            comment.id = m_nextComment++;
            // The desk writes the even positions, the first included, so any thread with a comment
            // has a desk answer. That is why a count above zero is enough below to make the desk a
            // participant.
            comment.userId = c % 2 == 0 ? kSupportAgent : record.creator;
            comment.text = (c % 2 == 0) ? QStringLiteral("We are looking into it (%1).").arg(c + 1)
                                        : QStringLiteral("شكرًا، بانتظار ردكم (%1).").arg(c + 1);
            comment.at = record.createdAt.addSecs(qint64(c + 1) * 60);
            record.comments.push_back(comment);
            record.updatedAt = comment.at;
        }
        if (std::find(record.participants.begin(), record.participants.end(), kSupportAgent) == record.participants.end() &&
            count > 0) {
            record.participants.push_back(kSupportAgent);
        }
        // The last of a thread's desk answers are unread by the help desk user.
        if (count > 0 && i % 4 == 1) {
            record.unread[kHelpdesk] = 1;
        }
        m_tickets[record.id] = std::move(record);
    }
}

json TicketsDesk::userJson(qint64 id) const
{
    return json{{"id", id},
                {"name", nameOf(id).toStdString()},
                {"email", id == kSupportAgent ? std::string("support@demo.test") : "user" + std::to_string(id) + "@demo.test"}};
}

// Reading is tracked per thread and viewer, not per comment. As long as the viewer has an entry in
// unread, every comment by someone else is sent as unread, even when the counter is 1; once
// markRead() erases the entry, they all turn to read. One's own comments always count as read.
json TicketsDesk::commentJson(const Record& record, const Comment& comment, qint64 viewer) const
{
    const bool read = comment.userId == viewer || record.unread.count(viewer) == 0;
    return json{{"id", comment.id},
                {"commentable_type", "App\\Models\\Ticket"},
                {"original_text", comment.text.toStdString()},
                {"text", comment.text.toStdString()},
                {"commentable_id", record.id},
                {"created_at", ticketsIso(comment.at)},
                {"updated_at", ticketsIso(comment.at)},
                {"is_read_web", 0},
                {"is_read_app", read ? 1 : 0},
                {"commentator", userJson(comment.userId)}};
}

// Renders a ticket as one viewer sees it: the unread counter, is_responsible and the read flags of
// the comments depend on viewer, so the result must not be shared between users.
json TicketsDesk::ticketJson(const Record& record, qint64 viewer) const
{
    // These three lookups are dereferenced below without a null check. The record must hold listed
    // values, which seed() takes from the lists and create(), update() and setStatus() check
    // before storing; any new way of writing these fields has to do the same.
    const Axis* status = axisOf(ticketsStatuses(), record.status);
    const Axis* severity = axisOf(severities(), record.severity);
    const Category* category = categoryOf(record.category);
    json participants = json::array();
    for (const qint64 id : record.participants) {
        participants.push_back(userJson(id));
    }
    // The embedded thread: the newest ten, as a bare list.
    json comments = json::array();
    // Walks backwards, so the newest comment comes first. With eleven comments the oldest is left
    // out and has_more_page is true; with exactly ten it is false. chats() pages through the full
    // thread.
    for (auto it = record.comments.rbegin(); it != record.comments.rend() && comments.size() < 10; ++it) {
        comments.push_back(commentJson(record, *it, viewer));
    }
    const auto unread = record.unread.find(viewer);
    json out{{"id", record.id},
             {"participants", participants},
             {"unread_ticket_comment", unread == record.unread.end() ? 0 : unread->second},
             {"title", record.title.toStdString()},
             {"description", record.description.toStdString()},
             // The axes in both of the back-end's shapes: the plain value
             // and the localized object beside it.
             {"status", record.status.toStdString()},
             {"localized_status", optionJson(status->value, status->en, status->ar)},
             {"severity", record.severity.toStdString()},
             {"localized_severity", optionJson(severity->value, severity->en, severity->ar)},
             {"category", optionJson(category->value, category->en, category->ar)},
             {"is_responsible", record.responsible == viewer},
             {"created_at", ticketsIso(record.createdAt)},
             {"updated_at", ticketsIso(record.updatedAt)},
             {"creator_user", userJson(record.creator)},
             {"responsible_user", record.responsible ? userJson(*record.responsible) : json()},
             {"comments", {{"data", comments}, {"has_more_page", record.comments.size() > 10}}},
             {"created_by_user", userJson(record.createdBy)},
             {"responsible_department", {{"id", 1}, {"name", "Support Desk"}}}};
    // A type is named only if the ticket's category lists it. Otherwise both type keys are missing
    // from the object rather than null.
    for (const auto& [id, name] : category->types) {
        if (id == record.typeId) {
            out["ticket_type"] = name;
            out["ticket_type_id"] = id;
        }
    }
    return out;
}

// A caller with a location is judged by location alone and sees its tickets whoever raised them.
// For others the responsible user is compared separately from the participants, because update()
// can set one without adding the other.
bool TicketsDesk::concerns(const Record& record, const Caller& caller) const
{
    if (caller.locationId) {
        return record.locationId == caller.locationId;
    }
    return record.creator == caller.userId || record.responsible == caller.userId ||
           std::find(record.participants.begin(), record.participants.end(), caller.userId) != record.participants.end();
}

// The set drops repeats, so someone who is both creator and participant gets one frame and one
// unread step. The support agent is removed last, after every source has been added, so no
// counters or frames arise for it.
std::set<qint64> TicketsDesk::concernedUsers(const Record& record) const
{
    std::set<qint64> users(record.participants.begin(), record.participants.end());
    users.insert(record.creator);
    if (record.responsible) {
        users.insert(*record.responsible);
    }
    users.erase(kSupportAgent);
    return users;
}

// Gives nullopt when the path does not match, or when no handler fits the method and shape;
// otherwise an answer. The caller and the view right are checked before the method, so an
// unauthenticated POST to the list path gets 401 rather than nullopt.
std::optional<TicketsDesk::Answer> TicketsDesk::route(const QString& tenant, const QString& host, const QString& method,
                                                      const QString& path, const QString& query, const QByteArray& body,
                                                      const QString& bearer)
{
    // Group 2 is the ticket action (empty for employees), group 4 the id and group 6 the tail.
    // "/api/tickets/chats/7/chats" gives "chats", 7 and "chats"; "/api/tickets/update/7/v2" gives
    // "update", 7 and "v2". Adding a group shifts the numbers used below.
    static const QRegularExpression ticketRoute(
        QStringLiteral("^/api/(tickets/(list|show|create|update|chats|read|metadata)|employees)(/(\\d+))?(/(v2|chats))?$"));
    const QRegularExpressionMatch match = ticketRoute.match(path);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const QString what = match.captured(2).isEmpty() ? QStringLiteral("employees") : match.captured(2);
    const std::optional<Caller> caller = m_callerOf ? m_callerOf(bearer, tenant) : std::nullopt;
    if (!caller) {
        return Answer{401, QByteArrayLiteral(R"({"message":"Unauthenticated."})")};
    }
    // A caller with a location passes every right without m_rightOf being asked. For anyone else,
    // an unset m_rightOf means the right is not held.
    const auto holds = [&](const char* right) {
        return caller->locationId || (m_rightOf && m_rightOf(bearer, tenant, QString::fromLatin1(right)));
    };
    if (!holds("view tickets")) {
        return ticketsRefuse(403, "You may not view tickets", "لا تملك صلاحية عرض التذاكر");
    }
    const bool hasId = !match.captured(4).isEmpty();
    const qint64 id = hasId ? match.captured(4).toLongLong() : 0;
    // With exceptions switched off, an empty or malformed body parses to a discarded value, which
    // is not an object. It is replaced by an empty object, so GET requests pass untouched and the
    // writing handlers report missing fields as 422.
    const json parsed = json::parse(body.toStdString(), nullptr, false);
    const json object = parsed.is_object() ? parsed : json::object();
    if (method == QLatin1String("GET") && what == QLatin1String("list") && !hasId) {
        return list(host, *caller, query);
    }
    if (method == QLatin1String("GET") && what == QLatin1String("show") && hasId) {
        return show(*caller, id);
    }
    if (method == QLatin1String("POST") && what == QLatin1String("create") && !hasId) {
        if (!holds("create tickets")) {
            return ticketsRefuse(403, "You may not create tickets", "لا تملك صلاحية إنشاء التذاكر");
        }
        return create(tenant, *caller, object);
    }
    if (method == QLatin1String("PUT") && what == QLatin1String("update") && hasId && match.captured(6) == QLatin1String("v2")) {
        if (!holds("edit tickets")) {
            return ticketsRefuse(403, "You may not edit tickets", "لا تملك صلاحية تعديل التذاكر");
        }
        return update(tenant, bearer, *caller, id, object);
    }
    if (what == QLatin1String("chats") && hasId && match.captured(6) == QLatin1String("chats")) {
        if (method == QLatin1String("GET")) {
            return chats(*caller, id, query);
        }
        if (method == QLatin1String("POST")) {
            return postChat(tenant, *caller, id, object);
        }
    }
    if (method == QLatin1String("GET") && what == QLatin1String("read") && hasId) {
        return markRead(*caller, id);
    }
    if (method == QLatin1String("GET") && what == QLatin1String("metadata") && !hasId) {
        return ticketsOk(json{{"data", metadata()}});
    }
    if (method == QLatin1String("GET") && what == QLatin1String("employees") && !hasId) {
        return employees(host, query);
    }
    return std::nullopt;
}

// Filters, sorts, counts, then cuts out the page, in that order: the totals cover all matches and
// not just the page sent. Different filters must all hold, while the values within one filter are
// alternatives.
TicketsDesk::Answer TicketsDesk::list(const QString& host, const Caller& caller, const QString& query) const
{
    const QueryItems q(query);
    const QString search = q.value("search").trimmed();
    const bool mine = q.value("created_by_me") == QLatin1String("1");
    const bool responsible = q.value("is_responsible") == QLatin1String("1");
    const QStringList wantedStatus = q.all("filters[status][]");
    const QStringList wantedSeverity = q.all("filters[severity][]");
    const QStringList wantedCategory = q.all("filters[category][]");
    const QStringList wantedType = q.all("filters[ticket_type_id][]");
    // A missing, zero or negative per_page falls back to 10, and large ones are capped: 500
    // becomes 100. The clamp comes first so that a negative number ends up as 0 and takes the
    // default.
    const int perPage = std::clamp(q.value("per_page").toInt(), 0, 100);
    const int size = perPage > 0 ? perPage : 10;
    const int page = std::max(1, q.value("page").toInt());

    std::vector<const Record*> found;
    for (const auto& [id, record] : m_tickets) {
        if (!concerns(record, caller)) {
            continue;
        }
        // The two personal filters are ignored for callers with a location, whose view is already
        // set by concerns().
        if (!caller.locationId && mine && record.creator != caller.userId) {
            continue;
        }
        if (!caller.locationId && responsible && record.responsible != caller.userId) {
            continue;
        }
        // The text may match part of the title, but an id must match in full: "12" finds the
        // ticket with id 12 and also titles ending in "#12" or "#112".
        if (!search.isEmpty() && !record.title.contains(search, Qt::CaseInsensitive) && QString::number(record.id) != search) {
            continue;
        }
        if (!wantedStatus.isEmpty() && !wantedStatus.contains(record.status)) {
            continue;
        }
        if (!wantedSeverity.isEmpty() && !wantedSeverity.contains(record.severity)) {
            continue;
        }
        // Category and type widen each other instead of narrowing: asking for category "other" and
        // type 1 returns all "other" tickets plus the printer ones. When only one of the two lists
        // is sent, the empty one matches nothing and the other decides.
        if (!wantedCategory.isEmpty() || !wantedType.isEmpty()) {
            if (!wantedCategory.contains(record.category) && !wantedType.contains(QString::number(record.typeId))) {
                continue;
            }
        }
        found.push_back(&record);
    }
    // The latest activity first.
    std::sort(found.begin(), found.end(), [](const Record* a, const Record* b) {
        return a->updatedAt != b->updatedAt ? a->updatedAt > b->updatedAt : a->id > b->id;
    });
    int totalUnread = 0;
    for (const Record* record : found) {
        const auto it = record->unread.find(caller.userId);
        totalUnread += it == record->unread.end() ? 0 : it->second;
    }
    const int total = int(found.size());
    // With 25 matches and size 10, page 3 has from = 20, sends five tickets, reports 21 to 25 and
    // has no next page. Page 4 starts at 30, so the loop never runs and "from" and "to" are left
    // out, while the total stays 25.
    const int from = (page - 1) * size;
    json tickets = json::array();
    for (int i = from; i < std::min(total, from + size); ++i) {
        tickets.push_back(ticketJson(*found[std::size_t(i)], caller.userId));
    }
    const bool more = from + size < total;
    // With m_foreignNext set, the next link points to a different host than the one asked, so a
    // client's handling of such a link can be tested. The link carries only the page number, not
    // the filters or the page size.
    const QString linkHost = m_foreignNext ? QStringLiteral("elsewhere.example") : host;
    json pagination{{"total", total}, {"per_page", size}, {"current_page", page},
                    {"next_page_url", more ? json(QStringLiteral("https://%1/api/tickets/list?page=%2").arg(linkHost).arg(page + 1).toStdString())
                                           : json()},
                    {"prev_page_url", nullptr}};
    if (!tickets.empty()) {
        pagination["from"] = from + 1;
        pagination["to"] = from + int(tickets.size());
    }
    return ticketsOk(json{{"status", "success"},
                          {"data", {{"tickets", tickets}, {"pagination", pagination}, {"total_unread_comments", totalUnread}}}});
}

TicketsDesk::Answer TicketsDesk::show(const Caller& caller, qint64 id) const
{
    const auto it = m_tickets.find(id);
    if (it == m_tickets.end()) {
        return ticketsRefuse(404, "The ticket was not found", "لم يتم العثور على التذكرة");
    }
    if (!concerns(it->second, caller)) {
        return ticketsRefuse(403, "This ticket is not yours to see", "لا يمكنك عرض هذه التذكرة");
    }
    return ticketsOk(json{{"status", "success"}, {"message", ticketsBilingual("Ticket", "التذكرة")}, {"data", ticketJson(it->second, caller.userId)}});
}

// Checks run one after another and the first failure is the only one reported. Nothing is stored
// and no ticket id is used up until all have passed.
TicketsDesk::Answer TicketsDesk::create(const QString& tenant, const Caller& caller, const json& body)
{
    const QString title = ticketsTextOf(body, "title").value_or(QString()).trimmed();
    if (title.isEmpty()) {
        return invalid("title", "The title field is required.", "حقل العنوان مطلوب.");
    }
    const QString description = ticketsTextOf(body, "description").value_or(QString()).trimmed();
    if (description.isEmpty()) {
        return invalid("description", "The description field is required.", "حقل الوصف مطلوب.");
    }
    const Category* category = categoryOf(ticketsTextOf(body, "category").value_or(QString()));
    if (!category) {
        return invalid("category", "The selected category is invalid.", "الفئة المختارة غير صحيحة.");
    }
    const std::optional<qint64> typeId = intOf(body, "ticket_type_id");
    // A missing type id makes this false. That is an error only if the category has types:
    // "hardware" needs 1 or 2, while "other" is accepted without one.
    const bool typeKnown = std::any_of(category->types.begin(), category->types.end(),
                                       [&](const auto& type) { return typeId && type.first == *typeId; });
    if (!category->types.empty() && !typeKnown) {
        return invalid("ticket_type_id", "The selected type is invalid.", "النوع المختار غير صحيح.");
    }
    const QString severity = ticketsTextOf(body, "severity").value_or(QString());
    if (!axisOf(severities(), severity)) {
        return invalid("severity", "The selected priority is invalid.", "درجة الأهمية المختارة غير صحيحة.");
    }
    if (ticketsTextOf(body, "status").value_or(QString()) != QLatin1String("open")) {
        return invalid("status", "A new ticket is open.", "التذكرة الجديدة مفتوحة.");
    }
    // The ticket may be raised on behalf of a staff member. If user 2 names user 4, creator and
    // the sole participant are 4 and createdBy stays 2; user 2 gets the new ticket in this answer,
    // but concerns() ties later access to user 4.
    qint64 creator = caller.userId;
    if (body.contains("creator_user_id")) {
        const std::optional<qint64> given = intOf(body, "creator_user_id");
        if (!given || !m_staff.contains(*given)) {
            return invalid("creator_user_id", "The selected employee is not on the staff.", "الموظف المختار ليس من الموظفين.");
        }
        creator = *given;
    }
    Record record;
    record.id = m_nextTicket++;
    record.title = title;
    record.description = description;
    record.status = QStringLiteral("open");
    record.severity = severity;
    record.category = QString::fromLatin1(category->value);
    record.typeId = typeId.value_or(0);
    record.creator = creator;
    record.createdBy = caller.userId;
    record.locationId = caller.locationId;
    record.createdAt = now();
    record.updatedAt = record.createdAt;
    record.participants = {creator};
    // std::move is only a cast until the assignment runs, so record.id is still good as the key.
    // Afterwards record is emptied, and the announcement and the answer must use stored.
    const Record& stored = m_tickets[record.id] = std::move(record);
    announceTicket(tenant, stored, QStringLiteral("insert"));
    return ticketsOk(json{{"status", "success"},
                          {"message", ticketsBilingual("Ticket created successfully", "تم إنشاء التذكرة بنجاح")},
                          {"data", ticketJson(stored, caller.userId)}});
}

// A partial update: absent fields keep their values. Every check comes before the first write, so
// a refused request leaves the record as it was; new checks belong above the assignment of typeId.
TicketsDesk::Answer TicketsDesk::update(const QString& tenant, const QString&, const Caller& caller, qint64 id, const json& body)
{
    const auto it = m_tickets.find(id);
    if (it == m_tickets.end()) {
        return ticketsRefuse(404, "The ticket was not found", "لم يتم العثور على التذكرة");
    }
    Record& record = it->second;
    if (!concerns(record, caller)) {
        return ticketsRefuse(403, "This ticket is not yours to edit", "لا يمكنك تعديل هذه التذكرة");
    }
    // An absent ticket_id compares unequal to any id, so the body has to repeat the id of the
    // path.
    if (intOf(body, "ticket_id") != id) {
        return invalid("ticket_id", "The ticket does not match.", "التذكرة غير مطابقة.");
    }
    if (const auto status = ticketsTextOf(body, "status")) {
        if (!axisOf(ticketsStatuses(), *status)) {
            return invalid("status", "The selected status is invalid.", "الحالة المختارة غير صحيحة.");
        }
    }
    if (const auto severity = ticketsTextOf(body, "severity")) {
        if (!axisOf(severities(), *severity)) {
            return invalid("severity", "The selected priority is invalid.", "درجة الأهمية المختارة غير صحيحة.");
        }
    }
    // Without a category in the body the ticket's own is used, so a type id sent alone is checked
    // against the current category. When both are sent the new category counts: moving a printer
    // ticket to "software" with type 3 passes, with type 1 it fails.
    const Category* category = categoryOf(ticketsTextOf(body, "category").value_or(record.category));
    if (!category) {
        return invalid("category", "The selected category is invalid.", "الفئة المختارة غير صحيحة.");
    }
    if (const auto typeId = intOf(body, "ticket_type_id")) {
        const bool known = std::any_of(category->types.begin(), category->types.end(),
                                       [&](const auto& type) { return type.first == *typeId; });
        if (!known) {
            return invalid("ticket_type_id", "The selected type is invalid.", "النوع المختار غير صحيح.");
        }
        record.typeId = *typeId;
    }
    if (const auto status = ticketsTextOf(body, "status")) {
        record.status = *status;
    }
    if (const auto severity = ticketsTextOf(body, "severity")) {
        record.severity = *severity;
    }
    record.category = QString::fromLatin1(category->value);
    if (const auto description = ticketsTextOf(body, "description")) {
        record.description = *description;
    }
    if (const auto responsible = intOf(body, "responsible_user_id")) {
        record.responsible = *responsible;
    }
    record.updatedAt = now();
    announceTicket(tenant, record, QStringLiteral("update"));
    return ticketsOk(json{{"status", "success"},
                          {"message", ticketsBilingual("Ticket updated", "تم تحديث التذكرة")},
                          {"data", ticketJson(record, caller.userId)}});
}

// Pages backwards through the thread without marking anything as read; that takes markRead().
TicketsDesk::Answer TicketsDesk::chats(const Caller& caller, qint64 id, const QString& query) const
{
    const auto it = m_tickets.find(id);
    if (it == m_tickets.end()) {
        return ticketsRefuse(404, "The ticket was not found", "لم يتم العثور على التذكرة");
    }
    if (!concerns(it->second, caller)) {
        return ticketsRefuse(403, "This ticket is not yours to see", "لا يمكنك عرض هذه التذكرة");
    }
    const Record& record = it->second;
    // The cursor counts comments from the newest; "null" is the first page.
    const QString cursor = QueryItems(query).value("cursor");
    // Anything not starting with "c", and a broken or negative number, means the first page. For
    // "c5" over eight comments the loop starts at index 2 and goes down to 0. A comment added
    // between two requests shifts the count, so the next page repeats one already sent.
    const int skip = cursor.startsWith(u'c') ? std::max(0, cursor.mid(1).toInt()) : 0;
    json comments = json::array();
    const int total = int(record.comments.size());
    for (int i = total - 1 - skip; i >= 0 && int(comments.size()) < kCommentPage; --i) {
        comments.push_back(commentJson(record, record.comments[std::size_t(i)], caller.userId));
    }
    const int next = skip + int(comments.size());
    // A cursor past the end sends no comments, leaves next at or above total and so ends the
    // paging.
    const bool more = next < total;
    return ticketsOk(json{{"status", "success"},
                          {"data",
                           {{"comments", comments},
                            {"pagination",
                             {{"per_page", kCommentPage},
                              {"next_cursor", more ? json("c" + std::to_string(next)) : json()},
                              {"prev_cursor", nullptr},
                              {"has_more_pages", more},
                              {"total", total}}}}}});
}

// The one place where comments are added after seeding; it keeps thread, activity time,
// participants and unread counters in step. The returned reference points into the vector and dies
// with the next push_back that reallocates, so both callers copy the comment at once.
TicketsDesk::Comment& TicketsDesk::addComment(Record& record, qint64 userId, const QString& text)
{
    Comment comment;
    comment.id = m_nextComment++;
    comment.userId = userId;
    comment.text = text;
    comment.at = now();
    // Times rise strictly within a thread. If now() is equal to or behind the last comment, the
    // new one is set a millisecond after it, so sorting by time keeps the order of writing.
    if (!record.comments.empty() && comment.at <= record.comments.back().at) {
        comment.at = record.comments.back().at.addMSecs(1);
    }
    record.comments.push_back(comment);
    record.updatedAt = comment.at;
    // The author joins first, so from now on others' comments raise their counter too. This
    // comment does not, since the loop below skips its author.
    if (std::find(record.participants.begin(), record.participants.end(), userId) == record.participants.end()) {
        record.participants.push_back(userId);
    }
    for (const qint64 user : concernedUsers(record)) {
        if (user != userId) {
            ++record.unread[user];
        }
    }
    return record.comments.back();
}

TicketsDesk::Answer TicketsDesk::postChat(const QString& tenant, const Caller& caller, qint64 id, const json& body)
{
    const auto it = m_tickets.find(id);
    if (it == m_tickets.end()) {
        return ticketsRefuse(404, "The ticket was not found", "لم يتم العثور على التذكرة");
    }
    Record& record = it->second;
    if (!concerns(record, caller)) {
        return ticketsRefuse(403, "This ticket is not yours to answer", "لا يمكنك الرد على هذه التذكرة");
    }
    const QString message = ticketsTextOf(body, "message").value_or(QString());
    // Trimming serves only the emptiness test; the message is stored with its outer spaces.
    if (message.trimmed().isEmpty()) {
        return invalid("message", "The message field is required.", "حقل الرسالة مطلوب.");
    }
    if (intOf(body, "ticket_id") != id) {
        return invalid("ticket_id", "The ticket does not match.", "التذكرة غير مطابقة.");
    }
    // The counters must rise before the frames are built: commentJson() then marks the comment as
    // unread for the others and as read for its author, who also gets a frame.
    const Comment comment = addComment(record, caller.userId, message);
    announceComment(tenant, record, comment);
    return ticketsOk(json{{"status", "success"},
                          {"message", ticketsBilingual("Comment added", "تمت إضافة التعليق")},
                          {"comment", commentJson(record, comment, caller.userId)}});
}

TicketsDesk::Answer TicketsDesk::markRead(const Caller& caller, qint64 id)
{
    const auto it = m_tickets.find(id);
    if (it == m_tickets.end()) {
        return ticketsRefuse(404, "The ticket was not found", "لم يتم العثور على التذكرة");
    }
    if (!concerns(it->second, caller)) {
        return ticketsRefuse(403, "This ticket is not yours to see", "لا يمكنك عرض هذه التذكرة");
    }
    // The entry is erased, not set to 0, because commentJson() takes its mere presence as unread.
    // Repeating the call changes nothing, and no frame is sent.
    it->second.unread.erase(caller.userId);
    return ticketsOk(json{{"status", "success"}, {"message", ticketsBilingual("Marked as read", "تم التعليم كمقروء")}});
}

TicketsDesk::Answer TicketsDesk::employees(const QString& host, const QString& query) const
{
    const QString search = QueryItems(query).value("search").trimmed();
    json list = json::array();
    for (const auto& [id, name] : m_staff) {
        if (search.isEmpty() || name.contains(search, Qt::CaseInsensitive)) {
            list.push_back(userJson(id));
        }
    }
    (void)host;
    // All matches go out in one answer, so the page is always 1 and there is no next link. The
    // search looks at names only, not at ids.
    return ticketsOk(json{{"status", "success"},
                          {"data",
                           {{"employees", list},
                            {"pagination", {{"total", list.size()}, {"per_page", 10}, {"current_page", 1}, {"next_page_url", nullptr}}}}}});
}

json TicketsDesk::metadata() const
{
    json cats = json::array();
    for (const Category& category : ticketsCategories()) {
        // Starting from an explicit array makes a category without types send [] instead of null.
        json types = json::array();
        for (const auto& [id, name] : category.types) {
            types.push_back({{"name", name}, {"id", id}, {"description", nullptr}});
        }
        cats.push_back({{"value", category.value}, {"types", types}, {"label", ticketsBilingual(category.en, category.ar)}});
    }
    json sts = json::array();
    for (const Axis& axis : ticketsStatuses()) {
        sts.push_back(optionJson(axis.value, axis.en, axis.ar));
    }
    json sev = json::array();
    for (const Axis& axis : severities()) {
        sev.push_back(optionJson(axis.value, axis.en, axis.ar));
    }
    return json{{"categories", cats}, {"statuses", sts}, {"severities", sev}};
}

// Builds the ticket anew for each receiver because its content depends on the viewer. Does nothing
// while m_publish is unset, so the desk also works without a live channel.
void TicketsDesk::announceTicket(const QString& tenant, const Record& record, const QString& opt)
{
    if (!m_publish) {
        return;
    }
    for (const qint64 user : concernedUsers(record)) {
        m_publish(Frame{tenant, user,
                        json{{"feature_type", "ticket-info"},
                             {"opt", opt.toStdString()},
                             {"is_related_to_creator", record.creator == user},
                             {"is_related_to_responsible", record.responsible == user},
                             {"ticket", ticketJson(record, user)}}});
    }
}

void TicketsDesk::announceComment(const QString& tenant, const Record& record, const Comment& comment)
{
    if (!m_publish) {
        return;
    }
    for (const qint64 user : concernedUsers(record)) {
        // The frame differs from the comment in a chats() answer: the id moves from "id" to
        // "comment_id", so a client has to read both forms.
        json data = commentJson(record, comment, user);
        data.erase("id");
        data["comment_id"] = comment.id;
        data["feature_type"] = "ticket-comment";
        data["opt"] = "insert";
        m_publish(Frame{tenant, user, data});
    }
}

// Answers as the support agent, who needs no right and no link to the ticket. Like the two methods
// below it announces under the fixed tenant "demo", so listeners of another tenant get nothing.
bool TicketsDesk::reply(qint64 ticketId, const QString& text)
{
    const auto it = m_tickets.find(ticketId);
    if (it == m_tickets.end()) {
        return false;
    }
    const Comment comment = addComment(it->second, kSupportAgent, text);
    announceComment(QStringLiteral("demo"), it->second, comment);
    return true;
}

// The status is checked against the list because ticketJson(), called by the announcement,
// dereferences the lookup. An unknown ticket or status returns false and changes nothing.
bool TicketsDesk::setStatus(qint64 ticketId, const QString& status)
{
    const auto it = m_tickets.find(ticketId);
    if (it == m_tickets.end() || !axisOf(ticketsStatuses(), status)) {
        return false;
    }
    it->second.status = status;
    it->second.updatedAt = now();
    announceTicket(QStringLiteral("demo"), it->second, QStringLiteral("update"));
    return true;
}

// Unlike update(), this also makes the user a participant, so they keep access and go on getting
// frames after the ticket is handed to someone else. Assigning the same user again adds no second
// entry.
bool TicketsDesk::assign(qint64 ticketId, qint64 userId)
{
    const auto it = m_tickets.find(ticketId);
    if (it == m_tickets.end()) {
        return false;
    }
    Record& record = it->second;
    record.responsible = userId;
    if (std::find(record.participants.begin(), record.participants.end(), userId) == record.participants.end()) {
        record.participants.push_back(userId);
    }
    record.updatedAt = now();
    announceTicket(QStringLiteral("demo"), record, QStringLiteral("update"));
    return true;
}

const json* TicketsDesk::ticket(qint64) const { return nullptr; }

int TicketsDesk::commentCount(qint64 id) const
{
    const auto it = m_tickets.find(id);
    return it == m_tickets.end() ? 0 : int(it->second.comments.size());
}

// Uses find() because an entry added by operator[] would count as unread in commentJson(), even at
// 0. An unknown ticket also gives 0, so a test should make sure that the ticket exists.
int TicketsDesk::unreadOf(qint64 ticketId, qint64 userId) const
{
    const auto it = m_tickets.find(ticketId);
    if (it == m_tickets.end()) {
        return 0;
    }
    const auto unread = it->second.unread.find(userId);
    return unread == it->second.unread.end() ? 0 : unread->second;
}

// Returns the texts oldest first, in the order they were written; an unknown ticket gives an empty
// list.
std::vector<QString> TicketsDesk::commentsBy(qint64 ticketId, qint64 userId) const
{
    std::vector<QString> out;
    const auto it = m_tickets.find(ticketId);
    if (it != m_tickets.end()) {
        for (const Comment& comment : it->second.comments) {
            if (comment.userId == userId) {
                out.push_back(comment.text);
            }
        }
    }
    return out;
}

} // namespace zarvo::devbackend
