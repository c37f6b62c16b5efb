#pragma once

// What the realtime dispatcher hands to the features. Each feature implements
// its receiver and the composition root registers it; a receiver that is not
// there (its screen or service does not exist yet) means the frame is
// dropped, not queued: the reconnect refresh and the features' own paging
// recover what was missed.

#include "core/helpers/json.h"
#include "core/helpers/ticket_frame_scope.h"
#include "core/sync/domain/change_entry.h"

#include <QString>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace zarvo {

// The task state holder. `task` and `comment` are the wire objects; the
// feature's mappers turn them into entities and may throw on a bad one.
class TasksRealtimeReceiver {
public:
    virtual ~TasksRealtimeReceiver() = default;
    virtual void taskInsert(std::optional<qint64> taskId, const Json& task, const std::optional<Json>& message) = 0;
    virtual void taskUpdate(std::optional<qint64> taskId, const Json& task, const std::optional<Json>& message,
                            const std::optional<QString>& relatedTo) = 0;
    virtual void taskDelete(std::optional<qint64> taskId, const std::optional<Json>& message,
                            const std::optional<QString>& relatedTo) = 0;
    // `comment` is set for an insert, none for a delete.
    virtual void receiveComment(std::optional<qint64> taskId, std::optional<qint64> commentId,
                                const std::optional<Json>& comment, const QString& opt,
                                const std::optional<Json>& message) = 0;
};

// The ticket chat state holder.
class TicketChatRealtimeReceiver {
public:
    virtual ~TicketChatRealtimeReceiver() = default;
    virtual void deleteTicket(qint64 ticketId, const std::optional<Json>& message, const TicketFrameScope& scope) = 0;
    virtual void updateTicket(const Json& ticket, const TicketFrameScope& scope) = 0;
    virtual void insertTicket(const Json& ticket, const TicketFrameScope& scope) = 0;
    // `chat` is the frame's data with its "id" set to the comment id.
    virtual void receiveChat(const Json& chat, const QString& opt) = 0;
    virtual void deleteChat(qint64 ticketId, const QString& chatId, const QString& opt) = 0;
    // Re-read what may have been missed while the link was down.
    virtual void resync() = 0;
};

// The notification (bell) list.
class NotificationListReceiver {
public:
    virtual ~NotificationListReceiver() = default;
    // `row` is a notification in its wire form; the list decodes it and
    // ignores a row without an id.
    virtual void realTimeUpdate(const Json& row, bool isInsert) = 0;
    // Reload every scope from the back-end.
    virtual void refreshAll() = 0;
};

// The location orders service; it takes the whole frame.
class LocationOrdersReceiver {
public:
    virtual ~LocationOrdersReceiver() = default;
    virtual void ingestOrder(const Json& frame) = 0;
    virtual void ingestSubOrder(const Json& frame) = 0;
    // Re-read what may have been missed while the link was down: frames of
    // orders placed meanwhile were never sent to this terminal.
    virtual void resync() = 0;
};

// The delivery hub; it takes frames only while a listener retains it.
class DeliveryRealtimeReceiver {
public:
    virtual ~DeliveryRealtimeReceiver() = default;
    [[nodiscard]] virtual int retainCount() const = 0;
    virtual void ingestOrder(const Json& frame) = 0;
    virtual void ingestSubOrder(const Json& frame) = 0;
};

// The pull engine's entry for changes that arrive over the realtime link.
class RealtimeChangeSink {
public:
    virtual ~RealtimeChangeSink() = default;
    virtual QCoro::Task<void> applyRealtimeChange(ChangeEntry entry) = 0;
};

struct RealtimeReceivers {
    std::shared_ptr<TasksRealtimeReceiver> tasks;
    std::shared_ptr<TicketChatRealtimeReceiver> ticketChat;
    std::shared_ptr<NotificationListReceiver> notifications;
    std::shared_ptr<LocationOrdersReceiver> locationOrders;
    std::shared_ptr<DeliveryRealtimeReceiver> delivery;
    std::shared_ptr<RealtimeChangeSink> changes;
};

} // namespace zarvo
