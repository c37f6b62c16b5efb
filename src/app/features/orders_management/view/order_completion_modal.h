#pragma once

// Completing a pickup order with the customer's one-time code (and, for an
// order paid at the location, how the customer paid). The modal reacts only
// to the completion of its own order, closes 1.5 s after it succeeded, and
// lets staff correct a wrong code and submit again.

#include "features/orders_management/view/order_action_controls.h"

namespace zarvo {

class OrderCompletionModal {
public:
    static constexpr std::chrono::milliseconds kCloseAfter{1500};
    // "Pay At Location", blanks around it ignored, capitals as written.
    [[nodiscard]] static bool asksHowCustomerPaid(const OrderEntity& order);
    // The tender the completion carries: the order's total, or none.
    [[nodiscard]] static std::optional<std::vector<PaymentTender>> tendersFor(const OrderEntity& order,
                                                                              std::optional<CustomerPaymentMethod> method);
    // Opens the modal on the context's window; returns at once.
    static QWidget* show(QWidget* context, const OrdersViewContext& view, const OrderRef& order);
    // The modal's content alone (the gallery shows it without the modal).
    [[nodiscard]] static QWidget* content(const OrdersViewContext& view, const OrderRef& order);
};

} // namespace zarvo
