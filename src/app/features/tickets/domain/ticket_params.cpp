/*
 * Builds the JSON bodies and path suffixes of the ticket requests from their parameter records.
 * Optional fields that are not set are left out of the body, so a key is present only when the
 * caller gave a value.
 */
#include "features/tickets/domain/ticket_params.h"

namespace zarvo {

Json CreateTicketParams::toJson() const
{
    // The status is fixed here, so a caller cannot create a ticket in another one.
    Json body{{"title", title.toStdString()},
              {"description", description.toStdString()},
              {"category", category.toStdString()},
              {"type", type.toStdString()},
              {"severity", severity.toStdString()},
              {"status", "open"},
              {"ticket_type_id", ticketTypeId}};
    if (creatorUserId) {
        body["creator_user_id"] = *creatorUserId;
    }
    return body;
}

QString UpdateTicketParams::pathSuffix() const { return QStringLiteral("/%1/v2").arg(ticketId); }

Json UpdateTicketParams::toJson() const
{
    Json body{{"ticket_id", ticketId}};
    // Being set is what counts, not being non-empty: a status holding an empty string is still
    // sent, as "".
    if (status) {
        body["status"] = status->toStdString();
    }
    if (severity) {
        body["severity"] = severity->toStdString();
    }
    if (category) {
        body["category"] = category->toStdString();
    }
    if (description) {
        body["description"] = description->toStdString();
    }
    if (ticketTypeId) {
        body["ticket_type_id"] = *ticketTypeId;
    }
    if (responsibleUserId) {
        body["responsible_user_id"] = *responsibleUserId;
    }
    return body;
}

// Ticket 42 gives "/42/chats"; the body repeats the id as ticket_id.
QString SendChatParams::pathSuffix() const { return QStringLiteral("/%1/chats").arg(ticketId); }

Json SendChatParams::toJson() const { return Json{{"message", message.toStdString()}, {"ticket_id", ticketId}}; }

} // namespace zarvo
