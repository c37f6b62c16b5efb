#pragma once

// The one holder behind every notification list and unread badge: a paged
// list per scope (all, unread, read), the back-end's unread count,
// notifications the realtime link brings, a reload after an accepted answer
// (it follows the operations holder), and nothing kept across a sign-out
// or a tenant switch.
//
// Each scope has a working slot the state is made from. A reset raises the
// slot's generation, so a page answered for an older generation is dropped;
// `isFetching` keeps one page request per slot in flight; a realtime
// notification already listed in any scope changes nothing, not even the
// count. A page that fails, an answer that does not decode included, puts
// that scope into its error state and frees the slot for the retry.

#include "core/app_session/domain/session_resettable.h"
#include "core/error/failure.h"
#include "core/helpers/subscription.h"
#include "core/state/bloc.h"
#include "features/notifications/domain/notification_entities.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace zarvo {

class GetNotificationsListUseCase;
class NotificationOperationsBloc;
class SessionContextSource;

// The state of one scope's list.
struct NotificationsStreamState {
    enum class Status { initial, loading, loaded, error };
    Status status = Status::initial;
    // loading: what the list showed before the reload (none when it showed
    // nothing); loaded: the pages so far.
    std::optional<std::vector<NotificationPtr>> notifications;
    bool hasReachedMax = false;
    bool isLoadingMore = false;
    std::optional<QString> nextPageUrl;
    std::optional<Failure> failure;

    [[nodiscard]] bool isInitial() const { return status == Status::initial; }
    [[nodiscard]] bool isLoading() const { return status == Status::loading; }
    [[nodiscard]] bool isLoaded() const { return status == Status::loaded; }
    [[nodiscard]] bool isError() const { return status == Status::error; }
    [[nodiscard]] const std::vector<NotificationPtr>& items() const
    {
        static const std::vector<NotificationPtr> none;
        return notifications ? *notifications : none;
    }
    bool operator==(const NotificationsStreamState&) const = default;
};

struct NotificationsFeatureState {
    // A scope that is absent is initial.
    std::map<NotifScope, NotificationsStreamState> lists;
    // As the back-end last reported it, plus one per realtime notification since.
    int unreadCount = 0;

    [[nodiscard]] NotificationsStreamState listFor(NotifScope scope) const
    {
        const auto it = lists.find(scope);
        return it == lists.end() ? NotificationsStreamState{} : it->second;
    }
    bool operator==(const NotificationsFeatureState&) const = default;
    // The scopes and their sizes, never a notification's text.
    [[nodiscard]] QString toString() const;
};

namespace NotificationsStreamEvents {
// Reload every scope requested so far (the given one when none was).
struct Initialize {
    NotifScope scope = NotifScope::all;
};
// The scope's first page, or its next one.
struct GetNotifications {
    NotifScope scope = NotifScope::all;
};
struct RealTimeUpdate {
    NotificationPtr notification;
    bool isInsert = true;
};
struct SessionReset {
    bool hasActiveSession = false;
};
} // namespace NotificationsStreamEvents
using NotificationsStreamEvent =
    std::variant<NotificationsStreamEvents::Initialize, NotificationsStreamEvents::GetNotifications,
                 NotificationsStreamEvents::RealTimeUpdate, NotificationsStreamEvents::SessionReset>;

ZARVO_EXTERN_BLOC(NotificationsFeatureState, NotificationsStreamEvent);

// Make it with makeHolder<NotificationsStramBloc>(…), then start() it.
class NotificationsStramBloc final : public Bloc<NotificationsFeatureState, NotificationsStreamEvent>,
                                     public SessionResettable {
    Q_OBJECT
public:
    NotificationsStramBloc(std::shared_ptr<GetNotificationsListUseCase> list,
                           std::shared_ptr<NotificationOperationsBloc> operations,
                           std::shared_ptr<SessionContextSource> session);
    ~NotificationsStramBloc() override;

    // Registers for session resets (a session already active loads the
    // unread list at once) and follows the operations holder.
    void start();
    // Hands the event on; a page of a scope whose page request is queued or
    // in flight is dropped (a second press of the bell asks nothing more).
    void add(NotificationsStreamEvent event);
    void onSessionReset(bool sessionActive) override;
    void close() override;

private:
    using Emit = Emitter<NotificationsFeatureState>;
    struct Paged {
        std::vector<NotificationPtr> pageItems;
        std::optional<QString> nextPageUrl;
        bool hasReachedMax = false;
        bool isFetching = false;
        int generation = 0;
        std::vector<NotificationPtr> staleItems;
        void reset();
    };

    void onInitialize(NotificationsStreamEvents::Initialize event, Emit& emit);
    HandlerTask onGetNotifications(NotificationsStreamEvents::GetNotifications event, Emit& emit);
    void onRealTimeUpdate(NotificationsStreamEvents::RealTimeUpdate event, Emit& emit);
    void onSessionResetEvent(NotificationsStreamEvents::SessionReset event, Emit& emit);
    void onOperationsChanged();

    [[nodiscard]] Paged& slot(NotifScope scope) { return m_slots[std::size_t(scope)]; }
    [[nodiscard]] NotificationsStreamState loadedFor(NotifScope scope);
    [[nodiscard]] std::vector<NotifScope> requestedScopes() const;

    std::shared_ptr<GetNotificationsListUseCase> m_list;
    std::shared_ptr<NotificationOperationsBloc> m_operations;
    std::shared_ptr<SessionContextSource> m_session;
    std::array<Paged, 3> m_slots;
    // The generation a scope's page was asked for, while it is queued or runs.
    std::array<std::optional<int>, 3> m_asked;
    quint64 m_lastAnswer = 0;
    QMetaObject::Connection m_operationsSubscription;
    // Last, so the session stops calling before anything else goes.
    Subscription m_sessionResets;
};

} // namespace zarvo
