// The task screens in the composed program against the development
// back-end: the home's Tasks entry, the tabs each person is offered, the
// status chips against the filter badge (the landing's two statuses read 2
// with no chip lit), a card opening its details beside the list (from a
// window 920 wide, not 919), a held press, a held Enter or a double click on
// Start sending one edit, an editor kept open with its typed text over a
// change made elsewhere, the module's create form making a task that the
// lead's "Team Tasks" then lists, a comment shown before the back-end
// answers it, a refused edit keeping its editor open with the back-end's
// words, a task deleted elsewhere emptying the pane, a task notification's
// "Show Task" opening its task on either side of 920, a refused comment
// kept "Not sent" with Resend in the window's language and sent once, a
// Start held past its 30 s wait, the card's date line by days left, and
// the lead's priority editor left by Escape, unsent, back on its chip.

#include "features/composed_app.h"

#include "app_setup/settings/settings_scope.h"
#include "core/helpers/async.h"
#include "core/routing/in_memory_extra_codec.h"
#include "features/landing/view/landing_screen.h"
#include "features/notifications/domain/notification_openers.h"
#include "features/notifications/view/notification_views.h"
#include "features/task_management/application/tasks_bloc.h"
#include "features/task_management/domain/create_task_modal.h"
#include "features/task_management/domain/task_routes.h"
#include "features/task_management/domain/tasks_repository.h"
#include "features/task_management/domain/tasks_entry.h"
#include "features/task_management/view/create_task_form.h"
#include "features/task_management/view/task_card.h"
#include "features/task_management/view/task_comments.h"
#include "features/task_management/view/task_details_page.h"
#include "features/task_management/view/task_status_actions.h"
#include "features/task_management/view/tasks_page.h"
#include "features/task_management/view/task_view_texts.h"
#include "features/task_management/view/tasks_view.h"
#include "support/backend/dev_commands.h"
#include "support/backend/tasks_desk.h"
#include "ui/common/date_helpers.h"
#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_bar/app_bar_services.h"
#include "ui/widgets/app_feedback_state.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/modal_host.h"
#include "ui/widgets/app_page_scaffold.h"
#include "ui/widgets/app_page_view.h"
#include "ui/widgets/app_paged_list.h"
#include "ui/widgets/buttons/app_buttons.h"
#include "ui/widgets/buttons/app_toggles.h"
#include "ui/widgets/inputs/app_edit_modal.h"

#include "ui/layout/scopes.h"
#include "ui/widgets/kit_fixture.h"

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QKeyEvent>
#include <QPointer>
#include <QTest>
#include <QLabel>
#include <QPainter>
#include <QUrlQuery>
#include <algorithm>

namespace zarvo {
namespace {

using Desk = devbackend::TasksDesk;

class TasksScreens : public test::ComposedAppTest {
public:
    void signIn(const char* email)
    {
        signInByKeyboard(QString::fromLatin1(email));
        ASSERT_TRUE(untilWithClock([this] { return page<LandingScreen>() != nullptr && !view->isTransitioning(); }));
        bloc = ShellHolders::read<TasksBloc>(view);
        // Changes made elsewhere reach the program over its live channel:
        // until it has joined it, a frame the back-end sends reaches nobody.
        const std::optional<std::pair<QString, qint64>> member = backend->accounts().tenantUserOf(QString::fromLatin1(email));
        ASSERT_TRUE(member.has_value());
        const QString channel = QStringLiteral("private-%1.notifications.%2").arg(member->first).arg(member->second);
        ASSERT_TRUE(untilWithClock([&] { return backend->realtime().subscribedChannels().contains(channel); })) << channel.toStdString();
    }
    void TearDown() override
    {
        bloc.reset();
        test::ComposedAppTest::TearDown();
    }
    TasksPage* openTasks(NavigationExtra extra = {})
    {
        // The route stands open once the session's solutions are read.
        EXPECT_TRUE(untilWithClock([this] {
            const AppSessionSnapshotPtr now = locator.get<AppSessionBloc>()->state().snapshot;
            return now && now->canAccessTasks();
        }));
        if (extra) {
            fireAndForget(router->push(resolvePath(TasksRoutes::tasksLanding), std::move(extra)));
        } else {
            EXPECT_TRUE(untilWithClock([this] { return page<LandingScreen>()->moduleNamed(QStringLiteral("Tasks")) != nullptr; }));
            QTest::mouseClick(page<LandingScreen>()->moduleNamed(QStringLiteral("Tasks")), Qt::LeftButton);
        }
        EXPECT_TRUE(untilWithClock([this] { return page<TasksPage>() != nullptr && !view->isTransitioning(); }))
            << router->location().toStdString();
        return page<TasksPage>();
    }
    bool loaded(TaskTab tab) const { return bloc->state().slot(tab).isLoaded(); }
    // The accessible names of the cards the list shows, in order.
    static QStringList cardTexts(TasksPage* tasks)
    {
        QStringList texts;
        AppPagedListModel* model = tasks->list()->list()->listView()->pagedModel();
        for (int row = 0; row < model->rows(); ++row) {
            texts << model->data(model->index(row), Qt::AccessibleTextRole).toString();
        }
        return texts;
    }
    static void clickCard(TasksPage* tasks, qint64 id)
    {
        AppPagedListView* list = tasks->list()->list()->listView();
        const int row = list->pagedModel()->rowOfKey(QString::number(id));
        ASSERT_GE(row, 0) << "task " << id << " is not listed";
        list->scrollTo(list->pagedModel()->index(row));
        const QRect box = list->visualRect(list->pagedModel()->index(row));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box.topLeft() + QPoint(box.width() / 2, 10));
    }
    TaskDetailsPage* paneDetails(TasksPage* tasks, qint64 id)
    {
        TaskDetailsPage* found = nullptr;
        untilWithClock([&] {
            found = tasks->detailPane() ? qobject_cast<TaskDetailsPage*>(tasks->detailPane()->child()) : nullptr;
            return found && found->task() && found->task()->id == id && found->statusActions();
        });
        return found;
    }
    int requestsTo(const QString& prefix, const QString& method) const
    {
        int count = 0;
        for (const devbackend::RecordedRequest& request : backend->requests()) {
            count += request.method == method && request.path.startsWith(prefix);
        }
        return count;
    }
    QStringList statusQueries() const
    {
        QStringList seen;
        for (const devbackend::RecordedRequest& request : backend->requests()) {
            if (request.path == ApiRoutes::tasks_user_list()) {
                QStringList statuses;
                for (const auto& [key, value] : QUrlQuery(request.query).queryItems(QUrl::FullyDecoded)) {
                    if (key == QLatin1String("filters[status][]")) {
                        statuses << value;
                    }
                }
                seen << statuses.join(u',');
            }
        }
        return seen;
    }

    // Signs `email` in, opens Tasks from the home and task `id` of "My
    // Tasks" in the pane beside the list; the page.
    TasksPage* openInPane(const char* email, qint64 id)
    {
        signIn(email);
        TasksPage* tasks = openTasks();
        EXPECT_TRUE(untilWithClock([&] { return loaded(TaskTab::assigned); }));
        clickCard(tasks, id);
        EXPECT_NE(paneDetails(tasks, id), nullptr);
        return tasks;
    }
    // Raises a task notification (task 17: the member's, reported by the
    // lead) for `userId`, opens the bell's side sheet and presses the
    // notification's action, which must read `label`; the sheet's route.
    QPointer<ModalRoute> showTaskFromTheSheet(qint64 userId, const QString& label)
    {
        const nlohmann::json raised = backend->notificationsDesk().raise(QStringLiteral("demo"), userId, QStringLiteral("tasks"));
        const QString id = QString::fromStdString(raised["id"].get<std::string>());
        EXPECT_TRUE(untilWithClock([] { return AppBarServices::instance().unreadCount() == 1; }));
        EXPECT_TRUE(AppBarServices::instance().showNotificationList);
        AppBarServices::instance().showNotificationList(view);
        NotificationTile* tile = nullptr;
        EXPECT_TRUE(untilWithClock([&] {
            NotificationsSheetContent* sheet = openModal<NotificationsSheetContent>();
            tile = nullptr;
            for (NotificationTile* one : sheet ? sheet->list()->tiles() : QList<NotificationTile*>{}) {
                tile = one->notification()->notificationId == id ? one : tile;
            }
            return tile != nullptr && !view->isTransitioning();
        }));
        if (!tile || !tile->actionButton()) {
            ADD_FAILURE() << "the task notification offers no action";
            return {};
        }
        EXPECT_EQ(tile->actionButton()->args().label, label);
        QPointer<ModalRoute> sheet(ModalRoute::of(tile));
        tile->actionButton()->activate();
        return sheet;
    }

    std::shared_ptr<TasksBloc> bloc;
};

TEST_F(TasksScreens, TheLeadReachesThreeTabsFromHomeAndTheMemberTwo)
{
    signIn("lead@demo.test");
    // The home offers Tasks once the session's solutions are read.
    ASSERT_TRUE(untilWithClock([this] { return page<LandingScreen>()->moduleNamed(QStringLiteral("Tasks")) != nullptr; }));
    TasksPage* tasks = openTasks();
    ASSERT_NE(tasks, nullptr);
    EXPECT_EQ(tasks->tabs(), (QList<TaskTab>{TaskTab::assigned, TaskTab::reporter, TaskTab::leader}));
    ASSERT_TRUE(untilWithClock([&] { return loaded(TaskTab::assigned) && !cardTexts(tasks).isEmpty(); }));
    // Every card says its number, and off "My Tasks" whom it is assigned to.
    for (const QString& text : cardTexts(tasks)) {
        EXPECT_TRUE(text.startsWith(u'#')) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("Assign to"))) << text.toStdString();
    }
    tasks->pickTab(TaskTab::leader);
    ASSERT_TRUE(untilWithClock([&] { return loaded(TaskTab::leader) && tasks->list() && !cardTexts(tasks).isEmpty(); }));
    EXPECT_TRUE(cardTexts(tasks).front().contains(QStringLiteral("Assign to"))) << cardTexts(tasks).front().toStdString();
}

// GIVEN the lead on a wide window and a task notification in the bell's
// sheet; WHEN its "Show Task" is pressed; THEN the sheet closes, the
// notification is read, and the tasks page stands on the tab the task
// belongs in for the lead ("Created by me": the lead reported it) with the
// task in the pane beside the list.
TEST_F(TasksScreens, ShowTaskOnANotificationOpensTheTaskBesideItsTab)
{
    signIn("lead@demo.test");
    ASSERT_TRUE(untilWithClock([this] {
        const AppSessionSnapshotPtr now = locator.get<AppSessionBloc>()->state().snapshot;
        return now && now->canAccessTasks();
    }));
    const QPointer<ModalRoute> sheet = showTaskFromTheSheet(Desk::kLead, QStringLiteral("Show Task"));
    ASSERT_TRUE(untilWithClock([this] { return page<TasksPage>() != nullptr && !view->isTransitioning(); }))
        << router->location().toStdString();
    TasksPage* tasks = page<TasksPage>();
    EXPECT_EQ(router->location(), resolvePath(TasksRoutes::tasksLanding));
    ASSERT_NE(paneDetails(tasks, 17), nullptr) << "the notification's task stands in the pane";
    EXPECT_TRUE(untilWithClock([&] { return tasks->currentTab() == TaskTab::reporter; }));
    EXPECT_TRUE(untilWithClock([&] { return !sheet || sheet->isClosing(); })) << "the sheet does not cover the task";
    EXPECT_TRUE(untilWithClock([] { return AppBarServices::instance().unreadCount() == 0; })) << "and the notification is read";
}

// GIVEN the member in Arabic on a compact window; WHEN "عرض المهمة" is
// pressed on a task notification; THEN the task's own details page opens
// on top of the tasks page.
TEST_F(TasksScreens, CompactShowTaskOnANotificationOpensTheTasksOwnPage)
{
    signIn("member@demo.test");
    InheritedScope::nearest<SettingsScope>(view)->setLocale(QLocale(QLocale::Arabic));
    ASSERT_TRUE(untilWithClock([this] { return isAr(view); }));
    app->resize(800, 900);
    ASSERT_TRUE(untilWithClock([this] {
        const AppSessionSnapshotPtr now = locator.get<AppSessionBloc>()->state().snapshot;
        return now && now->canAccessTasks();
    }));
    (void)showTaskFromTheSheet(Desk::kMember, QStringLiteral("عرض المهمة"));
    ASSERT_TRUE(untilWithClock([this] { return page<TaskDetailsPage>() != nullptr && !view->isTransitioning(); }))
        << router->location().toStdString();
    EXPECT_EQ(router->location(), resolvePath(TasksRoutes::taskDetails));
    TaskDetailsPage* details = page<TaskDetailsPage>();
    EXPECT_TRUE(untilWithClock([&] { return details->task() && details->task()->id == 17; }));
}

// GIVEN the member on a wide window; WHEN the program's task opener (a
// notification's "Show Task") asks for a task the member has no part in
// (403), or one the back-end no longer has (404); THEN the tasks page opens
// with the pane saying which, in the window's language, and nothing is
// selected.
TEST_F(TasksScreens, ATaskANotificationOpensThatIsForbiddenOrGoneSaysSoInThePane)
{
    signIn("member@demo.test");
    ASSERT_TRUE(untilWithClock([this] {
        const AppSessionSnapshotPtr now = locator.get<AppSessionBloc>()->state().snapshot;
        return now && now->canAccessTasks();
    }));
    const NotificationOpeners::Open& open = locator.get<NotificationOpeners>()->taskOpener();
    ASSERT_TRUE(open) << "the tasks module hands the notifications its opener";
    struct Case {
        qint64 id;
        bool arabic;
        const char* text;
    };
    // Task 3 is the staff member's, reported by the lead.
    const Case cases[] = {
        {3, false, "You no longer have access to this task"},
        {999, true, "المهمة لم تعد متاحة"},
    };
    for (const Case& c : cases) {
        InheritedScope::nearest<SettingsScope>(view)->setLocale(c.arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::English));
        ASSERT_TRUE(untilWithClock([&] { return isAr(view) == c.arabic; }));
        open(view, c.id);
        ASSERT_TRUE(untilWithClock([&] { return page<TasksPage>() != nullptr && !view->isTransitioning(); })) << c.id;
        QString said;
        EXPECT_TRUE(untilWithClock([&] {
            TasksPage* tasks = page<TasksPage>();
            QWidget* pane = tasks && tasks->detailPane() ? tasks->detailPane()->child() : nullptr;
            AppFeedbackState* failure = pane ? pane->findChild<AppFeedbackState*>(QStringLiteral("taskDetailsFailure")) : nullptr;
            said = failure ? failure->message() : QString();
            return said == QString::fromUtf8(c.text);
        })) << c.id << ": " << said.toStdString();
        EXPECT_FALSE(bloc->state().selectedTask.has_value()) << c.id;
    }
    InheritedScope::nearest<SettingsScope>(view)->setLocale(QLocale(QLocale::English));
}

// The details route lies below the list's, so the list's guard holds for
// it too: a session without tasks is sent home from either.
TEST_F(TasksScreens, ASessionWithoutTasksReachesNeitherTheListNorTheDetails)
{
    signIn("hr@demo.test");
    ASSERT_FALSE(locator.get<AppSessionBloc>()->state().snapshot->canAccessTasks());
    int moves = 0;
    QObject::connect(router, &AppRouter::locationChanged, view, [&moves] { ++moves; });
    for (const AppRoute route : {TasksRoutes::tasksLanding, TasksRoutes::taskDetails}) {
        const int before = moves;
        fireAndForget(router->push(resolvePath(route)));
        ASSERT_TRUE(untilWithClock([&] { return moves > before && !view->isTransitioning(); })) << route.name;
        EXPECT_NE(page<LandingScreen>(), nullptr) << router->location().toStdString();
        EXPECT_EQ(page<TaskDetailsPage>(), nullptr) << route.name;
        EXPECT_EQ(page<TasksPage>(), nullptr) << route.name;
    }
}

TEST_F(TasksScreens, TheMemberIsOfferedNoTeamTab)
{
    signIn("member@demo.test");
    TasksPage* tasks = openTasks();
    ASSERT_NE(tasks, nullptr);
    EXPECT_EQ(tasks->tabs(), (QList<TaskTab>{TaskTab::assigned, TaskTab::reporter}));
}

TEST_F(TasksScreens, AStatusChipReplacesTheFilterAndTheBadgeCountsIt)
{
    signIn("lead@demo.test");
    // As the landing opens it: the two open statuses, no chip lit, badge 2.
    TasksPage* tasks = openTasks(makeExtra(TasksLandingArgs{TaskTab::assigned, TasksEntry::landingFilter()}));
    ASSERT_NE(tasks, nullptr);
    ASSERT_TRUE(untilWithClock([&] { return loaded(TaskTab::assigned) && tasks->filterButton(); }));
    EXPECT_EQ(tasks->filterButton()->count(), 2);
    EXPECT_EQ(tasks->statusSelection(), QStringLiteral("Filter"));
    EXPECT_EQ(statusQueries().last(), QStringLiteral("To Do,In Progress"));

    tasks->selectStatus(QStringLiteral("To Do"));
    ASSERT_TRUE(untilWithClock([&] { return statusQueries().last() == QStringLiteral("To Do") && loaded(TaskTab::assigned); }));
    ASSERT_TRUE(untilWithClock([&] { return tasks->filterButton() && tasks->filterButton()->count() == 1; }));
    EXPECT_EQ(tasks->statusSelection(), QStringLiteral("To Do"));
    const qsizetype asked = statusQueries().size();
    tasks->selectStatus(QStringLiteral("To Do"));
    test::drainEvents();
    EXPECT_EQ(statusQueries().size(), asked) << "the lit chip again sends nothing";

    tasks->selectStatus(std::nullopt);
    ASSERT_TRUE(untilWithClock([&] { return tasks->filterButton() && tasks->filterButton()->count() == 0; }));
    EXPECT_EQ(tasks->statusSelection(), std::nullopt);
    EXPECT_TRUE(untilWithClock([&] { return statusQueries().size() == asked + 1 && loaded(TaskTab::assigned); }));
    EXPECT_EQ(statusQueries().last(), QString()) << "All Tasks asks with no status";
}

TEST_F(TasksScreens, ACardOpensBesideTheListAndAHeldStartSendsOneEdit)
{
    signIn("lead@demo.test");
    TasksPage* tasks = openTasks();
    ASSERT_TRUE(untilWithClock([&] { return loaded(TaskTab::assigned); }));
    // Task 4 is the lead's own and still to do.
    clickCard(tasks, 4);
    TaskDetailsPage* details = paneDetails(tasks, 4);
    ASSERT_NE(details, nullptr);
    AppActionButton* start = details->statusActions()->mainButton();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->text(), QStringLiteral("Start"));
    const int puts = requestsTo(ApiRoutes::tasks_update(), QStringLiteral("PUT"));
    backend->addFault({.kind = devbackend::Fault::Kind::hold, .method = QStringLiteral("PUT"), .path = ApiRoutes::tasks_update() + QStringLiteral("/4")});
    start->click();
    start->click();
    details->statusActions()->advance(TaskStatus::inProgress);
    ASSERT_TRUE(test::waitUntil([&] { return backend->heldCount() == 1; }));
    test::drainEvents();
    EXPECT_EQ(details->statusActions()->sending(), TaskStatus::inProgress) << "Start shows its edit on its way";
    backend->releaseHeld();
    ASSERT_TRUE(untilWithClock([&] { return bloc->state().selectedTask && bloc->state().selectedTask->status == QStringLiteral("In Progress"); }));
    EXPECT_EQ(requestsTo(ApiRoutes::tasks_update(), QStringLiteral("PUT")), puts + 1);
    details = paneDetails(tasks, 4);
    ASSERT_TRUE(untilWithClock([&] { return details->statusActions()->mainButton() && details->statusActions()->mainButton()->text() == QStringLiteral("Complete task"); }));
}

TEST_F(TasksScreens, AnEditOnItsWayStaysWithItsPageWhenThePageIsBuiltAgain)
{
    // The tasks page builds its shell again when the dropdown lists bring the
    // chips' labels, which can be after a task was opened, and when the
    // language changes: the open task's details stay the same page, its Start
    // still waiting on its edit, so a second press sends nothing more.
    signIn("lead@demo.test");
    TasksPage* tasks = openTasks();
    ASSERT_TRUE(untilWithClock([&] { return loaded(TaskTab::assigned); }));
    clickCard(tasks, 4);
    const QPointer<TaskDetailsPage> details = paneDetails(tasks, 4);
    ASSERT_FALSE(details.isNull());
    const int puts = requestsTo(ApiRoutes::tasks_update(), QStringLiteral("PUT"));
    backend->addFault({.kind = devbackend::Fault::Kind::hold, .method = QStringLiteral("PUT"), .path = ApiRoutes::tasks_update() + QStringLiteral("/4")});
    details->statusActions()->advance(TaskStatus::inProgress);
    ASSERT_TRUE(test::waitUntil([&] { return backend->heldCount() == 1; }));
    // A language switch builds the tasks page's shell and the task's part
    // of its details page again, as new dropdown lists do.
    const QLocale previous = ApplicationScopes::locale();
    ApplicationScopes::setLocale(QLocale(QLocale::Arabic));
    test::drainEvents();
    ASSERT_FALSE(details.isNull()) << "the details page was made anew under the edit";
    EXPECT_EQ(paneDetails(tasks, 4), details.data());
    EXPECT_EQ(details->statusActions()->sending(), TaskStatus::inProgress);
    details->statusActions()->advance(TaskStatus::inProgress);
    backend->releaseHeld();
    ASSERT_TRUE(untilWithClock([&] { return bloc->state().selectedTask && bloc->state().selectedTask->status == QStringLiteral("In Progress"); }));
    ASSERT_TRUE(untilWithClock([&] { return !details.isNull() && !details->statusActions()->sending(); }));
    EXPECT_EQ(requestsTo(ApiRoutes::tasks_update(), QStringLiteral("PUT")), puts + 1);
    ApplicationScopes::setLocale(previous);
    test::drainEvents();
}

TEST_F(TasksScreens, AHeldEnterAndADoubleClickOnStartSendOneEdit)
{
    signIn("lead@demo.test");
    TasksPage* tasks = openTasks();
    ASSERT_TRUE(untilWithClock([&] { return loaded(TaskTab::assigned); }));
    clickCard(tasks, 4);
    TaskDetailsPage* details = paneDetails(tasks, 4);
    ASSERT_NE(details, nullptr);
    AppActionButton* start = details->statusActions()->mainButton();
    ASSERT_NE(start, nullptr);
    const int puts = requestsTo(ApiRoutes::tasks_update(), QStringLiteral("PUT"));
    backend->addFault({.kind = devbackend::Fault::Kind::hold, .method = QStringLiteral("PUT"), .path = ApiRoutes::tasks_update() + QStringLiteral("/4")});
    start->setFocus();
    // Enter held down: its press, then the keyboard's repeats; then a
    // double click on the same button while the edit is out.
    QTest::keyPress(start, Qt::Key_Return);
    for (int repeat = 0; repeat < 4; ++repeat) {
        QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
        QApplication::sendEvent(start, &held);
    }
    QTest::keyRelease(start, Qt::Key_Return);
    QTest::mouseDClick(start, Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return backend->heldCount() == 1; }));
    test::drainEvents();
    backend->releaseHeld();
    ASSERT_TRUE(untilWithClock([&] { return bloc->state().selectedTask && bloc->state().selectedTask->status == QStringLiteral("In Progress"); }));
    test::drainEvents();
    EXPECT_EQ(requestsTo(ApiRoutes::tasks_update(), QStringLiteral("PUT")), puts + 1);
    EXPECT_EQ(backend->tasksDesk().updatesOf(4), 1);
}

TEST_F(TasksScreens, TheDetailsStandBesideTheListFromExactly920)
{
    signIn("lead@demo.test");
    app->resize(920, 900);
    TasksPage* tasks = openTasks();
    ASSERT_TRUE(untilWithClock([&] { return loaded(TaskTab::assigned) && tasks->list(); }));
    struct Case {
        int width;
        bool compact;
    };
    for (const Case c : {Case{920, false}, Case{919, true}, Case{920, false}}) {
        app->resize(c.width, 900);
        EXPECT_TRUE(untilWithClock([&] {
            return tasks->isCompact() == c.compact && (tasks->detailPane() != nullptr) == !c.compact;
        })) << "at " << c.width << ": compact " << tasks->isCompact() << ", pane " << (tasks->detailPane() != nullptr);
    }
}

TEST_F(TasksScreens, AChangeFromElsewhereLeavesAnOpenEditorWithWhatWasTyped)
{
    signIn("lead@demo.test");
    TasksPage* tasks = openTasks();
    ASSERT_TRUE(untilWithClock([&] { return loaded(TaskTab::assigned); }));
    clickCard(tasks, 4);
    TaskDetailsPage* details = paneDetails(tasks, 4);
    ASSERT_NE(details, nullptr);
    details->editDescription();
    EditTextForm* form = nullptr;
    ASSERT_TRUE(untilWithClock([&] { return (form = openModal<EditTextForm>()) != nullptr; }));
    form->input()->setText(QStringLiteral("Half written"));
    const QPointer<EditTextForm> kept(form);
    // The member starts the task on another terminal; its frame reaches here.
    ASSERT_EQ(backend->tasksDesk().actAs(QStringLiteral("member@demo.test"), QStringLiteral("start"), 4, {}), std::nullopt);
    ASSERT_TRUE(untilWithClock([&] {
        return bloc->state().selectedTask && bloc->state().selectedTask->status == QStringLiteral("In Progress");
    }));
    test::drainEvents();
    ASSERT_TRUE(kept) << "the editor stays open";
    EXPECT_EQ(openModal<EditTextForm>(), kept.data());
    EXPECT_EQ(kept->input()->text(), QStringLiteral("Half written"));
}

TEST_F(TasksScreens, ACommentShowsBeforeItsAnswerAndOnceAfter)
{
    signIn("lead@demo.test");
    TasksPage* tasks = openTasks();
    ASSERT_TRUE(untilWithClock([&] { return loaded(TaskTab::assigned); }));
    clickCard(tasks, 4);
    TaskDetailsPage* details = paneDetails(tasks, 4);
    ASSERT_NE(details, nullptr);
    backend->addFault({.kind = devbackend::Fault::Kind::hold, .method = QStringLiteral("POST"), .path = ApiRoutes::tasks_add_comment() + QStringLiteral("/4/comments")});
    AppInput* input = details->commentField()->input();
    QLineEdit* line = input->lineEdit();
    ASSERT_NE(line, nullptr);
    EXPECT_FALSE(details->commentField()->sendButton()->isEnabled()) << "nothing typed yet";
    QTest::keyClicks(line, QStringLiteral("   "));
    EXPECT_FALSE(details->commentField()->sendButton()->isEnabled()) << "blanks only";
    QTest::keyClick(line, Qt::Key_Return);
    input->setText(QString());
    QTest::keyClicks(line, QStringLiteral("Check shelf 4"));
    EXPECT_TRUE(details->commentField()->sendButton()->isEnabled());
    QTest::keyClick(line, Qt::Key_Return);
    const auto cardsWith = [&](const QString& text) {
        int n = 0;
        TaskDetailsPage* shown = paneDetails(tasks, 4);
        for (CommentCard* card : shown->commentSection()->cards()) {
            n += card->args().text == text;
        }
        return n;
    };
    ASSERT_TRUE(test::waitUntil([&] { return backend->heldCount() == 1; })) << "one comment on its way";
    ASSERT_TRUE(test::waitUntil([&] { return cardsWith(QStringLiteral("Check shelf 4")) == 1; })) << "shown before the answer";
    EXPECT_TRUE(input->text().isEmpty());
    backend->releaseHeld();
    ASSERT_TRUE(untilWithClock([&] {
        const auto& messages = bloc->state().selectedTask->comments.localMessages;
        return !messages.empty() && messages.back()->status == MessageStatus::recieved;
    }));
    test::drainEvents();
    EXPECT_EQ(cardsWith(QStringLiteral("Check shelf 4")), 1) << "confirmed, and perhaps its frame too: one card";
    EXPECT_EQ(requestsTo(ApiRoutes::tasks_add_comment(), QStringLiteral("POST")), 1) << "blanks were never sent";
}

// GIVEN the lead's task in the pane and a back-end that stores a comment
// but keeps its answer; WHEN a comment is sent and its realtime copy comes
// before the answer; THEN the comment is one card at once, not the card on
// its way beside its stored copy, and it is posted once.
TEST_F(TasksScreens, ACommentsCopyComingBeforeItsAnswerIsOneCardAtOnce)
{
    TasksPage* tasks = openInPane("lead@demo.test", 4);
    ASSERT_NE(paneDetails(tasks, 4), nullptr);
    const QString post = ApiRoutes::tasks_add_comment() + QStringLiteral("/4/comments");
    backend->addFault({.kind = devbackend::Fault::Kind::commitThenHang, .method = QStringLiteral("POST"), .path = post});
    const QString text = QStringLiteral("Check shelf 4");
    QLineEdit* line = paneDetails(tasks, 4)->commentField()->input()->lineEdit();
    QTest::keyClicks(line, text);
    QTest::keyClick(line, Qt::Key_Return);
    const auto cards = [&] {
        QStringList shown;
        TaskDetailsPage* details = paneDetails(tasks, 4);
        for (CommentCard* card : details ? details->commentSection()->cards() : QList<CommentCard*>{}) {
            if (card->args().text == text && card->isVisibleTo(details)) {
                QLabel* failed = card->findChild<QLabel*>(QStringLiteral("commentFailed"));
                shown << (card->args().isSending ? QStringLiteral("sending") : failed && !failed->text().isEmpty() ? failed->text()
                                                                                                                : QStringLiteral("sent"));
            }
        }
        return shown;
    };
    ASSERT_TRUE(test::waitUntil([&] {
        const auto& stored = bloc->state().selectedTask->comments.comments;
        return std::any_of(stored.begin(), stored.end(), [&](const CommentEntity& c) { return c.originalText == text; });
    })) << "the copy came";
    test::drainEvents();
    EXPECT_EQ(cards(), QStringList{QStringLiteral("sent")});
    // Resend has nothing to send again.
    for (const LocalMessagePtr& local : bloc->state().selectedTask->comments.localMessages) {
        bloc->add(TasksEvents::AddComment{local});
    }
    test::drainEvents();
    EXPECT_EQ(cards(), QStringList{QStringLiteral("sent")});
    EXPECT_EQ(requestsTo(post, QStringLiteral("POST")), 1);
    EXPECT_EQ(backend->tasksDesk().commentPosts(), 1);
}

// GIVEN the lead's comment on task 4 refused by the back-end (422, its
// words in both languages); THEN its card reads "Not sent" with the
// back-end's words, in English and again in Arabic once the window changes
// language, with Resend and Delete. WHEN Resend is pressed twice while the
// resend is held, text is typed in the field and the member starts the
// task on another terminal; THEN one POST goes, the card and the typed
// text outlive the change, and once answered the comment is one card.
TEST_F(TasksScreens, ARefusedCommentStaysNotSentInTheWindowsLanguageAndTwoResendsSendItOnce)
{
    TasksPage* tasks = openInPane("lead@demo.test", 4);
    TaskDetailsPage* details = paneDetails(tasks, 4);
    ASSERT_NE(details, nullptr);
    const QString post = ApiRoutes::tasks_add_comment() + QStringLiteral("/4/comments");
    backend->addFault({.kind = devbackend::Fault::Kind::status, .method = QStringLiteral("POST"), .path = post, .status = 422,
                       .body = QStringLiteral(R"({"status":"error","message":{"en":"Comments are closed on this task","ar":"التعليقات مغلقة على هذه المهمة"}})").toUtf8()});
    const QString text = QStringLiteral("Check shelf 4");
    QTest::keyClicks(details->commentField()->input()->lineEdit(), text);
    QTest::keyClick(details->commentField()->input()->lineEdit(), Qt::Key_Return);
    // The card of the comment and its "Not sent" line, as the pane shows them now.
    const auto cardOf = [&]() -> CommentCard* {
        TaskDetailsPage* shown = paneDetails(tasks, 4);
        for (CommentCard* card : shown ? shown->commentSection()->cards() : QList<CommentCard*>{}) {
            if (card->args().text == text && card->isVisible()) {
                return card;
            }
        }
        return nullptr;
    };
    const auto notSentLine = [&]() -> QString {
        CommentCard* card = cardOf();
        QLabel* line = card ? card->findChild<QLabel*>(QStringLiteral("commentFailed")) : nullptr;
        return line ? line->text() : QString();
    };
    ASSERT_TRUE(untilWithClock([&] { return !notSentLine().isEmpty(); })) << "the refused comment stays on screen";
    EXPECT_EQ(notSentLine(), QStringLiteral("Not sent · Comments are closed on this task"));
    InheritedScope::nearest<SettingsScope>(view)->setLocale(QLocale(QLocale::Arabic));
    ASSERT_TRUE(untilWithClock([this] { return isAr(view); }));
    EXPECT_TRUE(untilWithClock([&] { return notSentLine() == QStringLiteral("لم يُرسل · التعليقات مغلقة على هذه المهمة"); }))
        << notSentLine().toStdString();
    ASSERT_NE(cardOf()->findChild<QWidget*>(QStringLiteral("commentDelete")), nullptr);
    QPointer<QWidget> resend = cardOf()->findChild<QWidget*>(QStringLiteral("commentResend"));
    ASSERT_NE(resend.data(), nullptr);
    EXPECT_EQ(resend->accessibleName(), QStringLiteral("إعادة الإرسال"));

    backend->addFault({.kind = devbackend::Fault::Kind::hold, .method = QStringLiteral("POST"), .path = post});
    // A double click: each click goes to whatever stands under the pointer
    // by then, the card built again after the first included.
    for (QWidget* up = resend->parentWidget(); up; up = up->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
            scroll->ensureWidgetVisible(resend);
            break;
        }
    }
    test::drainEvents();
    QWidget* window = app->window();
    const QPoint at = resend->mapTo(window, resend->rect().center());
    for (int click = 0; click < 2; ++click) {
        QWidget* under = window->childAt(at);
        ASSERT_NE(under, nullptr) << "click " << click;
        QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(window, at));
    }
    ASSERT_TRUE(test::waitUntil([&] { return backend->heldCount() == 1; }));
    QTest::keyClicks(paneDetails(tasks, 4)->commentField()->input()->lineEdit(), QStringLiteral("Half a thought"));
    ASSERT_EQ(backend->tasksDesk().actAs(QStringLiteral("member@demo.test"), QStringLiteral("start"), 4, {}), std::nullopt);
    ASSERT_TRUE(test::waitUntil([&] { return bloc->state().selectedTask && bloc->state().selectedTask->status == QStringLiteral("In Progress"); }));
    test::drainEvents();
    ASSERT_NE(cardOf(), nullptr) << "the comment on its way outlives the change";
    EXPECT_TRUE(cardOf()->args().isSending);
    EXPECT_EQ(paneDetails(tasks, 4)->commentField()->input()->text(), QStringLiteral("Half a thought"));

    backend->releaseHeld();
    ASSERT_TRUE(untilWithClock([&] {
        const auto& messages = bloc->state().selectedTask->comments.localMessages;
        return !messages.empty() && messages.back()->status == MessageStatus::recieved;
    }));
    test::drainEvents();
    int cards = 0;
    for (CommentCard* card : paneDetails(tasks, 4)->commentSection()->cards()) {
        cards += card->args().text == text && card->isVisible();
    }
    EXPECT_EQ(cards, 1);
    EXPECT_TRUE(notSentLine().isEmpty());
    EXPECT_EQ(requestsTo(post, QStringLiteral("POST")), 2) << "the refused one and one resend";
    EXPECT_EQ(backend->tasksDesk().commentPosts(), 1);
    InheritedScope::nearest<SettingsScope>(view)->setLocale(QLocale(QLocale::English));
}

// GIVEN the lead's task in the pane, in English then in Arabic; WHEN only
// spaces (or nothing) are typed and Enter pressed; THEN Send stays off,
// nothing is posted, no card appears and the field says why in the
// window's language; WHEN the back-end is told to refuse the next comment
// (the development back-end's `fail-next`) and one is sent; THEN its card
// reads "Not sent" with the back-end's own words.
TEST_F(TasksScreens, ABlankCommentIsRefusedBeforeSendingAndARefusalShowsTheBackEndsWords)
{
    TasksPage* tasks = openInPane("lead@demo.test", 4);
    ASSERT_NE(paneDetails(tasks, 4), nullptr);
    const QString post = ApiRoutes::tasks_add_comment() + QStringLiteral("/4/comments");
    struct Case {
        bool arabic;
        QString typed;
        QString why;
        QString notSent;
    };
    const std::vector<Case> cases{
        {false, QStringLiteral("   "), QStringLiteral("The comment may not be empty."),
         QStringLiteral("Not sent · The request was refused (status 422).")},
        {true, QStringLiteral("\t \u00a0 "), QStringLiteral("لا يمكن أن يكون التعليق فارغًا."),
         QStringLiteral("لم يُرسل · تم رفض الطلب (الحالة 422).")},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.arabic ? "ar" : "en");
        InheritedScope::nearest<SettingsScope>(view)->setLocale(one.arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::English));
        ASSERT_TRUE(untilWithClock([&] { return isAr(view) == one.arabic && paneDetails(tasks, 4) != nullptr; }));
        CommentField* field = paneDetails(tasks, 4)->commentField();
        const qsizetype cardsBefore = paneDetails(tasks, 4)->commentSection()->cards().size();
        const int postsBefore = requestsTo(post, QStringLiteral("POST"));
        for (const QString& typed : {QString(), one.typed}) {
            field->input()->setText(typed);
            EXPECT_FALSE(field->sendButton()->isEnabled()) << "Send is off for " << typed.toStdString();
            QTest::keyClick(field->input()->lineEdit(), Qt::Key_Return);
            field->submit();
            test::drainEvents();
            EXPECT_EQ(field->input()->shownError(), one.why);
        }
        EXPECT_EQ(requestsTo(post, QStringLiteral("POST")), postsBefore) << "nothing is posted";
        EXPECT_EQ(paneDetails(tasks, 4)->commentSection()->cards().size(), cardsBefore) << "no card";

        // Typing words takes the refusal away; the back-end refuses this one.
        ASSERT_TRUE(devbackend::runDevCommand(*backend, QStringLiteral("fail-next tasks_add_comment 422")).ok);
        const QString text = one.arabic ? QStringLiteral("Check shelf 5") : QStringLiteral("Check shelf 4");
        field->input()->setText(QString());
        QTest::keyClicks(field->input()->lineEdit(), text);
        EXPECT_TRUE(field->input()->shownError().isEmpty());
        QTest::keyClick(field->input()->lineEdit(), Qt::Key_Return);
        QString line;
        EXPECT_TRUE(untilWithClock([&] {
            TaskDetailsPage* shown = paneDetails(tasks, 4);
            for (CommentCard* card : shown ? shown->commentSection()->cards() : QList<CommentCard*>{}) {
                QLabel* failed = card->args().text == text ? card->findChild<QLabel*>(QStringLiteral("commentFailed")) : nullptr;
                line = failed ? failed->text() : line;
            }
            return line == one.notSent;
        })) << line.toStdString();
        EXPECT_EQ(requestsTo(post, QStringLiteral("POST")), postsBefore + 1);
    }
    InheritedScope::nearest<SettingsScope>(view)->setLocale(QLocale(QLocale::English));
}

// GIVEN the lead's Start on task 4 held by the back-end; WHEN 30 s pass on
// the clock; THEN the wait ends in an error flash and Start is offered
// again; WHEN it is pressed again while the first edit is still out and
// that edit then goes through; THEN the late success lands ("Complete
// task") and no second PUT goes: the task already holds the status.
TEST_F(TasksScreens, AStartHeldPastItsWaitFlashesThenLandsLateAndAnotherPressSendsNothingMore)
{
    TasksPage* tasks = openInPane("lead@demo.test", 4);
    TaskDetailsPage* details = paneDetails(tasks, 4);
    ASSERT_NE(details, nullptr);
    const QString update = ApiRoutes::tasks_update() + QStringLiteral("/4");
    backend->addFault({.kind = devbackend::Fault::Kind::hold, .method = QStringLiteral("PUT"), .path = update});
    const int flash = lastFlash();
    details->statusActions()->mainButton()->click();
    ASSERT_TRUE(test::waitUntil([&] { return backend->heldCount() == 1; }));
    clock.advance(std::chrono::seconds(29));
    test::drainEvents();
    EXPECT_EQ(lastFlash(), flash) << "still waiting at 29 s";
    EXPECT_EQ(details->statusActions()->sending(), TaskStatus::inProgress);
    clock.advance(std::chrono::seconds(1));
    ASSERT_TRUE(test::waitUntil([&] { return lastFlash() > flash; })) << "the wait ends in a flash at 30 s";
    ASSERT_TRUE(test::waitUntil([&] { return !details->statusActions()->sending() && details->statusActions()->mainButton(); }));
    EXPECT_EQ(details->statusActions()->mainButton()->text(), QStringLiteral("Start"));

    details->statusActions()->mainButton()->click();
    test::drainEvents();
    backend->releaseHeld();
    ASSERT_TRUE(untilWithClock([&] {
        TaskDetailsPage* shown = paneDetails(tasks, 4);
        return shown && !shown->statusActions()->sending() && shown->statusActions()->mainButton()
            && shown->statusActions()->mainButton()->text() == QStringLiteral("Complete task");
    })) << "the late success lands";
    test::drainEvents();
    EXPECT_EQ(backend->tasksDesk().updatesOf(4), 1);
    EXPECT_EQ(requestsTo(update, QStringLiteral("PUT")), 1) << "the second press found the status held: nothing sent";
}

// GIVEN the lead on "Team Tasks" with a member's task in the pane; WHEN the
// priority chip (named by its field and value, in the window's language) is
// pressed by keyboard and the editor it opens is left with Escape; THEN the
// editor closes, nothing is sent, and the keyboard is back on the chip.
TEST_F(TasksScreens, EscapeLeavesTheLeadsPriorityEditorUnsentAndTheKeyboardBackOnItsChip)
{
    signIn("lead@demo.test");
    TasksPage* tasks = openTasks();
    tasks->pickTab(TaskTab::leader);
    ASSERT_TRUE(untilWithClock([&] { return loaded(TaskTab::leader) && tasks->list() && bloc->state().dropdownsLists(); }));
    const qint64 id = bloc->state().teamTasks.itemsOrEmpty().front().id;
    clickCard(tasks, id);
    for (const bool arabic : {false, true}) {
        InheritedScope::nearest<SettingsScope>(view)->setLocale(arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::English));
        ASSERT_TRUE(untilWithClock([&] { return isAr(view) == arabic; }));
        QWidget* chip = nullptr;
        ASSERT_TRUE(untilWithClock([&] {
            TaskDetailsPage* details = paneDetails(tasks, id);
            chip = nullptr;
            // The chip of the details as built now (one built before a
            // language switch may still wait for its deletion, hidden).
            for (QWidget* one : details ? details->findChildren<QWidget*>(QStringLiteral("taskPriorityChip")) : QList<QWidget*>{}) {
                chip = one->isVisible() ? one : chip;
            }
            return chip != nullptr;
        }));
        const QString field = arabic ? QStringLiteral("درجة الأهمية: ") : QStringLiteral("Priority: ");
        EXPECT_TRUE(chip->accessibleName().startsWith(field)) << chip->accessibleName().toStdString();
        const int puts = requestsTo(ApiRoutes::tasks_update(), QStringLiteral("PUT"));
        // The keyboard reaches the window in front.
        QApplication::setActiveWindow(app.get());
        chip->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(test::waitUntil([&] { return chip->hasFocus(); })) << "the chip takes the keyboard";
        QTest::keyClick(chip, Qt::Key_Space);
        EditOptionsForm* form = nullptr;
        ASSERT_TRUE(untilWithClock([&] { return (form = openModal<EditOptionsForm>()) != nullptr && !view->isTransitioning(); }));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        ASSERT_TRUE(untilWithClock([&] { return openModal<EditOptionsForm>() == nullptr; })) << "Escape closes the editor";
        EXPECT_TRUE(untilWithClock([&] { return QApplication::focusWidget() == chip; }))
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
        test::drainEvents();
        EXPECT_EQ(requestsTo(ApiRoutes::tasks_update(), QStringLiteral("PUT")), puts) << "nothing sent";
    }
    InheritedScope::nearest<SettingsScope>(view)->setLocale(QLocale(QLocale::English));
}

// GIVEN the lead's task in the pane; WHEN Tab goes round the whole window
// from the comment field; THEN the pane's stops are its controls alone,
// each named: the field, Start and Change status; the scrolling area
// around the details is no stop of its own.
TEST_F(TasksScreens, TabStopsInTheDetailsAreItsNamedControlsOnly)
{
    TasksPage* tasks = openInPane("lead@demo.test", 4);
    TaskDetailsPage* details = paneDetails(tasks, 4);
    ASSERT_NE(details, nullptr);
    // Start and Change status take the focus once the status lists came
    // (on a loaded machine they may come after the pane).
    const auto ready = [&](const QString& name) {
        for (QWidget* w : paneDetails(tasks, 4)->findChildren<QWidget*>()) {
            if (w->accessibleName() == name && w->isVisible() && w->isEnabled() && w->focusPolicy() & Qt::TabFocus) {
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(untilWithClock([&] {
        return bloc->state().dropdownsLists() && ready(QStringLiteral("Start")) && ready(QStringLiteral("Change status"));
    }));
    details = paneDetails(tasks, 4);
    QApplication::setActiveWindow(app.get());
    QLineEdit* field = details->commentField()->input()->lineEdit();
    field->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(test::waitUntil([&] { return field->hasFocus(); }));
    QStringList stops;
    for (int press = 0; press < 40; ++press) {
        QWidget* now = QApplication::focusWidget();
        ASSERT_NE(now, nullptr);
        if (tasks->detailPane()->isAncestorOf(now)) {
            if (!stops.isEmpty() && now == field) {
                break; // round the window once
            }
            stops << (now->accessibleName().isEmpty() ? QStringLiteral("<%1>").arg(QString::fromLatin1(now->metaObject()->className()))
                                                       : now->accessibleName());
        }
        QTest::keyClick(now, Qt::Key_Tab);
    }
    EXPECT_EQ(stops, (QStringList{QStringLiteral("Add a comment.."), QStringLiteral("Start"), QStringLiteral("Change status")}))
        << stops.join(u',').toStdString();
}

// The names of the stops Tab visits from `start` (Shift+Tab with `back`)
// until it is back there, once round the window.
QStringList tabWalk(QWidget* start, bool back = false)
{
    QStringList stops;
    start->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    if (!test::waitUntil([&] { return start->hasFocus(); })) {
        return {QStringLiteral("<no focus>")};
    }
    for (int press = 0; press < 60; ++press) {
        QWidget* now = QApplication::focusWidget();
        if (!now) {
            return stops << QStringLiteral("<none>");
        }
        if (press > 0 && now == start) {
            break;
        }
        stops << (now->accessibleName().isEmpty() ? QStringLiteral("<%1>").arg(QString::fromLatin1(now->metaObject()->className()))
                                                   : now->accessibleName());
        QTest::keyClick(now, Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
    }
    return stops;
}

// GIVEN the lead's tasks on a wide window with a task in the pane; WHEN Tab
// goes round the window from the bar's first control, and Shift+Tab back;
// THEN the stops read as the page does: the bar, the tabs, the status
// chips, Filter, the list, the pane's controls; each one named, the row
// that scrolls the chips none of its own.
TEST_F(TasksScreens, TabReadsThePageInOrderBarTabsChipsFilterListPane)
{
    TasksPage* tasks = openInPane("lead@demo.test", 4);
    ASSERT_TRUE(untilWithClock([&] { return bloc->state().dropdownsLists() && tasks->filterButton(); }));
    QApplication::setActiveWindow(app.get());
    const std::vector<std::pair<QLocale, QStringList>> languages{
        {QLocale(QLocale::English),
         {"Back", "search", "Switch language to AR", "Switch to dark mode", "More", "Reporter View", "Team Tasks",
          "All Tasks", "To Do", "In Progress", "Completed", "Filter", "Tasks", "Start", "Change status", "Add a comment.."}},
        // The dark-mode switch says the same English words in both languages.
        {QLocale(QLocale::Arabic),
         {"العودة", "بحث", "تبديل اللغة إلى EN", "Switch to dark mode", "المزيد", "مهام للمتابعة", "مهام القسم", "كل المهام",
          "قيد الانتظار", "قيد التنفيذ", "مكتملة", "تصفية", "المهام", "بدء التنفيذ", "تغيير الحالة", "أضف تعليقًا.."}},
    };
    for (const auto& [language, expected] : languages) {
        SCOPED_TRACE(language.name().toStdString());
        InheritedScope::nearest<SettingsScope>(view)->setLocale(language);
        ASSERT_TRUE(untilWithClock([&] {
            return isAr(view) == (language.language() == QLocale::Arabic) && paneDetails(tasks, 4) && tasks->filterButton();
        }));
        test::drainEvents();
        const QList<QWidget*> stops = tasks->scaffold()->tabStops();
        ASSERT_FALSE(stops.isEmpty());
        ASSERT_TRUE(tasks->scaffold()->appBar()->isAncestorOf(stops.first())) << "the bar comes first";
        const QStringList forward = tabWalk(stops.first());
        EXPECT_EQ(forward, expected) << forward.join(u',').toStdString();
        // Shift+Tab meets the same stops the other way round.
        QStringList backward = tabWalk(stops.first(), true);
        std::reverse(backward.begin() + 1, backward.end());
        EXPECT_EQ(backward, forward) << backward.join(u',').toStdString();
    }
    InheritedScope::nearest<SettingsScope>(view)->setLocale(QLocale(QLocale::English));
}

TEST_F(TasksScreens, AForgedLeadEditIsRefusedInsideItsEditor)
{
    signIn("member@demo.test");
    TasksPage* tasks = openTasks();
    ASSERT_TRUE(untilWithClock([&] { return loaded(TaskTab::assigned) && bloc->state().dropdownsLists(); }));
    clickCard(tasks, 1);
    TaskDetailsPage* details = paneDetails(tasks, 1);
    ASSERT_NE(details, nullptr);
    EXPECT_FALSE(details->isTeamLead()) << "no edits offered off the team tab";
    const TaskEntity before = *bloc->state().selectedTask;
    // The member's page is made to open the lead's editor all the same.
    details->editPriority();
    EditOptionsForm* form = nullptr;
    ASSERT_TRUE(untilWithClock([&] { return (form = openModal<EditOptionsForm>()) != nullptr; }));
    QString other;
    for (const QString& label : form->rowLabels()) {
        if (label.compare(before.priority, Qt::CaseInsensitive) != 0) {
            other = label;
            break;
        }
    }
    ASSERT_FALSE(other.isEmpty()) << form->rowLabels().join(u',').toStdString();
    form->tapRow(other);
    EditFrame* frame = nullptr;
    ASSERT_TRUE(untilWithClock([&] {
        frame = openModal<EditFrame>();
        return frame && !frame->isBusy() && !frame->errorText().isEmpty();
    }));
    EXPECT_NE(openModal<EditOptionsForm>(), nullptr) << "the editor stays open";
    EXPECT_EQ(bloc->state().selectedTask->priority, before.priority) << "nothing changed";
}

TEST_F(TasksScreens, ATaskDeletedElsewhereEmptiesThePaneWithAWarning)
{
    signIn("lead@demo.test");
    TasksPage* tasks = openTasks();
    ASSERT_TRUE(untilWithClock([&] { return loaded(TaskTab::assigned); }));
    clickCard(tasks, 4);
    ASSERT_NE(paneDetails(tasks, 4), nullptr);
    const int flash = lastFlash();
    ASSERT_EQ(backend->tasksDesk().actAs(QStringLiteral("member@demo.test"), QStringLiteral("delete"), 4, {}), std::nullopt);
    ASSERT_TRUE(untilWithClock([&] { return tasks->detailPane() && !tasks->detailPane()->child(); })) << "the pane empties";
    EXPECT_GT(lastFlash(), flash) << "and the deletion is announced";
}

TEST_F(TasksScreens, ADeletionClosesThePopupsDownToAPagedSheetAndLeavesTheSheet)
{
    signIn("lead@demo.test");
    TasksPage* tasks = openTasks();
    ASSERT_TRUE(untilWithClock([&] { return loaded(TaskTab::assigned); }));
    clickCard(tasks, 4);
    ASSERT_NE(paneDetails(tasks, 4), nullptr);
    // A paged flow over the page, and a dialog over the flow.
    ModalRoute* sheet = AppModal::openPagedRaw(tasks, [](QWidget*) { return QList<QWidget*>{new QLabel(QStringLiteral("Step"))}; });
    ModalRoute* dialog = AppModal::openDialog(tasks, new QLabel(QStringLiteral("Sure?")));
    QPointer<ModalRoute> sheetAlive(sheet);
    QPointer<ModalRoute> dialogAlive(dialog);
    ASSERT_TRUE(untilWithClock([&] { return dialog->phase() == ModalRoute::Phase::open; }));
    ModalHost* host = ModalHost::of(tasks);
    ASSERT_EQ(host->top(), dialog);
    ASSERT_EQ(backend->tasksDesk().actAs(QStringLiteral("member@demo.test"), QStringLiteral("delete"), 4, {}), std::nullopt);
    ASSERT_TRUE(untilWithClock([&] { return tasks->detailPane() && !tasks->detailPane()->child(); })) << "the pane empties";
    ASSERT_TRUE(untilWithClock([&] { return !dialogAlive || dialogAlive->isClosing(); })) << "the dialog closes";
    ASSERT_TRUE(sheetAlive) << "the paged sheet stays";
    EXPECT_FALSE(sheet->isClosing());
    EXPECT_EQ(host->top(), sheet);
    sheet->close();
}

TEST_F(TasksScreens, CompactACardOpensItsPageWhichClosesWithItsDialogsWhenTheTaskIsDeleted)
{
    signIn("lead@demo.test");
    app->resize(800, 900);
    TasksPage* tasks = openTasks();
    ASSERT_TRUE(untilWithClock([&] { return loaded(TaskTab::assigned) && tasks->isCompact() && tasks->list(); }));
    EXPECT_EQ(tasks->detailPane(), nullptr) << "no pane below 920";
    clickCard(tasks, 4);
    ASSERT_TRUE(untilWithClock([this] { return page<TaskDetailsPage>() != nullptr && !view->isTransitioning(); }));
    EXPECT_EQ(router->location(), resolvePath(TasksRoutes::taskDetails));
    TaskDetailsPage* details = page<TaskDetailsPage>();
    ASSERT_TRUE(untilWithClock([&] { return details->task() && details->task()->id == 4; }));
    // A lead's editor over the page, open when the task goes.
    details->editDescription();
    ASSERT_TRUE(untilWithClock([&] { return openModal<EditFrame>() != nullptr; }));
    const int flash = lastFlash();
    ASSERT_EQ(backend->tasksDesk().actAs(QStringLiteral("member@demo.test"), QStringLiteral("delete"), 4, {}), std::nullopt);
    ASSERT_TRUE(untilWithClock([this] { return router->location() == resolvePath(TasksRoutes::tasksLanding) && !view->isTransitioning(); }))
        << router->location().toStdString();
    EXPECT_EQ(openModal<EditFrame>(), nullptr) << "the editor closed with the page";
    EXPECT_GT(lastFlash(), flash);
    EXPECT_FALSE(bloc->state().selectedTask.has_value());
}

// The tickets feature's side of a new task, as its ticket holder would
// play it: ticket 7, raised by the member, and the create request through
// the program's own tasks repository.
class TicketSevenCreator final : public TaskCreator {
public:
    explicit TicketSevenCreator(std::shared_ptr<TasksRepository> repository) : m_repository(std::move(repository)) {}
    [[nodiscard]] std::optional<TaskTicketRef> openTicket() const override
    {
        return TaskTicketRef{.id = 7, .creatorUserId = Desk::kMember};
    }
    QCoro::Task<Result<ApiResponse>> createTask(TaskParams params) override
    {
        return m_repository->createTaskFromTicket(std::move(params));
    }

private:
    std::shared_ptr<TasksRepository> m_repository;
};

class TasksCreateInTheProgram : public TasksScreens {
protected:
    void beforeCompose() override
    {
        // In place of the tickets module's creator.
        locator.unregister<TaskCreator>();
        locator.registerLazySingleton<TaskCreator>(
            [this] { return std::make_shared<TicketSevenCreator>(locator.get<TasksRepository>()); });
    }
};

// GIVEN the lead on "Team Tasks"; WHEN the program's create form makes a
// task for the member; THEN the caller's completion runs once, the form
// closes and the new task is listed in "Team Tasks" by the back-end's frame.
TEST_F(TasksCreateInTheProgram, ATaskCreatedForTheMemberIsListedInTheLeadsTeamTasks)
{
    signIn("lead@demo.test");
    TasksPage* tasks = openTasks();
    tasks->pickTab(TaskTab::leader);
    ASSERT_TRUE(untilWithClock([&] { return loaded(TaskTab::leader) && tasks->list(); }));
    const qint64 id = backend->tasksDesk().nextTaskId();
    int done = 0;
    locator.get<CreateTaskModal>()->show(tasks, [&done] { ++done; });
    TaskPageContent* form = nullptr;
    ASSERT_TRUE(untilWithClock([&] { return (form = openModal<TaskPageContent>()) && !form->isListsLoading(); }));
    form->title()->setText(QStringLiteral("Check shelf 4"));
    form->description()->setPlainText(QStringLiteral("Count what is left"));
    form->setDueDate(deviceNow().addDays(2));
    for (QComboBox* box : {form->type(), form->status(), form->category(), form->priority()}) {
        box->setCurrentIndex(0);
    }
    form->assignee()->setCurrentIndex(form->assignee()->findData(Desk::kMember));
    ASSERT_TRUE(form->sendButton()->isTappable());
    form->sendButton()->click();
    ASSERT_TRUE(untilWithClock([&] { return openModal<TaskPageContent>() == nullptr; })) << "the form closes";
    EXPECT_EQ(done, 1);
    ASSERT_TRUE(backend->tasksDesk().hasTask(id));
    ASSERT_TRUE(untilWithClock([&] {
        const auto& items = bloc->state().slot(TaskTab::leader).itemsOrEmpty();
        return std::any_of(items.begin(), items.end(), [id](const TaskEntity& t) { return t.id == id; });
    })) << "listed in Team Tasks";
    EXPECT_EQ(backend->tasksDesk().createPosts(), 1);
}

struct CardCanvas : QWidget {
    CardCanvas(QWidget* context, const QRectF& row, const TaskCardInput& input) : context(context), row(row), input(input)
    {
        setAttribute(Qt::WA_DontShowOnScreen);
        resize(row.size().toSize());
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        direction = painter.layoutDirection();
        TaskCard::paint(painter, context, row, input);
    }
    QWidget* context;
    QRectF row;
    TaskCardInput input;
    Qt::LayoutDirection direction = Qt::LayoutDirectionAuto;
};

// A card painted in an Arabic program: the painter takes the application's
// right-to-left direction, and the number still stands at the start, beside
// the tile, clear of the chips at the end.
// A card's date line by days left, in both languages: the urgency's words
// in its tone up to three days ahead (and every overdue day), from four days
// on, and for a done task whatever its date, "Due Date " and the date in the
// outline colour.
TEST(TaskCardDateLine, TheUrgencySpeaksUpToThreeDaysAheadAndTheDateFromFour)
{
    const QDateTime now(QDate(2026, 5, 10), QTime(12, 0));
    struct Case {
        int days;
        const char* status;
        const char* english; // none: "Due Date " and the date
        const char* arabic;
        std::optional<TaskTone> tone; // none: the outline colour
    };
    const Case cases[] = {
        {0, "To Do", "Due today", "مستحقة اليوم", TaskTone::warning},
        {3, "In Progress", "3 days left", "متبقي 3 أيام", TaskTone::warning},
        {-1, "To Do", "1 day overdue", "متأخرة يومًا", TaskTone::danger},
        {4, "To Do", nullptr, nullptr, std::nullopt},
        {-3, "Completed", nullptr, nullptr, std::nullopt},
    };
    for (const bool arabic : {false, true}) {
        const QLocale previous = ApplicationScopes::locale();
        ApplicationScopes::setLocale(arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::English));
        {
            test::KitWindow window(arabic, false, QSize(420, 300));
            QWidget* context = window.add(new QWidget);
            for (const Case& c : cases) {
                TaskEntity task;
                task.id = 5;
                task.status = QString::fromLatin1(c.status);
                task.dueDate = QDateTime(now.date().addDays(c.days), QTime(18, 0));
                const QString line = TaskCard::dateLine(context, task, now);
                const char* words = arabic ? c.arabic : c.english;
                if (words) {
                    EXPECT_EQ(line, QString::fromUtf8(words)) << c.days << (arabic ? " ar" : " en");
                } else {
                    const QString prefix = arabic ? QStringLiteral("تاريخ الاستحقاق ") : QStringLiteral("Due Date ");
                    EXPECT_TRUE(line.startsWith(prefix) && line.size() > prefix.size()) << c.days << ": " << line.toStdString();
                }
                const QColor expected = c.tone ? taskToneColors(context, *c.tone).foreground : colorScheme(context).outline;
                EXPECT_EQ(TaskCard::dateColor(context, task, now), expected) << c.days << (arabic ? " ar" : " en");
            }
        }
        ApplicationScopes::setLocale(previous);
    }
}

TEST(TaskCardPaint, InAnArabicProgramTheNumberStandsBesideTheTileNotOverTheChips)
{
    for (const bool arabic : {false, true}) {
        const QLocale previous = ApplicationScopes::locale();
        ApplicationScopes::setLocale(arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::English));
        {
            test::KitWindow window(arabic, false, QSize(420, 300));
            QWidget* context = window.add(new QWidget);
            window.show();
            TaskEntity task;
            task.id = 31;
            task.name = QStringLiteral("Restock shelf 12");
            task.status = QStringLiteral("In Progress");
            task.priority = QStringLiteral("High");
            task.createdAt = QDateTime(QDate(2026, 2, 1), QTime(9, 0));
            const TaskCardInput input{.task = &task, .isAssigned = true, .now = QDateTime(QDate(2026, 2, 2), QTime(9, 0))};
            const double width = 420;
            const QRectF row(0, 0, width, TaskCard::height(context, input, int(width)));
            // Painted by a widget, as the list's delegate paints on its viewport.
            CardCanvas canvas(context, row, input);
            const QImage image = canvas.grab().toImage();
            EXPECT_EQ(canvas.direction, arabic ? Qt::RightToLeft : Qt::LeftToRight);
            // The number line's band beside the tile (16 inside the card, a
            // 40 tile, 12 between): the number's ink is there and nowhere
            // near the far end, where the chips sit.
            const int tileEdge = arabic ? int(width) - 16 - 40 - 12 : 16 + 40 + 12;
            int nearest = -1;
            for (int y = 18; y < 34; ++y) {
                for (int d = 0; d < 40; ++d) {
                    const int x = arabic ? tileEdge - d : tileEdge + d;
                    if (qGray(image.pixel(x, y)) < 200) {
                        nearest = nearest < 0 ? d : std::min(nearest, d);
                    }
                }
            }
            EXPECT_GE(nearest, 0) << (arabic ? "ar" : "en") << ": no ink beside the tile, the number is painted elsewhere";
            EXPECT_LT(nearest, 8) << (arabic ? "ar" : "en");
        }
        ApplicationScopes::setLocale(previous);
    }
}

} // namespace
} // namespace zarvo
