#pragma once

// The "edit orders" right as the orders editors check it. Changing an order
// (its items, a cancellation, a split, a driver) needs it; the back-end
// refuses such changes without it, and the terminal does not rely on that:
// an editor asks when it opens and again right before each send, because
// the session can lose the right while an overlay is open.

#include <functional>

class QWidget;

namespace zarvo {

struct OrderChangeRight {
    // Whether the signed-in user holds the right now; no check means no.
    std::function<bool()> holds;
    [[nodiscard]] bool granted() const { return holds && holds(); }
};

// The refusal a user without the right is shown, in the context's language.
[[nodiscard]] QString orderChangeRefusal(const QWidget* context);

// True when the right is held; otherwise tells the user (a flash) and is false.
bool ensureOrderChangeRight(const OrderChangeRight& right, QWidget* context);

} // namespace zarvo
