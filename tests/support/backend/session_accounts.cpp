/*
 * Keeps users, memberships, locations, devices and one-time reset codes as one JSON document under
 * a single key of the BackendStore, and answers sign-in, password and device requests from it. A
 * method that needs the data loads its own copy of the whole document, and a change lasts only
 * once that copy is saved. save replaces the whole document, so a copy loaded before another save
 * must not be written after it. Tokens are issued, checked and revoked by the store, while a
 * device's entry also records the token it was given. The constructor seeds an empty store and
 * then adds the accounts that are still absent. route sends requests without a tenant to the
 * sign-in and password methods, and those with one to the permission and device methods.
 */
#include "session_accounts.h"

#include "backend_store.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QUuid>

#include <algorithm>

namespace zarvo::devbackend {

namespace {
using nlohmann::json;

// The constructor decides by this key whether to seed. Under a new key an existing data folder
// counts as empty: it is seeded afresh, and the accounts changed under the old key are no longer
// read.
constexpr auto kAccountsDataKey = "accounts.v1";
// newUser gives this password to each account it makes and hashes it directly. It has no
// upper-case letter, so refusePassword would turn it down as a new password.
constexpr auto kSeedPassword = "demo-pass";
// The adding steps take an account as present when its id is found. An id must therefore stay
// unique among the seeded 1 to 8, 12 and 15 and the added 14 and 16 to 20, or a new account is
// silently skipped.
constexpr qint64 kStockClerkId = 18;
constexpr qint64 kCourierId = 14;

json accountsMessage(const char* en, const char* ar) { return json{{"en", en}, {"ar", ar}}; }

SessionAccounts::Answer accountsReply(int status, const json& body) { return {status, QByteArray::fromStdString(body.dump())}; }

// Refusals built here have a status and a message in two languages. The 401 answers for a missing
// or unknown token are built apart, with one plain English text.
SessionAccounts::Answer accountsRefuse(int status, const char* en, const char* ar)
{
    return accountsReply(status, json{{"status", "error"}, {"message", accountsMessage(en, ar)}});
}

// Hashes the UTF-8 bytes of salt, colon and password, and gives 64 lower-case hex digits. Stored
// hashes depend on this exact form, so a change to it locks out the accounts already in a data
// folder.
QString hashOf(const QString& salt, const QString& password)
{
    return QString::fromLatin1(
        QCryptographicHash::hash((salt + u':' + password).toUtf8(), QCryptographicHash::Sha256).toHex());
}

// A body that is not an object, a missing key and a value that is not a string all give an empty
// text, so callers need just one test. A phone number sent as a JSON number therefore counts as
// missing.
std::string accountsText(const json& object, const char* key)
{
    if (!object.is_object()) {
        return {};
    }
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The pointer leads into data itself, so a change made through it is kept when data is saved. It
// must not be used after data is gone or after another user is pushed, since the array may move.
json* findUser(json& data, const std::function<bool(const json&)>& match)
{
    for (json& user : data["users"]) {
        if (match(user)) {
            return &user;
        }
    }
    return nullptr;
}

// A user has one membership for each tenant, so both values are needed: user 2 is a member of
// "demo" and of "north" with different rights. The pointer follows the same rule as findUser's.
json* findMember(json& data, qint64 userId, const std::string& tenant)
{
    for (json& member : data["members"]) {
        if (member["user_id"].get<qint64>() == userId && member["tenant"].get<std::string>() == tenant) {
            return &member;
        }
    }
    return nullptr;
}

// Draws a new salt on each call, so accounts that share the seed password still have different
// hashes.
json newUser(qint64 id, const char* name, const char* email, const char* phone)
{
    const QString salt = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return json{{"id", id},
                {"name", name},
                {"email", email},
                {"phone_number", phone},
                {"salt", salt.toStdString()},
                {"hash", hashOf(salt, QString::fromLatin1(kSeedPassword)).toStdString()}};
}

// A braced list of plain strings, such as {"view tasks"}, arrives here as a JSON array. A null
// function type stands for none, and permissions then leaves the key out of its answer. The
// employee number comes from the user id, so user 15 gets "E-15".
json member(qint64 userId, const char* tenant, const char* role, json permissions, json solutions,
            json functionType = nullptr, json departments = json::array())
{
    return json{{"user_id", userId},
                {"tenant", tenant},
                {"role", role},
                {"employee_id_number", "E-" + std::to_string(userId)},
                {"permissions", std::move(permissions)},
                {"solutions", std::move(solutions)},
                {"function_type_option", std::move(functionType)},
                {"departments", std::move(departments)}};
}

// A seeded device holds no token of its own.
void revokeDeviceToken(BackendStore& store, const json& device)
{
    const std::string token = device.value("token", std::string());
    if (!token.empty()) {
        store.revokeToken(QString::fromStdString(token));
    }
}

json solution(const char* key, const char* en) { return json{{"key", key}, {"name", {{"en", en}}}}; }

// The help desk's demo account: a personal device whose home is Tickets,
// with the ticket rights and no task right.
json helpdeskUser() { return newUser(15, "Hana Helpdesk", "helpdesk@demo.test", "+966500000015"); }
// Shared by the account's membership and by addHelpdesk, which writes the same list back into an
// older membership.
json helpdeskRights() { return json::array({"view tickets", "create tickets", "edit tickets"}); }
json helpdeskSolutions() { return json::array({solution("tickets", "Tickets")}); }
json helpdeskMember() { return member(15, "demo", "Helpdesk", helpdeskRights(), helpdeskSolutions()); }

// A new password is refused unless it is 8 UTF-16 units long and holds a
// basic-Latin lower- and upper-case letter, a digit and one of the 29 symbols.
std::optional<SessionAccounts::Answer> refusePassword(const QString& password)
{
    // The apostrophe, the backtick and the tilde are not in the set, so a password whose only
    // symbol is one of these is refused.
    static const QString kSymbols = QStringLiteral("!\"#$%&()*+,-./:;<=>?@[\\]^_{|}");
    const auto any = [&password](const std::function<bool(QChar)>& test) {
        return std::any_of(password.begin(), password.end(), test);
    };
    // The rules run in a fixed order and the first one broken gives the answer. "Abcde1!" stops
    // here with 7 units, "abcdef1!" at the letters, "Abcdefg!" at the digit and "Abcdefg1" at the
    // symbol; "Abcdef1!" passes.
    if (password.size() < SessionAccounts::kMinimumPasswordLength) {
        return accountsRefuse(422, "The password must have at least 8 characters", "يجب ألا تقل كلمة المرور عن 8 أحرف");
    }
    // The ranges are compared directly, so Arabic or accented letters add to the length but do not
    // count as lower or upper case.
    if (!any([](QChar c) { return c >= u'a' && c <= u'z'; }) || !any([](QChar c) { return c >= u'A' && c <= u'Z'; })) {
        return accountsRefuse(422, "The password must have upper-case and lower-case letters",
                              "يجب أن تحتوي كلمة المرور على حروف كبيرة وصغيرة");
    }
    // Arabic-Indic digits do not count here; one of 0 to 9 is needed.
    if (!any([](QChar c) { return c >= u'0' && c <= u'9'; })) {
        return accountsRefuse(422, "The password must include a number (0-9)", "يجب أن تتضمن كلمة المرور رقمًا (0-9)");
    }
    if (!any([](QChar c) { return kSymbols.contains(c); })) {
        return accountsRefuse(422, "The password must include a special character such as @, #, $ or %",
                              "يجب أن تحتوي كلمة المرور على رمز مثل @ أو # أو $ أو %");
    }
    return std::nullopt;
}
} // namespace

// The task team of tenant "demo": a lead of "Support" who may manage the
// team's tasks (and also sees tickets), and a member. Added to a data folder
// made before they existed too.
static void addTaskTeam(json& data)
{
    const auto has = [&data](qint64 id) {
        const json& users = data["users"];
        return std::any_of(users.begin(), users.end(), [id](const json& user) { return user.value("id", qint64(0)) == id; });
    };
    const json solutions = json::array({solution("task-management", "Tasks"), solution("tickets", "Tickets")});
    // The user's id stands for the pair: the membership is pushed only together with its user. A
    // user who is already there gets no second membership, and an existing one keeps its rights.
    if (!has(16)) {
        data["users"].push_back(newUser(16, "Lina Lead", "lead@demo.test", "+966500000016"));
        data["members"].push_back(member(16, "demo", "Team Lead",
                                         {"view tasks", "create tasks", "manage my team tasks", "view tickets"}, solutions,
                                         nullptr, json::array({{{"id", 7}, {"name", "Support"}, {"is_leader", true}}})));
    }
    if (!has(17)) {
        data["users"].push_back(newUser(17, "Majed Member", "member@demo.test", "+966500000017"));
        data["members"].push_back(member(17, "demo", "Staff", {"view tasks"}, json::array({solution("task-management", "Tasks")}),
                                         nullptr, json::array({{{"id", 7}, {"name", "Support"}, {"is_leader", false}}})));
    }
}

// The seed has to come before the adding steps. They save under the same key, so a step run
// earlier would make the store look filled, and the tenants, locations and other accounts would
// never be written.
SessionAccounts::SessionAccounts(BackendStore& store, Routes routes) : m_store(store), m_routes(std::move(routes))
{
    if (!m_store.value(QString::fromLatin1(kAccountsDataKey))) {
        seed();
    }
    addStockClerk();
    addAttendanceAccounts();
    // Loaded after the two steps above have saved their own copies; an earlier copy saved here
    // would wipe out their accounts. For the same reason it is saved before addHelpdesk and
    // addCourier load theirs.
    json data = load();
    // addTaskTeam reports nothing, but it can only add users, so a changed count is the sign that
    // there is something to save. A new store has 13 users at this point and 15 after it; on the
    // next start the count stays put and nothing is written.
    const std::size_t before = data["users"].size();
    addTaskTeam(data);
    if (data["users"].size() != before) {
        save(data);
    }
    addHelpdesk();
    addCourier();
}

// The courier of tenant "demo": a delivery driver by function type ("driver",
// allowed to deliver orders) on a personal device, with the rights to deliver
// orders and scan codes. Added to data folders made before it existed too.
void SessionAccounts::addCourier()
{
    json data = load();
    // An account that is already there is left untouched, so rights given to it since, for example
    // through setProfile, survive a restart on the same data.
    if (findUser(data, [](const json& user) { return user.value("id", qint64(0)) == kCourierId; })) {
        return;
    }
    const json driverType = {{"key", "driver"},
                             {"label", {{"en", "Driver"}, {"ar", "سائق"}}},
                             {"features", {{"allow_order_delivery", true}}}};
    data["users"].push_back(newUser(kCourierId, "Camil Courier", "courier@demo.test", "+966500000014"));
    data["members"].push_back(member(kCourierId, "demo", "Courier", {"deliver orders", "scan codes"},
                                     json::array({solution("orders", "Orders")}), driverType));
    save(data);
}

// The demo's stock clerk, added to data folders made before the account
// existed as well: views and adds the location's stock, under the
// inventory-sync module only.
void SessionAccounts::addStockClerk()
{
    json data = load();
    for (const json& user : data["users"]) {
        if (user.value("id", qint64(0)) == kStockClerkId) {
            return;
        }
    }
    data["users"].push_back(newUser(kStockClerkId, "Salem Stock", "stock@demo.test", "+966500000018"));
    data["members"].push_back(member(kStockClerkId, "demo", "Stock clerk", {"view location stock", "add location stock"},
                                     json::array({solution("inventory-sync", "Inventory")})));
    save(data);
}

// The attendance accounts, added to a data folder seeded before them too:
// the manager of the attendance desk (its own flag, no permission of the
// wire; a personal device whose home has no modules) and a driver on a
// flexible schedule who has not checked in today.
void SessionAccounts::addAttendanceAccounts()
{
    json data = load();
    bool changed = false;
    // The user and the membership are built before the call and dropped when the id is known. The
    // changed flag gathers both calls, so the document is written at most once.
    const auto add = [&](json user, json membership) {
        const qint64 id = user["id"].get<qint64>();
        if (findUser(data, [id](const json& one) { return one["id"].get<qint64>() == id; })) {
            return;
        }
        data["users"].push_back(std::move(user));
        data["members"].push_back(std::move(membership));
        changed = true;
    };
    // The empty arrays matter: permissions copies them as they are, so the client gets empty lists
    // rather than null.
    add(newUser(19, "Huda HR", "hr@demo.test", "+966500000019"), member(19, "demo", "HR Manager", json::array(), json::array()));
    add(newUser(20, "Sultan Shift", "shift@demo.test", "+966500000020"),
        member(20, "demo", "Driver", {"deliver orders"}, json::array({solution("pos", "Point of sale"), solution("orders", "Orders")})));
    if (changed) {
        save(data);
    }
}

// The help desk's account, added to data folders made before it existed.
// A folder made while the seed wrongly gave it the task rights as well gets
// back the account's own rights.
void SessionAccounts::addHelpdesk()
{
    json data = load();
    const bool known = std::any_of(data["users"].begin(), data["users"].end(),
                                   [](const json& user) { return user.value("id", qint64(0)) == 15; });
    // A membership made here already has the right lists, so the repair below is for older folders
    // alone.
    if (!known) {
        data["users"].push_back(helpdeskUser());
        data["members"].push_back(helpdeskMember());
        save(data);
        return;
    }
    bool changed = false;
    // Either task right is enough to set off the repair, and it replaces both lists whole. A task
    // right given to this account through setProfile is therefore gone the next time the class is
    // constructed on the same data, along with other rights added beside it.
    for (json& membership : data["members"]) {
        if (membership.value("user_id", qint64(0)) != 15 || membership.value("tenant", std::string()) != "demo") {
            continue;
        }
        const json& rights = membership["permissions"];
        const bool taskRights = std::any_of(rights.begin(), rights.end(), [](const json& right) {
            return right == "view tasks" || right == "create tasks";
        });
        if (taskRights) {
            membership["permissions"] = helpdeskRights();
            membership["solutions"] = helpdeskSolutions();
            changed = true;
        }
    }
    if (changed) {
        save(data);
    }
}

// No value means the token is not valid in the store or belongs to no device of this tenant. A
// match whose entry has no location_id gives -1, which is a different answer.
std::optional<qint64> SessionAccounts::deviceLocationOf(const QString& token, const QString& tenant) const
{
    const json data = load();
    // data is const here, and operator[] on a const object needs the key to exist, hence the test
    // for "devices" before it is read.
    if (!data.contains("devices") || !m_store.tokenValid(token)) {
        return std::nullopt;
    }
    for (const auto& [id, device] : data["devices"].items()) {
        if (device.value("token", std::string()) == token.toStdString() &&
            device.value("tenant", std::string()) == tenant.toStdString()) {
            return device.value("location_id", qint64(-1));
        }
    }
    return std::nullopt;
}

// An absent document reads as an empty object. Stored text that is not JSON makes parse throw, as
// no fallback is asked for. The caller gets its own copy, which later saves by others do not
// change.
json SessionAccounts::load() const
{
    const std::optional<QByteArray> stored = m_store.value(QString::fromLatin1(kAccountsDataKey));
    return stored ? json::parse(stored->toStdString()) : json::object();
}

// Writes the whole document with no merging, so the copy that is saved last wins. data is just
// read, and pointers into it can still be used afterwards, as setLocation does with its answer's
// parts built earlier.
void SessionAccounts::save(const json& data)
{
    m_store.setValue(QString::fromLatin1(kAccountsDataKey), QByteArray::fromStdString(data.dump()));
}

// Replaces whatever is stored under the key, which is why the constructor calls it only when there
// is nothing.
void SessionAccounts::seed()
{
    m_store.addTenant(QStringLiteral("north"), QStringLiteral("North Trading"), QStringLiteral("الشمال للتجارة"));
    const json pos = json::array({solution("pos", "Point of sale"), solution("orders", "Orders")});
    const json cashierType = {{"key", "cashier"},
                              {"label", {{"en", "Cashier"}, {"ar", "كاشير"}}},
                              {"features", {{"pos_enabled", true}, {"allow_fulfilling_order", true}}}};
    // The lists are tied together by ids: user_id and account_user_id name users, and tenant names
    // a key of "tenants". The order of locations counts, because tenantAnswer takes a tenant's
    // first one, 11 for "demo" and 21 for "north". next_device starts at 100, so the first device
    // linked without a known id becomes "DEV-100" and does not meet the two seeded ids.
    json data = {
        {"tenants",
         {{"demo",
           {{"domain", "demo.zarvodesk.sa"},
            {"company_name", {{"en", "Demo Store"}, {"ar", "متجر تجريبي"}}},
            {"company_domain", "demo.sa"},
            {"company_telephone", "+966110000001"},
            {"primary_color", "#0B6E4F"},
            {"secondary_color", "#F2C14E"},
            {"gradient_start_color", "#0B6E4F"},
            {"gradient_end_color", "#08A045"},
            {"logo_square_path", "https://central.zarvodesk.sa/media/demo-square.png"},
            {"vat_number", "300000000000003"},
            {"commercial_registration", "1010000001"}}},
          {"north",
           {{"domain", "north.zarvodesk.sa"},
            {"company_name", {{"en", "North Trading"}, {"ar", "الشمال للتجارة"}}},
            {"company_domain", "north.sa"},
            {"primary_color", "#1D3557"},
            {"secondary_color", "#E63946"},
            {"gradient_start_color", "#1D3557"},
            {"gradient_end_color", "#457B9D"},
            {"vat_number", "300000000000011"}}}}},
        {"users",
         json::array({newUser(1, "Demo Cashier", "cashier@demo.test", "+966500000001"),
                      newUser(2, "Mona Manager", "manager@demo.test", "+966500000002"),
                      newUser(3, "Sami Staff", "staff@demo.test", "+966500000003"),
                      newUser(4, "Layla Employee", "employee@demo.test", "+966500000004"),
                      newUser(5, "Adel Admin", "admin@demo.test", "+966500000005"),
                      newUser(6, "Nadia North", "north@demo.test", "+966500000006"),
                      newUser(7, "Demo Main Branch", "branch@demo.test", "+966500000007"),
                      newUser(8, "North Branch", "branch@north.test", "+966500000008"),
                      newUser(12, "Demo Driver", "driver@demo.test", "+966500000012"),
                      helpdeskUser()})},
        {"members",
         json::array({member(1, "demo", "Cashier", {"scan codes", "edit orders"}, pos, cashierType),
                      member(2, "demo", "Manager",
                             {"update location device", "view tickets", "create tickets", "view tasks",
                              "view location stock"},
                             pos, nullptr, json::array({{{"id", 3}, {"name", "Sales"}, {"is_leader", true}}})),
                      member(2, "north", "Manager", {"update location device"}, json::array()),
                      member(3, "demo", "Staff", {"view tasks", "scan codes"}, pos),
                      member(4, "demo", "Employee", {"scan codes"}, pos, cashierType),
                      member(5, "demo", "Administrator", {"update location device", "edit orders"}, pos),
                      member(5, "north", "Administrator", {"update location device"}, json::array()),
                      member(6, "north", "Staff", {"view tasks"}, json::array()),
                      member(7, "demo", "Location", {"scan codes"}, pos, cashierType),
                      member(8, "north", "Location", {"scan codes"}, json::array()),
                      member(12, "demo", "Driver", {"deliver orders", "scan codes"}, pos),
                      helpdeskMember()})},
        {"locations",
         json::array({{{"tenant", "demo"},
                       {"account_user_id", 7},
                       {"location",
                        {{"id", 11},
                         {"name_ar", "الفرع الرئيسي"},
                         {"name_en", "Main branch"},
                         {"store_code", "D-01"},
                         {"telephone", "+966110000011"},
                         {"city_id", 1},
                         {"latitude", 24.7136},
                         {"longitude", 46.6753},
                         {"is_active", 1},
                         {"type", "store"},
                         {"code", "MAIN"},
                         {"address_text", "King Fahd Road, Riyadh"}}}},
                      {{"tenant", "demo"},
                       {"account_user_id", 7},
                       {"location",
                        {{"id", 12},
                         {"name_ar", "كشك المطار"},
                         {"name_en", "Airport kiosk"},
                         {"telephone", "+966110000012"},
                         {"is_active", 1},
                         {"type", "kiosk"},
                         {"code", ""}}}},
                      {{"tenant", "demo"},
                       {"account_user_id", 7},
                       {"location",
                        {{"id", 13},
                         {"name_ar", ""},
                         {"name_en", "Olaya warehouse"},
                         {"telephone", "+966110000013"},
                         {"is_active", 1},
                         {"type", "warehouse"},
                         {"code", "OLY"}}}},
                      {{"tenant", "north"},
                       {"account_user_id", 8},
                       {"location",
                        {{"id", 21},
                         {"name_ar", "فرع الشمال"},
                         {"name_en", "North branch"},
                         {"telephone", "+966140000021"},
                         {"is_active", 1},
                         {"code", "NRT"}}}}})},
        // Two counters already registered at Main branch, one of them
        // stored with a leading blank as an old client sent it.
        {"devices",
         {{"DEV-11-2",
           {{"seq", 2}, {"tenant", "demo"}, {"location_id", 11}, {"name", "Counter 2"}, {"version", "1.4.0"},
            {"session_type", "multi-user"}, {"token", ""}}},
          {"DEV-11-3",
           {{"seq", 3}, {"tenant", "demo"}, {"location_id", 11}, {"name", " Counter 3"}, {"version", "1.4.0"},
            {"session_type", "multi-user"}, {"token", ""}}}}},
        {"codes", json::object()},
        {"next_device", 100}};
    save(data);
}

// No value means that path and method belong to none of these routes. An empty tenant selects the
// sign-in and password routes and a filled one the rest, so a known path asked on the wrong side
// is not answered.
std::optional<SessionAccounts::Answer> SessionAccounts::route(const QString& tenant, const QString& method,
                                                              const QString& path, const QByteArray& body,
                                                              const QString& bearer, const QString& host,
                                                              const QString& query)
{
    if (method != QLatin1String("POST") && method != QLatin1String("GET")) {
        return std::nullopt;
    }
    // Parsing does not throw here. An empty or broken body becomes a discarded value, which
    // accountsText reads as empty texts, so the handlers answer with their own refusals.
    const json parsed = json::parse(body.toStdString(), nullptr, false);
    if (tenant.isEmpty()) {
        if (method != QLatin1String("POST")) {
            return std::nullopt;
        }
        if (path == m_routes.signIn) {
            return signIn(parsed);
        }
        if (path == m_routes.signOut) {
            return signOut(bearer);
        }
        if (path == m_routes.requestReset) {
            return requestReset(parsed);
        }
        if (path == m_routes.verifyOtp) {
            return verifyCode(parsed);
        }
        if (path == m_routes.createPassword) {
            return createPassword(parsed);
        }
        return std::nullopt;
    }
    if (path == m_routes.permissions && method == QLatin1String("GET")) {
        return permissions(tenant, bearer);
    }
    if (path == m_routes.setLocation && method == QLatin1String("POST")) {
        return setLocation(tenant, parsed, bearer);
    }
    if (path == m_routes.deleteDeviceLocation && method == QLatin1String("POST")) {
        return deleteDeviceLocation(tenant, parsed, bearer);
    }
    if (path == m_routes.renameDevice && method == QLatin1String("POST")) {
        return renameDevice(tenant, parsed, bearer);
    }
    if (path == m_routes.locationList && method == QLatin1String("GET")) {
        return locationList(tenant, host, query, bearer);
    }
    if (path == m_routes.locationDevices && method == QLatin1String("GET")) {
        return locationDevices(tenant, host, query, bearer);
    }
    if (path == m_routes.checkDeviceName && method == QLatin1String("GET")) {
        return checkDeviceName(tenant, query, bearer);
    }
    return std::nullopt;
}

// Only the id in the store's answer is kept. An empty bearer is settled without asking the store,
// and callers treat no value as a 401.
std::optional<qint64> SessionAccounts::ownerOf(const QString& bearer) const
{
    if (bearer.isEmpty()) {
        return std::nullopt;
    }
    const auto owner = m_store.tokenOwner(bearer);
    return owner ? std::optional<qint64>(owner->first) : std::nullopt;
}

// Starts from the tenant's own entry and lays the membership's fields over it, so the membership
// wins where a key is in both. An unknown tenant gives just those fields. Solutions and function
// type are not included; the permissions route gives them.
json SessionAccounts::tenantAnswer(const json& data, const json& membership) const
{
    const std::string id = membership["tenant"].get<std::string>();
    json tenant = data["tenants"].value(id, json::object());
    tenant["id"] = id;
    tenant["user_id"] = membership["user_id"];
    tenant["role"] = membership["role"];
    tenant["employee_id_number"] = membership["employee_id_number"];
    tenant["permissions"] = membership["permissions"];
    tenant["departments"] = membership["departments"];
    // Stops at the first location of the tenant, so "demo" shows 11 and not 12 or 13. A tenant
    // without a location gets no such key at all.
    for (const json& location : data["locations"]) {
        if (location["tenant"] == id) {
            tenant["location"] = location["location"];
            break;
        }
    }
    return tenant;
}

SessionAccounts::Answer SessionAccounts::signIn(const json& body)
{
    const std::string email = accountsText(body, "email");
    const std::string phone = accountsText(body, "phone_number");
    const std::string password = accountsText(body, "password");
    // The comparison of the two empty() results refuses a body with both an e-mail and a phone
    // number as well as one with neither. Exactly one of them has to be filled.
    if (!body.is_object() || (email.empty() == phone.empty()) || password.empty()) {
        return accountsReply(422, json{{"status", "error"},
                                       {"message", accountsMessage("Enter an e-mail address or a phone number, and a password",
                                                                   "أدخل البريد الإلكتروني أو رقم الجوال وكلمة المرور")},
                                       {"errors", {{"identifier", "required"}}}});
    }
    json data = load();
    // Both are compared exactly, so an e-mail address typed with other letter case finds no
    // account.
    json* user = findUser(data, [&](const json& candidate) {
        return email.empty() ? candidate["phone_number"] == phone : candidate["email"] == email;
    });
    // The null test must stay first, since the rest reads through the pointer. An unknown account
    // and a wrong password get the same 401, so the answer does not tell which it was.
    if (!user
        || hashOf(QString::fromStdString((*user)["salt"].get<std::string>()), QString::fromStdString(password))
               != QString::fromStdString((*user)["hash"].get<std::string>())) {
        return accountsRefuse(401, "The credentials you entered are incorrect", "بيانات الدخول غير صحيحة");
    }
    const qint64 userId = (*user)["id"].get<qint64>();
    // One entry for each membership: user 2 gets "demo" and "north". A user without a membership
    // still signs in, with an empty list.
    json tenants = json::array();
    for (const json& membership : data["members"]) {
        if (membership["user_id"].get<qint64>() == userId) {
            tenants.push_back(tenantAnswer(data, membership));
        }
    }
    // The token is issued only after the password has matched. It is kept by the store, not in the
    // document, so this method has nothing to save.
    const QString token = m_store.issueToken(userId, QStringLiteral("user"));
    return accountsReply(200, json{{"status", "success"},
                                   {"message", accountsMessage("Signed in successfully", "تم تسجيل الدخول بنجاح")},
                                   {"user",
                                    {{"id", userId},
                                     {"name", (*user)["name"]},
                                     {"email", (*user)["email"]},
                                     {"phone_number", (*user)["phone_number"]}}},
                                   {"token", token.toStdString()},
                                   {"tenants", tenants}});
}

SessionAccounts::Answer SessionAccounts::signOut(const QString& bearer)
{
    // An empty bearer or one without an owner gets a 401 instead of a success. Otherwise just this
    // one token is handed to the store to be revoked.
    if (!ownerOf(bearer)) {
        return accountsReply(401, json{{"message", "Unauthenticated."}});
    }
    m_store.revokeToken(bearer);
    return accountsReply(200, json{{"status", "success"}, {"message", accountsMessage("Signed out", "تم تسجيل الخروج")}});
}

// The text is UTC but carries no zone mark, and the milliseconds are dropped: 0 becomes
// "1970-01-01 00:00:00".
QString SessionAccounts::expiryText(qint64 expiresAtMs) const
{
    return QDateTime::fromMSecsSinceEpoch(expiresAtMs, Qt::UTC).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

SessionAccounts::Answer SessionAccounts::requestReset(const json& body)
{
    const std::string phone = accountsText(body, "phone_number");
    if (phone.empty()) {
        return accountsRefuse(422, "Enter a phone number", "أدخل رقم الجوال");
    }
    json data = load();
    if (!findUser(data, [&](const json& user) { return user["phone_number"] == phone; })) {
        return accountsRefuse(422, "No account uses this phone number", "لا يوجد حساب بهذا الرقم");
    }
    const qint64 nowMs = now().toMSecsSinceEpoch();
    json& codes = data["codes"];
    // An unexpired entry blocks a new request even when its code was already verified. Once it has
    // expired, the entry is not removed but overwritten below.
    if (codes.contains(phone) && codes[phone]["expires_at"].get<qint64>() > nowMs) {
        // One code at a time: the pending one is still good.
        return accountsReply(401, json{{"status", "error"},
                                       {"message", accountsMessage("A code was already sent to this number",
                                                                   "تم إرسال رمز إلى هذا الرقم مسبقاً")},
                                       {"is_expired", false},
                                       {"otp_expires_at", expiryText(codes[phone]["expires_at"].get<qint64>()).toStdString()}});
    }
    // The upper bound is exclusive, so the code runs from 1000 to 9999 and is always four digits
    // without a leading zero.
    const QString code = QString::number(QRandomGenerator::system()->bounded(1000, 10000));
    // The widening to 64 bits comes before the multiplication, so the milliseconds are not worked
    // out in int.
    const qint64 expiresAt = nowMs + qint64(kCodeLifetimeSeconds) * 1000;
    codes[phone] = json{{"code", code.toStdString()}, {"expires_at", expiresAt}, {"attempts", 0}, {"verified", false}};
    // The answer below gives the expiry but not the code, which can be read with pendingCode once
    // it is saved.
    save(data);
    return accountsReply(200, json{{"status", "success"},
                                   {"message", accountsMessage("A code was sent to your phone", "تم إرسال الرمز إلى جوالك")},
                                   {"is_expired", false},
                                   {"otp_expires_at", expiryText(expiresAt).toStdString()},
                                   {"registered", true}});
}

SessionAccounts::Answer SessionAccounts::verifyCode(const json& body)
{
    const std::string phone = accountsText(body, "phone_number");
    const std::string code = accountsText(body, "otp");
    if (phone.empty() || code.empty()) {
        return accountsRefuse(422, "Enter the phone number and the code", "أدخل رقم الجوال والرمز");
    }
    json data = load();
    json& codes = data["codes"];
    if (!codes.contains(phone)) {
        return accountsRefuse(422, "No code was requested for this number", "لم يتم طلب رمز لهذا الرقم");
    }
    json& pending = codes[phone];
    // A code is expired from the very millisecond of its expiry. requestReset tests the opposite
    // case, so at that same moment a new code can be asked for and no gap is left between the two.
    if (pending["expires_at"].get<qint64>() <= now().toMSecsSinceEpoch()) {
        return accountsReply(422, json{{"status", "error"},
                                       {"message", accountsMessage("The code has expired", "انتهت صلاحية الرمز")},
                                       {"is_expired", true}});
    }
    // Each wrong code is counted and saved at once, because the next request loads a fresh copy.
    // Were the limit 3, two wrong tries would get a 422 and the third a 429.
    if (pending["code"].get<std::string>() != code) {
        const int attempts = pending["attempts"].get<int>() + 1;
        if (attempts >= kCodeAttempts) {
            // pending refers to the entry erased here, so this branch must return without touching
            // it again. The number can then request a new code without waiting for the old expiry.
            codes.erase(phone);
            save(data);
            return accountsRefuse(429, "Too many wrong codes; request a new one", "محاولات كثيرة خاطئة، اطلب رمزاً جديداً");
        }
        pending["attempts"] = attempts;
        save(data);
        return accountsRefuse(422, "The code is incorrect", "الرمز غير صحيح");
    }
    // The entry stays, now marked, because createPassword asks for the same code again. The expiry
    // is not extended.
    pending["verified"] = true;
    save(data);
    return accountsReply(200, json{{"status", "success"}, {"message", accountsMessage("Code verified", "تم التحقق من الرمز")}});
}

SessionAccounts::Answer SessionAccounts::createPassword(const json& body)
{
    const std::string phone = accountsText(body, "phone_number");
    const std::string code = accountsText(body, "otp");
    const QString password = QString::fromStdString(accountsText(body, "new_password"));
    if (phone.empty() || code.empty()) {
        return accountsRefuse(422, "Enter the phone number and the code", "أدخل رقم الجوال والرمز");
    }
    // The password rules come before the code is looked at. A refused password leaves the pending
    // code as it was, and the client can try again with another password and the same code.
    if (const std::optional<Answer> refused = refusePassword(password)) {
        return *refused;
    }
    json data = load();
    json& codes = data["codes"];
    // contains has to be tested first, since operator[] on this copy would insert a null entry and
    // reading its flag would throw. A number without a request, an unverified code and a different
    // code all get the same answer.
    if (!codes.contains(phone) || !codes[phone]["verified"].get<bool>() || codes[phone]["code"] != code) {
        return accountsRefuse(422, "The code was not verified", "لم يتم التحقق من الرمز");
    }
    // Tested again because the code may have run out between verifyCode and this call.
    if (codes[phone]["expires_at"].get<qint64>() <= now().toMSecsSinceEpoch()) {
        return accountsReply(422, json{{"status", "error"},
                                       {"message", accountsMessage("The code has expired", "انتهت صلاحية الرمز")},
                                       {"is_expired", true}});
    }
    json* user = findUser(data, [&](const json& candidate) { return candidate["phone_number"] == phone; });
    if (!user) {
        return accountsRefuse(422, "No account uses this phone number", "لا يوجد حساب بهذا الرقم");
    }
    const QString salt = QUuid::createUuid().toString(QUuid::WithoutBraces);
    (*user)["salt"] = salt.toStdString();
    (*user)["hash"] = hashOf(salt, password).toStdString();
    // Removing the entry makes the code good for one password change. The new salt, the new hash
    // and this removal are written by the same save, so they take effect together.
    codes.erase(phone);
    save(data);
    return accountsReply(200, json{{"status", "success"}, {"message", accountsMessage("Password changed", "تم تغيير كلمة المرور")}});
}

SessionAccounts::Answer SessionAccounts::permissions(const QString& tenant, const QString& bearer)
{
    // A token without an owner is a 401, while a known user of another tenant is a 403: user 6
    // belongs to "north" and is refused for "demo". The rights are read from the document on each
    // call, so a change by setProfile shows without a new sign-in.
    const std::optional<qint64> owner = ownerOf(bearer);
    if (!owner) {
        return accountsReply(401, json{{"message", "Unauthenticated."}});
    }
    json data = load();
    const json* membership = findMember(data, *owner, tenant.toStdString());
    if (!membership) {
        return accountsRefuse(403, "You are not a member of this company", "لست عضواً في هذه الشركة");
    }
    json answer = {{"permissions", (*membership)["permissions"]}, {"solutions", (*membership)["solutions"]}};
    // The key is left out when there is no function type, so the client sees it missing rather
    // than null.
    if (!(*membership)["function_type_option"].is_null()) {
        answer["function_type_option"] = (*membership)["function_type_option"];
    }
    return accountsReply(200, answer);
}

SessionAccounts::Answer SessionAccounts::setLocation(const QString& tenant, const json& body, const QString& bearer)
{
    const std::optional<qint64> owner = ownerOf(bearer);
    if (!owner) {
        return accountsReply(401, json{{"message", "Unauthenticated."}});
    }
    json data = load();
    const json* membership = findMember(data, *owner, tenant.toStdString());
    // The conditional makes a copy, and the reference keeps that copy alive. The empty array takes
    // the place of the rights when there is no membership to read them from.
    const json& granted = membership ? (*membership)["permissions"] : json::array();
    if (!membership || std::find(granted.begin(), granted.end(), json("update location device")) == granted.end()) {
        return accountsRefuse(403, "You may not change device locations", "ليس لديك صلاحية تغيير موقع الجهاز");
    }
    // A missing or non-integer id becomes -1, which matches none of the seeded locations and ends
    // in the 422 below.
    const qint64 locationId = body.is_object() && body.contains("id") && body["id"].is_number_integer()
                                  ? body["id"].get<qint64>()
                                  : -1;
    const std::string deviceName = accountsText(body, "device_name");
    const std::string sessionType = accountsText(body, "session_type");
    const json* location = nullptr;
    for (const json& candidate : data["locations"]) {
        // The tenant is compared along with the id, so location 21 of "north" cannot be chosen
        // from "demo".
        if (candidate["tenant"] == tenant.toStdString() && candidate["location"]["id"] == locationId) {
            location = &candidate;
        }
    }
    if (!location || deviceName.empty() || (sessionType != "single-user" && sessionType != "multi-user")) {
        return accountsRefuse(422, "Choose a location of this company and name the device",
                              "اختر موقعاً لهذه الشركة وأدخل اسم الجهاز");
    }
    std::string deviceId = accountsText(body, "device_id");
    json& devices = data["devices"];
    // A name is the location's once: trimmed, in any letter case; the
    // device's own name is no clash.
    const QString wanted = QString::fromStdString(deviceName).trimmed().toCaseFolded();
    // The stored " Counter 3" and a sent "counter 3 " both become "counter 3", so they clash at
    // location 11 unless the sender is DEV-11-3 itself. The same name at location 12 is free. This
    // runs before anything is revoked or numbered, so a refusal changes nothing.
    for (const auto& [id, device] : devices.items()) {
        if (id != deviceId && device.value("tenant", std::string()) == tenant.toStdString()
            && device.value("location_id", qint64(-1)) == locationId
            && QString::fromStdString(device.value("name", std::string())).trimmed().toCaseFolded() == wanted) {
            return accountsRefuse(422, "A device with this name is already registered at this location",
                                  "يوجد جهاز بهذا الاسم مسجّل في هذا الموقع");
        }
    }
    // A device that already has an id keeps it; its old location token goes.
    qint64 seq = 0;
    if (!deviceId.empty() && devices.contains(deviceId)) {
        // Has to run before the entry is replaced below, because the old token is read from that
        // entry. The seq is carried over so that the device keeps its number.
        revokeDeviceToken(m_store, devices[deviceId]);
        seq = devices[deviceId].value("seq", qint64(0));
    } else {
        // A device_id the document does not know is not adopted but replaced by a new one: with
        // next_device at 100 the device becomes "DEV-100" and the counter 101. Counter and device
        // are saved together at the end.
        seq = data["next_device"].get<qint64>();
        deviceId = "DEV-" + std::to_string(seq);
        data["next_device"] = seq + 1;
    }
    const qint64 account = (*location)["account_user_id"].get<qint64>();
    // The token belongs to the location's account, not to the user who links the device: for Main
    // branch that is user 7.
    const QString token = m_store.issueToken(account, QStringLiteral("location"));
    // Replaces the whole entry, so a version that was not sent becomes empty instead of keeping
    // the old one. The name is stored as it was sent; blanks and letter case are evened out only
    // for the comparison above.
    devices[deviceId] = json{{"seq", seq},
                             {"tenant", tenant.toStdString()},
                             {"location_id", locationId},
                             {"name", deviceName},
                             {"version", accountsText(body, "version")},
                             {"session_type", sessionType},
                             {"token", token.toStdString()}};
    const json* user = findUser(data, [&](const json& candidate) { return candidate["id"] == account; });
    json answer = {{"message", accountsMessage("The device was linked to the location", "تم ربط الجهاز بالموقع")},
                   {"user",
                    {{"id", account},
                     {"name", (*user)["name"]},
                     {"email", (*user)["email"]},
                     {"phone_number", (*user)["phone_number"]}}},
                   {"location", (*location)["location"]},
                   {"token", token.toStdString()},
                   {"device_name", deviceName},
                   {"device_id", deviceId}};
    // The nonce is new on each linking and goes only into the answer; the document does not keep
    // it.
    if (sessionType == "multi-user") {
        // What the shared device shows the store network once, to enrol.
        answer["enroll_nonce"] = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    }
    // This fault changes the answer alone. The device is still linked and its token saved, so
    // locationTokenOf can return the token that the client did not get.
    if (m_faults.bindWithoutToken) {
        answer.erase("token");
    }
    save(data);
    return accountsReply(200, answer);
}

SessionAccounts::Answer SessionAccounts::deleteDeviceLocation(const QString& tenant, const json& body,
                                                              const QString& bearer)
{
    if (!ownerOf(bearer)) {
        return accountsReply(401, json{{"message", "Unauthenticated."}});
    }
    json data = load();
    // The right is tested before the device is looked up, so a user without it gets a 403 whether
    // or not the device exists.
    if (!managesDevices(data, tenant, bearer)) {
        return accountsRefuse(403, "You may not change device locations", "ليس لديك صلاحية تغيير موقع الجهاز");
    }
    const std::string deviceId = accountsText(body, "device_id");
    json& devices = data["devices"];
    // A device of another tenant gets the same answer as an unknown one. contains comes before the
    // indexing, which would otherwise insert an entry.
    if (deviceId.empty() || !devices.contains(deviceId) || devices[deviceId]["tenant"] != tenant.toStdString()) {
        return accountsRefuse(422, "No such device at this company", "لا يوجد جهاز بهذا المعرف");
    }
    // The token is known from the entry, so it is revoked before the entry goes. next_device is
    // not turned back, so a number already handed out is not given to a later device.
    revokeDeviceToken(m_store, devices[deviceId]);
    devices.erase(deviceId);
    save(data);
    return accountsReply(200, json{{"message", accountsMessage("The device was removed from the location", "تم فصل الجهاز عن الموقع")}});
}

SessionAccounts::Answer SessionAccounts::renameDevice(const QString& tenant, const json& body, const QString& bearer)
{
    if (!ownerOf(bearer)) {
        return accountsReply(401, json{{"message", "Unauthenticated."}});
    }
    json data = load();
    const std::string deviceId = accountsText(body, "device_id");
    // Trimmed before it is tested and stored, so a name of blanks alone is refused as empty and "
    // Till 1 " is kept as "Till 1".
    const std::string name = QString::fromStdString(accountsText(body, "device_name")).trimmed().toStdString();
    json& devices = data["devices"];
    if (deviceId.empty() || !devices.contains(deviceId) || devices[deviceId]["tenant"] != tenant.toStdString()) {
        return accountsRefuse(422, "No such device at this company", "لا يوجد جهاز بهذا المعرف");
    }
    if (name.empty()) {
        return accountsRefuse(422, "Enter the device name", "أدخل اسم الجهاز");
    }
    devices[deviceId]["name"] = name;
    save(data);
    // The new name is already saved at this point. The fault empties the answer, not the change.
    if (m_faults.renameEmpty) {
        return accountsReply(200, json::object());
    }
    return accountsReply(200, json{{"message", accountsMessage("The device was renamed", "تمت إعادة تسمية الجهاز")},
                                   {"device_id", deviceId},
                                   {"device_name", name}});
}

// Returns the code as long as its entry exists, including one that has expired or was already
// verified. There is no value once the code was used up by createPassword or dropped after too
// many wrong tries.
std::optional<QString> SessionAccounts::pendingCode(const QString& phoneNumber) const
{
    const json data = load();
    const std::string phone = phoneNumber.toStdString();
    if (!data.contains("codes") || !data["codes"].contains(phone)) {
        return std::nullopt;
    }
    return QString::fromStdString(data["codes"][phone]["code"].get<std::string>());
}

// Replaces rights, solutions and function type as a whole, and leaves role, departments and
// employee number as they were. An unknown e-mail or a user outside the tenant changes nothing and
// raises no error. A null functionType takes the function type away.
void SessionAccounts::setProfile(const QString& email, const QString& tenant, const QStringList& permissions,
                                 const json& solutions, const json& functionType)
{
    json data = load();
    const std::optional<qint64> id = userIdOf(email);
    json* membership = id ? findMember(data, *id, tenant.toStdString()) : nullptr;
    if (!membership) {
        return;
    }
    json names = json::array();
    for (const QString& permission : permissions) {
        names.push_back(permission.toStdString());
    }
    (*membership)["permissions"] = names;
    (*membership)["solutions"] = solutions;
    (*membership)["function_type_option"] = functionType;
    save(data);
}

// Asks the store for the tokens of kind "user" alone; those that setLocation issues are of kind
// "location". An unknown e-mail does nothing.
void SessionAccounts::revokeUserTokens(const QString& email)
{
    if (const std::optional<qint64> id = userIdOf(email)) {
        m_store.revokeTokensOf(*id, QStringLiteral("user"));
    }
}

// No value means an unknown device. A seeded counter that was never linked gives an empty text
// instead. The token is read from the document, and the store is not asked whether it still holds.
std::optional<QString> SessionAccounts::locationTokenOf(const QString& deviceId) const
{
    const json data = load();
    const std::string id = deviceId.toStdString();
    if (!data["devices"].contains(id)) {
        return std::nullopt;
    }
    return QString::fromStdString(data["devices"][id]["token"].get<std::string>());
}

// Gives the first membership in the document's order, so for the manager with two tenants it is
// "demo" with id 2. A user without a membership gives no value, the same as an unknown e-mail.
std::optional<std::pair<QString, qint64>> SessionAccounts::tenantUserOf(const QString& email) const
{
    const std::optional<qint64> id = userIdOf(email);
    if (!id) {
        return std::nullopt;
    }
    const json data = load();
    for (const json& membership : data["members"]) {
        if (membership["user_id"] == *id) {
            return std::make_pair(QString::fromStdString(membership["tenant"].get<std::string>()), *id);
        }
    }
    return std::nullopt;
}

// The address is compared exactly, letter case included, as in signIn.
std::optional<qint64> SessionAccounts::userIdOf(const QString& email) const
{
    const json data = load();
    for (const json& user : data["users"]) {
        if (user["email"] == email.toStdString()) {
            return user["id"].get<qint64>();
        }
    }
    return std::nullopt;
}

// Both parts have to match: 21 is a location of "north", so asking for it under "demo" gives
// false.
bool SessionAccounts::hasLocation(const QString& tenant, qint64 locationId) const
{
    const json data = load();
    for (const json& candidate : data["locations"]) {
        if (candidate["tenant"] == tenant.toStdString() && candidate["location"]["id"] == locationId) {
            return true;
        }
    }
    return false;
}

// An unknown token, a user outside the tenant and a missing right all give false. The arguments
// stand in the order that ScanDesk's permission check expects: token, tenant, right.
bool SessionAccounts::holdsPermission(const QString& token, const QString& tenant, const QString& permission) const
{
    const std::optional<qint64> owner = ownerOf(token);
    if (!owner) {
        return false;
    }
    // Not const because findMember takes a changeable document; the copy is dropped without a
    // save.
    json data = load();
    const json* membership = findMember(data, *owner, tenant.toStdString());
    if (!membership) {
        return false;
    }
    const json& granted = (*membership)["permissions"];
    // Compares whole strings, so "view tasks" does not stand for "manage my team tasks" or the
    // other way round.
    return std::find(granted.begin(), granted.end(), json(permission.toStdString())) != granted.end();
}

// Token, tenant and location must all match one device entry, so a token linked to location 11
// does not grant 12 of the same tenant.
bool SessionAccounts::deviceTokenGrants(const QString& token, const QString& tenant, qint64 locationId) const
{
    const json data = load();
    if (!data.contains("devices")) {
        return false;
    }
    for (const auto& [id, device] : data["devices"].items()) {
        if (device.value("token", std::string()) == token.toStdString() &&
            device.value("tenant", std::string()) == tenant.toStdString() &&
            device.value("location_id", qint64(-1)) == locationId) {
            // A token can be revoked in the store while the device's entry still names it, so the
            // match alone does not decide and the store has the last word.
            return m_store.tokenValid(token);
        }
    }
    return false;
}

} // namespace zarvo::devbackend
