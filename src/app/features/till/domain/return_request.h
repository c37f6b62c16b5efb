#pragma once

// A return priced in halalas, its refunds and the request that is submitted:
// what the credit note, the stored rows and the printed receipt all read, so
// the three never disagree.

#include "core/helpers/json.h"
#include "core/helpers/money/halalas.h"
#include "features/till_returns/domain/entities/returnable_sale.h"

#include <QString>
#include <optional>
#include <vector>

namespace zarvo {

// Whole units of one invoice line coming back: at least 1, at most the
// line's whole units left.
struct ReturnPick {
    ReturnableLine line;
    qint64 quantity = 0;
    bool operator==(const ReturnPick&) const = default;
};

// One priced pick.
struct ReturnLineAmounts {
    ReturnPick pick;
    Halalas discountHalalas; // the part of the units' gross that was discount
    Halalas netHalalas; // taxable, after discount
    Halalas taxHalalas; // this line's own VAT
    bool operator==(const ReturnLineAmounts&) const = default;
};

// The priced return. Its VAT is taken per rate bucket, so it is not the sum
// of the lines' VAT.
struct ReturnTotals {
    std::vector<ReturnLineAmounts> lines;
    Halalas netHalalas;
    Halalas taxHalalas;

    [[nodiscard]] Halalas discountHalalas() const;
    [[nodiscard]] Halalas subtotalHalalas() const { return netHalalas + discountHalalas(); }
    [[nodiscard]] Halalas totalHalalas() const { return netHalalas + taxHalalas; }
    // The priced line of an invoice line; none when it is not picked.
    [[nodiscard]] const ReturnLineAmounts* lineFor(qint64 lineNumber) const;
    [[nodiscard]] QString toString() const;
    bool operator==(const ReturnTotals&) const = default;
};

// How money goes back. The wire values are what the refund rows hold and
// what a till session's refund figures are summed by.
enum class RefundMethod { card, cashDrawer, cashElsewhere };

struct RefundMethods {
    // "card" or "cash".
    [[nodiscard]] static QString methodOf(RefundMethod method);
    // None, "drawer" or "elsewhere".
    [[nodiscard]] static std::optional<QString> sourceOf(RefundMethod method);
    // Card for a card payment, else cash from the drawer.
    [[nodiscard]] static RefundMethod forPayment(const SalePayment& payment);
    // A stored refund row: "card" is card, source "elsewhere" is cash from
    // elsewhere, any other row cash from the drawer.
    [[nodiscard]] static RefundMethod fromStored(const QString& method, const std::optional<QString>& source);
    // "card", "cashDrawer", "cashElsewhere"
    [[nodiscard]] static QString nameOf(RefundMethod method);
};

struct ReturnRefund {
    RefundMethod method = RefundMethod::cashDrawer;
    Halalas halalas;

    // {"method": "cash", "source": "drawer", "amount": 12.5}; no "source"
    // for the card.
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] QString toString() const;
    bool operator==(const ReturnRefund&) const = default;
};

// The reasons offered to the cashier. The return carries only the text.
enum class ReturnReason { damaged, wrongItem, changedMind, expired, other };
[[nodiscard]] QString nameOf(ReturnReason reason);

// A return ready to submit: a sale, at least one pick, a reason of 1 to 500
// characters and a total within what the invoice may still be credited;
// the refunds add up to the total.
struct ReturnRequest {
    QString orderUuid;
    ReturnableInvoice invoice;
    ReturnTotals totals;
    QString reason;
    std::vector<ReturnRefund> refunds;

    [[nodiscard]] QString toString() const;
    bool operator==(const ReturnRequest&) const = default;
};

} // namespace zarvo
