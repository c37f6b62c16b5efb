#pragma once

// The values that carry tickets and their comments through the feature: the
// entities the wire models convert to, the optimistic local message, the
// list filter and the tab a list shows.

#include "core/error/bilingual_text.h"
#include "core/helpers/json.h"
#include "core/state/page_meta.h"
#include "features/tickets/domain/user.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace zarvo {

// A text in both languages; either side may be missing.
struct LocalizedLabel {
    std::optional<QString> en;
    std::optional<QString> ar;

    // The Arabic text for "ar", else the English one.
    [[nodiscard]] std::optional<QString> forLocale(const QString& languageCode) const;
    bool operator==(const LocalizedLabel&) const = default;
};

// One value of a ticket axis (status, severity, category, type).
struct TicketOptionResponse {
    QString value;
    std::optional<LocalizedLabel> label;

    // The label in that language when there is one, else the machine value.
    [[nodiscard]] QString labelFor(const QString& languageCode) const;
    bool operator==(const TicketOptionResponse&) const = default;
};

// One confirmed comment. Comments are one and the same when their ids are.
struct Chat {
    qint64 id = 0;
    QString text;
    qint64 commentableId = 0;
    // As the back-end wrote it, formatted for display ("Mar 5,2:07 PM").
    QString createdAt;
    // The instant behind `createdAt`, for ordering (milliseconds since the epoch).
    qint64 createdAtMs = 0;
    // The time as the back-end wrote it, for the screens to write in their
    // own language.
    QDateTime createdAtTime;
    int isReadApp = 0;
    User commentator;

    bool operator==(const Chat& other) const { return id == other.id; }
};

// The tickets feature's own local message and its states; the tasks feature
// has namesakes of its own, so these live in a namespace of their own.
namespace tickets {

enum class MessageStatus { pending, sending, failed, recieved };

// A comment typed on this device, shown before the back-end confirms it.
struct LocalMessage {
    QString id; // a version-4 UUID; a message sent again keeps it
    QString message;
    QString createdAt; // local time, "MMM d, h:mm a"
    QDateTime createdAtTime; // the same moment, for the screens to write in their own language
    bool isSender = true;
    MessageStatus status = MessageStatus::pending;
    // The ticket it was typed on, so that its answer lands there whichever
    // ticket is open by then.
    qint64 ticketId = 0;

    // A new message: a fresh id, the local time of now.
    [[nodiscard]] static LocalMessage create(QString message, qint64 ticketId);
    [[nodiscard]] LocalMessage withStatus(MessageStatus next) const
    {
        LocalMessage copy = *this;
        copy.status = next;
        return copy;
    }
    bool operator==(const LocalMessage&) const = default;
};

} // namespace tickets

// The thread of one ticket: confirmed comments newest first, the page
// information of the back-end, and the local messages in typing order.
struct ChatList {
    std::vector<Chat> comments;
    CursorPaginationModel pagination;
    std::vector<tickets::LocalMessage> localeMsg;

    bool operator==(const ChatList& other) const
    {
        return comments == other.comments && pagination == other.pagination && localeMsg == other.localeMsg;
    }
};

struct Ticket {
    qint64 id = 0;
    QString title;
    QString description;
    TicketOptionResponse status;
    TicketOptionResponse severity;
    TicketOptionResponse category;
    std::optional<TicketOptionResponse> ticketType;
    std::optional<qint64> ticketTypeId;
    std::optional<bool> isResponsible;
    QString createdAt;
    std::optional<QString> updatedAt;
    User creatorUser;
    User createdByUser;
    std::optional<User> responsibleUser;
    std::optional<User> responsibleDepartment;
    ChatList msgs;
    int unreadComments = 0;
    std::vector<User> participants;

    // The fresh ticket's fields over this one's thread; the type id, the
    // responsibility and the department stay when the fresh ones are missing.
    [[nodiscard]] Ticket copyWithInfo(const Ticket& fresh) const;
    // The participants with `user` added unless one has its id.
    [[nodiscard]] std::vector<User> updateParticipants(const User& user) const;
    // "Sami, Mona"
    [[nodiscard]] QString getParticipants() const;
    [[nodiscard]] Ticket withMsgs(ChatList thread) const
    {
        Ticket copy = *this;
        copy.msgs = std::move(thread);
        return copy;
    }
    [[nodiscard]] Ticket withUnread(int count) const
    {
        Ticket copy = *this;
        copy.unreadComments = count;
        return copy;
    }
    bool operator==(const Ticket&) const = default;
};

// One page of the ticket list.
struct TicketChat {
    std::vector<Ticket> tickets;
    PaginationModel pagination;
    int totalUnreadComments = 0;
    bool operator==(const TicketChat&) const = default;
};

// The answer about one ticket; no ticket when the back-end sent none.
struct TicketRespEntity {
    std::optional<Ticket> ticket;
};

struct TenantEmployees {
    std::vector<User> employees;
    PaginationModel pagination;
};

struct TenantEmployeeSearchResult {
    TenantEmployees data;
};

// The tab a personal device's list shows; a store device shows one queue.
enum class TicketTab { myTickets, responsibles };

// "TicketTab.myTickets"
[[nodiscard]] QString toString(TicketTab tab);
// The query key that asks for the tab's tickets ("created_by_me", "is_responsible").
[[nodiscard]] const char* queryKeyOf(TicketTab tab);

} // namespace zarvo
