// Administrator elevation against the development back-end: the refusals,
// what an elevation holds, how it ends (grace after the last settings page,
// inactivity, abandonment, the session going away), and that once it ended
// no state, text, log, file or keyring entry holds the administrator's token.

#include "core/app_session/session_fixture.h"

#include "core/env/env.h"
#include "core/error/rest_client_exception.h"
#include "core/logging/app_bloc_observer.h"

#include "support/log_capture.h"

#include <chrono>

using namespace zarvo;
using namespace zarvo::test;
using namespace std::chrono_literals;

namespace {

// Each test starts with the app session running and nobody elevated. The elevation lives in admin
// and the device's user in auth, and the tests watch both, since a refused or ended elevation must
// not disturb the user, whereas the user's logout must end the elevation.
class AdminSessionTest : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        // A skip in the base SetUp() returns only from that function, so it has to be checked here
        // before the session is used.
        if (IsSkipped()) {
            return;
        }
        start();
        auth->add(AuthEvents::Started{});
        waitForSession();
        BlocRuntime::setObserver(std::make_shared<AppBlocObserver>());
    }
    void TearDown() override
    {
        // The observer is set for the whole process, so it is removed before the base class takes
        // the session down.
        BlocRuntime::setObserver(nullptr);
        SessionTest::TearDown();
    }

    // Events are handled after add() returns, so the state may still be idle at first; the wait
    // excludes idle as well as authenticating, or it could end before the attempt began. A failed
    // state left from an earlier attempt would also end it at once, so callers acknowledge that
    // failure first.
    void login(const QString& email, const QString& password = QString::fromLatin1(kDemoPassword))
    {
        admin->add(AdminSessionEvents::LoginRequested{LoginParams{email, IdentifierType::email, password}});
        ASSERT_TRUE(waitUntil([this] { return admin->state().kind != AdminSessionState::Kind::authenticating
                                              && admin->state().kind != AdminSessionState::Kind::idle; }));
    }
    // Elevated as the demo administrator; its token.
    QString elevate()
    {
        login(QStringLiteral("admin@demo.test"));
        // ASSERT_TRUE cannot be used in a function that returns a value, so a failed elevation is
        // reported here and the caller carries on with whatever token the state holds.
        EXPECT_TRUE(admin->state().isActive());
        return admin->state().token;
    }
    void send(AdminSessionEvent event)
    {
        // Draining the queue lets the caller check the state straight away. Steps that depend on a
        // back-end answer or a timer use waitUntil instead.
        admin->add(std::move(event));
        drainEvents();
    }
    [[nodiscard]] bool active() const { return admin->state().isActive(); }

    // Nothing the elevation ended keeps its token.
    void expectForgotten(const QString& token)
    {
        EXPECT_EQ(admin->state().kind, AdminSessionState::Kind::idle);
        EXPECT_TRUE(admin->state().token.isEmpty());
        EXPECT_TRUE(admin->state().permissionsOrEmpty().isEmpty());
        EXPECT_FALSE(admin->state().toString().contains(token));
        EXPECT_FALSE(filesOnDisk().contains(token.toUtf8()));
        // A missing entry reads as an empty string and passes; only an entry equal to the token
        // fails.
        for (const char* key : {"session.token", "session.location_token", "session.saved_pass", "zarvo.auth.cache.v1"}) {
            EXPECT_NE(keyring(key).value_or(QString()), token) << key;
        }
        // userToken() is an optional. With the user signed out it holds nothing, which also
        // differs from the token.
        EXPECT_NE(HttpClientManager::instance().userToken(), token);
        for (const LogMessage& record : log.records()) {
            EXPECT_FALSE(record.message.contains(token)) << record.message.toStdString();
        }
    }

    // As a member it is constructed before SetUp() runs, so expectForgotten() searches the records
    // of the start and the sign-in as well as those of the elevation.
    LogCapture log;
};

TEST_F(AdminSessionTest, RefusalsSayWhyAndLeaveTheSessionAlone)
{
    // Nobody has signed in yet, so the device has no tenant and even the right administrator and
    // password are refused.
    login(QStringLiteral("admin@demo.test"));
    ASSERT_EQ(admin->state().kind, AdminSessionState::Kind::failed);
    EXPECT_EQ(admin->state().failure->exception().message().en, QStringLiteral("Device has no bound tenant"));
    EXPECT_EQ(admin->state().failure->exception().message().ar, QStringLiteral("الجهاز غير مرتبط بشركة"));

    // The user's sign-in gives the device its tenant, so the cases below get past the first
    // refusal and meet their own.
    signIn(QStringLiteral("manager@demo.test"));
    const QString userToken = *HttpClientManager::instance().userToken();
    struct Case {
        QString email;
        QString password;
        QString en;
        QString ar;
        std::optional<int> status;
    };
    // The first two accounts have the right password but are refused without an HTTP status. The
    // wrong password is the server's 401, whose text is not compared: an empty en skips that
    // check.
    const std::vector<Case> cases{
        {QStringLiteral("north@demo.test"), QString::fromLatin1(kDemoPassword), QStringLiteral("Don't have this tenant"),
         QStringLiteral("لاتوجد لديك هذه الشركة"), std::nullopt},
        {QStringLiteral("staff@demo.test"), QString::fromLatin1(kDemoPassword),
         QStringLiteral("Don't have the permission to change location"), QStringLiteral("ليس لديك الصلاحية لتغيير الموقع"),
         std::nullopt},
        {QStringLiteral("admin@demo.test"), QStringLiteral("wrong-password"), QString(), QString(), 401},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.email.toStdString());
        // Returns the state to idle. Without this, login() would find the previous failed state,
        // return at once, and the case would be checked against the refusal before it.
        send(AdminSessionEvents::FailureAcknowledged{});
        login(c.email, c.password);
        ASSERT_EQ(admin->state().kind, AdminSessionState::Kind::failed);
        const RestClientException& refused = admin->state().failure->exception();
        EXPECT_EQ(refused.statusCode(), c.status);
        if (!c.en.isEmpty()) {
            EXPECT_EQ(refused.message().en, c.en);
            EXPECT_EQ(refused.message().ar, c.ar);
        }
        settle();
        // The device's user stays signed in with the same token.
        EXPECT_EQ(auth->state().accessState.status, AuthStatus::authenticated);
        EXPECT_EQ(HttpClientManager::instance().userToken(), userToken);
        EXPECT_EQ(keyring("session.token"), userToken);
    }
    send(AdminSessionEvents::FailureAcknowledged{});
    EXPECT_EQ(admin->state().kind, AdminSessionState::Kind::idle);
}

TEST_F(AdminSessionTest, AnAnswerThatDoesNotDecodeEndsTheAttempt)
{
    signIn(QStringLiteral("manager@demo.test"));
    devbackend::Fault broken;
    broken.kind = devbackend::Fault::Kind::status;
    broken.path = Env::SSOLogin();
    broken.status = 200;
    // The status is 200 and the body claims success, but it has no token and an empty tenant list.
    // The attempt must end as failed rather than stay in authenticating or elevate without a
    // token.
    broken.body = R"({"status":"success","message":{"en":"ok","ar":"ok"},"user":{"id":5,"name":"A"},"tenants":[]})";
    backend->addFault(broken);
    login(QStringLiteral("admin@demo.test"));
    EXPECT_EQ(admin->state().kind, AdminSessionState::Kind::failed);
    EXPECT_TRUE(admin->state().token.isEmpty());
    EXPECT_EQ(auth->state().accessState.status, AuthStatus::authenticated);
}

TEST_F(AdminSessionTest, AnElevationCarriesTheDeviceTenantsRightsAndEndsAfterTheGrace)
{
    signIn(QStringLiteral("manager@demo.test"));
    const QString token = elevate();
    EXPECT_EQ(admin->state().permissions,
              (QStringList{QStringLiteral("update location device"), QStringLiteral("edit orders")}));
    EXPECT_EQ(admin->state().locationTenantIds, (QStringList{QStringLiteral("demo"), QStringLiteral("north")}));
    EXPECT_FALSE(admin->state().toString().contains(token));

    // Leaving the only page starts the grace of 300 ms. Coming back after 200 ms cancels it, so
    // the further second, 1.2 s after the exit, ends nothing.
    send(AdminSessionEvents::SettingsSurfaceEntered{});
    send(AdminSessionEvents::SettingsSurfaceExited{});
    clock.advance(200ms);
    send(AdminSessionEvents::SettingsSurfaceEntered{});
    clock.advance(1s);
    drainEvents();
    EXPECT_TRUE(active()); // came back within the grace

    // Open pages are counted: this second entry makes two and the exit leaves one, so no grace
    // starts.
    send(AdminSessionEvents::SettingsSurfaceEntered{});
    send(AdminSessionEvents::SettingsSurfaceExited{});
    clock.advance(1s);
    drainEvents();
    EXPECT_TRUE(active()); // one settings page is still open

    // The count reaches zero and the grace runs: still active at 299 ms, ended at 300 ms.
    send(AdminSessionEvents::SettingsSurfaceExited{});
    clock.advance(299ms);
    drainEvents();
    EXPECT_TRUE(active());
    clock.advance(1ms);
    ASSERT_TRUE(waitUntil([this] { return !active(); }));
    expectForgotten(token);
}

TEST_F(AdminSessionTest, FiveMinutesWithoutActivityEndTheElevation)
{
    signIn(QStringLiteral("manager@demo.test"));
    send(AdminSessionEvents::ActivityDetected{});
    // Twice the inactivity limit passes, so a timer armed by the activity above would have fired
    // by now.
    clock.advance(10min);
    drainEvents();
    EXPECT_EQ(admin->state().kind, AdminSessionState::Kind::idle); // activity while idle arms nothing

    const QString token = elevate();
    // An open settings page keeps the grace out of play, leaving inactivity as the only thing that
    // can end the elevation. It also shows that an open page does not hold off that limit.
    send(AdminSessionEvents::SettingsSurfaceEntered{});
    clock.advance(299s);
    send(AdminSessionEvents::ActivityDetected{});
    // By now 598 s have passed since the elevation but only 299 s since the last activity, so the
    // limit was restarted. One more second makes 300 and ends it.
    clock.advance(299s);
    drainEvents();
    EXPECT_TRUE(active());
    clock.advance(1s);
    ASSERT_TRUE(waitUntil([this] { return !active(); }));
    expectForgotten(token);
}

TEST_F(AdminSessionTest, AnAbandonedPromptDropsALateAnswer)
{
    signIn(QStringLiteral("manager@demo.test"));
    devbackend::Fault hold;
    hold.kind = devbackend::Fault::Kind::hold;
    hold.path = Env::SSOLogin();
    backend->addFault(hold);
    admin->add(AdminSessionEvents::LoginRequested{
        LoginParams{QStringLiteral("admin@demo.test"), IdentifierType::email, QString::fromLatin1(kDemoPassword)}});
    // Waiting until the back-end holds the request makes sure the prompt is abandoned with an
    // answer still to come.
    ASSERT_TRUE(waitUntil([this] { return backend->heldCount() == 1; }));
    EXPECT_EQ(admin->state().kind, AdminSessionState::Kind::authenticating);
    std::vector<AdminSessionState::Kind> seen;
    // Declared after seen, so it is destroyed first and takes the connection with it; the lambda
    // writes to seen by reference and must not run once that is gone.
    QObject context;
    QObject::connect(admin.get(), &BlocBase::stateChanged, &context,
                     [this, &seen] { seen.push_back(admin->state().kind); });
    // The flag spares only an elevation that is already active. An attempt still authenticating is
    // dropped all the same.
    send(AdminSessionEvents::ElevationAbandoned{true});
    EXPECT_EQ(admin->state().kind, AdminSessionState::Kind::idle);
    backend->releaseHeld();
    // The next sign-in is handled only after the abandoned one's answer was:
    // that answer must not have elevated in between.
    const QString token = elevate();
    using K = AdminSessionState::Kind;
    // Recording began during authenticating, so the first entry is the abandonment. A late answer
    // that was accepted would show as an extra active before the second authenticating.
    EXPECT_EQ(seen, (std::vector<K>{K::idle, K::authenticating, K::active}));

    // keepExisting spares a running elevation; without it the elevation ends.
    send(AdminSessionEvents::ElevationAbandoned{true});
    EXPECT_TRUE(active());
    send(AdminSessionEvents::ElevationAbandoned{false});
    expectForgotten(token);
}

TEST_F(AdminSessionTest, SigningTheUserOutEndsTheElevation)
{
    signIn(QStringLiteral("manager@demo.test"));
    const QString token = elevate();
    auth->add(AuthEvents::LogoutRequest{false});
    // Nothing is sent to admin here: it has to notice the user's logout by itself and end the
    // elevation.
    ASSERT_TRUE(waitUntil([this] { return !active(); }));
    settle();
    expectForgotten(token);
    // A new elevation replaces nothing it should not: the prompt starts afresh.
    EXPECT_EQ(auth->state().accessState.status, AuthStatus::guest);
}

} // namespace
