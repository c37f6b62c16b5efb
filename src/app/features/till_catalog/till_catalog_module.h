#pragma once

#include "features/till_catalog/view/till_catalog_services.h"

#include <vector>

namespace zarvo {

class ServiceLocator;
struct RouteDeclaration;

// The till's catalogue, customers and scanner: the catalogue's data source,
// repository and use case, the customer use case, the three holders (one
// each for the run) and the screens the till's page places (CatalogScreens).
void registerTillCatalog(ServiceLocator& locator);

// The customers page and the camera scanner page.
[[nodiscard]] std::vector<RouteDeclaration> tillCatalogRoutes();

// What the catalogue, customer and scanner screens are handed, read from
// the container. The screens the till's page places are made over it; the
// page sets the parts that are its own (quick actions, opening the camera
// page, closing the page on top).
[[nodiscard]] TillCatalogServices tillCatalogServicesFrom(ServiceLocator& locator);

} // namespace zarvo
