// The back-end's task shapes as the tasks feature reads them, and the task
// values' own rules: the comment shapes and who decides whether older
// comments exist, a missing "comments" failing the whole answer, the
// message that must be an object, the request bodies, the filter's query,
// the insert rule and the labels of the dropdown lists.

#include "features/task_management/data/task_wire.h"
#include "features/task_management/domain/entities/task_entity.h"

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace task_wire;

// The ids and times fit what commentFromMap accepts. commentator_id is a number here although the
// decoded comment keeps it as a text, so 16 has to come out as "16".
Json commentJson(qint64 id, const char* text = "Looks good")
{
    return Json{{"id", id},
                {"commentator_id", 16},
                {"commentator_name", "Lina Lead"},
                {"original_text", text},
                {"created_at", "2026-12-20T08:00:00Z"},
                {"updated_at", "2026-12-20T08:00:00Z"}};
}

// The base task the tests start from: it decodes as it stands, and each test changes the key it is
// about. The comparisons further down rely on its id 7, status "To Do", priority "High", due time
// and responsible person 17, so a change here moves their results.
Json taskJson(qint64 id = 7)
{
    // Loose forms are mixed in on purpose of the reading rules: is_completed is 0 rather than
    // false, and the reporter has a text as id and no name.
    return Json{{"id", id},
                {"name", "Restock shelf"},
                {"status", "To Do"},
                {"priority", "High"},
                {"is_completed", 0},
                {"type", "Task"},
                {"is_approval", false},
                {"due_date", "2026-12-21 17:30:00"},
                {"responsible", {{"id", 17}, {"name", "Majed Member"}}},
                {"reporter", {{"id", "16"}}},
                {"comments", Json::array({commentJson(1)})}};
}

// Wraps `data` as the task answers do, with a message that holds one text per language. Tests that
// need a bad message overwrite that key afterwards.
Json envelope(Json data)
{
    return Json{{"status", "success"}, {"message", {{"en", "Done"}, {"ar", "تم"}}}, {"data", std::move(data)}};
}

Json pageOf(Json tasks)
{
    return Json{{"tasks", std::move(tasks)},
                {"pagination", {{"per_page", 15}, {"next_cursor", "abc"}, {"has_more_pages", true}}}};
}

// Runs one decoding and returns its error text, or "decoded" when nothing was thrown. A search for
// a key's path in "decoded" finds nothing, so a decoding that wrongly succeeds fails the
// expectation. Other exception types are not caught here and end the test.
std::string failureOf(const std::function<void()>& decode)
{
    try {
        decode();
    } catch (const TaskDecodeError& error) {
        return error.what();
    }
    return "decoded";
}

TEST(TasksWire, ATaskWithoutCommentsFailsTheWholePage)
{
    // A missing key and a null one must fail alike.
    for (const bool asNull : {false, true}) {
        Json broken = taskJson(8);
        if (asNull) {
            broken["comments"] = nullptr;
        } else {
            broken.erase("comments");
        }
        // The sound task comes first and the broken one second, so the path must read tasks[1].
        // One bad task throws for the whole page instead of being dropped from it.
        const std::string failure =
            failureOf([&] { (void)tasksResponseFromMap(envelope(pageOf(Json::array({taskJson(7), broken})))); });
        EXPECT_NE(failure.find("TaskModel at data.tasks[1].comments"), std::string::npos) << failure;
    }
}

TEST(TasksWire, TheTasksOwnFlagDecidesWhetherOlderCommentsExist)
{
    // A null `hasMore` means the flag is left out of the task; `more` and `cursor` are what the
    // decoded pagination must hold.
    struct Case {
        const char* name;
        Json comments;
        Json hasMore;
        bool more;
        std::optional<QString> cursor;
    };
    // The other shape of "comments": an object whose "data" holds the list together with its own
    // pagination. That pagination says more pages exist, which the task's flag may overrule.
    const Json page{{"data",
                     {{"comments", Json::array({commentJson(1)})},
                      {"pagination", {{"per_page", 5}, {"next_cursor", "c2"}, {"has_more_pages", true}}}}}};
    // The cursor survives only where the task's flag is true and the comments came as a page. With
    // the flag absent or false, the page's "c2" is dropped along with its has_more_pages; a bare
    // list has no cursor to give even when more exist.
    const Case cases[] = {
        {"a bare list, more", Json::array({commentJson(1)}), true, true, std::nullopt},
        {"a bare list, no flag", Json::array({commentJson(1)}), Json(), false, std::nullopt},
        {"a page, more", page, true, true, QStringLiteral("c2")},
        {"a page that says more, the task says none", page, Json(), false, std::nullopt},
        {"a page that says more, the task says false", page, false, false, std::nullopt},
    };
    for (const Case& c : cases) {
        Json task = taskJson();
        task["comments"] = c.comments;
        // Leaves the key out altogether rather than sending it as null.
        if (!c.hasMore.is_null()) {
            task["has_more_comments"] = c.hasMore;
        }
        const TaskEntity decoded = taskFromMap(task);
        EXPECT_EQ(decoded.comments.pagination.hasMorePages, c.more) << c.name;
        EXPECT_EQ(decoded.comments.pagination.nextCursor, c.cursor) << c.name;
        EXPECT_EQ(decoded.comments.comments.size(), 1) << c.name;
        EXPECT_TRUE(decoded.comments.localMessages.empty()) << c.name;
    }
}

TEST(TasksWire, ValuesAreReadLenientlyAndDatesOfATaskNeverFail)
{
    Json task = taskJson();
    task["due_date"] = "soon";
    task["created_at"] = "2026-12-01 09:15:00";
    // A flag may come as a text, a number or a boolean: "true" and 1 both read as true here, and
    // the base task's 0 reads as false.
    task["is_approval"] = "true";
    task["can_edit"] = 1;
    const TaskEntity decoded = taskFromMap(task);
    EXPECT_FALSE(decoded.dueDate.has_value()) << "a due date that does not read is absent, not an error";
    ASSERT_TRUE(decoded.createdAt.has_value());
    EXPECT_EQ(decoded.createdAt->timeSpec(), Qt::LocalTime) << "no zone: local time";
    EXPECT_EQ(decoded.createdAt->time(), QTime(9, 15));
    EXPECT_TRUE(decoded.isApproval);
    EXPECT_EQ(decoded.canEdit, true);
    EXPECT_FALSE(decoded.isCompleted);
    ASSERT_TRUE(decoded.reporter.has_value());
    EXPECT_EQ(decoded.reporter->id, 16) << "an id sent as a text";
    EXPECT_EQ(decoded.reporter->name, QStringLiteral("--")) << "a person without a name";
    // The base task has no attachment key, which reads as empty and not as an error.
    EXPECT_TRUE(decoded.attachedFile.empty());
}

TEST(TasksWire, CommentTimesAreStrictAndCommentsMaySitUnderComment)
{
    // Unlike a task's dates, a comment time that does not parse throws, and the error names the
    // key.
    Json bad = commentJson(3);
    bad["created_at"] = "yesterday";
    EXPECT_NE(failureOf([&] { (void)commentFromMap(bad); }).find("created_at"), std::string::npos);

    Json millis = commentJson(3);
    // A number is taken as milliseconds since the epoch, not seconds.
    millis["created_at"] = 1766217600000;
    EXPECT_EQ(commentFromMap(millis).createdAt, QDateTime::fromMSecsSinceEpoch(1766217600000));

    // Puts the comment's keys beside the answer's own status and message. The plain text "ok" does
    // no harm here, since commentFromMap does not hold the message to the rule the task answers
    // follow.
    Json top{{"status", "success"}, {"message", "ok"}};
    top.update(commentJson(9));
    const CommentEntity flat = commentFromMap(top);
    const CommentEntity nested = commentFromMap(Json{{"status", "success"}, {"comment", commentJson(9)}});
    EXPECT_EQ(flat, nested);
    EXPECT_EQ(nested.commentatorId, QStringLiteral("16")) << "the commentator's id is kept as a text";
}

TEST(TasksWire, TheMessageMustBeAnObjectOfTexts)
{
    // The data is a valid task in both cases, so only the message can cause the failure. A null
    // entry is refused too, and the error then points at the language, as in message.ar.
    Json text = envelope(taskJson());
    text["message"] = "Done";
    EXPECT_NE(failureOf([&] { (void)showTaskResponseFromMap(text); }).find("message"), std::string::npos);
    Json nullEntry = envelope(taskJson());
    nullEntry["message"]["ar"] = nullptr;
    EXPECT_NE(failureOf([&] { (void)updateTaskResponseFromMap(nullEntry); }).find("message.ar"), std::string::npos);
    const UpdateTaskResult ok = updateTaskResponseFromMap(envelope(taskJson()));
    EXPECT_EQ(ok.message, (BilingualText{QStringLiteral("Done"), QStringLiteral("تم")}));
}

TEST(TasksWire, DepartmentMembersAreCheckedThoughNotKept)
{
    // The members sit beside the tasks inside "data". An entry without a name fails the page, even
    // though its tasks are sound.
    Json data = pageOf(Json::array({taskJson()}));
    // The outer braces are the list, the middle ones the object and the inner ones its key and
    // value.
    data["department_members"] = Json::array({{{"id", 16}}});
    EXPECT_NE(failureOf([&] { (void)tasksResponseFromMap(envelope(data)); }).find("department_members[0].name"),
              std::string::npos);
    data["department_members"] = Json::array({{{"id", 16}, {"name", "Lina"}}});
    const TasksResult page = tasksResponseFromMap(envelope(data));
    EXPECT_EQ(page.tasksList.tasks.size(), 1u);
    EXPECT_EQ(page.tasksList.pagination.nextCursor, QStringLiteral("abc"));
}

TEST(TasksWire, TheDropdownAnswerCarriesAFlagAsItsStatus)
{
    // The status is a boolean here, not the text "success", and false does not make the decoding
    // fail: the lists are still read.
    const Json answer{{"status", false},
                      {"message", {{"en", "Lists"}, {"ar", "قوائم"}}},
                      {"dropdowns",
                       {{"statuses", Json::array({{{"en", "To Do"}, {"ar", "قيد الانتظار"}}})},
                        {"priorities", Json::array()},
                        {"types", Json::array()},
                        {"categories", Json::array()},
                        {"department_members", Json::array({{{"id", 17}, {"name", "Majed"}}})}}}};
    const TaskDropdownResults results = dropdownResponseFromMap(answer);
    ASSERT_EQ(results.dropdowns.departmentMembers.size(), 1u);
    EXPECT_EQ(results.dropdowns.departmentMembers[0], (User{17, QStringLiteral("Majed")}));
    // An empty list is accepted, as the answer above shows, but a missing one is an error.
    Json noCategories = answer;
    noCategories["dropdowns"].erase("categories");
    EXPECT_NE(failureOf([&] { (void)dropdownResponseFromMap(noCategories); }).find("categories"), std::string::npos);
}

// canEdit is left out of the comparison, so a task whose edit right alone changed counts as the
// same. The change of priority then shows that the other values are still compared.
TEST(TaskValues, TwoTasksThatDifferOnlyInTheirEditRightAreEqual)
{
    TaskEntity a = taskFromMap(taskJson());
    TaskEntity b = a;
    b.canEdit = true;
    EXPECT_EQ(a, b);
    b.priority = QStringLiteral("Low");
    EXPECT_NE(a, b);
}

// The dumps are compared as texts, so the order of the keys counts as well: task_id stands before
// status, which is not alphabetical.
TEST(TaskValues, RequestBodies)
{
    TaskParams status;
    status.taskId = 7;
    status.status = QStringLiteral("In Progress");
    EXPECT_EQ(status.toJson().dump(), R"({"task_id":7,"status":"In Progress"})");
    EXPECT_EQ(status.urlPath(), QStringLiteral("/7"));

    // taskTicToJson writes each unset value as null, while toJson leaves unset values out. A
    // reader of one body must not expect the rules of the other.
    TaskParams fromTicket;
    fromTicket.ticketId = 31;
    fromTicket.name = QStringLiteral("Call back");
    fromTicket.assignedTo = 17;
    EXPECT_EQ(fromTicket.taskTicToJson().dump(),
              R"({"ticket_id":31,"status":null,"priority":null,"type":null,"category":null,"name":"Call back",)"
              R"("description":null,"due_date":null,"assigned_to":17,"reporter_id":null,"is_approved":null})");
    EXPECT_EQ(fromTicket.urlTicketPath(), QStringLiteral("/31/tasks"));
    // With a task id set as well, toJson sends the ticket as a reference: ticketId 31 becomes
    // referenceable_id 31 with the type "ticket", and no ticket_id key appears.
    fromTicket.taskId = 5;
    EXPECT_EQ(fromTicket.toJson().dump(),
              R"({"task_id":5,"assigned_to":17,"name":"Call back","referenceable_id":31,"referenceable_type":"ticket"})");

    const CommentParams comment{7, QStringLiteral("Check shelf 4"), {17}};
    EXPECT_EQ(comment.toJson().dump(), R"({"task_id":7,"message":"Check shelf 4","mentioned_user_ids":[17]})");
    EXPECT_EQ(comment.urlPath(), QStringLiteral("/7/comments"));
}

TEST(TaskValues, AnEditTheTaskAlreadyHoldsIsNoChange)
{
    const TaskEntity task = taskFromMap(taskJson());
    // Builds an edit of task 7, the base task's id, with just the one value that `set` fills in.
    // Unset values do not count as differences, or the cases expecting true would fail.
    const auto params = [](auto set) {
        TaskParams p;
        p.taskId = 7;
        set(p);
        return p;
    };
    EXPECT_TRUE(params([](TaskParams& p) { p.status = QStringLiteral("To Do"); }).isHeldBy(task));
    EXPECT_FALSE(params([](TaskParams& p) { p.status = QStringLiteral("In Progress"); }).isHeldBy(task));
    EXPECT_TRUE(params([](TaskParams& p) { p.dueDate = QStringLiteral("2026-12-21 17:30:00"); }).isHeldBy(task));
    EXPECT_FALSE(params([](TaskParams& p) { p.dueDate = QStringLiteral("2026-12-22 17:30:00"); }).isHeldBy(task));
    EXPECT_TRUE(params([](TaskParams& p) { p.assignedTo = 17; }).isHeldBy(task));
    EXPECT_FALSE(params([](TaskParams& p) { p.assignedTo = 16; }).isHeldBy(task));
    // The status equals the task's, so only the id 8 against 7 can make this false.
    TaskParams other = params([](TaskParams& p) { p.status = QStringLiteral("To Do"); });
    other.taskId = 8;
    EXPECT_FALSE(other.isHeldBy(task)) << "another task";
}

TEST(TaskValues, TheFilterQueryListsItsPartsInOrderAndMatchesExactly)
{
    // No chosen values means no query at all, not an empty one.
    EXPECT_FALSE(TaskFilter().applyFilters().query().has_value());
    EXPECT_EQ(TaskFilter().applyFilters().counter(), 0);

    // The empty first list adds nothing. The counter counts chosen values, not lists: two
    // priorities, one status and one person make 4.
    const TaskFilter filter =
        TaskFilter({}, {QStringLiteral("High"), QStringLiteral("Low")}, {QStringLiteral("To Do")},
                   {User{17, QStringLiteral("Majed")}})
            .applyFilters();
    ASSERT_TRUE(filter.query().has_value());
    // The key is repeated for each value, and the text is not percent-encoded: "To Do" keeps its
    // space. The params group the same values in lists, with the person's id as the text "17".
    EXPECT_EQ(filter.query()->text,
              QStringLiteral("filters[priority][]=High&filters[priority][]=Low&filters[status][]=To Do&filters[assigned][]=17"));
    EXPECT_EQ(filter.counter(), 4);
    EXPECT_EQ(filter.query()->params.dump(),
              R"({"filters[priority][]":["High","Low"],"filters[status][]":["To Do"],"filters[assigned][]":["17"]})");

    TaskEntity task = taskFromMap(taskJson());
    // One match within each list is enough: "High" is one of the two priorities, and the status
    // and person match too.
    EXPECT_TRUE(filter.matchesFilter(task));
    task.priority = QStringLiteral("high");
    EXPECT_FALSE(filter.matchesFilter(task)) << "exact comparison";
    // Matching reads the chosen lists directly, so applyFilters is not needed first. The priority
    // "high" set above plays no part, as this filter names no priority.
    const TaskFilter teamOnly = TaskFilter({}, {}, {}, {User{17, QStringLiteral("Majed")}});
    task.responsible.reset();
    EXPECT_FALSE(teamOnly.matchesFilter(task)) << "a task without a responsible person";
    EXPECT_TRUE(TaskFilter().matchesFilter(task));
}

TEST(TaskValues, WhereATaskGoesInAList)
{
    const auto task = [](qint64 id, const char* status, std::optional<int> day) {
        TaskEntity t;
        t.id = id;
        t.status = QString::fromLatin1(status);
        if (day) {
            t.dueDate = QDateTime(QDate(2026, 12, *day), QTime(12, 0));
        }
        return t;
    };
    // Open tasks fill indexes 0 to 3 and completed ones 4 and 5. The undated task 3 stands between
    // dated ones, so the search has to get past it: a task due on the 20th goes to 4, not 2.
    const std::vector<TaskEntity> list{task(1, "To Do", 5), task(2, "In Progress", 6), task(3, "To Do", std::nullopt),
                                       task(4, "To Do", 9), task(5, "Completed", 1), task(6, "Completed", 7)};
    // `at` is the index the task is inserted at, so 6, the size of the list, means appending.
    struct Case {
        const char* name;
        TaskEntity task;
        std::size_t at;
    };
    const Case cases[] = {
        {"due on the 5th: after the one due on the 5th, before the 6th", task(9, "To Do", 5), 1},
        {"due before every open task", task(9, "To Do", 1), 0},
        {"due after every open task: before the first completed", task(9, "To Do", 20), 4},
        {"open, without a due date: the end of the open group", task(9, "To Do", std::nullopt), 4},
        {"completed, due early: among the completed", task(9, "Completed", 3), 5},
        {"completed, without a due date: the very end", task(9, "Completed", std::nullopt), 6},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(findTaskInsertIndex(list, c.task), c.at) << c.name;
    }
    // The third argument below is the index of the task's old copy, and the result counts
    // positions as if that copy were gone. Task 1, moved to the 10th, follows tasks 2, 3 and 4,
    // which gives 3 and not 4.
    EXPECT_EQ(findTaskInsertIndex({}, task(9, "To Do", 5)), 0u);
    // A task that moves is placed among the others, its old copy left out.
    EXPECT_EQ(findTaskInsertIndex(list, task(1, "To Do", 10), 0), 3u);
    EXPECT_EQ(findTaskInsertIndex(list, task(4, "To Do", 5), 3), 1u);
    // A completed task reopened with the earliest due date leaves its group and goes to the front
    // of the open ones.
    EXPECT_EQ(findTaskInsertIndex(list, task(5, "To Do", 1), 4), 0u);
}

TEST(TaskValues, DropdownLabelsFollowTheLanguage)
{
    // The second option has no Arabic label, for the last case below.
    const std::vector<Json> options{Json{{"en", "To Do"}, {"ar", "قيد الانتظار"}}, Json{{"en", "Later"}}};
    // The English label is matched without regard to case, so "to do" finds "To Do" in either
    // language.
    EXPECT_EQ(TaskEntity::getLocalizedValue(QStringLiteral("to do"), options, QStringLiteral("to do"), true),
              QStringLiteral("قيد الانتظار"));
    EXPECT_EQ(TaskEntity::getLocalizedValue(QStringLiteral("to do"), options, QStringLiteral("to do"), false),
              QStringLiteral("To Do"));
    EXPECT_EQ(TaskEntity::getLocalizedValue(QStringLiteral("Soon"), options, QStringLiteral("Soon"), true),
              QStringLiteral("Soon"));
    // The given text comes back with its own spelling, "later", rather than the option's English
    // "Later".
    EXPECT_EQ(TaskEntity::getLocalizedValue(QStringLiteral("later"), options, QStringLiteral("later"), true),
              QStringLiteral("later")) << "a match without an Arabic label";
}

} // namespace
} // namespace zarvo
