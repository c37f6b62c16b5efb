#pragma once

// The till's card for an invoice the e-invoicing portal refused, for the
// screens of other features that list refused invoices (the close sheet).

class QWidget;

namespace zarvo {

struct RefusedSignedSale;

class RefusedSaleCards {
public:
    virtual ~RefusedSaleCards() = default;
    // A new card for `refused`, owned by `parent`.
    [[nodiscard]] virtual QWidget* card(const RefusedSignedSale& refused, QWidget* parent) const = 0;
};

} // namespace zarvo
