// The realtime link against the development back-end's broadcasting service:
// channels per device mode, reconnect schedule, keep-alive, server errors,
// authorisation outcomes and hostile frames. Real TLS, virtual clock.

#include "realtime_fixture.h"

#include "core/logging/dev_log.h"
#include "core/networking/base_url_resolver.h"

#include <gtest/gtest.h>

#include "stderr_capture.h"

using namespace zarvo;
using namespace zarvo::test;
using namespace std::chrono_literals;
using devbackend::Fault;

namespace {

// --- Channels and tokens per device mode ----------------------------------

struct ModeCase {
    const char* name;
    DeviceMode mode;
    // When false, the test clears the session's location token before the link starts. The
    // channels that need that token must then be left out, while those joined with the user token
    // remain.
    bool hasLocationToken;
    QMap<QString, QString> channels; // channel → token kind it was authorised with
};

// Test names and failures show the case by its name.
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds the parameter to a fixture that already has its own base class, so the
// parametrised tests share the set-up of the plain ones.
class ChannelsPerMode : public RealtimeLinkTest, public ::testing::WithParamInterface<ModeCase> {};

// Compares three views of one connection: the link's joined channels, the tokens the back-end saw,
// and the server's subscriptions. An unclaimed device still connects but joins nothing.
TEST_P(ChannelsPerMode, JoinsTheModesChannelsWithTheirTokens)
{
    const ModeCase& c = GetParam();
    SCOPED_TRACE(c.name);
    if (!c.hasLocationToken) {
        realtimeSession->locationToken.reset();
    }
    WebSocketManager& link = start(c.mode);
    // Two of the cases expect no channels, so waiting for joins alone would not show that the
    // connection was ever made. The socket id does.
    ASSERT_TRUE(waitUntil([&] { return link.socketId().has_value(); }));
    const QStringList keys = c.channels.keys();
    waitJoined(QSet<QString>(keys.begin(), keys.end()));
    // Gives a channel that should not be joined the time to show up before the exact comparisons.
    drainEvents();
    EXPECT_EQ(authorisedChannels(), c.channels);
    EXPECT_EQ(server().subscribedChannels(), QSet<QString>(keys.begin(), keys.end()));
}

// These two texts are compared with what authorisedChannels reports, so the spelling has to match
// the fixture's.
const QString kLocation = QStringLiteral("location");
const QString kUser = QStringLiteral("user");

INSTANTIATE_TEST_SUITE_P(
    Modes, ChannelsPerMode,
    ::testing::Values(
        ModeCase{"store", DeviceMode::store, true,
                 {{kCompany, kLocation}, {kDevices, kLocation}, {kStoreNotifications, kLocation}}},
        ModeCase{"personal", DeviceMode::personal, true, {{kUsers, kUser}, {kUserNotifications, kUser}}},
        ModeCase{"locationPersonal", DeviceMode::locationPersonal, true,
                 {{kCompany, kLocation}, {kDevices, kLocation}, {kUserNotifications, kUser}}},
        ModeCase{"unClaimed", DeviceMode::unClaimed, true, {}},
        ModeCase{"store without a location token", DeviceMode::store, false, {}},
        ModeCase{"locationPersonal without a location token", DeviceMode::locationPersonal, false,
                 {{kUserNotifications, kUser}}}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return "case" + std::to_string(info.index); });

// --- Reconnect schedule ------------------------------------------------------

using ReconnectSchedule = RealtimeLinkTest;

// The delay grows by 2 s with each failure and stops at 12 s: the sixth failure gives 12 s, and
// the seventh gives 12 s again instead of 14 s.
TEST_F(ReconnectSchedule, FailuresWaitLongerUpToTwelveSecondsAndAStableLinkStartsOver)
{
    // A negative count refuses upgrades until it is set back to 0 below.
    server().refuseUpgrades(-1);
    start(DeviceMode::store);
    for (std::size_t attempt = 1; attempt <= 7; ++attempt) {
        ASSERT_TRUE(waitUntil([&] { return delays.size() == attempt; }));
        // The last pass leaves its delay pending. The next reconnect then happens only after the
        // server accepts upgrades again.
        if (attempt < 7) {
            advanceToReconnect();
        }
    }
    EXPECT_EQ(delays, (std::vector<std::chrono::milliseconds>{2s, 4s, 6s, 8s, 10s, 12s, 12s}));

    server().refuseUpgrades(0);
    advanceToReconnect();
    waitJoined({kCompany, kDevices, kStoreNotifications});
    // Thirty seconds of connection count as stable. The drop that follows is the eighth failure on
    // record but waits 2 s, as a first one does.
    clock.advance(30s);
    server().dropAll();
    ASSERT_TRUE(waitUntil([&] { return delays.size() == 8; }));
    EXPECT_EQ(delays.back(), 2s);
}

// The counterpart to the 30 s case: at 29 s the link is one second short of stable. The first drop
// waits 2 s, and the second, right after the rejoin, waits 4 s, so merely joining again does not
// reset the count.
TEST_F(ReconnectSchedule, ALinkThatDiedYoungKeepsGrowingTheDelay)
{
    start(DeviceMode::store);
    waitJoined({kCompany, kDevices, kStoreNotifications});
    clock.advance(29s);
    server().dropAll();
    ASSERT_TRUE(waitUntil([&] { return delays.size() == 1; }));
    advanceToReconnect();
    waitJoined({kCompany, kDevices, kStoreNotifications});
    server().dropAll();
    ASSERT_TRUE(waitUntil([&] { return delays.size() == 2; }));
    EXPECT_EQ(delays, (std::vector<std::chrono::milliseconds>{2s, 4s}));
}

// Rebinds while the first socket is still opening. Both upgrades are held, so the old socket is
// certain to open only after its binding has ended.
TEST_F(ReconnectSchedule, ASocketThatOpensAfterARebindIsClosedUnused)
{
    // The second tenant has to exist in the back-end before the session moves to it, or its
    // channels could not be authorised.
    backend->store().addTenant(QStringLiteral("other"), QStringLiteral("Other"), QStringLiteral("أخرى"));
    server().holdUpgrades(true);
    start(DeviceMode::store);
    ASSERT_TRUE(waitUntil([&] { return server().heldUpgrades() == 1; }));
    realtimeSession->publish(sessionOf(DeviceMode::store, QStringLiteral("other")));
    ASSERT_TRUE(waitUntil([&] { return server().heldUpgrades() == 2; }));
    server().releaseUpgrades();
    waitJoined({QStringLiteral("presence-company.other"), QStringLiteral("presence-devices.other"),
                QStringLiteral("private-other.notifications.7")});
    // The oldest client record belongs to the first binding, whose upgrade was held first.
    ASSERT_TRUE(waitUntil([&] { return !server().clients().front().open; }));
    const devbackend::RealtimeServer::ClientRecord& stale = server().clients().front();
    EXPECT_TRUE(stale.events.isEmpty());
    // Code 1000 is a normal closure. Where the link gives up a failing connection, the tests
    // expect 1001 instead.
    EXPECT_EQ(stale.closeCode, 1000);
    // No authorisation was asked for the first tenant's channels, so no token was spent on the
    // ended binding.
    EXPECT_TRUE(authorisedChannels().keys().filter(QStringLiteral("demo")).isEmpty());
}

// The late failure must not schedule a reconnect, which would disturb the healthy connection of
// the new binding.
TEST_F(ReconnectSchedule, AFailedAttemptOfAnEndedBindingLeavesItsReplacementAlone)
{
    backend->store().addTenant(QStringLiteral("other"), QStringLiteral("Other"), QStringLiteral("أخرى"));
    server().holdUpgrades(true);
    start(DeviceMode::store);
    ASSERT_TRUE(waitUntil([&] { return server().heldUpgrades() == 1; }));
    realtimeSession->publish(sessionOf(DeviceMode::store, QStringLiteral("other")));
    ASSERT_TRUE(waitUntil([&] { return server().heldUpgrades() == 2; }));
    int failed = 0;
    // Using listener as the context object ends the connection with it, so the lambda cannot run
    // after the counter it refers to has gone out of use in a later event.
    QObject::connect(manager.get(), &WebSocketManager::attemptFailed, &listener, [&] { ++failed; });
    server().refuseUpgrades(1); // the first binding's attempt fails late
    server().releaseUpgrades();
    waitJoined({QStringLiteral("presence-company.other"), QStringLiteral("presence-devices.other"),
                QStringLiteral("private-other.notifications.7")});
    // The old attempt's failure must have been reported first. Without this wait, the empty delay
    // list below could just mean that it had not arrived yet.
    ASSERT_TRUE(waitUntil([&] { return failed == 1; }));
    drainEvents();
    EXPECT_TRUE(manager->isConnected());
    EXPECT_TRUE(delays.empty());
    EXPECT_EQ(server().openConnections(), 1);
}

// --- Keep-alive -----------------------------------------------------------------

struct ActivityCase {
    const char* name;
    // Sent as activity_timeout on the second connection. The first always sends 30, which is the
    // value that has to survive when this one is unusable.
    Json value;
    std::chrono::seconds expected;
};

// Test names and failures show the case by its name.
void PrintTo(const ActivityCase& c, std::ostream* os) { *os << c.name; }

class ActivityTimeout : public RealtimeLinkTest, public ::testing::WithParamInterface<ActivityCase> {};

// Connects with 30, then reconnects with the case's value. A fraction is cut, so 2.9 gives 2 s.
// Zero, a negative number, the text "60" and the huge 1e12 all leave the kept 30 s in force.
TEST_P(ActivityTimeout, OnlyAPositiveNumberReplacesTheKeptValue)
{
    const ActivityCase& c = GetParam();
    SCOPED_TRACE(c.name);
    server().setActivityTimeoutValue(nlohmann::json(30));
    WebSocketManager& link = start(DeviceMode::personal);
    ASSERT_TRUE(waitUntil([&] { return link.socketId().has_value(); }));
    EXPECT_EQ(link.activityTimeout(), 30s);

    // Goes through text, so the test's Json value needs no direct conversion to the type the
    // server takes.
    server().setActivityTimeoutValue(nlohmann::json::parse(c.value.dump()));
    const QString first = *link.socketId();
    server().dropAll();
    ASSERT_TRUE(waitUntil([&] { return !delays.empty(); }));
    advanceToReconnect();
    ASSERT_TRUE(waitUntil([&] { return link.socketId() != first; }));
    EXPECT_EQ(link.activityTimeout(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Values, ActivityTimeout,
                         ::testing::Values(ActivityCase{"45", Json(45), 45s}, ActivityCase{"2.9", Json(2.9), 2s},
                                           ActivityCase{"0", Json(0), 30s}, ActivityCase{"-5", Json(-5), 30s},
                                           ActivityCase{"text", Json("60"), 30s},
                                           ActivityCase{"absurd", Json(1e12), 30s}),
                         [](const ::testing::TestParamInfo<ActivityCase>& info) { return "case" + std::to_string(info.index); });

// The two flags are opposites in both rows: an answered ping keeps the link, and an unanswered one
// costs it.
struct PongCase {
    const char* name;
    bool serverAnswers;
    bool dropped;
};

// Test names and failures show the case by its name.
void PrintTo(const PongCase& c, std::ostream* os) { *os << c.name; }

class KeepAlive : public RealtimeLinkTest, public ::testing::WithParamInterface<PongCase> {};

// With a 30 s timeout, nothing is sent at 29 s, the ping goes out at 30 s, and a link still
// waiting for its pong 30 s later is closed with 1001 and scheduled to reconnect.
TEST_P(KeepAlive, PingsAfterTheQuietPeriodAndDropsTheLinkWithoutAPong)
{
    const PongCase& c = GetParam();
    SCOPED_TRACE(c.name);
    server().setActivityTimeoutValue(nlohmann::json(30));
    server().answerPings(c.serverAnswers);
    WebSocketManager& link = start(DeviceMode::personal);
    waitJoined({kUsers, kUserNotifications});
    clock.advance(29s);
    // Lets a ping sent too early reach the server, so that the check below could see it.
    drainEvents();
    EXPECT_FALSE(server().clients().front().events.contains(QStringLiteral("pusher:ping")));
    clock.advance(1s);
    ASSERT_TRUE(waitUntil([&] { return server().clients().front().events.contains(QStringLiteral("pusher:ping")); }));
    if (c.serverAnswers) {
        // The pong has to be read before the clock moves on. Otherwise the answered link could run
        // into the same deadline as the unanswered one.
        ASSERT_TRUE(waitUntil([&] { return !link.awaitsPong(); }));
    } else {
        EXPECT_TRUE(link.awaitsPong());
    }
    drainEvents();
    clock.advance(30s);
    if (c.dropped) {
        ASSERT_TRUE(waitUntil([&] { return !server().clients().front().open; }));
        EXPECT_TRUE(waitUntil([&] { return server().clients().front().closeCode == 1001; }));
        ASSERT_TRUE(waitUntil([&] { return delays.size() == 1; }));
    } else {
        // Gives a wrong drop the time to show before the link is declared alive.
        drainEvents();
        EXPECT_TRUE(link.isConnected());
        EXPECT_TRUE(server().clients().front().open);
    }
}

INSTANTIATE_TEST_SUITE_P(Pongs, KeepAlive,
                         ::testing::Values(PongCase{"answered", true, false}, PongCase{"unanswered", false, true}),
                         [](const ::testing::TestParamInfo<PongCase>& info) { return "case" + std::to_string(info.index); });

// --- Server errors ---------------------------------------------------------------

struct ErrorCase {
    int code;
    bool halts;
    std::chrono::milliseconds nextDelay; // when it does not halt
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.code; }

class PusherErrors : public RealtimeLinkTest, public ::testing::WithParamInterface<ErrorCase> {};

// The rows are the two ends of each range. Codes 4000 to 4099 halt the link for good, 4100 to 4199
// reconnect after 4 s, and 4200 to 4299 after the 2 s with which the ordinary schedule begins.
TEST_P(PusherErrors, TheCodeRangeDecidesWhatFollows)
{
    const ErrorCase& c = GetParam();
    SCOPED_TRACE(c.code);
    WebSocketManager& link = start(DeviceMode::store);
    waitJoined({kCompany, kDevices, kStoreNotifications});
    server().sendError(c.code, QStringLiteral("Scripted"));
    // Whatever the range, the current connection ends first. What differs is whether another one
    // follows.
    ASSERT_TRUE(waitUntil([&] { return !link.isConnected(); }));
    if (!c.halts) {
        ASSERT_TRUE(waitUntil([&] { return delays.size() == 1; }));
        EXPECT_EQ(delays.front(), c.nextDelay);
        return;
    }
    drainEvents();
    EXPECT_TRUE(link.isHalted());
    EXPECT_TRUE(delays.empty());
    // Counted before a full minute passes. The longest delay of the schedule is 12 s, so a
    // reconnect that had been planned by mistake would raise the count.
    const int upgrades = server().upgradeRequests();
    clock.advance(60s);
    drainEvents();
    EXPECT_EQ(server().upgradeRequests(), upgrades);
    // Only a new binding connects again.
    realtimeSession->publish(sessionOf(DeviceMode::locationPersonal));
    // The new mode joins the user's notification channel instead of the store's, so this set can
    // only come from the new binding.
    waitJoined({kCompany, kDevices, kUserNotifications});
    EXPECT_FALSE(link.isHalted());
}

// The 0ms of the halting rows is only a filler, as the test returns to nextDelay for the other
// codes alone.
INSTANTIATE_TEST_SUITE_P(Codes, PusherErrors,
                         ::testing::Values(ErrorCase{4000, true, 0ms}, ErrorCase{4099, true, 0ms},
                                           ErrorCase{4100, false, 4s}, ErrorCase{4199, false, 4s},
                                           ErrorCase{4200, false, 2s}, ErrorCase{4299, false, 2s}),
                         [](const ::testing::TestParamInfo<ErrorCase>& info) { return "code" + std::to_string(info.param.code); });

// A plain test on the parametrised fixture, so GetParam must not be used here. Its cases are
// looped over in the body instead.
TEST_F(PusherErrors, AnUnknownKeyOrProtocolIsRefusedWithItsCode)
{
    const struct {
        const char* what;
        QString from;
        QString to;
        int code;
    } cases[] = {
        {"an application key the server does not know", QStringLiteral("/app/zarvodesk"), QStringLiteral("/app/nobody"), 4001},
        {"a protocol the server does not speak", QStringLiteral("protocol=7"), QStringLiteral("protocol=5"), 4007},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The link of the previous case is destroyed before the next one is counted, so it cannot
        // add connections to it.
        manager.reset();
        RealtimeConfig config = RealtimeConfig::fromEnv();
        // A replace that finds nothing changes nothing. Without this check, a changed address
        // template would let the case connect with the correct address.
        ASSERT_TRUE(config.wsUrl.contains(c.from));
        config.wsUrl.replace(c.from, c.to);
        // The server lives through both cases and its client records add up, so the new one is
        // counted from here.
        const size_t before = server().clients().size();
        WebSocketManager& link = start(DeviceMode::store, config);
        ASSERT_TRUE(waitUntil([&] { return link.isHalted(); }));
        EXPECT_TRUE(link.joinedChannels().isEmpty());
        // The server refused this one connection with the code, and the link
        // asks for no other.
        ASSERT_EQ(server().clients().size(), before + 1);
        EXPECT_EQ(server().clients().back().refusedWith, c.code);
        const int upgrades = server().upgradeRequests();
        clock.advance(60s);
        drainEvents();
        EXPECT_EQ(server().upgradeRequests(), upgrades);
        EXPECT_EQ(server().clients().size(), before + 1);
    }
}

// --- Authorisation outcomes --------------------------------------------------------

using Authorisation = RealtimeLinkTest;

// Both presence channels are refused with 401 on the same location token, yet exactly one failure
// may be reported. The link then closes and does not reconnect.
TEST_F(Authorisation, ARefusedLocationTokenIsReportedOnceAndEndsTheLink)
{
    for (const char* channel : {"presence-company", "presence-devices"}) {
        Fault refused;
        refused.path = QStringLiteral("/api/broadcasting/auth");
        refused.status = 401;
        // Each fault is matched by a part of the request body, so it strikes only the
        // authorisation of the channel named there.
        refused.bodyContains = channel;
        backend->addFault(refused);
    }
    WebSocketManager& link = start(DeviceMode::store);
    ASSERT_TRUE(waitUntil([&] { return link.isAuthInvalidated(); }));
    // Two presence channels and one notification channel ask for authorisation. Waiting for all
    // three makes sure the second refusal had its chance to be reported twice.
    ASSERT_TRUE(waitUntil([&] { return backend->countRequests(QStringLiteral("/api/broadcasting/auth")) == 3; }));
    ASSERT_TRUE(waitUntil([&] { return !failures.empty(); }));
    // A minute is longer than the longest reconnect delay, so a hidden retry would show as a
    // second upgrade request.
    clock.advance(60s);
    drainEvents();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0], (UnauthorizedFailure{QStringLiteral("https://demo.zarvodesk.sa/api/broadcasting/auth"),
                                                TokenSource::location}));
    EXPECT_FALSE(link.isConnected());
    EXPECT_TRUE(delays.empty());
    EXPECT_EQ(server().upgradeRequests(), 1);
}

// The same 401 on a notification channel has a much smaller effect: the link stays up, no failure
// is reported, and the other channel is joined as usual.
TEST_F(Authorisation, ARefusedNotificationChannelIsSkippedAlone)
{
    Fault refused;
    refused.path = QStringLiteral("/api/broadcasting/auth");
    refused.status = 401;
    refused.bodyContains = "notifications";
    backend->addFault(refused);
    WebSocketManager& link = start(DeviceMode::personal);
    waitJoined({kUsers});
    ASSERT_TRUE(waitUntil([&] { return backend->countRequests(QStringLiteral("/api/broadcasting/auth")) == 2; }));
    drainEvents();
    EXPECT_TRUE(link.isConnected());
    EXPECT_TRUE(failures.empty());
    EXPECT_TRUE(delays.empty());
}

struct RetryCase {
    const char* name;
    // Run before the link starts, so the fault is waiting when the first authorisation or
    // subscription arrives.
    std::function<void(RealtimeLinkTest&, devbackend::DevBackend&)> fault;
    std::chrono::seconds advance; // virtual time to let pass for the fault to show
    // The 10 s for a subscription result run from the moment it is sent. If the clock were
    // advanced earlier, that time would be lost and the failure would never show.
    bool afterSubscribe = false;  // the wait starts once the subscription was sent
};

// Test names and failures show the case by its name.
void PrintTo(const RetryCase& c, std::ostream* os) { *os << c.name; }

class RetryableFailures : public RealtimeLinkTest, public ::testing::WithParamInterface<RetryCase> {
public:
    // Limits a fault to one of the three channels, so the test shows that a single failing channel
    // is enough to rebuild the whole link. It is public because the case table below calls it from
    // outside the class.
    static Fault onNotifications(Fault fault)
    {
        fault.path = QStringLiteral("/api/broadcasting/auth");
        fault.bodyContains = "notifications";
        return fault;
    }
};

// The first connection meets the fault and is closed with 1001. After one delay, the second must
// join all three channels, so the fault may strike only once.
TEST_P(RetryableFailures, RebuildTheLinkAndRejoinEveryChannel)
{
    const RetryCase& c = GetParam();
    SCOPED_TRACE(c.name);
    c.fault(*this, *backend);
    WebSocketManager& link = start(DeviceMode::store);
    // All three requests must be out before the clock moves, or the 20 s limit would not yet be
    // running for the request that hangs.
    ASSERT_TRUE(waitUntil([&] { return backend->countRequests(QStringLiteral("/api/broadcasting/auth")) == 3; }));
    if (c.afterSubscribe) {
        ASSERT_TRUE(waitUntil([&] { return server().clients().front().subscribed.contains(kStoreNotifications); }));
    }
    clock.advance(c.advance);
    ASSERT_TRUE(waitUntil([&] { return delays.size() == 1; }));
    EXPECT_TRUE(waitUntil([&] { return server().clients().front().closeCode == 1001; }));
    EXPECT_TRUE(calls->calls.isEmpty()); // the first connection refreshes nothing
    advanceToReconnect();
    waitJoined({kCompany, kDevices, kStoreNotifications});
    drainEvents();
    // Unlike the first connection, the second may have missed events, so the features are told to
    // read again, once each.
    EXPECT_EQ(calls->calls, (QStringList{QStringLiteral("resync()"), QStringLiteral("refreshAll()"), QStringLiteral("location.resync()")}));
    EXPECT_TRUE(failures.empty());
    // Still 1 after the rejoin, because the new link has not been up for the 30 s that clear the
    // count.
    EXPECT_EQ(link.reconnectAttempts(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, RetryableFailures,
    ::testing::Values(
        RetryCase{"408", [](RealtimeLinkTest&, devbackend::DevBackend& b) {
                      Fault f; f.status = 408; b.addFault(RetryableFailures::onNotifications(f)); }, 0s},
        RetryCase{"503", [](RealtimeLinkTest&, devbackend::DevBackend& b) {
                      Fault f; f.status = 503; b.addFault(RetryableFailures::onNotifications(f)); }, 0s},
        RetryCase{"no answer within 20 s", [](RealtimeLinkTest&, devbackend::DevBackend& b) {
                      // The request is taken but never answered, so only the link's own 20 s limit
                      // can end it.
                      Fault f; f.kind = Fault::Kind::hang; b.addFault(RetryableFailures::onNotifications(f)); }, 20s},
        RetryCase{"an answer that is not JSON", [](RealtimeLinkTest&, devbackend::DevBackend& b) {
                      // The status alone would pass for success. The body has to be read as JSON
                      // before the channel can be subscribed.
                      Fault f; f.status = 200; f.body = "<html>busy</html>"; f.contentType = "text/html";
                      b.addFault(RetryableFailures::onNotifications(f)); }, 0s},
        // The REST client's caps hold for the authorisation: an answer over
        // its limit is refused as soon as its length is announced, or once
        // what arrives outgrows it.
        RetryCase{"an answer announced over the limit", [](RealtimeLinkTest&, devbackend::DevBackend& b) {
                      Fault f; f.status = 200; f.body = R"({"auth":"x"})";
                      // The body itself is tiny. One byte over the limit in the announced length
                      // must be enough to refuse it.
                      f.announcedLength = WebSocketManager::kMaxAuthAnswerBytes + 1;
                      b.addFault(RetryableFailures::onNotifications(f)); }, 0s},
        RetryCase{"an answer that outgrows the limit", [](RealtimeLinkTest&, devbackend::DevBackend& b) {
                      Fault f; f.status = 200; f.closeDelimited = true;
                      // Nothing announces the length here, so the bytes have to be counted as they
                      // arrive. The wrapping text adds 11 bytes to a value that already fills the
                      // limit.
                      f.body = "{\"auth\":\"" + QByteArray(WebSocketManager::kMaxAuthAnswerBytes, 'x') + "\"}";
                      b.addFault(RetryableFailures::onNotifications(f)); }, 0s},
        RetryCase{"a subscription error", [](RealtimeLinkTest&, devbackend::DevBackend& b) {
                      // Here the authorisation succeeds, and it is the server's answer to the
                      // subscription that fails.
                      b.realtime().failSubscription(kStoreNotifications); }, 0s},
        RetryCase{"no subscription result within 10 s", [](RealtimeLinkTest&, devbackend::DevBackend& b) {
                      b.realtime().withholdSubscription(kStoreNotifications); }, 10s, true}),
    [](const ::testing::TestParamInfo<RetryCase>& info) { return "case" + std::to_string(info.index); });

// A 403 or a 302 is a final answer for this connection, unlike the 408 and 503 above. The channel
// is left out, the others go on, and no reconnect is planned.
TEST_F(Authorisation, OtherRefusalsLeaveTheChannelUnjoinedUntilTheNextConnection)
{
    for (const int status : {403, 302}) {
        Fault refused;
        refused.path = QStringLiteral("/api/broadcasting/auth");
        refused.status = status;
        refused.bodyContains = status == 403 ? "presence-company" : "presence-devices";
        // A redirect is never followed: the bearer token stays with our host.
        refused.location = "https://elsewhere.example/api/broadcasting/auth";
        backend->addFault(refused);
    }
    WebSocketManager& link = start(DeviceMode::store);
    waitJoined({kStoreNotifications});
    // The two refused requests may be answered after the store channel is joined, so all three are
    // waited for before the link is judged.
    ASSERT_TRUE(waitUntil([&] { return backend->countRequests(QStringLiteral("/api/broadcasting/auth")) == 3; }));
    drainEvents();
    EXPECT_TRUE(link.isConnected());
    EXPECT_TRUE(delays.empty());
    // The redirect's host must not even have been connected to.
    EXPECT_EQ(backend->tunnelledHosts().filter(QStringLiteral("elsewhere")).size(), 0);
}

// --- Outside input ------------------------------------------------------------------

using HostileInput = RealtimeLinkTest;

// The faulty frames go first and a good one last. A single connection keeps its order, so once the
// good one is recorded, the others have been handled as well.
TEST_F(HostileInput, BadFramesAreIgnoredAndAnOversizedOneEndsTheLink)
{
    WebSocketManager& link = start(DeviceMode::store);
    waitJoined({kCompany, kDevices, kStoreNotifications});
    server().sendRaw("not json");
    server().sendRaw("[1,2]");
    server().sendRaw(QByteArray::fromStdString(Json{{"event", 5}}.dump()));
    server().sendRaw("{\"event\":\"pusher:connection_established\"}", true);
    // A well-formed event whose data the dispatcher refuses with RealtimeFrameError. The link has
    // to contain that exception and go on.
    server().trigger(kStoreNotifications, QString::fromLatin1(WebSocketManager::kNotificationEvent),
                     QStringLiteral("{\"feature_type\":7}"));
    server().trigger(kStoreNotifications, QString::fromLatin1(WebSocketManager::kNotificationEvent),
                     QStringLiteral(R"({"feature_type":"order-management","type":"flutter-order-created"})"));
    ASSERT_TRUE(waitUntil([&] { return !calls->calls.isEmpty(); }));
    // Being the first entry shows that none of the frames before it reached a feature.
    EXPECT_EQ(calls->calls.front(), QStringLiteral("location.order(private-demo.notifications.7)"));
    EXPECT_TRUE(link.isConnected());
    EXPECT_EQ(link.joinedChannels().size(), 3);

    // One byte over the limit. Other bad frames are skipped, but a frame of this size ends the
    // connection and a reconnect is scheduled.
    server().sendRaw(QByteArray(WebSocketManager::kMaxFrameBytes + 1, 'x'));
    ASSERT_TRUE(waitUntil([&] { return delays.size() == 1; }));
    EXPECT_FALSE(link.isConnected());
}

TEST_F(HostileInput, AConnectionStartWithoutASocketIdDropsTheLink)
{
    // Leaves out socket_id. Channel authorisations are signed for a socket id, so a connection
    // without one can join no private or presence channel.
    server().setEstablishedData(nlohmann::json{{"activity_timeout", 30}});
    WebSocketManager& link = start(DeviceMode::store);
    ASSERT_TRUE(waitUntil([&] { return delays.size() == 1; }));
    EXPECT_TRUE(waitUntil([&] { return server().clients().front().closeCode == 1001; }));
    EXPECT_FALSE(link.socketId().has_value());
    // The link has to give up before it asks for any authorisation.
    EXPECT_EQ(backend->countRequests(QStringLiteral("/api/broadcasting/auth")), 0);
}

// A halting error nested too deep is dropped unread; a code that is no
// integer (1e30) counts as absent, so neither halts the link.
TEST_F(HostileInput, AFrameTooDeepIsDroppedAndACodeThatIsNoIntegerIsAbsent)
{
    WebSocketManager& link = start(DeviceMode::store);
    waitJoined({kCompany, kDevices, kStoreNotifications});
    // 200 nested arrays. The code next to them is 4001, which would halt the link if the frame
    // were read.
    const std::string deep = std::string(200, '[') + std::string(200, ']');
    server().sendRaw(QByteArray::fromStdString(R"({"event":"pusher:error","data":{"code":4001,"deep":)" + deep + "}}"));
    server().sendRaw(R"({"event":"pusher:error","data":{"code":1e30}})");
    // This is 2^64-1, which does not fit a signed 64-bit integer and would become -1 if it were
    // simply converted.
    server().sendRaw(R"({"event":"pusher:error","data":{"code":18446744073709551615}})");
    // A frame after them is read: the link went on.
    server().trigger(kStoreNotifications, QString::fromLatin1(WebSocketManager::kNotificationEvent),
                     QStringLiteral(R"({"feature_type":"order-management","type":"flutter-order-created"})"));
    ASSERT_TRUE(waitUntil([&] { return !calls->calls.isEmpty(); }));
    EXPECT_FALSE(link.isHalted());
    EXPECT_TRUE(link.isConnected());

    // The counter-check: the same 4001 without the nesting does halt the link, so the frames above
    // were ignored for their depth and number and not for their form.
    server().sendRaw(R"({"event":"pusher:error","data":{"code":4001}})");
    EXPECT_TRUE(waitUntil([&] { return link.isHalted(); }));
}

TEST_F(HostileInput, ASocketIdWithATrailingLineBreakDropsTheLink)
{
    // The $ of a regular expression also matches before a final line break, so a pattern that ends
    // in it would accept this id. The whole text has to match.
    server().setEstablishedData(nlohmann::json{{"socket_id", "1.2\n"}, {"activity_timeout", 30}});
    WebSocketManager& link = start(DeviceMode::store);
    ASSERT_TRUE(waitUntil([&] { return delays.size() == 1; }));
    EXPECT_FALSE(link.socketId().has_value());
    EXPECT_EQ(backend->countRequests(QStringLiteral("/api/broadcasting/auth")), 0);
}

struct UnsafeCase {
    const char* name;
    std::function<void(RealtimeConfig&, RealtimeSessionContext&)> change;
    // False only where the websocket address itself is refused. In the other cases the socket
    // opens normally, and it is the authorisation that must not be sent.
    bool connects;
};

// Test names and failures show the case by its name.
void PrintTo(const UnsafeCase& c, std::ostream* os) { *os << c.name; }

class UnsafeAddresses : public RealtimeLinkTest, public ::testing::WithParamInterface<UnsafeCase> {};

// Builds the manager by hand, because both the configuration and the session are changed before it
// first sees them. Each case must end with no authorisation request and no joined channel.
TEST_P(UnsafeAddresses, NoTokenLeavesForAnAddressThatIsNotTheBackEnds)
{
    const UnsafeCase& c = GetParam();
    SCOPED_TRACE(c.name);
    RealtimeConfig config = RealtimeConfig::fromEnv();
    RealtimeSessionContext context = sessionOf(DeviceMode::store);
    c.change(config, context);
    // Set before the manager is built, so the changed session is the first one it works with.
    realtimeSession->context = context;
    installSessionContextSource(realtimeSession);
    manager = std::make_unique<WebSocketManager>(realtimeSession, rest, WebSocketNotificationService(), config);
    manager->build();
    if (c.connects) {
        // Authorisation follows the socket id. Without this wait, a count of 0 could mean only
        // that the link had not got that far.
        ASSERT_TRUE(waitUntil([&] { return manager->socketId().has_value(); }));
    }
    drainEvents();
    EXPECT_EQ(server().upgradeRequests(), c.connects ? 1 : 0);
    EXPECT_EQ(backend->countRequests(QStringLiteral("/api/broadcasting/auth")), 0);
    EXPECT_TRUE(manager->joinedChannels().isEmpty());
}

// The tenant id becomes part of the authorisation host. An id holding dots and a slash would end
// the host name early and send the token to a foreign server, so only a single host label may be
// used.
INSTANTIATE_TEST_SUITE_P(
    Addresses, UnsafeAddresses,
    ::testing::Values(
        UnsafeCase{"a tenant id that is not a host label",
                   [](RealtimeConfig&, RealtimeSessionContext& s) { s.activeTenantId = QStringLiteral("demo.evil.example/x"); }, true},
        UnsafeCase{"an authorisation address on another host",
                   [](RealtimeConfig& c, RealtimeSessionContext&) { c.appUrlTemplate = QStringLiteral("https://tenant.example.org"); }, true},
        UnsafeCase{"an authorisation address without TLS",
                   [](RealtimeConfig& c, RealtimeSessionContext&) { c.appUrlTemplate = QStringLiteral("http://tenant.zarvodesk.sa"); }, true},
        UnsafeCase{"a websocket address without TLS",
                   [](RealtimeConfig& c, RealtimeSessionContext&) { c.wsUrl.replace(QStringLiteral("wss://"), QStringLiteral("ws://")); }, false}),
    [](const ::testing::TestParamInfo<UnsafeCase>& info) { return "case" + std::to_string(info.index); });

TEST_F(HostileInput, TheTraceNamesStepsButNeverATokenOrASignature)
{
    // The switch is shared by the whole process, so its earlier state is kept and put back before
    // the checks.
    const bool traced = DevLog::enabled();
    DevLog::setEnabled(true);
    StderrCapture capture;
    // This mode uses both tokens in one run: the location token for the company and device
    // channels, and the user token for the notifications.
    WebSocketManager& link = start(DeviceMode::locationPersonal);
    waitJoined({kCompany, kDevices, kUserNotifications});
    const QString socketId = *link.socketId();
    const QByteArray written = capture.take();
    DevLog::setEnabled(traced);
    // Only development builds have the trace channel.
    EXPECT_EQ(written.contains("JOINED channel=presence-company.demo"), DevLog::kDevelopmentBuild);
    EXPECT_FALSE(written.contains(userToken.toUtf8()));
    EXPECT_FALSE(written.contains(locationToken.toUtf8()));
    // The server's value has the form key:signature. Only the part after the colon is secret, so
    // only that is searched for.
    const QByteArray signature = server().signature(socketId, kUserNotifications).section(u':', 1).toUtf8();
    EXPECT_FALSE(written.contains(signature));
    EXPECT_FALSE(written.contains("user_info"));
}

// --- Build-time configuration -----------------------------------------------------

TEST(RealtimeConfiguration, EveryTemplateHoldsItsPlaceholderWhereTheIdBelongs)
{
    const RealtimeConfig config = RealtimeConfig::fromEnv();
    EXPECT_TRUE(config.wsUrl.startsWith(QLatin1String("wss://")));
    // Works on a copy, because replace changes the string it is called on.
    const QString appUrl = QString(config.appUrlTemplate).replace(QStringLiteral("tenant"), QStringLiteral("acme"));
    EXPECT_EQ(BaseUrlResolver::tenantOfUrl(QUrl(appUrl + QStringLiteral("/api/broadcasting/auth"))), QStringLiteral("acme"));
    // The device template's placeholder is tenantId, the others use tenant. Replacing only tenant
    // there would leave acmeId, which names no tenant's channel.
    const QStringList names = {
        WebSocketManager::replaceFirst(config.presenceChannel, QStringLiteral("tenant"), QStringLiteral("acme")),
        WebSocketManager::replaceFirst(config.devicePresenceChannel, QStringLiteral("tenantId"), QStringLiteral("acme")),
        WebSocketManager::replaceFirst(config.userPresenceChannel, QStringLiteral("tenant"), QStringLiteral("acme")),
        WebSocketManager::replaceFirst(
            WebSocketManager::replaceFirst(config.notificationChannel, QStringLiteral("tenant"), QStringLiteral("acme")),
            QStringLiteral("userId"), QStringLiteral("42"))};
    // The id may stand between dots, or right after the first dash as in
    // private-acme.notifications.42. Splitting that name at its dots gives private-acme, so the
    // second form cuts off everything up to the dash first.
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        // The id replaced the placeholder, and no second placeholder is left
        // where the id should have gone.
        EXPECT_TRUE(name.split(u'.').contains(QStringLiteral("acme")) ||
                    name.section(u'-', 1).split(u'.').contains(QStringLiteral("acme")));
        EXPECT_FALSE(name.contains(QLatin1String("tenant")));
        EXPECT_FALSE(name.contains(QLatin1String("userId")));
    }
    // The last name is the notification channel, the only one here that also carries a user id.
    EXPECT_TRUE(names[3].endsWith(QLatin1String(".42")));
}

} // namespace
