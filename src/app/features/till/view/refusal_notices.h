#pragma once

// How the till shows an e-invoicing refusal: the sentence for a sale the
// device will not sign (worded in the till's domain) in a screen's language,
// and the card for a signed sale the back-end refused.

#include "core/error/bilingual_text.h"
#include "core/zatca/renewal/renewal_rules.h"
#include "core/zatca/sale/invoice_status.h"
#include "core/zatca/sale/zatca_sale_signer.h"
#include "features/till/domain/refused_sale_cards.h"
#include "ui/widgets/app_flash_message.h"

#include <functional>

class QWidget;

namespace zarvo {

// The cashier's sentence for a refusal in `context`'s language; `renewal` is
// the renewal as it stands (its pause text words renewalInProgress).
[[nodiscard]] QString zatcaRefusalMessage(const QWidget* context, const ZatcaRefused& refusal, const RenewalView& renewal);

// An error card for one refused signed sale: the invoice number as a
// left-to-right island, the reason (the back-end's message, else its code)
// as a first-strong island, and what the till does about it. No accent bar,
// no close button.
class SyncRefusalNotice : public AppFlashMessage {
    Q_OBJECT
public:
    explicit SyncRefusalNotice(RefusedSignedSale refusal, QWidget* parent = nullptr);
    [[nodiscard]] static BilingualText title(const RefusedSignedSale& refusal);
    [[nodiscard]] static BilingualText message(const RefusedSignedSale& refusal);
};

// The till's refusal card for the screens of other features.
class TillRefusedSaleCards final : public RefusedSaleCards {
public:
    [[nodiscard]] QWidget* card(const RefusedSignedSale& refused, QWidget* parent) const override;
};

} // namespace zarvo
