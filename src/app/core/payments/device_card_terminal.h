#pragma once

#include "core/payments/card_terminal.h"

#include <memory>

namespace zarvo {

// The card reader of this device: none on this desktop, so the terminal
// that refuses every charge. Kept in a file of its own and called through
// the library's symbol table, so a development preload may stand in a
// scripted reader for a demonstration run; the program has no switch for it.
[[nodiscard]] std::shared_ptr<CardTerminal> deviceCardTerminal();

} // namespace zarvo
