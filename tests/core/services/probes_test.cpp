// The biometric and camera probes over scripted platform facilities, and
// the desktop's own answers.

#include "core/platform/platform_plugins.h"
#include "core/services/biometric_service.h"
#include "core/services/camera_availability_service.h"
#include "core/state/bloc_base.h"

#include "fakes/scripted_local_auth.h"
#include "log_capture.h"
#include "virtual_clock.h"
#include "wait_for.h"

#include <gtest/gtest.h>

using namespace zarvo;
using namespace zarvo::test;
using namespace std::chrono_literals;

namespace {

struct BiometricCase {
    const char* name;
    std::optional<LocalAuthErrorCode> failure;
    bool throwsOther;
    const char* infoLine; // nullptr: none
    bool errorLogged;
};

// Test names and failures show the case by its name.
void PrintTo(const BiometricCase& c, std::ostream* os) { *os << c.name; }

class Biometrics : public ::testing::TestWithParam<BiometricCase> {};

TEST_P(Biometrics, AnEndedPromptIsFalseAndOnlyADismissalIsInformational)
{
    const BiometricCase& c = GetParam();
    SCOPED_TRACE(c.name);
    auto localAuth = std::make_shared<ScriptedLocalAuth>();
    localAuth->failure = c.failure;
    localAuth->throwsOther = c.throwsOther;
    // Collecting starts before the service exists, so the record count below covers everything
    // logged from its construction on.
    LogCapture logs;
    BiometricService service(localAuth);
    EXPECT_FALSE(waitFor(service.authenticate(QStringLiteral("Sign in with your fingerprint"))));
    EXPECT_EQ(logs.contains(QStringLiteral("Biometric authentication failed")), c.errorLogged);
    // A row with an info line demands that it is the sole record, so a dismissal logged at a
    // second level would fail. The other rows only look for the error text.
    if (c.infoLine) {
        ASSERT_EQ(logs.records().size(), 1u);
        EXPECT_EQ(logs.records()[0].message, QString::fromUtf8(c.infoLine));
        EXPECT_EQ(logs.records()[0].level, LoggerLevel::info);
    }
}

// Dismissals and real failures both answer false and differ only in the log: timeout gives one
// info line ending in "timeout", lockedOut gives the error entry. Tests are named by index, so
// "timed out" runs as case2, because GoogleTest accepts no spaces in parameter names.
INSTANTIATE_TEST_SUITE_P(
    Prompts, Biometrics,
    ::testing::Values(
        BiometricCase{"user cancelled", LocalAuthErrorCode::userCanceled, false, "Biometric prompt dismissed: userCanceled", false},
        BiometricCase{"system cancelled", LocalAuthErrorCode::systemCanceled, false, "Biometric prompt dismissed: systemCanceled", false},
        BiometricCase{"timed out", LocalAuthErrorCode::timeout, false, "Biometric prompt dismissed: timeout", false},
        BiometricCase{"asked for the fallback", LocalAuthErrorCode::userFallback, false, "Biometric prompt dismissed: userFallback", false},
        BiometricCase{"locked out", LocalAuthErrorCode::lockedOut, false, nullptr, true},
        BiometricCase{"another failure", std::nullopt, true, nullptr, true}),
    [](const ::testing::TestParamInfo<BiometricCase>& info) { return "case" + std::to_string(info.index); });

TEST(BiometricService, AvailabilityNeedsACheckableDeviceWithSomethingEnrolled)
{
    auto localAuth = std::make_shared<ScriptedLocalAuth>();
    BiometricService service(localAuth);
    EXPECT_TRUE(waitFor(service.isAvailable()));
    // The device can still be checked here; having no kind enrolled is enough for false.
    localAuth->kinds.clear();
    EXPECT_FALSE(waitFor(service.isAvailable()));
    // A kind is enrolled again before canCheck is cleared, so the next false can come only from
    // canCheck.
    localAuth->kinds = {QStringLiteral("face")};
    localAuth->canCheck = false;
    EXPECT_FALSE(waitFor(service.isAvailable()));

    localAuth->canCheck = true;
    EXPECT_TRUE(waitFor(service.authenticate(QStringLiteral("Sign in"))));
    // The optional must be filled before the lines below dereference it, hence ASSERT rather than
    // EXPECT.
    ASSERT_TRUE(localAuth->lastOptions.has_value());
    EXPECT_TRUE(localAuth->lastOptions->biometricOnly);
    EXPECT_TRUE(localAuth->lastOptions->stickyAuth);
    EXPECT_FALSE(localAuth->lastOptions->useErrorDialogs);
    EXPECT_TRUE(localAuth->lastOptions->sensitiveTransaction);
}

TEST(BiometricService, TheDesktopCannotCheckAndShowsNoPrompt)
{
    BiometricService service(PlatformPlugins::instance().localAuth);
    EXPECT_FALSE(waitFor(service.isAvailable()));
    EXPECT_TRUE(waitFor(service.available()).isEmpty());
    EXPECT_FALSE(waitFor(service.authenticate(QStringLiteral("Sign in"))));
}

// A camera whose start and state the test scripts; starting takes 100 ms on
// the process clock.
class ScriptedCamera final : public CameraController {
public:
    // Shared by the test and the camera. The service's factory gives the camera away, so the
    // counters have to live outside it to be readable after its disposal.
    struct Script {
        bool startThrows = false;
        CameraControllerState state;
        int starts = 0;
        int stops = 0;
        int disposals = 0;
    };
    explicit ScriptedCamera(std::shared_ptr<Script> script) : m_script(std::move(script)) {}
    QCoro::Task<void> start() override
    {
        // Counted before the wait, so a start that later throws is counted too.
        ++m_script->starts;
        co_await zarvo::clock().sleep(100ms);
        // The failure comes after the suspension, so it reaches the service as a resumed
        // coroutine's exception and not during the call itself.
        if (m_script->startThrows) {
            throw std::runtime_error("camera busy");
        }
    }
    CameraControllerState state() const override { return m_script->state; }
    QCoro::Task<void> stop() override
    {
        ++m_script->stops;
        co_return;
    }
    void dispose() override { ++m_script->disposals; }

private:
    std::shared_ptr<Script> m_script;
};

using Error = CameraControllerState::Error;

struct CameraCase {
    const char* name;
    bool startThrows;
    CameraControllerState state;
    bool answer;
    // nullopt means the probe was undecided: callers still get an answer, but nothing is kept.
    std::optional<bool> cached;
};

// Test names and failures show the case by its name.
void PrintTo(const CameraCase& c, std::ostream* os) { *os << c.name; }

class CameraProbe : public ::testing::TestWithParam<CameraCase> {
protected:
    VirtualClock clock;
};

TEST_P(CameraProbe, KeepsOnlyADefiniteAnswer)
{
    const CameraCase& c = GetParam();
    SCOPED_TRACE(c.name);
    auto script = std::make_shared<ScriptedCamera::Script>();
    script->startThrows = c.startThrows;
    script->state = c.state;
    const auto service =
        std::make_shared<CameraAvailabilityService>([script] { return std::make_unique<ScriptedCamera>(script); });
    // Both calls are made before the clock moves, so the second arrives while the first is inside
    // the camera's 100 ms start.
    StartedTask<bool> first(service->ensureProbed());
    StartedTask<bool> second(service->ensureProbed());
    clock.advance(100ms);
    drainEvents();
    ASSERT_TRUE(first.done());
    ASSERT_TRUE(second.done());
    EXPECT_EQ(first.take(), c.answer);
    EXPECT_EQ(second.take(), c.answer);
    EXPECT_EQ(script->starts, 1); // both callers shared one probe
    // The camera is stopped and disposed of exactly once in each row, including the one whose
    // start throws.
    EXPECT_EQ(script->stops, 1);
    EXPECT_EQ(script->disposals, 1);
    EXPECT_EQ(service->cached(), c.cached);

    // With a kept answer this finishes without a camera and the advance has no effect; otherwise a
    // second camera needs its own 100 ms.
    StartedTask<bool> later(service->ensureProbed());
    clock.advance(100ms);
    drainEvents();
    EXPECT_EQ(later.take(), c.answer);
    EXPECT_EQ(script->starts, c.cached ? 1 : 2); // an undecided probe runs again
}

// A count without an error decides: 1 is a kept true, 0 a kept false. Unsupported is a kept false.
// Another error outranks the count, so {other, 2} answers true but keeps nothing, and a failed
// start does the same although its state reads one camera.
INSTANTIATE_TEST_SUITE_P(
    Probes, CameraProbe,
    ::testing::Values(CameraCase{"one camera", false, {Error::none, 1}, true, true},
                      CameraCase{"no camera", false, {Error::none, 0}, false, false},
                      CameraCase{"unsupported", false, {Error::unsupported, std::nullopt}, false, false},
                      CameraCase{"another error", false, {Error::other, 2}, true, std::nullopt},
                      CameraCase{"no count", false, {Error::none, std::nullopt}, true, std::nullopt},
                      CameraCase{"start fails", true, {Error::none, 1}, true, std::nullopt}),
    [](const ::testing::TestParamInfo<CameraCase>& info) { return "case" + std::to_string(info.index); });

TEST(CameraAvailability, TheMediaDevicesProbeAnswersFromTheVideoInputs)
{
    const auto service =
        std::make_shared<CameraAvailabilityService>([] { return std::make_unique<MediaDevicesCameraController>(); });
    const bool answer = waitFor(service->ensureProbed());
    // The answer depends on the machine's cameras, so the test fixes only that it was definite and
    // kept; an undecided probe would leave cached() empty and fail here.
    EXPECT_EQ(service->cached(), std::optional<bool>(answer));
}

TEST(CameraAvailability, AServiceGoneWhileItProbesLeavesNoCallerWaiting)
{
    VirtualClock clock;
    auto script = std::make_shared<ScriptedCamera::Script>();
    // Zero cameras would be a definite false, so the true expected from the sharing caller cannot
    // have come from the camera.
    script->state = {Error::none, 0};
    auto service =
        std::make_shared<CameraAvailabilityService>([script] { return std::make_unique<ScriptedCamera>(script); });
    StartedTask<bool> probing(service->ensureProbed());
    StartedTask<bool> sharing(service->ensureProbed());
    // Drops the test's only reference while the camera is still starting.
    service.reset();
    clock.advance(100ms);
    drainEvents();
    // The camera is still stopped and let go; the caller that shared the
    // probe gets the undecided answer, the one that ran it ends canceled.
    EXPECT_EQ(script->stops, 1);
    EXPECT_EQ(script->disposals, 1);
    ASSERT_TRUE(sharing.done());
    EXPECT_TRUE(sharing.take());
    ASSERT_TRUE(probing.done());
    EXPECT_THROW(probing.take(), HandlerCanceled);
}

} // namespace
