#pragma once

#include "core/app_session/domain/session_resettable.h"
#include "core/helpers/subscription.h"
#include "core/platform/push_messaging.h"

#include <QObject>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

namespace zarvo {

class HttpRestClient;
class OneShotSignal;
class SessionContextSource;

// Registers the device's push token with the tenant back-end for each
// session, withdraws it when the session ends, refreshes the notification
// list for a push in the foreground and opens the notifications screen for a
// tapped push. Dormant unless the messaging platform has an initialised app.
class PushNotificationService final : public QObject, public SessionResettable {
    Q_OBJECT
public:
    struct Actions {
        // Reloads the notification list.
        std::function<void()> refresh;
        // Opens the notifications screen; false when no navigator exists yet.
        std::function<bool()> open;
        // Offers to switch to the push's tenant, then opens the screen.
        std::function<void(const QString& tenantId, std::chrono::seconds landingWait)> promptTenantSwitch;
    };
    struct Options {
        bool needsApnsToken = false;
        std::chrono::milliseconds apnsRetryDelay{1000};
        std::chrono::milliseconds tokenDeleteTimeout{10000};
    };
    static constexpr int kApnsReads = 20;
    static constexpr std::chrono::seconds kLandingWait{30};

    PushNotificationService(std::shared_ptr<PushMessagingPlugin> messaging, std::shared_ptr<HttpRestClient> rest,
                            std::shared_ptr<SessionContextSource> session, Actions actions, Options options);
    ~PushNotificationService() override;

    // Sets up the listeners and registers for session resets; once per run.
    void start();
    void onSessionReset(bool sessionActive) override;

    [[nodiscard]] bool isStarted() const { return m_started; }
    [[nodiscard]] bool hasPendingTap() const { return m_pendingTap.has_value(); }
    // The token registered (or being registered) in this session, if any.
    [[nodiscard]] std::optional<QString> registeredToken() const
    {
        return m_lastSent ? std::optional<QString>(m_lastSent->first) : std::nullopt;
    }

    // Messages that arrive while the program is in the background: nothing to do.
    static void firebaseMessagingBackgroundHandler(const PushMessage& message);
    // The tenant a push belongs to: "tenant_id" of the JSON text in "json_string".
    [[nodiscard]] static std::optional<QString> tenantOf(const PushMessage& message);

private:
    QCoro::Task<void> syncToken();
    QCoro::Task<bool> apnsTokenArrived(std::function<bool()> current);
    QCoro::Task<void> send(QString token, QString tenant);
    QCoro::Task<bool> sendToken(QString token);
    QCoro::Task<void> runTokenDeletion();
    void onForegroundMessage(const PushMessage& message);
    void onTap(const PushMessage& message);
    [[nodiscard]] bool canRoute() const;

    std::shared_ptr<PushMessagingPlugin> m_messaging;
    std::shared_ptr<HttpRestClient> m_rest;
    std::shared_ptr<SessionContextSource> m_session;
    Actions m_actions;
    Options m_options;

    bool m_started = false;
    bool m_sessionActive = false;
    int m_syncGeneration = 0;
    std::optional<PushMessage> m_pendingTap;
    // The token registered (or being registered) and the tenant it went to.
    std::optional<std::pair<QString, QString>> m_lastSent;
    std::shared_ptr<OneShotSignal> m_tokenDeletion;
    // Last, so the session stops calling before anything else goes.
    Subscription m_sessionResets;
};

} // namespace zarvo
