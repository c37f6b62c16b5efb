#pragma once

// The call table over the system's own functions (Windows only).

#include "windows/win32_calls.h"

namespace zarvo::host::win32 {

// One table for the process; it holds no state of its own.
Calls& systemCalls();

// onWindowMessage for a MSG as a native event filter is handed it.
bool onNativeMessage(Calls& calls, Handle ours, const void* msg);

} // namespace zarvo::host::win32
