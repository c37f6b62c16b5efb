#pragma once

// The driver's answers read into the shared order values, by the sync's
// lenient rules (wire::decode*: a number where a text belongs keeps its text
// form, only "true" is a true text). A bad object throws
// wire::WireDecodeException with the key it stopped at ("missing required
// key \"shipping\"", "name is not an object").

#include "core/helpers/json.h"
#include "core/orders/order_entity.h"

#include <QDateTime>
#include <QTimeZone>
#include <memory>
#include <optional>

namespace zarvo::driver_wire {

// The device's zone, read once for a whole answer. A conversion to local time
// reads the zone again each time (a file status on every date), and a
// dashboard carries thousands of dates: that reading was a sixth of its
// decode. Scopes nest; outside one a date converts on its own.
class AnswerZone {
public:
    AnswerZone();
    ~AnswerZone();
    AnswerZone(const AnswerZone&) = delete;
    AnswerZone& operator=(const AnswerZone&) = delete;

private:
    const QTimeZone m_zone = QTimeZone::systemTimeZone();
    const QTimeZone* m_before;
};

// Dates: none for absent, empty or unreadable; with a zone, that instant in
// local time.
[[nodiscard]] std::optional<QDateTime> parseDateOrNull(const std::optional<QString>& text);
[[nodiscard]] QDateTime parseDateOrNow(const std::optional<QString>& text);
// The text under `key` by the text rule; none when absent.
[[nodiscard]] std::optional<QString> anyText(const Json& map, const char* key);

// The reading rules of one object.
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

// A "payment" object: its method, whether it is paid, and the payments.
[[nodiscard]] OrderPayment payment(const Json& object);
// The "latest_status" object (id, name, changed_by, order_id and reason
// required): its reason and when it changed.
[[nodiscard]] std::shared_ptr<const StatusEntry> latestStatus(const Json& map);

// A driver's order with its lines, sub-orders and payment, and a driver's
// sub-order with its parent's id and reference. Each throws on a bad object.
[[nodiscard]] OrderRef decodeOrder(const Json& object);
[[nodiscard]] OrderRef decodeSubOrder(const Json& object);

} // namespace zarvo::driver_wire
