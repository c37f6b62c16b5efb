#pragma once

#include <QObject>
#include <functional>

namespace zarvo {

// The till's one entry for the pages in front of it: straight to the till
// while a session is open, else the session's opening first.
class TillEntry {
public:
    virtual ~TillEntry() = default;
    // Runs `openTill` once a session is known to be open; otherwise asks for
    // the session over `context` (a widget) and runs it once the session
    // opens, never after `context` is gone.
    virtual void enter(QObject* context, std::function<void()> openTill) = 0;
};

} // namespace zarvo
