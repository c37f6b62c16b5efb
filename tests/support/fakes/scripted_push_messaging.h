/*
 * Plays a push-messaging platform from a script the test fills in. Most calls are noted by name in
 * one shared list, so a test can check their order. Token reads take their answers from a queue,
 * deletions can wait on the process clock or be parked until endHangs(), and registered handlers
 * run only when the test delivers a message.
 */
#pragma once

#include "core/helpers/clock.h"
#include "core/platform/push_messaging.h"

#include <QObject>
#include <QPointer>
#include <coroutine>
#include <deque>
#include <stdexcept>
#include <utility>
#include <vector>

namespace zarvo::test {

// A push-messaging platform whose answers the test scripts: token reads that
// take time on the process clock or fail, token deletions that hang, and
// messages delivered on demand.
class ScriptedPushMessaging final : public PushMessagingPlugin {
public:
    struct TokenRead {
        // Without a token and with `fails` unset, the read succeeds and reports that there is
        // none.
        std::optional<QString> token;
        std::chrono::milliseconds delay{0};
        bool fails = false;
    };

    bool initialised = true;
    bool setupFails = false;
    std::deque<TokenRead> tokenReads; // consumed in order; the last one repeats
    std::chrono::milliseconds deleteDelay{0};
    // A deletion that never answers, until endHangs(). The hanging call keeps
    // this platform alive, so a test that hangs one ends it at teardown.
    bool deleteHangs = false;
    QStringList calls;

    bool hasInitializedApp() const override { return initialised; }
    void setBackgroundHandler(std::function<void(const PushMessage&)>) override { calls << QStringLiteral("background"); }
    void initializeLocalNotifications() override
    {
        calls << QStringLiteral("localNotifications");
        // The call is already noted by now, so a failed setup still shows in `calls`.
        if (setupFails) {
            throw std::runtime_error("no settings for this platform");
        }
    }
    std::optional<bool> requestPermission() override { return std::nullopt; }
    QMetaObject::Connection onForegroundMessage(QObject* context, std::function<void(const PushMessage&)> handler) override
    {
        // The handler is tied to its context through a QPointer, which turns null when the object
        // is destroyed. The connection returned is empty, so disconnecting it does not remove the
        // listener.
        m_foreground.push_back({QPointer<QObject>(context), std::move(handler)});
        return {};
    }
    QMetaObject::Connection onMessageOpened(QObject* context, std::function<void(const PushMessage&)> handler) override
    {
        m_opened.push_back({QPointer<QObject>(context), std::move(handler)});
        return {};
    }
    void obtainClient() override { calls << QStringLiteral("client"); }
    QCoro::Task<std::optional<QString>> apnsToken() override { co_return std::nullopt; }
    QCoro::Task<std::optional<QString>> registrationToken() override
    {
        calls << QStringLiteral("readToken");
        // With reads A and B queued, the first call takes A and every later one gets B, since the
        // last entry is never popped. An empty queue gives a default read: no token, no delay, no
        // failure. The entry is copied before the sleep, so the queue may change meanwhile.
        const TokenRead read = tokenReads.size() > 1 ? take() : tokenReads.empty() ? TokenRead{} : tokenReads.front();
        if (read.delay.count() > 0) {
            co_await clock().sleep(read.delay);
        }
        if (read.fails) {
            throw std::runtime_error("token service unavailable");
        }
        co_return read.token;
    }
    QCoro::Task<void> deleteToken() override
    {
        calls << QStringLiteral("deleteToken");
        // Hanging takes precedence over `deleteDelay`. Once resumed, the call goes on to the
        // throw, so a parked deletion never ends in success.
        if (deleteHangs) {
            Hang hang{this};
            co_await hang;
            throw std::runtime_error("the deletion was ended with the test");
        } else if (deleteDelay.count() > 0) {
            co_await clock().sleep(deleteDelay);
        }
    }

    // Fails the deletions that hang, so their callers end.
    void endHangs()
    {
        // The list is emptied before anything resumes. A caller that starts another hanging
        // deletion on resumption adds to the fresh list, not the one being walked, and waits for
        // the next endHangs().
        for (auto waiter : std::exchange(m_hanging, {})) {
            waiter.resume();
        }
    }

    void deliverForeground(const PushMessage& message) { deliver(m_foreground, message); }
    void deliverTap(const PushMessage& message) { deliver(m_opened, message); }

private:
    struct Hang {
        ScriptedPushMessaging* platform;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) { platform->m_hanging.push_back(handle); }
        void await_resume() const noexcept {}
    };
    using Listener = std::pair<QPointer<QObject>, std::function<void(const PushMessage&)>>;
    TokenRead take()
    {
        TokenRead read = tokenReads.front();
        tokenReads.pop_front();
        return read;
    }
    static void deliver(const std::vector<Listener>& listeners, const PushMessage& message)
    {
        for (const auto& [context, handler] : listeners) {
            // A listener whose context has gone is skipped but stays in the list.
            if (context) {
                handler(message);
            }
        }
    }
    std::vector<Listener> m_foreground;
    std::vector<Listener> m_opened;
    std::vector<std::coroutine_handle<>> m_hanging;
};

} // namespace zarvo::test
