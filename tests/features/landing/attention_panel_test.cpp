// The attention panel in the composed program against the development
// back-end, built as a page's factory builds it: which feeds each account
// sees, the waiting and all-clear states, a ticket and a task handed to the
// user elsewhere arriving live over the realtime channel, and each card
// opening its item (a wide window beside the list, a narrow one on a page
// of its own).

#include "features/composed_app.h"

#include "core/helpers/outside_text.h"

#include "features/landing/domain/landing_routes.h"
#include "features/landing/landing_attention_module.h"
#include "features/landing/view/attention_card.h"
#include "features/landing/view/landing_empty_state.h"
#include "features/orders_delivery/application/orders_delivery_bloc.h"
#include "features/orders_delivery/domain/delivery_routes.h"
#include "features/task_management/domain/task_routes.h"
#include "features/task_management/domain/tasks_entry.h"
#include "features/tickets/domain/tickets_routes.h"
#include "support/backend/dev_commands.h"
#include "support/backend/tasks_desk.h"
#include "support/backend/tickets_desk.h"
#include "ui/widgets/kit_label.h"

#include <QBoxLayout>

namespace zarvo {
namespace {

using Feed = AttentionPanel::Feed;
using Shown = AttentionPanel::Shown;

class AttentionPanelTest : public test::ComposedAppTest {
public:
    void SetUp() override
    {
        test::ComposedAppTest::SetUp();
        // The home is a page holding the panel, its services read as the
        // personal home's factory reads them.
        router->setPageFactory(LandingRoutes::landing, [this](const PageBuild& page) {
            auto host = std::make_shared<QWidget>();
            auto* column = new QVBoxLayout(host.get());
            panel = new AttentionPanel(attentionPanelDeps(page), hideWhenNoFeeds, host.get());
            column->addWidget(panel);
            column->addStretch(1);
            return host;
        });
    }

    void signIn(const char* email)
    {
        signInByKeyboard(QString::fromLatin1(email));
        ASSERT_TRUE(untilWithClock([this] { return panel && router->location() == QStringLiteral("/landing") && !view->isTransitioning(); }))
            << router->location().toStdString();
        const std::shared_ptr<AppSessionBloc> session = locator.get<AppSessionBloc>();
        ASSERT_TRUE(untilWithClock([&] { return !session->permissionsSyncing().value() && !session->settling().value(); }));
    }
    // Changes made elsewhere reach the program over its live channel: until
    // it has joined it, a frame the back-end sends reaches nobody.
    void awaitLiveChannel(const char* email)
    {
        const auto member = backend->accounts().tenantUserOf(QString::fromLatin1(email));
        ASSERT_TRUE(member.has_value());
        const QString channel = QStringLiteral("private-%1.notifications.%2").arg(member->first).arg(member->second);
        ASSERT_TRUE(untilWithClock([&] { return backend->realtime().subscribedChannels().contains(channel); }))
            << channel.toStdString();
    }
    std::string feedNames() const
    {
        std::string names;
        for (const Feed feed : panel->visibleFeeds()) {
            names += feed == Feed::tasks ? "tasks " : feed == Feed::orders ? "orders " : "tickets ";
        }
        return names;
    }
    QStringList titles(Feed feed) const
    {
        QStringList texts;
        for (AttentionCard* card : panel->cards(feed)) {
            texts << neutraliseBidiControls(card->item().title);
        }
        return texts;
    }
    // The feed has drawn its cards and nothing loads any more.
    bool settled(Feed feed) const { return panel && !panel->cards(feed).empty() && !panel->showsSkeleton(feed); }
    void tap(KitTapTarget* target) { target->activate(); }

    bool hideWhenNoFeeds = false;
    QPointer<AttentionPanel> panel;
};

TEST_F(AttentionPanelTest, ADriverSeesItsOwnOrdersAndACardOpensBesideTheListOrOnItsOwnPage)
{
    signIn("courier@demo.test");
    ASSERT_TRUE(untilWithClock([this] { return panel->visibleFeeds() == std::vector<Feed>{Feed::orders}; }));
    ASSERT_TRUE(untilWithClock([this] { return settled(Feed::orders) && titles(Feed::orders).size() == 3; }))
        << titles(Feed::orders).join(u'|').toStdString();
    EXPECT_EQ(titles(Feed::orders),
              (QStringList{QStringLiteral("Order #ORD-1401"), QStringLiteral("Order #ORD-1402"), QStringLiteral("Order #ORD-1403")}));
    EXPECT_EQ(panel->shown(), Shown::feeds);
    EXPECT_EQ(panel->badge(Feed::orders), (std::optional<std::pair<int, bool>>{{3, false}}));
    EXPECT_EQ(panel->viewAll(Feed::orders), nullptr) << "three orders leave nothing more to view";

    // Wide: the dashboard, with the tapped order selected beside the list.
    const std::shared_ptr<OrdersDeliveryBloc> orders = locator.get<OrdersDeliveryBloc>();
    tap(panel->cards(Feed::orders)[1]);
    ASSERT_TRUE(untilWithClock([this] { return router->location() == resolvePath(DeliveryRoutes::ordersDelivery) && !view->isTransitioning(); }))
        << router->location().toStdString();
    ASSERT_TRUE(untilWithClock([&] { return orders->state().selectedOrder.has_value(); }));
    const auto* selected = delivery::asOrder(*orders->state().selectedOrder);
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(orderReferenceOf(**selected), QStringLiteral("ORD-1402"));

    // Narrow: the order's own page on top of the home.
    fireAndForget(router->go(resolvePath(LandingRoutes::landing)));
    app->resize(800, 900);
    ASSERT_TRUE(untilWithClock([this] { return panel && router->location() == QStringLiteral("/landing") && settled(Feed::orders); }));
    tap(panel->cards(Feed::orders)[0]);
    ASSERT_TRUE(untilWithClock([this] { return router->location() == resolvePath(DeliveryRoutes::ordersDeliveryDetails) && !view->isTransitioning(); }))
        << router->location().toStdString();
    EXPECT_EQ(router->stack().size(), 2u) << "pushed over the home";
}

TEST_F(AttentionPanelTest, ADriverWithMoreOrdersThanTheStripHoldsGoesToTheDashboardFromViewAll)
{
    signIn("driver@demo.test");
    ASSERT_TRUE(untilWithClock([this] { return settled(Feed::orders); }));
    EXPECT_EQ(panel->badge(Feed::orders), (std::optional<std::pair<int, bool>>{{5, true}}))
        << titles(Feed::orders).join(u'|').toStdString();
    ASSERT_NE(panel->viewAll(Feed::orders), nullptr);
    tap(panel->viewAll(Feed::orders));
    ASSERT_TRUE(untilWithClock([this] { return router->location() == resolvePath(DeliveryRoutes::ordersDelivery) && !view->isTransitioning(); }));
}

TEST_F(AttentionPanelTest, ATicketAndATaskHandedToTheUserElsewhereArriveLiveAndOpen)
{
    signIn("lead@demo.test");
    ASSERT_TRUE(untilWithClock([this] { return panel->visibleFeeds() == (std::vector<Feed>{Feed::tasks, Feed::tickets}); }));
    ASSERT_TRUE(untilWithClock([this] { return settled(Feed::tasks); }));
    EXPECT_TRUE(panel->cards(Feed::tickets).empty()) << "nothing is the lead's to answer yet";
    EXPECT_FALSE(panel->showsSkeleton(Feed::tickets));
    awaitLiveChannel("lead@demo.test");

    // The desk hands an open ticket to the lead.
    ASSERT_TRUE(devbackend::runDevCommand(*backend, QStringLiteral("ticket-status 1 open")).ok);
    const devbackend::DevCommandReply handed = devbackend::runDevCommand(*backend, QStringLiteral("ticket-assign 1 lead@demo.test"));
    ASSERT_TRUE(handed.ok) << handed.text.toStdString();
    ASSERT_TRUE(untilWithClock([this] { return titles(Feed::tickets) == QStringList{QStringLiteral("Printer jams on long receipts #1")}; }))
        << titles(Feed::tickets).join(u'|').toStdString();

    // A member's task, due before any of the lead's, is handed to the lead.
    devbackend::TasksDesk& tasks = backend->tasksDesk();
    std::optional<qint64> source;
    for (qint64 id = 1; id < tasks.nextTaskId() && !source; ++id) {
        if (tasks.hasTask(id) && tasks.task(id).value("responsible", devbackend::TasksDesk::Json()).is_object()
            && tasks.task(id).at("responsible").value("id", qint64(0)) == devbackend::TasksDesk::kMember
            && tasks.task(id).at("status") != "Completed") {
            source = id;
        }
    }
    ASSERT_TRUE(source.has_value());
    devbackend::TasksDesk::Json task = tasks.task(*source);
    const qint64 id = tasks.nextTaskId();
    task["id"] = id;
    task["name"] = "Recount the cold room";
    task["status"] = "To Do";
    task["due_date"] = "2020-01-01 09:00:00";
    tasks.putTask(task);
    tasks.assign(id, devbackend::TasksDesk::kLead);
    ASSERT_TRUE(untilWithClock([this] { return !titles(Feed::tasks).isEmpty() && titles(Feed::tasks).front() == QStringLiteral("Recount the cold room"); }))
        << titles(Feed::tasks).join(u'|').toStdString();

    // The lead has more open tasks than the strip holds; View All opens the
    // assigned tab with the landing's two statuses.
    {
        AttentionViewAllCard* more = panel->viewAll(Feed::tasks);
        ASSERT_NE(more, nullptr);
        tap(more);
        ASSERT_TRUE(untilWithClock([this] { return router->location() == resolvePath(TasksRoutes::tasksLanding) && !view->isTransitioning(); }));
        const std::optional<TasksLandingArgs> args = extraAs<TasksLandingArgs>(router->stack().back().extra);
        ASSERT_TRUE(args.has_value());
        EXPECT_EQ(args->tab, TaskTab::assigned);
        EXPECT_EQ(args->filter.query(), TasksEntry::landingFilter().query());
        fireAndForget(router->go(resolvePath(LandingRoutes::landing)));
        ASSERT_TRUE(untilWithClock([this] { return panel && router->location() == QStringLiteral("/landing") && settled(Feed::tickets); }));
    }

    // The ticket opens on the tickets page with it.
    tap(panel->cards(Feed::tickets).front());
    ASSERT_TRUE(untilWithClock([this] { return router->location() == resolvePath(TicketsRoutes::tickets) && !view->isTransitioning(); }))
        << router->location().toStdString();
    const std::optional<Ticket> opened = extraAs<Ticket>(router->stack().back().extra);
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(opened->id, 1);

    // The task, on a wide window, selected beside the tasks page.
    fireAndForget(router->go(resolvePath(LandingRoutes::landing)));
    ASSERT_TRUE(untilWithClock([this] { return panel && router->location() == QStringLiteral("/landing") && settled(Feed::tasks); }));
    tap(panel->cards(Feed::tasks).front());
    ASSERT_TRUE(untilWithClock([this] { return router->location() == resolvePath(TasksRoutes::tasksLanding) && !view->isTransitioning(); }))
        << router->location().toStdString();
    const std::shared_ptr<TasksEntry> entry = locator.get<TasksEntry>();
    ASSERT_TRUE(untilWithClock([&] { return entry->selectedTask() && entry->selectedTask()->id == id; }));

    // On a narrow window the task's details come on a page of their own.
    fireAndForget(router->go(resolvePath(LandingRoutes::landing)));
    ASSERT_TRUE(untilWithClock([this] { return panel && router->location() == QStringLiteral("/landing") && !view->isTransitioning(); }));
    app->resize(800, 900);
    ASSERT_TRUE(untilWithClock([this] { return settled(Feed::tasks); }));
    tap(panel->cards(Feed::tasks).front());
    ASSERT_TRUE(untilWithClock([this] { return router->location() == resolvePath(TasksRoutes::taskDetails) && !view->isTransitioning(); }))
        << router->location().toStdString();
    EXPECT_TRUE(untilWithClock([&] { return entry->selectedTask() && entry->selectedTask()->id == id; }));
}

TEST_F(AttentionPanelTest, MoreOpenTicketsThanTheStripHoldsAddViewAllWhichOpensTheResponsibleTab)
{
    // Six more open tickets are the help desk's to answer.
    for (const int id : {1, 2, 4, 5, 7, 8}) {
        ASSERT_TRUE(devbackend::runDevCommand(*backend, QStringLiteral("ticket-status %1 open").arg(id)).ok);
        ASSERT_TRUE(devbackend::runDevCommand(*backend, QStringLiteral("ticket-assign %1 helpdesk@demo.test").arg(id)).ok);
    }
    signIn("helpdesk@demo.test");
    // The help desk holds ticket rights only: no tasks feed.
    ASSERT_TRUE(untilWithClock([this] { return panel->visibleFeeds() == (std::vector<Feed>{Feed::tickets}); }))
        << feedNames();
    ASSERT_TRUE(untilWithClock([this] { return settled(Feed::tickets); }));
    EXPECT_EQ(panel->badge(Feed::tickets), (std::optional<std::pair<int, bool>>{{5, true}}));
    EXPECT_EQ(panel->cards(Feed::tickets).size(), 5u);
    ASSERT_NE(panel->viewAll(Feed::tickets), nullptr) << "more wait than the strip holds";
    tap(panel->viewAll(Feed::tickets));
    ASSERT_TRUE(untilWithClock([this] { return router->location() == resolvePath(TicketsRoutes::tickets) && !view->isTransitioning(); }));
    EXPECT_EQ(extraAs<TicketTab>(router->stack().back().extra), std::optional<TicketTab>(TicketTab::responsibles));
}

TEST_F(AttentionPanelTest, WithNoFeedTheCompactHomeDrawsNothing)
{
    hideWhenNoFeeds = true;
    signIn("hr@demo.test");
    ASSERT_TRUE(untilWithClock([this] { return panel->shown() == Shown::nothing; }));
    EXPECT_TRUE(panel->visibleFeeds().empty());
    EXPECT_EQ(panel->sizeHint().height(), 0);
}

TEST_F(AttentionPanelTest, WithNoFeedTheWideHomeWaitsWhileTheSessionSettlesThenIsAllClear)
{
    signIn("hr@demo.test");
    ASSERT_TRUE(untilWithClock([this] { return panel->shown() == Shown::allClear; }));
    const auto* empty = panel->findChild<LandingEmptyState*>(QStringLiteral("attentionAllClear"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->titleLabel()->text(), QStringLiteral("Nothing requires your attention right now."));

    // The session settles again (as after a tenant switch): the panel waits.
    BoolNotifier& settling = locator.get<AppSessionBloc>()->settling();
    settling.set(true);
    EXPECT_TRUE(untilWithClock([this] { return panel->shown() == Shown::awaiting; }));
    settling.set(false);
    EXPECT_TRUE(untilWithClock([this] { return panel->shown() == Shown::allClear; }));
}

} // namespace
} // namespace zarvo
