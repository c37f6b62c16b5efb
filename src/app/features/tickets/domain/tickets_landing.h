#pragma once

// How other features reach the tickets: the landing page's "Open Tickets"
// feed and its refresh. The module registers one over the ticket holder the
// shell shares; a ticket opens by pushing the tickets route with it.

#include "core/state/landing_feed.h"
#include "features/tickets/domain/ticket_entities.h"

namespace zarvo {

class TicketsLanding {
public:
    virtual ~TicketsLanding() = default;
    // Open and processing tickets the user is responsible for, at most five.
    [[nodiscard]] virtual LandingFeed<Ticket>& landingTickets() = 0;
    virtual void refreshLandingTickets() = 0;
};

} // namespace zarvo
