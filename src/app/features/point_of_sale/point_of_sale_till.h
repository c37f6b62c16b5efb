#pragma once

#include "features/point_of_sale/view/till_services.h"

namespace zarvo {

class AppRouter;
class ServiceLocator;

// What the till's pages are handed, read from the container and the shell's
// shared holders: the checkout's services with the till's printing, refusal
// sentences and checkout gate, the session as its row stands, the sale's
// start-up reads, the e-invoicing streams, the printer and the reload. The
// catalogue, scanner, customers and returns slots stay empty here; their
// modules fill them when they place their screens.
[[nodiscard]] TillServices tillServicesFrom(const PageBuild& page);

// The till's entry over the device's open session row. Until the session
// opening screens are placed, a till without a session says so.
void registerTillEntry(ServiceLocator& locator);

// Sets the page factories of the till shell, its order history and details.
void routeTillPages(AppRouter& router);

} // namespace zarvo
