#pragma once

#include "core/routing/route_table.h"
#include "features/till/view/till_screens.h"
#include "features/till/view/till_services.h"

#include <functional>
#include <memory>

namespace zarvo {

class AppDatabase;
class PageBuild;
class RouteChecks;
class ServiceLocator;

// What the till's shell page is handed, read from the container and the
// shell's shared holders: the checkout's services with the till's printing,
// refusal sentences and checkout gate, the session as its row stands, the
// sale's start-up reads, the e-invoicing refresher, the printer's settings
// and the reload. The catalogue, customers, scanner and returns slots hold
// the real screens, and the gate opens and closes the session through its
// sheets. The order history and details factories read their own.
[[nodiscard]] TillServices tillServicesFrom(const PageBuild& page);

// The till's entry over the device's open session row: without an open
// session the open sheet comes first, and the till once it opened. Also
// registers the till's screens (TillScreens), handed each screen's services
// when the till first needs them, and the status strips the shell floats
// over the signed-in screens (TillStrips).
void registerTillEntry(ServiceLocator& locator);

// The till's check for its routes (TillRouteChecks::openSession): whether
// the store `database` returns holds an open till session.
void supplyTillRouteChecks(RouteChecks& checks, std::function<std::shared_ptr<AppDatabase>()> database);

// The till shell, its order history and details, with their factories.
[[nodiscard]] std::vector<RouteDeclaration> tillRoutes();

} // namespace zarvo
