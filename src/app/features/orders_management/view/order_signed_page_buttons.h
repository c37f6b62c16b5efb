#pragma once

// The page header's two doors to the back-end's web front: "Collect
// Payment" and the location's items. Each asks the back-end for a freshly
// signed address and hands it to the system browser (https only, without
// the terminal's token); a second tap while the address is on its way does
// nothing. Once the browser has the collect-payment page, the orders list
// reloads its tab when staff come back to this window.

#include "features/orders_management/view/order_action_controls.h"

namespace zarvo {

class Failure;

enum class SignedPage { collectPayment, locationItems };

// The labelled form for the wide header, the icon form for the compact bar.
[[nodiscard]] QWidget* signedPageButton(const OrdersViewContext& view, SignedPage page, bool compact,
                                        QWidget* parent = nullptr);
// The toast of a failed fetch: nothing for 401, "Too many tries" for 429,
// "not available yet" for 404, else the failure's own message.
void showSignedPageFailure(QWidget* context, const Failure& failure, SignedPage page);

} // namespace zarvo
