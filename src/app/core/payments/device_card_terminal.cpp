/*
 * Each call makes a new terminal object, shared with no earlier caller.
 */
#include "core/payments/device_card_terminal.h"

namespace zarvo {

std::shared_ptr<CardTerminal> deviceCardTerminal() { return std::make_shared<UnsupportedCardTerminal>(); }

} // namespace zarvo
