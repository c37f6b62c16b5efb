#pragma once

// The driver's delivery values: orders and sub-orders as the driver sees
// them, the dashboard, the counts and the wallet figures. Every value is
// immutable and shared: a changed order is a new copy. The nested parts
// (shipping, customer, items, latest status, delivery slot) are held by
// shared pointer and compared by identity, so an order and a copy made from
// it compare equal while two orders decoded apart do not. The parts are the
// shared order values of core/orders (customer, locations, delivery slot,
// driver, latest status, payment, lines).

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
using CustomerPtr = std::shared_ptr<const CustomerEntity>;
using DetailsPtr = std::shared_ptr<const StatusEntry>;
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

inline constexpr const char* kCashOnDelivery = "Cash On Delivery";
inline constexpr const char* kPayAtLocation = "Pay At Location";

struct Order {
    QString referenceNumber;
    qint64 id = 0;
    QMap<QString, QString> localizedStatus;
    QString paymentMethod;
    std::optional<QString> customerPaymentMethod;
    BilingualText localizedPaymentMethod;
    QString shippingMethod;
    QString totalPrice = QStringLiteral("0");
    QString createdAt;
    QDateTime updatedAt;
    QDateTime shippingDetailsUpdatedAt;
    ShippingPtr shipping;
    DeliveryPeriodPtr deliveryPeriod;
    CustomerPtr customer;
    DetailsPtr latestStatus;
    ItemList items;
    SubOrderList subOrders;
    std::optional<OrderPayment> payment;
    std::optional<OrderDriver> driver;

    [[nodiscard]] std::optional<QString> statusEn() const { return englishOf(localizedStatus); }
    [[nodiscard]] OrderStatus wireStatus() const { return OrderStatuses::fromWire(statusEn()); }
    [[nodiscard]] bool hasNoAction() const { return isFinishedStatus(wireStatus()); }
    // Exactly "Cash On Delivery", letter case and blanks as written.
    [[nodiscard]] bool isCodOrder() const { return paymentMethod == QLatin1String(kCashOnDelivery); }
    [[nodiscard]] bool isPaymentCollectible() const
    {
        return isCodOrder() || paymentMethod == QLatin1String(kPayAtLocation);
    }
    [[nodiscard]] bool isOnSite() const
    {
        return ShippingMethods::fromWire(shippingMethod) == ShippingMethod::onSiteDelivery;
    }
    [[nodiscard]] bool isPaid() const { return payment && payment->isPaid; }
    // The last open section of an unpaid collectible on-site order waits for
    // the payment: true when `subOrderId` is one of its sub-orders and every
    // other one is complete.
    [[nodiscard]] bool blocksLastSectionUntilPaid(qint64 subOrderId) const
    {
        return blocksLastSectionUntilPaid(subOrderId, subOrders);
    }
    // The same rule over `sections`, the copies of its sub-orders a screen
    // shows (some may be newer than the ones inside the order).
    [[nodiscard]] bool blocksLastSectionUntilPaid(qint64 subOrderId, const SubOrderList& sections) const;
    // The same order with other sub-orders.
    [[nodiscard]] std::shared_ptr<const Order> withSubOrders(SubOrderList subs) const;

    // Over every field but the status, the payment method's texts and the
    // driver; the nested parts by identity.
    bool operator==(const Order& other) const;
};
using OrderPtr = std::shared_ptr<const Order>;
// The status rules of an order read the same as a sub-order's.
[[nodiscard]] inline std::optional<QString> statusEn(const Order& order) { return order.statusEn(); }
[[nodiscard]] inline bool hasNoAction(const Order& order) { return order.hasNoAction(); }

struct SubGroup {
    QString referenceNumber;
    SubOrderList orders;
    bool operator==(const SubGroup& other) const;
};
using SubGroupPtr = std::shared_ptr<const SubGroup>;

// One entry of a dashboard list.
using Entry = std::variant<OrderPtr, SubGroupPtr>;
using EntryList = std::vector<Entry>;
// An order or a sub-order: what an operation or a change is about.
using DeliveryItem = std::variant<OrderPtr, SubOrderPtr>;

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
