/*
 * Answers a tenant's task routes, and the routes for a ticket's tasks, from tables held in memory.
 * route() settles whether a request belongs here, who the bearer is and which handler runs. The
 * handlers check rights through the people table, then read or change the tasks and comments that
 * seed() put there. A change also goes out as frames, one set per person whom audience() relates
 * to the task, and wireTask() shapes a task for the person who will read it. Lists are paged by
 * cursors that hold a plain offset. The people must be in place before seeding, since the seeded
 * rows look them up.
 */
#include "tasks_desk.h"

#include "backend_store.h"

#include <QDateTime>
#include <QUrlQuery>
#include <algorithm>

namespace zarvo::devbackend {

namespace {

using Json = TasksDesk::Json;

// The one tenant served: route() answers 404 for another on its own paths, and emitFrame() stamps
// this name on the frames it publishes.
const QString kTenant = QStringLiteral("demo");

// dump() throws on text that is not UTF-8. Strings taken from a request have already passed the
// JSON parser, which refuses such text, so they can be echoed back here.
QByteArray body(const Json& json) { return QByteArray::fromStdString(json.dump()); }

// A braced list whose items are all pairs led by a string becomes a JSON object, not an array. The
// larger literals below rely on this too.
Json tasksBilingual(const char* en, const char* ar) { return Json{{"en", en}, {"ar", ar}}; }

// The error shape of the handlers: "status" is "error" and the message comes in both languages.
// The 401 in route() differs, with a plain string as its message.
TasksDesk::Answer tasksRefuse(int status, const char* en, const char* ar)
{
    return {status, body(Json{{"status", "error"}, {"message", tasksBilingual(en, ar)}})};
}

// These lists feed the dropdowns of the info route and the checks in create() and update(), so a
// choice added here is both offered and accepted. They are built on first use, which avoids any
// dependence on the order of static initialisation.
const Json& tasksStatuses()
{
    static const Json list = Json::array({tasksBilingual("To Do", "قيد الانتظار"), tasksBilingual("In Progress", "قيد التنفيذ"),
                                          tasksBilingual("Completed", "مكتملة")});
    return list;
}
// The order counts: seed() picks by index with i % 3, so task 1 is "Normal", task 2 "Low" and task
// 3 "High".
const Json& priorities()
{
    static const Json list =
        Json::array({tasksBilingual("High", "عالية"), tasksBilingual("Normal", "عادية"), tasksBilingual("Low", "منخفضة")});
    return list;
}
const Json& types()
{
    static const Json list = Json::array({tasksBilingual("Task", "مهمة"), tasksBilingual("Approval", "موافقة")});
    return list;
}
const Json& tasksCategories()
{
    static const Json list = Json::array({tasksBilingual("Shelves", "الرفوف"), tasksBilingual("Support", "الدعم")});
    return list;
}

// Matches the English name exactly, case included. An Arabic name, a null or a missing field
// (passed in as null) is not listed.
bool listed(const Json& options, const Json& value)
{
    if (!value.is_string()) {
        return false;
    }
    return std::any_of(options.begin(), options.end(), [&](const Json& option) { return option.at("en") == value; });
}

// Turns an offset into an opaque-looking token: 15 becomes "page:15" and then "cGFnZToxNQ==". The
// "=" padding may stay in a query string, because QUrlQuery splits a pair at its first "=".
QString cursorAt(std::size_t offset)
{
    return QString::fromLatin1(QByteArray("page:" + QByteArray::number(qulonglong(offset))).toBase64(QByteArray::Base64UrlEncoding));
}

// The reverse of cursorAt(). fromBase64() skips characters it does not know instead of failing, so
// the "page:" prefix and the number check are what reject a made-up cursor. The offset is not held
// against a list's length here: 60 on a list of 40 gives an empty page with no more to come.
std::optional<std::size_t> offsetOf(const QString& cursor)
{
    const QByteArray raw = QByteArray::fromBase64(cursor.toLatin1(), QByteArray::Base64UrlEncoding);
    if (!raw.startsWith("page:")) {
        return std::nullopt;
    }
    bool ok = false;
    const qulonglong offset = raw.mid(5).toULongLong(&ok);
    return ok ? std::optional<std::size_t>(offset) : std::nullopt;
}

// Reads a date with a time, or a bare date, which then means midnight. Text that fits neither
// pattern gives none, as with a "T" between date and time or a day the month lacks. The same
// reading checks requests and sorts lists, so a date that was accepted can also be ordered.
std::optional<QDateTime> dueDateOf(const Json& value)
{
    if (!value.is_string()) {
        return std::nullopt;
    }
    const QString text = QString::fromStdString(value.get<std::string>());
    for (const char* pattern : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd"}) {
        const QDateTime parsed = QDateTime::fromString(text, QString::fromLatin1(pattern));
        if (parsed.isValid()) {
            return parsed;
        }
    }
    return std::nullopt;
}

// None for a null person or one without an integer id. An empty optional equals no caller id, so
// such a task belongs to nobody in the comparisons below.
std::optional<qint64> idOf(const Json& user)
{
    return user.is_object() && user.contains("id") && user.at("id").is_number_integer()
        ? std::optional<qint64>(user.at("id").get<qint64>())
        : std::nullopt;
}

// Open before completed, then by due date (none last), then by id.
bool listedBefore(const Json& a, const Json& b)
{
    // Completion is read from "status", the field a client changes; update() derives
    // "is_completed" from it.
    const bool aDone = a.at("status") == "Completed";
    const bool bDone = b.at("status") == "Completed";
    if (aDone != bDone) {
        return !aDone;
    }
    const std::optional<QDateTime> aDue = dueDateOf(a.value("due_date", Json()));
    const std::optional<QDateTime> bDue = dueDateOf(b.value("due_date", Json()));
    // Reaching past this test means both have a date or neither has, so two undated tasks fall
    // through to their ids.
    if (aDue.has_value() != bDue.has_value()) {
        return aDue.has_value();
    }
    if (aDue && *aDue != *bDue) {
        return *aDue < *bDue;
    }
    // Ids are unique, so no two tasks tie and the order is the same on each request. Paging by
    // offset depends on that.
    return a.at("id").get<qint64>() < b.at("id").get<qint64>();
}

} // namespace

TasksDesk::TasksDesk(BackendStore& store, QDate today) : m_store(store)
{
    // Filled before seed() runs, which names these people in its tasks and reads an author's name
    // without a null check. A flag left out at the end of a row keeps the member's default.
    m_people = {{kLead, QStringLiteral("Lina Lead"), QStringLiteral("lead@demo.test"), true, true, true},
                {kMember, QStringLiteral("Majed Member"), QStringLiteral("member@demo.test"), false, true},
                {kStaff, QStringLiteral("Sami Staff"), QStringLiteral("staff@demo.test"), false, false},
                // Outside the task team; they raise the tickets whose tasks
                // they then report.
                {kManager, QStringLiteral("Mona Manager"), QStringLiteral("manager@demo.test"), false, false},
                {kHelpdesk, QStringLiteral("Hana Helpdesk"), QStringLiteral("helpdesk@demo.test"), false, false}};
    seed(today);
}

// Null for an id that is not in the table. A valid bearer may belong to such a user, so callers
// test the result before reading a right from it.
const TasksDesk::Person* TasksDesk::person(qint64 id) const
{
    const auto it = std::find_if(m_people.begin(), m_people.end(), [id](const Person& p) { return p.id == id; });
    return it == m_people.end() ? nullptr : &*it;
}

std::optional<qint64> TasksDesk::userIdOf(const QString& email) const
{
    for (const Person& p : m_people) {
        if (p.email.compare(email, Qt::CaseInsensitive) == 0) {
            return p.id;
        }
    }
    return std::nullopt;
}

// An unknown id still gives an object with that id and a null name and e-mail, so idOf() can read
// the person back from a stored task.
TasksDesk::Json TasksDesk::userJson(qint64 id) const
{
    const Person* p = person(id);
    if (!p) {
        return Json{{"id", id}, {"name", nullptr}, {"email", nullptr}};
    }
    return Json{{"id", id}, {"name", p->name.toStdString()}, {"email", p->email.toStdString()}};
}

bool TasksDesk::leads(qint64 caller) const
{
    const Person* p = person(caller);
    return p && p->leadsSupport;
}

// The one rule for seeing, changing and commenting on a task, and for "can_edit": the caller is
// responsible for it, reports it, or leads while the assignee is in the department. Having created
// a task gives no right by itself. Both person fields must exist in the task, because at() throws
// on a missing key.
bool TasksDesk::concerns(const Json& task, qint64 caller) const
{
    const std::optional<qint64> responsible = idOf(task.at("responsible"));
    const std::optional<qint64> reporter = idOf(task.at("reporter"));
    if (responsible == caller || reporter == caller) {
        return true;
    }
    const Person* assignee = responsible ? person(*responsible) : nullptr;
    return leads(caller) && assignee && assignee->inSupport;
}

// The ids come newest first, the order in which comments are stored. A task without comments, or
// an unknown one, gives an empty list.
std::vector<qint64> TasksDesk::commentIdsOf(qint64 task) const
{
    std::vector<qint64> ids;
    if (const auto it = m_comments.find(task); it != m_comments.end()) {
        for (const Json& comment : it->second) {
            ids.push_back(comment.at("id").get<qint64>());
        }
    }
    return ids;
}

// Counts accepted updates; a refused one leaves it alone. The count outlives a deleted task, and
// mixes with no other, as task ids are not handed out again.
int TasksDesk::updatesOf(qint64 id) const
{
    const auto it = m_updates.find(id);
    return it == m_updates.end() ? 0 : it->second;
}

// The text has whole seconds, so two changes in the same second would look alike. Each call
// therefore runs one second further ahead of the real clock, which keeps later stamps greater than
// earlier ones. Comments take the real time instead.
QString TasksDesk::stamp()
{
    return QDateTime::currentDateTimeUtc().addSecs(++m_clock).toString(Qt::ISODate);
}

// wireTask() and comments() pass each comment through here, so a change to the listed form belongs
// in this place. The stored form is the listed form as it stands.
TasksDesk::Json TasksDesk::commentJson(const Json& comment) const { return comment; }

TasksDesk::Json TasksDesk::wireTask(const Json& task, qint64 viewer) const
{
    // Works on a copy. "comments", "has_more_comments" and "can_edit" are worked out for this
    // answer and are not part of the stored task.
    Json wire = task;
    const qint64 id = task.at("id").get<qint64>();
    const auto it = m_comments.find(id);
    // An empty list that outlives the reference below, so a task without comments needs neither a
    // copy nor a special case.
    const std::vector<Json> none;
    const std::vector<Json>& all = it == m_comments.end() ? none : it->second;
    Json inline_ = Json::array();
    for (std::size_t i = 0; i < all.size() && i < std::size_t(kInlineComments); ++i) {
        inline_.push_back(commentJson(all[i]));
    }
    const bool more = all.size() > std::size_t(kInlineComments);
    wire["has_more_comments"] = more;
    // The back-end sends a task's comments in either shape: by turns here.
    if (id % 2 == 1) {
        wire["comments"] = inline_;
    } else {
        // The cursor points just past the inline comments, so comments() carries on from there
        // without a gap or a repeat, though its own pages have another size constant.
        wire["comments"] = Json{{"data",
                                 {{"comments", inline_},
                                  {"pagination",
                                   {{"per_page", kInlineComments},
                                    {"next_cursor", more ? Json(cursorAt(kInlineComments).toStdString()) : Json()},
                                    {"prev_cursor", nullptr},
                                    {"has_more_pages", more},
                                    {"total", all.size()}}}}}};
    }
    // Depends on who reads: the same task may be editable in one person's answer and not in
    // another's.
    wire["can_edit"] = concerns(task, viewer);
    return wire;
}

// Keeps the next free id above any id stored, which is what lets create() take it without a
// search. Storing under an id already in use replaces that task.
void TasksDesk::putTask(Json task)
{
    // Read before the task is moved from in the last step.
    const qint64 id = task.at("id").get<qint64>();
    m_nextTask = std::max(m_nextTask, id + 1);
    m_tasks[id] = std::move(task);
}

void TasksDesk::seed(QDate today)
{
    const char* names[] = {"Restock shelf", "Count the cold room", "Check price tags", "Clean the display",
                           "Approve the returns", "Prepare the weekly order", "Fix the label printer",
                           "Train the new cashier"};
    // Everything follows from the id, so a test can tell a task's fields from its number alone.
    // The first name used is the second in the list: task 1 is "Count the cold room 1", and task 8
    // comes back to "Restock shelf 8".
    for (qint64 i = 1; i <= 40; ++i) {
        // Completed is tested first, so task 15, a multiple of both 5 and 3, is Completed and not
        // In Progress.
        const QString status = i % 5 == 0 ? QStringLiteral("Completed")
                                          : (i % 3 == 0 ? QStringLiteral("In Progress") : QStringLiteral("To Do"));
        qint64 responsible = kMember;
        // Tasks 4, 8, 12 and so on go to the lead; 3, 11, 19, 27 and 35 go to the staff member
        // outside the department; the rest stay with the member.
        if (i % 4 == 0) {
            responsible = kLead;
        } else if (i % 8 == 3) {
            responsible = kStaff;
        }
        // The reporter is picked so as to differ from the person responsible, which keeps the
        // "user" and "reporter" lists of one person apart in the seeded data.
        const qint64 reporter = responsible == kLead ? kMember : kLead;
        const bool approval = i % 7 == 0;
        // Spreads due dates from 10 days before today to 20 after, between 09:00 and 16:00. Task 1
        // is due 9 days ago at 10:00, task 10 today at 11:00, and task 31 wraps round to 10 days
        // ago at 16:00.
        const QDateTime due(today.addDays(int(i % 31) - 10), QTime(int(9 + i % 8), 0));
        // Higher ids are younger: task 40 was created now, task 1 39 days ago.
        const QDateTime created = QDateTime::currentDateTimeUtc().addDays(-int(40 - i));
        Json task{{"id", i},
                  {"created_at", created.toString(Qt::ISODate).toStdString()},
                  {"updated_at", created.toString(Qt::ISODate).toStdString()},
                  {"deleted_at", nullptr},
                  {"name", QStringLiteral("%1 %2").arg(QString::fromLatin1(names[i % 8])).arg(i).toStdString()},
                  {"description", QStringLiteral("Task %1 of the Support team").arg(i).toStdString()},
                  {"due_date", due.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString()},
                  {"status", status.toStdString()},
                  {"reporter", userJson(reporter)},
                  {"responsible", userJson(responsible)},
                  {"creator", userJson(reporter)},
                  {"referenceable_type", nullptr},
                  {"referenceable_id", nullptr},
                  {"priority", priorities()[std::size_t(i % 3)].at("en")},
                  {"is_completed", status == QLatin1String("Completed")},
                  {"completed_at", nullptr},
                  {"type", approval ? "Approval" : "Task"},
                  {"category", i % 2 ? "Shelves" : "Support"},
                  {"completion_action_done", false},
                  {"attached_file", Json::array()},
                  {"is_approval", approval},
                  {"is_approved", nullptr}};
        putTask(std::move(task));
        // Task 1 gets a long thread, tasks 2 to 5 two comments each, and the others none.
        const int count = i == 1 ? 23 : (i <= 5 ? 2 : 0);
        for (int c = 0; c < count; ++c) {
            const qint64 author = c % 2 ? kMember : kLead;
            // One hour apart, oldest first: on task 1 the first note is 23 hours old and the last
            // is 1 hour old.
            const QString at = QDateTime::currentDateTimeUtc().addSecs(-3600 * (count - c)).toString(Qt::ISODate);
            Json comment{{"id", m_nextComment++},
                         {"commentator_id", QString::number(author).toStdString()},
                         {"commentator_name", person(author)->name.toStdString()},
                         {"original_text", QStringLiteral("Note %1 on task %2").arg(c + 1).arg(i).toStdString()},
                         {"is_read_web", false},
                         {"is_read_app", false},
                         {"created_at", at.toStdString()},
                         {"updated_at", at.toStdString()}};
            // Put at the front, so the thread reads newest first although it is made oldest first.
            // addComment() keeps the same order, and the inline comments and the comment pages
            // rely on it.
            m_comments[i].insert(m_comments[i].begin(), std::move(comment));
        }
    }
}

std::optional<TasksDesk::Answer> TasksDesk::route(const QString& tenant, const QString& method, const QString& path,
                                                  const QString& query, const QByteArray& raw, const QString& bearer)
{
    // Of the ticket routes only a ticket's tasks are the desk's, listed and
    // created at "/api/tickets/tasks/<ticket id>/tasks".
    const bool ticketTask = (method == QLatin1String("POST") || method == QLatin1String("GET"))
        && path.startsWith(QLatin1String("/api/tickets/tasks/")) && path.endsWith(QLatin1String("/tasks"));
    // None hands the request back to the caller to try elsewhere. Past this point there is an
    // answer in every case, so a wrong path or method under "/api/tasks/" ends as a 404 from the
    // desk.
    if (!path.startsWith(QLatin1String("/api/tasks/")) && !ticketTask) {
        return std::nullopt;
    }
    if (tenant != kTenant) {
        return tasksRefuse(404, "Not found", "غير موجود");
    }
    // An empty bearer, one that is not valid and one without an owner all lead to the same 401.
    // This comes before the path is matched further, so an unknown task path needs a valid bearer
    // to get its 404.
    const std::optional<std::pair<qint64, QString>> owner =
        bearer.isEmpty() || !m_store.tokenValid(bearer) ? std::nullopt : m_store.tokenOwner(bearer);
    if (!owner) {
        return Answer{401, QByteArrayLiteral(R"({"message":"Unauthenticated."})")};
    }
    const qint64 caller = owner->first;
    // Takes the text up to the next slash: "/api/tasks/show/12" gives 12, and so does
    // "/api/tasks/show/12/x". Nothing, or text that is no number, gives none.
    const auto idAfter = [&path](const char* prefix) -> std::optional<qint64> {
        const QString rest = path.mid(qsizetype(qstrlen(prefix)));
        bool ok = false;
        const qint64 id = rest.section(u'/', 0, 0).toLongLong(&ok);
        return ok ? std::optional<qint64>(id) : std::nullopt;
    };
    const bool get = method == QLatin1String("GET");
    if (ticketTask) {
        const std::optional<qint64> ticket = idAfter("/api/tickets/tasks/");
        // No ticket is looked up, so any id above 0 passes. The number check also catches
        // "/api/tickets/tasks/tasks", which fits both the prefix and the suffix because they share
        // a slash.
        if (!ticket || *ticket <= 0) {
            return tasksRefuse(404, "No such ticket", "لا توجد تذكرة بهذا الرقم");
        }
        // ticketTask is true for GET and POST alone, so what is not a GET here is a POST.
        return get ? ticketTasks(caller, *ticket, query) : create(caller, *ticket, raw);
    }
    if (get && path == QLatin1String("/api/tasks/user/list")) {
        return list(QStringLiteral("user"), caller, query);
    }
    if (get && path == QLatin1String("/api/tasks/team/list")) {
        return list(QStringLiteral("team"), caller, query);
    }
    if (get && path == QLatin1String("/api/tasks/reporter/list")) {
        return list(QStringLiteral("reporter"), caller, query);
    }
    if (get && path == QLatin1String("/api/tasks/info")) {
        Json members = Json::array();
        for (const Person& p : m_people) {
            if (p.inSupport) {
                members.push_back(userJson(p.id));
            }
        }
        // Unlike the other answers, "status" is the boolean true and the lists sit under
        // "dropdowns" instead of "data". The members carry their e-mail here, which the list route
        // leaves out.
        return Answer{200, body(Json{{"status", true},
                                     {"message", tasksBilingual("Task lists", "قوائم المهام")},
                                     {"dropdowns",
                                      {{"statuses", tasksStatuses()},
                                       {"priorities", priorities()},
                                       {"types", types()},
                                       {"categories", tasksCategories()},
                                       {"department_members", members}}}})};
    }
    if (get && path.startsWith(QLatin1String("/api/tasks/show/"))) {
        const std::optional<qint64> id = idAfter("/api/tasks/show/");
        // An id that is no number gets the same 404 as a task that does not exist.
        return id ? show(caller, *id) : tasksRefuse(404, "No such task", "لا توجد مهمة بهذا الرقم");
    }
    if (method == QLatin1String("PUT") && path.startsWith(QLatin1String("/api/tasks/update/"))) {
        const std::optional<qint64> id = idAfter("/api/tasks/update/");
        return id ? update(caller, *id, raw) : tasksRefuse(404, "No such task", "لا توجد مهمة بهذا الرقم");
    }
    if (get && path.startsWith(QLatin1String("/api/tasks/list/comments/"))) {
        const std::optional<qint64> id = idAfter("/api/tasks/list/comments/");
        return id ? comments(caller, *id, query) : tasksRefuse(404, "No such task", "لا توجد مهمة بهذا الرقم");
    }
    if (method == QLatin1String("POST") && path.startsWith(QLatin1String("/api/tasks/add/comment/"))) {
        const std::optional<qint64> id = idAfter("/api/tasks/add/comment/");
        return id ? addComment(caller, *id, raw) : tasksRefuse(404, "No such task", "لا توجد مهمة بهذا الرقم");
    }
    return tasksRefuse(404, "Not found", "غير موجود");
}

// Filters, sorts, then cuts one page. The whole list is rebuilt on each request, so a cursor fits
// only while the filters and the tasks stay as they were when it was given.
TasksDesk::Answer TasksDesk::list(const QString& which, qint64 caller, const QString& query)
{
    if (which == QLatin1String("team") && !leads(caller)) {
        return tasksRefuse(403, "Only a team lead sees the team's tasks", "مهام الفريق لقائد الفريق فقط");
    }
    const QUrlQuery items(query);
    // Gathers all values of a repeated key. Keys are compared after decoding, so the brackets may
    // come percent-encoded. A space has to be sent as %20: Qt leaves "+" as it is, and "To+Do"
    // matches no status.
    const auto values = [&items](const char* key) {
        QStringList out;
        for (const auto& [name, value] : items.queryItems(QUrl::FullyDecoded)) {
            if (name == QLatin1String(key)) {
                out << value;
            }
        }
        return out;
    };
    const QStringList byStatus = values("filters[status][]");
    const QStringList byPriority = values("filters[priority][]");
    const QStringList byType = values("filters[type][]");
    const QStringList byAssigned = values("filters[assigned][]");
    // Pointers into the stored tasks, which saves copying them to sort. Nothing may add or remove
    // a task until the page is built.
    std::vector<const Json*> matching;
    for (const auto& [id, task] : m_tasks) {
        const std::optional<qint64> responsible = idOf(task.at("responsible"));
        const std::optional<qint64> reporter = idOf(task.at("reporter"));
        bool mine = false;
        if (which == QLatin1String("user")) {
            mine = responsible == caller;
        } else if (which == QLatin1String("reporter")) {
            mine = reporter == caller;
        } else {
            const Person* assignee = responsible ? person(*responsible) : nullptr;
            // Leaves out the lead's own tasks, so the "team" and "user" lists do not overlap. Task
            // 4, assigned to the lead, is in the second; task 3, whose assignee is outside the
            // department, is in neither and reaches the lead as its reporter.
            mine = assignee && assignee->inSupport && responsible != caller;
        }
        // No value for a filter lets every task through. Several values of one filter are
        // alternatives, while different filters must all match. A field that is not a string fails
        // any filter that is set.
        const auto passes = [](const QStringList& wanted, const Json& value) {
            return wanted.isEmpty() || (value.is_string() && wanted.contains(QString::fromStdString(value.get<std::string>())));
        };
        if (!mine || !passes(byStatus, task.at("status")) || !passes(byPriority, task.at("priority"))
            || !passes(byType, task.at("type"))) {
            continue;
        }
        // Compares the id as text, so "02" does not find person 2. A task without a person
        // responsible fails once this filter is set.
        if (!byAssigned.isEmpty() && !(responsible && byAssigned.contains(QString::number(*responsible)))) {
            continue;
        }
        matching.push_back(&task);
    }
    std::sort(matching.begin(), matching.end(), [](const Json* a, const Json* b) { return listedBefore(*a, *b); });
    std::size_t offset = 0;
    // An empty cursor counts as none and gives the first page; one that cannot be read is a 422,
    // not a silent restart.
    if (const QString cursor = items.queryItemValue(QStringLiteral("cursor"), QUrl::FullyDecoded); !cursor.isEmpty()) {
        const std::optional<std::size_t> at = offsetOf(cursor);
        if (!at) {
            return tasksRefuse(422, "The cursor is not valid", "المؤشر غير صالح");
        }
        offset = *at;
    }
    bool sizeOk = false;
    // A missing, zero, negative or unreadable size falls back to the default instead of being
    // refused, and a large one is capped: 250 gives 100.
    const int asked = items.queryItemValue(QStringLiteral("per_page")).toInt(&sizeOk);
    const std::size_t size = std::size_t(sizeOk && asked > 0 ? std::min(asked, 100) : kPageSize);
    Json tasks = Json::array();
    for (std::size_t i = offset; i < matching.size() && i < offset + size; ++i) {
        tasks.push_back(wireTask(*matching[i], caller));
    }
    // A fault for one use: it waits for a list with at least one row, strips "comments" from the
    // first row and switches itself off.
    if (m_dropComments && !tasks.empty()) {
        m_dropComments = false;
        tasks[0].erase("comments");
    }
    // With 40 matches and 15 a page, offsets 0 and 15 have more to come; at 30 the sum is 45 and
    // the list ends.
    const bool more = offset + size < matching.size();
    Json next = more ? Json(cursorAt(offset + size).toStdString()) : Json();
    // Also for one use, and spent only on a page that has a successor. "has_more_pages" stays
    // true, so the client sees more pages announced without a cursor to reach them.
    if (m_omitCursor && more) {
        m_omitCursor = false;
        next = nullptr;
    }
    Json members = Json::array();
    for (const Person& p : m_people) {
        if (p.inSupport) {
            members.push_back(Json{{"id", p.id}, {"name", p.name.toStdString()}});
        }
    }
    return Answer{200, body(Json{{"status", "success"},
                                 {"message", tasksBilingual("Tasks", "المهام")},
                                 {"data",
                                  {{"department_members", members},
                                   {"tasks", tasks},
                                   {"pagination",
                                    {{"per_page", size},
                                     {"next_cursor", next},
                                     {"prev_cursor", nullptr},
                                     {"has_more_pages", more},
                                     {"total", matching.size()}}}}}})};
}

TasksDesk::Answer TasksDesk::ticketTasks(qint64 caller, qint64 ticketId, const QString& query) const
{
    // Counted before the rights check, so refused reads are included.
    ++m_ticketTaskReads;
    // Only the task team sees a ticket's tasks: a ticket's raiser outside it
    // (the help desk, which holds no task right) is refused.
    const Person* reader = person(caller);
    if (!reader || !(reader->inSupport || reader->createsTasks)) {
        return tasksRefuse(403, "You are not allowed to see this ticket's tasks", "لا يمكنك عرض مهام هذه التذكرة");
    }
    std::vector<const Json*> linked;
    for (const auto& [id, task] : m_tasks) {
        // Compared as JSON values: the stored id is a number, and the seeded tasks, which have
        // null here, match no ticket.
        if (task.value("referenceable_type", Json()) == "ticket" && task.value("referenceable_id", Json()) == Json(ticketId)) {
            linked.push_back(&task);
        }
    }
    std::sort(linked.begin(), linked.end(), [](const Json* a, const Json* b) { return listedBefore(*a, *b); });
    const QUrlQuery items(query);
    std::size_t offset = 0;
    if (const QString cursor = items.queryItemValue(QStringLiteral("cursor"), QUrl::FullyDecoded); !cursor.isEmpty()) {
        const std::optional<std::size_t> at = offsetOf(cursor);
        if (!at) {
            return tasksRefuse(422, "The cursor is not valid", "المؤشر غير صالح");
        }
        offset = *at;
    }
    // Fixed: "per_page" in the query is not read on this route.
    const std::size_t size = kPageSize;
    Json tasks = Json::array();
    for (std::size_t i = offset; i < linked.size() && i < offset + size; ++i) {
        // Rows are not tested with concerns(), so a reader can see a task here that show() would
        // refuse. Such a row has "can_edit" false.
        tasks.push_back(wireTask(*linked[i], caller));
    }
    const bool more = offset + size < linked.size();
    return Answer{200, body(Json{{"status", "success"},
                                 {"message", tasksBilingual("Tasks", "المهام")},
                                 {"data",
                                  {{"department_members", Json::array()},
                                   {"tasks", tasks},
                                   {"pagination",
                                    {{"per_page", size},
                                     {"next_cursor", more ? Json(cursorAt(offset + size).toStdString()) : Json()},
                                     {"prev_cursor", nullptr},
                                     {"has_more_pages", more},
                                     {"total", linked.size()}}}}}})};
}

TasksDesk::Answer TasksDesk::show(qint64 caller, qint64 id) const
{
    const auto it = m_tasks.find(id);
    if (it == m_tasks.end()) {
        return tasksRefuse(404, "No such task", "لا توجد مهمة بهذا الرقم");
    }
    if (!concerns(it->second, caller)) {
        return tasksRefuse(403, "This task is not yours to see", "لا يمكنك عرض هذه المهمة");
    }
    return Answer{200, body(Json{{"status", "success"},
                                 {"message", tasksBilingual("Task", "المهمة")},
                                 {"data", wireTask(it->second, caller)}})};
}

// Every check comes before the first write, so a refused request leaves the task, its update count
// and the frames untouched.
TasksDesk::Answer TasksDesk::update(qint64 caller, qint64 id, const QByteArray& raw)
{
    const auto it = m_tasks.find(id);
    if (it == m_tasks.end()) {
        return tasksRefuse(404, "No such task", "لا توجد مهمة بهذا الرقم");
    }
    if (!concerns(it->second, caller)) {
        return tasksRefuse(403, "This task is not yours to change", "لا يمكنك تعديل هذه المهمة");
    }
    // With exceptions off, broken JSON gives a discarded value, which is not an object and so ends
    // in the same 422 as an array or a bare string.
    const Json change = Json::parse(raw.toStdString(), nullptr, false);
    if (!change.is_object()) {
        return tasksRefuse(422, "The request is not valid", "الطلب غير صالح");
    }
    // The mere presence of one of these fields is enough for the 403, even with an unchanged
    // value. That leaves "status" and "is_approved" to people who do not lead.
    for (const char* field : {"name", "description", "priority", "type", "due_date", "assigned_to", "reporter_id", "category"}) {
        if (change.contains(field) && !leads(caller)) {
            return tasksRefuse(403, "Only the team lead can change this field", "قائد الفريق وحده يمكنه تعديل هذا الحقل");
        }
    }
    if (change.contains("status") && !listed(tasksStatuses(), change.at("status"))) {
        return tasksRefuse(422, "The selected status is invalid.", "الحالة المختارة غير صالحة.");
    }
    if (change.contains("priority") && !listed(priorities(), change.at("priority"))) {
        return tasksRefuse(422, "The selected priority is invalid.", "الأولوية المختارة غير صالحة.");
    }
    if (change.contains("type") && !listed(types(), change.at("type"))) {
        return tasksRefuse(422, "The selected type is invalid.", "النوع المختار غير صالح.");
    }
    if (change.contains("due_date") && !dueDateOf(change.at("due_date"))) {
        return tasksRefuse(422, "The due date is not a valid date.", "تاريخ الاستحقاق ليس تاريخًا صالحًا.");
    }
    for (const char* field : {"assigned_to", "reporter_id"}) {
        if (!change.contains(field)) {
            continue;
        }
        const Json& value = change.at(field);
        // Null and numbers sent as text are refused along with unknown ids, so the integer reads
        // further down cannot throw. Here a new reporter must be in the department as well;
        // create() asks that of the assignee alone.
        const Person* p = value.is_number_integer() ? person(value.get<qint64>()) : nullptr;
        if (!p || !p->inSupport) {
            return tasksRefuse(422, "The person is not a member of the department.", "الشخص ليس من أعضاء القسم.");
        }
    }
    Json& task = it->second;
    // Taken before the fields change: after a reassignment the former assignee may no longer be in
    // the audience, yet still has to hear of it.
    const std::map<qint64, std::optional<QString>> before = audience(task);
    for (const char* field : {"status", "priority", "type", "name", "description", "due_date", "category", "is_approved"}) {
        if (change.contains(field)) {
            task[field] = change.at(field);
        }
    }
    if (change.contains("assigned_to")) {
        task["responsible"] = userJson(change.at("assigned_to").get<qint64>());
    }
    if (change.contains("reporter_id")) {
        task["reporter"] = userJson(change.at("reporter_id").get<qint64>());
    }
    // Derived afresh on each update so that it cannot drift from "status".
    task["is_completed"] = task.at("status") == "Completed";
    task["updated_at"] = stamp().toStdString();
    ++m_updates[id];
    const Json message = tasksBilingual("Task updated successfully", "تم تحديث المهمة بنجاح");
    // The frames are published before the answer is returned, so a listener may learn of the
    // change ahead of the person who made it.
    announceTask(QStringLiteral("update"), task, message, before);
    return Answer{200, body(Json{{"status", "success"}, {"message", message}, {"data", wireTask(task, caller)}})};
}

TasksDesk::Answer TasksDesk::create(qint64 caller, qint64 ticketId, const QByteArray& raw)
{
    // Counts attempts, refused ones too.
    ++m_createPosts;
    const Person* creator = person(caller);
    if (!creator || !creator->createsTasks) {
        return tasksRefuse(403, "You are not allowed to create tasks", "لا يمكنك إنشاء المهام");
    }
    const Json fields = Json::parse(raw.toStdString(), nullptr, false);
    if (!fields.is_object()) {
        return tasksRefuse(422, "The request is not valid", "الطلب غير صالح");
    }
    // A missing key, a value that is not a string and text of spaces alone are all blank. Trimming
    // serves the test only; the text is stored as it was sent.
    const auto blank = [&fields](const char* key) {
        const Json value = fields.value(key, Json());
        return !value.is_string() || QString::fromStdString(value.get<std::string>()).trimmed().isEmpty();
    };
    // The checks stop at the first failure, so a request with several wrong fields is told of one
    // at a time, in this order.
    if (blank("name")) {
        return tasksRefuse(422, "The name field is required.", "حقل الاسم مطلوب.");
    }
    if (blank("description")) {
        return tasksRefuse(422, "The description field is required.", "حقل الوصف مطلوب.");
    }
    if (!listed(tasksStatuses(), fields.value("status", Json()))) {
        return tasksRefuse(422, "The selected status is invalid.", "الحالة المختارة غير صالحة.");
    }
    if (!listed(priorities(), fields.value("priority", Json()))) {
        return tasksRefuse(422, "The selected priority is invalid.", "الأولوية المختارة غير صالحة.");
    }
    if (!listed(types(), fields.value("type", Json()))) {
        return tasksRefuse(422, "The selected type is invalid.", "النوع المختار غير صالح.");
    }
    if (!listed(tasksCategories(), fields.value("category", Json()))) {
        return tasksRefuse(422, "The selected category is invalid.", "الفئة المختارة غير صالحة.");
    }
    // The date is required here: a missing one arrives as null, which is no date.
    if (!dueDateOf(fields.value("due_date", Json()))) {
        return tasksRefuse(422, "The due date is not a valid date.", "تاريخ الاستحقاق ليس تاريخًا صالحًا.");
    }
    // The task is done inside the department; whoever raised the ticket,
    // inside it or not, reports it.
    for (const char* key : {"assigned_to", "reporter_id"}) {
        const Json value = fields.value(key, Json());
        const Person* p = value.is_number_integer() ? person(value.get<qint64>()) : nullptr;
        if (!p) {
            return tasksRefuse(422, "The person is not known.", "الشخص غير معروف.");
        }
        // The string_view makes this a comparison of text; two plain char pointers would compare
        // addresses.
        if (!p->inSupport && key == std::string_view("assigned_to")) {
            return tasksRefuse(422, "The person is not a member of the department.", "الشخص ليس من أعضاء القسم.");
        }
    }
    // The id in the body must be the same number as in the address. The text "7" does not equal 7
    // and is refused.
    if (fields.value("ticket_id", Json()) != Json(ticketId)) {
        return tasksRefuse(422, "The ticket does not match the address.", "التذكرة لا تطابق العنوان.");
    }
    // Taken after the checks, so a refused request uses up no id; putTask() then moves the counter
    // on.
    const qint64 id = m_nextTask;
    // One stamp for both times, so a new task has equal "created_at" and "updated_at".
    const QString now = stamp();
    const bool approval = fields.at("type") == "Approval";
    Json task{{"id", id},
              {"created_at", now.toStdString()},
              {"updated_at", now.toStdString()},
              {"deleted_at", nullptr},
              {"name", fields.at("name")},
              {"description", fields.at("description")},
              {"due_date", fields.at("due_date")},
              {"status", fields.at("status")},
              {"reporter", userJson(fields.at("reporter_id").get<qint64>())},
              {"responsible", userJson(fields.at("assigned_to").get<qint64>())},
              {"creator", userJson(caller)},
              {"referenceable_type", "ticket"},
              {"referenceable_id", ticketId},
              {"priority", fields.at("priority")},
              {"is_completed", fields.at("status") == "Completed"},
              {"completed_at", nullptr},
              {"type", fields.at("type")},
              {"category", fields.at("category")},
              {"completion_action_done", false},
              {"attached_file", Json::array()},
              {"is_approval", approval},
              {"is_approved", nullptr}};
    // Stores a copy, because the frames and the answer below still need the task.
    putTask(task);
    const Json message = tasksBilingual("Task created successfully", "تم إنشاء المهمة بنجاح");
    announceTask(QStringLiteral("insert"), task, message);
    return Answer{200, body(Json{{"status", "success"}, {"message", message}, {"data", wireTask(task, caller)}})};
}

// Pages a thread from the newest comment back, under the same right as show(). Only the cursor is
// read from the query; the page size is fixed.
TasksDesk::Answer TasksDesk::comments(qint64 caller, qint64 id, const QString& query)
{
    const auto it = m_tasks.find(id);
    if (it == m_tasks.end()) {
        return tasksRefuse(404, "No such task", "لا توجد مهمة بهذا الرقم");
    }
    if (!concerns(it->second, caller)) {
        return tasksRefuse(403, "This task is not yours to see", "لا يمكنك عرض هذه المهمة");
    }
    std::size_t offset = 0;
    const QString cursor = QUrlQuery(query).queryItemValue(QStringLiteral("cursor"), QUrl::FullyDecoded);
    if (!cursor.isEmpty()) {
        const std::optional<std::size_t> at = offsetOf(cursor);
        if (!at) {
            return tasksRefuse(422, "The cursor is not valid", "المؤشر غير صالح");
        }
        offset = *at;
    }
    const auto found = m_comments.find(id);
    const std::vector<Json> none;
    const std::vector<Json>& all = found == m_comments.end() ? none : found->second;
    Json page = Json::array();
    for (std::size_t i = offset; i < all.size() && i < offset + std::size_t(kCommentPage); ++i) {
        page.push_back(commentJson(all[i]));
    }
    const bool more = offset + std::size_t(kCommentPage) < all.size();
    Json next = more ? Json(cursorAt(offset + kCommentPage).toStdString()) : Json();
    // Works once, on a page with a successor, like the omitted cursor of list().
    if (m_omitCommentCursor && more) {
        m_omitCommentCursor = false;
        next = nullptr;
    }
    return Answer{200, body(Json{{"status", "success"},
                                 {"message", tasksBilingual("Comments", "التعليقات")},
                                 {"data",
                                  {{"comments", page},
                                   {"pagination",
                                    {{"per_page", kCommentPage},
                                     {"next_cursor", next},
                                     {"prev_cursor", nullptr},
                                     {"has_more_pages", more},
                                     {"total", all.size()}}}}}})};
}

TasksDesk::Answer TasksDesk::addComment(qint64 caller, qint64 id, const QByteArray& raw)
{
    // Counted before any check, so a test sees refused posts and repeated attempts as well.
    ++m_commentPosts;
    const auto it = m_tasks.find(id);
    if (it == m_tasks.end()) {
        return tasksRefuse(404, "No such task", "لا توجد مهمة بهذا الرقم");
    }
    if (!concerns(it->second, caller)) {
        return tasksRefuse(403, "This task is not yours to comment on", "لا يمكنك التعليق على هذه المهمة");
    }
    const Json request = Json::parse(raw.toStdString(), nullptr, false);
    // value() throws on anything but an object, hence the test first. A broken body thus becomes
    // null and gets the same 422 as an empty comment.
    const Json message = request.is_object() ? request.value("message", Json()) : Json();
    if (!message.is_string() || QString::fromStdString(message.get<std::string>()).trimmed().isEmpty()) {
        return tasksRefuse(422, "The comment may not be empty.", "لا يمكن أن يكون التعليق فارغًا.");
    }
    const Person* author = person(caller);
    const QString at = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    Json comment{{"id", m_nextComment++},
                 {"commentator_id", QString::number(caller).toStdString()},
                 {"commentator_name", author ? Json(author->name.toStdString()) : Json()},
                 {"original_text", message},
                 {"is_read_web", false},
                 {"is_read_app", false},
                 {"created_at", at.toStdString()},
                 {"updated_at", at.toStdString()}};
    // The front of the thread is where its readers expect the newest comment.
    m_comments[id].insert(m_comments[id].begin(), comment);
    announceComment(QStringLiteral("insert"), it->second, comment);
    Json answer{{"status", "success"}, {"message", tasksBilingual("Comment added", "تمت إضافة التعليق")}};
    // The new comment comes either under "comment" or with its fields spread beside "status" and
    // "message". None of its keys has either name, so spreading overwrites nothing.
    if (m_nestedComments) {
        answer["comment"] = comment;
    } else {
        for (const auto& [key, value] : comment.items()) {
            answer[key] = value;
        }
    }
    return Answer{200, body(answer)};
}

// Maps each person to notify to their relation to the task. A lead who reports a department
// member's task has two, "team" and "reporter", and is given none, sent as null. A lead who is the
// assignee counts as "responsible" and not also as "team". The people found are those concerns()
// would let in.
std::map<qint64, std::optional<QString>> TasksDesk::audience(const Json& task) const
{
    std::map<qint64, QStringList> relations;
    if (const std::optional<qint64> responsible = idOf(task.at("responsible"))) {
        relations[*responsible] << QStringLiteral("responsible");
        const Person* assignee = person(*responsible);
        for (const Person& p : m_people) {
            if (p.leadsSupport && assignee && assignee->inSupport && p.id != *responsible) {
                relations[p.id] << QStringLiteral("team");
            }
        }
    }
    if (const std::optional<qint64> reporter = idOf(task.at("reporter"))) {
        relations[*reporter] << QStringLiteral("reporter");
    }
    std::map<qint64, std::optional<QString>> out;
    for (const auto& [user, keys] : relations) {
        out[user] = keys.size() == 1 ? std::optional<QString>(keys.front()) : std::nullopt;
    }
    return out;
}

// Without a publisher the frame is dropped, and the change itself still stands. With repeats on,
// the identical frame goes out twice, so a client can be tested against duplicates.
void TasksDesk::emitFrame(qint64 user, Json data)
{
    if (!m_publish) {
        return;
    }
    const Frame frame{kTenant, user, std::move(data)};
    m_publish(frame);
    if (m_repeatFrames) {
        m_publish(frame);
    }
}

void TasksDesk::announceTask(const QString& opt, const Json& task, const Json& message,
                             const std::map<qint64, std::optional<QString>>& before)
{
    const qint64 id = task.at("id").get<qint64>();
    std::map<qint64, std::optional<QString>> everyone = audience(task);
    // emplace() leaves an existing entry alone, so a current relation wins over an earlier one.
    // When a task passes from one member to another, the new one gets "responsible" from the
    // current state and the former one is added with the relation they had.
    for (const auto& [user, related] : before) {
        everyone.emplace(user, related);
    }
    for (const auto& [user, related] : everyone) {
        Json data{{"feature_type", "task-info"},
                  {"opt", opt.toStdString()},
                  {"task_id", QString::number(id).toStdString()},
                  {"message", message},
                  {"related_to", related ? Json(related->toStdString()) : Json()}};
        // A deleted task is named by its id alone. Otherwise the task is built per person, so
        // someone who has just lost it receives "can_edit" false.
        if (opt != QLatin1String("delete")) {
            data["task"] = wireTask(task, user);
        }
        emitFrame(user, std::move(data));
    }
}

void TasksDesk::announceComment(const QString& opt, const Json& task, const Json& comment)
{
    // The author is notified too, since whoever may comment on a task is in its audience.
    for (const auto& [user, related] : audience(task)) {
        (void)related;
        // "task_id" goes out as a number here but as text in announceTask(), while "comment_id" is
        // text. A client has to take both forms.
        emitFrame(user, Json{{"feature_type", "task-comment"},
                             {"opt", opt.toStdString()},
                             {"task_id", task.at("id")},
                             {"comment_id", QString::number(comment.at("id").get<qint64>()).toStdString()},
                             {"comment", comment},
                             {"message", tasksBilingual("New comment", "تعليق جديد")}});
    }
}

// Goes through update() as the lead, so the usual checks, count and frames apply. The answer is
// dropped: with an unknown task or a person outside the department nothing changes and no one is
// told.
void TasksDesk::assign(qint64 id, qint64 userId)
{
    (void)update(kLead, id, body(Json{{"task_id", id}, {"assigned_to", userId}}));
}

// Acts as another person, to set off frames from elsewhere. None means success; otherwise the text
// says what went wrong, which for a refused update or comment is the JSON body of the answer.
std::optional<QString> TasksDesk::actAs(const QString& email, const QString& verb, qint64 id, const QString& text)
{
    const std::optional<qint64> actor = userIdOf(email);
    if (!actor) {
        return QStringLiteral("no task person has the e-mail ") + email;
    }
    const auto it = m_tasks.find(id);
    // An unknown task and one that is not this person's give the same text. Both this and the
    // e-mail are checked before the verb.
    if (it == m_tasks.end() || !concerns(it->second, *actor)) {
        return QStringLiteral("no task %1 of %2").arg(id).arg(email);
    }
    if (verb == QLatin1String("start") || verb == QLatin1String("complete")) {
        // Sends a status and no lead's field, so the change is open to anyone the task concerns.
        // "task_id" is ignored by update(), which uses the id it is passed.
        const QByteArray change = body(Json{{"task_id", id}, {"status", verb == QLatin1String("start") ? "In Progress" : "Completed"}});
        const Answer answer = update(*actor, id, change);
        return answer.status == 200 ? std::nullopt : std::optional<QString>(QString::fromUtf8(answer.body));
    }
    if (verb == QLatin1String("comment")) {
        const Answer answer = addComment(*actor, id, body(Json{{"task_id", id}, {"message", text.toStdString()},
                                                               {"mentioned_user_ids", Json::array()}}));
        return answer.status == 200 ? std::nullopt : std::optional<QString>(QString::fromUtf8(answer.body));
    }
    if (verb == QLatin1String("delete")) {
        // Copied before the erase, which destroys the stored task: the audience and the id for the
        // frames are read from it afterwards.
        const Json task = it->second;
        m_tasks.erase(it);
        m_comments.erase(id);
        announceTask(QStringLiteral("delete"), task, tasksBilingual("The task was deleted", "تم حذف المهمة"));
        return std::nullopt;
    }
    return QStringLiteral("unknown task action (start, complete, comment, delete)");
}

} // namespace zarvo::devbackend
