#pragma once

// How the till words an e-invoicing refusal: the cashier's sentence for a
// sale (or a credit note) the device will not sign.

#include "core/error/bilingual_text.h"
#include "core/zatca/renewal/renewal_rules.h"
#include "core/zatca/sale/zatca_sale_signer.h"
#include "core/zatca/unit/zatca_labels.h"

namespace zarvo {

// The sentence for `refusal`; `renewal` is the renewal as it stands (its
// pause text words renewalInProgress, its dates written by `writeDate`).
[[nodiscard]] BilingualText zatcaRefusalMessage(const ZatcaRefused& refusal, const RenewalView& renewal,
                                                const ZatcaLabels::DateWriter& writeDate);

} // namespace zarvo
