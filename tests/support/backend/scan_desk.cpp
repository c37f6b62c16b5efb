/*
 * Answers two POST routes from a fixed table of codes: one turns a scanned code into a card, the
 * other turns a card's action into a link. route checks path and method, then bearer, permission
 * and body, and after that either takes the card from cardOf or builds the link itself. Titles set
 * through editRecord are looked up while a card is built, so an edit shows in the next answer.
 * Signed links are also appended to m_links in the order they were handed out. A permission check
 * has to be set first, because without one a request that carries a bearer is refused with 403.
 */
#include "scan_desk.h"

#include <QCryptographicHash>
#include <QUrl>

namespace zarvo::devbackend {

using json = nlohmann::json;

namespace {

// dump writes compact UTF-8 and leaves Arabic unescaped. With its default settings it throws on
// bytes that are not UTF-8, so text put into an answer has to be UTF-8 already.
QByteArray scanDeskBody(const json& value) { return QByteArray::fromStdString(value.dump()); }

ScanDesk::Answer scanDeskRefusal(int status, const char* en, const char* ar)
{
    return ScanDesk::Answer{status, scanDeskBody(json{{"message", {{"en", en}, {"ar", ar}}}})};
}

json scanDeskText(const char* en, const char* ar) { return json{{"en", en}, {"ar", ar}}; }

// The target and id written here are what a client posts back to the link route, so a pair that
// should open must also be accepted in route. With primary false the style key is left out
// altogether rather than set to another value.
json scanDeskOpenRecord(const char* target, qint64 id, bool primary = true)
{
    json action{{"kind", "open_record"},
                {"label", scanDeskText("Open record", "فتح السجل")},
                {"target", target},
                {"id", id}};
    if (primary) {
        action["style"] = "primary";
    }
    return action;
}

// The loyalty pass of customer 501, the desk's fullest card: every block
// kind, every intent and a badge in each colour form.
json scanDeskPassCard(const QString& title)
{
    // A braced list whose elements are all pairs starting with a string becomes a JSON object, and
    // other lists become arrays. The lists are therefore spelled json::array, so that adding or
    // removing an element cannot turn one into an object.
    return json{
        {"version", 1},
        {"type", "loyalty_pass"},
        {"id", ScanDesk::kPassCustomer},
        {"header",
         {{"badge", {{"label", scanDeskText("Loyalty pass", "بطاقة ولاء")}, {"color", "#1E88E5"}}},
          {"title", title.toStdString()},
          {"status", {{"label", scanDeskText("Active", "نشطة")}, {"color", "0x2E7D32"}}}}},
        {"blocks",
         json::array(
             {{{"kind", "metric"},
               {"title", scanDeskText("Points balance", "رصيد النقاط")},
               {"value", "1,250"},
               {"metric", scanDeskText("pts", "نقطة")},
               {"badge", {{"label", scanDeskText("Gold", "ذهبي")}, {"color", "FFB98A1F"}}}},
              {{"kind", "fields"},
               {"title", scanDeskText("Customer", "العميل")},
               {"fields",
                json::array({{{"label", scanDeskText("Name", "الاسم")}, {"value", scanDeskText("Huda Salem", "هدى سالم")}},
                             {{"label", scanDeskText("Member since", "عضو منذ")}, {"value", "2023"}},
                             {{"label", "Visits"}, {"value", 14}}})},
               {"intents",
                json::array({{{"intent", "call"}, {"label", scanDeskText("Phone", "الهاتف")}, {"value", "+966 50 000 0101"}},
                             {{"intent", "email"}, {"label", scanDeskText("E-mail", "البريد")}, {"value", "huda@example.test"}},
                             {{"intent", "view_map"},
                              {"label", scanDeskText("Address", "العنوان")},
                              {"value", "King Fahd Road, Riyadh"}},
                             {{"intent", "map"},
                              {"label", scanDeskText("Branch", "الفرع")},
                              {"value", "https://maps.example.test/branch/11"}},
                             {{"intent", "fax"}, {"label", scanDeskText("Reference", "المرجع")}, {"value", "C-501"}}})}},
              {{"kind", "timeline"}, {"title", "Not drawn"}}})},
        {"actions",
         json::array({scanDeskOpenRecord("customer", ScanDesk::kPassCustomer),
                      {{"kind", "share"}, {"label", scanDeskText("Share", "مشاركة")}, {"web_url", "https://demo.example.test/share"}}})}};
}

json scanDeskRequestCard(const QString& title)
{
    // This action carries both a ready web_url and the target and id for the link route. The pair
    // "request" and 2001 is one that route accepts, so the record can be reached either way.
    json action = scanDeskOpenRecord("request", ScanDesk::kRequest, false);
    action["web_url"] = "https://demo.zarvodesk.sa/requests/2001";
    return json{{"version", 1},
                {"type", "service_request"},
                {"id", ScanDesk::kRequest},
                {"header",
                 {{"badge", {{"label", scanDeskText("Request", "طلب")}, {"color", "blue"}}},
                  {"title", title.toStdString()},
                  {"status", {{"label", scanDeskText("Pending", "قيد الانتظار")}, {"color", "#E8A"}}}}},
                {"blocks",
                 json::array({{{"kind", "fields"},
                               {"fields",
                                json::array({{{"label", scanDeskText("Requested by", "مقدم الطلب")},
                                              {"value", scanDeskText("Omar Nasser", "عمر ناصر")}},
                                             {{"label", scanDeskText("Kind", "النوع")},
                                              {"value", scanDeskText("Gift wrapping", "تغليف هدية")}}})}}})},
                {"actions", json::array({action})}};
}

} // namespace

ScanDesk::ScanDesk() : ScanDesk(Paths{}) {}

ScanDesk::ScanDesk(Paths paths) : m_paths(std::move(paths)) {}

// A second edit of the same record replaces the first, and an empty title counts as an edit too.
// cardOf looks up just the customer 501 and the request 2001; an edit of another pair is stored
// but shows on no card.
void ScanDesk::editRecord(const QString& target, qint64 id, const QString& title) { m_titles[{target, id}] = title; }

// Codes are compared exactly, letter case included. The two codes that route refuses by name,
// DELETED-3001 and PASS-9999, have no card here, so a direct call gives no value for them as well.
std::optional<json> ScanDesk::cardOf(const QString& code) const
{
    // Uses find because the method is const and operator[] would insert an entry. The fallback is
    // used when the record was never edited, not when its edited title is empty.
    const auto titled = [this](const char* target, qint64 id, const char* fallback) {
        const auto edited = m_titles.find({QString::fromLatin1(target), id});
        return edited != m_titles.end() ? edited->second : QString::fromUtf8(fallback);
    };
    if (code == QLatin1String("PASS-1001") || code == QLatin1String("PASS-1002")) {
        // Two codes of one customer: the same record behind both.
        return scanDeskPassCard(titled("customer", kPassCustomer, "Huda Salem"));
    }
    if (code == QLatin1String("REQ-2001")) {
        // In the answer envelope.
        return json{{"status", "success"}, {"data", scanDeskRequestCard(titled("request", kRequest, "Gift wrapping request"))}};
    }
    if (code == QLatin1String("REQ-2002")) {
        // No id and no actions: never merged with another card, nothing to open.
        return json{{"type", "walk_in"},
                    {"header", {{"title", "Walk-in ticket"}}},
                    {"blocks", json::array({{{"kind", "metric"}, {"title", scanDeskText("Queue", "الدور")}, {"value", "7"}}})}};
    }
    if (code == QLatin1String("PASS-1003")) {
        // The phrase ends in a blank, so the twelve copies run on as one long text with places to
        // break between words.
        std::string longArabic;
        for (int i = 0; i < 12; ++i) {
            longArabic += "بطاقة عضوية العائلة الممتدة مع مزايا الشحن المجاني والخصومات الموسمية ";
        }
        // The id 503 is written out again in route, which accepts it for the target "customer".
        // Change both together, or this card's action ends in a 404. The badge label has an empty
        // English text beside a filled Arabic one.
        return json{{"version", 1},
                    {"type", "loyalty_pass"},
                    {"id", 503},
                    {"header",
                     {{"badge", {{"label", {{"en", ""}, {"ar", "بطاقة ولاء"}}}, {"color", "#2E7D32"}}},
                      {"title", "عبدالرحمن بن عبدالعزيز آل سعود — بطاقة العائلة الذهبية"}}},
                    {"blocks",
                     json::array({{{"kind", "fields"},
                                   {"title", scanDeskText("Notes", "ملاحظات")},
                                   {"fields", json::array({{{"label", scanDeskText("Plan", "الخطة")},
                                                            {"value", {{"en", "Extended family"}, {"ar", longArabic}}}}})}}})},
                    {"actions", json::array({scanDeskOpenRecord("customer", 503)})}};
    }
    // The desk answers this code with 200 like the other cards; the version number is what tells a
    // client apart from version 1. There are no blocks and no actions to fall back on.
    if (code == QLatin1String("V2-0001")) {
        return json{{"version", 2}, {"type", "loyalty_pass"}, {"id", 504}, {"header", {{"title", "From a newer desk"}}}};
    }
    if (code == QLatin1String("HOSTILE-0001")) {
        // Markup, direction overrides and links of every unsafe kind: drawn
        // as plain text, none of the links followed.
        return json{{"version", 1},
                    {"type", "loyalty_pass"},
                    {"id", 666},
                    {"header", {{"title", "<img src=file:///x>\u202Egnp.exe"}, {"badge", {{"label", "<b>VIP</b>"}, {"color", "#ff0000"}}}}},
                    {"blocks",
                     json::array({{{"kind", "fields"},
                                   {"fields", json::array({{{"label", "<a href=\"https://evil.test\">x</a>"}, {"value", "\u0007bell"}}})},
                                   {"intents",
                                    json::array({{{"intent", "call"}, {"label", "Script"}, {"value", "12"}, {"uri", "javascript:alert(1)"}},
                                                 {{"intent", "call"}, {"label", "Dial"}, {"value", "+966;ext=*#"}},
                                                 {{"intent", "email"}, {"label", "Mail"}, {"value", "a@x.test?bcc=b@y.test"}},
                                                 {{"intent", "view_map"}, {"label", "Map"}, {"value", "http://maps.evil.test/x"}},
                                                 {{"intent", "none"}, {"label", "File"}, {"value", "local"}, {"uri", "file:///etc/passwd"}}})}}})},
                    {"actions",
                     json::array({{{"kind", "open_record"}, {"label", "Plain link"}, {"web_url", "http://evil.test/open"}},
                                  {{"kind", "share"}, {"label", "Script"}, {"web_url", "javascript:alert(1)"}}})}};
    }
    // Builds 33 metric blocks with the values "0" to "32" in order. The card has no header, id or
    // actions, so the number of blocks is its one special trait.
    if (code == QLatin1String("HOSTILE-0033")) {
        json blocks = json::array();
        for (int i = 0; i < 33; ++i) {
            blocks.push_back({{"kind", "metric"}, {"value", std::to_string(i)}});
        }
        return json{{"version", 1}, {"type", "loyalty_pass"}, {"blocks", blocks}};
    }
    // The three codes share one card and differ in the action's target. The break itself happens
    // in route: "link_http" gives a plain http address, "link_relative" a path without a host and
    // "link_empty" an empty text.
    if (code == QLatin1String("LINK-HTTP") || code == QLatin1String("LINK-RELATIVE") || code == QLatin1String("LINK-EMPTY")) {
        // A card whose signed link comes back broken.
        const std::string target = code == QLatin1String("LINK-HTTP")       ? "link_http"
                                   : code == QLatin1String("LINK-RELATIVE") ? "link_relative"
                                                                            : "link_empty";
        return json{{"version", 1},
                    {"type", "service_request"},
                    {"header", {{"title", "Broken link " + target}}},
                    {"actions", json::array({scanDeskOpenRecord(target.c_str(), 9)})}};
    }
    // route turns the missing card into the 422 for an unrecognized code.
    return std::nullopt;
}

// No value means the request is not one of this desk's, which includes a method other than POST on
// its own two paths. Every other outcome, refusals included, is an Answer.
std::optional<ScanDesk::Answer> ScanDesk::route(const QString& tenant, const QString& host, const QString& method,
                                                const QString& path, const QByteArray& raw, const QString& bearer)
{
    const bool resolve = path == m_paths.resolve;
    if ((!resolve && path != m_paths.actionUrl) || method != QLatin1String("POST")) {
        return std::nullopt;
    }
    // Only an empty bearer is a 401 here. Whether a non-empty one counts is left to the permission
    // check, and its false becomes the 403 below.
    if (bearer.isEmpty()) {
        return Answer{401, QByteArrayLiteral(R"({"message":"Unauthenticated."})")};
    }
    // The check is tested before it is called because calling an empty std::function throws.
    if (!m_holds || !m_holds(bearer, tenant, QStringLiteral("scan codes"))) {
        return scanDeskRefusal(403, "You may not scan codes", "لا يمكنك مسح الرموز");
    }
    // With exceptions turned off, broken JSON parses to a discarded value. That is not an object,
    // so it takes the same 422 as a body without location_id. The location's value is not looked
    // at, just its presence.
    const json body = json::parse(raw.toStdString(), nullptr, false);
    if (!body.is_object() || !body.contains("location_id")) {
        return scanDeskRefusal(422, "The request is not valid", "الطلب غير صالح");
    }
    if (resolve) {
        const auto value = body.find("value");
        if (value == body.end() || !value->is_string()) {
            return scanDeskRefusal(422, "The code is missing", "الرمز مفقود");
        }
        const QString code = QString::fromStdString(value->get<std::string>());
        // size counts UTF-16 units, so an Arabic letter is one and most emoji are two. A code of
        // 2,048 units still passes and one of 2,049 is refused.
        if (code.isEmpty() || code.size() > kMaxCodeLength) {
            return scanDeskRefusal(422, "The code is not valid", "الرمز غير صالح");
        }
        if (code == QLatin1String("DELETED-3001")) {
            return scanDeskRefusal(404, "Record not found", "السجل غير موجود");
        }
        if (code == QLatin1String("PASS-9999")) {
            return scanDeskRefusal(409, "This pass belongs to another customer", "هذه البطاقة لعميل آخر");
        }
        if (const std::optional<json> card = cardOf(code)) {
            return Answer{200, scanDeskBody(*card)};
        }
        return scanDeskRefusal(422, "Code not recognized", "الرمز غير معروف");
    }
    const auto target = body.find("target");
    const auto id = body.find("id");
    // The id has to be a JSON integer: 501 passes, while "501" and 501.0 are refused. The type
    // tests come before the get calls below, which throw on a value of the wrong type.
    if (target == body.end() || !target->is_string() || id == body.end() || !id->is_number_integer()) {
        return scanDeskRefusal(422, "A target and an id are needed", "الهدف والمعرف مطلوبان");
    }
    const std::string kind = target->get<std::string>();
    const qint64 record = id->get<qint64>();
    // The three link_ kinds ignore the id and leave through the last return. Their answers carry
    // no expires_at, and they are not added to m_links.
    QString link;
    if (kind == "link_http") {
        link = QStringLiteral("http://%1/records/9").arg(host);
    } else if (kind == "link_relative") {
        link = QStringLiteral("/records/9");
    } else if (kind == "link_empty") {
        link.clear();
    } else if ((kind == "customer" && (record == kPassCustomer || record == 503)) || (kind == "request" && record == kRequest)) {
        // The expiry is taken once and used for the signature, the query and the answer, so the
        // three agree. Reading the clock again for one of them could put them a second apart.
        const QDateTime expires = QDateTime::currentDateTimeUtc().addSecs(kLinkLifetimeSeconds);
        const QByteArray signed_ = QByteArray::fromStdString(kind) + QByteArray::number(record) +
                                   QByteArray::number(expires.toSecsSinceEpoch()) + bearer.toUtf8();
        // The signature is the first 32 of the 64 hex digits of a SHA-256 over kind, id, expiry
        // second and bearer, for example "customer", "501", the seconds, then the token. The same
        // record asked for twice with one token within the same second gives the same link.
        const QByteArray signature = QCryptographicHash::hash(signed_, QCryptographicHash::Sha256)
                .toHex()
                .left(32);
        // The first arg call fills %1 and %2 together, and each later call fills the lowest marker
        // left. The calls must keep this order: id for %3, expiry for %4, signature for %5.
        link = QStringLiteral("https://%1/records/%2/%3?expires=%4&signature=%5")
                   .arg(host, QString::fromStdString(kind))
                   .arg(record)
                   .arg(expires.toSecsSinceEpoch())
                   .arg(QString::fromLatin1(signature));
        m_links.push_back(link);
        return Answer{200, scanDeskBody(json{{"web_url", link.toStdString()},
                                             {"expires_at", expires.toString(Qt::ISODate).toStdString()}})};
    } else {
        return scanDeskRefusal(404, "Record not found", "السجل غير موجود");
    }
    return Answer{200, scanDeskBody(json{{"web_url", link.toStdString()}})};
}

} // namespace zarvo::devbackend
