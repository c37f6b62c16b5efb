#pragma once

// The catalogue pages of the order-items editor, read by hand from loosely
// shaped JSON: elements of the wrong shape are skipped and defaults filled;
// only a present value that is not a number where an id, a quantity, a
// selection bound or a sort order is read fails the page
// (OrderDecodeError).

#include "core/helpers/json.h"
#include "features/orders_management/domain/entities/catalog_entity.h"

namespace zarvo::orders_wire {

[[nodiscard]] CatalogPage catalogPageFromMap(const Json& body);
// A category whose id is not a number is skipped, not a failure.
[[nodiscard]] CatalogCategoryPage catalogCategoryPageFromMap(const Json& body);

} // namespace zarvo::orders_wire
