// The tasks feature's speed goals: a page of 15 tasks with 50 comments each
// decoded in under 20 ms, a realtime update folded into a list of 10,000
// tasks (moved to its new place, the state published) in under 5 ms, and a
// scroll step through that list's cards repainted in under 8 ms a frame.

#include "features/task_management/application/tasks_bloc.h"
#include "features/task_management/data/task_wire.h"
#include "features/task_management/view/tasks_view.h"
#include "ui/widgets/app_paged_list.h"

#include <QApplication>
#include <QBoxLayout>
#include <QImage>
#include <QScrollBar>

#include <QCoreApplication>
#include <chrono>

#include <benchmark/benchmark.h>

namespace zarvo {
namespace {

// The record mixes types on purpose of decoding: a numeric id beside a commentator id sent as
// text, and dates as UTC strings.
Json commentJson(qint64 id)
{
    return Json{{"id", id},
                {"commentator_id", "17"},
                {"commentator_name", "Majed Member"},
                {"original_text", "Counted the shelf again, two boxes short"},
                {"is_read_web", false},
                {"is_read_app", true},
                {"created_at", "2026-12-20T08:00:00Z"},
                {"updated_at", "2026-12-20T08:00:00Z"}};
}

// Builds one task in the shape the decoder reads, with its comments nested under data beside their
// own pagination. Ids divisible by 3 are "In Progress", the rest "To Do". The description and the
// people are the same in every task, so only the id, name, status and comments vary.
Json taskJson(qint64 id, int comments)
{
    Json list = Json::array();
    for (int c = 0; c < comments; ++c) {
        // Each task gets a block of 100 comment ids, so task 2 with 50 comments uses 200 to 249.
        // More than 100 comments per task would run into the next task's block.
        list.push_back(commentJson(id * 100 + c));
    }
    return Json{{"id", id},
                {"created_at", "2026-12-01T09:00:00Z"},
                {"updated_at", "2026-12-01T09:00:00Z"},
                {"name", "Restock shelf " + std::to_string(id)},
                {"description", "Bring the cartons from the back room"},
                {"due_date", "2026-12-21 17:30:00"},
                {"status", id % 3 ? "To Do" : "In Progress"},
                {"reporter", {{"id", 16}, {"name", "Lina Lead"}, {"email", "lead@demo.test"}}},
                {"responsible", {{"id", 17}, {"name", "Majed Member"}, {"email", "member@demo.test"}}},
                {"priority", "High"},
                {"is_completed", false},
                {"type", "Task"},
                {"has_more_comments", true},
                {"is_approval", false},
                {"comments",
                 {{"data",
                   {{"comments", list},
                    {"pagination", {{"per_page", comments}, {"next_cursor", "c1"}, {"has_more_pages", true}}}}}}}};
}

void BM_DecodeFifteenTasksWithFiftyComments(benchmark::State& state)
{
    Json tasks = Json::array();
    for (qint64 id = 1; id <= 15; ++id) {
        tasks.push_back(taskJson(id, 50));
    }
    // The whole body is built ahead of the loop, so the timing covers decoding alone and every
    // pass reads the same unchanged JSON.
    const Json body{{"status", "success"},
                    {"message", {{"en", "Tasks"}, {"ar", "المهام"}}},
                    {"data",
                     {{"tasks", tasks},
                      {"pagination", {{"per_page", 15}, {"next_cursor", "n"}, {"has_more_pages", true}}}}}};
    for (auto _ : state) {
        benchmark::DoNotOptimize(task_wire::tasksResponseFromMap(body));
    }
}
BENCHMARK(BM_DecodeFifteenTasksWithFiftyComments)->Unit(benchmark::kMillisecond);

// Answers one page of the given tasks for the assigned list, nothing else.
class BigListRepository final : public TasksRepository {
public:
    explicit BigListRepository(std::vector<TaskEntity> tasks) : m_tasks(std::move(tasks)) {}
    // Calls that these benchmarks don't need come back as failures through the Result, not as
    // thrown exceptions. The dropdowns and the other two lists answer with empty successes
    // instead.
    QCoro::Task<Result<ShowTaskEntity>> showTask(QString) override { co_return failure(); }
    QCoro::Task<Result<Comments>> getComments(CommentsRequest) override { co_return failure(); }
    QCoro::Task<Result<TaskDropdownResults>> getTaskDropdowns() override { co_return TaskDropdownResults{}; }
    QCoro::Task<Result<UpdateTaskResult>> updateTask(TaskParams) override { co_return failure(); }
    QCoro::Task<Result<CommentEntity>> addComment(CommentParams) override { co_return failure(); }
    QCoro::Task<Result<TasksResult>> getTeamTasks(PageRequest) override { co_return TasksResult{}; }
    QCoro::Task<Result<TasksResult>> getReporterTasks(PageRequest) override { co_return TasksResult{}; }
    // The page request is ignored: the full list is copied into one page with default pagination,
    // so all 10,000 tasks arrive in a single answer.
    QCoro::Task<Result<TasksResult>> getUserTasks(PageRequest) override { co_return TasksResult{{m_tasks, {}}}; }
    QCoro::Task<Result<ApiResponse>> createTaskFromTicket(TaskParams) override { co_return failure(); }

private:
    static Failure failure() { return Failure(std::make_exception_ptr(std::runtime_error("not served"))); }
    std::vector<TaskEntity> m_tasks;
};

class MemberSession final : public TasksSessionAccess {
public:
    // The user id 17 is the same as the responsible person's in taskJson, which makes the
    // generated tasks this member's own. The snapshot is filled in completely before it is stored,
    // and each call to snapshot() hands out that same object.
    MemberSession()
    {
        auto now = std::make_shared<AppSessionSnapshot>();
        now->user.id = 17;
        TenantEntity demo;
        demo.id = QStringLiteral("demo");
        demo.userId = 17;
        demo.permissions = {QStringLiteral("view tasks")};
        demo.solutions = {TenantSolution{QStringLiteral("task-management"), Json::object()}};
        now->tenants = {demo};
        now->activeTenantIndex = 0;
        m_snapshot = now;
    }
    Subscription registerResettable(SessionResettable* listener) override
    {
        // The listener is called back during registration itself, so it must be ready to handle a
        // reset before this method returns. The returned subscription is empty because no later
        // reset is ever sent.
        listener->onSessionReset(true);
        return {};
    }
    AppSessionSnapshotPtr snapshot() const override { return m_snapshot; }

private:
    AppSessionSnapshotPtr m_snapshot;
};

// 10,000 of the member's tasks, due a day later every 20 tasks.
std::vector<TaskEntity> tenThousandTasks()
{
    std::vector<TaskEntity> tasks;
    tasks.reserve(10'000);
    for (qint64 id = 1; id <= 10'000; ++id) {
        TaskEntity task = task_wire::taskFromMap(taskJson(id, 5));
        // Replaces the one due date that taskJson gives all tasks. Integer division puts ids 1 to
        // 19 on 1 January 2026 and id 20 on the 2nd, and id 10,000 falls 500 days after the start.
        // The vector is therefore already in ascending due order.
        task.dueDate = QDateTime(QDate(2026, 1, 1).addDays(int(id / 20)), QTime(9, 0));
        tasks.push_back(std::move(task));
    }
    return tasks;
}

// A holder whose "My Tasks" holds `tasks`, loaded.
std::shared_ptr<TasksBloc> holderOver(const std::vector<TaskEntity>& tasks)
{
    // The holder gets its own copy of the tasks through the repository, so the caller's vector
    // stays unchanged as the source for later updates.
    const auto repository = std::make_shared<BigListRepository>(tasks);
    auto holder = makeHolder<TasksBloc>(TasksUseCases::over(repository), std::make_shared<MemberSession>());
    holder->add(TasksEvents::SelectedSection{TaskTab::assigned});
    // Turns the event loop by hand, since no application loop runs here. The wait ends only once
    // the list is loaded, so the repository must answer this section with a success.
    while (!holder->state().userTasks.isLoaded()) {
        QCoreApplication::processEvents();
    }
    return holder;
}

void BM_RealtimeUpdateInTenThousandTasks(benchmark::State& state)
{
    const std::vector<TaskEntity> tasks = tenThousandTasks();
    const std::shared_ptr<TasksBloc> holder = holderOver(tasks);
    // Starts in the middle of the list: task 5,000 is due on day 250, and the first update moves
    // it to day 0.
    qint64 moving = 5'000;
    int day = 0;
    for (auto _ : state) {
        // Ids start at 1 and the vector at 0, so task 5,000 is at index 4,999. Each update starts
        // from the original task, not from an earlier update's result.
        TaskEntity changed = tasks[std::size_t(moving - 1)];
        // The day runs from 0 to 499 and starts over, which spreads the new positions across
        // nearly the whole range of due dates.
        changed.dueDate = QDateTime(QDate(2026, 1, 1).addDays(day++ % 500), QTime(9, 0));
        changed.status = QStringLiteral("In Progress");
        holder->add(TasksEvents::TaskUpdate{moving, std::move(changed), std::nullopt, std::nullopt});
        // No event loop turn comes between the event and this read, so the figure covers the work
        // that add() does before it returns, plus the preparation of the changed task.
        benchmark::DoNotOptimize(holder->state().userTasks);
        // Steps to the next id and wraps: 5,000 gives 5,001, and 9,999 gives 1. The result stays
        // between 1 and 9,999, so the index above is always valid.
        moving = moving % 9'999 + 1;
    }
    holder->close();
}
BENCHMARK(BM_RealtimeUpdateInTenThousandTasks)->Unit(benchmark::kMillisecond);

// One frame of a scroll through the 10,000 cards: the list moves on by a
// wheel step (120 px) and its viewport is painted, as the event loop would
// paint it.
void BM_ScrollTenThousandTaskCards(benchmark::State& state)
{
    const std::shared_ptr<TasksBloc> holder = holderOver(tenThousandTasks());
    // The host is declared after the holder and so is destroyed first, taking the view and its
    // layout with it while the holder still exists.
    QWidget host;
    host.resize(560, 900);
    auto* column = new QVBoxLayout(&host);
    column->setContentsMargins(0, 0, 0, 0);
    auto* view = new TasksView({.bloc = holder, .tab = TaskTab::assigned});
    column->addWidget(view);
    view->render();
    host.show();
    // One layout pass can post requests for another, so several rounds run before the list's size
    // and scroll range are read.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    }
    AppPagedListView* list = view->list()->listView();
    QScrollBar* bar = list->verticalScrollBar();
    // Painting a short list would give a flattering figure. The check on the maximum also protects
    // the remainder in the loop, which would otherwise divide by zero.
    if (list->pagedModel()->rows() < 10'000 || bar->maximum() <= 0) {
        state.SkipWithError("the list did not fill");
        return;
    }
    // One image with the viewport's size serves every frame, so its allocation is not part of the
    // timing.
    QImage frame(list->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    int offset = 0;
    for (auto _ : state) {
        // Wraps near the end of the range: with a maximum of 1,000, offset 960 moves on to 80. The
        // 600 iterations cover 72,000 px in all, wraps included.
        offset = (offset + 120) % bar->maximum();
        bar->setValue(offset);
        // Rendering into the image paints at once, where an update request would only queue a
        // paint event for later.
        list->viewport()->render(&frame);
    }
    state.counters["rows"] = list->pagedModel()->rows();
    holder->close();
}
BENCHMARK(BM_ScrollTenThousandTaskCards)->Iterations(600)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace zarvo
