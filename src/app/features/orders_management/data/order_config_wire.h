#pragma once

// The location's orders configuration as the back-end sends it, read into
// OrderConfigEntity: the displayed filter fields per dataset (a field whose
// "order-type" is exactly "sub-order" is a sub-order field, every other an
// order field), the statuses of each dataset from its status field's
// options, and the on-site sub-order policy. A field that cannot be used is
// skipped (the filter fields' own rule); a body without "status" at the
// level that is read fails (OrderDecodeError).

#include "core/helpers/json.h"
#include "features/orders_management/domain/entities/order_config_entity.h"

namespace zarvo::orders_wire {

[[nodiscard]] OrderConfigEntity orderConfigFromMap(const Json& body);

} // namespace zarvo::orders_wire
