#pragma once

// What a return hands its credit note: the lines picked back from a sale,
// their amounts in halalas, and how the customer was refunded.

#include "core/helpers/money/halalas.h"

#include <QString>
#include <vector>

namespace zarvo {

// A line of the sale being credited, as the return offers it.
struct ReturnableLine {
    // As the sale stored it: plain text or a JSON object with "en" and "ar".
    QString name;
    double unitPrice = 0; // riyals
    double taxPercent = 0;
    friend bool operator==(const ReturnableLine&, const ReturnableLine&) = default;
};

struct ReturnPick {
    ReturnableLine line;
    qint64 quantity = 0;
    friend bool operator==(const ReturnPick&, const ReturnPick&) = default;
};

// The amounts of one returned line.
struct ReturnLineAmounts {
    ReturnPick pick;
    Halalas discount;
    Halalas net;
    Halalas vat;
    friend bool operator==(const ReturnLineAmounts&, const ReturnLineAmounts&) = default;
};

// The halala totals of a return; the VAT is taken per rate bucket by the
// return's composer, so it is not the sum of the lines' VAT.
struct ReturnTotals {
    std::vector<ReturnLineAmounts> lines;
    Halalas net;
    Halalas tax;

    [[nodiscard]] Halalas discount() const
    {
        Halalas sum;
        for (const ReturnLineAmounts& line : lines) {
            sum += line.discount;
        }
        return sum;
    }
    [[nodiscard]] Halalas subtotal() const { return net + discount(); }
    friend bool operator==(const ReturnTotals&, const ReturnTotals&) = default;
};

enum class RefundMethod { card, cashDrawer, cashElsewhere };

struct ReturnRefund {
    RefundMethod method = RefundMethod::cashDrawer;
    Halalas amount;
    friend bool operator==(const ReturnRefund&, const ReturnRefund&) = default;
};

struct ReturnRequest {
    // The number of the invoice being credited.
    QString creditedInvoiceNumber;
    ReturnTotals totals;
    QString reason;
    std::vector<ReturnRefund> refunds;
};

} // namespace zarvo
