#pragma once

#include "features/till_catalog/view/till_catalog_services.h"

#include <memory>

namespace zarvo {
class PosOrdersBloc;
}

namespace zarvo::gallery {

// The catalogue's screens over the gallery's sample items and categories,
// adding to `orders`: what the till page's catalogue slot shows.
[[nodiscard]] TillCatalogServices sampleCatalogServices(std::shared_ptr<PosOrdersBloc> orders);

} // namespace zarvo::gallery
