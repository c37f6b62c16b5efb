/*
 * Decodes broadcast notification frames and hands each one to the receiver its feature_type
 * selects. The frame carries its data as JSON text, so it is parsed once here and the handlers
 * work on the decoded object; order services still get the frame as it arrived. Handlers check the
 * fields they need before they look at whether a receiver is set, so a malformed frame throws
 * RealtimeFrameError even when nobody would have used it. A receiver that is not set means the
 * event is dropped. Unknown feature types and operations are logged and otherwise ignored. The
 * service keeps no state between frames beyond its receivers.
 */
#include "core/networking/realtime/web_socket_notification_service.h"

#include "core/error/bilingual_text.h"
#include "core/helpers/async.h"
#include "core/helpers/clock.h"
#include "core/helpers/json_reader.h"
#include "core/logging/dev_log.h"

#include <QRegularExpression>

namespace zarvo {

namespace {

const DevChannelLog& trace()
{
    static const DevChannelLog log = DevLog::channel(QStringLiteral("Realtime"));
    return log;
}

// Never returns, so code after a failed check may rely on the field being present and of the right
// type. The exception passes through handleNotification to its caller.
[[noreturn]] void reject(const char* what) { throw RealtimeFrameError(what); }

// The value must already be known to be a string, since get throws the JSON library's own type
// error otherwise; the callers here test is_string first.
QString textOf(const Json& value) { return QString::fromStdString(value.get<std::string>()); }

// A missing key and an explicit null count as the same thing. The contains test has to come first
// because at throws on a missing key.
bool isAbsent(const Json& data, const char* key) { return !data.contains(key) || data.at(key).is_null(); }

// A required text field.
QString requiredText(const Json& data, const char* key, const char* what)
{
    if (!data.contains(key) || !data.at(key).is_string()) {
        reject(what);
    }
    return textOf(data.at(key));
}

// A text field that may be absent.
std::optional<QString> optionalText(const Json& data, const char* key, const char* what)
{
    if (isAbsent(data, key)) {
        return std::nullopt;
    }
    if (!data.at(key).is_string()) {
        reject(what);
    }
    return textOf(data.at(key));
}

// An object field that may be absent ("message" objects are passed on unchanged).
std::optional<Json> optionalObject(const Json& data, const char* key, const char* what)
{
    if (isAbsent(data, key)) {
        return std::nullopt;
    }
    if (!data.at(key).is_object()) {
        reject(what);
    }
    return data.at(key);
}

// Returns a reference into data, not a copy, so the result is valid only while data lives. The
// task and comment handlers keep its address for the length of one call.
const Json& requiredObject(const Json& data, const char* key, const char* what)
{
    if (!data.contains(key) || !data.at(key).is_object()) {
        reject(what);
    }
    return data.at(key);
}

// Accepts JSON integers only: 7 passes, while 7.5, 7.0 and the text "7" give no value. Ids that
// arrive as text go through json_reader::integerOfText instead.
std::optional<qint64> integerOf(const Json& value)
{
    return value.is_number_integer() ? json_reader::integralOf(value) : std::nullopt;
}

// The frame's "data": a JSON text holding an object.
Json decodeData(const Json& frame)
{
    // The is_object and contains tests guard the at call, which would throw a different exception
    // type on a frame without data.
    if (!frame.is_object() || !frame.contains("data") || !frame.at("data").is_string()) {
        reject("the frame's data is not a text");
    }
    const std::string& text = frame.at("data").get_ref<const std::string&>();
    Json data = json_reader::parse(text);
    if (data.is_discarded() || !data.is_object()) {
        reject("the frame's data is not a JSON object");
    }
    return data;
}

// Lenient where feature_type is strict: a missing or null type becomes an empty string, which
// matches no driver event and no order prefix, so the frame is still processed.
QString typeOf(const Json& data) { return isAbsent(data, "type") ? QString() : jsonAsText(data.at("type")); }

// Anchored at both ends, so "flutter-order-driver-created" and "order-driver-assigned" do not
// match. The \z is stricter than $, which would also accept a trailing newline.
const QRegularExpression& driverEventPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^(order|suborder)-driver-(created|updated|deleted)\\z"));
    return pattern;
}

} // namespace

WebSocketNotificationService::WebSocketNotificationService(RealtimeReceivers receivers)
    : m_receivers(std::move(receivers))
{
}

void WebSocketNotificationService::handleNotification(const Json& frame) const
{
    const Json data = decodeData(frame);
    const QString featureType = requiredText(data, "feature_type", "feature_type is not a text");
    const QString type = typeOf(data);

    if (featureType == QLatin1String("notifications")) {
        insertIntoList(data);
    } else if (featureType == QLatin1String("task-info")) {
        handleTasks(data);
    } else if (featureType == QLatin1String("task-comment")) {
        handleTasksComments(data);
    } else if (featureType == QLatin1String("order-management")) {
        // Routing gets the untouched frame and the list gets the decoded data. The two are
        // independent: a frame that routeOrderFrame skips still reaches the notification list.
        routeOrderFrame(frame, type, false);
        insertIntoList(data);
    } else if (featureType == QLatin1String("suborder-management")) {
        routeOrderFrame(frame, type, true);
        insertIntoList(data);
    } else if (featureType == QLatin1String("ticket-comment")) {
        handleChats(data);
    } else if (featureType == QLatin1String("ticket-info")) {
        handleTickets(data);
    } else if (featureType == QLatin1String("item-quantity")) {
        handleItemQuantity(data);
    } else {
        // The text comes from the frame, so only its first 64 characters go into the log.
        trace()(QStringLiteral("unhandled feature_type ") + featureType.left(64));
    }
}

// Frames broadcast while the link was down are not replayed through this class, so the receivers
// called here are asked to bring themselves up to date instead.
void WebSocketNotificationService::handleReconnect() const
{
    if (m_receivers.ticketChat) {
        m_receivers.ticketChat->resync();
    }
    if (m_receivers.notifications) {
        m_receivers.notifications->refreshAll();
    }
    if (m_receivers.locationOrders) {
        m_receivers.locationOrders->resync();
    }
}

void WebSocketNotificationService::routeOrderFrame(const Json& frame, const QString& type, bool isSub) const
{
    // A driver event may also begin with "flutter-": the delivery hub wins.
    if (type.contains(QLatin1String("-driver-"))) {
        // With nobody retaining the hub the frame is dropped, not queued.
        if (!m_receivers.delivery || m_receivers.delivery->retainCount() <= 0) {
            trace()(QStringLiteral("delivery frame skipped: the delivery hub has no listener"));
            return;
        }
        isSub ? m_receivers.delivery->ingestSubOrder(frame) : m_receivers.delivery->ingestOrder(frame);
    } else if (type.startsWith(QLatin1String("flutter-"))) {
        if (!m_receivers.locationOrders) {
            return;
        }
        isSub ? m_receivers.locationOrders->ingestSubOrder(frame) : m_receivers.locationOrders->ingestOrder(frame);
    } else {
        trace()(QStringLiteral("order frame of type ") + type.left(64) + QStringLiteral(" reaches no order service"));
    }
}

// Turns a decoded frame into the row for the notification list, or gives no value when the frame
// should not appear there. Anything but a created, updated or deleted driver event passes through
// unchanged. For example, type "order-driver-updated" with a non-blank title and order id 42
// yields type "delivery-orders", opt "update" and order_id 42.
std::optional<Json> WebSocketNotificationService::bellRowFor(const Json& data)
{
    if (!data.is_object()) {
        return std::nullopt;
    }
    const QRegularExpressionMatch match = driverEventPattern().match(typeOf(data));
    if (!match.hasMatch()) {
        return data;
    }
    const bool isSub = match.captured(1) == QLatin1String("suborder");
    const QString action = match.captured(2);
    // Of the suborder driver events only "created" makes a row; updates and deletions still go to
    // the delivery hub through routeOrderFrame.
    if (isSub && action != QLatin1String("created")) {
        return std::nullopt;
    }
    // A driver event needs a title object with at least one non-blank text in some language. A
    // plain string title does not count, and neither does {"en": "  "}, because the text is
    // trimmed first.
    bool titled = false;
    if (data.contains("title") && data.at("title").is_object()) {
        for (const auto& [language, text] : data.at("title").items()) {
            if (text.is_string() && !textOf(text).trimmed().isEmpty()) {
                titled = true;
                break;
            }
        }
    }
    if (!titled) {
        return std::nullopt;
    }
    // Works on a copy, so the fields not overwritten below are kept and the caller's data stays as
    // decoded.
    Json row = data;
    row["type"] = isSub ? "delivery-sub-orders" : "delivery-orders";
    row["opt"] = action == QLatin1String("created") ? "insert" : action == QLatin1String("updated") ? "update" : "delete";
    const char* objectKey = isSub ? "sub_order" : "order";
    // The id may arrive as a number or as text. If it is missing or unreadable the row is still
    // produced, with a null id under order_id or sub_order_id.
    std::optional<qint64> id;
    if (data.contains(objectKey) && data.at(objectKey).is_object() && data.at(objectKey).contains("id")) {
        const Json& raw = data.at(objectKey).at("id");
        if (raw.is_number_integer()) {
            id = json_reader::integralOf(raw);
        } else if (raw.is_string()) {
            id = json_reader::integerOfText(textOf(raw));
        }
    }
    row[isSub ? "sub_order_id" : "order_id"] = id ? Json(*id) : Json();
    return row;
}

void WebSocketNotificationService::insertIntoList(const Json& data) const
{
    const std::optional<Json> row = bellRowFor(data);
    if (!row || !m_receivers.notifications) {
        return;
    }
    // A failure while inserting the row is logged and ends here, so it does not surface as an
    // error of the whole frame, whose order part has already been routed.
    try {
        m_receivers.notifications->realTimeUpdate(*row, true);
    } catch (const std::exception& error) {
        trace()(QStringLiteral("notification row not inserted"), LoggedError::of(std::current_exception()));
    }
}

void WebSocketNotificationService::handleTasks(const Json& data) const
{
    const QString opt = requiredText(data, "opt", "task opt is not a text");
    const QString taskIdText = requiredText(data, "task_id", "task_id is not a text");
    const std::optional<Json> message = optionalObject(data, "message", "task message is not an object");
    const std::optional<QString> relatedTo = optionalText(data, "related_to", "related_to is not a text");
    // Task frames carry task_id as text. Text that is not an integer does not reject the frame;
    // the receiver is called with an empty id.
    const std::optional<qint64> taskId = json_reader::integerOfText(taskIdText);
    const bool insert = opt == QLatin1String("insert");
    const bool update = opt == QLatin1String("update");
    // Set only for insert and update, the two branches that dereference it. It points into data,
    // so no copy of the task is made.
    const Json* task = nullptr;
    if (insert || update) {
        task = &requiredObject(data, "task", "task is not an object");
    }
    if (!m_receivers.tasks) {
        trace()(QStringLiteral("task event dropped → no navigator context (opt=") + opt.left(32) + u')');
        return;
    }
    if (insert) {
        m_receivers.tasks->taskInsert(taskId, *task, message);
    } else if (update) {
        m_receivers.tasks->taskUpdate(taskId, *task, message, relatedTo);
    } else if (opt == QLatin1String("delete")) {
        m_receivers.tasks->taskDelete(taskId, message, relatedTo);
    } else {
        trace()(QStringLiteral("task unhandled opt: ") + opt.left(32));
    }
}

void WebSocketNotificationService::handleTasksComments(const Json& data) const
{
    const QString opt = requiredText(data, "opt", "comment opt is not a text");
    const std::optional<Json> message = optionalObject(data, "message", "comment message is not an object");
    // Unlike in task frames, task_id must be a JSON integer here. It may be absent, which leaves
    // the id empty, but any other type rejects the frame.
    std::optional<qint64> taskId;
    if (!isAbsent(data, "task_id")) {
        taskId = integerOf(data.at("task_id"));
        if (!taskId) {
            reject("task_id of a comment is not an integer");
        }
    }
    const std::optional<QString> commentIdText = optionalText(data, "comment_id", "comment_id is not a text");
    const std::optional<qint64> commentId = commentIdText ? json_reader::integerOfText(*commentIdText) : std::nullopt;
    const bool insert = opt == QLatin1String("insert");
    const Json* comment = nullptr;
    if (insert) {
        comment = &requiredObject(data, "comment", "comment is not an object");
    }
    if (!m_receivers.tasks) {
        trace()(QStringLiteral("comment event dropped → no navigator context (opt=") + opt.left(32) + u')');
        return;
    }
    if (insert) {
        m_receivers.tasks->receiveComment(taskId, commentId, *comment, opt, message);
    } else if (opt == QLatin1String("delete")) {
        // A deletion carries no comment body, so the receiver gets nullopt in its place and has to
        // go by the ids.
        m_receivers.tasks->receiveComment(taskId, commentId, std::nullopt, opt, message);
    } else {
        trace()(QStringLiteral("comment unhandled opt: ") + opt.left(32));
    }
}

void WebSocketNotificationService::handleTickets(const Json& data) const
{
    const QString opt = requiredText(data, "opt", "ticket opt is not a text");
    TicketFrameScope scope;
    // Only a real boolean sets a flag; a missing or differently typed value leaves the default of
    // TicketFrameScope.
    if (data.contains("is_related_to_responsible") && data.at("is_related_to_responsible").is_boolean()) {
        scope.isRelatedToResponsible = data.at("is_related_to_responsible").get<bool>();
    }
    if (data.contains("is_related_to_creator") && data.at("is_related_to_creator").is_boolean()) {
        scope.isRelatedToCreator = data.at("is_related_to_creator").get<bool>();
    }
    // Deletion is handled first and leniently: without an integer ticket id nothing is deleted and
    // no error is raised, and a message that is not an object is left out. Insert and update below
    // reject a frame without a ticket object.
    if (opt == QLatin1String("delete")) {
        std::optional<qint64> ticketId;
        if (data.contains("ticket") && data.at("ticket").is_object() && data.at("ticket").contains("id")) {
            ticketId = integerOf(data.at("ticket").at("id"));
        }
        std::optional<Json> message;
        if (data.contains("message") && data.at("message").is_object()) {
            message = data.at("message");
        }
        if (ticketId && m_receivers.ticketChat) {
            m_receivers.ticketChat->deleteTicket(*ticketId, message, scope);
        }
        return;
    }
    const bool update = opt == QLatin1String("update");
    const bool insert = opt == QLatin1String("insert");
    if (!update && !insert) {
        trace()(QStringLiteral("ticket unhandled opt: ") + opt.left(32));
        return;
    }
    const Json& ticket = requiredObject(data, "ticket", "ticket is not an object");
    if (!m_receivers.ticketChat) {
        return;
    }
    update ? m_receivers.ticketChat->updateTicket(ticket, scope) : m_receivers.ticketChat->insertTicket(ticket, scope);
}

void WebSocketNotificationService::handleChats(const Json& data) const
{
    const QString opt = requiredText(data, "opt", "chat opt is not a text");
    if (opt == QLatin1String("insert")) {
        Json chat = data;
        // The receiver gets the comment's id under "id", replacing any value already there; it is
        // null when comment_id is missing.
        chat["id"] = data.contains("comment_id") ? data.at("comment_id") : Json();
        if (m_receivers.ticketChat) {
            m_receivers.ticketChat->receiveChat(chat, opt);
        }
    } else if (opt == QLatin1String("delete")) {
        // Deleting needs both ids, in different forms: ticket_id as a JSON integer and comment_id
        // as text. Either one missing or of the wrong type rejects the frame.
        const std::optional<qint64> ticketId =
            data.contains("ticket_id") ? integerOf(data.at("ticket_id")) : std::nullopt;
        if (!ticketId) {
            reject("ticket_id is not an integer");
        }
        const QString chatId = requiredText(data, "comment_id", "comment_id is not a text");
        if (m_receivers.ticketChat) {
            m_receivers.ticketChat->deleteChat(*ticketId, chatId, opt);
        }
    } else {
        trace()(QStringLiteral("chat unhandled opt: ") + opt.left(32));
    }
}

void WebSocketNotificationService::handleItemQuantity(const Json& data) const
{
    const std::optional<QString> type =
        data.contains("type") && data.at("type").is_string() ? std::optional<QString>(textOf(data.at("type"))) : std::nullopt;
    // An absent or non-text type is an empty optional, which compares unequal to any string, so
    // such frames are logged as "null" and dropped.
    if (type != QStringLiteral("item-quantity-updated")) {
        trace()(QStringLiteral("pos unhandled broadcast type: ") + type.value_or(QStringLiteral("null")).left(64));
        return;
    }
    const Json item = data.contains("item") && data.at("item").is_object() ? data.at("item") : Json::object();
    ChangeEntry entry;
    entry.entityType = QStringLiteral("item_quantity");
    entry.operation = QStringLiteral("updated");
    // Falls back to 0 when the item has no integer id; the entry is passed on all the same.
    entry.entityId = item.contains("id") ? integerOf(item.at("id")).value_or(0) : 0;
    entry.data = item;
    // The time of handling in UTC, taken from the local clock and not from the frame.
    entry.timestamp = clock().nowUtc().toString(Qt::ISODateWithMs);
    if (m_receivers.changes) {
        // The change is applied by a task this handler does not wait for, so it may still be
        // running when handleNotification returns. The entry is moved in and must not be used
        // afterwards.
        fireAndForget(m_receivers.changes->applyRealtimeChange(std::move(entry)));
    }
}

} // namespace zarvo
