#pragma once

// What the order pane sends for a key of its keypad: the buffer follows
// every key, and the target line follows the buffer in the chosen mode.
// Lines paid by an approved card keep their quantity and refuse price and
// discount keys.

#include "features/till/application/pos_orders_event.h"
#include "features/till/application/pos_orders_state.h"
#include "features/till/domain/entities/configuration_entities.h"

#include <vector>

namespace zarvo {

namespace OrderActions {

// The line the keypad edits: the selected one, else the last added one.
[[nodiscard]] const PosCartLineEntity* targetLine(const SectionState& tab);
// Whether the line's quantity is held by an approved card payment.
[[nodiscard]] bool isLocked(const SectionState& tab, qint64 itemId);
// The events of one key, in the order they are sent.
[[nodiscard]] std::vector<PosOrdersEvent> keyTap(const SectionState& tab, const KeypadKey& key);
// The events that apply a buffer to the line in a mode (none when the
// buffer does not read as a value of that mode).
[[nodiscard]] std::vector<PosOrdersEvent> applyBuffer(qint64 itemId, KeypadMode mode, const QString& buffer);

} // namespace OrderActions

} // namespace zarvo
