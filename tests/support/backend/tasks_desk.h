#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

namespace zarvo::devbackend {

class BackendStore;

// The task routes of tenant "demo": the three lists (assigned to the
// caller, the caller's team for a team lead, reported by the caller with
// "is_reporter=true"), filtered by "filters[status|priority|type|assigned][]"
// and paged 15 at a time by opaque cursors; a task (403 for one the caller
// has no part in, 404 for none); the dropdown lists; the update (422 with a
// bilingual reason for a value the lists do not know, a due date that does
// not read or an assignee outside the department, 403 for a field only the
// team lead changes); the comments, paged 10 at a time by cursor; and a new
// comment (422 when blank). Every change goes out as a "task-info" or
// "task-comment" frame to each person concerned (the sender too), on the
// user's notification channel. A task is created for a ticket by a
// person holding "create tasks" (the team lead), every field required and
// checked as the update checks it, and goes out as an "insert" frame; a
// ticket's tasks are listed, 15 a page by cursor, to the task team (403
// for anyone else, the help desk included).
// Tasks carry their newest comments inline, as a bare list or as a page
// under "data", by turns. Kept in memory,
// seeded with 40 tasks around today.
class TasksDesk {
public:
    using Json = nlohmann::ordered_json;
    struct Answer {
        int status = 200;
        QByteArray body;
    };
    struct Frame {
        QString tenant;
        qint64 userId = 0;
        Json data;
    };
    static constexpr qint64 kLead = 16;
    static constexpr qint64 kMember = 17;
    static constexpr qint64 kStaff = 3;
    static constexpr qint64 kManager = 2;
    static constexpr qint64 kHelpdesk = 15;
    static constexpr int kPageSize = 15;
    static constexpr int kCommentPage = 10;
    static constexpr int kInlineComments = 5;

    // `today` is the back-end's day the seeded due dates lie around.
    explicit TasksDesk(BackendStore& store, QDate today = QDate::currentDate());

    [[nodiscard]] std::optional<Answer> route(const QString& tenant, const QString& method, const QString& path,
                                              const QString& query, const QByteArray& body, const QString& bearer);
    void setPublisher(std::function<void(const Frame&)> publish) { m_publish = std::move(publish); }

    // What another person does, as the development commands play it:
    // "start", "complete", "comment" (with `text`) or "delete" on task `id`.
    // An error text when the person or the task is unknown.
    [[nodiscard]] std::optional<QString> actAs(const QString& email, const QString& verb, qint64 id, const QString& text);

    // Test hooks.
    // The team lead hands task `id` to `userId` on another terminal.
    void assign(qint64 id, qint64 userId);
    [[nodiscard]] const Json& task(qint64 id) const { return m_tasks.at(id); }
    [[nodiscard]] bool hasTask(qint64 id) const { return m_tasks.contains(id); }
    // Puts a task in as it is (its comments kept apart, as the seeded ones).
    void putTask(Json task);
    [[nodiscard]] int updatesOf(qint64 id) const;
    [[nodiscard]] int commentPosts() const { return m_commentPosts; }
    // Requests to create a task, answered or refused.
    [[nodiscard]] int createPosts() const { return m_createPosts; }
    // Reads of a ticket's tasks, answered or refused.
    [[nodiscard]] int ticketTaskReads() const { return m_ticketTaskReads; }
    // The next list answers leave "comments" out of their first task.
    void dropCommentsOnce() { m_dropComments = true; }
    // The next list answer says more pages exist but names no cursor.
    void omitCursorOnce() { m_omitCursor = true; }
    // The next comment page says older ones exist but names no cursor.
    void omitCommentCursorOnce() { m_omitCommentCursor = true; }
    // New comments are answered under "comment" instead of at the top level.
    void setNestedCommentAnswers(bool nested) { m_nestedComments = nested; }
    // Every frame is sent twice.
    void setRepeatFrames(bool repeat) { m_repeatFrames = repeat; }
    [[nodiscard]] std::optional<qint64> userIdOf(const QString& email) const;
    [[nodiscard]] qint64 nextTaskId() const { return m_nextTask; }
    [[nodiscard]] std::vector<qint64> commentIdsOf(qint64 task) const;

private:
    struct Person {
        qint64 id = 0;
        QString name;
        QString email;
        bool leadsSupport = false;
        bool inSupport = false;
        bool createsTasks = false;
    };
    [[nodiscard]] const Person* person(qint64 id) const;
    [[nodiscard]] Json userJson(qint64 id) const;
    [[nodiscard]] bool leads(qint64 caller) const;
    [[nodiscard]] bool concerns(const Json& task, qint64 caller) const;
    [[nodiscard]] Json wireTask(const Json& task, qint64 viewer) const;
    [[nodiscard]] Json commentJson(const Json& comment) const;
    Answer list(const QString& which, qint64 caller, const QString& query);
    Answer show(qint64 caller, qint64 id) const;
    Answer update(qint64 caller, qint64 id, const QByteArray& body);
    Answer comments(qint64 caller, qint64 id, const QString& query);
    Answer addComment(qint64 caller, qint64 id, const QByteArray& body);
    Answer create(qint64 caller, qint64 ticketId, const QByteArray& body);
    Answer ticketTasks(qint64 caller, qint64 ticketId, const QString& query) const;
    // Applies a change as `actor` and announces it; the updated task.
    // `before` names who the task concerned before the change: a person it
    // no longer concerns hears of it too, so it leaves their lists.
    void announceTask(const QString& opt, const Json& task, const Json& message,
                      const std::map<qint64, std::optional<QString>>& before = {});
    void announceComment(const QString& opt, const Json& task, const Json& comment);
    // Each person a change to `task` concerns, with the tab it is in for them.
    [[nodiscard]] std::map<qint64, std::optional<QString>> audience(const Json& task) const;
    void emitFrame(qint64 user, Json data);
    [[nodiscard]] QString stamp();
    void seed(QDate today);

    BackendStore& m_store;
    std::function<void(const Frame&)> m_publish;
    std::map<qint64, Json> m_tasks;                   // by id; comments kept apart
    std::map<qint64, std::vector<Json>> m_comments;   // by task, newest first
    std::map<qint64, int> m_updates;
    std::vector<Person> m_people;
    qint64 m_nextTask = 1;
    qint64 m_nextComment = 1;
    int m_commentPosts = 0;
    int m_createPosts = 0;
    mutable int m_ticketTaskReads = 0;
    int m_clock = 0;
    bool m_dropComments = false;
    bool m_omitCursor = false;
    bool m_omitCommentCursor = false;
    bool m_nestedComments = false;
    bool m_repeatFrames = false;
};

} // namespace zarvo::devbackend
