#pragma once

// The one state holder of the driver's delivery work: the dashboard lists
// and their listing, the realtime merge, the driver's operations and the
// wallet. Shared by every delivery screen and the landing page; a session
// reset empties it (it never closes with a screen).
//
// Operations on one entry (an order, a sub-order, a scanned code) go out one
// at a time in arrival order, each after the previous answer; a repeat of an
// operation still queued or running on that entry is dropped. Every request
// gets an outcome: one that is not sent (no session may deliver, or the
// session ended first) fails with the reason. A transfer that arrives while
// one runs is dropped and answered by the running one's outcome; one whose
// answer was lost (no connection) is reported as failed and the wallet and
// balance are read again, since the cash may have moved, and a retry to the
// same collector keeps its Idempotency-Key. A completion or a payment whose
// answer was lost reloads the orders.

#include "core/app_session/domain/session_resettable.h"
#include "core/helpers/cancel_token.h"
#include "core/error/bilingual_text.h"
#include "core/helpers/subscription.h"
#include "core/services/app_lifecycle.h"
#include "core/services/flash_presenter.h"
#include "core/state/bloc.h"
#include "core/state/landing_feed.h"
#include "core/sync/connectivity.h"
#include "features/orders_delivery/application/orders_delivery_state.h"
#include "features/orders_delivery/domain/driver_repositories.h"

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <set>

namespace zarvo {

class DeliveryRealtimeService;

// What the holder needs of the app session.
class DeliverySessionAccess {
public:
    virtual ~DeliverySessionAccess() = default;
    [[nodiscard]] virtual Subscription registerResettable(SessionResettable* listener) = 0;
    // A snapshot exists and it may deliver orders.
    [[nodiscard]] virtual bool canDeliver() const = 0;
    // canDeliver, and no sign-in, binding or other session work under way.
    [[nodiscard]] virtual bool isSettled() const = 0;
};


struct DeliveryUseCases {
    std::shared_ptr<ActiveOrdersUseCase> activeOrders;
    std::shared_ptr<AssignPartialOrderUseCase> assignPartialOrder;
    std::shared_ptr<ScanOrderUseCase> scanOrder;
    std::shared_ptr<ReportDeliveryIssueUsecase> reportIssue;
    std::shared_ptr<delivery::CompleteOrderUseCase> completeOrder;
    std::shared_ptr<MarkAsPaidUseCase> markAsPaid;
    std::shared_ptr<ResendCustomerOtpUsecase> resendOtp;
    std::shared_ptr<PartialOrderUploadPodUseCase> uploadPod;
    std::shared_ptr<SetOnTheWayUsecase> setOnTheWay;
    std::shared_ptr<ScanSubOrderUsecase> scanSubOrder;
    std::shared_ptr<WalletHistoryUseCase> walletHistory;
    std::shared_ptr<WalletTransferUseCase> walletTransfer;

    // Every use case over the one orders and one wallet repository.
    [[nodiscard]] static DeliveryUseCases over(const std::shared_ptr<DriverOrdersRepository>& orders,
                                               const std::shared_ptr<DriverWalletRepository>& wallet)
    {
        return DeliveryUseCases{std::make_shared<ActiveOrdersUseCase>(orders),
                                std::make_shared<AssignPartialOrderUseCase>(orders),
                                std::make_shared<ScanOrderUseCase>(orders),
                                std::make_shared<ReportDeliveryIssueUsecase>(orders),
                                std::make_shared<delivery::CompleteOrderUseCase>(orders),
                                std::make_shared<MarkAsPaidUseCase>(orders),
                                std::make_shared<ResendCustomerOtpUsecase>(orders),
                                std::make_shared<PartialOrderUploadPodUseCase>(orders),
                                std::make_shared<SetOnTheWayUsecase>(orders),
                                std::make_shared<ScanSubOrderUsecase>(orders),
                                std::make_shared<WalletHistoryUseCase>(wallet),
                                std::make_shared<WalletTransferUseCase>(wallet)};
    }
};

// The platform's reports the holder follows: a connection coming back and
// the application returning from the background reload the orders. Either
// may be left out (nothing is reported then).
struct DeliveryPlatform {
    std::shared_ptr<Connectivity> connectivity;
    std::shared_ptr<AppLifecycle> lifecycle;
};

ZARVO_EXTERN_BLOC(delivery::OrdersDeliveryState, delivery::OrdersDeliveryEvent);

// Make it with makeHolder<OrdersDeliveryBloc>(useCases, session, realtime, platform).
class OrdersDeliveryBloc final : public Bloc<delivery::OrdersDeliveryState, delivery::OrdersDeliveryEvent>, public SessionResettable {
    Q_OBJECT
public:
    // The longest an operation waits for a session still being set up.
    static constexpr std::chrono::seconds kSessionWait{30};

    OrdersDeliveryBloc(DeliveryUseCases useCases, std::shared_ptr<DeliverySessionAccess> session,
                       std::shared_ptr<DeliveryRealtimeService> realtime, DeliveryPlatform platform = {});
    ~OrdersDeliveryBloc() override;

    // Counts the loads it queues, then hands the event on.
    void add(delivery::OrdersDeliveryEvent event);

    void onSessionReset(bool sessionActive) override;
    void close() override;

    void ensureOrdersLoaded();
    void ensureWalletLoaded();
    void ensureLandingOrders();
    void refreshLandingOrders();
    // For the notification actions: waits (at most 15 s on the process
    // clock) for an orders load of this session, starting one unless one
    // runs, then looks the entry up.
    QCoro::Task<delivery::HeldOrderLookUp> lookUpHeldOrder(qint64 orderId);
    QCoro::Task<delivery::HeldSubLookUp> lookUpHeldSub(qint64 subOrderId);
    // Set by the screens; unset (or gone), flashes are skipped.
    void setFlashPresenter(std::shared_ptr<FlashPresenter> presenter) { m_flash = std::move(presenter); }
    void setReturnToDashboard(std::function<void()> hook) { m_returnToDashboard = std::move(hook); }

    // A fresh id for an operation event, so its sender can tell its own
    // outcome in `action` (OperationFlow::answers).
    [[nodiscard]] quint64 nextRequestId() { return ++m_nextRequestId; }

    [[nodiscard]] LandingFeed<delivery::Entry>& landingFeed() { return m_landingFeed; }
    [[nodiscard]] quint64 sessionGeneration() const { return m_generation; }

    // A first-page wallet load of this session is queued or running.
    [[nodiscard]] bool walletLoadPending() const { return walletLoadInFlight(); }

Q_SIGNALS:
    void listSettled();
    // A first-page wallet load ended (loaded, failed or dropped).
    void walletSettled();

private:
    using Emit = Emitter<delivery::OrdersDeliveryState>;
    struct PendingOp;
    struct ListWait;

    void onInitialize(delivery::DeliveryEvents::Initialize event, Emit& emit);
    HandlerTask onListActiveOrders(delivery::DeliveryEvents::ListActiveOrders event, Emit& emit);
    HandlerTask onSearchOrder(delivery::DeliveryEvents::SearchOrder event, Emit& emit);
    void onReturnLocalList(delivery::DeliveryEvents::ReturnLocalList event, Emit& emit);
    void onRealTime(delivery::DeliveryEvents::RealTime event, Emit& emit);
    void onApplyOrderChange(delivery::DeliveryEvents::ApplyOrderChange event, Emit& emit);
    void onSelectOrder(delivery::DeliveryEvents::SelectOrder event, Emit& emit);
    void onFilteredStatus(delivery::DeliveryEvents::FilteredStatus event, Emit& emit);
    void onApplyFilters(delivery::DeliveryEvents::ApplyFilters event, Emit& emit);
    HandlerTask onScanOrder(delivery::DeliveryEvents::ScanOrder event, Emit& emit);
    HandlerTask onScanSubOrder(delivery::DeliveryEvents::ScanSubOrder event, Emit& emit);
    HandlerTask onAssignPartialOrder(delivery::DeliveryEvents::AssignPartialOrder event, Emit& emit);
    HandlerTask onUploadPod(delivery::DeliveryEvents::UploadPartialOrderPod event, Emit& emit);
    HandlerTask onCompleteOrder(delivery::DeliveryEvents::CompleteOrder event, Emit& emit);
    HandlerTask onMarkAsPaid(delivery::DeliveryEvents::MarkAsPaid event, Emit& emit);
    HandlerTask onSetOnTheWay(delivery::DeliveryEvents::SetOnTheWay event, Emit& emit);
    HandlerTask onDeliveryIssue(delivery::DeliveryEvents::DeliveryIssue event, Emit& emit);
    void onSendOtp(delivery::DeliveryEvents::SendOtp event, Emit& emit);
    HandlerTask onResendCustomerOtp(delivery::DeliveryEvents::ResendCustomerOtp event, Emit& emit);
    void onReInitialize(delivery::DeliveryEvents::ReInitialize event, Emit& emit);
    HandlerTask onLoadWallet(delivery::DeliveryEvents::LoadWallet event, Emit& emit);
    HandlerTask onLoadMoreWallet(delivery::DeliveryEvents::LoadMoreWallet event, Emit& emit);
    HandlerTask onRefreshWalletBalance(delivery::DeliveryEvents::RefreshWalletBalance event, Emit& emit);
    HandlerTask onTransferWallet(delivery::DeliveryEvents::TransferWallet event, Emit& emit);

    // The operation queue of one entry.
    HandlerTask enqueue(std::shared_ptr<PendingOp> op, Emit& emit);
    HandlerTask runOp(const PendingOp& op, Emit& emit);
    // Answers an operation that is not (or no longer) sent with `reason`;
    // `flashIt`: the driver is told at once (not after a session change,
    // when the screen may be someone else's).
    void refuseOp(const PendingOp& op, const Failure& reason, Emit& emit, bool flashIt = true);
    HandlerTask loadWalletPage(PageMode mode, Emit& emit);

    // The platform's reports: a reconnect reloads once (the first report
    // never does); a resume after a pause reloads unless a load runs.
    void onConnectivity(bool connected);
    void onAppPaused() { m_wentBackground = true; }
    void onAppResumed();
    void stopPlatformReports();
    // Aborts the transfer in flight on the wire; its handler then ends
    // without an outcome.
    void abandonTransfer();

    [[nodiscard]] bool mayRequest() const;
    [[nodiscard]] bool mayLoadOrders() const;
    [[nodiscard]] bool ordersLoadInFlight() const;
    [[nodiscard]] bool walletLoadInFlight() const;
    [[nodiscard]] delivery::EntryList listed(const delivery::OrdersDeliveryState& state) const;
    QCoro::Task<std::optional<FeedPage<delivery::Entry>>> fetchLandingOrders(bool joinListLoad);
    // Whether the orders of this session are loaded (see lookUpHeldOrder).
    QCoro::Task<bool> listReady();
    // A load ended: wakes the waiters once this session's orders settled.
    void onListSettled();
    // Wakes one waiter with its answer (only the first answer counts).
    void endListWait(const std::shared_ptr<ListWait>& wait, bool ready);
    void endAllListWaits();
    // A session that may deliver is being set up (signed in, its rights
    // still being read) and has not reached this holder yet.
    [[nodiscard]] bool sessionComing() const;
    // Whether that session reached this holder (false: it ended first, the
    // holder closed, or kSessionWait passed).
    QCoro::Task<bool> sessionArrived();
    void endSessionWaits(bool arrived);
    // The message in the screen's language, else its English text; the
    // generic text when both are blank.
    void flash(AppFlashStatus status, const Json& message);
    void flashOrderRemoved();

    DeliveryUseCases m_useCases;
    std::shared_ptr<DeliverySessionAccess> m_session;
    std::shared_ptr<DeliveryRealtimeService> m_realtime;
    std::shared_ptr<FlashPresenter> m_flash;
    std::function<void()> m_returnToDashboard;
    LandingFeed<delivery::Entry> m_landingFeed{std::chrono::milliseconds(300)};

    Subscription m_sessionSubscription;
    Subscription m_realtimeSubscription;
    Subscription m_orphanSubscription;
    DeliveryPlatform m_platform;
    std::vector<QMetaObject::Connection> m_platformConnections;

    quint64 m_generation = 0;
    bool m_sessionActive = false;
    int m_ordersInFlight = 0;
    qint64 m_ordersRequestedIn = -1;
    qint64 m_ordersSettledIn = -1;
    int m_walletInFlight = 0;
    qint64 m_walletRequestedIn = -1;
    quint64 m_walletLoads = 0;
    bool m_wentBackground = false;
    bool m_wasOffline = false;
    std::set<delivery::EntryKey> m_finishedEntries;
    // Changes merged while a dashboard GET of this generation was out; the
    // load merges them into its older snapshot.
    std::vector<delivery::OrderChange> m_changesDuringLoad;

    std::vector<std::shared_ptr<ListWait>> m_listWaits;
    // Operations sent while their session was still being set up.
    std::vector<std::shared_ptr<ListWait>> m_sessionWaits;

    quint64 m_nextRequestId = 0;
    using OpQueue = std::deque<std::shared_ptr<PendingOp>>;
    std::map<QString, std::shared_ptr<OpQueue>> m_opQueues;
    quint64 m_transferSequence = 0;
    bool m_transferRunning = false;
    // Transfers dropped while one ran: its outcome answers them. Each run
    // has its own list, so one a session reset cut short still answers the
    // presses made while it ran.
    std::shared_ptr<std::vector<quint64>> m_transferRepeats = std::make_shared<std::vector<quint64>>();
    // The hand-over whose outcome is not known yet (its answer was lost):
    // a transfer to the same collector sends its key again.
    struct HandOver {
        QString token;
        QString key;
    };
    std::optional<HandOver> m_handOver;
    // Aborts the transfer in flight on the wire: a session reset or closing
    // the holder cancels it.
    std::shared_ptr<CancelToken> m_transferAbort;
};

} // namespace zarvo
