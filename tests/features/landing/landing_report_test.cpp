// The app-version report against the development back-end over HTTPS, on the
// real app session: which token and session kind each device mode reports
// with, one report for each session that becomes active, a failed report
// ending in `error` (never stuck loading, never retried), and the back-end's
// own checks of the route.

#include "core/app_session/session_fixture.h"

#include "core/error/rest_client_exception.h"
#include "support/transfers.h"
#include "features/landing/application/landing_bloc.h"
#include "features/landing/data/landing_data_source.h"
#include "features/landing/data/landing_repository_impl.h"
#include "features/landing/domain/update_version_use_case.h"

#include <chrono>

using namespace zarvo;
using namespace zarvo::test;
using namespace std::chrono_literals;

namespace {

constexpr auto kVersion = "4.2.1+77";

// The app session as the landing module hands it to its holder.
class SessionAccess final : public LandingSessionAccess {
public:
    explicit SessionAccess(std::shared_ptr<AppSessionBloc> session) : m_session(std::move(session)) {}
    Subscription registerResettable(SessionResettable* listener) override { return m_session->registerResettable(listener); }
    AppSessionSnapshotPtr snapshot() const override { return m_session->sessionSnapshot(); }

private:
    std::shared_ptr<AppSessionBloc> m_session;
};

class LandingReportTest : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        start();
        auth->add(AuthEvents::Started{});
        waitForSession();
        // Made before anyone signs in, as the shell makes it.
        auto source = std::make_shared<LandingDataSourceImpl>(std::make_shared<HttpRestClient>(), session,
                                                              QString::fromLatin1(kVersion));
        landing = makeHolder<LandingBloc>(
            std::make_shared<UpdateVersionUseCase>(std::make_shared<LandingRepositoryImpl>(source)),
            std::make_shared<SessionAccess>(session));
        QObject::connect(landing.get(), &BlocBase::stateChanged, landing.get(), [this] {
            const LandingState::Kind kind = landing->state().kind;
            starts += kind == LandingState::Kind::loading;
            ends += kind == LandingState::Kind::loaded || kind == LandingState::Kind::error;
        });
    }
    void TearDown() override
    {
        landing.reset();
        SessionTest::TearDown();
    }

    void personalOn(const QString& tenantId)
    {
        for (const TenantEntity& tenant : snapshot()->tenants) {
            if (tenant.id == tenantId) {
                session->add(AppSessionEvents::ChoosePersonalMode{tenant, true});
            }
        }
        ASSERT_TRUE(waitUntil([this] { return snapshot()->deviceMode == DeviceMode::personal && !session->settling().value(); }));
        settle();
    }
    void switchTo(const QString& tenantId)
    {
        AppSessionScope scope(session, nullptr);
        StartedTask<bool> switched(scope.switchActiveTenant(tenantId));
        ASSERT_TRUE(waitUntil([&] { return switched.done(); }));
        ASSERT_TRUE(switched.take());
        settle();
    }
    [[nodiscard]] int reportRequests() const { return backend->countRequests(ApiRoutes::version_update()); }
    // Waits until the holder has ended `count` reports (each with its state)
    // and checks that as many reached the back-end.
    void reported(int count)
    {
        ASSERT_TRUE(waitUntil([&] { return ends >= count; }))
            << ends << " ended, " << landing->state().toString().toStdString();
        settle();
        EXPECT_EQ(starts, count);
        EXPECT_EQ(ends, count);
        EXPECT_EQ(reportRequests(), count) << receivedText();
    }
    [[nodiscard]] std::string receivedText() const
    {
        std::string text;
        for (const auto& report : backend->versionReports().received()) {
            text += report.tenant.toStdString() + " " + report.tokenKind.toStdString() + " " + report.body.dump() + " "
                + std::to_string(report.status) + "\n";
        }
        return text;
    }
    [[nodiscard]] const devbackend::VersionReports::Report& last() const
    {
        return backend->versionReports().received().back();
    }

    // A bound device reports with its location token: "single-user" for one
    // person's device, "multi-user" for a shared store terminal.
    void boundDeviceReports(bool storeMode, const char* sessionType)
    {
        signIn(QStringLiteral("manager@demo.test"));
        EXPECT_EQ(reportRequests(), 0);
        bindAt(QStringLiteral("demo"), 11, storeMode, false, backend->store().issueToken(5, QStringLiteral("user")));
        ASSERT_EQ(snapshot()->deviceMode, storeMode ? DeviceMode::store : DeviceMode::locationPersonal);
        reported(1);
        EXPECT_EQ(last().status, 200);
        EXPECT_EQ(last().tokenKind, QStringLiteral("location"));
        const std::optional<QString> locationToken = HttpClientManager::instance().locationToken();
        ASSERT_TRUE(locationToken.has_value());
        for (const devbackend::RecordedRequest& request : backend->requests()) {
            if (request.path == ApiRoutes::version_update()) {
                EXPECT_EQ(request.header("authorization"), "Bearer " + locationToken->toUtf8());
            }
        }
        EXPECT_EQ(last().body.at("session_type"), sessionType);
        EXPECT_EQ(last().body.at("location_id"), 11);
    }

    std::shared_ptr<LandingBloc> landing;
    // Reports the holder began (loading) and ended (loaded or error).
    int starts = 0;
    int ends = 0;
};

TEST_F(LandingReportTest, APersonalDeviceReportsOnceForEachSessionThatBecomesActive)
{
    signIn(QStringLiteral("manager@demo.test"));
    drainEvents();
    // Signed in but no mode chosen: no session is active yet.
    EXPECT_EQ(reportRequests(), 0);
    EXPECT_EQ(landing->state(), LandingState::initial());

    personalOn(QStringLiteral("demo"));
    reported(1);
    EXPECT_EQ(landing->state(), LandingState::loaded());
    EXPECT_EQ(last().status, 200);
    EXPECT_EQ(last().tenant, QStringLiteral("demo"));
    EXPECT_EQ(last().tokenKind, QStringLiteral("user"));
    EXPECT_EQ(last().userId, *backend->accounts().userIdOf(QStringLiteral("manager@demo.test")));
    EXPECT_EQ(last().body.at("version"), kVersion);
    EXPECT_EQ(last().body.at("session_type"), "multi-user");

    switchTo(QStringLiteral("north"));
    reported(2);
    EXPECT_EQ(last().tenant, QStringLiteral("north"));
    EXPECT_EQ(last().tokenKind, QStringLiteral("user"));

    // The same activation heard again (a holder registered while the session
    // was telling its listeners hears it at its registration and once more),
    // after the session was read again (a new snapshot of the same session):
    // nothing more is sent.
    const AppSessionSnapshotPtr before = snapshot();
    session->add(AppSessionEvents::SnapshotChanged{});
    ASSERT_TRUE(waitUntil([&] { return snapshot() != before; }));
    settle();
    landing->onSessionReset(true);
    for (int i = 0; i < 5; ++i) {
        drainEvents();
    }
    settle();
    EXPECT_EQ(starts, 2);
    EXPECT_EQ(reportRequests(), 2);

    // Once the session ended, the next one is reported even if it looks the same.
    landing->onSessionReset(false);
    landing->onSessionReset(true);
    reported(3);
}

TEST_F(LandingReportTest, ADeviceBoundForOnePersonReportsSingleUserWithTheLocationToken)
{
    boundDeviceReports(false, "single-user");
}

TEST_F(LandingReportTest, AStoreTerminalReportsMultiUserWithTheLocationToken)
{
    boundDeviceReports(true, "multi-user");
}

TEST_F(LandingReportTest, AReportWithNoAnswerEndsInErrorWithTheNetworkIconAndIsNotRetried)
{
    devbackend::Fault drop;
    drop.kind = devbackend::Fault::Kind::drop;
    drop.path = ApiRoutes::version_update();
    drop.times = -1;
    backend->addFault(drop);
    signIn(QStringLiteral("manager@demo.test"));
    personalOn(QStringLiteral("demo"));
    ASSERT_TRUE(waitUntil([&] { return ends >= 1; }));
    settle();
    ASSERT_EQ(landing->state().kind, LandingState::Kind::error) << landing->state().toString().toStdString();
    EXPECT_EQ(landing->state().failure->kind(), FailureKind::network);
    EXPECT_EQ(landing->state().failure->icon(), Failure::Icon::network);
    // The transport may send a dropped request once more on a new
    // connection; the holder itself sends nothing again.
    const int sent = reportRequests();
    clock.advance(10min);
    settle();
    EXPECT_EQ(reportRequests(), sent);
    EXPECT_EQ(ends, 1);
}

// A report still waiting when its holder closes (the program, or a test
// case, ending) goes with it: it stayed on the process's shared connection,
// unanswered, and held up whatever waited for the network to go quiet.
TEST_F(LandingReportTest, AReportStillWaitingWhenItsHolderClosesIsEnded)
{
    devbackend::Fault hold;
    hold.kind = devbackend::Fault::Kind::hold;
    hold.path = ApiRoutes::version_update();
    backend->addFault(hold);
    signIn(QStringLiteral("manager@demo.test"));
    personalOn(QStringLiteral("demo"));
    ASSERT_TRUE(waitUntil([&] { return backend->heldCount() == 1; }));
    ASSERT_TRUE(transfersUnderWay());
    landing->close();
    EXPECT_TRUE(waitUntil([] { return !transfersUnderWay(); })) << transfersUnderWayText().toStdString();
    backend->releaseHeld();
}

// An answer that cannot be read ends the report in `error`, never in loading.
TEST_F(LandingReportTest, AnAnswerThatDoesNotDecodeEndsInError)
{
    struct Case {
        const char* name;
        QByteArray body;
        FailureKind kind;
    };
    // Each answered 200, announced as JSON.
    const Case cases[] = {
        {"a list", R"([1,2])", FailureKind::internal},
        {"a bare text", R"("recorded")", FailureKind::internal},
        {"no JSON", "<html>oops</html>", FailureKind::internal},
    };
    signIn(QStringLiteral("manager@demo.test"));
    personalOn(QStringLiteral("demo"));
    reported(1);
    int count = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        devbackend::Fault bad;
        bad.status = 200;
        bad.path = ApiRoutes::version_update();
        bad.body = c.body;
        backend->addFault(bad);
        landing->add(LandingEvents::UpdateVersion{});
        reported(++count);
        ASSERT_EQ(landing->state().kind, LandingState::Kind::error) << landing->state().toString().toStdString();
        EXPECT_EQ(landing->state().failure->kind(), c.kind);
        EXPECT_EQ(landing->state().failure->icon(), Failure::Icon::error);
    }
}

// The route's own checks: the token first, then the body.
TEST_F(LandingReportTest, TheBackEndRefusesAReportWithoutAValidTokenOrAProperBody)
{
    // The route alone: no holder reports meanwhile. The client sends a token
    // only to the session's own tenants.
    landing.reset();
    signIn(QStringLiteral("staff@demo.test"));
    const QString token = backend->store().issueToken(3, QStringLiteral("user"));
    const Json good{{"version", "1.0.0"}, {"session_type", "multi-user"}};
    struct Case {
        const char* name;
        std::optional<QString> bearer;
        Json body;
        int status;
    };
    const Case cases[] = {
        {"no token", std::nullopt, good, 401},
        {"a token the back-end never issued", QStringLiteral("not-a-token"), good, 401},
        {"no version", token, Json{{"session_type", "multi-user"}}, 422},
        {"an empty version", token, Json{{"version", "  "}, {"session_type", "multi-user"}}, 422},
        {"a version that is no text", token, Json{{"version", 3}, {"session_type", "multi-user"}}, 422},
        {"no session type", token, Json{{"version", "1.0.0"}}, 422},
        {"another session type", token, Json{{"version", "1.0.0"}, {"session_type", "solo"}}, 422},
        {"single-user", token, Json{{"version", "1.0.0"}, {"session_type", "single-user"}}, 200},
        {"multi-user", token, good, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestPostOptions options;
        options.body = c.body;
        options.tenantOverride = QStringLiteral("demo");
        options.skipSessionPolicy = true;
        if (c.bearer) {
            options.accessToken = c.bearer;
            options.usePAT = true;
        } else {
            // No location token is held: no Authorization header at all.
            options.useLocationToken = true;
        }
        int status = 200;
        try {
            (void)waitFor(HttpRestClient().post(ApiRoutes::version_update(), std::move(options)));
        } catch (const UnauthorizedException&) {
            status = 401;
        } catch (const RestClientException& refused) {
            status = refused.statusCode().value_or(0);

            if (status == 422) {
                // Refused in both languages, as the other routes refuse.
                EXPECT_FALSE(refused.message().en.isEmpty());
                EXPECT_FALSE(refused.message().ar.isEmpty());
                EXPECT_NE(refused.message().en, refused.message().ar);
            }
        }
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(last().status, c.status);
    }
    EXPECT_EQ(backend->versionReports().accepted().size(), 2u);
}

} // namespace
