// The tickets pages in the composed program against the development
// back-end: pushed and popped through the router, in the wide window (the
// list beside the open ticket) and in the compact one (the open ticket on a
// details page of its own), and the program closed after. Run under the
// sanitizers, these catch a page or a widget of it reached after the router
// dropped it.

#include "composed_tickets_fixture.h"
#include "features/composed_app.h"

#include "features/landing/view/landing_screen.h"
#include "features/tickets/application/ticket_chat_bloc.h"
#include "features/tickets/domain/tickets_routes.h"
#include "features/tickets/view/ticket_detail_pane.h"
#include "features/tickets/view/tickets_page.h"
#include "support/backend/tickets_desk.h"

#include <QTabWidget>

namespace zarvo {
namespace {

namespace E = TicketChatEvents;

// A seeded ticket the help desk raised.
constexpr qint64 kPagesTicket = 4;

class TicketPagesTest : public test::ComposedTicketsTest {
public:
    // The tickets page pushed over the home, its first page of tickets in.
    void openTickets()
    {
        fireAndForget(router->push(resolvePath(TicketsRoutes::tickets)));
        ASSERT_TRUE(untilWithClock([&] {
            return page<TicketsScreen>() && !view->isTransitioning() && holder->state().streaming.isLoaded();
        })) << router->location().toStdString();
    }
    void popToHome()
    {
        router->pop();
        ASSERT_TRUE(untilWithClock([this] { return page<LandingScreen>() != nullptr && !view->isTransitioning(); }))
            << router->location().toStdString();
    }
};

// GIVEN the help desk on the wide home; WHEN the tickets page is pushed, a
// ticket opened beside the list, the page popped, pushed and popped again;
// THEN the home shows each time, and the program closes after.
TEST_F(TicketPagesTest, TheWideTicketsPagePushedWithATicketOpenAndPoppedLeavesTheHome)
{
    signIn("helpdesk@demo.test");
    for (int round = 0; round < 2; ++round) {
        ASSERT_NO_FATAL_FAILURE(openTickets());
        holder->add(E::SelectTicketById{kPagesTicket});
        ASSERT_TRUE(untilWithClock([&] {
            TicketDetailPane* pane = page<TicketsScreen>() ? page<TicketsScreen>()->detailPane() : nullptr;
            return !holder->state().selectTicket.isLoading() && pane && pane->ticketId() == kPagesTicket;
        }));
        ASSERT_NO_FATAL_FAILURE(popToHome());
    }
}

class TicketCompactPagesTest : public TicketPagesTest, public ::testing::WithParamInterface<const char*> {};

// GIVEN the help desk, or the team lead with the ticket handed to it (its
// pane shows the Tasks tab, brought to the front), on a compact window;
// WHEN the tickets page is pushed and a ticket opened, which pushes the
// details page, then the router pops twice; THEN the details page shows
// the ticket, each pop leaves one page (the tickets page, then the home),
// and the program closes after.
TEST_P(TicketCompactPagesTest, TheCompactDetailsPagePushedAndPoppedWithTheTicketsPageLeavesTheHome)
{
    const QString email = QString::fromLatin1(GetParam());
    const bool lead = email == QStringLiteral("lead@demo.test");
    if (lead) {
        const std::optional<std::pair<QString, qint64>> member = backend->accounts().tenantUserOf(email);
        ASSERT_TRUE(member.has_value());
        ASSERT_TRUE(backend->ticketsDesk().assign(kPagesTicket, member->second));
    }
    app->resize(800, 900);
    signIn(GetParam());
    ASSERT_NO_FATAL_FAILURE(openTickets());
    holder->add(E::SelectTicketById{kPagesTicket});
    TicketDetailsPage* details = nullptr;
    ASSERT_TRUE(untilWithClock([&] {
        details = page<TicketDetailsPage>();
        return details && !view->isTransitioning() && details->pane() && details->pane()->ticketId() == kPagesTicket;
    })) << router->location().toStdString();
    if (lead) {
        QTabWidget* tabs = details->pane()->tabs();
        int at = -1;
        for (int i = 0; i < tabs->count(); ++i) {
            at = tabs->tabText(i) == QStringLiteral("Tasks") ? i : at;
        }
        ASSERT_GE(at, 0) << "the lead's pane has the Tasks tab";
        tabs->setCurrentIndex(at);
        ASSERT_TRUE(untilWithClock([&] { return !holder->state().relatedTasksLoading; }));
    }
    router->pop();
    ASSERT_TRUE(untilWithClock([this] { return page<TicketsScreen>() != nullptr && !view->isTransitioning(); }))
        << router->location().toStdString();
    test::drainEvents();
    EXPECT_EQ(router->location(), resolvePath(TicketsRoutes::tickets)) << "one pop leaves one page";
    ASSERT_NO_FATAL_FAILURE(popToHome());
}

INSTANTIATE_TEST_SUITE_P(Accounts, TicketCompactPagesTest, ::testing::Values("helpdesk@demo.test", "lead@demo.test"));

} // namespace
} // namespace zarvo
