#pragma once

// The composed program against the development back-end, shown, on a
// virtual clock: the router's pages, and helpers to reach /login and sign a
// demo account in by keyboard, and to find the page, modal and flashes shown.

#include "wiring/started_container.h"
#include "support/transfers.h"
#include "support/virtual_clock.h"
#include "support/wait_for.h"

#include "app_setup/app.h"
#include "app_setup/routed_page.h"
#include "app_setup/shell_holders.h"
#include "core/app_session/application/app_session_bloc.h"
#include "core/app_session/bearer_tokens.h"
#include "core/networking/api_routes.h"
#include "core/networking/http_client_manager.h"
#include "core/networking/http_rest_client.h"
#include "core/routing/app_router.h"
#include "core/helpers/async.h"
#include "features/admin/domain/admin_routes.h"
#include "features/authenticate/application/auth_bloc.h"
#include "features/authenticate/domain/sign_out_prompt.h"
#include "features/authenticate/data/sign_in_models.h"
#include "features/authenticate/view/login_form_controller.h"
#include "features/authenticate/view/login_screen.h"
#include "features/authenticate/view/splash_view.h"
#include "ui/widgets/inputs/app_input.h"
#include "ui/widgets/app_flash.h"
#include "ui/widgets/app_flash_message.h"
#include "ui/widgets/inputs/identifier_input_field.h"
#include "ui/widgets/modal_host.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace zarvo::test {

class ComposedAppTest : public StartedContainerTest {
public:
    ComposedAppTest() : StartedContainerTest(QStringLiteral("Zarvo Desk composed app test")) {}

    void SetUp() override
    {
        StartedContainerTest::SetUp();
        beforeCompose();
        CompositionRoot root;
        app = std::make_unique<App>(QCoro::waitFor(root.compose(locator)), nullptr, &locator);
        app->resize(1400, 900);
        app->show();
        QApplication::setActiveWindow(app.get());
        router = app->router();
        view = static_cast<RoutedPage*>(app->routedPageSlot());
        drainEvents();
    }
    void TearDown() override
    {
        // A sign-out still running (a released terminal's, one a late 401
        // started) waits on the keyring over D-Bus, which answers when it
        // will: it ends here, while its session, tokens and database are
        // there, never in the next test after the container has gone.
        if (view) {
            test::waitUntil([this] {
                const std::shared_ptr<AuthBloc> auth = ShellHolders::read<AuthBloc>(view);
                const bool signingOut = auth && auth->state().accessState.flow.isLoading();
                return !signingOut && locator.get<AppSessionBloc>()->state().status != AppSessionStatus::processing;
            });
        }
        app.reset();
        // Modals closed with the window hand their results over a turn
        // later: let the coroutines awaiting them end.
        drainEvents();
        StartedContainerTest::TearDown();
    }

    // Platform edges a test stands in, registered over the container's own
    // before the program is composed.
    virtual void beforeCompose() {}

    // The back-end binds the signed-in device to demo's Main branch as a
    // shared store terminal (an administrator's token authorises the
    // binding, as the setup wizard's would); the session then moves on.
    // Answers the terminal's location token.
    QString bindStoreTerminal(const char* deviceName = "Till 1")
    {
        RestPostOptions options;
        options.body = Json{{"id", 11}, {"version", "1.0.0"}, {"device_name", deviceName},
                            {"session_type", "multi-user"}, {"tenant", "demo"}};
        options.tenantOverride = QStringLiteral("demo");
        options.injectLocationId = false;
        options.accessToken = backend->store().issueToken(5, QStringLiteral("user"));
        options.usePAT = true;
        const HttpResponse response = waitFor(HttpRestClient().post(ApiRoutes::set_location(), std::move(options)));
        const Json& answer = response.data;
        const QString token = QString::fromStdString(answer.at("token").get<std::string>());
        waitFor(locator.get<BearerTokens>()->setLocationToken(token));
        const std::shared_ptr<AppSessionBloc> session = locator.get<AppSessionBloc>();
        AppSessionEvents::BindDevice bind;
        bind.user = UserModel::fromMap(answer.at("user")).toEntity();
        bind.location = LocationModel::fromMap(answer.at("location")).toEntity();
        bind.tenant = *session->state().snapshot->activeTenant();
        bind.isStoreMode = true;
        bind.deviceId = QString::fromStdString(answer.at("device_id").get<std::string>());
        bind.deviceName = QString::fromStdString(answer.at("device_name").get<std::string>());
        bind.locationUserId = bind.user.id;
        bind.email = bind.user.email;
        session->add(bind);
        return token;
    }

    // From the splash to the sign-in page: two seconds on the clock.
    LoginScreen* openLogin()
    {
        EXPECT_NE(qobject_cast<SplashView*>(view->currentPage()), nullptr);
        clock.advance(SplashView::kDelay);
        EXPECT_TRUE(waitUntil([this] { return router->location() == QStringLiteral("/login"); }));
        EXPECT_TRUE(waitUntil([this] { return qobject_cast<LoginScreen*>(view->currentPage()) != nullptr; }));
        auto* screen = qobject_cast<LoginScreen*>(view->currentPage());
        EXPECT_TRUE(waitUntil([screen] { return screen->form()->identifierField()->isAncestorOf(QApplication::focusWidget()); }));
        return screen;
    }
    // Signs `email` in by keyboard from the splash; the router then moves on.
    void signInByKeyboard(const QString& email, const QString& password = QStringLiteral("demo-pass"))
    {
        openLogin();
        type(email);
        press(Qt::Key_Tab);
        type(password);
        press(Qt::Key_Return);
    }
    // Waits for `condition` while the virtual clock moves on (the modals'
    // motion runs on it): 20 ms at every poll, except while a request is on
    // its way. Then it moves no faster than the real clock, so a request can
    // never meet its transfer time-out before the back-end has had the real
    // time to answer (on a loaded machine a thousand polls could otherwise
    // pass a minute of virtual time in a second), while a modal over a held
    // request still closes.
    bool untilWithClock(const std::function<bool()>& condition)
    {
        QElapsedTimer sinceAdvance;
        sinceAdvance.start();
        return waitUntil([&] {
            if (!transfersUnderWay() || sinceAdvance.elapsed() >= 20) {
                clock.advance(std::chrono::milliseconds(20));
                sinceAdvance.restart();
            }
            return condition();
        });
    }
    static bool transfersUnderWay() { return test::transfersUnderWay(); }
    // Each key goes to whatever holds the focus then, as a keyboard's would.
    void type(const QString& text)
    {
        for (const QChar c : text) {
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
        }
    }
    void press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
    int signInRequests() const
    {
        int count = 0;
        for (const auto& request : backend->requests()) {
            count += request.path.endsWith(QStringLiteral("/login"));
        }
        return count;
    }
    [[nodiscard]] const AuthState& access() { return ShellHolders::read<AuthBloc>(view)->state().accessState; }
    // The page the router shows now, when it is a T.
    template <class T>
    [[nodiscard]] T* page() const
    {
        return qobject_cast<T*>(view->currentPage());
    }
    // The home's Settings and Log Out live in its More menu: these go as its
    // entries go, Settings pushed over the home, Log Out's confirmation over
    // the page shown.
    void openSettingsFromHome() { fireAndForget(router->push(resolvePath(AdminRoutes::settings))); }
    void logOutFromHome()
    {
        fireAndForget(locator.get<SignOutPrompt>()->confirmSignOut(view->currentPage(), ShellHolders::read<AuthBloc>(view)));
    }
    // The content of the open modal that is a T (none while it closes).
    template <class T>
    [[nodiscard]] T* openModal() const
    {
        for (T* content : app->window()->findChildren<T*>()) {
            if (ModalRoute::of(content) && !ModalRoute::of(content)->isClosing()) {
                return content;
            }
        }
        return nullptr;
    }
    // The flash texts on screen now (not the ones leaving).
    [[nodiscard]] static QStringList flashes()
    {
        QStringList texts;
        for (AppFlashCard* card : AppFlash::cards()) {
            if (!card->isDismissing()) {
                texts << card->message()->title();
            }
        }
        return texts;
    }
    // The newest flash's serial, 0 before any.
    [[nodiscard]] static int lastFlash()
    {
        const QList<int> serials = AppFlash::serials();
        return serials.isEmpty() ? 0 : serials.last();
    }

    VirtualClock clock;
    std::unique_ptr<App> app;
    AppRouter* router = nullptr;
    RoutedPage* view = nullptr;
};


} // namespace zarvo::test
