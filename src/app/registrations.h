#pragma once

// One registration function per group of services; the container calls them
// and nothing else fills the locator.
//
// How a component gets what it needs:
// - A registration's builder looks its dependencies up in the locator and
//   passes them to the constructor. Screens and state holders take theirs as
//   constructor arguments too, from their area's factory.
// - sl() is read by modules, page factories and the composition root only,
//   never inside the transport, data or domain layers.
// - Where a service needs another at the point of use rather than at
//   construction, it receives a lazy provider, so construction never loops:
//
//       locator.registerLazySingleton<PosSessionGateBloc>([&locator] {
//           return makeHolder<PosSessionGateBloc>(
//               locator.get<SessionDao>(), locator.get<PosSessionRemoteDataSource>(),
//               [&locator] { return locator.get<EgsStatusRefresher>()->refresh(); });
//       });
//
// A row whose dependency has no registration is not registered at all: the
// container's resolve-all check builds every key.

// Each core area declares its registration beside it; a feature declares
// register<Name> and route<Name>Pages in features/<name>/<name>_module.h.
#include "core/app_session/session_registrations.h"
#include "core/components/database/database_registrations.h"
#include "core/networking/transport_registrations.h"
#include "core/scanner/scanner_registrations.h"
#include "core/sync/sync_registration.h"
#include "core/zatca/zatca_registrations.h"
#include "features/point_of_sale/till_returns_module.h"

namespace zarvo {

class AppRouter;
class ServiceLocator;

// ---- till groups and features still to come ----
// Each moves into its feature's module when that feature lands.
void registerTillCatalog(ServiceLocator& locator);
void registerTillSessions(ServiceLocator& locator);
void registerTickets(ServiceLocator& locator);
void registerNotifications(ServiceLocator& locator);
void registerTasks(ServiceLocator& locator);
void registerInventory(ServiceLocator& locator);
void registerLocations(ServiceLocator& locator);
void registerAttendance(ServiceLocator& locator);

// Every feature's pages: calls each module's route<Name>Pages.
void routeFeaturePages(AppRouter& router);

} // namespace zarvo
