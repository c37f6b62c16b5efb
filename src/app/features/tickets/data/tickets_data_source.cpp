/*
 * Sends the ticket requests over the shared REST client and decodes each answer into the feature's
 * entities. The paged lists go through RestClientPaging and are decoded here after the await,
 * while the other calls hand HttpDelegate a route and a decoder and pass its task straight back.
 * The metadata answer is the one piece of shared state: the first caller starts the request, later
 * callers wait on the same Memo, and finish() resumes them all. The repository at the end runs
 * each source call inside resultOf, so its callers receive a Result.
 */
#include "features/tickets/data/tickets_data_source.h"

#include "core/helpers/async.h"
#include "core/networking/api_routes.h"
#include "core/networking/http_delegate.h"
#include "core/state/guarded_by.h"
#include "core/use_case/result_of.h"
#include "features/tickets/data/ticket_models.h"

#include <coroutine>
#include <vector>

namespace zarvo {

// The metadata request every caller shares: its answer or its error once it
// is done, and the callers waiting for it meanwhile.
struct TicketsDataSourceImpl::Memo {
    // Set before a waiter is resumed and never cleared, so an await that begins later does not
    // suspend. Exactly one of `value` and `error` is filled by then.
    bool done = false;
    std::optional<TicketFieldsResponse> value;
    std::exception_ptr error;
    std::vector<std::coroutine_handle<>> waiting;

    // The order matters: `done` goes up first, so a resumed caller that awaits this memo again
    // passes straight through. The handles are moved out before the loop because a resumed
    // coroutine runs right here, and the loop must not walk a vector that other code can reach.
    void finish()
    {
        done = true;
        const std::vector<std::coroutine_handle<>> resume = std::exchange(waiting, {});
        for (const std::coroutine_handle<> handle : resume) {
            handle.resume();
        }
    }
};

namespace {

// Suspends a caller until the memo is done and carries no result: the caller reads `value` or
// `error` from the memo itself. The shared pointer keeps the memo alive for as long as the awaiter
// exists.
struct MemoAwait {
    std::shared_ptr<TicketsDataSourceImpl::Memo> memo;
    bool await_ready() const noexcept { return memo->done; }
    void await_suspend(std::coroutine_handle<> handle) { memo->waiting.push_back(handle); }
    void await_resume() const noexcept {}
};

} // namespace

TicketsDataSourceImpl::TicketsDataSourceImpl(std::shared_ptr<HttpRestClient> client, std::function<void()> beforeList)
    : m_client(std::move(client)), m_beforeList(std::move(beforeList))
{
}

QCoro::Task<TicketChat> TicketsDataSourceImpl::fetchTicket(PageRequest page)
{
    // An empty std::function throws when called, hence the check. Since this is a coroutine, an
    // exception from the hook reaches the caller through the task, like a failed request.
    if (m_beforeList) {
        m_beforeList();
    }
    const HttpResponse response = co_await RestClientPaging::getPaged(*m_client, ApiRoutes::tickets_list(), std::move(page));
    co_return TicketWire::ticketPage(HttpDelegate::objectBody(response));
}

QCoro::Task<TicketRespEntity> TicketsDataSourceImpl::showTicket(qint64 ticketId)
{
    return HttpDelegate::getRequest<TicketRespEntity>(ApiRoutes::tickets_show() + QStringLiteral("/%1").arg(ticketId),
                                                      &TicketWire::ticketAnswer, *m_client);
}

QCoro::Task<TicketRespEntity> TicketsDataSourceImpl::createTicket(CreateTicketParams params)
{
    HttpDelegate::PostRequestOptions options;
    options.body = params.toJson();
    return HttpDelegate::postRequest<TicketRespEntity>(ApiRoutes::tickets_create(), &TicketWire::ticketAnswer, *m_client,
                                                       std::move(options));
}

QCoro::Task<TicketRespEntity> TicketsDataSourceImpl::updateTicket(UpdateTicketParams params)
{
    return HttpDelegate::putRequest<TicketRespEntity>(ApiRoutes::tickets_update() + params.pathSuffix(), params.toJson(),
                                                      &TicketWire::ticketAnswer, *m_client);
}

QCoro::Task<ChatList> TicketsDataSourceImpl::fetchChats(qint64 ticketId, PageRequest page)
{
    HttpDelegate::GetRequestOptions options;
    // Without a cursor the query carries the text "null", not a JSON null: ticket 7 then asks for
    // "/7/chats" with cursor "null".
    options.queryParams = Json{{"cursor", page.cursor.value_or(QStringLiteral("null")).toStdString()}};
    return HttpDelegate::getRequest<ChatList>(ApiRoutes::tickets_chats() + QStringLiteral("/%1/chats").arg(ticketId),
                                              &TicketWire::chatList, *m_client, std::move(options));
}

QCoro::Task<Chat> TicketsDataSourceImpl::sendChat(SendChatParams params)
{
    HttpDelegate::PostRequestOptions options;
    options.body = params.toJson();
    return HttpDelegate::postRequest<Chat>(ApiRoutes::tickets_chats() + params.pathSuffix(), &TicketWire::chat, *m_client,
                                           std::move(options));
}

QCoro::Task<ApiResponse> TicketsDataSourceImpl::chatMarkRead(qint64 ticketId)
{
    return HttpDelegate::getRequest<ApiResponse>(ApiRoutes::tickets_read() + QStringLiteral("/%1").arg(ticketId),
                                                 &ApiResponse::fromJson, *m_client);
}

QCoro::Task<TenantEmployeeSearchResult> TicketsDataSourceImpl::searchEmployee(PageRequest page)
{
    const HttpResponse response = co_await RestClientPaging::getPaged(*m_client, ApiRoutes::employees(), std::move(page));
    co_return TicketWire::employeeSearch(HttpDelegate::objectBody(response));
}

// Static, with its own shared pointers, so the request can finish and wake its waiters after the
// source is destroyed.
QCoro::Task<void> TicketsDataSourceImpl::loadFields(std::shared_ptr<HttpRestClient> client, std::shared_ptr<Memo> memo)
{
    try {
        memo->value = co_await HttpDelegate::getRequest<TicketFieldsResponse>(ApiRoutes::tickets_metadata(),
                                                                              &TicketWire::fields, *client);
    } catch (...) {
        // The error is stored rather than thrown, because each waiting caller has to rethrow it in
        // its own coroutine.
        memo->error = std::current_exception();
    }
    // Reached after success and failure alike; skipping it on either path would leave the waiting
    // callers suspended for good.
    memo->finish();
}

QCoro::Task<TicketFieldsResponse> TicketsDataSourceImpl::getFieldsData()
{
    // The memo is stored before the request starts, so a call that arrives while it is pending
    // finds it and sends no second one.
    if (!m_memo) {
        m_memo = std::make_shared<Memo>();
        fireAndForget(loadFields(m_client, m_memo));
    }
    // The memo of this call: a reset meanwhile starts a new one for later
    // callers, while this one still gets its answer.
    const std::shared_ptr<Memo> memo = m_memo;
    // The answer reaches this caller even once the source is gone; only the
    // memo's reset needs the source.
    const auto sourceLives = co_await guardedQuietly(weak_from_this(), MemoAwait{memo});
    if (memo->error) {
        // The failed memo is dropped before the rethrow, so a caller that retries starts a new
        // request. The comparison protects a newer one: if callers A and B both wait, A fails,
        // clears the memo and retries, then B finds a different memo and leaves it alone.
        if (sourceLives && m_memo == memo) {
            m_memo.reset();
        }
        std::rethrow_exception(memo->error);
    }
    // A copy, since the memo keeps its value for the callers that come later.
    TicketFieldsResponse answer = *memo->value;
    co_return answer;
}

// Callers already waiting hold their own pointer to the old memo, so this only makes the next call
// send a new request.
void TicketsDataSourceImpl::resetFieldsData() { m_memo.reset(); }

QCoro::Task<Result<TicketChat>> TicketChatRepositoryImpl::fetchTicket(PageRequest page)
{
    // The lambda holds its own pointer to the source and its own copy of the page, so it needs
    // neither this repository nor the parameter to outlive the call. The methods below follow the
    // same pattern.
    return resultOf([source = m_source, page] { return source->fetchTicket(page); });
}

QCoro::Task<Result<TicketRespEntity>> TicketChatRepositoryImpl::showTicket(qint64 ticketId)
{
    return resultOf([source = m_source, ticketId] { return source->showTicket(ticketId); });
}

QCoro::Task<Result<TicketRespEntity>> TicketChatRepositoryImpl::createTicket(CreateTicketParams params)
{
    return resultOf([source = m_source, params] { return source->createTicket(params); });
}

QCoro::Task<Result<TicketRespEntity>> TicketChatRepositoryImpl::updateTicket(UpdateTicketParams params)
{
    return resultOf([source = m_source, params] { return source->updateTicket(params); });
}

QCoro::Task<Result<ChatList>> TicketChatRepositoryImpl::fetchChats(qint64 ticketId, PageRequest page)
{
    return resultOf([source = m_source, ticketId, page] { return source->fetchChats(ticketId, page); });
}

QCoro::Task<Result<Chat>> TicketChatRepositoryImpl::sendChat(SendChatParams params)
{
    return resultOf([source = m_source, params] { return source->sendChat(params); });
}

QCoro::Task<Result<ApiResponse>> TicketChatRepositoryImpl::chatMarkRead(qint64 ticketId)
{
    return resultOf([source = m_source, ticketId] { return source->chatMarkRead(ticketId); });
}

QCoro::Task<Result<TenantEmployeeSearchResult>> TicketChatRepositoryImpl::searchEmployee(PageRequest page)
{
    return resultOf([source = m_source, page] { return source->searchEmployee(page); });
}

} // namespace zarvo
