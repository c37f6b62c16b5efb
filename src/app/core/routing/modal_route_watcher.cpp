#include "core/routing/modal_route_watcher.h"

namespace zarvo {

ModalRouteWatcher& ModalRouteWatcher::instance()
{
    static ModalRouteWatcher watcher;
    return watcher;
}

void ModalRouteWatcher::didPush()
{
    ++m_open;
    Q_EMIT openChanged(m_open);
}

void ModalRouteWatcher::didPop()
{
    if (m_open > 0) {
        --m_open;
        Q_EMIT openChanged(m_open);
    }
}

} // namespace zarvo
