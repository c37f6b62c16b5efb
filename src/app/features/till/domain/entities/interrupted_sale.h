#pragma once

#include "core/helpers/money/halalas.h"

#include <QString>

namespace zarvo {

// A draft left with money on it, or a charge whose outcome is unknown.
struct InterruptedSale {
    qint64 orderId = 0;
    QString orderUuid;
    Halalas orderTotal;
    Halalas chargedByCard;
    Halalas chargedOther;
    int approvedCount = 0;
    int unansweredCount = 0;

    friend bool operator==(const InterruptedSale&, const InterruptedSale&) = default;
};

} // namespace zarvo
