/*
 * Scans an order's lines for an item; the returned pointer is valid only while `lines` stays
 * unchanged.
 */
#include "features/till/domain/order_entry.h"

namespace zarvo {

const PosCartLineEntity* OrderEntry::Order::line(qint64 itemId) const
{
    for (const PosCartLineEntity& each : lines) {
        if (each.itemId == itemId) {
            return &each;
        }
    }
    return nullptr;
}

} // namespace zarvo
