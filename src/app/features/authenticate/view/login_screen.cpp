#include "features/authenticate/view/login_screen.h"

#include "features/authenticate/view/slide_fade_auth_transition.h"

#include "core/helpers/async.h"
#include "core/routing/app_route.h"
#include "core/services/biometric_service.h"
#include "core/state/guarded_by.h"
#include "features/authenticate/application/auth_bloc.h"
#include "features/authenticate/view/auth_chrome.h"
#include "features/authenticate/view/login_banner.h"
#include "features/authenticate/view/login_form_controller.h"
#include "ui/extensions/context_extension.h"
#include "ui/layout/dynamic_theme.h"
#include "ui/layout/scopes.h"
#include "ui/layout/theme_builder.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/app_small_pieces.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/footer/app_wide_footer.h"
#include "ui/widgets/inputs/app_input.h"
#include "ui/widgets/inputs/field_frame.h"
#include "ui/widgets/inputs/identifier_input_field.h"
#include "ui/widgets/inputs/phone_field_view.h"
#include "ui/widgets/inputs/phone_number.h"
#include "ui/widgets/kit_scroll_bars.h"
#include "features/authenticate/domain/authenticate_routes.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QTimer>

namespace zarvo {

// ---- LogInForm ----

LogInForm::LogInForm(Deps deps, QWidget* parent) : QWidget(parent), m_deps(std::move(deps))
{
    setObjectName(QStringLiteral("LogInForm"));
    LoginFormController* controller = m_deps.controller;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    column->addWidget(new FieldTitle(bilingualText(this, "Email or Phone number", "البريد الإلكتروني أو رقم الجوال"), true));
    m_identifier = new IdentifierInputField({.phoneController = controller->phone(),
                                             .initialEmail = controller->email(),
                                             .onModeChanged =
                                                 [controller](IdentifierType type) { controller->setIdentifierType(type); },
                                             .onSubmitted = [this] { submit(); }});
    m_identifier->setObjectName(QStringLiteral("loginIdentifier"));
    controller->setIdentifierType(m_identifier->mode());
    connect(m_identifier->emailInput()->lineEdit(), &QLineEdit::textChanged, controller, &LoginFormController::setEmail);
    column->addWidget(m_identifier);
    column->addSpacing(8);

    column->addWidget(new FieldTitle(bilingualText(this, "Password", "كلمة المرور"), true));
    AppInputArgs password;
    password.semanticLabel = bilingualText(this, "Password", "كلمة المرور");
    password.label = bilingualText(this, "Password", "كلمة المرور");
    password.hint = bilingualText(this, "Enter your password", "أدخل كلمة المرور");
    password.initialText = controller->password();
    password.onSubmitted = [this](const QString&) { submit(); };
    m_password = AppInput::password(std::move(password));
    m_password->setObjectName(QStringLiteral("loginPassword"));
    // Every change of the text, typed or set, reaches the controller.
    connect(m_password->lineEdit(), &QLineEdit::textChanged, controller, &LoginFormController::setPassword);
    column->addWidget(m_password);

    m_forgot = new AppTextLink({.label = bilingualText(this, "Forget Password ?", "نسيت كلمة المرور؟"),
                                .onTap =
                                    [this] {
                                        if (m_deps.onForgotPassword) {
                                            m_deps.onForgotPassword();
                                        }
                                    }});
    m_forgot->setObjectName(QStringLiteral("loginForgot"));
    column->addWidget(m_forgot, 0, Qt::AlignLeading);
    column->addSpacing(8);

    m_signIn = new AppActionButton({.label = bilingualText(this, "Sign In", "تسجيل الدخول"), .onTap = [this] { submit(); }});
    m_signIn->setObjectName(QStringLiteral("loginSignIn"));
    column->addWidget(m_signIn);

    m_biometric = new AppActionButton({.label = bilingualText(this, "Sign in with biometrics", "تسجيل الدخول بالقياسات الحيوية"),
                                       .onTap = [this] { runBiometric(); },
                                       .primary = false});
    m_biometric->setObjectName(QStringLiteral("loginBiometric"));
    column->addSpacing(8);
    column->addWidget(m_biometric);

    setTabOrder(m_identifier, m_password);
    setTabOrder(m_password, m_forgot);
    setTabOrder(m_forgot, m_signIn);
    setTabOrder(m_signIn, m_biometric);

    connect(controller, &LoginFormController::changed, this, &LogInForm::onControllerChanged);
    if (m_deps.auth) {
        connect(m_deps.auth.get(), &BlocBase::stateChanged, this, &LogInForm::onAuthState);
        // A form that starts while the flag is already set offers biometrics
        // at once: the holder answers the check below with the same flag,
        // which is no change.
        controller->setHasCachedCredentials(m_deps.auth->state().accessState.hasCachedCredentials);
        m_deps.auth->add(AuthEvents::CheckCachedCredentials{});
    }
    onControllerChanged();

    if (m_deps.biometrics) {
        fireAndForget([](LogInForm* self, std::shared_ptr<BiometricService> biometrics) -> QCoro::Task<void> {
            try {
                const bool available = co_await guardedBy(self, biometrics->isAvailable());
                if (!available) {
                    self->m_deps.controller->setBio(false);
                    co_return;
                }
                const QStringList kinds = co_await guardedBy(self, biometrics->available());
                self->m_deps.controller->setBio(true, kinds);
            } catch (const HandlerCanceled&) {
            }
        }(this, m_deps.biometrics));
    }
}

LogInForm::~LogInForm() = default;

bool LogInForm::requestRunning() const
{
    if (m_sent) {
        return true;
    }
    if (!m_deps.auth) {
        return false;
    }
    const AuthState& access = m_deps.auth->state().accessState;
    return access.flow.isLoading() || access.status == AuthStatus::authenticated;
}

void LogInForm::onControllerChanged()
{
    LoginFormController* controller = m_deps.controller;
    m_signIn->setButtonEnabled(controller->canSubmit());
    const bool offer = controller->biometricAvailable() && controller->hasCachedCredentials();
    m_biometric->setVisible(offer);
    if (m_promptTriggered || !offer) {
        return;
    }
    // A form shown while the sign-out that led to it still runs prompts once
    // that sign-out has ended (onAuthState asks again).
    if (m_deps.auth && (m_deps.auth->state().accessState.status == AuthStatus::authenticated
                        || m_deps.auth->state().accessState.flow.isLoading())) {
        return;
    }
    m_promptTriggered = true;
    QTimer::singleShot(0, this, [this] { runBiometric(); });
}

void LogInForm::onAuthState()
{
    const AuthState& access = m_deps.auth->state().accessState;
    m_deps.controller->setHasCachedCredentials(access.hasCachedCredentials);
    // The request sent from here has answered: a failure, or a sign-in that
    // ended without a signed-in user.
    if (m_sent && !access.flow.isLoading()
        && (access.flow.kind() == AuthFlow::Kind::failure || access.status != AuthStatus::authenticated)
        && access.flow.kind() != AuthFlow::Kind::idle) {
        m_sent = false;
    }
    onControllerChanged();
}

void LogInForm::submit()
{
    LoginFormController* controller = m_deps.controller;
    if (!controller->canSubmit() || requestRunning()) {
        return;
    }
    std::optional<QString> error;
    if (controller->identifierType() == IdentifierType::email) {
        error = m_identifier->emailInput()->validate();
    } else {
        error = m_identifier->phoneField()->validate();
    }
    if (error) {
        return;
    }
    m_sent = true;
    m_deps.auth->add(AuthEvents::LoginRequest{controller->params()});
}

void LogInForm::runBiometric()
{
    if (!m_deps.biometrics || requestRunning()) {
        return;
    }
    fireAndForget([](LogInForm* self, std::shared_ptr<BiometricService> biometrics) -> QCoro::Task<void> {
        try {
            const bool passed = co_await guardedBy(
                self, biometrics->authenticate(bilingualText(self, "Use biometrics to sign in",
                                                             "استخدم القياسات الحيوية لتسجيل الدخول")));
            if (passed && !self->requestRunning()) {
                self->m_sent = true;
                self->m_deps.auth->add(AuthEvents::BiometricLogin{});
            }
        } catch (const HandlerCanceled&) {
        }
    }(this, m_deps.biometrics));
}

// ---- LoginScreen ----

namespace {
// The cover shown while a sign-in runs or once signed in: the scrim and the
// turning mark, taking every click.
class LoginOverlay final : public QWidget {
public:
    explicit LoginOverlay(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("loginOverlay"));
        auto* box = new QVBoxLayout(this);
        box->addStretch(1);
        box->addWidget(new TenantLogoLoader(64), 0, Qt::AlignCenter);
        box->addStretch(1);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QColor scrim = colorScheme(this).scrim;
        scrim.setAlphaF(0.32);
        QPainter(this).fillRect(rect(), scrim);
    }
};
} // namespace

LoginScreen::LoginScreen(Deps deps, QWidget* parent) : QWidget(parent), m_deps(std::move(deps))
{
    setObjectName(QStringLiteral("LoginScreen"));
    BrandFixedThemeScope::install(this);
    m_controller = new LoginFormController(this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(24, 24, 24, 24);
    row->setSpacing(20);
    m_overlay = new LoginOverlay(this);
    m_overlay->hide();
    build();
    // The texts follow the language: the page is built again around the same
    // controller, so what was typed stays.
    watchScopes(this, [this](int kinds) {
        // Built again on the next turn: the change is still being delivered
        // to the widgets a build replaces.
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
    if (m_deps.auth) {
        connect(m_deps.auth.get(), &BlocBase::stateChanged, this, &LoginScreen::onAuthState);
    }
    // The keyboard left with what held it (the signed-out home, the log-out
    // confirmation closing over it): it comes back to the identifier, as
    // when the page opened, so the next person types at once.
    // The same when the keyboard comes in from outside the page to a control
    // that is neither the form nor the reset flow: what held it went (a
    // modal over the page left gave it back to the control that opened it,
    // on the page being left), and the window passed it on to its next
    // control, the header's theme toggle.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* before, QWidget* now) {
        if (!now || !now->isVisible()) {
            takeKeyboardLater(false);
        } else if (before && !isAncestorOf(before) && isAncestorOf(now) && !(m_form && m_form->isAncestorOf(now))
                   && !(m_reset && (m_reset == now || m_reset->isAncestorOf(now)))) {
            takeKeyboardLater(true);
        }
    });
    onAuthState();
}

LoginScreen::~LoginScreen() = default;

void LoginScreen::build()
{
    m_builtArabic = isAr(this);
    const bool focusInside = m_card && m_card->isAncestorOf(QApplication::focusWidget());
    if (m_reset) {
        m_reset->setParent(nullptr);
    }
    delete m_card;
    delete m_banner;
    auto* row = static_cast<QBoxLayout*>(layout());
    m_card = new AuthCard(this);
    m_card->setObjectName(QStringLiteral("loginCard"));
    m_cardColumn = new QVBoxLayout(m_card);
    m_cardColumn->setContentsMargins(32, 24, 32, 24);
    m_cardColumn->setSpacing(16);
    m_cardColumn->addWidget(new AuthHeader(true));

    m_signInStep = new QWidget;
    m_signInStep->setObjectName(QStringLiteral("loginSignInStep"));
    auto* step = new QVBoxLayout(m_signInStep);
    step->setContentsMargins(0, 0, 0, 0);
    step->setSpacing(24);
    step->addStretch(1);
    step->addWidget(new AuthWelcomeBlock);
    buildForm();
    step->addWidget(m_form);
    step->addStretch(1);
    auto* scroll = new QScrollArea;
    useKitScrollBars(scroll);
    m_signInScroll = scroll;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    // The ground shows through the viewport; no style sheet here, which
    // would restyle every field inside (their boxes would paint opaque).
    scroll->setWidget(m_signInStep);
    // The scroll area fills what it holds; the ground shows through here.
    m_signInStep->setAutoFillBackground(false);
    scroll->setObjectName(QStringLiteral("loginScroll"));
    // The form and the reset flow take turns on the card, sliding and
    // fading between them.
    m_steps = new AuthStepSwitcher(0.15);
    m_steps->setObjectName(QStringLiteral("loginSteps"));
    m_steps->addStep(scroll);
    m_cardColumn->addWidget(m_steps, 1);
    m_footer = new AppPoweredByFooter;
    m_cardColumn->addWidget(m_footer);
    if (m_reset) {
        m_steps->jumpTo(m_steps->addStep(m_reset));
    }

    m_banner = new LoginBanner(this);
    row->addWidget(m_card, 9);
    row->addWidget(m_banner, 10);
    m_laidOut = false;
    relayout();
    m_overlay->raise();
    if (focusInside) {
        (m_reset ? m_reset.data() : static_cast<QWidget*>(m_form->identifierField()))->setFocus();
    }
}

void LoginScreen::buildForm()
{
    m_form = new LogInForm({.auth = m_deps.auth,
                            .controller = m_controller,
                            .biometrics = m_deps.biometrics,
                            .onForgotPassword = [this] { forgotPassword(); }});
}

void LoginScreen::onAuthState()
{
    if (!m_deps.auth) {
        return;
    }
    const AuthState& access = m_deps.auth->state().accessState;
    // Each new flow is reacted to once (two failures are two flows, even
    // with the same text).
    if (!m_lastFlow || !(*m_lastFlow == access.flow)) {
        m_lastFlow = access.flow;
        if (access.flow.kind() == AuthFlow::Kind::failure && access.flow.failure()) {
            const QString message =
                access.flow.failure()->messageFor(isAr(this) ? QStringLiteral("ar") : QStringLiteral("en"));
            if (!message.isEmpty()) {
                AppFlash::show(this, {.status = AppFlashStatus::error, .title = message});
            }
        } else if (access.flow.kind() == AuthFlow::Kind::loaded && access.status == AuthStatus::authenticated
                   && m_deps.startRealtime) {
            m_deps.startRealtime();
        }
    }
    const bool cover = access.flow.isLoading() || access.status == AuthStatus::authenticated;
    m_overlay->setVisible(cover);
    if (cover) {
        m_overlay->setGeometry(rect());
        m_overlay->raise();
    }
}

void LoginScreen::forgotPassword()
{
    if (m_compact || !m_deps.resetFlow) {
        m_deps.navigation.push(resolvePath(AuthenticateRoutes::resetPassword));
        return;
    }
    if (m_reset) {
        return;
    }
    m_reset = m_deps.resetFlow([this] { closeReset(); });
    m_reset->setObjectName(QStringLiteral("loginResetStep"));
    // The flow comes in from the trailing side.
    m_steps->setCurrentIndex(m_steps->addStep(m_reset), true);
    m_reset->setFocus();
}

void LoginScreen::closeReset()
{
    if (!m_reset) {
        return;
    }
    // The form comes back from the leading side; the flow goes once it has
    // faded out.
    m_reset = nullptr;
    m_steps->setCurrentIndex(0, false, true);
    m_form->identifierField()->setFocus();
}

void LoginScreen::relayout()
{
    const bool compact = compactFor(width());
    if (m_laidOut && compact == m_compact) {
        return;
    }
    m_laidOut = true;
    m_compact = compact;
    m_banner->setVisible(!compact);
    static_cast<AuthCard*>(m_card.data())->setFlat(compact);
    layout()->setContentsMargins(compact ? QMargins(0, 0, 0, 0) : QMargins(24, 24, 24, 24));
    m_cardColumn->setContentsMargins(compact ? QMargins(20, 16, 20, 16) : QMargins(32, 24, 32, 24));
    m_footer->setVisible(compact);
}

void LoginScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The keyboard starts in the identifier.
    takeKeyboardLater(true);
}

void LoginScreen::takeKeyboardLater(bool opening)
{
    QTimer::singleShot(0, this, [self = QPointer<LoginScreen>(this), opening] {
        if (!self || !self->m_form || !self->isVisible()) {
            return;
        }
        // Opening, the keyboard stays only in the form or the reset flow;
        // whatever else holds it gives it up, outside the page or in it: the
        // control that closed (a bind's "Reset app", say) passes the keyboard
        // on to the next one in the window's chain, the header's theme
        // toggle. Later, only a keyboard that went with what held it comes
        // back: the window's own record keeps the field a person left when
        // the window went to the background.
        const QWidget* focused = opening ? QApplication::focusWidget() : self->window()->focusWidget();
        const auto within = [focused](const QWidget* part) {
            return part && focused && (part == focused || part->isAncestorOf(focused));
        };
        if (opening ? !(within(self->m_form) || within(self->m_reset)) : (!focused || !focused->isVisible())) {
            self->m_form->identifierField()->setFocus();
        }
    });
}

void LoginScreen::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
    m_overlay->setGeometry(rect());
}

void LoginScreen::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    if (!m_compact || isDark(this)) {
        painter.fillRect(rect(), pageBackground(this));
        return;
    }
    // The brand's soft gradient behind the compact column.
    QLinearGradient gradient(rect().topLeft(), rect().bottomLeft());
    QColor top = colorScheme(this).primary;
    top.setAlphaF(0.10);
    gradient.setColorAt(0, top);
    gradient.setColorAt(0.55, pageBackground(this));
    gradient.setColorAt(1, pageBackground(this));
    painter.fillRect(rect(), pageBackground(this));
    painter.fillRect(rect(), gradient);
}

} // namespace zarvo
