/*
 * Lays out a code-entry sheet and keeps its controls in step with m_args, the typed code and the
 * seconds left before a resend. The constructor builds the widgets once with empty labels;
 * restyle() fills in the texts for the current language and width and remakes the resend link.
 * Typing, update(), setReady() and the countdown ticks then lead to sync(), the one place that
 * derives what is shown and enabled. A countdown begins when update() sees the resend status turn
 * to sent, and ends when tick() reaches zero.
 */
#include "core/utils/widgets/inputs/otp_modal.h"

#include "core/helpers/clock.h"
#include "core/utils/extensions/context_extension.h"
#include "core/utils/layout/color_scheme.h"
#include "core/utils/layout/scopes.h"
#include "core/utils/widgets/app_values.h"
#include "core/utils/widgets/dialogs/kit_dialog_parts.h"
#include "core/utils/widgets/inputs/app_otp_input.h"
#include "core/utils/widgets/kit_label.h"

#include <QBoxLayout>

namespace zarvo {

QString toString(OtpResendStatus status)
{
    // Indexed by the enumerator's value, so the names must stay in the enum's order and grow with
    // it; sent is 2 and gives "OtpResendStatus.sent".
    static const char* const names[] = {"idle", "sending", "sent", "failed"};
    return QStringLiteral("OtpResendStatus.") + QLatin1String(names[int(status)]);
}

OtpModal::OtpModal(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args))
{
    setMaximumWidth(520);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(28, 0, 28, 28);
    column->setSpacing(0);
    if (m_args.above) {
        // Adding it to the layout makes this widget its parent, so it is destroyed together with
        // the sheet.
        column->addWidget(m_args.above);
        column->addSpacing(20);
    }
    m_title = new KitLabel(QString(), TextRole::titleSmall, {}, this);
    m_title->setAlignment(Qt::AlignCenter);
    column->addWidget(m_title);
    column->addSpacing(10);
    m_explanation = new KitLabel(QString(), TextRole::bodyMedium, [](const QWidget* w) { return colorScheme(w).outline; },
                                 this);
    m_explanation->setWordWrap(true);
    column->addWidget(m_explanation);
    column->addSpacing(28);
    m_code = new AppOtpInput({.length = m_args.codeLength,
                              .autofocus = true,
                              .enabled = !m_args.loading,
                              .onChanged = [this](const QString&) { sync(); }},
                             this);
    m_code->setMaximumWidth(360);
    column->addWidget(m_code, 0, Qt::AlignHCenter);
    column->addSpacing(10);
    m_countdown = new KitLabel(QString(), TextRole::bodySmall, [](const QWidget* w) { return colorScheme(w).outline; }, this);
    m_countdown->setAlignment(Qt::AlignCenter);
    m_countdown->setTextFormat(Qt::PlainText);
    column->addWidget(m_countdown);
    column->addSpacing(22);
    // The code is read at the moment of the tap, so onSubmit gets what the boxes hold then.
    m_confirm = new KitActionButton(KitActionButton::Look::primary, [this] {
        if (m_args.onSubmit) {
            m_args.onSubmit(m_code->text());
        }
    }, this);
    column->addWidget(m_confirm);
    // Without onResend the row, prompt and link are not built and their pointers stay null, which
    // is why restyle() and sync() test them.
    if (m_args.onResend) {
        column->addSpacing(16);
        m_resendRow = new QWidget(this);
        auto* row = new QHBoxLayout(m_resendRow);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        row->addStretch(1);
        m_resendPrompt = new KitLabel(QString(), TextRole::bodySmall, {}, m_resendRow);
        row->addWidget(m_resendPrompt);
        row->addStretch(1);
        column->addWidget(m_resendRow);
    }
    setTabOrder(m_code, m_confirm);
    watchScopes(this, [this](int) { restyle(); });
    restyle();
}

// The repeating timer's callback uses this object, so it is cancelled before the object goes.
OtpModal::~OtpModal()
{
    if (m_timer) {
        m_timer->cancel();
    }
}

// Minutes are not padded and seconds take two digits: 65 gives 65 / 60 = 1 and 65 % 60 = 5, so
// "1:05", while 600 gives "10:00".
QString OtpModal::countdownText(int seconds)
{
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

bool OtpModal::canResend() const
{
    return m_secondsLeft == 0 && m_args.resendStatus != OtpResendStatus::sending;
}

void OtpModal::update(bool loading, OtpResendStatus resendStatus)
{
    // Compared with the stored status before that is overwritten below. Repeated calls with sent
    // therefore leave a running countdown alone; the status must leave sent and come back to
    // restart it.
    const bool restart = resendStatus == OtpResendStatus::sent && m_args.resendStatus != OtpResendStatus::sent;
    m_args.loading = loading;
    m_args.resendStatus = resendStatus;
    if (restart) {
        // A timer left running beside the new one would take two seconds off for each real one.
        if (m_timer) {
            m_timer->cancel();
        }
        m_secondsLeft = m_args.resendSeconds;
        m_timer = clock().schedule(std::chrono::seconds(1), true, this, [this] { tick(); });
    }
    m_code->setInputEnabled(!loading);
    sync();
}

void OtpModal::setReady(bool ready)
{
    m_args.ready = ready;
    sync();
}

// Runs once a second. The timer is cancelled on the tick that brings the count to zero, and sync()
// then hides the countdown and lets the link be used again. The first check covers a countdown
// that began at zero.
void OtpModal::tick()
{
    if (m_secondsLeft <= 0) {
        if (m_timer) {
            m_timer->cancel();
        }
        return;
    }
    --m_secondsLeft;
    if (m_secondsLeft == 0 && m_timer) {
        m_timer->cancel();
    }
    sync();
}

// Runs at construction and again on each scope change, so everything here must bear repeating. It
// ends in sync() because a remade link starts without its loading and enabled state.
void OtpModal::restyle()
{
    const bool wide = deviceSizeWidth(this) >= 920;
    m_title->setTextPlain(bilingualText(this, "OTP Verification", "التحقق من رمز OTP"));
    m_title->setVisible(wide);
    m_explanation->setTextPlain(
        bilingualText(this, "Provide the verification code sent to customer", "أدخل رمز التحقق المرسل للعميل"));
    m_explanation->setAlignment(wide ? Qt::AlignCenter : (Qt::AlignLeading | Qt::AlignVCenter));
    m_confirm->setText(bilingualText(this, "Confirm", "تأكيد"));
    if (m_resendPrompt) {
        m_resendPrompt->setTextPlain(bilingualText(this, "Didn't receive the code? ", "لم تستلم الرمز؟ "));
        // The link's label is fixed when it is made: remade in the page's
        // language.
        if (m_resend) {
            // Later, not now: a scope change may be walking this widget.
            m_resend->hide();
            m_resend->deleteLater();
        }
        m_resend = new AppTextLink({.label = bilingualText(this, "Resend", "إعادة الإرسال"),
                                    .onTap = [this] {
                                        if (canResend() && m_args.onResend) {
                                            m_args.onResend();
                                        }
                                    },
                                    .size = AppTextLinkSize::small,
                                    .weight = AppTextLinkWeight::thick},
                                   m_resendRow);
        // The row holds a stretch at 0, the prompt at 1 and a stretch at 2, so index 2 puts the
        // link right after the prompt. On a remake the hidden old link is pushed one place on
        // until it is deleted.
        static_cast<QHBoxLayout*>(m_resendRow->layout())->insertWidget(2, m_resend);
        setTabOrder(m_confirm, m_resend);
    }
    sync();
}

void OtpModal::sync()
{
    const bool counting = m_secondsLeft > 0;
    m_countdown->setVisible(counting);
    if (counting) {
        m_countdown->setTextPlain(bilingualText(this, "Resend Code in ", "إعادة إرسال الرمز خلال ") +
                                  countdownText(m_secondsLeft));
    }
    m_confirm->setBusy(m_args.loading);
    // All three must hold: with a codeLength of 4, three characters keep Confirm off, and so does
    // a full code while the owner is not ready or a request is loading.
    m_confirm->setEnabled(m_code->text().size() == m_args.codeLength && m_args.ready && !m_args.loading);
    if (m_resend) {
        m_resend->setLinkLoading(m_args.resendStatus == OtpResendStatus::sending);
        m_resend->setEnabled(canResend());
        m_resend->setAccessibleName(bilingualText(this, "Resend", "إعادة الإرسال"));
    }
}

} // namespace zarvo
