// The sign-in screens in the composed program, by keyboard alone, against the
// development back-end over HTTPS: the splash hands over to /login after two
// seconds, a demo account signs in with one request however often Enter is
// pressed, the router takes it to its page and the realtime link comes up;
// refusals are flashed and keep what was typed; the form's rules on what may
// be sent.

#include "features/authenticate/sign_in_app_test.h"
#include "support/fakes/scripted_local_auth.h"
#include "support/log_capture.h"
#include "support/virtual_clock.h"
#include "support/wait_for.h"

#include "app_setup/app.h"
#include "app_setup/routed_page.h"
#include "app_setup/shell_holders.h"
#include "core/app_session/application/app_session_bloc.h"
#include "core/logging/app_bloc_observer.h"
#include "core/networking/realtime/web_socket_manager.h"
#include "core/platform/platform_plugins.h"
#include "core/routing/app_router.h"
#include "core/state/bloc_observer.h"
#include "features/authenticate/application/auth_bloc.h"
#include "features/authenticate/view/login_form_controller.h"
#include "features/authenticate/view/login_screen.h"
#include "features/authenticate/view/password_reset_flow.h"
#include "features/authenticate/view/splash_view.h"
#include "features/authenticate/view/slide_fade_auth_transition.h"
#include "features/landing/view/landing_screen.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/inputs/app_input.h"
#include "ui/widgets/inputs/identifier_input_field.h"
#include "ui/widgets/inputs/app_otp_input.h"
#include "ui/widgets/inputs/phone_number.h"
#include "ui/widgets/inputs/phone_field_view.h"
#include "features/authenticate/domain/authenticate_routes.h"
#include "features/landing/domain/landing_routes.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

// Counts the code requests the reset flow hands the sign-in holder: the
// flow's own guard shows here, before the holder and the back-end.
class ResetRequestsSeen final : public BlocObserver {
public:
    void onEvent(const BlocBase&, const EventInfo& event) override
    {
        if (event.className == QLatin1String("RequestIdentityReset")) {
            ++count;
        }
    }
    int count = 0;
};

using namespace std::chrono_literals;

using SignInScreenTest = test::SignInAppTest;

TEST_F(SignInScreenTest, ADemoAccountSignsInByKeyboardAloneWithOneRequestOntoItsPageWithRealtimeUp)
{
    test::LogCapture log;
    LoginScreen* screen = openLogin();
    type(QStringLiteral("staff@demo.test"));
    press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), screen->form()->passwordInput()->lineEdit());
    type(QStringLiteral("demo-pass"));
    // Enter twice, and held: one request.
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    QTest::keyPress(QApplication::focusWidget(), Qt::Key_Enter, Qt::NoModifier);
    QTest::keyEvent(QTest::Press, QApplication::focusWidget(), Qt::Key_Enter, Qt::NoModifier, 0);
    ASSERT_TRUE(test::waitUntil([this] { return router->location() == resolvePath(LandingRoutes::landing); }))
        << router->location().toStdString();
    EXPECT_EQ(signInRequests(), 1);
    ASSERT_TRUE(test::waitUntil([this] { return qobject_cast<LandingScreen*>(view->currentPage()) != nullptr; }));
    auto realtime = locator.get<WebSocketManager>();
    ASSERT_TRUE(test::waitUntil([&realtime] { return realtime->isConnected(); }));
    EXPECT_FALSE(log.contains(QStringLiteral("demo-pass")));
}

// The form opens ready to type into; Tab walks its controls, each shown
// and named, never a container around them.
TEST_F(SignInScreenTest, TheFormOpensOnTheIdentifierAndTabVisitsOnlyShownNamedControls)
{
    LoginScreen* screen = openLogin();
    ASSERT_TRUE(test::waitUntil([&] { return QApplication::focusWidget() == screen->form()->identifierField()->emailInput()->lineEdit(); }))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "no focus");
    QStringList visited;
    for (int i = 0; i < 12; ++i) {
        press(Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(focus);
        const QString name = accessible ? accessible->text(QAccessible::Name) : QString();
        visited << QString::fromLatin1(focus->metaObject()->className()) + u' ' + name;
        EXPECT_TRUE(focus->isVisible() && !focus->size().isEmpty()) << visited.join(u'|').toStdString();
        EXPECT_EQ(qobject_cast<QAbstractScrollArea*>(focus), nullptr) << visited.join(u'|').toStdString();
        EXPECT_FALSE(name.trimmed().isEmpty()) << visited.join(u'|').toStdString();
    }
}

TEST_F(SignInScreenTest, AHolderOfTheLocationRightIsOfferedTheModeChoice)
{
    openLogin();
    type(QStringLiteral("manager@demo.test"));
    press(Qt::Key_Tab);
    type(QStringLiteral("demo-pass"));
    press(Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([this] { return router->location() == resolvePath(AuthenticateRoutes::modeChoice); }))
        << router->location().toStdString();
    EXPECT_EQ(signInRequests(), 1);
}

TEST_F(SignInScreenTest, APhoneNumberIsSentInInternationalForm)
{
    LoginScreen* screen = openLogin();
    type(QStringLiteral("500000003"));
    ASSERT_EQ(screen->controller()->identifierType(), IdentifierType::phone);
    EXPECT_EQ(screen->controller()->identifier(), QStringLiteral("+966500000003"));
    // The phone side has its country button before the password: Tab
    // reaches the password within two presses, by keyboard alone.
    press(Qt::Key_Tab);
    if (!screen->form()->passwordInput()->isAncestorOf(QApplication::focusWidget())) {
        press(Qt::Key_Tab);
    }
    ASSERT_TRUE(screen->form()->passwordInput()->isAncestorOf(QApplication::focusWidget()))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
    type(QStringLiteral("demo-pass"));
    press(Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([this] { return router->location() == resolvePath(LandingRoutes::landing); }))
        << router->location().toStdString();
    ASSERT_EQ(signInRequests(), 1);
    for (const auto& request : backend->requests()) {
        if (request.path.endsWith(QStringLiteral("/login"))) {
            EXPECT_TRUE(request.body.contains("+966500000003")) << request.body.toStdString();
        }
    }
}

TEST_F(SignInScreenTest, ARefusedSignInIsFlashedKeepsTheInputsAndAllowsAnotherTry)
{
    test::LogCapture log;
    LoginScreen* screen = openLogin();
    type(QStringLiteral("staff@demo.test"));
    press(Qt::Key_Tab);
    type(QStringLiteral("wrong-pass"));
    press(Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([this] { return access().flow.kind() == AuthFlow::Kind::failure; }));
    test::drainEvents();
    EXPECT_EQ(router->location(), QStringLiteral("/login"));
    EXPECT_FALSE(screen->overlay()->isVisible());
    EXPECT_EQ(screen->form()->identifierField()->emailText(), QStringLiteral("staff@demo.test"));
    EXPECT_EQ(screen->form()->passwordInput()->text(), QStringLiteral("wrong-pass"));
    EXPECT_FALSE(locator.get<WebSocketManager>()->isConnected());

    screen->form()->passwordInput()->lineEdit()->setFocus();
    screen->form()->passwordInput()->setText(QStringLiteral("demo-pass"));
    press(Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([this] { return router->location() == resolvePath(LandingRoutes::landing); }));
    EXPECT_EQ(signInRequests(), 2);
    EXPECT_FALSE(log.contains(QStringLiteral("wrong-pass")));
}

TEST_F(SignInScreenTest, APasswordIsResetByCodeOnTheWideCardAndTheNewOneSignsIn)
{
    test::LogCapture log;
    LoginScreen* screen = openLogin();
    ASSERT_FALSE(screen->isCompact());
    QTest::mouseClick(screen->form()->forgotLink(), Qt::LeftButton);
    ASSERT_TRUE(screen->showsResetFlow());
    auto* flow = screen->findChild<PasswordResetFlow*>();
    ASSERT_NE(flow, nullptr);

    const QString requestReset = QStringLiteral("/api/auth/password/request-reset");
    // A bad number by Enter is refused here, with its flash, not sent.
    flow->phoneField()->numberEdit()->setFocus();
    type(QStringLiteral("12"));
    press(Qt::Key_Return);
    test::drainEvents();
    EXPECT_EQ(flow->step(), PasswordResetFlow::Step::requestOtp);
    EXPECT_TRUE(flashes().contains(QStringLiteral("Invalid mobile phone number"))) << flashes().join(u'|').toStdString();
    EXPECT_EQ(backend->countRequests(requestReset), 0);

    // Enter again while the first request is on its way sends nothing more.
    // The flow's asks are counted as it hands them to the holder, so a
    // holder that dropped a second ask by itself could not hide a flow that
    // sent one; the back-end's count follows.
    flow->phone()->setNationalNumber(QString());
    flow->phoneField()->numberEdit()->setFocus();
    type(QStringLiteral("500000003"));
    auto asks = std::make_shared<ResetRequestsSeen>();
    {
        BlocRuntime::setObserver(asks);
        const auto restore = qScopeGuard([] { BlocRuntime::setObserver(std::make_shared<AppBlocObserver>()); });
        press(Qt::Key_Return);
        press(Qt::Key_Return);
        ASSERT_TRUE(test::waitUntil([flow] { return flow->step() == PasswordResetFlow::Step::verifyOtp; }));
    }
    EXPECT_EQ(asks->count, 1) << "the second Enter asked again";
    // A second request would follow the first: counted once nothing is on
    // its way any more.
    test::drainEvents();
    ASSERT_TRUE(test::waitUntil([] {
        test::drainEvents();
        return !test::transfersUnderWay();
    }));
    EXPECT_EQ(backend->countRequests(requestReset), 1);
    const std::optional<QString> code = backend->accounts().pendingCode(QStringLiteral("+966500000003"));
    ASSERT_TRUE(code.has_value());
    EXPECT_GT(flow->secondsLeft(), 0);

    // The fourth digit verifies.
    flow->codeInput()->field()->setFocus();
    type(*code);
    ASSERT_TRUE(test::waitUntil([flow] { return flow->step() == PasswordResetFlow::Step::setNewPassword; }))
        << ShellHolders::read<AuthBloc>(view)->state().identityReset.toString().toStdString() << " code "
        << flow->codeInput()->text().toStdString();
    flow->newPasswordInput()->lineEdit()->setFocus();
    type(QStringLiteral("Fresh-pass9"));
    press(Qt::Key_Tab);
    type(QStringLiteral("Fresh-pass9"));
    ASSERT_TRUE(flow->createButton()->isTappable());
    press(Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([screen] { return !screen->showsResetFlow(); }));

    // The new password signs in; the old one no longer does.
    screen->form()->identifierField()->emailInput()->setText(QStringLiteral("staff@demo.test"));
    screen->form()->passwordInput()->setText(QStringLiteral("demo-pass"));
    screen->form()->passwordInput()->lineEdit()->setFocus();
    press(Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([this] { return access().flow.kind() == AuthFlow::Kind::failure; }));
    screen->form()->passwordInput()->setText(QStringLiteral("Fresh-pass9"));
    press(Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([this] { return router->location() == resolvePath(LandingRoutes::landing); }));
    EXPECT_FALSE(log.contains(*code));
    EXPECT_FALSE(log.contains(QStringLiteral("Fresh-pass9")));
}

// "Back" and the link again while the closed flow still fades out: the new
// flow comes in, the old one goes.
TEST_F(SignInScreenTest, TheResetFlowOpensAgainWhileTheClosedOneStillFadesOut)
{
    LoginScreen* screen = openLogin();
    QTest::mouseClick(screen->form()->forgotLink(), Qt::LeftButton);
    clock.advance(std::chrono::milliseconds(AuthStepSwitcher::kDurationMs));
    QPointer<PasswordResetFlow> first = screen->findChild<PasswordResetFlow*>();
    ASSERT_NE(first, nullptr);
    first->backButton()->activate();
    clock.advance(std::chrono::milliseconds(AuthStepSwitcher::kDurationMs / 4));
    screen->form()->forgotLink()->activate();
    ASSERT_TRUE(screen->showsResetFlow());
    clock.advance(std::chrono::milliseconds(AuthStepSwitcher::kDurationMs));
    test::drainEvents();
    EXPECT_EQ(first, nullptr) << "the closed flow is gone";
    auto* again = screen->findChild<PasswordResetFlow*>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(screen->cardSteps()->current(), again);
    EXPECT_TRUE(again->isVisible());
}

// The reset page's "Back" leaves the route only when there is a page to go
// back to; opened as the only page, it stays.
TEST_F(SignInScreenTest, TheResetPageGoesBackOnlyWhenThereIsAPageBelow)
{
    for (const bool below : {false, true}) {
        SCOPED_TRACE(below ? "a page below" : "the only page");
        int pops = 0;
        PageNavigation navigation;
        navigation.pop = [&pops] { ++pops; };
        navigation.canPop = [below] { return below; };
        ResetPasswordPage page(ShellHolders::read<AuthBloc>(view), navigation);
        page.flow()->backButton()->activate();
        EXPECT_EQ(pops, below ? 1 : 0);
    }
}

TEST_F(SignInScreenTest, AFormOpenedWithCachedCredentialsOffersBiometricsAndPromptsOnce)
{
    const auto previous = PlatformPlugins::instance().localAuth;
    LoginScreen* first = openLogin();
    // This machine checks no biometrics: no button, no prompt.
    EXPECT_FALSE(first->form()->biometricButton()->isVisible());
    EXPECT_FALSE(first->form()->promptTriggered());
    type(QStringLiteral("staff@demo.test"));
    press(Qt::Key_Tab);
    type(QStringLiteral("demo-pass"));
    press(Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([this] { return router->location() == resolvePath(LandingRoutes::landing); }));
    ASSERT_TRUE(test::waitUntil([this] { return access().hasCachedCredentials; }));

    auto local = std::make_shared<test::ScriptedLocalAuth>();
    PlatformPlugins::instance().localAuth = local;
    ShellHolders::read<AuthBloc>(view)->add(AuthEvents::LogoutRequest{false});
    ASSERT_TRUE(test::waitUntil([this] { return qobject_cast<LoginScreen*>(view->currentPage()) != nullptr; }));
    auto* again = qobject_cast<LoginScreen*>(view->currentPage());
    // The holder kept the flag through the sign-out: the new form starts
    // with it, offers the button and prompts by itself, once.
    ASSERT_TRUE(test::waitUntil([again] { return again->form()->biometricButton()->isVisibleTo(again); }));
    ASSERT_TRUE(test::waitUntil([local] { return local->lastOptions.has_value(); }));
    EXPECT_TRUE(again->form()->promptTriggered());
    ASSERT_TRUE(test::waitUntil([this] { return router->location() == resolvePath(LandingRoutes::landing); }));
    PlatformPlugins::instance().localAuth = previous;
}

TEST(LoginFormRules, WhatMaySubmit)
{
    struct Case {
        const char* name;
        QString email;
        QString phone;
        QString password;
        bool canSubmit;
    };
    const Case cases[] = {
        {"a password of blanks", QStringLiteral("a@b.sa"), {}, QStringLiteral("   "), true},
        {"an e-mail of blanks", QStringLiteral("   "), {}, QStringLiteral("pw"), false},
        {"no password", QStringLiteral("a@b.sa"), {}, {}, false},
        {"the country code alone", {}, QStringLiteral("+966"), QStringLiteral("pw"), false},
        {"one digit of the number", {}, QStringLiteral("+9665"), QStringLiteral("pw"), true},
    };
    for (const Case& c : cases) {
        LoginFormController controller;
        controller.setEmail(c.email);
        controller.setPassword(c.password);
        if (!c.phone.isEmpty()) {
            controller.setIdentifierType(IdentifierType::phone);
            controller.phone()->setNationalNumber(c.phone);
        }
        EXPECT_EQ(controller.canSubmit(), c.canSubmit) << c.name;
    }
    LoginFormController trimmed;
    trimmed.setEmail(QStringLiteral("  a@b.sa "));
    EXPECT_EQ(trimmed.identifier(), QStringLiteral("a@b.sa"));
}

} // namespace
} // namespace zarvo
