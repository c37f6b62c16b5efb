/*
 * Reads, builds, compares and counts the driver's orders. Lists share orders by pointer to const,
 * so withSubOrders makes a new entity instead of changing one, and the comparisons try the pointer
 * first and the content only when it differs. sameEntry, sameItem and entryListsEqual lead to
 * sameDeliveryContent for orders, which decides what counts as a change. Statistics and collection
 * figures are worked out afresh from the values passed in.
 */
#include "features/orders_delivery/domain/delivery_entities.h"

#include <algorithm>
#include <limits>
#include <set>

#include <unordered_set>

namespace zarvo::delivery {

std::optional<QString> englishOf(const QMap<QString, QString>& localized)
{
    const auto it = localized.constFind(QStringLiteral("en"));
    if (it == localized.constEnd()) {
        return std::nullopt;
    }
    return *it;
}

const DriverOrderPart& driverPartOf(const OrderEntity& order)
{
    // One shared default lets this return a reference that stays valid after the call; a missing
    // part and a default one look the same to the caller.
    static const DriverOrderPart none;
    return order.driverPart ? *order.driverPart : none;
}

QString parentReferenceOf(const OrderEntity& subOrder)
{
    const SubOrderDetails* details = subOrder.sub();
    return details && details->parentSummary ? details->parentSummary->referenceNumber.value_or(QString()) : QString();
}

qint64 parentIdOf(const OrderEntity& subOrder)
{
    const SubOrderDetails* details = subOrder.sub();
    return details && details->parentSummary ? details->parentSummary->id : 0;
}

std::shared_ptr<OrderEntity> newSubOrder(qint64 id, qint64 parentId, const QString& parentReference)
{
    auto out = std::make_shared<OrderEntity>();
    out->id = id;
    out->type = OrderType::subOrder;
    SubOrderDetails details;
    details.parentSummary = ParentOrderSummary{.id = parentId, .referenceNumber = parentReference};
    out->details = std::move(details);
    out->driverPart = DriverOrderPart{};
    return out;
}

std::shared_ptr<OrderEntity> newOrder(qint64 id, const QString& reference)
{
    auto out = std::make_shared<OrderEntity>();
    out->id = id;
    out->type = OrderType::order;
    MainOrderDetails details;
    details.referenceNumber = reference;
    details.totalPrice = QStringLiteral("0");
    out->details = std::move(details);
    out->driverPart = DriverOrderPart{};
    return out;
}

// Overwrites details of another kind, so calling this on a sub-order loses its parent summary,
// while type stays as it was. The reference is good until details is assigned another kind.
MainOrderDetails& mainToFill(OrderEntity& order)
{
    if (!std::holds_alternative<MainOrderDetails>(order.details)) {
        order.details = MainOrderDetails{};
    }
    return std::get<MainOrderDetails>(order.details);
}

DriverOrderPart& driverPartToFill(OrderEntity& order)
{
    if (!order.driverPart) {
        order.driverPart = DriverOrderPart{};
    }
    return *order.driverPart;
}

bool isFinishedStatus(OrderStatus status)
{
    return status == OrderStatus::complete || status == OrderStatus::holded || status == OrderStatus::returned
        || status == OrderStatus::canceled;
}

const MainOrderDetails& mainOf(const OrderEntity& order)
{
    static const MainOrderDetails none;
    const MainOrderDetails* main = order.main();
    return main ? *main : none;
}

QString orderReferenceOf(const OrderEntity& order)
{
    // The type decides, not the details held: a sub-order is known by its parent's reference.
    if (order.type == OrderType::subOrder) {
        return parentReferenceOf(order);
    }
    return mainOf(order).referenceNumber.value_or(QString());
}

DeliveryPeriodPtr deliveryPeriodOf(const OrderRef& order)
{
    const MainOrderDetails* main = order ? order->main() : nullptr;
    // A slot with neither an end nor a display text counts as no period.
    if (!main || (!main->deliveryTimeSlot.end && !main->deliveryTimeSlot.display)) {
        return nullptr;
    }
    // The pointer shares ownership of the order and points inside it: nothing is copied, and
    // holding the period keeps the whole order alive.
    return DeliveryPeriodPtr(order, &main->deliveryTimeSlot);
}

bool isCodOrder(const OrderEntity& order) { return mainOf(order).paymentMethod == QLatin1String(kCashOnDelivery); }

bool isPaymentCollectible(const OrderEntity& order)
{
    return isCodOrder(order) || mainOf(order).paymentMethod == QLatin1String(kPayAtLocation);
}

bool isOnSite(const OrderEntity& order) { return order.isOnSiteDel(); }

bool isPaid(const OrderEntity& order)
{
    const std::optional<OrderPayment>& payment = mainOf(order).payment;
    return payment && payment->isPaid;
}

bool blocksLastSectionUntilPaid(const OrderEntity& order, qint64 subOrderId)
{
    return blocksLastSectionUntilPaid(order, subOrderId, mainOf(order).subOrders.items);
}

// True when an unpaid, collectible on-site order has no open section left besides subOrderId. With
// sections 1 and 2 complete and 3 not, id 3 gives true and id 2 gives false. The named section's
// own status is not looked at.
bool blocksLastSectionUntilPaid(const OrderEntity& order, qint64 subOrderId, const SubOrderList& sections)
{
    if (!isOnSite(order) || isPaid(order) || !isPaymentCollectible(order)) {
        return false;
    }
    bool holds = false;
    for (const SubOrderPtr& sub : sections) {
        if (sub->id == subOrderId) {
            holds = true;
        } else if (wireStatusOf(*sub) != OrderStatus::complete) {
            return false;
        }
    }
    // Still false when the id was not among the sections, an empty list included.
    return holds;
}

OrderRef withSubOrders(const OrderEntity& order, SubOrderList subs)
{
    // The copy leaves the original untouched for others who hold it. An order without main details
    // comes back as a plain copy, and subs is not used.
    auto copy = std::make_shared<OrderEntity>(order);
    if (auto* main = std::get_if<MainOrderDetails>(&copy->details)) {
        main->subOrders.items = std::move(subs);
    }
    return copy;
}

namespace {
// Pointers to the same value, or to values the same by `sameDeliveryContent`.
bool sameValue(const SubGroup& a, const SubGroup& b) { return a == b; }
bool sameValue(const OrderEntity& a, const OrderEntity& b) { return sameDeliveryContent(a, b); }

template <class T>
bool samePointees(const std::vector<std::shared_ptr<const T>>& a, const std::vector<std::shared_ptr<const T>>& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The same object, or null on both sides, passes at once; a null against an object
        // differs. Position counts, so the same orders in another sequence are unequal.
        if (a[i] != b[i] && !(a[i] && b[i] && sameValue(*a[i], *b[i]))) {
            return false;
        }
    }
    return true;
}
} // namespace

// Main orders match on the fields named below, and a change in another field does not make them
// differ; a new field that should count as a change belongs in the chain. Sub-orders use
// operator== instead.
bool sameDeliveryContent(const OrderEntity& a, const OrderEntity& b)
{
    if (a.type != b.type) {
        return false;
    }
    if (a.type == OrderType::subOrder) {
        return a == b;
    }
    const MainOrderDetails& left = mainOf(a);
    const MainOrderDetails& right = mainOf(b);
    const DriverOrderPart& leftPart = driverPartOf(a);
    const DriverOrderPart& rightPart = driverPartOf(b);
    return left.referenceNumber == right.referenceNumber && a.id == b.id && left.paymentMethod == right.paymentMethod
        && left.customerPaymentMethod == right.customerPaymentMethod && left.shippingMethod == right.shippingMethod
        && left.totalPrice == right.totalPrice && leftPart.createdAt == rightPart.createdAt && a.updatedAt == b.updatedAt
        && leftPart.shippingDetailsUpdatedAt == rightPart.shippingDetailsUpdatedAt
        && leftPart.shipping == rightPart.shipping && left.deliveryTimeSlot == right.deliveryTimeSlot
        && left.customer == right.customer && a.currentStatusEntry == b.currentStatusEntry && a.items == b.items
        && samePointees(left.subOrders.items, right.subOrders.items) && left.payment == right.payment;
}

bool SubGroup::operator==(const SubGroup& other) const
{
    return referenceNumber == other.referenceNumber && samePointees(orders, other.orders);
}

QString referenceOf(const Entry& entry)
{
    if (const OrderPtr* order = asOrder(entry)) {
        return orderReferenceOf(**order);
    }
    return std::get<SubGroupPtr>(entry)->referenceNumber;
}

const OrderRef* asOrder(const DeliveryItem& item)
{
    // The result points at the caller's own item, so it must not outlive it; a null item gives
    // null.
    return item && item->type == OrderType::order ? &item : nullptr;
}

const OrderRef* asSubOrder(const DeliveryItem& item)
{
    return item && item->type == OrderType::subOrder ? &item : nullptr;
}

namespace {

// Two variants of shared pointers hold the same kind and the same entity
// (the same object, or equal ones).
template <class Variant>
bool samePointee(const Variant& a, const Variant& b)
{
    // Must come first: std::get below would throw on the other kind.
    if (a.index() != b.index()) {
        return false;
    }
    return std::visit(
        [&b](const auto& left) {
            const auto& right = std::get<std::decay_t<decltype(left)>>(b);
            return left == right || (left && right && sameValue(*left, *right));
        },
        a);
}

} // namespace

bool sameEntry(const Entry& a, const Entry& b) { return samePointee(a, b); }

bool sameItem(const DeliveryItem& a, const DeliveryItem& b)
{
    return a == b || (a && b && sameDeliveryContent(*a, *b));
}

bool entryListsEqual(const EntryList& a, const EntryList& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!sameEntry(a[i], b[i])) {
            return false;
        }
    }
    return true;
}

QString EntryKey::toString() const
{
    return QStringLiteral("(id: %1, sub: %2)").arg(id).arg(sub ? QStringLiteral("true") : QStringLiteral("false"));
}

// item must not be null. The flag keeps an order and a sub-order with the same id apart; sub-order
// 12 prints as (id: 12, sub: true).
EntryKey keyOf(const DeliveryItem& item) { return {item->id, item->type == OrderType::subOrder}; }

qint64 idOf(const DeliveryItem& item) { return keyOf(item).id; }

std::optional<QString> statusEnOf(const DeliveryItem& item) { return statusEn(*item); }

QDateTime updatedAtOf(const DeliveryItem& item) { return item->updatedAt.value_or(QDateTime()); }

namespace {
// Keeps one pair per status, in the order the statuses first turn up.
void countUnder(StatusCounts& counts, const QString& status)
{
    for (auto& [key, count] : counts) {
        if (key == status) {
            ++count;
            return;
        }
    }
    counts.emplace_back(status, 1);
}
} // namespace

// Counts statuses over both lists, taking each order or sub-order id once. Order 7 with a status
// in both lists adds 1 to allOrdersWithAction, 1 to allOrders and nothing to
// allOrdersWithoutAction, because the first walk has already marked it as seen. A sub-group is
// counted by its sub-orders, not as an entry.
Statistics Statistics::fromLists(const EntryList& withAction, const EntryList& withoutAction)
{
    Statistics out;
    // Two sets, as order 7 and sub-order 7 are different things and both count.
    std::unordered_set<qint64> seenOrders;
    std::unordered_set<qint64> seenSubs;
    seenOrders.reserve(withAction.size() + withoutAction.size());
    const auto walk = [&](const EntryList& list, StatusCounts& into) {
        const auto count = [&](const std::optional<QString>& status) {
            if (status) {
                countUnder(into, *status);
                countUnder(out.allOrders, *status);
            }
        };
        for (const Entry& entry : list) {
            if (const auto* order = std::get_if<OrderPtr>(&entry)) {
                if (seenOrders.insert((*order)->id).second) {
                    count(statusEn(**order));
                }
            } else {
                for (const SubOrderPtr& sub : std::get<SubGroupPtr>(entry)->orders) {
                    if (seenSubs.insert(sub->id).second) {
                        count(statusEn(*sub));
                    }
                }
            }
        }
    };
    walk(withAction, out.allOrdersWithAction);
    walk(withoutAction, out.allOrdersWithoutAction);
    return out;
}

int Statistics::countOf(const StatusCounts& counts, const QString& status) const
{
    for (const auto& [key, count] : counts) {
        if (key == status) {
            return count;
        }
    }
    return 0;
}

Halalas saturatingSum(Halalas a, Halalas b)
{
    int64_t sum = 0;
    // Overflow needs two operands of the same sign, so the sign of a picks the limit: the largest
    // value plus 1 stays the largest, the smallest minus 1 the smallest.
    if (__builtin_add_overflow(a.count(), b.count(), &sum)) {
        return Halalas(a.isNegative() ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max());
    }
    return Halalas(sum);
}

CollectionProgress collectionProgress(Halalas collected, Halalas total)
{
    CollectionProgress out;
    out.collected = collected;
    out.total = total;
    // In 128 bits: the figures come from the back-end, and no pair of them
    // may overflow on its way to a widget.
    const __int128 left = __int128(total.count()) - collected.count();
    // Collecting more than the total leaves 0, not a negative rest.
    out.remaining = Halalas(int64_t(std::clamp<__int128>(left, 0, std::numeric_limits<int64_t>::max())));
    // 300 of 1000 gives 30, 2 of 3 gives 66 as the division drops the fraction, and 1200 of 1000
    // gives 120: the percent is not capped at 100. A total of zero or less keeps the default
    // percent, which also avoids a division by zero.
    if (total.count() > 0) {
        const __int128 percent = __int128(collected.count()) * 100 / total.count();
        out.percent = int64_t(std::clamp<__int128>(percent, std::numeric_limits<int64_t>::min(),
                                                   std::numeric_limits<int64_t>::max()));
    }
    return out;
}

Json allStatusDescriptor()
{
    return Json{{"en", "all"}, {"ar", "الكل"}, {"type", "with_action"}};
}

} // namespace zarvo::delivery
