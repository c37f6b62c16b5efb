/*
 * Checks which log records and crash events reach the crash service, in what form and how often.
 * Tests either write to logger(), whose records the enabled manager passes to the client, or call
 * deliver() to put a prepared event straight before the before-send hook. Both routes end in the
 * fake client's deliver(), which counts the attempt and stores what the hook lets through. The
 * hook arrives through init(), so reporting has to be enabled before an event is delivered. Time
 * limits are tested by advancing a virtual clock instead of sleeping.
 */
#include "core/logging/error_tracking_manager.h"

#include "virtual_clock.h"
#include "wait_for.h"

#include <gtest/gtest.h>

using namespace zarvo;
using namespace std::chrono_literals;
using zarvo::test::waitFor;

namespace {

// Stands in for the service's client library: builds the event it would send
// and passes it through the before-send hook, keeping what survives.
class FakeCrashClient : public CrashReportingClient {
public:
    void init(const CrashClientOptions& options) override
    {
        ++initCalls;
        this->options = options;
    }
    void captureMessage(const QString& message) override
    {
        CrashEvent event;
        event.message = message;
        deliver(std::move(event));
    }
    void captureException(const CrashException& exception) override
    {
        CrashEvent event;
        event.exceptions.push_back(exception);
        deliver(std::move(event));
    }
    // What the client's own capture (or an HTTP integration) would hand over.
    void deliver(CrashEvent event)
    {
        // Counted ahead of the hook, so a dropped event still shows here: captured minus
        // sent.size() is the number the hook refused.
        ++captured;
        // An empty result means the event is dropped. What gets stored is the hook's result, not
        // the input, so changes made by the hook are visible in sent.
        if (auto kept = options.beforeSend(std::move(event), CrashHint{})) {
            sent.push_back(*kept);
        }
    }

    int initCalls = 0;
    int captured = 0;
    CrashClientOptions options;
    std::vector<CrashEvent> sent;
};

// GoogleTest builds a new fixture for each test, so the client's counters and sent list start out
// empty every time.
struct Fixture : ::testing::Test {
    test::VirtualClock clock;
    std::shared_ptr<FakeCrashClient> client = std::make_shared<FakeCrashClient>();

    std::shared_ptr<SentryTrackingManager> enabled()
    {
        auto manager = std::make_shared<SentryTrackingManager>(logger(), QStringLiteral("https://key@example.invalid/1"),
                                                               QStringLiteral("production"), client);
        // Waits for enabling to finish, so the options and their hook are in place when a test
        // starts logging or delivering.
        waitFor(manager->enableReporting());
        return manager;
    }
    static CrashEvent exceptionEvent(const QString& type, const QString& value)
    {
        CrashEvent event;
        event.exceptions.push_back(CrashException{type, value, std::nullopt});
        return event;
    }
};

using CrashReporting = Fixture;

TEST_F(CrashReporting, RecordFilterDropsUnauthenticatedAndClientErrors)
{
    auto manager = enabled();
    EXPECT_EQ(client->options.tracesSampleRate, 0.2);
    EXPECT_EQ(client->options.environment, QStringLiteral("production"));

    logger().warning(QStringLiteral("GET /orders failed, statusCode: 404"));
    logger().warning(QStringLiteral("GET /orders failed, statusCode: 503"));
    // Status 500 alone would not get this dropped, as the 503 above passes; the "Unauthenticated"
    // text decides.
    logger().error(QStringLiteral("sign-in"), LoggedError::ofText(QStringLiteral("Unauthenticated. statusCode: 500")));
    logger().info(QStringLiteral("just information"));
    logger().warning(QStringLiteral("statusCode: 5000 is not a status")); // first three digits: 500

    // ASSERT stops the test here on a wrong count, before the indexing below could run past the
    // end.
    ASSERT_EQ(client->sent.size(), 2u);
    EXPECT_EQ(client->sent[0].message, QStringLiteral("GET /orders failed, statusCode: 503"));
    EXPECT_EQ(client->sent[1].message, QStringLiteral("statusCode: 5000 is not a status"));
}

TEST_F(CrashReporting, MessagesAndExceptionsAreHandedOverMasked)
{
    auto manager = enabled();
    logger().warning(QStringLiteral("plain warning with token: abc123"));
    // With a stack trace but no error object, the record still goes out as an exception, and the
    // log message becomes its value.
    logger().error(QStringLiteral("only a stack"), std::nullopt, QStringLiteral("#0 f()"));
    logger().error(QStringLiteral("typed"), LoggedError::ofText(QStringLiteral("password=hunter2"), QStringLiteral("AuthError")));

    ASSERT_EQ(client->sent.size(), 3u);
    EXPECT_EQ(client->sent[0].message, QStringLiteral("plain warning with token: ***"));
    EXPECT_TRUE(client->sent[0].exceptions.empty());
    ASSERT_EQ(client->sent[1].exceptions.size(), 1u);
    EXPECT_EQ(client->sent[1].exceptions[0].value, QStringLiteral("only a stack"));
    EXPECT_EQ(client->sent[1].exceptions[0].stackTrace, QStringLiteral("#0 f()"));
    EXPECT_EQ(client->sent[2].exceptions[0].type, QStringLiteral("AuthError"));
    EXPECT_EQ(client->sent[2].exceptions[0].value, QStringLiteral("password=***"));
}

TEST_F(CrashReporting, ResponseStatusBelow500IsDroppedBeforeTheLimiter)
{
    auto manager = enabled();
    // Twenty distinct values at one instant: more than the limit of 15, and no repeated signature
    // to blame for a drop.
    for (int i = 0; i < 20; ++i) {
        CrashEvent event = exceptionEvent(QStringLiteral("HttpError"), QStringLiteral("not found %1").arg(i));
        event.responseStatusCode = 404;
        client->deliver(event);
    }
    EXPECT_TRUE(client->sent.empty());
    // The 404s took no room in the window: 15 distinct 500s still pass.
    for (int i = 0; i < 15; ++i) {
        CrashEvent event = exceptionEvent(QStringLiteral("HttpError"), QStringLiteral("server %1").arg(i));
        event.responseStatusCode = 500;
        client->deliver(event);
    }
    EXPECT_EQ(client->sent.size(), 15u);
}

TEST_F(CrashReporting, OneEventPerSignatureIn30sAndFifteenPerMinute)
{
    auto manager = enabled();
    const CrashEvent fault = exceptionEvent(QStringLiteral("StateError"), QStringLiteral("bad state"));
    client->deliver(fault);
    clock.advance(29s);
    // Refused at 29 s. This attempt must not restart the 30 s wait, or the delivery at 30 s would
    // be refused too.
    client->deliver(fault);
    EXPECT_EQ(client->sent.size(), 1u);
    clock.advance(1s); // exactly 30 s after the last pass
    client->deliver(fault);
    EXPECT_EQ(client->sent.size(), 2u);

    // 13 more distinct faults fill the window to 15 …
    for (int i = 0; i < 13; ++i) {
        client->deliver(exceptionEvent(QStringLiteral("E"), QString::number(i)));
    }
    EXPECT_EQ(client->sent.size(), 15u);
    client->deliver(exceptionEvent(QStringLiteral("E"), QStringLiteral("sixteenth")));
    EXPECT_EQ(client->sent.size(), 15u);
    // … until the first pass of the window is 60 s old.
    clock.advance(30s);
    // At 60 s the pass from 0 s leaves the window, which then holds the 14 passes made at 30 s, so
    // one more fits.
    client->deliver(exceptionEvent(QStringLiteral("E"), QStringLiteral("a minute later")));
    EXPECT_EQ(client->sent.size(), 16u);
}

TEST_F(CrashReporting, SignatureUsesTheFirst80CharactersOfTheValue)
{
    const QString head(80, u'a');
    // Both values begin with the same 80 characters and differ only from the 81st on, so they
    // count as one fault.
    EXPECT_EQ(SentryTrackingManager::signatureOf(exceptionEvent(QStringLiteral("T"), head + QStringLiteral("one"))),
              SentryTrackingManager::signatureOf(exceptionEvent(QStringLiteral("T"), head + QStringLiteral("two"))));
    CrashEvent bare;
    EXPECT_EQ(SentryTrackingManager::signatureOf(bare), QStringLiteral("event"));
}

TEST_F(CrashReporting, EmptyKeyLeavesReportingIdle)
{
    auto manager = waitFor(enableErrorTracking(client, QString()));
    ASSERT_TRUE(manager);
    logger().error(QStringLiteral("something broke"));
    EXPECT_EQ(client->initCalls, 0);
    EXPECT_EQ(client->captured, 0);
    // The cast is unchecked and relies on enableErrorTracking returning a SentryTrackingManager.
    EXPECT_FALSE(std::static_pointer_cast<SentryTrackingManager>(manager)->isReporting());
}

TEST_F(CrashReporting, EnablingTwiceSubscribesOnce)
{
    auto manager = enabled();
    // The qualified call runs the base class version directly, without virtual dispatch.
    waitFor(manager->ErrorTrackingManagerBase::enableReporting());
    logger().warning(QStringLiteral("once"));
    // A second subscription would give 2 here even if the limiter dropped the duplicate, since
    // captured is counted before the hook.
    EXPECT_EQ(client->captured, 1);
}

} // namespace
