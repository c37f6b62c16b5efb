#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace zarvo {

// Keeps one copy of the program running. A later copy hands its command-line
// arguments (one JSON array of UTF-8 strings) to the first over a local
// channel named `name`, and ends with exit code 0; the first copy passes the
// list to `onSecondWindow` and comes to the front.
//
// The channel belongs to the copy that holds the instance lock. A copy
// started while the holder is still on its way to listening finds nobody to
// hand over to; if it took the channel itself, the holder would hand its own
// arguments to it and end, leaving only the copy that may not open the
// store.
class SingleInstancePlugin {
public:
    virtual ~SingleInstancePlugin() = default;
    // First offers the arguments to a copy listening on `name`; when one took
    // them, the process ends before this returns. Otherwise, only when
    // `holdsInstanceLock`, this process listens on `name` (taking over a
    // channel a crashed copy left behind) and the answer is true; a copy
    // without the lock never listens on, nor removes, the channel, and the
    // answer is false.
    virtual bool ensureSingleInstance(const QStringList& arguments, const QString& name, bool holdsInstanceLock,
                                      std::function<void(const QStringList&)> onSecondWindow) = 0;
};

} // namespace zarvo
