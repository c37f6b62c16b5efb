/*
 * Keeps the tickets of the current tab, a separate search list and the open ticket in step with
 * the back-end, the user's own edits and realtime frames. The lists live twice, in private caches
 * (m_mainList, m_searchList) and as copies in the published state, so a handler changes the cache
 * first and then emits it. Handlers of different event kinds interleave at each co_await, which is
 * why several of them look at the state again after an answer. Messages not yet confirmed are held
 * apart in m_pendingLocals and laid over fetched tickets. The outcome classes let a caller await
 * the handling of an event it added.
 */
#include "features/tickets/application/ticket_chat_bloc.h"

#include "core/error/bilingual_text.h"
#include "core/error/failure.h"
#include "core/error/rest_client_exception.h"
#include "core/helpers/clock.h"
#include "core/logging/logger.h"
#include "features/tickets/domain/ticket_reducers.h"
#include "features/tickets/domain/ticket_tasks.h"

#include <stdexcept>

namespace zarvo {

namespace E = TicketChatEvents;
namespace R = TicketReducers;

// A loaded list without unread comments does not settle the answer: the tickets beside it are
// still asked. A search that found only read tickets gives true as long as tickets holds one with,
// say, 2 unread comments.
bool TicketChatFeatureState::hasUnReadChats() const
{
    const auto anyUnread = [](const std::optional<TicketChat>& list) {
        return list && std::any_of(list->tickets.begin(), list->tickets.end(),
                                   [](const Ticket& t) { return t.unreadComments != 0; });
    };
    if (streaming.isLoaded() && anyUnread(streaming.tickets)) {
        return true;
    }
    return anyUnread(tickets);
}

// The first outcome wins and later ones are dropped, which lets the time-out and the real answer
// race for the same object. An empty outcome means success, so a separate flag has to say that it
// is done.
void EditOutcome::complete(std::optional<Failure> outcome)
{
    if (m_done) {
        return;
    }
    m_done = true;
    m_outcome = std::move(outcome);
    // The waiters are moved out before any is resumed. A resumed coroutine runs at once and may
    // release this object, so the loop touches nothing but its local vector.
    const std::vector<std::coroutine_handle<>> resume = std::exchange(m_waiting, {});
    for (const std::coroutine_handle<> handle : resume) {
        handle.resume();
    }
}

// The shared pointer is taken by value and lives in the coroutine's frame, so the outcome cannot
// die while someone waits on it. A wait that begins after completion does not suspend.
QCoro::Task<void> EditOutcome::wait(std::shared_ptr<EditOutcome> self)
{
    struct Await {
        EditOutcome* outcome;
        bool await_ready() const noexcept { return outcome->m_done; }
        void await_suspend(std::coroutine_handle<> handle) { outcome->m_waiting.push_back(handle); }
        void await_resume() const noexcept {}
    };
    co_await Await{self.get()};
}

// Works as EditOutcome does, but needs no flag: success and failure are both a value here, so a
// filled m_outcome is itself the mark of being done.
void CreateTaskOutcome::complete(Result<ApiResponse> outcome)
{
    if (m_outcome) {
        return;
    }
    m_outcome = std::move(outcome);
    const std::vector<std::coroutine_handle<>> resume = std::exchange(m_waiting, {});
    for (const std::coroutine_handle<> handle : resume) {
        handle.resume();
    }
}

QCoro::Task<void> CreateTaskOutcome::wait(std::shared_ptr<CreateTaskOutcome> self)
{
    struct Await {
        CreateTaskOutcome* outcome;
        bool await_ready() const noexcept { return outcome->isDone(); }
        void await_suspend(std::coroutine_handle<> handle) { outcome->m_waiting.push_back(handle); }
        void await_resume() const noexcept {}
    };
    co_await Await{self.get()};
}

namespace {

// A holder made without the tasks side's use cases (a test's, or a program
// without task management) answers a ticket's tasks with this.
Failure withoutTasksSide(const char* what)
{
    return Failure::unexpected(std::make_exception_ptr(std::logic_error(what)));
}

// A type of its own, so that whoever unpacks the Failure can tell a time-out from other errors.
class EditTimedOut : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// None means the last page: callers set their reached-max flag from it.
std::optional<QString> nextUrlOf(const TicketChat& page) { return page.pagination.nextPageUrlValue; }

bool holds(const std::optional<TicketChat>& list, qint64 id)
{
    return list && std::any_of(list->tickets.begin(), list->tickets.end(), [id](const Ticket& t) { return t.id == id; });
}

} // namespace

TicketChatBloc::TicketChatBloc(TicketUseCases useCases, std::shared_ptr<TicketSessionAccess> session,
                               std::shared_ptr<TicketMetadataSource> metadata, TicketNotices notices)
    : Bloc(TicketChatFeatureState{}), m_useCases(std::move(useCases)), m_session(std::move(session)),
      m_metadata(std::move(metadata)), m_notices(std::move(notices))
{
    // One queue per event kind: a kind waits for its own previous event,
    // kinds run side by side.
    constexpr auto perKind = EventTransformer::perKind;
    // The queue matters most here: a second FetchTickets reads m_mainNextPageUrl only after the
    // first has stored it, so one page is not asked for twice by two quick scrolls.
    on(&TicketChatBloc::onFetchTickets, perKind);
    on(&TicketChatBloc::onRecieveChat, perKind);
    on(&TicketChatBloc::onDelChat, perKind);
    on(&TicketChatBloc::onSendChat, perKind);
    on(&TicketChatBloc::onSelectTicketById, perKind);
    on(&TicketChatBloc::onSelectTicket, perKind);
    on(&TicketChatBloc::onSearchTickets, perKind);
    on(&TicketChatBloc::onFetchChat, perKind);
    on(&TicketChatBloc::onCreateTicket, perKind);
    on(&TicketChatBloc::onUpdateLocaleMsg, perKind);
    on(&TicketChatBloc::onDeletTicket, perKind);
    on(&TicketChatBloc::onUpdateTicket, perKind);
    on(&TicketChatBloc::onInsertTicket, perKind);
    on(&TicketChatBloc::onReturnMainList, perKind);
    on(&TicketChatBloc::onTicketInfoShow, perKind);
    on(&TicketChatBloc::onDeselectTicket, perKind);
    on(&TicketChatBloc::onMarkAsRead, perKind);
    on(&TicketChatBloc::onSelectTab, perKind);
    on(&TicketChatBloc::onEditTicket, perKind);
    on(&TicketChatBloc::onResync, perKind);
    on(&TicketChatBloc::onApplyLandingScope, perKind);
    on(&TicketChatBloc::onUpdateFilter, perKind);
    on(&TicketChatBloc::onStarted, perKind);
    on(&TicketChatBloc::onFetchRelatedTasks, perKind);
    on(&TicketChatBloc::onCreateTask, perKind);
    // Registered after the handlers, since a session reset adds a Started event that needs its
    // handler in place.
    m_resetSubscription = m_session->registerResettable(this);
}

TicketChatBloc::~TicketChatBloc() = default;

// The subscription goes first, so that no session reset can add events or refresh the feed while
// the rest is being closed.
void TicketChatBloc::close()
{
    m_resetSubscription.reset();
    m_landingFeed.dispose();
    Bloc::close();
}

// ---- membership, queries, the landing feed ----

const TicketFilter& TicketChatBloc::landingFilter()
{
    static const TicketFilter filter(TicketFilter::Sets{.statuses = {QStringLiteral("open"), QStringLiteral("processing")}});
    return filter;
}

// Without a known user nobody's ticket counts as one's own, and a ticket that does not say who is
// responsible is treated as not ours.
bool TicketChatBloc::belongsInTab(const Ticket& ticket, TicketTab tab) const
{
    if (tab == TicketTab::myTickets) {
        const std::optional<qint64> me = m_session->meId();
        return me && ticket.creatorUser.id == me;
    }
    return ticket.isResponsible.value_or(false);
}

// Being the creator wins: a ticket one created and is also responsible for goes to myTickets.
// Everything else goes to responsibles, even when its flag is unset.
TicketTab TicketChatBloc::scopeTabFor(const Ticket& ticket) const
{
    return belongsInTab(ticket, TicketTab::myTickets) ? TicketTab::myTickets : TicketTab::responsibles;
}

// A location queue has one combined list and no tabs, so the frame is weighed for that list.
// Elsewhere claims gets the tab, with the membership test as a callable it can use.
bool TicketChatBloc::frameClaimsCurrentTab(const TicketFrameScope& scope, const Ticket& ticket) const
{
    if (isLocationQueue()) {
        return scope.forCombinedList([] {});
    }
    return claims(scope, m_currentTab, [&] { return belongsInTab(ticket, m_currentTab); });
}

// A search sends its text and no page size, a plain list the page size and no text. Both carry the
// tab's key, except in a location queue, and the chosen filter.
PageRequest TicketChatBloc::composeQuery(bool search, const QString& text) const
{
    PageRequest request;
    if (search) {
        request.search = text;
    } else {
        request.perPage = kPageSize;
    }
    Json filters = Json::object();
    if (!isLocationQueue()) {
        filters[queryKeyOf(m_currentTab)] = 1;
    }
    const Json chosen = m_filter.queryParams();
    // Laid over the tab's key, so a filter parameter of the same name would replace it.
    for (const auto& [key, value] : chosen.items()) {
        filters[key] = value;
    }
    request.filters = std::move(filters);
    return request;
}

void TicketChatBloc::refreshLandingTickets()
{
    m_landingFeed.refresh([this] { return landingFetch(); });
}

QCoro::Task<std::optional<FeedPage<Ticket>>> TicketChatBloc::landingFetch()
{
    PageRequest request;
    request.perPage = kLandingPageSize;
    Json filters = Json::object();
    // The landing feed asks for the tickets one is responsible for whichever tab is open, so
    // switching tabs does not touch it.
    if (!isLocationQueue()) {
        filters["is_responsible"] = 1;
    }
    const Json landing = landingFilter().queryParams();
    for (const auto& [key, value] : landing.items()) {
        filters[key] = value;
    }
    request.filters = std::move(filters);
    // The use case is kept by the fetch: the feed may run it after the
    // holder is gone, and then drops the answer.
    const std::shared_ptr<FetchTicketUsecase> fetch = m_useCases.fetchTicket;
    const Result<TicketChat> result = co_await (*fetch)(std::move(request));
    if (result.isFailure()) {
        // The landing card shows nothing; the log says why.
        logFailure(result.failure(), QStringLiteral("The tickets' landing feed"));
        co_return std::nullopt;
    }
    const TicketChat& page = result.value();
    FeedPage<Ticket> feed;
    for (const Ticket& ticket : page.tickets) {
        // The answer may be longer than the card shows; the rest is cut here and shows up in
        // hasMore instead.
        if (int(feed.items.size()) == kLandingPageSize) {
            break;
        }
        feed.items.push_back(ticket);
    }
    feed.meta.total = page.pagination.totalCount;
    // Compares what was kept with the back-end's total: 3 kept of 12 gives true, 3 of 3 gives
    // false.
    feed.meta.hasMore = int(feed.items.size()) < page.pagination.totalCount;
    co_return feed;
}

// The feed holds a shared, constant vector, so a removal publishes a new one. A ticket that is not
// in the feed returns before set and publishes nothing.
void TicketChatBloc::removeLandingTicket(qint64 ticketId)
{
    const auto& items = *m_landingFeed.items().value();
    if (std::none_of(items.begin(), items.end(), [ticketId](const Ticket& t) { return t.id == ticketId; })) {
        return;
    }
    m_landingFeed.items().set(std::make_shared<const std::vector<Ticket>>(R::removeTicket(ticketId, items)));
}

void TicketChatBloc::patchLandingTicket(const Ticket& ticket)
{
    const auto& items = *m_landingFeed.items().value();
    const auto it = std::find_if(items.begin(), items.end(), [&](const Ticket& t) { return t.id == ticket.id; });
    if (it == items.end()) {
        return;
    }
    std::vector<Ticket> copy = items;
    // The iterator belongs to the old vector, so its offset is used to find the same place in the
    // copy.
    copy[std::size_t(it - items.begin())] = it->copyWithInfo(ticket);
    m_landingFeed.items().set(std::make_shared<const std::vector<Ticket>>(std::move(copy)));
}

// Stays silent without a message, without a way to show it, or when the message has no text in the
// chosen language. The language is "en" when the notices give none.
void TicketChatBloc::announce(const std::optional<Json>& message, TicketNotices::Kind kind) const
{
    if (!message || !m_notices.show) {
        return;
    }
    const QString language = m_notices.languageCode ? m_notices.languageCode() : QStringLiteral("en");
    const QString text = textIn(*message, language);
    if (text.isEmpty()) {
        return;
    }
    m_notices.show(text, kind);
}

// ---- local messages ----

void TicketChatBloc::rememberLocal(const tickets::LocalMessage& message)
{
    // The index operator creates an entry for a ticket seen for the first time. m_pendingLocals is
    // to hold only tickets with unconfirmed messages, because the withLocals overloads skip their
    // work when it is empty.
    std::vector<tickets::LocalMessage>& pending = m_pendingLocals[message.ticketId];
    if (message.status == tickets::MessageStatus::recieved) {
        std::erase_if(pending, [&](const tickets::LocalMessage& m) { return m.id == message.id; });
        if (pending.empty()) {
            // This ends the life of the vector that pending refers to, so nothing may use it
            // afterwards.
            m_pendingLocals.erase(message.ticketId);
        }
        return;
    }
    // A repeated id changes the status and adds nothing: sending, then failed, then sending again
    // remains one entry.
    const auto it = std::find_if(pending.begin(), pending.end(), [&](const tickets::LocalMessage& m) { return m.id == message.id; });
    if (it == pending.end()) {
        pending.push_back(message);
    } else {
        it->status = message.status;
    }
}

// Matching by id makes this repeatable: laying the same message twice over a ticket leaves one
// copy, so callers need not know whether it is there already.
Ticket TicketChatBloc::placeLocal(Ticket ticket, const tickets::LocalMessage& message) const
{
    std::vector<tickets::LocalMessage>& locals = ticket.msgs.localeMsg;
    const auto it = std::find_if(locals.begin(), locals.end(), [&](const tickets::LocalMessage& m) { return m.id == message.id; });
    if (it == locals.end()) {
        locals.push_back(message);
    } else {
        // The typed text and its time stay; only the status moves.
        it->status = message.status;
    }
    return ticket;
}

// A ticket fresh from a request replaces the held copy, and with it the messages still being sent
// or failed. They are put back from m_pendingLocals.
Ticket TicketChatBloc::withLocals(Ticket ticket) const
{
    const auto it = m_pendingLocals.find(ticket.id);
    if (it == m_pendingLocals.end()) {
        return ticket;
    }
    for (const tickets::LocalMessage& message : it->second) {
        ticket = placeLocal(std::move(ticket), message);
    }
    return ticket;
}

void TicketChatBloc::withLocals(std::vector<Ticket>& tickets) const
{
    if (m_pendingLocals.empty()) {
        return;
    }
    for (Ticket& ticket : tickets) {
        if (m_pendingLocals.contains(ticket.id)) {
            ticket = withLocals(std::move(ticket));
        }
    }
}

void TicketChatBloc::withLocals(std::optional<TicketChat>& list) const
{
    if (list) {
        withLocals(list->tickets);
    }
}

// The state can hold the same ticket three times, in tickets, in streaming and as the selection;
// all three are covered so that they do not disagree.
TicketChatFeatureState TicketChatBloc::withLocals(State state) const
{
    if (m_pendingLocals.empty()) {
        return state;
    }
    withLocals(state.tickets);
    withLocals(state.streaming.tickets);
    if (state.selectedTicket) {
        state.selectedTicket = withLocals(std::move(*state.selectedTicket));
    }
    return state;
}

// ---- list handlers ----

TicketChatState TicketChatBloc::shownList(bool isSearch) const
{
    if (isSearch) {
        return TicketChatState::loaded(true, m_searchList, m_searchReachedMax);
    }
    return TicketChatState::loaded(false, m_mainList, m_mainReachedMax);
}

// Serves three cases: a background refresh that replaces the list without a loading state, a
// restart from the first page, and the next page of the list held now.
HandlerTask TicketChatBloc::onFetchTickets(E::FetchTickets event, Emit& emit)
{
    m_showingMainList = true;
    if (event.background) {
        // The answer is for this tab. If another one was picked while it was on the wire, it is
        // dropped; a failure is dropped too and the old list stays on screen.
        const TicketTab tab = m_currentTab;
        const Result<TicketChat> result = co_await (*m_useCases.fetchTicket)(composeQuery(false, {}));
        if (m_currentTab != tab || result.isFailure()) {
            co_return;
        }
        m_searchQuery.reset();
        // The list starts over at its first page, so the link to the next page must start over
        // with it: pages scrolled in earlier are gone and load again on scrolling.
        m_mainNextPageUrl = nextUrlOf(result.value());
        m_mainReachedMax = !m_mainNextPageUrl;
        m_mainList = result.value();
        withLocals(m_mainList);
        emit.update([&](State s) {
            s.tickets = m_mainList;
            s.streaming = TicketChatState::loaded(false, m_mainList, m_mainReachedMax);
            return withLocals(std::move(s));
        });
        co_return;
    }
    // A state that is still initial counts as a restart even if the event did not ask for a
    // loading state, since there is no list to continue.
    const bool restart = event.emitLoading || emit.state().streaming.isInitial();
    if (restart) {
        m_searchQuery.reset();
        m_mainList.reset();
        m_mainNextPageUrl.reset();
        m_mainReachedMax = false;
        if (event.emitLoading) {
            emit.update([](State s) {
                s.streaming = TicketChatState::loading();
                return s;
            });
        }
    }
    // A restart has just cleared the flag, so this stops only a further page after the last one.
    if (m_mainReachedMax) {
        co_return;
    }
    PageRequest request = composeQuery(false, {});
    // None after a restart, which asks for the first page.
    request.nextPageUrl = m_mainNextPageUrl;
    const Result<TicketChat> result = co_await (*m_useCases.fetchTicket)(std::move(request));
    if (result.isFailure()) {
        // The list and its next-page link stay as they were, so the next fetch that is not a
        // restart asks for the same page again.
        emit.update([&](State s) {
            s.streaming = TicketChatState::error(result.failure());
            return s;
        });
    } else {
        const TicketChat& page = result.value();
        m_mainNextPageUrl = nextUrlOf(page);
        m_mainReachedMax = !m_mainNextPageUrl;
        if (!m_mainList) {
            m_mainList = page;
        } else {
            m_mainList->pagination = page.pagination;
            // Realtime inserts shift the back-end's pages, so a next page can bring a ticket that
            // is already held; merging by uniqueness keeps it from appearing twice.
            m_mainList->tickets = R::mergeUniqueTickets(m_mainList->tickets, page.tickets);
        }
        withLocals(m_mainList);
        emit.update([&](State s) {
            s.tickets = m_mainList;
            s.streaming = TicketChatState::loaded(false, m_mainList, m_mainReachedMax);
            return withLocals(std::move(s));
        });
    }
    // A fresh list may mean that the open ticket has changed or is out of reach by now. This runs
    // inside the same handler, so further list fetches wait for it.
    if (restart) {
        co_await revalidateSelected(emit);
    }
}

// Asks for the open ticket again and either refreshes it or closes it.
HandlerTask TicketChatBloc::revalidateSelected(Emit& emit)
{
    const std::optional<Ticket> held = emit.state().selectedTicket;
    if (!held) {
        co_return;
    }
    const Result<TicketRespEntity> result = co_await (*m_useCases.showTicket)(held->id);
    // Read again after the await: the user may have closed the ticket or opened another, and this
    // answer must not touch that one.
    const std::optional<Ticket>& now = emit.state().selectedTicket;
    if (!now || now->id != held->id) {
        co_return;
    }
    const auto close = [&] {
        emit.update([](State s) {
            s.selectedTicket.reset();
            s.showTicketInfo = false;
            return s;
        });
    };
    if (result.isSuccess()) {
        if (const std::optional<Ticket>& fresh = result.value().ticket) {
            emit.update([&](State s) {
                s.selectedTicket = s.selectedTicket->copyWithInfo(*fresh);
                return withLocals(std::move(s));
            });
        } else {
            // A successful answer without a ticket is taken as gone, like a 404.
            close();
        }
        co_return;
    }
    // Only a refusal or a missing ticket closes it. A 500, or a failure without any status, which
    // becomes 0 here, leaves the held copy open.
    const int status = result.failure().exception().statusCode().value_or(0);
    if (status == 401 || status == 403 || status == 404) {
        close();
    }
}

// An initial streaming state means a new search; any other state asks for the next page of the
// current one. A caller with a new text therefore has to set streaming to initial first, or the
// old list and its link are continued.
HandlerTask TicketChatBloc::onSearchTickets(E::SearchTickets event, Emit& emit)
{
    m_showingMainList = false;
    if (emit.state().streaming.isInitial()) {
        m_searchList.reset();
        m_searchQuery.reset();
        m_searchNextPageUrl.reset();
        m_searchReachedMax = false;
        emit.update([](State s) {
            s.streaming = TicketChatState::loading();
            return s;
        });
    }
    if (m_searchReachedMax) {
        co_return;
    }
    // The event's text comes first, then the text of the running search, then an empty one. A
    // restart has just cleared the stored text, so it has to arrive in the event.
    const QString text = event.query.value_or(m_searchQuery.value_or(QString()));
    m_searchQuery = text;
    PageRequest request = composeQuery(true, text);
    request.nextPageUrl = m_searchNextPageUrl;
    const Result<TicketChat> result = co_await (*m_useCases.fetchTicket)(std::move(request));
    if (result.isFailure()) {
        emit.update([&](State s) {
            s.streaming = TicketChatState::error(result.failure());
            return s;
        });
        co_return;
    }
    const TicketChat& page = result.value();
    m_searchNextPageUrl = nextUrlOf(page);
    m_searchReachedMax = !m_searchNextPageUrl;
    if (!m_searchList) {
        m_searchList = page;
    } else {
        m_searchList->pagination = page.pagination;
        // A search page is appended as it comes, unlike the main list.
        m_searchList->tickets.insert(m_searchList->tickets.end(), page.tickets.begin(), page.tickets.end());
    }
    withLocals(m_searchList);
    // Search results go into streaming alone here; tickets is left as it was.
    emit.update([&](State s) {
        s.streaming = TicketChatState::loaded(true, m_searchList, m_searchReachedMax);
        return withLocals(std::move(s));
    });
}

// Leaves the search and shows the held main list again without a request. The search fields are
// cleared together, so the next search cannot pick up an old page link.
void TicketChatBloc::onReturnMainList(E::ReturnMainList, Emit& emit)
{
    m_showingMainList = true;
    m_searchList.reset();
    m_searchQuery.reset();
    m_searchNextPageUrl.reset();
    m_searchReachedMax = false;
    if (!m_mainList) {
        // Nothing held to go back to: the main list loads afresh.
        add(E::FetchTickets{true, false});
        return;
    }
    emit.update([&](State s) {
        s.streaming = TicketChatState::loaded(false, m_mainList, m_mainReachedMax);
        return s;
    });
}

// Catches up with the back-end: the main list refreshes in the background, while a search is run
// again from its first page.
void TicketChatBloc::onResync(E::Resync, Emit& emit)
{
    if (!emit.state().isSearch()) {
        m_showingMainList = true;
        add(E::FetchTickets{false, true});
        return;
    }
    // Carried over in the event, because the initial state set below makes onSearchTickets clear
    // m_searchQuery.
    const std::optional<QString> text = m_searchQuery;
    m_searchList.reset();
    m_searchNextPageUrl.reset();
    m_searchReachedMax = false;
    emit.update([](State s) {
        s.streaming = TicketChatState::initial();
        return s;
    });
    add(E::SearchTickets{text});
}

// Also closes the open ticket. The cached list is not cleared here: the added event asks for a
// loading state, and that makes onFetchTickets drop the list and its page link.
void TicketChatBloc::reloadList(Emit& emit)
{
    m_searchQuery.reset();
    m_showingMainList = true;
    emit.update([](State s) {
        s.streaming = TicketChatState::initial();
        s.selectedTicket.reset();
        return s;
    });
    add(E::FetchTickets{true, false});
}

// The search's counterpart of reloadList. The text travels in the event and the initial state
// makes onSearchTickets start from the first page.
void TicketChatBloc::reloadSearch(Emit& emit)
{
    const std::optional<QString> text = m_searchQuery;
    m_showingMainList = false;
    emit.update([](State s) {
        s.streaming = TicketChatState::initial();
        s.selectedTicket.reset();
        return s;
    });
    add(E::SearchTickets{text});
}

void TicketChatBloc::onUpdateFilter(E::UpdateFilter event, Emit& emit)
{
    if (event.filter == m_filter) {
        return;
    }
    // Stored before the reload, because composeQuery reads m_filter when the request is built.
    m_filter = event.filter;
    if (emit.state().isSearch()) {
        reloadSearch(emit);
    } else {
        reloadList(emit);
    }
}

// Only a whole, unfiltered list outside a search is worth showing when the tab comes back. In
// other cases the old entry is erased, so that a snapshot from before cannot appear in its place.
void TicketChatBloc::stashCurrentTab()
{
    if (m_mainList && m_filter.isEmpty() && !m_searchQuery) {
        m_tabCache[m_currentTab] = TabEntry{m_mainReachedMax, m_mainNextPageUrl, *m_mainList};
    } else {
        m_tabCache.erase(m_currentTab);
    }
}

void TicketChatBloc::onApplyLandingScope(E::ApplyLandingScope event, Emit& emit)
{
    // Must come before the tab and the filter change: the stash is filed under m_currentTab and
    // judged by m_filter.
    stashCurrentTab();
    m_currentTab = event.tab;
    m_filter = event.filter;
    m_searchList.reset();
    m_searchNextPageUrl.reset();
    m_searchReachedMax = false;
    reloadList(emit);
}

// Picking the current tab again does nothing. A tab visited before shows its snapshot at once and
// is then refreshed; one without a snapshot loads from scratch. The filter does not follow to the
// new tab.
void TicketChatBloc::onSelectTab(E::SelectTab event, Emit& emit)
{
    if (event.tab == m_currentTab) {
        return;
    }
    stashCurrentTab();
    m_currentTab = event.tab;
    m_filter = TicketFilter::none();
    const auto cached = m_tabCache.find(event.tab);
    if (cached == m_tabCache.end()) {
        reloadList(emit);
        return;
    }
    m_searchQuery.reset();
    m_showingMainList = true;
    m_mainList = cached->second.tickets;
    m_mainNextPageUrl = cached->second.nextPageUrl;
    m_mainReachedMax = cached->second.hasReachedMax;
    // Messages may have been typed or have failed since the snapshot was taken.
    withLocals(m_mainList);
    emit.update([&](State s) {
        s.streaming = TicketChatState::loaded(false, m_mainList, m_mainReachedMax);
        s.selectedTicket.reset();
        return s;
    });
    // The snapshot can be old, so the background fetch replaces it. Should that fail, the snapshot
    // stays.
    add(E::FetchTickets{false, true});
}

// ---- the small handlers ----

void TicketChatBloc::onStarted(E::Started event, Emit& emit)
{
    emit.update([&](State s) {
        if (event.initializeCreateTicket) {
            s.createTicket = TicketChatState::initial();
        }
        if (event.initializeStreaming) {
            s.streaming = TicketChatState::initial();
        }
        // One flag resets its own part; both together mean a clean start, which also drops the
        // list, the selection and the not-found mark.
        if (event.initializeCreateTicket && event.initializeStreaming) {
            // Stays set until the next TicketInfoShow or DeselectTicket clears it.
            s.triggerRebuild = true;
            s.tickets.reset();
            s.selectedTicket.reset();
            s.ticketNotFound.reset();
        }
        return s;
    });
}

void TicketChatBloc::onTicketInfoShow(E::TicketInfoShow event, Emit& emit)
{
    emit.update([&](State s) {
        s.showTicketInfo = event.showTicketInfo;
        s.triggerRebuild = false;
        return s;
    });
}

void TicketChatBloc::onDeselectTicket(E::DeselectTicket, Emit& emit)
{
    emit.update([](State s) {
        s.selectedTicket.reset();
        s.showTicketInfo = false;
        s.triggerRebuild = false;
        s.selectTicket = TicketChatState::initial();
        return s;
    });
}

// Everything cached belongs to the session that ended, so the lists, tab snapshots, unsent
// messages and read marks all go. They are cleared directly, as there is no Emit here; the
// published state follows through the Started event.
void TicketChatBloc::onSessionReset(bool sessionActive)
{
    m_mainList.reset();
    m_searchList.reset();
    m_searchQuery.reset();
    m_mainNextPageUrl.reset();
    m_searchNextPageUrl.reset();
    m_mainReachedMax = false;
    m_searchReachedMax = false;
    m_showingMainList = true;
    m_currentTab = TicketTab::myTickets;
    m_filter = TicketFilter::none();
    m_tabCache.clear();
    m_pendingLocals.clear();
    m_markReadRefused.clear();
    m_markReadGranted.clear();
    m_openings.clear();
    m_relatedTasksCursor.reset();
    if (m_metadata) {
        m_metadata->resetFieldsData();
    }
    add(E::Started{true, true});
    // Emptied in any case, then filled again only for an active session that may see tickets.
    m_landingFeed.reset();
    if (sessionActive && m_session->canAccessTickets()) {
        refreshLandingTickets();
    }
}

// ---- selection and the read mark ----

HandlerTask TicketChatBloc::onSelectTicket(E::SelectTicket event, Emit& emit)
{
    // Opening a ticket anew asks for its read mark again.
    m_markReadRefused.erase(event.ticket.id);
    m_markReadGranted.erase(event.ticket.id);
    // Counts the openings of a ticket, so that askReadMark can notice one that happened while its
    // request was on the wire.
    ++m_openings[event.ticket.id];
    // Published before the request, so the ticket opens without waiting for its read mark.
    emit.update([&](State s) {
        s.selectedTicket = event.ticket;
        s.showTicketInfo = true;
        s.selectTicket = TicketChatState::initial();
        return withLocals(std::move(s));
    });
    if (event.ticket.unreadComments == 0) {
        co_return;
    }
    co_await askReadMark(emit, event.ticket, emit.state().isSearch());
}

HandlerTask TicketChatBloc::onMarkAsRead(E::MarkAsRead event, Emit& emit)
{
    // The event may have waited behind another one of its kind: its count is
    // weighed against what was answered meanwhile.
    if (!wantsReadMark(event.ticket.id, event.ticket.unreadComments)) {
        co_return;
    }
    co_await askReadMark(emit, event.ticket, false);
}

// The open ticket is asked first, then the main list, then the search list; the first copy found
// decides. None means that no copy is held, which is different from 0 unread.
std::optional<int> TicketChatBloc::heldUnread(qint64 ticketId) const
{
    if (const std::optional<Ticket>& open = state().selectedTicket; open && open->id == ticketId) {
        return open->unreadComments;
    }
    for (const std::optional<TicketChat>* list : {&m_mainList, &m_searchList}) {
        if (!*list) {
            continue;
        }
        for (const Ticket& ticket : (*list)->tickets) {
            if (ticket.id == ticketId) {
                return ticket.unreadComments;
            }
        }
    }
    return std::nullopt;
}

// Decides whether an ask deserves a request. After a granted read of 3, an ask with 5 is new and
// goes out; another ask with 3 goes out only if a held copy shows unread comments again.
bool TicketChatBloc::wantsReadMark(qint64 ticketId, int unread) const
{
    if (unread == 0) {
        return false;
    }
    // The chat asks on every draw: a refused count is not asked again until
    // it changes or the ticket is opened anew.
    if (const auto refused = m_markReadRefused.find(ticketId); refused != m_markReadRefused.end() && refused->second == unread) {
        return false;
    }
    // An ask that carries the count a granted read already cleared is stale,
    // unless a copy of the ticket shows unread comments again.
    if (const auto granted = m_markReadGranted.find(ticketId); granted != m_markReadGranted.end() && granted->second == unread) {
        return heldUnread(ticketId).value_or(0) != 0;
    }
    return true;
}

// Opening an unread ticket asks for its read mark, and so does the chat each
// time it draws that ticket: whichever comes first sends the one request; an
// ask that comes while it is on the wire only leaves its count, which the
// sender weighs once the answer is in and asks again only for a count that
// answer did not cover.
HandlerTask TicketChatBloc::askReadMark(Emit& emit, Ticket ticket, bool searchFlag)
{
    const qint64 id = ticket.id;
    int unread = ticket.unreadComments;
    for (;;) {
        // One request per ticket at a time. A later ask overwrites the count left by an earlier
        // one, so the sender weighs the newest.
        if (const auto flying = m_markReadInFlight.find(id); flying != m_markReadInFlight.end()) {
            flying->second.askedMeanwhile = unread;
            co_return;
        }
        // Kept to compare after the answer: a different count then means that the ticket was
        // opened again meanwhile.
        const unsigned openedAt = m_openings[id];
        m_markReadInFlight.emplace(id, ReadInFlight{std::nullopt, openedAt});
        std::optional<Result<ApiResponse>> result;
        // An exception must not leave the in-flight entry behind, or every later ask for this
        // ticket would park its count there and no request would go out.
        try {
            result.emplace(co_await (*m_useCases.markChatAsRead)(id));
        } catch (...) {
            m_markReadInFlight.erase(id);
            throw;
        }
        // Taken out before the entry is erased, since the count is lost with it.
        const std::optional<int> askedMeanwhile = m_markReadInFlight[id].askedMeanwhile;
        m_markReadInFlight.erase(id);
        if (result->isFailure()) {
            // Remembers the refused count, so that redrawing the chat does not repeat the request:
            // a refused 2 is not asked again while the count is 2.
            m_markReadRefused[id] = unread;
            m_markReadGranted.erase(id);
            // Opened again after this request left: that opening asks anew.
            if (askedMeanwhile && m_openings[id] != openedAt) {
                m_markReadRefused.erase(id);
            }
        } else {
            m_markReadRefused.erase(id);
            m_markReadGranted[id] = unread;
            applyReadMark(emit, ticket, searchFlag);
        }
        // Say 2 was sent and granted. A 3 left meanwhile differs from the granted count and goes
        // round again; a 2 left meanwhile is weighed against the held copies, which now show 0,
        // and ends the loop.
        if (!askedMeanwhile || !wantsReadMark(id, *askedMeanwhile)) {
            co_return;
        }
        unread = *askedMeanwhile;
    }
}

// Sets the ticket's unread count to 0 in the caches and in the state. The main list is marked even
// during a search, so it is right when the user returns to it.
void TicketChatBloc::applyReadMark(Emit& emit, const Ticket& ticket, bool searchFlag)
{
    const auto markIn = [&](std::optional<TicketChat>& list) {
        if (!list) {
            return;
        }
        for (Ticket& entry : list->tickets) {
            if (entry.id == ticket.id) {
                entry.unreadComments = 0;
            }
        }
    };
    markIn(m_mainList);
    emit.update([&](State s) {
        if (s.selectedTicket && s.selectedTicket->id == ticket.id) {
            s.selectedTicket->unreadComments = 0;
        }
        return s;
    });
    // With the main list on screen its copy is published and the search list needs nothing;
    // otherwise the search list is marked and shown.
    if (m_showingMainList) {
        emit.update([&](State s) {
            s.tickets = m_mainList;
            s.streaming = TicketChatState::loaded(searchFlag, m_mainList, m_mainReachedMax);
            return s;
        });
        return;
    }
    if (m_searchList) {
        markIn(m_searchList);
        emit.update([&](State s) {
            s.streaming = TicketChatState::loaded(s.isSearch(), m_searchList, m_searchReachedMax);
            return s;
        });
    }
}

// Opens a ticket known by its id alone. The ticket is fetched first, because the tab it belongs to
// can be told only from its contents.
HandlerTask TicketChatBloc::onSelectTicketById(E::SelectTicketById event, Emit& emit)
{
    m_pendingDeepLinkNav = true;
    emit.update([&](State s) {
        s.showTicketInfo = true;
        s.selectTicket = TicketChatState::loading(event.ticketId);
        s.ticketNotFound.reset();
        return s;
    });
    const Result<TicketRespEntity> result = co_await (*m_useCases.showTicket)(event.ticketId);
    if (result.isFailure()) {
        // A failed request closes the ticket that was open; an answer without a ticket, handled
        // below, leaves it open and sets ticketNotFound.
        emit.update([&](State s) {
            s.selectTicket = TicketChatState::error(result.failure(), event.ticketId);
            s.selectedTicket.reset();
            return s;
        });
        co_return;
    }
    const std::optional<Ticket>& found = result.value().ticket;
    if (!found) {
        if (m_notices.show) {
            const QString language = m_notices.languageCode ? m_notices.languageCode() : QStringLiteral("en");
            m_notices.show(language == QLatin1String("ar") ? QStringLiteral("لا توجد نتائج") : QStringLiteral("No results"),
                           TicketNotices::Kind::noResults);
        }
        emit.update([&](State s) {
            s.selectTicket = TicketChatState::initial();
            s.ticketNotFound = event.ticketId;
            return s;
        });
        co_return;
    }
    const Ticket ticket = withLocals(*found);
    emit.update([](State s) {
        s.selectTicket = TicketChatState::initial();
        return s;
    });
    // The current tab is kept if the ticket belongs there. Otherwise the tab follows the ticket:
    // with responsibles open, a ticket one created but is not responsible for leads to myTickets.
    const TicketTab target = isLocationQueue() || belongsInTab(ticket, m_currentTab) ? m_currentTab : scopeTabFor(ticket);
    // When the right, unfiltered list is already held, selecting is enough. A filter or a search
    // could hide the ticket, so those cases drop the list and load it afresh.
    if (target == m_currentTab && m_filter.isEmpty() && !m_searchQuery) {
        add(E::SelectTicket{ticket});
        co_return;
    }
    m_currentTab = target;
    m_filter = TicketFilter::none();
    m_mainList.reset();
    m_mainNextPageUrl.reset();
    m_mainReachedMax = false;
    m_searchQuery.reset();
    m_showingMainList = true;
    // Selected here and not by SelectTicket, so the ticket is on screen while its list loads. That
    // is also why the read mark needs its own event below.
    emit.update([&](State s) {
        s.selectedTicket = ticket;
        s.showTicketInfo = true;
        s.streaming = TicketChatState::loading();
        return s;
    });
    add(E::FetchTickets{true, false});
    if (ticket.unreadComments != 0) {
        add(E::MarkAsRead{ticket});
    }
}

// ---- the thread: older pages, sending, local messages ----

HandlerTask TicketChatBloc::onFetchChat(E::FetchChat, Emit& emit)
{
    // Remembered before the await, because the request and the merge are about this ticket even if
    // another is opened meanwhile.
    const std::optional<Ticket> held = emit.state().selectedTicket;
    if (!held || !held->msgs.pagination.hasMorePages) {
        co_return;
    }
    PageRequest request;
    request.cursor = held->msgs.pagination.nextCursorValue;
    // Tells the first page from an older one; the first is followed by one more fetch at the end.
    const bool hadCursor = request.cursor.has_value();
    const Result<ChatList> result = co_await (*m_useCases.fetchChats)(held->id, std::move(request));
    if (result.isFailure()) {
        co_return;
    }
    // The page belongs to the ticket it was asked for, whichever is open now.
    const auto merge = [&](const Ticket& ticket) {
        const ChatList& page = result.value();
        ChatList thread = ticket.msgs;
        // Confirmed local messages give way to the page's comments, at most one per comment: with
        // 3 received and a page of 2, two go and one stays. Messages still being sent or failed
        // are kept.
        std::size_t prune = std::min<std::size_t>(
            std::count_if(thread.localeMsg.begin(), thread.localeMsg.end(),
                          [](const tickets::LocalMessage& m) { return m.status == tickets::MessageStatus::recieved; }),
            page.comments.size());
        std::vector<tickets::LocalMessage> locals;
        for (const tickets::LocalMessage& message : thread.localeMsg) {
            if (message.status == tickets::MessageStatus::recieved && prune > 0) {
                --prune;
                continue;
            }
            locals.push_back(message);
        }
        std::vector<Chat> comments;
        // With a cursor this is an older page, inserted into the thread held now. Without one it
        // is the first page, which becomes the base.
        if (ticket.msgs.pagination.nextCursorValue) {
            comments = thread.comments;
            for (const Chat& chat : page.comments) {
                comments = R::insertComment(comments, chat);
            }
        } else {
            comments = page.comments;
            // Comments the realtime path or a send put in meanwhile stay.
            for (const Chat& chat : thread.comments) {
                comments = R::insertComment(comments, chat);
            }
        }
        thread.comments = std::move(comments);
        thread.localeMsg = std::move(locals);
        thread.pagination = page.pagination;
        return ticket.withMsgs(std::move(thread));
    };
    std::optional<Ticket> updated;
    const std::optional<Ticket>& now = emit.state().selectedTicket;
    if (now && now->id == held->id) {
        // No longer the open ticket: the page is merged into its copy in the main list, and
        // dropped if there is none.
        updated = merge(*now);
    } else if (m_mainList) {
        for (const Ticket& entry : m_mainList->tickets) {
            if (entry.id == held->id) {
                updated = merge(entry);
            }
        }
    }
    if (!updated) {
        co_return;
    }
    if (holds(m_mainList, updated->id)) {
        m_mainList->tickets = R::replaceInPlace(m_mainList->tickets, *updated);
    }
    emit.update([&](State s) {
        if (s.selectedTicket && s.selectedTicket->id == updated->id) {
            s.selectedTicket = *updated;
        }
        return s;
    });
    // Loads a second page straight after the first. That fetch has a cursor, so the chain ends
    // there; without more pages it returns at once.
    if (!hadCursor) {
        add(E::FetchChat{});
    }
}

void TicketChatBloc::onUpdateLocaleMsg(E::UpdateLocaleMsg event, Emit& emit)
{
    // Remembered first, then written to every copy of the ticket. The state holds its own copies
    // of the lists, so changing the caches alone would not show.
    const tickets::LocalMessage& message = event.localeMessage;
    rememberLocal(message);
    const auto place = [&](std::optional<TicketChat>& list) {
        if (!list) {
            return;
        }
        for (Ticket& entry : list->tickets) {
            if (entry.id == message.ticketId) {
                entry = placeLocal(std::move(entry), message);
            }
        }
    };
    place(m_mainList);
    place(m_searchList);
    emit.update([&](State s) {
        if (s.selectedTicket && s.selectedTicket->id == message.ticketId) {
            s.selectedTicket = placeLocal(std::move(*s.selectedTicket), message);
        }
        if (s.tickets) {
            for (Ticket& entry : s.tickets->tickets) {
                if (entry.id == message.ticketId) {
                    entry = placeLocal(std::move(entry), message);
                }
            }
        }
        if (s.streaming.tickets) {
            for (Ticket& entry : s.streaming.tickets->tickets) {
                if (entry.id == message.ticketId) {
                    entry = placeLocal(std::move(entry), message);
                }
            }
        }
        return s;
    });
}

HandlerTask TicketChatBloc::onSendChat(E::SendChat event, Emit& emit)
{
    // Takes either a new text or a local message to send again. A new one gets a local message
    // made for it; a repeated one goes back to sending.
    SendChatParams request;
    tickets::LocalMessage local;
    if (const auto* fresh = std::get_if<SendChatParams>(&event.params)) {
        request = *fresh;
        local = tickets::LocalMessage::create(fresh->message, fresh->ticketId);
    } else {
        const tickets::LocalMessage& again = std::get<tickets::LocalMessage>(event.params);
        // The message goes again to the ticket it was typed on.
        const qint64 ticketId = again.ticketId != 0 ? again.ticketId
                                : emit.state().selectedTicket ? emit.state().selectedTicket->id
                                                              : 0;
        if (ticketId == 0) {
            co_return;
        }
        request = SendChatParams{again.message, ticketId};
        local = again.withStatus(tickets::MessageStatus::sending);
        local.ticketId = ticketId;
    }
    // Shows the message in the thread before the back-end has answered.
    add(E::UpdateLocaleMsg{local});
    emit.update([&](State s) {
        s.sendChat = TicketChatState::loading(request.ticketId);
        return s;
    });
    const Result<Chat> result = co_await (*m_useCases.sendChat)(request);
    if (result.isFailure()) {
        emit.update([&](State s) {
            s.sendChat = TicketChatState::error(result.failure(), request.ticketId);
            return s;
        });
        // The local message stays in the thread as failed and in m_pendingLocals, so that it
        // survives reloads and can be sent again.
        add(E::UpdateLocaleMsg{local.withStatus(tickets::MessageStatus::failed)});
        co_return;
    }
    const Chat& confirmed = result.value();
    const tickets::LocalMessage done = local.withStatus(tickets::MessageStatus::recieved);
    // Called directly and not through an event, so that the message has left m_pendingLocals
    // before the copies below are changed.
    rememberLocal(done);
    // Marks the local message as received and inserts the back-end's comment in one step, so no
    // published state has one without the other.
    const auto confirm = [&](Ticket ticket) {
        ticket = placeLocal(std::move(ticket), done);
        ticket.msgs.comments = R::insertComment(ticket.msgs.comments, confirmed);
        return ticket;
    };
    const auto confirmIn = [&](std::optional<TicketChat>& list) {
        if (!list) {
            return;
        }
        for (Ticket& entry : list->tickets) {
            if (entry.id == request.ticketId) {
                entry = confirm(std::move(entry));
            }
        }
    };
    confirmIn(m_mainList);
    confirmIn(m_searchList);
    emit.update([&](State s) {
        const bool isSearch = s.isSearch();
        if (s.selectedTicket && s.selectedTicket->id == request.ticketId) {
            s.selectedTicket = confirm(std::move(*s.selectedTicket));
        }
        // A search without a list of its own falls back to the main list.
        const std::optional<TicketChat>& shown = isSearch && m_searchList ? m_searchList : m_mainList;
        if (shown) {
            s.tickets = shown;
            // A list that is loading or has failed keeps that state; the new comment must not make
            // it look loaded.
            if (s.streaming.isLoaded()) {
                s.streaming = TicketChatState::loaded(isSearch, shown, isSearch ? m_searchReachedMax : m_mainReachedMax);
            }
        }
        s.sendChat = TicketChatState::loaded(false, std::nullopt, false, ApiResponse(Json::object()));
        s.sendChat.ticketId = request.ticketId;
        return s;
    });
}

// ---- creating and editing ----

HandlerTask TicketChatBloc::onCreateTicket(E::CreateTicket event, Emit& emit)
{
    emit.update([](State s) {
        s.createTicket = TicketChatState::loading();
        return s;
    });
    const Result<TicketRespEntity> result = co_await (*m_useCases.createTicket)(event.params);
    if (result.isFailure()) {
        emit.update([&](State s) {
            s.createTicket = TicketChatState::error(result.failure());
            return s;
        });
        co_return;
    }
    // Success is published as a step of its own, since both ways on from here set createTicket
    // back to initial and listeners could not tell it from an untouched form.
    emit.update([](State s) {
        s.createTicket = TicketChatState::loaded(false, std::nullopt, false);
        return s;
    });
    const std::optional<Ticket>& created = result.value().ticket;
    // The ticket enters the list only if a fetch of that list would return it: the right tab, or a
    // location queue, and a match with the filter. Otherwise neither list nor selection changes.
    const bool forThisList =
        created && (isLocationQueue() || belongsInTab(*created, m_currentTab)) && m_filter.matches(*created);
    if (!forThisList) {
        emit.update([](State s) {
            s.createTicket = TicketChatState::initial();
            return s;
        });
        co_return;
    }
    const Ticket ticket = *created;
    const std::vector<Ticket> list = R::replaceTicket(m_mainList ? m_mainList->tickets : std::vector<Ticket>{}, ticket);
    if (m_mainList) {
        m_mainList->tickets = list;
    } else {
        // No list was held, so one is made up around the single ticket, with a pagination that
        // says one item on page one.
        TicketChat fresh;
        fresh.tickets = list;
        fresh.totalUnreadComments = ticket.unreadComments;
        fresh.pagination.totalCount = 1;
        fresh.pagination.perPage = 1;
        fresh.pagination.current = 1;
        fresh.pagination.from = 1;
        fresh.pagination.to = 1;
        m_mainList = std::move(fresh);
    }
    m_showingMainList = true;
    emit.update([&](State s) {
        s.tickets = m_mainList;
        s.selectedTicket = ticket;
        s.showTicketInfo = true;
        s.createTicket = TicketChatState::initial();
        s.streaming = TicketChatState::loaded(false, m_mainList, m_mainReachedMax);
        return s;
    });
}

// Lets a caller await an edit that runs through the event queue. None means success. The time-out
// bounds only the wait: the request goes on, and onEditTicket still applies its answer to the
// state.
QCoro::Task<std::optional<Failure>> TicketChatBloc::editAndWait(UpdateTicketParams params)
{
    const qint64 ticketId = params.ticketId;
    auto done = std::make_shared<EditOutcome>();
    add(E::EditTicket{std::move(params), done});
    // The time-out completes the same outcome: whichever comes first is the
    // caller's answer.
    const std::shared_ptr<TimerHandle> timer = clock().schedule(kEditTimeout, false, nullptr, [done, ticketId] {
        if (done->isDone()) {
            return;
        }
        try {
            // Thrown and caught on the spot, so that std::current_exception can hand the Failure a
            // real exception of this type.
            throw EditTimedOut("ticket edit " + std::to_string(ticketId));
        } catch (const EditTimedOut&) {
            done->complete(Failure::unexpected(std::current_exception()));
        }
    });
    co_await done->wait(done);
    timer->cancel();
    co_return done->outcome();
}

// The outcome is optional, as an edit may be added without anyone waiting. Each way out after the
// request answers the caller, and does so after the state was published.
HandlerTask TicketChatBloc::onEditTicket(E::EditTicket event, Emit& emit)
{
    const std::shared_ptr<EditOutcome> done = event.done;
    const auto answer = [&done](std::optional<Failure> outcome) {
        if (done) {
            done->complete(std::move(outcome));
        }
    };
    emit.update([&](State s) {
        s.editTicket = TicketChatState::loading(event.params.ticketId);
        return s;
    });
    const Result<TicketRespEntity> result = co_await (*m_useCases.updateTicket)(event.params);
    if (result.isFailure()) {
        emit.update([&](State s) {
            s.editTicket = TicketChatState::error(result.failure(), event.params.ticketId);
            return s;
        });
        answer(result.failure());
        co_return;
    }
    // The edit succeeded, but its ticket is not the open one any more. The loading mark is taken
    // back and the caller hears success; the lists are left alone.
    const std::optional<Ticket>& open = emit.state().selectedTicket;
    if (!open || open->id != event.params.ticketId) {
        emit.update([](State s) {
            s.editTicket = TicketChatState::initial();
            return s;
        });
        answer(std::nullopt);
        co_return;
    }
    // Merged into the open copy; an answer without a ticket leaves that copy as it is.
    const Ticket updated = result.value().ticket ? open->copyWithInfo(*result.value().ticket) : *open;
    const auto apply = [&](std::optional<TicketChat>& list) {
        if (!holds(list, updated.id)) {
            return;
        }
        // An edit can take a ticket out of the filter. With a filter on open tickets, closing one
        // removes it from the list while it remains selected.
        if (m_filter.matches(updated)) {
            list->tickets = R::replaceInPlace(list->tickets, updated);
        } else {
            list->tickets = R::removeTicket(updated.id, list->tickets);
        }
    };
    apply(m_mainList);
    apply(m_searchList);
    emit.update([&](State s) {
        const bool isSearch = s.isSearch();
        const std::optional<TicketChat>& shown = isSearch ? m_searchList : m_mainList;
        s.selectedTicket = updated;
        s.editTicket = TicketChatState::initial();
        s.tickets = shown;
        s.streaming = TicketChatState::loaded(isSearch, shown, isSearch ? m_searchReachedMax : m_mainReachedMax);
        return s;
    });
    answer(std::nullopt);
}

// ---- realtime frames ----

HandlerTask TicketChatBloc::onRecieveChat(E::RecieveChat event, Emit& emit)
{
    // Without a main list there is nothing to merge into, and the comment comes with the ticket
    // when a list is fetched.
    if (!m_mainList) {
        co_return;
    }
    const bool isInsert = event.opt == QLatin1String("insert");
    const Chat& chat = event.chat;
    // A new comment on a ticket outside the loaded pages: the ticket is looked up by searching for
    // its id and merged into the list. Updates to unknown tickets are not looked up.
    if (!holds(m_mainList, chat.commentableId) && isInsert) {
        PageRequest lookup;
        lookup.search = QString::number(chat.commentableId);
        const Result<TicketChat> result = co_await (*m_useCases.fetchTicket)(std::move(lookup));
        // Asked again because a session reset or another handler may have cleared the list during
        // the request.
        if (result.isFailure() || !m_mainList) {
            co_return;
        }
        m_mainList->tickets = R::mergeUniqueTickets(m_mainList->tickets, result.value().tickets);
        withLocals(m_mainList);
    }
    const auto it = std::find_if(m_mainList->tickets.begin(), m_mainList->tickets.end(),
                                 [&](const Ticket& t) { return t.id == chat.commentableId; });
    // A search by text need not return that very ticket, so it can still be absent.
    if (it == m_mainList->tickets.end()) {
        co_return;
    }
    // One's own comment (its copy from another device, or this one's before
    // the answer) is no unread news.
    const std::optional<qint64> me = m_session->meId();
    const bool mine = me && chat.commentator.id == me;
    Ticket merged = R::upsertChat(chat, isInsert, *it, !mine);
    merged.participants = merged.updateParticipants(chat.commentator);
    m_mainList->tickets = R::replaceTicket(m_mainList->tickets, merged);
    emit.update([&](State s) {
        if (s.selectedTicket && s.selectedTicket->id == merged.id) {
            // Applied to the open copy itself and not replaced by merged, so what only the open
            // copy holds, such as older pages, is kept.
            Ticket open = R::upsertChat(chat, isInsert, *s.selectedTicket, !mine);
            open.participants = open.updateParticipants(chat.commentator);
            s.selectedTicket = std::move(open);
        }
        s.tickets = m_mainList;
        return s;
    });
    // During a search streaming shows other results; the main list changes behind it.
    if (m_showingMainList) {
        emit.update([&](State s) {
            s.streaming = TicketChatState::loaded(false, m_mainList, m_mainReachedMax);
            return s;
        });
    }
    refreshLandingTickets();
}

void TicketChatBloc::onDelChat(E::DelChat event, Emit& emit)
{
    if (!m_mainList) {
        return;
    }
    bool numeric = false;
    const qint64 chatId = event.chatId.toLongLong(&numeric);
    // A text that is not a number would come back from toLongLong as 0; it is turned into -1
    // instead.
    const qint64 id = numeric ? chatId : -1;
    std::optional<Ticket> changedOpen;
    const auto update = [&](std::optional<TicketChat>& list) {
        if (!list) {
            return;
        }
        const auto it = std::find_if(list->tickets.begin(), list->tickets.end(),
                                     [&](const Ticket& t) { return t.id == event.ticketId; });
        if (it == list->tickets.end()) {
            return;
        }
        bool changed = false;
        // Reports whether the comment was there, so a list without it is left as it is.
        const Ticket ticket = R::removeChat(id, *it, &changed);
        if (!changed) {
            return;
        }
        list->tickets = R::replaceTicket(list->tickets, ticket, false);
        changedOpen = ticket;
    };
    update(m_mainList);
    if (searching()) {
        update(m_searchList);
    }
    emit.update([&](State s) {
        // Decides which list is published: the search's while one is running, else the main one.
        const bool search = searching();
        const std::optional<TicketChat>& shown = search ? m_searchList : m_mainList;
        if (changedOpen && s.selectedTicket && s.selectedTicket->id == changedOpen->id) {
            s.selectedTicket = R::removeChat(id, *s.selectedTicket);
        }
        s.tickets = shown;
        s.streaming = TicketChatState::loaded(s.isSearch(), shown, search ? m_searchReachedMax : m_mainReachedMax);
        return s;
    });
}

void TicketChatBloc::onInsertTicket(E::InsertTicket event, Emit& emit)
{
    // The landing feed does not depend on the tab or the filter, so it is refreshed before either
    // is checked.
    refreshLandingTickets();
    if (!m_mainList) {
        return;
    }
    // The ticket must pass the filter and the frame must claim this tab, or the list would show a
    // ticket its own query would not return.
    if (!m_filter.matches(event.ticket) || !frameClaimsCurrentTab(event.scope, event.ticket)) {
        return;
    }
    m_mainList->tickets = R::replaceTicket(m_mainList->tickets, withLocals(event.ticket));
    // During a search the ticket joins the cached list unseen and appears when the user returns to
    // it.
    if (!m_searchQuery) {
        emit.update([&](State s) {
            s.tickets = m_mainList;
            s.streaming = TicketChatState::loaded(false, m_mainList, m_mainReachedMax);
            return s;
        });
    }
}

void TicketChatBloc::onUpdateTicket(E::UpdateTicket event, Emit& emit)
{
    const Ticket& fresh = event.ticket;
    // Patched at once with what the frame carries; the refresh then settles what the feed should
    // contain.
    patchLandingTicket(fresh);
    refreshLandingTickets();
    // Comes before the list is checked, since the open ticket may come from a link and be in no
    // list.
    emit.update([&](State s) {
        if (s.selectedTicket && s.selectedTicket->id == fresh.id) {
            s.selectedTicket = s.selectedTicket->copyWithInfo(fresh);
        }
        return s;
    });
    if (!m_mainList) {
        return;
    }
    const auto belongsHere = [&](const Ticket& merged) {
        return isLocationQueue() || belongsInTab(merged, m_currentTab);
    };
    // Brings one list in line with the frame: a listed ticket is merged or leaves, an unlisted one
    // may join, and emitLoaded says whether the result is published.
    const auto updateOne = [&](std::optional<TicketChat>& list, bool forSearch, bool emitLoaded) {
        if (!list) {
            return;
        }
        std::vector<Ticket> tickets = list->tickets;
        const auto it = std::find_if(tickets.begin(), tickets.end(), [&](const Ticket& t) { return t.id == fresh.id; });
        std::optional<Ticket> merged;
        if (it != tickets.end()) {
            merged = it->copyWithInfo(fresh);
            // A ticket leaves when it no longer matches the filter. The tab's rule is applied only
            // to a frame without flags: on responsibles, such a frame that leaves the ticket with
            // isResponsible false removes it.
            const bool leaves = !m_filter.matches(*merged) || (!event.scope.hasFlags() && !belongsHere(*merged));
            if (leaves) {
                tickets.erase(it);
            } else {
                *it = *merged;
            }
        } else if (!forSearch && frameClaimsCurrentTab(event.scope, fresh) && m_filter.matches(fresh)) {
            // An unlisted ticket joins the main list at the top, if the frame claims the tab and
            // the filter matches; a search list gains none this way. The open copy is preferred as
            // the base because it holds the loaded thread.
            const std::optional<Ticket>& open = emit.state().selectedTicket;
            merged = open && open->id == fresh.id ? open->copyWithInfo(fresh) : withLocals(fresh);
            tickets.insert(tickets.begin(), *merged);
        } else {
            return;
        }
        list->tickets = std::move(tickets);
        if (!emitLoaded) {
            return;
        }
        emit.update([&](State s) {
            s.tickets = list;
            if (s.selectedTicket && merged && s.selectedTicket->id == merged->id) {
                s.selectedTicket = *merged;
            }
            s.streaming = TicketChatState::loaded(s.isSearch(), list, forSearch ? m_searchReachedMax : m_mainReachedMax);
            return s;
        });
    };
    const bool search = searching();
    // While a search is shown, the main list is updated without being published, or it would
    // replace the results on screen.
    updateOne(m_mainList, false, !search);
    if (search) {
        updateOne(m_searchList, true, true);
    }
}

void TicketChatBloc::onDeletTicket(E::DeletTicket event, Emit& emit)
{
    const qint64 id = event.ticketId;
    const TicketFrameScope& scope = event.scope;
    removeLandingTicket(id);
    refreshLandingTickets();
    // A frame without flags, or one that concerns the creator, means that the ticket is gone. With
    // flags that do not, only the responsibility has ended, and the ticket may stay visible to its
    // creator.
    const bool gone = !scope.hasFlags() || scope.isRelatedToCreator.value_or(false);
    if (gone) {
        const std::optional<Ticket>& open = emit.state().selectedTicket;
        if (open && open->id == id) {
            // Said only once the tickets page has been opened, and before the ticket disappears
            // from the state.
            if (m_ticketsPageOpened) {
                announce(event.msg, TicketNotices::Kind::warning);
            }
            emit.update([](State s) {
                s.selectedTicket.reset();
                s.showTicketInfo = false;
                return s;
            });
        }
        if (!m_mainList) {
            return;
        }
        const bool search = searching();
        bool mainChanged = false;
        bool searchChanged = false;
        m_mainList->tickets = R::removeTicket(id, m_mainList->tickets, &mainChanged);
        if (search) {
            m_searchList->tickets = R::removeTicket(id, m_searchList->tickets, &searchChanged);
        }
        // The selection was already closed above, so lists without the ticket need no new state.
        if (!mainChanged && !searchChanged) {
            return;
        }
        emit.update([&](State s) {
            const std::optional<TicketChat>& shown = search ? m_searchList : m_mainList;
            s.tickets = shown;
            if (s.selectedTicket && s.selectedTicket->id == id) {
                s.selectedTicket.reset();
            }
            if (!s.selectedTicket) {
                s.showTicketInfo = false;
            }
            s.streaming = TicketChatState::loaded(s.isSearch(), shown, search ? m_searchReachedMax : m_mainReachedMax);
            return s;
        });
        return;
    }
    // Only the responsibility was taken away.
    if (!m_mainList) {
        return;
    }
    // Only the responsibles tab is about responsibility. In myTickets and in a location queue the
    // ticket stays and just loses the mark.
    const bool leaves = !isLocationQueue() && m_currentTab == TicketTab::responsibles;
    // Returns whether the list held the ticket, which decides below if anything is published.
    const auto applyTo = [&](std::optional<TicketChat>& list) {
        if (!holds(list, id)) {
            return false;
        }
        if (leaves) {
            list->tickets = R::removeTicket(id, list->tickets);
        } else {
            for (Ticket& entry : list->tickets) {
                if (entry.id == id) {
                    entry.isResponsible = false;
                }
            }
        }
        return true;
    };
    const bool search = searching();
    const bool mainChanged = applyTo(m_mainList);
    const bool searchChanged = search && applyTo(m_searchList);
    if (!mainChanged && !searchChanged) {
        return;
    }
    const std::optional<Ticket>& open = emit.state().selectedTicket;
    const bool affected = open && open->id == id;
    // The open ticket stays for its creator and in a location queue, with isResponsible set to
    // false. For others it closes, with a notice if the tickets page was opened.
    const bool retains = affected && (isLocationQueue() || belongsInTab(*open, TicketTab::myTickets));
    if (affected && !retains && m_ticketsPageOpened) {
        announce(event.msg, TicketNotices::Kind::info);
    }
    emit.update([&](State s) {
        const std::optional<TicketChat>& shown = search ? m_searchList : m_mainList;
        s.tickets = shown;
        if (affected && s.selectedTicket && s.selectedTicket->id == id) {
            if (retains) {
                s.selectedTicket->isResponsible = false;
            } else {
                s.selectedTicket.reset();
                s.showTicketInfo = false;
            }
        }
        s.streaming = TicketChatState::loaded(s.isSearch(), shown, search ? m_searchReachedMax : m_mainReachedMax);
        return s;
    });
}

ZARVO_BLOC_TEMPLATES(TicketChatFeatureState, TicketChatEvent);

// ---- a ticket's tasks ----

HandlerTask TicketChatBloc::onFetchRelatedTasks(E::FetchRelatedTasks event, Emit& emit)
{
    // Loads the first page of a ticket's tasks, or the next one when loadMore is set. The two use
    // separate loading flags, so a further page does not put the whole list back into loading.
    std::optional<QString> cursor;
    if (event.loadMore) {
        // Pages come one at a time (this kind's queue): a next page asked
        // while one loaded runs after it, against what that page left.
        const State& now = state();
        if (!now.relatedTasksHasMore || now.relatedTasksLoadingMore || now.relatedTasksLoading || !m_relatedTasksCursor) {
            co_return;
        }
        cursor = m_relatedTasksCursor;
        emit.update([](State s) {
            s.relatedTasksLoadingMore = true;
            return s;
        });
    } else {
        // The old cursor goes at once, so a failed first page leaves nothing to page on. The tasks
        // shown before stay in the state until the answer replaces or clears them.
        m_relatedTasksCursor.reset();
        emit.update([](State s) {
            s.relatedTasksLoading = true;
            s.relatedTasksHasMore = false;
            s.relatedTasksError.reset();
            return s;
        });
    }
    std::optional<Result<TasksResult>> answer;
    // A missing use case and a thrown exception both become a Failure, so the loading flags are
    // taken back on one path below.
    if (!m_useCases.relatedTasks) {
        answer = withoutTasksSide("no use case for a ticket's tasks");
    } else {
        try {
            answer = co_await (*m_useCases.relatedTasks)(event.ticketId, cursor);
        } catch (const std::exception&) {
            answer = Failure::unexpected(std::current_exception());
        }
    }
    if (answer->isFailure()) {
        const Failure failure = answer->failure();
        emit.update([&](State s) {
            if (event.loadMore) {
                // A failed further page only ends the paging.
                s.relatedTasksLoadingMore = false;
            } else {
                s.relatedTasksLoading = false;
                s.relatedTasksError = failure;
                s.relatedTasks.clear();
            }
            s.relatedTasksHasMore = false;
            return s;
        });
        co_return;
    }
    const TasksList& page = answer->value().tasksList;
    m_relatedTasksCursor = page.pagination.nextCursor;
    // Both are needed: a page that announces more without giving a cursor would have no next page
    // to ask for.
    const bool hasMore = page.pagination.hasMorePages && m_relatedTasksCursor.has_value();
    emit.update([&](State s) {
        if (event.loadMore) {
            s.relatedTasks.insert(s.relatedTasks.end(), page.tasks.begin(), page.tasks.end());
            s.relatedTasksLoadingMore = false;
        } else {
            s.relatedTasks = page.tasks;
            s.relatedTasksLoading = false;
            s.relatedTasksError.reset();
        }
        s.relatedTasksHasMore = hasMore;
        return s;
    });
}

// Adds the event and waits for its handler to fill the outcome. There is no time-out here, unlike
// editAndWait, so onCreateTask has to complete the outcome on success and on failure. After the
// wait it holds a value and may be dereferenced.
QCoro::Task<Result<ApiResponse>> TicketChatBloc::createTaskAndWait(TaskParams params)
{
    auto done = std::make_shared<CreateTaskOutcome>();
    add(E::CreateTask{std::move(params), done});
    co_await done->wait(done);
    co_return *done->outcome();
}

HandlerTask TicketChatBloc::onCreateTask(E::CreateTask event, Emit& emit)
{
    const std::shared_ptr<CreateTaskOutcome> done = event.done;
    // Optional, because a task may belong to no ticket; it labels the loading and error states and
    // decides on the refresh at the end.
    const std::optional<qint64> ticketId = event.params.ticketId;
    emit.update([&](State s) {
        s.createTask = TicketChatState::loading(ticketId);
        return s;
    });
    std::optional<Result<ApiResponse>> answer;
    if (!m_useCases.createTaskFromTicket) {
        answer = withoutTasksSide("no use case for a ticket's new task");
    } else {
        // An exception is turned into a failed answer, so that the caller waiting in
        // createTaskAndWait is still resumed.
        try {
            answer = co_await (*m_useCases.createTaskFromTicket)(event.params);
        } catch (const std::exception&) {
            answer = Failure::unexpected(std::current_exception());
        }
    }
    // The state is published first; then the waiting caller hears.
    const auto answerCaller = [&] {
        if (done) {
            done->complete(*answer);
        }
    };
    if (answer->isFailure()) {
        const Failure failure = answer->failure();
        emit.update([&](State s) {
            s.createTask = TicketChatState::error(failure, ticketId);
            return s;
        });
        answerCaller();
        co_return;
    }
    emit.update([](State s) {
        s.createTask = TicketChatState::initial();
        return s;
    });
    answerCaller();
    // The new task belongs in the ticket's list, so that list is read again from its first page.
    if (ticketId) {
        add(E::FetchRelatedTasks{*ticketId, false});
    }
}

} // namespace zarvo
