// The attendance pages' corner chat in the composed program against the
// development back-end: for the help desk (who sees tickets) the chat button
// rings while a listed ticket has unread comments and stops once they are
// read, the corner's refresh starts the tickets again, and a tap opens the
// tickets page; the pages pushed and popped, and the program closed after,
// under the sanitizers catch a page that outlives what it watched.

#include "features/composed_app.h"

#include "app_setup/shell_holders.h"
#include "core/app_session/application/app_session_bloc.h"
#include "features/attendance/domain/attendance_routes.h"
#include "features/attendance/view/self_attendance_screen.h"
#include "features/landing/view/landing_screen.h"
#include "features/tickets/application/ticket_chat_bloc.h"
#include "features/tickets/view/tickets_page.h"
#include "support/backend/tickets_desk.h"
#include "ui/widgets/buttons/app_toggles.h"
#include "ui/widgets/kit_tap_target.h"

namespace zarvo {
namespace {

namespace E = TicketChatEvents;

class AttendanceChatCorner : public test::ComposedAppTest {
public:
    void signIn(const char* email)
    {
        signInByKeyboard(QString::fromLatin1(email));
        ASSERT_TRUE(untilWithClock([this] { return page<LandingScreen>() != nullptr && !view->isTransitioning(); }));
    }
    SelfAttendanceScreen* openAttendance()
    {
        fireAndForget(router->push(resolvePath(AttendanceRoutes::attendance)));
        EXPECT_TRUE(untilWithClock([this] { return page<SelfAttendanceScreen>() && !view->isTransitioning(); }))
            << router->location().toStdString();
        return page<SelfAttendanceScreen>();
    }
    void popTo(const std::function<bool()>& shown)
    {
        router->pop();
        ASSERT_TRUE(untilWithClock([&] { return shown() && !view->isTransitioning(); })) << router->location().toStdString();
    }
};

TEST_F(AttendanceChatCorner, TheChatRingsWhileATicketIsUnreadAndOpensTheTickets)
{
    signIn("helpdesk@demo.test");
    ASSERT_TRUE(untilWithClock([this] {
        const AppSessionSnapshotPtr now = locator.get<AppSessionBloc>()->state().snapshot;
        return now && now->canAccessTickets();
    })) << "the session's ticket rights";
    const std::shared_ptr<TicketChatBloc> holder = ShellHolders::read<TicketChatBloc>(view);
    SelfAttendanceScreen* screen = openAttendance();
    ASSERT_NE(screen, nullptr);
    FloatingActionButtons* corner = screen->floatingButtons();
    ASSERT_NE(corner->chatButton(), nullptr) << "the help desk sees tickets";
    EXPECT_EQ(corner->chatButton()->accessibleName(), QStringLiteral("Tickets chat"));

    // The refresh starts the tickets again: the seeded unread ones ring.
    const int lists = backend->countRequests(QStringLiteral("/api/tickets/list"));
    corner->refreshButton()->activate();
    ASSERT_TRUE(untilWithClock([&] {
        return backend->countRequests(QStringLiteral("/api/tickets/list")) > lists && holder->state().streaming.isLoaded();
    }));
    ASSERT_TRUE(holder->state().hasUnReadChats());
    ASSERT_TRUE(untilWithClock([&] { return corner->ringCount() == FloatingActionButtons::kRings; }));

    // Every one read: the rings stop.
    for (const Ticket& ticket : holder->state().streaming.tickets->tickets) {
        if (ticket.unreadComments != 0) {
            holder->add(E::MarkAsRead{ticket});
        }
    }
    ASSERT_TRUE(untilWithClock([&] { return !holder->state().hasUnReadChats(); }));
    EXPECT_EQ(corner->ringCount(), 0);
    EXPECT_FALSE(corner->hasUnread());

    // The support desk answers; refreshed, it rings again.
    ASSERT_TRUE(backend->ticketsDesk().reply(4, QStringLiteral("The roller is on its way")));
    corner->refreshButton()->activate();
    ASSERT_TRUE(untilWithClock([&] { return corner->ringCount() == FloatingActionButtons::kRings; }));

    corner->chatButton()->activate();
    ASSERT_TRUE(untilWithClock([this] { return page<TicketsScreen>() && !view->isTransitioning(); }))
        << router->location().toStdString();
    ASSERT_NO_FATAL_FAILURE(popTo([this] { return page<SelfAttendanceScreen>() != nullptr; }));
    ASSERT_NO_FATAL_FAILURE(popTo([this] { return page<LandingScreen>() != nullptr; }));
    // The page gone, the holder's news reach nothing of it.
    holder->add(E::FetchTickets{true, false});
    ASSERT_TRUE(untilWithClock([&] { return holder->state().streaming.isLoaded(); }));
}

} // namespace
} // namespace zarvo
