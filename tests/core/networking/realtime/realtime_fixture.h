/*
 * Gives realtime tests a WebSocketManager wired to a development back-end, a fake session and
 * receivers that log their calls. SetUp issues the two tokens and subscribes to authentication
 * failures; start then installs the session, records the reconnect delays the manager announces
 * and builds it. Tests change the session through publish and move time with the virtual clock,
 * then read results from calls, delays, failures and the back-end's request log. SetUp must come
 * before start, and start before waitJoined, which dereferences the manager.
 */
#pragma once

#include "core/networking/auth_failure_stream.h"
#include "core/networking/http_rest_client.h"
#include "core/networking/realtime/web_socket_manager.h"

#include "recording_receivers.h"
#include "support/backend/backend_fixture.h"
#include "virtual_clock.h"
#include "wait_for.h"

#include <QPointer>
#include <QUrlQuery>
#include <vector>

namespace zarvo::test {

// The app session as the realtime link reads it; tests publish new snapshots.
class FakeRealtimeSession final : public SessionContextSource {
public:
    RealtimeSessionContext context;
    std::optional<QString> userToken;
    std::optional<QString> locationToken;

    [[nodiscard]] RequestSessionContext currentRequestContext() const override
    {
        // Built from the same context as the realtime view, so one publish changes both. The two
        // middle fields stay unset.
        return RequestSessionContext{context.activeTenantId, std::nullopt, std::nullopt, context.tenantIds};
    }
    [[nodiscard]] RealtimeSessionContext currentRealtimeContext() const override { return context; }
    QMetaObject::Connection watchSnapshots(QObject* watcher, std::function<void()> changed) override
    {
        // The QPointer turns null when the watcher is destroyed, which is how publish knows to
        // skip the entry.
        m_watchers.push_back({QPointer<QObject>(watcher), std::move(changed)});
        // The connection is empty, so disconnecting it stops nothing; callbacks end with the
        // watcher's destruction.
        return {};
    }
    [[nodiscard]] std::optional<QString> storedToken(TokenSource source) const override
    {
        return source == TokenSource::user ? userToken : source == TokenSource::location ? locationToken : std::nullopt;
    }
    // Listeners are kept, never called: the tests call them.
    Subscription registerResettable(SessionResettable* listener) override
    {
        resettables.push_back(listener);
        // The callback removes every entry equal to the listener, so one registered twice loses
        // both. It captures this and must not run after the session is gone.
        return Subscription([this, listener] { std::erase(resettables, listener); });
    }
    std::vector<SessionResettable*> resettables;

    void publish(RealtimeSessionContext next)
    {
        // Stored before the callbacks run, because they read the session back and must see the new
        // snapshot.
        context = std::move(next);
        // The loop walks a copy: a callback that calls watchSnapshots would grow m_watchers and
        // invalidate its iterators.
        const auto watchers = m_watchers;
        for (const auto& [watcher, changed] : watchers) {
            // Tested just before each call, so a watcher destroyed by an earlier callback in this
            // round is skipped too.
            if (watcher) {
                changed();
            }
        }
    }

private:
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> m_watchers;
};

// A signed-in session on tenant "demo": user 7, who is user 70 within the tenant.
inline RealtimeSessionContext sessionOf(DeviceMode mode, const QString& tenant = QStringLiteral("demo"))
{
    RealtimeSessionContext context;
    context.hasSnapshot = true;
    context.activeTenantId = tenant;
    context.deviceMode = mode;
    context.userId = 7;
    // Differs from userId so that a channel named with the wrong id is noticed:
    // kStoreNotifications ends in 7, kUserNotifications in 70.
    context.activeTenantUserId = 70;
    context.tenantIds = {tenant};
    return context;
}

// A development back-end with its broadcasting service, a session, recording
// feature receivers, the virtual clock, and a manager made on demand.
class RealtimeLinkTest : public BackendTest {
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        userToken = backend->store().issueToken(7, QStringLiteral("user"));
        locationToken = backend->store().issueToken(7, QStringLiteral("location"));
        realtimeSession->userToken = userToken;
        realtimeSession->locationToken = locationToken;
        AuthFailureStream::instance().listen(&listener, [this](const UnauthorizedFailure& failure) {
            failures.push_back(failure);
        });
    }
    void TearDown() override
    {
        // The manager goes first, while the back-end still exists; events left in the queue then
        // run before the base class tears down.
        manager.reset();
        drainEvents();
        BackendTest::TearDown();
    }

    WebSocketManager& start(DeviceMode mode, RealtimeConfig config = RealtimeConfig::fromEnv())
    {
        realtimeSession->context = sessionOf(mode);
        // The REST client reads the same session, as the application's does.
        installSessionContextSource(realtimeSession);
        manager = std::make_unique<WebSocketManager>(realtimeSession, rest,
                                                     WebSocketNotificationService(recordingReceivers(calls)),
                                                     std::move(config));
        // Connected before build, so a delay announced while building is recorded as well.
        QObject::connect(manager.get(), &WebSocketManager::reconnectScheduled, &listener,
                         [this](std::chrono::milliseconds delay) { delays.push_back(delay); });
        manager->build();
        return *manager;
    }

    [[nodiscard]] devbackend::RealtimeServer& server() { return backend->realtime(); }

    // Runs the event loop until every channel in `expected` is joined.
    void waitJoined(const QSet<QString>& expected)
    {
        // The sets must be equal, so an extra channel keeps it waiting just as a missing one does.
        // A failed ASSERT_TRUE leaves this helper only, and the calling test runs on.
        ASSERT_TRUE(waitUntil([&] { return manager->joinedChannels() == expected; }))
            << "joined: " << QStringList(manager->joinedChannels().values()).join(u',').toStdString();
    }

    // Fires the pending reconnect: the delay it was scheduled with.
    void advanceToReconnect()
    {
        // Guards back(), which is undefined on an empty vector.
        ASSERT_FALSE(delays.empty());
        clock.advance(delays.back());
    }

    // Which token each authorised channel carried ("user" / "location").
    [[nodiscard]] QMap<QString, QString> authorisedChannels() const
    {
        // Keyed by channel, so when a channel was authorised more than once, the last request
        // decides.
        QMap<QString, QString> channels;
        for (const auto& request : backend->requests()) {
            if (request.path != QLatin1String("/api/broadcasting/auth")) {
                continue;
            }
            const QString channel =
                QUrlQuery(QString::fromUtf8(request.body)).queryItemValue(QStringLiteral("channel_name"), QUrl::FullyDecoded);
            // Drops the seven characters of "Bearer " to leave the bare token.
            const QByteArray bearer = request.header("authorization").mid(7);
            channels.insert(channel, bearer == userToken.toUtf8()       ? QStringLiteral("user")
                                     : bearer == locationToken.toUtf8() ? QStringLiteral("location")
                                                                         : QStringLiteral("?"));
        }
        return channels;
    }

    VirtualClock clock;
    std::shared_ptr<FakeRealtimeSession> realtimeSession = std::make_shared<FakeRealtimeSession>();
    std::shared_ptr<RealtimeCalls> calls = std::make_shared<RealtimeCalls>();
    std::shared_ptr<HttpRestClient> rest = std::make_shared<HttpRestClient>();
    std::unique_ptr<WebSocketManager> manager;
    QObject listener;
    std::vector<UnauthorizedFailure> failures;
    std::vector<std::chrono::milliseconds> delays;
    QString userToken;
    QString locationToken;
};

// Channel names for the default tenant of sessionOf; a test on another tenant needs its own names.
inline const QString kCompany = QStringLiteral("presence-company.demo");
inline const QString kDevices = QStringLiteral("presence-devices.demo");
inline const QString kUsers = QStringLiteral("presence-users.demo");
inline const QString kStoreNotifications = QStringLiteral("private-demo.notifications.7");
inline const QString kUserNotifications = QStringLiteral("private-demo.notifications.70");

} // namespace zarvo::test
