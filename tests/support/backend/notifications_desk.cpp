/*
 * Plays the server side of a notifications API for tests, holding a newest-first list in memory
 * per tenant and user. A list is seeded the first time anything asks for it, so reading, raising
 * and answering all start from the same filled state. Requests enter through route(), which
 * matches path and method, then the bearer, and hands over to one handler. raise() puts a fresh
 * unread entry at the front and passes a copy to the publish callback when one is set. Replies,
 * read requests and uploads are recorded along the way, and queued faults alter a single result
 * each.
 */
#include "notifications_desk.h"

#include "backend_store.h"
#include "form_parts.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrlQuery>
#include <algorithm>

namespace zarvo::devbackend {

using json = nlohmann::json;

namespace {

// Gives the body alone, for answers whose status the caller sets; notificationsRefuse builds the
// status and body together and takes QString because some refusals are formatted with file names
// and limits.
QByteArray notificationsMessage(const char* en, const char* ar)
{
    return QByteArray::fromStdString(json{{"message", {{"en", en}, {"ar", ar}}}}.dump());
}

NotificationsDesk::Answer notificationsRefuse(int status, const QString& en, const QString& ar)
{
    return {status, QByteArray::fromStdString(
                        json{{"message", {{"en", en.toStdString()}, {"ar", ar.toStdString()}}}}.dump())};
}

// Converts to UTC before formatting, so the text ends in Z whatever zone the given time has.
std::string notificationsIsoAt(const QDateTime& time) { return time.toUTC().toString(Qt::ISODateWithMs).toStdString(); }

// The read_at key is present either way: null while unread, otherwise one minute after creation. A
// null priority leaves that key out altogether.
json metadataAt(const QDateTime& time, const char* priority, bool read)
{
    json metadata = {{"timestamp", time.toMSecsSinceEpoch()},
                     {"created_at", notificationsIsoAt(time)},
                     {"updated_at", notificationsIsoAt(time)},
                     {"read_at", read ? json(notificationsIsoAt(time.addSecs(60))) : json()}};
    if (priority) {
        metadata["priority"] = priority;
    }
    return metadata;
}

json notificationsBilingual(const char* en, const char* ar) { return {{"en", en}, {"ar", ar}}; }

// A missing metadata object, a missing read_at and a null read_at all count as unread. The checks
// run in this order because indexing a const json by an absent key is undefined.
bool isRead(const json& notification)
{
    return notification.contains("metadata") && notification["metadata"].is_object() &&
           notification["metadata"].contains("read_at") && !notification["metadata"]["read_at"].is_null();
}

// Keeps the first read time: an entry already read is not stamped again. One whose metadata is not
// an object is left as it is and goes on counting as unread.
void markRead(json& notification)
{
    if (notification.contains("metadata") && notification["metadata"].is_object() && !isRead(notification)) {
        notification["metadata"]["read_at"] = notificationsIsoAt(QDateTime::currentDateTimeUtc());
    }
}

// Drops any directory part, then turns each character outside the listed set into an underscore,
// so "in/note 1.pdf" becomes "note_1.pdf". A name ending in a slash has no file part and becomes
// "file".
QString safeName(const QString& name)
{
    QString out = QFileInfo(name).fileName();
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    out.replace(unsafe, QStringLiteral("_"));
    return out.isEmpty() ? QStringLiteral("file") : out;
}

// Lets an id arrive as text or as a number: "17" and 17 both give 17 as text, null gives an empty
// string, and other values give their JSON text.
QString notificationsTextOf(const json& value)
{
    if (value.is_string()) {
        return QString::fromStdString(value.get<std::string>());
    }
    return value.is_null() ? QString() : QString::fromStdString(value.dump());
}

} // namespace

NotificationsDesk::NotificationsDesk(BackendStore& store) : m_store(store) {}

// Every access to a list goes through here, so no caller meets an unseeded one. The new list is
// placed in the map first and seeded there, and callers get a reference through which they change
// the stored entries.
NotificationsDesk::List& NotificationsDesk::listOf(const QString& tenant, qint64 userId)
{
    const auto key = std::make_pair(tenant, userId);
    auto it = m_lists.find(key);
    if (it == m_lists.end()) {
        it = m_lists.emplace(key, List{}).first;
        seed(it->second);
    }
    return it->second;
}

// Not const, because the first look at a user's list seeds it. The result refers to the live list,
// so later raises and reads show through it.
const std::vector<json>& NotificationsDesk::notificationsOf(const QString& tenant, qint64 userId)
{
    return listOf(tenant, userId);
}

// Counts requests by notification id alone, across tenants and users, including those that found
// no such notification. Using find keeps a query from adding a zero entry.
int NotificationsDesk::markReadRequests(const QString& notificationId) const
{
    const auto it = m_markReads.find(notificationId);
    return it == m_markReads.end() ? 0 : it->second;
}

// Erases the one entry it finds, so a queued fault fires once per entry. Asking therefore changes
// state: call it only where the fault is about to be applied.
bool NotificationsDesk::takeFault(Fault fault)
{
    const auto it = std::find(m_faults.begin(), m_faults.end(), fault);
    if (it == m_faults.end()) {
        return false;
    }
    m_faults.erase(it);
    return true;
}

// The serial argument sets age and priority, while the member m_serial numbers the ids across all
// lists. Serial 0 is now with priority "low"; serial 3 is 15 hours ago with "critical"; serial 5
// is 25 hours ago and wraps round to "medium".
json NotificationsDesk::make(const QString& type, bool read, int serial, bool raised)
{
    static const char* const priorities[] = {"low", "medium", "high", "critical"};
    const QDateTime at = QDateTime::currentDateTimeUtc().addSecs(-3600LL * 5 * serial);
    const char* priority = priorities[serial % 4];
    // The increment must come before the payload below, which uses the same number: the first
    // notification is ntf-1 and its request_id is 71.
    const std::string id = "ntf-" + std::to_string(++m_serial);
    // Testing raised first means seeding never uses up a queued fault, even when raise() itself
    // triggers the seeding. The id ends the URL because route() cuts it back out of the path after
    // the prefix.
    const std::string answerUrl = (raised && takeFault(Fault::foreignUrl)
                                       ? "https://north.zarvodesk.sa" + std::string(kAnswerPrefix)
                                       : std::string(kAnswerPrefix)) + id;
    json payload = {{"request_id", 70 + m_serial}};
    // Only the types that carry a payload take this fault, so it stays queued while other types
    // are raised.
    if (type == QLatin1String("flutter-option") || type == QLatin1String("flutter-selection") ||
        type == QLatin1String("flutter-uploadfile")) {
        if (raised && takeFault(Fault::payloadTenant)) {
            payload["tenant"] = "north";
            payload["location_id"] = 99;
        }
    }
    json n = {{"id", id}, {"type", type.toStdString()}, {"metadata", metadataAt(at, priority, read)}};
    if (type == QLatin1String("tickets")) {
        n["title"] = notificationsBilingual("Ticket assigned to you", "تم إسناد تذكرة إليك");
        n["message"] = notificationsBilingual("Ticket assigned to you: the receipt printer at Main branch is jammed.",
                                              "تم إسناد تذكرة إليك: طابعة الإيصالات في الفرع الرئيسي عالقة.");
        n["ticket_id"] = 1;
    } else if (type == QLatin1String("tasks")) {
        n["title"] = notificationsBilingual("New task", "مهمة جديدة");
        n["message"] = notificationsBilingual("Count the stock of the cold room before Thursday.", "جرد مخزون غرفة التبريد قبل الخميس.");
        // The task id is text while the ticket id above is a number, so a reader of the list has
        // to cope with both.
        n["task_id"] = "17";
    } else if (type == QLatin1String("flutter-option")) {
        n["version"] = "1";
        n["title"] = notificationsBilingual("Approve the price change", "الموافقة على تغيير السعر");
        n["message"] = notificationsBilingual("The price of Arabic coffee goes from 12.00 to 14.50. Do you approve?",
                                              "يتغير سعر القهوة العربية من 12.00 إلى 14.50. هل توافق؟");
        n["key"] = "actions";
        n["actions"] = json::array({{{"color", "#2E7D32"}, {"display", notificationsBilingual("Approve", "موافقة")}, {"value", "approve"}},
                                    {{"color", "#C62828"}, {"display", notificationsBilingual("Reject", "رفض")}, {"value", "reject"}}});
        // Names the field a reply must use: {"decision": "approve"} is accepted because answer()
        // looks up this key and compares its value with those in actions.
        n["actions_key"] = "decision";
        n["payload"] = payload;
        n["method"] = "post";
        n["url"] = answerUrl;
    } else if (type == QLatin1String("flutter-selection")) {
        n["version"] = "1";
        n["title"] = notificationsBilingual("Confirm order items", "تأكيد عناصر الطلب");
        n["message"] = notificationsBilingual("Order ORD-1001 is waiting: which items are available?",
                                              "الطلب ORD-1001 بالانتظار: ما العناصر المتوفرة؟");
        n["key"] = "selection";
        // Each entry describes one column, and key ties it to the rows in data. Of these flags
        // answer() reads only drop_down, which makes quantity the one column it checks against a
        // limit.
        n["selection_details"] = json::array(
            {{{"drop_down", false}, {"type", "text"}, {"key", "name"}, {"display", notificationsBilingual("Item", "الصنف")}, {"response", true}},
             {{"drop_down", true}, {"type", "number"}, {"key", "quantity"}, {"display", notificationsBilingual("Quantity", "الكمية")}, {"response", true}},
             {{"drop_down", false}, {"type", "text"}, {"key", "note"}, {"display", notificationsBilingual("Note", "ملاحظة")}, {"response", false}}});
        // The quantities are deliberately of two kinds, the number 3 and the text "2", and the
        // second row has no note; answer() has to read both forms.
        n["data"] = json::array({{{"name", notificationsBilingual("Arabic coffee", "قهوة عربية")}, {"quantity", 3}, {"note", "hot"}},
                                 {{"name", notificationsBilingual("Dates box", "علبة تمر")}, {"quantity", "2"}}});
        n["payload"] = payload;
        n["method"] = "post";
        n["url"] = answerUrl;
    } else if (type == QLatin1String("flutter-uploadfile")) {
        n["title"] = notificationsBilingual("Upload the delivery note", "ارفع مذكرة التسليم");
        n["message"] = notificationsBilingual("Upload the signed delivery note of today's supplier visit.",
                                              "ارفع مذكرة التسليم الموقعة لزيارة المورد اليوم.");
        // The size is in KB and the field name has no brackets; answer() multiplies the one by
        // 1024 and appends "[]" to the other.
        n["upload_details"] = {{"accepted_file_types", json::array({"pdf", "png", "jpg", "txt"})},
                               {"max_file_size", kMaxUploadKb},
                               {"file_field", "documents"}};
        n["payload"] = payload;
        n["method"] = "post";
        n["url"] = answerUrl;
    } else if (type == QLatin1String("flutter-information")) {
        n["title"] = notificationsBilingual("Store hours", "ساعات العمل");
        n["message"] = notificationsBilingual(
            "Store hours: from next week the store opens at 8 in the morning and closes at midnight on "
            "weekdays, and opens at 1 in the afternoon on Fridays. Staff rosters follow the new hours; check "
            "your shifts with your manager and tell them of any clash before Sunday so the roster can be "
            "changed in time.",
            "ساعات العمل: ابتداءً من الأسبوع القادم يفتح المتجر الساعة 8 صباحًا ويغلق منتصف الليل في أيام الأسبوع، "
            "ويفتح الساعة 1 ظهرًا يوم الجمعة. تتبع جداول الموظفين الساعات الجديدة؛ راجع نوباتك مع مديرك وأبلغه بأي "
            "تعارض قبل الأحد ليُعدّل الجدول في الوقت المناسب.");
        n["icon"] = "info";
    } else if (type == QLatin1String("inventory.alert")) {
        n["title"] = notificationsBilingual("Low stock", "مخزون منخفض");
        n["message"] = notificationsBilingual("Dates box is below its minimum at Main branch.", "علبة التمر أقل من الحد الأدنى في الفرع الرئيسي.");
        // Removes what metadataAt wrote, so this type shows an entry whose metadata is complete
        // but for the priority.
        n["metadata"].erase("priority");
    } else if (type == QLatin1String("delivery-orders")) {
        n["title"] = notificationsBilingual("Order to deliver", "طلب للتوصيل");
        n["message"] = notificationsBilingual("Order ORD-1001 is ready for pickup.", "الطلب ORD-1001 جاهز للاستلام.");
        n["order_id"] = 1001;
        n["opt"] = "insert";
    } else if (type == QLatin1String("delivery-sub-orders")) {
        n["title"] = notificationsBilingual("Section to deliver", "قسم للتوصيل");
        n["message"] = notificationsBilingual("A section of ORD-1004 was handed to you.", "تم تسليمك قسمًا من الطلب ORD-1004.");
        n["sub_order_id"] = 1043;
        n["opt"] = "insert";
    } else {
        // Any type not named above lands here, both the seeded survey.prompt and whatever other
        // name is given to raise().
        n["title"] = notificationsBilingual("Survey", "استبيان");
        n["message"] = notificationsBilingual("Tell us how the new terminal works for you.", "أخبرنا عن تجربتك مع الجهاز الجديد.");
    }
    return n;
}

// Appends with a rising serial from 1 to 20, so ages run from 5 to 100 hours and the list comes
// out newest first without sorting. The entries are made as read, which leaves the unread count at
// 0 until something is raised.
void NotificationsDesk::seed(List& list)
{
    static const char* const types[] = {"tickets", "tasks", "flutter-option", "flutter-selection",
                                        "flutter-uploadfile", "flutter-information", "inventory.alert",
                                        "delivery-orders", "delivery-sub-orders", "survey.prompt"};
    // Two rounds, so the list has a second page; newest first.
    int serial = 0;
    for (int round = 0; round < 2; ++round) {
        for (const char* type : types) {
            list.push_back(make(QString::fromLatin1(type), true, ++serial, false));
        }
    }
}

// Builds an unread entry dated now, then lets the given fields replace top-level keys. The
// replacement is whole: passing metadata with only a priority drops the timestamps and read_at.
// Null fields change nothing.
json NotificationsDesk::raise(const QString& tenant, qint64 userId, const QString& type, const json& fields)
{
    // Fetching the list before make() lets a new list be seeded first, so on a fresh desk the
    // seeds take ntf-1 to ntf-20 and the raised entry is ntf-21.
    List& list = listOf(tenant, userId);
    json n = make(type, false, 0, true);
    for (const auto& [key, value] : fields.items()) {
        n[key] = value;
    }
    // The front is the newest place, and list() relies on this order since it does not sort.
    // Inserting here moves the other entries, so references to them taken earlier no longer hold.
    list.insert(list.begin(), n);
    if (m_publish) {
        // The feature type goes on a copy, so it appears in the published frame but not in the
        // stored entry or the listing.
        json data = n;
        data["feature_type"] = "notifications";
        m_publish(Frame{tenant, userId, std::move(data)});
    }
    return n;
}

// No answer means the path and method are not handled here, and this is settled before the bearer
// is looked at: an unknown path gives nothing, while a known one without a recognised token gives
// 401.
std::optional<NotificationsDesk::Answer> NotificationsDesk::route(const QString& tenant, const QString& host,
                                                                   const QString& method, const QString& path,
                                                                   const QString& query, const QByteArray& body,
                                                                   const QByteArray& contentType,
                                                                   const QString& bearer)
{
    const bool listRoute = path == QLatin1String(kListPath) && method == QLatin1String("GET");
    const bool post = method == QLatin1String("POST");
    const bool ours = listRoute ||
                      (post && (path == QLatin1String(kMarkReadPath) || path == QLatin1String(kMarkAllPath) ||
                                path == QLatin1String(kFilesPath) || path.startsWith(QLatin1String(kAnswerPrefix))));
    if (!ours) {
        return std::nullopt;
    }
    const auto owner = bearer.isEmpty() ? std::nullopt : m_store.tokenOwner(bearer);
    // A store terminal asks with its location token: the location account's list.
    if (!owner) {
        return Answer{401, QByteArrayLiteral(R"({"message":"Unauthenticated."})")};
    }
    const qint64 user = owner->first;
    if (listRoute) {
        return list(tenant, user, host, query);
    }
    // Must come before the JSON parsing below, because the answer to an upload notification is a
    // form and would be refused there as invalid.
    if (path.startsWith(QLatin1String(kAnswerPrefix))) {
        return answer(tenant, user, path.mid(int(qstrlen(kAnswerPrefix))), body, contentType);
    }
    // Parsing without exceptions gives a discarded value for bad text, which is not an object and
    // so ends in the 422. Marking all as read needs an object too, even an empty one.
    const json parsed = json::parse(body.toStdString(), nullptr, false);
    if (!parsed.is_object()) {
        return notificationsRefuse(422, QStringLiteral("The request is not valid."), QStringLiteral("الطلب غير صالح."));
    }
    if (path == QLatin1String(kMarkReadPath)) {
        return markRead(tenant, user, parsed);
    }
    if (path == QLatin1String(kMarkAllPath)) {
        return markAll(tenant, user);
    }
    // The files path is the only one left, as the check at the top let no other through.
    return files(tenant, user, parsed);
}

// Filters first and pages afterwards, so total and the last page belong to the filtered entries,
// while the unread count covers the user's whole list.
NotificationsDesk::Answer NotificationsDesk::list(const QString& tenant, qint64 user, const QString& host,
                                                  const QString& query)
{
    const QUrlQuery items(query);
    const QString status = items.queryItemValue(QStringLiteral("status"), QUrl::FullyDecoded);
    // A missing, non-numeric, zero or negative page becomes page 1, since toInt gives 0 for text
    // that is not a number.
    const int page = std::max(1, items.queryItemValue(QStringLiteral("page")).toInt());
    const List& all = listOf(tenant, user);
    List scoped;
    int unread = 0;
    for (const json& n : all) {
        unread += isRead(n) ? 0 : 1;
        // Only the exact words "unread" and "read" filter; an empty or other status keeps every
        // entry.
        if (status == QLatin1String("unread") ? !isRead(n) : status == QLatin1String("read") ? isRead(n) : true) {
            scoped.push_back(n);
        }
    }
    const int total = int(scoped.size());
    const int from = (page - 1) * kPageSize;
    json data = json::array();
    // A page past the end starts beyond total, so the loop does not run and data stays an empty
    // array.
    for (int i = from; i < std::min(total, from + kPageSize); ++i) {
        data.push_back(scoped[std::size_t(i)]);
    }
    // Works on the copied page, so the stored entry keeps its metadata and the next listing is
    // whole again. The fault is taken even when the page is empty.
    if (takeFault(Fault::malformedElement) && !data.empty()) {
        // A known kind without its required metadata.
        data[0].erase("metadata");
        data[0]["type"] = "tickets";
    }
    const std::string base = "https://" + host.toStdString() + kListPath;
    // Rounds up: with a page size of 15, 20 entries give (20 + 14) / 15 = 2. An empty list still
    // has page 1 as its last.
    const int lastPage = std::max(1, (total + kPageSize - 1) / kPageSize);
    json pageBody = {{"current_page", page},
                     {"data", data},
                     {"first_page_url", base + "?page=1"},
                     {"last_page_url", base + "?page=" + std::to_string(lastPage)},
                     {"path", base},
                     {"per_page", kPageSize},
                     {"to", from + int(data.size())},
                     {"total", total}};
    if (page < lastPage) {
        pageBody["next_page_url"] = base + "?page=" + std::to_string(page + 1);
    } else {
        // The key stays on the last page with a null value, which marks the end for a client that
        // follows the links.
        pageBody["next_page_url"] = nullptr;
    }
    return {200, QByteArray::fromStdString(json{{"notifications", pageBody}, {"unread_count", unread}}.dump())};
}

// Repeating the request for the same notification succeeds again and leaves its first read time in
// place.
NotificationsDesk::Answer NotificationsDesk::markRead(const QString& tenant, qint64 user, const json& body)
{
    const QString id = body.contains("notification_id") ? notificationsTextOf(body["notification_id"]) : QString();
    // Counted before the lookup, so a request for an unknown id shows up in markReadRequests(),
    // and one that names no id is counted under the empty string.
    ++m_markReads[id];
    // Iterates by reference so that the stored entry changes. The helper is called by its full
    // name because the member function of the same name hides it inside the class.
    for (json& n : listOf(tenant, user)) {
        if (n["id"] == id.toStdString()) {
            ::zarvo::devbackend::markRead(n);
            return {200, notificationsMessage("Notification marked as read", "تم تحديد الإشعار كمقروء")};
        }
    }
    return notificationsRefuse(404, QStringLiteral("Notification not found"), QStringLiteral("الإشعار غير موجود"));
}

NotificationsDesk::Answer NotificationsDesk::markAll(const QString& tenant, qint64 user)
{
    ++m_markAll;
    for (json& n : listOf(tenant, user)) {
        ::zarvo::devbackend::markRead(n);
    }
    return {200, notificationsMessage("All notifications marked as read", "تم تحديد كل الإشعارات كمقروءة")};
}

// Handles the reply to one notification according to its stored type, not the request's content
// type. Each refusal returns before the entry is marked read, so a refused notification stays
// unread and can be answered again.
NotificationsDesk::Answer NotificationsDesk::answer(const QString& tenant, qint64 user, const QString& id,
                                                    const QByteArray& body,
                                                    const QByteArray& contentType)
{
    json* found = nullptr;
    // The pointer stays good because nothing is inserted into the list during this call. The loop
    // runs to the end, so if raise() was given an id already in use, the last match, nearer the
    // old end, is the one answered.
    for (json& n : listOf(tenant, user)) {
        if (n["id"] == id.toStdString()) {
            found = &n;
        }
    }
    Reply reply;
    reply.notificationId = id;
    reply.contentType = QString::fromUtf8(contentType);
    // Every exit passes through here, so refused replies are recorded with their status as well.
    // It captures by reference and thus stores whatever fields, files or body were gathered up to
    // that point.
    const auto done = [&](Answer a) {
        reply.status = a.status;
        m_replies.push_back(reply);
        return a;
    };
    if (!found) {
        return done(notificationsRefuse(404, QStringLiteral("Notification not found"), QStringLiteral("الإشعار غير موجود")));
    }
    json& n = *found;
    const std::string type = n.value("type", "");
    if (type == "flutter-uploadfile") {
        const std::vector<FormPart> parts = formPartList(body);
        const json& upload = n["upload_details"];
        // The form must name the field with brackets, "documents[]" for the seeded notification.
        const QString field = QString::fromStdString(upload["file_field"].get<std::string>()) + QStringLiteral("[]");
        QStringList accepted;
        for (const json& t : upload["accepted_file_types"]) {
            accepted << QString::fromStdString(t.get<std::string>()).toLower();
        }
        // Turns KB into bytes. A file of exactly this size is accepted, as only a larger one is
        // refused below.
        const qint64 limit = upload["max_file_size"].get<qint64>() * 1024;
        std::vector<const FormPart*> uploads;
        for (const FormPart& part : parts) {
            // Every file is noted in the reply, but only those under the expected field are
            // checked and stored; a form whose files all have other names is refused as having
            // none.
            if (part.isFile) {
                reply.files.emplace_back(part.fileName, part.bytes.size());
                if (part.name == field) {
                    uploads.push_back(&part);
                }
            } else {
                reply.fields.emplace_back(part.name, QString::fromUtf8(part.bytes));
            }
        }
        if (uploads.empty()) {
            return done(notificationsRefuse(422, QStringLiteral("Attach at least one file."), QStringLiteral("أرفق ملفًا واحدًا على الأقل.")));
        }
        // Checks all files before the next loop stores any, so one bad file in a batch leaves
        // nothing behind in the store.
        for (const FormPart* part : uploads) {
            // Takes what follows the last dot in lower case, so "Scan.PDF" counts as pdf. A name
            // without a dot has an empty extension, which is not in the seeded list.
            const QString extension = QFileInfo(part->fileName).suffix().toLower();
            if (!accepted.contains(extension) || part->bytes.size() > limit) {
                return done(notificationsRefuse(422,
                                                QStringLiteral("The file %1 is not accepted: only %2 files up to %3 KB.")
                                       .arg(safeName(part->fileName), accepted.join(QStringLiteral(", ")))
                                       .arg(limit / 1024),
                                                QStringLiteral("الملف %1 غير مقبول: فقط ملفات %2 حتى %3 كيلوبايت.")
                                       .arg(safeName(part->fileName), accepted.join(QStringLiteral("، ")))
                                       .arg(limit / 1024)));
            }
        }
        for (const FormPart* part : uploads) {
            // The first ten hex digits of the content's hash keep two different files of the same
            // name apart. Sending the same file again yields the same stored name, yet adds
            // another row to m_uploads.
            const QString prefix = QString::fromLatin1(
                QCryptographicHash::hash(part->bytes, QCryptographicHash::Sha256).toHex().left(10));
            const QString stored = prefix + u'_' + safeName(part->fileName);
            const QString media = QStringLiteral("notification-files-") + id + u'-' + stored;
            m_store.setMedia(media, part->contentType.isEmpty() ? QStringLiteral("application/octet-stream")
                                                                : part->contentType,
                             part->bytes);
            m_uploads[id].emplace_back(stored, media);
        }
    } else {
        const json sent = json::parse(body.toStdString(), nullptr, false);
        // Kept before the check, so the record of a refused reply holds what was parsed, a
        // discarded value when the text was not JSON.
        reply.body = sent;
        if (!sent.is_object()) {
            return done(notificationsRefuse(422, QStringLiteral("The request is not valid."), QStringLiteral("الطلب غير صالح.")));
        }
        if (type == "flutter-selection") {
            // Each element must be an object because the loop below looks columns up by key. An
            // empty array passes, as all_of is true for no elements.
            const bool rows = sent.contains("response") && sent["response"].is_array() &&
                              std::all_of(sent["response"].begin(), sent["response"].end(),
                                          [](const json& row) { return row.is_object(); });
            if (!rows) {
                return done(notificationsRefuse(422, QStringLiteral("The response is required."), QStringLiteral("الرد مطلوب.")));
            }
            // A quantity column's answer may not exceed what its row asks.
            const json& asked = n["data"];
            // Rows are matched by position, the first response to the first data row, and the loop
            // stops at the shorter of the two.
            for (std::size_t i = 0; i < sent["response"].size() && i < asked.size(); ++i) {
                for (const json& detail : n["selection_details"]) {
                    const std::string key = detail.value("key", "");
                    // Columns without a drop-down, and those the reply leaves out, are not
                    // checked.
                    if (!detail.value("drop_down", false) || !sent["response"][i].contains(key)) {
                        continue;
                    }
                    // The conditional yields a copy, which this reference keeps alive for the rest
                    // of the block. A row without the column counts as asking for 0.
                    const json& want = asked[i].contains(key) ? asked[i][key] : json(0);
                    // Reads both forms of quantity: 3 gives 3, and "2" gives 2. Text that is not a
                    // number gives 0, so then only 0 can be answered.
                    const qint64 most = want.is_number() ? want.get<qint64>()
                                                         : QString::fromStdString(want.is_string() ? want.get<std::string>() : "0").toLongLong();
                    const json& given = sent["response"][i][key];
                    // Both ends are allowed: for a row asking 3, the answers 0 and 3 pass while 4
                    // and -1 are refused. A quantity sent as text is refused even if its digits
                    // are in range.
                    if (!given.is_number() || given.get<qint64>() < 0 || given.get<qint64>() > most) {
                        return done(notificationsRefuse(422, QStringLiteral("A quantity is more than the order asks for."),
                                                        QStringLiteral("إحدى الكميات أكبر مما يطلبه الطلب.")));
                    }
                }
            }
        } else if (type == "flutter-option") {
            const std::string key = n["actions_key"].get<std::string>();
            // The contains test must come first, since the lambda indexes the const reply by this
            // key. The comparison is by JSON value, so the text "1" does not match an offered
            // number 1.
            const bool offered = sent.contains(key) &&
                                 std::any_of(n["actions"].begin(), n["actions"].end(),
                                             [&](const json& option) { return option["value"] == sent[key]; });
            if (!offered) {
                return done(notificationsRefuse(422, QStringLiteral("Choose one of the offered options."),
                                                QStringLiteral("اختر أحد الخيارات المعروضة.")));
            }
            // Stored on the notification itself, so later listings show the choice, and another
            // accepted answer replaces it. A choice that is not text is kept as its JSON text, 1
            // becoming "1".
            n["user_option_response"] = sent[key].is_string() ? sent[key] : json(sent[key].dump());
        } else {
            return done(notificationsRefuse(422, QStringLiteral("This notification takes no answer."),
                                            QStringLiteral("هذا الإشعار لا يقبل ردًا.")));
        }
    }
    ::zarvo::devbackend::markRead(n);
    return done({200, notificationsMessage("Response sent", "تم إرسال الرد")});
}

// Uploads are kept by notification id alone, so the search of the user's own list is what limits
// the result to notifications of that user.
NotificationsDesk::Answer NotificationsDesk::files(const QString& tenant, qint64 user, const json& body)
{
    const QString id = body.contains("notification_id") ? notificationsTextOf(body["notification_id"]) : QString();
    bool owned = false;
    for (const json& n : listOf(tenant, user)) {
        owned = owned || n["id"] == id.toStdString();
    }
    if (!owned) {
        return notificationsRefuse(404, QStringLiteral("Notification not found"), QStringLiteral("الإشعار غير موجود"));
    }
    json list = json::array();
    // Looking up an id with no uploads adds an empty entry, so an owned notification without files
    // gives 200 and an empty array.
    for (const auto& [name, media] : m_uploads[id]) {
        list.push_back({{"file_name", name.toStdString()},
                        {"url", "https://" + tenant.toStdString() + ".zarvodesk.sa/media/" + media.toStdString()}});
    }
    return {200, QByteArray::fromStdString(json{{"user_files_response", list}}.dump())};
}

} // namespace zarvo::devbackend
