#pragma once

// Keeps a modal from being closed while it is busy: Escape and the barrier
// do nothing and the header's close control is drawn disabled. Placed on the
// modal's content (or any widget inside it).

#include "ui/layout/scopes.h"

namespace zarvo {

class ModalBusyLock : public InheritedScope {
    Q_OBJECT
public:
    static ModalBusyLock* install(QWidget* host, bool busy);
    [[nodiscard]] bool busy() const { return m_busy; }
    // Dependents re-render only when the flag changes.
    void setBusy(bool busy);

    // The nearest lock's flag above `context`, false without one.
    [[nodiscard]] static bool isLocked(const QWidget* context);
    // Whether any lock inside `root`'s subtree (root included) is busy.
    [[nodiscard]] static bool anyLockedWithin(const QWidget* root);

Q_SIGNALS:
    void busyChanged(bool busy);

private:
    ModalBusyLock(QWidget* host, bool busy) : InheritedScope(host), m_busy(busy) {}
    void notifyModal();
    bool m_busy;
};

} // namespace zarvo
