#pragma once

// The orders screens' answers: list pages, details, operation answers and
// driver pages, each order in them read by the shared order decoder
// (core/orders/data/order_wire.h) under the same rules and errors.

#include "core/helpers/json.h"
#include "core/orders/data/order_wire.h"
#include "features/orders_management/domain/entities/order_params.h"

#include <QString>

namespace zarvo::orders_wire {

// Either list layout (grouped per dataset or flat) as one flat body.
[[nodiscard]] Json ordersListHook(const Json& body);
// A page of the orders list (rows, not full orders).
[[nodiscard]] OrderResponseEntity orderResponseFromMap(const Json& body);
// The order of a detail answer, read in full.
[[nodiscard]] OrderRef orderDetailFromMap(const Json& body);
// The answer of an order operation. Its "message" may be absent: the
// back-end acted, and the answer is not refused for a missing text.
[[nodiscard]] OrderUpdateResponseEntity orderUpdateFromMap(const Json& body);
// A page of drivers and its next-page address.
struct DriversPage {
    std::vector<DriverEntity> drivers;
    std::optional<QString> nextPageUrl;
};
[[nodiscard]] DriversPage driversFromMap(const Json& body);

// Counts by status: integers as they are, reals truncated, texts parsed;
// entries that give no integer are left out.
[[nodiscard]] StatusCounts statusCounts(const Json* map);

// The "web_url" of the body's "data" object, else of the body: an absolute
// https address, else OrderDecodeError (an empty or absent one too).
[[nodiscard]] QString webUrlFromMap(const Json& body);

} // namespace zarvo::orders_wire
