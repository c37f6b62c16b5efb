#pragma once

// The pure list and thread operations the realtime, create and send paths
// put a changed ticket or comment into the lists with. None changes its
// arguments.

#include "features/tickets/domain/ticket_entities.h"

#include <vector>

namespace zarvo::TicketReducers {

// The ticket first, then the others without its old entry; with
// `keepExistingThread`, a fresh copy without comments keeps the held thread.
[[nodiscard]] std::vector<Ticket> replaceTicket(const std::vector<Ticket>& list, const Ticket& ticket,
                                                bool keepExistingThread = true);
// The list without that ticket; the same list (`changed` false) when absent.
[[nodiscard]] std::vector<Ticket> removeTicket(qint64 ticketId, const std::vector<Ticket>& list, bool* changed = nullptr);
// The ticket without that comment; an unread one lowers the count (not below 0).
[[nodiscard]] Ticket removeChat(qint64 chatId, const Ticket& ticket, bool* changed = nullptr);
// The ticket with the comment in its place by time when it is new and an
// insertion; `countUnread` raises the ticket's unread count for it.
[[nodiscard]] Ticket upsertChat(const Chat& chat, bool isInsert, const Ticket& ticket, bool countUnread = true);
// Puts a comment into newest-first order by (created at, id); a comment
// already there (by id) stays as it is.
[[nodiscard]] std::vector<Chat> insertComment(const std::vector<Chat>& comments, const Chat& chat, bool* added = nullptr);
// Every entry with the ticket's id replaced, in place.
[[nodiscard]] std::vector<Ticket> replaceInPlace(const std::vector<Ticket>& list, const Ticket& ticket);
// The held tickets, then the page's tickets whose ids are not held.
[[nodiscard]] std::vector<Ticket> mergeUniqueTickets(const std::vector<Ticket>& held, const std::vector<Ticket>& page);

} // namespace zarvo::TicketReducers
