/*
 * Checks whose unit the status refresher looks after while the app session changes, and that an
 * answer is recorded for the tenant it was asked for. The session is a double: a test edits its
 * snapshot and fires the reset callback by hand. Hold faults keep an answer open at the back-end
 * while the session moves on. Two sources must be switched together: appSession decides the owner,
 * session->context the tenant of the requests.
 */
#include "core/zatca/egs/egs_status_refresher.h"

#include "core/app_session/application/app_session_egs_source.h"
#include "core/app_session/domain/app_session_snapshot.h"
#include "core/zatca/egs/onboarding_driver.h"
#include "online_fixture.h"
#include "renewal_till_double.h"

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace zarvo::test;

class SessionDouble final : public EgsSession {
public:
    [[nodiscard]] EgsSessionSnapshot snapshot() const override { return current; }
    Subscription registerResettable(std::function<void(bool)> callback) override
    {
        // One callback is kept; another registration would replace it. Ending the subscription
        // clears it through this, so the double has to outlive the subscriber.
        onSessionReset = std::move(callback);
        return Subscription([this] { onSessionReset = nullptr; });
    }

    EgsSessionSnapshot current;
    std::function<void(bool)> onSessionReset;
};

class RefresherTest : public OnlineUnitTest {
protected:
    RefresherTest()
    {
        // The second tenant for the switches. The base fixture already lists it among the
        // session's tenants, which lets the tokens go to its host.
        backend->store().addTenant(QStringLiteral("acme"), QStringLiteral("Acme"), QStringLiteral("أكمي"));
        appSession.current = EgsSessionSnapshot{QString::fromLatin1(kTenant), DeviceMode::store, true};
        refresher.start();
    }
    std::optional<ZatcaUnit> rowOf(const QString& tenant)
    {
        return run(units().current(QString::fromLatin1(kEnvironment), tenant));
    }
    // Hosts in the order of the requests, so last() is the host asked most recently.
    QStringList statusHosts() const
    {
        QStringList hosts;
        for (const auto& request : backend->requests()) {
            if (request.path == QLatin1String("/api/zatca/egs")) {
                hosts << request.host;
            }
        }
        return hosts;
    }

    SessionDouble appSession;
    RenewalTillDouble till;
    int pushes = 0;
    // Built from the members above, so it stays declared last: it is created after them and
    // destroyed first.
    EgsStatusRefresher refresher{appSession, api, units(), keys, till, [this] { ++pushes; }};
};

TEST_F(RefresherTest, ATenantSwitchDuringARefreshIsRefreshedAfterItAndNothingCrossesOver)
{
    ASSERT_TRUE(appSession.onSessionReset);
    run(refresher.refresh());
    ASSERT_TRUE(rowOf(QStringLiteral("demo")));
    EXPECT_EQ(rowOf(QStringLiteral("demo"))->deviceCode, QStringLiteral("EGS-demo-1"));

    // demo's next answer is held; meanwhile the session moves to acme.
    backend->addFault({devbackend::Fault::Kind::hold, QStringLiteral("GET"), QStringLiteral("/api/zatca/egs")});
    StartedTask<void> first(refresher.refresh());
    // The request must have reached the back-end before the session moves, otherwise the test
    // would not cover a refresh under way.
    ASSERT_TRUE(waitUntil([&] { return backend->heldCount() == 1; }));
    // Changed while the answer is held. The released answer carries this value, which marks it as
    // demo's wherever it ends up.
    backend->einvoicing().patch(QStringLiteral("demo"), nlohmann::json{{"pending_action", "renewal_outcome_unknown"}});
    // Both sources are switched before the callback fires, because the refresh it asks for reads
    // them.
    appSession.current.tenantId = QStringLiteral("acme");
    session->context.activeTenantId = QStringLiteral("acme");
    appSession.onSessionReset(true);
    EXPECT_FALSE(first.done());

    backend->releaseHeld();
    // The waiting refresh for acme is part of the same task: once first is done, acme's row is
    // there without another refresh() call.
    ASSERT_TRUE(waitUntil([&] { return first.done(); }));
    first.take();
    // acme was refreshed after, on its own host, into its own row.
    EXPECT_EQ(refresher.ownerTenant(), QStringLiteral("acme"));
    const auto acme = rowOf(QStringLiteral("acme"));
    ASSERT_TRUE(acme);
    EXPECT_EQ(acme->deviceCode, QStringLiteral("EGS-acme-1"));
    EXPECT_EQ(acme->state, QStringLiteral("awaiting_otp"));
    EXPECT_EQ(statusHosts().last(), QStringLiteral("acme.zarvodesk.sa"));
    // demo's answer went into demo's row only.
    EXPECT_EQ(rowOf(QStringLiteral("demo"))->pendingAction, QStringLiteral("renewal_outcome_unknown"));
    // acme keeps its own pending action, so the marker put on demo did not cross over.
    EXPECT_EQ(acme->pendingAction, QStringLiteral("await_otp"));
}

TEST_F(RefresherTest, AClosedDriverRecordsNothing)
{
    run(refresher.refresh());
    const ZatcaUnit before = *rowOf(QStringLiteral("demo"));
    backend->addFault({devbackend::Fault::Kind::hold, QStringLiteral("GET"), QStringLiteral("/api/zatca/egs")});
    // Holding the pointer keeps the driver alive after the refresher has let go of it, so this
    // tests closing, not destruction.
    const std::shared_ptr<OnboardingDriver> demo = refresher.driverFor(QStringLiteral("demo"));
    StartedTask<OnboardingResult> late(demo->peek());
    ASSERT_TRUE(waitUntil([&] { return backend->heldCount() == 1; }));
    backend->einvoicing().patch(QStringLiteral("demo"), nlohmann::json{{"pending_action", "renewal_outcome_unknown"}});
    // Another tenant's driver replaces demo's owner, which is closed.
    (void)refresher.driverFor(QStringLiteral("acme"));
    EXPECT_TRUE(demo->isClosed());
    backend->releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return late.done(); }));
    // The late answer ends in an exception. The row equals the earlier copy although the answer
    // carried a changed pending action.
    EXPECT_ANY_THROW(late.take());
    EXPECT_EQ(*rowOf(QStringLiteral("demo")), before);
}

TEST_F(RefresherTest, OnlyABoundStoreDeviceHasAnOwner)
{
    // Each snapshot breaks one condition alone: no tenant, a personal device, or the last flag
    // false.
    const QList<EgsSessionSnapshot> without = {
        {std::nullopt, DeviceMode::store, true},
        {QStringLiteral("demo"), DeviceMode::personal, true},
        {QStringLiteral("demo"), DeviceMode::store, false},
    };
    for (const EgsSessionSnapshot& snapshot : without) {
        appSession.current = snapshot;
        run(refresher.refresh());
        EXPECT_FALSE(refresher.ownerTenant());
        EXPECT_EQ(refresher.renewal(), RenewalView::idle());
    }
    // Without an owner, not even a status request goes out.
    EXPECT_TRUE(backend->requests().empty());
    appSession.current = EgsSessionSnapshot{QString::fromLatin1(kTenant), DeviceMode::store, true};
    run(refresher.refresh());
    EXPECT_EQ(refresher.ownerTenant(), QString::fromLatin1(kTenant));
    // Registering: the status is polled every minute.
    EXPECT_TRUE(refresher.renewal().onboarding);
    // Counted before the clock moves. The poll starts by itself, so the test waits for the request
    // instead of calling refresh().
    const int before = backend->countRequests(QStringLiteral("/api/zatca/egs"));
    clock.advance(EgsStatusRefresher::kPollEvery);
    ASSERT_TRUE(waitUntil([&] { return backend->countRequests(QStringLiteral("/api/zatca/egs")) > before; }));
    // The snapshot still names the tenant; the callback's false alone is enough to drop the owner,
    // where true above led to a refresh.
    appSession.onSessionReset(false);
    EXPECT_FALSE(refresher.ownerTenant());
}

// The app session as the refresher reads it: a store device owns its
// tenant's unit only once it is bound to a location to sell for.
TEST_F(RefresherTest, AStoreDeviceWithoutABoundLocationHasNoOwner)
{
    // Builds a session whose active index 0 points at its single tenant, so mode and location are
    // all that varies between the cases.
    const auto sessionWith = [](DeviceMode mode, bool located) {
        AppSessionSnapshot snapshot;
        TenantEntity tenant;
        tenant.id = QString::fromLatin1(kTenant);
        snapshot.tenants = {tenant};
        snapshot.activeTenantIndex = 0;
        snapshot.deviceMode = mode;
        if (located) {
            LocationEntity location;
            location.id = 7;
            snapshot.boundLocation = location;
        }
        return snapshot;
    };
    const struct {
        const char* what;
        AppSessionSnapshot session;
        bool owns;
    } cases[] = {
        {"store mode, no location yet", sessionWith(DeviceMode::store, false), false},
        {"a personal device with a location", sessionWith(DeviceMode::personal, true), false},
        {"store mode bound to a location", sessionWith(DeviceMode::store, true), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Runs the real mapping from app session to refresher snapshot, which the double otherwise
        // bypasses. The static function needs no source object.
        appSession.current = AppSessionEgsSource::snapshotOf(&c.session);
        run(refresher.refresh());
        // Store mode and a location are both needed: the first case lacks the location, the second
        // the mode, and the third has both.
        EXPECT_EQ(refresher.ownerTenant().has_value(), c.owns);
    }
}

} // namespace
} // namespace zarvo
