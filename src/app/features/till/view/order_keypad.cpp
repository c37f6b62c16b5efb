/*
 * Turns one key press of the order keypad into the events that should follow from it, without
 * changing any state itself. keyTap() finds the target line, works out the next buffer and drops
 * the key if the result would be too large. Otherwise it sends the new buffer first and then
 * whatever applyBuffer() makes of it for the active field. An empty result means that the key is
 * ignored.
 */
#include "features/till/view/order_keypad.h"

#include "features/till/view/payment_keypad.h"

#include <cmath>

namespace zarvo {

namespace OrderActions {

namespace {

// A line whose total would not fit nine integer digits of riyals is refused
// key by key, as the payment keypad refuses such an amount.
constexpr double kMaxLineRiyals = 999'999'999.99;

// The finite test catches a product that overflowed. For example 999 × 1,000,000 passes, while
// 1,000 × 1,000,000 is above the limit and is refused.
bool fits(double unitPrice, double quantity)
{
    const double product = unitPrice * quantity;
    return std::isfinite(product) && std::abs(product) <= kMaxLineRiyals;
}

// Counts the characters before the dot: "125" gives 3, "12.5" gives 2 and ".5" gives 0.
int integerDigits(const QString& buffer)
{
    const qsizetype dot = buffer.indexOf(u'.');
    return int(dot < 0 ? buffer.size() : dot);
}

std::optional<qint64> wholeNumber(const QString& text)
{
    // Empty text, "1.5" and a number beyond 64 bits fail to parse and give no value.
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

std::optional<double> decimal(const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional(value) : std::nullopt;
}

// Whether the buffer, applied in `mode`, keeps the line representable.
bool bufferFits(const PosCartLineEntity& line, KeypadMode mode, const QString& buffer)
{
    if (integerDigits(buffer) > kMaxIntegerDigits) {
        return false;
    }
    switch (mode) {
    case KeypadMode::qty:
        if (const std::optional<qint64> qty = wholeNumber(buffer)) {
            return fits(line.unitPrice, double(*qty));
        }
        // A buffer that does not read as a number passes, such as the empty one left by the last
        // backspace. It has to remain typable, and applyBuffer() sends no change for it.
        return true;
    case KeypadMode::price:
        if (const std::optional<double> price = decimal(buffer)) {
            return fits(*price, double(line.quantity));
        }
        return true;
    case KeypadMode::discount:
        return true;
    }
    return true;
}

} // namespace

const PosCartLineEntity* targetLine(const SectionState& tab)
{
    const OrderState& order = tab.order;
    if (order.items.empty()) {
        return nullptr;
    }
    if (order.selectedItem) {
        return order.line(*order.selectedItem);
    }
    return &order.items.back();
}

bool isLocked(const SectionState& tab, qint64 itemId)
{
    // Both parts are needed: the tab must have locked payments and this line must be among the
    // locked quantities.
    return tab.hasLockedPayments() && tab.payment.lockedQuantities.count(itemId) > 0;
}

std::vector<PosOrdersEvent> applyBuffer(qint64 itemId, KeypadMode mode, const QString& buffer)
{
    if (buffer.isEmpty()) {
        return {};
    }
    switch (mode) {
    case KeypadMode::qty: {
        const std::optional<qint64> qty = wholeNumber(buffer);
        // A typed "0" stays in the buffer but does not change the line, so "0" followed by "5"
        // sets 5. A price of 0, by contrast, is accepted below.
        if (!qty || *qty < 1) {
            return {};
        }
        return {PosOrdersEvents::UpdateQuantity{itemId, *qty}};
    }
    case KeypadMode::price: {
        const std::optional<double> price = decimal(buffer);
        if (!price || *price < 0) {
            return {};
        }
        return {PosOrdersEvents::UpdateUnitPrice{itemId, *price}};
    }
    case KeypadMode::discount: {
        const std::optional<double> percent = decimal(buffer);
        if (!percent) {
            return {};
        }
        // The holder holds the percent between 0 and 100.
        return {PosOrdersEvents::ApplyLineDiscount{itemId, *percent}};
    }
    }
    return {};
}

std::vector<PosOrdersEvent> keyTap(const SectionState& tab, const KeypadKey& key)
{
    const PosCartLineEntity* line = targetLine(tab);
    if (!line) {
        return {};
    }
    const QString buffer = tab.order.input;
    const KeypadMode mode = tab.order.activeField;
    const bool locked = isLocked(tab, line->itemId);
    std::optional<QString> next;
    switch (key.type) {
    case KeypadKeyType::selectField: {
        const KeypadMode field = key.mode.value_or(KeypadMode::qty);
        if (locked && field != KeypadMode::qty) {
            return {};
        }
        return {PosOrdersEvents::SelectField{field}};
    }
    case KeypadKeyType::toggleSign:
    case KeypadKeyType::quickAdd:
        return {};
    case KeypadKeyType::number:
        if (mode == KeypadMode::qty && key.label == QLatin1String(".")) {
            return {};
        }
        next = buffer + key.label;
        break;
    case KeypadKeyType::dot:
        if (mode == KeypadMode::qty || buffer.contains(u'.')) {
            return {};
        }
        next = buffer + u'.';
        break;
    case KeypadKeyType::backspace:
        if (!buffer.isEmpty()) {
            next = buffer.chopped(1);
            break;
        }
        // With an empty buffer, backspace has nothing to cut. In quantity mode it lowers the line
        // by one instead; in the other modes it does nothing.
        if (mode != KeypadMode::qty) {
            return {};
        }
        {
            const auto lockedAt = tab.payment.lockedQuantities.find(line->itemId);
            // The locked quantity is the floor. With 3 on the line and 2 locked, one press gives
            // 2, and the next is refused because 1 is below 2.
            const qint64 floor = locked && lockedAt != tab.payment.lockedQuantities.end() ? lockedAt->second : 0;
            if (locked && line->quantity - 1 < floor) {
                return {};
            }
        }
        // Reaching 0 removes the line in the holder.
        return {PosOrdersEvents::UpdateQuantity{line->itemId, line->quantity - 1}};
    }
    // Returning no events leaves the old buffer in place, so a refused digit does not appear.
    if (!next || !bufferFits(*line, mode, *next)) {
        return {};
    }
    std::vector<PosOrdersEvent> events;
    // Typing "2" after "1" in quantity mode sends the buffer "12", then the quantity 12.
    events.emplace_back(PosOrdersEvents::KeyInput{*next});
    for (PosOrdersEvent& event : applyBuffer(line->itemId, mode, *next)) {
        events.push_back(std::move(event));
    }
    return events;
}

} // namespace OrderActions

} // namespace zarvo
