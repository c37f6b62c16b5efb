#pragma once

// The back-end's task shapes read into the task entities, under the wire
// rules of core/sync/dtos/wire_decoding.h: a missing key and null are the
// same, a required value that is absent fails, scalars are read leniently.
// A failure throws TaskDecodeError naming the model and the key path
// ("TaskModel at tasks[3].comments: missing required key"), and with it the
// whole answer fails: a page is never read in part.
//
// The shapes the back-end varies are brought to one before decoding:
// a comment may sit under "comment"; a task's comments may be a bare list
// (one page, no more) or an object whose "data" holds the page; and the
// task's own "has_more_comments" decides whether older comments exist.

#include "core/helpers/json.h"
#include "core/sync/dtos/wire_decoding.h"
#include "features/task_management/domain/entities/task_entity.h"

namespace zarvo::task_wire {

class TaskDecodeError : public wire::WireDecodeException {
public:
    using wire::WireDecodeException::WireDecodeException;
};

[[nodiscard]] User userFromMap(const Json& map, const QString& path = {});
[[nodiscard]] CommentEntity commentFromMap(const Json& value, const QString& path = {});
// A comment page: an object whose "data" holds it, or a bare list of comments.
[[nodiscard]] Comments commentsFromValue(const Json& value, const QString& path = {});
[[nodiscard]] TaskEntity taskFromMap(const Json& map, const QString& path = {});

[[nodiscard]] TasksResult tasksResponseFromMap(const Json& body);
[[nodiscard]] ShowTaskEntity showTaskResponseFromMap(const Json& body);
[[nodiscard]] UpdateTaskResult updateTaskResponseFromMap(const Json& body);
[[nodiscard]] TaskDropdownResults dropdownResponseFromMap(const Json& body);

} // namespace zarvo::task_wire
