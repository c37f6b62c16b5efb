// The program's own shell, composed from a filled container and standing in
// the host's window: the window-wide layers are there and work.

#include "support/backend/dev_backend.h"
#include "support/test_dirs.h"
#include "support/virtual_clock.h"
#include "started_container.h"

#include "app_setup/app.h"
#include "app_setup/routed_page.h"
#include "app_setup/shell_holders.h"
#include "app_setup/text_scale_layer.h"
#include "app_setup/zatca_renewal_layer.h"
#include "core/auth/auth_session_guard.h"
#include "features/authenticate/application/auth_bloc.h"
#include "core/helpers/service_locator.h"
#include "core/platform/platform_plugins.h"
#include "ui/extensions/snack_bar_message.h"
#include "ui/widgets/modal_host.h"
#include "ui/widgets/onscreen_keyboard.h"
#include "core/zatca/renewal/renewal_engine.h"
#include "host_window.h"
#include "injection_container.h"
#include "plugins/secure_storage/qt_keychain_secure_storage.h"

#include <QApplication>
#include <QLayout>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace zarvo {
namespace {

// Composes the App from the container the base fixture has filled and puts it into a real, shown
// and active host window. The tests then reach the window-wide layers through the app, mostly
// starting from its routed page slot, as a page would.
class ComposedShellTest : public test::StartedContainerTest {
protected:
    ComposedShellTest() : StartedContainerTest(QStringLiteral("Zarvo Desk shell test")) {}

    void SetUp() override
    {
        StartedContainerTest::SetUp();
        CompositionRoot root;
        // Composing is asynchronous; waitFor runs the event loop until the result is there. The
        // app also gets a pointer to the fixture's locator, so the locator has to outlive it.
        app = new App(QCoro::waitFor(root.compose(locator)), nullptr, &locator);
        window.setRootWidget(app);
        window.resize(1200, 800);
        window.show();
        QApplication::setActiveWindow(&window);
        // Qt gives keyboard focus only to widgets of the active window, so the focus checks below
        // depend on this.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void TearDown() override
    {
        // Both overrides are static and would otherwise carry over into later tests in the same
        // process.
        OnscreenKeyboard::setForcedForTests(std::nullopt);
        TextScaleLayer::setPlatformFactor(std::nullopt);
        // The app goes before the base fixture tears down the container it was composed from.
        delete app;
        StartedContainerTest::TearDown();
    }

    // A text field on the routed page.
    QLineEdit* addField()
    {
        auto* field = new QLineEdit;
        // The cast is unchecked and relies on the slot of a composed app being a RoutedPage.
        static_cast<RoutedPage*>(app->routedPageSlot())->showStandalone(field);
        return field;
    }

    host::HostWindow window;
    App* app = nullptr;
};

TEST_F(ComposedShellTest, TheWindowCarriesTheRootModalHostAndTheKeyboardAboveIt)
{
    ModalHost* host = app->modalHost();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->parentWidget(), &window);
    EXPECT_TRUE(host->isRoot());
    EXPECT_EQ(ModalHost::of(app->routedPageSlot()), host);

    // A modal opened from the page opens on that host, with the focus in it.
    QLineEdit* field = addField();
    // The focus starts outside the modal, so finding it on the inner field afterwards shows that
    // the push moved it.
    field->setFocus();
    auto* panel = new QWidget;
    // A plain QWidget accepts no focus by default, so the panel needs a child that does.
    auto* inside = new QLineEdit(panel);
    ModalRouteRequest request;
    request.panel = panel;
    ModalRoute* route = host->push(std::move(request), field);
    QCoreApplication::processEvents();
    EXPECT_EQ(host->openCount(), 1);
    EXPECT_EQ(QApplication::focusWidget(), inside);
    route->close();

    // Where the keyboard is used, a focused field shows it, left to right in
    // every language.
    OnscreenKeyboard::setForcedForTests(true);
    auto* keyboard = window.findChild<OnscreenKeyboard*>();
    ASSERT_NE(keyboard, nullptr);
    // A new field makes the focus change happen after the keyboard was forced on; the first field
    // had its focus earlier.
    QLineEdit* other = addField();
    other->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(keyboard->isVisible());
    EXPECT_FALSE(keyboard->isRightToLeft());
}

TEST_F(ComposedShellTest, TheGuardListensThePageHasAMessageHostAndTheTillSeesSomeone)
{
    ASSERT_NE(app->authSessionGuard(), nullptr);
    EXPECT_TRUE(app->authSessionGuard()->isMounted());
    // Looked up from the page, as a page's own code would find it, then compared with the layer of
    // that name to show that both are the same host.
    auto* messages = InheritedScope::nearest<MessageHost>(app->routedPageSlot());
    ASSERT_NE(messages, nullptr);
    EXPECT_EQ(messages->host(), app->layer(QStringLiteral("MessageHost")));
    // The renewal waits for a quiet till: right after start someone is there.
    EXPECT_TRUE(locator.get<TillPresence>()->atPos());
}

// Signing out, by Log Out or by a refused token, leaves nothing of the last
// user over the sign-in page; a modal opened by a guest stays.
TEST_F(ComposedShellTest, SigningOutClosesEveryModalThatIsOpen)
{
    const std::shared_ptr<AuthBloc> auth = app->holders()->get<AuthBloc>();
    ModalHost* host = app->modalHost();
    ASSERT_NE(host, nullptr);
    // Each call pushes one empty panel from the routed page, so the open count equals the number
    // of calls until something closes them.
    const auto open = [&] {
        ModalRouteRequest request;
        request.panel = new QWidget;
        host->push(std::move(request), app->routedPageSlot());
    };
    // The sign-in status settles asynchronously; the first modal must be opened while the user is
    // known to be a guest.
    ASSERT_TRUE(test::waitUntil([&] { return auth->signInStatus() == AuthStatus::guest; }));
    open();
    auth->add(AuthEvents::LoginRequest{
        LoginParams{QStringLiteral("staff@demo.test"), IdentifierType::email, QStringLiteral("demo-pass")}});
    ASSERT_TRUE(test::waitUntil([&] { return auth->signInStatus() == AuthStatus::authenticated; }));
    // Signing in closes nothing: the guest's modal is still counted, and the two opened next bring
    // the total to three.
    EXPECT_EQ(host->openCount(), 1);
    open();
    open();
    ASSERT_EQ(host->openCount(), 3);

    auth->add(AuthEvents::LogoutRequest{true});
    ASSERT_TRUE(test::waitUntil([&] { return auth->signInStatus() == AuthStatus::guest; }));
    // The status can turn to guest before the modals have finished closing, so pending events are
    // run before counting.
    test::drainEvents();
    EXPECT_EQ(host->openCount(), 0);
}

TEST_F(ComposedShellTest, TextScaleStaysWithinTheWindowsLimits)
{
    struct Case {
        double platform;
        int width;
        double factor;
    };
    // A platform factor of 1.6 is cut to 1.4, 1.3 or 1.2 as the window gets wider, 0.8 is raised
    // to 1.0, and 1.1 lies within the limits and passes unchanged.
    for (const Case& c : {Case{1.6, 500, 1.4}, Case{1.6, 700, 1.3}, Case{1.6, 1200, 1.2}, Case{0.8, 1200, 1.0},
                          Case{1.1, 1200, 1.1}}) {
        SCOPED_TRACE(c.width);
        TextScaleLayer::setPlatformFactor(c.platform);
        // Resizing to the size a window already has sends no resize event, and several cases share
        // the width 1200. The detour of one pixel makes sure a resize follows the new platform
        // factor.
        window.resize(c.width + 1, 800);
        window.resize(c.width, 800);
        QCoreApplication::processEvents();
        EXPECT_DOUBLE_EQ(TextScaleLayer::factorOf(app->routedPageSlot()), c.factor);
    }
}

// ---- presence at the till, on the virtual clock ----

struct PresenceLayer {
    // Declared first, so the virtual clock is in place before the presence and the layer are made
    // and is destroyed after them.
    test::VirtualClock clock;
    std::shared_ptr<TillPresence> presence = std::make_shared<TillPresence>();
    std::vector<bool> reports;
    QWidget window;
    ZatcaRenewalLayer* layer;

    PresenceLayer()
    {
        // Connected before the layer exists, so the report made at start is recorded too. The
        // window is the connection's context and is destroyed before the list, which cuts the
        // connection in time.
        QObject::connect(presence.get(), &TillPresence::changed, &window, [this](bool at) { reports.push_back(at); });
        // The window is the layer's parent and deletes it; the raw pointer is only for reaching
        // it.
        layer = new ZatcaRenewalLayer(presence, nullptr, &window);
        window.resize(400, 300);
        window.show();
    }
    void key() { QTest::keyClick(layer, Qt::Key_A); }
};

TEST(TillPresenceLayer, PresentAfterStartGoneThreeMinutesAfterTheLastInput)
{
    PresenceLayer till;
    EXPECT_TRUE(till.presence->atPos());
    // The limit is 180 seconds: still present at 179, gone with the one second that follows.
    till.clock.advance(std::chrono::seconds(179));
    EXPECT_TRUE(till.presence->atPos());
    till.clock.advance(std::chrono::seconds(1));
    EXPECT_FALSE(till.presence->atPos());
    till.clock.advance(std::chrono::minutes(10));
    // Only changes are reported, so the ten further quiet minutes add no second false.
    EXPECT_EQ(till.reports, (std::vector<bool>{true, false}));

    // A key after a long quiet: present at once, for three more minutes.
    till.key();
    EXPECT_TRUE(till.presence->atPos());
    till.clock.advance(std::chrono::seconds(179));
    EXPECT_TRUE(till.presence->atPos());
    till.clock.advance(std::chrono::seconds(1));
    EXPECT_FALSE(till.presence->atPos());
}

TEST(TillPresenceLayer, SteadyInputKeepsTheCashierPresent)
{
    PresenceLayer till;
    // 400 steps of 900 ms make 360 seconds, twice the quiet limit, with no gap longer than 0.9
    // seconds. The cashier stays present only if each touch starts the wait anew.
    for (int i = 0; i < 400; ++i) {
        till.layer->touched();
        till.clock.advance(std::chrono::milliseconds(900));
    }
    EXPECT_TRUE(till.presence->atPos());
    // Hundreds of touches while present add no further reports.
    EXPECT_EQ(till.reports, (std::vector<bool>{true}));
}

} // namespace
} // namespace zarvo
