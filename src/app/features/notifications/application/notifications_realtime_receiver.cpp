/*
 * Turns each row of a realtime frame into an event for the attached list holder, which is locked
 * from a weak pointer on every call and so stays alive until the event is queued.
 */
#include "features/notifications/application/notifications_realtime_receiver.h"

#include "core/logging/logger.h"
#include "features/notifications/application/notifications_stream_bloc.h"
#include "features/notifications/data/notification_models.h"

namespace zarvo {

void NotificationsRealtimeReceiver::realTimeUpdate(const Json& row, bool isInsert)
{
    const std::shared_ptr<NotificationsStramBloc> holder = m_holder.lock();
    if (!holder || holder->isClosed()) {
        return;
    }
    NotificationPtr notification;
    try {
        notification = notification_wire::notificationEntityFromMap(row);
    } catch (const notification_wire::NotificationDecodeError& error) {
        logger().info(QStringLiteral("A realtime notification was dropped: ") + QString::fromUtf8(error.what()));
        return;
    }
    // The id is what the list tells a repeated frame by, so an entity without one goes no further.
    if (!notification || notification->notificationId.isEmpty()) {
        return;
    }
    holder->add(NotificationsStreamEvents::RealTimeUpdate{std::move(notification), isInsert});
}

void NotificationsRealtimeReceiver::refreshAll()
{
    if (const std::shared_ptr<NotificationsStramBloc> holder = m_holder.lock(); holder && !holder->isClosed()) {
        // The scope given here counts only while no list was requested; otherwise every requested
        // scope reloads.
        holder->add(NotificationsStreamEvents::Initialize{NotifScope::all});
    }
}

} // namespace zarvo
