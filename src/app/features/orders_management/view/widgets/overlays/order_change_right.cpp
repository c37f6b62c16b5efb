/*
 * Answers whether the order-change right is held at the moment of the call, and shows the refusal
 * as an error flash when it is not.
 */
#include "features/orders_management/view/widgets/overlays/order_change_right.h"

#include "ui/extensions/context_extension.h"
#include "ui/widgets/app_flash.h"

namespace zarvo {

QString orderChangeRefusal(const QWidget* context)
{
    return bilingualText(context, "You don't have permission to change orders.", "ليس لديك صلاحية تعديل الطلبات.");
}

bool ensureOrderChangeRight(const OrderChangeRight& right, QWidget* context)
{
    if (right.granted()) {
        return true;
    }
    // A null context has nowhere to show the flash, but the answer is still false.
    if (context) {
        AppFlash::show(context, {.status = AppFlashStatus::error, .title = orderChangeRefusal(context)});
    }
    return false;
}

} // namespace zarvo
