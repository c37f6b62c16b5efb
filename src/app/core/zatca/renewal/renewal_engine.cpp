/*
 * Decides when checkout is paused to send the checks of a certificate renewal, and what follows
 * from the answer. evaluate lets one pass run at a time; a pass reads the unit's row, chooses a
 * phase from its pending action, stored answer and window, and may open the window, send the
 * checks or end the window. The window, answer and retry time are written to the row, while the
 * countdown, last attempt and last answer time live only in memory. After an answer, m_rerun asks
 * for another pass over the changed row. show gathers the figures for the view, and publish emits
 * it only when it differs.
 */
#include "core/zatca/renewal/renewal_engine.h"

#include "core/components/database/tables/zatca/zatca_egs_table.h"
#include "core/helpers/clock.h"
#include "core/logging/dev_log.h"
#include "core/logging/logger.h"
#include "core/state/guarded_by.h"
#include "core/zatca/chain/chain_ledger.h"
#include "core/zatca/chain/icv_series.h"
#include "core/zatca/egs/egs_unit_store.h"
#include "core/zatca/egs/onboarding_driver.h"
#include "core/zatca/zatca_certificate.h"

namespace zarvo {

namespace {

DevChannelLog renewalTrace() { return DevLog::channel(QStringLiteral("zatca.renewal")); }

// Strict, so equal instants are not before each other: a window that ends exactly now has ended.
bool before(const QDateTime& a, const QDateTime& b) { return a.toMSecsSinceEpoch() < b.toMSecsSinceEpoch(); }

// Callers add further columns to this, so that the end of the window and the answer behind it
// reach the row in one write.
RenewalColumns windowCleared()
{
    RenewalColumns columns;
    columns.windowUntil = std::nullopt;
    return columns;
}

} // namespace

void TillPresence::report(bool atPos)
{
    if (atPos != m_atPos) {
        m_atPos = atPos;
        Q_EMIT changed(atPos);
    }
}

RenewalEngine::RenewalEngine(std::shared_ptr<OnboardingDriver> driver, std::function<void()> onPause,
                             RenewalTill& till, EgsUnitStore& units, ZatcaKeyStore keys)
    : m_driver(std::move(driver)), m_onPause(std::move(onPause)), m_till(till), m_units(units), m_keys(std::move(keys))
{
}

RenewalEngine::~RenewalEngine() = default;

// Does not interrupt a pass in flight. Its writes still happen, but publish drops its view, show
// gives up after its next wait, and evaluate starts no rerun.
void RenewalEngine::close() { m_closed = true; }

// Only notes the status; the next pass acts on it. The arrival time is what lets a pass tell fresh
// news from a status that was already there when the last answer came.
void RenewalEngine::onStatus(const EgsStatus& status)
{
    m_lastStatus = status;
    m_lastStatusAt = clock().now();
}

// With no earlier time to compare, any status counts as new, which is the case after a restart
// because m_lastAnswer is held in memory. For an answer at 10:00:00, a status from 09:59:50 does
// not count and one from 10:00:05 does.
bool RenewalEngine::statusArrivedSince(const std::optional<QDateTime>& since) const
{
    return m_lastStatusAt && (!since || before(*since, *m_lastStatusAt));
}

QString RenewalEngine::unitName(const ZatcaUnit& row) const { return row.unitKey.value_or(m_driver->tenantId()); }

void RenewalEngine::publish(const RenewalView& view)
{
    if (m_closed || view == m_view) {
        return;
    }
    m_view = view;
    Q_EMIT viewChanged(m_view);
}

// Calls that arrive during a run do not start a second one. They set m_rerun and wait, so three
// calls during one pass cause one further pass, and all three then return the same view. If the
// run throws, only the call that started it gets the exception; the waiting ones return the view
// held at that time.
QCoro::Task<RenewalView> RenewalEngine::evaluate()
{
    // Keeps the engine alive across the waits even if its owner lets go of it. The engine must
    // therefore be owned by a shared_ptr, or shared_from_this throws.
    const auto kept = keepAliveUntilDone(shared_from_this());
    if (m_running) {
        m_rerun = true;
        // A copy of the pointer, because the run empties m_running before it fires the completion.
        const std::shared_ptr<db::Completion> running = m_running;
        co_await running->wait();
        // A copy: the task's co_return moves from a named lvalue, which
        // would leave the held view without its dates and texts.
        co_return RenewalView(m_view);
    }
    m_running = std::make_shared<db::Completion>();
    std::exception_ptr failure;
    try {
        do {
            // Cleared before the pass, not after it, so a request made while the pass is waiting
            // is not lost.
            m_rerun = false;
            co_await pass();
        } while (m_rerun && !m_closed);
    } catch (...) {
        // Held back until the waiting calls are released. Leaving at once would keep m_running
        // set, and each later call would wait for a run that had already ended.
        failure = std::current_exception();
    }
    const std::shared_ptr<db::Completion> done = std::move(m_running);
    // Emptied before the completion fires, so that a caller who wakes and evaluates again starts a
    // new run instead of joining this finished one.
    m_running.reset();
    done->fire();
    if (failure) {
        std::rethrow_exception(failure);
    }
    co_return RenewalView(m_view);
}

QCoro::Task<RenewalView> RenewalEngine::startNow()
{
    // Kept in a member so that the request also survives joining a run in progress: the rerun
    // picks it up. The next pass consumes it, whether or not it can use it.
    m_startNow = true;
    co_return co_await evaluate();
}

// After a write the local row still holds the old columns, and show would build the view from
// them. If the unit can no longer be found, the old row is used.
QCoro::Task<ZatcaUnit> RenewalEngine::reread(const ZatcaUnit& row)
{
    const std::optional<ZatcaUnit> fresh = co_await m_units.current(row.environment, row.tenantId);
    co_return fresh ? *fresh : row;
}

// The order of the tests is the rule, and the first match ends the pass: no unit, no renewal in
// progress, an action other than signing probes. Among the probes, a stop answer is kept apart;
// otherwise an open window comes before a held answer, that before a start by hand, and the
// schedule comes last.
QCoro::Task<void> RenewalEngine::pass()
{
    const QDateTime now = clock().now();
    const bool startNow = std::exchange(m_startNow, false);
    const std::optional<ZatcaUnit> found = co_await m_units.latest(m_driver->tenantId());
    if (!found) {
        m_countdownEnd.reset();
        publish(RenewalView::idle());
        co_return;
    }
    ZatcaUnit row = *found;
    const EgsPendingAction action = egs_action::parse(row.pendingAction);
    if (!(row.renewalInProgress && action == EgsPendingAction::signProbes)) {
        m_countdownEnd.reset();
    }
    if (!row.renewalInProgress) {
        // A renewal that ended with a different certificate is done; one that ended with the same
        // certificate was dropped and shows as none. After a restart the starting fingerprint is
        // unknown, so nothing is claimed.
        if (m_startFingerprintKnown && row.certificateFingerprint != m_startFingerprint) {
            m_renewed = true;
        }
        m_startFingerprintKnown = false;
        m_startFingerprint.reset();
        m_lastAnswer.reset();
        m_lastAttempt.reset();
        if (action == EgsPendingAction::renewalAvailable || action == EgsPendingAction::renew) {
            co_await show(row, RenewalPhase::available, now);
        } else {
            co_await show(row, m_renewed ? RenewalPhase::done : RenewalPhase::none, now);
        }
        co_return;
    }
    m_renewed = false;
    // Taken once per renewal. Taking it again after the certificate changed would make old and new
    // equal, and the finished renewal would go unnoticed.
    if (!m_startFingerprintKnown) {
        m_startFingerprintKnown = true;
        m_startFingerprint = row.certificateFingerprint;
    }
    const std::optional<RenewalAnswer> answer = RenewalRules::answerOf(row.renewalChecksCode, row.renewalChecksSentAt);
    if (action == EgsPendingAction::renewalOutcomeUnknown) {
        co_await show(row, RenewalPhase::zatcaNoAnswer, now);
        co_return;
    }
    if (action == EgsPendingAction::awaitOtp) {
        // The checks cannot go out until a person has entered a code, so an open window is closed
        // here instead of running on.
        if (row.renewalWindowUntil) {
            co_await m_units.writeRenewal(row.id, windowCleared());
        }
        m_lastAttempt.reset();
        row = co_await reread(row);
        co_await show(row, RenewalPhase::waitingForCode, now);
        co_return;
    }
    if (action != EgsPendingAction::signProbes) {
        co_await show(row, RenewalPhase::none, now);
        co_return;
    }
    // No answer at all also enters this branch, since an empty optional is unequal to stop.
    if (answer != RenewalAnswer::stop) {
        if (row.renewalWindowUntil) {
            // The window is stored in the row, so after a restart the pass continues within it and
            // does not extend it.
            if (before(now, *row.renewalWindowUntil)) {
                co_await attempt(row, now);
            } else {
                co_await endWindow(row, answer, now);
            }
            co_return;
        }
        // A held answer is left only through a status newer than the answer; until then even a
        // start by hand has no effect.
        if (answer == RenewalAnswer::hold) {
            if (!statusArrivedSince(m_lastAnswer)) {
                co_await show(row, RenewalPhase::zatcaNoAnswer, now);
            } else {
                co_await startPause(row, now);
            }
            co_return;
        }
        if (startNow) {
            co_await startPause(row, now);
            co_return;
        }
        const bool sessionOpen = co_await m_till.sessionOpen();
        const bool cashier = co_await m_till.cashierAtPos();
        const std::optional<QDateTime> otpExpiresAt =
            m_lastStatus ? m_lastStatus->renewalOtpExpiresAt : std::optional<QDateTime>();
        // A returned time means wait until then; none means the renewal may start now. An open
        // session with a cashier at the till counts as busy.
        const NextStart next = RenewalRules::nextStart(row.certificateExpiresAt, row.renewalFirstSeenProbesAt,
                                                       sessionOpen && cashier, now, otpExpiresAt, row.renewalRetryAfter);
        if (next.at) {
            m_countdownEnd.reset();
            if (next.retrying) {
                co_await show(row, RenewalPhase::retryAt, now);
            } else {
                ShowOptions options;
                options.pauseAt = next.at;
                co_await show(row, RenewalPhase::scheduled, now, options);
            }
            co_return;
        }
        // The first pass that may start sets the end, and later ones keep it. Set at 12:00:00, a
        // pass at 12:00:30 still shows the countdown and one at 12:01:00 starts the pause. No
        // timer is set here, so the start depends on evaluate being called again.
        if (!m_countdownEnd) {
            m_countdownEnd = now.addSecs(60);
        }
        if (!before(now, *m_countdownEnd)) {
            m_countdownEnd.reset();
            co_await startPause(row, now);
            co_return;
        }
        ShowOptions options;
        options.startsAt = m_countdownEnd;
        // Asks the schedule once more as if a cashier were at the till: deferring is offered only
        // if that would really give a later time.
        options.canDefer = sessionOpen && RenewalRules::nextStart(row.certificateExpiresAt, row.renewalFirstSeenProbesAt,
                                                                  true, now, otpExpiresAt, row.renewalRetryAfter)
                                               .at.has_value();
        co_await show(row, RenewalPhase::startingSoon, now, options);
        co_return;
    }
    // This stop lasts as long as the code stays in the row; startNow is not consulted here.
    if (!RenewalRules::needsNewCode(row.renewalChecksCode)) {
        co_await show(row, RenewalPhase::stopped, now);
        co_return;
    }
    if (statusArrivedSince(m_lastAnswer)) {
        // A newer status asks for checks again: a new code was entered, the
        // round starts over.
        m_lastAttempt.reset();
        RenewalColumns columns;
        columns.checksSentAt = std::nullopt;
        columns.checksCode = std::nullopt;
        columns.firstSeenProbesAt = now;
        co_await m_units.writeRenewal(row.id, columns);
        // The local row still carries the old answer, so the decision is left to a new pass that
        // reads the cleared one.
        m_rerun = true;
        co_return;
    }
    co_await show(row, RenewalPhase::waitingForCode, now);
}

// The window is written before the pause is announced and before anything is sent. The old answer
// is cleared with it, so that endWindow does not take the last round's answer for this one's.
QCoro::Task<void> RenewalEngine::startPause(ZatcaUnit row, QDateTime now)
{
    m_countdownEnd.reset();
    const QDateTime windowEnd = now.addSecs(RenewalRules::kWindowSeconds);
    RenewalColumns columns;
    columns.windowUntil = windowEnd;
    columns.checksCode = std::nullopt;
    columns.retryAfter = std::nullopt;
    co_await m_units.writeRenewal(row.id, columns);
    renewalTrace()(QStringLiteral("renewal: checkout paused until ") + windowEnd.toString(Qt::ISODate) +
            QStringLiteral(" for the checks"));
    if (m_onPause) {
        m_onPause();
    }
    row = co_await reread(row);
    co_await attempt(row, now);
}

// Each condition that is not met shows its reason and returns, leaving the window to run; a later
// pass tries again until endWindow closes it. The row is taken by value because the coroutine uses
// it after its waits.
QCoro::Task<void> RenewalEngine::attempt(ZatcaUnit row, QDateTime now)
{
    if (co_await m_till.heldSales() > 0) {
        co_await show(row, RenewalPhase::finishingSale, now);
        co_return;
    }
    if (row.unitKey && co_await m_till.unsentSignedSales(*row.unitKey) > 0) {
        ShowOptions options;
        options.step = RenewalStep::syncing;
        co_await show(row, RenewalPhase::running, now, options);
        co_return;
    }
    // At least a minute lies between attempts: 59,999 ms after the last one still waits, 60,000 ms
    // sends. A clock that was set back gives a negative gap and waits as well.
    if (m_lastAttempt && m_lastAttempt->msecsTo(now) < 60 * 1000) {
        ShowOptions options;
        options.step = RenewalStep::waitingForZatca;
        co_await show(row, RenewalPhase::running, now, options);
        co_return;
    }
    // Noted before sending, so an attempt that fails also counts towards the minute's gap.
    m_lastAttempt = now;
    ShowOptions signing;
    signing.step = RenewalStep::signing;
    co_await show(row, RenewalPhase::running, now, signing);
    RenewalChecksResult result;
    // Carries the failure out of the catch block, because co_await is not allowed inside a
    // handler.
    bool sent = true;
    try {
        // The driver's copy of the callback must not keep the engine alive, hence the weak
        // pointer.
        std::weak_ptr<RenewalEngine> weak = weak_from_this();
        std::function<void()> onSending = [weak] {
            if (auto engine = weak.lock()) {
                engine->publish(engine->m_view.running());
            }
        };
        result = co_await m_driver->sendRenewalChecks(std::move(onSending));
    } catch (const std::exception& error) {
        renewalTrace()(QStringLiteral("renewal checks not sent: ") + QString::fromUtf8(error.what()));
        sent = false;
    }
    // Nothing is written to the row, so the window stays open and a later pass can send again
    // within it.
    if (!sent) {
        ShowOptions waiting;
        waiting.step = RenewalStep::waitingForZatca;
        co_await show(row, RenewalPhase::running, now, waiting);
        co_return;
    }
    if (std::holds_alternative<RenewalChecksAccepted>(result)) {
        m_renewed = true;
        m_lastAttempt.reset();
        co_await m_units.writeRenewal(row.id, windowCleared());
    } else if (const auto* notSent = std::get_if<RenewalChecksNotSent>(&result)) {
        // For notIssued nothing is written: the window stays open, and the rerun shows the wait
        // until the minute's gap has passed.
        if (notSent->reason == RenewalNotSent::keyMissing) {
            logger().error(QStringLiteral("[ZatcaRenewal] ") + unitName(row) +
                           QStringLiteral(": no key on this device matches the renewal certificate; renewal stopped, "
                                          "selling goes on"));
            RenewalColumns columns = windowCleared();
            columns.checksCode = QStringLiteral("key_missing");
            co_await m_units.writeRenewal(row.id, columns);
        } else if (notSent->reason == RenewalNotSent::notAwaited) {
            co_await m_units.writeRenewal(row.id, windowCleared());
        }
    } else if (const auto* refused = std::get_if<RenewalChecksRefused>(&result)) {
        // Several codes travel as one text, "a,b" for a and b; answerTo judges that text and the
        // row stores it.
        co_await handleRefusal(row, refused->codes.join(u','), now);
    } else {
        // Noted so that a status received before this silence does not pass for news about it.
        m_lastAnswer = now;
        RenewalColumns columns = windowCleared();
        columns.checksCode = QStringLiteral("no_answer");
        co_await m_units.writeRenewal(row.id, columns);
    }
    m_rerun = true;
}

// Hold and stop both end the window, while retry leaves it open so that the next attempt falls
// within the same pause. Each course stores the code, from which the next pass reads what to show.
QCoro::Task<void> RenewalEngine::handleRefusal(ZatcaUnit row, QString code, QDateTime now)
{
    switch (RenewalRules::answerTo(code)) {
    case RenewalAnswer::hold: {
        m_lastAnswer = now;
        if (RenewalRules::isKnown(code)) {
            renewalTrace()(QStringLiteral("renewal checks answered ") + code + QStringLiteral("; checkout stays paused"));
        } else {
            logger().error(QStringLiteral("[ZatcaRenewal] ") + unitName(row) +
                           QStringLiteral(": unknown answer to the renewal checks (") + code +
                           QStringLiteral("); checkout stays paused"));
        }
        RenewalColumns columns = windowCleared();
        columns.checksCode = code;
        co_await m_units.writeRenewal(row.id, columns);
        if (code == QLatin1String("renewal_not_awaiting_probes")) {
            // This code contradicts the pending action the pass worked from, so the status is read
            // afresh. If that fails, the hold already written simply stays.
            try {
                (void)co_await m_driver->peek();
            } catch (const std::exception& error) {
                renewalTrace()(QStringLiteral("renewal: no status after ") + code + QStringLiteral(": ") +
                        QString::fromUtf8(error.what()));
            }
        }
        break;
    }
    case RenewalAnswer::stop:
        if (RenewalRules::needsNewCode(code)) {
            // The time is noted only for this kind of stop, because only it is left through a
            // newer status.
            m_lastAnswer = now;
            renewalTrace()(QStringLiteral("renewal checks answered ") + code +
                    QStringLiteral("; selling resumes, waiting for a code"));
            RenewalColumns columns = windowCleared();
            columns.retryAfter = std::nullopt;
            columns.checksCode = code;
            co_await m_units.writeRenewal(row.id, columns);
        } else {
            logger().error(QStringLiteral("[ZatcaRenewal] ") + unitName(row) +
                           (RenewalRules::isTillBug(code)
                                ? QStringLiteral(": the server says the till started the renewal wrong (") + code +
                                      QStringLiteral("); renewal stopped, selling goes on under the current certificate")
                                : QStringLiteral(": renewal stopped (") + code +
                                      QStringLiteral("); selling goes on under the current certificate")));
            RenewalColumns columns = windowCleared();
            columns.checksCode = code;
            co_await m_units.writeRenewal(row.id, columns);
        }
        break;
    case RenewalAnswer::retry: {
        if (RenewalRules::isTillBug(code)) {
            logger().error(QStringLiteral("[ZatcaRenewal] ") + unitName(row) +
                           QStringLiteral(": the server says the renewal checks were sent wrong (") + code +
                           QStringLiteral("); sending again"));
        } else {
            renewalTrace()(QStringLiteral("renewal checks refused (") + code + QStringLiteral("); sending again shortly"));
        }
        // Built without windowCleared on purpose: checks sent at 12:00:00 and refused may go out
        // again from 12:01:00 if the window is still open.
        RenewalColumns columns;
        columns.checksCode = code;
        co_await m_units.writeRenewal(row.id, columns);
        break;
    }
    }
}

// Reached when the window has run out. A held answer goes on waiting for a status, whereas
// otherwise a retry time is stored, which nextStart receives on later passes.
QCoro::Task<void> RenewalEngine::endWindow(ZatcaUnit row, std::optional<RenewalAnswer> answer, QDateTime now)
{
    if (answer == RenewalAnswer::hold) {
        co_await m_units.writeRenewal(row.id, windowCleared());
        row = co_await reread(row);
        co_await show(row, RenewalPhase::zatcaNoAnswer, now);
        co_return;
    }
    const std::optional<QDateTime> otpExpiresAt =
        m_lastStatus ? m_lastStatus->renewalOtpExpiresAt : std::optional<QDateTime>();
    const QDateTime retry = RenewalRules::retryAt(row.renewalFirstSeenProbesAt, now, otpExpiresAt);
    RenewalColumns columns = windowCleared();
    columns.retryAfter = retry;
    co_await m_units.writeRenewal(row.id, columns);
    logger().warning(QStringLiteral("[ZatcaRenewal] ") + unitName(row) + QStringLiteral(": the renewal did not finish within ") +
                     QString::number(10) + QStringLiteral(" min; selling resumes, next try at ") +
                     retry.toString(Qt::ISODate));
    row = co_await reread(row);
    co_await show(row, RenewalPhase::retryAt, now);
}

QCoro::Task<void> RenewalEngine::show(const ZatcaUnit& row, RenewalPhase phase, QDateTime now)
{
    const ShowOptions plain;
    co_await show(row, phase, now, plain);
}

// The view is built from the row as given, so callers that have just written must reread it first.
// It is published only at the very end: a call that gives up halfway leaves the earlier view
// whole.
QCoro::Task<void> RenewalEngine::show(const ZatcaUnit& row, RenewalPhase phase, QDateTime now, ShowOptions options)
{
    RenewalView view;
    view.phase = phase;
    view.step = options.step;
    view.inProgress = row.renewalInProgress;
    view.onboarding = egs_state::isOnboarding(egs_state::parse(row.state));
    view.pausesCheckout = RenewalRules::pausesCheckout(row, now);
    view.pauseAt = options.pauseAt;
    view.startsAt = options.startsAt;
    view.canDefer = options.canDefer;
    view.windowUntil = row.renewalWindowUntil;
    view.retryAt = phase == RenewalPhase::retryAt ? row.renewalRetryAfter : std::nullopt;
    if (phase == RenewalPhase::stopped && row.renewalChecksCode) {
        if (*row.renewalChecksCode == QLatin1String("chain_mismatch")) {
            view.stopReason = RenewalStopReason::chainMismatch;
        } else if (*row.renewalChecksCode == QLatin1String("key_missing")) {
            view.stopReason = RenewalStopReason::keyMissing;
        }
    }
    view.expiresAt = row.certificateExpiresAt;
    if (row.certificateExpiresAt) {
        const qint64 left = now.msecsTo(*row.certificateExpiresAt);
        // Division drops the fraction: 47 hours left is 1 day and 23 hours is 0. Five hours past
        // expiry is 0 as well, so only the expired flag tells those two apart.
        view.daysLeft = left / (24LL * 3600 * 1000);
        view.expiryUrgent = left <= RenewalRules::kUrgentSeconds * 1000;
        view.expired = left <= 0;
    }
    view.codeReceivedAt = row.renewalFirstSeenProbesAt;
    // The status's own expiry time takes precedence; the estimate from when the code was first
    // seen is used only without it.
    if (m_lastStatus && m_lastStatus->renewalOtpExpiresAt) {
        view.finishBy = m_lastStatus->renewalOtpExpiresAt->toLocalTime();
    } else if (view.codeReceivedAt) {
        view.finishBy = view.codeReceivedAt->addSecs(RenewalRules::kCodeLifetimeSeconds);
    }
    view.lastAnswer = row.renewalChecksCode;
    view.checksSentAt = row.renewalChecksSentAt;
    view.nextSeries = row.icvSeries;
    view.nextIcv = row.nextIcv;
    // Shows the numbers that will apply once the new certificate is in use, without writing them.
    // With series 2 and next number 57, a new series is previewed as series 3, number 1.
    if (row.certificate && !row.certificate->isEmpty() &&
        IcvSeries::next(ZatcaCertificate::fingerprintOf(*row.certificate), row.chainRestartsWithNewCertificate,
                        row.seriesCertificateFingerprint) == SeriesStep::openNext) {
        view.nextSeries = row.icvSeries + 1;
        view.nextIcv = 1;
    }
    // Has to follow the step above, because the invoice number is made from the previewed series
    // and counter.
    if (const std::optional<QString> prefix =
            DatabaseChainLedger::prefixFor(row.invoiceNumberPrefixes, QLatin1String(kSimplifiedInvoiceType))) {
        view.nextInvoiceNumber = IcvSeries::invoiceNumberFor(view.nextIcv, *prefix, view.nextSeries);
    }
    view.newKeyReady =
        (co_await m_keys.readPending(m_driver->tenantId(), row.environment, row.deviceCode)).has_value();
    // Closed while the keyring answered (its owner dropped, the program
    // ending): the till it would ask next may be gone.
    if (m_closed) {
        co_return;
    }
    view.unsentSales = row.unitKey ? co_await m_till.unsentSignedSales(*row.unitKey) : 0;
    if (m_closed) {
        co_return;
    }
    view.heldSales = co_await m_till.heldSales();
    if (m_closed) {
        co_return;
    }
    if (m_lastStatus && m_lastStatus->nextIcvExpected && m_lastStatus->lastReportedIcv) {
        const qint64 expected = *m_lastStatus->nextIcvExpected;
        const qint64 reported = *m_lastStatus->lastReportedIcv;
        // Counts the numbers strictly between the two: expected 10 with 7 last reported leaves 8
        // and 9, so 2. Expected 8 gives 0, and a reported number at or beyond the expected one
        // also gives 0 instead of a negative count.
        view.unreported = reported < expected ? expected - reported - 1 : 0;
    }
    view.sessionOpen = co_await m_till.sessionOpen();
    if (m_closed) {
        co_return;
    }
    publish(view);
}

} // namespace zarvo
