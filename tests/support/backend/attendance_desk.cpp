/*
 * Answers the attendance requests of a development backend from JSON days held in memory. route()
 * picks out the paths served here, checks the token through the BackendStore and passes the
 * employee on to the method for the path. The days in m_days are generated from now() by
 * seedIfNeeded() and generated afresh when the date changes, which drops whatever was recorded on
 * them. start(), end(), breakStart() and breakEnd() find the running attendance with openRecord()
 * and change its JSON in place, and history() and roster() read the same JSON. Code that touches
 * m_days therefore has to seed first.
 */
#include "attendance_desk.h"

#include "backend_store.h"

#include <QUrl>
#include <QUrlQuery>
#include <algorithm>

namespace zarvo::devbackend {

using json = nlohmann::json;

namespace {

// A braced list of pairs that each begin with a string becomes a JSON object, so the result has
// the keys en and ar and is not an array of arrays.
json texts(const char* en, const char* ar) { return {{"en", en}, {"ar", ar}}; }

// The status here is the word inside the body. The HTTP status is set separately by the caller,
// and the two have to agree.
QByteArray messageBody(const char* en, const char* ar, const char* status = "success")
{
    return QByteArray::fromStdString(json{{"status", status}, {"message", texts(en, ar)}}.dump());
}

AttendanceDesk::Answer attendanceOk(const char* en, const char* ar) { return {200, messageBody(en, ar)}; }

// 422 is for a request that was understood but breaks a rule of the desk; the refusals for
// permission and for an unknown employee pass 403 and 404.
AttendanceDesk::Answer attendanceRefuse(const char* en, const char* ar, int status = 422)
{
    return {status, messageBody(en, ar, "error")};
}

AttendanceDesk::Answer notAllowed()
{
    return attendanceRefuse("You are not allowed to manage attendance", "غير مسموح لك بإدارة الحضور", 403);
}

// Also the answer for an employee of another tenant, so a caller cannot tell that case from a
// number that does not exist.
AttendanceDesk::Answer unknownEmployee() { return attendanceRefuse("Employee not found", "الموظف غير موجود", 404); }

// Reads an integer sent either as a number or as text: 42 and "42" both give 42. A fraction, a
// boolean, "4x" and a missing key all give nullopt, so callers cannot tell an unreadable value
// from an absent one.
std::optional<qint64> intIn(const json& body, const char* key)
{
    if (!body.is_object() || !body.contains(key)) {
        return std::nullopt;
    }
    const json& value = body.at(key);
    if (value.is_number_integer()) {
        return value.get<qint64>();
    }
    if (value.is_string()) {
        bool okNumber = false;
        const qint64 number = QString::fromStdString(value.get<std::string>()).toLongLong(&okNumber);
        if (okNumber) {
            return number;
        }
    }
    return std::nullopt;
}

// A missing key and a value that is not text both give a null QString, which managerTime() then
// rejects like any other malformed time.
QString attendanceTextIn(const json& body, const char* key)
{
    return body.is_object() && body.contains(key) && body.at(key).is_string()
               ? QString::fromStdString(body.at(key).get<std::string>())
               : QString();
}

// QDate counts from Monday = 1 to Sunday = 7, hence the - 1. The date must be valid, because an
// invalid one has day 0. The table keeps the names English whatever the system's locale.
QString dayName(const QDate& date)
{
    static const char* names[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    return QString::fromLatin1(names[date.dayOfWeek() - 1]);
}

// Year first and zero-padded, so the keys sort as text in the order of the dates, which is the
// order in which a JSON object lists them.
QString dayKey(const QDate& date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

// The first day the seeds cover: the first of the month two months back.
QDate firstSeeded(const QDate& today) { return QDate(today.year(), today.month(), 1).addMonths(-2); }

// The holiday moves with the clock: it is the 23rd and 24th of the month before today's. With
// today in March these are 23 and 24 February, which lie inside the seeded range.
bool isHoliday(const QDate& date, const QDate& today)
{
    const QDate month = QDate(today.year(), today.month(), 1).addMonths(-1);
    return date.year() == month.year() && date.month() == month.month() && (date.day() == 23 || date.day() == 24);
}

// Must name the same two days as isHoliday(), which decides on which dates this object is
// attached.
json holidayOf(const QDate& today)
{
    const QDate month = QDate(today.year(), today.month(), 1).addMonths(-1);
    return {{"id", 7},
            {"name", texts("National holiday", "إجازة وطنية")},
            {"start", dayKey(QDate(month.year(), month.month(), 23)).toStdString()},
            {"end", dayKey(QDate(month.year(), month.month(), 24)).toStdString()}};
}

// Takes a space between date and time, unlike the T in the stored stamps. Text in another form, or
// a date that does not exist, gives nullopt.
std::optional<QDateTime> managerTime(const QString& text)
{
    const QDateTime time = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return time.isValid() ? std::optional<QDateTime>(time) : std::nullopt;
}

// Cuts the text to its first 19 characters, the date, the T and the time, which drops the offset
// stamp() appended. What is left is the same clock time that went in, so it can be compared with
// now() and with a manager's time.
QDateTime readStamp(const std::string& text)
{
    return QDateTime::fromString(QString::fromStdString(text).left(19), QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

// Accepts the query with or without its question mark. Left in place, the mark would become part
// of the first key and the lookup of that parameter would miss.
QUrlQuery queryOf(QString text)
{
    if (text.startsWith(u'?')) {
        text.remove(0, 1);
    }
    return QUrlQuery(text);
}

// An absent parameter and an empty one both come back as an empty string, and callers use their
// default for either.
QString param(const QUrlQuery& query, const char* key)
{
    return query.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
}

} // namespace

AttendanceDesk::AttendanceDesk(BackendStore& store) : m_store(store)
{
    // The last field, the shift, decides which days an employee gets from seedEmployee(); an empty
    // one means none. The flag before it marks a manager, which one employee here is. The employee
    // of the north tenant exists beside the demo ones, so lookups across tenants have someone to
    // refuse.
    m_employees = {
        {1, "demo", "Demo Cashier", "cashier@demo.test", "+966500000001", "Cashier", false, ""},
        {kAdHoc, "demo", "Mona Manager", "manager@demo.test", "+966500000002", "Manager", false, "ad-hoc"},
        {kDayShift, "demo", "Sami Staff", "staff@demo.test", "+966500000003", "Staff", false, "fixed-day"},
        {kNightShift, "demo", "Layla Employee", "employee@demo.test", "+966500000004", "Employee", false, "fixed-night"},
        {5, "demo", "Adel Admin", "admin@demo.test", "+966500000005", "Administrator", false, ""},
        {6, "north", "Nadia North", "north@demo.test", "+966500000006", "Staff", false, ""},
        {12, "demo", "Demo Driver", "driver@demo.test", "+966500000012", "Driver", false, ""},
        {kManager, "demo", "Huda HR", "hr@demo.test", "+966500000019", "HR Manager", true, ""},
        {kFlexibleDriver, "demo", "Sultan Shift", "shift@demo.test", "+966500000020", "Driver", false, "flexible"},
    };
    // Extra people who fill the search results. Their shift is empty, so seeding gives them no
    // days. The number is padded to two digits: 7 gives user 107 with the name Staff 07.
    for (int i = 1; i <= kSeededStaff; ++i) {
        const QString number = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
        m_employees.push_back({100 + i, "demo", QStringLiteral("Staff ") + number,
                               QStringLiteral("staff%1@demo.test").arg(number), QStringLiteral("+9665001001%1").arg(number),
                               QStringLiteral("Staff"), false, QString()});
    }
}

// nullopt goes back to the system clock. A time on another date makes the next seedIfNeeded()
// rebuild the days, while a time on the same date leaves them and everything recorded on them in
// place.
void AttendanceDesk::setNow(std::optional<QDateTime> now)
{
    m_now = std::move(now);
}

QDateTime AttendanceDesk::now() const { return m_now ? *m_now : QDateTime::currentDateTime(); }

// Counts requests by exact path and by the status they were answered with. It sees what route()
// put on the list, so histories, rosters and requests turned away before a caller was identified
// are not in the count.
int AttendanceDesk::operationsOn(const QString& path, int status) const
{
    return int(std::count_if(m_operations.begin(), m_operations.end(),
                             [&](const Operation& o) { return o.path == path && o.status == status; }));
}

void AttendanceDesk::setOutsideWords(qint64 userId, const QString& name, const QString& scannedFrom, const QString& notes)
{
    // Has to come first: a seeding after the edits would clear m_days and lose the new words. The
    // name outlives a later seeding because m_employees is not rebuilt, but the place and the
    // notes last only as long as the days.
    seedIfNeeded();
    for (Employee& one : m_employees) {
        if (one.userId == userId) {
            one.name = name;
        }
    }
    for (auto& [date, day] : m_days[userId]) {
        for (json& record : day["attendance_records"]) {
            record["attendance"]["scanned_from"] = scannedFrom.toStdString();
            // Records of the fixed shifts carry a slot. Without the test, operator[] would add one
            // to a flexible or ad-hoc record, and roster() would then look in it for fields that
            // are not there.
            if (record.contains("slot")) {
                record["slot"]["notes"] = notes.toStdString();
            }
        }
    }
}

// Gives a copy, so changing the result does not change the desk. A user without days and a date
// without an entry both give null.
json AttendanceDesk::day(qint64 userId, const QDate& date)
{
    seedIfNeeded();
    const auto user = m_days.find(userId);
    if (user == m_days.end()) {
        return nullptr;
    }
    const auto it = user->second.find(date);
    return it == user->second.end() ? json(nullptr) : it->second;
}

// Points into m_employees and stays valid as long as that vector is not resized; it is filled in
// the constructor. An unknown id gives nullptr.
const AttendanceDesk::Employee* AttendanceDesk::employee(qint64 userId) const
{
    for (const Employee& one : m_employees) {
        if (one.userId == userId) {
            return &one;
        }
    }
    return nullptr;
}

// Appends m_offset as text to the clock time and converts nothing. readStamp() relies on this when
// it cuts the offset off again.
QString AttendanceDesk::stamp(const QDateTime& time) const
{
    return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + m_offset;
}

// The type given here becomes the kind of record that start() creates, and allowed_break_sec is
// what breakStart() asks about. An ad-hoc or empty shift gives null, which makes start() insist on
// allowAdhoc. The flexible shift requires 28800 seconds, 8 hours, and allows 3600 seconds of
// break.
json AttendanceDesk::schedule(const Employee& employee) const
{
    if (employee.shift == QLatin1String("fixed-day")) {
        return {{"id", 2}, {"name", texts("Morning shift", "الوردية الصباحية")}, {"type", "fixed"}, {"grace_period_minutes", 10}};
    }
    if (employee.shift == QLatin1String("fixed-night")) {
        return {{"id", 3}, {"name", texts("Night shift", "الوردية الليلية")}, {"type", "fixed"}, {"grace_period_minutes", 10}};
    }
    if (employee.shift == QLatin1String("flexible")) {
        return {{"id", 5},
                {"name", texts("Flexible hours", "ساعات مرنة")},
                {"type", "flexible"},
                {"days_off", 0},
                {"required_attendance_sec", 28800},
                {"allowed_break_sec", 3600},
                {"total_used_break_sec", 0},
                {"total_exceeded_break_sec", 0},
                {"total_attended_sec", 0}};
    }
    return nullptr;
}

// Builds a day without records. A holiday is tested before a day off and a day off before the
// schedule, so a Friday that is also a holiday counts as a holiday. The two early returns leave
// the schedule null, which seedEmployee() reads as not working.
json AttendanceDesk::dayFor(const Employee& employee, const QDate& date) const
{
    const QDate today = now().date();
    const bool fixed = employee.shift.startsWith(QLatin1String("fixed"));
    json day{{"dayOfWeek", dayName(date).toStdString()}, {"schedule", nullptr}, {"attendance_records", json::array()},
             {"status", nullptr}, {"holiday", json::array()}};
    if (isHoliday(date, today)) {
        day["status"] = "holiday";
        day["holiday"] = holidayOf(today);
        return day;
    }
    // Fridays off for the fixed shifts (but for last night's open shift).
    if (fixed && date.dayOfWeek() == Qt::Friday && date != today.addDays(-1)) {
        day["status"] = "time-off";
        return day;
    }
    day["schedule"] = schedule(employee);
    return day;
}

// Runs at most once for each date of the clock. m_days is cleared as a whole, with the attendances
// recorded through the requests, but m_nextId and m_operations carry on, so an id from before a
// change of date is not given out again.
void AttendanceDesk::seedIfNeeded()
{
    const QDate today = now().date();
    if (m_seededFor == today) {
        return;
    }
    m_seededFor = today;
    m_days.clear();
    for (const Employee& one : m_employees) {
        if (!one.shift.isEmpty()) {
            seedEmployee(one);
        }
    }
}

void AttendanceDesk::seedEmployee(const Employee& employee)
{
    const QDate today = now().date();
    std::map<QDate, json>& days = m_days[employee.userId];
    int index = 0;
    // index counts calendar days from the first seeded one, with Fridays and holidays included.
    // The late and ad-hoc patterns below depend on it, so their dates shift when the month of
    // today changes.
    for (QDate date = firstSeeded(today); date <= today; date = date.addDays(1), ++index) {
        json day = dayFor(employee, date);
        const bool working = !day["schedule"].is_null();
        const bool past = date < today;
        // Refers into the local day, so what is pushed here is stored when the day is copied into
        // days at the end of the pass.
        json& records = day["attendance_records"];
        if (employee.shift == QLatin1String("fixed-night") && working && past) {
            // Last night's shift is left open, which gives openRecord() something to find.
            // dayFor() keeps yesterday working even on a Friday, and it cannot be a holiday: when
            // yesterday lies in the previous month it is that month's last day, well after the
            // 24th.
            const bool open = date == today.addDays(-1);
            // The shift belongs to the date it starts on, although it ends at 06:00 on the next.
            // Both arms of the choice for end are wrapped in json because they need one common
            // type.
            json attendance{{"type", "fixed"},
                            {"id", m_nextId++},
                            {"scanned_from", "Main branch"},
                            {"start", stamp(QDateTime(date, QTime(22, 0))).toStdString()},
                            {"end", open ? json(nullptr) : json(stamp(QDateTime(date.addDays(1), QTime(6, 0))).toStdString())},
                            {"status", "on-time"},
                            {"late_by_min", 0}};
            records.push_back({{"type", "fixed"},
                               {"attendance", attendance},
                               {"slot",
                                {{"id", 31}, {"start", "22:00:00"}, {"end", "06:00:00"}, {"ends_next_day", 1},
                                 {"period", "night"}, {"notes", nullptr}}}});
            day["status"] = open ? "missing-checkout" : "complete";
        } else if (employee.shift == QLatin1String("fixed-day") && working && past) {
            // Two days are picked by their distance from today: 8 days back is an absence and 5
            // days back lacks the check-out. This holds only if that day is a working one; when
            // today is a Saturday, 8 days back is a Friday and no absence is seeded.
            const qint64 back = date.daysTo(today);
            json slot{{"id", 21}, {"start", "08:00:00"}, {"end", "16:00:00"}, {"ends_next_day", 0},
                      {"period", "morning"}, {"notes", nullptr}};
            if (back == 8) {
                // An absence is a record too, but with neither start nor end. The null start keeps
                // it out of openRecord() and roster().
                records.push_back({{"type", "fixed"},
                                   {"slot", slot},
                                   {"attendance",
                                    {{"type", "fixed"}, {"id", m_nextId++}, {"scanned_from", ""}, {"start", nullptr},
                                     {"end", nullptr}, {"status", "absent"}, {"late_by_min", nullptr}}}});
                day["status"] = "absent";
            } else {
                // Days 0, 4, 8 and so on are late if they are working days. The start at 08:12 is
                // 12 minutes after the slot's and beyond the 10 minutes of grace in the schedule.
                const bool late = index % 4 == 0;
                // This attendance has no end, yet it does not block a new start, because
                // openRecord() looks back no further than yesterday. roster() does list it among
                // the active ones.
                const bool missing = back == 5;
                records.push_back(
                    {{"type", "fixed"},
                     {"slot", slot},
                     {"attendance",
                      {{"type", "fixed"},
                       {"id", m_nextId++},
                       {"scanned_from", "Main branch"},
                       {"start", stamp(QDateTime(date, late ? QTime(8, 12) : QTime(8, 0))).toStdString()},
                       {"end", missing ? json(nullptr) : json(stamp(QDateTime(date, QTime(16, 0))).toStdString())},
                       {"status", late ? "late" : "on-time"},
                       {"late_by_min", late ? 12 : 0}}}});
                day["status"] = missing ? "missing-checkout" : "complete";
            }
        } else if (employee.shift == QLatin1String("flexible") && working && past) {
            // The figures have to agree: 09:00 to 17:30 is 30600 seconds, less the break of 1800
            // leaves the 28800 attended, exactly what the schedule requires. The break lies within
            // the allowance, so nothing is exceeded.
            records.push_back({{"type", "flexible"},
                               {"breaks",
                                json::array({{{"id", m_nextId++},
                                              {"start", stamp(QDateTime(date, QTime(12, 0))).toStdString()},
                                              {"end", stamp(QDateTime(date, QTime(12, 30))).toStdString()},
                                              {"duration_sec", 1800}}})},
                               {"attendance",
                                {{"type", "flexible"},
                                 {"id", m_nextId++},
                                 {"scanned_from", "Main branch"},
                                 {"start", stamp(QDateTime(date, QTime(9, 0))).toStdString()},
                                 {"end", stamp(QDateTime(date, QTime(17, 30))).toStdString()},
                                 {"status", "attended"},
                                 {"attended_duration_sec", 28800},
                                 {"used_break_sec", 1800},
                                 {"exceeded_break_sec", 0}}}});
            day["status"] = "complete";
        } else if (employee.shift == QLatin1String("ad-hoc")) {
            // The continue also skips the store at the end of the pass, so this shift has an entry
            // for every third past day and none for the others. Today has none either, and start()
            // has to create it.
            if (!past || index % 3 != 0) {
                continue;
            }
            records.push_back({{"type", "ad-hoc"},
                               {"attendance",
                                {{"type", "ad-hoc"},
                                 {"id", m_nextId++},
                                 {"scanned_from", "Main branch"},
                                 {"start", stamp(QDateTime(date, QTime(10, 0))).toStdString()},
                                 {"end", stamp(QDateTime(date, QTime(14, 0))).toStdString()},
                                 {"status", "attended"}}}});
            day["status"] = "complete";
        }
        // Reached for days off, holidays and today as well, which are stored with an empty record
        // list. In the shifts with a schedule, each date of the range therefore has an entry.
        days[date] = day;
    }
}

// Finds the attendance that is still running, if there is one. Yesterday is searched after today
// because a night shift is stored under the date it began. The result is a date and an index, not
// a pointer, since day() hands out a copy; callers look the record up again in m_days.
std::optional<std::pair<QDate, std::size_t>> AttendanceDesk::openRecord(qint64 userId)
{
    seedIfNeeded();
    const QDate today = now().date();
    for (const QDate& date : {today, today.addDays(-1)}) {
        const json found = day(userId, date);
        if (found.is_null()) {
            continue;
        }
        const json& records = found.at("attendance_records");
        // Walks from the newest record to the oldest. The test comes before the decrement because
        // the index is unsigned: two records give 1 and then 0, and an empty list gives no pass at
        // all.
        for (std::size_t i = records.size(); i-- > 0;) {
            const json& attendance = records[i].at("attendance");
            const std::string status = attendance.value("status", std::string());
            if (status == "absent" || status == "time-off" || status == "holiday") {
                continue;
            }
            // An end of null alone is not enough: the start must be set too, or a record that
            // never began would count as running.
            if (!attendance.at("start").is_null() && attendance.at("end").is_null()) {
                return std::make_pair(date, i);
            }
        }
    }
    return std::nullopt;
}

// nullopt means that the method and path are not served here, which is different from an answer
// that refuses. Of the requests that are served, the roster is let through with a device's token,
// while all others need a token that belongs to an employee of the tenant.
std::optional<AttendanceDesk::Answer> AttendanceDesk::route(const QString& tenant, const QString& host,
                                                            const QString& method, const QString& path,
                                                            const QString& query, const QByteArray& body,
                                                            const QString& bearer)
{
    static const QStringList posts{
        QStringLiteral("/api/location/attendance/start"), QStringLiteral("/api/location/attendance/end"),
        QStringLiteral("/api/employee/break/start"),      QStringLiteral("/api/employee/break/end"),
        QStringLiteral("/api/manager/attendance/start"),  QStringLiteral("/api/manager/attendance/end"),
        QStringLiteral("/api/manager/break/start"),       QStringLiteral("/api/manager/break/end"),
        QStringLiteral("/api/employees"),                 QStringLiteral("/api/location/attendance/hist")};
    const bool isGet = method == QLatin1String("GET");
    const bool historyRoute = isGet && path == QLatin1String("/api/employee/attendance/hist");
    const bool nextSearch = isGet && path == QLatin1String("/api/employees/search");
    const bool post = method == QLatin1String("POST") && posts.contains(path);
    if (!historyRoute && !nextSearch && !post) {
        return std::nullopt;
    }
    // The last argument turns exceptions off, so bad JSON comes back as a discarded value and is
    // refused below. An empty body counts as an empty object, which lets the GET requests pass.
    const json parsed = body.isEmpty() ? json::object() : json::parse(body.toStdString(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        return attendanceRefuse("The body is not a JSON object", "المحتوى ليس كائن JSON");
    }
    // Branches off before the lookup of the token's owner, because roster() makes its own checks
    // of token and location and needs no employee. It also seeds for itself.
    if (path == QLatin1String("/api/location/attendance/hist")) {
        return roster(host, tenant, query, parsed, bearer);
    }
    const auto owner = bearer.isEmpty() ? std::nullopt : m_store.tokenOwner(bearer);
    if (!owner) {
        return Answer{401, QByteArrayLiteral(R"({"message":"Unauthenticated."})")};
    }
    // A valid token is not enough: its owner must be an employee of the tenant the request was
    // sent to. Otherwise the answer is 404 and not 401.
    const Employee* caller = employee(owner->first);
    if (!caller || caller->tenant != tenant) {
        return unknownEmployee();
    }
    // history() reads m_days without seeding, so it depends on this call.
    seedIfNeeded();
    // Returns before the list of operations is written, so reading a history leaves no trace in
    // operationsOn().
    if (historyRoute) {
        return history(*caller, query);
    }
    Answer answer;
    if (nextSearch || path == QLatin1String("/api/employees")) {
        // Both searches share one method. The GET sends its parameters in the URL, the POST as a
        // text of the same form under query in the body.
        answer = caller->manager ? search(host, parsed, nextSearch ? query : attendanceTextIn(parsed, "query")) : notAllowed();
    } else if (path.startsWith(QLatin1String("/api/manager/"))) {
        const Employee* target = nullptr;
        if (!caller->manager) {
            // The order of the tests matters: userId is checked before it is dereferenced, and
            // target is assigned before its tenant is compared. In the last branch target is
            // therefore an employee of this tenant.
            answer = notAllowed();
        } else if (const std::optional<qint64> userId = intIn(parsed, "user_id");
                   !userId || !(target = employee(*userId)) || target->tenant != tenant) {
            answer = unknownEmployee();
        } else {
            const QString timeKey = path.endsWith(QLatin1String("/start")) ? QStringLiteral("start_time")
                                                                           : QStringLiteral("end_time");
            // A manager has to give the time, so at holds a value in all the calls below. The
            // Latin-1 copy of the key is a temporary that lives until the end of this statement,
            // which is long enough because the key is not kept.
            const std::optional<QDateTime> at = managerTime(attendanceTextIn(parsed, timeKey.toLatin1().constData()));
            if (!at) {
                answer = attendanceRefuse("Enter a valid time", "أدخل وقتًا صحيحًا");
            } else if (path == QLatin1String("/api/manager/attendance/start")) {
                answer = start(*target, at, parsed.value("allowAdhoc", false));
            } else if (path == QLatin1String("/api/manager/attendance/end")) {
                answer = end(*target, at, intIn(parsed, "attendance_id"));
            } else if (path == QLatin1String("/api/manager/break/start")) {
                answer = breakStart(*target, at, intIn(parsed, "attendance_id"));
            } else {
                // A manager names the break to end, an employee the attendance it belongs to. The
                // id that is not given is passed as nullopt, and breakEnd() then skips its check.
                answer = breakEnd(*target, at, intIn(parsed, "break_id"), std::nullopt);
            }
        }
    } else if (path == QLatin1String("/api/location/attendance/start")) {
        // nullopt as the time means now. In these requests the employee acts for themselves and
        // cannot choose the time.
        answer = start(*caller, std::nullopt, parsed.value("allowAdhoc", false));
    } else if (path == QLatin1String("/api/location/attendance/end")) {
        answer = end(*caller, std::nullopt, intIn(parsed, "attendance_id"));
    } else if (path == QLatin1String("/api/employee/break/start")) {
        answer = breakStart(*caller, std::nullopt, intIn(parsed, "attendance_id"));
    } else {
        answer = breakEnd(*caller, std::nullopt, std::nullopt, intIn(parsed, "attendance_id"));
    }
    // Refusals are recorded with their status just like successes. The user noted is the caller,
    // so a manager's action is listed under the manager and not under the employee it changed.
    m_operations.push_back(Operation{path, caller->userId, parsed, answer.status});
    return answer;
}

AttendanceDesk::Answer AttendanceDesk::history(const Employee& caller, const QString& query)
{
    const QUrlQuery params = queryOf(query);
    const Employee* target = &caller;
    // Naming a user takes a manager, even when employees name themselves; without the parameter
    // they get their own days.
    if (const QString userId = param(params, "user_id"); !userId.isEmpty()) {
        if (!caller.manager) {
            return notAllowed();
        }
        bool okNumber = false;
        target = employee(userId.toLongLong(&okNumber));
        // A text that is not a number converts to 0, so okNumber is checked besides the lookup.
        // Managers see their own tenant only.
        if (!okNumber || !target || target->tenant != caller.tenant) {
            return unknownEmployee();
        }
    }
    const QDate today = now().date();
    // An empty parameter means the current month. Text that is not a number becomes 0, which
    // matches no date and gives an empty history, not a refusal.
    const int month = param(params, "month").isEmpty() ? today.month() : param(params, "month").toInt();
    const int year = param(params, "year").isEmpty() ? today.year() : param(params, "year").toInt();
    json days = json::object();
    // Each status starts at 0, so the answer has all six keys even for an empty month. The
    // contains() test below keeps days with a null status from being counted.
    json counts{{"missing-checkout", 0}, {"complete", 0}, {"incomplete", 0}, {"absent", 0}, {"time-off", 0}, {"holiday", 0}};
    for (const auto& [date, day] : m_days[target->userId]) {
        if (date.month() != month || date.year() != year) {
            continue;
        }
        days[dayKey(date).toStdString()] = day;
        if (day["status"].is_string() && counts.contains(day["status"].get<std::string>())) {
            counts[day["status"].get<std::string>()] = counts[day["status"].get<std::string>()].get<int>() + 1;
        }
    }
    // A fault holds for one history and is then cleared. The exchange takes whatever is set, so a
    // fault meant for roster() is used up here as well.
    const QString fault = std::exchange(m_fault, QString());
    if (fault == QLatin1String("bad-day-key")) {
        // Month 13 and day 45 make a key that no date parser can accept, while the rest of the
        // answer stays well formed.
        days["2025-13-45"] = {{"dayOfWeek", "Monday"}, {"schedule", nullptr}, {"attendance_records", json::array()}};
    } else if (fault == QLatin1String("unknown-type")) {
        // Replaces today's entry with a record of a type that the seeds and start() do not
        // produce, and whose attendance has no end key. The counts were taken before and do not
        // change.
        days[dayKey(today).toStdString()] = {
            {"dayOfWeek", dayName(today).toStdString()},
            {"schedule", nullptr},
            {"attendance_records",
             json::array({{{"type", "remote"},
                           {"attendance", {{"type", "ad-hoc"}, {"id", 1}, {"scanned_from", ""}, {"start", nullptr}}}}})}};
    }
    // Without any days attendance_records is an empty array, with days it is an object keyed by
    // date, so a client has to accept both forms.
    const json document{{"status", "success"},
                        {"attendance_records", days.empty() ? json::array() : days},
                        {"status_counts", counts},
                        {"pagination", {{"next_page_url", nullptr}, {"prev_page_url", nullptr}}}};
    return {200, QByteArray::fromStdString(document.dump())};
}

AttendanceDesk::Answer AttendanceDesk::search(const QString& host, const json&, const QString& query)
{
    const QUrlQuery params = queryOf(query);
    const QString term = param(params, "search").trimmed();
    // Ten per page by default, held between 1 and 100. Text that is not a number reads as 0 and is
    // raised to 1, and the page number is treated alike.
    const int perPage = std::clamp(param(params, "per_page").isEmpty() ? 10 : param(params, "per_page").toInt(), 1, 100);
    const int page = std::max(1, param(params, "page").isEmpty() ? 1 : param(params, "page").toInt());
    std::vector<const Employee*> found;
    // An empty term is contained in every name, so a search without one lists the whole tenant.
    for (const Employee& one : m_employees) {
        if (one.tenant == QLatin1String("demo") &&
            (one.name.contains(term, Qt::CaseInsensitive) || one.email.contains(term, Qt::CaseInsensitive))) {
            found.push_back(&one);
        }
    }
    json employees = json::array();
    // Page 2 of 25 results at 10 per page covers indexes 10 to 19 and page 3 covers 20 to 24. Page
    // 4 would begin at 30, past the limit of 25, so the list is empty.
    for (int i = (page - 1) * perPage; i < std::min<int>(int(found.size()), page * perPage); ++i) {
        const Employee& one = *found[std::size_t(i)];
        employees.push_back({{"user_id", one.userId},
                             {"name", one.name.toStdString()},
                             {"contact", one.contact.toStdString()},
                             {"email", one.email.toStdString()},
                             {"role", one.role.toStdString()},
                             {"employee_id", QStringLiteral("E-%1").arg(one.userId).toStdString()}});
    }
    json next = nullptr;
    if (page * perPage < int(found.size())) {
        QUrlQuery nextQuery;
        // Encoded before it is added, so that a percent sign or an ampersand in the term is still
        // plain text when the next request decodes it once. The encoded form is pure ASCII, which
        // is why fromLatin1 loses nothing.
        nextQuery.addQueryItem(QStringLiteral("search"), QString::fromLatin1(QUrl::toPercentEncoding(term)));
        nextQuery.addQueryItem(QStringLiteral("per_page"), QString::number(perPage));
        nextQuery.addQueryItem(QStringLiteral("page"), QString::number(page + 1));
        next = QString(QStringLiteral("https://") + host + QStringLiteral("/api/employees/search?") +
                       nextQuery.toString(QUrl::FullyEncoded))
                   .toStdString();
    }
    const json answer{{"status", "success"},
                      {"employees", employees},
                      {"pagination", {{"next_page_url", next}, {"current_page", page}, {"total", found.size()}}}};
    return {200, QByteArray::fromStdString(answer.dump())};
}

AttendanceDesk::Answer AttendanceDesk::roster(const QString& host, const QString& tenant, const QString& query,
                                              const json& body, const QString& bearer)
{
    const QUrlQuery params = queryOf(query);
    // Looks in the body first and then in the URL, so the same parameter may come either way and
    // the body wins. A value in the body that is not an integer falls through to the URL.
    const auto pick = [&](const char* key) -> std::optional<qint64> {
        if (const std::optional<qint64> inBody = intIn(body, key)) {
            return inBody;
        }
        bool okNumber = false;
        const qint64 value = param(params, key).toLongLong(&okNumber);
        return okNumber ? std::optional<qint64>(value) : std::nullopt;
    };
    const std::optional<qint64> locationId = pick("location_id");
    if (bearer.isEmpty() || !m_store.tokenValid(bearer)) {
        return {401, QByteArrayLiteral(R"({"message":"Unauthenticated."})")};
    }
    // Without m_grants any location is accepted from a valid token. A missing location gets the
    // same 403 as a forbidden one.
    if (!locationId || (m_grants && !m_grants(bearer, tenant, *locationId))) {
        return attendanceRefuse("This device may not read the location's attendance", "لا يمكن لهذا الجهاز قراءة حضور الموقع", 403);
    }
    seedIfNeeded();
    // today=1 asks for attendances that are still running, any other value for finished ones. It
    // does not filter by date: one left open days ago is active too.
    const bool active = pick("today").value_or(0) == 1;
    const int perPage = int(std::clamp<qint64>(pick("per_page").value_or(10), 1, 100));
    const int page = int(std::max<qint64>(1, pick("page").value_or(1)));
    std::vector<std::pair<QDateTime, json>> rows;
    // The main branch is the one location with rows. Any other that is granted gets an empty list
    // with status 200.
    if (*locationId == kMainBranch) {
        for (const auto& [userId, days] : m_days) {
            const Employee* one = employee(userId);
            if (!one || one->tenant != tenant) {
                continue;
            }
            for (const auto& [date, day] : days) {
                for (const json& record : day.at("attendance_records")) {
                    const json& attendance = record.at("attendance");
                    // Keeps a record when the end is null exactly if active ones are wanted. With
                    // active true, a finished record gives false != true and is skipped. Absences
                    // fall out before that, by their null start.
                    if (attendance.at("start").is_null() || attendance.at("end").is_null() != active) {
                        continue;
                    }
                    json row{{"start", attendance.at("start")},
                             {"employee_id", QStringLiteral("E-%1").arg(userId).toStdString()},
                             {"user_id", userId},
                             {"date", dayKey(date).toStdString()},
                             {"user_details",
                              {{"name", one->name.toStdString()},
                               {"contact", one->contact.toStdString()},
                               {"role", one->role.toStdString()},
                               {"email", one->email.toStdString()}}}};
                    // A running attendance has no end key in its row, where the stored record has
                    // a null.
                    if (!attendance.at("end").is_null()) {
                        row["end"] = attendance.at("end");
                    }
                    const std::string status = attendance.value("status", std::string());
                    // The roster spells this status with a space where the stored record has a
                    // hyphen. Statuses other than these two, such as attended, are left out of the
                    // row.
                    if (status == "on-time") {
                        row["status"] = "on time";
                    } else if (status == "late") {
                        row["status"] = "late";
                    }
                    if (record.contains("slot")) {
                        const json& slot = record.at("slot");
                        row["slot"] = {{"id", slot.at("id")},
                                       {"schedule_template_id", 1},
                                       {"day", dayName(date).toLower().toStdString()},
                                       {"start_time", slot.at("start")},
                                       {"end_time", slot.at("end")},
                                       {"period", slot.at("period")},
                                       {"ends_next_day", slot.at("ends_next_day")},
                                       {"notes", slot.value("notes", json())},
                                       {"is_active", true}};
                    }
                    // The start is kept beside the row as a time, so the sort compares times and
                    // does not have to parse the JSON again.
                    rows.emplace_back(readStamp(attendance.at("start").get<std::string>()), row);
                }
            }
        }
    }
    // Newest first, and before the paging, since a page is a slice of the sorted list. Rows with
    // the same start have no promised order among themselves.
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    json attendances = json::array();
    for (int i = (page - 1) * perPage; i < std::min<int>(int(rows.size()), page * perPage); ++i) {
        attendances.push_back(rows[std::size_t(i)].second);
    }
    json next = nullptr;
    if (page * perPage < int(rows.size())) {
        // The foreign fault makes the link to the next page point to another host, while the rows
        // stay as they are. Unlike in history(), it is not cleared here and holds for later
        // rosters.
        const QString base = m_fault == QLatin1String("foreign") ? QStringLiteral("https://evil.example.com")
                                                                 : QStringLiteral("https://") + host;
        // The link carries nothing but the page number. The location, today and per_page have to
        // be sent again with the next request; without a location it would be answered with 403.
        next = QString(base + QStringLiteral("/api/location/attendance/hist?page=%1").arg(page + 1)).toStdString();
    }
    const json answer{{"attendances", attendances},
                      {"pagination",
                       {{"total", rows.size()},
                        {"per_page", perPage},
                        {"current_page", page},
                        {"next_page_url", next},
                        {"prev_page_url", nullptr}}}};
    return {200, QByteArray::fromStdString(answer.dump())};
}

// Opens an attendance at the given time, or now. The checks come before the record is built, so a
// refusal adds no record and uses up no id.
AttendanceDesk::Answer AttendanceDesk::start(const Employee& who, std::optional<QDateTime> at, bool allowAdhoc)
{
    const QDateTime when = at.value_or(now());
    // One minute of tolerance for clocks that differ: at 10:00:00 a start at 10:01:00 passes and
    // one at 10:01:01 is refused.
    if (when > now().addSecs(60)) {
        return attendanceRefuse("The time can't be in the future", "لا يمكن أن يكون الوقت في المستقبل");
    }
    // An attendance left open yesterday blocks a new start as well. The call also seeds, so the
    // days used below belong to the current date.
    if (openRecord(who.userId)) {
        return attendanceRefuse("An attendance is already open", "يوجد حضور مفتوح بالفعل");
    }
    const QDate date = when.date();
    std::map<QDate, json>& days = m_days[who.userId];
    if (!days.contains(date)) {
        days[date] = dayFor(who, date);
        // dayFor() leaves the schedule null on a holiday or a day off. It is set again here, so a
        // day created by a start has the shift's schedule, while a seeded Friday keeps its null
        // and needs allowAdhoc.
        days[date]["schedule"] = schedule(who);
    }
    json& day = days[date];
    const json schedule = day.at("schedule");
    if (schedule.is_null() && !allowAdhoc) {
        return attendanceRefuse("No schedule for this day: ask for an ad-hoc start", "لا يوجد جدول لهذا اليوم: اطلب بدءًا استثنائيًا");
    }
    const std::string kind = schedule.is_null() ? "ad-hoc" : schedule.at("type").get<std::string>();
    // A fixed attendance is entered as on time whatever the hour; lateness is not worked out here.
    json attendance{{"type", kind},
                    {"id", m_nextId++},
                    {"scanned_from", "Main branch"},
                    {"start", stamp(when).toStdString()},
                    {"end", nullptr},
                    {"status", kind == "fixed" ? "on-time" : "attended"}};
    json record{{"type", kind}, {"attendance", attendance}};
    if (kind == "fixed") {
        const bool night = who.shift == QLatin1String("fixed-night");
        record["slot"] = night ? json{{"id", 31}, {"start", "22:00:00"}, {"end", "06:00:00"}, {"ends_next_day", 1},
                                      {"period", "night"}, {"notes", nullptr}}
                               : json{{"id", 21}, {"start", "08:00:00"}, {"end", "16:00:00"}, {"ends_next_day", 0},
                                      {"period", "morning"}, {"notes", nullptr}};
        // record holds a copy of attendance by now, so additions have to go through record.
        // Written to the local variable they would be lost.
        record["attendance"]["late_by_min"] = 0;
    } else if (kind == "flexible") {
        // The break list starts empty and the totals at 0. breakStart() adds to the list, and
        // breakEnd() to used_break_sec.
        record["breaks"] = json::array();
        record["attendance"]["attended_duration_sec"] = 0;
        record["attendance"]["used_break_sec"] = 0;
        record["attendance"]["exceeded_break_sec"] = 0;
    }
    day["attendance_records"].push_back(record);
    // Stays incomplete until end() sets complete. On a holiday or a day off this replaces the
    // status the day had.
    day["status"] = "incomplete";
    // The callback is optional and runs after the record is stored, so one that looks at the desk
    // finds the attendance there.
    if (m_attended) {
        m_attended(who.userId, true);
    }
    return attendanceOk("Attendance started", "تم بدء الحضور");
}

AttendanceDesk::Answer AttendanceDesk::end(const Employee& who, std::optional<QDateTime> at,
                                           std::optional<qint64> attendanceId)
{
    const QDateTime when = at.value_or(now());
    if (when > now().addSecs(60)) {
        return attendanceRefuse("The time can't be in the future", "لا يمكن أن يكون الوقت في المستقبل");
    }
    const auto open = openRecord(who.userId);
    if (!open) {
        return attendanceRefuse("There is no open attendance", "لا يوجد حضور مفتوح");
    }
    // The date comes from openRecord() and not from the time of the end: a night shift closed in
    // the morning is completed on the day it began. The index still fits, because nothing is added
    // or removed in between.
    json& record = m_days[who.userId][open->first]["attendance_records"][open->second];
    // An id is checked only if one was given; without it the running attendance is the one that
    // ends.
    if (attendanceId && record.at("attendance").at("id").get<qint64>() != *attendanceId) {
        return attendanceRefuse("The attendance is not open", "الحضور غير مفتوح");
    }
    // An end equal to the start is accepted and gives an attendance of no length. Stored times
    // have no fractions of a second, so ending right after a start passes too.
    if (when < readStamp(record.at("attendance").at("start").get<std::string>())) {
        return attendanceRefuse("The end can't be before the start", "لا يمكن أن يكون الانصراف قبل الحضور");
    }
    record["attendance"]["end"] = stamp(when).toStdString();
    m_days[who.userId][open->first]["status"] = "complete";
    return attendanceOk("Attendance ended", "تم إنهاء الحضور");
}

AttendanceDesk::Answer AttendanceDesk::breakStart(const Employee& who, std::optional<QDateTime> at,
                                                  std::optional<qint64> attendanceId)
{
    const QDateTime when = at.value_or(now());
    if (when > now().addSecs(60)) {
        return attendanceRefuse("The time can't be in the future", "لا يمكن أن يكون الوقت في المستقبل");
    }
    const auto open = openRecord(who.userId);
    if (!open) {
        return attendanceRefuse("There is no open attendance", "لا يوجد حضور مفتوح");
    }
    json& day = m_days[who.userId][open->first];
    json& record = day["attendance_records"][open->second];
    if (attendanceId && record.at("attendance").at("id").get<qint64>() != *attendanceId) {
        return attendanceRefuse("The attendance is not open", "الحضور غير مفتوح");
    }
    // The order protects the last test: value() throws on a null schedule, so null is ruled out
    // first. A schedule without an allowance counts as 0 and is refused like one that forbids
    // breaks.
    if (record.at("type") != "flexible" || day.at("schedule").is_null() ||
        day.at("schedule").value("allowed_break_sec", 0) <= 0) {
        return attendanceRefuse("This shift has no break allowance", "لا يوجد رصيد استراحة لهذه الوردية");
    }
    json& breaks = record["breaks"];
    // Looking at the last break is enough, because a new one is added only after the one before it
    // has ended.
    if (!breaks.empty() && breaks.back().at("end").is_null()) {
        return attendanceRefuse("A break is already open", "هناك استراحة مفتوحة بالفعل");
    }
    if (when < readStamp(record.at("attendance").at("start").get<std::string>())) {
        return attendanceRefuse("The break can't start before the attendance", "لا يمكن أن تبدأ الاستراحة قبل الحضور");
    }
    // The null end marks the break as running. breakEnd() looks for it and fills in both the end
    // and the duration.
    breaks.push_back({{"id", m_nextId++}, {"start", stamp(when).toStdString()}, {"end", nullptr}, {"duration_sec", nullptr}});
    return attendanceOk("Break started", "تم بدء الاستراحة");
}

AttendanceDesk::Answer AttendanceDesk::breakEnd(const Employee& who, std::optional<QDateTime> at,
                                                std::optional<qint64> breakId, std::optional<qint64> attendanceId)
{
    const QDateTime when = at.value_or(now());
    if (when > now().addSecs(60)) {
        return attendanceRefuse("The time can't be in the future", "لا يمكن أن يكون الوقت في المستقبل");
    }
    const auto open = openRecord(who.userId);
    if (!open) {
        return attendanceRefuse("There is no open attendance", "لا يوجد حضور مفتوح");
    }
    json& record = m_days[who.userId][open->first]["attendance_records"][open->second];
    if (attendanceId && record.at("attendance").at("id").get<qint64>() != *attendanceId) {
        return attendanceRefuse("The attendance is not open", "الحضور غير مفتوح");
    }
    json& breaks = record["breaks"];
    // Fixed and ad-hoc records have no break list, and operator[] then gives null. That is why the
    // type is tested before back(), which needs a list with at least one entry.
    if (!breaks.is_array() || breaks.empty() || !breaks.back().at("end").is_null()) {
        return attendanceRefuse("There is no open break", "لا توجد استراحة مفتوحة");
    }
    json& last = breaks.back();
    if (breakId && last.at("id").get<qint64>() != *breakId) {
        return attendanceRefuse("The break is not open", "الاستراحة غير مفتوحة");
    }
    const QDateTime began = readStamp(last.at("start").get<std::string>());
    if (when < began) {
        return attendanceRefuse("The break can't end before it starts", "لا يمكن أن تنتهي الاستراحة قبل بدايتها");
    }
    last["end"] = stamp(when).toStdString();
    // Whole seconds between the stored start and the end: 12:00:00 to 12:20:30 gives 1230. The
    // same number is added to the attendance's total, so 600 seconds used before become 1830.
    last["duration_sec"] = began.secsTo(when);
    json& attendance = record["attendance"];
    attendance["used_break_sec"] = attendance.value("used_break_sec", qint64(0)) + began.secsTo(when);
    return attendanceOk("Break ended", "تم إنهاء الاستراحة");
}

} // namespace zarvo::devbackend
