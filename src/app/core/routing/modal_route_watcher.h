#pragma once

// How many non-opaque modals (dialogs, sheets, side sheets, the spotlight)
// are open over the main window. The main window's modal host alone writes
// it; whoever must hold back while a modal is up (the renewal strip, the
// router) reads it or listens to its change.

#include <QObject>

namespace zarvo {

class ModalRouteWatcher : public QObject {
    Q_OBJECT
public:
    static ModalRouteWatcher& instance();
    // The current count.
    [[nodiscard]] static int open() { return instance().m_open; }

    // A counted modal was pushed.
    void didPush();
    // A counted modal started to close (or was removed); never below zero.
    void didPop();

Q_SIGNALS:
    void openChanged(int open);

private:
    ModalRouteWatcher() = default;
    int m_open = 0;
};

} // namespace zarvo
