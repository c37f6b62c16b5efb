#include "ui/widgets/modal_busy_lock.h"

#include "ui/widgets/modal_host.h"

#include <QCoreApplication>

namespace zarvo {

ModalBusyLock* ModalBusyLock::install(QWidget* host, bool busy)
{
    if (auto* existing = static_cast<ModalBusyLock*>(InheritedScope::on(host, staticMetaObject))) {
        existing->setBusy(busy);
        return existing;
    }
    auto* lock = new ModalBusyLock(host, busy);
    if (busy) {
        lock->notifyModal();
    }
    return lock;
}

void ModalBusyLock::setBusy(bool busy)
{
    if (busy == m_busy) {
        return;
    }
    m_busy = busy;
    notifySubtree(ScopeChangedEvent::other);
    notifyModal();
    Q_EMIT busyChanged(busy);
}

void ModalBusyLock::notifyModal()
{
    // The modal's header may sit beside the locked content rather than
    // under it: everything of the same modal re-renders too.
    if (ModalRoute* route = ModalRoute::of(host())) {
        for (QWidget* widget : route->panel()->findChildren<QWidget*>()) {
            if (widget != host() && !host()->isAncestorOf(widget)) {
                notifyScopeChanged(widget, ScopeChangedEvent::other);
            }
        }
    }
}

bool ModalBusyLock::isLocked(const QWidget* context)
{
    auto* lock = InheritedScope::nearest<ModalBusyLock>(context);
    return lock && lock->busy();
}

bool ModalBusyLock::anyLockedWithin(const QWidget* root)
{
    const auto locks = root->findChildren<ModalBusyLock*>();
    return std::any_of(locks.begin(), locks.end(), [](const ModalBusyLock* lock) { return lock->busy(); });
}

} // namespace zarvo
