// The process's connectivity state against the development back-end stopped
// and started again on the same ports and data: what the REST client and the
// realtime link report makes it offline and online again, and what follows
// it (the sync engine's connectivity stream) hears each turn once. Real TLS,
// virtual clock.

#include "realtime_fixture.h"

#include "core/error/rest_client_exception.h"
#include "core/services/connectivity_state.h"
#include "core/sync/connectivity.h"
#include "support/test_dirs.h"

#include <gtest/gtest.h>

using namespace zarvo;
using namespace zarvo::test;
using namespace std::chrono_literals;
using devbackend::Fault;

namespace {

class BackendOutage : public BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        // Whatever an earlier test left: an answer makes it online.
        (void)answerStatus();
        ASSERT_TRUE(ConnectivityState::instance().isOnline());
        QObject::connect(&ConnectivityState::instance(), &ConnectivityState::changed, &listener,
                         [this](bool online) { turns.push_back(online); });
        QObject::connect(followers.get(), &Connectivity::changed, &listener,
                         [this](bool online) { followed.push_back(online); });
    }
    void TearDown() override
    {
        link.reset();
        drainEvents();
        BackendTest::TearDown();
    }

    // Its data and certificates in files, so a start on them again is the
    // same back-end; on `ports` once one was stopped.
    devbackend::DevBackend::Options backendOptions() override
    {
        devbackend::DevBackend::Options options;
        options.databaseFile = data.filePath(QStringLiteral("backend.sqlite"));
        options.certificatesFile = data.filePath(QStringLiteral("tls.pem"));
        options.httpsPort = ports.first;
        options.proxyPort = ports.second;
        return options;
    }
    // The back-end goes, its connections with it.
    void stopBackend()
    {
        ports = {backend->httpsPort(), backend->proxyPort()};
        backend.reset();
    }
    // Back on the ports and data of the one stopped.
    void startBackendAgain()
    {
        backend = std::make_unique<devbackend::DevBackend>(backendOptions());
        backend->start();
    }

    // A request for a route the back-end does not have: the status it
    // answered, or 0 when nothing answered.
    int answerStatus()
    {
        try {
            (void)waitFor(rest->get(QStringLiteral("/api/no-such-route")));
            return 200;
        } catch (const RestClientException& e) {
            return e.statusCode().value_or(0);
        }
    }

    // The realtime link of a signed-in store terminal, joined.
    void signedInLink()
    {
        startLink();
        ASSERT_TRUE(waitUntil([&] { return link->joinedChannels() == kStoreChannels; }));
    }
    void startLink()
    {
        const QString location = backend->store().issueToken(7, QStringLiteral("location"));
        realtimeSession->locationToken = location;
        realtimeSession->context = sessionOf(DeviceMode::store);
        installSessionContextSource(realtimeSession);
        link = std::make_unique<WebSocketManager>(realtimeSession, rest,
                                                  WebSocketNotificationService(recordingReceivers(calls)));
        QObject::connect(link.get(), &WebSocketManager::reconnectScheduled, &listener,
                         [this](std::chrono::milliseconds delay) { delays.push_back(delay); });
        link->build();
    }
    // Fires the pending reconnect and waits until its attempt has settled.
    void reconnect()
    {
        ASSERT_FALSE(delays.empty());
        const std::size_t scheduled = delays.size();
        clock.advance(delays.back());
        ASSERT_TRUE(waitUntil([&] { return link->isConnected() || delays.size() > scheduled; }));
    }

    const QSet<QString> kStoreChannels{kCompany, kDevices, kStoreNotifications};

    VirtualClock clock;
    TempDir data;
    std::pair<quint16, quint16> ports{0, 0};
    std::shared_ptr<FakeRealtimeSession> realtimeSession = std::make_shared<FakeRealtimeSession>();
    std::shared_ptr<RealtimeCalls> calls = std::make_shared<RealtimeCalls>();
    std::shared_ptr<HttpRestClient> rest = std::make_shared<HttpRestClient>();
    std::unique_ptr<WebSocketManager> link;
    // What the sync engine and the delivery screens are handed.
    std::unique_ptr<Connectivity> followers = makeSystemConnectivity();
    QObject listener;
    std::vector<bool> turns;
    std::vector<bool> followed;
    std::vector<std::chrono::milliseconds> delays;
};

TEST_F(BackendOutage, TheLinkGoesOfflineWhenItsReconnectFailsAndOnlineWhenTheBackEndReturns)
{
    signedInLink();

    // GIVEN the back-end stops: the link ends, and that alone is no outage.
    stopBackend();
    ASSERT_TRUE(waitUntil([&] { return !link->isConnected() && !delays.empty(); }));
    drainEvents();
    EXPECT_TRUE(ConnectivityState::instance().isOnline());
    EXPECT_TRUE(turns.empty());

    // WHEN the reconnect finds nothing there THEN the program is offline.
    reconnect();
    EXPECT_FALSE(ConnectivityState::instance().isOnline());
    EXPECT_EQ(turns, (std::vector<bool>{false}));
    // A request finds nothing either, and the state stays where it is.
    EXPECT_EQ(answerStatus(), 0);
    reconnect();
    EXPECT_EQ(turns, (std::vector<bool>{false}));

    // WHEN the back-end is back on its ports THEN the next reconnect opens
    // the link, the channels are joined again on the new start, and the
    // state is online with nobody asking.
    startBackendAgain();
    reconnect();
    ASSERT_TRUE(waitUntil([&] { return link->joinedChannels() == kStoreChannels; }));
    ASSERT_TRUE(waitUntil([&] { return backend->realtime().subscribedChannels() == kStoreChannels; }));
    EXPECT_TRUE(ConnectivityState::instance().isOnline());
    EXPECT_EQ(turns, (std::vector<bool>{false, true}));
    EXPECT_EQ(followed, turns);
}

TEST_F(BackendOutage, ARequestThatFindsNothingIsOfflineAndTheNextAnswerOnline)
{
    stopBackend();
    EXPECT_EQ(answerStatus(), 0);
    EXPECT_FALSE(ConnectivityState::instance().isOnline());

    startBackendAgain();
    EXPECT_EQ(answerStatus(), 404);
    EXPECT_TRUE(ConnectivityState::instance().isOnline());
    EXPECT_EQ(turns, (std::vector<bool>{false, true}));
    EXPECT_EQ(followed, turns);
}

TEST_F(BackendOutage, ALinkDroppedOnceThatReopensNeverShowsOffline)
{
    signedInLink();
    backend->realtime().dropAll();
    ASSERT_TRUE(waitUntil([&] { return !delays.empty(); }));
    reconnect();
    ASSERT_TRUE(waitUntil([&] { return link->joinedChannels() == kStoreChannels; }));
    drainEvents();
    EXPECT_TRUE(turns.empty());
}

TEST_F(BackendOutage, AnUpgradeTheBackEndRefusesIsAnAnswerNotAnOutage)
{
    backend->realtime().refuseUpgrades(-1);
    startLink();
    ASSERT_TRUE(waitUntil([&] { return !delays.empty(); }));
    reconnect();
    EXPECT_EQ(delays.size(), 2U);
    drainEvents();
    EXPECT_TRUE(ConnectivityState::instance().isOnline());
    EXPECT_TRUE(turns.empty());
}

// Every answer, whatever its status, comes from a back-end that was reached.
TEST_F(BackendOutage, AnErrorAnswerIsNoOutageAndEndsOne)
{
    for (const int status : {400, 403, 404, 422, 429, 500, 502, 503}) {
        SCOPED_TRACE(status);
        backend->addFault(Fault{.kind = Fault::Kind::status, .path = QStringLiteral("/api/no-such-route"), .status = status});
        EXPECT_EQ(answerStatus(), status);
        EXPECT_TRUE(ConnectivityState::instance().isOnline());
    }
    EXPECT_TRUE(turns.empty());

    // A connection closed without an answer is an outage; the next error
    // answer ends it.
    // (Every time: the client sends a request again once on a connection
    // that closed.)
    backend->addFault(Fault{.kind = Fault::Kind::drop, .path = QStringLiteral("/api/no-such-route"), .times = -1});
    EXPECT_EQ(answerStatus(), 0);
    backend->clearFaults();
    EXPECT_FALSE(ConnectivityState::instance().isOnline());
    backend->addFault(Fault{.kind = Fault::Kind::status, .path = QStringLiteral("/api/no-such-route"), .status = 500});
    EXPECT_EQ(answerStatus(), 500);
    EXPECT_TRUE(ConnectivityState::instance().isOnline());
    EXPECT_EQ(turns, (std::vector<bool>{false, true}));
}

} // namespace
