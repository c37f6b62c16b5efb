#pragma once

// The composed program signed in as an account that sees tickets, with the
// tickets holder the shell keeps for the session.

#include "features/composed_app.h"

#include "app_setup/shell_holders.h"
#include "core/app_session/application/app_session_bloc.h"
#include "features/landing/view/landing_screen.h"
#include "features/tickets/application/ticket_chat_bloc.h"

#include <memory>

namespace zarvo::test {

class ComposedTicketsTest : public ComposedAppTest {
public:
    // Signs in by keyboard and waits for the home and the session's ticket rights.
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
        ComposedAppTest::TearDown();
    }

    std::shared_ptr<TicketChatBloc> holder;
};

} // namespace zarvo::test
