/*
 * Reads the text into an OrderStatus and groups the values in one switch; the result is a key,
 * which orderTabLabel in order_format.cpp turns into a display text.
 */
#include "features/orders_management/domain/entities/order_tabs.h"

#include "core/constant/order_status.h"

namespace zarvo {

QString orderTabKeyForStatus(const QString& wireStatus)
{
    switch (OrderStatuses::fromWire(wireStatus)) {
    case OrderStatus::pending:
    case OrderStatus::waitingForAssignment:
    case OrderStatus::placed:
        return QStringLiteral("pending");
    case OrderStatus::processing:
    case OrderStatus::subProcessing:
        return QStringLiteral("processing");
    case OrderStatus::readyForPickup:
        return QStringLiteral("ready");
    case OrderStatus::complete:
        return QStringLiteral("delivered");
    case OrderStatus::canceled:
        return QStringLiteral("canceled");
    case OrderStatus::partialUnavailable:
    case OrderStatus::fullUnavailable:
    case OrderStatus::subPending:
        return QStringLiteral("na");
    case OrderStatus::holded:
    case OrderStatus::missingTimeSlot:
    case OrderStatus::rejected:
    case OrderStatus::issue:
        return QStringLiteral("issue");
    // Statuses not grouped above, such as shipped or closed, hand back the argument unchanged, so
    // each wire text acts as a tab key of its own.
    default:
        return wireStatus;
    }
}

} // namespace zarvo
