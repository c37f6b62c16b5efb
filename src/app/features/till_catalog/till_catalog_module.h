#pragma once

#include "features/till/view/till_catalog_services.h"

#include <vector>

namespace zarvo {

class ServiceLocator;
struct RouteDeclaration;

// The till's catalogue, customers and scanner: the catalogue repository and
// use case, the customer use case and the three holders (one each for the
// run).
void registerTillCatalog(ServiceLocator& locator);

// The customers page and the camera scanner page.
[[nodiscard]] std::vector<RouteDeclaration> tillCatalogRoutes();

// What the catalogue, customer and scanner screens are handed, read from
// the container. The till page's factory calls it and hands the result to
// each pane it places; the shell sets the parts that are its own (quick
// actions, opening the camera page, closing the page on top).
[[nodiscard]] TillCatalogServices tillCatalogServicesFrom(ServiceLocator& locator);

} // namespace zarvo
