#include "core/orders/data/driver_order_wire.h"

#include "core/sync/dtos/wire_decoding.h"

namespace zarvo::driver_wire {

using namespace wire;

namespace {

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
    const Json* value = find(map, key);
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
    const Json* value = find(map, key);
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

} // namespace zarvo::driver_wire
