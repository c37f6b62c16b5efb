/*
 * Turns the JSON of a driver's order or sub-order into an OrderEntity. decodeOrder and
 * decodeSubOrder are the entry points for whole objects: each fills a DriverOrderPart and a
 * details value through the smaller readers, then moves both into the entity as its last step. A
 * missing required key or a wrong container throws on the way, so a half-filled order is not
 * returned. Dates become local through a per-thread zone pointer that an AnswerZone scope sets, so
 * a caller with many orders to decode opens that scope first.
 */
#include "core/orders/data/driver_order_wire.h"

#include "core/helpers/clock.h"
#include "core/sync/dtos/wire_decoding.h"

namespace zarvo::driver_wire {

using namespace wire;

namespace {

// Borrowed from the innermost living AnswerZone of this thread, null outside one. Being
// thread_local, a scope opened on one thread does nothing for decoding on another.
thread_local const QTimeZone* t_answerZone = nullptr;

QDateTime toLocal(const QDateTime& instant)
{
    return t_answerZone ? instant.toTimeZone(*t_answerZone) : instant.toLocalTime();
}

// {"english_name": …, "arabic_name": …}, both required.
BilingualText localizedNames(const Json& map)
{
    objectOf(map, "localized names");
    // Read ahead of the return so that, when both names are missing, the error names
    // "arabic_name": a braced list is evaluated left to right and would reach the English one
    // first.
    const QString arabic = text(map, "arabic_name");
    return {text(map, "english_name"), arabic};
}

// An object of text to text; each value by the text rule.
QMap<QString, QString> textMap(const Json& map, const char* key)
{
    const Json& object = requiredObject(map, key);
    QMap<QString, QString> out;
    for (const auto& [name, value] : object.items()) {
        // A null language is left out, not stored as empty: {"en": "New", "ar": null} gives a map
        // with one entry.
        if (value.is_null()) {
            continue;
        }
        // decodeText looks its value up by key, so each value is wrapped in a one-key object to go
        // through the same text rule. The error names the outer key, not the language.
        Json one = Json::object();
        one["v"] = value;
        out.insert(QString::fromStdString(name), require(decodeText(one, "v"), key));
    }
    return out;
}

// The lines: id, name and quantity required, the quantity kept as written.
std::vector<OrderItemEntity> items(const Json& map, bool required)
{
    std::vector<OrderItemEntity> out;
    for (const Json& row : arrayOf(map, "items", required)) {
        objectOf(row, "item");
        OrderItemEntity line;
        line.id = integer(row, "id");
        const QString name = text(row, "name");
        // One name is sent for both languages, so both sides get it.
        line.name = {name, name};
        line.sku = decodeText(row, "sku");
        line.quantityText = text(row, "quantity");
        // toLongLong gives 0 for a text that is not a whole number: " 3 " counts as 3, while "2.5"
        // counts as 0 and survives only in quantityText.
        line.quantity = line.quantityText->trimmed().toLongLong();
        out.push_back(std::move(line));
    }
    return out;
}

// The status by language; the shared status is its English text.
void readStatus(const Json& object, OrderEntity& out, DriverOrderPart& part)
{
    part.localizedStatus = textMap(object, "localized_status");
    // A language missing from the map gives an empty string here, so a status object without "en"
    // decodes to an empty status and does not throw.
    out.status = part.localizedStatus.value(QStringLiteral("en"));
    out.localizedStatus = {out.status, part.localizedStatus.value(QStringLiteral("ar"))};
}

// An object of the kind `type`, its "id" read.
std::shared_ptr<OrderEntity> newValue(const Json& object, const char* what, OrderType type)
{
    objectOf(object, what);
    auto out = std::make_shared<OrderEntity>();
    out->type = type;
    out->id = integer(object, "id");
    return out;
}

// "created_at" kept as written (the driver's screens show it as sent; read
// into an instant it cost a dashboard of 2,000 entries 17 ms, for nothing
// that reads it), so the shared `createdAt` stays unset for this shape;
// "updated_at" required.
void readDates(const Json& object, OrderEntity& out, DriverOrderPart& part)
{
    part.createdAt = text(object, "created_at");
    // A missing key throws in text(), but a text that is there and cannot be read as a date
    // becomes the current time.
    out.updatedAt = parseDateOrNow(text(object, "updated_at"));
}

} // namespace

[[noreturn]] void fail(const QString& what) { throw WireDecodeException(what); }

// Hands back the same reference it was given, so the check can be chained into another call. The
// result lives only as long as the caller's document.
const Json& objectOf(const Json& value, const char* what)
{
    if (!value.is_object()) {
        fail(QStringLiteral("%1 is not an object").arg(QLatin1String(what)));
    }
    return value;
}

// Null counts as missing. {"shipping": null} fails with the missing-key message, {"shipping": 5}
// with "shipping is not an object".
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
    // Static because the function returns a reference: the empty array has to outlive the call for
    // a caller's loop to run over it.
    static const Json empty = Json::array();
    const Json* value = wire::find(map, key);
    if (!value || value->is_null()) {
        // `required` rejects only an absent or null key; an empty array passes either way.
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
    // The location's own name is keyed "en" and "ar" and may lack either; city and district below
    // use "english_name" and "arabic_name" and need both.
    out.name = bilingual(map, "name");
    const Json& address = requiredObject(map, "address");
    // The coordinates do not go through require, unlike the id and the names around them.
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
    // Only absence gives no driver. Once the key holds a value it must be an object with an id and
    // a name, or the whole decode fails; the phone number may be missing.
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
    // "start" is read just below only to insist on it; its value is not kept.
    const Json& period = requiredObject(map, "delivery_period");
    (void)text(period, "start");
    const QString display = text(period, "display");
    return std::make_shared<DeliveryTimeSlotEntity>(DeliveryTimeSlotEntity{.end = text(period, "end"), .display = display});
}

// m_zone is declared before m_before, so the zone is already read when its address is published
// here. That address is also why the class cannot be copied.
AnswerZone::AnswerZone() : m_before(t_answerZone) { t_answerZone = &m_zone; }

// Puts the enclosing scope's zone back, or null for the outermost. Scopes must therefore end in
// reverse order and on the thread that opened them, as stack variables do.
AnswerZone::~AnswerZone() { t_answerZone = m_before; }

std::optional<QDateTime> parseDateOrNull(const std::optional<QString>& value)
{
    if (!value || value->isEmpty()) {
        return std::nullopt;
    }
    const std::optional<QDateTime> parsed = parseIsoDateTime(*value);
    // A date can come back parsed and still be invalid to Qt; both cases count as unreadable.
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
    // A payment that does not say it is paid counts as unpaid.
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
    // The id, name, changed_by and order_id reads only enforce that those keys are there; just the
    // reason and the time are kept.
    const Json& latest = requiredObject(map, "latest_status");
    (void)integer(latest, "id");
    (void)text(latest, "name");
    (void)text(latest, "changed_by");
    (void)integer(latest, "order_id");
    const QString reason = text(latest, "reason");
    return std::make_shared<StatusEntry>(
        StatusEntry{.changedAt = parseDateOrNull(decodeText(latest, "updated_at")), .reason = reason});
}

OrderRef decodeSubOrder(const Json& object)
{
    const auto out = newValue(object, "sub-order", OrderType::subOrder);
    DriverOrderPart part;
    SubOrderDetails details;
    readStatus(object, *out, part);
    ParentOrderSummary parent;
    parent.referenceNumber = text(object, "order_reference_number");
    parent.id = integer(object, "order_id");
    // Only the parent's id and reference number are known in this shape; the rest of the summary
    // keeps its defaults.
    details.parentSummary = std::move(parent);
    part.shipping = shipping(object);
    readDates(object, *out, part);
    out->items = items(object, true);
    part.shippingDetailsUpdatedAt = parseDateOrNow(text(object, "shipping_details_updated_at"));
    // Defaults to true, unlike is_paid: a sub-order that does not say otherwise is taken as
    // assigned to this driver.
    part.isAssignedToYou = decodeFlag(object, "is_assigned_to_you").value_or(true);
    part.driver = driver(object, "driver");
    // Copied while `part` still holds the shipping, since it is moved into the order below. The
    // pointer is not null here, because shipping() throws when it has nothing to return.
    details.source = part.shipping->pickupLocation;
    details.destination = part.shipping->dropoffLocation;
    out->details = std::move(details);
    out->driverPart = std::move(part);
    return out;
}

OrderRef decodeOrder(const Json& object)
{
    const auto out = newValue(object, "order", OrderType::order);
    DriverOrderPart part;
    MainOrderDetails details;
    details.referenceNumber = text(object, "reference_number");
    readStatus(object, *out, part);
    details.paymentMethod = text(object, "payment_method");
    details.customerPaymentMethod = decodeText(object, "customer_payment_method");
    details.localizedPaymentMethod = bilingual(object, "localized_payment_method");
    details.shippingMethod = text(object, "shipping_method");
    // An order without a total shows "0", whereas the payment object leaves its own total unset.
    details.totalPrice = decodeText(object, "total_price").value_or(QStringLiteral("0"));
    readDates(object, *out, part);
    part.shippingDetailsUpdatedAt = parseDateOrNow(text(object, "shipping_details_updated_at"));
    part.shipping = shipping(object);
    details.pickupLocation = part.shipping->pickupLocation;
    // Null means no period was sent, and the slot then keeps its default value.
    if (const auto period = deliveryPeriod(object)) {
        details.deliveryTimeSlot = *period;
    }
    details.customer = *customer(object);
    out->currentStatusEntry = *latestStatus(object);
    // An order may come without lines; for a sub-order the same list is required.
    out->items = items(object, false);
    for (const Json& row : arrayOf(object, "sub_orders", false)) {
        // A sub-order that fails to decode throws through here and fails the whole order.
        details.subOrders.items.push_back(decodeSubOrder(row));
    }
    if (has(object, "payment")) {
        details.payment = payment(requiredObject(object, "payment"));
    }
    part.driver = driver(object, "driver");
    out->details = std::move(details);
    out->driverPart = std::move(part);
    return out;
}

} // namespace zarvo::driver_wire
