/*
 * Builds, merges and compares task values, writes task and comment requests as JSON and paths, and
 * works out filtering and list order. A change request can be checked against a held task before
 * it is sent, and another copy of a task can be merged into the held one. A filter is built from
 * chosen sets, and applyFilters derives a second filter that also carries the query and its count.
 * Completion is read from the status text, which decides the group a task is placed in. Values are
 * changed by returning new ones, so a caller has to store the result.
 */
#include "features/task_management/domain/entities/task_entity.h"

#include "core/helpers/clock.h"

#include <QLocale>
#include <algorithm>

namespace zarvo {

namespace {

std::string utf8(const QString& text) { return text.toStdString(); }

Json textOrNull(const std::optional<QString>& value) { return value ? Json(utf8(*value)) : Json(); }

template <class T>
Json valueOrNull(const std::optional<T>& value)
{
    return value ? Json(*value) : Json();
}

// Keeps the first of equal values and the order of the rest: High, Low, High becomes High, Low.
// The linear search needs nothing of T but equality, and suits short lists.
template <class T>
std::vector<T> unique(std::vector<T> values)
{
    std::vector<T> out;
    for (T& value : values) {
        if (std::find(out.begin(), out.end(), value) == out.end()) {
            out.push_back(std::move(value));
        }
    }
    return out;
}

// Equal sizes and a one-way search are enough only because neither side holds duplicates, which
// the TaskFilter constructor ensures through unique. With duplicates, {a, a} would pass as equal
// to {a, b}.
template <class T>
bool sameSet(const std::vector<T>& a, const std::vector<T>& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    return std::all_of(a.begin(), a.end(), [&b](const T& value) { return std::find(b.begin(), b.end(), value) != b.end(); });
}

// Tries the fullest pattern first, and each must match the whole text: "2030-05-01 10:30" fails
// the first and is read by the second. A date alone means midnight. These three give local times,
// while the ISO form tried last can carry its own offset. Unreadable text gives none.
std::optional<QDateTime> readDueDate(const QString& text)
{
    for (const char* pattern : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
        const QDateTime parsed = QDateTime::fromString(text, QString::fromLatin1(pattern));
        if (parsed.isValid()) {
            return parsed;
        }
    }
    const QDateTime iso = QDateTime::fromString(text, Qt::ISODate);
    return iso.isValid() ? std::optional<QDateTime>(iso) : std::nullopt;
}

} // namespace

QString nameOf(MessageStatus status)
{
    switch (status) {
    case MessageStatus::sending:
        return QStringLiteral("sending");
    case MessageStatus::pending:
        return QStringLiteral("pending");
    case MessageStatus::failed:
        return QStringLiteral("failed");
    case MessageStatus::recieved:
        return QStringLiteral("recieved");
    }
    return {};
}

LocalMessagePtr LocalMessage::make(QString id, bool isSender, std::vector<qint64> notifiedUsers, MessageStatus status,
                                   QString text, std::optional<QString> createdAt)
{
    auto message = std::make_shared<LocalMessage>();
    message->id = std::move(id);
    message->isSender = isSender;
    message->notifiedUsers = std::move(notifiedUsers);
    message->status = status;
    message->text = std::move(text);
    // The time is fixed as text when the message is made, with English month names whatever the
    // interface's language, for example "Mar 5, 2:07 PM".
    message->createdAt = createdAt ? std::move(*createdAt)
                                   : QLocale(QLocale::English).toString(clock().now(), QStringLiteral("MMM d, h:mm AP"));
    return message;
}

// Messages are shared as const, so a change of status makes a new object and leaves the old one as
// it was. As messages compare by pointer, the copy is unequal to its source, and the holder must
// put it in the source's place. Without newId the id stays.
LocalMessagePtr LocalMessage::copyWith(std::optional<QString> newId, MessageStatus newStatus,
                                       std::optional<BilingualText> failureText) const
{
    auto copy = std::make_shared<LocalMessage>(*this);
    if (newId) {
        copy->id = std::move(*newId);
    }
    copy->status = newStatus;
    copy->failure = newStatus == MessageStatus::failed ? std::move(failureText) : std::nullopt;
    return copy;
}

// Written by hand because canEdit is left out, so a field added to the struct counts only once it
// is added here too. Comparing comments includes their local messages, which match by pointer and
// not by text.
bool TaskEntity::operator==(const TaskEntity& other) const
{
    return id == other.id && createdAt == other.createdAt && updatedAt == other.updatedAt
        && deletedAt == other.deletedAt && name == other.name && description == other.description
        && dueDate == other.dueDate && status == other.status && reporter == other.reporter
        && responsible == other.responsible && creator == other.creator && referenceableType == other.referenceableType
        && referenceableId == other.referenceableId && priority == other.priority && isCompleted == other.isCompleted
        && completedAt == other.completedAt && type == other.type && category == other.category
        && completionActionDone == other.completionActionDone && hasMoreComments == other.hasMoreComments
        && comments == other.comments && attachedFile == other.attachedFile && isApproval == other.isApproval
        && isApproved == other.isApproved;
}

TaskEntity TaskEntity::withChangesOf(const TaskEntity& source) const
{
    TaskEntity merged = *this;
    // These five are not optional in TaskEntity, so they are taken over unconditionally, even when
    // empty. The optional fields below are taken only when present: an absent value keeps the old
    // one and cannot clear it.
    merged.status = source.status;
    merged.name = source.name;
    merged.type = source.type;
    merged.priority = source.priority;
    merged.isApproval = source.isApproval;
    if (source.updatedAt) {
        merged.updatedAt = source.updatedAt;
    }
    if (source.description) {
        merged.description = source.description;
    }
    if (source.responsible) {
        merged.responsible = source.responsible;
    }
    if (source.reporter) {
        merged.reporter = source.reporter;
    }
    if (source.dueDate) {
        merged.dueDate = source.dueDate;
    }
    if (source.isApproved) {
        merged.isApproved = source.isApproved;
    }
    return merged;
}

QString TaskEntity::getLocalizedValue(const QString& value, const std::vector<Json>& options, const QString& fallback,
                                      bool arabic)
{
    const QString wanted = value.toLower();
    for (const Json& option : options) {
        // Options that are not objects or lack "en" are passed over, since at() would throw on
        // them.
        if (!option.is_object() || !option.contains("en")) {
            continue;
        }
        if (jsonAsText(option.at("en")).toLower() != wanted) {
            continue;
        }
        const char* key = arabic ? "ar" : "en";
        // The first match settles the answer: a missing label gives the fallback, and later
        // options with the same "en" are not tried.
        if (!option.contains(key) || option.at(key).is_null()) {
            return fallback;
        }
        return jsonAsText(option.at(key));
    }
    return fallback;
}

// Absent fields are left out, not sent as null, so a body with only a status set holds just
// "task_id" and "status". taskTicToJson does the opposite.
Json TaskParams::toJson() const
{
    Json body{{"task_id", taskId}};
    if (status) {
        body["status"] = utf8(*status);
    }
    if (priority) {
        body["priority"] = utf8(*priority);
    }
    if (assignedTo) {
        body["assigned_to"] = *assignedTo;
    }
    if (reporterId) {
        body["reporter_id"] = *reporterId;
    }
    if (description) {
        body["description"] = utf8(*description);
    }
    if (type) {
        body["type"] = utf8(*type);
    }
    if (dueDate) {
        body["due_date"] = utf8(*dueDate);
    }
    if (name) {
        body["name"] = utf8(*name);
    }
    if (category) {
        body["category"] = utf8(*category);
    }
    if (ticketId) {
        body["referenceable_id"] = *ticketId;
        body["referenceable_type"] = "ticket";
    }
    if (isApproved) {
        body["is_approved"] = *isApproved;
    }
    return body;
}

QString TaskParams::urlPath() const { return u'/' + QString::number(taskId); }

// Every key is written even when its field is unset. The task id is not among them, as the ticket
// is what this request is addressed to.
Json TaskParams::taskTicToJson() const
{
    Json body = Json::object();
    body["ticket_id"] = valueOrNull(ticketId);
    body["status"] = textOrNull(status);
    body["priority"] = textOrNull(priority);
    body["type"] = textOrNull(type);
    body["category"] = textOrNull(category);
    body["name"] = textOrNull(name);
    body["description"] = textOrNull(description);
    body["due_date"] = textOrNull(dueDate);
    body["assigned_to"] = valueOrNull(assignedTo);
    body["reporter_id"] = valueOrNull(reporterId);
    body["is_approved"] = valueOrNull(isApproved);
    return body;
}

QString TaskParams::urlTicketPath() const
{
    return u'/' + (ticketId ? QString::number(*ticketId) : QString()) + QStringLiteral("/tasks");
}

// Only the fields that are set are compared, so a request with nothing but the matching task id
// counts as held. One that carries a ticket id never does.
bool TaskParams::isHeldBy(const TaskEntity& task) const
{
    if (ticketId || task.id != taskId) {
        return false;
    }
    if (status && *status != task.status) {
        return false;
    }
    if (priority && *priority != task.priority) {
        return false;
    }
    if (type && *type != task.type) {
        return false;
    }
    if (name && *name != task.name) {
        return false;
    }
    // Both sides are optional here: a wanted value differs from an absent one, so a task without a
    // description does not hold the request.
    if (description && description != task.description) {
        return false;
    }
    if (category && category != task.category) {
        return false;
    }
    // The first operand tests presence, not the flag's value, so a request for false is compared
    // as well.
    if (isApproved && isApproved != task.isApproved) {
        return false;
    }
    if (assignedTo && assignedTo != task.responsibleId()) {
        return false;
    }
    if (reporterId && reporterId != task.reporterId()) {
        return false;
    }
    // Compared as times, not as text, so "2030-05-01" matches a task due that day at local
    // midnight. A text that cannot be read counts as a difference, and the request is then not
    // held.
    if (dueDate) {
        const std::optional<QDateTime> wanted = readDueDate(*dueDate);
        if (!wanted || !task.dueDate || *wanted != *task.dueDate) {
            return false;
        }
    }
    return true;
}

Json CommentParams::toJson() const
{
    return Json{{"task_id", taskId}, {"message", utf8(message)}, {"mentioned_user_ids", mentionedUserIds}};
}

QString CommentParams::urlPath() const { return u'/' + QString::number(taskId) + QStringLiteral("/comments"); }

// Removing duplicates here is what lets operator== compare the sets by size and search. The query
// and counter are stored as given, not worked out from the sets.
TaskFilter::TaskFilter(std::vector<QString> typesFilter, std::vector<QString> priorityFilter,
                       std::vector<QString> statusFilter, std::vector<User> team, std::optional<TaskQuery> query,
                       int counter)
    : m_types(unique(std::move(typesFilter))), m_priorities(unique(std::move(priorityFilter))),
      m_statuses(unique(std::move(statusFilter))), m_team(unique(std::move(team))), m_query(std::move(query)),
      m_counter(counter)
{
}

// The counter is the number of chosen values, not of sets: priority High with statuses To Do and
// Completed gives three parts joined by "&" and a counter of 3. Any query and counter this filter
// already had are ignored.
TaskFilter TaskFilter::applyFilters() const
{
    QStringList parts;
    Json params = Json::object();
    const auto add = [&](const char* key, const QString& value) {
        parts << QString::fromLatin1(key) + u'=' + value;
        // The first use of a key creates a null, which push_back turns into an array; later values
        // of the same key are appended to it.
        params[key].push_back(utf8(value));
    };
    for (const QString& priority : m_priorities) {
        add("filters[priority][]", priority);
    }
    for (const QString& status : m_statuses) {
        add("filters[status][]", status);
    }
    for (const QString& type : m_types) {
        add("filters[type][]", type);
    }
    for (const User& member : m_team) {
        add("filters[assigned][]", member.id ? QString::number(*member.id) : QString());
    }
    std::optional<TaskQuery> query;
    if (!parts.isEmpty()) {
        query = TaskQuery{parts.join(u'&'), std::move(params)};
    }
    return TaskFilter(m_types, m_priorities, m_statuses, m_team, std::move(query), int(parts.size()));
}

// Works from the sets alone, so it gives the same answer before and after applyFilters. A task
// must pass every set that is not empty, and within a set one equal value is enough. Texts must
// match exactly, including letter case.
bool TaskFilter::matchesFilter(const TaskEntity& task) const
{
    if (isEmpty()) {
        return true;
    }
    const auto contains = [](const std::vector<QString>& set, const QString& value) {
        return std::find(set.begin(), set.end(), value) != set.end();
    };
    if (!m_priorities.empty() && !contains(m_priorities, task.priority)) {
        return false;
    }
    if (!m_statuses.empty() && !contains(m_statuses, task.status)) {
        return false;
    }
    if (!m_types.empty() && !contains(m_types, task.type)) {
        return false;
    }
    if (m_team.empty()) {
        return true;
    }
    const std::optional<qint64> responsible = task.responsibleId();
    // The presence test comes first because a member without an id would otherwise equal a task
    // without a responsible person.
    return responsible && std::any_of(m_team.begin(), m_team.end(), [&](const User& member) {
               return member.id == responsible;
           });
}

// The query and counter take part, so a filter with chosen values differs from the copy
// applyFilters makes of it, as long as its own counter is still 0.
bool TaskFilter::operator==(const TaskFilter& other) const
{
    return m_counter == other.m_counter && m_query == other.m_query && sameSet(m_types, other.m_types)
        && sameSet(m_priorities, other.m_priorities) && sameSet(m_statuses, other.m_statuses)
        && sameSet(m_team, other.m_team);
}

QString nameOf(TaskTab tab)
{
    switch (tab) {
    case TaskTab::reporter:
        return QStringLiteral("reporter");
    case TaskTab::assigned:
        return QStringLiteral("assigned");
    case TaskTab::leader:
        return QStringLiteral("leader");
    }
    return {};
}

// Only the reporter tab has the same text here as in nameOf, so the two functions cannot stand in
// for each other.
QString relatedKey(TaskTab tab)
{
    // The development back-end names its frames the same way; the
    // production back-end's texts are to be confirmed with its owner.
    switch (tab) {
    case TaskTab::reporter:
        return QStringLiteral("reporter");
    case TaskTab::assigned:
        return QStringLiteral("responsible");
    case TaskTab::leader:
        return QStringLiteral("team");
    }
    return {};
}

namespace {
// Whether `a` is due later than `b`. Two local times compare by their wall
// clock, as read: turning each into an instant asks the zone database,
// which a pass over ten thousand tasks cannot afford.
bool dueLater(const QDateTime& a, const QDateTime& b)
{
    if (a.timeSpec() == Qt::LocalTime && b.timeSpec() == Qt::LocalTime) {
        const QDate da = a.date();
        const QDate db = b.date();
        return da != db ? da > db : a.time() > b.time();
    }
    // Any other pairing of time specs is compared as instants, since wall clocks of different
    // zones cannot be set against each other.
    return a > b;
}
} // namespace

// Expects a list already in this order, as it stops at the first fitting place. Given open tasks
// due 1 May and 3 May and then a completed one, an open task due 2 May gets 1, an open one without
// a date gets 2, and a completed one without a date gets 3. If the 1 May task is leaving and its
// new copy is due 4 May, the answer is 1, which is valid once the old copy is removed.
std::size_t findTaskInsertIndex(const std::vector<TaskEntity>& list, const TaskEntity& task,
                                std::optional<std::size_t> leaving)
{
    const bool done = task.isDone();
    std::size_t place = 0; // the index among the tasks that stay
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (leaving && i == *leaving) {
            continue;
        }
        const TaskEntity& at = list[i];
        const bool atDone = at.isDone();
        // A completed task walks past open ones whatever their dates; due dates are compared only
        // within the same group.
        if (!(done && !atDone)) {
            if (!done && atDone) {
                return place;
            }
            // The comparison is strict, so a task goes after those due at the same time.
            if (at.dueDate && task.dueDate && dueLater(*at.dueDate, *task.dueDate)) {
                return place;
            }
        }
        ++place;
    }
    return place;
}

PageMetaPtr taskPageMeta(const std::optional<QString>& cursor)
{
    auto meta = std::make_shared<CursorPaginationModel>();
    meta->perPage = 15;
    meta->nextCursorValue = cursor;
    // The presence of a cursor alone decides this, so the two fields cannot disagree.
    meta->hasMorePages = cursor.has_value();
    return meta;
}

} // namespace zarvo
