#pragma once

// The driver's answers read into the shared order values, by the sync's
// lenient rules (wire::decode*: a number where a text belongs keeps its text
// form, only "true" is a true text). A bad object throws
// wire::WireDecodeException with the key it stopped at ("missing required
// key \"shipping\"", "name is not an object").

#include "core/helpers/json.h"
#include "core/orders/order_entity.h"

#include <memory>
#include <optional>

namespace zarvo::driver_wire {

[[noreturn]] void fail(const QString& what);
const Json& objectOf(const Json& value, const char* what);
const Json& requiredObject(const Json& map, const char* key);
QString text(const Json& map, const char* key);
qint64 integer(const Json& map, const char* key);
// An array (default: empty when absent or null; required when `required`).
const Json& arrayOf(const Json& map, const char* key, bool required);
// A text the back-end gives by language code ({"en": …, "ar": …}); a
// language it leaves out is empty.
BilingualText bilingual(const Json& map, const char* key);

// A location with its address (coordinates, city and district by name).
[[nodiscard]] OrderLocationEntity shippingLocation(const Json& map);
// The "shipping" object: its pickup and drop-off locations.
[[nodiscard]] std::shared_ptr<const OrderShipping> shipping(const Json& map);
// The driver under `key`; none when absent or null.
[[nodiscard]] std::optional<OrderDriver> driver(const Json& map, const char* key);
// The "customer" object: its name and phone, both required.
[[nodiscard]] std::shared_ptr<const CustomerEntity> customer(const Json& map);
// The "delivery_period" object (start, display and end required); none when
// absent or null.
[[nodiscard]] std::shared_ptr<const DeliveryTimeSlotEntity> deliveryPeriod(const Json& map);

} // namespace zarvo::driver_wire
