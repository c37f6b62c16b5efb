#pragma once

// The back-end's order shapes read into the order entity under the wire
// rules of core/sync/dtos/wire_decoding.h: a missing key and null are the
// same, a required value that is absent fails, scalars are read leniently.
// A failure throws OrderDecodeError naming the model, the key path and the
// cause. Every required key is checked, also those nothing reads further, so
// a shape the back-end broke is refused as a whole, never read in part.

#include "core/helpers/json.h"
#include "core/orders/data/order_reader.h"
#include "core/orders/order_entity.h"

#include <QString>

namespace zarvo::orders_wire {

// A JSON number made an integer (a real toward zero); none for any other
// value and for a number past 64 bits (an unsigned above the range, 1e300),
// which is never wrapped or cast.
[[nodiscard]] std::optional<qint64> wholeNumberOf(const Json& number);

// A main order ("order_id" …), whatever its "order_type" says.
[[nodiscard]] OrderRef mainOrderFromMap(const Json& map, bool full, const QString& path = {});
// A sub-order ("sub_order_id" …).
[[nodiscard]] OrderRef subOrderFromMap(const Json& map, bool full, const QString& path = {});
// By the exact discriminator: "order" or "sub_order"; anything else fails.
[[nodiscard]] OrderRef orderBaseFromMap(const Json& map, bool full, const QString& path = {});

} // namespace zarvo::orders_wire
