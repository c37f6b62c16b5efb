/*
 * Builds the form that opens a till session, checks it locally and sends it to the shared gate as
 * one RegisterSession event. submit() keeps the request number in m_request, and onGateState()
 * acts only on states carrying that number: an error brings back an editable form with a banner, a
 * session leads to onSessionOpened(), which closes the modal by timer. refresh() puts the member
 * state (errors, picked amount, busy, opened) onto the widgets, so a change to that state has to
 * be followed by it. build() runs again on a language change and replaces the widgets, not that
 * state.
 */
#include "features/till_sessions/view/open_session_modal.h"

#include "core/helpers/clock.h"
#include "core/helpers/outside_text.h"
#include "core/logging/dev_log.h"
#include "features/till_sessions/view/till_session_glyphs.h"
#include "features/till_sessions/view/till_session_texts.h"
#include "ui/common/date_helpers.h"
#include "ui/widgets/money_glyphs.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/scopes.h"
#include "ui/layout/window_size.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_chip.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/app_flash_message.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_modal_shell.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/app_bar/wrap_layout.h"
#include "ui/widgets/inputs/app_input.h"
#include "ui/widgets/inputs/glyph_button.h"
#include "ui/widgets/kit_label.h"

#include <QHBoxLayout>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace zarvo {

namespace {

namespace T = TillSessionTexts;
namespace st = PosSessionGateStates;

// The channel is made on the first call and shared by every form after that.
const DevChannelLog& openLog()
{
    static const DevChannelLog log = DevLog::channel(QStringLiteral("session"));
    return log;
}

// The side of a back-end message in the page's language, the other side
// when that one is empty.
bool none(const BilingualText& text) { return text.en.isEmpty() && text.ar.isEmpty(); }

QString messageIn(const QWidget* context, const BilingualText& message)
{
    // With an Arabic page, an empty Arabic side and "Closed" on the English side, this gives
    // "Closed". Only a message with both sides empty comes back empty.
    const QString& own = message.of(locale(context));
    return own.isEmpty() ? (isAr(context) ? message.en : message.ar) : own;
}

// Turns the typed cash into halalas with integers only, so no rounding can creep in. "12.5" splits
// into "12" and "5", the "5" is padded to "50", and the result is 12 * 100 + 50 = 1250. Nothing is
// returned for text that is not an amount, which submit() turns into the field's error.
std::optional<Halalas> cashAmountOf(const QString& text)
{
    // Two shapes pass: digits with an optional one or two decimals, or a point with decimals and
    // no digits before it. So "12" and ".5" are amounts, while "", "." and "12." are not, even
    // though cashPrefix() lets them stand while typing.
    static const QRegularExpression shape(QStringLiteral(R"(^\d+(\.\d{1,2})?$|^\d*\.\d{1,2}$)"));
    if (!shape.match(text).hasMatch()) {
        return std::nullopt;
    }
    const QStringList parts = text.split(u'.');
    // ".5" has an empty first part, which counts as zero: 0 * 100 + 50 = 50 halalas.
    const qint64 whole = parts.at(0).isEmpty() ? 0 : parts.at(0).toLongLong();
    const QString decimals = parts.size() > 1 ? parts.at(1).leftJustified(2, u'0') : QStringLiteral("00");
    // Twelve digits at most before the point keep whole * 100 far inside 64 bits. The limit counts
    // characters, so leading zeros use it up too.
    if (parts.at(0).size() > 12) {
        return std::nullopt;
    }
    return Halalas(whole * 100 + decimals.toLongLong());
}

} // namespace

// QString::number writes the digits 0-9 whatever the language, matching what the cash field
// accepts when a chip fills it.
QString OpenSessionBody::formatCashPill(int value) { return QString::number(value); }

QString OpenSessionBody::cashPrefix(const QString& text)
{
    // Each part of the pattern is optional, so it matches any text, if need be with an empty
    // result. "1.2.3" keeps "1.2", and running it on its own result changes nothing.
    static const QRegularExpression prefix(QStringLiteral(R"(^\d*\.?\d{0,2})"));
    return prefix.match(text).captured(0);
}

QString OpenSessionBody::clockText(const QWidget* context, const QDateTime& at)
{
    // The namespace is spelled out because inside a QWidget subclass a plain locale would find
    // QWidget::locale() first.
    return formatDateSkeleton(zarvo::locale(context), QStringLiteral("jm"), toDeviceTime(at));
}

OpenSessionBody::OpenSessionBody(std::shared_ptr<PosSessionGateBloc> gate, OpenSessionServices services, QWidget* parent)
    : QWidget(parent), m_gate(std::move(gate)), m_services(std::move(services))
{
    setObjectName(QStringLiteral("openSession"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The widgets must exist before refresh() below, which uses most of them without a null check.
    build({});

    // Without a gate the form still shows, but submit() returns at once.
    if (m_gate) {
        connect(m_gate.get(), &BlocBase::stateChanged, this, &OpenSessionBody::onGateState);
    }
    // A repeating timer; the handle is kept so the destructor can cancel it. build() has already
    // written the first time, so the label is not blank until the first tick.
    m_clockTimer = clock().schedule(kClockEvery, true, this, [this] { tickClock(); });
    refresh();
    // A language change while the form is shown words it all again; what
    // was typed, the amount picked and the errors shown stay.
    watchScopes(this, [this](int) {
        // Scope changes that leave the language alone do not rebuild the form. When it does
        // change, the typed texts are copied out before build() replaces the fields they come
        // from, and refresh() then gives the new widgets their errors, lock and banner.
        if (isAr(this) != m_arabic) {
            build({m_employee->text(), m_pin->text(), m_cash->text(), m_note->text()});
            refresh();
        }
    });
}

// Makes the whole form in the current language and puts the given texts back at the end. It serves
// both the first showing and a language change, so it must not reset m_request, m_opened or the
// errors.
void OpenSessionBody::build(const Typed& typed)
{
    // On a rebuild the old form is hidden at once, since deleteLater() removes it only when
    // control is back in the event loop. The banner sits inside that form, so its pointer is
    // dropped here; otherwise the next refresh() would touch a widget about to be deleted.
    if (m_shell) {
        m_shell->hide();
        m_shell->deleteLater();
        m_banner = nullptr;
    }
    // Records the language this form is worded in; the scope watcher compares against it to decide
    // on a rebuild.
    m_arabic = isAr(this);
    const auto text = [this](const BilingualText& t) { return textIn(this, t); };
    const bool rtl = m_arabic;
    setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    // Employee id and PIN, side by side.
    auto* first = new QHBoxLayout;
    first->setSpacing(8);
    // Submitting a field moves the focus on: employee id, PIN, cash, note, and from the note to
    // submit(). The callbacks read the members when they run, so they may name fields that are
    // created further down.
    m_employee = makeEmployeeIdInput(
        this, QStringLiteral("EMP-001"),
        [this] {
            m_employeeError = {};
            refresh();
        },
        [this] { m_pin->editor()->setFocus(); });
    m_employee->setObjectName(QStringLiteral("employeeId"));
    m_pin = makePinInput(
        this,
        [this] {
            m_pinError = {};
            refresh();
        },
        [this] { m_cash->editor()->setFocus(); });
    m_pin->setObjectName(QStringLiteral("pin"));
    first->addWidget(m_employee, 1);
    first->addWidget(m_pin, 1);
    column->addLayout(first);

    // Opening cash: a cash glyph before, the clear control and the riyal sign after.
    auto* suffix = new QWidget;
    auto* suffixRow = new QHBoxLayout(suffix);
    suffixRow->setContentsMargins(0, 0, 0, 0);
    suffixRow->setSpacing(6);
    auto* clearCash = new GlyphButton(AppGlyphs::close(), 16, text(TillSessionTexts::clearCash()));
    clearCash->setObjectName(QStringLiteral("clearCash"));
    clearCash->setVisible(false);
    suffixRow->addWidget(clearCash);
    suffixRow->addWidget(new SarIcon(16));
    m_cash = new AppInput({.semanticLabel = text(T::openingCash()),
                           .label = text(T::openingCash()),
                           .hint = QStringLiteral("0"),
                           .titleLabel = text(T::openingCash()),
                           .isRequired = true,
                           .prefix = new StrokeIconWidget(MoneyGlyphs::banknotes(), 18, colorScheme(this).onSurfaceVariantOr()),
                           .suffix = suffix,
                           .keyboardType = KeyboardKind::decimalNumber,
                           .onChanged =
                               [this, clearCash](const QString& typed) {
                                   // Text that no longer reads as an amount is cut back to its
                                   // valid start, so a third decimal or a second point disappears
                                   // as it is typed. Writing back only when something was cut
                                   // keeps a second pass from changing the text again.
                                   const QString kept = cashPrefix(typed);
                                   if (kept != typed && m_cash && m_cash->lineEdit()) {
                                       m_cash->lineEdit()->setText(kept);
                                   }
                                   clearCash->setVisible(!kept.isEmpty());
                                   m_cashError = {};
                                   // A hand-typed amount is no longer the picked chip, even if the
                                   // number is the same.
                                   m_selected.reset();
                                   refresh();
                               },
                           .onSubmitted = [this](const QString&) { m_note->editor()->setFocus(); },
                           .allowedCharacter = QRegularExpression(QStringLiteral("[0-9.]")),
                           .ltrValue = true});
    m_cash->setObjectName(QStringLiteral("openingCash"));
    connect(clearCash, &GlyphButton::clicked, this, [this, clearCash] {
        m_cash->setText(QString());
        clearCash->setVisible(false);
        m_selected.reset();
        refresh();
    });
    // textChanged is also emitted when code sets the text, so the clear control follows a quick
    // amount or a restored value as well as typing. The control is the receiver, so the connection
    // ends with it.
    if (m_cash->lineEdit()) {
        connect(m_cash->lineEdit(), &QLineEdit::textChanged, clearCash,
                [clearCash](const QString& now) { clearCash->setVisible(!now.isEmpty()); });
    }
    column->addWidget(m_cash);

    // Quick amounts.
    auto* chips = new QWidget;
    auto* wrap = new WrapLayout(4, 4, WrapLayout::Align::start, chips);
    for (size_t i = 0; i < kQuickAmounts.size(); ++i) {
        const int value = kQuickAmounts[i];
        auto* chip = new AppFilterChip({.label = formatCashPill(value), .onTap = [this, value] { selectQuickAmount(value); }});
        chip->setObjectName(QStringLiteral("quickAmount%1").arg(value));
        chip->setLayoutDirection(Qt::LeftToRight);
        wrap->addWidget(chip);
        // The chip's place must match its amount's place in kQuickAmounts, because refresh() pairs
        // the two by index.
        m_chips[i] = chip;
    }
    column->addWidget(chips);

    m_note = AppInput::multiline({.semanticLabel = text(T::sessionNote()),
                                  .label = text(T::sessionNote()),
                                  .hint = text(T::sessionNoteHint()),
                                  .titleLabel = text(T::sessionNote()),
                                  .onChanged = [this](const QString&) { refresh(); },
                                  .onSubmitted = [this](const QString&) { submit(); },
                                  .maxLength = 255,
                                  .maxLines = 2,
                                  .minLines = 1,
                                  .showClearButton = true});
    m_note->setObjectName(QStringLiteral("sessionNote"));
    column->addWidget(m_note);

    m_bannerSlot = new QWidget;
    auto* bannerColumn = new QVBoxLayout(m_bannerSlot);
    bannerColumn->setContentsMargins(0, 0, 0, 0);
    // Hidden while there is no refusal, so the empty slot takes no room or spacing in the column.
    m_bannerSlot->setVisible(false);
    column->addWidget(m_bannerSlot);
    // A tall sheet leaves its room below the form: the note keeps its two
    // lines and the refusal stays in view under it.
    column->addStretch(1);

    // Actions: the clock at the start, the button at the end.
    auto* actions = new QWidget;
    auto* actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(8);
    auto* clockRow = new QHBoxLayout;
    clockRow->setSpacing(6);
    clockRow->addWidget(new StrokeIconWidget(TillSessionGlyphs::clock(), 16, colorScheme(this).onSurfaceVariantOr()));
    m_clock = new KitLabel(QString(), TextRole::labelLarge,
                           [](const QWidget* w) { return colorScheme(w).onSurfaceVariantOr(); });
    m_clock->setObjectName(QStringLiteral("openSessionClock"));
    clockRow->addWidget(m_clock);
    clockRow->addStretch(1);
    m_submit = new AppActionButton({.label = text(T::openSession()),
                                    .icon = rtl ? mirrored(TillSessionGlyphs::signIn()) : TillSessionGlyphs::signIn(),
                                    .onTap = [this] { submit(); },
                                    .primary = true});
    m_submit->setObjectName(QStringLiteral("openSessionSubmit"));
    m_submit->setMinimumHeight(40);
    actionRow->addLayout(clockRow, 4);
    // The numbers are stretch shares against the clock's 4. From a width of 640 the button gets 2
    // of 6, a third of the row; on a narrower window 3 of 7, a bit under half.
    actionRow->addWidget(m_submit, mediaSize(this).width() >= 640 ? 2 : 3);

    AppModalHeaderOptions header;
    header.title = text(T::openSessionTitle());
    header.leading = ModalHeaderLeading::accent;
    header.closeStyle = ModalCloseStyle::glyph;
    const QString device = m_services.deviceName ? m_services.deviceName() : QString();
    // A missing callback and an empty name are treated alike: the header goes without a subtitle.
    if (!device.isEmpty()) {
        header.subtitle = text(T::openSessionForDevice()) + isolated(device);
    }
    AppModalShellOptions shell;
    shell.header = header;
    shell.content = content;
    shell.actions = {actions};
    shell.expandActions = true;
    shell.actionsDivider = false;
    m_shell = new AppModalShell(std::move(shell), this);
    layout()->addWidget(m_shell);

    // Typed again, the errors and the amount picked stay.
    const std::array<BilingualText, 3> errors{m_employeeError, m_pinError, m_cashError};
    const std::optional<int> selected = m_selected;
    m_employee->setText(typed.employee);
    m_pin->setText(typed.pin);
    m_cash->setText(typed.cash);
    m_note->setText(typed.note);
    m_employeeError = errors[0];
    m_pinError = errors[1];
    m_cashError = errors[2];
    m_selected = selected;
    // Fills the new, still empty clock label now instead of at the next timer tick.
    tickClock();
}

OpenSessionBody::~OpenSessionBody()
{
    if (m_clockTimer) {
        m_clockTimer->cancel();
    }
}

// Errors are stored in both languages and worded when read, so these four follow a language change
// without being set again.
QString OpenSessionBody::serverError() const { return none(m_serverError) ? QString() : messageIn(this, m_serverError); }
QString OpenSessionBody::employeeError() const { return none(m_employeeError) ? QString() : messageIn(this, m_employeeError); }
QString OpenSessionBody::pinError() const { return none(m_pinError) ? QString() : messageIn(this, m_pinError); }
QString OpenSessionBody::cashError() const { return none(m_cashError) ? QString() : messageIn(this, m_cashError); }

QString OpenSessionBody::shownClock() const { return m_clock ? m_clock->fullText() : QString(); }

void OpenSessionBody::tickClock()
{
    if (m_clock) {
        // The time comes from the services when they supply it, otherwise from the app's clock.
        m_clock->setText(clockText(this, m_services.now ? m_services.now() : clock().now()));
    }
}

void OpenSessionBody::selectQuickAmount(int value)
{
    // The amount must not change under a request on its way.
    if (m_gate && isLoading(m_gate->state())) {
        return;
    }
    // The text goes in before m_selected because the field's change callback resets the selection;
    // the other way round the chip could lose its mark at once.
    m_cash->setText(QString::number(value));
    m_selected = value;
    m_cashError = {};
    refresh();
}

// Brings the widgets in line with the member state. It can be called at any time after build() and
// as often as needed, as it sets everything anew instead of tracking what changed.
void OpenSessionBody::refresh()
{
    // Both conditions matter: the gate is shared, so it may be loading for someone else, and only
    // this form's own request shows as loading here.
    const bool loading = m_gate && isLoading(m_gate->state()) && m_request;
    for (AppInput* input : {m_employee, m_pin, m_cash}) {
        if (input && input->lineEdit()) {
            input->lineEdit()->setReadOnly(loading || m_opened);
        }
    }
    if (m_note && m_note->textEdit()) {
        m_note->textEdit()->setReadOnly(loading || m_opened);
    }
    const auto shown = [this](const BilingualText& error) {
        return none(error) ? std::nullopt : std::optional<QString>(messageIn(this, error));
    };
    m_employee->setErrorText(shown(m_employeeError));
    m_pin->setErrorText(shown(m_pinError));
    m_cash->setErrorText(shown(m_cashError));
    for (size_t i = 0; i < m_chips.size(); ++i) {
        // An empty m_selected equals no amount, so the "0" chip stays unmarked until it is really
        // picked.
        m_chips[i]->setSelected(m_selected == kQuickAmounts[i]);
        m_chips[i]->setEnabled(!loading && !m_opened);
    }
    // The banner is made afresh each time instead of updated, which also words it in the current
    // language. The old one is hidden first because its deletion waits for the event loop.
    if (m_banner) {
        m_banner->hide();
        m_banner->deleteLater();
        m_banner = nullptr;
    }
    m_bannerSlot->setVisible(!none(m_serverError));
    if (!none(m_serverError)) {
        m_banner = new AppFlashMessage({.status = AppFlashStatus::error,
                                        .title = messageIn(this, m_serverError),
                                        .onClose = [this] {
                                            m_serverError = {};
                                            // refresh() removes the very banner whose close
                                            // callback is running, so it is queued to run after
                                            // that callback has returned.
                                            QMetaObject::invokeMethod(this, [this] { refresh(); }, Qt::QueuedConnection);
                                        }},
                                       m_bannerSlot);
        m_banner->setObjectName(QStringLiteral("openSessionError"));
        m_bannerSlot->layout()->addWidget(m_banner);
    }
    m_submit->setLoading(loading);
    m_submit->setSuccess(m_opened);
    m_submit->setButtonEnabled(!loading && !m_opened);
}

// Checks the fields and sends one request. Nothing is sent while a request is pending, after a
// session was opened here, or while the gate is loading for any reason, so a double tap or Enter
// in the note cannot send twice.
void OpenSessionBody::submit()
{
    if (!m_gate || m_request || m_opened || isLoading(m_gate->state())) {
        return;
    }
    bool idOk = false;
    const QString employee = m_employee->text().trimmed();
    // idOk turns false for text that is not a number and for one too large for 64 bits, so both
    // give the same error as an empty field.
    const qint64 userId = employee.toLongLong(&idOk);
    m_employeeError = employee.isEmpty() || !idOk ? T::enterValidEmployeeId() : BilingualText{};
    // The three checks all run before the return below, so every bad field is marked in one go.
    // Here the PIN needs at least 4 characters; the field itself stops at 6.
    m_pinError = m_pin->text().size() < 4 ? T::pinTooShort() : BilingualText{};
    const std::optional<Halalas> cash = cashAmountOf(m_cash->text().trimmed());
    m_cashError = cash ? BilingualText{} : T::enterValidCash();
    if (!none(m_employeeError) || !none(m_pinError) || !none(m_cashError)) {
        // The log says which field failed, not what was typed in it.
        const auto mark = [](const BilingualText& error) { return none(error) ? QStringLiteral("ok") : QStringLiteral("bad"); };
        openLog()(QStringLiteral("[OpenSession] submit rejected locally — user=") + mark(m_employeeError)
                  + QStringLiteral(", pin=") + mark(m_pinError) + QStringLiteral(", cash=") + mark(m_cashError));
        refresh();
        return;
    }
    // A new attempt takes the previous refusal off the screen.
    m_serverError = {};
    // Set before the event is added, so that a state change arriving during add() is already
    // recognised as this form's.
    m_request = m_gate->nextRequest();
    openLog()(QStringLiteral("[OpenSession] submitting — cashier=") + QString::number(userId)
              + QStringLiteral(", openingCash=") + cash->text());
    PosSessionGateEvents::RegisterSession event;
    event.userId = userId;
    event.pin = m_pin->text();
    event.openingCashAmount = *cash;
    event.openingSessionNote = m_note->text().trimmed();
    event.request = *m_request;
    m_gate->add(std::move(event));
    refresh();
}

// Runs on each state change of the shared gate. Without a pending request, or with a state that
// belongs to another one, the form stays as it is.
void OpenSessionBody::onGateState()
{
    if (!m_request) {
        return;
    }
    const PosSessionGateState& state = m_gate->state();
    if (requestOf(state) != m_request) {
        return;
    }
    if (const auto* error = std::get_if<st::Error>(&state)) {
        // Clearing the request first ends the loading look in refresh() and lets submit() run
        // again with the fields as typed.
        m_request.reset();
        // A 409 is worded as a certificate renewal only if the services confirm one at this
        // moment; any other error, or a 409 without that, shows the message the gate delivered.
        const bool renewal = error->statusCode == 409 && m_services.renewalBlocksNewSessions
                             && m_services.renewalBlocksNewSessions();
        m_serverError = renewal ? T::certificateBeingRenewed() : error->message;
        refresh();
    } else if (hasSession(state)) {
        m_request.reset();
        onSessionOpened();
    } else {
        // Any other state of this request, such as loading, leaves it pending and only updates the
        // locks and the button.
        refresh();
    }
}

void OpenSessionBody::onSessionOpened()
{
    // From here the fields stay locked and submit() returns early, which covers the 600 ms until
    // the modal closes.
    m_opened = true;
    refresh();
    // Timers die with the page: gone before they fire, nothing more happens.
    clock().schedule(kClosesAfter, false, this, [this] {
        // All that is needed after the close is copied into locals first, because closing the
        // route may take this widget with it. Past route->close() the code uses no member.
        QPointer<QWidget> overlay = AppFlash::rootOverlayOf(this);
        const QString title = textIn(this, T::sessionOpened());
        const QString message = textIn(this, T::welcomeStartWorking());
        const std::function<void()> openTill = m_services.openTill;
        if (ModalRoute* route = ModalRoute::of(this)) {
            route->close();
        }
        // With no overlay left, neither the message nor the move to the till follows.
        if (!overlay) {
            return;
        }
        AppFlash::showOn(overlay, {.status = AppFlashStatus::success, .title = title, .message = message});
        // The overlay owns this second timer, since the form may be gone by then. The till opens
        // 600 + 250 = 850 ms after the session was reported.
        clock().schedule(kTillAfter, false, overlay, [openTill] {
            if (openTill) {
                openTill();
            }
        });
    });
}

// Both callbacks are called without a check, so they must not be empty. They take no text: the
// caller reads the field itself when it needs the value.
AppInput* makeEmployeeIdInput(const QWidget* context, std::optional<QString> hint, std::function<void()> onChanged,
                              std::function<void()> onSubmitted)
{
    const QString label = textIn(context, T::employeeId());
    return new AppInput({.semanticLabel = label,
                         .label = label,
                         .hint = hint,
                         .titleLabel = label,
                         .isRequired = true,
                         .keyboardType = KeyboardKind::number,
                         .onChanged = [onChanged = std::move(onChanged)](const QString&) { onChanged(); },
                         .onSubmitted = [onSubmitted = std::move(onSubmitted)](const QString&) { onSubmitted(); },
                         .allowedCharacter = QRegularExpression(QStringLiteral("[0-9]")),
                         .autofocus = true,
                         .showClearButton = true,
                         .ltrValue = true});
}

AppInput* makePinInput(const QWidget* context, std::function<void()> onChanged, std::function<void()> onSubmitted)
{
    const QString label = textIn(context, T::pin());
    auto* pin = new AppInput({.semanticLabel = label,
                              .label = label,
                              .hint = QStringLiteral("• • • • • •"),
                              .titleLabel = label,
                              .isRequired = true,
                              .keyboardType = KeyboardKind::number,
                              .onChanged = [onChanged = std::move(onChanged)](const QString&) { onChanged(); },
                              .onSubmitted = [onSubmitted = std::move(onSubmitted)](const QString&) { onSubmitted(); },
                              .allowedCharacter = QRegularExpression(QStringLiteral("[0-9]")),
                              .maxLength = 6,
                              .obscureText = true,
                              .showClearButton = true,
                              .ltrValue = true,
                              .textAlign = Qt::AlignHCenter});
    // The font is taken from the field and only its weight and spacing are changed, so family and
    // size stay those of the input.
    if (pin->lineEdit()) {
        QFont pinFont = pin->lineEdit()->font();
        pinFont.setWeight(QFont::ExtraBold);
        pinFont.setLetterSpacing(QFont::AbsoluteSpacing, 7);
        pin->lineEdit()->setFont(pinFont);
    }
    return pin;
}

ModalRoute* OpenSessionModal::show(std::shared_ptr<PosSessionGateBloc> gate, QWidget* context, OpenSessionServices services)
{
    // The form is created without a parent and handed to the modal, which it later finds again
    // through ModalRoute::of() to close itself.
    auto* body = new OpenSessionBody(std::move(gate), std::move(services));
    AdaptiveModalOptions options;
    options.desktop = ModalShape::dialog;
    options.showDragHandle = false;
    options.barrierColor = AppModal::outlineBarrier(context);
    options.barrierDismissible = true;
    options.maxWidth = 560;
    return AppModal::openAdaptive(context, body, std::move(options));
}

} // namespace zarvo
