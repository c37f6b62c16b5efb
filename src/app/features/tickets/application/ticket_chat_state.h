#pragma once

// The ticket holder's state, its flows and its events.

#include "core/error/failure.h"
#include "core/helpers/api_response.h"
#include "features/tickets/domain/ticket_entities.h"
#include "features/tickets/domain/ticket_filter.h"
#include "features/tickets/domain/ticket_params.h"
#include "features/task_management/domain/entities/task_entity.h"

#include <array>
#include <memory>
#include <optional>
#include <variant>

namespace zarvo {

// The progress of one operation: initial, loading, loaded or error.
struct TicketChatState {
    enum class Kind { initial, loading, loaded, error };
    Kind kind = Kind::initial;
    // loaded
    bool isSearch = false;
    std::optional<ApiResponse> response;
    std::optional<TicketChat> tickets;
    bool hasReachedMax = false;
    // error
    std::optional<Failure> failure;
    // The ticket the operation was for, where one is (a send, an edit).
    std::optional<qint64> ticketId;

    static TicketChatState initial() { return {}; }
    static TicketChatState loading(std::optional<qint64> ticketId = std::nullopt)
    {
        TicketChatState s;
        s.kind = Kind::loading;
        s.ticketId = ticketId;
        return s;
    }
    static TicketChatState loaded(bool isSearch, std::optional<TicketChat> tickets, bool hasReachedMax,
                                  std::optional<ApiResponse> response = std::nullopt)
    {
        TicketChatState s;
        s.kind = Kind::loaded;
        s.isSearch = isSearch;
        s.tickets = std::move(tickets);
        s.hasReachedMax = hasReachedMax;
        s.response = std::move(response);
        return s;
    }
    static TicketChatState error(Failure failure, std::optional<qint64> ticketId = std::nullopt)
    {
        TicketChatState s;
        s.kind = Kind::error;
        s.failure = std::move(failure);
        s.ticketId = ticketId;
        return s;
    }
    [[nodiscard]] bool isInitial() const { return kind == Kind::initial; }
    [[nodiscard]] bool isLoading() const { return kind == Kind::loading; }
    [[nodiscard]] bool isLoaded() const { return kind == Kind::loaded; }
    [[nodiscard]] bool isError() const { return kind == Kind::error; }
    bool operator==(const TicketChatState&) const = default;
};

struct TicketChatFeatureState {
    std::optional<TicketChat> tickets;
    std::optional<Ticket> selectedTicket;
    bool triggerRebuild = true;
    bool showTicketInfo = false;
    TicketChatState createTicket;
    TicketChatState streaming;
    TicketChatState sendChat;
    TicketChatState editTicket;
    TicketChatState createTask;
    TicketChatState selectTicket;
    // The ticket asked for by its id that the back-end answered with none:
    // how that lookup ended for whoever asked (the chat modal). Cleared when
    // the next lookup starts.
    std::optional<qint64> ticketNotFound;
    // The tasks of the ticket the tasks tab last asked for, page by page.
    std::vector<TaskEntity> relatedTasks;
    // The first page is on its way.
    bool relatedTasksLoading = false;
    // A further page is on its way.
    bool relatedTasksLoadingMore = false;
    bool relatedTasksHasMore = false;
    // Why the first page failed, while it stands.
    std::optional<Failure> relatedTasksError;

    // Whether the list shown is the search's.
    [[nodiscard]] bool isSearch() const { return streaming.isLoaded() && streaming.isSearch; }
    // Whether a listed ticket has unread comments (the landing's chat mark).
    [[nodiscard]] bool hasUnReadChats() const;
    bool operator==(const TicketChatFeatureState&) const = default;
};

class EditOutcome;
class CreateTaskOutcome;

namespace TicketChatEvents {

struct Started {
    bool initializeCreateTicket = false;
    bool initializeStreaming = false;
    static constexpr std::array kLoggedFields{"initializeCreateTicket", "initializeStreaming"};
};
struct FetchTickets {
    bool emitLoading = false;
    bool background = false;
    static constexpr std::array kLoggedFields{"emitLoading", "background"};
};
struct ReturnMainList {};
struct TicketInfoShow {
    bool showTicketInfo = false;
};
struct SearchTickets {
    std::optional<QString> query;
};
struct CreateTicket {
    CreateTicketParams params;
};
struct FetchChat {};
struct UpdateLocaleMsg {
    tickets::LocalMessage localeMessage;
};
// A new comment, or a failed local message to send again.
struct SendChat {
    std::variant<SendChatParams, tickets::LocalMessage> params;
};
struct RecieveChat {
    Chat chat;
    QString opt;
};
struct DelChat {
    qint64 ticketId = 0;
    QString chatId;
    QString opt;
};
struct SelectTicket {
    Ticket ticket;
};
struct SelectTicketById {
    qint64 ticketId = 0;
    static constexpr std::array kLoggedFields{"ticketId"};
};
struct SelectTab {
    TicketTab tab = TicketTab::myTickets;
};
struct ApplyLandingScope {
    TicketTab tab = TicketTab::myTickets;
    TicketFilter filter;
};
struct UpdateFilter {
    TicketFilter filter;
};
struct EditTicket {
    UpdateTicketParams params;
    // Set by editAndWait: the caller waiting for the outcome.
    std::shared_ptr<EditOutcome> done;
};
// The first page of a ticket's tasks, or (`loadMore`) the next one.
struct FetchRelatedTasks {
    qint64 ticketId = 0;
    bool loadMore = false;
    static constexpr std::array kLoggedFields{"ticketId", "loadMore"};
};
// A new task of the ticket its params name.
struct CreateTask {
    TaskParams params;
    // The caller waiting for the back-end's answer, if any.
    std::shared_ptr<CreateTaskOutcome> done;
};
struct Resync {};
struct DeselectTicket {};
struct DeletTicket {
    qint64 ticketId = 0;
    std::optional<Json> msg;
    TicketFrameScope scope;
};
struct UpdateTicket {
    Ticket ticket;
    TicketFrameScope scope;
};
struct InsertTicket {
    Ticket ticket;
    TicketFrameScope scope;
};
struct MarkAsRead {
    Ticket ticket;
};

} // namespace TicketChatEvents

using TicketChatEvent =
    std::variant<TicketChatEvents::Started, TicketChatEvents::FetchTickets, TicketChatEvents::ReturnMainList,
                 TicketChatEvents::TicketInfoShow, TicketChatEvents::SearchTickets, TicketChatEvents::CreateTicket,
                 TicketChatEvents::FetchChat, TicketChatEvents::UpdateLocaleMsg, TicketChatEvents::SendChat,
                 TicketChatEvents::RecieveChat, TicketChatEvents::DelChat, TicketChatEvents::SelectTicket,
                 TicketChatEvents::SelectTicketById, TicketChatEvents::SelectTab, TicketChatEvents::ApplyLandingScope,
                 TicketChatEvents::UpdateFilter, TicketChatEvents::EditTicket, TicketChatEvents::Resync,
                 TicketChatEvents::DeselectTicket, TicketChatEvents::DeletTicket, TicketChatEvents::UpdateTicket,
                 TicketChatEvents::InsertTicket, TicketChatEvents::MarkAsRead,
                 TicketChatEvents::FetchRelatedTasks, TicketChatEvents::CreateTask>;

} // namespace zarvo
