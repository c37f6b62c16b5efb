/*
 * Keeps a driver's order lists, order operations and wallet as one state that events change. Each
 * event goes through add to the handler the constructor registered for it, which awaits a use case
 * and publishes a new state through its Emit. Push messages and operation answers both end as
 * ApplyOrderChange, so one merge path updates the lists. A generation number, raised by a session
 * reset and by close, is compared after awaits so that an answer from an ended session is not
 * applied. Look-ups and early operations wait in lists that a load, a session or a timer ends.
 */
#include "features/orders_delivery/application/orders_delivery_bloc.h"

#include "core/error/failure.h"
#include "core/error/rest_client_exception.h"
#include "core/helpers/clock.h"
#include "core/logging/dev_log.h"
#include "core/state/guarded_by.h"
#include "core/state/next_emission.h"
#include "features/orders_delivery/data/delivery_realtime_service.h"

#include <QUuid>


namespace zarvo {

using namespace delivery;
using namespace delivery::DeliveryEvents;

namespace {

// The channel is a function-local static: it is built on the first call and shared from then on,
// so nothing depends on the initialisation order of other translation units.
const DevChannelLog& opsLog()
{
    static const DevChannelLog log = DevLog::channel(QStringLiteral("delivery"));
    return log;
}

const DevChannelLog& deliveryWsLog()
{
    static const DevChannelLog log = DevLog::channel(QStringLiteral("delivery-ws"));
    return log;
}

const DevChannelLog& deliveryWalletLog()
{
    static const DevChannelLog log = DevLog::channel(QStringLiteral("wallet"));
    return log;
}

// Makes the text key under which operations queue. The prefix keeps an order and a sub-order with
// the same number apart: {7, true} gives "sub:7" and {7, false} gives "order:7", so they never
// wait for each other.
QString entryOf(const EntryKey& key) { return (key.sub ? QStringLiteral("sub:") : QStringLiteral("order:")) + QString::number(key.id); }

Json messageOf(const Failure& failure) { return failure.exception().message().toJson(); }

// A flow of the given kind, naming its request, operation and entry.
OperationFlow flowOf(OperationFlow::Kind kind, quint64 requestId, DeliveryOperation operation, const QString& entry,
                     std::vector<quint64> repeats = {})
{
    OperationFlow flow;
    flow.kind = kind;
    flow.requestId = requestId;
    flow.repeats = std::move(repeats);
    flow.operation = operation;
    flow.entry = entry;
    return flow;
}

// No answer, or a server error: the back-end may have carried the step out.
bool mayHaveHappened(const Failure& failure)
{
    return failure.kind() == FailureKind::network || failure.kind() == FailureKind::server;
}

// Builds a failure here on the device, without any request. Both texts are decoded from UTF-8
// because the Arabic literal is not ASCII, and the English one also serves as the second argument
// of the exception.
Failure refusal(const char* en, const char* ar)
{
    return Failure(ClientException(BilingualText{QString::fromUtf8(en), QString::fromUtf8(ar)}, QString::fromUtf8(en)),
                   Failure::Icon::error);
}

// A request made while no session may deliver.
Failure noDeliverySession()
{
    return refusal("This device may not deliver orders now", "لا يمكن لهذا الجهاز توصيل الطلبات الآن");
}

// A request whose session ended before its answer: the answer is not applied.
Failure sessionChanged()
{
    return refusal("The session changed before the answer came", "تغيّرت الجلسة قبل وصول الرد");
}

// The steps after which a lost answer may hide an order the back-end closed
// or a payment it took.
bool closesOrPays(DeliveryOperation operation)
{
    return operation == DeliveryOperation::completeOrder || operation == DeliveryOperation::markAsPaid
        || operation == DeliveryOperation::uploadPod;
}

} // namespace

// One operation waiting for, or holding, its entry's turn.
struct OrdersDeliveryBloc::PendingOp {
    using Call = std::function<QCoro::Task<Result<OrderActionResult>>()>;
    // What every operation names: its kind, its entry, its log line and its
    // request (none for the completion, which puts the stored code in).
    PendingOp(DeliveryOperation operation, QString entry, QString label, Call call = {})
        : operation(operation), entry(std::move(entry)), label(std::move(label)), call(std::move(call))
    {
    }

    DeliveryOperation operation;
    QString entry;
    // Zero means the sender gave no number; enqueue then assigns the next one before anything is
    // published.
    quint64 requestId = 0;
    // Requests dropped as repeats of this one: its outcome answers them too.
    std::vector<quint64> repeats;
    // Used in the log lines only, never to match one operation with another.
    QString label;
    // Left empty for a completion, so runOp must test the completion flag before it would call
    // this.
    Call call;
    // Entries this operation closes when it succeeds. runOp notes them in m_finishedEntries, and a
    // later load that no longer lists them then does not tell the driver that the order was taken
    // away.
    std::vector<EntryKey> finished;
    // The status the entry had before the step, handed on to the merge with the answered order;
    // empty when the event brought none.
    std::optional<QString> previousStatus;
    bool returnToDashboard = false;
    bool triggerOnDashboard = false;
    bool completion = false; // the stored code is put in when it is sent
    CompleteOrderParams completeParams;
};

// A look-up waiting for this session's orders to settle.
struct OrdersDeliveryBloc::ListWait {
    // Empty until the coroutine really suspends. endListWait takes it out before resuming, so one
    // wait cannot be resumed twice.
    std::coroutine_handle<> handle;
    // Empty while the wait is open; afterwards it holds the outcome, true for a good load or an
    // arrived session, false for a timeout, an error or closing.
    std::optional<bool> ready;
    std::shared_ptr<TimerHandle> timer;

    struct Awaiter {
        // Shares ownership, because endListWait erases the wait from the bloc's lists before it
        // resumes the coroutine that still reads the result here.
        std::shared_ptr<ListWait> wait;
        // A wait that ended before it was awaited does not suspend at all. Suspending would hang
        // it, since its end has already passed and nobody would resume it.
        [[nodiscard]] bool await_ready() const noexcept { return wait->ready.has_value(); }
        void await_suspend(std::coroutine_handle<> handle) noexcept { wait->handle = handle; }
        [[nodiscard]] bool await_resume() const noexcept { return wait->ready.value_or(false); }
    };
};

// Wires the three sources of events: push messages, platform reports and the session. Realtime,
// session, connectivity and lifecycle may each be null, and the matching part is then left out.
// The listeners capture this, so close drops their subscriptions.
OrdersDeliveryBloc::OrdersDeliveryBloc(DeliveryUseCases useCases, std::shared_ptr<DeliverySessionAccess> session,
                                       std::shared_ptr<DeliveryRealtimeService> realtime, DeliveryPlatform platform)
    : Bloc(OrdersDeliveryState{}), m_useCases(std::move(useCases)), m_session(std::move(session)),
      m_realtime(std::move(realtime)), m_platform(std::move(platform))
{
    if (m_realtime) {
        m_realtimeSubscription = m_realtime->listen([this](const DeliveryRealtimeMessage& message) {
            if (isClosed()) {
                return;
            }
            RealTime event;
            event.order = message.order;
            event.type = message.type;
            if (message.isSubOrder) {
                event.oldStatus = message.oldStatus;
                event.orderWithAction = message.orderWithAction;
            } else {
                // For a whole order the old status "ready for pickup" is withheld, so the merge
                // gets no previous status in that case; other old statuses pass through. Sub-order
                // messages hand theirs on unchanged.
                if (message.oldStatus != QLatin1String("ready for pickup")) {
                    event.oldStatus = message.oldStatus;
                }
                // The message's own flag is used for sub-orders only. For a whole order the side
                // of the list is worked out from its status against the statuses in the state.
                event.orderWithAction = state().isWithActionStatus(statusEnOf(message.order));
            }
            add(std::move(event));
            if (mayLoadOrders()) {
                refreshLandingOrders();
            }
        });
        m_orphanSubscription = m_realtime->listenOrphans([this](qint64 id) {
            if (isClosed()) {
                return;
            }
            if (mayLoadOrders()) {
                refreshLandingOrders();
            }
            // An orphan report carries just an id, so the held copy of the sub-order is turned
            // into a made-up deletion message and takes the normal merge path. If the sub-order is
            // not held, there is nothing to remove and no event is added.
            if (const SubOrderPtr sub = state().heldSub(id)) {
                add(RealTime{std::nullopt, false, sub, QStringLiteral("suborder-driver-deleted")});
            }
        });
    }
    if (m_platform.connectivity) {
        m_platformConnections.push_back(
            connect(m_platform.connectivity.get(), &Connectivity::changed, this, &OrdersDeliveryBloc::onConnectivity));
    }
    if (m_platform.lifecycle) {
        m_platformConnections.push_back(
            connect(m_platform.lifecycle.get(), &AppLifecycle::paused, this, &OrdersDeliveryBloc::onAppPaused));
        m_platformConnections.push_back(
            connect(m_platform.lifecycle.get(), &AppLifecycle::resumed, this, &OrdersDeliveryBloc::onAppResumed));
    }
    const auto kind = EventTransformer::perKind;
    on(&OrdersDeliveryBloc::onInitialize, kind);
    // A newer request supersedes a running load. The in-flight counter still balances, because the
    // superseded handler counts itself off when its frame is destroyed.
    on(&OrdersDeliveryBloc::onListActiveOrders, EventTransformer::restartable);
    on(&OrdersDeliveryBloc::onSearchOrder, kind);
    on(&OrdersDeliveryBloc::onReturnLocalList, kind);
    on(&OrdersDeliveryBloc::onRealTime, kind);
    on(&OrdersDeliveryBloc::onApplyOrderChange, kind);
    on(&OrdersDeliveryBloc::onSelectOrder, kind);
    on(&OrdersDeliveryBloc::onFilteredStatus, kind);
    on(&OrdersDeliveryBloc::onApplyFilters, kind);
    // Operations queue per entry themselves (see enqueue).
    const auto ops = EventTransformer::concurrent;
    on(&OrdersDeliveryBloc::onScanOrder, ops);
    on(&OrdersDeliveryBloc::onAssignPartialOrder, ops);
    on(&OrdersDeliveryBloc::onUploadPod, ops);
    on(&OrdersDeliveryBloc::onCompleteOrder, ops);
    on(&OrdersDeliveryBloc::onMarkAsPaid, ops);
    on(&OrdersDeliveryBloc::onSetOnTheWay, ops);
    on(&OrdersDeliveryBloc::onScanSubOrder, ops);
    on(&OrdersDeliveryBloc::onDeliveryIssue, ops);
    on(&OrdersDeliveryBloc::onSendOtp, kind);
    on(&OrdersDeliveryBloc::onResendCustomerOtp, kind);
    on(&OrdersDeliveryBloc::onReInitialize, kind);
    on(&OrdersDeliveryBloc::onLoadWallet, kind);
    on(&OrdersDeliveryBloc::onRefreshWalletBalance, EventTransformer::restartable);
    on(&OrdersDeliveryBloc::onLoadMoreWallet, kind);
    // Dropped while one runs; a session reset lets a new one start at once.
    on(&OrdersDeliveryBloc::onTransferWallet, EventTransformer::concurrent);
    if (m_session) {
        m_sessionSubscription = m_session->registerResettable(this);
    }
}

// Resumes the suspended look-ups and operations with false while the members still exist; after
// this body the lists that hold them are destroyed and nothing could wake them.
OrdersDeliveryBloc::~OrdersDeliveryBloc()
{
    endAllListWaits();
    endSessionWaits(false);
}

void OrdersDeliveryBloc::abandonTransfer()
{
    // The member is emptied before cancel runs, so code that cancel may set off already finds no
    // transfer to abandon, and a second call does nothing.
    if (const std::shared_ptr<CancelToken> abort = std::exchange(m_transferAbort, {})) {
        abort->cancel();
    }
}

// The order matters. Waiters are resumed before Bloc::close, so a waiting operation can still
// publish its refusal. Raising the generation makes answers still under way stale and makes
// ordersLoadInFlight false, which the last signal relies on: fetchLandingOrders wakes on it, tests
// that condition again and leaves its loop.
void OrdersDeliveryBloc::close()
{
    abandonTransfer();
    endAllListWaits();
    endSessionWaits(false);
    ++m_generation;
    m_sessionSubscription.reset();
    m_landingFeed.dispose();
    m_realtimeSubscription.reset();
    m_orphanSubscription.reset();
    stopPlatformReports();
    m_opQueues.clear();
    Bloc::close();
    // A look-up waiting on a list load that will now never run ends too.
    Q_EMIT listSettled();
}

// Counts a load when it is requested, not when its handler starts. A caller that asks
// ordersLoadInFlight right after adding therefore gets true and does not request a second one. The
// count must rise before Bloc::add, since the handler may finish, and count down, within that
// call.
void OrdersDeliveryBloc::add(OrdersDeliveryEvent event)
{
    if (std::holds_alternative<ListActiveOrders>(event)) {
        ++m_ordersInFlight;
        m_ordersRequestedIn = qint64(m_generation);
    } else if (std::holds_alternative<LoadWallet>(event)) {
        ++m_walletInFlight;
        m_walletRequestedIn = qint64(m_generation);
    }
    Bloc::add(std::move(event));
}

// ---------------------------------------------------------------- lifecycle

bool OrdersDeliveryBloc::mayRequest() const { return m_sessionActive && m_session && m_session->canDeliver(); }

// Stricter than mayRequest: the session must also be settled. Automatic loads use this test, while
// the driver's own operations need just mayRequest.
bool OrdersDeliveryBloc::mayLoadOrders() const { return mayRequest() && m_session->isSettled(); }

// A count above zero is not enough, because a load of an earlier session may still be running.
// With a load requested in generation 4 and a reset to 5, the count is 1 but 4 differs from 5, so
// the new session counts as having no load and may start its own.
bool OrdersDeliveryBloc::ordersLoadInFlight() const
{
    return m_ordersInFlight > 0 && m_ordersRequestedIn == qint64(m_generation);
}

bool OrdersDeliveryBloc::walletLoadInFlight() const
{
    return m_walletInFlight > 0 && m_walletRequestedIn == qint64(m_generation);
}

// Starts over for a new or ended session. The generation rises first, so that whatever the
// following steps wake up already sees its answer as stale. The waiting operations are released
// last, when the new session flag is set and the old queues are gone; released earlier, they would
// join queues that are then cleared.
void OrdersDeliveryBloc::onSessionReset(bool sessionActive)
{
    if (isClosed()) {
        return;
    }
    ++m_generation;
    m_sessionActive = sessionActive;
    abandonTransfer();
    m_transferRunning = false;
    m_transferRepeats = std::make_shared<std::vector<quint64>>(); // the cut-short run answers its own
    m_handOver.reset(); // another driver may sign in next
    m_finishedEntries.clear();
    m_changesDuringLoad.clear();
    // Drops just the map. A runner in enqueue holds its own reference to its queue and answers the
    // operations left in it.
    m_opQueues.clear();
    add(Initialize{true, {OrderTarget::all}});
    m_landingFeed.reset();
    if (sessionActive && m_session && m_session->canDeliver()) {
        // Added before the landing feed is refreshed, so that fetchLandingOrders(true) finds this
        // load in flight and shares its answer instead of sending the same request again.
        add(ListActiveOrders{});
        m_landingFeed.refresh([this] { return fetchLandingOrders(true); });
    }
    // What was sent while this session was set up goes now (or is refused).
    endSessionWaits(mayRequest());
}

// May be called as often as a page likes. It starts a load just from the initial or the error
// state and when none is running, so a list that is loaded or loading stays untouched.
void OrdersDeliveryBloc::ensureOrdersLoaded()
{
    const auto kind = state().activeOrders.kind;
    if (mayLoadOrders() && !ordersLoadInFlight()
        && (kind == OrdersListState::Kind::initial || kind == OrdersListState::Kind::error)) {
        add(ListActiveOrders{});
    }
}

void OrdersDeliveryBloc::ensureLandingOrders()
{
    if (mayLoadOrders() && !m_landingFeed.loading().value()) {
        refreshLandingOrders();
    }
}

void OrdersDeliveryBloc::refreshLandingOrders()
{
    if (!mayRequest()) {
        return; // no session that may deliver: nothing is asked
    }
    m_landingFeed.refresh([this] { return fetchLandingOrders(false); });
}

void OrdersDeliveryBloc::ensureWalletLoaded()
{
    // Only a wallet that was never loaded is fetched here. One that is loading, loaded or failed
    // is no longer idle and is left for an explicit LoadWallet.
    if (!mayLoadOrders() || walletLoadInFlight() || !state().wallet.transactions.isIdle()) {
        return;
    }
    add(LoadWallet{});
    // A running orders load brings the wallet balance with its dashboard, so a separate balance
    // request, which calls the same use case, is sent only when no such load is under way.
    if (!ordersLoadInFlight()) {
        add(RefreshWalletBalance{});
    }
}

void OrdersDeliveryBloc::stopPlatformReports()
{
    for (const QMetaObject::Connection& connection : std::exchange(m_platformConnections, {})) {
        disconnect(connection);
    }
    m_platform = {};
}

// Reloads on the change from offline to online, not on each report. The reports true, false, true
// give one reload, at the last. The list is put back to initial first, so the reload shows as
// loading; the wallet is read again only if it had failed.
void OrdersDeliveryBloc::onConnectivity(bool connected)
{
    if (connected && m_wasOffline && mayLoadOrders()) {
        add(Initialize{true, {OrderTarget::list}});
        add(ListActiveOrders{});
        if (state().wallet.transactions.isError()) {
            add(LoadWallet{});
        }
    }
    // Updated on each report, also when no load was allowed: a reconnection during an unsettled
    // session is used up and starts no load later.
    m_wasOffline = !connected;
}

void OrdersDeliveryBloc::onAppResumed()
{
    // A resume without a preceding stay in the background reloads nothing. After a real one the
    // list is read again without resetting it, so loaded rows stay on screen until the answer
    // comes.
    if (!m_wentBackground) {
        return;
    }
    m_wentBackground = false;
    if (mayLoadOrders() && !ordersLoadInFlight()) {
        add(ListActiveOrders{});
    }
}

// Produces the short first page for the landing card, or nullopt when there is no usable answer.
// With joinListLoad it takes the lists from the state once the running load settles; otherwise, or
// if no load is running, it sends its own request.
QCoro::Task<std::optional<FeedPage<Entry>>> OrdersDeliveryBloc::fetchLandingOrders(bool joinListLoad)
{
    EntryList entries;
    if (joinListLoad && ordersLoadInFlight()) {
        // Share the list load's request: take its lists once it settles.
        const quint64 generation = m_generation;
        // The signal is sent for superseded loads as well, so the condition is tested again after
        // each one and the loop goes on while a newer load of this session runs.
        while (ordersLoadInFlight()) {
            co_await guardedBy(this, nextEmission(this, &OrdersDeliveryBloc::listSettled));
        }
        // A session reset also ends the loop, because the old load no longer counts as in flight.
        // The lists would then belong to another session, so no page is returned.
        if (generation != m_generation || state().activeOrders.isError()) {
            co_return std::nullopt;
        }
        entries = *state().ordersWithAction;
    } else {
        const Result<Dashboard> result = co_await guardedBy(this, (*m_useCases.activeOrders)());
        if (result.isFailure()) {
            // The landing card shows nothing; the log says why.
            logFailure(result.failure(), QStringLiteral("The delivery landing card"));
            co_return std::nullopt;
        }
        entries = result.value().allOrdersWithAction;
    }
    FeedPage<Entry> page;
    int remaining = 0;
    for (const Entry& entry : entries) {
        // A sub-order group that has become empty has nothing to show, so it neither takes one of
        // the places nor counts towards the total.
        if (const auto* group = std::get_if<SubGroupPtr>(&entry); group && (*group)->orders.empty()) {
            continue;
        }
        ++remaining;
        // Keeps the first five entries but goes on counting. Seven entries of which one is an
        // empty group give five items, and the meta gets true and 6.
        if (page.items.size() < 5) {
            page.items.push_back(entry);
        }
    }
    page.meta = FeedMeta{remaining > 5, remaining};
    co_return page;
}

// Waits for a load of the current session and tells whether it succeeded. A load already running
// is joined, otherwise a new one is started; the lists already in the state are not trusted
// without one. It also answers false for an inactive session, a closed bloc, or after 15 seconds.
QCoro::Task<bool> OrdersDeliveryBloc::listReady()
{
    if (!m_sessionActive || isClosed()) {
        co_return false;
    }
    bool started = false;
    if (mayLoadOrders() && !ordersLoadInFlight()) {
        add(ListActiveOrders{}); // a look-up always waits for a fresh load of its own session
        started = true;
    }
    if (!ordersLoadInFlight()) {
        // Orders that may not load; or the load just started answered at once.
        co_return started && m_ordersSettledIn == qint64(m_generation) && !state().activeOrders.isError();
    }
    auto wait = std::make_shared<ListWait>();
    m_listWaits.push_back(wait);
    // The timer holds a weak pointer, so it does not keep a finished wait alive; if the wait is
    // gone when the timer fires, nothing happens.
    wait->timer = clock().schedule(std::chrono::seconds(15), false, this, [this, weak = std::weak_ptr<ListWait>(wait)] {
        if (const auto expired = weak.lock()) {
            endListWait(expired, false);
        }
    });
    co_return co_await ListWait::Awaiter{wait};
}

// Called as each load handler ends. A handler that was superseded or belonged to an old session
// records no answer of its own, and while a newer load is in flight the waiters stay, so they get
// that load's result.
void OrdersDeliveryBloc::onListSettled()
{
    if (m_listWaits.empty() || m_ordersSettledIn != qint64(m_generation) || ordersLoadInFlight()) {
        return;
    }
    const bool ready = !state().activeOrders.isError();
    // Works on a copy, because endListWait erases from m_listWaits and a resumed coroutine may add
    // a new wait to it.
    for (const auto& wait : std::vector<std::shared_ptr<ListWait>>(m_listWaits)) {
        endListWait(wait, ready);
    }
}

// Ends a wait exactly once, whether the load, the session, the timer or closing comes first; later
// calls return at the top. The result is stored and the wait taken off both lists before the
// coroutine is resumed, since that runs foreign code which may call back into the bloc.
void OrdersDeliveryBloc::endListWait(const std::shared_ptr<ListWait>& wait, bool ready)
{
    if (wait->ready) {
        return;
    }
    wait->ready = ready;
    if (wait->timer) {
        wait->timer->cancel();
    }
    // The same type serves load waits and session waits. The wait stands in one of the two lists,
    // and erasing it from the other has no effect.
    std::erase(m_listWaits, wait);
    std::erase(m_sessionWaits, wait);
    if (const auto handle = std::exchange(wait->handle, {})) {
        handle.resume();
    }
}

void OrdersDeliveryBloc::endAllListWaits()
{
    for (const auto& wait : std::vector<std::shared_ptr<ListWait>>(m_listWaits)) {
        endListWait(wait, false);
    }
}

// True in the gap in which the session access already grants delivery but onSessionReset has not
// yet marked the session active. An operation made then waits instead of being refused.
bool OrdersDeliveryBloc::sessionComing() const
{
    return !m_sessionActive && !isClosed() && m_session && m_session->canDeliver();
}

// Suspends until onSessionReset releases the session waits, the bloc closes, or kSessionWait runs
// out. Callers here ignore the result and ask mayRequest again, which also covers a session that
// arrived without the right to deliver.
QCoro::Task<bool> OrdersDeliveryBloc::sessionArrived()
{
    auto wait = std::make_shared<ListWait>();
    m_sessionWaits.push_back(wait);
    wait->timer = clock().schedule(kSessionWait, false, this, [this, weak = std::weak_ptr<ListWait>(wait)] {
        if (const auto expired = weak.lock()) {
            endListWait(expired, false);
        }
    });
    co_return co_await ListWait::Awaiter{wait};
}

void OrdersDeliveryBloc::endSessionWaits(bool arrived)
{
    for (const auto& wait : std::vector<std::shared_ptr<ListWait>>(m_sessionWaits)) {
        endListWait(wait, arrived);
    }
}

// Tells "could not find out" from "not there". Without a good load the answer is unavailable; gone
// is said only when a load succeeded and the order is missing from the state.
QCoro::Task<HeldOrderLookUp> OrdersDeliveryBloc::lookUpHeldOrder(qint64 orderId)
{
    if (!co_await listReady()) {
        co_return HeldOrderLookUp{nullptr, HeldOrderStatus::unavailable};
    }
    if (OrderPtr order = state().heldOrder(orderId)) {
        co_return HeldOrderLookUp{std::move(order), HeldOrderStatus::held};
    }
    co_return HeldOrderLookUp{nullptr, HeldOrderStatus::gone};
}

QCoro::Task<HeldSubLookUp> OrdersDeliveryBloc::lookUpHeldSub(qint64 subOrderId)
{
    if (!co_await listReady()) {
        co_return HeldSubLookUp{HeldSubStatus::unavailable, nullptr};
    }
    if (SubOrderPtr sub = state().heldSub(subOrderId)) {
        co_return HeldSubLookUp{HeldSubStatus::held, std::move(sub)};
    }
    // A sub-order of an on-site order is not an entry of its own, so heldSub misses it. Asking for
    // its parent before giving up keeps it from being reported as gone.
    if (state().onSiteParentOfSub(subOrderId)) {
        co_return HeldSubLookUp{HeldSubStatus::onSite, nullptr};
    }
    co_return HeldSubLookUp{HeldSubStatus::gone, nullptr};
}

void OrdersDeliveryBloc::flash(AppFlashStatus status, const Json& message)
{
    // Without a mounted page to show it on, the notice is dropped and not kept for later; the
    // outcome still stands in the state.
    if (!m_flash || !m_flash->isMounted()) {
        return;
    }
    m_flash->showFlash(FlashNotice{status, QString(), flashTextOf(message, m_flash->languageCode(), status)});
}

void OrdersDeliveryBloc::flashOrderRemoved()
{
    if (m_flash && m_flash->isMounted()) {
        const bool english = m_flash->languageCode() != QLatin1String("ar");
        m_flash->showFlash(FlashNotice{AppFlashStatus::warning, QString(),
                                       english ? QStringLiteral("This order is no longer assigned to you")
                                               : QStringLiteral("لم يعد هذا الطلب مسندًا إليك")});
    }
}

// ------------------------------------------------------------------ listing

EntryList OrdersDeliveryBloc::listed(const OrdersDeliveryState& s) const
{
    // Tab and filters are applied first and the search runs within what is left, so a search
    // cannot bring up a row that the tab hides.
    EntryList rows = visibleRows(*s.ordersWithAction, *s.ordersWithoutAction, tabStatus(s.filteredStatus), s.filters);
    return s.searchQuery.isEmpty() ? rows : searchWithin(rows, s.searchQuery);
}

// The target all outweighs the others in the same event. It replaces the whole state, including
// selection, filters, wallet and a stored customer code; just the list's own state survives, and
// only when showLoading is false.
void OrdersDeliveryBloc::onInitialize(Initialize event, Emit& emit)
{
    const bool all = std::find(event.target.begin(), event.target.end(), OrderTarget::all) != event.target.end();
    if (all) {
        emit.update([&event](OrdersDeliveryState s) {
            OrdersDeliveryState fresh;
            fresh.activeOrders = event.showLoading ? OrdersListState::initial() : s.activeOrders;
            return fresh;
        });
        return;
    }
    bool refilter = false;
    emit.update([&](OrdersDeliveryState s) {
        for (const OrderTarget target : event.target) {
            if (target == OrderTarget::selectedStatus) {
                s.filteredStatus = initStatusFilter();
                refilter = true;
            } else if (target == OrderTarget::list && event.showLoading) {
                s.activeOrders = OrdersListState::initial();
            }
        }
        return s;
    });
    if (refilter) {
        add(FilteredStatus{initStatusFilter(), false});
    }
}

HandlerTask OrdersDeliveryBloc::onListActiveOrders(ListActiveOrders, Emit& emit)
{
    // Counts itself off once, however it ends (superseded included).
    struct Settle {
        OrdersDeliveryBloc* self;
        ~Settle()
        {
            // Counts down before signalling, since the listeners ask ordersLoadInFlight as soon as
            // they wake; the other way round they would see this ended load as still running.
            --self->m_ordersInFlight;
            Q_EMIT self->listSettled();
            self->onListSettled();
        }
    } settle{this};

    if (!mayRequest()) {
        co_return; // no session that may deliver: nothing is sent
    }
    const auto kind = state().activeOrders.kind;
    // Loading is shown just when there are no rows to keep. A refresh of a loaded list leaves its
    // rows visible until the new ones replace them.
    if (kind == OrdersListState::Kind::initial || kind == OrdersListState::Kind::error) {
        emit.update([](OrdersDeliveryState s) {
            s.activeOrders = OrdersListState::loading();
            return s;
        });
    }
    const quint64 generation = m_generation;
    // Changes merged from here on are replayed over this load's snapshot.
    const std::size_t replayFrom = m_changesDuringLoad.size();
    const Result<Dashboard> result = co_await (*m_useCases.activeOrders)(emit.cancelToken());
    if (generation != m_generation) {
        co_return;
    }
    // Recorded for failures too: it means that this session got an answer. listReady and
    // onListSettled look at the error state separately.
    m_ordersSettledIn = qint64(generation);
    if (result.isFailure()) {
        emit.update([&result](OrdersDeliveryState s) {
            s.activeOrders = OrdersListState::error(result.failure());
            return s;
        });
        co_return;
    }
    const Dashboard& dashboard = result.value();
    EntryListPtr with = std::make_shared<const EntryList>(dashboard.allOrdersWithAction);
    EntryListPtr without = std::make_shared<const EntryList>(dashboard.allOrdersWithoutAction);
    // Only what arrived while this GET was out: older changes are in its snapshot.
    for (std::size_t i = std::min(replayFrom, m_changesDuringLoad.size()); i < m_changesDuringLoad.size(); ++i) {
        const OrderChange& change = m_changesDuringLoad[i];
        const MergeResult merged = mergeChange(with, without, change, true);
        if (merged.applied) {
            deliveryWsLog()([&change] { return QStringLiteral("kept over the snapshot: ") + keyOf(change.item).toString(); });
            with = merged.withAction;
            without = merged.withoutAction;
        }
    }
    // The snapshot and the replayed changes now hold everything noted so far; keeping the notes
    // would merge them over later, newer snapshots.
    m_changesDuringLoad.clear();
    const EntryList rows = unify(*with, *without);
    bool announce = false;
    emit.update([&](OrdersDeliveryState s) {
        // The selected order counts as vanished when the fresh rows no longer hold it. The driver
        // is told so only if no operation of this session finished it, since an order just
        // completed is expected to disappear.
        const bool vanished = s.selectedOrder && s.orderSelect.kind != OrdersListState::Kind::initial
            && !holds(rows, *s.selectedOrder);
        if (vanished) {
            const EntryKey key = keyOf(*s.selectedOrder);
            announce = !m_finishedEntries.contains(key);
            if (announce) {
                s.removedOrder = key;
            }
            s.orderSelect = OrdersListState::initial();
            s.selectedOrder.reset();
        } else if (s.selectedOrder) {
            // Replaces the selection with the copy from the new rows; the old one would go on
            // showing the data from before the load.
            s.selectedOrder = freshCopy(rows, *s.selectedOrder);
        }
        s.activeOrders = OrdersListState::loaded(rows);
        s.activeSearch = !s.searchQuery.isEmpty();
        s.statistics = std::make_shared<const Statistics>(Statistics::fromLists(*with, *without));
        s.walletBalance = dashboard.walletBalance;
        s.statuses = std::make_shared<const std::vector<Json>>(dashboard.statuses);
        s.ordersWithAction = with;
        s.ordersWithoutAction = without;
        return s;
    });
    if (announce && m_realtime && m_realtime->sectionCount() > 0) {
        flashOrderRemoved();
    }
    // The rows published above are the whole list. Applying the current tab again narrows them to
    // tab, filters and search text.
    add(FilteredStatus{state().filteredStatus, false});
}

HandlerTask OrdersDeliveryBloc::onSearchOrder(SearchOrder event, Emit& emit)
{
    // Trimmed and lowercased once here, and this form is stored, so the comparison after the pause
    // is made between equal forms.
    const QString query = event.query.trimmed().toLower();
    if (query.isEmpty()) {
        add(ReturnLocalList{});
        co_return;
    }
    emit.update([&query](OrdersDeliveryState s) {
        s.searchQuery = query;
        return s;
    });
    // With no list to search, the query is just kept. The next successful load applies it through
    // onFilteredStatus, which builds its rows with listed.
    if (state().activeOrders.isError()) {
        co_return;
    }
    emit.update([](OrdersDeliveryState s) {
        s.activeOrders = OrdersListState::loading();
        return s;
    });
    co_await clock().sleep(std::chrono::milliseconds(350));
    // After the pause the result is published only if this query is still the stored one. A
    // cleared or replaced query, or a load that failed meanwhile, makes this run give up without
    // touching the state.
    if (state().searchQuery != query || state().activeOrders.isError()) {
        co_return;
    }
    emit.update([this](OrdersDeliveryState s) {
        s.activeOrders = OrdersListState::loaded(listed(s));
        s.activeSearch = true;
        return s;
    });
}

void OrdersDeliveryBloc::onReturnLocalList(ReturnLocalList, Emit& emit)
{
    emit.update([](OrdersDeliveryState s) {
        // A list still on its first read stays loading; a search under way gives way to the list.
        const bool searching = s.activeOrders.kind == OrdersListState::Kind::loading && !s.searchQuery.isEmpty();
        if (s.activeOrders.isLoaded() || searching) {
            s.activeOrders = OrdersListState::loaded(
                visibleRows(*s.ordersWithAction, *s.ordersWithoutAction, tabStatus(s.filteredStatus), s.filters));
        }
        s.activeSearch = false;
        s.searchQuery.clear();
        return s;
    });
}

void OrdersDeliveryBloc::onSelectOrder(SelectOrder event, Emit& emit)
{
    emit.update([&event](OrdersDeliveryState s) {
        s.selectedOrder = event.order;
        // The empty loaded value serves as a mark that an order is open. onListActiveOrders tests
        // it before it treats a missing selection as vanished.
        s.orderSelect = OrdersListState::loaded({});
        s.removedOrder.reset();
        return s;
    });
}

// Also used inside the bloc to rebuild the visible rows: adding it with the current status changes
// no tab, so the status filters and the selection stay as they are. A real change of tab clears
// the status filters and drops a selection the new tab does not show.
void OrdersDeliveryBloc::onFilteredStatus(FilteredStatus event, Emit& emit)
{
    emit.update([&](OrdersDeliveryState s) {
        const bool changed = tabStatus(event.status) != tabStatus(s.filteredStatus);
        if (changed) {
            s.filters.statuses.clear();
        }
        s.filteredStatus = event.status;
        s.activeSearch = !s.searchQuery.isEmpty();
        if (changed && s.selectedOrder) {
            const EntryList visible =
                visibleRows(*s.ordersWithAction, *s.ordersWithoutAction, tabStatus(s.filteredStatus), s.filters);
            if (!holds(visible, *s.selectedOrder)) {
                s.selectedOrder.reset();
                s.orderSelect = OrdersListState::initial();
            }
        }
        if (s.activeOrders.isLoaded()) {
            s.activeOrders = OrdersListState::loaded(listed(s));
        }
        return s;
    });
}

void OrdersDeliveryBloc::onApplyFilters(ApplyFilters event, Emit& emit)
{
    emit.update([&](OrdersDeliveryState s) {
        // The other half of the rule in onFilteredStatus: choosing status filters sets the tab
        // back to its initial value, so the two do not narrow the list against each other.
        if (!event.filters.statuses.empty()) {
            s.filteredStatus = initStatusFilter();
        }
        s.filters = event.filters;
        s.activeSearch = !s.searchQuery.isEmpty();
        if (s.selectedOrder) {
            const EntryList visible =
                visibleRows(*s.ordersWithAction, *s.ordersWithoutAction, tabStatus(s.filteredStatus), s.filters);
            if (!holds(visible, *s.selectedOrder)) {
                s.selectedOrder.reset();
                s.orderSelect = OrdersListState::initial();
            }
        }
        if (s.activeOrders.isLoaded()) {
            s.activeOrders = OrdersListState::loaded(listed(s));
        }
        return s;
    });
}

// ------------------------------------------------------------------- merge

void OrdersDeliveryBloc::onRealTime(RealTime event, Emit&)
{
    add(ApplyOrderChange{OrderChange{event.order, changeTypeFromString(event.type), event.oldStatus, event.orderWithAction}});
}

void OrdersDeliveryBloc::onApplyOrderChange(ApplyOrderChange event, Emit& emit)
{
    const OrderChange& change = event.change;
    // Noted before merging, and also if the merge then drops it. The snapshot under way may have
    // been taken before this change, and without the note its rows would undo it.
    if (ordersLoadInFlight()) {
        m_changesDuringLoad.push_back(change);
    }
    const MergeResult merged = mergeChange(state().ordersWithAction, state().ordersWithoutAction, change);
    if (!merged.applied) {
        deliveryWsLog()([&change] { return QStringLiteral("change dropped (stale or duplicate): ") + keyOf(change.item).toString(); });
        return;
    }
    emit.update([&merged](OrdersDeliveryState s) {
        s.ordersWithAction = merged.withAction;
        s.ordersWithoutAction = merged.withoutAction;
        s.statistics = std::make_shared<const Statistics>(Statistics::fromLists(*merged.withAction, *merged.withoutAction));
        return s;
    });
    // A change that does not concern the shown tab skips the rebuild; a list that is not loaded is
    // skipped as well, because its load ends with the same event.
    if (state().activeOrders.isLoaded() && shouldReapplyFilter(change, merged.heldStatus, tabStatus(state().filteredStatus))) {
        add(FilteredStatus{state().filteredStatus, false});
    }
    const std::optional<DeliveryItem>& selected = state().selectedOrder;
    if (selected && keyOf(*selected) == keyOf(change.item)) {
        if (change.type == OrderChangeType::deleted) {
            emit.update([&change](OrdersDeliveryState s) {
                s.orderSelect = OrdersListState::initial();
                s.selectedOrder.reset();
                s.removedOrder = keyOf(change.item);
                return s;
            });
            if (m_realtime && m_realtime->sectionCount() > 0) {
                flashOrderRemoved();
            }
        } else {
            // Selects the merged copy rather than the raw message, so the open order shows the
            // same data as its row in the list.
            add(SelectOrder{merged.stored});
        }
    }
}

// -------------------------------------------------------------- operations

void OrdersDeliveryBloc::refuseOp(const PendingOp& op, const Failure& reason, Emit& emit, bool flashIt)
{
    // Publishes a failure for an operation that was never sent or whose answer is not used. The
    // repeats go along, so senders whose request was folded into this one hear the outcome too.
    emit.update([&](OrdersDeliveryState s) {
        s.action = flowOf(OperationFlow::Kind::failure, op.requestId, op.operation, op.entry, op.repeats);
        s.action.failure = reason;
        s.action.triggerOnDashboard = op.triggerOnDashboard;
        return s;
    });
    if (flashIt) {
        flash(AppFlashStatus::error, messageOf(reason));
    }
}

// Runs the operations of one entry one after another, while different entries run side by side.
// The first to arrive becomes the runner and sends the others in turn. If setOnTheWay for order 7
// is running, completeOrder for 7 is queued behind it and a second completeOrder is folded into
// the first.
HandlerTask OrdersDeliveryBloc::enqueue(std::shared_ptr<PendingOp> op, Emit& emit)
{
    if (op->requestId == 0) {
        op->requestId = ++m_nextRequestId;
    }
    if (sessionComing()) {
        // Signed in, with the session's rights still being read: a scan or a
        // tap of that moment waits for the session instead of being lost.
        opsLog()([&op] { return QStringLiteral("waits for its session: ") + op->label; });
        (void)co_await sessionArrived();
    }
    if (!mayRequest()) {
        // Nothing is sent, but its sender is told why.
        opsLog()([&op] { return QStringLiteral("refused, no session may deliver: ") + op->label; });
        refuseOp(*op, noDeliverySession(), emit);
        co_return;
    }
    std::shared_ptr<OpQueue>& slot = m_opQueues[op->entry];
    if (!slot) {
        slot = std::make_shared<OpQueue>();
    }
    // The runner keeps its queue: a session reset empties the map, and the
    // runner then answers what its queue still holds.
    const std::shared_ptr<OpQueue> queue = slot;
    // A repeat is the same kind of operation on the same entry, whether waiting or already sent;
    // its other parameters are not compared, and those of the first one count.
    for (const auto& waiting : *queue) {
        if (waiting->operation == op->operation) {
            opsLog()([&op] { return QStringLiteral("repeat dropped: ") + op->label; });
            waiting->repeats.push_back(op->requestId);
            if (state().action.requestId == waiting->requestId && state().action.kind == OperationFlow::Kind::loading) {
                // Its sender sees the running one's progress as its own.
                emit.update([&waiting](OrdersDeliveryState s) {
                    s.action.repeats = waiting->repeats;
                    return s;
                });
            }
            co_return;
        }
    }
    queue->push_back(op);
    if (queue->size() > 1) {
        co_return; // the entry's running operation sends it after its own answer
    }
    const quint64 generation = m_generation;
    const QString entry = op->entry;
    while (!queue->empty()) {
        // The operation stays at the front of the queue while it runs. That lets a later request
        // see that the entry is busy, and lets the check above find a repeat of the running one;
        // taking it off first would start a second runner.
        const std::shared_ptr<PendingOp> next = queue->front();
        co_await runOp(*next, emit);
        queue->pop_front();
        if (generation != m_generation) {
            // A session reset took the queue off the map: what waited in it
            // is never sent, and each sender hears so.
            while (!queue->empty()) {
                refuseOp(*queue->front(), sessionChanged(), emit, false);
                queue->pop_front();
            }
            co_return;
        }
    }
    // Removes the idle queue so the map does not grow with each entry. The comparison makes sure
    // that just this runner's queue goes, not another one stored under the same key.
    if (const auto it = m_opQueues.find(entry); it != m_opQueues.end() && it->second == queue) {
        m_opQueues.erase(it);
    }
}

HandlerTask OrdersDeliveryBloc::runOp(const PendingOp& op, Emit& emit)
{
    opsLog()(op.label);
    const quint64 generation = m_generation;
    // Reads op.repeats at each call and not once at the start, so repeats that joined while the
    // request was out are named in the final outcome.
    const auto flow = [&op](OperationFlow::Kind kind) { return flowOf(kind, op.requestId, op.operation, op.entry, op.repeats); };
    emit.update([&](OrdersDeliveryState s) {
        s.action = flow(OperationFlow::Kind::loading);
        return s;
    });
    std::optional<Result<OrderActionResult>> result;
    if (op.completion) {
        CompleteOrderParams params = op.completeParams;
        // The code is read at sending time, so one stored while the completion was waiting in its
        // queue is still used.
        if (state().customerOtp) {
            params.otp = *state().customerOtp;
        }
        result = co_await (*m_useCases.completeOrder)(std::move(params));
    } else {
        result = co_await op.call();
    }
    if (generation != m_generation) {
        // The lists are the new session's: nothing is merged, but the sender
        // is told its step ended.
        opsLog()([&op] { return QStringLiteral("answer of an ended session dropped: ") + op.label; });
        refuseOp(op, sessionChanged(), emit, false);
        co_return;
    }
    if (op.completion) {
        // The code is used once, whatever the outcome.
        emit.update([](OrdersDeliveryState s) {
            s.customerOtp.reset();
            return s;
        });
    }
    if (result->isFailure()) {
        const Failure failure = result->failure();
        emit.update([&](OrdersDeliveryState s) {
            s.action = flow(OperationFlow::Kind::failure);
            s.action.failure = failure;
            s.action.triggerOnDashboard = op.triggerOnDashboard;
            return s;
        });
        flash(AppFlashStatus::error, messageOf(failure));
        if (closesOrPays(op.operation) && mayHaveHappened(failure)) {
            // The back-end may have closed the order or taken the payment
            // before the answer was lost: read the lists (and the order with
            // them) again rather than leave it shown open.
            opsLog()([&op] { return QStringLiteral("answer lost, reloading the orders: ") + op.label; });
            add(ListActiveOrders{});
        }
        co_return;
    }
    const OrderActionResult& outcome = result->value();
    // Noted before the reload or merge is added below, since a load that no longer lists the entry
    // would otherwise announce it as taken away.
    for (const EntryKey& key : op.finished) {
        m_finishedEntries.insert(key);
    }
    emit.update([&](OrdersDeliveryState s) {
        s.action = flow(OperationFlow::Kind::loaded);
        s.action.resp = outcome.response;
        s.action.updatedOrder = outcome.updatedOrder;
        s.action.triggerOnDashboard = op.triggerOnDashboard;
        return s;
    });
    // Without an order in the answer there is nothing to merge, so the lists are read again in
    // full.
    if (!outcome.updatedOrder) {
        add(ListActiveOrders{});
    } else {
        DeliveryItem item = *outcome.updatedOrder;
        std::optional<QString> previousStatus = op.previousStatus;
        // The back-end lists an on-site order whole: a section of it that the
        // answer carries goes back into its order, never into the lists as an
        // entry the back-end does not list.
        if (const auto* sub = asSubOrder(item); sub && *sub && !state().heldSub((*sub)->id)) {
            if (const OrderPtr parent = state().onSiteParentOfSub((*sub)->id)) {
                SubOrderList sections = mainOf(*parent).subOrders.items;
                for (SubOrderPtr& section : sections) {
                    if (section->id == (*sub)->id) {
                        section = *sub;
                    }
                }
                // The change now concerns the parent order, so the previous status must be the
                // parent's own; the section's would describe a different entry.
                previousStatus = statusEn(*parent);
                item = withSubOrders(*parent, std::move(sections));
            }
        }
        // Decided from the answered item itself, as its new status may move it between the lists
        // with and without action.
        const bool withAction = !hasNoAction(*item);
        add(ApplyOrderChange{OrderChange{item, OrderChangeType::updated, previousStatus, withAction}});
    }
    if (op.returnToDashboard && m_returnToDashboard) {
        m_returnToDashboard();
    }
    flash(AppFlashStatus::success, outcome.response.message);
}

namespace {
QString orderEntry(qint64 id) { return entryOf({id, false}); }
QString subEntry(qint64 id) { return entryOf({id, true}); }
// A scan is keyed by its text, since the number of the order is not known yet. Trimming makes " 12
// " and "12" the same entry. The two kinds of scan share a queue for the same text but are no
// repeats of each other, because their operations differ.
QString scanEntry(const QString& scanned) { return QStringLiteral("scan:") + scanned.trimmed(); }
} // namespace

HandlerTask OrdersDeliveryBloc::onScanOrder(ScanOrder event, Emit& emit)
{
    auto op = std::make_shared<PendingOp>(DeliveryOperation::scanOrder, scanEntry(event.orderId),
                                          QStringLiteral("scanOrder(") + event.orderId + u')',
                                          [useCase = m_useCases.scanOrder, text = event.orderId] { return (*useCase)(text); });
    op->requestId = event.requestId;
    co_await enqueue(op, emit);
}

HandlerTask OrdersDeliveryBloc::onScanSubOrder(ScanSubOrder event, Emit& emit)
{
    auto op = std::make_shared<PendingOp>(DeliveryOperation::scanSubOrder, scanEntry(event.orderId),
                                          QStringLiteral("scanSubOrder(") + event.orderId + u')',
                                          [useCase = m_useCases.scanSubOrder, text = event.orderId] { return (*useCase)(text); });
    op->requestId = event.requestId;
    co_await enqueue(op, emit);
}

HandlerTask OrdersDeliveryBloc::onSetOnTheWay(SetOnTheWay event, Emit& emit)
{
    auto op = std::make_shared<PendingOp>(DeliveryOperation::setOnTheWay, orderEntry(event.orderId),
                                          QStringLiteral("setOnTheWay(%1)").arg(event.orderId),
                                          [useCase = m_useCases.setOnTheWay, id = event.orderId] { return (*useCase)(id); });
    op->requestId = event.requestId;
    op->previousStatus = event.previousStatus;
    op->triggerOnDashboard = true;
    co_await enqueue(op, emit);
}

HandlerTask OrdersDeliveryBloc::onMarkAsPaid(MarkAsPaid event, Emit& emit)
{
    auto op = std::make_shared<PendingOp>(
        DeliveryOperation::markAsPaid, orderEntry(event.params.orderId),
        QStringLiteral("markAsPaid(%1, %2)").arg(event.params.orderId).arg(event.params.customerPaymentMethod),
        [useCase = m_useCases.markAsPaid, params = event.params] { return (*useCase)(params); });
    op->requestId = event.requestId;
    // Marks the order as finished by the driver, as a paid order may leave the list with the next
    // load.
    op->finished = {{event.params.orderId, false}};
    co_await enqueue(op, emit);
}

HandlerTask OrdersDeliveryBloc::onCompleteOrder(CompleteOrder event, Emit& emit)
{
    // No call is given. The parameters are stored instead, and runOp builds the request from them
    // when its turn comes, together with the code held then.
    auto op = std::make_shared<PendingOp>(
        DeliveryOperation::completeOrder, orderEntry(event.params.orderId),
        QStringLiteral("completeOrder(%1, %2)").arg(event.params.orderId).arg(event.params.customerPaymentMethod));
    op->requestId = event.requestId;
    op->completion = true;
    op->completeParams = event.params;
    op->finished = {{event.params.orderId, false}};
    op->previousStatus = event.previousStatus;
    op->returnToDashboard = true;
    co_await enqueue(op, emit);
}

HandlerTask OrdersDeliveryBloc::onUploadPod(UploadPartialOrderPod event, Emit& emit)
{
    const qint64 id = event.params.id;
    // Stops before queueing: when the payment must be collected first, nothing is sent and the
    // state gets a blocked flow with its reason. The sender's number is used, or a new one when it
    // gave none, so the answer can still be matched.
    if (state().mustCollectBefore(id)) {
        emit.update([&](OrdersDeliveryState s) {
            s.action = flowOf(OperationFlow::Kind::blocked, event.requestId ? event.requestId : ++m_nextRequestId,
                              DeliveryOperation::uploadPod, subEntry(id));
            s.action.reason = DriverBlockReason::collectPaymentFirst;
            return s;
        });
        co_return;
    }
    auto op = std::make_shared<PendingOp>(DeliveryOperation::uploadPod, subEntry(id), QStringLiteral("uploadSubPOD(sub=%1)").arg(id),
                                          [useCase = m_useCases.uploadPod, params = event.params] { return (*useCase)(params); });
    op->finished = {{id, true}};
    // A section of an on-site order is listed under its parent, so the parent may disappear with
    // it. Both are marked as finished, which keeps the driver from being told that the parent was
    // taken away.
    if (const OrderPtr parent = state().onSiteParentOfSub(id)) {
        op->finished.push_back({parent->id, false});
    }
    op->requestId = event.requestId;
    op->previousStatus = event.previousStatus;
    op->returnToDashboard = event.returnToDashboard;
    co_await enqueue(op, emit);
}

HandlerTask OrdersDeliveryBloc::onAssignPartialOrder(AssignPartialOrder event, Emit& emit)
{
    auto op = std::make_shared<PendingOp>(
        DeliveryOperation::assignSubOrder, subEntry(event.orderId),
        QStringLiteral("assignSubOrder(%1, onsite=%2)")
            .arg(event.orderId)
            .arg(event.isOnsite ? QStringLiteral("true") : QStringLiteral("false")),
        [useCase = m_useCases.assignPartialOrder, params = AssignSubOrderParams{event.orderId, event.isOnsite}] {
            return (*useCase)(params);
        });
    op->requestId = event.requestId;
    co_await enqueue(op, emit);
}

HandlerTask OrdersDeliveryBloc::onDeliveryIssue(DeliveryIssue event, Emit& emit)
{
    // The order id comes as text here. With the same prefix and trimming, " 42" gives "order:42",
    // the key orderEntry(42) makes, so an issue report waits its turn behind the other operations
    // on that order.
    auto op = std::make_shared<PendingOp>(DeliveryOperation::deliveryIssue, QStringLiteral("order:") + event.params.orderId.trimmed(),
                                          QStringLiteral("deliveryIssue(") + event.params.orderId + u')',
                                          [useCase = m_useCases.reportIssue, params = event.params] { return (*useCase)(params); });
    op->requestId = event.requestId;
    op->previousStatus = event.previousStatus;
    op->returnToDashboard = true;
    co_await enqueue(op, emit);
}

void OrdersDeliveryBloc::onSendOtp(SendOtp event, Emit& emit)
{
    emit.update([&event](OrdersDeliveryState s) {
        // Only stores the code; nothing is sent. The next completion puts it into its request and
        // runOp clears it after the answer, unless the session has changed meanwhile.
        s.customerOtp = event.otp;
        return s;
    });
}

// Runs outside the entry queues, so it does not wait for an operation on the same order. It writes
// to the same action field, though, and its progress may replace that of another operation on
// screen.
HandlerTask OrdersDeliveryBloc::onResendCustomerOtp(ResendCustomerOtp event, Emit& emit)
{
    const quint64 requestId = event.requestId ? event.requestId : ++m_nextRequestId;
    const auto flow = [&](OperationFlow::Kind kind) {
        return flowOf(kind, requestId, DeliveryOperation::resendOtp, orderEntry(event.orderId));
    };
    const auto refuse = [&](const Failure& reason) {
        emit.update([&](OrdersDeliveryState s) {
            s.action = flow(OperationFlow::Kind::failure);
            s.action.failure = reason;
            return s;
        });
    };
    if (!mayRequest()) {
        refuse(noDeliverySession());
        co_return;
    }
    emit.update([&](OrdersDeliveryState s) {
        s.action = flow(OperationFlow::Kind::loading);
        return s;
    });
    const quint64 generation = m_generation;
    const Result<DriverActionResponse> result = co_await (*m_useCases.resendOtp)(event.orderId);
    // The sender still gets an outcome when the session changed, otherwise its loading flow would
    // stay open.
    if (generation != m_generation) {
        refuse(sessionChanged());
        co_return;
    }
    emit.update([&](OrdersDeliveryState s) {
        if (result.isFailure()) {
            s.action = flow(OperationFlow::Kind::failure);
            s.action.failure = result.failure();
        } else {
            s.action = flow(OperationFlow::Kind::loaded);
            s.action.resp = result.value();
        }
        return s;
    });
}

void OrdersDeliveryBloc::onReInitialize(ReInitialize, Emit& emit)
{
    emit.update([](OrdersDeliveryState s) {
        s.action = OperationFlow{};
        return s;
    });
}

// ------------------------------------------------------------------ wallet

HandlerTask OrdersDeliveryBloc::loadWalletPage(PageMode mode, Emit& emit)
{
    if (!mayRequest()) {
        if (mode == PageMode::refresh) {
            // The page waits on the first page: it gets the reason instead.
            emit.update([](OrdersDeliveryState s) {
                s.wallet.transactions = PagedAsync<Transaction>::error(noDeliverySession());
                return s;
            });
        }
        co_return;
    }
    // A copy taken before the request. If loading more fails, the rows shown before are put back
    // from it, and on success the new page is appended to it.
    const PagedAsync<Transaction> current = state().wallet.transactions;
    PageRequest request;
    if (mode == PageMode::refresh) {
        request.page = 1;
    } else {
        const auto* loaded = current.asLoaded();
        // Loading more needs a loaded list, no page already on its way and a link to a next page.
        // At the end of the history the event therefore does nothing.
        if (!loaded || loaded->isLoadingMore || !loaded->meta || !loaded->meta->nextPageUrl()) {
            co_return;
        }
        request.nextPageUrl = loaded->meta->nextPageUrl();
    }
    emit.update([&](OrdersDeliveryState s) {
        if (mode == PageMode::refresh) {
            s.wallet.transactions = PagedAsync<Transaction>::loading();
        } else {
            const auto& loaded = *current.asLoaded();
            s.wallet.transactions = PagedAsync<Transaction>::loaded(loaded.items, loaded.meta, true);
        }
        return s;
    });
    const quint64 generation = m_generation;
    // Each load takes the next number, and an answer counts only while its number is the latest.
    // If loading more took 3 and a refresh then took 4, the answer to 3 is dropped, so old rows
    // are not appended to the fresh first page.
    const quint64 number = ++m_walletLoads;
    const Result<Wallet> result = co_await (*m_useCases.walletHistory)(request, emit.cancelToken());
    if (generation != m_generation || number != m_walletLoads) {
        deliveryWalletLog()(QStringLiteral("wallet page dropped: a newer load took over"));
        co_return;
    }
    emit.update([&](OrdersDeliveryState s) {
        if (result.isFailure()) {
            if (mode == PageMode::refresh) {
                s.wallet.transactions = PagedAsync<Transaction>::error(result.failure());
            } else {
                // Only the loading mark is taken off: rows and link stay, so the same page can be
                // asked for again.
                const auto& loaded = *current.asLoaded();
                s.wallet.transactions = PagedAsync<Transaction>::loaded(loaded.items, loaded.meta, false);
            }
            return s;
        }
        const Wallet& wallet = result.value();
        std::vector<Transaction> items;
        if (mode == PageMode::loadMore) {
            const auto& loaded = *current.asLoaded();
            items = *loaded.items;
            const std::size_t known = items.size();
            for (const Transaction& incoming : wallet.transactions.items) {
                // Pages can overlap when new transactions shift them. Incoming rows are compared
                // with the rows already shown and not with each other: [A, B] followed by a page
                // [B, C] gives [A, B, C]. The iterators are made anew on each pass, since
                // push_back may move the storage.
                if (std::find(items.begin(), items.begin() + qsizetype(known), incoming) == items.begin() + qsizetype(known)) {
                    items.push_back(incoming);
                }
            }
        } else {
            items = wallet.transactions.items;
        }
        // The meta comes from the new page also when loading more, so its link leads on to the
        // page after it.
        s.wallet.transactions = PagedAsync<Transaction>::loaded(std::move(items), wallet.transactions.meta, false);
        s.wallet.balance = wallet.balance;
        s.wallet.cash = wallet.cash;
        s.wallet.credit = wallet.credit;
        return s;
    });
}

HandlerTask OrdersDeliveryBloc::onLoadWallet(LoadWallet, Emit& emit)
{
    // Counts off the request counted in add when the handler ends, also after an early return. The
    // signal is left out once the bloc is closed.
    struct CountDown {
        OrdersDeliveryBloc* self;
        ~CountDown()
        {
            --self->m_walletInFlight;
            if (!self->isClosed()) {
                Q_EMIT self->walletSettled();
            }
        }
    } countDown{this};
    co_await loadWalletPage(PageMode::refresh, emit);
}

HandlerTask OrdersDeliveryBloc::onLoadMoreWallet(LoadMoreWallet, Emit& emit) { co_await loadWalletPage(PageMode::loadMore, emit); }

HandlerTask OrdersDeliveryBloc::onRefreshWalletBalance(RefreshWalletBalance, Emit& emit)
{
    if (!mayRequest()) {
        co_return;
    }
    const quint64 generation = m_generation;
    // Calls the same use case as the list load but takes just the balance from it. Its lists are
    // ignored, because the merge and replay of onListActiveOrders do not happen here, and a
    // failure leaves the old balance standing.
    const Result<Dashboard> result = co_await (*m_useCases.activeOrders)(emit.cancelToken());
    if (generation != m_generation || result.isFailure()) {
        co_return;
    }
    emit.update([&result](OrdersDeliveryState s) {
        s.walletBalance = result.value().walletBalance;
        return s;
    });
}

// Sends one transfer at a time and answers each sender exactly through transferRequests. Unlike
// the order operations there is no queue: a request made during a running transfer is folded into
// it, whatever its code.
HandlerTask OrdersDeliveryBloc::onTransferWallet(TransferWallet event, Emit& emit)
{
    const quint64 requestId = event.requestId ? event.requestId : ++m_nextRequestId;
    if (m_transferRunning) {
        // A transfer is under way: this one is not sent, and the running
        // one's outcome answers it too.
        m_transferRepeats->push_back(requestId);
        co_return;
    }
    if (sessionComing()) {
        // A collector's code scanned while the session is still being set
        // up waits for it, as every other step does.
        (void)co_await sessionArrived();
        // Several transfers may have waited for the same session and are resumed one after
        // another. The first sets the flag, so the flag tested before the wait must be tested
        // again.
        if (m_transferRunning) {
            m_transferRepeats->push_back(requestId); // one sent before it, once the session came
            co_return;
        }
    }
    if (!mayRequest()) {
        const Failure reason = noDeliverySession();
        emit.update([&](OrdersDeliveryState s) {
            s.wallet.isTransferring = false;
            s.wallet.transferResp.reset();
            s.wallet.transferError = reason;
            s.wallet.transferRequests = {requestId};
            return s;
        });
        flash(AppFlashStatus::error, messageOf(reason));
        co_return;
    }
    // The same collector's code after a hand-over that may have gone
    // through is the same hand-over: it keeps its key, so the back-end
    // answers it again instead of moving the cash twice.
    if (!m_handOver || m_handOver->token != event.collectToken) {
        m_handOver = HandOver{event.collectToken, QUuid::createUuid().toString(QUuid::WithoutBraces)};
    }
    // Copied, because a session reset may clear m_handOver while the request is out.
    const QString handOverKey = m_handOver->key;
    // Each run owns its list of repeats. A reset puts a new list into the member, so repeats made
    // in the new session do not land in the answer of the run that was cut short.
    const std::shared_ptr<std::vector<quint64>> repeats = std::make_shared<std::vector<quint64>>();
    m_transferRepeats = repeats;
    m_transferRunning = true;
    // Tells this run from a later one. If run 5 is cut short by a reset and run 6 starts, the end
    // of 5 finds 6 as the latest number and leaves the running flag set for it.
    const quint64 sequence = ++m_transferSequence;
    auto abort = std::make_shared<CancelToken>();
    m_transferAbort = abort;
    const quint64 generation = m_generation;
    struct Done {
        OrdersDeliveryBloc* self;
        quint64 sequence;
        ~Done()
        {
            if (self->m_transferSequence == sequence) {
                self->m_transferRunning = false;
            }
        }
    } done{this, sequence};
    emit.update([requestId](OrdersDeliveryState s) {
        s.wallet.isTransferring = true;
        s.wallet.transferResp.reset();
        s.wallet.transferError.reset();
        s.wallet.transferRequests = {requestId};
        return s;
    });
    const Result<DriverActionResponse> result = co_await (*m_useCases.walletTransfer)(std::move(event.collectToken), handOverKey, abort);
    // Clears the member only while it is still this run's token; after a reset it may already hold
    // that of a new transfer, which must stay cancellable.
    if (m_transferAbort == abort) {
        m_transferAbort.reset();
    }
    // Collected after the await, so requests folded in during it are included: number 8 with
    // repeats 9 and 10 is answered as 8, 9, 10.
    std::vector<quint64> answered{requestId};
    answered.insert(answered.end(), repeats->begin(), repeats->end());
    repeats->clear();
    if (isClosed()) {
        co_return; // closing abandoned it: nobody is left to tell
    }
    if (abort->isCanceled() || generation != m_generation) {
        // A session reset abandoned it. Its senders are told it ended
        // without a known outcome, so no dialog or scanner waits for ever;
        // the new session's wallet shows where the cash is.
        const Failure reason = sessionChanged();
        deliveryWalletLog()(QStringLiteral("transfer cut short by a session reset"));
        emit.update([&](OrdersDeliveryState s) {
            if (!m_transferRunning) {
                s.wallet.isTransferring = false; // unless the new session's own transfer runs
            }
            s.wallet.transferResp.reset();
            s.wallet.transferError = reason;
            s.wallet.transferRequests = answered;
            return s;
        });
        flash(AppFlashStatus::error, messageOf(reason));
        co_return;
    }
    // After a network or server failure the key is kept, so scanning the same code again sends the
    // same key. A clear refusal or a success ends the hand-over, and the next one gets a new key.
    if (result.isSuccess() || !mayHaveHappened(result.failure())) {
        // Done, or refused by the back-end: a next hand-over is a new one.
        m_handOver.reset();
    }
    if (result.isSuccess()) {
        emit.update([&result, &answered](OrdersDeliveryState s) {
            s.wallet.isTransferring = false;
            s.wallet.transferResp = result.value();
            s.wallet.transferRequests = answered;
            return s;
        });
        // The transfer answer itself holds no new lists, so both are read again: the wallet for
        // its history, the orders for the balance and statistics shown with them.
        add(LoadWallet{});
        add(ListActiveOrders{});
        co_return;
    }
    const Failure failure = result.failure();
    emit.update([&failure, &answered](OrdersDeliveryState s) {
        s.wallet.isTransferring = false;
        s.wallet.transferError = failure;
        s.wallet.transferRequests = answered;
        return s;
    });
    flash(AppFlashStatus::error, messageOf(failure));
    if (mayHaveHappened(failure)) {
        // The back-end may have moved the cash before the answer was lost:
        // read the wallet and the balance again rather than guess.
        deliveryWalletLog()(QStringLiteral("transfer answer lost: reloading the wallet"));
        add(LoadWallet{});
        add(RefreshWalletBalance{});
    }
}

ZARVO_BLOC_TEMPLATES(delivery::OrdersDeliveryState, delivery::OrdersDeliveryEvent);

} // namespace zarvo
