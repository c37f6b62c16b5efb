/*
 * Serves the open, close and summary calls of till sessions over one JSON document in the back-end
 * store. route() picks the call and checks the bearer; the handler then loads the document, edits
 * it in memory and writes it back whole, so a change counts only once save() has run. Opening
 * takes a location token and yields a session token, which closing and the summary look up again.
 * PIN checks leave their counters in the same document, so they are saved on refusals too. Summary
 * figures are not stored but added up from the sales back-end's orders at each request.
 */
#include "till_sessions.h"

#include "backend_store.h"
#include "pos_sync_backend.h"

#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cmath>
#include <utility>

#include <openssl/evp.h>

namespace zarvo::devbackend {

namespace {

using Json = nlohmann::ordered_json;

// Employees, sessions and the next session id share this one key. Under a changed key the
// constructor would find nothing and seed anew, leaving the earlier sessions unread.
constexpr auto kTillDataKey = "till_sessions.v1";
// Slow enough that a stolen digest is not a list of PINs in an afternoon.
constexpr int kPbkdf2Rounds = 20000;

TillSessions::Answer tillReply(int status, const Json& body) { return {status, QByteArray::fromStdString(body.dump())}; }

// A refusal carries its message in both languages. The "code" key is left out, not sent as null,
// when the caller gives none, as route() does for a body that is not a JSON object.
TillSessions::Answer tillRefuse(int status, const char* en, const char* ar, const char* code = nullptr)
{
    Json body = {{"status", "error"}, {"message", {{"en", en}, {"ar", ar}}}};
    if (code) {
        body["code"] = code;
    }
    return tillReply(status, body);
}

// PBKDF2-HMAC-SHA256, 32 bytes, in hex. OpenSSL's, not Qt's: Qt's makes new
// buffers every round, which under the sanitizers made the three demo
// employees' digests a fifth of a second of every back-end's start.
QString pinDigest(const QString& salt, const QString& pin)
{
    // The salt is kept as hex text and turned back into bytes here, so 32 characters give 16 bytes
    // of salt. The round count is not stored beside the digest: after a change to it, digests
    // already in the store stop matching until their employees are added again.
    const QByteArray secret = pin.toUtf8();
    const QByteArray saltBytes = QByteArray::fromHex(salt.toLatin1());
    QByteArray key(32, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()), reinterpret_cast<const unsigned char*>(saltBytes.constData()),
                          int(saltBytes.size()), kPbkdf2Rounds, EVP_sha256(), int(key.size()),
                          reinterpret_cast<unsigned char*>(key.data()))
        != 1) {
        // No digest: nothing can match it, so no PIN is let through.
        return {};
    }
    return QString::fromLatin1(key.toHex());
}

// Two hex characters come out for each random byte: freshHex(16) is 32 characters long.
QString freshHex(int bytes)
{
    QByteArray raw(bytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(raw.begin(), raw.end());
    return QString::fromLatin1(raw.toHex());
}

// A salt and the digest of an employee's PIN under it. Made once per process
// for each employee and PIN, and shared by every back-end the process starts:
// the demo employees are seeded at each start, and their three digests were a
// tenth of it.
std::pair<QString, QString> saltedPinDigest(const QString& tenant, qint64 employeeId, const QString& pin)
{
    static QHash<QString, std::pair<QString, QString>> made;
    // The line breaks keep the parts apart. Without them employee 1 with PIN "23" and employee 12
    // with PIN "3" would share an entry, and so a salt and digest.
    const QString key = tenant + u'\n' + QString::number(employeeId) + u'\n' + pin;
    auto it = made.constFind(key);
    if (it == made.constEnd()) {
        const QString salt = freshHex(16);
        it = made.insert(key, {salt, pinDigest(salt, pin)});
    }
    return *it;
}

// Riyals with at most two decimals, none otherwise.
std::optional<qint64> tillHalalasOf(const Json& value)
{
    if (!value.is_number()) {
        return std::nullopt;
    }
    // Amounts are counted in whole halalas, as binary fractions are not exact: 0.29 * 100 comes
    // out just below 29. The tolerance takes that as 29, while 12.345 gives 1234.5, lies half a
    // halala from the nearest whole number and is refused. The range check comes first, so the
    // cast to qint64 below cannot overflow.
    const double riyals = value.get<double>();
    if (!std::isfinite(riyals) || riyals < 0 || riyals > 1e12) {
        return std::nullopt;
    }
    const double cents = riyals * 100;
    const double rounded = std::round(cents);
    if (std::abs(cents - rounded) > 1e-6) {
        return std::nullopt;
    }
    return qint64(rounded);
}

Json tillRiyals(qint64 halalas) { return double(halalas) / 100.0; }

// The lenient counterpart of tillHalalasOf(), for amounts already recorded: it rounds to the
// nearest halala instead of refusing, and a missing or non-numeric amount counts as 0.
qint64 amountOf(const Json& value) { return value.is_number() ? qint64(std::llround(value.get<double>() * 100)) : 0; }

// Both tenant and number must match, so two tenants may use the same employee number. The pointer
// leads into `data`, which lets callers edit the employee in place; it lasts only while `data`
// lives and its employee list does not grow.
Json* employeeIn(Json& data, const std::string& tenant, qint64 id)
{
    for (Json& employee : data["employees"]) {
        if (employee["tenant"] == tenant && employee["employee_id"] == id) {
            return &employee;
        }
    }
    return nullptr;
}

// Looks at closed sessions as well, which is what lets close() and summary() tell a closed session
// (403) from an unknown token (401).
Json* sessionByToken(Json& data, const std::string& token)
{
    for (Json& session : data["sessions"]) {
        if (session["token"] == token) {
            return &session;
        }
    }
    return nullptr;
}

// The record the answers carry: what the device stores, without the
// back-end's own keys.
Json publicRecord(const Json& session)
{
    Json record = Json::object();
    for (const char* key : {"id", "opened_at", "closed_at", "status", "opening_cash_amount", "actual_cash_amount",
                            "reason_of_cash_difference", "cashier_id", "location_device_id", "created_at", "updated_at"}) {
        // An open session has no closing time, counted cash or reason yet. Those keys are then
        // absent from the answer rather than null.
        if (session.contains(key)) {
            record[key] = session[key];
        }
    }
    return record;
}

} // namespace

// Seeds only when the store holds no till document. A store that already has one keeps its
// employees, sessions, lockouts and id counter across a restart.
TillSessions::TillSessions(BackendStore& store, PosSyncBackend& sales, Routes routes)
    : m_store(store), m_sales(sales), m_routes(std::move(routes))
{
    if (!m_store.value(QString::fromLatin1(kTillDataKey))) {
        seed();
    }
}

// Each call parses a fresh copy, so edits to the result are lost unless they go through save().
// The fallback document has no "next_id", which open() reads; that number comes from seed().
Json TillSessions::load() const
{
    const std::optional<QByteArray> stored = m_store.value(QString::fromLatin1(kTillDataKey));
    return stored ? Json::parse(stored->toStdString()) : Json{{"employees", Json::array()}, {"sessions", Json::array()}};
}

// Replaces the whole document. A method that holds a loaded copy must not call another one that
// saves, such as addEmployee(), before its own save, or it would overwrite that change with its
// older copy.
void TillSessions::save(const Json& data) { m_store.setValue(QString::fromLatin1(kTillDataKey), QByteArray::fromStdString(data.dump())); }

void TillSessions::seed()
{
    // The blank document has to be stored first, because addEmployee() loads, extends and saves
    // it. The first session opened gets id 501.
    save(Json{{"employees", Json::array()}, {"sessions", Json::array()}, {"next_id", 501}});
    // The demo employees (README): one who may close, one who may not.
    addEmployee(QStringLiteral("demo"), 1001, QStringLiteral("Sara Al-Harbi"), QStringLiteral("1234"), true);
    addEmployee(QStringLiteral("demo"), 1002, QStringLiteral("Omar Nasser"), QStringLiteral("918273"), true);
    addEmployee(QStringLiteral("demo"), 1003, QStringLiteral("Lina Fahad"), QStringLiteral("4321"), false);
}

void TillSessions::addEmployee(const QString& tenant, qint64 employeeId, const QString& name, const QString& pin,
                               bool canClose)
{
    Json data = load();
    const auto [salt, digest] = saltedPinDigest(tenant, employeeId, pin);
    // An employee has two numbers: "employee_id" is what is typed at the till, and "id" is derived
    // from it, so 1001 becomes 71001. A session keeps the derived one as "cashier_id" but the
    // typed one as "closed_by".
    Json employee = {{"tenant", tenant.toStdString()},
                     {"employee_id", employeeId},
                     {"id", 70000 + employeeId},
                     {"name", name.toStdString()},
                     {"role", "cashier"},
                     {"pin_salt", salt.toStdString()},
                     {"pin_digest", digest.toStdString()},
                     {"can_close", canClose},
                     {"wrong_pins", 0},
                     {"locked_until_ms", 0}};
    // Adding an employee again replaces the whole entry, so a new PIN or closing right also clears
    // the wrong-PIN count and ends a lockout.
    if (Json* existing = employeeIn(data, tenant.toStdString(), employeeId)) {
        *existing = employee;
    } else {
        data["employees"].push_back(employee);
    }
    save(data);
}

// The session's token is taken out of the copy handed back; tokenOf() is the way to get it, and
// only while the session is open.
std::optional<Json> TillSessions::session(qint64 id) const
{
    const Json data = load();
    for (const Json& session : data["sessions"]) {
        if (session["id"] == id) {
            Json shown = session;
            shown.erase("token");
            return shown;
        }
    }
    return std::nullopt;
}

std::optional<QString> TillSessions::tokenOf(qint64 id) const
{
    const Json data = load();
    for (const Json& session : data["sessions"]) {
        if (session["id"] == id && session["status"] == "open") {
            return QString::fromStdString(session["token"].get<std::string>());
        }
    }
    return std::nullopt;
}

int TillSessions::openCount(const QString& tenant) const
{
    int open = 0;
    for (const Json& session : load()["sessions"]) {
        open += session["tenant"] == tenant.toStdString() && session["status"] == "open" ? 1 : 0;
    }
    return open;
}

// A known path with another method also yields none, so the caller may offer the request
// elsewhere. The bearer is checked before the body is read, which puts 401 ahead of 422. Which
// kind of token a call needs is left to the handlers.
std::optional<TillSessions::Answer> TillSessions::route(const QString& tenant, const QString& method, const QString& path,
                                                        const QByteArray& body, const QString& bearer)
{
    const bool isOpen = path == m_routes.open && method == QLatin1String("POST");
    const bool isClose = path == m_routes.close && method == QLatin1String("POST");
    const bool isSummary = path == m_routes.summary && method == QLatin1String("GET");
    if (!isOpen && !isClose && !isSummary) {
        return std::nullopt;
    }
    if (bearer.isEmpty() || !m_store.tokenValid(bearer)) {
        return tillReply(401, Json{{"message", "Unauthenticated."}});
    }
    if (isSummary) {
        return summary(bearer);
    }
    // With exceptions turned off, malformed text parses to a discarded value. That is not an
    // object either, so one test covers bad JSON, an empty body and arrays.
    Json request = Json::parse(body.toStdString(), nullptr, false);
    if (!request.is_object()) {
        return tillRefuse(422, "The request is not a JSON object", "الطلب ليس كائن JSON");
    }
    return isOpen ? open(tenant, request, bearer) : close(tenant, request, bearer);
}

// Changes the employee entry inside the caller's document but does not save it. Callers must save
// after a refusal too, or wrong attempts would never add up to a lockout.
std::optional<TillSessions::Answer> TillSessions::checkPin(Json& employee, const QString& pin)
{
    const qint64 now = m_now().toMSecsSinceEpoch();
    // Checked before the digest, so during a lockout even the right PIN gets 429 and attempts do
    // not prolong it. The lock is over at exactly the stored millisecond.
    if (employee["locked_until_ms"].get<qint64>() > now) {
        return tillRefuse(429, "Too many wrong PINs. Try again in 15 minutes.",
                          "محاولات خاطئة كثيرة لرمز PIN. حاول مرة أخرى بعد 15 دقيقة.", "pin_locked");
    }
    const QString salt = QString::fromStdString(employee["pin_salt"].get<std::string>());
    const QString digest = pinDigest(salt, pin);
    // An empty digest means the computation failed. It is refused explicitly, since an employee
    // stored with an empty digest would otherwise compare equal to it.
    if (digest.isEmpty() || digest.toStdString() != employee["pin_digest"].get<std::string>()) {
        const int wrong = employee["wrong_pins"].get<int>() + 1;
        employee["wrong_pins"] = wrong;
        // The fifth wrong PIN in a row is still answered 422 but sets the lock; the next try gets
        // 429. A lock set at 1,000,000 ms ends at 1,900,000 ms. The count restarts at 0, so five
        // new attempts are allowed after it.
        if (wrong >= kPinAttempts) {
            employee["wrong_pins"] = 0;
            employee["locked_until_ms"] = now + qint64(kLockoutSeconds) * 1000;
        }
        return tillRefuse(422, "Wrong employee ID or PIN", "رقم الموظف أو رمز PIN غير صحيح", "wrong_pin");
    }
    employee["wrong_pins"] = 0;
    return std::nullopt;
}

TillSessions::Answer TillSessions::open(const QString& tenant, const Json& body, const QString& bearer)
{
    // Session tokens are issued below under the kind "session", so one of them cannot open a
    // further session.
    const std::optional<std::pair<qint64, QString>> owner = m_store.tokenOwner(bearer);
    if (!owner || owner->second != QLatin1String("location")) {
        return tillRefuse(403, "Only a bound device opens a till session", "يفتح الجلسة جهاز مرتبط بفرع فقط", "forbidden");
    }
    static const QRegularExpression pinShape(QStringLiteral("^[0-9]{4,6}$"));
    // A missing key becomes null and fails the string test. A PIN of the wrong shape is refused
    // before an employee is looked up, so it does not count towards the lockout.
    const Json pin = body.value("pin", Json());
    if (!pin.is_string() || !pinShape.match(QString::fromStdString(pin.get<std::string>())).hasMatch()) {
        return tillRefuse(422, "The PIN must be 4 to 6 digits", "يجب أن يتكون رمز PIN من 4 إلى 6 أرقام", "invalid_pin");
    }
    const std::optional<qint64> opening = tillHalalasOf(body.value("opening_cash_amount", Json()));
    if (!opening) {
        return tillRefuse(422, "The opening cash must be an amount of 0 or more with at most two decimals",
                          "يجب أن يكون النقد الافتتاحي مبلغًا يساوي 0 أو أكثر بخانتين عشريتين على الأكثر", "invalid_amount");
    }
    const Json userId = body.value("user_id", Json());
    if (!userId.is_number_integer()) {
        return tillRefuse(422, "Wrong employee ID or PIN", "رقم الموظف أو رمز PIN غير صحيح", "wrong_pin");
    }
    Json data = load();
    Json* employee = employeeIn(data, tenant.toStdString(), userId.get<qint64>());
    // An unknown employee gets the same status, text and code as a wrong PIN.
    if (!employee) {
        return tillRefuse(422, "Wrong employee ID or PIN", "رقم الموظف أو رمز PIN غير صحيح", "wrong_pin");
    }
    if (const std::optional<Answer> refused = checkPin(*employee, QString::fromStdString(pin.get<std::string>()))) {
        save(data);
        return *refused;
    }
    // One open session per location token. This comes after the PIN check, so the document is
    // saved here as well to keep the wrong-PIN count that the right PIN has just set to 0.
    for (const Json& session : data["sessions"]) {
        if (session["device_token"] == bearer.toStdString() && session["status"] == "open") {
            save(data);
            return tillRefuse(409, "This device already has an open session", "يوجد جلسة مفتوحة على هذا الجهاز",
                              "session_already_open");
        }
    }
    const qint64 id = data["next_id"].get<qint64>();
    data["next_id"] = id + 1;
    // The new token belongs to the same owner id as the device's location token. `employee` stays
    // valid through the steps below because only the session list grows, not the employee list.
    const QString token = m_store.issueToken(owner->first, QStringLiteral("session"));
    const std::string now = m_now().toUTC().toString(Qt::ISODate).toStdString();
    Json session = {{"id", id},
                    {"tenant", tenant.toStdString()},
                    {"device_token", bearer.toStdString()},
                    {"token", token.toStdString()},
                    {"opened_at", now},
                    {"status", "open"},
                    {"opening_cash_amount", tillRiyals(*opening)},
                    {"cashier_id", (*employee)["id"]},
                    {"location_device_id", owner->first},
                    {"opening_session_note", body.value("opening_session_note", Json(""))},
                    {"created_at", now},
                    {"updated_at", now}};
    data["sessions"].push_back(session);
    save(data);
    // Called after the save, so a watcher that asks for the session or its token already finds it.
    if (m_watcher) {
        m_watcher(tenant, token, owner->first);
    }
    // An integer location id is echoed from the request; anything else is answered as 11. In the
    // answer "employee_id" is text ("1001"), although the document holds a number.
    const Json location = body.value("location_id", Json());
    Json answer = {{"status", "success"},
                   {"session", publicRecord(session)},
                   {"token", token.toStdString()},
                   {"cashier",
                    {{"id", (*employee)["id"]},
                     {"name", (*employee)["name"]},
                     {"employee_id", std::to_string((*employee)["employee_id"].get<qint64>())},
                     {"role", (*employee)["role"]}}},
                   // The tenant's VAT number, the one its e-invoicing unit is registered under.
                   {"vat_number", "399999999900003"},
                   {"cr_number", "1010101010"},
                   {"pos_configuration", {{"id", 1}, {"payment_methods", Json::array({"Cash", "Credit Card"})}}},
                   {"environment", "sandbox"},
                   {"payment", {{"provider", "nearpay"}, {"terminal_id", "DEV-T1"}}},
                   {"location", {{"id", location.is_number_integer() ? location : Json(11)}, {"name", "Main branch"}}},
                   {"nearpay_jwt", "dev-terminal-" + freshHex(12).toStdString()}};
    return tillReply(200, answer);
}

TillSessions::Answer TillSessions::close(const QString& tenant, const Json& body, const QString& bearer)
{
    Json data = load();
    // The bearer must be a session's token here. A device's location token passes route() but
    // matches no session, hence the 401.
    Json* session = sessionByToken(data, bearer.toStdString());
    if (!session) {
        return tillReply(401, Json{{"message", "Unauthenticated."}});
    }
    const Json pin = body.value("pin", Json());
    const Json userId = body.value("user_id", Json());
    // The closer is looked up by the request's own user id and is not compared with the cashier
    // who opened the session, so a colleague with the closing right may close it.
    Json* employee = userId.is_number_integer() ? employeeIn(data, tenant.toStdString(), userId.get<qint64>()) : nullptr;
    if (!pin.is_string() || !employee) {
        return tillRefuse(422, "Wrong employee ID or PIN", "رقم الموظف أو رمز PIN غير صحيح", "wrong_pin");
    }
    if (const std::optional<Answer> refused = checkPin(*employee, QString::fromStdString(pin.get<std::string>()))) {
        save(data);
        return *refused;
    }
    // Saved before the checks that follow, so the cleared wrong-PIN count is kept even when the
    // close is then refused for another reason.
    save(data);
    if (!(*employee)["can_close"].get<bool>()) {
        return tillRefuse(403, "You are not allowed to close a till session", "لا تملك صلاحية إغلاق الجلسة", "forbidden");
    }
    // Asked again for a session it closed already: the token is known.
    if ((*session)["status"] != "open") {
        return tillRefuse(403, "This session is not open", "هذه الجلسة غير مفتوحة", "session_not_open");
    }
    // Compared as JSON values: a missing id is null and the text "501" is not the number 501, so
    // both are refused.
    if (body.value("pos_session_id", Json()) != (*session)["id"]) {
        return tillRefuse(422, "The session does not match its token", "الجلسة لا تطابق رمزها", "session_mismatch");
    }
    const std::optional<qint64> counted = tillHalalasOf(body.value("closing_cash_amount", Json()));
    // The reason may be null or empty, but its key must be present. It is stored just as sent.
    if (!counted || !body.contains("reason_of_cash_difference")) {
        return tillRefuse(422, "The closing cash must be an amount with at most two decimals",
                          "يجب أن يكون النقد عند الإغلاق مبلغًا بخانتين عشريتين على الأكثر", "invalid_amount");
    }
    const std::string now = m_now().toUTC().toString(Qt::ISODate).toStdString();
    (*session)["status"] = "closed";
    (*session)["closed_at"] = now;
    (*session)["updated_at"] = now;
    (*session)["actual_cash_amount"] = tillRiyals(*counted);
    (*session)["reason_of_cash_difference"] = body["reason_of_cash_difference"];
    (*session)["closed_by"] = (*employee)["employee_id"];
    const Json record = publicRecord(*session);
    save(data);
    if (m_watcher) {
        m_watcher(tenant, bearer, std::nullopt);
    }
    return tillReply(200, Json{{"status", "success"}, {"session", record}});
}

// For example, with 100.00 opening cash and one completed order of 57.50 paid 50.00 in cash and
// 7.50 by card, the count is 1, gross 57.50, cash 50.00, card 7.50 and expected cash 150.00. An
// unknown id is no error: its opening cash counts as 0.
Json TillSessions::summaryOf(qint64 id) const
{
    const std::optional<Json> found = session(id);
    qint64 cash = 0;
    qint64 card = 0;
    qint64 gross = 0;
    qint64 count = 0;
    const nlohmann::json sold = m_sales.orders();
    for (const nlohmann::json& order : sold) {
        if (order.value("pos_session_id", Json()) != id || order.value("status", std::string()) != "completed") {
            continue;
        }
        ++count;
        // Gross is taken from the order's total, not from its tenders, so a tender skipped below
        // lowers the cash or card figure but not the gross.
        gross += amountOf(order.value("total_price", Json()));
        for (const nlohmann::json& tender : order.value("payment_tenders", nlohmann::json::array())) {
            const std::string status = tender.value("status", std::string());
            if (status != "approved" && status != "idle") {
                continue;
            }
            // Only the exact names "Card" and "Cash" add an amount. Another method adds 0, so cash
            // and card together can be less than gross.
            const std::string method = tender.value("method", std::string());
            (method == "Card" ? card : cash) += method == "Card" || method == "Cash" ? amountOf(tender.value("amount", Json())) : 0;
        }
    }
    const qint64 opening = found ? amountOf(found->value("opening_cash_amount", Json())) : 0;
    return Json{{"opening_cash_amount", tillRiyals(opening)},
                {"cash_payments_total", tillRiyals(cash)},
                {"card_payments_total", tillRiyals(card)},
                {"total_sales_count", count},
                {"gross_sales_amount", tillRiyals(gross)},
                {"expected_cash_after_refunds", tillRiyals(opening + cash)}};
}

TillSessions::Answer TillSessions::summary(const QString& bearer)
{
    Json data = load();
    const Json* session = sessionByToken(data, bearer.toStdString());
    if (!session) {
        return tillReply(401, Json{{"message", "Unauthenticated."}});
    }
    // Figures are given only while the session is open. The request changes nothing, so there is
    // no save.
    if ((*session)["status"] != "open") {
        return tillRefuse(403, "This session is not open", "هذه الجلسة غير مفتوحة", "session_not_open");
    }
    return tillReply(200, Json{{"status", "success"}, {"data", summaryOf((*session)["id"].get<qint64>())}});
}

} // namespace zarvo::devbackend
