/*
 * Declares the order statuses, chip tones and shipping methods together with the functions that
 * convert them to and from text. The numeric values of the enums matter, because the conversions
 * use them as positions in tables. A status usually arrives as wire text, is read by fromWire and
 * then goes to chipToneForStatus, and one overload does both steps.
 */
#pragma once

#include <QString>
#include <array>
#include <optional>

namespace zarvo {

// An order's status as the back-end writes it; texts are exact.
enum class OrderStatus {
    // Values count up from 0 and select a row in the status table. A new status needs its row at
    // the same position there, and an entry in kOrderStatuses below.
    placed,
    pending,
    pendingPayment,
    processing,
    sentToPos,
    pickedUp,
    readyForPickup,
    missingTimeSlot,
    onTheWay,
    holded,
    complete,
    closed,
    // The wire text is "return", which is a C++ keyword and cannot be a member name.
    returned,
    waitingForApproval,
    canceled,
    refunded,
    rejected,
    issue,
    partialUnavailable,
    fullUnavailable,
    subPending,
    subProcessing,
    waitingForAssignment,
    shipped,
    assignment,
    deleted,
    // The fallback for unrecognized text. Writing it back gives an empty text, so the text that
    // was read is lost.
    unknown,
};

// The lookup from wire text is filled from this list, and its size is checked against the status
// table at compile time.
inline constexpr std::array kOrderStatuses = {
    OrderStatus::placed,         OrderStatus::pending,           OrderStatus::pendingPayment,
    OrderStatus::processing,     OrderStatus::sentToPos,         OrderStatus::pickedUp,
    OrderStatus::readyForPickup, OrderStatus::missingTimeSlot,   OrderStatus::onTheWay,
    OrderStatus::holded,         OrderStatus::complete,          OrderStatus::closed,
    OrderStatus::returned,       OrderStatus::waitingForApproval, OrderStatus::canceled,
    OrderStatus::refunded,       OrderStatus::rejected,          OrderStatus::issue,
    OrderStatus::partialUnavailable, OrderStatus::fullUnavailable, OrderStatus::subPending,
    OrderStatus::subProcessing,  OrderStatus::waitingForAssignment, OrderStatus::shipped,
    OrderStatus::assignment,     OrderStatus::deleted,           OrderStatus::unknown};

struct OrderStatuses {
    // The wire text ("" for unknown).
    [[nodiscard]] static QString wire(OrderStatus status);
    // Exact, case-sensitive; unknown for no text or any other text.
    [[nodiscard]] static OrderStatus fromWire(const QString& text);
    [[nodiscard]] static OrderStatus fromWire(const std::optional<QString>& text);
    // "OrderStatus.placed"
    [[nodiscard]] static QString toString(OrderStatus status);
};

// The six tones in which a status chip is drawn (the screens map each to
// their colours).
enum class OrderChipTone { pending, processing, ready, complete, canceled, neutral };
[[nodiscard]] OrderChipTone chipToneForStatus(OrderStatus status);
[[nodiscard]] OrderChipTone chipToneForStatus(const QString& wireText);
[[nodiscard]] QString toString(OrderChipTone tone);

// The order matches the name list in toString, which is indexed by value.
enum class Fulfillment { delivery, pickup, onSite };
[[nodiscard]] QString toString(Fulfillment fulfillment);

// The order matches the method table, so a new method needs its row at the same position, and an
// entry in kShippingMethods to be readable from text.
enum class ShippingMethod { homeDelivery, storePickup, onSiteDelivery, shipping, subOrder };

inline constexpr std::array kShippingMethods = {ShippingMethod::homeDelivery, ShippingMethod::storePickup,
                                                ShippingMethod::onSiteDelivery, ShippingMethod::shipping,
                                                ShippingMethod::subOrder};

struct ShippingMethods {
    [[nodiscard]] static QString wire(ShippingMethod method);
    [[nodiscard]] static Fulfillment fulfillment(ShippingMethod method);
    // The first method with that exact text; homeDelivery otherwise.
    [[nodiscard]] static ShippingMethod fromWire(const std::optional<QString>& text);
    [[nodiscard]] static QString toString(ShippingMethod method);
};

} // namespace zarvo
