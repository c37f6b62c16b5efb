#pragma once

// The fiscal side of a return as the return screens need it: an early check
// whether credit notes can be signed now, the submission itself, reprints
// and the receipts of credit notes stored on this device.

#include "core/zatca/sale/zatca_sale_signer.h"
#include "features/till/domain/receipt_data.h"
#include "features/till/domain/return_request.h"

#include <optional>
#include <variant>

#include <qcoro/qcorotask.h>

namespace zarvo {

// Signed, stored and queued; `printed` tells whether the receipt reached the
// printer.
struct ReturnDone {
    QString creditNoteNumber;
    ReceiptData receipt;
    bool printed = false;

    [[nodiscard]] ReturnDone withPrinted(bool value) const
    {
        ReturnDone copy = *this;
        copy.printed = value;
        return copy;
    }
    bool operator==(const ReturnDone&) const = default;
};

// E-invoicing refuses to issue a credit note now; nothing was stored.
struct ReturnRefused {
    ZatcaRefused refusal;
    bool operator==(const ReturnRefused&) const = default;
};

// The submission broke off before anything was stored.
struct ReturnFailed {
    bool operator==(const ReturnFailed&) const = default;
};

using ReturnOutcome = std::variant<ReturnDone, ReturnRefused, ReturnFailed>;
[[nodiscard]] QString toString(const ReturnOutcome& outcome);

class ReturnSubmitter {
public:
    virtual ~ReturnSubmitter() = default;

    // The refusal a credit note would meet now, or none.
    virtual QCoro::Task<std::optional<ZatcaRefused>> check() = 0;
    // ReturnDone or ReturnRefused. Throws only while nothing is stored yet:
    // once the return is committed the submission answers ReturnDone,
    // whatever becomes of the push, the receipt or the print.
    virtual QCoro::Task<ReturnOutcome> submit(ReturnRequest request) = 0;
    // Renders and prints; false on any failure (which is logged).
    virtual QCoro::Task<bool> reprint(ReceiptData receipt) = 0;
    // The receipt of a credit note stored on this device; none otherwise.
    virtual QCoro::Task<std::optional<ReceiptData>> storedReceipt(QString creditNoteNumber) = 0;
};

} // namespace zarvo
