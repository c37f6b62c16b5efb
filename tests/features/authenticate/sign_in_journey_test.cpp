// The sign-in screens as a user goes through them in the composed program,
// against the development back-end: both widths around 920 (the reset route
// and its success sheet below it, the card's slide into the reset flow from
// it on), the back-end's refusals and faults shown with what was typed
// kept, the realtime link joined again when the program restarts with a
// stored session, the way from sign-in through the mode choice, a tenant
// switch and the log-out dialog back to /login, and a reopened reset flow
// that does not act on the late answer of the one closed before it.

#include "features/authenticate/sign_in_app_test.h"
#include "support/log_capture.h"

#include "core/app_session/application/app_session_bloc.h"
#include "core/networking/http_rest_client.h"
#include "core/networking/realtime/web_socket_manager.h"
#include "core/state/bloc_observer.h"
#include "features/admin/view/settings_dialogs.h"
#include "features/admin/view/settings_page.h"
#include "features/authenticate/view/login_banner.h"
#include "features/authenticate/view/mode_choice_page.h"
#include "features/authenticate/view/password_reset_flow.h"
#include "features/authenticate/view/slide_fade_auth_transition.h"
#include "features/landing/view/landing_screen.h"
#include "app_setup/settings/settings_scope.h"
#include "injection_container.h"
#include "ui/layout/scopes.h"
#include "ui/widgets/app_action_button.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/app_flash_message.h"
#include "ui/widgets/app_success_sheet.h"
#include "ui/widgets/app_values.h"
#include "ui/widgets/dialogs/app_confirm_modal.h"
#include "ui/widgets/dialogs/kit_dialog_parts.h"
#include "ui/widgets/inputs/app_otp_input.h"
#include "ui/widgets/inputs/phone_field_view.h"
#include "ui/widgets/inputs/phone_number.h"
#include "ui/widgets/kit_label.h"
#include "ui/widgets/modal_host.h"
#include "ui/widgets/settings/setting_row.h"
#include "features/authenticate/domain/authenticate_routes.h"
#include "features/landing/domain/landing_routes.h"

#include <QPointer>

namespace zarvo {
namespace {

using namespace std::chrono_literals;

// Counts the app session's events by class name.
class EventCounter final : public BlocObserver {
public:
    void onEvent(const BlocBase&, const EventInfo& event) override { ++counts[event.className]; }
    std::map<QString, int> counts;
};

class SignInJourneyTest : public test::SignInAppTest {
public:
    static bool flashed(const QString& text) { return flashes().contains(text); }
    void resize(int width)
    {
        app->resize(width, 900);
        test::drainEvents();
    }
    // Runs the reset of `phone` in `flow` to the new password.
    void resetTo(PasswordResetFlow* flow, const QString& phone, const QString& password)
    {
        flow->phoneField()->numberEdit()->setFocus();
        type(phone.mid(4));
        press(Qt::Key_Return);
        ASSERT_TRUE(untilWithClock([flow] { return flow->step() == PasswordResetFlow::Step::verifyOtp; }));
        flow->codeInput()->field()->setFocus();
        type(*backend->accounts().pendingCode(phone));
        ASSERT_TRUE(untilWithClock([flow] { return flow->step() == PasswordResetFlow::Step::setNewPassword; }));
        flow->newPasswordInput()->lineEdit()->setFocus();
        type(password);
        press(Qt::Key_Tab);
        type(password);
        press(Qt::Key_Return);
    }
};

TEST_F(SignInJourneyTest, At920TheCardAndBannerStandAndAt919TheCompactFormPushesTheResetRouteWhoseSheetOnlyItsButtonCloses)
{
    struct Case {
        int width;
        bool compact;
    };
    LoginScreen* screen = openLogin();
    for (const Case c : {Case{920, false}, Case{919, true}}) {
        resize(c.width);
        EXPECT_EQ(screen->isCompact(), c.compact) << c.width;
        EXPECT_EQ(screen->findChild<LoginBanner*>()->isVisible(), !c.compact) << c.width;
    }

    // Below 920 the reset is a route of its own.
    QTest::mouseClick(screen->form()->forgotLink(), Qt::LeftButton);
    ASSERT_TRUE(untilWithClock([this] { return router->location() == resolvePath(AuthenticateRoutes::resetPassword); }));
    EXPECT_FALSE(screen->showsResetFlow());
    ASSERT_TRUE(untilWithClock([this] { return page<ResetPasswordPage>() != nullptr && !view->isTransitioning(); }));
    PasswordResetFlow* flow = page<ResetPasswordPage>()->flow();
    resetTo(flow, QStringLiteral("+966500000003"), QStringLiteral("Fresh-pass9"));
    ASSERT_TRUE(untilWithClock([this] { return openModal<AppSuccessSheet>() != nullptr; }));
    auto* sheet = openModal<AppSuccessSheet>();
    EXPECT_FALSE(flashed(QStringLiteral("Your password has been successfully reset!")))
        << "a narrow window shows the sheet, not the flash";
    // Neither Escape nor a wait leaves it.
    QTest::keyClick(sheet, Qt::Key_Escape);
    clock.advance(5s);
    test::drainEvents();
    ASSERT_EQ(openModal<AppSuccessSheet>(), sheet);
    EXPECT_EQ(router->location(), resolvePath(AuthenticateRoutes::resetPassword));
    auto* back = sheet->findChild<AppActionButton*>();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->text(), QStringLiteral("Back to Login"));
    back->activate();
    ASSERT_TRUE(untilWithClock([this] { return router->location() == resolvePath(AuthenticateRoutes::logIn); }));
    ASSERT_TRUE(untilWithClock([this] { return openModal<AppSuccessSheet>() == nullptr; }));
}

TEST_F(SignInJourneyTest, TheWideCardSlidesIntoTheResetFlowFromTheTrailingSideAndBackKeepingWhatWasTyped)
{
    struct Case {
        bool arabic;
        int enteringSide; // +1: the flow comes in from the right
    };
    LoginScreen* screen = openLogin();
    type(QStringLiteral("staff@demo.test"));
    press(Qt::Key_Tab);
    type(QStringLiteral("half-typed"));
    for (const Case c : {Case{false, +1}, Case{true, -1}}) {
        SCOPED_TRACE(c.arabic ? "Arabic" : "English");
        if (c.arabic) {
            const LogInForm* english = screen->form();
            InheritedScope::nearest<SettingsScope>(view)->setLocale(QLocale(QLocale::Arabic));
            // The page is built again in Arabic around what was typed.
            ASSERT_TRUE(untilWithClock([screen, english] { return screen->form() != english; }));
        }
        QTest::mouseClick(screen->form()->forgotLink(), Qt::LeftButton);
        ASSERT_TRUE(screen->showsResetFlow());
        AuthStepSwitcher* steps = screen->cardSteps();
        ASSERT_TRUE(steps->isMoving());
        clock.advance(std::chrono::milliseconds(AuthStepSwitcher::kDurationMs / 4));
        test::drainEvents();
        auto* flow = screen->findChild<PasswordResetFlow*>();
        ASSERT_NE(flow, nullptr);
        EXPECT_EQ(flow->x() > 0 ? +1 : -1, c.enteringSide) << flow->x();
        EXPECT_NE(flow->x(), 0);
        clock.advance(std::chrono::milliseconds(AuthStepSwitcher::kDurationMs));
        test::drainEvents();
        EXPECT_FALSE(steps->isMoving());
        EXPECT_EQ(flow->x(), 0);

        flow->backButton()->activate();
        EXPECT_FALSE(screen->showsResetFlow());
        ASSERT_TRUE(untilWithClock([steps] { return !steps->isMoving(); }));
        test::drainEvents();
        EXPECT_EQ(screen->findChild<PasswordResetFlow*>(), nullptr) << "the closed flow goes once it has faded out";
        EXPECT_EQ(screen->form()->identifierField()->emailText(), QStringLiteral("staff@demo.test"));
        EXPECT_EQ(screen->form()->passwordInput()->text(), QStringLiteral("half-typed"));
    }
}

TEST_F(SignInJourneyTest, RefusalsAndFaultsAreFlashedOnceWithWhatWasTypedKept)
{
    struct Case {
        const char* name;
        devbackend::Fault fault;
        std::chrono::milliseconds wait;
        QString flash;
    };
    devbackend::Fault server;
    server.path = QStringLiteral("/api/auth/login");
    server.status = 503;
    server.body = R"({"message":{"en":"Down for upkeep","ar":"متوقف للصيانة"}})";
    devbackend::Fault hang;
    hang.kind = devbackend::Fault::Kind::hang;
    hang.path = server.path;
    devbackend::Fault malformed;
    malformed.kind = devbackend::Fault::Kind::malformedJson;
    malformed.path = server.path;
    const Case cases[] = {
        {"5xx with a message", server, 0ms, QStringLiteral("Down for upkeep")},
        {"no answer", hang, kDefaultTransferTimeout + 1s, QString()},
        {"not JSON", malformed, 0ms, QString()},
    };
    LoginScreen* screen = openLogin();
    type(QStringLiteral("staff@demo.test"));
    press(Qt::Key_Tab);
    type(QStringLiteral("demo-pass"));
    int sent = 0;
    int before = lastFlash(); // the serial of the last flash seen
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last case's flash leaves before this one is sent (its stack
        // goes on the next turn): a quick refusal's flash must not be the one
        // the clock sends away.
        clock.advance(5s);
        ASSERT_TRUE(test::waitUntil([] { return lastFlash() == 0; }));
        backend->addFault(c.fault);
        screen->form()->passwordInput()->lineEdit()->setFocus();
        press(Qt::Key_Return);
        ++sent;
        // The request is on the back-end before the clock moves: a time-out
        // armed after the move would never come.
        ASSERT_TRUE(test::waitUntil([&] { return signInRequests() == sent; }));
        clock.advance(c.wait);
        ASSERT_TRUE(test::waitUntil([this] { return access().flow.kind() == AuthFlow::Kind::failure; }));
        test::drainEvents();
        const QStringList shown = flashes();
        ASSERT_EQ(lastFlash() - before, 1) << "one flash per refusal";
        ASSERT_EQ(shown.size(), 1) << shown.join(u'|').toStdString();
        EXPECT_FALSE(shown[0].isEmpty());
        if (!c.flash.isEmpty()) {
            EXPECT_EQ(shown[0], c.flash);
        }
        EXPECT_EQ(signInRequests(), sent);
        EXPECT_EQ(router->location(), resolvePath(AuthenticateRoutes::logIn));
        EXPECT_FALSE(screen->overlay()->isVisible());
        EXPECT_EQ(screen->form()->identifierField()->emailText(), QStringLiteral("staff@demo.test"));
        EXPECT_EQ(screen->form()->passwordInput()->text(), QStringLiteral("demo-pass"));
        EXPECT_TRUE(screen->form()->signInButton()->isEnabled());
        before = lastFlash();
    }
    EXPECT_FALSE(locator.get<WebSocketManager>()->isConnected()) << "no realtime after a failed sign-in";
}

TEST_F(SignInJourneyTest, AfterARestartWithAStoredSessionTheSplashJoinsRealtimeWithoutASignIn)
{
    signInByKeyboard(QStringLiteral("staff@demo.test"));
    ASSERT_TRUE(untilWithClock([this] { return router->location() == resolvePath(LandingRoutes::landing); }));
    ASSERT_TRUE(test::waitUntil([this] { return locator.get<WebSocketManager>()->isConnected(); }));
    const int signIns = signInRequests();

    // The program ends and starts again over the same data and keyring.
    app.reset();
    locator.reset();
    test::drainEvents();
    QCoro::waitFor(InjectionContainer::init(
        locator, ContainerPaths{folder.path(), folder.filePath(QStringLiteral("preferences.json"))}));
    CompositionRoot root;
    app = std::make_unique<App>(QCoro::waitFor(root.compose(locator)), nullptr, &locator);
    app->resize(1400, 900);
    app->show();
    router = app->router();
    view = static_cast<RoutedPage*>(app->routedPageSlot());
    test::drainEvents();
    auto realtime = locator.get<WebSocketManager>();
    EXPECT_FALSE(realtime->isConnected()) << "nothing joins before the splash has waited";
    clock.advance(SplashView::kDelay);
    ASSERT_TRUE(untilWithClock([this] { return router->location() == resolvePath(LandingRoutes::landing); }))
        << router->location().toStdString();
    ASSERT_TRUE(test::waitUntil([&realtime] { return realtime->isConnected(); }));
    EXPECT_EQ(signInRequests(), signIns) << "the stored session signs nobody in again";
}

TEST_F(SignInJourneyTest, FromSignInThroughPersonalUseAndATenantSwitchToLoggingOut)
{
    auto events = std::make_shared<EventCounter>();
    BlocRuntime::setObserver(events);
    signInByKeyboard(QStringLiteral("manager@demo.test"));
    ASSERT_TRUE(untilWithClock([this] { return page<ModeChoicePage>() != nullptr && !view->isTransitioning(); }));
    auto* choice = page<ModeChoicePage>();
    ASSERT_TRUE(choice->showsChoice());
    // Personal use is chosen at first; Continue by keyboard.
    // From 920 the wide setup bar stands above the cards; at 919 the brand
    // header of the compact form.
    for (const auto& [width, wide] : {std::pair{920, true}, std::pair{919, false}, std::pair{1400, true}}) {
        resize(width);
        ASSERT_TRUE(untilWithClock([&, wide = wide] {
            return (choice->findChild<QWidget*>(QStringLiteral("modeChoiceBar")) != nullptr) == wide;
        })) << width;
    }
    choice->continueButton()->setFocus();
    press(Qt::Key_Return);
    press(Qt::Key_Return);
    ASSERT_TRUE(untilWithClock([this] { return page<LandingScreen>() != nullptr && !view->isTransitioning(); }));
    EXPECT_EQ(events->counts[QStringLiteral("ChoosePersonalMode")], 1);

    openSettingsFromHome();
    ASSERT_TRUE(untilWithClock([this] { return page<SettingsPage>() != nullptr && !view->isTransitioning(); }));
    auto* tenantRow = page<SettingsPage>()->findChild<SettingRow*>(QStringLiteral("rowChangeTenant"));
    ASSERT_NE(tenantRow, nullptr);
    tenantRow->findChild<AppActionButton*>()->activate();
    ASSERT_TRUE(untilWithClock([this] { return openModal<ChangeTenantContent>() != nullptr; }));
    auto* switcher = openModal<ChangeTenantContent>();
    switcher->select(QStringLiteral("north"));
    switcher->save();
    // The switch is answered by the back-end, not by the clock running out.
    ASSERT_TRUE(test::waitUntil([] { return flashed(QStringLiteral("Switched to North Trading")); }))
        << flashes().join(u'|').toStdString();
    EXPECT_EQ(router->location(), resolvePath(LandingRoutes::landing));
    EXPECT_EQ(locator.get<AppSessionBloc>()->state().snapshot->activeTenantId(), QStringLiteral("north"));

    // The back-end's sign-out fails; the device is signed out all the same.
    devbackend::Fault down;
    down.path = QStringLiteral("/api/auth/logout");
    down.status = 500;
    backend->addFault(down);
    ASSERT_TRUE(untilWithClock([this] { return page<LandingScreen>() != nullptr; }));
    logOutFromHome();
    ASSERT_TRUE(untilWithClock([this] { return openModal<AppConfirmModal>() != nullptr; }));
    auto* confirm = openModal<AppConfirmModal>();
    EXPECT_EQ(confirm->titleLabel()->text(), QStringLiteral("Log out?"));
    confirm->confirmButton()->click();
    EXPECT_TRUE(confirm->isBusy());
    ASSERT_TRUE(untilWithClock([this] { return router->location() == resolvePath(AuthenticateRoutes::logIn); }))
        << router->location().toStdString();
    EXPECT_EQ(backend->countRequests(QStringLiteral("/api/auth/logout")), 1);
    EXPECT_EQ(events->counts[QStringLiteral("ChoosePersonalMode")], 1);
    BlocRuntime::setObserver(nullptr);
}

TEST_F(SignInJourneyTest, CancellingTheLogOutDialogSendsNothingAndKeepsTheUser)
{
    signInByKeyboard(QStringLiteral("staff@demo.test"));
    ASSERT_TRUE(untilWithClock([this] { return page<LandingScreen>() != nullptr && !view->isTransitioning(); }));
    logOutFromHome();
    ASSERT_TRUE(untilWithClock([this] { return openModal<AppConfirmModal>() != nullptr; }));
    openModal<AppConfirmModal>()->cancelButton()->click();
    ASSERT_TRUE(untilWithClock([this] { return openModal<AppConfirmModal>() == nullptr; }));
    EXPECT_EQ(backend->countRequests(QStringLiteral("/api/auth/logout")), 0);
    EXPECT_EQ(access().status, AuthStatus::authenticated);
    EXPECT_EQ(router->location(), resolvePath(LandingRoutes::landing));
}

TEST_F(SignInJourneyTest, AReopenedResetFlowDoesNotActOnTheLateAnswerOfTheOneClosedBeforeIt)
{
    LoginScreen* screen = openLogin();
    devbackend::Fault held;
    held.kind = devbackend::Fault::Kind::hold;
    held.path = QStringLiteral("/api/auth/password/request-reset");
    backend->addFault(held);
    QTest::mouseClick(screen->form()->forgotLink(), Qt::LeftButton);
    // Followed by a guarded pointer: the new flow may be made where the
    // closed one's memory was.
    QPointer<PasswordResetFlow> first = screen->findChild<PasswordResetFlow*>();
    ASSERT_NE(first, nullptr);
    first->phoneField()->numberEdit()->setFocus();
    type(QStringLiteral("500000003"));
    press(Qt::Key_Return);
    ASSERT_TRUE(test::waitUntil([this] { return backend->heldCount() == 1; }));
    // "Back" closes the flow while its code request runs; a new one opens.
    first->backButton()->activate();
    ASSERT_TRUE(untilWithClock([screen] { return !screen->cardSteps()->isMoving(); }));
    test::drainEvents();
    QTest::mouseClick(screen->form()->forgotLink(), Qt::LeftButton);
    ASSERT_TRUE(untilWithClock([screen] { return !screen->cardSteps()->isMoving(); }));
    auto* second = screen->findChild<PasswordResetFlow*>();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first.data()) << "a new flow, not the closed one shown again";

    backend->releaseHeld();
    ASSERT_TRUE(test::waitUntil([this] {
        return ShellHolders::read<AuthBloc>(view)->state().identityReset.flow.kind() == AuthFlow::Kind::loaded;
    }));
    test::drainEvents();
    EXPECT_EQ(second->step(), PasswordResetFlow::Step::requestOtp) << "the answer was the closed flow's";
    EXPECT_EQ(second->loading(), PasswordResetFlow::Action::none);
    EXPECT_TRUE(second->phone()->typed().isEmpty());
}

TEST_F(SignInJourneyTest, APendingCodeLeadsToTheCodeStepCountingAWrongCodeIsFlashedAndARefusedPasswordIsNeverSent)
{
    // The back-end's clock is the program's.
    backend->accounts().setNow([this] { return clock.nowUtc(); });
    LoginScreen* screen = openLogin();
    const QString phone = QStringLiteral("+966500000003");
    QTest::mouseClick(screen->form()->forgotLink(), Qt::LeftButton);
    auto* flow = screen->findChild<PasswordResetFlow*>();
    flow->phoneField()->numberEdit()->setFocus();
    type(phone.mid(4));
    press(Qt::Key_Return);
    ASSERT_TRUE(untilWithClock([flow] { return flow->step() == PasswordResetFlow::Step::verifyOtp; }));

    // Closed and reopened: the code still waits, so the request is answered
    // 401, and the new flow goes to the code without a word, counting down
    // to the code's expiry.
    flow->backButton()->activate();
    ASSERT_TRUE(untilWithClock([screen] { return !screen->cardSteps()->isMoving(); }));
    test::drainEvents();
    QTest::mouseClick(screen->form()->forgotLink(), Qt::LeftButton);
    ASSERT_TRUE(untilWithClock([screen] { return !screen->cardSteps()->isMoving(); }));
    flow = screen->findChild<PasswordResetFlow*>();
    const int before = lastFlash();
    flow->phoneField()->numberEdit()->setFocus();
    type(phone.mid(4));
    press(Qt::Key_Return);
    ASSERT_TRUE(untilWithClock([flow] { return flow->step() == PasswordResetFlow::Step::verifyOtp; }));
    EXPECT_EQ(lastFlash(), before) << flashes().join(u'|').toStdString();
    EXPECT_GT(flow->secondsLeft(), 200);
    EXPECT_LE(flow->secondsLeft(), 300);

    // A wrong code: flashed, the step and the input stay.
    flow->codeInput()->field()->setFocus();
    type(QStringLiteral("0000") == *backend->accounts().pendingCode(phone) ? QStringLiteral("1111") : QStringLiteral("0000"));
    ASSERT_TRUE(untilWithClock([before] { return lastFlash() > before; }));
    EXPECT_EQ(flashes(), QStringList{QStringLiteral("The code is incorrect")});
    EXPECT_EQ(flow->step(), PasswordResetFlow::Step::verifyOtp);
    EXPECT_EQ(flow->codeInput()->text().size(), 4);

    // The back-end's rule on the new password: refused with its words.
    flow->codeInput()->setText(QString());
    flow->codeInput()->field()->setFocus();
    type(*backend->accounts().pendingCode(phone));
    ASSERT_TRUE(untilWithClock([flow] { return flow->step() == PasswordResetFlow::Step::setNewPassword; }));
    // "É" is no basic-Latin upper-case letter: nothing may be sent, by
    // the button or otherwise.
    flow->newPasswordInput()->setText(QString::fromUtf8("Éa1@bcdef"));
    flow->confirmInput()->setText(QString::fromUtf8("Éa1@bcdef"));
    test::drainEvents();
    EXPECT_FALSE(flow->createButton()->isTappable());
    flow->createPassword();
    test::drainEvents();
    EXPECT_EQ(backend->countRequests(QStringLiteral("/api/auth/password/create")), 0);
}

TEST_F(SignInJourneyTest, WhileACodeCheckRunsTheResendLinkSendsAnotherRequestAndTheCheckStillLeadsOn)
{
    // The back-end's clock runs 250 s behind the program's: its code lives
    // on after the program's cooldown (50 s) has run out.
    backend->accounts().setNow([this] { return clock.nowUtc().addSecs(-250); });
    LoginScreen* screen = openLogin();
    const QString phone = QStringLiteral("+966500000003");
    QTest::mouseClick(screen->form()->forgotLink(), Qt::LeftButton);
    auto* flow = screen->findChild<PasswordResetFlow*>();
    ASSERT_NE(flow, nullptr);
    flow->phoneField()->numberEdit()->setFocus();
    type(phone.mid(4));
    press(Qt::Key_Return);
    ASSERT_TRUE(untilWithClock([flow] { return flow->step() == PasswordResetFlow::Step::verifyOtp; }));
    // The program's cooldown runs out; the back-end's code is still good.
    EXPECT_LE(flow->secondsLeft(), 60);
    for (int second = 0; second < 100 && flow->secondsLeft() > 0; ++second) {
        clock.advance(1s);
        test::drainEvents();
    }
    ASSERT_EQ(flow->secondsLeft(), 0);
    const int requested = backend->countRequests(QStringLiteral("/api/auth/password/request-reset"));

    // The check is held at the back-end while the code is entered.
    devbackend::Fault held;
    held.kind = devbackend::Fault::Kind::hold;
    held.path = QStringLiteral("/api/auth/verify-otp");
    backend->addFault(held);
    flow->codeInput()->field()->setFocus();
    type(*backend->accounts().pendingCode(phone));
    ASSERT_TRUE(test::waitUntil([this] { return backend->heldCount() == 1; }));
    ASSERT_TRUE(untilWithClock([flow] { return flow->loading() == PasswordResetFlow::Action::verifyOtp; }));
    EXPECT_TRUE(flow->verifyButton()->showsSpinner());
    EXPECT_FALSE(flow->verifyButton()->isTappable()) << "one check at a time";
    EXPECT_EQ(flow->resendLabel(), QStringLiteral("Resend")) << "the link is not held by the check";

    // The resend link reacts during the check: its request reaches the back-end.
    QTest::mouseClick(flow->resendLink(), Qt::LeftButton);
    EXPECT_TRUE(flow->isAwaiting(PasswordResetFlow::Action::resendOtp));
    EXPECT_EQ(flow->resendLabel(), QStringLiteral("sending ..."));
    ASSERT_TRUE(test::waitUntil([&] {
        return backend->countRequests(QStringLiteral("/api/auth/password/request-reset")) == requested + 1;
    }));
    // Its answer (the code is still pending) ends the resend, not the check.
    ASSERT_TRUE(untilWithClock([flow] { return !flow->isAwaiting(PasswordResetFlow::Action::resendOtp); }));
    EXPECT_TRUE(flow->isAwaiting(PasswordResetFlow::Action::verifyOtp));
    EXPECT_TRUE(flow->verifyButton()->showsSpinner());
    EXPECT_EQ(flow->step(), PasswordResetFlow::Step::verifyOtp);

    // The check's own answer takes the flow on.
    backend->releaseHeld();
    ASSERT_TRUE(untilWithClock([flow] { return flow->step() == PasswordResetFlow::Step::setNewPassword; }));
    EXPECT_EQ(flow->loading(), PasswordResetFlow::Action::none);
    EXPECT_EQ(backend->countRequests(QStringLiteral("/api/auth/verify-otp")), 1);
}

} // namespace
} // namespace zarvo
