// The location routes of the back-end's accounts: the tenant's locations
// offered for binding, the devices registered at a location and the check
// that a device name is free there.

#include "session_accounts.h"

#include "backend_store.h"

#include <QUrlQuery>

#include <algorithm>

namespace zarvo::devbackend {

namespace {
using nlohmann::json;

json locationsMessage(const char* en, const char* ar) { return json{{"en", en}, {"ar", ar}}; }

SessionAccounts::Answer locationsReply(int status, const json& body) { return {status, QByteArray::fromStdString(body.dump())}; }

SessionAccounts::Answer locationsRefuse(int status, const char* en, const char* ar)
{
    return locationsReply(status, json{{"status", "error"}, {"message", locationsMessage(en, ar)}});
}

// An absent key and an empty value both come back as an empty string, so callers that need a
// default have to test for emptiness. Of a repeated key, the first value is taken.
QString parameter(const QString& query, const char* key)
{
    return QUrlQuery(query).queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
}

// One page of a list already held in memory. offset and end are a half-open index range into it,
// so 40 rows at 15 per page give page 2 the range 15 to 30, reported as from 16 to 30.
struct Window {
    int page = 1;
    int perPage = 15;
    int offset = 0;
    int end = 0;
    int total = 0;
};

Window windowOf(const QString& query, int total)
{
    Window window;
    window.total = total;
    // toInt gives 0 for text that is no number, so such a per_page becomes 1 and one above 100
    // becomes 100; nothing is refused. An absent per_page would also end up as 1, which is why the
    // next step puts back 15.
    window.perPage = std::clamp(parameter(query, "per_page").toInt(), 1, 100);
    if (parameter(query, "per_page").isEmpty()) {
        window.perPage = 15;
    }
    window.page = std::max(1, parameter(query, "page").toInt());
    // Capping at total keeps both ends inside the list for a page past the end: with 20 rows, page
    // 3 of 15 gives offset 20 and end 20, an empty page.
    window.offset = std::min(total, (window.page - 1) * window.perPage);
    window.end = std::min(total, window.offset + window.perPage);
    return window;
}

json locationsPaginationOf(const Window& window, const QString& host, const QString& path)
{
    // Stays null on the last page, which is how a reader knows to stop: 40 rows at 15 per page
    // have end 40 on page 3, so no address is built.
    json next = nullptr;
    if (window.end < window.total) {
        const QString address =
            QStringLiteral("https://") + host + path + QStringLiteral("?page=") + QString::number(window.page + 1);
        next = address.toStdString();
    }
    return json{{"total", window.total},
                {"per_page", window.perPage},
                {"current_page", window.page},
                {"next_page_url", next},
                {"prev_page_url", nullptr},
                {"from", window.total ? window.offset + 1 : 0},
                {"to", window.end}};
}

// The location's names by language; a side left empty is left out.
json namesOf(const json& location)
{
    json names = json::object();
    const std::string en = location.value("name_en", std::string());
    const std::string ar = location.value("name_ar", std::string());
    if (!en.empty()) {
        names["en"] = en;
    }
    if (!ar.empty()) {
        names["ar"] = ar;
    }
    return names;
}

// Finds a location by id only among the tenant's own, so another tenant's id gives nullptr just as
// an unknown one does. The pointer leads into data and holds only while that document lives
// unchanged. Since data is const, the lookup cannot create a missing "locations" key; it has to be
// there.
const json* locationOf(const json& data, const QString& tenant, qint64 id)
{
    for (const json& candidate : data["locations"]) {
        if (candidate["tenant"] == tenant.toStdString() && candidate["location"]["id"] == id) {
            return &candidate;
        }
    }
    return nullptr;
}

bool memberOf(const json& data, qint64 userId, const QString& tenant)
{
    return std::any_of(data["members"].begin(), data["members"].end(), [&](const json& member) {
        return member["user_id"].get<qint64>() == userId && member["tenant"] == tenant.toStdString();
    });
}

// Absent, empty and non-numeric values all give nullopt, so a caller handles them as one case.
// Zero and negative numbers pass through and are left for the location lookup to turn down.
std::optional<qint64> integerParameter(const QString& query, const char* key)
{
    bool ok = false;
    const qint64 value = parameter(query, key).toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}
} // namespace

// The first membership record for this user and tenant decides, and its permissions must hold the
// exact permission text. A token without an owner gives plain false, so the routes test ownerOf
// themselves first; otherwise an unknown token would be answered 403 rather than 401.
bool SessionAccounts::managesDevices(const json& data, const QString& tenant, const QString& bearer) const
{
    const std::optional<qint64> owner = ownerOf(bearer);
    if (!owner) {
        return false;
    }
    for (const json& member : data["members"]) {
        if (member["user_id"].get<qint64>() == *owner && member["tenant"] == tenant.toStdString()) {
            const json& granted = member["permissions"];
            return std::find(granted.begin(), granted.end(), json("update location device")) != granted.end();
        }
    }
    return false;
}

SessionAccounts::Answer SessionAccounts::locationList(const QString& tenant, const QString& host, const QString& query,
                                                      const QString& bearer)
{
    const std::optional<qint64> owner = ownerOf(bearer);
    if (!owner) {
        return locationsReply(401, json{{"message", "Unauthenticated."}});
    }
    // This copy has to stay alive and unchanged until the reply is built, because matching holds
    // pointers into it and not copies of the locations.
    const json data = load();
    // A member's token, or the location account's token of a device.
    if (!memberOf(data, *owner, tenant)) {
        return locationsRefuse(403, "You are not a member of this company", "لست عضواً في هذه الشركة");
    }
    const QString search = parameter(query, "search").trimmed().toCaseFolded();
    std::vector<const json*> matching;
    for (const json& candidate : data["locations"]) {
        if (candidate["tenant"] != tenant.toStdString()) {
            continue;
        }
        const json& location = candidate["location"];
        // Both sides are case-folded, so "RIYADH" finds "Riyadh". A field the location lacks reads
        // as empty text, which cannot contain a non-empty search.
        const auto has = [&search, &location](const char* key) {
            return QString::fromStdString(location.value(key, std::string())).toCaseFolded().contains(search);
        };
        if (search.isEmpty() || has("name_en") || has("name_ar") || has("code")) {
            matching.push_back(&location);
        }
    }
    // Paged after filtering, so total counts the matches and not all the tenant's locations.
    const Window window = windowOf(query, int(matching.size()));
    json locations = json::array();
    for (int i = window.offset; i < window.end; ++i) {
        const json& location = *matching[std::size_t(i)];
        const std::string code = location.value("code", std::string());
        locations.push_back(json{{"id", location["id"]},
                                 {"name", namesOf(location)},
                                 {"code", code.empty() ? json(nullptr) : json(code)}});
    }
    // With the fault switched on, only the host in the next-page link changes; rows and counts
    // stay right. It shows only when there is a next page, so a test needs more matches than fit
    // on one.
    const QString nextHost = m_faults.foreignNextPage ? QStringLiteral("elsewhere.example") : host;
    return locationsReply(200, json{{"status", "success"},
                                    {"message", locationsMessage("Locations", "المواقع")},
                                    {"locations", locations},
                                    {"pagination", locationsPaginationOf(window, nextHost, m_routes.locationList)}});
}

SessionAccounts::Answer SessionAccounts::locationDevices(const QString& tenant, const QString& host,
                                                         const QString& query, const QString& bearer)
{
    if (!ownerOf(bearer)) {
        return locationsReply(401, json{{"message", "Unauthenticated."}});
    }
    const json data = load();
    if (!managesDevices(data, tenant, bearer)) {
        return locationsRefuse(403, "You may not change device locations", "ليس لديك صلاحية تغيير موقع الجهاز");
    }
    const std::optional<qint64> locationId = integerParameter(query, "location_id");
    const json* location = locationId ? locationOf(data, tenant, *locationId) : nullptr;
    if (!location) {
        return locationsRefuse(422, "Choose a location of this company", "اختر موقعاً لهذه الشركة");
    }
    // Pairs of seq and device id. Iterating the devices object goes in order of its keys, so the
    // sort below is what gives the pages a steady order by seq, with the id deciding between equal
    // values.
    std::vector<std::pair<qint64, std::string>> registered;
    for (const auto& [id, device] : data["devices"].items()) {
        // A device without these fields reads as having no tenant and location -1, so an unbound
        // device is passed over rather than raising an exception.
        if (device.value("tenant", std::string()) == tenant.toStdString()
            && device.value("location_id", qint64(-1)) == *locationId) {
            registered.emplace_back(device.value("seq", qint64(0)), id);
        }
    }
    std::sort(registered.begin(), registered.end());
    const Window window = windowOf(query, int(registered.size()));
    json devices = json::array();
    for (int i = window.offset; i < window.end; ++i) {
        const auto& [seq, id] = registered[std::size_t(i)];
        const json& device = data["devices"][id];
        // Two ids go out: "id" is the number from seq, "device_id" the key the device is stored
        // under. location_id is sent as text here, while locationList sends a location's id as
        // stored.
        devices.push_back(json{{"id", seq},
                               {"device_id", id},
                               {"device_name", device.value("name", std::string())},
                               {"version", device.value("version", std::string())},
                               {"location_id", std::to_string(*locationId)},
                               {"location_name", namesOf((*location)["location"])}});
    }
    return locationsReply(200, json{{"location_devices", devices},
                                    {"pagination", locationsPaginationOf(window, host, m_routes.locationDevices)}});
}

SessionAccounts::Answer SessionAccounts::checkDeviceName(const QString& tenant, const QString& query,
                                                         const QString& bearer)
{
    if (!ownerOf(bearer)) {
        return locationsReply(401, json{{"message", "Unauthenticated."}});
    }
    const json data = load();
    if (!managesDevices(data, tenant, bearer)) {
        return locationsRefuse(403, "You may not change device locations", "ليس لديك صلاحية تغيير موقع الجهاز");
    }
    const std::optional<qint64> locationId = integerParameter(query, "location_id");
    // Trimmed and case-folded like the stored names it is compared with below, so " Front Desk "
    // collides with "front desk". A name of blanks only becomes empty and is refused with the
    // missing location.
    const QString wanted = parameter(query, "device_name").trimmed().toCaseFolded();
    if (!locationId || !locationOf(data, tenant, *locationId) || wanted.isEmpty()) {
        return locationsRefuse(422, "Choose a location of this company and name the device",
                               "اختر موقعاً لهذه الشركة وأدخل اسم الجهاز");
    }
    // The asking device is left out of the comparison, so keeping its present name is not reported
    // as a duplicate.
    const std::string own = parameter(query, "device_id").toStdString();
    for (const auto& [id, device] : data["devices"].items()) {
        if (id != own && device.value("tenant", std::string()) == tenant.toStdString()
            && device.value("location_id", qint64(-1)) == *locationId
            && QString::fromStdString(device.value("name", std::string())).trimmed().toCaseFolded() == wanted) {
            // A taken name is still answered with HTTP 200. Callers have to read status and type
            // in the body to tell it from a free one.
            return locationsReply(200, json{{"status", "error"},
                                            {"type", "duplicate"},
                                            {"message", locationsMessage("This name is already used at this location",
                                                                         "هذا الاسم مستخدم بالفعل في هذا الموقع")}});
        }
    }
    // The back-end spells its status in mixed case.
    return locationsReply(200, json{{"status", "Success"}, {"message", locationsMessage("The name is free", "الاسم متاح")}});
}

void SessionAccounts::addLocations(const QString& tenant, int count)
{
    json data = load();
    // New ids start at 1000 or one above the highest id of all tenants, so they never repeat an
    // existing one: a highest id of 1204 makes the first new one 1205.
    qint64 next = 1000;
    for (const json& candidate : data["locations"]) {
        next = std::max(next, candidate["location"]["id"].get<qint64>() + 1);
    }
    // The new locations share the account of the tenant's first location; a tenant without
    // locations gets 0.
    qint64 account = 0;
    for (const json& candidate : data["locations"]) {
        if (candidate["tenant"] == tenant.toStdString()) {
            account = candidate["account_user_id"].get<qint64>();
            break;
        }
    }
    for (int i = 1; i <= count; ++i) {
        // Padded to two digits, so 7 gives "Branch 07" and code "BR-07". Counting starts at 1 on
        // each call, so a second call repeats names and codes under new ids.
        const std::string number = QStringLiteral("%1").arg(i, 2, 10, QChar(u'0')).toStdString();
        data["locations"].push_back(json{{"tenant", tenant.toStdString()},
                                         {"account_user_id", account},
                                         {"location",
                                          {{"id", next++},
                                           {"name_ar", "فرع " + number},
                                           {"name_en", "Branch " + number},
                                           {"telephone", "+966110009" + number},
                                           {"is_active", 1},
                                           {"code", "BR-" + number}}}});
    }
    save(data);
}

// Gives pairs of name and device id, in the order of the device ids and not in the seq order of
// locationDevices.
std::vector<std::pair<QString, QString>> SessionAccounts::devicesAt(const QString& tenant, qint64 locationId) const
{
    const json data = load();
    std::vector<std::pair<QString, QString>> out;
    for (const auto& [id, device] : data["devices"].items()) {
        if (device.value("tenant", std::string()) == tenant.toStdString()
            && device.value("location_id", qint64(-1)) == locationId) {
            out.emplace_back(QString::fromStdString(device.value("name", std::string())), QString::fromStdString(id));
        }
    }
    return out;
}

} // namespace zarvo::devbackend
