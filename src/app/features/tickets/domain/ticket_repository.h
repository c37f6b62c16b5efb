#pragma once

// The tickets feature's access to the back-end, as the holder and the
// screens see it: the repository, its use cases and the shared metadata.

#include "core/helpers/api_response.h"
#include "core/state/page_request.h"
#include "core/use_case/result.h"
#include "features/tickets/domain/ticket_entities.h"
#include "features/tickets/domain/ticket_metadata.h"
#include "features/tickets/domain/ticket_params.h"

#include <memory>

#include <qcoro/qcorotask.h>

namespace zarvo {

class TicketChatRepository {
public:
    virtual ~TicketChatRepository() = default;
    // A page of the list: the list route with the request's query, or the
    // next-page address the back-end gave (only on the back-end's own host).
    virtual QCoro::Task<Result<TicketChat>> fetchTicket(PageRequest page) = 0;
    virtual QCoro::Task<Result<TicketRespEntity>> showTicket(qint64 ticketId) = 0;
    virtual QCoro::Task<Result<TicketRespEntity>> createTicket(CreateTicketParams params) = 0;
    virtual QCoro::Task<Result<TicketRespEntity>> updateTicket(UpdateTicketParams params) = 0;
    // A page of a ticket's comments from the request's cursor.
    virtual QCoro::Task<Result<ChatList>> fetchChats(qint64 ticketId, PageRequest page) = 0;
    virtual QCoro::Task<Result<Chat>> sendChat(SendChatParams params) = 0;
    virtual QCoro::Task<Result<ApiResponse>> chatMarkRead(qint64 ticketId) = 0;
    virtual QCoro::Task<Result<TenantEmployeeSearchResult>> searchEmployee(PageRequest page) = 0;
};

// The ticket metadata, requested once and shared by every caller until it
// is reset; a failed request is forgotten.
class TicketMetadataSource {
public:
    virtual ~TicketMetadataSource() = default;
    virtual QCoro::Task<TicketFieldsResponse> getFieldsData() = 0;
    virtual void resetFieldsData() = 0;
};

#define ZARVO_TICKET_USE_CASE(Name, Value, Param, call)                                                           \
    class Name {                                                                                                   \
    public:                                                                                                        \
        explicit Name(std::shared_ptr<TicketChatRepository> repository) : m_repository(std::move(repository)) {}   \
        QCoro::Task<Result<Value>> operator()(Param) { return m_repository->call; }                              \
                                                                                                                   \
    private:                                                                                                       \
        std::shared_ptr<TicketChatRepository> m_repository;                                                        \
    };

ZARVO_TICKET_USE_CASE(FetchTicketUsecase, TicketChat, PageRequest page, fetchTicket(std::move(page)))
ZARVO_TICKET_USE_CASE(ShowTicketUsecase, TicketRespEntity, qint64 ticketId, showTicket(ticketId))
ZARVO_TICKET_USE_CASE(CreateTicketUsecase, TicketRespEntity, CreateTicketParams params, createTicket(std::move(params)))
ZARVO_TICKET_USE_CASE(UpdateTicketUsecase, TicketRespEntity, UpdateTicketParams params, updateTicket(std::move(params)))
ZARVO_TICKET_USE_CASE(SendChatUsecase, Chat, SendChatParams params, sendChat(std::move(params)))
ZARVO_TICKET_USE_CASE(MarkChatAsReadUsecase, ApiResponse, qint64 ticketId, chatMarkRead(ticketId))
ZARVO_TICKET_USE_CASE(TenantEmployeeSearchUseCase, TenantEmployeeSearchResult, PageRequest page,
                      searchEmployee(std::move(page)))

#undef ZARVO_TICKET_USE_CASE

class FetchChatsUsecase {
public:
    explicit FetchChatsUsecase(std::shared_ptr<TicketChatRepository> repository) : m_repository(std::move(repository)) {}
    QCoro::Task<Result<ChatList>> operator()(qint64 ticketId, PageRequest page)
    {
        return m_repository->fetchChats(ticketId, std::move(page));
    }

private:
    std::shared_ptr<TicketChatRepository> m_repository;
};

class RelatedTasksUsecase;
class CreateTaskFromTicketUsecase;

// The use cases the ticket holder runs.
struct TicketUseCases {
    std::shared_ptr<CreateTicketUsecase> createTicket;
    std::shared_ptr<FetchTicketUsecase> fetchTicket;
    std::shared_ptr<ShowTicketUsecase> showTicket;
    std::shared_ptr<FetchChatsUsecase> fetchChats;
    std::shared_ptr<SendChatUsecase> sendChat;
    std::shared_ptr<MarkChatAsReadUsecase> markChatAsRead;
    std::shared_ptr<UpdateTicketUsecase> updateTicket;
    // A ticket's tasks, through the tasks feature; without them a ticket's
    // tasks answer a failure.
    std::shared_ptr<RelatedTasksUsecase> relatedTasks;
    std::shared_ptr<CreateTaskFromTicketUsecase> createTaskFromTicket;

    [[nodiscard]] static TicketUseCases over(const std::shared_ptr<TicketChatRepository>& repository);
};

} // namespace zarvo
