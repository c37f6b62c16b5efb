// A ticket's Tasks tab in the composed program against the development
// back-end: the tab is offered to those with task rights and not to those
// without;
// it lists the ticket's tasks and asks for the next page near the end of
// the list, once; "Create Task" opens the tasks side's form for the open
// ticket, which sends one request and the new task is listed once the form
// is done; a refusal outright (403) shows the back-end's words without
// "Re-try", any other failure with it.

#include "composed_tickets_fixture.h"
#include "features/composed_app.h"

#include "core/routing/in_memory_extra_codec.h"
#include "features/landing/view/landing_screen.h"
#include "features/task_management/view/create_task_form.h"
#include "features/tickets/application/ticket_chat_bloc.h"
#include "features/tickets/domain/tickets_routes.h"
#include "features/tickets/view/ticket_detail_pane.h"
#include "features/tickets/view/ticket_tasks_tab.h"
#include "features/tickets/domain/tickets_entry.h"
#include "features/tickets/view/tickets_page.h"
#include "features/tickets/view/tickets_sheet.h"
#include "support/backend/tasks_desk.h"
#include "support/backend/tickets_desk.h"
#include "ui/common/date_helpers.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_feedback_state.h"
#include "ui/widgets/kit_label.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>

namespace zarvo {
namespace {

using devbackend::Fault;
using devbackend::TasksDesk;
using devbackend::TicketsDesk;
namespace E = TicketChatEvents;

// A seeded ticket the help desk raised.
constexpr qint64 kTicket = 4;

class TicketTasksSeam : public test::ComposedTicketsTest {
public:
    // The tickets page, then the ticket opened as a notification opens it:
    // beside the list in the wide window.
    TicketDetailPane* openTicket(qint64 id)
    {
        fireAndForget(router->push(resolvePath(TicketsRoutes::tickets)));
        EXPECT_TRUE(untilWithClock([&] { return page<TicketsScreen>() && !view->isTransitioning(); }));
        holder->add(E::SelectTicketById{id});
        TicketDetailPane* pane = nullptr;
        // The page settles first: its list's first page comes with the
        // open ticket read again, and the pane of that reading stays.
        EXPECT_TRUE(untilWithClock([&] {
            const TicketChatFeatureState& state = holder->state();
            pane = page<TicketsScreen>() && !view->isTransitioning() ? page<TicketsScreen>()->detailPane() : nullptr;
            return state.streaming.isLoaded() && !state.selectTicket.isLoading() && pane && pane->ticketId() == id
                && pane->chat() != nullptr;
        })) << router->location().toStdString();
        return pane;
    }
    static QStringList tabTexts(TicketDetailPane* pane)
    {
        QStringList texts;
        for (int i = 0; i < pane->tabs()->count(); ++i) {
            texts << pane->tabs()->tabText(i);
        }
        return texts;
    }
    // The Tasks tab, brought to the front.
    static TicketTasksTab* tasksTab(TicketDetailPane* pane)
    {
        const int at = tabTexts(pane).indexOf(QStringLiteral("Tasks"));
        if (at < 0) {
            return nullptr;
        }
        pane->tabs()->setCurrentIndex(at);
        return qobject_cast<TicketTasksTab*>(pane->tabs()->widget(at));
    }
    // A task of the ticket, made from a seeded one.
    void linkTask(qint64 id, const QString& name)
    {
        TasksDesk::Json task = backend->tasksDesk().task(1);
        task["id"] = id;
        task["name"] = name.toStdString();
        task["referenceable_type"] = "ticket";
        task["referenceable_id"] = kTicket;
        backend->tasksDesk().putTask(std::move(task));
    }
    static QStringList cardNames(TicketTasksTab* tab)
    {
        QStringList names;
        for (TicketTaskCard* card : tab->cards()) {
            names << card->task().name;
        }
        return names;
    }
    int ticketTaskReads() const
    {
        return backend->countRequests(ApiRoutes::tickets_tasks() + QStringLiteral("/%1/tasks").arg(kTicket));
    }
    // Reads of a further page (with a cursor).
    int nextPageReads() const
    {
        int count = 0;
        for (const devbackend::RecordedRequest& request : backend->requests()) {
            count += request.method == QLatin1String("GET")
                && request.path == ApiRoutes::tickets_tasks() + QStringLiteral("/%1/tasks").arg(kTicket)
                && request.query.contains(QStringLiteral("cursor="));
        }
        return count;
    }

};

struct WhoSees {
    const char* email;
    bool tasksTab;
};

class TicketTasksTabRights : public TicketTasksSeam, public ::testing::WithParamInterface<WhoSees> {};

// GIVEN a ticket the user may open; WHEN its pane shows; THEN the Tasks tab
// stands after Ticket Details for the team lead, who may see and create
// tasks, and not for the help desk, which holds ticket rights only and
// whose pane asks the back-end for no task at all.
TEST_P(TicketTasksTabRights, TheTasksTabFollowsTheSessionsTaskRights)
{
    const WhoSees who = GetParam();
    const std::optional<std::pair<QString, qint64>> member = backend->accounts().tenantUserOf(QString::fromLatin1(who.email));
    ASSERT_TRUE(member.has_value());
    ASSERT_TRUE(backend->ticketsDesk().assign(kTicket, member->second));
    signIn(who.email);
    const AppSessionSnapshotPtr snapshot = locator.get<AppSessionBloc>()->state().snapshot;
    EXPECT_EQ(snapshot->canViewTasks() || snapshot->canCreateTasks(), who.tasksTab) << "the account's own rights";
    TicketDetailPane* pane = openTicket(kTicket);
    ASSERT_NE(pane, nullptr);
    const QStringList tabs = tabTexts(pane);
    ASSERT_TRUE(tabs.contains(QStringLiteral("Ticket Details"))) << tabs.join(u',').toStdString();
    EXPECT_EQ(tabs.contains(QStringLiteral("Tasks")), who.tasksTab) << tabs.join(u',').toStdString();
    if (who.tasksTab) {
        EXPECT_EQ(tabs.last(), QStringLiteral("Tasks")) << "after the ticket's own tabs";
        TicketTasksTab* tab = tasksTab(pane);
        ASSERT_NE(tab, nullptr);
        ASSERT_TRUE(untilWithClock([&] { return tab->view() == TicketTasksTab::View::feedback; }));
        EXPECT_EQ(tab->feedback()->message(), QStringLiteral("No Tasks Available"));
        ASSERT_NE(tab->createButton(), nullptr) << "the lead may create tasks";
    } else {
        EXPECT_EQ(ticketTaskReads(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Accounts, TicketTasksTabRights,
                         ::testing::Values(WhoSees{"lead@demo.test", true}, WhoSees{"helpdesk@demo.test", false}));

// GIVEN 17 tasks of the ticket (a page holds 15); WHEN the tab opens and
// the list is scrolled to its end, moving on inside the last 240 pixels;
// THEN the first page shows in the back-end's order, the second page is
// asked for once and appended, and nothing more is asked.
TEST_F(TicketTasksSeam, TheTabListsTheTicketsTasksAndAsksForTheNextPageOnceNearTheEnd)
{
    for (int i = 0; i < 17; ++i) {
        linkTask(900 + i, QStringLiteral("Shelf check %1").arg(i + 1));
    }
    ASSERT_TRUE(backend->ticketsDesk().assign(kTicket, TasksDesk::kLead));
    signIn("lead@demo.test");
    TicketDetailPane* pane = openTicket(kTicket);
    ASSERT_NE(pane, nullptr);
    TicketTasksTab* tab = tasksTab(pane);
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(untilWithClock([&] { return tab->view() == TicketTasksTab::View::list && tab->cards().size() >= 15; }));
    const QStringList first = cardNames(tab).mid(0, 15);
    QScrollBar* bar = tab->list()->verticalScrollBar();
    ASSERT_TRUE(untilWithClock([&] { return bar->maximum() > TicketTasksTab::kLoadMoreBand; })) << bar->maximum();
    // Three moves inside the band, the last at the very end.
    for (const int back : {TicketTasksTab::kLoadMoreBand - 1, 100, 0}) {
        bar->setValue(bar->maximum() - back);
    }
    ASSERT_TRUE(untilWithClock([&] { return tab->cards().size() == 17 && !holder->state().relatedTasksLoadingMore; }));
    bar->setValue(bar->maximum());
    test::drainEvents();
    EXPECT_EQ(nextPageReads(), 1) << "the second page is asked for once";
    const QStringList all = cardNames(tab);
    EXPECT_EQ(all.mid(0, 15), first) << "the second page is appended";
    EXPECT_EQ(QSet<QString>(all.begin(), all.end()).size(), 17);
    EXPECT_FALSE(holder->state().relatedTasksHasMore);
}

// GIVEN the lead on the Tasks tab of a ticket the help desk raised, with no
// task yet; WHEN Create Task opens the form and the task is sent for the
// member; THEN one request reaches the back-end naming the ticket and its
// raiser as the reporter, the form closes and the tab lists the new task.
TEST_F(TicketTasksSeam, CreateTaskSendsOneRequestForTheOpenTicketAndTheNewTaskIsListed)
{
    ASSERT_TRUE(backend->ticketsDesk().assign(kTicket, TasksDesk::kLead));
    signIn("lead@demo.test");
    TicketDetailPane* pane = openTicket(kTicket);
    ASSERT_NE(pane, nullptr);
    const qint64 raiser = pane->ticket().creatorUser.id.value_or(0);
    TicketTasksTab* tab = tasksTab(pane);
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(untilWithClock([&] { return tab->view() == TicketTasksTab::View::feedback && tab->createButton(); }));
    const qint64 id = backend->tasksDesk().nextTaskId();
    tab->createButton()->click();
    TaskPageContent* form = nullptr;
    ASSERT_TRUE(untilWithClock([&] { return (form = openModal<TaskPageContent>()) && !form->isListsLoading(); }));
    form->title()->setText(QStringLiteral("Replace the printer roller"));
    form->description()->setPlainText(QStringLiteral("The receipts jam at the cutter"));
    form->setDueDate(deviceNow().addDays(2));
    for (QComboBox* box : {form->type(), form->status(), form->category(), form->priority()}) {
        box->setCurrentIndex(0);
    }
    form->assignee()->setCurrentIndex(form->assignee()->findData(TasksDesk::kMember));
    ASSERT_TRUE(form->sendButton()->isTappable());
    form->sendButton()->click();
    ASSERT_TRUE(untilWithClock([&] { return openModal<TaskPageContent>() == nullptr; })) << "the form closes";
    EXPECT_EQ(backend->tasksDesk().createPosts(), 1);
    ASSERT_TRUE(backend->tasksDesk().hasTask(id));
    const TasksDesk::Json& made = backend->tasksDesk().task(id);
    EXPECT_EQ(made.at("referenceable_id"), kTicket);
    EXPECT_EQ(made.at("reporter").at("id"), raiser) << "the ticket's raiser reports";
    EXPECT_EQ(made.at("responsible").at("id"), TasksDesk::kMember);
    ASSERT_TRUE(untilWithClock([&] { return tab->view() == TicketTasksTab::View::list && !holder->state().relatedTasksLoading; }));
    EXPECT_EQ(cardNames(tab), QStringList{QStringLiteral("Replace the printer roller")});
    EXPECT_TRUE(holder->state().createTask.isInitial());
}

// GIVEN three tasks of the ticket, one in each of the tasks side's
// statuses; WHEN the tab lists them in English, then the program turns
// Arabic; THEN each card's status (and its name for assistive tools) reads
// in the screen's language, as the statuses' own labels say.
TEST_F(TicketTasksSeam, EachCardsStatusReadsInTheScreensLanguage)
{
    struct Row {
        const char* status;
        QString english;
        QString arabic;
    };
    const std::vector<Row> rows = {
        {"To Do", QStringLiteral("To Do"), QStringLiteral("قيد الانتظار")},
        {"In Progress", QStringLiteral("In Progress"), QStringLiteral("قيد التنفيذ")},
        {"Completed", QStringLiteral("Completed"), QStringLiteral("مكتملة")},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        linkTask(960 + qint64(i), QStringLiteral("Shelf check %1").arg(i + 1));
        TasksDesk::Json task = backend->tasksDesk().task(960 + qint64(i));
        task["status"] = rows[i].status;
        backend->tasksDesk().putTask(std::move(task));
    }
    ASSERT_TRUE(backend->ticketsDesk().assign(kTicket, TasksDesk::kLead));
    signIn("lead@demo.test");
    TicketDetailPane* pane = openTicket(kTicket);
    ASSERT_NE(pane, nullptr);
    TicketTasksTab* tab = tasksTab(pane);
    ASSERT_NE(tab, nullptr);
    for (const bool arabic : {false, true}) {
        SCOPED_TRACE(arabic ? "Arabic" : "English");
        LocaleScope::install(tab, arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::English));
        ASSERT_TRUE(untilWithClock([&] {
            const std::vector<TicketTaskCard*> cards = tab->cards();
            return tab->view() == TicketTasksTab::View::list && cards.size() == rows.size() && cards.front()->statusLabel()
                && cards.front()->statusLabel()->text() == (arabic ? rows.front().arabic : rows.front().english);
        })) << [&] {
            QStringList shown;
            for (TicketTaskCard* card : tab->cards()) {
                shown << card->task().status + u'=' + (card->statusLabel() ? card->statusLabel()->text() : QString());
            }
            return shown.join(u',').toStdString();
        }();
        for (TicketTaskCard* card : tab->cards()) {
            const auto row = std::find_if(rows.begin(), rows.end(),
                                          [&](const Row& r) { return card->task().status == QLatin1String(r.status); });
            ASSERT_NE(row, rows.end()) << card->task().status.toStdString();
            const QString shown = arabic ? row->arabic : row->english;
            ASSERT_NE(card->statusLabel(), nullptr);
            EXPECT_EQ(card->statusLabel()->text(), shown);
            EXPECT_EQ(card->accessibleName(), card->task().name + QStringLiteral(", ") + shown);
        }
    }
}

class TicketTasksRefused : public TicketTasksSeam, public ::testing::WithParamInterface<int> {};

// GIVEN the ticket's tasks refused with a status; WHEN the tab opens; THEN
// the back-end's words show, with "Re-try" unless the refusal is 403; a
// Re-try asks again and lists what the back-end then answers.
TEST_P(TicketTasksRefused, ARefusalOutrightShowsNoReTryAnyOtherFailureOffersIt)
{
    const int status = GetParam();
    linkTask(950, QStringLiteral("Call the courier"));
    ASSERT_TRUE(backend->ticketsDesk().assign(kTicket, TasksDesk::kLead));
    signIn("lead@demo.test");
    backend->addFault(Fault{.kind = Fault::Kind::status,
                            .method = QStringLiteral("GET"),
                            .path = ApiRoutes::tickets_tasks() + QStringLiteral("/*"),
                            .status = status,
                            .body = R"({"message":{"en":"Not for you","ar":"ليست لك"}})",
                            .times = -1});
    TicketDetailPane* pane = openTicket(kTicket);
    ASSERT_NE(pane, nullptr);
    TicketTasksTab* tab = tasksTab(pane);
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(untilWithClock([&] { return tab->view() == TicketTasksTab::View::feedback && tab->feedback(); }));
    EXPECT_GT(ticketTaskReads(), 0);
    EXPECT_TRUE(tab->feedback()->isError());
    EXPECT_EQ(tab->feedback()->message(), QStringLiteral("Not for you"));
    EXPECT_NE(tab->createButton(), nullptr) << "Create Task stays for the lead";
    if (status == 403) {
        EXPECT_EQ(tab->feedback()->retryLink(), nullptr);
        return;
    }
    ASSERT_NE(tab->feedback()->retryLink(), nullptr);
    EXPECT_EQ(tab->feedback()->retryLink()->text(), QStringLiteral("Re-try"));
    backend->clearFaults();
    const int refused = ticketTaskReads();
    tab->feedback()->retryLink()->activate();
    ASSERT_TRUE(untilWithClock([&] { return tab->view() == TicketTasksTab::View::list; }));
    EXPECT_EQ(cardNames(tab), QStringList{QStringLiteral("Call the courier")});
    EXPECT_EQ(ticketTaskReads(), refused + 1);
}

INSTANTIATE_TEST_SUITE_P(Statuses, TicketTasksRefused, ::testing::Values(403, 500));

// GIVEN the lead's ticket; WHEN the tickets open in their sheet over the
// home (the landing's Support) and the ticket is opened there; THEN its
// details offer the Tasks tab as the tickets page does, listing the
// ticket's tasks.
TEST_F(TicketTasksSeam, TheTicketsSheetOffersATicketsTasksTabAsThePageDoes)
{
    const std::optional<std::pair<QString, qint64>> lead = backend->accounts().tenantUserOf(QStringLiteral("lead@demo.test"));
    ASSERT_TRUE(lead.has_value());
    ASSERT_TRUE(backend->ticketsDesk().assign(kTicket, lead->second));
    linkTask(9101, QStringLiteral("Replace the cable"));
    signIn("lead@demo.test");
    locator.get<TicketsEntry>()->showTickets(view);
    TicketsSheet* sheet = nullptr;
    ASSERT_TRUE(untilWithClock([&] {
        const QList<TicketsSheet*> sheets = app->findChildren<TicketsSheet*>();
        sheet = sheets.size() == 1 && sheets.front()->isVisible() ? sheets.front() : nullptr;
        return sheet && holder->state().streaming.isLoaded();
    }));
    holder->add(E::SelectTicketById{kTicket});
    ASSERT_TRUE(untilWithClock([&] {
        return holder->state().selectedTicket && holder->state().selectedTicket->id == kTicket && sheet->details();
    }));
    TicketDetailPane* pane = nullptr;
    ASSERT_TRUE(untilWithClock([&] {
        pane = sheet->details() ? sheet->details()->findChild<TicketDetailPane*>() : nullptr;
        return pane && pane->ticketId() == kTicket;
    }));
    const QStringList tabs = tabTexts(pane);
    ASSERT_TRUE(tabs.contains(QStringLiteral("Tasks"))) << tabs.join(u',').toStdString();
    TicketTasksTab* tab = tasksTab(pane);
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(untilWithClock([&] { return !tab->cards().empty(); }));
    EXPECT_EQ(cardNames(tab), QStringList{QStringLiteral("Replace the cable")});
}

} // namespace
} // namespace zarvo
