#pragma once

// The values of task management: the task and its comments as the holder
// and the screens keep them, the requests that change them, the list filter
// and the rule that places a task in a list. No input or output here.

#include "core/error/bilingual_text.h"
#include "core/helpers/json.h"
#include "core/state/page_meta.h"
#include "features/tickets/domain/user.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace zarvo {

// A comment typed on this terminal on its way to the back-end: `pending`
// while its first request runs, `sending` while it is sent again, `failed`
// when the back-end refused it or could not be reached, `recieved` once
// the back-end confirmed it (or a copy came over the realtime link): such a
// message is kept but never shown.
enum class MessageStatus { sending, pending, failed, recieved };

[[nodiscard]] QString nameOf(MessageStatus status);

struct LocalMessage {
    QString id;
    QString text;
    QString createdAt;
    bool isSender = false;
    MessageStatus status = MessageStatus::pending;
    std::vector<qint64> notifiedUsers;
    // Why a failed message was not sent (the back-end's message, or the
    // kind's text when none came); none unless failed.
    std::optional<BilingualText> failure;

    // Without `createdAt`, now in local time as "MMM d, h:mm a".
    [[nodiscard]] static std::shared_ptr<const LocalMessage> make(QString id, bool isSender,
                                                                  std::vector<qint64> notifiedUsers,
                                                                  MessageStatus status, QString text,
                                                                  std::optional<QString> createdAt = std::nullopt);
    // A failed copy keeps `failureText`; any other status drops the reason.
    [[nodiscard]] std::shared_ptr<const LocalMessage> copyWith(std::optional<QString> newId, MessageStatus newStatus,
                                                               std::optional<BilingualText> failureText = std::nullopt) const;
};
// Local messages compare by identity: two typed alike are still two.
using LocalMessagePtr = std::shared_ptr<const LocalMessage>;

struct CommentEntity {
    qint64 id = 0;
    // The back-end sends the commentator's id as a text.
    std::optional<QString> commentatorId;
    std::optional<QString> commentatorName;
    QString originalText;
    std::optional<bool> isReadWeb;
    std::optional<bool> isReadApp;
    QDateTime createdAt;
    QDateTime updatedAt;

    bool operator==(const CommentEntity&) const = default;
};

struct CursorPagination {
    std::optional<QString> nextCursor;
    bool hasMorePages = false;

    bool operator==(const CursorPagination&) const = default;
};

// A task's comments: the confirmed ones newest first, their paging, and
// the messages typed here and not yet confirmed, in the order they were added.
// The comments are shared on copy: every list update copies its tasks, and
// their comments rarely change.
struct Comments {
    QList<CommentEntity> comments;
    CursorPagination pagination;
    std::vector<LocalMessagePtr> localMessages;

    bool operator==(const Comments&) const = default;
};

struct FileEntity {
    QString fileName;
    QString viewUrl;

    bool operator==(const FileEntity&) const = default;
};

inline const QString kTaskCompleted = QStringLiteral("Completed");

struct TaskEntity {
    qint64 id = 0;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;
    std::optional<QString> deletedAt;
    QString name;
    std::optional<QString> description;
    std::optional<QDateTime> dueDate;
    QString status;
    std::optional<User> reporter;
    std::optional<User> responsible;
    std::optional<User> creator;
    std::optional<QString> referenceableType;
    std::optional<qint64> referenceableId;
    QString priority;
    bool isCompleted = false;
    std::optional<QString> completedAt;
    QString type;
    std::optional<QString> category;
    std::optional<bool> completionActionDone;
    std::optional<bool> hasMoreComments;
    // Takes no part in equality: the same task may come with or without it.
    std::optional<bool> canEdit;
    Comments comments;
    std::vector<FileEntity> attachedFile;
    bool isApproval = false;
    std::optional<bool> isApproved;

    bool operator==(const TaskEntity& other) const;

    // This task with the fields another copy of it changes: status, name,
    // type, updatedAt, description, responsible, reporter, dueDate,
    // priority, isApproval and isApproved, each where `source` has a value.
    // Everything else (comments, attachments, canEdit, creation data) stays.
    [[nodiscard]] TaskEntity withChangesOf(const TaskEntity& source) const;

    [[nodiscard]] bool isDone() const { return status == kTaskCompleted; }
    [[nodiscard]] std::optional<qint64> responsibleId() const { return responsible ? responsible->id : std::nullopt; }
    [[nodiscard]] std::optional<qint64> reporterId() const { return reporter ? reporter->id : std::nullopt; }

    // The label of a status, priority or type: the first option whose "en"
    // equals `value` in any letter case, in the interface's language; the
    // fallback when none matches or its label for the language is absent.
    [[nodiscard]] static QString getLocalizedValue(const QString& value, const std::vector<Json>& options,
                                                   const QString& fallback, bool arabic);
};

// The dropdown lists of the task screens. The option objects are kept as
// the back-end sent them: their "en" text is also the value tasks carry.
struct DropdownsLists {
    std::vector<Json> statuses;
    std::vector<Json> priorities;
    std::vector<Json> types;
    std::vector<User> departmentMembers;

    bool operator==(const DropdownsLists&) const = default;
};

struct TasksList {
    std::vector<TaskEntity> tasks;
    CursorPagination pagination;
};
struct TasksResult {
    TasksList tasksList;
};
struct ShowTaskEntity {
    TaskEntity task;
};
struct UpdateTaskResult {
    BilingualText message;
    TaskEntity task;
};
struct TaskDropdownResults {
    BilingualText message;
    DropdownsLists dropdowns;
    // The wire's categories, which only the create form offers; the lists
    // the holder keeps leave them out.
    std::vector<Json> categories;
};

// The request that changes a task (and, from a ticket, creates one).
struct TaskParams {
    qint64 taskId = 0;
    std::optional<qint64> ticketId;
    std::optional<qint64> assignedTo;
    std::optional<qint64> reporterId;
    std::optional<QString> status;
    std::optional<QString> name;
    std::optional<QString> description;
    std::optional<QString> category;
    std::optional<QString> priority;
    std::optional<QString> type;
    // As the caller formats it ("yyyy-MM-dd HH:mm:ss").
    std::optional<QString> dueDate;
    std::optional<bool> isApproved;

    bool operator==(const TaskParams&) const = default;

    // "task_id", then each present field: status, priority, assigned_to,
    // reporter_id, description, type, due_date, name, category,
    // referenceable_id with referenceable_type "ticket", is_approved.
    [[nodiscard]] Json toJson() const;
    // "/<task id>"
    [[nodiscard]] QString urlPath() const;
    // The eleven keys of a task made from a ticket, null where absent.
    [[nodiscard]] Json taskTicToJson() const;
    // "/<ticket id>/tasks"
    [[nodiscard]] QString urlTicketPath() const;
    // Whether `task` already holds every value this request sets: sending
    // it would change nothing.
    [[nodiscard]] bool isHeldBy(const TaskEntity& task) const;
};

struct CommentParams {
    qint64 taskId = 0;
    QString message;
    std::vector<qint64> mentionedUserIds;

    bool operator==(const CommentParams&) const = default;

    [[nodiscard]] Json toJson() const;
    // "/<task id>/comments"
    [[nodiscard]] QString urlPath() const;
};

// The query of a filtered list: its text as the filter shows it
// ("filters[status][]=To Do&…", values as they are) and the same
// parameters as the request sends them, every value percent-encoded on its
// way out (a key maps to the list of its values, in the order they were added).
struct TaskQuery {
    QString text;
    Json params = Json::object();

    bool operator==(const TaskQuery&) const = default;
};

// The filter of a task list. Sets keep the order their values were added
// in and never change after construction.
class TaskFilter {
public:
    TaskFilter() = default;
    TaskFilter(std::vector<QString> typesFilter, std::vector<QString> priorityFilter, std::vector<QString> statusFilter,
               std::vector<User> team, std::optional<TaskQuery> query = std::nullopt, int counter = 0);

    [[nodiscard]] const std::vector<QString>& typesFilter() const { return m_types; }
    [[nodiscard]] const std::vector<QString>& priorityFilter() const { return m_priorities; }
    [[nodiscard]] const std::vector<QString>& statusFilter() const { return m_statuses; }
    [[nodiscard]] const std::vector<User>& team() const { return m_team; }
    [[nodiscard]] const std::optional<TaskQuery>& query() const { return m_query; }
    [[nodiscard]] int counter() const { return m_counter; }
    [[nodiscard]] bool isEmpty() const
    {
        return m_types.empty() && m_priorities.empty() && m_statuses.empty() && m_team.empty();
    }

    // The same sets with the query and counter filled in: priorities, then
    // statuses, then types, then the team's ids; no query when nothing is chosen.
    [[nodiscard]] TaskFilter applyFilters() const;
    [[nodiscard]] bool matchesFilter(const TaskEntity& task) const;

    // Sets compared as sets.
    bool operator==(const TaskFilter& other) const;

private:
    std::vector<QString> m_types;
    std::vector<QString> m_priorities;
    std::vector<QString> m_statuses;
    std::vector<User> m_team;
    std::optional<TaskQuery> m_query;
    int m_counter = 0;
};

// The three task lists, in this order; `assigned` is the default.
enum class TaskTab { reporter, assigned, leader };

// "reporter", "assigned", "leader": the tab keys of the tasks page.
[[nodiscard]] QString nameOf(TaskTab tab);
// The text the back-end names the tab by in a task frame's "related_to".
[[nodiscard]] QString relatedKey(TaskTab tab);

// Where `task` goes in `list`: open tasks before completed ones; within its
// group just before the first task due later than it; a task without a due
// date at the end of its group, and tasks without one passed over. With
// `leaving`, the place among the others, as if the task at that index (the
// task's own old copy) were taken out.
[[nodiscard]] std::size_t findTaskInsertIndex(const std::vector<TaskEntity>& list, const TaskEntity& task,
                                              std::optional<std::size_t> leaving = std::nullopt);

// The page meta of a tab: 15 a page, the cursor as the next one, more pages
// exactly when there is a cursor.
[[nodiscard]] PageMetaPtr taskPageMeta(const std::optional<QString>& cursor);

} // namespace zarvo
