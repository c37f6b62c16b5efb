#pragma once

// What the payment pane sends for each cashier action: the keypad keys on
// the selected tender's amount, the method tiles and the tender rows. The
// rules live here, apart from the widgets, so each is one row of a table.

#include "core/helpers/money/halalas.h"
#include "features/till/application/pos_orders_event.h"
#include "features/till/application/pos_orders_state.h"
#include "features/till/domain/entities/configuration_entities.h"

#include <QString>
#include <optional>
#include <vector>

namespace zarvo {

// The typing state after a key, and the tender's new amount when the key
// changed it (the "." key does not).
struct PaymentKeyEffect {
    QString buffer;
    bool isPreFilled = false;
    std::optional<Halalas> amount;
    friend bool operator==(const PaymentKeyEffect&, const PaymentKeyEffect&) = default;
};

// One key on the selected tender. None: the key is ignored (a third
// decimal, a second ".", a tenth integer digit, a card amount above `cap`,
// Del on nothing). `cap` only binds a card tender.
[[nodiscard]] std::optional<PaymentKeyEffect> paymentKeyEffect(const KeypadKey& key, const QString& buffer,
                                                                bool isPreFilled, bool isCard, Halalas cap);

// The buffer read as an amount: 0 for text that is empty or unreadable.
[[nodiscard]] Halalas typedAmount(const QString& buffer);

// The events of the payment pane, each list in the order it is sent.
namespace PaymentActions {

// Selecting a tender: its amount pre-filled when it has one.
[[nodiscard]] PosOrdersEvents::UpdatePaymentInput select(const TenderEntity& tender);
[[nodiscard]] PosOrdersEvents::UpdatePaymentInput clearInput();

// The Cash tile: a sale gets one cash tender from this pane; a second tap
// selects it.
[[nodiscard]] std::vector<PosOrdersEvent> cashTap(const SectionState& tab, const QString& newId);
// The Card tile: a new card tender each tap, none while a charge is pending.
[[nodiscard]] std::vector<PosOrdersEvent> cardTap(const SectionState& tab, const QString& newId);
[[nodiscard]] std::vector<PosOrdersEvent> tenderTap(const SectionState& tab, const QString& tenderId);
[[nodiscard]] std::vector<PosOrdersEvent> removeTap(const SectionState& tab, const QString& tenderId);
// A keypad key on the tab's selected tender; nothing without one, or for a
// card whose charge has started or ended.
[[nodiscard]] std::vector<PosOrdersEvent> keyTap(const SectionState& tab, const KeypadKey& key);
// The cash confirmed as received that `events` would clear by giving its
// tender a new amount; none when they keep every confirmation.
[[nodiscard]] std::optional<Halalas> receivedCashClearedBy(const SectionState& tab, const std::vector<PosOrdersEvent>& events);

} // namespace PaymentActions

} // namespace zarvo
