#pragma once

// Cancelling an order: a ready-made reason and a free note, sent once. The
// form follows only its own cancellation (the "cancel_order" action of its
// order): another order's answer, or another operation's, changes nothing.
// It closes its own modal on success (never whichever is on top) and shows
// the back-end's message, or a generic one, on failure.

#include "features/orders_management/view/order_action_controls.h"
#include "features/orders_management/view/widgets/overlays/order_change_right.h"

#include <array>

namespace zarvo {

class CancelOrderModal {
public:
    struct Reason {
        const char* english;
        const char* arabic;
    };
    static constexpr std::array<Reason, 3> kReasons{{{"Customer asked", "بطلب من العميل"},
                                                     {"Out of stock", "غير متوفر"},
                                                     {"Duplicate order", "طلب مكرر"}}};
    // The chosen reason and the trimmed note, those present joined by " — ".
    [[nodiscard]] static QString composeReason(const QString& chosen, const QString& note);
    // Opens the modal on the context's window; returns its form at once.
    // Without the right nothing opens (null) and the user is told why.
    static QWidget* show(QWidget* context, const OrdersViewContext& view, const OrderRef& order, OrderChangeRight right);
    // The form alone (the gallery shows it without the modal), in the
    // language of `context`.
    [[nodiscard]] static QWidget* content(const OrdersViewContext& view, const OrderRef& order, OrderChangeRight right,
                                          const QWidget* context);
};

} // namespace zarvo
