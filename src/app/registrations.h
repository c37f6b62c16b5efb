#pragma once

// One registration function per group of services; the container calls them
// and nothing else fills the locator.
//
// How a component gets what it needs:
// - A registration's builder looks its dependencies up in the locator and
//   passes them to the constructor. Screens and state holders take theirs as
//   constructor arguments too, from their area's factory.
// - sl() is read by registrations, per-area factories and the composition
//   root only, never inside the transport, data or domain layers.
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

#include <QString>
#include <memory>

namespace zarvo {

class PreferencesStore;
class ServiceLocator;

// ---- core and till ----
// The app session, sign-in and administrator access register through the
// session's own function (core/app_session/session_registrations.h), which
// the container calls once the session's entries are loaded.
// The loaded preferences store and the typed entries over it.
void registerPreferences(ServiceLocator& locator, std::shared_ptr<PreferencesStore> store);
// REST client, base-URL resolver, trusted time, card terminal.
void registerTransport(ServiceLocator& locator);
// The database and its data-access objects; the file is `databasePath`, or
// db.sqlite beside the program when empty.
void registerDatabase(ServiceLocator& locator, QString databasePath);
// Ledger, sale signer and key store of the e-invoicing unit.
void registerEInvoicing(ServiceLocator& locator);
// Builds, starts and registers the e-invoicing status refresher over the
// session, the database and the till's presence (all registered before).
void buildEgsStatusRefresher(ServiceLocator& locator);
void registerTillSaleCore(ServiceLocator& locator);
void registerTillCatalog(ServiceLocator& locator);
void registerTillSessions(ServiceLocator& locator);
void registerPrinting(ServiceLocator& locator);
void registerTillReturns(ServiceLocator& locator);

// ---- features ----
void registerOrders(ServiceLocator& locator);
void registerOrdersDelivery(ServiceLocator& locator);
void registerTickets(ServiceLocator& locator);
void registerNotifications(ServiceLocator& locator);
void registerTasks(ServiceLocator& locator);
void registerInventory(ServiceLocator& locator);
void registerLanding(ServiceLocator& locator);
void registerLocations(ServiceLocator& locator);
void registerAttendance(ServiceLocator& locator);
void registerEmployeeScanner(ServiceLocator& locator);

} // namespace zarvo
