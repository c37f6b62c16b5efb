#pragma once

#include "core/helpers/json.h"
#include "core/networking/realtime/realtime_receivers.h"

#include <QString>
#include <optional>
#include <stdexcept>

namespace zarvo {

// A realtime frame whose data does not have the shape its feature needs. The
// websocket manager drops the frame and keeps the link.
class RealtimeFrameError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Routes each back-end notification frame to the feature it belongs to, by
// the "feature_type" of its data. Values of the wrong kind fail the whole
// frame before anything is handed on, so nothing partial is applied.
class WebSocketNotificationService {
public:
    explicit WebSocketNotificationService(RealtimeReceivers receivers = {});

    // Throws RealtimeFrameError when "data" is not a JSON text of an object,
    // "feature_type" is not a text, or the feature's fields have the wrong kind.
    void handleNotification(const Json& frame) const;
    // After a reconnect: ticket chat, the notification list and the location's
    // orders re-read what they may have missed.
    void handleReconnect() const;

    // The notification-list row for a decoded data object; none when the
    // frame must not reach the list.
    [[nodiscard]] static std::optional<Json> bellRowFor(const Json& data);

    [[nodiscard]] const RealtimeReceivers& receivers() const { return m_receivers; }

private:
    void insertIntoList(const Json& data) const;
    void routeOrderFrame(const Json& frame, const QString& type, bool isSub) const;
    void handleTasks(const Json& data) const;
    void handleTasksComments(const Json& data) const;
    void handleTickets(const Json& data) const;
    void handleChats(const Json& data) const;
    void handleItemQuantity(const Json& data) const;

    RealtimeReceivers m_receivers;
};

} // namespace zarvo
