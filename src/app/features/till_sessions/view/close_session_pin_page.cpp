/*
 * Collects the employee id and PIN, sends one close request to the gate and follows the gate's
 * states until that request is answered. submit() stores a request number, and while it is set the
 * page counts as sending: onGateState() ignores the outcome of other requests, and new figures are
 * noted rather than acted on. An error ends the request and leaves the page open for another try;
 * NoSession ends it and leads to finishClose(). Every change of input, gate state or language goes
 * through refresh(), which sets the controls from the current members.
 */
#include "features/till_sessions/view/close_session_pin_page.h"

#include "core/helpers/clock.h"
#include "features/till_sessions/view/close_session_modal.h"
#include "features/till_sessions/view/close_session_summary_page.h"
#include "features/till_sessions/view/open_session_modal.h"
#include "features/till_sessions/view/till_session_glyphs.h"
#include "features/till_sessions/view/till_session_texts.h"
#include "ui/widgets/app_bar/bar_style.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/scopes.h"
#include "ui/layout/window_size.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_modal_shell.h"
#include "ui/widgets/inputs/app_input.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/modal_busy_lock.h"

#include <QApplication>
#include <QBoxLayout>
#include <QRegularExpression>

namespace zarvo {

namespace {

namespace T = TillSessionTexts;
namespace st = PosSessionGateStates;

// Falls back to the other language when the message has no text in the one shown, so a message
// given in English alone still appears on an Arabic screen.
QString pinMessageIn(const QWidget* context, const BilingualText& message)
{
    const QString& own = message.of(locale(context));
    return own.isEmpty() ? (isAr(context) ? message.en : message.ar) : own;
}

} // namespace

QString CloseSessionPinPage::pinError() const { return m_pinError ? pinMessageIn(this, *m_pinError) : QString(); }

CloseSessionPinPage::CloseSessionPinPage(std::shared_ptr<PosSessionGateBloc> gate, CloseSessionDraft& draft,
                                         std::function<void()> goToLanding, QWidget* parent)
    : QWidget(parent), m_gate(std::move(gate)), m_draft(draft), m_goToLanding(std::move(goToLanding))
{
    setObjectName(QStringLiteral("closeSessionPin"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Comes before refresh() and the scope watcher, since both use the inputs and buttons created
    // here. The busy lock does not exist yet at this point, which is why refresh() tests it for
    // null.
    build(QString(), QString());
    m_lock = ModalBusyLock::install(this, false);

    if (m_gate) {
        connect(m_gate.get(), &BlocBase::stateChanged, this, &CloseSessionPinPage::onGateState);
    }
    refresh();
    // A language change while the page is shown words it all again; what
    // was typed stays.
    watchScopes(this, [this](int) {
        if (isAr(this) != m_arabic) {
            // Asked before build(), which hides the old PIN field and so takes the focus from it;
            // afterwards there would be nothing left to tell.
            const bool hadFocus = m_pin->isAncestorOf(QApplication::focusWidget());
            build(m_employee->text(), m_pin->text());
            refresh();
            if (hadFocus) {
                m_pin->editor()->setFocus();
            }
        }
    });
}

void CloseSessionPinPage::build(const QString& employee, const QString& pin)
{
    // The old shell is hidden at once and deleted on a later event loop turn, so it does not show
    // beside the new one in the meantime.
    if (m_shell) {
        m_shell->hide();
        m_shell->deleteLater();
    }
    m_arabic = isAr(this);
    const auto text = [this](const BilingualText& t) { return textIn(this, t); };
    const bool rtl = isAr(this);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* line = new KitLabel(text(T::enterPinToClose()), TextRole::bodyMedium,
                              [](const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); });
    line->setWordWrap(true);
    column->addWidget(line);

    // The second handler reads m_pin when it runs, not now: the PIN input is created just below,
    // and again at each rebuild.
    m_employee = makeEmployeeIdInput(this, std::nullopt, [this] { refresh(); }, [this] { m_pin->editor()->setFocus(); });
    m_employee->setObjectName(QStringLiteral("closeEmployeeId"));
    m_pin = makePinInput(
        this,
        [this] {
            m_pinError.reset();
            refresh();
        },
        [this] {
            if (canSubmit()) {
                submit();
            }
        });
    m_pin->setObjectName(QStringLiteral("closePin"));
    QBoxLayout* fields = isCompactLayout(this) ? static_cast<QBoxLayout*>(new QVBoxLayout)
                                               : static_cast<QBoxLayout*>(new QHBoxLayout);
    fields->setSpacing(8);
    // Top-aligned: an error under one field leaves the other where it is.
    fields->addWidget(m_employee, 1, Qt::AlignTop);
    fields->addWidget(m_pin, 1, Qt::AlignTop);
    column->addLayout(fields);

    auto* actions = new QWidget;
    auto* buttons = new QHBoxLayout(actions);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(8);
    m_back = new AppActionButton({.label = text(T::back()),
                                  .icon = rtl ? mirrored(BarGlyphs::back()) : BarGlyphs::back(),
                                  .onTap = [this] {
                                      if (PagedModal* paged = PagedModal::of(this)) {
                                          paged->previous();
                                      }
                                  },
                                  .primary = false});
    m_back->setObjectName(QStringLiteral("closeBack"));
    m_close = new AppActionButton({.label = text(T::closeSession()),
                                   .icon = rtl ? mirrored(TillSessionGlyphs::signOut()) : TillSessionGlyphs::signOut(),
                                   .onTap = [this] { submit(); },
                                   .primary = true});
    m_close->setObjectName(QStringLiteral("closeSubmit"));
    buttons->addWidget(m_back);
    buttons->addWidget(m_close, 1);
    // Typed again, the refusal under the PIN stays.
    const std::optional<BilingualText> refusal = m_pinError;
    // The typed text goes back after both buttons exist, because the inputs' change handlers call
    // refresh(), which uses them. The PIN's handler also clears m_pinError, hence the copy taken
    // before and restored after.
    m_employee->setText(employee);
    m_pin->setText(pin);
    m_pinError = refusal;

    AppModalHeaderOptions header;
    header.title = text(T::closeSessionTitle());
    header.leading = ModalHeaderLeading::accent;
    header.closeStyle = ModalCloseStyle::glyph;
    AppModalShellOptions shell;
    shell.header = header;
    shell.content = content;
    shell.actions = {actions};
    shell.expandActions = true;
    shell.actionsDivider = false;
    m_shell = new AppModalShell(std::move(shell), this);
    layout()->addWidget(m_shell);
}

// The id must parse as a whole 64-bit number and the PIN must have four characters or more. " 1042
// " with "1234" passes, since the id is trimmed; "10a2", an id too large for 64 bits, or "123" as
// PIN does not.
bool CloseSessionPinPage::canSubmit() const
{
    bool ok = false;
    const QString employee = m_employee->text().trimmed();
    (void)employee.toLongLong(&ok);
    return !employee.isEmpty() && ok && m_pin->text().size() >= 4;
}

void CloseSessionPinPage::refresh()
{
    // True for any work of the gate, not just this page's close. The fields and buttons are held
    // in both cases, while the spinner and the modal lock also need m_request, so another request
    // does not lock the sheet.
    const bool loading = m_gate && isLoading(m_gate->state());
    for (AppInput* input : {m_employee, m_pin}) {
        if (input->lineEdit()) {
            input->lineEdit()->setReadOnly(loading);
        }
    }
    m_pin->setErrorText(m_pinError ? std::optional<QString>(pinMessageIn(this, *m_pinError)) : std::nullopt);
    m_back->setButtonEnabled(!loading);
    m_close->setLoading(loading && m_request);
    m_close->setButtonEnabled(canSubmit() && !loading);
    // While the close runs the sheet cannot be closed.
    if (m_lock) {
        m_lock->setBusy(loading && m_request);
    }
}

void CloseSessionPinPage::followSummary(CloseSessionSummaryPage* summary)
{
    m_summary = summary;
    if (summary) {
        connect(summary, &CloseSessionSummaryPage::figuresRefreshed, this, &CloseSessionPinPage::onFiguresRefreshed);
    }
}

void CloseSessionPinPage::onFiguresRefreshed()
{
    // The counted cash was checked against the old figures: the cashier sees
    // the new ones (and the difference they make) before a close goes out.
    if (m_request) {
        // The close under way keeps the cash it was sent with. The flag makes an error send the
        // cashier back to the summary afterwards; a successful close discards it.
        m_figuresChangedWhileSending = true;
        return;
    }
    if (PagedModal* paged = PagedModal::of(this); paged && paged->currentPage() == this) {
        AppFlash::show(this, {.status = AppFlashStatus::info, .title = textIn(this, T::figuresChanged())});
        backToSummary();
    }
}

void CloseSessionPinPage::backToSummary()
{
    if (PagedModal* paged = PagedModal::of(this); paged && paged->currentPage() == this) {
        paged->previous();
    }
}

void CloseSessionPinPage::submit()
{
    // Enter in the PIN field and the button both end up here, so a second trigger while a request
    // is running must do nothing.
    if (!m_gate || !canSubmit() || m_request || isLoading(m_gate->state())) {
        return;
    }
    // What held the close may have come back since the summary let the
    // cashier on (a sale being paid for, an order not yet sent).
    if (m_summary && !m_summary->canClose()) {
        backToSummary();
        return;
    }
    m_pinError.reset();
    // Stored before the event is added: onGateState() matches states against this number, and a
    // state that arrived before it was set would be taken for someone else's.
    m_request = m_gate->nextRequest();
    PosSessionGateEvents::CloseSession event;
    event.userId = m_employee->text().trimmed().toLongLong();
    event.pin = m_pin->text();
    event.closingCashAmount = m_draft.closingCash();
    const QString reason = m_draft.reason().trimmed();
    // A blank note is sent as no reason at all, not as an empty string.
    event.reasonOfCashDifference = reason.isEmpty() ? std::nullopt : std::optional<QString>(reason);
    event.request = *m_request;
    m_gate->add(std::move(event));
    refresh();
}

void CloseSessionPinPage::onGateState()
{
    if (!m_request) {
        refresh();
        return;
    }
    const PosSessionGateState& state = m_gate->state();
    if (requestOf(state) != m_request) {
        refresh();
        return;
    }
    if (const auto* error = std::get_if<st::Error>(&state)) {
        // Cleared before onFiguresRefreshed() is called below, which would otherwise see a close
        // still running and set the flag again instead of going back. The exchange clears the flag
        // in the same step, so it is acted on once.
        m_request.reset();
        m_pinError = error->message;
        refresh();
        if (std::exchange(m_figuresChangedWhileSending, false)) {
            onFiguresRefreshed();
        }
    } else if (const auto* closed = std::get_if<st::NoSession>(&state)) {
        m_request.reset();
        m_figuresChangedWhileSending = false;
        refresh();
        if (closed->terminalStillHeld) {
            // On the window, which outlives the sheet and the page that
            // replaces the till.
            AppFlash::showOn(AppFlash::rootOverlayOf(this), {.status = AppFlashStatus::warning,
                                                             .title = textIn(this, T::sessionClosed()),
                                                             .message = textIn(this, T::terminalStillHeld()),
                                                             .duration = std::chrono::seconds(10)});
        }
        finishClose();
    } else {
        refresh();
    }
}

void CloseSessionPinPage::finishClose()
{
    // Copied into a local because closing the route may destroy this page before the timer fires.
    // The callback therefore captures no member, and the timer is tied to the window instead of
    // the page.
    const std::function<void()> goToLanding = m_goToLanding;
    QWidget* window = this->window();
    if (ModalRoute* route = ModalRoute::of(this)) {
        route->close();
    }
    clock().schedule(CloseSessionModal::kLandingAfter, false, window, [goToLanding] {
        if (goToLanding) {
            goToLanding();
        }
    });
}

} // namespace zarvo
