/*
 * Turns realtime receiver calls into lines of text, so a test can compare what the link delivered,
 * with arguments and in order across features. recordingReceivers builds one set of receivers
 * around a single RealtimeCalls, and the receivers append to its list as they are called. The
 * textOf overloads render the arguments, writing "none" for an absent optional. The log is held by
 * shared_ptr, so it lives until the last receiver or test lets go of it.
 */
#pragma once

#include "core/networking/realtime/realtime_receivers.h"

#include <QStringList>
#include <memory>

namespace zarvo::test {

// Receivers that write each call they get, in order, into one shared list.
struct RealtimeCalls {
    QStringList calls;
    // What RecordingOrders::retainCount returns. It is read at call time, so a test can change it
    // after the receivers are built.
    int deliveryRetained = 1;
};

inline QString textOf(const std::optional<qint64>& value) { return value ? QString::number(*value) : QStringLiteral("none"); }
// An absent text and the text "none" give the same line.
inline QString textOf(const std::optional<QString>& value) { return value.value_or(QStringLiteral("none")); }
inline QString textOf(const std::optional<bool>& value)
{
    return value ? (*value ? QStringLiteral("true") : QStringLiteral("false")) : QStringLiteral("none");
}
// A JSON null that is present prints as "null", so it can be told from an absent value, "none".
inline QString textOf(const std::optional<Json>& value) { return value ? QString::fromStdString(value->dump()) : QStringLiteral("none"); }
inline QString textOf(const Json& value) { return QString::fromStdString(value.dump()); }
inline QString textOf(const TicketFrameScope& scope)
{
    // An unset flag prints as "none", so a scope with only the first flag set to true reads
    // "true/none".
    return textOf(scope.isRelatedToResponsible) + u'/' + textOf(scope.isRelatedToCreator);
}

class RecordingTasks final : public TasksRealtimeReceiver {
public:
    explicit RecordingTasks(std::shared_ptr<RealtimeCalls> log) : m_log(std::move(log)) {}
    void taskInsert(std::optional<qint64> id, const Json& task, const std::optional<Json>& message) override
    {
        // One arg call with several texts fills all markers in a single pass, so a "%1" inside the
        // JSON is left alone. Chained calls would replace it.
        m_log->calls << QStringLiteral("taskInsert(%1, %2, %3)").arg(textOf(id), textOf(task), textOf(message));
    }
    void taskUpdate(std::optional<qint64> id, const Json& task, const std::optional<Json>& message,
                    const std::optional<QString>& relatedTo) override
    {
        m_log->calls << QStringLiteral("taskUpdate(%1, %2, %3, %4)").arg(textOf(id), textOf(task), textOf(message), textOf(relatedTo));
    }
    void taskDelete(std::optional<qint64> id, const std::optional<Json>& message,
                    const std::optional<QString>& relatedTo) override
    {
        m_log->calls << QStringLiteral("taskDelete(%1, %2, %3)").arg(textOf(id), textOf(message), textOf(relatedTo));
    }
    void receiveComment(std::optional<qint64> taskId, std::optional<qint64> commentId, const std::optional<Json>& comment,
                        const QString& opt, const std::optional<Json>& message) override
    {
        m_log->calls << QStringLiteral("receiveComment(%1, %2, %3, %4, %5)")
                            .arg(textOf(taskId), textOf(commentId), textOf(comment), opt, textOf(message));
    }

private:
    std::shared_ptr<RealtimeCalls> m_log;
};

class RecordingTicketChat final : public TicketChatRealtimeReceiver {
public:
    explicit RecordingTicketChat(std::shared_ptr<RealtimeCalls> log) : m_log(std::move(log)) {}
    void deleteTicket(qint64 id, const std::optional<Json>& message, const TicketFrameScope& scope) override
    {
        // The number is filled in alone first, which can't bring in new markers; the two texts
        // then take %2 and %3 in one pass. Id 5 with no message and no flags gives
        // "deleteTicket(5, none, none/none)".
        m_log->calls << QStringLiteral("deleteTicket(%1, %2, %3)").arg(id).arg(textOf(message), textOf(scope));
    }
    void updateTicket(const Json& ticket, const TicketFrameScope& scope) override
    {
        m_log->calls << QStringLiteral("updateTicket(%1, %2)").arg(textOf(ticket), textOf(scope));
    }
    void insertTicket(const Json& ticket, const TicketFrameScope& scope) override
    {
        m_log->calls << QStringLiteral("insertTicket(%1, %2)").arg(textOf(ticket), textOf(scope));
    }
    void receiveChat(const Json& chat, const QString& opt) override
    {
        // Only the id is logged, to keep the line short; a chat without one prints "id=null". The
        // chat must be a JSON object, since value throws on other types.
        m_log->calls << QStringLiteral("receiveChat(id=%1, %2)").arg(textOf(chat.value("id", Json())), opt);
    }
    void deleteChat(qint64 ticketId, const QString& chatId, const QString& opt) override
    {
        m_log->calls << QStringLiteral("deleteChat(%1, %2, %3)").arg(ticketId).arg(chatId, opt);
    }
    // Written without a prefix, unlike the RecordingOrders lines "location.resync()" and
    // "delivery.resync()", so the three stay distinct.
    void resync() override { m_log->calls << QStringLiteral("resync()"); }

private:
    std::shared_ptr<RealtimeCalls> m_log;
};

class RecordingNotifications final : public NotificationListReceiver {
public:
    explicit RecordingNotifications(std::shared_ptr<RealtimeCalls> log) : m_log(std::move(log)) {}
    void realTimeUpdate(const Json& row, bool isInsert) override
    {
        // Logged as "bell", not under the method's name, so expectations must use that word.
        m_log->calls << QStringLiteral("bell(%1, %2)").arg(textOf(row), isInsert ? QStringLiteral("insert") : QStringLiteral("update"));
    }
    void refreshAll() override { m_log->calls << QStringLiteral("refreshAll()"); }

private:
    std::shared_ptr<RealtimeCalls> m_log;
};

// One class fills both interfaces, and each override serves the two of them where they share a
// method. The name given at construction is the only thing that tells the location and delivery
// lines apart.
class RecordingOrders final : public LocationOrdersReceiver, public DeliveryRealtimeReceiver {
public:
    RecordingOrders(std::shared_ptr<RealtimeCalls> log, QString name) : m_log(std::move(log)), m_name(std::move(name)) {}
    void ingestOrder(const Json& frame) override { m_log->calls << m_name + QStringLiteral(".order(") + eventOf(frame) + u')'; }
    void ingestSubOrder(const Json& frame) override { m_log->calls << m_name + QStringLiteral(".subOrder(") + eventOf(frame) + u')'; }
    void resync() override { m_log->calls << m_name + QStringLiteral(".resync()"); }
    int retainCount() const override { return m_log->deliveryRetained; }

private:
    // Identifies a frame by its "channel" entry, or "?" when it has none. The receiver named
    // "delivery" given an order frame with channel "c" logs "delivery.order(c)". A channel that
    // isn't a string makes value throw.
    static QString eventOf(const Json& frame) { return QString::fromStdString(frame.value("channel", std::string("?"))); }
    std::shared_ptr<RealtimeCalls> m_log;
    QString m_name;
};

class RecordingChanges final : public RealtimeChangeSink {
public:
    explicit RecordingChanges(std::shared_ptr<RealtimeCalls> log) : m_log(std::move(log)) {}
    // QCoro tasks start at once and this body awaits nothing, so the line is in the log before the
    // caller gets the task back.
    QCoro::Task<void> applyRealtimeChange(ChangeEntry entry) override
    {
        m_log->calls << QStringLiteral("change(%1, %2, %3, %4, %5)")
                            .arg(entry.entityType, entry.operation, QString::number(entry.entityId),
                                 textOf(entry.data), entry.timestamp);
        // Makes the body a coroutine; without it the function would have to return a task itself.
        co_return;
    }

private:
    std::shared_ptr<RealtimeCalls> m_log;
};

inline RealtimeReceivers recordingReceivers(const std::shared_ptr<RealtimeCalls>& log)
{
    RealtimeReceivers receivers;
    receivers.tasks = std::make_shared<RecordingTasks>(log);
    receivers.ticketChat = std::make_shared<RecordingTicketChat>(log);
    receivers.notifications = std::make_shared<RecordingNotifications>(log);
    // Two separate objects of the same class, so the prefix shows which slot a frame was routed
    // to.
    receivers.locationOrders = std::make_shared<RecordingOrders>(log, QStringLiteral("location"));
    receivers.delivery = std::make_shared<RecordingOrders>(log, QStringLiteral("delivery"));
    receivers.changes = std::make_shared<RecordingChanges>(log);
    return receivers;
}

} // namespace zarvo::test
