/*
 * Runs the loop that keeps one tenant's onboarding driver and renewal engine going. A settled
 * session leads through refresh() to the driver's step and then to the engine's evaluation, and an
 * ended session drops the owner. The engine's view changes come back through arm(), which sets
 * timers and watches to fit the view, and publish(), which signals listeners. Those timers and
 * watches call refresh() or evaluateCurrent() and so close the loop. Callbacks compare their owner
 * with m_owner, so a replaced tenant cannot change the published view. Session resets arrive only
 * after start().
 */
#include "core/zatca/egs/egs_status_refresher.h"

#include "core/helpers/async.h"
#include "core/helpers/clock.h"
#include "core/logging/dev_log.h"
#include "core/logging/logged_error.h"
#include "core/logging/logger.h"
#include "core/state/guarded_by.h"
#include "core/zatca/egs/onboarding_driver.h"
#include "core/zatca/renewal/renewal_engine.h"

namespace zarvo {

namespace {
DevChannelLog trace() { return DevLog::channel(QStringLiteral("zatca.unit")); }
} // namespace

// What lives and ends with one tenant. It is shared so that a coroutine still waiting on the
// driver or engine keeps them alive after drop().
struct EgsStatusRefresher::Owner {
    QString tenantId;
    std::shared_ptr<OnboardingDriver> driver;
    std::shared_ptr<RenewalEngine> engine;
    QMetaObject::Connection views;

    void close()
    {
        // Cut off first, so that view changes made while closing reach nobody. The engine is
        // closed before the driver it was built on.
        QObject::disconnect(views);
        engine->close();
        driver->close();
    }
};

EgsStatusRefresher::EgsStatusRefresher(EgsSession& session, EgsApi& api, EgsUnitStore& units, ZatcaKeyStore keys,
                                       RenewalTill& till, std::function<void()> pushTrigger, QObject* parent)
    : QObject(parent), m_session(session), m_api(api), m_units(units), m_keys(std::move(keys)), m_till(till),
      m_pushTrigger(std::move(pushTrigger))
{
}

// Closes the owner and cancels the timers while all members still exist.
EgsStatusRefresher::~EgsStatusRefresher() { drop(); }

void EgsStatusRefresher::start()
{
    // A second start() while subscribed does nothing, so each reset is handled once.
    if (!m_sessionResets.isActive()) {
        m_sessionResets = m_session.registerResettable([this](bool settled) { onSessionReset(settled); });
    }
}

void EgsStatusRefresher::onSessionReset(bool settled)
{
    if (settled) {
        // The session's callback cannot wait for a coroutine, so the refresh runs on its own.
        fireAndForget(refresh());
    } else {
        drop();
    }
}

RenewalView EgsStatusRefresher::renewal() const { return m_owner ? m_owner->engine->view() : RenewalView::idle(); }

std::optional<QString> EgsStatusRefresher::ownerTenant() const
{
    return m_owner ? std::optional<QString>(m_owner->tenantId) : std::nullopt;
}

void EgsStatusRefresher::publish(const RenewalView& view)
{
    if (view == m_published) {
        return;
    }
    // Stored before the signal: a slot that leads back here with the same view finds it already
    // published.
    m_published = view;
    Q_EMIT renewalChanged(view);
}

std::shared_ptr<OnboardingDriver> EgsStatusRefresher::driverFor(const QString& tenantId)
{
    // Creates the owner if needed without asking the session. The next refresh drops it if the
    // session does not fit.
    return ownerFor(tenantId)->driver;
}

std::shared_ptr<EgsStatusRefresher::Owner> EgsStatusRefresher::ownerFor(const QString& tenantId)
{
    if (m_owner && m_owner->tenantId == tenantId) {
        return m_owner;
    }
    drop();
    auto owner = std::make_shared<Owner>();
    owner->tenantId = tenantId;
    // The owner holds the driver and the driver holds the callback. A strong pointer in the
    // callback would close that circle and keep all of them alive for good.
    std::weak_ptr<Owner> weakOwner = owner;
    // driverFor() hands the driver out, so it may outlive the refresher. The guarded pointer lets
    // the callback notice that.
    QPointer<EgsStatusRefresher> self(this);
    owner->driver = std::make_shared<OnboardingDriver>(
        m_api, m_units, m_keys, tenantId, [self, weakOwner](const EgsStatus& status) {
            const auto current = weakOwner.lock();
            if (!self || !current) {
                return;
            }
            current->engine->onStatus(status);
            // The engine is told of the status in any case, but only the current owner's engine is
            // evaluated.
            if (self->m_owner == current) {
                fireAndForget(self->evaluate(current));
            }
        });
    owner->engine = std::make_shared<RenewalEngine>(owner->driver, m_pushTrigger, m_till, m_units, m_keys);
    owner->views = connect(owner->engine.get(), &RenewalEngine::viewChanged, this,
                           [this, weakOwner](const RenewalView& view) {
                               // During construction m_owner is not yet this owner, so early view
                               // changes are skipped here. The first view is published below, once
                               // the owner is in place.
                               if (m_owner && m_owner == weakOwner.lock()) {
                                   arm(view);
                                   publish(view);
                               }
                           });
    m_owner = owner;
    publish(owner->engine->view());
    return owner;
}

void EgsStatusRefresher::drop()
{
    if (m_startingSoon) {
        m_startingSoon->cancel();
        m_startingSoon.reset();
    }
    // Cleared together with the timer, or a next owner with the same start time would look already
    // armed.
    m_startingSoonTarget.reset();
    for (auto* timer : {&m_poll, &m_tick}) {
        if (*timer) {
            (*timer)->cancel();
            timer->reset();
        }
    }
    disconnect(m_sessionWatch);
    disconnect(m_cashierWatch);
    if (m_owner) {
        // m_owner is emptied before closing, so code that runs meanwhile finds no current owner.
        // The local copy keeps the object alive until the idle view is out.
        const std::shared_ptr<Owner> owner = std::move(m_owner);
        m_owner.reset();
        owner->close();
        publish(RenewalView::idle());
    }
}

QCoro::Task<void> EgsStatusRefresher::refresh()
{
    // One refresh runs at a time. Three calls during a running round set the same flag and cause
    // one further round, not three.
    if (m_busy) {
        m_again = true;
        co_return;
    }
    m_busy = true;
    do {
        // Cleared before the round and not after it, so that a call made during the round still
        // counts.
        m_again = false;
        co_await guardedBy(this, refreshOnce());
    } while (m_again);
    m_busy = false;
}

QCoro::Task<void> EgsStatusRefresher::refreshOnce()
{
    // Read anew in each round, so a repeat follows a session that has changed in the meantime.
    const EgsSessionSnapshot snapshot = m_session.snapshot();
    // A tenant alone is not enough: without store mode or a bound device the owner is dropped as
    // well.
    if (!snapshot.tenantId || snapshot.deviceMode != DeviceMode::store || !snapshot.deviceBound) {
        drop();
        co_return;
    }
    const std::shared_ptr<Owner> owner = ownerFor(*snapshot.tenantId);
    try {
        // Gone while the status was on its way: nobody is left to evaluate for.
        const OnboardingResult result = co_await guardedBy(this, owner->driver->autoStep());
        trace()(QStringLiteral("status refreshed: ") + result.toString());
    } catch (const HandlerCanceled&) {
        throw;
    } catch (const std::exception& error) {
        trace()(QStringLiteral("status check failed, keeping the stored answer: ") + QString::fromUtf8(error.what()));
    } catch (...) {
        trace()(QStringLiteral("status check failed, keeping the stored answer"));
    }
    // Also reached after a failed status check, so the renewal rules still run on what is already
    // known.
    co_await evaluate(owner);
}

// Takes a shared pointer by value to keep the engine alive across the wait. Errors end in the log
// because several callers start this without waiting for it.
QCoro::Task<void> EgsStatusRefresher::evaluate(std::shared_ptr<Owner> owner)
{
    try {
        (void)co_await owner->engine->evaluate();
    } catch (...) {
        logger().error(QStringLiteral("[EgsStatusRefresher] renewal step failed"), LoggedError::current(),
                       currentStackTrace());
    }
}

void EgsStatusRefresher::evaluateCurrent()
{
    if (m_owner) {
        fireAndForget(evaluate(m_owner));
    }
}

QCoro::Task<void> EgsStatusRefresher::renewNow()
{
    // The local copy keeps the engine alive if the owner is dropped during the wait.
    const std::shared_ptr<Owner> owner = m_owner;
    if (!owner) {
        co_return;
    }
    try {
        (void)co_await owner->engine->startNow();
    } catch (...) {
        logger().error(QStringLiteral("[EgsStatusRefresher] renew now failed"), LoggedError::current(),
                       currentStackTrace());
    }
}

// Brings timers and watches in line with the view. It may be called with any view at any time,
// since what is already running is left alone and what is no longer needed is stopped.
void EgsStatusRefresher::arm(const RenewalView& view)
{
    const std::optional<QDateTime> target =
        view.phase == RenewalPhase::startingSoon ? view.startsAt : std::optional<QDateTime>();
    // Only a changed start time replaces the timer, so repeated views do not schedule it again.
    if (target != m_startingSoonTarget) {
        if (m_startingSoon) {
            m_startingSoon->cancel();
            m_startingSoon.reset();
        }
        m_startingSoonTarget = target;
        if (target) {
            // A start time already past gives no wait: 3 seconds ago is -3000 ms and becomes 0,
            // while 10 minutes ahead is 600000 ms.
            const qint64 wait = std::max<qint64>(0, clock().now().msecsTo(*target));
            m_startingSoon = clock().schedule(std::chrono::milliseconds(wait), false, this, [this] { evaluateCurrent(); });
        }
    }
    if (view.inProgress || view.onboarding) {
        // A running poll is kept, because restarting it with every view could push the next
        // refresh back again and again.
        if (!m_poll) {
            m_poll = clock().schedule(kPollEvery, true, this, [this] { fireAndForget(refresh()); });
        }
    } else if (m_poll) {
        m_poll->cancel();
        m_poll.reset();
    }
    if (view.inProgress) {
        // Without this check each view during a renewal would add another connection, and one till
        // change would evaluate several times.
        if (!m_sessionWatch) {
            m_sessionWatch = connect(&m_till, &RenewalTill::sessionOpenChanged, this, [this] { evaluateCurrent(); });
            m_cashierWatch = connect(&m_till, &RenewalTill::cashierAtPosChanged, this, [this] { evaluateCurrent(); });
        }
    } else {
        disconnect(m_sessionWatch);
        disconnect(m_cashierWatch);
        m_sessionWatch = {};
        m_cashierWatch = {};
    }
    // While a window end is set, the view is worked out anew at each tick. This evaluates the
    // engine directly and does not go through refresh().
    if (view.windowUntil) {
        if (!m_tick) {
            m_tick = clock().schedule(kTickEvery, true, this, [this] { evaluateCurrent(); });
        }
    } else if (m_tick) {
        m_tick->cancel();
        m_tick.reset();
    }
}

} // namespace zarvo
