// The tasks holder of one signed-in person over HTTPS to the development
// back-end, on the virtual clock: the real data source, repository and use
// cases, the frames the back-end's desk announces handed over as the
// realtime link hands them. The session is the app session's reading of
// the account (its tenant, its user id, its permissions).

#include "features/task_management/application/tasks_bloc.h"
#include "features/task_management/application/tasks_realtime_relay.h"
#include "features/task_management/data/remote_tasks_source.h"
#include "features/task_management/data/tasks_repository_impl.h"

#include "core/networking/http_client_manager.h"
#include "core/networking/http_rest_client.h"
#include "support/backend/backend_fixture.h"
#include "support/backend/tasks_desk.h"
#include "support/virtual_clock.h"
#include "support/wait_for.h"

#include <QUrlQuery>

namespace zarvo {
namespace {

using namespace std::chrono_literals;
namespace E = TasksEvents;
using devbackend::TasksDesk;

// The app session as the holder reads it: one account of tenant "demo".
class TestSession final : public TasksSessionAccess {
public:
    // Builds the account in full, because the holder reads its tenant, user id and permissions
    // from one snapshot. An id other than kLead gets the member's name and the single right to
    // view tasks, so a test must not pass a third person and expect other rights.
    explicit TestSession(qint64 userId)
    {
        auto now = std::make_shared<AppSessionSnapshot>();
        now->user.id = userId;
        now->user.name = userId == TasksDesk::kLead ? QStringLiteral("Lina Lead") : QStringLiteral("Majed Member");
        TenantEntity demo;
        demo.id = QStringLiteral("demo");
        demo.userId = userId;
        demo.permissions = userId == TasksDesk::kLead
            ? QStringList{QStringLiteral("view tasks"), QStringLiteral("create tasks"), QStringLiteral("manage my team tasks")}
            : QStringList{QStringLiteral("view tasks")};
        demo.solutions = {TenantSolution{QStringLiteral("task-management"), Json::object()}};
        now->tenants = {demo};
        now->activeTenantIndex = 0;
        now->deviceMode = DeviceMode::personal;
        m_snapshot = now;
    }
    // Tells the listener about the session at once, inside the registration. A holder made with
    // this session therefore starts its first reads while it is being set up, before the test can
    // add an event. One listener is kept; a second would replace it.
    Subscription registerResettable(SessionResettable* listener) override
    {
        m_listener = listener;
        if (m_snapshot) {
            listener->onSessionReset(true);
        }
        // The callback writes to this object, so the session has to outlive the subscription it
        // hands out.
        return Subscription([this] { m_listener = nullptr; });
    }
    AppSessionSnapshotPtr snapshot() const override { return m_snapshot; }
    void signOut()
    {
        // The snapshot goes before the listener is told, so a listener that asks for snapshot()
        // during the reset already finds none.
        m_snapshot.reset();
        if (m_listener) {
            m_listener->onSessionReset(false);
        }
    }

private:
    AppSessionSnapshotPtr m_snapshot;
    SessionResettable* m_listener = nullptr;
};

// Runs the holder against the back-end with two separate ways in: answers come over HTTPS as the
// event loop turns, while frames pile up in a list until a test calls deliver(). That split lets a
// test decide which of the two arrives first.
class TasksHolder : public test::BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        // Frames for all users land here unfiltered; deliver() picks out those of the signed-in
        // person.
        desk().setPublisher([this](const TasksDesk::Frame& frame) { frames.push_back(frame); });
    }
    void TearDown() override
    {
        if (holder) {
            // The holder is closed before its last reference here is dropped, and the events that
            // leaves behind are drained before the base fixture goes down. A test that failed
            // before making a holder skips the call.
            holder->close();
        }
        holder.reset();
        test::drainEvents();
        BackendTest::TearDown();
    }

    TasksDesk& desk() { return backend->tasksDesk(); }

    // Signs `userId` in and makes the holder, as the shell does on its first read.
    void start(qint64 userId)
    {
        me = userId;
        auto& manager = HttpClientManager::instance();
        // Token and device mode are set before the holder is made, because making it already sends
        // a request that needs both.
        manager.setUserToken(backend->store().issueToken(userId, QStringLiteral("user")));
        manager.setDeviceMode(DeviceMode::personal);
        session = std::make_shared<TestSession>(userId);
        const auto repository = std::make_shared<TasksRepositoryImpl>(std::make_shared<RemoteTasksSourceImpl>(client));
        holder = makeHolder<TasksBloc>(TasksUseCases::over(repository), session);
        // The relay has to know the holder before any frame is handed over; deliver() goes through
        // it.
        relay.attach(holder);
        ASSERT_TRUE(test::waitUntil([this] { return state().taskDropdowns.isLoaded(); }));
    }
    [[nodiscard]] const TasksFeaturesState& state() const { return holder->state(); }

    // The frames the desk sent this person so far, handed over as the
    // realtime link hands them; delivered frames are not handed again.
    void deliver()
    {
        std::vector<TasksDesk::Frame> mine;
        for (const TasksDesk::Frame& frame : frames) {
            if (frame.userId == me) {
                mine.push_back(frame);
            }
        }
        // Emptied before the frames are handed on, so one published meanwhile is kept for the next
        // call. Frames meant for other people are dropped here as well.
        frames.clear();
        for (const TasksDesk::Frame& frame : mine) {
            // The frame passes through text, as it would on a real link, and comes out as the
            // application's own JSON type.
            const Json data = Json::parse(frame.data.dump());
            const std::optional<Json> message = data.contains("message") ? std::optional<Json>(data.at("message")) : std::nullopt;
            // Two kinds of frame are told apart here: task changes, and everything else, which is
            // read as a comment.
            if (data.at("feature_type") == "task-info") {
                // A task frame carries its id as text, and the text may be empty: "12" becomes 12
                // and "" becomes no id. std::stoll() would throw on the empty text, hence the test
                // before it.
                const std::optional<qint64> id = data.at("task_id").get<std::string>().empty()
                    ? std::nullopt
                    : std::optional<qint64>(std::stoll(data.at("task_id").get<std::string>()));
                const std::optional<QString> related = data.at("related_to").is_string()
                    ? std::optional<QString>(QString::fromStdString(data.at("related_to").get<std::string>()))
                    : std::nullopt;
                const QString opt = QString::fromStdString(data.at("opt").get<std::string>());
                if (opt == QLatin1String("insert")) {
                    relay.taskInsert(id, data.at("task"), message);
                } else if (opt == QLatin1String("update")) {
                    relay.taskUpdate(id, data.at("task"), message, related);
                } else {
                    relay.taskDelete(id, message, related);
                }
            } else {
                // The id types differ from a task frame's: here the task id is a number, while the
                // comment id is text that has to be parsed.
                relay.receiveComment(data.at("task_id").get<qint64>(), std::stoll(data.at("comment_id").get<std::string>()),
                                     data.at("comment"), QString::fromStdString(data.at("opt").get<std::string>()), message);
            }
        }
    }

    // Each edit is refused with its status and the back-end's Arabic words;
    // the selection stays `task` and the back-end changed nothing.
    struct RefusedEdit {
        const char* name;
        TaskParams params;
        int status;
        const char* arabic;
    };
    // Needs `task` to be selected already and not yet updated in this test, because the count of
    // updates is expected to be zero at the end. The cases run one after another on the same task,
    // so each also proves that the refusal before it left nothing behind.
    void expectRefused(const TaskEntity& task, const std::vector<RefusedEdit>& cases)
    {
        for (const RefusedEdit& c : cases) {
            // The edit is a running coroutine. It finishes only while events are processed, so it
            // is polled through the wait below and its outcome is taken once it is done.
            test::StartedTask<std::optional<Failure>> edit(editAndWait(holder, c.params, QStringLiteral("priority")));
            ASSERT_TRUE(test::waitUntil([&] { return edit.done(); })) << c.name;
            const std::optional<Failure> outcome = edit.take();
            ASSERT_TRUE(outcome.has_value()) << c.name;
            EXPECT_EQ(outcome->exception().statusCode(), c.status) << c.name;
            EXPECT_EQ(outcome->text().ar, QString::fromUtf8(c.arabic)) << c.name;
            EXPECT_TRUE(state().taskActions.isError()) << c.name;
            // Compares the whole task, not just the edited field, so a partly applied edit would
            // show.
            EXPECT_EQ(*state().selectedTask, task) << c.name;
        }
        EXPECT_EQ(desk().updatesOf(task.id), 0);
    }

    // Loads the first page of a tab and waits for it.
    void loadTab(TaskTab tab)
    {
        holder->add(E::SelectedSection{tab});
        ASSERT_TRUE(test::waitUntil([&] { return state().slot(tab).isLoaded() || state().slot(tab).isError(); }));
    }
    // Ids in the order the list shows them. A tab that was not loaded gives an empty result, not a
    // failure.
    [[nodiscard]] std::vector<qint64> idsOf(TaskTab tab) const
    {
        std::vector<qint64> ids;
        for (const TaskEntity& task : state().slot(tab).itemsOrEmpty()) {
            ids.push_back(task.id);
        }
        return ids;
    }
    [[nodiscard]] static bool holds(const std::vector<qint64>& ids, qint64 id)
    {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    }
    // The first task of the list that `pick` accepts.
    [[nodiscard]] TaskEntity taskOf(TaskTab tab, const std::function<bool(const TaskEntity&)>& pick) const
    {
        for (const TaskEntity& task : state().slot(tab).itemsOrEmpty()) {
            if (pick(task)) {
                return task;
            }
        }
        ADD_FAILURE() << "no such task in the list";
        return {};
    }
    void select(const TaskEntity& task)
    {
        // The third value marks a selection made from the landing; it is false here, so ending
        // this selection does not refresh the landing feed.
        holder->add(E::SelectTask{task, false, false});
        ASSERT_TRUE(test::waitUntil([&] { return state().selectedTask && state().selectedTask->id == task.id; }));
    }
    // The query items of the requests to `path`, decoded, oldest first.
    [[nodiscard]] std::vector<QList<std::pair<QString, QString>>> queriesTo(const QString& path) const
    {
        std::vector<QList<std::pair<QString, QString>>> out;
        for (const auto& request : backend->requests()) {
            if (request.path == path) {
                out.push_back(QUrlQuery(request.query).queryItems(QUrl::FullyDecoded));
            }
        }
        return out;
    }
    // Sets the id and the status and nothing else, so the edit touches a single field.
    [[nodiscard]] static TaskParams statusChange(qint64 id, const char* status)
    {
        TaskParams params;
        params.taskId = id;
        params.status = QString::fromLatin1(status);
        return params;
    }

    // Declared ahead of the holder, so it exists before the holder starts any timer and is
    // destroyed after it.
    test::VirtualClock clock;
    std::shared_ptr<HttpRestClient> client = std::make_shared<HttpRestClient>();
    std::shared_ptr<TestSession> session;
    std::shared_ptr<TasksBloc> holder;
    TasksRealtimeRelay relay;
    std::vector<TasksDesk::Frame> frames;
    // The signed-in user's id, by which deliver() filters frames. A test that builds its own
    // holder has to set it as start() does.
    qint64 me = 0;
};

using Items = QList<std::pair<QString, QString>>;
std::pair<QString, QString> item(const char* key, const QString& value) { return {QString::fromLatin1(key), value}; }

// Checks the queries as the back-end received them: the plain first page of each tab, a filter, a
// following page that combines flag, cursor and filter, and a value full of query signs.
TEST_F(TasksHolder, EachTabAsksWithItsOwnQueryAndEveryValueTravelsEncoded)
{
    start(TasksDesk::kLead);
    loadTab(TaskTab::assigned);
    loadTab(TaskTab::reporter);
    loadTab(TaskTab::leader);
    const QString user = QStringLiteral("/api/tasks/user/list");
    ASSERT_EQ(queriesTo(user).size(), 1u);
    EXPECT_EQ(queriesTo(user)[0], Items{}) << "the assigned tab's first page asks with no query";
    EXPECT_EQ(queriesTo(QStringLiteral("/api/tasks/reporter/list")).at(0), (Items{item("is_reporter", "true")}));
    EXPECT_EQ(queriesTo(QStringLiteral("/api/tasks/team/list")).at(0), Items{});

    // The two flags name the tab the filter is for: both false is the assigned tab, the last one
    // true the reporter's, the first one true the leader's.
    holder->add(E::UpdateFilter{TasksBloc::landingFilter(), false, false});
    // Both halves are needed: the list is still loaded from the earlier read, so isLoaded() alone
    // could pass before the filtered request has left.
    ASSERT_TRUE(test::waitUntil([&] { return queriesTo(user).size() == 2 && state().userTasks.isLoaded(); }));
    EXPECT_EQ(queriesTo(user)[1],
              (Items{item("filters[status][]", "To Do"), item("filters[status][]", "In Progress")}));

    // The reporter tab's next page: the flag, the cursor, the stored filter.
    const QString reporter = QStringLiteral("/api/tasks/reporter/list");
    holder->add(E::UpdateFilter{TaskFilter({QStringLiteral("Task")}, {}, {}, {}).applyFilters(), false, true});
    ASSERT_TRUE(test::waitUntil([&] { return queriesTo(reporter).size() == 2 && state().reporterTasks.isLoaded(); }));
    ASSERT_TRUE(state().reporterTasks.canLoadMore()) << "the lead reported more than a page of plain tasks";
    // No query is given, yet the filter set above is expected in the request: a next page has to
    // be cut from the same filtered list as the page before it.
    holder->add(E::GetReporterTasks{.query = std::nullopt, .isNextPage = true, .reload = false, .reread = true});
    ASSERT_TRUE(test::waitUntil([&] { return queriesTo(reporter).size() == 3 && !state().reporterTasks.isLoadingMore(); }));
    const Items next = queriesTo(reporter)[2];
    ASSERT_EQ(next.size(), 3);
    EXPECT_EQ(next[0], item("is_reporter", "true"));
    EXPECT_EQ(next[1].first, QStringLiteral("cursor"));
    EXPECT_EQ(next[2], item("filters[type][]", "Task"));
    // More items than one page holds: the second page was added to the first and did not replace
    // it.
    EXPECT_GT(state().reporterTasks.itemsOrEmpty().size(), std::size_t(TasksDesk::kPageSize));

    // A value with the query's own signs in it stays one value.
    const QString odd = QStringLiteral("A&cursor=x#y");
    // Sent unencoded, this value would fall apart: "A" would be the filter, cursor=x a second
    // item, and everything after the # a fragment the server never sees. The check below wants one
    // item with the text whole.
    holder->add(E::UpdateFilter{TaskFilter({odd}, {}, {}, {}).applyFilters(), true, false});
    ASSERT_TRUE(test::waitUntil([&] { return queriesTo(QStringLiteral("/api/tasks/team/list")).size() == 2; }));
    EXPECT_EQ(queriesTo(QStringLiteral("/api/tasks/team/list"))[1], (Items{item("filters[type][]", odd)}));
}

// Counts the requests for the dropdown lists through four situations: while one is out, after an
// error, once loaded, and after sign-out.
TEST_F(TasksHolder, TheListsAreAskedOnceAgainAfterAnErrorAndNeverAfterSignOut)
{
    const QString info = QStringLiteral("/api/tasks/info");
    backend->addFault({.kind = devbackend::Fault::Kind::status, .path = info, .status = 500});
    // The steps of start() are repeated by hand because its final wait for loaded lists would fail
    // on the error set up above.
    me = TasksDesk::kLead;
    HttpClientManager::instance().setUserToken(backend->store().issueToken(me, QStringLiteral("user")));
    HttpClientManager::instance().setDeviceMode(DeviceMode::personal);
    session = std::make_shared<TestSession>(me);
    const auto repository = std::make_shared<TasksRepositoryImpl>(std::make_shared<RemoteTasksSourceImpl>(client));
    holder = makeHolder<TasksBloc>(TasksUseCases::over(repository), session);
    // Comes while the request from the session's reset is still out; it must join that one, not
    // add another.
    holder->ensureDropdowns();
    ASSERT_TRUE(test::waitUntil([&] { return state().taskDropdowns.isError(); }));
    test::drainEvents();
    EXPECT_EQ(backend->countRequests(info), 1) << "a reset's own request is not asked twice";

    holder->ensureDropdowns();
    // Two calls in a row after the error still make a single request, which brings the total from
    // one to two.
    holder->ensureDropdowns();
    ASSERT_TRUE(test::waitUntil([&] { return state().taskDropdowns.isLoaded(); }));
    test::drainEvents();
    EXPECT_EQ(backend->countRequests(info), 2) << "after an error: once more";
    holder->ensureDropdowns();
    test::drainEvents();
    EXPECT_EQ(backend->countRequests(info), 2) << "loaded lists are not asked again";

    session->signOut();
    // Sign-out puts the lists back to their initial state, from which a signed-in holder would ask
    // again. The next call shows that the missing session stops it.
    ASSERT_TRUE(test::waitUntil([&] { return state().taskDropdowns.isInitial(); }));
    holder->ensureDropdowns();
    test::drainEvents();
    EXPECT_EQ(backend->countRequests(info), 2) << "no session, no request";
}

// Two failures of the same read are set against each other. A 500 says nothing about the task, so
// its details stay usable; a 404 says that it is gone, so the selection turns to an error.
TEST_F(TasksHolder, RereadingTheSelectedTaskFailsOnlyWhenItIsGoneOrForbidden)
{
    start(TasksDesk::kLead);
    loadTab(TaskTab::assigned);
    select(state().userTasks.itemsOrEmpty().front());
    const qint64 id = state().selectedTask->id;
    const QString show = QStringLiteral("/api/tasks/show/%1").arg(id);
    // Asks for the tab's list again. With a task selected, the holder also reads that task from
    // its own address, and that second read is the one made to fail here.
    const auto reload = [&] {
        holder->add(E::GetUserTasks{.query = std::nullopt, .isNextPage = false, .emitLoading = true, .reload = true, .reread = true});
    };

    backend->addFault({.kind = devbackend::Fault::Kind::status, .path = show, .status = 500});
    reload();
    // The request count shows that the read did happen and the cleared id that it has ended;
    // without both, the check that nothing changed could pass too early.
    ASSERT_TRUE(test::waitUntil([&] { return backend->countRequests(show) == 1 && !state().rereadingTaskId; }));
    test::drainEvents();
    EXPECT_TRUE(state().taskSelection.isLoaded()) << "a server error leaves the details as they were";

    backend->addFault({.kind = devbackend::Fault::Kind::status, .path = show, .status = 404});
    reload();
    ASSERT_TRUE(test::waitUntil([&] { return state().taskSelection.isError(); }));
    EXPECT_EQ(state().taskSelection.failure->exception().statusCode(), 404);
    EXPECT_FALSE(state().rereadingTaskId.has_value());
    // The error sits in the selection's status while the task's data remains, so a reader of the
    // state must check the status and not rely on the task being absent.
    EXPECT_EQ(state().selectedTask->id, id) << "the task stays in the state";
}

// An answer that arrives with success but lacks an expected part must end as an error like any
// other, or the tab would keep loading with no way to try again.
TEST_F(TasksHolder, AnAnswerThatDoesNotDecodeEndsInAnErrorToTryAgain)
{
    start(TasksDesk::kLead);
    desk().dropCommentsOnce();
    loadTab(TaskTab::assigned);
    ASSERT_TRUE(state().userTasks.isError()) << "not loading for ever";
    // An internal failure, not an HTTP one: the back-end answered, and the reading of the answer
    // failed. The person sees the general words.
    EXPECT_TRUE(state().userTasks.failure()->isInternal());
    EXPECT_EQ(state().userTasks.failure()->text().en, QStringLiteral("Something went wrong!"));
    // The comments are left out of one answer only, so this second read gets a complete one.
    holder->add(E::GetUserTasks{.query = std::nullopt, .isNextPage = false, .emitLoading = true, .reload = true, .reread = true});
    ASSERT_TRUE(test::waitUntil([&] { return state().userTasks.isLoaded(); })) << "Re-try loads the list";
}

// Two callers ask for the same change at the same time. Both are told that it succeeded, and the
// back-end sees one update.
TEST_F(TasksHolder, AnEditIsSentOnceHoweverOftenItIsAskedFor)
{
    start(TasksDesk::kLead);
    loadTab(TaskTab::assigned);
    // Takes a task still at To Do, so that moving it to In Progress is a real change. An edit to a
    // value the task already holds sends nothing.
    const TaskEntity task = taskOf(TaskTab::assigned, [](const TaskEntity& t) { return t.status == QLatin1String("To Do"); });
    select(task);
    // A double click, or Enter held on "Start".
    test::StartedTask<std::optional<Failure>> first(editAndWait(holder, statusChange(task.id, "In Progress"), QStringLiteral("status")));
    // Started before any event is processed, so the first edit is still on its way when the second
    // is asked for.
    test::StartedTask<std::optional<Failure>> second(editAndWait(holder, statusChange(task.id, "In Progress"), QStringLiteral("status")));
    ASSERT_TRUE(test::waitUntil([&] { return first.done() && second.done(); }));
    EXPECT_FALSE(first.take().has_value());
    EXPECT_FALSE(second.take().has_value());
    EXPECT_EQ(desk().updatesOf(task.id), 1);
    EXPECT_EQ(state().selectedTask->status, QStringLiteral("In Progress"));
    ASSERT_TRUE(state().taskActions.isLoaded());
    EXPECT_EQ(state().taskActions.message->en, QStringLiteral("Task updated successfully"));
    test::drainEvents();
    // Looked up again by id, because `task` is a copy from before the edit and would show the old
    // status whatever happened.
    EXPECT_EQ(taskOf(TaskTab::assigned, [&](const TaskEntity& t) { return t.id == task.id; }).status,
              QStringLiteral("In Progress"))
        << "the list holds the edited task";
}

// Separates the caller's wait from the request. The caller gets an answer after 30 seconds, but
// the request is not given up, and its late success still changes the state.
TEST_F(TasksHolder, AnEditHeldPastItsWaitAnswersTheCallerLandsLateAndIsNotSentAgain)
{
    start(TasksDesk::kLead);
    loadTab(TaskTab::assigned);
    const TaskEntity task = taskOf(TaskTab::assigned, [](const TaskEntity& t) { return t.status == QLatin1String("To Do"); });
    select(task);
    const QString update = QStringLiteral("/api/tasks/update/%1").arg(task.id);
    backend->addFault({.kind = devbackend::Fault::Kind::hold, .path = update});
    test::StartedTask<std::optional<Failure>> waiting(editAndWait(holder, statusChange(task.id, "In Progress"), QStringLiteral("status")));
    ASSERT_TRUE(test::waitUntil([&] { return backend->heldCount() == 1; }));
    // The limit is bracketed on the virtual clock: at 29 seconds the caller is still waiting, and
    // one second later it has its answer.
    clock.advance(29s);
    test::drainEvents();
    EXPECT_FALSE(waiting.done());
    clock.advance(1s);
    ASSERT_TRUE(test::waitUntil([&] { return waiting.done(); }));
    const std::optional<Failure> outcome = waiting.take();
    ASSERT_TRUE(outcome.has_value());
    // The failure comes from the wait running out, not from the back-end, so it is an internal
    // one.
    EXPECT_TRUE(outcome->isInternal());

    // Lets the held answer through after the caller has already been told that it failed.
    backend->releaseHeld();
    ASSERT_TRUE(test::waitUntil([&] { return state().taskActions.isLoaded(); }));
    EXPECT_EQ(state().selectedTask->status, QStringLiteral("In Progress")) << "the late success lands";

    // The caller tries again as a person would. The selected task holds In Progress by now, so the
    // edit ends in success without a request, and the count stays at one.
    test::StartedTask<std::optional<Failure>> retry(editAndWait(holder, statusChange(task.id, "In Progress"), QStringLiteral("status")));
    ASSERT_TRUE(test::waitUntil([&] { return retry.done(); }));
    EXPECT_FALSE(retry.take().has_value());
    EXPECT_EQ(backend->countRequests(update), 1) << "the retry found the task holding its value: nothing sent";
}

// Two kinds of refusal for a member: 403 for a field he may not change and 422 for a value the
// back-end does not know.
TEST_F(TasksHolder, ARefusedEditChangesNothingAndCarriesTheBackEndsReason)
{
    start(TasksDesk::kMember);
    loadTab(TaskTab::assigned);
    const TaskEntity task = state().userTasks.itemsOrEmpty().front();
    select(task);
    TaskParams forged;
    forged.taskId = task.id;
    // Picks a priority the task does not have. With the same one the edit would count as done
    // already and would never reach the back-end.
    forged.priority = QStringLiteral("High") == task.priority ? QStringLiteral("Low") : QStringLiteral("High");
    expectRefused(task, {
        {"a field only the lead changes", forged, 403, "قائد الفريق وحده يمكنه تعديل هذا الحقل"},
        {"a status the lists do not know", statusChange(task.id, "Done"), 422, "الحالة المختارة غير صالحة."},
    });
}

// The lead may change every field, and the back-end still refuses a due
// date that does not read and an assignee or reporter from outside the
// department, each with its reason; nothing changes.
TEST_F(TasksHolder, ALeadsEditOfAnUnreadableDateOrAnOutsiderIsRefusedWithItsReason)
{
    start(TasksDesk::kLead);
    loadTab(TaskTab::leader);
    const TaskEntity task = state().teamTasks.itemsOrEmpty().front();
    select(task);
    // Each of the three edits sets one field besides the id, so a refusal can be traced to that
    // field alone.
    TaskParams unreadable{.taskId = task.id};
    // No reading saves this text: February has no day 31, and no day has an hour 25.
    unreadable.dueDate = QStringLiteral("31/02/2026 25:00");
    TaskParams outsider{.taskId = task.id};
    outsider.assignedTo = TasksDesk::kStaff;
    TaskParams outsideReporter{.taskId = task.id};
    outsideReporter.reporterId = TasksDesk::kManager;
    expectRefused(task, {
        {"a due date that does not read", unreadable, 422, "تاريخ الاستحقاق ليس تاريخًا صالحًا."},
        {"an assignee outside the department", outsider, 422, "الشخص ليس من أعضاء القسم."},
        {"a reporter outside the department", outsideReporter, 422, "الشخص ليس من أعضاء القسم."},
    });
}

// Plays the race between the answer to a post and the frame for the same comment in both orders,
// and expects one entry for it either way.
TEST_F(TasksHolder, ACommentShowsAtOnceAndOnceWhicheverComesFirstItsAnswerOrItsFrame)
{
    start(TasksDesk::kLead);
    loadTab(TaskTab::assigned);
    // Starts from a task with no comments, so whatever the list holds afterwards was put there by
    // this test.
    select(taskOf(TaskTab::assigned, [](const TaskEntity& t) { return t.comments.comments.empty(); }));
    const qint64 id = state().selectedTask->id;
    const QString post = QStringLiteral("/api/tasks/add/comment/%1/comments").arg(id);
    for (const bool frameFirst : {true, false}) {
        const QString text = frameFirst ? QStringLiteral("Check shelf 4") : QStringLiteral("Done, shelf 5 too");
        // Held in each round, because the pending state can only be looked at while the answer is
        // out.
        backend->addFault({.kind = devbackend::Fault::Kind::hold, .path = post});
        holder->add(E::AddComment{CommentParams{id, QStringLiteral("  ") + text + QStringLiteral(" "), {}}});
        ASSERT_TRUE(test::waitUntil([&] { return backend->heldCount() == 1; }));
        test::drainEvents();
        const auto& pending = state().selectedTask->comments.localMessages;
        ASSERT_FALSE(pending.empty());
        EXPECT_EQ(pending.back()->status, MessageStatus::pending) << "shown before the answer";
        EXPECT_EQ(pending.back()->text, text) << "sent trimmed";
        EXPECT_TRUE(state().comment.isLoaded()) << "the flow comes back while the request is on its way";

        backend->releaseHeld();
        // In the first round the frame is handed over right after the release, before the test
        // processes any event that could bring the answer. In the second it comes once no message
        // is pending any more.
        if (frameFirst) {
            deliver();
        }
        ASSERT_TRUE(test::waitUntil([&] {
            const auto& messages = state().selectedTask->comments.localMessages;
            return std::none_of(messages.begin(), messages.end(),
                                [](const LocalMessagePtr& m) { return m->status == MessageStatus::pending; });
        }));
        if (!frameFirst) {
            deliver();
            test::drainEvents();
        }
        const std::vector<qint64> stored = desk().commentIdsOf(id);
        const auto& comments = state().selectedTask->comments.comments;
        // Counted by the stored id and not by the text: a comment added from the answer and again
        // from the frame would give two.
        EXPECT_EQ(std::count_if(comments.begin(), comments.end(), [&](const CommentEntity& c) { return c.id == stored.front(); }), 1)
            << (frameFirst ? "frame first" : "answer first");
        EXPECT_EQ(comments.front().originalText, text);
    }
    EXPECT_EQ(desk().commentPosts(), 2);
}

// A comment whose answer is lost after the back-end stored it is not left
// "Not sent" once its own realtime copy is seen (before or after the lost
// answer): Resend then posts nothing, and it is stored once.
TEST_F(TasksHolder, ACommentWhoseAnswerIsLostButWhoseCopyCameReadsAsSentAndIsNeverPostedTwice)
{
    start(TasksDesk::kLead);
    loadTab(TaskTab::assigned);
    select(taskOf(TaskTab::assigned, [](const TaskEntity& t) { return t.comments.comments.empty(); }));
    const qint64 id = state().selectedTask->id;
    const QString post = QStringLiteral("/api/tasks/add/comment/%1/comments").arg(id);
    // The message this program made for `text`, found by the id it was made with.
    const auto byId = [&](const QString& localId) -> LocalMessagePtr {
        for (const LocalMessagePtr& m : state().selectedTask->comments.localMessages) {
            if (m->id == localId) {
                return m;
            }
        }
        return nullptr;
    };
    // Counts failed messages by text, so the tests can tell "none" from "one" and would notice a
    // doubled one.
    const auto notSent = [&](const QString& text) {
        const auto& held = state().selectedTask->comments.localMessages;
        return std::count_if(held.begin(), held.end(),
                             [&](const LocalMessagePtr& m) { return m->text == text && m->status == MessageStatus::failed; });
    };
    // Finds the message while it is still pending, which is the moment to take its id; once it is
    // sent or failed this no longer matches.
    const auto sentNow = [&](const QString& text) -> LocalMessagePtr {
        for (const LocalMessagePtr& m : state().selectedTask->comments.localMessages) {
            if (m->isSender && m->text == text && m->status == MessageStatus::pending) {
                return m;
            }
        }
        return nullptr;
    };

    // The copy comes after the lost answer: the back-end stored it, then dropped the line.
    const QString after = QStringLiteral("Check shelf 4");
    // The back-end stores the comment and then breaks the connection, so the client sees a failure
    // for something that succeeded.
    backend->addFault({.kind = devbackend::Fault::Kind::commitThenDrop, .path = post});
    holder->add(E::AddComment{CommentParams{id, after, {}}});
    LocalMessagePtr first;
    // The pending message may last for only a few events. The condition keeps the first one it
    // sees, and from then on it stays true.
    ASSERT_TRUE(test::waitUntil([&] { return first || (first = sentNow(after)) != nullptr; }));
    ASSERT_TRUE(test::waitUntil([&] { return notSent(after) == 1; })) << "no copy yet: the lost answer reads as not sent";
    // The message keeps its local id when it turns from pending to failed, so the id taken earlier
    // finds its new version.
    const LocalMessagePtr failed = byId(first->id);
    ASSERT_NE(failed, nullptr);
    deliver();
    ASSERT_TRUE(test::waitUntil([&] { return notSent(after) == 0; })) << "its copy came back stored, so it was sent";
    // Resends the copy taken before the frame came, like a tap on a button that has not been
    // redrawn. The holder has to go by what it knows now, not by the status in the message it is
    // given.
    holder->add(E::AddComment{failed});
    test::drainEvents();
    EXPECT_EQ(backend->countRequests(post), 1) << "Resend posts nothing more";

    // The copy comes while the request is on its way, and the answer is then lost.
    const QString before = QStringLiteral("Shelf 5 as well");
    // Held first and then answered with 502 by the fault itself, so the desk never stores this
    // one; its realtime copy has to be written by hand below.
    backend->addFault({.kind = devbackend::Fault::Kind::hold, .path = post, .status = 502, .body = R"({"message":"gateway"})"});
    holder->add(E::AddComment{CommentParams{id, before, {}}});
    ASSERT_TRUE(test::waitUntil([&] { return backend->heldCount() == 1; }));
    const LocalMessagePtr second = sentNow(before);
    ASSERT_NE(second, nullptr);
    const QString at = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    // Stands for the desk's frame: the commentator is the signed-in person and the text is the
    // same, while the id is one the client has not seen.
    relay.receiveComment(id, 990001,
                         Json{{"id", 990001},
                              {"commentator_id", QString::number(me).toStdString()},
                              {"commentator_name", "Lina Lead"},
                              {"original_text", before.toStdString()},
                              {"created_at", at.toStdString()},
                              {"updated_at", at.toStdString()}},
                         QStringLiteral("insert"), std::nullopt);
    test::drainEvents();
    backend->releaseHeld();
    // Two endings are accepted: the message may have left its local id behind, or it may still be
    // there and no longer pending.
    ASSERT_TRUE(test::waitUntil([&] { return !byId(second->id) || byId(second->id)->status != MessageStatus::pending; }));
    EXPECT_EQ(notSent(before), 0) << "the answer failed after its stored copy came";
    // No failed message exists in the state at this point, so one is made from the pending copy to
    // try a late Resend.
    holder->add(E::AddComment{second->copyWith(std::nullopt, MessageStatus::failed)});
    test::drainEvents();
    EXPECT_EQ(backend->countRequests(post), 2) << "Resend posts nothing more";

    // A comment refused outright, with no copy, still reads as not sent.
    const QString refused = QStringLiteral("Recount tomorrow");
    // The contrast to both cases above: with no stored copy seen, a failure must stay visible, or
    // the person would take the comment for sent.
    backend->addFault({.kind = devbackend::Fault::Kind::status, .path = post, .status = 503});
    holder->add(E::AddComment{CommentParams{id, refused, {}}});
    ASSERT_TRUE(test::waitUntil([&] { return notSent(refused) == 1; }));
    // Of the three texts the desk holds one: the second was stopped by its fault and the third was
    // refused.
    EXPECT_EQ(desk().commentIdsOf(id).size(), 1u) << "stored once";
}

// A blank comment never leaves; a refused one stays in the list with its reason and can be sent
// again, once, however quickly Resend is pressed.
TEST_F(TasksHolder, ARefusedCommentStaysWithItsReasonAndIsSentAgainOnce)
{
    start(TasksDesk::kLead);
    loadTab(TaskTab::assigned);
    select(state().userTasks.itemsOrEmpty().front());
    const qint64 id = state().selectedTask->id;
    const QString post = QStringLiteral("/api/tasks/add/comment/%1/comments").arg(id);

    holder->add(E::AddComment{CommentParams{id, QStringLiteral("   "), {}}});
    test::drainEvents();
    EXPECT_EQ(backend->countRequests(post), 0) << "a blank comment is not sent";

    backend->addFault({.kind = devbackend::Fault::Kind::status, .path = post, .status = 503});
    holder->add(E::AddComment{CommentParams{id, QStringLiteral("Check shelf 4"), {17}}});
    ASSERT_TRUE(test::waitUntil([&] {
        const auto& messages = state().selectedTask->comments.localMessages;
        return !messages.empty() && messages.back()->status == MessageStatus::failed;
    }));
    const LocalMessagePtr failed = state().selectedTask->comments.localMessages.back();
    ASSERT_TRUE(failed->failure.has_value()) << "the reason stays with the message";
    EXPECT_FALSE(failed->failure->ar.isEmpty());

    holder->add(E::AddComment{failed});
    // The second tap arrives with the same failed message while the first resend is on its way,
    // and must be ignored.
    holder->add(E::AddComment{failed});
    ASSERT_TRUE(test::waitUntil([&] { return state().selectedTask->comments.localMessages.back()->status == MessageStatus::recieved; }));
    test::drainEvents();
    // The route saw two requests, but the desk counted one post: the refused request was answered
    // by the fault before the desk had it.
    EXPECT_EQ(backend->countRequests(post), 2) << "the refused one and one resend";
    EXPECT_EQ(desk().commentPosts(), 1);
}

TEST_F(TasksHolder, OlderCommentsPageOnByCursorAndAFailedPageEndsLoading)
{
    start(TasksDesk::kMember);
    loadTab(TaskTab::assigned);
    // Task 1 has 23 comments; its newest five come inline as a bare list.
    select(taskOf(TaskTab::assigned, [](const TaskEntity& t) { return t.id == 1; }));
    // The task shows only part of its comments so far, and the flag is what lets GetComments ask
    // for more.
    ASSERT_TRUE(state().selectedTask->comments.pagination.hasMorePages);
    const QString list = QStringLiteral("/api/tasks/list/comments/1/comments");
    backend->addFault({.kind = devbackend::Fault::Kind::status, .path = list, .status = 500});
    // The failed page must leave the holder able to ask again, which the next event relies on.
    holder->add(E::GetComments{});
    ASSERT_TRUE(test::waitUntil([&] { return state().comment.isError(); })) << "not loading for ever";

    // One event leads to two requests here. The inline comments came without a cursor, so the
    // first page is read to obtain one, and the page after it is then read with that cursor.
    holder->add(E::GetComments{});
    ASSERT_TRUE(test::waitUntil([&] {
        return !state().comment.isLoading() && state().selectedTask->comments.comments.size() >= 20;
    }));
    const auto asked = queriesTo(list);
    // Three requests so far: the failed one, the first page, and the page by cursor.
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[1], Items{}) << "the first page: no cursor, never \"null\"";
    ASSERT_EQ(asked[2].size(), 1);
    EXPECT_EQ(asked[2][0].first, QStringLiteral("cursor"));
    holder->add(E::GetComments{});
    ASSERT_TRUE(test::waitUntil([&] { return !state().selectedTask->comments.pagination.hasMorePages; }));
    // The inline comments come again in the first page and are not counted twice: the total is
    // exactly the task's 23.
    EXPECT_EQ(state().selectedTask->comments.comments.size(), 23);
    test::drainEvents();
    EXPECT_EQ(queriesTo(list).size(), 4u) << "the last page asks for no more";
}

// Without a cursor the next request would look just like the first, and its answer would promise
// more again. The paging has to end there, whatever the page says about further ones.
TEST_F(TasksHolder, ACommentPageThatNamesNoCursorEndsThePagingInsteadOfAskingForTheFirstAgain)
{
    start(TasksDesk::kMember);
    loadTab(TaskTab::assigned);
    select(taskOf(TaskTab::assigned, [](const TaskEntity& t) { return t.id == 1; }));
    const QString list = QStringLiteral("/api/tasks/list/comments/1/comments");
    // The first page says older comments exist and names no cursor.
    desk().omitCommentCursorOnce();
    holder->add(E::GetComments{});
    ASSERT_TRUE(test::waitUntil([&] { return !state().comment.isLoading() && queriesTo(list).size() == 1; }));
    test::drainEvents();
    EXPECT_FALSE(state().selectedTask->comments.pagination.hasMorePages) << "no \"Load more\" without a cursor";
    // Exactly one page, although some of its comments were already shown inline: they were merged
    // by the holder, not added a second time.
    EXPECT_EQ(state().selectedTask->comments.comments.size(), TasksDesk::kCommentPage);
    // Another "Load more" (a stale tap) asks for nothing: never the first page again.
    holder->add(E::GetComments{});
    // Events are drained so that a wrongly sent request would have time to reach the back-end
    // before the count is read.
    test::drainEvents();
    EXPECT_EQ(queriesTo(list).size(), 1u);
}

// One reassignment seen from three lists at once: the task leaves one, enters another and stays in
// the third. It is done through a frame, with no list asked for again by the test.
TEST_F(TasksHolder, AReassignedTaskMovesToTheListsItNowBelongsIn)
{
    start(TasksDesk::kLead);
    loadTab(TaskTab::assigned);
    loadTab(TaskTab::leader);
    loadTab(TaskTab::reporter);
    const std::vector<qint64> reported = idsOf(TaskTab::reporter);
    // The task has to be the member's, still open, and reported by the lead as well, so that the
    // same change has something to show in all three tabs.
    const TaskEntity moving = taskOf(TaskTab::leader, [&](const TaskEntity& t) {
        return t.responsibleId() == TasksDesk::kMember && t.status != QLatin1String("Completed") && holds(reported, t.id);
    });
    // Confirms the starting point; if the task were already in the lead's own list, finding it
    // there later would prove nothing.
    ASSERT_FALSE(holds(idsOf(TaskTab::assigned), moving.id));
    desk().assign(moving.id, TasksDesk::kLead);
    deliver();
    test::drainEvents();
    EXPECT_FALSE(holds(idsOf(TaskTab::leader), moving.id)) << "no longer a team member's task";
    EXPECT_TRUE(holds(idsOf(TaskTab::assigned), moving.id)) << "now the lead's own";
    EXPECT_TRUE(holds(idsOf(TaskTab::reporter), moving.id)) << "still reported by the lead";
    EXPECT_TRUE(state().taskActions.isLoaded());
}

// The other side of the same change: the member is the one who loses the task, and the frame the
// desk sends him has to take it off his list.
TEST_F(TasksHolder, ATaskTheMemberNoLongerHoldsLeavesMyTasks)
{
    start(TasksDesk::kMember);
    loadTab(TaskTab::assigned);
    const TaskEntity moving = state().userTasks.itemsOrEmpty().front();
    desk().assign(moving.id, TasksDesk::kLead);
    deliver();
    test::drainEvents();
    EXPECT_FALSE(holds(idsOf(TaskTab::assigned), moving.id));
}

// An update replaces the selected task with the back-end's version, which knows nothing of a
// comment still being sent. The holder has to carry that comment over, while a delete drops the
// task as a whole.
TEST_F(TasksHolder, AnUpdateFromElsewhereKeepsThePendingCommentAndADeleteClearsTheSelection)
{
    start(TasksDesk::kLead);
    loadTab(TaskTab::leader);
    const TaskEntity task = taskOf(TaskTab::leader, [](const TaskEntity& t) {
        return t.responsibleId() == TasksDesk::kMember && t.status == QLatin1String("To Do");
    });
    select(task);
    const QString post = QStringLiteral("/api/tasks/add/comment/%1/comments").arg(task.id);
    // Keeps the comment pending while the update's frame arrives, which is the overlap under test.
    backend->addFault({.kind = devbackend::Fault::Kind::hold, .path = post});
    holder->add(E::AddComment{CommentParams{task.id, QStringLiteral("On my way"), {}}});
    ASSERT_TRUE(test::waitUntil([&] { return backend->heldCount() == 1; }));

    // The change is made at the desk in another person's name, so the holder learns of it from the
    // frame alone. An empty result means that the desk accepted it.
    ASSERT_FALSE(desk().actAs(QStringLiteral("member@demo.test"), QStringLiteral("start"), task.id, {}).has_value());
    deliver();
    ASSERT_TRUE(test::waitUntil([&] { return state().selectedTask->status == QLatin1String("In Progress"); }));
    ASSERT_EQ(state().selectedTask->comments.localMessages.size(), 1u) << "the pending comment stays";
    EXPECT_EQ(state().selectedTask->comments.localMessages[0]->status, MessageStatus::pending);

    // Two layers: the outer one tells whether the signal came at all, the inner one whether it
    // brought a message. A plain optional could not tell a signal without a message from no
    // signal.
    std::optional<std::optional<BilingualText>> announced;
    QObject::connect(holder.get(), &TasksBloc::selectedTaskDeleted, holder.get(),
                     [&](std::optional<BilingualText> message) { announced = message; });
    ASSERT_FALSE(desk().actAs(QStringLiteral("lead@demo.test"), QStringLiteral("delete"), task.id, {}).has_value());
    deliver();
    ASSERT_TRUE(test::waitUntil([&] { return announced.has_value(); }));
    EXPECT_FALSE(state().selectedTask.has_value());
    EXPECT_FALSE(holds(idsOf(TaskTab::leader), task.id));
    ASSERT_TRUE(announced->has_value());
    EXPECT_EQ((*announced)->ar, QStringLiteral("تم حذف المهمة"));
    // Lets the comment's request finish, although its task is gone, so none is left held when the
    // fixture goes down.
    backend->releaseHeld();
}

// Opens the same task twice by its id, first with the tab unfiltered and then with a filter set,
// and counts the list requests each time. An unknown id follows as the third case.
TEST_F(TasksHolder, ATaskOpenedByIdRereadsItsTabOnlyWhenAFilterHidesPartOfIt)
{
    start(TasksDesk::kMember);
    loadTab(TaskTab::assigned);
    const QString list = QStringLiteral("/api/tasks/user/list");
    const auto openById = [&](qint64 id) {
        holder->add(E::SelectTaskById{id});
        EXPECT_TRUE(test::waitUntil([&] { return !state().taskSelection.isLoading() && !state().taskSelection.isInitial(); }));
        test::drainEvents();
    };
    const std::vector<qint64> shown = idsOf(TaskTab::assigned);
    const qint64 id = shown.back();

    // The tab it belongs in is loaded and unfiltered: it is selected as read.
    int asked = backend->countRequests(list);
    // The count taken just before is the base line: opening a task from a loaded, unfiltered tab
    // must not move it.
    openById(id);
    ASSERT_TRUE(state().selectedTask.has_value());
    EXPECT_EQ(state().selectedTask->id, id);
    EXPECT_EQ(backend->countRequests(list), asked) << "the tab is not read again";
    // Reading the flag also clears it, so the page opens once for each deep link and not again on
    // its next look.
    EXPECT_TRUE(holder->takeDeepLinkNav()) << "the tasks page is told once";
    EXPECT_FALSE(holder->takeDeepLinkNav());

    // A filter on the tab could hide it: the tab is cleared and read again.
    holder->add(E::UpdateFilter{TaskFilter({}, {QStringLiteral("High")}, {}, {}).applyFilters(), false, false});
    ASSERT_TRUE(test::waitUntil([&] { return backend->countRequests(list) == asked + 1 && state().userTasks.isLoaded(); }));
    test::drainEvents();
    ASSERT_GE(holder->filterOf(TaskTab::assigned).value_or(TaskFilter()).counter(), 1);
    // Taken anew, because setting the filter has cost a request of its own; the next comparison
    // should see only the one caused by opening the task.
    asked = backend->countRequests(list);
    openById(id);
    EXPECT_EQ(state().selectedTask->id, id);
    // Waits for exactly one further request, the read of the cleared tab, and for the list to be
    // back.
    ASSERT_TRUE(test::waitUntil([&] { return backend->countRequests(list) == asked + 1 && state().userTasks.isLoaded(); }));
    const Items last = queriesTo(list).back();
    EXPECT_FALSE(std::any_of(last.begin(), last.end(), [](const auto& kv) { return kv.first.startsWith(QLatin1String("filters[priority]")); }))
        << "read without the filter";
    // The filter is gone from the holder as well as from the request, so what the filter shows and
    // what the list holds agree again.
    EXPECT_EQ(holder->filterOf(TaskTab::assigned).value_or(TaskFilter()).counter(), 0);
    EXPECT_EQ(holder->currentTab(), TaskTab::assigned);
    EXPECT_TRUE(holder->takeDeepLinkNav());

    // An id the back-end does not know: nothing selected, nothing to open.
    openById(9999);
    // A failed opening must leave no trace to act on: the earlier selection is dropped, and the
    // flag is not raised, so no page opens on an empty task.
    EXPECT_TRUE(state().taskSelection.isError());
    EXPECT_FALSE(state().selectedTask.has_value());
    EXPECT_FALSE(holder->takeDeepLinkNav());
}

// The feed has two ways to change: a patch made at once from a frame, and a fresh read that needs
// the virtual clock to move. The test keeps them apart by checking before it moves the clock.
TEST_F(TasksHolder, TheLandingFeedIsPatchedByChangesAndRefreshedOnceOnUnselect)
{
    start(TasksDesk::kMember);
    LandingFeed<TaskEntity>& feed = holder->landingPriority();
    // Copies the items, or gives an empty list while the feed has none yet, so callers can index
    // into a result that later changes do not touch.
    const auto items = [&feed] { return feed.items().value() ? *feed.items().value() : std::vector<TaskEntity>{}; };
    const auto held = [&](qint64 id) -> std::optional<TaskEntity> {
        for (const TaskEntity& task : items()) {
            if (task.id == id) {
                return task;
            }
        }
        return std::nullopt;
    };
    // Moves the virtual clock on by 600 ms so that a delayed refresh can start, and then waits for
    // the read to end. Until this is called such a refresh stays due.
    const auto settleFeed = [&] {
        clock.advance(600ms);
        ASSERT_TRUE(test::waitUntil([&] { return !feed.loading().value(); }));
    };
    settleFeed();
    const QString list = QStringLiteral("/api/tasks/user/list");
    ASSERT_FALSE(queriesTo(list).empty());
    EXPECT_TRUE(queriesTo(list).back().contains(item("per_page", QStringLiteral("5"))));
    ASSERT_EQ(items().size(), 5u) << "five of the member's open tasks";

    // Started elsewhere: the feed shows the task as received before any refresh.
    const qint64 started = items()[0].id;
    const qint64 completed = items()[1].id;
    ASSERT_FALSE(desk().actAs(QStringLiteral("member@demo.test"), QStringLiteral("start"), started, {}).has_value());
    ASSERT_FALSE(desk().actAs(QStringLiteral("member@demo.test"), QStringLiteral("complete"), completed, {}).has_value());
    // The sequence number rises with each refresh asked for, even one not yet carried out, so it
    // can be compared without moving the clock.
    const int refreshes = feed.requestedSequence();
    deliver();
    test::drainEvents();
    // The clock has not moved since the frames came, so what is seen here is the patch and not a
    // fresh read.
    ASSERT_TRUE(held(started).has_value());
    EXPECT_EQ(held(started)->status, QStringLiteral("In Progress"));
    EXPECT_FALSE(held(completed).has_value()) << "a completed task leaves the feed at once";
    EXPECT_GT(feed.requestedSequence(), refreshes) << "and the feed is read again";
    settleFeed();
    // Checked again after the read, which must agree with the patch and not bring the completed
    // task back.
    EXPECT_FALSE(held(completed).has_value());

    // A selection made from the landing refreshes the feed when it ends, once.
    holder->add(E::SelectTask{items()[0], false, true});
    ASSERT_TRUE(test::waitUntil([&] { return state().selectedTask.has_value(); }));
    const int before = feed.requestedSequence();
    holder->add(E::UnSelectTask{});
    ASSERT_TRUE(test::waitUntil([&] { return !state().selectedTask.has_value(); }));
    // Exactly one more: leaving a selection that began on the landing refreshes the feed once.
    EXPECT_EQ(feed.requestedSequence(), before + 1);
    // Two cases that must not refresh: ending a selection when there is none, and ending one that
    // did not come from the landing. The earlier landing mark must not carry over to either.
    holder->add(E::UnSelectTask{});
    holder->add(E::SelectTask{items()[0], false, false});
    holder->add(E::UnSelectTask{});
    test::drainEvents();
    EXPECT_EQ(feed.requestedSequence(), before + 1) << "nor after a selection made elsewhere";
    // Lets the refresh asked for above run to its end, so it is not still due when the holder is
    // closed.
    settleFeed();
}

// The same facts in other shapes: a page promising more without a cursor, a comment's answer
// nested one level deeper, and a frame delivered twice.
TEST_F(TasksHolder, AnswersAndFramesInTheirOtherShapesChangeNothingTwice)
{
    start(TasksDesk::kLead);
    // A page that says more pages exist but names no cursor: nothing to ask for.
    desk().omitCursorOnce();
    // The answer to this load is the one that leaves its cursor out.
    loadTab(TaskTab::reporter);
    ASSERT_TRUE(state().reporterTasks.isLoaded());
    EXPECT_FALSE(state().reporterTasks.canLoadMore());
    const QString reporter = QStringLiteral("/api/tasks/reporter/list");
    // Asked for directly, though canLoadMore() is false, to show that the holder itself turns the
    // request down and does not depend on the view to hide the button.
    holder->add(E::GetReporterTasks{.query = std::nullopt, .isNextPage = true, .reload = false, .reread = true});
    test::drainEvents();
    EXPECT_EQ(backend->countRequests(reporter), 1) << "no page after the last one";

    // A comment answered under "comment", and its frame sent twice.
    desk().setNestedCommentAnswers(true);
    // Sends each frame twice from here on, so the delivery further down hands the same comment
    // over a second time.
    desk().setRepeatFrames(true);
    select(state().reporterTasks.itemsOrEmpty().front());
    const qint64 id = state().selectedTask->id;
    holder->add(E::AddComment{CommentParams{id, QStringLiteral("Check shelf 4"), {}}});
    ASSERT_TRUE(test::waitUntil([&] {
        const auto& messages = state().selectedTask->comments.localMessages;
        return !messages.empty() && messages.back()->status == MessageStatus::recieved;
    }));
    const qint64 stored = desk().commentIdsOf(id).front();
    // The local message has taken over the stored id. That is what lets the frames delivered next
    // be recognised as the same comment.
    EXPECT_EQ(state().selectedTask->comments.localMessages.back()->id, QString::number(stored));
    deliver();
    test::drainEvents();
    const auto& comments = state().selectedTask->comments.comments;
    // The answer and the frames sent twice all name one id, and the list must hold it once.
    EXPECT_EQ(std::count_if(comments.begin(), comments.end(), [&](const CommentEntity& c) { return c.id == stored; }), 1);
}

} // namespace
} // namespace zarvo
