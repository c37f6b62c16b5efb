/*
 * Turns order statuses and shipping methods into wire text and back, and sorts statuses into chip
 * tones. Two constant tables hold the texts, and an enum value is used directly as a row index, so
 * table order and enum order must agree. Reading goes the other way: statuses through a hash built
 * from the same table, shipping methods through a short scan. Text that matches nothing gives a
 * fallback value instead of an error.
 */
#include "core/constant/order_status.h"

#include <QHash>

namespace zarvo {

namespace {
// The member text feeds toString and the wire text feeds the back-end exchange; they may differ,
// as with returned, written "return".
struct StatusRow {
    const char* member;
    const char* wire;
};
// In member order.
constexpr StatusRow kStatusRows[] = {
    {"placed", "placed"},
    {"pending", "pending"},
    {"pendingPayment", "pending_payment"},
    {"processing", "processing"},
    {"sentToPos", "sent to pos"},
    {"pickedUp", "picked up"},
    {"readyForPickup", "ready for pickup"},
    {"missingTimeSlot", "missing time slot"},
    {"onTheWay", "on the way"},
    {"holded", "holded"},
    {"complete", "complete"},
    {"closed", "closed"},
    {"returned", "return"},
    {"waitingForApproval", "waiting for approval"},
    {"canceled", "canceled"},
    {"refunded", "refunded"},
    {"rejected", "rejected"},
    {"issue", "Issue"},
    {"partialUnavailable", "Partial N/A"},
    {"fullUnavailable", "Full N/A"},
    {"subPending", "sub-pending"},
    {"subProcessing", "sub processing"},
    {"waitingForAssignment", "waiting for assignment"},
    {"shipped", "shipped"},
    {"assignment", "assignment"},
    {"deleted", "deleted"},
    {"unknown", ""},
};
// Catches a row added or dropped on one side only. It compares sizes, not order, so two swapped
// rows would still compile.
static_assert(std::size(kStatusRows) == kOrderStatuses.size());

// Built on the first call and kept for the life of the program; initialization of a local static
// is thread-safe. Wire texts must stay distinct, since a second insert under the same text would
// replace the first status.
const QHash<QString, OrderStatus>& byWire()
{
    static const QHash<QString, OrderStatus> map = [] {
        QHash<QString, OrderStatus> m;
        for (const OrderStatus status : kOrderStatuses) {
            m.insert(OrderStatuses::wire(status), status);
        }
        return m;
    }();
    return map;
}

struct MethodRow {
    const char* member;
    const char* wire;
    Fulfillment fulfillment;
};
// Indexed by the value of ShippingMethod, so rows follow its declaration order. Shipping and
// subOrder count as delivery too.
constexpr MethodRow kMethodRows[] = {
    {"homeDelivery", "Home Delivery", Fulfillment::delivery},
    {"storePickup", "Store Pickup", Fulfillment::pickup},
    {"onSiteDelivery", "On Site Delivery", Fulfillment::onSite},
    {"shipping", "Shipping", Fulfillment::delivery},
    {"subOrder", "Sub", Fulfillment::delivery},
};
} // namespace

QString OrderStatuses::wire(OrderStatus status)
{
    // The index is not checked. For example, returned has the value 12 and reads row 12, "return".
    return QString::fromLatin1(kStatusRows[int(status)].wire);
}

OrderStatus OrderStatuses::fromWire(const QString& text)
{
    // "Issue" is found but "issue" is not, and gives unknown.
    return byWire().value(text, OrderStatus::unknown);
}

OrderStatus OrderStatuses::fromWire(const std::optional<QString>& text)
{
    return text ? fromWire(*text) : OrderStatus::unknown;
}

QString OrderStatuses::toString(OrderStatus status)
{
    return QStringLiteral("OrderStatus.") + QString::fromLatin1(kStatusRows[int(status)].member);
}

OrderChipTone chipToneForStatus(OrderStatus status)
{
    // There is no default label, so a compiler can warn when a new status has no tone. The return
    // after the switch covers values outside the enum.
    switch (status) {
    case OrderStatus::pending:
    case OrderStatus::placed:
    case OrderStatus::waitingForApproval:
    case OrderStatus::pendingPayment:
        return OrderChipTone::pending;
    case OrderStatus::processing:
    case OrderStatus::subProcessing:
    case OrderStatus::waitingForAssignment:
    case OrderStatus::sentToPos:
    case OrderStatus::assignment:
        return OrderChipTone::processing;
    case OrderStatus::readyForPickup:
    case OrderStatus::pickedUp:
    case OrderStatus::onTheWay:
    case OrderStatus::shipped:
        return OrderChipTone::ready;
    case OrderStatus::complete:
    case OrderStatus::closed:
        return OrderChipTone::complete;
    // This group is wider than cancellations: holded, missingTimeSlot and subPending share the
    // tone.
    case OrderStatus::canceled:
    case OrderStatus::rejected:
    case OrderStatus::refunded:
    case OrderStatus::deleted:
    case OrderStatus::returned:
    case OrderStatus::holded:
    case OrderStatus::missingTimeSlot:
    case OrderStatus::issue:
    case OrderStatus::fullUnavailable:
    case OrderStatus::partialUnavailable:
    case OrderStatus::subPending:
        return OrderChipTone::canceled;
    case OrderStatus::unknown:
        return OrderChipTone::neutral;
    }
    return OrderChipTone::neutral;
}

OrderChipTone chipToneForStatus(const QString& wireText)
{
    // Text that is not in the table becomes unknown and so gets the neutral tone.
    return chipToneForStatus(OrderStatuses::fromWire(wireText));
}

QString toString(OrderChipTone tone)
{
    // The names follow the declaration order of OrderChipTone, because the value is the index.
    static const char* const names[] = {"pending", "processing", "ready", "complete", "canceled", "neutral"};
    return QStringLiteral("OrderChipTone.") + QString::fromLatin1(names[int(tone)]);
}

QString toString(Fulfillment fulfillment)
{
    static const char* const names[] = {"delivery", "pickup", "onSite"};
    return QStringLiteral("Fulfillment.") + QString::fromLatin1(names[int(fulfillment)]);
}

QString ShippingMethods::wire(ShippingMethod method)
{
    return QString::fromLatin1(kMethodRows[int(method)].wire);
}

Fulfillment ShippingMethods::fulfillment(ShippingMethod method)
{
    return kMethodRows[int(method)].fulfillment;
}

ShippingMethod ShippingMethods::fromWire(const std::optional<QString>& text)
{
    // The comparison is exact, so "Sub" gives subOrder, while "sub", an empty text or no text
    // gives homeDelivery.
    if (text) {
        for (const ShippingMethod method : kShippingMethods) {
            if (wire(method) == *text) {
                return method;
            }
        }
    }
    return ShippingMethod::homeDelivery;
}

QString ShippingMethods::toString(ShippingMethod method)
{
    return QStringLiteral("ShippingMethod.") + QString::fromLatin1(kMethodRows[int(method)].member);
}

} // namespace zarvo
