/*
 * Keeps the one shared services object and signals a new unread count when it differs from the
 * stored one.
 */
#include "ui/widgets/app_bar/app_bar_services.h"

namespace zarvo {

AppBarServices& AppBarServices::instance()
{
    static AppBarServices services;
    return services;
}

void AppBarServices::setUnreadCount(int count)
{
    if (count == m_unread) {
        return;
    }
    m_unread = count;
    Q_EMIT unreadCountChanged(count);
}

} // namespace zarvo
