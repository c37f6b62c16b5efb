// Gallery pages of the task screens, over the tasks holder whose repository
// answers from demo tasks at once (or never, or with a failure): the page
// loaded, empty, failed and loading; the cards at each urgency; the details
// with its comments (a refused one among them) and as a lead sees it; the
// comment area alone, with comments, none, older ones loading or failed; the
// priority and description editors; the
// create form filled in, with its lists loading, and with every field's
// message over a failed list load.

#include "gallery.h"
#include "gallery_widgets.h"

#include "core/error/rest_client_exception.h"
#include "features/task_management/application/tasks_bloc.h"
#include "features/task_management/view/create_task_form.h"
#include "features/task_management/view/task_card.h"
#include "features/task_management/view/task_comments.h"
#include "ui/widgets/inputs/app_input.h"
#include "features/task_management/view/task_details_page.h"
#include "features/task_management/view/tasks_page.h"
#include "ui/common/date_helpers.h"
#include "features/task_management/domain/entities/task_urgency.h"
#include "features/task_management/view/task_view_texts.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/inputs/app_edit_modal.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>

namespace zarvo::gallery {

namespace {

enum class Answers { demo, empty, failing, never };

User person(qint64 id, const char* name) { return User{id, QString::fromUtf8(name)}; }

// Dates are counted from now, so a task keeps its urgency whenever the gallery is run: a dueInDays
// of -2 is two days overdue, 0 is due today. With arabic set, the given name is ignored and a
// fixed Arabic one is used.
TaskEntity demoTask(qint64 id, const char* name, const char* status, const char* priority, int dueInDays, bool arabic)
{
    TaskEntity task;
    task.id = id;
    task.name = arabic ? QStringLiteral("مراجعة أسعار رف المشروبات الباردة قبل العرض الأسبوعي") : QString::fromUtf8(name);
    task.description = QStringLiteral("Check the labels against the new price list");
    task.status = QString::fromUtf8(status);
    task.priority = QString::fromUtf8(priority);
    task.type = QStringLiteral("Task");
    // Derived from the status, so the flag and the status text can't disagree.
    task.isCompleted = task.status == kTaskCompleted;
    task.createdAt = deviceNow().addDays(-3);
    task.updatedAt = deviceNow().addDays(-1);
    task.dueDate = deviceNow().addDays(dueInDays);
    task.responsible = person(17, "Majed Member");
    task.reporter = person(16, "Lina Lead");
    task.creator = person(16, "Lina Lead");
    // The commentator id is text, unlike the numeric user ids, but it names the same user 17 who
    // is responsible for the task.
    task.comments.comments = {CommentEntity{.id = 1,
                                            .commentatorId = QStringLiteral("17"),
                                            .commentatorName = QStringLiteral("Majed Member"),
                                            .originalText = QStringLiteral("Shelf 2 is done, shelf 4 next"),
                                            .createdAt = deviceNow().addSecs(-3600)}};
    return task;
}

// Gives one task for each kind of due date: overdue, today, in three days, past but completed, and
// none. The first two follow the language and the rest stay English, so an Arabic list mixes both
// scripts. The details and comments pages take the first task, so its place matters.
std::vector<TaskEntity> tasksDemoTasks(bool arabic)
{
    std::vector<TaskEntity> tasks{demoTask(12, "Restock shelf 12", "To Do", "High", -2, arabic),
                                  demoTask(13, "Count the cold room", "In Progress", "Normal", 0, arabic),
                                  demoTask(14, "Check price tags", "To Do", "Low", 3, false),
                                  demoTask(15, "Clean the display", "Completed", "Normal", -5, false),
                                  demoTask(16, "Prepare the weekly order", "To Do", "Normal", 9, false)};
    // These changes go by position, so a task inserted earlier in the list would shift them to the
    // wrong one. The last task's due date of nine days is removed here, which makes it the task
    // without a date.
    tasks[2].isApproval = true;
    tasks[2].type = QStringLiteral("Approval");
    tasks[4].dueDate.reset();
    return tasks;
}

// Each entry carries its text in both languages. The English text also serves as the value: the
// statuses, priorities and types set on the demo tasks are spelled exactly like it, and the member
// ids 16 and 17 are the users the tasks refer to.
DropdownsLists tasksDemoLists()
{
    const auto option = [](const char* en, const char* ar) { return Json{{"en", en}, {"ar", ar}}; };
    DropdownsLists lists;
    lists.statuses = {option("To Do", "للتنفيذ"), option("In Progress", "قيد التنفيذ"), option("Completed", "مكتمل")};
    lists.priorities = {option("High", "عالية"), option("Normal", "عادية"), option("Low", "منخفضة")};
    lists.types = {option("Task", "مهمة"), option("Approval", "موافقة")};
    lists.departmentMembers = {person(16, "Lina Lead"), person(17, "Majed Member")};
    return lists;
}

std::vector<Json> tasksDemoCategories()
{
    return {Json{{"en", "Shelves"}, {"ar", "الرفوف"}}, Json{{"en", "Support"}, {"ar", "الدعم"}}};
}

// Answers the task lists according to the chosen mode and refuses every change, so nothing done on
// a gallery page alters its data. No call reaches a server; a reply is either ready at once or
// held back by UntilPageGone.
class DemoTasks final : public TasksRepository {
public:
    DemoTasks(Answers answers, bool arabic) : m_answers(answers), m_arabic(arabic) {}

    QCoro::Task<Result<ShowTaskEntity>> showTask(QString) override { co_return refused(); }
    QCoro::Task<Result<Comments>> getComments(CommentsRequest) override
    {
        // Failing is the one mode that gets an answer, a refusal. In the others the request stays
        // open, which is how the comments page shows older comments still loading. The refusal
        // after the wait also gives the coroutine its return value.
        if (m_answers != Answers::failing) {
            co_await UntilPageGone{};
        }
        co_return refused();
    }
    QCoro::Task<Result<TaskDropdownResults>> getTaskDropdowns() override
    {
        // Answers in every mode, even failing and never, so what goes wrong on those pages is the
        // task list and not the lists of statuses and priorities.
        co_return TaskDropdownResults{{}, tasksDemoLists(), tasksDemoCategories()};
    }
    QCoro::Task<Result<UpdateTaskResult>> updateTask(TaskParams) override { co_return refused(); }
    QCoro::Task<Result<CommentEntity>> addComment(CommentParams) override { co_return refused(); }
    // Team, reporter and user lists share one answer, so switching between them shows the same
    // tasks.
    QCoro::Task<Result<TasksResult>> getTeamTasks(PageRequest) override { return list(); }
    QCoro::Task<Result<TasksResult>> getReporterTasks(PageRequest) override { return list(); }
    QCoro::Task<Result<TasksResult>> getUserTasks(PageRequest) override { return list(); }
    QCoro::Task<Result<ApiResponse>> createTaskFromTicket(TaskParams) override { co_return refused(); }

private:
    // For empty, none of the three branches applies and a default result goes back: a success
    // without tasks, which is different from a refusal. The demo tasks are built anew for each
    // request.
    QCoro::Task<Result<TasksResult>> list()
    {
        if (m_answers == Answers::never) {
            co_await UntilPageGone{};
        }
        if (m_answers == Answers::failing) {
            co_return refused();
        }
        TasksResult result;
        if (m_answers == Answers::demo) {
            result.tasksList.tasks = tasksDemoTasks(m_arabic);
        }
        co_return result;
    }
    // Carries the message in both languages, so the page can show the one that fits its locale,
    // with status 500 as from a failing server.
    static Failure refused()
    {
        return Failure::fromException(RestClientException(
            BilingualText{QStringLiteral("The tasks could not be loaded, try again"), QStringLiteral("تعذر تحميل المهام، حاول مرة أخرى")}, 500));
    }
    Answers m_answers;
    bool m_arabic;
};

// A session that never changes: one user, one tenant with the task solution and the permissions to
// view tasks and manage a team. The active index 0 points at that single tenant, so it must stay
// in range if the list is changed.
class TasksDemoSession final : public TasksSessionAccess {
public:
    TasksDemoSession()
    {
        auto snapshot = std::make_shared<AppSessionSnapshot>();
        snapshot->user = UserInfo{.id = 16, .name = QStringLiteral("Lina Lead")};
        TenantEntity tenant;
        tenant.id = QStringLiteral("demo");
        tenant.userId = 16;
        tenant.permissions = {QStringLiteral("view tasks"), QStringLiteral("manage my team tasks")};
        tenant.solutions = {TenantSolution{.key = QStringLiteral("task-management")}};
        snapshot->tenants = {tenant};
        snapshot->activeTenantIndex = 0;
        snapshot->deviceMode = DeviceMode::personal;
        m_snapshot = snapshot;
    }
    Subscription registerResettable(SessionResettable* listener) override
    {
        // The listener is told of a reset while it is still registering, so it has to be ready for
        // the call by then. No other reset follows, which is why an empty subscription is enough
        // to return.
        listener->onSessionReset(true);
        return {};
    }
    AppSessionSnapshotPtr snapshot() const override { return m_snapshot; }

private:
    AppSessionSnapshotPtr m_snapshot;
};

// Kept with the page it was made for.
std::shared_ptr<TasksBloc> demoHolder(QWidget* owner, Answers answers, bool arabic)
{
    auto holder = makeHolder<TasksBloc>(TasksUseCases::over(std::make_shared<DemoTasks>(answers, arabic)),
                                        std::make_shared<TasksDemoSession>());
    // The lambda holds a shared pointer, so the holder lives at least as long as the owner widget
    // even if the caller drops its own. When the owner is destroyed the holder is closed, and the
    // connection goes with its copy of the pointer.
    QObject::connect(owner, &QObject::destroyed, [holder] { holder->close(); });
    return holder;
}

// The acting user is 17, the person the demo tasks are assigned to and the author of their
// comment, and may manage team tasks as well. The session above is signed in as 16, so the two
// identities come from different places.
TaskScreenDeps demoDeps(std::shared_ptr<TasksBloc> bloc)
{
    TaskScreenDeps deps;
    deps.bloc = std::move(bloc);
    deps.canManageTeamTasks = [] { return true; };
    deps.currentActorId = [] { return std::optional<qint64>(17); };
    deps.userName = [] { return std::optional<QString>(QStringLiteral("Majed Member")); };
    return deps;
}

// Builds the whole tasks screen in a host widget that also decides how long the holder lives. With
// select set, the first demo task is opened beside the list after the page exists.
QWidget* tasksPage(const Variant& variant, Answers answers, bool select)
{
    auto* host = new QWidget;
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    host->resize(variant.width, 860);
    host->setMinimumHeight(860);
    const bool arabic = variant.locale.language() == QLocale::Arabic;
    const std::shared_ptr<TasksBloc> bloc = demoHolder(host, answers, arabic);
    auto* page = new TasksPage(demoDeps(bloc), std::nullopt, host);
    layout->addWidget(page);
    if (select) {
        // This is a separate copy, so the local messages added below belong to the selected task
        // only; the list the repository returns has the same task, id 12, without them.
        TaskEntity task = tasksDemoTasks(arabic).front();
        // One comment of this terminal was refused, one is on its way.
        auto failed = LocalMessage::make(QStringLiteral("a"), true, {}, MessageStatus::failed,
                                         QStringLiteral("Shelf 4 needs two more boxes"));
        // The failed message is first made without an error text, and copyWith then adds the
        // bilingual reason to it. The second message needs no such step, since a message on its
        // way has no error.
        task.comments.localMessages = {
            failed->copyWith(std::nullopt, MessageStatus::failed,
                             BilingualText{QStringLiteral("The comment could not be sent"), QStringLiteral("تعذر إرسال التعليق")}),
            LocalMessage::make(QStringLiteral("b"), true, {}, MessageStatus::sending, QStringLiteral("On my way"))};
        // The whole task travels in the event, local messages included. Asking the repository for
        // it by id would not work, because showTask there always refuses.
        bloc->add(TasksEvents::SelectTask{.task = task});
    }
    return host;
}

QWidget* cardsPage(const Variant& variant)
{
    // Paints the cards directly, without a list view or a holder, so just the drawing is on show.
    // It uses the English tasks for every variant.
    class Cards : public QWidget {
    public:
        explicit Cards(int width) : m_tasks(tasksDemoTasks(false)), m_lists(tasksDemoLists())
        {
            // The width is capped at 520, so a wide variant does not force the cards to stretch; a
            // narrower variant sets its own width.
            setMinimumSize(std::min(width, 520), 900);
        }

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter p(this);
            p.fillRect(rect(), pageBackground(this));
            double y = 16;
            for (std::size_t i = 0; i < m_tasks.size(); ++i) {
                // Even positions are drawn as assigned and the second card as selected, so the
                // five tasks cover both looks. The input only points at the task and the lists,
                // which is why the widget keeps them as members.
                const TaskCardInput input{.task = &m_tasks[i], .isAssigned = i % 2 == 0, .selected = i == 1,
                                          .lists = &m_lists, .now = deviceNow()};
                // Height and paint must get the same input and the same width, here the widget's
                // less 16 on either side. If they differed, the cards would overlap or leave gaps,
                // since y moves on by the measured height.
                const int h = TaskCard::height(this, input, width() - 32);
                TaskCard::paint(p, this, QRectF(16, y, width() - 32, h), input);
                y += h;
            }
        }

    private:
        std::vector<TaskEntity> m_tasks;
        DropdownsLists m_lists;
    };
    return new Cards(variant.width);
}

// A task's comment area alone: its comments with one refused and one on
// its way (demo), none (empty), older ones loading (never) or failed to load
// (failing, "Load more" kept).
QWidget* commentsPage(const Variant& variant, Answers answers)
{
    auto* host = new QWidget;
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(24, 24, 24, 24);
    host->resize(std::min(variant.width, 560), 640);
    host->setMinimumHeight(640);
    const bool arabic = variant.locale.language() == QLocale::Arabic;
    const std::shared_ptr<TasksBloc> bloc = demoHolder(host, answers, arabic);
    TaskEntity task = tasksDemoTasks(arabic).front();
    // Empty removes the demo comment too. The other modes keep it and claim a further page with a
    // cursor, so that there is something older to load.
    if (answers == Answers::empty) {
        task.comments = {};
    } else {
        task.comments.pagination.hasMorePages = true;
        task.comments.pagination.nextCursor = QStringLiteral("older");
    }
    if (answers == Answers::demo) {
        auto failed = LocalMessage::make(QStringLiteral("a"), true, {}, MessageStatus::failed,
                                         QStringLiteral("Shelf 4 needs two more boxes"));
        task.comments.localMessages = {
            failed->copyWith(std::nullopt, MessageStatus::failed,
                             BilingualText{QStringLiteral("The comment could not be sent"), QStringLiteral("تعذر إرسال التعليق")}),
            LocalMessage::make(QStringLiteral("b"), true, {}, MessageStatus::sending, QStringLiteral("On my way"))};
    }
    // The task has to be selected before older comments are asked for, since GetComments names no
    // task itself. In never mode that request stays open, and in failing mode it is refused.
    bloc->add(TasksEvents::SelectTask{.task = task});
    if (answers == Answers::never || answers == Answers::failing) {
        bloc->add(TasksEvents::GetComments{});
    }
    // The section renders the holder's state: built once the events above
    // have landed, and again at each change.
    if (answers == Answers::demo) {
        // The field after Enter on spaces alone: nothing sent, and why.
        auto* field = new CommentField(bloc, task.id, {}, host);
        layout->addWidget(field);
        field->input()->setText(QStringLiteral("   "));
        field->submit();
    }
    // The section gets a container of its own, so a rebuild replaces what is inside it and leaves
    // the field above and the stretch below in place.
    auto* slot = new QWidget(host);
    auto* slotLayout = new QVBoxLayout(slot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(slot);
    layout->addStretch();
    // Empties the container and builds the section again from the current state. A layout item
    // does not own its widget, so the two are deleted separately, and takeAt returns null once the
    // layout is empty, which ends the loop. With no task selected the container stays empty.
    const auto rebuild = [bloc, slot, slotLayout] {
        while (QLayoutItem* item = slotLayout->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        if (bloc->state().selectedTask) {
            slotLayout->addWidget(new CommentSection(bloc, *bloc->state().selectedTask, QStringLiteral("Majed Member"), slot));
        }
    };
    // With the slot as context the connection ends when the slot goes, and so does the holder
    // pointer inside the lambda. The direct call after it is needed because a state reached before
    // connecting sends no signal.
    QObject::connect(bloc.get(), &TasksBloc::stateChanged, slot, rebuild);
    rebuild();
    return host;
}

// The task's editors as they sit in their modals: the priority's options
// (the task's one picked) and the description's text. (An edit on its way
// and a refused one need their modal around them: the kit floats the
// banner over the window.)
QWidget* editorsPage(const Variant& variant)
{
    // Shows the editor forms without their modals, each inside an EditFrame that is placed
    // straight in the page's layout. Saving ends at once with an empty outcome, so no request is
    // made.
    auto* host = new QWidget;
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    host->resize(std::min(variant.width, 560), 1200);
    host->setMinimumHeight(1200);
    LocaleScope::install(host, variant.locale);
    const bool arabic = variant.locale.language() == QLocale::Arabic;
    const auto pick = [arabic](const char* en, const char* ar) { return QString::fromUtf8(arabic ? ar : en); };
    const auto caption = [host, layout](const QString& text) {
        auto* label = new QLabel(text, host);
        galleryWords(label);
        label->setTextFormat(Qt::PlainText);
        layout->addWidget(label);
    };
    // Expects a form already built on this frame, then joins the two and moves the frame under the
    // host. It returns the frame so that the call can sit inside addWidget.
    const auto framed = [host](QWidget* body, EditFrame* frame) {
        frame->setBody(body);
        frame->setParent(host);
        return frame;
    };
    const auto saved = [](QString) -> QCoro::Task<SaveOutcome> { co_return std::nullopt; };
    const auto textEditor = [&](const QString& initial) {
        auto* frame = new EditFrame;
        // The frame has no parent while the form is being built on it, so it can't find the host's
        // language through its ancestors and gets a scope of its own first.
        LocaleScope::install(frame, variant.locale);
        return framed(new EditTextForm(frame, pick(" Description", " الوصف"), initial, true, saved), frame);
    };

    caption(pick("Priority", "درجة الأهمية"));
    auto* options = new EditFrame;
    LocaleScope::install(options, variant.locale);
    EditOptionsForm::Args args;
    // The loop runs over a data member of a temporary, which C++ keeps alive until the loop ends.
    // Going through a function called on that temporary would not give the same guarantee before
    // C++23.
    for (const Json& entry : tasksDemoLists().priorities) {
        // The English text is the option's value and also picks its colour tone; only the label
        // follows the language. The Arabic page therefore still matches the selected value Normal.
        const QString en = QString::fromStdString(entry.at("en").get<std::string>());
        const QString label = QString::fromStdString(entry.at(arabic ? "ar" : "en").get<std::string>());
        args.options << ErasedEditOption{.value = en, .label = label,
                                         .color = taskToneColors(host, taskPriorityTone(en)).foreground};
    }
    args.selected = QStringLiteral("Normal");
    // The values are type-erased, and any_cast throws if the type inside is not exactly QString.
    // The option values and the selected one must therefore all be stored as QString, not as a
    // character literal.
    args.same = [](const std::any& a, const std::any& b) {
        return std::any_cast<QString>(a) == std::any_cast<QString>(b);
    };
    args.onSave = [](std::any) -> QCoro::Task<SaveOutcome> { co_return std::nullopt; };
    layout->addWidget(framed(new EditOptionsForm(options, std::move(args)), options));

    caption(pick("Description", "الوصف"));
    layout->addWidget(textEditor(QStringLiteral("Check the labels against the new price list")));

    layout->addStretch();
    return host;
}

// The ticket the demo form belongs to; nothing is ever sent from a gallery.
class DemoCreator final : public TaskCreator {
public:
    std::optional<TaskTicketRef> openTicket() const override { return TaskTicketRef{.id = 7, .creatorUserId = 17}; }
    QCoro::Task<Result<ApiResponse>> createTask(TaskParams) override
    {
        // If the form is submitted, the request stays open and the form remains in its sending
        // state, so no success is ever shown.
        co_await UntilPageGone{};
        co_return ApiResponse();
    }
};

QWidget* createPage(const Variant& variant, Answers answers)
{
    auto* host = new QWidget;
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(24, 24, 24, 24);
    host->resize(std::min(variant.width, 560), 980);
    host->setMinimumHeight(980);
    // A lambda coroutine reads its captures from the lambda object, not from its own frame, and
    // this one reads the mode again after the wait. The copy held by the form must therefore
    // outlive a load that is still pending.
    const auto lists = [answers]() -> QCoro::Task<Result<TaskDropdownResults>> {
        if (answers == Answers::never) {
            co_await UntilPageGone{};
        }
        if (answers == Answers::failing) {
            co_return Failure::fromException(RestClientException(
                BilingualText{QStringLiteral("The task lists could not be loaded"), QStringLiteral("تعذر تحميل قوائم المهام")}, 500));
        }
        co_return TaskDropdownResults{{}, tasksDemoLists(), tasksDemoCategories()};
    };
    auto* form = new TaskPageContent(TaskPageContent::Deps{.loadLists = lists, .creator = std::make_shared<DemoCreator>()}, host);
    layout->addWidget(form);
    layout->addStretch();
    // Empty and never match neither branch, so those pages show the form as it opens, with its
    // lists loaded or still loading.
    if (answers == Answers::failing) {
        form->submit(); // every field names itself
    } else if (answers == Answers::demo) {
        const bool arabic = variant.locale.language() == QLocale::Arabic;
        form->title()->setText(arabic ? QStringLiteral("عد الرف 4") : QStringLiteral("Check shelf 4"));
        form->description()->setPlainText(arabic ? QStringLiteral("عد ما تبقى قبل الطلب الأسبوعي")
                                                 : QStringLiteral("Count what is left before the weekly order"));
        form->setDueDate(deviceNow().addDays(3));
        // Chosen once the lists are in (they answer at once).
        QMetaObject::invokeMethod(form, [form] {
            for (QComboBox* box : {form->type(), form->status(), form->category(), form->priority(), form->assignee()}) {
                // Skips a box without options, where index 0 would not exist, and one that already
                // has a choice, so a default set by the form is kept. The queued call runs from
                // the event loop with the form as context, and is dropped if the form is gone by
                // then.
                if (box->count() > 0 && box->currentIndex() < 0) {
                    box->setCurrentIndex(0);
                }
            }
        }, Qt::QueuedConnection);
    }
    return host;
}

} // namespace

// Several pages share a builder and differ in the mode they bind: the details page is the tasks
// page with a task selected, and the four create pages are one form under four modes. Widgets are
// made when a page's lambda is called, so every call gets its own holder and repository where the
// page uses them.
QList<Page> tasksPages()
{
    return {
        {QStringLiteral("tasks-page"), QStringLiteral("Tasks page"), {}, [](const Variant& v) { return tasksPage(v, Answers::demo, false); }},
        {QStringLiteral("tasks-page-empty"), QStringLiteral("Tasks page, no tasks"), {}, [](const Variant& v) { return tasksPage(v, Answers::empty, false); }},
        {QStringLiteral("tasks-page-error"), QStringLiteral("Tasks page, failed"), {}, [](const Variant& v) { return tasksPage(v, Answers::failing, false); }},
        {QStringLiteral("tasks-page-loading"), QStringLiteral("Tasks page, loading"), {}, [](const Variant& v) { return tasksPage(v, Answers::never, false); }},
        {QStringLiteral("task-card"), QStringLiteral("Task cards at each urgency"), {}, [](const Variant& v) { return cardsPage(v); }},
        {QStringLiteral("task-details"), QStringLiteral("Task details beside the list, with comments"), {}, [](const Variant& v) { return tasksPage(v, Answers::demo, true); }},
        {QStringLiteral("task-comments"), QStringLiteral("Task comments, one refused and one sending, a blank one not sent"), {}, [](const Variant& v) { return commentsPage(v, Answers::demo); }},
        {QStringLiteral("task-comments-empty"), QStringLiteral("Task comments, none"), {}, [](const Variant& v) { return commentsPage(v, Answers::empty); }},
        {QStringLiteral("task-comments-loading"), QStringLiteral("Task comments, older ones loading"), {}, [](const Variant& v) { return commentsPage(v, Answers::never); }},
        {QStringLiteral("task-comments-error"), QStringLiteral("Task comments, older ones failed"), {}, [](const Variant& v) { return commentsPage(v, Answers::failing); }},
        {QStringLiteral("task-editors"), QStringLiteral("Task editors: options and text"), {}, [](const Variant& v) { return editorsPage(v); }},
        {QStringLiteral("task-create"), QStringLiteral("Create task form, filled in"), {}, [](const Variant& v) { return createPage(v, Answers::demo); }},
        {QStringLiteral("task-create-empty"), QStringLiteral("Create task form, opened"), {}, [](const Variant& v) { return createPage(v, Answers::empty); }},
        {QStringLiteral("task-create-loading"), QStringLiteral("Create task form, lists loading"), {}, [](const Variant& v) { return createPage(v, Answers::never); }},
        {QStringLiteral("task-create-error"), QStringLiteral("Create task form, empty fields and a failed list load"), {}, [](const Variant& v) { return createPage(v, Answers::failing); }},
    };
}

} // namespace zarvo::gallery
