#pragma once

// The driver's JSON: orders, sub-orders, the dashboard, the wallet page and
// the action answer, read by the sync's lenient rules (wire::decode*: a
// number where a text belongs keeps its text form, only "true" is a true
// text). Single decodes throw wire::WireDecodeException on a bad object; the
// dashboard drops the entries it cannot read and counts them.

#include "core/helpers/json.h"
#include "core/helpers/json_reader.h"
#include "core/orders/data/driver_order_wire.h"
#include "features/orders_delivery/domain/delivery_entities.h"
#include "features/orders_delivery/domain/delivery_operations.h"

namespace zarvo::delivery {

// A driver's order or sub-order: the shared order value, by core/orders'
// reader of the driver's shape.
using driver_wire::decodeOrder;
using driver_wire::decodeSubOrder;

struct DecodedDashboard {
    int dropped = 0;
    Dashboard dashboard;
};
// Drops each list entry (and each sub-order of a "sub" group) that does not
// decode; each new kind of drop (its signature) is reported once per process
// as a "delivery.decode" warning. Fails only when the answer as a whole does
// not read: a list that is not an array, a bad wallet balance, statuses or
// statistics.
[[nodiscard]] DecodedDashboard decodeDashboard(const Json& body);

// Strict: any missing key or unreadable transaction fails the whole page.
[[nodiscard]] Wallet decodeWallet(const Json& body);

// "message" (an object) and "status" required; "data" and "order" read as
// none when absent or null.
[[nodiscard]] DriverActionResponse decodeActionResponse(const Json& body);

// The answer of a hand-over the back-end accepted (any 2xx): its own words
// when they read, else "The transfer was sent" / "تم إرسال التحويل". Never
// throws: the cash has moved whatever the body says.
[[nodiscard]] DriverActionResponse decodeHandOverAnswer(const Json& body);
// The same for the steps that take money or close an order (a payment, a
// completion, a proof of delivery): any 2xx is the step done. Its words when
// they read, else none (the driver is told "Done").
[[nodiscard]] DriverActionResponse decodeStepAnswer(const Json& body);

// The largest amount the driver's answers may carry, in riyals either way;
// one past it fails the decode.
inline constexpr double kMaxWireRiyals = json_reader::kMaxWireRiyals;

// The changed order of an action answer: `data`, else `order`; inside it an
// "order" object, else a "sub_order" object, else the map itself by its
// "order_type". A map that claims an order but does not decode throws.
[[nodiscard]] OrderActionResult toActionResult(const DriverActionResponse& response);
// Mark-as-paid reads only the top-level `order`.
[[nodiscard]] OrderActionResult toMarkPaidResult(const DriverActionResponse& response);
// toActionResult and toMarkPaidResult for those steps: an order that does
// not decode gives the words alone (logged), and the lists are read again.
[[nodiscard]] OrderActionResult toStepResult(const DriverActionResponse& response);
[[nodiscard]] OrderActionResult toPaidStepResult(const DriverActionResponse& response);

} // namespace zarvo::delivery
