#pragma once

#include <functional>
#include <memory>

namespace zarvo {

class AppDatabase;
class WindowManagerPlugin;

// Holds the window's close request until the database that `database` gives
// at that moment has closed for exit (at most 3 s), then lets the window
// close. The exit is never refused, and a run without a database (the
// provider answers null) closes at once.
void closeDatabaseOnWindowClose(WindowManagerPlugin& window, std::function<std::shared_ptr<AppDatabase>()> database);

} // namespace zarvo
