/*
 * Turns the back-end's JSON for tasks, comments, users and dropdown lists into domain entities, or
 * throws at the first value that breaks a rule. The response readers at the end check the envelope
 * and hand its inner parts to taskFromMap(), commentsFromValue() and userFromMap(). These rest on
 * small readers that carry a model name and a path, so an error tells where it arose. Some fields
 * are checked and then discarded, so an answer can be refused over a value that no entity holds.
 * No partial result is returned: one bad list element fails the whole answer.
 */
#include "features/task_management/data/task_wire.h"

#include "core/helpers/json_reader.h"

namespace zarvo::task_wire {

namespace {

// At the top level the path is empty and the key stands alone: "id", but "data.id" below "data".
QString at(const QString& path, const char* key)
{
    return path.isEmpty() ? QString::fromLatin1(key) : path + u'.' + QString::fromLatin1(key);
}

// "data.tasks" and 2 give "data.tasks[2]"; indexes count from 0.
QString atIndex(const QString& path, std::size_t index) { return path + u'[' + QString::number(index) + u']'; }

// Produces texts such as "TaskModel at data.tasks[2].id: missing required key". The noreturn mark
// lets a function with a result, such as timestamp(), end in this call.
[[noreturn]] void fail(const char* model, const QString& path, const QString& cause)
{
    throw TaskDecodeError(QString::fromLatin1(model) + QStringLiteral(" at ") + (path.isEmpty() ? QStringLiteral("(top)") : path)
                          + QStringLiteral(": ") + cause);
}

// Runs one reader of the lenient rules, naming the field when it fails.
template <class Read>
auto field(const char* model, const QString& path, const char* key, Read read)
{
    try {
        return read();
    } catch (const TaskDecodeError&) {
        // Already names its model and path, so it passes unchanged; wrapping it again would bury
        // the precise place under an outer one.
        throw;
    } catch (const wire::WireDecodeException& error) {
        fail(model, at(path, key), QString::fromUtf8(error.what()));
    }
}

// The value is read before this runs, so a field of the wrong kind reports the reader's own error,
// and only an empty optional is reported as missing.
template <class T>
T required(const char* model, const QString& path, const char* key, std::optional<T> value)
{
    if (!value) {
        fail(model, at(path, key), QStringLiteral("missing required key"));
    }
    return std::move(*value);
}

// Hands back the same reference, without a copy, so the result is valid only as long as the JSON
// it was given.
const Json& object(const char* model, const QString& path, const Json& value)
{
    if (!value.is_object()) {
        fail(model, path, QStringLiteral("not an object"));
    }
    return value;
}

std::optional<QString> text(const char* model, const Json& map, const QString& path, const char* key)
{
    return field(model, path, key, [&] { return wire::decodeText(map, key); });
}
std::optional<qint64> integer(const char* model, const Json& map, const QString& path, const char* key)
{
    return field(model, path, key, [&] { return wire::decodeInt(map, key); });
}
std::optional<bool> flag(const char* model, const Json& map, const QString& path, const char* key)
{
    return field(model, path, key, [&] { return wire::decodeFlag(map, key); });
}
// A list under `key`, or none when it is absent; anything but a list fails.
const Json* list(const char* model, const Json& map, const QString& path, const char* key)
{
    const Json* value = json_reader::present(map, key);
    if (value && !value->is_array()) {
        fail(model, at(path, key), QStringLiteral("not a list"));
    }
    return value;
}
// A missing key and a value that is no list fail with different causes; the second comes from
// list(). An empty list passes.
const Json& requiredList(const char* model, const Json& map, const QString& path, const char* key)
{
    const Json* value = list(model, map, path, key);
    if (!value) {
        fail(model, at(path, key), QStringLiteral("missing required key"));
    }
    return *value;
}
const Json& requiredObject(const char* model, const Json& map, const QString& path, const char* key)
{
    const Json* value = json_reader::present(map, key);
    if (!value) {
        fail(model, at(path, key), QStringLiteral("missing required key"));
    }
    // The path is extended by the key, so a value of the wrong type is reported at its own place
    // and not at its parent's.
    return object(model, at(path, key), *value);
}

// A task's dates are read leniently: one that does not read is absent.
std::optional<QDateTime> lenientDate(const std::optional<QString>& value)
{
    // Only the parsing is lenient. The text was read before by text(), which still throws when the
    // field itself cannot be read.
    return value ? wire::parseIsoDateTime(*value) : std::nullopt;
}

// A comment's time: an ISO 8601 text, read strictly, or milliseconds since
// the epoch, read as local time.
QDateTime timestamp(const Json& map, const QString& path, const char* key)
{
    const Json* value = json_reader::present(map, key);
    if (!value) {
        fail("CommentModel", at(path, key), QStringLiteral("missing required key"));
    }
    if (value->is_number()) {
        // None for a number that cannot be taken as a whole count of milliseconds; that fails and
        // is not rounded here.
        const std::optional<qint64> millis = json_reader::integralOf(*value);
        if (!millis) {
            fail("CommentModel", at(path, key), QStringLiteral("not a time"));
        }
        return QDateTime::fromMSecsSinceEpoch(*millis);
    }
    // A text that does not parse falls through to the same failure as a value that is neither
    // number nor text. This is stricter than lenientDate(), which would give none.
    if (value->is_string()) {
        if (const std::optional<QDateTime> parsed = wire::parseIsoDateTime(wire::qstr(*value))) {
            return *parsed;
        }
    }
    fail("CommentModel", at(path, key), QStringLiteral("not a time"));
}

// The message must be an object, but neither language is required: an absent one keeps its
// default. A null fails under whatever key it stands, while other values under unknown keys are
// ignored.
BilingualText message(const char* model, const Json& body)
{
    const Json& map = requiredObject(model, body, {}, "message");
    // From here on this local hides the text() reader.
    BilingualText text;
    for (const auto& [key, value] : map.items()) {
        if (value.is_null()) {
            fail(model, QStringLiteral("message.") + QString::fromStdString(key), QStringLiteral("null entry"));
        }
        if (key == "en") {
            text.en = jsonAsText(value);
        } else if (key == "ar") {
            text.ar = jsonAsText(value);
        }
    }
    return text;
}

CursorPagination cursorFromMap(const Json& value, const QString& path)
{
    // A page without "per_page" is refused although the size is not kept; "prev_cursor" and
    // "total" may be absent but must be readable when present.
    const Json& map = object("CursorPaginationModel", path, value);
    (void)required("CursorPaginationModel", path, "per_page", integer("CursorPaginationModel", map, path, "per_page"));
    (void)text("CursorPaginationModel", map, path, "prev_cursor");
    (void)integer("CursorPaginationModel", map, path, "total");
    CursorPagination pagination;
    // The cursor is optional and the flag is required. They are not checked against each other, so
    // a page may claim more without naming a cursor.
    pagination.nextCursor = text("CursorPaginationModel", map, path, "next_cursor");
    pagination.hasMorePages = required("CursorPaginationModel", path, "has_more_pages",
                                       flag("CursorPaginationModel", map, path, "has_more_pages"));
    return pagination;
}

} // namespace

// Neither field is required: a user without an id is accepted, and an absent name becomes "--".
// The email is checked for readability and dropped.
User userFromMap(const Json& value, const QString& path)
{
    const Json& map = object("UserModel", path, value);
    (void)text("UserModel", map, path, "email");
    User user;
    user.id = integer("UserModel", map, path, "id");
    user.name = text("UserModel", map, path, "name").value_or(QStringLiteral("--"));
    return user;
}

CommentEntity commentFromMap(const Json& value, const QString& path)
{
    // A pointer, because it may be moved to the wrapped object below.
    const Json* inner = &value;
    QString where = path;
    // Accepts a bare comment or one wrapped as {"comment": {...}}. The mere presence of the key
    // decides, so a null under it fails as "not an object" and does not fall back to the outer
    // map. The path follows the unwrapping to keep errors exact.
    if (value.is_object() && value.contains("comment")) {
        inner = &value.at("comment");
        where = at(path, "comment");
    }
    const Json& map = object("CommentModel", where, *inner);
    // The id, the original text and both times are required; the commentator and the read flags
    // may be absent.
    CommentEntity comment;
    comment.id = required("CommentModel", where, "id", integer("CommentModel", map, where, "id"));
    comment.commentatorId = text("CommentModel", map, where, "commentator_id");
    comment.commentatorName = text("CommentModel", map, where, "commentator_name");
    comment.originalText = required("CommentModel", where, "original_text", text("CommentModel", map, where, "original_text"));
    comment.isReadWeb = flag("CommentModel", map, where, "is_read_web");
    comment.isReadApp = flag("CommentModel", map, where, "is_read_app");
    comment.createdAt = timestamp(map, where, "created_at");
    comment.updatedAt = timestamp(map, where, "updated_at");
    return comment;
}

// Takes two shapes: a plain list of comments, or an object whose "data" holds "comments" and
// "pagination". In the second shape both parts are required.
Comments commentsFromValue(const Json& value, const QString& path)
{
    Comments comments;
    if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            comments.comments.push_back(commentFromMap(value[i], atIndex(path, i)));
        }
        return comments; // one page: no more, no cursor
    }
    if (!value.is_object()) {
        fail("CommentsResponse", path, QStringLiteral("neither a list nor an object"));
    }
    const QString where = at(path, "data");
    const Json& page = requiredObject("CommentsResponse", value, path, "data");
    // This local hides the list() reader for the rest of the function.
    const Json& list = requiredList("CommentsResponse", page, where, "comments");
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Inside a shown task the first comment's path is "data.comments.data.comments[0]": the
        // task's own key, the envelope, then the list.
        comments.comments.push_back(commentFromMap(list[i], atIndex(at(where, "comments"), i)));
    }
    comments.pagination = cursorFromMap(requiredObject("CommentsResponse", page, where, "pagination"), at(where, "pagination"));
    return comments;
}

// Used for single tasks, list entries and realtime frames alike, so a field made required here is
// required from all of them. The caller's path only affects error texts.
TaskEntity taskFromMap(const Json& value, const QString& path)
{
    constexpr const char* kModel = "TaskModel";
    const Json& map = object(kModel, path, value);
    TaskEntity task;
    task.id = required(kModel, path, "id", integer(kModel, map, path, "id"));
    task.createdAt = lenientDate(text(kModel, map, path, "created_at"));
    task.updatedAt = lenientDate(text(kModel, map, path, "updated_at"));
    // Kept as text, like "completed_at" below, so its format is not checked, unlike the three
    // dates that go through lenientDate().
    task.deletedAt = text(kModel, map, path, "deleted_at");
    task.name = required(kModel, path, "name", text(kModel, map, path, "name"));
    task.description = text(kModel, map, path, "description");
    task.dueDate = lenientDate(text(kModel, map, path, "due_date"));
    task.status = required(kModel, path, "status", text(kModel, map, path, "status"));
    // An absent person is none, but one that is there must be an object; a plain number under
    // "reporter" fails the whole task.
    const auto person = [&](const char* key) -> std::optional<User> {
        const Json* found = json_reader::present(map, key);
        return found ? std::optional<User>(userFromMap(*found, at(path, key))) : std::nullopt;
    };
    task.reporter = person("reporter");
    task.responsible = person("responsible");
    task.creator = person("creator");
    task.referenceableType = text(kModel, map, path, "referenceable_type");
    task.referenceableId = integer(kModel, map, path, "referenceable_id");
    task.priority = required(kModel, path, "priority", text(kModel, map, path, "priority"));
    task.isCompleted = required(kModel, path, "is_completed", flag(kModel, map, path, "is_completed"));
    task.completedAt = text(kModel, map, path, "completed_at");
    task.type = required(kModel, path, "type", text(kModel, map, path, "type"));
    task.category = text(kModel, map, path, "category");
    task.completionActionDone = flag(kModel, map, path, "completion_action_done");
    task.hasMoreComments = flag(kModel, map, path, "has_more_comments");
    // An absent list leaves the task without files. An entry must carry "download_url" as well as
    // the two fields that are kept.
    if (const Json* files = list(kModel, map, path, "attached_file")) {
        for (std::size_t i = 0; i < files->size(); ++i) {
            const QString where = atIndex(at(path, "attached_file"), i);
            const Json& file = object("FileModel", where, (*files)[i]);
            (void)required("FileModel", where, "download_url", text("FileModel", file, where, "download_url"));
            task.attachedFile.push_back(
                FileEntity{required("FileModel", where, "file_name", text("FileModel", file, where, "file_name")),
                           required("FileModel", where, "view_url", text("FileModel", file, where, "view_url"))});
        }
    }
    // Looked up without a type check, since commentsFromValue() takes a list or an object;
    // requiredList() or requiredObject() would refuse one of the two.
    const Json* comments = json_reader::present(map, "comments");
    if (!comments) {
        fail(kModel, at(path, "comments"), QStringLiteral("missing required key"));
    }
    task.comments = commentsFromValue(*comments, at(path, "comments"));
    task.isApproval = required(kModel, path, "is_approval", flag(kModel, map, path, "is_approval"));
    task.isApproved = flag(kModel, map, path, "is_approved");
    task.canEdit = flag(kModel, map, path, "can_edit");
    // The task's own flag decides whether older comments can be loaded,
    // whatever the page said.
    const bool more = task.hasMoreComments.value_or(false);
    // If the page says more with cursor "abc" but the task has no "has_more_comments", more is
    // false and the cursor is cleared too. With the flag true, the page's cursor stays as it was
    // read, and a plain comment list brings none.
    task.comments.pagination.hasMorePages = more;
    if (!more) {
        task.comments.pagination.nextCursor.reset();
    }
    return task;
}

// Reads the shared answer of the team, reporter, user and ticket lists. Status and message must be
// well formed but are not kept.
TasksResult tasksResponseFromMap(const Json& body)
{
    constexpr const char* kModel = "TasksResponse";
    (void)required(kModel, {}, "status", text(kModel, body, {}, "status"));
    (void)message(kModel, body);
    const Json& data = requiredObject(kModel, body, {}, "data");
    // Checked when present and then discarded; here a member needs both id and name, which
    // userFromMap() does not demand.
    if (const Json* members = list("TasksListModel", data, QStringLiteral("data"), "department_members")) {
        for (std::size_t i = 0; i < members->size(); ++i) {
            const QString where = atIndex(QStringLiteral("data.department_members"), i);
            const Json& member = object("DepartmentMembersModel", where, (*members)[i]);
            (void)required("DepartmentMembersModel", where, "id", integer("DepartmentMembersModel", member, where, "id"));
            (void)required("DepartmentMembersModel", where, "name", text("DepartmentMembersModel", member, where, "name"));
        }
    }
    TasksResult result;
    const Json& tasks = requiredList("TasksListModel", data, QStringLiteral("data"), "tasks");
    result.tasksList.tasks.reserve(tasks.size());
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        // An error from any task leaves the loop and the function, so a page is never shortened to
        // the tasks that did decode.
        result.tasksList.tasks.push_back(taskFromMap(tasks[i], atIndex(QStringLiteral("data.tasks"), i)));
    }
    result.tasksList.pagination = cursorFromMap(
        requiredObject("TasksListModel", data, QStringLiteral("data"), "pagination"), QStringLiteral("data.pagination"));
    return result;
}

ShowTaskEntity showTaskResponseFromMap(const Json& body)
{
    constexpr const char* kModel = "ShowTaskResponse";
    (void)required(kModel, {}, "status", text(kModel, body, {}, "status"));
    (void)message(kModel, body);
    // The task lies directly under "data", so its fields are reported as "data.id" and the like.
    return ShowTaskEntity{taskFromMap(requiredObject(kModel, body, {}, "data"), QStringLiteral("data"))};
}

UpdateTaskResult updateTaskResponseFromMap(const Json& body)
{
    constexpr const char* kModel = "UpdateTaskResponse";
    (void)required(kModel, {}, "status", text(kModel, body, {}, "status"));
    // Kept here, unlike in the list and show answers, because the result carries it. The name
    // hides the text() reader from this line on, so status has to be read above it.
    BilingualText text = message(kModel, body);
    return UpdateTaskResult{std::move(text), taskFromMap(requiredObject(kModel, body, {}, "data"), QStringLiteral("data"))};
}

// Here "status" is read as a flag, while the other answers read it as text, and the lists stand
// under "dropdowns" instead of "data".
TaskDropdownResults dropdownResponseFromMap(const Json& body)
{
    constexpr const char* kModel = "TaskDropdownResponse";
    (void)required(kModel, {}, "status", flag(kModel, body, {}, "status"));
    TaskDropdownResults results;
    results.message = message(kModel, body);
    const QString where = QStringLiteral("dropdowns");
    const Json& dropdowns = requiredObject(kModel, body, {}, "dropdowns");
    // Copies the entries as raw JSON, checking only that each is an object; which keys an option
    // has is left to whoever reads it. The copies keep the result independent of the body.
    const auto options = [&](const char* key) {
        std::vector<Json> out;
        const Json& values = requiredList("Dropdowns", dropdowns, where, key);
        for (std::size_t i = 0; i < values.size(); ++i) {
            out.push_back(object("Dropdowns", atIndex(at(where, key), i), values[i]));
        }
        return out;
    };
    // The option lists must all be present, though they may be empty.
    results.dropdowns.statuses = options("statuses");
    results.dropdowns.priorities = options("priorities");
    results.dropdowns.types = options("types");
    // Categories go beside the dropdown lists in the result, not into them.
    results.categories = options("categories");
    const Json& members = requiredList("Dropdowns", dropdowns, where, "department_members");
    for (std::size_t i = 0; i < members.size(); ++i) {
        // Members are read by the lenient user rules, so one without a name appears as "--".
        results.dropdowns.departmentMembers.push_back(userFromMap(members[i], atIndex(at(where, "department_members"), i)));
    }
    return results;
}

} // namespace zarvo::task_wire
