#pragma once

// How other features reach the tickets, in one interface the module
// registers over the ticket holder the shell shares (registered as the
// TicketsLanding and the CreateTicketOpener too):
// - the landing's feed of open tickets and its refresh (TicketsLanding);
// - whether any listed ticket has comments the user has not read, and a call
//   on every change of the holder while a subscription lives (an unread mark
//   on a chat button follows it), and the list started again from its first
//   page (a page's refresh);
// - one ticket's chat in a modal over the caller's window, asked for by the
//   ticket's id; or the tickets with their chat in a sheet over it (the
//   inbox without its page, for a caller with no ticket in hand);
// - the create-ticket form (CreateTicketOpener::open);
// - a ticket opened by its id (a notification's): read, the list brought to
//   a tab it belongs in, selected.
// The tickets page opens by pushing TicketsRoutes::tickets
// (tickets_routes.h) with an extra: a TicketTab shows that tab with the
// landing's filter, a Ticket opens that ticket (ticket_entities.h).

#include "core/helpers/subscription.h"
#include "features/tickets/domain/create_ticket_opener.h"
#include "features/tickets/domain/tickets_landing.h"

#include <QtGlobal>
#include <functional>

class QWidget;

namespace zarvo {

class TicketsEntry : public TicketsLanding, public CreateTicketOpener {
public:
    [[nodiscard]] virtual bool hasUnReadChats() const = 0;
    [[nodiscard]] virtual Subscription watch(std::function<void()> changed) = 0;
    virtual void refreshTickets() = 0;
    // Opens the chat of ticket `ticketId` over `context`'s window and returns
    // at once.
    virtual void showChat(QWidget* context, qint64 ticketId) = 0;
    // Opens the tickets-and-chat sheet over `context`'s window and returns at once.
    virtual void showTickets(QWidget* context) = 0;
    virtual void selectTicketById(qint64 ticketId) = 0;
};

} // namespace zarvo
