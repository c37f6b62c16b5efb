#pragma once

// What every screen of one return reads: the lookup, the picks, the reason
// and refund method, the priced return and the outcome of its submission.
// All amounts are integer halalas.

#include "core/state/flows.h"
#include "features/till_returns/domain/return_composer.h"
#include "features/till_returns/domain/return_submitter.h"

#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace zarvo {

// How the current query was read.
enum class SaleSearchKind { orderNumber, qr, oldQr };

struct NotePrinted {
    QString number;
    bool printed = false;
    bool operator==(const NotePrinted&) const = default;
};

struct PosReturnState {
    QString query;
    LoadFlow<ReturnableSale> lookup;
    std::optional<SaleSearchKind> searchedBy;
    // Units picked per invoice line number; a line has an entry only while
    // at least one unit is picked.
    std::map<qint64, qint64> quantities;
    std::optional<ReturnReason> reasonKind;
    QString reason; // as entered: a preset's label or the typed words
    std::optional<RefundMethod> method;
    bool oneWay = false;
    bool reviewing = false;
    // Receipts of the sale's earlier credit notes this device stored.
    std::map<QString, ReceiptData> storedNotes;
    std::optional<QString> notePrinting;
    std::optional<NotePrinted> notePrinted;
    std::optional<ReturnTotals> totals;
    std::optional<ZatcaRefused> notice;
    bool submitting = false;
    bool reprinting = false;
    bool reprinted = false;
    std::optional<ReturnOutcome> outcome;

    // ---- derived ----
    [[nodiscard]] const ReturnableSale* sale() const { return lookup.value(); }
    [[nodiscard]] const ReturnableInvoice* invoice() const;
    [[nodiscard]] const ReturnableLine* lineOf(qint64 lineNumber) const;
    [[nodiscard]] qint64 quantityOf(qint64 lineNumber) const;
    [[nodiscard]] qint64 pickedUnits() const;
    [[nodiscard]] bool hasLines() const { return !quantities.empty(); }
    [[nodiscard]] bool allPicked() const;
    [[nodiscard]] Halalas totalHalalas() const;
    [[nodiscard]] Halalas remainingHalalas() const;
    [[nodiscard]] bool exceedsRemaining() const { return remainingHalalas() < totalHalalas(); }
    [[nodiscard]] QString trimmedReason() const { return reason.trimmed(); }
    // 1 to 500 UTF-16 code units after trimming.
    [[nodiscard]] bool reasonValid() const;
    [[nodiscard]] bool paidTwoWays() const;
    [[nodiscard]] bool followsPayments() const { return paidTwoWays() && !oneWay; }
    // What pays the total back. Following the sale's payments, the card
    // takes what its payments may still give back: the card paid, less
    // what earlier returns took beyond the cash (they went to the card
    // first), never below 0; the drawer the rest.
    [[nodiscard]] std::vector<ReturnRefund> refunds() const;
    [[nodiscard]] std::optional<ReturnRequest> request() const;
    [[nodiscard]] bool canSubmit() const;
    [[nodiscard]] const ReturnDone* done() const;

    // Every field; the customer's name and phone masked.
    [[nodiscard]] QString toString() const;
    bool operator==(const PosReturnState&) const = default;
};

[[nodiscard]] QString nameOf(SaleSearchKind kind);

} // namespace zarvo
