/*
 * Collects the active sale's tenders one by one, then records the sale and shows its receipt. The
 * orders holder keeps the step index and collection error, the card holder the terminal's state;
 * this pane reads both, posts events to them and remembers only local matters such as the step
 * already started. State changes lead to a render, and render queues the start of the current
 * step. A card passes a session check before its charge and is answered through onCardState, while
 * cash waits for the cashier. After the last tender both paths meet in finalizeOrder.
 */
#include "features/till/view/payment_collection_pane.h"

#include "core/error/failure.h"
#include "core/helpers/async.h"
#include "core/helpers/clock.h"
#include "core/logging/dev_log.h"
#include "core/logging/logger.h"
#include "core/payments/card_payment_bloc.h"
#include "core/payments/card_terminal.h"
#include "core/state/guarded_by.h"
#include "features/till/application/pos_orders_bloc.h"
#include "features/till/view/checkout_texts.h"
#include "features/till/view/checkout_widgets.h"
#include "features/till/view/collection_step_views.h"
#include "features/till/view/payment_success_pane.h"
#include "features/till/view/pos_glyphs.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/app_colors.h"
#include "ui/layout/color_scheme.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_bar/bar_style.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/app_loaders.h"
#include "ui/widgets/app_pill.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/desktop_split_view.h"
#include "ui/widgets/glyph_badge.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/money_glyphs.h"
#include "ui/widgets/panel_box.h"
#include "ui/widgets/stepper/app_stepper.h"
#include "ui/widgets/zarvo_banner.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace zarvo {

namespace {

void collectionTrace(const QString& line)
{
    // The channel is fetched on the first traced line and reused for the rest of the run.
    static const DevChannelLog log = DevLog::channel(QStringLiteral("Collection"));
    log(QStringLiteral("[Collection] ") + line);
}

QString flagText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

// Used when the session check finds no open session. That happens before a Charge event is posted,
// which is why the text can say that nothing was charged.
BilingualText sessionMissingHint()
{
    return both("Open the till session, then tap Retry. Nothing was charged.",
                "افتح جلسة الصندوق ثم اضغط إعادة المحاولة. لم يُخصم أي مبلغ.");
}

// The error a finalisation failure shows: no raw exception text.
BilingualText finalizeFailureText(std::exception_ptr error)
{
    // Rethrowing is how the type of a stored exception is found out. FinalizeSaleException has its
    // own text; other exceptions end in the empty handler and get the general one, while
    // finalizeOrder logs the raw message.
    try {
        std::rethrow_exception(error);
    } catch (const FinalizeSaleException&) {
        return CheckoutTexts::noOpenTillSession();
    } catch (...) {
    }
    return somethingWentWrongText();
}

// The two languages are extended separately: a detail with English text only adds a second line to
// the English message and leaves the Arabic one as it was.
BilingualText withDetail(BilingualText text, const std::optional<BilingualText>& detail)
{
    if (detail && !detail->en.isEmpty()) {
        text.en += u'\n' + detail->en;
    }
    if (detail && !detail->ar.isEmpty()) {
        text.ar += u'\n' + detail->ar;
    }
    return text;
}

} // namespace

PaymentCollectionPane::PaymentCollectionPane(CollectionPaneServices services, QWidget* parent)
    : QWidget(parent), m_services(std::move(services))
{
    setObjectName(QStringLiteral("paymentCollectionPane"));
    m_root = new QVBoxLayout(this);
    m_root->setContentsMargins(0, 0, 0, 0);
    m_root->setSpacing(0);
    if (m_services.orders) {
        connect(m_services.orders.get(), &BlocBase::stateChanged, this, &PaymentCollectionPane::onOrders);
    }
    if (m_services.card) {
        // Every card state is looked at as it is published: a later one may
        // follow in the same turn.
        connect(m_services.card.get(), &BlocBase::stateChanged, this, &PaymentCollectionPane::onCardState);
        // A terminal that exists is brought up; the unsupported one stays offline.
        if (m_services.terminal && m_services.terminal->isSupported()
            && std::holds_alternative<CardPaymentStates::Offline>(m_services.card->state())) {
            // Posted from Offline only, so a pane built while the terminal is connecting, charging
            // or at risk leaves that work undisturbed.
            m_services.card->add(CardPaymentEvents::Connect{});
        }
    }
    // A finished sale's view is normally kept while its key matches. Emptying the key forces the
    // next render to build it again in the new language or theme.
    watchScopes(this, [this](int kinds) {
        if (kinds & (ScopeChangedEvent::locale | ScopeChangedEvent::theme)) {
            m_successKey.clear();
            scheduleRender();
        }
    });
    // With an active tab this also queues the start of its current step, so merely building the
    // pane can set a card charge going on a later turn of the event loop.
    render();
}

// The timers are cancelled and the holders disconnected first, so that neither calls into a pane
// that is being taken apart.
PaymentCollectionPane::~PaymentCollectionPane()
{
    cancelNotReadyGrace();
    if (m_retryCooldown) {
        m_retryCooldown->cancel();
    }
    disconnectHolders(m_services, this);
}

// ---- reading the holders ----

const SectionState* PaymentCollectionPane::activeTab() const { return activeTabOf(m_services); }

// Gives null when the index lies outside the list, as with no tenders or an index past the last
// one. The pointer leads into the tab's own list, so look it up again after a wait instead of
// keeping it.
const TenderEntity* PaymentCollectionPane::currentTender(const SectionState& tab) const
{
    const int index = tab.payment.collectionIndex;
    if (index < 0 || index >= int(tab.payment.tenders.size())) {
        return nullptr;
    }
    return &tab.payment.tenders[size_t(index)];
}

// Decides whether the current tender may be charged now. Suppose canCharge refuses and the
// terminal is at risk over intent A: tender B may still be charged if the card holder is not busy,
// but tender A may not, since its first charge could have gone through.
bool PaymentCollectionPane::terminalCanCharge() const
{
    if (!m_services.card) {
        return false;
    }
    const CardPaymentState& state = m_services.card->state();
    if (canCharge(state)) {
        return true;
    }
    // An open outcome of another tender (an earlier sale left at risk) says
    // nothing about the reader: it can take this card. Without this the till
    // could take no card at all until that other charge was settled.
    const auto* risk = std::get_if<CardPaymentStates::AtRisk>(&state);
    const SectionState* tab = activeTab();
    const TenderEntity* tender = tab ? currentTender(*tab) : nullptr;
    return risk && tender && risk->intentUuid != tender->id && !m_services.card->isBusy();
}

// No card holder counts as down. Connecting and Charging do not, so a failed step in those states
// is not presented as a terminal fault.
bool PaymentCollectionPane::terminalDown() const
{
    if (!m_services.card) {
        return true;
    }
    const CardPaymentState& state = m_services.card->state();
    return std::holds_alternative<CardPaymentStates::Offline>(state) || std::holds_alternative<CardPaymentStates::Blocked>(state);
}

// An unanswered charge outranks a terminal that is down: the cashier first has to learn that the
// card may have been charged. onRetryCard tests in the same order, so the button does what the
// view announces.
PaymentCollectionPane::Fault PaymentCollectionPane::faultFor(const TenderEntity& tender) const
{
    if (tender.needsRecheck()) {
        return Fault::atRisk;
    }
    return terminalDown() ? Fault::terminalDown : Fault::declined;
}

// Having a check under way is not enough. onCancelCollection also asks for rechecks of cards from
// a sale that was just cancelled, and those must not show as a check of the current tender.
bool PaymentCollectionPane::cardCheckingCurrent(const TenderEntity& tender) const
{
    if (!m_services.card) {
        return false;
    }
    const auto* checking = std::get_if<CardPaymentStates::Checking>(&m_services.card->state());
    return checking && checking->intentUuid == tender.id;
}

// buildStep uses this to keep the at-risk warning away while the tender's own charge is still
// running.
bool PaymentCollectionPane::cardChargingCurrent(const TenderEntity& tender) const
{
    if (!m_services.card) {
        return false;
    }
    const auto* charging = std::get_if<CardPaymentStates::Charging>(&m_services.card->state());
    return charging && charging->intentUuid == tender.id;
}

// ---- reactions ----

void PaymentCollectionPane::onOrders()
{
    const SectionState* tab = activeTab();
    if (tab && m_cashConfirmedAt && *m_cashConfirmedAt != tab->payment.collectionIndex) {
        // The confirmed step has moved on: the next one confirms afresh.
        m_cashConfirmedAt.reset();
        m_cashError.reset();
    }
    scheduleRender();
}

// Turns a card state into an effect on the current step. Approved, declined, at-risk and
// unrecorded outcomes count only when their intent is the current tender's id, so a late answer
// for another sale's card can neither approve nor fail this step. Ready and Blocked describe the
// reader itself and carry no such test.
void PaymentCollectionPane::onCardState()
{
    const SectionState* tab = activeTab();
    if (!tab || !m_services.card) {
        return;
    }
    const TenderEntity* tender = currentTender(*tab);
    if (!tender) {
        return;
    }
    // These values are copied before the visit because its branches post events to the orders
    // holder, and the tender pointer leads into that holder's state.
    const QString id = tender->id;
    const bool needsRecheck = tender->needsRecheck();
    const bool hasError = tab->payment.collectionError.has_value();
    const CardPaymentState state = m_services.card->state();
    std::visit(
        [&](const auto& s) {
            using S = std::decay_t<decltype(s)>;
            if constexpr (std::is_same_v<S, CardPaymentStates::Ready>) {
                // A ready reader says nothing about a charge whose outcome is open, so a tender
                // that needs a recheck keeps its error and is not started anew.
                if (!needsRecheck) {
                    if (hasError) {
                        m_services.orders->add(PosOrdersEvents::SetCollectionError{});
                    }
                    m_terminalError.reset();
                    m_terminalErrorDetail.reset();
                    // Forgetting the started step lets the coming render begin it again now that
                    // the reader is ready.
                    m_startedIndex = -1;
                    scheduleRender();
                }
            } else if constexpr (std::is_same_v<S, CardPaymentStates::Approved>
                                 || std::is_same_v<S, CardPaymentStates::AlreadySettled>) {
                if (s.intentUuid == id) {
                    onCardApproved(s.intentUuid);
                }
            } else if constexpr (std::is_same_v<S, CardPaymentStates::Declined>) {
                if (s.intentUuid == id) {
                    failStep(CheckoutTexts::declinedTryAnother());
                }
            } else if constexpr (std::is_same_v<S, CardPaymentStates::Checking>) {
                m_terminalError.reset();
                m_terminalErrorDetail.reset();
                if (s.intentUuid == id && hasError) {
                    m_services.orders->add(PosOrdersEvents::SetCollectionError{});
                }
                scheduleRender();
            } else if constexpr (std::is_same_v<S, CardPaymentStates::AtRisk>) {
                if (s.intentUuid == id) {
                    // What the terminal said, or the interruption's own text.
                    failStep(withDetail(CheckoutTexts::dontTakePaymentAgain(), s.detail ? s.detail : s.failure));
                }
            } else if constexpr (std::is_same_v<S, CardPaymentStates::Unrecorded>) {
                if (s.intentUuid == id) {
                    failStep(CheckoutTexts::unrecordedSale());
                }
            } else if constexpr (std::is_same_v<S, CardPaymentStates::Blocked>) {
                // Kept in the pane and not posted as a collection error: the step has not failed,
                // and buildStep can show the reader's own message with its remedy until a Ready or
                // Checking state clears it.
                m_terminalError = s.error;
                m_terminalErrorDetail = s.detail;
                scheduleRender();
            } else {
                // offline, connecting, charging: the views follow on the next render.
                scheduleRender();
            }
        },
        state);
}

// Queues one start however many renders ask for it before it runs. The tab is read inside the
// queued call, not here, because the sale may have changed by then.
void PaymentCollectionPane::scheduleStart()
{
    if (m_startPending) {
        return;
    }
    m_startPending = true;
    QMetaObject::invokeMethod(this, [this] {
        m_startPending = false;
        const SectionState* tab = activeTab();
        // A finished sale has nothing to start. A collection error or a failed finalisation also
        // holds the step back, so that a render cannot set off another charge while the cashier is
        // reading the message.
        if (!tab || tab->payment.completedReceiptData || tab->payment.collectionError || m_finalizeError) {
            return;
        }
        if (tab->payment.collectionIndex < int(tab->payment.tenders.size())) {
            startCurrentStep();
        }
    }, Qt::QueuedConnection);
}

// With two tenders, index 0 posts the advance and index 1 goes on to finalise. Nothing waits for
// the finalisation here; finalizeOrder reports its own outcome.
void PaymentCollectionPane::advanceOrFinalize(int index, const QString& tenderId)
{
    const SectionState* tab = activeTab();
    if (!tab) {
        return;
    }
    if (index + 1 < int(tab->payment.tenders.size())) {
        m_services.orders->add(PosOrdersEvents::AdvanceCollectionStep{});
        return;
    }
    (void)tenderId;
    fireAndForget(finalizeOrder());
}

// Begins the current step. Renders keep asking for this, so m_startedIndex remembers the step
// already begun. Paths that hand over to something else or have to try again set it back to -1;
// cash and a charge on its way leave it set.
void PaymentCollectionPane::startCurrentStep()
{
    const SectionState* tab = activeTab();
    if (!tab) {
        return;
    }
    const int index = tab->payment.collectionIndex;
    const int count = int(tab->payment.tenders.size());
    if (index >= count || index == m_startedIndex) {
        return;
    }
    m_startedIndex = index;
    m_approvedShownId.reset();
    // The mark of a cashier's retry is used up by one start. It affects what is traced, not
    // whether or how much is charged.
    const QString trigger = m_userRetry ? QStringLiteral("USER") : QStringLiteral("AUTO");
    m_userRetry = false;
    // Taken as a copy because events are posted below, and a reference into the holder's list
    // might not outlive the resulting change.
    const TenderEntity tender = tab->payment.tenders[size_t(index)];
    const QString step = QStringLiteral("startStep[") + QString::number(index) + QStringLiteral("] ");
    collectionTrace(step + trigger + u' ' + tender.id + u' ' + nameOf(tender.status));

    if (tender.status == TenderStatus::approved) {
        // With the mark dropped, renders made while the sale is being recorded come back to this
        // point. m_finalizing turns the extra finalise calls away.
        m_startedIndex = -1;
        advanceOrFinalize(index, tender.id);
        return;
    }
    // Stands ahead of the card branches so that a sale with a zero total goes on without asking
    // the terminal for anything.
    if (tab->total() <= Halalas()) {
        collectionTrace(step + QStringLiteral("free sale — nothing to collect"));
        m_startedIndex = -1;
        advanceOrFinalize(index, tender.id);
        return;
    }
    if (tender.needsRecheck()) {
        // Limits the automatic recheck to one per tender. The mark is dropped below, so the next
        // render returns here and would otherwise post the same recheck again. Later checks of it
        // come from the cashier's own actions.
        if (cardCheckingCurrent(tender) || m_recheckedId == tender.id) {
            return;
        }
        m_recheckedId = tender.id;
        collectionTrace(step + tender.id + QStringLiteral(" is ") + nameOf(tender.status) + QStringLiteral(" — verifying"));
        m_services.card->add(CardPaymentEvents::Recheck{tender.id});
        m_startedIndex = -1;
        return;
    }
    // Cash needs no start. The step stays marked as begun and waits for onCashConfirmed.
    if (!tender.isCard()) {
        return;
    }
    if (!terminalCanCharge()) {
        collectionTrace(step + QStringLiteral("terminal not ready"));
        // Dropping the mark lets the next render try again, for instance after the terminal has
        // reported a new state. Meanwhile the grace timer limits how long the cashier waits
        // without a message.
        m_startedIndex = -1;
        startNotReadyGrace();
        return;
    }
    cancelNotReadyGrace();
    // Whole halalas: the tender's amount held to what is still outstanding.
    const Halalas amount = min(tender.amount, tab->outstanding());
    // Reached when earlier payments already cover the sale. The step stops with an error instead
    // of sending a zero or negative amount to the terminal.
    if (amount <= Halalas()) {
        collectionTrace(step + tender.id + QStringLiteral(" has nothing left to charge"));
        failStep(CheckoutTexts::nothingLeftToCharge());
        return;
    }
    if (tender.amount > amount) {
        collectionTrace(step + tender.id + u' ' + tender.amount.text() + QStringLiteral(" → ") + amount.text());
        // The stored tender is lowered as well, because the step view, the summary and the
        // recorded sale all read the amount from it.
        m_services.orders->add(PosOrdersEvents::UpdateTender{tender.id, amount.toRiyals()});
    }
    // Affects the trace only: it makes visible a charge of a tender that is no longer idle and
    // that no retry tap asked for.
    if (trigger == QLatin1String("AUTO") && tender.status != TenderStatus::idle) {
        collectionTrace(step + QStringLiteral("AUTO-CHARGING ") + nameOf(tender.status) + QStringLiteral(" tender — no cashier asked"));
    }
    // The amount travels as a whole number of halalas, so 30.00 riyals go on as 3000.
    fireAndForget(chargeAfterSessionCheck(index, tender.id, amount.count()));
}

// Reads the till session and posts the charge if the step is still the one it was started for. The
// id is taken by value because the coroutine can outlive the tender that startCurrentStep was
// working on.
QCoro::Task<void> PaymentCollectionPane::chargeAfterSessionCheck(int index, QString tenderId, qint64 amountHalalas)
{
    // A card is charged only for a sale that can be recorded afterwards.
    std::optional<TillSessionConfig> session;
    m_sessionCheckRunning = true;
    if (m_services.openSession) {
        // A read that throws leaves the session empty, which is then handled like having none
        // open: in doubt the card is not charged.
        try {
            session = co_await guardedBy(this, m_services.openSession());
        } catch (const std::exception& error) {
            logger().warning(QStringLiteral("[Collection] the till session could not be read: ")
                             + QString::fromUtf8(error.what()));
        }
    } else {
        // Without a source for sessions there is nothing to check, so an empty config stands in
        // for an open session and the charge goes ahead.
        session = TillSessionConfig{};
    }
    m_sessionCheckRunning = false;
    // Looked up afresh, since the cashier may have cancelled, switched sales or met an error
    // during the read. A charge begun for step 0 is dropped if the sale now stands at step 1, or
    // if m_startedIndex was set back to -1 in the meantime.
    const SectionState* tab = activeTab();
    const TenderEntity* tender = tab ? currentTender(*tab) : nullptr;
    if (!tender || tab->payment.collectionIndex != index || tender->id != tenderId || tab->payment.collectionError
        || m_startedIndex != index) {
        collectionTrace(QStringLiteral("charge of ") + tenderId + QStringLiteral(" dropped — the step moved on meanwhile"));
        co_return;
    }
    if (!session) {
        // The flag makes the error view name the missing session in its title. A later retry
        // clears the error and runs this whole check again.
        m_sessionMissing = true;
        failStep(sessionMissingHint());
        co_return;
    }
    m_sessionMissing = false;
    // The tender's id is sent along with the request. Card states are matched to steps by
    // comparing their intent with that id, so a different id here would leave the answer without a
    // step.
    m_services.card->add(CardPaymentEvents::Charge{CardPaymentRequest{tenderId, amountHalalas, tenderId}});
}

// Gives the reader time to come up before the step fails. A timer already running is left alone:
// startCurrentStep can arrive here repeatedly, and starting over each time would keep putting the
// error off.
void PaymentCollectionPane::startNotReadyGrace()
{
    if (m_notReadyGrace && m_notReadyGrace->isActive()) {
        return;
    }
    m_notReadyGrace = clock().schedule(kNotReadyGrace, false, this, [this] {
        if (!m_services.card) {
            return;
        }
        // Checked again when the time is up, because the reader may have become usable or begun a
        // charge by then, and an error would cover a step that is under way.
        if (std::holds_alternative<CardPaymentStates::Charging>(m_services.card->state()) || terminalCanCharge()) {
            return;
        }
        collectionTrace(QStringLiteral("terminal still not ready after 10s"));
        // This error also keeps scheduleStart from trying further. A Ready state clears it if the
        // tender needs no recheck, and so does the cashier's retry.
        m_services.orders->add(PosOrdersEvents::SetCollectionError{textIn(this, CheckoutTexts::cardReaderUnavailable())});
    });
}

// Used when a charge can go ahead, on cancelling and on destruction, so that an old timeout does
// not put its error on a step that has moved on.
void PaymentCollectionPane::cancelNotReadyGrace()
{
    if (m_notReadyGrace) {
        m_notReadyGrace->cancel();
        m_notReadyGrace.reset();
    }
}

// Shows the approval for kApprovalShown and then moves to the next tender, or finalises after the
// last one.
void PaymentCollectionPane::onCardApproved(const QString& intentId)
{
    // Approved and AlreadySettled both lead here, and a recheck can report an intent that was
    // already approved. Acting on it twice would skip a tender or finalise a second time.
    if (m_lastApprovalId == intentId) {
        collectionTrace(QStringLiteral("duplicate approval ") + intentId + QStringLiteral(" ignored — already acted on"));
        return;
    }
    m_lastApprovalId = intentId;
    collectionTrace(QStringLiteral("approved ") + intentId);
    // An earlier error may still stand on the step, for example when a recheck finds that a card
    // in doubt was charged after all.
    if (const SectionState* tab = activeTab(); tab && tab->payment.collectionError) {
        m_services.orders->add(PosOrdersEvents::SetCollectionError{});
    }
    m_approvedShownId = intentId;
    scheduleRender();
    // Only the intent id is carried into the timer. Tab, tender and step are read again when it
    // fires, as the sale can change while the approval is on screen.
    clock().schedule(kApprovalShown, false, this, [this, intentId] {
        const SectionState* tab = activeTab();
        if (!tab) {
            return;
        }
        const TenderEntity* tender = currentTender(*tab);
        const int index = tab->payment.collectionIndex;
        if (!tender || tender->id != intentId || tab->viewMode != PosViewMode::collecting) {
            // The collection moved on (paused, cancelled) while the approval showed.
            m_approvedShownId.reset();
            scheduleRender();
            return;
        }
        // With three tenders, indexes 0 and 1 advance; index 2 falls through to the finalisation
        // below.
        if (index + 1 < int(tab->payment.tenders.size())) {
            m_approvedShownId.reset();
            scheduleRender();
            m_services.orders->add(PosOrdersEvents::AdvanceCollectionStep{});
            return;
        }
        const std::shared_ptr<PosOrdersBloc> orders = m_services.orders;
        // The lambda takes parameters and captures nothing. Captures of a coroutine lambda live in
        // the closure, which is gone once this statement ends, while parameters are copied into
        // the coroutine and last through its waits.
        fireAndForget([](PaymentCollectionPane* self, std::shared_ptr<PosOrdersBloc> orders, QString id) -> QCoro::Task<void> {
            // finalizeOrder passes on the tenders as the tab holds them, so the approval has to
            // reach the orders holder first; otherwise the sale could be recorded with this card
            // not yet approved.
            co_await guardedBy(self, orders->approvalApplied(id));
            co_await self->finalizeOrder();
        }(this, orders, intentId));
    });
}

// The text is stored already translated, in the language of the moment. As long as the error
// stands, scheduleStart does not begin the step again.
void PaymentCollectionPane::failStep(const BilingualText& message)
{
    collectionTrace(QStringLiteral("charge failed"));
    m_services.orders->add(PosOrdersEvents::SetCollectionError{textIn(this, message)});
}

// One button serves four cases, tested in order: a sale not recorded, a charge without an answer,
// a terminal that is down, and a plain new attempt. The first two never clear the collection error
// themselves, so they cannot lead straight to a second charge.
void PaymentCollectionPane::onRetryCard()
{
    if (m_retryCoolingDown) {
        return;
    }
    // Set before anything is posted, so a quick second tap returns at the top. When the cooldown
    // ends, another render enables the button again.
    m_retryCoolingDown = true;
    if (m_retryCooldown) {
        m_retryCooldown->cancel();
    }
    m_retryCooldown = clock().schedule(kRetryCooldown, false, this, [this] {
        m_retryCoolingDown = false;
        scheduleRender();
    });
    scheduleRender();
    const SectionState* tab = activeTab();
    if (!tab) {
        return;
    }
    if (m_finalizeError) {
        // The money is taken; only the record is missing.
        m_finalizeError.reset();
        fireAndForget(finalizeOrder());
        return;
    }
    const TenderEntity* tender = currentTender(*tab);
    if (!tender) {
        return;
    }
    if (tender->needsRecheck()) {
        collectionTrace(QStringLiteral("recheck ") + tender->id);
        // Asks how the earlier charge ended instead of making a new one. The answer comes back
        // through onCardState.
        m_services.card->add(CardPaymentEvents::Recheck{tender->id});
        return;
    }
    if (terminalDown()) {
        collectionTrace(QStringLiteral("reconnect"));
        m_services.card->add(CardPaymentEvents::Reconnect{});
    } else {
        collectionTrace(QStringLiteral("retry ") + tender->id);
        m_userRetry = true;
    }
    // Both are needed to begin the step again: scheduleStart turns back while an error stands, and
    // startCurrentStep turns back while the index is marked as started.
    m_services.orders->add(PosOrdersEvents::SetCollectionError{});
    m_startedIndex = -1;
    scheduleRender();
}

// Accepts one confirmation per step and passes it on to confirmCash. Taps made while cash is being
// written or the sale is being recorded are ignored.
void PaymentCollectionPane::onCashConfirmed()
{
    const SectionState* tab = activeTab();
    if (!tab || m_recordingCash || m_finalizing) {
        return;
    }
    const int index = tab->payment.collectionIndex;
    const int count = int(tab->payment.tenders.size());
    if (index >= count || m_cashConfirmedAt == index) {
        return;
    }
    const TenderEntity& tender = tab->payment.tenders[size_t(index)];
    // Marked before the write begins, so a second tap during it is turned away above. A failed
    // write removes the mark, and onOrders removes it once the step has moved on.
    m_cashConfirmedAt = index;
    m_cashError.reset();
    // Of two tenders, index 1 is the last, since 1 + 1 >= 2; confirmCash then finalises instead of
    // advancing.
    fireAndForget(confirmCash(index, tender.id, index + 1 >= count));
}

// Writes the outcome first and changes the sale's state afterwards, so a write that throws leaves
// the tender unapproved and the step where it was.
QCoro::Task<void> PaymentCollectionPane::confirmCash(int index, QString tenderId, bool last)
{
    collectionTrace(QStringLiteral("cash confirmed at step ") + QString::number(index) + QStringLiteral(" of ")
          + QString::number(activeTab() ? activeTab()->payment.tenders.size() : 0));
    m_recordingCash = true;
    // Drawn at once and not on the next turn, so the button shows as busy before the write is
    // waited for.
    render();
    int rows = 0;
    if (m_services.recordTenderOutcome) {
        try {
            rows = co_await guardedBy(this, m_services.recordTenderOutcome(tenderId, QStringLiteral("approved")));
        } catch (const std::exception& error) {
            // The cashier holds the cash: the step stays, and Confirm
            // records it again.
            logger().error(QStringLiteral("[Collection] cash ") + tenderId + QStringLiteral(" confirmed but the write failed (")
                               + QString::fromUtf8(error.what()) + QStringLiteral(") — the step stays for another Confirm"),
                           LoggedError::current());
            m_recordingCash = false;
            m_cashConfirmedAt.reset();
            m_cashError = CheckoutTexts::cashNotRecorded();
            render();
            co_return;
        }
    }
    m_recordingCash = false;
    // Zero rows is traced but does not stop the sale; only an exception does. It also happens when
    // no recorder is set.
    if (rows == 0) {
        collectionTrace(QStringLiteral("cash ") + tenderId
              + QStringLiteral(" confirmed but no draft row carries it — the draft write failed earlier, so this collection is not on disk"));
    }
    // The approval is posted ahead of the advance, while the confirmed tender is still the current
    // one.
    m_services.orders->add(PosOrdersEvents::UpdateTenderStatus{tenderId, TenderStatus::approved});
    if (!last) {
        m_services.orders->add(PosOrdersEvents::AdvanceCollectionStep{});
        co_return;
    }
    // The sale handed over for recording is read from the tab, so the approval has to be in it
    // before finalising begins.
    co_await guardedBy(this, m_services.orders->approvalApplied(tenderId));
    co_await finalizeOrder();
}

// Serves both Cancel and Back. Without an approved payment the collection is cancelled; with one
// it is only paused, because that money has already been taken.
void PaymentCollectionPane::onCancelCollection()
{
    const SectionState* tab = activeTab();
    if (!tab) {
        return;
    }
    // Gathered before the cancel is posted, while the tab still carries its tenders.
    std::vector<QString> unanswered;
    for (const TenderEntity& tender : tab->payment.tenders) {
        if (tender.needsRecheck()) {
            unanswered.push_back(tender.id);
        }
    }
    const bool locked = tab->hasLockedPayments();
    collectionTrace(QStringLiteral("cancel pressed — locked(approved)=") + flagText(locked) + QStringLiteral(", unansweredCards=")
          + QString::number(unanswered.size()));
    // The local marks are dropped on both ways out, so a collection resumed later starts its step
    // and asks for cash afresh.
    cancelNotReadyGrace();
    m_finalizeError.reset();
    m_cashError.reset();
    m_cashConfirmedAt.reset();
    m_startedIndex = -1;
    if (locked) {
        // An approved card charge stands: the sale goes back to the payment
        // pane with every tender as it is.
        m_services.orders->add(PosOrdersEvents::PauseCollection{});
        return;
    }
    m_services.orders->add(PosOrdersEvents::CancelCollection{});
    // Cancelling the sale does not undo a charge that may have gone through, so the terminal is
    // asked about every card left without an answer.
    for (const QString& id : unanswered) {
        collectionTrace(QStringLiteral("recheck ") + id + QStringLiteral(" after cancel"));
        m_services.card->add(CardPaymentEvents::Recheck{id});
    }
}

// Records the sale and hands its receipt to the orders holder. An approval, a cash confirmation, a
// retry and a start on an approved tender can all lead here, so it turns away a second run as well
// as a sale that is completed or no longer being collected.
QCoro::Task<void> PaymentCollectionPane::finalizeOrder()
{
    if (m_finalizing) {
        collectionTrace(QStringLiteral("finalize ignored — already in progress"));
        co_return;
    }
    const SectionState* tab = activeTab();
    if (!tab || tab->viewMode != PosViewMode::collecting || tab->payment.completedReceiptData || !m_services.finalizeSale) {
        co_return;
    }
    // Raised before the wait so that calls arriving meanwhile stop at the top, and lowered again
    // on success and failure alike. The render below switches to the completing view.
    m_finalizing = true;
    m_finalizeError.reset();
    render();
    Stopwatch watch;
    watch.start();
    // All parameters are filled from this one copy, so the lines, tenders and totals belong to the
    // same state of the sale.
    const SectionState sale = *tab;
    FinalizeSaleParams params;
    params.orderId = sale.order.id;
    params.draftOrderId = sale.order.draftOrderId;
    params.cartLines = sale.order.items;
    params.tenders = sale.payment.tenders;
    const SaleTotals totals = sale.totals();
    params.subtotal = totals.subtotal;
    params.taxTotal = totals.taxTotal;
    params.discountTotal = totals.discountTotal;
    params.total = totals.total;
    if (sale.order.selectedCustomer) {
        params.customerId = sale.order.selectedCustomer->id;
    }
    // The coroutine holds its own share of the use case, which keeps it alive until the wait is
    // over.
    const std::shared_ptr<FinalizeSaleUseCase> finalize = m_services.finalizeSale;
    std::optional<FinalizedSale> done;
    std::exception_ptr failure;
    try {
        done = co_await guardedBy(this, (*finalize)(std::move(params)));
    } catch (const std::exception&) {
        // Kept for later, so that the timing and the lowering of m_finalizing are written once for
        // both outcomes.
        failure = std::current_exception();
    }
    const QString ms = QString::number(watch.elapsedMicros() / 1000);
    m_finalizing = false;
    if (done) {
        // Reference and PDF are stored before the completion is posted, because the success view
        // built in response takes m_receiptPdf as it finds it.
        m_reference = done->referenceNumber;
        m_receiptPdf = done->pdfBytes;
        collectionTrace(QStringLiteral("finalize OK in ") + ms + QStringLiteral("ms — reference=") + done->referenceNumber);
        m_services.orders->add(PosOrdersEvents::CollectionComplete{std::make_shared<const ReceiptData>(done->receipt)});
    } else {
        QString what;
        try {
            // Only exceptions derived from std::exception were stored above, so the handler here
            // covers whatever comes out.
            std::rethrow_exception(failure);
        } catch (const std::exception& error) {
            what = QString::fromUtf8(error.what());
        }
        logger().error(QStringLiteral("[Collection] finalize FAILED after ") + ms
                           + QStringLiteral("ms — cards are already charged, order not completed. reference=")
                           + m_reference.value_or(QStringLiteral("-")) + QStringLiteral(": ") + what);
        // buildStep tests the approval before the finalisation error, so the failure would stay
        // hidden behind the approved view if this were left set.
        m_approvedShownId.reset();
        const BilingualText text = finalizeFailureText(failure);
        // While this is set, scheduleStart begins nothing and the retry button records the sale
        // again without touching the card.
        m_finalizeError = text;
        AppFlash::show(this, {.status = AppFlashStatus::error, .title = textIn(this, CheckoutTexts::orderFailed()) + textIn(this, text)});
    }
    render();
}

// ---- drawing ----

void PaymentCollectionPane::resizeEvent(QResizeEvent* event)
{
    // Against the form last built, not the old size: the first size a pane
    // gets comes with none, and a pane built before it was laid out has the
    // narrow form.
    QWidget::resizeEvent(event);
    if (m_renderedCompact && *m_renderedCompact != isCompact()) {
        scheduleRender();
    }
}

void PaymentCollectionPane::scheduleRender() { runOnceNextTurn(this, m_renderPending, [this] { render(); }); }

QString PaymentCollectionPane::stepKind() const
{
    if (m_success) {
        return QStringLiteral("success");
    }
    if (m_step) {
        return m_step->kind();
    }
    // Covers the spinner, which has no step frame to ask; buildStep writes its kind here directly.
    return m_shownKind;
}

QString PaymentCollectionPane::stepTitle() const { return m_step ? m_step->title() : QString(); }

QString PaymentCollectionPane::stepMessage() const { return m_step ? m_step->subtitle() : QString(); }

AppActionButton* PaymentCollectionPane::stepButton(const QString& name) const
{
    if (!m_step) {
        return nullptr;
    }
    auto* button = m_step->findChild<AppActionButton*>(name);
    // Visibility is judged relative to the step, so a button counts even while the window itself
    // is not shown. One that is hidden within the step gives null.
    return button && button->isVisibleTo(m_step) ? button : nullptr;
}

// Builds the whole body anew from the holders' state and swaps it for the old one. buildStep and
// buildSuccess set m_step and m_success along the way, so both point into the body on display.
void PaymentCollectionPane::render()
{
    const SectionState* tab = activeTab();
    // Noted before the swap, since the focused widget goes away with the old body. The object name
    // is what lets the focus be found again, which is why the buttons need stable names.
    const QString focusedName = focusWidget() && isAncestorOf(focusWidget()) ? focusWidget()->objectName() : QString();
    if (!tab) {
        if (m_body) {
            m_root->removeWidget(m_body);
            m_body->deleteLater();
        }
        m_step = nullptr;
        m_success = nullptr;
        m_shownKind.clear();
        return;
    }
    const bool compact = isCompact();
    m_renderedCompact = compact;
    if (tab->payment.completedReceiptData) {
        // Order 12 in the wide form has the key "12/wide". Another render with the same key leaves
        // the success view untouched, while narrowing the window gives "12/compact" and a new
        // view.
        const QString key = QString::number(tab->order.id) + (compact ? QStringLiteral("/compact") : QStringLiteral("/wide"));
        if (m_success && m_successKey == key) {
            return;
        }
        m_successKey = key;
    } else {
        m_successKey.clear();
    }
    auto* body = new QWidget(this);
    // Cleared so that a body without a step frame or a success view does not leave a pointer to
    // the previous one.
    m_step = nullptr;
    m_success = nullptr;
    if (!compact) {
        auto* row = new QHBoxLayout(body);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        row->addWidget(buildSummary(*tab), 6);
        auto* side = new SidePaneBox(body);
        auto* sideColumn = new QVBoxLayout(side);
        sideColumn->setContentsMargins(0, 0, 0, 0);
        sideColumn->addWidget(tab->payment.completedReceiptData ? buildSuccess(*tab, false) : buildStep(*tab, false));
        row->addWidget(side, 4);
    } else {
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(12, 12, 12, 12);
        column->setSpacing(12);
        if (tab->payment.completedReceiptData) {
            column->addWidget(buildSuccess(*tab, true));
        } else {
            if (tab->payment.tenders.size() > 1) {
                column->addWidget(new ProgressDotsRow(int(tab->payment.tenders.size()), tab->payment.collectionIndex, body));
            }
            // The narrow form's card around the step.
            auto* card = new PanelBox(12, [](const QWidget* w) { return colorScheme(w).surfaceContainerLowestOr(); },
                                      [](const QWidget* w) { return withAlpha(colorScheme(w).outlineVariant, 0.5); }, body);
            auto* cardColumn = new QVBoxLayout(card);
            cardColumn->setContentsMargins(16, 16, 16, 16);
            cardColumn->addWidget(buildStep(*tab, true));
            column->addWidget(card, 1);
        }
    }
    if (m_body) {
        // The layout hands back the old item, which is ours to delete.
        delete m_root->replaceWidget(m_body, body);
        // The old body is freed later, not here: confirming cash renders directly from the tap,
        // while the tapped button inside that body is still handling it.
        m_body->hide();
        m_body->deleteLater();
    } else {
        m_root->addWidget(body);
    }
    m_body = body;
    const QString kind = stepKind();
    // A new step view takes the focus; the same one keeps it where it was.
    if (m_step && (kind != m_shownKind || !focusedName.isEmpty())) {
        QWidget* target = focusedName.isEmpty() ? nullptr : m_step->findChild<QWidget*>(focusedName);
        // Going from the waiting view, focused on "backLink", to an error view finds no button of
        // that name, so the first button found there takes the focus.
        if (!target && kind != m_shownKind) {
            const QList<AppActionButton*> buttons = m_step->findChildren<AppActionButton*>();
            target = buttons.isEmpty() ? nullptr : buttons.first();
        }
        if (target && isVisible()) {
            target->setFocus(Qt::OtherFocusReason);
        }
    }
    m_shownKind = kind;
    // Asked for whenever a body has been built; the guards in scheduleStart and startCurrentStep
    // decide whether anything begins. The call is queued, so the new body is in place by then.
    scheduleStart();
}

// Builds the wide form's left side: the total, a row per tender when there are several, and a
// closing line. The closing text and amount are also kept in members.
QWidget* PaymentCollectionPane::buildSummary(const SectionState& tab)
{
    // Made inside the pane, so that its rows read the window's language.
    auto* summary = new QWidget(this);
    auto* column = new QVBoxLayout(summary);
    column->setContentsMargins(32, 24, 32, 24);
    column->setSpacing(0);
    column->addStretch(1);
    const bool allCollected = bool(tab.payment.completedReceiptData);
    const int index = tab.payment.collectionIndex;
    const auto& tenders = tab.payment.tenders;
    auto* total = sarPriceView(tab.total(), TextRole::displayMedium, 700, {}, summary);
    SarPrice::Args big;
    big.amount = tab.total().text();
    TextStyle style = textTheme(this).headlineLarge().withWeight(700);
    style.size = 48;
    big.style = style;
    delete total;
    auto* totalView = new SarPrice(big, summary);
    totalView->setObjectName(QStringLiteral("collectionTotal"));
    column->addWidget(totalView, 0, Qt::AlignHCenter);
    column->addSpacing(24);
    if (tenders.size() > 1) {
        for (size_t i = 0; i < tenders.size(); ++i) {
            if (i > 0) {
                // The connector leads into row i, so it is set once that step is reached: at index
                // 1 the one before row 1 is on and the one before row 2 is off.
                auto* connector = new StepConnector(allCollected || int(i) <= index, summary);
                column->addWidget(connector, 0, Qt::AlignHCenter);
            }
            CollectionRowStatus status = CollectionRowStatus::toCome;
            // At index 1 of three tenders the rows read done, current and to come; once the
            // receipt exists all are done.
            if (allCollected || int(i) < index) {
                status = CollectionRowStatus::done;
            } else if (int(i) == index) {
                status = CollectionRowStatus::current;
            }
            const QString subtitle = tenders[i].isCard() ? textIn(this, posTenderMethodLabel(tenders[i].method)) : QString();
            column->addWidget(new CollectionTenderStep(tenders[i], status, subtitle, summary));
        }
    }
    column->addStretch(1);
    auto* line = new QFrame(summary);
    line->setFrameShape(QFrame::HLine);
    column->addWidget(line);
    column->addSpacing(12);
    // What is left once the current tender is paid. For 100.00 split into 40.00, 35.00 and 25.00,
    // index 1 gives 100.00 - 40.00 - 35.00 = 25.00. The second bound in the loop covers an index
    // past the end.
    Halalas after = tab.total();
    for (int i = 0; i < index && i < int(tenders.size()); ++i) {
        after -= tenders[size_t(i)].amount;
    }
    if (const TenderEntity* current = currentTender(tab)) {
        after -= current->amount;
    }
    const bool last = index >= int(tenders.size()) - 1;
    const AppStatusTones tones = colors(this).tones;
    BilingualText label = CheckoutTexts::remainingAfterThis();
    QColor labelColor = tones.warning.foreground;
    // Tenders can exceed the total, as with 100.00 in cash for a sale of 85.00; the closing line
    // then shows zero and not -15.00.
    Halalas amount = max(after, Halalas());
    if (allCollected) {
        label = CheckoutTexts::allCollected();
        labelColor = tones.success.foreground;
        amount = tab.total();
    } else if (last) {
        label = CheckoutTexts::finalPayment();
        labelColor = tones.success.foreground;
    }
    m_closingLabel = textIn(this, label);
    m_closingAmount = amount.text();
    auto* closing = new QHBoxLayout;
    auto* closingLabel = new KitLabel(m_closingLabel, TextRole::titleMedium, [labelColor](const QWidget*) { return labelColor; },
                                      summary);
    closingLabel->setObjectName(QStringLiteral("closingLabel"));
    closingLabel->setWeight(700);
    closing->addWidget(closingLabel);
    closing->addStretch(1);
    closing->addWidget(sarPriceView(amount, TextRole::displaySmall, 700, {}, summary));
    column->addLayout(closing);
    return summary;
}

QWidget* PaymentCollectionPane::backLink()
{
    auto* link = new AppActionButton({.label = textIn(this, CheckoutTexts::back()),
                                      .icon = isRightToLeft() ? mirrored(BarGlyphs::back()) : BarGlyphs::back(),
                                      .onTap = [this] { onCancelCollection(); },
                                      .primary = false,
                                      .backgroundColor = QColor(Qt::transparent),
                                      .foregroundColor = colorScheme(this).onSurfaceVariantOr(),
                                      .borderColor = QColor(Qt::transparent)});
    link->setObjectName(QStringLiteral("backLink"));
    link->setOncePerTurn(true);
    return link;
}

// The frame shared by the failure views. The fault picks the icon, tone and fallback title, and a
// remedy takes the place of Retry as the main button. With retryFinalizes the main button stays
// Retry, because onRetryCard is what records the unfinished sale again.
QWidget* PaymentCollectionPane::errorView(const SectionState& tab, Fault fault, const QString& title,
                                          const QString& message, std::optional<TerminalFix> remedy, bool compact,
                                          bool retryFinalizes)
{
    const AppStatusTones tones = colors(this).tones;
    ToneColors tone = tones.danger;
    StrokeIcon icon = AppGlyphs::close();
    BilingualText faultTitle = CheckoutTexts::paymentDeclined();
    switch (fault) {
    case Fault::declined: break;
    case Fault::atRisk:
        tone = tones.warning;
        icon = AppGlyphs::warningTriangle();
        faultTitle = CheckoutTexts::cardMayHaveBeenCharged();
        break;
    case Fault::terminalDown:
        icon = PosGlyphs::cardOff();
        faultTitle = CheckoutTexts::terminalUnavailable();
        break;
    }
    const TenderEntity* tender = currentTender(tab);
    QList<QWidget*> actions;
    const bool connecting = m_services.card && std::holds_alternative<CardPaymentStates::Connecting>(m_services.card->state());
    QString mainLabel = textIn(this, fault == Fault::atRisk ? CheckoutTexts::checkAgain() : CheckoutTexts::retry());
    QString mainName = fault == Fault::atRisk ? QStringLiteral("checkAgain") : QStringLiteral("retry");
    std::function<void()> mainAction = [this] { onRetryCard(); };
    bool mainIsRetry = true;
    if (remedy && !retryFinalizes) {
        mainLabel = TerminalFixCopy::label(this, *remedy);
        mainName = QStringLiteral("remedy");
        const TerminalFix fix = *remedy;
        mainAction = [this, fix] {
            if (m_services.card && m_services.systemSettings) {
                TerminalFixCopy::run(fix, *m_services.card, *m_services.systemSettings);
            }
        };
        // The cooldown belongs to onRetryCard, so a remedy button stays enabled while it runs.
        mainIsRetry = false;
    }
    auto* main = new AppActionButton({.label = mainLabel,
                                      .onTap = mainAction,
                                      .primary = true,
                                      .style = AppButtonStyles::primaryOf(),
                                      .loading = fault == Fault::terminalDown && connecting,
                                      .enabled = !(mainIsRetry && m_retryCoolingDown)});
    main->setObjectName(mainName);
    main->setOncePerTurn(true);
    actions << main;
    // The main button is taken by the remedy here, so a second button is needed for trying again
    // once the cashier is back from the settings.
    if (remedy && !retryFinalizes && TerminalFixCopy::opensSettings(*remedy)) {
        auto* retry = new AppActionButton({.label = textIn(this, CheckoutTexts::retry()),
                                           .onTap = [this] { onRetryCard(); },
                                           .primary = false,
                                           .enabled = !m_retryCoolingDown});
        retry->setObjectName(QStringLiteral("retrySecondary"));
        retry->setOncePerTurn(true);
        actions << retry;
    }
    auto* cancel = new AppActionButton({.label = textIn(this, CheckoutTexts::cancel()),
                                        .onTap = [this] { onCancelCollection(); },
                                        .primary = false});
    cancel->setObjectName(QStringLiteral("cancelCollection"));
    cancel->setOncePerTurn(true);
    actions << cancel;
    const int index = tab.payment.collectionIndex;
    // buildStep casts the result back to this type without a check, so it must stay a
    // CollectionStepFrame on every path.
    return new CollectionStepFrame({.kind = QStringLiteral("error"),
                                    .stepLabel = textIn(this, CheckoutTexts::stepOf(index + 1, int(tab.payment.tenders.size()))),
                                    .amount = tender ? std::optional(tender->amount) : std::nullopt,
                                    .visual = new GlyphBadge(icon, compact ? 72 : 56, compact ? 36 : 28, tone.foreground,
                                                             tone.background),
                                    .title = title.isEmpty() ? textIn(this, faultTitle) : title,
                                    .titleColor = tone.foreground,
                                    .subtitle = message,
                                    .actions = actions,
                                    .compact = compact});
}

// The order of the tests sets which view wins: recording the sale, a fresh approval, a running
// check, a failed recording, an open card outcome, and only then the waiting, cash and plain error
// views. Moving one can offer a payment while an earlier one is unsettled.
QWidget* PaymentCollectionPane::buildStep(const SectionState& tab, bool compact)
{
    const TenderEntity* tender = currentTender(tab);
    if (!tender) {
        auto* holder = new QWidget;
        auto* column = new QVBoxLayout(holder);
        column->addStretch(1);
        column->addWidget(new AppSpinner({.size = 32}), 0, Qt::AlignCenter);
        column->addStretch(1);
        m_shownKind = QStringLiteral("spinner");
        return holder;
    }
    const AppStatusTones tones = colors(this).tones;
    const int index = tab.payment.collectionIndex;
    const QString stepLabel = textIn(this, CheckoutTexts::stepOf(index + 1, int(tab.payment.tenders.size())));
    // Fills in what the step views have in common and records the frame as m_step. The label,
    // amount and compact flag are overwritten, so callers need not set them.
    const auto frame = [&](CollectionStepFrame::Args args) {
        args.stepLabel = stepLabel;
        args.amount = tender->amount;
        args.compact = compact;
        auto* made = new CollectionStepFrame(std::move(args));
        m_step = made;
        return made;
    };
    const auto checking = [&](const BilingualText& message) {
        return frame({.kind = QStringLiteral("checking"),
                      .visual = new AppSpinner({.size = compact ? 72.0 : 56.0, .strokeWidth = 3}),
                      .title = textIn(this, message)});
    };
    const bool hasError = tab.payment.collectionError.has_value();
    if (m_finalizing) {
        return checking(CheckoutTexts::completingSale());
    }
    if (m_approvedShownId && *m_approvedShownId == tender->id) {
        PoppingGlyph::Args pop;
        pop.glyph = AppGlyphs::check();
        pop.diameter = compact ? 72 : 56;
        pop.glyphSize = compact ? 36 : 28;
        pop.glyphColor = tones.success.foreground;
        pop.fill = tones.success.background;
        pop.duration = std::chrono::milliseconds(450);
        const QColor success = tones.success.foreground;
        return frame({.kind = QStringLiteral("cardApproved"),
                      .visual = new PoppingGlyph(pop),
                      .title = textIn(this, CheckoutTexts::cardApproved()),
                      .titleColor = success,
                      .subtitle = textIn(this, CheckoutTexts::transactionAuthorized()),
                      .subtitleColor = success});
    }
    // Tested before the error views, so a recheck shows as progress even if the tender still
    // carries an error.
    if (cardCheckingCurrent(*tender)) {
        return checking(CheckoutTexts::verifyingPayment());
    }
    // The title reuses the flash's order-failed text, where the reason follows on the same line;
    // the colon is removed because here the reason stands below as the message.
    if (m_finalizeError && tender->status == TenderStatus::approved) {
        // The money is in: offering another charge here would take it twice.
        auto* view = errorView(tab, Fault::declined,
                               textIn(this, CheckoutTexts::orderFailed()).trimmed().remove(u':').trimmed(),
                               textIn(this, *m_finalizeError), std::nullopt, compact, true);
        m_step = static_cast<CollectionStepFrame*>(view);
        return view;
    }
    // Catches a charge with an open outcome even before an error has been posted for it. The
    // tender's own running charge is left out, as it simply has no answer yet.
    if (!hasError && tender->needsRecheck() && !cardChargingCurrent(*tender)) {
        auto* view = errorView(tab, Fault::atRisk, QString(), textIn(this, CheckoutTexts::dontTakePaymentAgain()), std::nullopt,
                               compact);
        m_step = static_cast<CollectionStepFrame*>(view);
        return view;
    }
    if (!hasError && tender->isCard()) {
        // A blocked reader is shown as soon as it reports, with its own text and remedy, though
        // the step carries no collection error.
        if (m_terminalError) {
            auto* view = errorView(tab, Fault::terminalDown, QString(),
                                   TerminalErrorCopy::localized(this, *m_terminalError, m_terminalErrorDetail),
                                   TerminalErrorCopy::fix(*m_terminalError), compact);
            m_step = static_cast<CollectionStepFrame*>(view);
            return view;
        }
        auto* glyph = new GlyphBadge(MoneyGlyphs::creditCard(), compact ? 72 : 56, compact ? 36 : 28, tones.info.foreground,
                                     tones.info.background);
        auto* pulse = new AppPulse(glyph, AppPulseStyle::fade, true);
        auto* pill = new QWidget;
        auto* pillRow = new QHBoxLayout(pill);
        pillRow->setContentsMargins(0, 0, 0, 0);
        pillRow->addStretch(1);
        pillRow->addWidget(AppPill::tone({.label = textIn(this, CheckoutTexts::waitingForTerminal()),
                                          .tone = AppPillTone::info,
                                          .size = AppPillSize::lg,
                                          .uppercase = false,
                                          .icon = std::function<QWidget*()>([color = tones.info.foreground] {
                                              return static_cast<QWidget*>(new AppDotLoader({.color = color}));
                                          })},
                                         pill));
        pillRow->addStretch(1);
        QWidget* footer = nullptr;
        const auto* charging = m_services.card ? std::get_if<CardPaymentStates::Charging>(&m_services.card->state()) : nullptr;
        // Back is withheld only while this tender's own charge runs and can no longer be
        // cancelled; leaving then would abandon a charge that may still go through. A charge for
        // another intent does not remove it.
        if (!(charging && charging->intentUuid == tender->id && !charging->cancellable)) {
            footer = backLink();
        }
        return frame({.kind = QStringLiteral("cardWaiting"),
                      .visual = pulse,
                      .title = textIn(this, CheckoutTexts::chargeCard()),
                      .subtitle = textIn(this, CheckoutTexts::chargeCardHint()),
                      .actions = {pill},
                      .footer = footer});
    }
    // Cards without an error were dealt with above, so what arrives here is treated as cash.
    if (!hasError) {
        QList<QWidget*> actions;
        if (m_cashError) {
            actions << new ZarvoErrorBanner(textIn(this, *m_cashError));
        }
        // The confirmed mark outlasts the write, so the button stays busy until the step has
        // actually moved on and does not invite a second confirmation in between.
        const bool recording = m_recordingCash || m_cashConfirmedAt == index;
        auto* confirm = new AppActionButton({.label = textIn(this, CheckoutTexts::cashReceivedConfirm()),
                                             .icon = AppGlyphs::check(),
                                             .onTap = [this] { onCashConfirmed(); },
                                             .primary = true,
                                             .style = AppButtonStyles::primaryOf(),
                                             .loading = recording});
        confirm->setObjectName(QStringLiteral("cashConfirm"));
        confirm->setOncePerTurn(true);
        actions << confirm;
        return frame({.kind = QStringLiteral("cash"),
                      .visual = new GlyphBadge(MoneyGlyphs::moneyBag(), compact ? 72 : 56, compact ? 36 : 28,
                                               tones.success.foreground, tones.success.background),
                      .title = textIn(this, CheckoutTexts::collectCash()),
                      .subtitle = textIn(this, CheckoutTexts::collectCashHint()),
                      .actions = actions,
                      .footer = backLink()});
    }
    // From here on the step carries a collection error. The fault is worked out from the tender
    // and terminal as they are now, while the message is the text stored when the step failed.
    const Fault fault = faultFor(*tender);
    std::optional<TerminalFix> remedy;
    // The reader's remedy is offered only for a terminal fault; it would not help with a declined
    // card or an open charge.
    if (fault == Fault::terminalDown && m_terminalError) {
        remedy = TerminalErrorCopy::fix(*m_terminalError);
    }
    // faultFor knows nothing of sessions and would leave a card title on this error, so the flag
    // puts the session's own title in its place.
    const QString title = m_sessionMissing ? textIn(this, CheckoutTexts::noOpenTillSession()) : QString();
    auto* view = errorView(tab, fault, title, *tab.payment.collectionError, remedy, compact);
    m_step = static_cast<CollectionStepFrame*>(view);
    return view;
}

// The receipt comes from the tab and the PDF from the last successful finalizeOrder.
QWidget* PaymentCollectionPane::buildSuccess(const SectionState& tab, bool compact)
{
    PaymentSuccessPane::Args args;
    args.receipt = tab.payment.completedReceiptData;
    args.receiptPdf = m_receiptPdf;
    args.tabId = QString::number(tab.order.id);
    args.compact = compact;
    args.tendered = tab.payment.tenders;
    // 100.00 tendered for a total of 85.00 gives 15.00 in change; an exact or smaller sum gives
    // zero, never a negative amount.
    const Halalas change = tab.tenderedAmount() - tab.total();
    args.change = change > Halalas() ? change : Halalas();
    // Made inside the pane, so it reads the pane's language and theme.
    auto* pane = new PaymentSuccessPane(std::move(args), m_services, this);
    m_success = pane;
    return pane;
}

} // namespace zarvo
