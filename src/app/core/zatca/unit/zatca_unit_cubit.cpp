/*
 * Keeps the state shown for one tenant's e-invoicing unit by joining three sources: the stored
 * row, the onboarding driver's answers and the renewal views pushed by a refresher. Loading shows
 * the stored row first and then asks the driver; status checks and registration steps share one
 * guarded routine that admits a single call at a time. Pushed views and results go into two
 * separate queues, each emptied by its own coroutine, which reads the row again before emitting.
 * These coroutines interleave at their awaits, so each takes a new copy of the state after its
 * last await and changes that.
 */
#include "core/zatca/unit/zatca_unit_cubit.h"

#include "core/error/failure.h"
#include "core/error/rest_client_exception.h"
#include "core/helpers/async.h"
#include "core/logging/logger.h"
#include "core/zatca/egs/egs_api.h"
#include "core/zatca/egs/egs_status_refresher.h"
#include "core/zatca/egs/egs_unit_store.h"

namespace zarvo {

// Maps the row's state text to a stage by exact, case-sensitive match. A missing row or empty text
// gives no stage, while any other unlisted text falls through to awaitingOtp, so a new state word
// needs its own branch here.
std::optional<OnboardingStage> ZatcaUnitState::stageOf(const std::optional<ZatcaUnit>& unit)
{
    if (!unit || unit->state.isEmpty()) {
        return std::nullopt;
    }
    const QString& state = unit->state;
    if (state == u"not_applicable") {
        return OnboardingStage::notApplicable;
    }
    if (state == u"active") {
        return OnboardingStage::ready;
    }
    if (state == u"expiring") {
        return OnboardingStage::renewalAvailable;
    }
    if (state == u"expired") {
        return OnboardingStage::expired;
    }
    if (state == u"revoked") {
        return OnboardingStage::stopped;
    }
    if (state == u"deactivated") {
        return OnboardingStage::decommissionPending;
    }
    if (state == u"not_started" || state == u"key_generated") {
        return OnboardingStage::notRegistered;
    }
    if (state == u"awaiting_probes" || state == u"compliance") {
        return OnboardingStage::probesPending;
    }
    return OnboardingStage::awaitingOtp;
}

// A stage set by the driver or a renewal wins; the row decides only while none is set, as after
// the first read in load().
std::optional<OnboardingStage> ZatcaUnitState::shownStage() const
{
    return stage ? stage : stageOf(unit);
}

std::optional<std::chrono::milliseconds> ZatcaUnitState::clockSkew() const
{
    if (!unit || !unit->clockSkewMs) {
        return std::nullopt;
    }
    return std::chrono::milliseconds(*unit->clockSkewMs);
}

QString ZatcaUnitState::toString() const
{
    // Indexed by the enum's numeric value, so the names must stay in the order of ZatcaFailure's
    // enumerators and grow with them.
    static const char* const kFailures[] = {"unreachable", "refused", "restartRefused", "unknown"};
    QString text = QStringLiteral("ZatcaUnitState(");
    text += loading ? QStringLiteral("loading") : QStringLiteral("loaded");
    text += QStringLiteral(", ") + (shownStage() ? memberName(*shownStage()) : QStringLiteral("no stage"));
    if (busy) {
        text += QStringLiteral(", busy");
    }
    if (failure) {
        text += QStringLiteral(", failure=") + QString::fromLatin1(kFailures[int(*failure)]);
    }
    if (!codes.isEmpty()) {
        text += QStringLiteral(", codes=") + codes.join(QLatin1Char(','));
    }
    text += QStringLiteral(", renewal=") + zarvo::toString(renewal.phase) + QLatin1Char(')');
    return text;
}

// Refresher and driver may both be null; the matching connection is then never made, and without a
// driver load() and run() return at once.
ZatcaUnitCubit::ZatcaUnitCubit(std::shared_ptr<OnboardingDriver> driver, EgsStatusRefresher* refresher,
                               QString tenantId, std::shared_ptr<EgsUnitStore> units)
    : Cubit(ZatcaUnitState{}), m_driver(std::move(driver)), m_tenantId(std::move(tenantId)), m_units(std::move(units))
{
    if (refresher) {
        m_renewals = connect(refresher, &EgsStatusRefresher::renewalChanged, this, &ZatcaUnitCubit::onRenewal);
    }
    if (m_driver) {
        m_results = connect(m_driver.get(), &OnboardingDriver::result, this, &ZatcaUnitCubit::onResult);
    }
}

ZatcaUnitCubit::~ZatcaUnitCubit()
{
    disconnect(m_renewals);
    disconnect(m_results);
}

// Signals are cut before the queues are cleared, so nothing refills them. A second call returns
// early, which keeps closed() to one emission.
void ZatcaUnitCubit::close()
{
    if (isClosed()) {
        return;
    }
    disconnect(m_renewals);
    disconnect(m_results);
    m_pendingViews.clear();
    m_pendingResults.clear();
    Cubit::close();
    Q_EMIT closed();
}

// Without a store or tenant the answer is empty, just as for a tenant with no row. Errors from the
// store pass to the caller, and each drain loop catches them itself.
QCoro::Task<std::optional<ZatcaUnit>> ZatcaUnitCubit::readRow()
{
    if (!m_units || m_tenantId.isEmpty()) {
        co_return std::nullopt;
    }
    co_return co_await guarded(m_units->latest(m_tenantId));
}

QCoro::Task<void> ZatcaUnitCubit::load()
{
    // Without a tenant there is no unit to read and no driver to ask.
    if (isClosed() || !m_driver) {
        co_return;
    }
    std::optional<ZatcaUnit> row = co_await readRow();
    ZatcaUnitState next = state();
    next.loading = false;
    next.unit = std::move(row);
    emitState(std::move(next));
    co_await refresh();
}

QCoro::Task<void> ZatcaUnitCubit::refresh()
{
    co_await run(Action::peek);
}

QCoro::Task<void> ZatcaUnitCubit::registerStep()
{
    co_await run(Action::step);
}

QCoro::Task<void> ZatcaUnitCubit::run(Action action)
{
    // A call made while another is running is dropped, not queued.
    if (isClosed() || state().busy || !m_driver) {
        co_return;
    }
    {
        ZatcaUnitState busy = state();
        busy.busy = true;
        emitState(std::move(busy));
    }
    // The driver is kept for the whole call: a close meanwhile ends this
    // method at its next await, never while the driver is in use.
    const std::shared_ptr<OnboardingDriver> driver = m_driver;
    try {
        OnboardingResult result = co_await guarded(action == Action::peek ? driver->peek() : driver->step());
        // Read after the driver has answered, so the row shown is no older than the result beside
        // it.
        std::optional<ZatcaUnit> row = co_await readRow();
        // Starts from an empty state, which clears the failure and detail of an earlier attempt.
        ZatcaUnitState next;
        next.loading = false;
        next.stage = result.stage;
        next.status = std::move(result.status);
        next.codes = std::move(result.codes);
        next.unit = std::move(row);
        next.busy = false;
        // Taken from the current state at this point, because a renewal view may have arrived
        // during the awaits above.
        next.renewal = state().renewal;
        emitState(std::move(next));
    } catch (const EgsRefused& refused) {
        if (isClosed()) {
            co_return;
        }
        // Copies the current state, so the last known stage, status and row stay on show beside
        // the refusal codes.
        ZatcaUnitState next = state();
        next.busy = false;
        next.failure = ZatcaFailure::refused;
        next.codes = refused.codes();
        emitState(std::move(next));
    } catch (const std::exception&) {
        if (isClosed()) {
            co_return;
        }
        // The dialog tells it in the window's language; what the transport
        // or the driver said goes to the log.
        const Failure failure = Failure::fromException(std::current_exception());
        logFailure(failure, action == Action::peek ? QStringLiteral("The e-invoicing unit's status check")
                                                   : QStringLiteral("The e-invoicing unit's registration step"));
        ZatcaUnitState next = state();
        next.busy = false;
        next.failure = failure.kind() == FailureKind::network ? ZatcaFailure::unreachable : ZatcaFailure::unknown;
        // An internal failure carries no detail to the screen; its text is only logged.
        next.detail = failure.isInternal() ? std::nullopt : std::optional<BilingualText>(failure.text());
        emitState(std::move(next));
    }
}

void ZatcaUnitCubit::onRenewal(const RenewalView& view)
{
    if (isClosed()) {
        return;
    }
    m_pendingViews.push_back(view);
    // The view is queued either way; a running drain picks it up in its loop, so a second one is
    // not started.
    if (!m_drainingViews) {
        fireAndForget(drainRenewals());
    }
}

void ZatcaUnitCubit::onResult(const OnboardingResult& result)
{
    if (isClosed()) {
        return;
    }
    m_pendingResults.push_back(result);
    if (!m_drainingResults) {
        fireAndForget(drainResults());
    }
}

// One row read at a time, in arrival order.
QCoro::Task<void> ZatcaUnitCubit::drainRenewals()
{
    m_drainingViews = true;
    // Lowers the flag on every way out, exceptions included. If it stayed raised, later views
    // would queue up with no drain started for them.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_drainingViews};
    while (!m_pendingViews.empty()) {
        // Copied before the pop, which destroys the queued element.
        const RenewalView view = m_pendingViews.front();
        m_pendingViews.pop_front();
        std::optional<ZatcaUnit> row;
        try {
            row = co_await readRow();
        } catch (const std::exception& error) {
            logger().debug(QStringLiteral("renewal view not shown: ") + QString::fromUtf8(error.what()));
            // A failed read drops this one view and the loop goes on with the next.
            continue;
        }
        ZatcaUnitState next = state();
        // A running renewal overrides the stage. Once it ends, only a stage of renewalPending is
        // replaced: a row in state "active" gives ready, while no row leaves renewalPending. A
        // stage such as probesPending is left alone.
        if (view.inProgress) {
            next.stage = OnboardingStage::renewalPending;
        } else if (next.stage == OnboardingStage::renewalPending) {
            next.stage = ZatcaUnitState::stageOf(row).value_or(OnboardingStage::renewalPending);
        }
        next.renewal = view;
        next.unit = std::move(row);
        emitState(std::move(next));
    }
}

QCoro::Task<void> ZatcaUnitCubit::drainResults()
{
    m_drainingResults = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_drainingResults};
    while (!m_pendingResults.empty()) {
        OnboardingResult result = m_pendingResults.front();
        m_pendingResults.pop_front();
        std::optional<ZatcaUnit> row;
        try {
            row = co_await readRow();
        } catch (const std::exception& error) {
            logger().debug(QStringLiteral("ZATCA step not shown: ") + QString::fromUtf8(error.what()));
            continue;
        }
        // Busy, failure and renewal are carried over unchanged, so a result pushed while run() is
        // waiting does not end its busy mark.
        ZatcaUnitState next = state();
        next.loading = false;
        next.stage = result.stage;
        next.status = std::move(result.status);
        next.unit = std::move(row);
        next.codes = std::move(result.codes);
        emitState(std::move(next));
    }
}

ZARVO_CUBIT_TEMPLATES(ZatcaUnitState);

} // namespace zarvo
