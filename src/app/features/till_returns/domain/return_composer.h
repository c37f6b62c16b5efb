#pragma once

// Prices a return exactly as the e-invoicing rules price a credit note, in
// integer halalas, and turns the priced return into the fiscal snapshot and
// document kind the signer needs. Pure: no state, no collaborators.

#include "core/zatca/fiscal_snapshot.h"
#include "core/zatca/ubl_invoice_builder.h"
#include "features/till/domain/return_request.h"

#include <QString>
#include <stdexcept>
#include <vector>

namespace zarvo {

// A line the back-end reports as sold 0 times has no per-unit share of its
// discount; it is never returnable, and pricing it is refused.
class UnpriceableLineException : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

class ReturnComposer {
public:
    // The picks in their order, totalled with VAT per rate bucket.
    [[nodiscard]] ReturnTotals of(const std::vector<ReturnPick>& picks) const;

    // One pick: gross = unit price × units, discount = the line discount's
    // share of the units (all of the gross for a free line, never more than
    // the gross), net = gross − discount, VAT of the net at the line's rate.
    [[nodiscard]] static ReturnLineAmounts priceOf(const ReturnPick& pick);
    [[nodiscard]] static FiscalLine fiscalLineOf(const ReturnLineAmounts& line);
    [[nodiscard]] static FiscalSnapshot snapshotOf(const ReturnRequest& request, const QString& sellerName,
                                                   const QString& sellerVat);
    [[nodiscard]] static ZatcaCreditNote kindOf(const ReturnRequest& request);
};

} // namespace zarvo
