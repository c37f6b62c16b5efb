#pragma once

// The back-end's ticket JSON decoded into the feature's entities. Each model
// has its hook that brings the back-end's variant shapes into one before the
// fields are read (an axis as a text or as a "localized_" object, a comment
// wrapped under "comment", comments as a bare list, a page under "data").
// A required field that is missing, null or of another kind throws
// TicketDecodeError; scalars convert leniently (a number where a text
// belongs, a numeric text where a number belongs, 0/1 for a flag).

#include "core/helpers/json.h"
#include "features/tickets/domain/ticket_entities.h"
#include "features/tickets/domain/ticket_metadata.h"

#include <stdexcept>

namespace zarvo {

class TicketDecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace TicketWire {

// The hooks, as pure rewrites of the raw value.
[[nodiscard]] Json ticketAxesHook(const Json& raw);
[[nodiscard]] Json commentHook(const Json& raw);
[[nodiscard]] Json commentsDataHook(const Json& raw);
[[nodiscard]] Json ticketsDataHook(const Json& raw);

[[nodiscard]] User user(const Json& raw);
[[nodiscard]] Chat chat(const Json& raw);
[[nodiscard]] ChatList chatList(const Json& raw);
[[nodiscard]] Ticket ticket(const Json& raw);
[[nodiscard]] TicketChat ticketPage(const Json& raw);
// A single-ticket answer: "status" and a bilingual "message" object are
// required; "data" may be missing.
[[nodiscard]] TicketRespEntity ticketAnswer(const Json& raw);
// The employee search answer: {"status", "data": {"employees", "pagination"}}.
[[nodiscard]] TenantEmployeeSearchResult employeeSearch(const Json& raw);
// The metadata answer: {"data": {"categories", "statuses", "severities"}}.
[[nodiscard]] TicketFieldsResponse fields(const Json& raw);

// "Mar 5,2:07 PM": the time as the back-end wrote it, unconverted.
// `written` takes the parsed time as written (its offset kept), from which a
// screen writes the time in its own language.
[[nodiscard]] QString commentTime(const QString& isoText, qint64* millis = nullptr, QDateTime* written = nullptr);

} // namespace TicketWire

} // namespace zarvo
