#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace zarvo {

// Keeps one copy of the program running. A later copy hands its command-line
// arguments (one JSON array of UTF-8 strings) to the first over a local
// channel named `name`, and ends with exit code 0; the first copy passes the
// list to `onSecondWindow` and comes to the front.
class SingleInstancePlugin {
public:
    virtual ~SingleInstancePlugin() = default;
    // True when this process is the only instance (it now listens for later
    // copies). When another instance took the hand-over, the process ends
    // before this returns.
    virtual bool ensureSingleInstance(const QStringList& arguments, const QString& name,
                                      std::function<void(const QStringList&)> onSecondWindow) = 0;
};

} // namespace zarvo
