/*
 * Builds the published lists from one working slot per scope: handlers change a slot first and
 * then emit a copy of it through loadedFor. Reloads from any source (the realtime link, a session
 * reset, an accepted answer) reset the slots and then queue a page request per scope, which add()
 * lets through because the generation has moved on. The page handler suspends while the back-end
 * answers, so it compares generations again before it touches the slot. Entities are shared
 * between slots and states, so marking one read shows wherever it is listed.
 */
#include "features/notifications/application/notifications_stream_bloc.h"

#include "core/helpers/clock.h"
#include "core/networking/session_context.h"
#include "core/state/page_request.h"
#include "features/notifications/application/notification_operations_bloc.h"
#include "features/notifications/domain/notification_use_cases.h"

#include <set>

namespace zarvo {

namespace StreamEv = NotificationsStreamEvents;
using ListState = NotificationsStreamState;

namespace {
QString statusName(ListState::Status status)
{
    switch (status) {
    case ListState::Status::initial: return QStringLiteral("initial");
    case ListState::Status::loading: return QStringLiteral("loading");
    case ListState::Status::loaded: return QStringLiteral("loaded");
    case ListState::Status::error: return QStringLiteral("error");
    }
    return {};
}

// Reads every entry without a null check: both places that fill pageItems let no null in.
bool holds(const std::vector<NotificationPtr>& items, const QString& id)
{
    return std::any_of(items.begin(), items.end(), [&id](const NotificationPtr& n) { return n->notificationId == id; });
}
} // namespace

// One scope with 20 rows and a page in flight gives "loaded(20, more)" after its name; a scope
// never requested is left out.
QString NotificationsFeatureState::toString() const
{
    QStringList parts;
    for (const auto& [scope, list] : lists) {
        parts << nameOf(scope) + QStringLiteral(": ") + statusName(list.status) + u'(' +
                     QString::number(list.items().size()) + (list.isLoadingMore ? QStringLiteral(", more") : QString()) +
                     u')';
    }
    return QStringLiteral("NotificationsFeatureState(lists: {") + parts.join(QStringLiteral(", ")) +
           QStringLiteral("}, unreadCount: ") + QString::number(unreadCount) + u')';
}

void NotificationsStramBloc::Paged::reset()
{
    // A second reset before the reload answers finds pageItems empty and must not wipe the rows
    // kept by the first, which the loading state still shows.
    if (!pageItems.empty()) {
        staleItems = std::move(pageItems);
    }
    pageItems = {};
    nextPageUrl.reset();
    hasReachedMax = false;
    isFetching = false;
    // Makes a page still in flight outdated and lets add() accept a new request for the scope at
    // once.
    ++generation;
}

NotificationsStramBloc::NotificationsStramBloc(std::shared_ptr<GetNotificationsListUseCase> list,
                                               std::shared_ptr<NotificationOperationsBloc> operations,
                                               std::shared_ptr<SessionContextSource> session)
    : Bloc(NotificationsFeatureState{}), m_list(std::move(list)), m_operations(std::move(operations)),
      m_session(std::move(session))
{
    const auto kind = EventTransformer::perKind;
    on(&NotificationsStramBloc::onInitialize, kind);
    on(&NotificationsStramBloc::onGetNotifications, kind);
    on(&NotificationsStramBloc::onRealTimeUpdate, kind);
    on(&NotificationsStramBloc::onSessionResetEvent, kind);
}

NotificationsStramBloc::~NotificationsStramBloc() = default;

void NotificationsStramBloc::start()
{
    // Both guards make a second start() harmless: nothing is connected or registered twice.
    if (m_operations && !m_operationsSubscription) {
        m_operationsSubscription =
            connect(m_operations.get(), &BlocBase::stateChanged, this, [this] { onOperationsChanged(); });
    }
    if (m_session && !m_sessionResets.isActive()) {
        m_sessionResets = m_session->registerResettable(this);
    }
}

void NotificationsStramBloc::add(NotificationsStreamEvent event)
{
    if (const auto* page = std::get_if<StreamEv::GetNotifications>(&event)) {
        std::optional<int>& asked = m_asked[std::size_t(page->scope)];
        const int generation = slot(page->scope).generation;
        // An empty entry never equals a generation. With 3 asked and the slot at 3 the event is
        // dropped; after a reset to 4 it passes, though the page asked at 3 may still be running.
        if (asked == generation) {
            return;
        }
        asked = generation;
    }
    Bloc::add(std::move(event));
}

void NotificationsStramBloc::onSessionReset(bool sessionActive)
{
    if (m_closed) {
        return;
    }
    add(StreamEv::SessionReset{sessionActive});
}

void NotificationsStramBloc::close()
{
    // Both sources are cut off before the base closes, so neither adds an event to a closed
    // holder.
    m_sessionResets.reset();
    disconnect(m_operationsSubscription);
    Bloc::close();
}

// A snapshot of the slot as it stands, so isFetching and the items must be updated before the
// call.
NotificationsStreamState NotificationsStramBloc::loadedFor(NotifScope scope)
{
    const Paged& s = slot(scope);
    ListState out;
    out.status = ListState::Status::loaded;
    out.notifications = s.pageItems;
    out.hasReachedMax = s.hasReachedMax;
    out.isLoadingMore = s.isFetching;
    out.nextPageUrl = s.nextPageUrl;
    return out;
}

// Goes by the published state, not the slots: a scope that is loading or in error counts as
// requested too, and resetting the slots does not change the answer.
std::vector<NotifScope> NotificationsStramBloc::requestedScopes() const
{
    std::vector<NotifScope> out;
    for (const NotifScope scope : kNotifScopes) {
        if (!state().listFor(scope).isInitial()) {
            out.push_back(scope);
        }
    }
    return out;
}

HandlerTask NotificationsStramBloc::onGetNotifications(StreamEv::GetNotifications event, Emit& emit)
{
    const NotifScope scope = event.scope;
    Paged& s = slot(scope);
    // However it ends, the scope may be asked again.
    struct Done {
        std::optional<int>& asked;
        int generation;
        ~Done()
        {
            // After a reset the entry may belong to a newer request: a page begun at 3 must leave
            // a 4 in place, or that scope could be asked twice.
            if (asked == generation) {
                asked.reset();
            }
        }
    } done{m_asked[std::size_t(scope)], s.generation};
    // No rows means a first page. Clearing hasReachedMax lets a list that came back empty be asked
    // again; otherwise the check below would end the request.
    if (s.pageItems.empty()) {
        s.nextPageUrl.reset();
        s.hasReachedMax = false;
        ListState loading;
        loading.status = ListState::Status::loading;
        if (!s.staleItems.empty()) {
            loading.notifications = s.staleItems;
        }
        emit.update([&](NotificationsFeatureState st) {
            st.lists[scope] = loading;
            return st;
        });
    }
    if (s.hasReachedMax || s.isFetching) {
        co_return;
    }
    // Set before the emit, so that the rows already listed are published with isLoadingMore on.
    s.isFetching = true;
    if (!s.pageItems.empty()) {
        emit.update([&](NotificationsFeatureState st) {
            st.lists[scope] = loadedFor(scope);
            return st;
        });
    }
    const int generation = s.generation;
    PageRequest page;
    page.nextPageUrl = s.nextPageUrl;
    page.filters = statusFilterOf(scope);

    std::optional<Result<NotificationResponseEntity>> result;
    std::optional<Failure> thrown;
    try {
        result.emplace(co_await (*m_list)(std::move(page)));
    } catch (const std::exception&) {
        // An answer that does not decode: the scope shows an error and may
        // be fetched again, never stays fetching.
        thrown = Failure::unexpected(std::current_exception());
    }
    Paged& now = slot(scope);
    // The slot was reset during the wait. isFetching stays untouched, since the reset cleared it
    // and a newer request may have set it again.
    if (now.generation != generation) {
        co_return;
    }
    now.isFetching = false;
    now.staleItems.clear();
    // The exception is looked at first because result is empty when the call threw.
    const std::optional<Failure> failure = thrown ? thrown : (result->isFailure() ? std::optional(result->failure()) : std::nullopt);
    if (failure) {
        // The error state carries no rows, but the slot keeps its pages and nextPageUrl: if page 2
        // fails, the retry shows page 1 again and asks for page 2.
        ListState error;
        error.status = ListState::Status::error;
        error.failure = failure;
        emit.update([&](NotificationsFeatureState st) {
            st.lists[scope] = error;
            return st;
        });
        co_return;
    }
    const NotificationResponseEntity& answer = result->value();
    // Taken after the wait, so it includes a notification the realtime link put in front
    // meanwhile. If N arrived that way and the page holds N and A, only A is appended.
    std::set<QString> ids;
    for (const NotificationPtr& listed : now.pageItems) {
        ids.insert(listed->notificationId);
    }
    for (const NotificationPtr& fetched : answer.notifications.notifications) {
        if (fetched && ids.insert(fetched->notificationId).second) {
            now.pageItems.push_back(fetched);
        }
    }
    now.nextPageUrl = answer.notifications.nextPageUrl;
    // A page without a next link is the last one.
    now.hasReachedMax = !now.nextPageUrl.has_value();
    const int unread = answer.unreadCount;
    emit.update([&](NotificationsFeatureState st) {
        st.lists[scope] = loadedFor(scope);
        st.unreadCount = unread;
        return st;
    });
}

void NotificationsStramBloc::onInitialize(StreamEv::Initialize event, Emit&)
{
    // Read before the resets; the event's own scope serves only when nothing was requested yet.
    std::vector<NotifScope> scopes = requestedScopes();
    if (scopes.empty()) {
        scopes.push_back(event.scope);
    }
    for (Paged& s : m_slots) {
        s.reset();
    }
    // Queued after the resets, because add() compares against the new generation.
    for (const NotifScope scope : scopes) {
        add(StreamEv::GetNotifications{scope});
    }
}

void NotificationsStramBloc::onRealTimeUpdate(StreamEv::RealTimeUpdate event, Emit& emit)
{
    const NotificationPtr notification = event.notification;
    if (!notification || notification->notificationId.isEmpty()) {
        return;
    }
    // The read list is searched too, so a repeated frame for a notification read since is not
    // counted as unread again.
    for (const Paged& s : m_slots) {
        if (holds(s.pageItems, notification->notificationId)) {
            return;
        }
    }
    std::vector<NotifScope> kept;
    for (const NotifScope scope : {NotifScope::all, NotifScope::unread}) {
        // A list not requested yet gets no row: a slot with rows would make its first request look
        // like a next page.
        if (!state().listFor(scope).isInitial()) {
            kept.push_back(scope);
            Paged& s = slot(scope);
            s.pageItems.insert(s.pageItems.begin(), notification);
        }
    }
    emit.update([&](NotificationsFeatureState st) {
        for (const NotifScope scope : kept) {
            st.lists[scope] = loadedFor(scope);
        }
        // Raised even when neither list was requested, so the badge follows; the next page
        // answered replaces the sum.
        st.unreadCount += 1;
        return st;
    });
}

void NotificationsStramBloc::onSessionResetEvent(StreamEv::SessionReset event, Emit& emit)
{
    const std::vector<NotifScope> scopes = requestedScopes();
    for (Paged& s : m_slots) {
        s.reset();
        // Unlike a plain reload, the old rows go as well, so the next session's loading state
        // cannot show them.
        s.staleItems.clear();
    }
    // An answer of the old session is ignored even if it ends later: with request 7 still loading,
    // 7 is noted here and its loaded state is passed over.
    m_lastAnswer = m_operations ? m_operations->state().historyState.requestId : 0;
    // Every scope becomes initial again, which is why the requested ones were collected above.
    emit(NotificationsFeatureState{});
    if (!event.hasActiveSession) {
        return;
    }
    // The unread list is loaded even if it was never requested, as its answer brings the unread
    // count.
    add(StreamEv::GetNotifications{NotifScope::unread});
    for (const NotifScope scope : scopes) {
        if (scope != NotifScope::unread) {
            add(StreamEv::GetNotifications{scope});
        }
    }
}

void NotificationsStramBloc::onOperationsChanged()
{
    if (m_closed || !m_operations) {
        return;
    }
    const NotificationFeatureState& ops = m_operations->state();
    const NotificationOperationsState& history = ops.historyState;
    // The operations holder also signals for other changes while an old answer stands in
    // historyState; the remembered id keeps one answer from causing a second reload.
    if (ops.isDownloadFile || !history.isLoaded() || !history.notification || history.requestId == m_lastAnswer) {
        return;
    }
    m_lastAnswer = history.requestId;
    // Read in every list at once: each list holds the same entity, and any
    // other copy of it is marked too.
    const QDateTime now = clock().now();
    const QString id = history.notification->notificationId;
    history.notification->metadata->markReadAt(now);
    for (const Paged& s : m_slots) {
        for (const NotificationPtr& listed : s.pageItems) {
            if (listed->notificationId == id && !listed->isRead()) {
                listed->metadata->markReadAt(now);
            }
        }
    }
    // Added after the marking, so the rows shown while the lists reload already appear read.
    add(StreamEv::Initialize{NotifScope::all});
}

ZARVO_BLOC_TEMPLATES(NotificationsFeatureState, NotificationsStreamEvent);

} // namespace zarvo
