#pragma once

// The request records of the tickets back-end.

#include "core/helpers/json.h"

#include <QString>
#include <optional>

namespace zarvo {

struct CreateTicketParams {
    QString title;
    QString description;
    QString category;
    QString type;
    qint64 ticketTypeId = 0;
    QString severity;
    // Set only on a store device, for the employee the ticket is raised for.
    std::optional<qint64> creatorUserId;

    // title, description, category, type, severity, status "open",
    // ticket_type_id, and creator_user_id only when set.
    [[nodiscard]] Json toJson() const;
    bool operator==(const CreateTicketParams&) const = default;
};

struct UpdateTicketParams {
    qint64 ticketId = 0;
    std::optional<QString> status;
    std::optional<QString> severity;
    std::optional<QString> description;
    std::optional<QString> category;
    std::optional<qint64> ticketTypeId;
    std::optional<qint64> responsibleUserId;

    // "/<id>/v2"
    [[nodiscard]] QString pathSuffix() const;
    // ticket_id, then only what is set: status, severity, category,
    // description, ticket_type_id, responsible_user_id.
    [[nodiscard]] Json toJson() const;
    bool operator==(const UpdateTicketParams&) const = default;
};

struct SendChatParams {
    QString message;
    qint64 ticketId = 0;

    // "/<id>/chats"
    [[nodiscard]] QString pathSuffix() const;
    [[nodiscard]] Json toJson() const;
    bool operator==(const SendChatParams&) const = default;
};

} // namespace zarvo
