/*
 * Gives the order values their behaviour: wire names, comparison by value, text for logs,
 * questions about driver and shipping, and sums over lines. An order's `details` holds either the
 * main-order or the sub-order part, so a question about one kind goes through `main()` or `sub()`
 * and answers false for the other. Amounts stay texts in the entities and become numbers only when
 * a sum or a formatted total is asked for. Nothing here changes an order.
 */
#include "core/orders/order_entity.h"
#include "core/helpers/json_reader.h"


#include <cmath>

namespace zarvo {

// Whatever is not `order` is written "sub_order", so a further enumerator needs a branch here and
// in `orderTypeFromWire`.
QString orderTypeWire(OrderType type)
{
    return type == OrderType::order ? QStringLiteral("order") : QStringLiteral("sub_order");
}

std::optional<OrderType> orderTypeFromWire(const QString& text)
{
    if (text == QLatin1String("order")) {
        return OrderType::order;
    }
    if (text == QLatin1String("sub_order")) {
        return OrderType::subOrder;
    }
    return std::nullopt;
}

// Position counts: the same orders in another sequence are unequal.
bool SharedOrders::operator==(const SharedOrders& other) const
{
    if (items.size() != other.items.size()) {
        return false;
    }
    for (size_t i = 0; i < items.size(); ++i) {
        const OrderRef& a = items[i];
        const OrderRef& b = other.items[i];
        // Equal pointers also cover two nulls, so below at most one side is null. The shortcut
        // spares a deep comparison, which would descend through `details` into nested
        // `SharedOrders`.
        if (a == b) {
            continue;
        }
        if (!a || !b || !(*a == *b)) {
            return false;
        }
    }
    return true;
}

namespace {

// Still tells present from absent: an empty text prints as "***" too, none as "null".
QString masked(const std::optional<QString>& value)
{
    return value ? QStringLiteral("***") : QStringLiteral("null");
}

} // namespace

QString CustomerEntity::toString() const
{
    return QStringLiteral("CustomerEntity(fullName: %1, phoneNumber: %2, address: %3)")
        .arg(fullName, masked(phoneNumber), masked(address));
}

// An object without a readable "changed_at" still gives an entry, with `changedAt` unset; `reason`
// is not filled here.
std::optional<StatusEntry> StatusEntry::fromMap(const std::optional<Json>& map)
{
    if (!map || !map->is_object()) {
        return std::nullopt;
    }
    StatusEntry entry;
    if (const Json* at = json_reader::present(*map, "changed_at")) {
        const QString text = jsonAsText(*at).trimmed();
        QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
        if (!parsed.isValid()) {
            parsed = QDateTime::fromString(text, Qt::ISODate);
        }
        if (parsed.isValid()) {
            entry.changedAt = parsed;
        }
    }
    return entry;
}

// Repeated ids are kept: modifiers with options {3, 5} and {3} give 3, 5, 3.
std::vector<qint64> OrderItemEntity::selectedOptionIds() const
{
    std::vector<qint64> ids;
    for (const OrderLineModifier& modifier : modifiers) {
        for (const OrderLineOption& option : modifier.options) {
            ids.push_back(option.id);
        }
    }
    return ids;
}

// Unlike `moneyValue`, which makes 0 of an unreadable text, this gives none, so a bad total is not
// shown as zero.
std::optional<QString> OrderItemEntity::totalFormatted() const
{
    if (!total) {
        return std::nullopt;
    }
    const std::optional<Halalas> amount = json_reader::amountOfText(*total);
    return amount ? std::optional(amount->text()) : std::nullopt;
}

bool SubOrderDetails::isDriverAssigned() const
{
    if (!driver || !driver->is_object()) {
        return false;
    }
    const Json* name = json_reader::present(*driver, "name");
    // The type is tested before `get`, so a name sent as a number counts as no driver instead of
    // failing the conversion.
    return name && name->is_string() && !name->get<std::string>().empty();
}

// Id 42 without `qrData` gives "suborder-42"; a `qrData` that is set but empty is returned as it
// is.
QString OrderEntity::subOrderWireKey() const
{
    return qrData ? *qrData : QStringLiteral("suborder-%1").arg(id);
}

// Looks at the driver's "id", whereas a sub-order's driver is judged by "name"; the two checks are
// not interchangeable.
bool OrderEntity::hasOrderDriver() const
{
    const MainOrderDetails* details = main();
    if (!details || !details->driver || !details->driver->is_object()) {
        return false;
    }
    return json_reader::present(*details->driver, "id") != nullptr;
}

bool OrderEntity::hasAssignedDriver() const
{
    const SubOrderDetails* details = sub();
    return details && details->isDriverAssigned();
}

bool OrderEntity::isStorePickUp() const
{
    const MainOrderDetails* details = main();
    return details && ShippingMethods::fromWire(details->shippingMethod) == ShippingMethod::storePickup;
}

bool OrderEntity::isOnSiteDel() const
{
    const MainOrderDetails* details = main();
    return details && ShippingMethods::fromWire(details->shippingMethod) == ShippingMethod::onSiteDelivery;
}

// Type and id are not compared, so the caller must already know both are the same order. Against a
// current 10:05, a copy of 10:05 passes and one of 10:04 does not.
bool OrderEntity::notOlderThan(const OrderEntity& current) const
{
    if (!updatedAt || !current.updatedAt) {
        return true;
    }
    return *updatedAt >= *current.updatedAt;
}

QString OrderEntity::toString() const
{
    QString customer;
    if (const MainOrderDetails* details = main()) {
        customer = details->customer.toString();
    }
    return QStringLiteral("OrderEntity(id: %1, type: %2, status: %3, items: %4, full: %5%6)")
        .arg(id)
        .arg(orderTypeWire(type), status)
        .arg(items.size())
        .arg(full ? QStringLiteral("true") : QStringLiteral("false"),
             customer.isEmpty() ? QString() : QStringLiteral(", customer: ") + customer);
}

double moneyValue(const std::optional<QString>& text)
{
    if (!text) {
        return 0;
    }
    bool ok = false;
    const double value = text->trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0;
}

// One line with a row total is enough, and its text need not be a number.
bool OrderItemsPricing::hasLinePricing(const std::vector<OrderItemEntity>& items)
{
    for (const auto& item : items) {
        if (item.rowTotalInclTax) {
            return true;
        }
    }
    return false;
}

// The first line that has a rate speaks for the list: 15 followed by 5 gives 15, with no
// averaging. A rate of 0 counts as present.
std::optional<double> OrderItemsPricing::taxPercent(const std::vector<OrderItemEntity>& items)
{
    for (const auto& item : items) {
        if (item.taxPercent) {
            return item.taxPercent;
        }
    }
    return std::nullopt;
}

double OrderItemsPricing::subTotalSum(const std::vector<OrderItemEntity>& items)
{
    double sum = 0;
    for (const auto& item : items) {
        sum += moneyValue(item.subTotal);
    }
    return sum;
}

double OrderItemsPricing::discountSum(const std::vector<OrderItemEntity>& items)
{
    double sum = 0;
    for (const auto& item : items) {
        sum += moneyValue(item.discountAmount);
    }
    return sum;
}

double OrderItemsPricing::taxSum(const std::vector<OrderItemEntity>& items)
{
    double sum = 0;
    for (const auto& item : items) {
        // Tax is what the row total holds above the discounted net: 115 - (110 - 10) = 15.
        sum += moneyValue(item.rowTotalInclTax) - (moneyValue(item.subTotal) - moneyValue(item.discountAmount));
    }
    return sum;
}

double OrderItemsPricing::totalInclTaxSum(const std::vector<OrderItemEntity>& items)
{
    double sum = 0;
    for (const auto& item : items) {
        sum += moneyValue(item.rowTotalInclTax);
    }
    return sum;
}

} // namespace zarvo
