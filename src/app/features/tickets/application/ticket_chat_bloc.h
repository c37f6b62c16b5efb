#pragma once

// The one state holder behind every ticket screen, the landing's ticket feed
// and the chat: the list of the current tab (paged, searched, filtered), the
// open ticket with its thread, the progress of creating, editing and
// sending, and the realtime news merged into all of them.
//
// Each event kind is handled one event at a time, kinds side by side; a
// handler that awaits reads the state and the lists again afterwards.

#include "core/app_session/domain/session_resettable.h"
#include "core/helpers/subscription.h"
#include "core/state/bloc.h"
#include "core/state/landing_feed.h"
#include "features/tickets/application/ticket_chat_state.h"
#include "features/tickets/domain/ticket_repository.h"

#include <chrono>
#include <functional>
#include <map>
#include <set>

namespace zarvo {

// What the holder reads of the app session.
class TicketSessionAccess {
public:
    virtual ~TicketSessionAccess() = default;
    [[nodiscard]] virtual Subscription registerResettable(SessionResettable* listener) = 0;
    // A store terminal: one combined queue of its location instead of two tabs.
    [[nodiscard]] virtual bool isLocationQueue() const = 0;
    // The user's id in the active tenant, else the signed-in user's.
    [[nodiscard]] virtual std::optional<qint64> meId() const = 0;
    [[nodiscard]] virtual bool canAccessTickets() const = 0;
};

// Messages the holder shows outside any screen (the root window's flash).
struct TicketNotices {
    enum class Kind { warning, info, noResults };
    std::function<QString()> languageCode;
    std::function<void(const QString& text, Kind kind)> show;
};

// The outcome an editAndWait caller waits for: nothing on success, else the failure.
class EditOutcome {
public:
    void complete(std::optional<Failure> outcome);
    [[nodiscard]] bool isDone() const { return m_done; }
    [[nodiscard]] const std::optional<Failure>& outcome() const { return m_outcome; }
    // Awaits the outcome.
    [[nodiscard]] QCoro::Task<void> wait(std::shared_ptr<EditOutcome> self);

private:
    bool m_done = false;
    std::optional<Failure> m_outcome;
    std::vector<std::coroutine_handle<>> m_waiting;
};

// The back-end's answer to a task created from a ticket, for the one caller
// waiting for it.
class CreateTaskOutcome {
public:
    void complete(Result<ApiResponse> outcome);
    [[nodiscard]] bool isDone() const { return m_outcome.has_value(); }
    [[nodiscard]] const std::optional<Result<ApiResponse>>& outcome() const { return m_outcome; }
    [[nodiscard]] QCoro::Task<void> wait(std::shared_ptr<CreateTaskOutcome> self);

private:
    std::optional<Result<ApiResponse>> m_outcome;
    std::vector<std::coroutine_handle<>> m_waiting;
};

ZARVO_EXTERN_BLOC(TicketChatFeatureState, TicketChatEvent);

class TicketChatBloc final : public Bloc<TicketChatFeatureState, TicketChatEvent>, public SessionResettable {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kEditTimeout{30};
    static constexpr int kPageSize = 10;
    static constexpr int kLandingPageSize = 5;

    TicketChatBloc(TicketUseCases useCases, std::shared_ptr<TicketSessionAccess> session,
                   std::shared_ptr<TicketMetadataSource> metadata, TicketNotices notices = {});
    ~TicketChatBloc() override;

    // A closed holder starts nothing: the session's resets stop reaching it
    // and the landing feed's pending refresh is dropped (it would otherwise
    // run while a handler keeps the object alive, under the next session).
    void close() override;

    // The landing feed: open and processing tickets, five at most.
    [[nodiscard]] LandingFeed<Ticket>& landingFeed() { return m_landingFeed; }
    void refreshLandingTickets();
    [[nodiscard]] static const TicketFilter& landingFilter();

    [[nodiscard]] bool isLocationQueue() const { return m_session->isLocationQueue(); }
    [[nodiscard]] bool belongsInTab(const Ticket& ticket, TicketTab tab) const;
    [[nodiscard]] TicketTab scopeTabFor(const Ticket& ticket) const;
    [[nodiscard]] bool frameClaimsCurrentTab(const TicketFrameScope& scope, const Ticket& ticket) const;
    // "?per_page=10&created_by_me=1&filters…" as the request's query values.
    [[nodiscard]] PageRequest composeQuery(bool search, const QString& text) const;

    // Sends the edit and waits for its outcome, 30 s at most: nothing on
    // success, the failure otherwise (a generic one after the time-out, while
    // the edit itself goes on).
    [[nodiscard]] QCoro::Task<std::optional<Failure>> editAndWait(UpdateTicketParams params);
    // Sends a task of a ticket and waits for the back-end's answer; the
    // ticket's tasks are read again after a success.
    [[nodiscard]] QCoro::Task<Result<ApiResponse>> createTaskAndWait(TaskParams params);

    [[nodiscard]] bool takeDeepLinkNav() { return std::exchange(m_pendingDeepLinkNav, false); }
    void setTicketsPageOpened(bool opened) { m_ticketsPageOpened = opened; }
    [[nodiscard]] bool ticketsPageOpened() const { return m_ticketsPageOpened; }

    [[nodiscard]] TicketTab currentTab() const { return m_currentTab; }
    [[nodiscard]] const TicketFilter& filter() const { return m_filter; }
    [[nodiscard]] const std::optional<TicketChat>& mainList() const { return m_mainList; }
    [[nodiscard]] const std::optional<TicketChat>& searchList() const { return m_searchList; }
    [[nodiscard]] const std::optional<QString>& searchQuery() const { return m_searchQuery; }

    void onSessionReset(bool sessionActive) override;

private:
    using Emit = Emitter<TicketChatFeatureState>;
    using State = TicketChatFeatureState;

    HandlerTask onFetchTickets(TicketChatEvents::FetchTickets event, Emit& emit);
    HandlerTask onRecieveChat(TicketChatEvents::RecieveChat event, Emit& emit);
    void onDelChat(TicketChatEvents::DelChat event, Emit& emit);
    HandlerTask onSendChat(TicketChatEvents::SendChat event, Emit& emit);
    HandlerTask onSelectTicketById(TicketChatEvents::SelectTicketById event, Emit& emit);
    HandlerTask onSelectTicket(TicketChatEvents::SelectTicket event, Emit& emit);
    HandlerTask onSearchTickets(TicketChatEvents::SearchTickets event, Emit& emit);
    HandlerTask onFetchChat(TicketChatEvents::FetchChat event, Emit& emit);
    HandlerTask onCreateTicket(TicketChatEvents::CreateTicket event, Emit& emit);
    void onUpdateLocaleMsg(TicketChatEvents::UpdateLocaleMsg event, Emit& emit);
    void onDeletTicket(TicketChatEvents::DeletTicket event, Emit& emit);
    void onUpdateTicket(TicketChatEvents::UpdateTicket event, Emit& emit);
    void onInsertTicket(TicketChatEvents::InsertTicket event, Emit& emit);
    void onReturnMainList(TicketChatEvents::ReturnMainList event, Emit& emit);
    void onTicketInfoShow(TicketChatEvents::TicketInfoShow event, Emit& emit);
    void onDeselectTicket(TicketChatEvents::DeselectTicket event, Emit& emit);
    HandlerTask onMarkAsRead(TicketChatEvents::MarkAsRead event, Emit& emit);
    void onSelectTab(TicketChatEvents::SelectTab event, Emit& emit);
    HandlerTask onEditTicket(TicketChatEvents::EditTicket event, Emit& emit);
    void onResync(TicketChatEvents::Resync event, Emit& emit);
    void onApplyLandingScope(TicketChatEvents::ApplyLandingScope event, Emit& emit);
    void onUpdateFilter(TicketChatEvents::UpdateFilter event, Emit& emit);
    void onStarted(TicketChatEvents::Started event, Emit& emit);
    HandlerTask onFetchRelatedTasks(TicketChatEvents::FetchRelatedTasks event, Emit& emit);
    HandlerTask onCreateTask(TicketChatEvents::CreateTask event, Emit& emit);

    // V1: the open ticket read again after a fresh first page.
    HandlerTask revalidateSelected(Emit& emit);
    // Asks the back-end to mark the ticket's comments read, one request per
    // ticket at a time (see the definition).
    HandlerTask askReadMark(Emit& emit, Ticket ticket, bool searchFlag);
    // Whether a read asked at this count would be new: not refused at it,
    // and not answered at it with every held copy already at 0.
    [[nodiscard]] bool wantsReadMark(qint64 ticketId, int unread) const;
    // The unread count of the ticket as held now: the open ticket, else the
    // main list's copy, else the search list's.
    [[nodiscard]] std::optional<int> heldUnread(qint64 ticketId) const;
    // H4: the read mark in every list and the open ticket.
    void applyReadMark(Emit& emit, const Ticket& ticket, bool searchFlag);
    void reloadList(Emit& emit);
    void reloadSearch(Emit& emit);
    void stashCurrentTab();
    [[nodiscard]] bool searching() const { return m_searchQuery.has_value() && m_searchList.has_value(); }
    // The list published while searching or not, with its end flag.
    [[nodiscard]] TicketChatState shownList(bool isSearch) const;
    // A flash with the frame's text in the window's language, if any.
    void announce(const std::optional<Json>& message, TicketNotices::Kind kind) const;
    void removeLandingTicket(qint64 ticketId);
    void patchLandingTicket(const Ticket& ticket);
    QCoro::Task<std::optional<FeedPage<Ticket>>> landingFetch();

    // Local messages not yet confirmed, by ticket: they outlive a re-read of
    // the ticket and come back with it until they are confirmed or the
    // session resets.
    [[nodiscard]] Ticket withLocals(Ticket ticket) const;
    void withLocals(std::vector<Ticket>& tickets) const;
    void withLocals(std::optional<TicketChat>& list) const;
    [[nodiscard]] State withLocals(State state) const;
    void rememberLocal(const tickets::LocalMessage& message);
    // Puts a local message (or its new status) into every copy of its ticket.
    [[nodiscard]] Ticket placeLocal(Ticket ticket, const tickets::LocalMessage& message) const;

    TicketUseCases m_useCases;
    std::shared_ptr<TicketSessionAccess> m_session;
    std::shared_ptr<TicketMetadataSource> m_metadata;
    TicketNotices m_notices;

    TicketTab m_currentTab = TicketTab::myTickets;
    TicketFilter m_filter;
    std::optional<TicketChat> m_mainList;
    std::optional<QString> m_mainNextPageUrl;
    bool m_mainReachedMax = false;
    std::optional<TicketChat> m_searchList;
    std::optional<QString> m_searchNextPageUrl;
    bool m_searchReachedMax = false;
    std::optional<QString> m_searchQuery;
    bool m_showingMainList = true;
    struct TabEntry {
        bool hasReachedMax = false;
        std::optional<QString> nextPageUrl;
        TicketChat tickets;
    };
    std::map<TicketTab, TabEntry> m_tabCache;
    bool m_ticketsPageOpened = false;
    bool m_pendingDeepLinkNav = false;
    std::map<qint64, std::vector<tickets::LocalMessage>> m_pendingLocals;
    // The unread count a mark-as-read was refused at, by ticket: the chat
    // asks on every draw, and the same count is not asked for again until it
    // changes or the ticket is opened anew.
    std::map<qint64, int> m_markReadRefused;
    // The unread count the last granted mark-as-read was asked at, by ticket.
    std::map<qint64, int> m_markReadGranted;
    // The tickets with a mark-as-read on the wire: the count of the latest
    // ask that came meanwhile (the request's sender weighs it once the answer
    // is in) and how often the ticket had been opened when it was sent.
    struct ReadInFlight {
        std::optional<int> askedMeanwhile;
        unsigned openedAt = 0;
    };
    std::map<qint64, ReadInFlight> m_markReadInFlight;
    std::map<qint64, unsigned> m_openings;
    // Where the next page of the related tasks starts; none before the
    // first page or after the last.
    std::optional<QString> m_relatedTasksCursor;
    LandingFeed<Ticket> m_landingFeed{std::chrono::milliseconds(300)};
    Subscription m_resetSubscription;
};

} // namespace zarvo
