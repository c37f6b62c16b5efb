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
    // opens. Nothing happens once `context` is gone, nor when the answer
    // finds a widget `context` no longer shown (its page left): the till
    // does not open over another page. `answered` runs once the entry knows
    // (or has given up), before the till or the sheet opens.
    virtual void enter(QObject* context, std::function<void()> openTill, std::function<void()> answered = {}) = 0;
};

} // namespace zarvo
