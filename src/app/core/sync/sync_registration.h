#pragma once

namespace zarvo {

class ServiceLocator;

// The sync area's services: the remote data source over the shared REST
// client, the engine, the order and customer repositories (lazy
// singletons), and the gate, built and started at once when the app
// session offers its settled snapshots (a PosSyncSessionSource).
void registerSync(ServiceLocator& locator);

} // namespace zarvo
