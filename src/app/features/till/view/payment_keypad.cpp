/*
 * Turns taps and keypad presses on the payment step into lists of order events, without changing
 * any state itself. Each action reads a tab snapshot and returns the events to apply in order; an
 * empty list means the tap has no effect. Key presses pass through keyTap, which finds the
 * selected tender and has paymentKeyEffect work out the new text and amount. The typed text and
 * the tender's amount are separate values, so one press can update both or the text alone.
 */
#include "features/till/view/payment_keypad.h"

#include "core/helpers/money/money.h"
#include "core/helpers/money/typed_amount.h"

namespace zarvo {

namespace {

// Counts the characters before the dot, or the whole text when there is none: "12.5" gives 2.
int integerDigits(const QString& buffer)
{
    const qsizetype dot = buffer.indexOf(u'.');
    return int(dot < 0 ? buffer.size() : dot);
}

// The most nine integer digits hold.
constexpr Halalas kMaxAmount{99'999'999'999};

// Limits card amounts only, since cash may exceed what is due. Both paths return a value, which
// the quick-add key relies on when it dereferences the result.
std::optional<Halalas> capped(Halalas amount, bool isCard, Halalas cap)
{
    if (isCard && amount > cap) {
        return cap;
    }
    return amount;
}

// The pointer refers into the tab's own tender list, so it must not outlive that tab or a change
// to the list.
const TenderEntity* tenderById(const SectionState& tab, const QString& id)
{
    for (const TenderEntity& tender : tab.payment.tenders) {
        if (tender.id == id) {
            return &tender;
        }
    }
    return nullptr;
}

// An amount as the holder's events carry it: riyals, exact for whole halalas.
double riyals(Halalas amount) { return amount.toRiyals(); }

} // namespace

// Text that cannot be read as an amount counts as zero.
Halalas typedAmount(const QString& buffer) { return halalasFromTypedText(buffer).value_or(Halalas()); }

// An empty result means the key is ignored. An effect without an amount changes the text but
// leaves the tender's amount as it is.
std::optional<PaymentKeyEffect> paymentKeyEffect(const KeypadKey& key, const QString& buffer, bool isPreFilled,
                                                 bool isCard, Halalas cap)
{
    switch (key.type) {
    case KeypadKeyType::number: {
        // Pre-filled text is replaced by the first digit, not extended: 7 pressed on a pre-filled
        // "50.00" gives "7".
        const QString start = isPreFilled ? QString() : buffer;
        const qsizetype dot = start.indexOf(u'.');
        // Two decimals are the limit: for "12.34", 5 - 2 - 1 = 2, so a further digit is refused.
        if (dot >= 0 && start.size() - dot - 1 >= 2) {
            return std::nullopt;
        }
        const QString next = start + key.label;
        if (integerDigits(next) > kMaxIntegerDigits) {
            return std::nullopt;
        }
        const Halalas amount = typedAmount(next);
        // A typed digit that would take a card over its cap is refused outright, whereas quick-add
        // below lowers the sum to the cap.
        if (isCard && amount > cap) {
            return std::nullopt;
        }
        return PaymentKeyEffect{next, false, amount};
    }
    case KeypadKeyType::dot: {
        const QString start = isPreFilled ? QStringLiteral("0") : buffer;
        if (start.contains(u'.')) {
            return std::nullopt;
        }
        return PaymentKeyEffect{start + u'.', false, std::nullopt};
    }
    case KeypadKeyType::backspace: {
        // Pre-filled text goes as a whole, and the amount becomes zero with it.
        if (isPreFilled) {
            return PaymentKeyEffect{QString(), false, Halalas()};
        }
        if (buffer.isEmpty()) {
            return std::nullopt;
        }
        const QString next = buffer.chopped(1);
        return PaymentKeyEffect{next, false, typedAmount(next)};
    }
    case KeypadKeyType::toggleSign:
        // Amounts on the payment pane are never negative: the key clears.
        return PaymentKeyEffect{QString(), false, Halalas()};
    case KeypadKeyType::quickAdd: {
        // Quick-add builds on the text even when it is pre-filled, and its result is pre-filled
        // again, so presses add up while the next digit starts over. With a card cap of 100.00,
        // "80" plus 50 makes 130.00 and is lowered to 100.00.
        const Halalas sum = typedAmount(buffer) + Halalas::fromRiyals(key.value.value_or(0));
        if (sum > kMaxAmount) {
            return std::nullopt;
        }
        const Halalas amount = *capped(sum, isCard, cap);
        return PaymentKeyEffect{amount.text(), true, amount};
    }
    case KeypadKeyType::selectField:
        break;
    }
    return std::nullopt;
}

namespace PaymentActions {

// A zero amount selects the tender with empty text and no pre-fill mark.
PosOrdersEvents::UpdatePaymentInput select(const TenderEntity& tender)
{
    const bool hasAmount = tender.amount > Halalas();
    return PosOrdersEvents::UpdatePaymentInput{hasAmount ? tender.amount.text() : QString(), tender.id, hasAmount};
}

PosOrdersEvents::UpdatePaymentInput clearInput() { return PosOrdersEvents::UpdatePaymentInput{QString(), std::nullopt, false}; }

namespace {

// A new tender of what is still to pay (nothing when that is 0), selected.
std::vector<PosOrdersEvent> addAndSelect(const SectionState& tab, const char* method, const QString& newId)
{
    TenderEntity added;
    added.id = newId;
    added.method = QString::fromLatin1(method);
    // When the tenders already exceed the total, the remainder is negative and the new tender
    // starts at zero.
    added.amount = max(tab.remaining(), Halalas());
    // The add comes first so that the tender exists when the second event selects it by the same
    // id.
    return {PosOrdersEvents::AddTender{added.method, riyals(added.amount), added.id}, select(added)};
}

} // namespace

// An existing cash tender is selected again instead of adding a second one; newId is then unused.
std::vector<PosOrdersEvent> cashTap(const SectionState& tab, const QString& newId)
{
    for (const TenderEntity& tender : tab.payment.tenders) {
        if (tender.method == QLatin1String(kCashMethod)) {
            return {select(tender)};
        }
    }
    return addAndSelect(tab, kCashMethod, newId);
}

std::vector<PosOrdersEvent> cardTap(const SectionState& tab, const QString& newId)
{
    if (tab.hasPendingTender()) {
        return {};
    }
    return addAndSelect(tab, kCardMethod, newId);
}

// Tapping the selected tender again deselects it; an unknown id does nothing.
std::vector<PosOrdersEvent> tenderTap(const SectionState& tab, const QString& tenderId)
{
    const TenderEntity* tender = tenderById(tab, tenderId);
    if (!tender) {
        return {};
    }
    if (tab.payment.selectedTenderId == tenderId) {
        return {clearInput()};
    }
    return {select(*tender)};
}

std::vector<PosOrdersEvent> removeTap(const SectionState& tab, const QString& tenderId)
{
    const auto& tenders = tab.payment.tenders;
    for (size_t i = 0; i < tenders.size(); ++i) {
        const TenderEntity& tender = tenders[i];
        if (tender.id != tenderId) {
            continue;
        }
        // A card that may have taken money stays (the holder refuses too).
        if (tender.isCard() && tender.status != TenderStatus::idle && tender.status != TenderStatus::declined) {
            return {};
        }
        // The selection is cleared before the removal, so it does not point at a tender that is
        // gone. Removal goes by position, so the events must be applied to the same tender order
        // as in this tab.
        std::vector<PosOrdersEvent> events;
        if (tab.payment.selectedTenderId == tenderId) {
            events.emplace_back(clearInput());
        }
        events.emplace_back(PosOrdersEvents::RemoveTender{int(i)});
        return events;
    }
    return {};
}

std::vector<PosOrdersEvent> keyTap(const SectionState& tab, const KeypadKey& key)
{
    const PaymentState& payment = tab.payment;
    if (!payment.selectedTenderId) {
        return {};
    }
    const TenderEntity* tender = tenderById(tab, *payment.selectedTenderId);
    // A card's amount is locked once it leaves idle, even when declined, though a declined card
    // can still be removed. Cash stays editable after approval.
    if (!tender || (tender->isCard() && tender->status != TenderStatus::idle)) {
        return {};
    }
    const std::optional<PaymentKeyEffect> effect =
        paymentKeyEffect(key, payment.amountBuffer, payment.isPreFilled, tender->isCard(), tab.cardCapFor(tender->id));
    if (!effect) {
        return {};
    }
    std::vector<PosOrdersEvent> events;
    events.emplace_back(PosOrdersEvents::UpdatePaymentInput{effect->buffer, tender->id, effect->isPreFilled});
    if (effect->amount) {
        events.emplace_back(PosOrdersEvents::UpdateTender{tender->id, riyals(*effect->amount)});
    }
    return events;
}

// Returns the old amount of the first approved cash tender whose amount these events would change,
// or nothing. It must get the tab as it was before the events are applied, since afterwards the
// amounts would match.
std::optional<Halalas> receivedCashClearedBy(const SectionState& tab, const std::vector<PosOrdersEvent>& events)
{
    for (const PosOrdersEvent& event : events) {
        const auto* update = std::get_if<PosOrdersEvents::UpdateTender>(&event);
        if (!update) {
            continue;
        }
        const TenderEntity* tender = tenderById(tab, update->tenderId);
        if (tender && !tender->isCard() && tender->status == TenderStatus::approved
            && halalasOf(update->amount) != tender->amount) {
            return tender->amount;
        }
    }
    return std::nullopt;
}

} // namespace PaymentActions

} // namespace zarvo
