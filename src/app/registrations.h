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
// register<Name> and <name>Routes in features/<name>/<name>_module.h, and
// has one line in the list of modules (feature_registrations.cpp).
#include "core/app_session/session_registrations.h"
#include "core/components/database/database_registrations.h"
#include "core/networking/transport_registrations.h"
#include "core/routing/route_table.h"
#include "core/scanner/scanner_registrations.h"
#include "core/sync/sync_registration.h"
#include "core/zatca/zatca_registrations.h"

#include <memory>
#include <vector>

namespace zarvo {

class ServiceLocator;

// One line of the list of modules: its name, what it registers in the
// container and the routes it declares. Either may be none.
struct FeatureModule {
    const char* name;
    void (*registerServices)(ServiceLocator& locator);
    std::vector<RouteDeclaration> (*routes)();
};

// The list of modules, which registration and routing both read.
[[nodiscard]] const std::vector<FeatureModule>& featureModules();

// Every module's registration, in the list's order.
void registerFeatures(ServiceLocator& locator);

// Every module's routes, checked (RouteTableError names the modules that
// cannot stand together).
[[nodiscard]] std::shared_ptr<const RouteTable> routeTableOf(const std::vector<FeatureModule>& modules);
[[nodiscard]] std::shared_ptr<const RouteTable> featureRouteTable();

} // namespace zarvo
