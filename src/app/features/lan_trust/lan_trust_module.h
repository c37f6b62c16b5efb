#pragma once

#include <QString>

namespace zarvo {

class ServiceLocator;

// The store network's node: built at start-up over the shared REST client
// (nothing starts it; no request is sent), closed at the end of the process.
// `appDataFolder` holds its "lan" log folder (empty: the platform's).
void buildLanNode(ServiceLocator& locator, const QString& appDataFolder);
// Stops and closes the node. With nothing started this completes at once,
// without an event loop.
void closeLanNode(ServiceLocator& locator);

} // namespace zarvo
