#include "core/orders/data/driver_order_wire.h"

#include "core/helpers/clock.h"
#include "core/sync/dtos/wire_decoding.h"

namespace zarvo::driver_wire {

using namespace wire;

namespace {

thread_local const QTimeZone* t_answerZone = nullptr;

QDateTime toLocal(const QDateTime& instant)
{
    return t_answerZone ? instant.toTimeZone(*t_answerZone) : instant.toLocalTime();
}

// {"english_name": …, "arabic_name": …}, both required.
BilingualText localizedNames(const Json& map)
{
    objectOf(map, "localized names");
    const QString arabic = text(map, "arabic_name");
    return {text(map, "english_name"), arabic};
}

} // namespace

[[noreturn]] void fail(const QString& what) { throw WireDecodeException(what); }

const Json& objectOf(const Json& value, const char* what)
{
    if (!value.is_object()) {
        fail(QStringLiteral("%1 is not an object").arg(QLatin1String(what)));
    }
    return value;
}

const Json& requiredObject(const Json& map, const char* key)
{
    const Json* value = wire::find(map, key);
    if (!value || value->is_null()) {
        fail(QStringLiteral("missing required key \"%1\"").arg(QLatin1String(key)));
    }
    return objectOf(*value, key);
}

QString text(const Json& map, const char* key) { return require(decodeText(map, key), key); }
qint64 integer(const Json& map, const char* key) { return require(decodeInt(map, key), key); }

const Json& arrayOf(const Json& map, const char* key, bool required)
{
    static const Json empty = Json::array();
    const Json* value = wire::find(map, key);
    if (!value || value->is_null()) {
        if (required) {
            fail(QStringLiteral("missing required key \"%1\"").arg(QLatin1String(key)));
        }
        return empty;
    }
    if (!value->is_array()) {
        fail(QStringLiteral("%1 is not an array").arg(QLatin1String(key)));
    }
    return *value;
}

BilingualText bilingual(const Json& map, const char* key)
{
    const Json& object = requiredObject(map, key);
    return {decodeText(object, "en").value_or(QString()), decodeText(object, "ar").value_or(QString())};
}

OrderLocationEntity shippingLocation(const Json& map)
{
    objectOf(map, "shipping location");
    OrderLocationEntity out;
    out.id = integer(map, "id");
    out.name = bilingual(map, "name");
    const Json& address = requiredObject(map, "address");
    out.address.latitude = decodeReal(address, "latitude");
    out.address.longitude = decodeReal(address, "longitude");
    out.address.city = localizedNames(requiredObject(address, "city"));
    out.address.district = localizedNames(requiredObject(address, "district"));
    return out;
}

std::shared_ptr<const OrderShipping> shipping(const Json& map)
{
    const Json& object = requiredObject(map, "shipping");
    auto out = std::make_shared<OrderShipping>();
    out->pickupLocation = shippingLocation(requiredObject(object, "pickup_location"));
    out->dropoffLocation = shippingLocation(requiredObject(object, "dropoff_location"));
    return out;
}

std::optional<OrderDriver> driver(const Json& map, const char* key)
{
    if (!has(map, key)) {
        return std::nullopt;
    }
    const Json& object = requiredObject(map, key);
    return OrderDriver{integer(object, "id"), text(object, "name"), decodeText(object, "phone_number")};
}

std::shared_ptr<const CustomerEntity> customer(const Json& map)
{
    const Json& object = requiredObject(map, "customer");
    const QString name = text(object, "name");
    return std::make_shared<CustomerEntity>(CustomerEntity{.fullName = name, .phoneNumber = text(object, "phone_number")});
}

std::shared_ptr<const DeliveryTimeSlotEntity> deliveryPeriod(const Json& map)
{
    if (!has(map, "delivery_period")) {
        return nullptr;
    }
    const Json& period = requiredObject(map, "delivery_period");
    (void)text(period, "start");
    const QString display = text(period, "display");
    return std::make_shared<DeliveryTimeSlotEntity>(DeliveryTimeSlotEntity{.end = text(period, "end"), .display = display});
}

AnswerZone::AnswerZone() : m_before(t_answerZone) { t_answerZone = &m_zone; }

AnswerZone::~AnswerZone() { t_answerZone = m_before; }

std::optional<QDateTime> parseDateOrNull(const std::optional<QString>& value)
{
    if (!value || value->isEmpty()) {
        return std::nullopt;
    }
    const std::optional<QDateTime> parsed = parseIsoDateTime(*value);
    if (!parsed || !parsed->isValid()) {
        return std::nullopt;
    }
    return toLocal(*parsed);
}

QDateTime parseDateOrNow(const std::optional<QString>& value)
{
    if (std::optional<QDateTime> parsed = parseDateOrNull(value)) {
        return *std::move(parsed);
    }
    return toLocal(clock().nowUtc()); // only when needed
}

std::optional<QString> anyText(const Json& map, const char* key)
{
    return has(map, key) ? decodeText(map, key) : std::nullopt;
}

OrderPayment payment(const Json& object)
{
    OrderPayment out;
    out.method = text(object, "method");
    out.isPaid = decodeFlag(object, "is_paid").value_or(false);
    out.customerPaymentMethod = decodeText(object, "customer_payment_method");
    out.paidAt = parseDateOrNull(decodeText(object, "paid_at"));
    out.totalPrice = anyText(object, "total_price");
    for (const Json& row : arrayOf(object, "payments", false)) {
        objectOf(row, "payment record");
        out.payments.push_back(OrderPaymentRecord{integer(row, "id"), text(row, "payment_method"), anyText(row, "amount"),
                                             decodeText(row, "last_four_digits_of_card_number"),
                                             decodeText(row, "card_scheme")});
    }
    out.driver = driver(object, "driver");
    return out;
}

std::shared_ptr<const StatusEntry> latestStatus(const Json& map)
{
    const Json& latest = requiredObject(map, "latest_status");
    (void)integer(latest, "id");
    (void)text(latest, "name");
    (void)text(latest, "changed_by");
    (void)integer(latest, "order_id");
    const QString reason = text(latest, "reason");
    return std::make_shared<StatusEntry>(
        StatusEntry{.changedAt = parseDateOrNull(decodeText(latest, "updated_at")), .reason = reason});
}

} // namespace zarvo::driver_wire
