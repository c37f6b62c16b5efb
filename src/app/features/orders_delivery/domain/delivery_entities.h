#pragma once

// The driver's delivery values. Orders and sub-orders are the shared order
// value of core/orders, read from the driver's answers (their driver's part
// set); here are the driver's rules over them, the dashboard's entries, the
// counts and the wallet figures. Every value is immutable and shared: a
// changed order is a new copy. The shipping is held by shared pointer and
// compared by identity, so an order and a copy made from it are the same to
// the driver's screens while two orders decoded apart are not.

#include "core/constant/order_status.h"
#include "core/error/bilingual_text.h"
#include "core/helpers/json.h"
#include "core/helpers/money/halalas.h"
#include "core/orders/order_entity.h"

#include <QDateTime>
#include <QMap>
#include <QString>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace zarvo::delivery {

// The names the gallery's demo orders still spell for the shared values.
using Shipping = OrderShipping;
using ShippingLocation = OrderLocationEntity;

using ShippingPtr = std::shared_ptr<const OrderShipping>;
using DeliveryPeriodPtr = std::shared_ptr<const DeliveryTimeSlotEntity>;
// The lines: the shared order lines, each quantity kept as the answer wrote it.
using ItemList = std::vector<OrderItemEntity>;

// The English text of a localized status map; none when absent or not a text.
[[nodiscard]] std::optional<QString> englishOf(const QMap<QString, QString>& localized);
[[nodiscard]] bool isFinishedStatus(OrderStatus status);

// A sub-order is the shared order value of the sub-order kind, read from
// the driver's answers (its driver's part set).
using SubOrderPtr = OrderRef;
using SubOrderList = std::vector<OrderRef>;

// The driver's part of an order value; an empty one for a value without it.
[[nodiscard]] const DriverOrderPart& driverPartOf(const OrderEntity& order);
// The status's English text, as the driver's answers give it.
[[nodiscard]] inline std::optional<QString> statusEn(const OrderEntity& order)
{
    return englishOf(driverPartOf(order).localizedStatus);
}
[[nodiscard]] inline OrderStatus wireStatusOf(const OrderEntity& order) { return OrderStatuses::fromWire(statusEn(order)); }
[[nodiscard]] inline bool hasNoAction(const OrderEntity& order) { return isFinishedStatus(wireStatusOf(order)); }
[[nodiscard]] inline bool isScanOrder(const OrderEntity& order)
{
    return wireStatusOf(order) == OrderStatus::readyForPickup;
}
[[nodiscard]] inline bool isProcessing(const OrderEntity& order)
{
    return wireStatusOf(order) == OrderStatus::processing;
}
// A sub-order's parent: its reference number and its id.
[[nodiscard]] QString parentReferenceOf(const OrderEntity& subOrder);
[[nodiscard]] qint64 parentIdOf(const OrderEntity& subOrder);
// A driver's sub-order of `parentId` (reference `parentReference`), with an
// empty driver's part, for code that builds one by hand.
[[nodiscard]] std::shared_ptr<OrderEntity> newSubOrder(qint64 id, qint64 parentId, const QString& parentReference);
// A driver's order, the same way.
[[nodiscard]] std::shared_ptr<OrderEntity> newOrder(qint64 id, const QString& reference);
// The main details of an order being built (made main when it was not).
[[nodiscard]] MainOrderDetails& mainToFill(OrderEntity& order);
// The driver's part of a value being built (made when it had none).
[[nodiscard]] DriverOrderPart& driverPartToFill(OrderEntity& order);

inline constexpr const char* kCashOnDelivery = "Cash On Delivery";
inline constexpr const char* kPayAtLocation = "Pay At Location";

// A driver's order is the shared order value of the order kind, read from
// the driver's answers.
using OrderPtr = OrderRef;

// An order's main details; empty ones for a sub-order.
[[nodiscard]] const MainOrderDetails& mainOf(const OrderEntity& order);
// An order's own reference, or a sub-order's parent's.
[[nodiscard]] QString orderReferenceOf(const OrderEntity& order);
// The delivery period, when the order has one: shared with the order.
[[nodiscard]] DeliveryPeriodPtr deliveryPeriodOf(const OrderRef& order);
// Exactly "Cash On Delivery", letter case and blanks as written (the orders
// screens' own rule trims first; the driver's does not).
[[nodiscard]] bool isCodOrder(const OrderEntity& order);
// Cash on delivery or "Pay At Location", exactly as written.
[[nodiscard]] bool isPaymentCollectible(const OrderEntity& order);
[[nodiscard]] bool isOnSite(const OrderEntity& order);
[[nodiscard]] bool isPaid(const OrderEntity& order);
// The last open section of an unpaid collectible on-site order waits for the
// payment: true when `subOrderId` is one of its sub-orders and every other
// one is complete.
[[nodiscard]] bool blocksLastSectionUntilPaid(const OrderEntity& order, qint64 subOrderId);
// The same rule over `sections`, the copies of its sub-orders a screen shows
// (some may be newer than the ones inside the order).
[[nodiscard]] bool blocksLastSectionUntilPaid(const OrderEntity& order, qint64 subOrderId, const SubOrderList& sections);
// The same order with other sub-orders.
[[nodiscard]] OrderRef withSubOrders(const OrderEntity& order, SubOrderList subs);
// What the driver's screens count as a change. Two orders: every field but
// the status, the payment method's texts and the driver, the shipping by
// identity (an order and a copy made from it are the same, two readings of
// one answer are not). Two sub-orders: every field.
[[nodiscard]] bool sameDeliveryContent(const OrderEntity& a, const OrderEntity& b);

struct SubGroup {
    QString referenceNumber;
    SubOrderList orders;
    bool operator==(const SubGroup& other) const;
};
using SubGroupPtr = std::shared_ptr<const SubGroup>;

// One entry of a dashboard list.
using Entry = std::variant<OrderPtr, SubGroupPtr>;
using EntryList = std::vector<Entry>;
// An order or a sub-order (its type says which): what an operation or a
// change is about.
using DeliveryItem = OrderRef;

// The entry or the item as an order, or as a sub-order; none when it is
// the other kind.
[[nodiscard]] inline const OrderPtr* asOrder(const Entry& entry) { return std::get_if<OrderPtr>(&entry); }
[[nodiscard]] const OrderRef* asOrder(const DeliveryItem& item);
[[nodiscard]] const OrderRef* asSubOrder(const DeliveryItem& item);
[[nodiscard]] inline const OrderPtr& orderOf(const Entry& entry) { return std::get<OrderPtr>(entry); }
[[nodiscard]] inline const OrderRef& orderOf(const DeliveryItem& item) { return item; }
[[nodiscard]] inline bool isOrderItem(const Entry& entry) { return std::holds_alternative<OrderPtr>(entry); }
[[nodiscard]] inline bool isOrderItem(const DeliveryItem& item) { return asOrder(item) != nullptr; }
[[nodiscard]] inline bool isSubOrderItem(const DeliveryItem& item) { return asSubOrder(item) != nullptr; }

[[nodiscard]] QString referenceOf(const Entry& entry);
[[nodiscard]] bool sameEntry(const Entry& a, const Entry& b);
[[nodiscard]] bool sameItem(const DeliveryItem& a, const DeliveryItem& b);
[[nodiscard]] bool entryListsEqual(const EntryList& a, const EntryList& b);

// The key of an order or a sub-order where both kinds meet.
struct EntryKey {
    qint64 id = 0;
    bool sub = false;
    auto operator<=>(const EntryKey&) const = default;
    [[nodiscard]] QString toString() const;
};
[[nodiscard]] EntryKey keyOf(const DeliveryItem& item);
[[nodiscard]] qint64 idOf(const DeliveryItem& item);
[[nodiscard]] std::optional<QString> statusEnOf(const DeliveryItem& item);
[[nodiscard]] QDateTime updatedAtOf(const DeliveryItem& item);

// Counts per English status text, in the order first counted.
using StatusCounts = std::vector<std::pair<QString, int>>;

struct Statistics {
    StatusCounts allOrdersWithAction;
    StatusCounts allOrdersWithoutAction;
    StatusCounts allOrders;
    bool operator==(const Statistics&) const = default;

    // Each order and each sub-order counted once over both lists (the
    // with-action list first); an order's own sub-orders are not counted.
    [[nodiscard]] static Statistics fromLists(const EntryList& withAction, const EntryList& withoutAction);
    [[nodiscard]] int countOf(const StatusCounts& counts, const QString& status) const;
};

// The wallet figures of the dashboard, converted to halalas once at decode.
struct WalletBalance {
    Halalas activeTotal;
    Halalas activeCollected;
    Halalas inactiveTotal;
    bool operator==(const WalletBalance&) const = default;
};

// What the collected-cash views show.
struct CollectionProgress {
    Halalas collected;
    Halalas total;
    Halalas remaining; // never below zero
    // collected * 100 / total, whole percent (may pass 100); 0 without a total.
    int64_t percent = 0;
    bool operator==(const CollectionProgress&) const = default;
};
// Never throws or overflows, whatever the figures.
[[nodiscard]] CollectionProgress collectionProgress(Halalas collected, Halalas total);
// a + b, held at the ends of the range instead of overflowing.
[[nodiscard]] Halalas saturatingSum(Halalas a, Halalas b);
[[nodiscard]] inline CollectionProgress collectionProgress(const WalletBalance& balance)
{
    return collectionProgress(balance.activeCollected, balance.activeTotal);
}

// The driver dashboard.
struct Dashboard {
    std::optional<Statistics> statistics;
    WalletBalance walletBalance;
    EntryList allOrdersWithAction;
    EntryList allOrdersWithoutAction;
    std::vector<Json> statuses; // the "all" descriptor first
};

// The "all" status descriptor every dashboard starts with.
[[nodiscard]] Json allStatusDescriptor();

} // namespace zarvo::delivery
