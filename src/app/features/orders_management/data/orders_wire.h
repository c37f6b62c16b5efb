#pragma once

// The back-end's order shapes read into the orders entities under the wire
// rules of core/sync/dtos/wire_decoding.h: a missing key and null are the
// same, a required value that is absent fails, scalars are read leniently.
// A failure throws OrderDecodeError naming the model, the key path and the
// cause ("OrderItemModel at orders[3].items[0].name: missing required key").
// Every required key is checked, also those nothing reads further, so a
// shape the back-end broke is refused as a whole, never read in part.

#include "core/helpers/json.h"
#include "core/sync/dtos/wire_decoding.h"
#include "features/orders_management/domain/entities/order_params.h"

#include <QString>

namespace zarvo::orders_wire {

class OrderDecodeError : public wire::WireDecodeException {
public:
    using wire::WireDecodeException::WireDecodeException;
};

// A main order ("order_id" …), whatever its "order_type" says.
[[nodiscard]] OrderRef mainOrderFromMap(const Json& map, bool full, const QString& path = {});
// A sub-order ("sub_order_id" …).
[[nodiscard]] OrderRef subOrderFromMap(const Json& map, bool full, const QString& path = {});
// By the exact discriminator: "order" or "sub_order"; anything else fails.
[[nodiscard]] OrderRef orderBaseFromMap(const Json& map, bool full, const QString& path = {});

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
