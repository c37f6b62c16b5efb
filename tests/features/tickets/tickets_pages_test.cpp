// The tickets pages in the composed program against the development
// back-end: pushed and popped through the router, in the wide window (the
// list beside the open ticket) and in the compact one (the open ticket on a
// details page of its own), and the program closed after. Run under the
// sanitizers, these catch a page or a widget of it reached after the router
// dropped it.

#include "features/composed_app.h"

#include "features/landing/view/landing_screen.h"
#include "features/tickets/application/ticket_chat_bloc.h"
#include "features/tickets/domain/tickets_routes.h"
#include "features/tickets/view/ticket_detail_pane.h"
#include "features/tickets/view/tickets_page.h"

namespace zarvo {
namespace {

namespace E = TicketChatEvents;

// A seeded ticket the help desk raised.
constexpr qint64 kPagesTicket = 4;

class TicketPagesTest : public test::ComposedAppTest {
public:
    void signIn(const char* email)
    {
        signInByKeyboard(QString::fromLatin1(email));
        ASSERT_TRUE(untilWithClock([this] { return page<LandingScreen>() != nullptr && !view->isTransitioning(); }));
        ASSERT_TRUE(untilWithClock([this] {
            const AppSessionSnapshotPtr now = locator.get<AppSessionBloc>()->state().snapshot;
            return now && now->canAccessTickets();
        }));
        holder = ShellHolders::read<TicketChatBloc>(view);
    }
    void TearDown() override
    {
        holder.reset();
        test::ComposedAppTest::TearDown();
    }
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

    std::shared_ptr<TicketChatBloc> holder;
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

// GIVEN the help desk on a compact window; WHEN the tickets page is pushed
// and a ticket opened, which pushes the details page, then Back twice;
// THEN the details page shows the ticket, the home comes back, and the
// program closes after.
TEST_F(TicketPagesTest, TheCompactDetailsPagePushedAndPoppedWithTheTicketsPageLeavesTheHome)
{
    app->resize(800, 900);
    signIn("helpdesk@demo.test");
    ASSERT_NO_FATAL_FAILURE(openTickets());
    holder->add(E::SelectTicketById{kPagesTicket});
    ASSERT_TRUE(untilWithClock([&] {
        auto* details = page<TicketDetailsPage>();
        return details && !view->isTransitioning() && details->pane() && details->pane()->ticketId() == kPagesTicket;
    })) << router->location().toStdString();
    router->pop();
    ASSERT_TRUE(untilWithClock([this] { return page<TicketsScreen>() != nullptr && !view->isTransitioning(); }))
        << router->location().toStdString();
    ASSERT_NO_FATAL_FAILURE(popToHome());
}

} // namespace
} // namespace zarvo
