/*
 * Serves the filter configuration and paged option lists out of fixed data and arithmetic, with no
 * stored state, so the same request gets the same answer on each run. A request passes the method
 * and path checks, then the page check, then the choice of source; the chosen items are collected
 * whole and cut to one page at the end. The configuration's API fields point at the option paths
 * that the same route function answers.
 */
#include "filter_options.h"

#include <QStringList>
#include <QUrlQuery>
#include <nlohmann/json.hpp>

namespace zarvo::devbackend {

namespace {

using Json = nlohmann::ordered_json;

struct Name {
    const char* en;
    const char* ar;
};

// The array sizes, 10 first names and 25 family names, are repeated as the moduli in employee()
// and must change together with them.
const Name kFirst[] = {{"Ahmed", "أحمد"},   {"Mohammed", "محمد"}, {"Fatimah", "فاطمة"}, {"Noura", "نورة"},
                       {"Khalid", "خالد"},  {"Sara", "سارة"},     {"Omar", "عمر"},      {"Layla", "ليلى"},
                       {"Yousef", "يوسف"},  {"Hessa", "حصة"}};
const Name kFamily[] = {{"Al-Qahtani", "القحطاني"}, {"Al-Otaibi", "العتيبي"}, {"Al-Harbi", "الحربي"},
                        {"Al-Ghamdi", "الغامدي"},   {"Al-Zahrani", "الزهراني"}, {"Al-Shehri", "الشهري"},
                        {"Al-Dosari", "الدوسري"},   {"Al-Mutairi", "المطيري"}, {"Al-Anazi", "العنزي"},
                        {"Al-Shammari", "الشمري"},  {"Al-Subaie", "السبيعي"}, {"Al-Malki", "المالكي"},
                        {"Al-Juhani", "الجهني"},    {"Al-Rashidi", "الرشيدي"}, {"Al-Sulami", "السلمي"},
                        {"Al-Yami", "اليامي"},      {"Al-Balawi", "البلوي"},   {"Al-Hazmi", "الحازمي"},
                        {"Al-Asmari", "الأسمري"},   {"Al-Khaldi", "الخالدي"},  {"Al-Saadi", "السعدي"},
                        {"Al-Amri", "العمري"},      {"Al-Tamimi", "التميمي"},  {"Al-Faifi", "الفيفي"},
                        {"Al-Omari", "العمري"}};

// Builds the employee from the index alone. The first name changes with every index and the family
// name with every tenth, so the 250 indexes give 250 different English names: 0 to 9 share the
// first family, 10 starts the second. The id is 1000 + i, and index 1 gets the phone number
// +966510007919.
Json employee(int i)
{
    const Name& first = kFirst[i % 10];
    const Name& family = kFamily[(i / 10) % 25];
    const QString en = QString::fromUtf8(first.en) + u' ' + QString::fromUtf8(family.en);
    const QString ar = QString::fromUtf8(first.ar) + u' ' + QString::fromUtf8(family.ar);
    return Json{{"id", 1000 + i},
                {"name", {{"en", en.toStdString()}, {"ar", ar.toStdString()}}},
                {"name_en", en.toStdString()},
                {"name_ar", ar.toStdString()},
                {"phone_number", QStringLiteral("+9665%1").arg(10000000 + i * 7919 % 89999999, 8, 10, QChar(u'0')).toStdString()}};
}

// Matches a substring in either language and reads the flat name_en and name_ar members, not the
// nested name object. An empty search keeps every item.
bool filterMatches(const Json& item, const QString& search)
{
    if (search.isEmpty()) {
        return true;
    }
    const QString en = QString::fromStdString(item.value("name_en", std::string()));
    const QString ar = QString::fromStdString(item.value("name_ar", std::string()));
    return en.toCaseFolded().contains(search.toCaseFolded()) || ar.contains(search);
}

QByteArray filterDump(const Json& j) { return QByteArray::fromStdString(j.dump()); }

// The literal is parsed on each call, and a syntax error in it would throw at run time. The
// full_url values have to stay in step with the prefix and source names that route() knows.
Json configFields()
{
    return Json::parse(R"([
  {"display": {"en": "Status", "ar": "الحالة"}, "has_options": true,
   "options": [{"value": "pending", "name_en": "Pending", "name_ar": "قيد الانتظار"},
               {"value": "ready", "name_en": "Ready", "name_ar": "جاهز"},
               {"value": "complete", "name_en": "Complete", "name_ar": "مكتمل"}],
   "meta": {"req_key": "status", "input_type": "select", "supports_multiple": true}},
  {"display": {"en": "Employee", "ar": "الموظف"}, "has_api": true, "has_more_options": true,
   "api": {"full_url": "/api/filters/options/employees", "allow_search": true,
           "response_schema": {"supports_pagination": true, "items_path": "data",
                               "pagination_path": "pagination", "value_path": "id"}},
   "meta": {"req_key": "employee_id", "input_type": "select"}},
  {"display": {"en": "Repeating", "ar": "مكرر"}, "has_api": true,
   "api": {"full_url": "/api/filters/options/overlapping", "allow_search": true},
   "meta": {"req_key": "repeating", "input_type": "select"}},
  {"display": {"en": "Nobody", "ar": "لا أحد"}, "has_api": true,
   "api": {"full_url": "/api/filters/options/empty"},
   "meta": {"req_key": "nobody", "input_type": "select"}},
  {"display": {"en": "Created", "ar": "تاريخ الإنشاء"},
   "meta": {"req_key": "created_at", "input_type": "date_range", "format": "YYYY-MM-DD"}},
  {"display": {"en": "Order number", "ar": "رقم الطلب"},
   "meta": {"req_key": "order_number", "input_type": "text", "datatype": "integer"}},
  {"display": {"en": "Customer", "ar": "العميل"},
   "meta": {"req_key": "customer", "input_type": "input", "datatype": "string"}},
  {"display": {"en": "Colour", "ar": "اللون"},
   "meta": {"req_key": "colour", "input_type": "slider"}},
  {"display": {"en": "Broken", "ar": "معطوب"}, "meta": {"input_type": "select"}}
])");
}

} // namespace

std::optional<FilterOptions::Answer> FilterOptions::route(const QString& host, const QString& method,
                                                          const QString& path, const QString& query)
{
    Q_UNUSED(host);
    // Another method counts as no match rather than an error, which leaves the request open to
    // other handlers.
    if (method != QLatin1String("GET")) {
        return std::nullopt;
    }
    if (path == QLatin1String("/api/location/order/config")) {
        return Answer{200, filterDump(Json{{"data", {{"filters", configFields()}}}})};
    }
    const QString prefix = QStringLiteral("/api/filters/options/");
    if (!path.startsWith(prefix)) {
        return std::nullopt;
    }
    const QString source = path.mid(prefix.size());
    const QUrlQuery items(query);
    // Stays true when no page is given, so a missing page means 1, while "abc", "0" and "-1" are
    // refused with 422.
    bool ok = true;
    const QString pageText = items.queryItemValue(QStringLiteral("page"), QUrl::FullyDecoded);
    const int page = pageText.isEmpty() ? 1 : pageText.toInt(&ok);
    if (!ok || page < 1) {
        return Answer{422, filterDump(Json{{"message", {{"en", "The page must be at least 1."}, {"ar", "يجب أن تكون الصفحة 1 على الأقل."}}}})};
    }
    const QString search = items.queryItemValue(QStringLiteral("search"), QUrl::FullyDecoded);

    // The matches are gathered before paging, so that total and last_page describe the searched
    // list and not the full one.
    std::vector<Json> all;
    if (source == QLatin1String("employees")) {
        for (int i = 0; i < kEmployees; ++i) {
            Json e = employee(i);
            if (filterMatches(e, search)) {
                all.push_back(std::move(e));
            }
        }
    } else if (source == QLatin1String("overlapping")) {
        // The search is not applied here: the list is the first 20 employees whatever was typed.
        for (int i = 0; i < kPerPage; ++i) {
            all.push_back(employee(i));
        }
    } else if (source != QLatin1String("empty")) {
        return Answer{404, filterDump(Json{{"message", {{"en", "Not found"}, {"ar", "غير موجود"}}}})};
    }
    const bool repeating = source == QLatin1String("overlapping");
    const int total = int(all.size());
    // Rounds up: 250 employees give (250 + 19) / 20 = 13 pages, the last with 10 items. An empty
    // list still has one page. The repeating source claims 99, so a client that trusts last_page
    // alone goes on fetching items it already has.
    const int lastPage = repeating ? 99 : std::max(1, (total + kPerPage - 1) / kPerPage);
    Json data = Json::array();
    // For the repeating source the start stays 0 on every page, which is what makes the pages
    // overlap.
    const int from = repeating ? 0 : (page - 1) * kPerPage;
    // A page past the end starts beyond total, so the loop does not run and the answer is a 200
    // with empty data.
    for (int i = from; i < std::min(total, from + kPerPage); ++i) {
        data.push_back(all[std::size_t(i)]);
    }
    Json pagination{{"current_page", page}, {"last_page", lastPage}, {"per_page", kPerPage}, {"total", total}};
    // Null from the last page on, which tells a client following the links to stop.
    pagination["next_page_url"] =
        page < lastPage ? Json("https://" + host.toStdString() + path.toStdString() + "?page=" + std::to_string(page + 1))
                        : Json(nullptr);
    return Answer{200, filterDump(Json{{"data", data}, {"pagination", pagination}})};
}

} // namespace zarvo::devbackend
