/*
 * Computes new ticket lists and comment threads from old ones, working on copies. List functions
 * match tickets by id; thread functions keep the comments in order and the unread count in step
 * with them. The optional bool outputs tell a caller whether anything changed and may be null.
 */
#include "features/tickets/domain/ticket_reducers.h"

#include <set>

namespace zarvo::TicketReducers {

std::vector<Ticket> replaceTicket(const std::vector<Ticket>& list, const Ticket& ticket, bool keepExistingThread)
{
    const auto held = std::find_if(list.begin(), list.end(), [&](const Ticket& t) { return t.id == ticket.id; });
    Ticket inserted = ticket;
    // Carries over the held thread as a whole, not only its comments. An incoming ticket with any
    // comment of its own replaces it.
    if (keepExistingThread && held != list.end() && ticket.msgs.comments.empty()) {
        inserted.msgs = held->msgs;
    }
    std::vector<Ticket> out;
    // One extra place, because a ticket not yet in the list is added.
    out.reserve(list.size() + 1);
    out.push_back(std::move(inserted));
    for (const Ticket& other : list) {
        if (other.id != ticket.id) {
            out.push_back(other);
        }
    }
    return out;
}

std::vector<Ticket> removeTicket(qint64 ticketId, const std::vector<Ticket>& list, bool* changed)
{
    std::vector<Ticket> out;
    out.reserve(list.size());
    for (const Ticket& ticket : list) {
        if (ticket.id != ticketId) {
            out.push_back(ticket);
        }
    }
    if (changed) {
        *changed = out.size() != list.size();
    }
    return out.size() == list.size() ? list : out;
}

Ticket removeChat(qint64 chatId, const Ticket& ticket, bool* changed)
{
    std::vector<Chat> kept;
    std::optional<Chat> removed;
    for (const Chat& chat : ticket.msgs.comments) {
        if (chat.id == chatId) {
            // Every comment with the id is dropped, but the first one found decides whether the
            // count falls, and by one at most.
            if (!removed) {
                removed = chat;
            }
            continue;
        }
        kept.push_back(chat);
    }
    if (changed) {
        *changed = removed.has_value();
    }
    if (!removed) {
        return ticket;
    }
    Ticket out = ticket;
    out.msgs.comments = std::move(kept);
    // Removing a comment already read leaves the unread count alone.
    if (removed->isReadApp == 0) {
        out.unreadComments = std::max(0, ticket.unreadComments - 1);
    }
    return out;
}

std::vector<Chat> insertComment(const std::vector<Chat>& comments, const Chat& chat, bool* added)
{
    const bool known = std::find(comments.begin(), comments.end(), chat) != comments.end();
    if (added) {
        *added = !known;
    }
    if (known) {
        return comments;
    }
    // Newest first by the back-end's time, then by id: a confirmation that
    // arrives late still takes its place below newer comments.
    const auto newer = [](const Chat& a, const Chat& b) {
        return a.createdAtMs != b.createdAtMs ? a.createdAtMs > b.createdAtMs : a.id > b.id;
    };
    std::vector<Chat> out = comments;
    // The binary search relies on the comments already being newest first. With times 300, 200 and
    // 100, a comment at 250 goes before the 200; at an equal time the higher id comes first.
    out.insert(std::upper_bound(out.begin(), out.end(), chat, newer), chat);
    return out;
}

Ticket upsertChat(const Chat& chat, bool isInsert, const Ticket& ticket, bool countUnread)
{
    const bool known = std::find(ticket.msgs.comments.begin(), ticket.msgs.comments.end(), chat) != ticket.msgs.comments.end();
    // A comment delivered twice returns here, so it is counted as unread only once.
    if (known || !isInsert) {
        return ticket;
    }
    Ticket out = ticket;
    out.msgs.comments = insertComment(ticket.msgs.comments, chat);
    if (countUnread) {
        out.unreadComments = ticket.unreadComments + 1;
    }
    return out;
}

std::vector<Ticket> replaceInPlace(const std::vector<Ticket>& list, const Ticket& ticket)
{
    std::vector<Ticket> out = list;
    for (Ticket& entry : out) {
        // An id that is not in the list changes nothing, whereas replaceTicket would add the
        // ticket; positions stay as they are.
        if (entry.id == ticket.id) {
            entry = ticket;
        }
    }
    return out;
}

std::vector<Ticket> mergeUniqueTickets(const std::vector<Ticket>& held, const std::vector<Ticket>& page)
{
    std::set<qint64> ids;
    for (const Ticket& ticket : held) {
        ids.insert(ticket.id);
    }
    std::vector<Ticket> out = held;
    for (const Ticket& ticket : page) {
        // The insert also records the id, so repeats within the page are skipped too: held 1, 2
        // and page 2, 3, 3 give 1, 2, 3. For an id in both, the held copy wins.
        if (ids.insert(ticket.id).second) {
            out.push_back(ticket);
        }
    }
    return out;
}

} // namespace zarvo::TicketReducers
