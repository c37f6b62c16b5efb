/*
 * Leads the user through a password reset in three steps: phone number, four-digit code, new
 * password. Each step sends an event to the shared auth holder and marks it as awaited; the
 * holder's state changes come back through one handler, which moves to the next step, shows the
 * failure or finishes. One refresh brings buttons, rule rows and the resend link in line with the
 * fields and the running requests. A change of language rebuilds the steps around the values, step
 * and requests kept in the flow. The reset page wraps the flow for use as a route of its own.
 */
#include "features/authenticate/view/password_reset_flow.h"
#include "features/authenticate/view/slide_fade_auth_transition.h"

#include "core/error/rest_client_exception.h"
#include "core/helpers/clock.h"
#include "features/authenticate/application/auth_bloc.h"
#include "features/authenticate/view/auth_chrome.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/app_tokens.h"
#include "ui/layout/dynamic_theme.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_success_sheet.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/inputs/app_input.h"
#include "ui/widgets/inputs/app_otp_input.h"
#include "ui/widgets/inputs/field_frame.h"
#include "ui/widgets/inputs/phone_field_view.h"
#include "ui/widgets/inputs/phone_number.h"
#include "ui/widgets/app_surface_treatments.h"
#include "ui/widgets/kit_animation.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/kit_scroll_bars.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLineEdit>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QScrollArea>
#include <QTimeZone>

namespace zarvo {

// ---- rules ----

const QString& PasswordRules::symbols()
{
    // This set alone decides what counts as a symbol: punctuation left out of it, such as the
    // tilde, does not fulfil the rule.
    static const QString set = QStringLiteral("!\"#$%&()*+,-./:;<=>?@[\\]^_{|}");
    return set;
}

// Checks the four rules separately so the checklist can show each by itself. For "password1"
// length and number hold, while mixed case and symbol do not; "Passw0rd!" fulfils all four. The
// length counts UTF-16 units, so a character outside the basic plane counts as two.
PasswordRules PasswordRules::of(const QString& password)
{
    PasswordRules rules;
    rules.length = password.size() >= 8;
    bool lower = false;
    bool upper = false;
    for (const QChar c : password) {
        // Plain ASCII ranges on purpose of the rule: an accented letter or an Arabic digit adds to
        // the length but counts neither as a letter of either case nor as a number.
        const char16_t u = c.unicode();
        lower = lower || (u >= u'a' && u <= u'z');
        upper = upper || (u >= u'A' && u <= u'Z');
        rules.number = rules.number || (u >= u'0' && u <= u'9');
        rules.symbol = rules.symbol || symbols().contains(c);
    }
    rules.mixedCase = lower && upper;
    return rules;
}

// Gives minutes and seconds below one hour and adds the hours from there on: 75 becomes "01:15"
// and 3725 becomes "01:02:05". Negative input shows as "00:00".
QString resendCountdown(int seconds)
{
    seconds = std::max(0, seconds);
    const auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    if (seconds < 3600) {
        return two(seconds / 60) + u':' + two(seconds % 60);
    }
    return two(seconds / 3600) + u':' + two(seconds / 60 % 60) + u':' + two(seconds % 60);
}

// Tells how long the resend link stays blocked. Zero, meaning a resend is allowed now, comes from
// a code marked as expired, a missing time or one that cannot be read.
int resendSecondsLeft(bool isOtpExp, const std::optional<QString>& otpExpTime, const QDateTime& now)
{
    if (isOtpExp || !otpExpTime) {
        return 0;
    }
    QDateTime at = QDateTime::fromString(otpExpTime->trimmed(), Qt::ISODateWithMs);
    // Falls back from the form with milliseconds to the one without, then tries again with spaces
    // turned into the "T" between date and time.
    if (!at.isValid()) {
        at = QDateTime::fromString(otpExpTime->trimmed(), Qt::ISODate);
    }
    if (!at.isValid()) {
        QString spaced = otpExpTime->trimmed();
        spaced.replace(u' ', u'T');
        at = QDateTime::fromString(spaced, Qt::ISODateWithMs);
    }
    if (!at.isValid()) {
        return 0;
    }
    const qint64 left = now.secsTo(at);
    // A time 45 seconds ahead gives 45. One already reached gives 60 rather than 0, since the
    // expired flag was ruled out above. The upper bound keeps a far-off time from overflowing the
    // int.
    return left <= 0 ? 60 : int(std::min<qint64>(left, std::numeric_limits<int>::max()));
}

// ---- the flow ----

namespace {
QString resetText(const QWidget* w, const char* en, const char* ar) { return bilingualText(w, en, ar); }

// One row of the checklist: a check circle, filled when the rule holds.
class RuleRow final : public QWidget {
public:
    RuleRow(const QString& label, QWidget* parent = nullptr) : QWidget(parent)
    {
        auto* row = new QHBoxLayout(this);
        row->setSpacing(8);
        auto* text = new KitLabel(label, TextRole::bodySmall);
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        row->addWidget(text, 1);
        // The circle is painted, not laid out, so the margin set here is all that keeps the label
        // off it.
        placeText();
    }
    void setHolds(bool holds)
    {
        if (holds != m_holds) {
            m_holds = holds;
            // The row's type is private to this source; the property makes its state readable from
            // outside through the plain widget.
            setProperty("holds", holds);
            update();
        }
    }
    [[nodiscard]] bool holds() const { return m_holds; }

protected:
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        // The margins depend on the reading direction and have to be swapped when it turns; the
        // circle follows by itself at the next paint.
        if (event->type() == QEvent::LayoutDirectionChange) {
            placeText();
        }
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double size = 18;
        // In a right-to-left row 200 wide the circle starts at 182, flush with the right edge.
        const double x = isRightToLeft() ? width() - size : 0;
        const QRectF circle(x, (height() - size) / 2, size, size);
        if (m_holds) {
            p.setPen(Qt::NoPen);
            p.setBrush(colors(this).success);
            p.drawEllipse(circle);
            p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            QPainterPath tick;
            tick.moveTo(circle.left() + 5, circle.center().y());
            tick.lineTo(circle.left() + 8, circle.bottom() - 5);
            tick.lineTo(circle.right() - 4.5, circle.top() + 5.5);
            p.drawPath(tick);
        } else {
            p.setPen(QPen(colorScheme(this).outlineVariant, 1.5));
            p.setBrush(Qt::NoBrush);
            // Drawn one pixel smaller on each side, so the outline, 1.5 wide and centred on the
            // edge, is not clipped: 16 across plus the pen makes 17.5 of the 18 available.
            p.drawEllipse(circle.adjusted(1, 1, -1, -1));
        }
    }

private:
    // The label starts past the circle, at the reading start (Qt does not
    // mirror an uneven margin).
    void placeText()
    {
        // The circle's 18 plus a gap of 8.
        const int start = 26;
        layout()->setContentsMargins(isRightToLeft() ? 0 : start, 0, isRightToLeft() ? start : 0, 0);
    }
    bool m_holds = false;
};

// Wraps a layout in a widget, since the step shell takes widgets for its body. The widget takes
// ownership of the layout.
QWidget* box(QBoxLayout* layout)
{
    auto* w = new QWidget;
    layout->setContentsMargins(0, 0, 0, 0);
    w->setLayout(layout);
    return w;
}
} // namespace

PasswordResetFlow::PasswordResetFlow(std::shared_ptr<AuthBloc> auth, std::function<void()> onClose, QWidget* parent)
    : QWidget(parent), m_auth(std::move(auth)), m_onClose(std::move(onClose))
{
    setObjectName(QStringLiteral("PasswordResetFlow"));
    // Made before the steps and owned by the flow, not by a step: the phone field is built around
    // it, and the number typed outlives a rebuild.
    m_phone = new PhoneController(this);
    m_phone->setRegionCode(QStringLiteral("SA"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    build();
    // The texts follow the window's language: the steps are built again
    // around the same phone controller, with what was typed and the step
    // reached. On a later turn: the change is still walking the widgets a
    // build replaces (and a host may be moving the flow to a new parent).
    watchScopes(this, [this](int kinds) {
        if ((kinds & ScopeChangedEvent::locale) && isAr(this) != m_builtArabic && !m_buildPending) {
            m_buildPending = true;
            QMetaObject::invokeMethod(this, [this] {
                m_buildPending = false;
                if (isAr(this) != m_builtArabic) {
                    build();
                }
            }, Qt::QueuedConnection);
        }
    });

    // Without a holder the steps can still be shown and filled in, but the sending methods return
    // without doing anything.
    if (m_auth) {
        // What the holder already holds is the past: only what changes after
        // this flow's own events counts.
        m_seenFlow = std::pair{m_auth->state().identityReset.flow, m_auth->state().identityReset.flowOf};
        m_seenOtpExp = m_auth->state().identityReset.isOtpExp;
        m_seenOtpExpTime = m_auth->state().identityReset.otpExpTime;
        connect(m_auth.get(), &BlocBase::stateChanged, this, &PasswordResetFlow::onState);
    }
    connect(m_phone, &PhoneController::changed, this, &PasswordResetFlow::refresh);
    // The first build leaves the buttons and the resend link in their raw state; this sets them
    // for empty fields.
    refresh();
}

// Builds all three steps and the back button, at first and again for a new language. On a repeat
// it reads the old fields before deleting them, then puts back texts, step and focus. Awaited and
// running requests live in the flow, so an answer that arrives after a rebuild still finds its
// place.
void PasswordResetFlow::build()
{
    m_builtArabic = isAr(this);
    const bool first = m_steps == nullptr;
    QWidget* focus = QApplication::focusWidget();
    // Must be asked before the delete, which takes the focused field with it.
    const bool focusInside = !first && isAncestorOf(focus);
    const QString code = first ? QString() : m_code->text();
    const QString password = first ? QString() : m_newPassword->text();
    const QString confirm = first ? QString() : m_confirm->text();
    // From here until the builders below have run, the member pointers to fields and buttons are
    // dangling; nothing in between may call refresh().
    delete m_steps;
    delete m_back;
    auto* column = static_cast<QBoxLayout*>(layout());
    // The steps slide and fade into each other (mirrored in Arabic).
    m_steps = new AuthStepSwitcher(0.18);
    m_steps->setObjectName(QStringLiteral("resetSteps"));
    m_steps->addStep(buildRequestStep());
    m_steps->addStep(buildVerifyStep());
    m_steps->addStep(buildPasswordStep());
    for (int i = 0; i < m_steps->count(); ++i) {
        // The switcher fades the step itself; its first fade is the content's.
        QWidget* step = m_steps->findChildren<QWidget*>(QStringLiteral("resetStep%1").arg(i), Qt::FindDirectChildrenOnly).value(0);
        if (step) {
            fadeInOnFirstShow(Step(i), step->findChild<QWidget*>(QStringLiteral("resetStepContent"), Qt::FindDirectChildrenOnly));
        }
    }
    column->addWidget(m_steps, 1);
    m_back = new AppActionButton({.label = resetText(this, "Back", "العودة"),
                                  .onTap =
                                      [this] {
                                          if (m_onClose) {
                                              m_onClose();
                                          }
                                      },
                                  .primary = false});
    m_back->setObjectName(QStringLiteral("resetBack"));
    column->addWidget(m_back);
    if (first) {
        return;
    }
    // What was typed and the step reached stay; the code's completion is
    // not reported again for a code put back.
    m_restoring = true;
    // Setting the texts sets off refresh() through the change handlers, which needs every step to
    // be built already.
    m_code->setText(code);
    m_newPassword->setText(password);
    m_confirm->setText(confirm);
    m_restoring = false;
    // Jumps without the slide: to the user the step has not changed, only its language.
    m_steps->jumpTo(int(m_step));
    refresh();
    if (focusInside) {
        switch (m_step) {
        case Step::requestOtp:
            m_phoneField->numberEdit()->setFocus();
            break;
        case Step::verifyOtp:
            m_code->setFocus();
            break;
        case Step::setNewPassword:
            m_newPassword->lineEdit()->setFocus();
            break;
        }
    }
}

PasswordResetFlow::~PasswordResetFlow()
{
    // The countdown repeats until cancelled and calls into this flow, so it ends with it.
    if (m_timer) {
        m_timer->cancel();
    }
}

// Lays out a step: heading, subtitle and body scroll together, while the footer stays below the
// scroll area, so the action button remains in view on a low window. The widgets passed in become
// children of the step.
QWidget* PasswordResetFlow::shell(const QString& title, const QString& highlight, const QString& subtitle,
                                  QList<QWidget*> body, QList<QWidget*> footer)
{
    // The step the switcher moves holds one content widget: each may carry
    // an opacity of its own (the switch's and the first fade's).
    auto* step = new QWidget;
    auto* frame = new QVBoxLayout(step);
    frame->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("resetStepContent"));
    frame->addWidget(content);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto* scrolled = new QWidget;
    auto* inner = new QVBoxLayout(scrolled);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->setSpacing(12);
    inner->addWidget(new AppTwoToneHeading({.title = title, .highlight = highlight}));
    auto* sub = new KitLabel(subtitle, TextRole::bodyMedium, [](const QWidget* w) { return colorScheme(w).outline; });
    sub->setWordWrap(true);
    inner->addWidget(sub);
    inner->addSpacing(8);
    for (QWidget* w : body) {
        inner->addWidget(w);
    }
    // Keeps the fields at the top when the viewport is taller than they are.
    inner->addStretch(1);
    auto* scroll = new QScrollArea;
    useKitScrollBars(scroll);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    // The ground shows through the viewport; no style sheet here, which
    // would restyle every field inside (their boxes would paint opaque).
    scroll->setWidget(scrolled);
    // The scroll area fills what it holds; the ground shows through here.
    scrolled->setAutoFillBackground(false);
    column->addWidget(scroll, 1);
    for (QWidget* w : footer) {
        column->addWidget(w);
    }
    return step;
}

QWidget* PasswordResetFlow::buildRequestStep()
{
    m_phoneField = new PhoneFieldView({m_phone, [this] {
                                           // Enter checks the number as the button does.
                                           if (isAwaiting(Action::requestOtp)) {
                                               return;
                                           }
                                           if (!m_phone->isValidMobile()) {
                                               m_phoneField->validate();
                                               AppFlash::show(this, {.status = AppFlashStatus::error,
                                                                     .title = resetText(this, "Invalid mobile phone number",
                                                                                "رقم الجوال غير صالح")});
                                               return;
                                           }
                                           requestOtp();
                                       }});
    m_phoneField->setObjectName(QStringLiteral("resetPhone"));
    // Numbers read left to right in Arabic too, so the field does not follow the window's
    // direction; the code field is set the same way.
    m_phoneField->setLayoutDirection(Qt::LeftToRight);
    m_send = new AppActionButton({.label = resetText(this, "Send", "إرسال"), .onTap = [this] { requestOtp(); }});
    m_send->setObjectName(QStringLiteral("resetSend"));
    QWidget* step = shell(resetText(this, "Reset Password", "إعادة تعيين كلمة المرور"), resetText(this, "Password", "كلمة المرور"),
                 resetText(this, "Enter your phone number and we'll send you a code to reset your password.",
                   "أدخل رقم جوالك وسنرسل لك رمزًا لإعادة تعيين كلمة المرور."),
                 {new FieldTitle(resetText(this, "Phone number", "رقم الهاتف"), true), m_phoneField}, {m_send});
    step->setObjectName(QStringLiteral("resetStep0"));
    return step;
}

QWidget* PasswordResetFlow::buildVerifyStep()
{
    // The length must stay equal to the one canVerify() tests and the subtitle names, or the step
    // could not be completed.
    m_code = new AppOtpInput({.length = 4,
                              .autofocus = true,
                              .onChanged = [this](const QString&) { refresh(); },
                              .onCompleted =
                                  [this](const QString&) {
                                      // The fourth digit sends the code without a press of the
                                      // button. During a rebuild the old code is put back the same
                                      // way and must not be sent again.
                                      if (!m_restoring && canVerify()) {
                                          verifyOtp();
                                      }
                                  }});
    m_code->setObjectName(QStringLiteral("resetCode"));
    m_code->setLayoutDirection(Qt::LeftToRight);
    auto* resendRow = new QHBoxLayout;
    resendRow->addStretch(1);
    resendRow->addWidget(new KitLabel(resetText(this, "Didn't receive the code? ", "لم تستلم الرمز؟ "), TextRole::bodySmall));
    m_resend = new AppTextLink({.label = resendLabel(), .onTap = [this] { resendOtp(); }});
    m_resend->setObjectName(QStringLiteral("resetResend"));
    resendRow->addWidget(m_resend);
    resendRow->addStretch(1);
    m_verify = new AppActionButton({.label = resetText(this, "Verify", "تحقق"), .onTap = [this] { verifyOtp(); }});
    m_verify->setObjectName(QStringLiteral("resetVerify"));
    QWidget* step = shell(resetText(this, "Security Verification", "التحقق الأمني"), {},
                 resetText(this, "Please enter the 4-digit code to confirm your identity.",
                   "الرجاء إدخال الرمز المكون من 4 أرقام لتأكيد هويتك."),
                 {m_code, box(resendRow)}, {m_verify});
    step->setObjectName(QStringLiteral("resetStep1"));
    return step;
}

QWidget* PasswordResetFlow::buildPasswordStep()
{
    AppInputArgs first;
    first.semanticLabel = resetText(this, "Password", "كلمة المرور");
    first.label = resetText(this, "Password", "كلمة المرور");
    first.hint = resetText(this, "Enter your password", "أدخل كلمة المرور");
    // Enter in either field tries to send; createPassword() ignores it until all rules hold and
    // both fields match.
    first.onSubmitted = [this](const QString&) { createPassword(); };
    m_newPassword = AppInput::password(std::move(first));
    m_newPassword->setObjectName(QStringLiteral("resetNewPassword"));
    AppInputArgs second;
    second.semanticLabel = resetText(this, "Confirm Password", "تأكيد كلمة المرور");
    second.label = resetText(this, "Confirm Password", "تأكيد كلمة المرور");
    second.hint = resetText(this, "Enter your confirm password", "أعد إدخال كلمة المرور");
    second.onSubmitted = [this](const QString&) { createPassword(); };
    m_confirm = AppInput::password(std::move(second));
    m_confirm->setObjectName(QStringLiteral("resetConfirmPassword"));
    // Every change, typed or set, re-checks the rules and the match.
    connect(m_newPassword->lineEdit(), &QLineEdit::textChanged, this, &PasswordResetFlow::refresh);
    connect(m_confirm->lineEdit(), &QLineEdit::textChanged, this, &PasswordResetFlow::refresh);
    m_mismatch = new KitLabel(resetText(this, "Passwords do not match.", "كلمتا المرور غير متطابقتين."), TextRole::bodySmall,
                              [](const QWidget* w) { return colorScheme(w).error; });
    m_mismatch->setObjectName(QStringLiteral("resetMismatch"));
    // English first, Arabic second. The order of the rows has to match the array of results in
    // refresh(): length, mixed case, number, symbol.
    const QString labels[4][2] = {
        {QStringLiteral("At least 8 characters long"), QStringLiteral("يجب أن تتكون من ٨ أحرف على الأقل")},
        {QStringLiteral("Uppercase and lowercase letters"), QStringLiteral("يجب أن تحتوي على حروف كبيرة وصغيرة")},
        {QStringLiteral("Includes at least one number (0-9)"), QStringLiteral("يجب أن تتضمن رقمًا واحدًا على الأقل (0-9)")},
        {QStringLiteral("Special character (e.g., @, #, \\$, %, etc.)"), QStringLiteral("يجب أن تحتوي على رمز (مثل @, #, $, %)")},
    };
    auto* rules = new QVBoxLayout;
    rules->setSpacing(6);
    for (int i = 0; i < 4; ++i) {
        // The language is chosen once, at build time.
        auto* row = new RuleRow(labels[i][isAr(this) ? 1 : 0]);
        row->setObjectName(QStringLiteral("resetRule%1").arg(i));
        m_ruleRows[i] = row;
        rules->addWidget(row);
    }
    m_create = new AppActionButton({.label = resetText(this, "Send", "إرسال"), .onTap = [this] { createPassword(); }});
    m_create->setObjectName(QStringLiteral("resetCreate"));
    QWidget* step = shell(resetText(this, "Set New Password", "تعيين كلمة مرور جديدة"), {},
                 resetText(this, "Create a strong password to secure your account.", "أنشئ كلمة مرور قوية لحماية حسابك."),
                 {new FieldTitle(resetText(this, "Password", "كلمة المرور"), true), m_newPassword,
                  new FieldTitle(resetText(this, "Confirm Password", "تأكيد كلمة المرور"), true), m_confirm, m_mismatch,
                  box(rules)},
                 {m_create});
    step->setObjectName(QStringLiteral("resetStep2"));
    return step;
}

QString PasswordResetFlow::resendLabel() const
{
    // An unanswered resend comes before the countdown, which resendOtp() has already started by
    // then.
    if (isAwaiting(Action::resendOtp)) {
        return resetText(this, "sending ...", "جاري الإرسال ...");
    }
    const QString resend = resetText(this, "Resend", "إعادة الإرسال");
    if (m_secondsLeft < 1) {
        return resend;
    }
    // With 59 seconds left this reads "Resend (00:59)".
    return resend + QStringLiteral(" (") + resendCountdown(m_secondsLeft) + u')';
}

// A request sent and not yet answered counts as running too: the holder
// takes it on its own turn, so Enter pressed twice sends it once.
bool PasswordResetFlow::canRequest() const { return !isAwaiting(Action::requestOtp) && m_phone->isValidMobile(); }
// A resend under way leaves the check alone, and the reverse.
bool PasswordResetFlow::canVerify() const { return !isAwaiting(Action::verifyOtp) && m_code->text().size() == 4; }
// Needs every rule fulfilled and an exact, case-sensitive match. The test for an empty
// confirmation stands beside the rules, so the condition stays complete even if they are loosened.
bool PasswordResetFlow::canCreate() const
{
    const QString password = m_newPassword->text();
    const QString confirm = m_confirm->text();
    return !isAwaiting(Action::createPassword) && PasswordRules::of(password).all() && !confirm.isEmpty()
        && confirm == password;
}

// Brings the widgets of all three steps up to date, shown or not, so it can be called after any
// change without asking for the current step. The enabled states come from the same checks that
// guard the sending methods.
void PasswordResetFlow::refresh()
{
    m_send->setButtonEnabled(canRequest());
    m_send->setLoading(running(Action::requestOtp));
    m_verify->setButtonEnabled(canVerify());
    m_verify->setLoading(running(Action::verifyOtp));
    m_create->setButtonEnabled(canCreate());
    m_create->setLoading(running(Action::createPassword));
    const QString password = m_newPassword->text();
    const QString confirm = m_confirm->text();
    // An empty confirmation is not reported as a mismatch, so the error does not appear before the
    // user has reached that field.
    m_mismatch->setVisible(!confirm.isEmpty() && confirm != password);
    const PasswordRules rules = PasswordRules::of(password);
    const bool holds[4] = {rules.length, rules.mixedCase, rules.number, rules.symbol};
    for (int i = 0; i < 4; ++i) {
        // The cast holds because buildPasswordStep() puts nothing but rule rows into this array.
        static_cast<RuleRow*>(m_ruleRows[i])->setHolds(holds[i]);
    }
    const QString label = resendLabel();
    // The label also decides the colour: "sending ..." and a label with a countdown are muted, the
    // bare "Resend" is in the primary colour. Comparing labels is therefore enough to know when
    // the link must be replaced.
    if (m_resend->property("label").toString() != label) {
        // The link's label is fixed once built: a new one replaces it.
        auto* replacement = new AppTextLink({.label = label,
                                             .onTap = [this] { resendOtp(); },
                                             .color = (isAwaiting(Action::resendOtp) || m_secondsLeft >= 1)
                                                          ? colorScheme(this).outlineVariant
                                                          : colorScheme(this).primary});
        replacement->setObjectName(QStringLiteral("resetResend"));
        // Kept for the comparison at the next refresh.
        replacement->setProperty("label", label);
        QWidget* old = m_resend;
        // The layout hands back the old link's item: it is ours to delete.
        delete old->parentWidget()->layout()->replaceWidget(old, replacement);
        // Read before the old link is hidden, since hiding a widget takes its focus away.
        const bool hadFocus = old->hasFocus();
        // Deleted later, not here: a tap on the link runs resendOtp(), which ends in this refresh,
        // so the old link may still be inside its own handler.
        old->deleteLater();
        old->hide();
        m_resend = replacement;
        if (hadFocus) {
            m_resend->setFocus();
        }
    }
}

void PasswordResetFlow::requestOtp()
{
    if (!canRequest() || !m_auth) {
        return;
    }
    // Marked before the event is added: onState() drops an answer to a request that is not marked,
    // and canRequest() refuses a second one from here on.
    m_awaiting[std::size_t(Action::requestOtp)] = true;
    m_auth->add(AuthEvents::RequestIdentityReset{
        SendOtpRequestParams{m_phone->e164().value_or(QString()), QStringLiteral("login"), zarvo::locale(this)}});
}

// Refuses while a resend is unanswered or the countdown runs. It does not look at the code check,
// so the two can be under way together.
void PasswordResetFlow::resendOtp()
{
    if (isAwaiting(Action::resendOtp) || m_secondsLeft >= 1 || !m_auth) {
        return;
    }
    if (m_timer) {
        m_timer->cancel();
    }
    // A provisional minute, started without waiting for the answer. If the answer brings another
    // expiry time, onState() replaces it with the real remaining time.
    m_secondsLeft = 60;
    m_timer = clock().schedule(std::chrono::seconds(1), true, this, [this] { tick(); });
    m_awaiting[std::size_t(Action::resendOtp)] = true;
    m_auth->add(AuthEvents::ResendOtp{});
    refresh();
}

// Reached from the button and from the completed code. Whichever comes first marks the request,
// and the other is then stopped by canVerify().
void PasswordResetFlow::verifyOtp()
{
    if (!canVerify() || !m_auth) {
        return;
    }
    m_awaiting[std::size_t(Action::verifyOtp)] = true;
    m_auth->add(AuthEvents::VerifyOtp{m_code->text()});
}

void PasswordResetFlow::createPassword()
{
    if (!canCreate() || !m_auth) {
        return;
    }
    m_awaiting[std::size_t(Action::createPassword)] = true;
    m_auth->add(AuthEvents::SetPassword{m_newPassword->text()});
}

// Turns the holder's state into steps. It first notes a changed code expiry, then skips a flow it
// has already handled, finds out which request the flow belongs to, and acts only if that request
// is awaited here. Other users of the same holder thus do not move this flow.
void PasswordResetFlow::onState()
{
    const IdentityResetState& reset = m_auth->state().identityReset;
    // Comes before the flow is examined, because the expiry can change while the flow does not,
    // and because goTo() below starts the countdown from these values.
    if (reset.isOtpExp != m_seenOtpExp || reset.otpExpTime != m_seenOtpExpTime) {
        m_seenOtpExp = reset.isOtpExp;
        m_seenOtpExpTime = reset.otpExpTime;
        // In the other steps the new time is only remembered; entering the code step reads it.
        if (m_step == Step::verifyOtp) {
            restartCountdown();
        }
    }
    const std::pair seen{reset.flow, reset.flowOf};
    // The holder also reports changes that have nothing to do with the reset. Comparing the flow
    // together with its request keeps one failure from being flashed twice, yet still tells the
    // loading of a resend from that of a check.
    if (m_seenFlow && *m_seenFlow == seen) {
        return;
    }
    m_seenFlow = seen;
    Action action = Action::none;
    switch (reset.flowOf) {
    case ResetRequest::none:
        return;
    case ResetRequest::codeRequest:
        action = Action::requestOtp;
        break;
    case ResetRequest::codeResend:
        action = Action::resendOtp;
        break;
    case ResetRequest::codeCheck:
        action = Action::verifyOtp;
        break;
    case ResetRequest::newPassword:
        action = Action::createPassword;
        break;
    }
    // Only an answer to a request this flow sent, and still waits for.
    const auto at = std::size_t(action);
    if (!m_awaiting[at] || m_done) {
        return;
    }
    switch (reset.flow.kind()) {
    case AuthFlow::Kind::idle:
        // Idle is no answer: the request stays awaited.
        return;
    case AuthFlow::Kind::loading:
        m_running[at] = true;
        refresh();
        return;
    case AuthFlow::Kind::loaded:
        // Both marks are cleared before acting, since goTo() refreshes the buttons and would
        // otherwise still show the request as running.
        m_running[at] = false;
        m_awaiting[at] = false;
        switch (action) {
        case Action::requestOtp:
            goTo(Step::verifyOtp);
            break;
        case Action::verifyOtp:
            goTo(Step::setNewPassword);
            break;
        case Action::createPassword:
            succeed();
            break;
        // An answered resend stays in the same step; its new expiry was dealt with at the top.
        default:
            break;
        }
        refresh();
        return;
    case AuthFlow::Kind::failure: {
        m_running[at] = false;
        m_awaiting[at] = false;
        const Failure& failure = *reset.flow.failure();
        // Applies to the first code request alone; a 401 for any other request is shown as an
        // ordinary failure.
        if (failure.exception().statusCode() == 401 && action == Action::requestOtp) {
            // A code for the number is still pending: enter it.
            goTo(Step::verifyOtp);
        } else {
            const QString message = failure.messageFor(zarvo::locale(this));
            // A failure without a text for this language ends quietly: the button becomes usable
            // again and the step stays.
            if (!message.isEmpty()) {
                AppFlash::show(this, {.status = AppFlashStatus::error, .title = message});
            }
        }
        refresh();
        return;
    }
    }
}

// Names one running request, in the order of this list. With a check and a resend under way
// together it gives the check.
PasswordResetFlow::Action PasswordResetFlow::loading() const
{
    for (const Action action : {Action::requestOtp, Action::verifyOtp, Action::createPassword, Action::resendOtp}) {
        if (running(action)) {
            return action;
        }
    }
    return Action::none;
}

void PasswordResetFlow::fadeInOnFirstShow(Step step, QWidget* content)
{
    const auto at = std::size_t(step);
    // Recorded even when no fade is due, so that stepOpacity() looks at the content of the latest
    // build, not at a deleted one.
    m_fadeContent[at] = content;
    // What has faded in once does not do so again after a rebuild for a new language.
    if (!content || m_faded[at]) {
        return;
    }
    auto* effect = new QGraphicsOpacityEffect(content);
    // Invisible until its first show event, which starts the fade; without the filter installed
    // below it would stay that way.
    effect->setOpacity(0);
    content->setGraphicsEffect(effect);
    content->installEventFilter(this);
}

bool PasswordResetFlow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show) {
        for (std::size_t at = 0; at < m_fadeContent.size(); ++at) {
            QWidget* content = m_fadeContent[at];
            if (content != watched || m_faded[at]) {
                continue;
            }
            // Set before the animation starts, so hiding and showing the step in the middle of it
            // does not begin a second one.
            m_faded[at] = true;
            content->removeEventFilter(this);
            auto* effect = qobject_cast<QGraphicsOpacityEffect*>(content->graphicsEffect());
            if (!effect) {
                break;
            }
            // Reduced motion: no time at all, the content is there at once.
            auto* motion = new KitAnimation(content, AppMotion::fromContext(content, kFirstFade), AppMotion::decelerate());
            motion->onTick([effect, motion] { effect->setOpacity(motion->value()); });
            motion->onFinished([effect] {
                effect->setOpacity(1);
                // At rest it draws without the effect's extra pass.
                effect->setEnabled(false);
            });
            motion->forward();
            break;
        }
    }
    // The event is only watched, so the content still gets it.
    return QWidget::eventFilter(watched, event);
}

// Reports the first fade alone, not the switcher's. A step without an effect, or with one switched
// off after its fade, counts as fully visible.
double PasswordResetFlow::stepOpacity(Step step) const
{
    QWidget* content = m_fadeContent[std::size_t(step)];
    auto* effect = content ? qobject_cast<QGraphicsOpacityEffect*>(content->graphicsEffect()) : nullptr;
    return effect && effect->isEnabled() ? effect->opacity() : 1.0;
}

void PasswordResetFlow::goTo(Step step)
{
    // An answer that leads to the current step changes nothing: no slide, no new countdown, no
    // move of the focus.
    if (step == m_step) {
        return;
    }
    const bool forward = int(step) > int(m_step);
    // Set before the rest, so whatever runs during the switch already sees the new step.
    m_step = step;
    m_steps->setCurrentIndex(int(step), forward);
    if (step == Step::verifyOtp) {
        restartCountdown();
        m_code->setFocus();
    } else if (step == Step::setNewPassword) {
        // The countdown is shown in the code step alone, so its ticks end when that step is left
        // behind.
        if (m_timer) {
            m_timer->cancel();
            m_timer.reset();
        }
        m_newPassword->lineEdit()->setFocus();
    }
}

void PasswordResetFlow::restartCountdown()
{
    // The old timer has to go first: with two running, the count would drop by two each second.
    if (m_timer) {
        m_timer->cancel();
        m_timer.reset();
    }
    m_secondsLeft = resendSecondsLeft(m_seenOtpExp, m_seenOtpExpTime, clock().now());
    // At zero no timer is needed, and the refresh below shows the link as usable at once.
    if (m_secondsLeft > 0) {
        m_timer = clock().schedule(std::chrono::seconds(1), true, this, [this] { tick(); });
    }
    refresh();
}

void PasswordResetFlow::tick()
{
    // Counts ticks rather than reading the clock again. From 2 the first tick leaves 1, still
    // blocked; the second sets 0, stops the timer and frees the link.
    if (m_secondsLeft > 1) {
        --m_secondsLeft;
    } else {
        m_secondsLeft = 0;
        if (m_timer) {
            m_timer->cancel();
            m_timer.reset();
        }
    }
    refresh();
}

void PasswordResetFlow::succeed()
{
    // From here on onState() ignores further answers, so the flow finishes once.
    m_done = true;
    const QString title = resetText(this, "Your password has been successfully reset!", "تم إعادة تعيين كلمة المرور بنجاح!");
    Q_EMIT succeeded();
    // The same limit as the sign-in page's wide layout. Wide windows get a flash and close right
    // away; narrower ones keep the flow open under a sheet until its button is pressed.
    if (deviceSizeWidth(this) >= 920) {
        AppFlash::show(this, {.status = AppFlashStatus::success, .title = title});
        if (m_onClose) {
            m_onClose();
        }
        return;
    }
    // The sheet's button needs the route, which exists only once the sheet has been opened. The
    // shared holder is filled in afterwards, and its guarded pointer is null again if the route is
    // gone.
    auto route = std::make_shared<QPointer<ModalRoute>>();
    auto* sheet = new AppSuccessSheet({.title = title,
                                       .message = resetText(this,
                                                    "You can now sign in with your new password. If you encounter any "
                                                    "issues, please contact support.",
                                                    "يمكنك الآن تسجيل الدخول بكلمة المرور الجديدة. إذا واجهت أي مشكلة، "
                                                    "يرجى التواصل مع الدعم."),
                                       .actionLabel = resetText(this, "Back to Login", "العودة لتسجيل الدخول"),
                                       .onAction =
                                           [route] {
                                               if (*route) {
                                                   (*route)->close();
                                               }
                                           }});
    sheet->setObjectName(QStringLiteral("resetSuccessSheet"));
    SheetOptions options;
    // With tapping outside and dragging turned off, the button is what closes the sheet.
    options.isDismissible = false;
    options.enableDrag = false;
    options.showDragHandle = false;
    *route = AppModal::openSheet(this, sheet, options);
    // The sheet's one way out closes it, then the flow.
    QObject::connect(*route, &ModalRoute::closed, *route, [onClose = m_onClose] {
        if (onClose) {
            onClose();
        }
    });
}

// ---- the page ----

ResetPasswordPage::ResetPasswordPage(std::shared_ptr<AuthBloc> auth, PageNavigation navigation, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ResetPasswordPage"));
    BrandFixedThemeScope::install(this);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 16, 20, 0);
    column->setSpacing(0);
    column->addWidget(new AuthHeader(false));
    // Starts with no height; placeGaps() sizes it. The layout owns both spacers, and the page
    // keeps plain pointers to change them.
    m_gapAbove = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    column->addSpacerItem(m_gapAbove);
    m_flow = new PasswordResetFlow(std::move(auth), [navigation = std::move(navigation)] {
        // Opened as the first page (a link, a restart), there is nothing
        // to go back to: the page stays.
        if (navigation.canPop()) {
            navigation.pop();
        }
    });
    column->addWidget(m_flow, 1);
    m_gapBelow = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
    column->addSpacerItem(m_gapBelow);
    // The light theme's sign-in wash from top to bottom; in the dark one it
    // is clear over the page ground.
    m_wash = new AppGradientBackground({.child = content, .isAuthed = false});
    m_wash->setObjectName(QStringLiteral("resetWash"));
    page->addWidget(m_wash);
    placeGaps();
}

void ResetPasswordPage::placeGaps()
{
    // Measured from the device height, not from the page, whose own height the gaps themselves
    // influence.
    const double height = deviceSizeHeight(this);
    const int above = int(std::lround(height * kGapAboveFlow));
    const int below = int(std::lround(height * kGapBelowFlow));
    // Acts only on a real change: a new gap asks for a new layout, which may resize the page and
    // lead back here.
    if (m_gapAbove->sizeHint().height() != above || m_gapBelow->sizeHint().height() != below) {
        m_gapAbove->changeSize(0, above, QSizePolicy::Minimum, QSizePolicy::Fixed);
        m_gapBelow->changeSize(0, below, QSizePolicy::Minimum, QSizePolicy::Fixed);
        // A layout does not notice a spacer's new size until it is invalidated. The flow's parent
        // is the content widget, whose layout holds both spacers.
        m_flow->parentWidget()->layout()->invalidate();
    }
}

void ResetPasswordPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The window's height sets the gaps: the page follows it when it changes.
    placeGaps();
}

void ResetPasswordPage::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // Fills the ground behind the wash, which shows wherever the wash is transparent.
    QPainter(this).fillRect(rect(), pageBackground(this));
}

} // namespace zarvo
