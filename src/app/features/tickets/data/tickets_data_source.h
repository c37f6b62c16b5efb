#pragma once

// The tickets back-end over the REST client. Every call throws the REST
// client's exceptions and the decoders' errors unchanged; the repository
// turns them into failures.

#include "core/helpers/api_response.h"
#include "core/networking/http_rest_client.h"
#include "core/state/page_request.h"
#include "features/tickets/domain/ticket_entities.h"
#include "features/tickets/domain/ticket_metadata.h"
#include "features/tickets/domain/ticket_params.h"
#include "features/tickets/domain/ticket_repository.h"

#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace zarvo {

class TicketsDataSource : public TicketMetadataSource {
public:
    virtual QCoro::Task<TicketChat> fetchTicket(PageRequest page) = 0;
    virtual QCoro::Task<TicketRespEntity> showTicket(qint64 ticketId) = 0;
    virtual QCoro::Task<TicketRespEntity> createTicket(CreateTicketParams params) = 0;
    virtual QCoro::Task<TicketRespEntity> updateTicket(UpdateTicketParams params) = 0;
    virtual QCoro::Task<ChatList> fetchChats(qint64 ticketId, PageRequest page) = 0;
    virtual QCoro::Task<Chat> sendChat(SendChatParams params) = 0;
    virtual QCoro::Task<ApiResponse> chatMarkRead(qint64 ticketId) = 0;
    virtual QCoro::Task<TenantEmployeeSearchResult> searchEmployee(PageRequest page) = 0;
};

class TicketsDataSourceImpl final : public TicketsDataSource,
                                    public std::enable_shared_from_this<TicketsDataSourceImpl> {
public:
    // `beforeList` runs before each page of the list: the stored tokens are
    // loaded into the client again.
    explicit TicketsDataSourceImpl(std::shared_ptr<HttpRestClient> client, std::function<void()> beforeList = {});

    // The list route with the request's per_page, search and filters as
    // query values; a next-page address is followed only on the back-end's
    // own host (the client refuses any other before sending).
    QCoro::Task<TicketChat> fetchTicket(PageRequest page) override;
    QCoro::Task<TicketRespEntity> showTicket(qint64 ticketId) override;
    QCoro::Task<TicketRespEntity> createTicket(CreateTicketParams params) override;
    QCoro::Task<TicketRespEntity> updateTicket(UpdateTicketParams params) override;
    // "/<id>/chats" with the page's cursor ("null" for the first page).
    QCoro::Task<ChatList> fetchChats(qint64 ticketId, PageRequest page) override;
    QCoro::Task<Chat> sendChat(SendChatParams params) override;
    QCoro::Task<ApiResponse> chatMarkRead(qint64 ticketId) override;
    QCoro::Task<TenantEmployeeSearchResult> searchEmployee(PageRequest page) override;

    // One request shared by every caller while it is pending or after it
    // succeeded; a failed one is forgotten, and so is a reset one.
    QCoro::Task<TicketFieldsResponse> getFieldsData() override;
    void resetFieldsData() override;

    // The shared metadata request (its state, for the awaiters).
    struct Memo;

private:
    static QCoro::Task<void> loadFields(std::shared_ptr<HttpRestClient> client, std::shared_ptr<Memo> memo);

    std::shared_ptr<HttpRestClient> m_client;
    std::function<void()> m_beforeList;
    std::shared_ptr<Memo> m_memo;
};

class TicketChatRepositoryImpl final : public TicketChatRepository {
public:
    explicit TicketChatRepositoryImpl(std::shared_ptr<TicketsDataSource> source) : m_source(std::move(source)) {}
    QCoro::Task<Result<TicketChat>> fetchTicket(PageRequest page) override;
    QCoro::Task<Result<TicketRespEntity>> showTicket(qint64 ticketId) override;
    QCoro::Task<Result<TicketRespEntity>> createTicket(CreateTicketParams params) override;
    QCoro::Task<Result<TicketRespEntity>> updateTicket(UpdateTicketParams params) override;
    QCoro::Task<Result<ChatList>> fetchChats(qint64 ticketId, PageRequest page) override;
    QCoro::Task<Result<Chat>> sendChat(SendChatParams params) override;
    QCoro::Task<Result<ApiResponse>> chatMarkRead(qint64 ticketId) override;
    QCoro::Task<Result<TenantEmployeeSearchResult>> searchEmployee(PageRequest page) override;

private:
    std::shared_ptr<TicketsDataSource> m_source;
};

} // namespace zarvo
