#pragma once

// The attendance screens' corner stack: its refresh reloads the page, and,
// where the session sees tickets, its chat side opens the tickets, restarts
// them on a refresh and rings while a listed ticket has unread comments.

#include "core/helpers/subscription.h"

#include <functional>

class QWidget;

namespace zarvo {

class FloatingActionButtons;

// The tickets as the chat side sees them; empty where there are none.
struct AttendanceChatSide {
    std::function<void()> open;
    std::function<void()> restart;
    std::function<bool()> unread;
    // Calls `changed` on every change of the tickets while the subscription lives.
    std::function<Subscription(std::function<void()> changed)> watch;
};

// Pins the stack in `host`'s bottom end corner. Its unread mark follows the
// tickets while `watching` (the host's member) lives.
FloatingActionButtons* pinAttendanceCorner(QWidget* host, std::function<void()> reload, const AttendanceChatSide& chat,
                                           Subscription& watching);

} // namespace zarvo
