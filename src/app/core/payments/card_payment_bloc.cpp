/*
 * Takes card payments one at a time through a terminal and keeps a journal of each intent, showing
 * every step as a state. A charge is looked up and marked in the journal before the terminal is
 * asked, and its outcome is recorded before it is shown. When the result is not known the state is
 * at risk, and a re-check asks the terminal what became of the intent. Charges and re-checks share
 * `m_busy`; bringing the reader up has its own flag, so a payment may begin meanwhile and take
 * over the state.
 */
#include "core/payments/card_payment_bloc.h"

#include "core/logging/dev_log.h"
#include "core/logging/logger.h"

namespace zarvo {

namespace {

const DevChannelLog& cardTrace()
{
    // Made on first use and shared by every later call.
    static const DevChannelLog log = DevLog::channel(QStringLiteral("card"));
    return log;
}

QString cardFlagText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
// The English side, for the logs.
QString optional(const std::optional<BilingualText>& value) { return value ? value->en : QStringLiteral("null"); }

// Lowers the busy flag however the handling ends, cancellation included.
class BusyScope {
public:
    // Raises the flag without testing it, so the caller checks first. A second scope on the same
    // flag would lower it while the outer one is still at work.
    explicit BusyScope(bool& busy) : m_busy(busy) { m_busy = true; }
    ~BusyScope() { m_busy = false; }
    // A copy would lower the flag when it dies, with the handling still running.
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    // The flag must outlive the scope, which lives in the suspended handler's frame.
    bool& m_busy;
};

// The at-risk state an error leaves: the error's own text is logged, never shown.
CardPaymentStates::AtRisk interrupted(const QString& intent, const QString& step, const std::exception& error)
{
    logger().warning(QStringLiteral("Card ") + step + QStringLiteral(" of ") + intent
                     + QStringLiteral(" left at risk: ") + QString::fromUtf8(error.what()));
    // The fixed bilingual text takes the place of the error's words, and the detail stays empty.
    return CardPaymentStates::AtRisk{intent, std::nullopt, interruptedChargeText()};
}

} // namespace

// With no `default`, a compiler can point out an enumerator left out here. A value that matches no
// case is named "atRisk", the cautious reading.
QString nameOf(CardOutcome outcome)
{
    switch (outcome) {
    case CardOutcome::approved: return QStringLiteral("approved");
    case CardOutcome::declined: return QStringLiteral("declined");
    case CardOutcome::atRisk: break;
    }
    return QStringLiteral("atRisk");
}

// Falls back to "unknown" in the same way, so an unexpected value is never logged as an approval.
QString nameOf(CardVerdict verdict)
{
    switch (verdict) {
    case CardVerdict::approved: return QStringLiteral("approved");
    case CardVerdict::declined: return QStringLiteral("declined");
    case CardVerdict::unknown: break;
    }
    return QStringLiteral("unknown");
}

QString nameOf(TerminalError error)
{
    switch (error) {
    case TerminalError::permissionsMissing: return QStringLiteral("permissionsMissing");
    case TerminalError::nfcDisabled: return QStringLiteral("nfcDisabled");
    case TerminalError::network: return QStringLiteral("network");
    case TerminalError::startFailed: return QStringLiteral("startFailed");
    case TerminalError::notReady: return QStringLiteral("notReady");
    case TerminalError::unsupportedDevice: return QStringLiteral("unsupportedDevice");
    case TerminalError::readerUnavailable: break;
    }
    return QStringLiteral("readerUnavailable");
}

QString CardPaymentResult::toString() const
{
    // The card details stay out of logs: only what the holder itself reads.
    return QStringLiteral("CardPaymentResult(outcome: ") + nameOf(outcome) + QStringLiteral(", intentUuid: ") + intentUuid +
           u')';
}

QString CardPaymentEvents::Charge::toString() const
{
    // The amount is in whole halalas: 12.50 riyals prints as 1250.
    return QStringLiteral("CardPaymentEvent.charge(request: CardPaymentRequest(intentUuid: ") + request.intentUuid +
           QStringLiteral(", amountHalalas: ") + QString::number(request.amountHalalas) + QStringLiteral("))");
}
QString CardPaymentEvents::Recheck::toString() const
{
    return QStringLiteral("CardPaymentEvent.recheck(intentUuid: ") + intentUuid + u')';
}
QString CardPaymentStates::Blocked::toString() const
{
    return QStringLiteral("CardPaymentState.blocked(error: ") + nameOf(error) + QStringLiteral(", detail: ") +
           optional(detail) + u')';
}
QString CardPaymentStates::Charging::toString() const
{
    return QStringLiteral("CardPaymentState.charging(intentUuid: ") + intentUuid + QStringLiteral(", cancellable: ") +
           cardFlagText(cancellable) + u')';
}
// The result prints through its own `toString`, so a state that carries a whole result still puts
// no card details in a log.
QString CardPaymentStates::Approved::toString() const
{
    return QStringLiteral("CardPaymentState.approved(intentUuid: ") + intentUuid + QStringLiteral(", result: ") +
           result.toString() + u')';
}
QString CardPaymentStates::Declined::toString() const
{
    return QStringLiteral("CardPaymentState.declined(intentUuid: ") + intentUuid + QStringLiteral(", result: ") +
           result.toString() + u')';
}
QString CardPaymentStates::Checking::toString() const
{
    return QStringLiteral("CardPaymentState.checking(intentUuid: ") + intentUuid + u')';
}
// `detail` is the reason a re-check gives, `failure` the text for an interrupted handling. Both
// print "null" when the journal or a charge's outcome put the intent at risk.
QString CardPaymentStates::AtRisk::toString() const
{
    return QStringLiteral("CardPaymentState.atRisk(intentUuid: ") + intentUuid + QStringLiteral(", detail: ") +
           optional(detail) + QStringLiteral(", failure: ") + (failure ? failure->toString() : QStringLiteral("null")) +
           u')';
}

BilingualText interruptedChargeText()
{
    return BilingualText{
        QStringLiteral("The card payment was interrupted and its result is not known. Check it before charging again."),
        QStringLiteral("توقفت عملية الدفع بالبطاقة ونتيجتها غير معروفة. تحقق منها قبل الخصم مرة أخرى.")};
}
QString CardPaymentStates::AlreadySettled::toString() const
{
    return QStringLiteral("CardPaymentState.alreadySettled(intentUuid: ") + intentUuid + u')';
}
QString CardPaymentStates::Unrecorded::toString() const
{
    return QStringLiteral("CardPaymentState.unrecorded(intentUuid: ") + intentUuid + u')';
}

// Works by exclusion: ready, approved, declined, already settled and unrecorded all allow a
// charge, and so would a new state until it is listed here. At risk is excluded because a re-check
// has to come first. `onCharge` does not ask this function; it goes by the busy flag and the
// journal.
bool canCharge(const CardPaymentState& state)
{
    using namespace CardPaymentStates;
    return !(std::holds_alternative<Offline>(state) || std::holds_alternative<Connecting>(state) ||
             std::holds_alternative<Blocked>(state) || std::holds_alternative<Charging>(state) ||
             std::holds_alternative<Checking>(state) || std::holds_alternative<AtRisk>(state));
}

// Starts offline; a connect or reconnect event has to bring the reader up. Both collaborators are
// used without a null check, so they must be set.
CardPaymentBloc::CardPaymentBloc(std::shared_ptr<PaymentJournal> journal, std::shared_ptr<CardTerminal> terminal)
    : Bloc(CardPaymentStates::Offline{}), m_journal(std::move(journal)), m_terminal(std::move(terminal))
{
    // Charges, re-checks and permission requests may overlap only to be
    // dropped by the busy flag; the other kinds run beside them.
    on(&CardPaymentBloc::onCharge, EventTransformer::concurrent);
    on(&CardPaymentBloc::onRecheck, EventTransformer::concurrent);
    on(&CardPaymentBloc::onGrantPermissions, EventTransformer::concurrent);
    // Reconnect and connect are two kinds that both end in `bringUp`, where `m_connecting` turns
    // away whichever comes second.
    on(&CardPaymentBloc::onReconnect, EventTransformer::perKind);
    on(&CardPaymentBloc::onConnect, EventTransformer::perKind);
    // Cancelling has to run while `onCharge` is still waiting on the terminal, so it must not
    // queue behind the charge or be dropped by the busy flag.
    on(&CardPaymentBloc::onCancelReader, EventTransformer::perKind);
}

// The order of steps is the guard against charging twice: look up, mark, charge, record, show. The
// event is taken by value so that its request stays alive across the waits.
HandlerTask CardPaymentBloc::onCharge(CardPaymentEvents::Charge event, Emit& emit)
{
    // Dropped without a state: a second tap leaves the running payment's state as it is.
    if (m_busy) {
        co_return;
    }
    // Raised before the first wait, so no other handler can slip in between the test and the
    // raise.
    const BusyScope busy(m_busy);
    const QString intent = event.request.intentUuid;
    try {
        const PaymentRecord record = co_await m_journal->lookup(intent);
        // Refused before the terminal hears of it, since an earlier charge of this intent may have
        // taken the money. Only a re-check can clear it.
        if (record == PaymentRecord::atRisk) {
            cardTrace()(QStringLiteral("refused, at risk ") + intent);
            emit(CardPaymentStates::AtRisk{intent, std::nullopt, std::nullopt});
            co_return;
        }
        if (record == PaymentRecord::settled) {
            cardTrace()(QStringLiteral("refused, settled ") + intent);
            emit(CardPaymentStates::AlreadySettled{intent});
            co_return;
        }
        // The mark has to be in the journal before the card is touched. Should the app stop
        // halfway, the next lookup still finds the intent; without the mark it would look new and
        // could be charged again. If the mark cannot be written, no charge is started.
        if (!co_await m_journal->markCharging(intent)) {
            cardTrace()(QStringLiteral("refused, unrecorded ") + intent);
            emit(CardPaymentStates::Unrecorded{intent});
            co_return;
        }
        cardTrace()(QStringLiteral("charge ") + intent);
        emit(CardPaymentStates::Charging{intent, true});
        // The callback holds `emit` by reference, so the terminal may call it only while this
        // handler waits here. Each call shows the charging state anew with the current answer on
        // whether it can be cancelled.
        const CardPaymentResult result = co_await m_terminal->charge(event.request, [&emit, intent](bool cancellable) {
            emit(CardPaymentStates::Charging{intent, cancellable});
        });
        // Recorded before it is shown. If an approved charge cannot be recorded, the throw goes to
        // the catch below and the state becomes at risk, not approved.
        co_await m_journal->recordOutcome(intent, result);
        cardTrace()(nameOf(result.outcome) + u' ' + intent);
        switch (result.outcome) {
        case CardOutcome::approved:
            emit(CardPaymentStates::Approved{intent, result});
            break;
        case CardOutcome::declined:
            emit(CardPaymentStates::Declined{intent, result});
            break;
        // The terminal itself reported doubt, which is a normal outcome and already recorded, so
        // no failure text is attached as it is in the catch.
        case CardOutcome::atRisk:
            emit(CardPaymentStates::AtRisk{intent, std::nullopt, std::nullopt});
            break;
        }
    } catch (const std::exception& error) {
        // Nothing more is written: the journal still says "pending", which
        // keeps every later charge of this intent refused until a re-check.
        cardTrace()(QStringLiteral("charge pipeline failed ") + intent);
        emit(interrupted(intent, QStringLiteral("charge"), error));
    }
}

// Charges nothing: it turns the terminal's verdict on an earlier charge into a recorded outcome.
// It shares the busy flag with `onCharge`, so the same intent cannot be charged while its fate is
// being asked.
HandlerTask CardPaymentBloc::onRecheck(CardPaymentEvents::Recheck event, Emit& emit)
{
    if (m_busy) {
        co_return;
    }
    const BusyScope busy(m_busy);
    const QString intent = event.intentUuid;
    // Each way out below replaces this state with declined, approved or at risk, so the screen is
    // not left checking.
    emit(CardPaymentStates::Checking{intent});
    try {
        const CardVerification verification = co_await m_terminal->verify(intent);
        switch (verification.verdict) {
        // Nothing is recorded: the journal keeps what it had, so the intent can be checked again.
        case CardVerdict::unknown:
            logger().info(QStringLiteral("The terminal could not tell the fate of ") + intent + QStringLiteral(": ")
                          + optional(verification.detail));
            emit(CardPaymentStates::AtRisk{intent, verification.detail, std::nullopt});
            break;
        case CardVerdict::declined: {
            // The verdict alone settles a decline, so a result with just the outcome and the
            // intent is built for the journal and the state.
            CardPaymentResult result;
            result.outcome = CardOutcome::declined;
            result.intentUuid = intent;
            co_await m_journal->recordOutcome(intent, result);
            emit(CardPaymentStates::Declined{intent, result});
            break;
        }
        case CardVerdict::approved: {
            // An approval is only as good as the result that proves it: it
            // must name this intent and say approved. Anything less stays at
            // risk, so the tender is neither charged again nor counted paid.
            const std::optional<CardPaymentResult>& result = verification.result;
            // The presence test comes first because the others read the result. An approval asked
            // for intent A whose result names intent B ends at risk, with nothing recorded.
            if (!result || result->intentUuid != intent || result->outcome != CardOutcome::approved) {
                logger().info(QStringLiteral("The terminal approved ") + intent
                              + QStringLiteral(" without a result that names it approved"));
                emit(CardPaymentStates::AtRisk{intent,
                                               BilingualText{QStringLiteral("approved without a matching result"),
                                                             QStringLiteral("موافقة دون نتيجة مطابقة")},
                                               std::nullopt});
                break;
            }
            // `result` refers into `verification`, which lives in this handler's frame and so
            // stays valid across the wait.
            co_await m_journal->recordOutcome(intent, *result);
            emit(CardPaymentStates::Approved{intent, *result});
            break;
        }
        }
    } catch (const std::exception& error) {
        cardTrace()(QStringLiteral("recheck failed ") + intent);
        // A throw from `recordOutcome` lands here as well, so a verdict that could not be recorded
        // is not shown as final.
        emit(interrupted(intent, QStringLiteral("re-check"), error));
    }
}

// A terminal that exists is asked to come up when it is offline or blocked:
// it answers ready, or the error that blocks it (a reader that cannot even be
// asked failed to start). The device without a reader stays offline. A charge
// or re-check that starts while the reader comes up owns the state from then
// on, so its outcome is never overwritten by "ready".
HandlerTask CardPaymentBloc::bringUp(Emit& emit)
{
    // Each of these returns leaves the state untouched: no reader, a payment under way, or another
    // connect already waiting.
    if (!m_terminal->isSupported() || m_busy || m_connecting) {
        co_return;
    }
    const CardPaymentState& now = state();
    // Approved, declined and at-risk states are left alone, so a reconnect does not wipe a
    // payment's result off the screen.
    if (!std::holds_alternative<CardPaymentStates::Offline>(now) && !std::holds_alternative<CardPaymentStates::Blocked>(now)) {
        co_return;
    }
    // Raises `m_connecting` and not `m_busy`, so a charge or re-check is still accepted while the
    // reader comes up.
    const BusyScope connecting(m_connecting);
    cardTrace()(QStringLiteral("connecting"));
    emit(CardPaymentStates::Connecting{});
    // Ready is assumed; a reported block or a throw replaces it.
    CardPaymentState next = CardPaymentStates::Ready{};
    try {
        if (const std::optional<TerminalBlock> block = co_await m_terminal->connect()) {
            logger().info(QStringLiteral("Card terminal blocked (") + nameOf(block->error) + QStringLiteral("): ")
                          + optional(block->detail));
            next = CardPaymentStates::Blocked{block->error, block->detail};
        }
    } catch (const std::exception& error) {
        // The reader's own words go to the log; the cashier sees the kind.
        logger().warning(QStringLiteral("Card terminal could not start: ") + QString::fromUtf8(error.what()));
        next = CardPaymentStates::Blocked{TerminalError::startFailed, std::nullopt};
    }
    // The state is read afresh, as it may have moved on during the wait. If a charge was refused
    // as settled meanwhile, the state is already settled and this "ready" is dropped, though the
    // busy flag is down again by then.
    if (!std::holds_alternative<CardPaymentStates::Connecting>(state())) {
        co_return;
    }
    const auto* blocked = std::get_if<CardPaymentStates::Blocked>(&next);
    cardTrace()(blocked ? QStringLiteral("terminal blocked ") + nameOf(blocked->error) : QStringLiteral("terminal ready"));
    emit.update([&next](const CardPaymentState&) { return next; });
}

// Does the same work as `onConnect`; the two differ only in the event that asks.
HandlerTask CardPaymentBloc::onReconnect(CardPaymentEvents::Reconnect, Emit& emit)
{
    co_await bringUp(emit);
}

HandlerTask CardPaymentBloc::onConnect(CardPaymentEvents::Connect, Emit& emit)
{
    co_await bringUp(emit);
}

// Once the permissions are asked for, a reader they blocked is looked at
// again, so the fix's result shows as a new state rather than the same block.
HandlerTask CardPaymentBloc::onGrantPermissions(CardPaymentEvents::GrantPermissions, Emit& emit)
{
    // The flag is tested but not raised, so a payment may begin while the permissions are being
    // asked for. `bringUp` tests it again for that reason.
    if (m_busy) {
        co_return;
    }
    try {
        co_await m_terminal->requestPermissions();
    } catch (const std::exception& error) {
        // A failed request is only traced; the blocked state stays and the user can ask again.
        cardTrace()(QStringLiteral("permission request failed: ") + QString::fromUtf8(error.what()));
        co_return;
    }
    // Read after the wait, so it reflects what happened meanwhile. A block of another kind, such
    // as `nfcDisabled`, is left as it is, since permissions do not lift it.
    const auto* blocked = std::get_if<CardPaymentStates::Blocked>(&state());
    if (blocked && blocked->error == TerminalError::permissionsMissing) {
        co_await bringUp(emit);
    }
}

// Emits nothing: how the payment ends is shown by `onCharge`, which is still waiting for the
// terminal's result.
HandlerTask CardPaymentBloc::onCancelReader(CardPaymentEvents::CancelReader, Emit&)
{
    co_await m_terminal->cancel();
}

ZARVO_BLOC_TEMPLATES(CardPaymentState, CardPaymentEvent);

} // namespace zarvo
