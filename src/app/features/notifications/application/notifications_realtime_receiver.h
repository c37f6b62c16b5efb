#pragma once

// The realtime link's way into the notification list: a notification a
// frame carries goes to the shell's list holder once one is attached (a
// frame before that, or after it went, is dropped: the list's first load
// and the reconnect reload recover it).

#include "core/networking/realtime/realtime_receivers.h"

#include <memory>

namespace zarvo {

class NotificationsStramBloc;

class NotificationsRealtimeReceiver final : public NotificationListReceiver {
public:
    void attach(const std::shared_ptr<NotificationsStramBloc>& holder) { m_holder = holder; }

    // Decodes the notification and hands it to the list; a row that does
    // not decode, of a kind the centre does not show or without an id is
    // dropped (its kind and the cause go to the log, never its text).
    void realTimeUpdate(const Json& row, bool isInsert) override;
    void refreshAll() override;

private:
    std::weak_ptr<NotificationsStramBloc> m_holder;
};

} // namespace zarvo
