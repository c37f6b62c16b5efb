// The e-invoicing unit's state holder over a real onboarding driver, HTTPS to
// the development back-end and its test CA, and a real database: the
// registration an administrator walks through, refusals, failures, dropped
// presses, and what reaches the log.

#include "core/zatca/unit/zatca_unit_cubit.h"

#include "core/zatca/egs/egs_status_refresher.h"
#include "online_fixture.h"
#include "renewal_till_double.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace zarvo {
namespace {

using namespace zarvo::test;

// The back-end double matches faults and request counts by path: a POST here carries the
// certificate request, while a GET on the path below asks for the unit's status.
const QString kHolderCsrPath = QStringLiteral("/api/zatca/egs/csr");
const QString kStatusPath = QStringLiteral("/api/zatca/egs");

class UnitHolderTest : public OnlineUnitTest {
protected:
    // The null second argument leaves the holder without a refresher; the renewal test passes one
    // there. The store goes in through shared_ptr's aliasing constructor with an empty owner, so
    // releasing the pointer destroys nothing, and the fixture's store has to outlive the holder.
    std::shared_ptr<ZatcaUnitCubit> makeCubit(std::shared_ptr<OnboardingDriver> driver, const QString& tenant)
    {
        // The fixture owns the store; the holder only borrows it.
        return makeHolder<ZatcaUnitCubit>(std::move(driver), nullptr, tenant,
                                          std::shared_ptr<EgsUnitStore>(std::shared_ptr<void>{}, &units()));
    }
    const ZatcaUnitState& state() const { return cubit->state(); }
    // Members are initialised in declaration order, so the driver must stay above the cubit, whose
    // initialiser copies it.
    std::shared_ptr<OnboardingDriver> driver = driverFor();
    std::shared_ptr<ZatcaUnitCubit> cubit = makeCubit(driver, QString::fromLatin1(kTenant));
};

TEST_F(UnitHolderTest, AnAdministratorRegistersTheDeviceStepByStep)
{
    LogCapture log;
    EXPECT_TRUE(state().loading);
    run(cubit->load());
    EXPECT_FALSE(state().loading);
    EXPECT_EQ(state().shownStage(), OnboardingStage::notRegistered) << state().toString().toStdString();

    // The first press sends the request and stops there. The row already says awaiting_otp while
    // the shown stage is still csrSubmitted; only the next refresh moves the stage on to
    // awaitingOtp.
    run(cubit->registerStep());
    EXPECT_EQ(state().shownStage(), OnboardingStage::csrSubmitted) << state().toString().toStdString();
    ASSERT_TRUE(state().unit);
    EXPECT_EQ(state().unit->state, QStringLiteral("awaiting_otp"));
    EXPECT_FALSE(state().busy);
    EXPECT_EQ(posts(kHolderCsrPath), 1);

    run(cubit->refresh());
    EXPECT_EQ(state().shownStage(), OnboardingStage::awaitingOtp);
    // The code is entered on the back-end, not through the holder, so the holder learns of it only
    // by asking again.
    ASSERT_TRUE(backend->einvoicing().enterOtp(QString::fromLatin1(kTenant)));
    run(cubit->refresh());
    EXPECT_EQ(state().shownStage(), OnboardingStage::probesPending) << state().toString().toStdString();

    // The same call as the first press continues from probesPending and reaches ready in one go,
    // leaving the row active with its counter at 1.
    run(cubit->registerStep());
    EXPECT_EQ(state().shownStage(), OnboardingStage::ready) << state().toString().toStdString();
    ASSERT_TRUE(state().unit);
    EXPECT_EQ(state().unit->state, QStringLiteral("active"));
    EXPECT_EQ(state().unit->nextIcv, 1);
    EXPECT_TRUE(state().unit->certificateExpiresAt);
    EXPECT_FALSE(state().failure);

    // The signing key and the certificate request never reach the log.
    const std::optional<QString> key = activeKey();
    ASSERT_TRUE(key);
    EXPECT_FALSE(log.contains(QStringLiteral("PRIVATE KEY")));
    // Searching for 32 characters of the key itself, from position 40 on, would also catch key
    // text logged without its "PRIVATE KEY" heading.
    EXPECT_FALSE(log.contains(key->mid(40, 32)));
    EXPECT_FALSE(log.contains(QStringLiteral("CERTIFICATE REQUEST")));
}

TEST_F(UnitHolderTest, ARefusedRequestShowsItsCodesAndAServerErrorStaysUntilAnActionSucceeds)
{
    run(cubit->load());
    // A refusal the back-end explains becomes a stage of its own, with the message of the 422 body
    // as the single entry in codes.
    backend->addFault({devbackend::Fault::Kind::status, QStringLiteral("POST"), kHolderCsrPath, 422,
                       R"({"message":"csr_subject_mismatch"})"});
    run(cubit->registerStep());
    EXPECT_EQ(state().shownStage(), OnboardingStage::csrRejected);
    EXPECT_EQ(state().codes, QStringList{QStringLiteral("csr_subject_mismatch")});

    // Unlike the refusal, a 503 says nothing about the registration, so it is kept as a failure
    // beside the stage. The fault answers one request, which lets the second refresh below get
    // through.
    backend->addFault({devbackend::Fault::Kind::status, QStringLiteral("GET"), kStatusPath, 503});
    run(cubit->refresh());
    ASSERT_TRUE(state().failure) << state().toString().toStdString();
    EXPECT_FALSE(state().busy);
    // The stage of the last answer stays under the failure.
    EXPECT_EQ(state().shownStage(), OnboardingStage::csrRejected);

    run(cubit->refresh());
    EXPECT_FALSE(state().failure) << "a successful action clears the failure";
    EXPECT_FALSE(state().detail);
}

TEST_F(UnitHolderTest, APressWhileAnActionRunsIsDroppedAndAClosedHolderTakesNoLateAnswer)
{
    run(cubit->load());
    backend->addFault({devbackend::Fault::Kind::hold, QStringLiteral("GET"), kStatusPath});
    // StartedTask sets the refresh going without waiting for its end. The held answer keeps it
    // unfinished, so the holder is certain to be busy when the next press comes.
    StartedTask<void> refreshing(cubit->refresh());
    ASSERT_TRUE(waitUntil([&] { return backend->heldCount() == 1; }));
    EXPECT_TRUE(state().busy);
    StartedTask<void> dropped(cubit->registerStep());
    // The press has to finish while the refresh is still held. One that was queued behind the
    // refresh would not be done until releaseHeld().
    ASSERT_TRUE(waitUntil([&] { return dropped.done(); })) << "a press while busy returns at once";
    backend->releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return refreshing.done(); }));
    EXPECT_FALSE(state().busy);
    // Counted after the refresh has ended, so a press that was merely postponed would have had its
    // chance to show up here.
    EXPECT_EQ(posts(kHolderCsrPath), 0) << "the dropped press sent nothing";

    backend->addFault({devbackend::Fault::Kind::hold, QStringLiteral("GET"), kStatusPath});
    StartedTask<void> late(cubit->refresh());
    ASSERT_TRUE(waitUntil([&] { return backend->heldCount() == 1; }));
    // A copy taken with the refresh in flight. After close() the late answer may change nothing in
    // it, not even the busy flag.
    const ZatcaUnitState before = state();
    int closed = 0;
    QObject::connect(cubit.get(), &ZatcaUnitCubit::closed, [&closed] { ++closed; });
    cubit->close();
    // Checked with no wait in between, so closed has to be emitted once, from within close()
    // itself.
    EXPECT_EQ(closed, 1);
    backend->releaseHeld();
    // Closing does not strand the coroutine: the refresh still runs to its end once its answer
    // arrives, and only its result is discarded.
    ASSERT_TRUE(waitUntil([&] { return late.done(); }));
    EXPECT_EQ(state(), before);
}

TEST_F(UnitHolderTest, WithoutATenantNothingIsAskedAndTheHolderStaysLoading)
{
    // With a null driver and an empty tenant, all three actions must return without touching the
    // driver. The fixture's own cubit is never loaded here, so it adds nothing to the request
    // count.
    auto none = makeCubit(nullptr, QString());
    run(none->load());
    run(none->refresh());
    run(none->registerStep());
    EXPECT_TRUE(none->state().loading);
    EXPECT_FALSE(none->state().busy);
    EXPECT_EQ(backend->countRequests(kStatusPath), 0);
}

TEST_F(UnitHolderTest, ADriverResultFromElsewhereIsShownWithTheFreshRow)
{
    run(cubit->load());
    // The refresher's own step through the same driver reaches the holder.
    (void)run(driver->autoStep());
    // The holder is not called for this step; it hears of the result through the driver it shares.
    // The unit is tested before its state is read because it may still be absent while waiting.
    ASSERT_TRUE(waitUntil([&] { return state().unit && state().unit->state == QStringLiteral("awaiting_otp"); }));
    EXPECT_EQ(state().shownStage(), OnboardingStage::csrSubmitted);
}

// The refresher's renewal views as the holder sees them (no refresh is run:
// the views are published as the refresher would).
class NoSession final : public EgsSession {
public:
    // An empty snapshot and a subscription that does nothing on cancelling satisfy the refresher's
    // constructor; the reset callback is dropped, so it is never called.
    [[nodiscard]] EgsSessionSnapshot snapshot() const override { return {}; }
    Subscription registerResettable(std::function<void(bool)>) override { return Subscription([] {}); }
};

TEST_F(UnitHolderTest, ARenewalInProgressShowsRenewingAndItsEndGoesBackToTheRowsStage)
{
    NoSession session;
    RenewalTillDouble till;
    EgsStatusRefresher refresher(session, api, units(), keys, till, [] {});
    auto holder = makeHolder<ZatcaUnitCubit>(driver, &refresher, QString::fromLatin1(kTenant),
                                             std::shared_ptr<EgsUnitStore>(std::shared_ptr<void>{}, &units()));
    // The row is written after the holder was made, and load() is never called on it. The unit
    // asserted below therefore has to be read when the renewal view arrives.
    seedActiveUnit(makeDeviceKey());
    RenewalView running;
    running.phase = RenewalPhase::running;
    running.inProgress = true;
    Q_EMIT refresher.renewalChanged(running);
    ASSERT_TRUE(waitUntil([&] { return holder->state().renewal == running; }));
    // While a renewal is in progress it takes precedence over the row: the row says active, yet
    // the stage shown is renewalPending.
    EXPECT_EQ(holder->state().shownStage(), OnboardingStage::renewalPending);
    ASSERT_TRUE(holder->state().unit);

    RenewalView done;
    done.phase = RenewalPhase::done;
    Q_EMIT refresher.renewalChanged(done);
    ASSERT_TRUE(waitUntil([&] { return holder->state().renewal == done; }));
    EXPECT_EQ(holder->state().shownStage(), OnboardingStage::ready) << "the row says active";

    // A failure stays through later views.
    backend->addFault({devbackend::Fault::Kind::status, QStringLiteral("GET"), kStatusPath, 503});
    run(holder->refresh());
    ASSERT_TRUE(holder->state().failure);
    // Taking over a new renewal view must not count as a successful action, which is what would
    // clear the failure.
    Q_EMIT refresher.renewalChanged(running);
    ASSERT_TRUE(waitUntil([&] { return holder->state().renewal == running; }));
    EXPECT_TRUE(holder->state().failure);
    // The refresher is a local handed over by address, so the holder is closed while it still
    // exists.
    holder->close();
}

} // namespace
} // namespace zarvo
