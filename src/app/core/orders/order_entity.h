#pragma once

// The order values the orders screens and the driver's screens share: an
// order or sub-order with its lines and kind-specific details, and the parts
// both back-end shapes carry (customer, locations, delivery slot, driver).
// Orders are shared immutably: lists, pages and states hold `OrderRef`s, so
// copying a state copies no order, and a changed order is a new entity that
// replaces the old one.

#include "core/constant/order_status.h"
#include "core/error/bilingual_text.h"
#include "core/helpers/json.h"

#include <QDateTime>
#include <QMap>
#include <QString>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace zarvo {

enum class OrderType { order, subOrder };

// "order", "sub_order".
[[nodiscard]] QString orderTypeWire(OrderType type);
// Exact; none for any other text.
[[nodiscard]] std::optional<OrderType> orderTypeFromWire(const QString& text);

struct OrderEntity;
using OrderRef = std::shared_ptr<const OrderEntity>;

// Orders compared by value (the same pointer is the same order at once).
struct SharedOrders {
    std::vector<OrderRef> items;
    bool operator==(const SharedOrders& other) const;
};

// Where a location lies: its coordinates and its city and district by name.
struct OrderAddress {
    std::optional<double> latitude;
    std::optional<double> longitude;
    BilingualText city;
    BilingualText district;
    bool operator==(const OrderAddress&) const = default;
};

struct OrderLocationEntity {
    std::optional<qint64> id;
    BilingualText name;
    std::optional<QString> code;
    // Empty where the answer gives no address (the orders list and details).
    OrderAddress address = {};
    bool operator==(const OrderLocationEntity&) const = default;
};

// Where a delivery is picked up and where it goes.
struct OrderShipping {
    OrderLocationEntity pickupLocation;
    OrderLocationEntity dropoffLocation;
    bool operator==(const OrderShipping&) const = default;
};

// One payment taken for an order, as the driver's answers list them.
struct OrderPaymentRecord {
    qint64 id = 0;
    QString paymentMethod;
    std::optional<QString> amount;
    std::optional<QString> lastFourDigitsOfCardNumber;
    std::optional<QString> cardScheme;
    bool operator==(const OrderPaymentRecord&) const = default;
};

// A driver as the driver's answers name one.
struct OrderDriver {
    qint64 id = 0;
    QString name;
    std::optional<QString> phoneNumber;
    bool operator==(const OrderDriver&) const = default;
};

// How an order is paid and whether it is, as the driver's answers give it.
struct OrderPayment {
    QString method;
    bool isPaid = false;
    std::optional<QString> customerPaymentMethod;
    std::optional<QDateTime> paidAt;
    std::optional<QString> totalPrice;
    std::vector<OrderPaymentRecord> payments;
    std::optional<OrderDriver> driver;
    bool operator==(const OrderPayment&) const = default;
};

struct CustomerEntity {
    QString fullName;
    std::optional<QString> phoneNumber;
    std::optional<QString> address;
    bool operator==(const CustomerEntity&) const = default;
    // The phone and address masked: a log never carries them.
    [[nodiscard]] QString toString() const;
};

struct DeliveryTimeSlotEntity {
    std::optional<QString> end;
    std::optional<QString> display;
    bool operator==(const DeliveryTimeSlotEntity&) const = default;
};

struct WaybillSettings {
    std::optional<QString> paper;
    std::vector<QString> paperOptions;
    bool operator==(const WaybillSettings&) const = default;
};

struct StatusEntry {
    std::optional<QDateTime> changedAt;
    // Why it changed, where the driver's answers say.
    std::optional<QString> reason = std::nullopt;
    // No map gives no entry; "changed_at" read as ISO 8601 text.
    [[nodiscard]] static std::optional<StatusEntry> fromMap(const std::optional<Json>& map);
    bool operator==(const StatusEntry&) const = default;
};

struct OrderLineOption {
    qint64 id = 0;
    BilingualText name;
    bool operator==(const OrderLineOption&) const = default;
};

struct OrderLineModifier {
    QString kind = QStringLiteral("choice");
    std::vector<OrderLineOption> options;
    bool operator==(const OrderLineModifier&) const = default;
};

struct OrderItemEntity {
    qint64 id = 0;
    std::optional<qint64> lineId;
    BilingualText name;
    qint64 quantity = 0;
    // The quantity as the driver's answers write it (a text, shown as sent);
    // none in the orders' answers, which give `quantity` alone.
    std::optional<QString> quantityText;
    QString type;
    std::optional<BilingualText> typeLabel;
    std::optional<QString> sku;
    std::optional<QString> price;
    std::optional<QString> total;
    std::optional<QString> image;
    std::optional<QString> imageViewUrl;
    std::optional<QString> discountAmount;
    std::optional<QString> priceInclTax;
    std::optional<double> taxPercent;
    std::optional<QString> subTotal;
    std::optional<QString> rowTotalInclTax;
    std::vector<OrderLineModifier> modifiers;
    std::optional<QString> note;

    // Every option id of every modifier, in order.
    [[nodiscard]] std::vector<qint64> selectedOptionIds() const;
    // `total` with two decimals; none when absent or not a number.
    [[nodiscard]] std::optional<QString> totalFormatted() const;
    bool operator==(const OrderItemEntity&) const = default;
};

struct MainOrderDetails {
    CustomerEntity customer;
    QString paymentMethod;
    BilingualText localizedPaymentMethod;
    std::optional<QString> shippingMethod;
    BilingualText localizedShippingMethod;
    QString totalPrice = QStringLiteral("0.00");
    std::optional<QString> subTotal;
    std::optional<QString> discount;
    std::optional<QString> taxAmount;
    std::optional<QString> roundingAmount;
    std::optional<QString> tax;
    std::optional<bool> itemsEditable;
    OrderLocationEntity responsibleLocation;
    OrderLocationEntity pickupLocation;
    DeliveryTimeSlotEntity deliveryTimeSlot;
    SharedOrders subOrders;
    std::optional<QString> referenceNumber;
    std::optional<QString> waybillFileLink;
    std::optional<WaybillSettings> waybillSettings;
    std::optional<QString> note;
    std::optional<Json> driver;
    // How the customer said they pay and the payment record, where the
    // driver's answers give them.
    std::optional<QString> customerPaymentMethod;
    std::optional<OrderPayment> payment;
    bool operator==(const MainOrderDetails&) const = default;
};

struct ParentOrderSummary {
    qint64 id = 0;
    std::optional<QString> referenceNumber;
    std::optional<QString> status;
    std::optional<QString> paymentMethod;
    std::optional<qint64> quantity;
    std::optional<QDateTime> createdAt;
    std::optional<OrderLocationEntity> location;
    bool operator==(const ParentOrderSummary&) const = default;
};

struct SubOrderDetails {
    OrderLocationEntity source;
    OrderLocationEntity destination;
    std::optional<Json> driver;
    std::optional<ParentOrderSummary> parentSummary;
    SharedOrders parentOrder; // at most one: the parent carried whole
    std::optional<QString> waybillFileLink;
    std::optional<WaybillSettings> waybillSettings;
    std::optional<QString> note;

    // A driver whose "name" is a non-empty text.
    [[nodiscard]] bool isDriverAssigned() const;
    bool operator==(const SubOrderDetails&) const = default;
};

using OrderDetails = std::variant<MainOrderDetails, SubOrderDetails>;

// What the driver's answers carry about an order or a sub-order beyond the
// orders' shape, as they write it.
struct DriverOrderPart {
    // The status by language code, as sent: without "en" there is no status
    // to count or act on.
    QMap<QString, QString> localizedStatus;
    // "created_at" as the answer wrote it (the cards show it so).
    QString createdAt;
    QDateTime shippingDetailsUpdatedAt;
    // Shared by every copy made from one reading: copies compare equal by it,
    // two readings of the same answer do not.
    std::shared_ptr<const OrderShipping> shipping;
    // A sub-order another driver carries is shown, not acted on.
    bool isAssignedToYou = true;
    std::optional<OrderDriver> driver;
    bool operator==(const DriverOrderPart&) const = default;
};

struct OrderEntity {
    qint64 id = 0;
    OrderType type = OrderType::order;
    std::optional<QString> qrData;
    QString status;
    BilingualText localizedStatus;
    // Unset for an order of the driver's shape, whose `driverPart` keeps the
    // text as sent.
    QDateTime createdAt;
    // When the back-end last changed the order: of two copies the older
    // never replaces the newer.
    std::optional<QDateTime> updatedAt;
    std::vector<OrderItemEntity> items;
    OrderDetails details;
    std::optional<StatusEntry> currentStatusEntry;
    bool full = false;
    // Set for an order read from the driver's answers.
    std::optional<DriverOrderPart> driverPart;

    [[nodiscard]] OrderStatus wireStatus() const { return OrderStatuses::fromWire(status); }
    // `qrData`, else "suborder-<id>".
    [[nodiscard]] QString subOrderWireKey() const;
    [[nodiscard]] bool hasOrderDriver() const;
    [[nodiscard]] bool hasAssignedDriver() const;
    [[nodiscard]] bool isStorePickUp() const;
    [[nodiscard]] bool isOnSiteDel() const;
    [[nodiscard]] const MainOrderDetails* main() const { return std::get_if<MainOrderDetails>(&details); }
    [[nodiscard]] const SubOrderDetails* sub() const { return std::get_if<SubOrderDetails>(&details); }
    // Same (type, id).
    [[nodiscard]] bool sameOrder(const OrderEntity& other) const { return type == other.type && id == other.id; }
    // True when this copy may replace `current`: not older by `updatedAt`
    // (equal or unknown times: the later arrival wins).
    [[nodiscard]] bool notOlderThan(const OrderEntity& current) const;

    bool operator==(const OrderEntity&) const = default;
    // Customer phone and address masked.
    [[nodiscard]] QString toString() const;
};

// The line values read as riyals (0 for an absent or unparsable text).
[[nodiscard]] double moneyValue(const std::optional<QString>& text);

// Sums over a list of lines.
struct OrderItemsPricing {
    [[nodiscard]] static bool hasLinePricing(const std::vector<OrderItemEntity>& items);
    [[nodiscard]] static std::optional<double> taxPercent(const std::vector<OrderItemEntity>& items);
    [[nodiscard]] static double subTotalSum(const std::vector<OrderItemEntity>& items);
    [[nodiscard]] static double discountSum(const std::vector<OrderItemEntity>& items);
    [[nodiscard]] static double taxSum(const std::vector<OrderItemEntity>& items);
    [[nodiscard]] static double totalInclTaxSum(const std::vector<OrderItemEntity>& items);
};

} // namespace zarvo
