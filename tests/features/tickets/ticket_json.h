/*
 * Builds the tickets' wire objects from a few arguments, with fixed values for the remaining keys.
 * The person objects from userJson are nested in both the comments and the tickets, so a change to
 * their shape reaches all three. Each call returns a new value that a test can alter freely.
 */
#pragma once

// Ticket and comment objects as the back-end sends them, for the tests to
// vary one key at a time.

#include "core/helpers/json.h"

#include <string>

namespace zarvo::test {

inline Json userJson(qint64 id, const char* name = "Hana Helpdesk")
{
    return Json{{"id", id}, {"name", name}, {"email", "user@demo.test"}};
}

// `createdAt` fills both times, and `isRead` sets only is_read_app. "text" and "original_text"
// differ, so a check can tell which of them was read.
inline Json commentJson(qint64 id, qint64 ticketId, const char* createdAt = "2024-03-05T14:07:00Z",
                        qint64 commentator = 90, int isRead = 1, const char* text = "Looking into it")
{
    return Json{{"id", id},
                {"commentable_type", "App\\Models\\Ticket"},
                {"original_text", text},
                {"text", "<p>wire</p>"},
                {"commentable_id", ticketId},
                {"created_at", createdAt},
                {"updated_at", createdAt},
                {"is_read_web", 0},
                {"is_read_app", isRead},
                {"commentator", userJson(commentator, "Support Desk")}};
}

// The one `creator` id appears as participant, creator_user and created_by_user. `responsible`
// sets only the flag; responsible_user stays null. The thread is empty with no further page.
inline Json ticketJson(qint64 id, const char* status = "open", qint64 creator = 15, bool responsible = false)
{
    return Json{{"id", id},
                {"participants", Json::array({userJson(creator)})},
                {"unread_ticket_comment", 0},
                {"title", "Printer jams"},
                {"description", "Long receipts jam"},
                {"status", status},
                {"severity", "high"},
                {"category", {{"value", "hardware"}, {"label", {{"en", "Hardware"}, {"ar", "الأجهزة"}}}}},
                {"ticket_type", "Printer"},
                {"ticket_type_id", 1},
                {"is_responsible", responsible},
                {"created_at", "2024-03-05T14:00:00Z"},
                {"updated_at", "2024-03-05T14:00:00Z"},
                {"creator_user", userJson(creator)},
                {"responsible_user", nullptr},
                {"comments", {{"data", Json::array()}, {"has_more_page", false}}},
                {"created_by_user", userJson(creator)},
                {"responsible_department", {{"id", 1}, {"name", "Support Desk"}}}};
}

} // namespace zarvo::test
