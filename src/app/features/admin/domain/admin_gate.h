#pragma once

#include <QObject>
#include <functional>

namespace zarvo {

// The gate in front of every change to how the device is set up. Other
// features reach the administrator's check through it.
class AdminGate {
public:
    virtual ~AdminGate() = default;
    // Runs `action` at once for an administrator by session or while an
    // elevation is active; otherwise asks for an administrator's credentials
    // over `context` (a widget) and runs it once they are accepted, never
    // after the dialog was closed.
    virtual void elevatedThen(QObject* context, std::function<void()> action) = 0;
};

} // namespace zarvo
