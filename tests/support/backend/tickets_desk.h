#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

namespace zarvo::devbackend {

// The help desk's routes of tenant "demo": the ticket list (a tab of the
// bearer's own or its location's queue, a search, the filters, pages whose
// next link stays on the host asked), one ticket (404 unknown, 403 not the
// caller's), creating (a bilingual 422 for what is missing or unknown, the
// creator checked against the tenant's staff), editing, the comments in
// both of the back-end's shapes, posting a comment, marking read (unread
// counts are per user), the metadata and the employee search. Every change
// goes out as a "ticket-info" or "ticket-comment" frame to each user the
// ticket concerns, the sender included. Kept in memory.
class TicketsDesk {
public:
    struct Answer {
        int status = 200;
        QByteArray body;
    };
    struct Frame {
        QString tenant;
        qint64 userId = 0;
        nlohmann::json data;
    };
    // Who the bearer is, and whether it holds a right ("view tickets", …).
    struct Caller {
        qint64 userId = 0;
        // A store terminal's location token: the location's queue.
        std::optional<qint64> locationId;
    };
    using CallerOf = std::function<std::optional<Caller>(const QString& bearer, const QString& tenant)>;
    using RightOf = std::function<bool(const QString& bearer, const QString& tenant, const QString& right)>;

    static constexpr qint64 kHelpdesk = 15;      // helpdesk@demo.test
    static constexpr qint64 kManager = 2;        // manager@demo.test
    static constexpr qint64 kSupportAgent = 90;  // the desk that answers new tickets
    static constexpr qint64 kLongThread = 30;    // the ticket with 1,000 comments
    static constexpr int kSeededTickets = 30;
    static constexpr int kCommentPage = 20;

    TicketsDesk();

    [[nodiscard]] std::optional<Answer> route(const QString& tenant, const QString& host, const QString& method,
                                              const QString& path, const QString& query, const QByteArray& body,
                                              const QString& bearer);
    void setPublisher(std::function<void(const Frame&)> publish) { m_publish = std::move(publish); }
    void setCallerCheck(CallerOf callerOf) { m_callerOf = std::move(callerOf); }
    void setRightCheck(RightOf rightOf) { m_rightOf = std::move(rightOf); }
    // The employees a ticket may be raised for, by id.
    void setStaff(std::map<qint64, QString> staff) { m_staff = std::move(staff); }

    // ---- what the desk does by itself (the control channel's commands) ----
    // The support desk answers on the ticket; false when there is none.
    bool reply(qint64 ticketId, const QString& text);
    bool setStatus(qint64 ticketId, const QString& status);
    // Hands the ticket to `userId`, who becomes responsible for it; false
    // when there is no such ticket.
    bool assign(qint64 ticketId, qint64 userId);

    // ---- test hooks ----
    [[nodiscard]] const nlohmann::json* ticket(qint64 id) const;
    [[nodiscard]] int commentCount(qint64 id) const;
    [[nodiscard]] int unreadOf(qint64 ticketId, qint64 userId) const;
    // Comments posted on a ticket by a user (their texts, oldest first).
    [[nodiscard]] std::vector<QString> commentsBy(qint64 ticketId, qint64 userId) const;
    // The next page link names another host.
    void setForeignNextPage(bool foreign) { m_foreignNext = foreign; }
    // Comments answered with their fraction of a second written out.
    void setClock(std::function<QDateTime()> now) { m_now = std::move(now); }

private:
    struct Comment {
        qint64 id = 0;
        qint64 userId = 0;
        QString text;
        QDateTime at;
    };
    struct Record {
        qint64 id = 0;
        QString title;
        QString description;
        QString status;
        QString severity;
        QString category;
        qint64 typeId = 0;
        qint64 creator = 0;
        qint64 createdBy = 0;
        std::optional<qint64> responsible;
        std::optional<qint64> locationId;
        QDateTime createdAt;
        QDateTime updatedAt;
        std::vector<qint64> participants;
        std::vector<Comment> comments; // oldest first
        std::map<qint64, int> unread;
    };

    Answer list(const QString& host, const Caller& caller, const QString& query) const;
    Answer show(const Caller& caller, qint64 id) const;
    Answer create(const QString& tenant, const Caller& caller, const nlohmann::json& body);
    Answer update(const QString& tenant, const QString& bearer, const Caller& caller, qint64 id, const nlohmann::json& body);
    Answer chats(const Caller& caller, qint64 id, const QString& query) const;
    Answer postChat(const QString& tenant, const Caller& caller, qint64 id, const nlohmann::json& body);
    Answer markRead(const Caller& caller, qint64 id);
    Answer employees(const QString& host, const QString& query) const;
    [[nodiscard]] nlohmann::json metadata() const;

    void seed();
    [[nodiscard]] bool concerns(const Record& record, const Caller& caller) const;
    [[nodiscard]] std::set<qint64> concernedUsers(const Record& record) const;
    [[nodiscard]] nlohmann::json userJson(qint64 id) const;
    [[nodiscard]] nlohmann::json commentJson(const Record& record, const Comment& comment, qint64 viewer) const;
    [[nodiscard]] nlohmann::json ticketJson(const Record& record, qint64 viewer) const;
    [[nodiscard]] QString nameOf(qint64 id) const;
    Comment& addComment(Record& record, qint64 userId, const QString& text);
    void announceTicket(const QString& tenant, const Record& record, const QString& opt);
    void announceComment(const QString& tenant, const Record& record, const Comment& comment);
    [[nodiscard]] QDateTime now() const { return m_now ? m_now() : QDateTime::currentDateTimeUtc(); }

    std::map<qint64, Record> m_tickets;
    std::map<qint64, QString> m_staff;
    std::function<void(const Frame&)> m_publish;
    CallerOf m_callerOf;
    RightOf m_rightOf;
    std::function<QDateTime()> m_now;
    qint64 m_nextTicket = 1;
    qint64 m_nextComment = 1;
    bool m_foreignNext = false;
};

} // namespace zarvo::devbackend
