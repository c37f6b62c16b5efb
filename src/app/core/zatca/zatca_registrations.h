#pragma once

#include <functional>

namespace zarvo {

class ServiceLocator;

// Ledger, sale signer and key store of the e-invoicing unit.
void registerEInvoicing(ServiceLocator& locator);
// Builds, starts and registers the e-invoicing status refresher over the
// session, the database and the till's presence (all registered before);
// `pushTrigger` wakes the sync engine's push side.
void buildEgsStatusRefresher(ServiceLocator& locator, std::function<void()> pushTrigger);

} // namespace zarvo
