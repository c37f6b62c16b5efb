#pragma once

#include "core/routing/app_route.h"

namespace zarvo {

// The tickets pages: the list with its chat, and the compact detail page.
struct TicketsRoutes {
    static constexpr AppRoute tickets{"tickets", "/landing/tickets"};
    static constexpr AppRoute ticketDetails{"ticketDetails", "/landing/tickets/detail"};
};

} // namespace zarvo
