#pragma once

namespace zarvo {

class WindowManagerPlugin;

// Holds the window's close request until the container's AppDatabase has
// closed for exit (at most 3 s), then lets the window close. The exit is
// never refused, and a run without a database closes at once.
void closeDatabaseOnWindowClose(WindowManagerPlugin& window);

} // namespace zarvo
