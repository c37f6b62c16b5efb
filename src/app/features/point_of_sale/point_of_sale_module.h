#pragma once

namespace zarvo {

class AppRouter;
class ServiceLocator;

// The till's sale core: order data sources and repository, the sale's
// use cases and signing, the payment journal, the card payment and the
// open-tabs holder.
void registerPointOfSale(ServiceLocator& locator);

// The till's pages: the till shell, customers, order history and details,
// the camera scanner.
void routePointOfSalePages(AppRouter& router);

} // namespace zarvo
