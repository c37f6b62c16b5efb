// The tickets' way in for other features (TicketsEntry) in the composed
// program against the development back-end, as the help desk: one object
// serves as the landing's feed and the create form's opener too, over the
// holder the shell shares; its unread flag and its watch follow the holder
// until the subscription ends; its chat opens a ticket by id in a modal over
// the caller's window and reads it; a ticket opened by id is selected; the
// create form opens over the caller's window.

#include "composed_tickets_fixture.h"

#include "features/tickets/application/ticket_chat_bloc.h"
#include "features/tickets/domain/tickets_entry.h"
#include "features/tickets/view/chat_modal.h"
#include "features/tickets/view/chat_view.h"
#include "features/tickets/view/create_ticket_form.h"
#include "support/backend/tickets_desk.h"

namespace zarvo {
namespace {

namespace E = TicketChatEvents;

// Seeded tickets the help desk raised.
constexpr qint64 kReplied = 4;
constexpr qint64 kOther = 5;

class TicketsEntryTest : public test::ComposedTicketsTest {};

TEST_F(TicketsEntryTest, OtherFeaturesReachTheShellsTicketHolderThroughTheEntry)
{
    signIn("helpdesk@demo.test");
    const std::shared_ptr<TicketsEntry> entry = locator.get<TicketsEntry>();
    EXPECT_EQ(locator.get<TicketsLanding>().get(), static_cast<TicketsLanding*>(entry.get()));
    EXPECT_EQ(locator.get<CreateTicketOpener>().get(), static_cast<CreateTicketOpener*>(entry.get()));
    EXPECT_EQ(&entry->landingTickets(), &holder->landingFeed()) << "the feed of the holder the pages share";

    // The list read, nothing in it left unread; then the support desk answers.
    int calls = 0;
    Subscription watching = entry->watch([&calls] { ++calls; });
    holder->add(E::FetchTickets{true, false});
    ASSERT_TRUE(untilWithClock([this] { return holder->state().streaming.isLoaded(); }));
    EXPECT_GT(calls, 0);
    // Every listed ticket read first, as their chats would.
    for (const Ticket& ticket : holder->state().streaming.tickets->tickets) {
        if (ticket.unreadComments != 0) {
            holder->add(E::MarkAsRead{ticket});
        }
    }
    ASSERT_TRUE(untilWithClock([&] { return !entry->hasUnReadChats(); }));
    ASSERT_EQ(backend->ticketsDesk().unreadOf(kReplied, devbackend::TicketsDesk::kHelpdesk), 0);
    ASSERT_TRUE(backend->ticketsDesk().reply(kReplied, QStringLiteral("We are on our way")));
    holder->add(E::FetchTickets{true, false});
    ASSERT_TRUE(untilWithClock([&] { return entry->hasUnReadChats(); }));

    // Its chat, opened by id over the home, reads it.
    entry->showChat(view, kReplied);
    TicketChatModalContent* modal = nullptr;
    ASSERT_TRUE(untilWithClock([&] {
        modal = openModal<TicketChatModalContent>();
        return modal && modal->chat() && modal->ticketId() == kReplied;
    }));
    ASSERT_TRUE(untilWithClock([&] { return !entry->hasUnReadChats(); })) << "read once its chat shows";
    EXPECT_EQ(backend->ticketsDesk().unreadOf(kReplied, devbackend::TicketsDesk::kHelpdesk), 0);

    // Opened by id, another ticket takes the holder (and the modal closes).
    entry->selectTicketById(kOther);
    ASSERT_TRUE(untilWithClock([this] {
        return holder->state().selectedTicket && holder->state().selectedTicket->id == kOther;
    }));
    ASSERT_TRUE(untilWithClock([this] { return openModal<TicketChatModalContent>() == nullptr; }));

    // The watch ends with its subscription.
    watching.reset();
    const int before = calls;
    holder->add(E::DeselectTicket{});
    ASSERT_TRUE(untilWithClock([this] { return !holder->state().selectedTicket.has_value(); }));
    EXPECT_EQ(calls, before);

    entry->open(view);
    ASSERT_TRUE(untilWithClock([this] { return openModal<CreateTicketForm>() != nullptr; }));
}

} // namespace
} // namespace zarvo
