#pragma once

#include "core/helpers/json.h"
#include "features/till/domain/entities/pos_order_entity.h"

#include <vector>

namespace zarvo {

// An order sold at a till, as the back-end holds it.
struct PosServerOrder {
    PosOrderEntity order;
    std::vector<PosOrderDetailsEntity> lines;
    // Throws PosDecodeException for a value of the wrong type (read by the
    // order search's data source).
    static PosServerOrder fromMap(const Json& map);
    // By the orders' ids.
    friend bool operator==(const PosServerOrder& a, const PosServerOrder& b) { return a.order.id == b.order.id; }
};

} // namespace zarvo
