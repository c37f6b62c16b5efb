/*
 * Drives the stop paths of the LAN services and checks what they leave behind: sessions, pending
 * handshakes, the listening port, log lines and link state. The fixture builds the registry, then
 * the service that takes it, then the hub that takes a callback from the service, and last the
 * socket with its adapter. The stack tests add sessions to the hub, hand the parts over with
 * listen() or attach(), and then wait for stop(). What the service logs lands in lines, which the
 * tests compare word for word, so a changed log text fails here too.
 */
#include "core/lan/client/master_link.h"
#include "core/lan/client/tls_link_session.h"
#include "core/lan/master/channel_socket.h"
#include "core/lan/master/device_registry.h"
#include "core/lan/master/events_hub.h"
#include "core/lan/master/master_service.h"
#include "core/lan/master/mdns_master_advertiser.h"
#include "core/lan/master/secure_server_socket_adapter.h"

#include "support/lan_tls_fixture.h"
#include "support/virtual_clock.h"
#include "support/wait_for.h"

#include <QSignalSpy>
#include <gtest/gtest.h>
#include <stdexcept>

namespace zarvo {
namespace {

using namespace std::chrono_literals;

// An HTTP server whose close fails: its stop step must not keep the rest
// of the stack open.
struct BrokenHttpServer : MasterHttpServer {
    // Being a coroutine, close() does not throw at the call. The exception is kept in the task and
    // comes out where the task is awaited.
    QCoro::Task<void> close(bool) override
    {
        throw std::runtime_error("port stuck");
        // Not reached, but its presence is what makes the function a coroutine; without it the
        // throw would leave the call itself.
        co_return;
    }
};

class ServicesTeardownTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The first id is longer than the twelve characters a log line shows, so the tests can see
        // it cut.
        registry->replaceRows({{QStringLiteral("till-000000001a"), QStringLiteral("Front till")},
                               {QStringLiteral("t2"), QStringLiteral("Back till")}});
        service = std::make_shared<MasterService>(registry, [this](const QString& line) { lines.append(line); });
        hub = std::make_shared<EventsHub>(service->sessionEndCallback());
        raw = fixture.listenRaw();
        adapter = std::make_shared<SecureServerSocketAdapter>(raw);
    }

    // The devices' ends of the hub's sessions.
    std::unique_ptr<QWebSocket> addSession(const QString& deviceId)
    {
        // ChannelSocket gets the master's end. The device's end goes to the caller, who has to
        // keep it alive for as long as the session needs a peer.
        auto [master, device] = fixture.openPair();
        hub->add(deviceId, std::make_shared<ChannelSocket>(master));
        // The move is needed: a structured binding is not moved implicitly on return, and a
        // unique_ptr cannot be copied.
        return std::move(device);
    }

    // Brings the service to listening with the fixture's own socket, adapter and hub. The ASSERT
    // inside leaves this helper alone, not the test that called it.
    void listen(std::shared_ptr<MasterHttpServer> server = nullptr)
    {
        MasterStack stack{.socket = raw, .adapter = adapter, .server = std::move(server), .hub = hub};
        // The stack goes in as a parameter, not as a capture. Parameters are copied into the
        // coroutine's frame, while captures live in the lambda object and would be gone if that
        // died before the coroutine ended.
        test::waitFor(service->attach([](MasterStack built) -> QCoro::Task<MasterStack> { co_return built; }(stack)));
        ASSERT_EQ(service->state(), MasterServiceState::listening);
    }

    test::VirtualClock clock;
    test::LanTlsFixture fixture;
    std::shared_ptr<DeviceRegistry> registry = std::make_shared<DeviceRegistry>();
    // Declared before service, so it is destroyed after the fixture's reference to the service,
    // whose log callback appends to it.
    QStringList lines;
    std::shared_ptr<MasterService> service;
    std::shared_ptr<EventsHub> hub;
    std::shared_ptr<test::HandshakingServer> raw;
    std::shared_ptr<SecureServerSocketAdapter> adapter;
};

TEST_F(ServicesTeardownTest, AStopClosesEverySessionWith4003ReleasesHandshakesAndRefusesConnections)
{
    // The id is in capitals while the registry row is in small letters. The log line below still
    // shows "Front till", so the lookup ignores case, and the id is printed as it was given here.
    const std::unique_ptr<QWebSocket> front = addSession(QStringLiteral("TILL-000000001A"));
    const std::unique_ptr<QWebSocket> back = addSession(QStringLiteral("t2"));
    auto [handshaking, peer] = test::LanTlsFixture::openPendingHandshake(*raw);
    // The test itself never advances the clock, so a deadline found inactive after the stop was
    // cancelled and did not run out.
    const std::shared_ptr<TimerHandle> deadline = clock.schedule(10s, false, nullptr, [] {});
    adapter->track(handshaking, deadline);
    ASSERT_EQ(adapter->pendingFrom(QStringLiteral("127.0.0.1")), 1);
    // The port has to be read now, since raw is null after the reset below.
    const quint16 port = raw->serverPort();
    listen();
    raw.reset();

    test::waitFor(service->stop());
    EXPECT_EQ(service->state(), MasterServiceState::stopped);
    // "TILL-000000001A" is cut to its first twelve characters, "TILL-0000000"; "t2" is shorter and
    // stays whole.
    EXPECT_EQ(lines, (QStringList{"session TILL-0000000 (Front till) ended: master_stopping code=4003",
                                  "session t2 (Back till) ended: master_stopping code=4003"}));
    for (QWebSocket* device : {front.get(), back.get()}) {
        // The close has to travel to the device's end through the event loop, so the state is
        // waited for before the code and reason are read.
        ASSERT_TRUE(test::waitUntil([&] { return device->state() == QAbstractSocket::UnconnectedState; }));
        EXPECT_EQ(static_cast<int>(device->closeCode()), 4003);
        EXPECT_EQ(device->closeReason(), QStringLiteral("master_stopping"));
    }
    EXPECT_EQ(adapter->pendingCount(), 0);
    EXPECT_EQ(adapter->pendingFrom(QStringLiteral("127.0.0.1")), 0);
    EXPECT_FALSE(deadline->isActive()) << "the handshake's deadline outlived it";
    EXPECT_TRUE(test::waitUntil([&] { return peer->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_TRUE(test::LanTlsFixture::refuses(port));
    EXPECT_EQ(hub->sessionCount(), 0);
    EXPECT_EQ(hub->closesRunning(), 0);
}

TEST_F(ServicesTeardownTest, AServerThatFailsToCloseIsLoggedAndTheAdapterAndSocketStillClose)
{
    const quint16 port = raw->serverPort();
    listen(std::make_shared<BrokenHttpServer>());
    test::waitFor(service->stop());
    // The text in brackets is what() of the exception thrown by BrokenHttpServer. There is no
    // session line, because this test adds no session.
    EXPECT_EQ(lines, (QStringList{"stop: server did not close cleanly (port stuck)"}));
    EXPECT_TRUE(adapter->isClosed());
    EXPECT_FALSE(raw->isListening());
    EXPECT_TRUE(test::LanTlsFixture::refuses(port));
    EXPECT_EQ(service->state(), MasterServiceState::stopped);
}

TEST_F(ServicesTeardownTest, APeerIgnoringTheCloseHoldsTheStopForThreeSecondsAtMost)
{
    auto [master, deaf] = fixture.openDeafPair();
    // A QPointer turns null when the socket is deleted, so the check at the end can accept either
    // a deleted or an unconnected socket.
    const QPointer<QWebSocket> masterSide(master);
    hub->add(QStringLiteral("t2"), std::make_shared<ChannelSocket>(master));
    listen();
    bool stopped = false;
    // The stop is started without waiting, because it cannot end before the clock moves. The
    // service is a by-value parameter and so lives in the coroutine's frame; done refers to a
    // local that must outlive the task.
    auto stopping = [](std::shared_ptr<MasterService> s, bool& done) -> QCoro::Task<void> {
        co_await s->stop();
        done = true;
    }(service, stopped);
    test::drainEvents();
    ASSERT_FALSE(stopped) << "the deaf peer did not hold the close";
    // 2999 ms and then 1 ms pin the limit from both sides: still waiting just below 3000 ms,
    // finished once it is reached.
    clock.advance(2999ms);
    test::drainEvents();
    EXPECT_FALSE(stopped);
    clock.advance(1ms);
    ASSERT_TRUE(test::waitUntil([&] { return stopped; }));
    EXPECT_FALSE(raw->isListening());
    // Past the limit the connection is dropped, not left half closed.
    EXPECT_TRUE(test::waitUntil(
        [&] { return !masterSide || masterSide->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(hub->closesRunning(), 0);
}

TEST_F(ServicesTeardownTest, ServiceAndHubEdges)
{
    // A stopped service: a stop does nothing.
    test::waitFor(service->stop());
    // No stack was attached yet, so the stop logs nothing and leaves the fixture's socket
    // listening.
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_TRUE(raw->isListening());

    // A stop during the start waits for it, and the start then releases
    // what it built.
    auto building = std::make_shared<LanCompleter>();
    // The builder parks at the gate, which holds the service in the starting state until the test
    // calls complete().
    auto attached = service->attach(
        [](std::shared_ptr<LanCompleter> gate, MasterStack stack) -> QCoro::Task<MasterStack> {
            co_await gate->wait();
            co_return stack;
        }(building, MasterStack{.socket = raw, .adapter = adapter}));
    ASSERT_EQ(service->state(), MasterServiceState::starting);
    bool stopped = false;
    auto stopping = [](std::shared_ptr<MasterService> s, bool& done) -> QCoro::Task<void> {
        co_await s->stop();
        done = true;
    }(service, stopped);
    EXPECT_FALSE(stopped);
    building->complete();
    // No events are drained after complete(), so the start, its release of the stack and the
    // waiting stop must all finish inside that call.
    EXPECT_TRUE(stopped);
    EXPECT_EQ(service->state(), MasterServiceState::stopped);
    EXPECT_FALSE(raw->isListening());

    // Ends already reported are not reported again; closed sessions are not
    // closed twice.
    auto reported = hub->add(QStringLiteral("t2"), nullptr);
    // The entry has a null socket and both flags are set by hand, so closing t2 must count it as
    // done and log no line.
    reported->ended = true;
    reported->closed = true;
    test::waitFor(hub->closeSessions(QStringLiteral("t2"), QStringLiteral("why")));
    EXPECT_TRUE(lines.isEmpty());

    // Shown ids: 13 characters become 12; 12 stay whole; no row is "unknown".
    struct Case {
        const char* id;
        std::optional<int> code;
        std::optional<QString> reason;
        const char* line;
    };
    // A missing code drops the "code=" part and an empty reason drops the brackets. "T2" finds the
    // row "t2" but is printed as passed in.
    for (const Case& c : {Case{"abcdefghijklm", std::nullopt, std::nullopt, "session abcdefghijkl (unknown) ended: w"},
                          Case{"abcdefghijkl", 1000, QString(), "session abcdefghijkl (unknown) ended: w code=1000"},
                          Case{"T2", 4001, QStringLiteral("bye"), "session T2 (Back till) ended: w code=4001 (bye)"}}) {
        lines.clear();
        service->noteSessionEnd(QString::fromLatin1(c.id), c.code, c.reason, QStringLiteral("w"));
        EXPECT_EQ(lines, QStringList{QString::fromLatin1(c.line)});
    }
}

TEST_F(ServicesTeardownTest, LinkAndAdvertiserStops)
{
    // A stopped link takes only the idle status.
    MasterLink link;
    link.adopt(nullptr);
    QList<LinkState> seen;
    const auto watching = link.statuses().listen([&](const LinkStatus& s) { seen.append(s.state); });
    link.publish(LinkStatus{.state = LinkState::connected});
    test::waitFor(link.stop());
    link.publish(LinkStatus{.state = LinkState::connected});
    // The connected status published after the stop left no trace: not in status(), and not in
    // seen, which ends with the stop's own unconfigured entry.
    EXPECT_EQ(link.status(), LinkStatus::idle());
    EXPECT_EQ(seen, (QList<LinkState>{LinkState::connected, LinkState::unconfigured}));
    EXPECT_TRUE(link.statuses().isClosed());
    // The count differs from idle(), yet the status is taken. What decides is the state, not
    // equality with idle(), and status() still changes after the stream has closed.
    link.publish(LinkStatus{.state = LinkState::unconfigured, .count = 2});
    EXPECT_EQ(link.status().count, 2);

    // A link's session: closed once; its end carries the socket's code and reason.
    auto [master, device] = fixture.openPair();
    std::unique_ptr<QWebSocket> masterSide(master);
    auto session = std::make_shared<TlsLinkSession>(device.release());
    int closes = 0;
    QObject::connect(masterSide.get(), &QWebSocket::disconnected, [&] { ++closes; });
    MasterLink running;
    running.adopt(session, std::make_shared<LanCompleter>());
    test::waitFor(running.stop());
    // running.stop() has already closed this session, so this second close must return without
    // harm.
    test::waitFor(session->close());
    EXPECT_TRUE(test::waitUntil([&] { return closes == 1; }));
    const SessionEnd end = test::waitFor(session->ended());
    EXPECT_EQ(end.closeCode, int(QWebSocketProtocol::CloseCodeNormal));
    EXPECT_EQ(running.session(), nullptr);

    // The master ending first: its code and reason stay.
    auto [master2, device2] = fixture.openPair();
    std::unique_ptr<QWebSocket> masterSide2(master2);
    TlsLinkSession second(device2.release());
    // 4001 lies in the range left to applications and has no enumerator, hence the explicit
    // conversion.
    masterSide2->close(QWebSocketProtocol::CloseCode(4001), QStringLiteral("bye"));
    const SessionEnd before = test::waitFor(second.ended());
    EXPECT_EQ(before.closeCode, 4001);
    EXPECT_EQ(before.closeReason.value_or(QStringLiteral("<none>")).toStdString(), "bye");
    // Closing after the peer has ended must not overwrite the recorded end with a normal close.
    test::waitFor(second.close());
    const SessionEnd after = test::waitFor(second.ended());
    EXPECT_EQ(after.closeCode, 4001);
    EXPECT_EQ(after.closeReason.value_or(QStringLiteral("<none>")).toStdString(), "bye");

    // The advertiser empties its slot before it withdraws.
    struct Broadcast : MdnsBroadcast {
        // Points at a counter in the test, so the count can still be read after the advertiser has
        // let go of the broadcast.
        int* stops;
        explicit Broadcast(int* s) : stops(s) {}
        QCoro::Task<void> stop() override
        {
            ++*stops;
            co_return;
        }
    };
    int withdrawn = 0;
    MdnsMasterAdvertiser advertiser;
    advertiser.adopt(std::make_shared<Broadcast>(&withdrawn));
    test::waitFor(advertiser.stop());
    test::waitFor(advertiser.stop());
    EXPECT_EQ(withdrawn, 1);
    EXPECT_FALSE(advertiser.isAdvertising());
}

} // namespace
} // namespace zarvo
