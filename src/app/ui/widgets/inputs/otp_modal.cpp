/*
 * Builds a scrolling sheet that takes a one-time code, with a confirm button and, when the owner
 * can resend, a resend link and a countdown. Words and spacing are set in restyle(), the state of
 * buttons and countdown in sync(), which also ends every state change. The rest keeps the code
 * visible above a keyboard: focus, window and keyboard changes lead to syncKeyboardSpace(), which
 * adds blank room at the end, and requestReveal(), which measures and scrolls a little later. The
 * owner does the sending and checking and reports back through update().
 */
#include "ui/widgets/inputs/otp_modal.h"

#include "core/helpers/clock.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/app_tokens.h"
#include "ui/layout/color_scheme.h"
#include "ui/layout/onscreen_keyboard_config.h"
#include "ui/layout/scopes.h"
#include "ui/layout/window_size.h"
#include "ui/widgets/app_modal.h"
#include "ui/widgets/app_page_scaffold.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/kit_animation.h"
#include "ui/widgets/dialogs/kit_dialog_parts.h"
#include "ui/widgets/inputs/app_otp_input.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/onscreen_keyboard.h"
#include "ui/widgets/kit_scroll_bars.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QDynamicPropertyChangeEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace zarvo {

namespace {

// Asks for the content's own size, not the scroll area's capped default, so
// the sheet opens at its natural height and scrolls only when squeezed.
class OtpScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    [[nodiscard]] QSize sizeHint() const override
    {
        // An empty area has no content to ask, so the default hint stands in.
        if (!widget()) {
            return QScrollArea::sizeHint();
        }
        const int frame = 2 * frameWidth();
        return widget()->sizeHint() + QSize(frame, frame);
    }
};

} // namespace

QString toString(OtpResendStatus status)
{
    // Looked up by the enum's number, so the names must stay in the enum's order. The result reads
    // like "OtpResendStatus.sent".
    static const char* const names[] = {"idle", "sending", "sent", "failed"};
    return QStringLiteral("OtpResendStatus.") + QLatin1String(names[int(status)]);
}

OtpModal::OtpModal(Args args, QWidget* parent) : QWidget(parent), m_args(std::move(args))
{
    setMaximumWidth(520);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new OtpScrollArea(this);
    useKitScrollBars(m_scroll);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    // No fill of its own: the modal around it paints the surface.
    m_scroll->viewport()->setAutoFillBackground(false);
    m_content = new QWidget;
    m_scroll->setWidget(m_content);
    // setWidget turns the fill on.
    m_content->setAutoFillBackground(false);
    outer->addWidget(m_scroll);
    m_scrollMotion = new KitAnimation(this, AppMotion::short_);

    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(28, 0, 28, 28);
    column->setSpacing(0);
    if (m_args.above) {
        column->addWidget(m_args.above);
        column->addSpacing(20);
    }
    // The labels are made empty here; restyle() at the end of the constructor gives them their
    // words.
    m_title = new KitLabel(QString(), TextRole::titleSmall, {}, this);
    m_title->setAlignment(Qt::AlignCenter);
    column->addWidget(m_title);
    column->addSpacing(10);
    m_explanation = new KitLabel(QString(), TextRole::bodyMedium, [](const QWidget* w) { return colorScheme(w).outline; },
                                 this);
    m_explanation->setWordWrap(true);
    auto* explanationRow = new QHBoxLayout;
    explanationRow->setContentsMargins(0, 0, 0, 0);
    explanationRow->setSpacing(0);
    m_indentStart = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    m_indentEnd = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    explanationRow->addSpacerItem(m_indentStart);
    explanationRow->addWidget(m_explanation, 1);
    explanationRow->addSpacerItem(m_indentEnd);
    column->addLayout(explanationRow);
    m_codeGap = new QSpacerItem(0, 32, QSizePolicy::Minimum, QSizePolicy::Fixed);
    column->addSpacerItem(m_codeGap);
    m_code = new AppOtpInput({.length = m_args.codeLength,
                              .autofocus = true,
                              .enabled = !m_args.loading,
                              .onChanged = [this](const QString&) { sync(); }},
                             this);
    // As wide as the column allows up to 360, centred.
    m_code->setMaximumWidth(360);
    auto* codeRow = new QHBoxLayout;
    codeRow->setContentsMargins(0, 0, 0, 0);
    codeRow->addStretch(1);
    // The large stretch factor gives the input nearly all the width until it meets its 360 limit;
    // the rest is shared by both sides. In a column 464 wide that leaves 52 on each side.
    codeRow->addWidget(m_code, 1000);
    codeRow->addStretch(1);
    column->addLayout(codeRow);
    column->addSpacing(10);
    m_countdown = new KitLabel(QString(), TextRole::bodySmall, [](const QWidget* w) { return colorScheme(w).outline; }, this);
    m_countdown->setAlignment(Qt::AlignCenter);
    m_countdown->setTextFormat(Qt::PlainText);
    column->addWidget(m_countdown);
    m_confirmGap = new QSpacerItem(0, 26, QSizePolicy::Minimum, QSizePolicy::Fixed);
    column->addSpacerItem(m_confirmGap);
    m_confirm = new KitActionButton(KitActionButton::Look::primary, [this] {
        if (m_args.onSubmit) {
            m_args.onSubmit(m_code->text());
        }
    }, this);
    column->addWidget(m_confirm);
    // Without a resend callback there is no row at all, and m_resendPrompt and m_resend stay null;
    // restyle() and sync() test for that.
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
    m_bottomGap = new QSpacerItem(0, 26, QSizePolicy::Minimum, QSizePolicy::Fixed);
    column->addSpacerItem(m_bottomGap);
    // Blank room below the last control. It lengthens the scrolled content by the in-app
    // keyboard's height, so the code and the button can be scrolled up above the keyboard.
    m_keyboardSpace = new QWidget(m_content);
    m_keyboardSpace->hide();
    column->addWidget(m_keyboardSpace);
    setTabOrder(m_code, m_confirm);
    m_code->field()->installEventFilter(this);
    connect(&OnscreenKeyboardState::instance(), &OnscreenKeyboardState::visibilityChanged, this,
            [this] { checkMetrics(); });
    // checkMetrics() compares only inset and window size, so a new scale goes straight to the
    // space and the reveal.
    connect(&OnscreenKeyboardState::instance(), &OnscreenKeyboardState::scaleChanged, this, [this] {
        syncKeyboardSpace();
        requestReveal();
    });
    connect(QGuiApplication::inputMethod(), &QInputMethod::keyboardRectangleChanged, this, [this] { checkMetrics(); });
    watchScopes(this, [this](int) { restyle(); });
    // Last, because it writes to nearly every widget and spacer made above.
    restyle();
}

OtpModal::~OtpModal()
{
    // Both timers and the motion call back into this object, so they are stopped before any member
    // goes.
    if (m_timer) {
        m_timer->cancel();
    }
    if (m_revealTimer) {
        m_revealTimer->cancel();
    }
    m_scrollMotion->stop();
    // The children go after this body has run: the focused code field going
    // with them hides the keyboard, and nothing may call back in here then.
    disconnect(&OnscreenKeyboardState::instance(), nullptr, this, nullptr);
    disconnect(QGuiApplication::inputMethod(), nullptr, this, nullptr);
    m_code->field()->removeEventFilter(this);
    if (m_watchedWindow) {
        m_watchedWindow->removeEventFilter(this);
    }
}

// Minutes without padding and seconds with two digits: 125 gives "2:05" and 59 gives "0:59".
QString OtpModal::countdownText(int seconds)
{
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// A failed resend does not block another try; only a running countdown or a resend under way does.
bool OtpModal::canResend() const
{
    return m_secondsLeft == 0 && m_args.resendStatus != OtpResendStatus::sending;
}

void OtpModal::update(bool loading, OtpResendStatus resendStatus)
{
    // Compared with the old status before it is overwritten. Only the change to sent restarts the
    // countdown, so repeating an update with sent, for example to change loading, leaves it
    // running.
    const bool restart = resendStatus == OtpResendStatus::sent && m_args.resendStatus != OtpResendStatus::sent;
    if (loading && !m_args.loading) {
        // Disabling the input takes its focus; the keyboard's space stays
        // until loading ends so the sheet does not jump under the button.
        m_focusWhenLoadingBegan = m_code->field()->hasFocus();
    }
    // Stored before the input is disabled: losing the focus runs the event filter, and
    // keyboardCovers() must by then see loading and use the remembered focus.
    m_args.loading = loading;
    m_args.resendStatus = resendStatus;
    if (restart) {
        if (m_timer) {
            m_timer->cancel();
        }
        // The full count shows at once through sync() below; the first tick a second later takes
        // one off.
        m_secondsLeft = m_args.resendSeconds;
        m_timer = clock().schedule(std::chrono::seconds(1), true, this, [this] { tick(); });
    }
    m_code->setInputEnabled(!loading);
    syncKeyboardSpace();
    sync();
}

void OtpModal::setReady(bool ready)
{
    m_args.ready = ready;
    sync();
}

void OtpModal::tick()
{
    // Covers a count that started at zero: the timer stops without going negative.
    if (m_secondsLeft <= 0) {
        if (m_timer) {
            m_timer->cancel();
        }
        return;
    }
    --m_secondsLeft;
    // At the change from 1 to 0 the timer ends, and sync() then hides the countdown and may enable
    // the link.
    if (m_secondsLeft == 0 && m_timer) {
        m_timer->cancel();
    }
    sync();
}

void OtpModal::restyle()
{
    // Runs at construction and on every scope change, so it must be repeatable: it sets every word
    // and gap again for the current language and width.
    const bool wide = deviceSizeWidth(this) >= 920;
    m_title->setText(bilingualText(this, "OTP Verification", "التحقق من رمز OTP"));
    m_title->setVisible(wide);
    m_explanation->setText(
        bilingualText(this, "Provide the verification code sent to customer", "أدخل رمز التحقق المرسل للعميل"));
    m_explanation->setAlignment(wide ? Qt::AlignCenter : (Qt::AlignLeading | Qt::AlignVCenter));
    // Wide: indented by 5 % of the window on each side; narrow: none.
    const int indent = wide ? int(std::lround(deviceSizeWidth(this) * 0.05)) : 0;
    // A window 1200 wide gives an indent of 60 on each side.
    m_indentStart->changeSize(indent, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    m_indentEnd->changeSize(indent, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    m_codeGap->changeSize(0, wide ? 25 : 32, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_confirmGap->changeSize(0, wide ? 20 : 26, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_bottomGap->changeSize(0, wide ? 0 : 26, QSizePolicy::Minimum, QSizePolicy::Fixed);
    if (QLayout* column = m_content->layout()) {
        // changeSize() does not tell the layout that a spacer changed; without this the old gaps
        // would stay until something else invalidated it.
        column->invalidate();
    }
    m_confirm->setText(bilingualText(this, "Confirm", "تأكيد"));
    if (m_resendPrompt) {
        m_resendPrompt->setText(bilingualText(this, "Didn't receive the code? ", "لم تستلم الرمز؟ "));
        // The link's label is fixed when it is made: remade in the page's
        // language.
        if (m_resend) {
            // Later, not now: a scope change may be walking this widget.
            m_resend->hide();
            m_resend->deleteLater();
        }
        m_resend = new AppTextLink({.label = bilingualText(this, "Resend", "إعادة الإرسال"),
                                    .onTap = [this] {
                                        // Asked again at the tap itself, whatever the link's
                                        // enabled state was when last synced.
                                        if (canResend() && m_args.onResend) {
                                            m_args.onResend();
                                        }
                                    },
                                    .size = AppTextLinkSize::small,
                                    .weight = AppTextLinkWeight::thick},
                                   m_resendRow);
        // Index 2 is behind the leading stretch and the prompt. An old link still waiting for
        // deletion is pushed behind the new one and, being hidden, takes no room.
        static_cast<QHBoxLayout*>(m_resendRow->layout())->insertWidget(2, m_resend);
        setTabOrder(m_confirm, m_resend);
    }
    // The new link needs its loading and enabled state, and the countdown its words in the current
    // language.
    sync();
}

// Derives everything shown from m_args, the seconds left and the typed text, so it may be called
// at any time after a change.
void OtpModal::sync()
{
    const bool counting = m_secondsLeft > 0;
    m_countdown->setVisible(counting);
    if (counting) {
        m_countdown->setText(bilingualText(this, "Resend Code in ", "إعادة إرسال الرمز خلال ") +
                                  countdownText(m_secondsLeft));
    }
    m_confirm->setBusy(m_args.loading);
    // All three must hold: a full code, an owner that is ready and no submit under way. With a
    // length of 6, five characters keep the button off.
    m_confirm->setEnabled(m_code->text().size() == m_args.codeLength && m_args.ready && !m_args.loading);
    if (m_resend) {
        m_resend->setLinkLoading(m_args.resendStatus == OtpResendStatus::sending);
        m_resend->setEnabled(canResend());
        m_resend->setAccessibleName(bilingualText(this, "Resend", "إعادة الإرسال"));
    }
}

// ---- keeping the code in view ---------------------------------------------

bool OtpModal::keyboardCovers() const
{
    if (!OnscreenKeyboard::inUse(this)) {
        return false;
    }
    // While loading, the disabled field has no focus, so the focus it had when loading began
    // counts instead.
    return m_args.loading ? m_focusWhenLoadingBegan : m_code->field()->hasFocus();
}

double OtpModal::inAppKeyboardHeight() const
{
    // An estimate from window width and keyboard scale, not a measurement, so the space can be
    // reserved without asking the keyboard widget.
    return estimatedOnscreenKeyboardHeight(deviceSizeWidth(this), OnscreenKeyboardState::instance().scale());
}

double OtpModal::systemKeyboardInset() const
{
    // A platform keyboard reports its rectangle in window coordinates; what
    // it hides of the window's bottom is the inset. Empty where the platform
    // has no such keyboard.
    const QInputMethod* method = QGuiApplication::inputMethod();
    if (!method || !method->isVisible()) {
        return 0;
    }
    const QRectF rect = method->keyboardRectangle();
    if (rect.isEmpty()) {
        return 0;
    }
    // With a window 800 high and a keyboard whose top is at 500, the inset is 300. A keyboard that
    // lies wholly below the window gives 0.
    return std::max(0.0, deviceSizeHeight(this) - rect.top());
}

void OtpModal::syncKeyboardSpace()
{
    const bool covers = keyboardCovers();
    if (covers) {
        // Rounded up so the space is never a fraction too short. When the keyboard does not cover,
        // the hidden widget takes no room and its old height does not matter.
        m_keyboardSpace->setFixedHeight(int(std::ceil(inAppKeyboardHeight())));
    }
    m_keyboardSpace->setVisible(covers);
}

void OtpModal::watchWindow()
{
    QWidget* now = window();
    // The filter sits on one window at a time, and none is added when this widget is itself the
    // window.
    if (now == m_watchedWindow || now == this) {
        return;
    }
    if (m_watchedWindow) {
        m_watchedWindow->removeEventFilter(this);
    }
    m_watchedWindow = now;
    now->installEventFilter(this);
}

void OtpModal::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Done at each showing, since the widget may have been placed in another window since it was
    // made.
    watchWindow();
    syncKeyboardSpace();
    checkMetrics();
}

// Only listens: each event goes on to its target through the base class. Focus changes of the code
// field skip checkMetrics(), because they can change the space while inset and window size stay
// the same.
bool OtpModal::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_code->field()) {
        if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
            syncKeyboardSpace();
            requestReveal();
        }
    } else if (watched == m_watchedWindow) {
        if (event->type() == QEvent::Resize) {
            checkMetrics();
        } else if (event->type() == QEvent::DynamicPropertyChange
                   && static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == "zarvoKeyboardInset") {
            checkMetrics();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void OtpModal::checkMetrics()
{
    const double inset = ModalLayout::keyboardInset(this) + systemKeyboardInset();
    const QSize screen = mediaSize(this).toSize();
    // Several signals can report the same change; only a real difference goes on to move anything.
    if (inset == m_lastInset && screen == m_lastScreen) {
        return;
    }
    m_lastInset = inset;
    m_lastScreen = screen;
    syncKeyboardSpace();
    requestReveal();
}

// Asks for two passes: one queued right behind the current event, and one after a settling time,
// when a keyboard or window that is still moving has come to rest. The flag merges several
// requests in one turn into a single queued pass.
void OtpModal::requestReveal()
{
    if (!m_revealQueued) {
        m_revealQueued = true;
        // Queued on this widget: dropped with it if it goes first.
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_revealQueued = false;
                reveal();
            },
            Qt::QueuedConnection);
    }
    // Each request restarts the settling time, so the late pass runs once after the last of them.
    if (m_revealTimer) {
        m_revealTimer->cancel();
    }
    m_revealTimer = clock().schedule(kRevealSettle, false, this, [this] { reveal(); });
}

void OtpModal::reveal()
{
    // A hidden sheet has no useful positions to measure.
    if (!isVisible() || !m_scroll->isVisible()) {
        return;
    }
    // The keyboard's space may have just come or gone: settle the layout
    // (and with it the scroll range) before measuring.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QWidget* win = window();
    // Edges are taken in window coordinates, the same ones in which the keyboard's upper edge is
    // worked out below.
    const auto topIn = [win](const QWidget* w) { return double(w->mapTo(win, QPoint(0, 0)).y()); };
    const auto bottomIn = [win](const QWidget* w) { return double(w->mapTo(win, QPoint(0, w->height())).y()); };
    const double codeTop = topIn(m_code);
    const double codeBottom = bottomIn(m_code);
    const double confirmBottom = bottomIn(m_confirm);
    // True when the stretch from the top of the code to the bottom of the button fits the free
    // height; then the button is brought into view too, otherwise only the code.
    const auto bothFit = [&](double height) { return confirmBottom - codeTop < height; };
    const int current = m_scroll->verticalScrollBar()->value();

    if (keyboardCovers()) {
        const double visible = deviceSizeHeight(this) - inAppKeyboardHeight() - kKeyboardClearance;
        const double topPadding = AppPageScaffold::mediaPadding(this).top;
        // With a visible edge at 480 and a top padding of 20, a code top at 300 and a button
        // bottom at 640 need 340 of 460, so the button is the target and the content moves by 160.
        const double target = bothFit(visible - topPadding) ? confirmBottom : codeBottom;
        // This branch only scrolls further down; a target already above the keyboard is left where
        // it is.
        if (target > visible) {
            scrollTo(current + int(std::ceil(target - visible)));
        }
        return;
    }
    const double inset = systemKeyboardInset();
    if (inset > 0) {
        const double viewportTop = topIn(m_scroll->viewport());
        // The lower limit is whichever comes first, the viewport's own bottom or the keyboard's
        // top, as the window may already have shrunk the sheet.
        const double lowerEdge = std::min(bottomIn(m_scroll->viewport()), deviceSizeHeight(this) - inset);
        const double target = bothFit(lowerEdge - viewportTop) ? confirmBottom : codeBottom;
        // The difference may be negative here, so the content can also move back to rest on the
        // edge: at 100, a target of 400 and an edge of 450 lead to 50.
        scrollTo(current + int(std::ceil(target - lowerEdge)));
    }
}

void OtpModal::scrollTo(int value)
{
    QScrollBar* bar = m_scroll->verticalScrollBar();
    // Clamped to the current range, which is why reveal() settles the layout first: with an old
    // range the scroll would stop short.
    const int to = std::clamp(value, bar->minimum(), bar->maximum());
    const int from = bar->value();
    if (to == from) {
        return;
    }
    m_scrollMotion->run(AppMotion::fromContext(this, AppMotion::short_), AppMotion::decelerate(),
                        [this, bar = QPointer<QScrollBar>(bar), from, to] {
                            if (bar) {
                                // Interpolates between the two ends: from 100 to 260, a motion
                                // value of 0.5 puts the bar at 180.
                                bar->setValue(int(std::lround(from + (to - from) * m_scrollMotion->value())));
                            }
                        });
}

} // namespace zarvo
