/*
 * Counts open modals in one shared object and signals each change; a pop at zero is ignored.
 */
#include "core/routing/modal_route_watcher.h"

namespace zarvo {

ModalRouteWatcher& ModalRouteWatcher::instance()
{
    // Never deleted, so it stays usable during static destruction.
    static ModalRouteWatcher* watcher = new ModalRouteWatcher();
    return *watcher;
}

void ModalRouteWatcher::modalPushed()
{
    ++m_open;
    Q_EMIT openChanged(m_open);
}

void ModalRouteWatcher::modalPopped()
{
    if (m_open > 0) {
        --m_open;
        Q_EMIT openChanged(m_open);
    }
}

} // namespace zarvo
