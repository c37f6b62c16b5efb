// Push notifications against a scripted messaging platform and the
// development back-end's push-token route: dormant without a messaging app,
// one registration per session, the newest sync wins, taps wait for a
// routable session, and the token never reaches a log.

#include "core/services/push_notification_service.h"

#include "core/logging/dev_log.h"
#include "core/networking/http_rest_client.h"

#include "core/networking/realtime/realtime_fixture.h"
#include "core/networking/realtime/stderr_capture.h"
#include "fakes/scripted_push_messaging.h"
#include "log_capture.h"

#include <gtest/gtest.h>

using namespace zarvo;
using namespace zarvo::test;
using namespace std::chrono_literals;

namespace {

// Follows push tokens and pushes through the notification service, with scripted messaging on one
// side and the test back-end on the other. Tests begin a session with onSessionReset(true) and end
// it with onSessionReset(false), then read the back-end's requests, the messaging calls or the log
// of actions the service invoked. Registrations travel as real requests and are waited for, while
// delays and timeouts run on the virtual clock. Taps and foreground pushes are delivered by hand,
// and their effect is read from the action log.
PushMessage pushFor(const char* jsonString)
{
    PushMessage message;
    // A null argument leaves the key out altogether, which is how the tests express a push that
    // names no tenant.
    if (jsonString) {
        message.data["json_string"] = jsonString;
    }
    return message;
}

class PushTest : public BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        // The client manager is a process-wide singleton, so TearDown has to clear this token or
        // it would carry over into the next test.
        HttpClientManager::instance().setUserToken(validToken());
        session->context = sessionOf(DeviceMode::personal);
        // The user belongs to two tenants, which lets the tap cases tell "another of the user's
        // tenants" from one the user does not have.
        session->context.tenantIds = {QStringLiteral("demo"), QStringLiteral("north")};
        messaging->tokenReads = {{QStringLiteral("tok-1")}};
    }
    void TearDown() override
    {
        // The service goes first, because its actions capture this fixture and actionLog, declared
        // after it, would be destroyed before it. Only then are hung platform calls ended and the
        // events drained, so whatever resumes finds the clock, session and messaging still alive.
        service.reset();
        messaging->endHangs();
        drainEvents();
        HttpClientManager::instance().setUserToken(std::nullopt);
        BackendTest::TearDown();
    }

    // Assigning to the member constructs the new service before destroying an old one. A test that
    // wants just one listed at a time resets the member first.
    PushNotificationService& make()
    {
        PushNotificationService::Actions actions;
        actions.refresh = [this] { actionLog << QStringLiteral("refresh"); };
        // The returned flag tells the service whether the tap was taken; on false it keeps the tap
        // pending.
        actions.open = [this] {
            actionLog << QStringLiteral("open");
            return navigatorReady;
        };
        actions.promptTenantSwitch = [this](const QString& tenant, std::chrono::seconds wait) {
            actionLog << QStringLiteral("prompt(%1, %2s)").arg(tenant).arg(wait.count());
        };
        service = std::make_unique<PushNotificationService>(messaging, std::make_shared<HttpRestClient>(), session,
                                                            std::move(actions), PushNotificationService::Options{});
        return *service;
    }

    // Holds accepted registrations only. A refused request raises the count used by
    // waitRegistrations but adds no token here.
    [[nodiscard]] QStringList registeredTokens() const
    {
        QStringList tokens;
        for (const auto& registration : backend->pushRegistrations()) {
            tokens << registration.token;
        }
        return tokens;
    }
    // Compares the total since the start of the test for equality, refused requests included, so a
    // count that has already gone past the number makes the wait fail.
    bool waitRegistrations(qsizetype count)
    {
        return waitUntil([&] { return backend->countRequests(QStringLiteral("/api/devices/push-token")) == count; });
    }

    VirtualClock clock;
    std::shared_ptr<ScriptedPushMessaging> messaging = std::make_shared<ScriptedPushMessaging>();
    std::shared_ptr<FakeRealtimeSession> session = std::make_shared<FakeRealtimeSession>();
    std::unique_ptr<PushNotificationService> service;
    QStringList actionLog;
    bool navigatorReady = true;
};

TEST_F(PushTest, WithoutAMessagingAppTheServiceStaysDormant)
{
    auto dormant = std::make_shared<DormantPushMessaging>();
    // The actions are left empty, as a dormant service has nothing to call them for.
    PushNotificationService push(dormant, std::make_shared<HttpRestClient>(), session, {}, {});
    push.start();
    EXPECT_FALSE(push.isStarted());
    EXPECT_TRUE(session->resettables.empty());
}

TEST_F(PushTest, StartRegistersForSessionResetsWhetherOrNotTheSetUpWorked)
{
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails);
        session->resettables.clear();
        messaging->setupFails = fails;
        PushNotificationService& push = make();
        push.start();
        // The second start must add nothing: the list below is compared with exactly one entry.
        push.start();
        EXPECT_EQ(session->resettables, std::vector<SessionResettable*>{&push});
        // A service that goes is no longer listed.
        service.reset();
        EXPECT_TRUE(session->resettables.empty());
    }
}

TEST_F(PushTest, EachSessionRegistersItsTokenOnce)
{
    PushNotificationService& push = make();
    push.start();
    push.onSessionReset(true);
    ASSERT_TRUE(waitRegistrations(1));
    push.onSessionReset(true); // the same token in the same session
    // Draining, advancing and draining again gives a repeated request the chance to show before
    // the count is compared.
    drainEvents();
    clock.advance(1s);
    drainEvents();
    EXPECT_EQ(backend->countRequests(QStringLiteral("/api/devices/push-token")), 1);

    // Ending the session deletes the platform token and forgets the registration, so the next
    // session sends "tok-1" again although the text is unchanged.
    push.onSessionReset(false);
    EXPECT_TRUE(messaging->calls.contains(QStringLiteral("deleteToken")));
    push.onSessionReset(true);
    ASSERT_TRUE(waitRegistrations(2));
    EXPECT_EQ(registeredTokens(), (QStringList{QStringLiteral("tok-1"), QStringLiteral("tok-1")}));
    EXPECT_EQ(backend->pushRegistrations().front().tenant, QStringLiteral("demo"));
}

TEST_F(PushTest, ARefusedRegistrationNeitherEndsTheSessionNorIsRemembered)
{
    std::vector<UnauthorizedFailure> failures;
    QObject listener;
    AuthFailureStream::instance().listen(&listener, [&](const UnauthorizedFailure& f) { failures.push_back(f); });
    // The back-end refuses this user token, so the push registration fails as unauthorized.
    HttpClientManager::instance().setUserToken(QStringLiteral("revoked"));
    PushNotificationService& push = make();
    push.start();
    push.onSessionReset(true);
    ASSERT_TRUE(waitRegistrations(1));
    // The back-end can count the request before the service has handled the answer, so the
    // forgotten token is waited for.
    ASSERT_TRUE(waitUntil([&] { return !push.registeredToken(); }));
    drainEvents();
    EXPECT_TRUE(failures.empty());

    HttpClientManager::instance().setUserToken(validToken());
    // No session end lies between the two syncs. The token is sent again only because the refused
    // one was not remembered; after a success this call would send nothing.
    push.onSessionReset(true);
    ASSERT_TRUE(waitRegistrations(2));
    ASSERT_TRUE(waitUntil([&] { return registeredTokens() == QStringList{QStringLiteral("tok-1")}; }));
}

TEST_F(PushTest, TheNewestSyncWinsAndAnOlderOneStaysSilent)
{
    LogCapture logs;
    // The first read takes 5 s of virtual time and the second none, so the older sync ends after
    // the newer one has registered.
    messaging->tokenReads = {{QStringLiteral("old"), 5s, true}, {QStringLiteral("new")}};
    PushNotificationService& push = make();
    push.start();
    push.onSessionReset(true);
    push.onSessionReset(true);
    ASSERT_TRUE(waitRegistrations(1));
    // Lets the older read finish at last; it must neither register "old" nor log a failed read.
    clock.advance(5s);
    drainEvents();
    EXPECT_EQ(registeredTokens(), QStringList{QStringLiteral("new")});
    EXPECT_FALSE(logs.contains(QStringLiteral("[push] FCM token read failed")));
}

TEST_F(PushTest, ASyncWaitsForTheDeletionInFlight)
{
    LogCapture logs;
    messaging->deleteHangs = true;
    PushNotificationService& push = make();
    push.start();
    push.onSessionReset(false);
    push.onSessionReset(true);
    drainEvents();
    // The sync is queued behind the hanging deletion, so the platform has not been asked for a
    // token yet.
    EXPECT_FALSE(messaging->calls.contains(QStringLiteral("readToken")));
    // Ten seconds end the wait for the deletion, which lets the held sync go on to register.
    clock.advance(10s);
    ASSERT_TRUE(waitRegistrations(1));
    // The deletion timed out while the next session was already active.
    EXPECT_FALSE(logs.contains(QStringLiteral("[push] FCM token delete timed out")));

    // The same timeout, this time with no session following, is reported.
    push.onSessionReset(false);
    clock.advance(10s);
    drainEvents();
    EXPECT_TRUE(logs.contains(QStringLiteral("[push] FCM token delete timed out")));
}

TEST_F(PushTest, ATapWaitsForARoutableSessionAndAnEndedSessionForgetsIt)
{
    PushNotificationService& push = make();
    push.start();
    session->context.awaitingRelogin = true;
    push.onSessionReset(true);
    // The tap names the active tenant, so the pending login is all that holds it back.
    messaging->deliverTap(pushFor(R"({"tenant_id":"demo"})"));
    EXPECT_TRUE(actionLog.isEmpty());
    EXPECT_TRUE(push.hasPendingTap());

    session->context.awaitingRelogin = false;
    push.onSessionReset(true);
    EXPECT_TRUE(actionLog.isEmpty()); // not before the next turn of the event loop
    drainEvents();
    EXPECT_EQ(actionLog, QStringList{QStringLiteral("open")});

    actionLog.clear();
    // The service tries to open at once, is told no and keeps the tap. That attempt is the one
    // "open" in the final log; a second would mean the tap outlived its session.
    navigatorReady = false;
    messaging->deliverTap(pushFor(nullptr));
    EXPECT_TRUE(push.hasPendingTap());
    push.onSessionReset(false);
    push.onSessionReset(true);
    drainEvents();
    EXPECT_EQ(actionLog, QStringList{QStringLiteral("open")}); // the first try only
}

struct TapCase {
    const char* name;
    DeviceMode mode;
    const char* jsonString; // nullptr: none in the payload
    // An empty list means the tap is dropped without any action.
    QStringList actions;
};

// Test names and failures show the case by its name.
void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }

// PushTest already brings the test base class, so only the parameter interface is added;
// TestWithParam would bring a second one.
class TapRouting : public PushTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(TapRouting, OpensOrOffersTheSwitchOnlyWhereItMay)
{
    const TapCase& c = GetParam();
    SCOPED_TRACE(c.name);
    session->context.deviceMode = c.mode;
    PushNotificationService& push = make();
    push.start();
    push.onSessionReset(true);
    messaging->deliverTap(pushFor(c.jsonString));
    // Read without draining the events: with a routable session the tap is handled inside
    // deliverTap.
    EXPECT_EQ(actionLog, c.actions);
    EXPECT_FALSE(push.hasPendingTap());
}

// A missing or unreadable tenant opens the app. For "north", which is in tenantIds, a personal
// device offers the switch with a 30 s wait and a store device does nothing. "south" is not in the
// list, so even a personal device ignores it.
INSTANTIATE_TEST_SUITE_P(
    Taps, TapRouting,
    ::testing::Values(TapCase{"own tenant", DeviceMode::personal, R"({"tenant_id":"demo"})", {QStringLiteral("open")}},
                      TapCase{"no tenant named", DeviceMode::store, nullptr, {QStringLiteral("open")}},
                      TapCase{"unreadable payload", DeviceMode::store, "{tenant", {QStringLiteral("open")}},
                      TapCase{"another of the user's tenants on a personal device", DeviceMode::personal,
                              R"({"tenant_id":"north"})", {QStringLiteral("prompt(north, 30s)")}},
                      TapCase{"another tenant on a store device", DeviceMode::store, R"({"tenant_id":"north"})", {}},
                      TapCase{"a tenant the user does not have", DeviceMode::personal, R"({"tenant_id":"south"})", {}}),
    [](const ::testing::TestParamInfo<TapCase>& info) { return "case" + std::to_string(info.index); });

TEST_F(PushTest, AForegroundPushRefreshesOnlyForTheActiveTenant)
{
    PushNotificationService& push = make();
    push.start();
    messaging->deliverForeground(pushFor(nullptr)); // no session yet
    push.onSessionReset(true);
    messaging->deliverForeground(pushFor(R"({"tenant_id":"north"})"));
    messaging->deliverForeground(pushFor(R"({"tenant_id":7})"));
    messaging->deliverForeground(pushFor(nullptr));
    messaging->deliverForeground(pushFor(R"({"tenant_id":"demo"})"));
    // Two of the five pushes refresh. The entries carry no tenant, so the number of them is what
    // is compared.
    EXPECT_EQ(actionLog, (QStringList{QStringLiteral("refresh"), QStringLiteral("refresh")}));
}

TEST_F(PushTest, TheTokenNeverReachesALog)
{
    // The trace switch is global; its former value is put back once the output has been taken.
    const bool traced = DevLog::enabled();
    DevLog::setEnabled(true);
    messaging->tokenReads = {{QStringLiteral("secret-push-token-5150")}};
    LogCapture logs;
    StderrCapture capture;
    PushNotificationService& push = make();
    push.start();
    push.onSessionReset(true);
    ASSERT_TRUE(waitRegistrations(1));
    // Only development builds have the trace channel that reports the step.
    if (DevLog::kDevelopmentBuild) {
        EXPECT_TRUE(waitUntil([&] { return capture.peek().contains("FCM token registered"); }));
    }
    const QByteArray written = capture.take();
    DevLog::setEnabled(traced);
    // Checked in both directions. In a development build the line must be there, which proves that
    // the search for the token below runs over real output.
    EXPECT_EQ(written.contains("FCM token registered"), DevLog::kDevelopmentBuild);
    EXPECT_FALSE(written.contains("secret-push-token-5150"));
    for (const LogMessage& record : logs.records()) {
        EXPECT_FALSE(record.message.contains(QLatin1String("secret-push-token-5150")));
    }
}

} // namespace
