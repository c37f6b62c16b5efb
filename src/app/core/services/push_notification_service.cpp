/*
 * Ties push messaging to the session. start() hooks up the message listeners and subscribes to
 * session resets, and onSessionReset() drives the token work: an active session syncs the token to
 * the back-end, an ended one deletes it. A later reset can overtake these coroutines while they
 * wait, so syncToken() carries a generation number that it checks again after waiting, and
 * m_tokenDeletion makes a new sync wait for a running deletion. A tap that cannot be opened yet is
 * kept in m_pendingTap until a session becomes active.
 */
#include "core/services/push_notification_service.h"

#include "core/env/env.h"
#include "core/error/bilingual_text.h"
#include "core/helpers/async.h"
#include "core/helpers/clock.h"
#include "core/helpers/json_reader.h"
#include "core/logging/dev_log.h"
#include "core/logging/logger.h"
#include "core/networking/http_rest_client.h"
#include "core/networking/session_context.h"
#include "core/services/one_shot_signal.h"
#include "core/state/guarded_by.h"
#include "core/state/next_emission.h"


namespace zarvo {

namespace {

const DevChannelLog& pushTrace()
{
    static const DevChannelLog log = DevLog::channel(QStringLiteral("Push"));
    return log;
}

} // namespace

PushNotificationService::PushNotificationService(std::shared_ptr<PushMessagingPlugin> messaging,
                                                 std::shared_ptr<HttpRestClient> rest,
                                                 std::shared_ptr<SessionContextSource> session, Actions actions,
                                                 Options options)
    : m_messaging(std::move(messaging)), m_rest(std::move(rest)), m_session(std::move(session)),
      m_actions(std::move(actions)), m_options(options)
{
}

PushNotificationService::~PushNotificationService() = default;

void PushNotificationService::firebaseMessagingBackgroundHandler(const PushMessage&) {}

void PushNotificationService::start()
{
    // Returning here leaves m_started false, so a later call can still do the set-up once the app
    // is initialised.
    if (m_started || !m_messaging || !m_messaging->hasInitializedApp()) {
        return;
    }
    // Set before the set-up, so one that throws halfway is not run again and no listener is added
    // twice.
    m_started = true;
    try {
        m_messaging->setBackgroundHandler(&PushNotificationService::firebaseMessagingBackgroundHandler);
        m_messaging->initializeLocalNotifications();
        const std::optional<bool> permission = m_messaging->requestPermission();
        pushTrace()(QStringLiteral("permission granted: ") +
                (permission ? (*permission ? QStringLiteral("true") : QStringLiteral("false")) : QStringLiteral("none")));
        m_messaging->onForegroundMessage(this, [this](const PushMessage& message) { onForegroundMessage(message); });
        m_messaging->onMessageOpened(this, [this](const PushMessage& message) { onTap(message); });
        m_messaging->obtainClient();
    } catch (const std::exception& error) {
        pushTrace()(QStringLiteral("push set-up failed: ") + QString::fromUtf8(error.what()));
    }
    // Token work runs only from session resets, so the service follows them
    // whether or not the set-up above went through.
    if (m_session) {
        m_sessionResets = m_session->registerResettable(this);
    }
}

void PushNotificationService::onSessionReset(bool sessionActive)
{
    // Stored first: a QCoro task runs at once up to its first suspension, and the checks in
    // syncToken() read this flag.
    m_sessionActive = sessionActive;
    if (sessionActive) {
        fireAndForget(syncToken());
        if (m_pendingTap) {
            // Taken out before the retry, because onTap() stores the message again if it still
            // cannot be opened.
            const PushMessage tap = *std::exchange(m_pendingTap, std::nullopt);
            // After the screens of the new session had a turn to build.
            QMetaObject::invokeMethod(this, [this, tap] { onTap(tap); }, Qt::QueuedConnection);
        }
        return;
    }
    // Both belong to the session that ended. Forgetting the last registration makes the next
    // session send the token again even if token and tenant are the same.
    m_pendingTap.reset();
    m_lastSent.reset();
    // One deletion at a time: a further reset while one is running starts no other, and
    // runTokenDeletion() clears the member at its end.
    if (!m_tokenDeletion) {
        fireAndForget(runTokenDeletion());
    }
}

QCoro::Task<void> PushNotificationService::syncToken()
{
    const std::shared_ptr<PushMessagingPlugin> messaging = m_messaging;
    // Each sync outdates the ones before it: with 1 and 2 both waiting, only 2 passes current().
    // The session flag alone would not tell them apart, since it is true again after a quick
    // sign-out and sign-in.
    const int generation = ++m_syncGeneration;
    const auto current = [this, generation] { return m_syncGeneration == generation && m_sessionActive; };
    // The local copy keeps the signal alive through the wait, as the member is cleared before the
    // signal fires. A signal that has already fired is not awaited, because it does not fire
    // twice.
    if (const std::shared_ptr<OneShotSignal> deletion = m_tokenDeletion; deletion && !deletion->hasFired()) {
        // Never register a token while the previous session's is being deleted.
        co_await guardedBy(this, nextEmission(deletion.get(), &OneShotSignal::fired));
    }
    if (m_options.needsApnsToken) {
        // The check goes along so that the retries stop once this sync is outdated. False can
        // therefore mean "outdated" as well as "no token", and only the latter is logged.
        const bool arrived = co_await guardedBy(this, apnsTokenArrived(current));
        if (!arrived) {
            if (current()) {
                logger().warning(QStringLiteral(
                    "[push] no APNs token after 20 tries: FCM token not sent until the next session reset"));
            }
            co_return;
        }
    }
    std::optional<QString> token;
    try {
        token = co_await guardedBy(this, messaging->registrationToken());
    } catch (const std::exception&) {
        if (current()) {
            logger().error(QStringLiteral("[push] FCM token read failed"), LoggedError::current());
        }
        co_return;
    }
    pushTrace()(token ? QStringLiteral("FCM token read") : QStringLiteral("no FCM token"));
    // Checked again after the awaits: a token read for an earlier session must not be sent in the
    // name of the present one.
    if (token && !token->isEmpty() && current()) {
        // The tenant is read now, not at the start, so the registration is recorded under the one
        // active at sending. No tenant is recorded as an empty string.
        const std::optional<QString> tenant = m_session ? m_session->currentRealtimeContext().activeTenantId : std::nullopt;
        co_await send(*token, tenant.value_or(QString()));
    }
}

QCoro::Task<bool> PushNotificationService::apnsTokenArrived(std::function<bool()> current)
{
    const std::shared_ptr<PushMessagingPlugin> messaging = m_messaging;
    const std::chrono::milliseconds delay = m_options.apnsRetryDelay;
    // There is a pause between reads but none after the last: 20 reads at the default 1000 ms make
    // at most 19 s of pauses.
    for (int read = 1; read <= kApnsReads; ++read) {
        if (!current()) {
            co_return false;
        }
        std::optional<QString> apns;
        try {
            apns = co_await guardedBy(this, messaging->apnsToken());
        } catch (const std::exception& error) {
            // Read again after the delay, like an empty answer.
            apns.reset();
            logger().info(QStringLiteral("Push: reading the APNs token failed: ") + QString::fromUtf8(error.what()));
        }
        if (apns && !apns->isEmpty()) {
            co_return true;
        }
        if (read < kApnsReads) {
            co_await guardedBy(this, clock().sleep(delay));
        }
    }
    co_return false;
}

QCoro::Task<void> PushNotificationService::send(QString token, QString tenant)
{
    // A token already registered with this tenant in this session is not
    // sent again; a tenant switch registers it with the new tenant.
    const std::pair<QString, QString> registration{token, tenant};
    if (m_lastSent == registration) {
        co_return;
    }
    // Recorded before the await, so another sync with the same pair does not post it a second time
    // while this one is under way.
    m_lastSent = registration;
    const bool sent = co_await guardedBy(this, sendToken(token));
    // Only this call's own entry is dropped. If the pair for tenant B was recorded while the send
    // for tenant A was failing, B's entry stays.
    if (!sent && m_lastSent == registration) {
        // Forgotten, so that the next session activation sends it again.
        m_lastSent.reset();
    }
}

QCoro::Task<bool> PushNotificationService::sendToken(QString token)
{
    const std::shared_ptr<HttpRestClient> rest = m_rest;
    RestPostOptions options;
    options.body = Json{{"fcm_token", token.toStdString()},
                        {"timestamp", clock().now().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")).toStdString()}};
    // A refused token here must not end the session.
    options.skipSessionPolicy = true;
    try {
        // The answer is not looked at: a post that does not throw counts as registered.
        co_await rest->post(Env::send_fcm_token(), std::move(options));
        pushTrace()(QStringLiteral("FCM token registered"));
        co_return true;
    } catch (const std::exception& error) {
        // The error names the route and the status, never the body.
        pushTrace()(QStringLiteral("FCM token registration failed: ") + QString::fromUtf8(error.what()).left(200));
        co_return false;
    }
}

QCoro::Task<void> PushNotificationService::runTokenDeletion()
{
    const std::shared_ptr<PushMessagingPlugin> messaging = m_messaging;
    auto deletion = std::make_shared<OneShotSignal>();
    // Published before anything is awaited, so a sync that starts in the meantime finds the signal
    // and waits for it.
    m_tokenDeletion = deletion;

    enum class Outcome { pending, deleted, failed, timedOut };
    struct Result {
        Outcome outcome = Outcome::pending;
        QString error;
    };
    auto result = std::make_shared<Result>();
    auto ended = std::make_shared<OneShotSignal>();
    // The timer and the plug-in both report here; the first one sets the outcome and the other is
    // dropped. The state is shared, not referenced, because the slower one may report after this
    // coroutine has ended.
    const auto finish = [result, ended](Outcome outcome, QString error) {
        if (result->outcome == Outcome::pending) {
            result->outcome = outcome;
            result->error = std::move(error);
            ended->fire();
        }
    };
    const std::shared_ptr<TimerHandle> timer =
        clock().schedule(m_options.tokenDeleteTimeout, false, nullptr, [finish] { finish(Outcome::timedOut, {}); });
    // The client and the callback are parameters, not captures: parameters are copied into the
    // coroutine's frame, while captures would go with this temporary lambda at the end of the
    // statement.
    fireAndForget([](std::shared_ptr<PushMessagingPlugin> client, decltype(finish) done) -> QCoro::Task<void> {
        try {
            co_await client->deleteToken();
            done(Outcome::deleted, {});
        } catch (const std::exception& error) {
            done(Outcome::failed, QString::fromUtf8(error.what()));
        }
    }(messaging, finish));
    // A deletion that ended without suspending has fired the signal already. Waiting then would
    // not end, since the timer's later report is dropped and fires nothing.
    if (!ended->hasFired()) {
        // Gone meanwhile: nobody is left to wait for the deletion; the timer
        // (no context, holding only `finish`) runs out on its own.
        co_await guardedBy(this, nextEmission(ended.get(), &OneShotSignal::fired));
    }
    timer->cancel();
    if (result->outcome == Outcome::timedOut && !m_sessionActive) {
        logger().warning(QStringLiteral("[push] FCM token delete timed out"));
    } else if (result->outcome == Outcome::failed && !m_sessionActive) {
        logger().warning(QStringLiteral("[push] FCM token delete failed: ") + result->error);
    }
    // Compared first, so that only this run's own signal is cleared, and cleared before fire(), so
    // that a sync woken by the signal no longer sees a deletion in progress.
    if (m_tokenDeletion == deletion) {
        m_tokenDeletion.reset();
    }
    deletion->fire();
}

// The data holds a string that is itself JSON, so it is parsed in a second step. Malformed text, a
// missing key and a null tenant all give nullopt, which both callers treat like a push for the
// active tenant.
std::optional<QString> PushNotificationService::tenantOf(const PushMessage& message)
{
    if (!message.data.is_object() || !message.data.contains("json_string") || !message.data.at("json_string").is_string()) {
        return std::nullopt;
    }
    const Json payload = json_reader::parse(message.data.at("json_string").get<std::string>());
    if (payload.is_discarded() || !payload.is_object() || !payload.contains("tenant_id") ||
        payload.at("tenant_id").is_null()) {
        return std::nullopt;
    }
    return jsonAsText(payload.at("tenant_id"));
}

// True also guarantees that m_session is set and a tenant is active; the callers use the session
// without a check of their own on the strength of it.
bool PushNotificationService::canRoute() const
{
    if (!m_sessionActive || !m_session) {
        return false;
    }
    const RealtimeSessionContext context = m_session->currentRealtimeContext();
    return !context.awaitingRelogin && context.hasSnapshot && context.activeTenantId.has_value();
}

void PushNotificationService::onForegroundMessage(const PushMessage& message)
{
    const std::optional<QString> tenant = tenantOf(message);
    if (!canRoute()) {
        return;
    }
    // A push that names another tenant reloads nothing; one that names none does.
    if (tenant && tenant != m_session->currentRealtimeContext().activeTenantId) {
        return;
    }
    if (m_actions.refresh) {
        m_actions.refresh();
    }
}

// A tap is opened, offered as a tenant switch, dropped or kept for later. With tenant A active on
// a personal device that knows A and B, a push for A opens the page, one for B asks to switch and
// one for C is only traced.
void PushNotificationService::onTap(const PushMessage& message)
{
    if (canRoute()) {
        const RealtimeSessionContext context = m_session->currentRealtimeContext();
        const std::optional<QString> tenant = tenantOf(message);
        if (tenant && tenant != context.activeTenantId) {
            if (context.deviceMode == DeviceMode::personal && context.tenantIds.contains(*tenant)) {
                if (m_actions.promptTenantSwitch) {
                    m_actions.promptTenantSwitch(*tenant, kLandingWait);
                }
            } else {
                pushTrace()(QStringLiteral("push for tenant ") + tenant->left(64) +
                        QStringLiteral(" cannot be opened here: not routed"));
            }
            // Not kept for later: a push for another tenant is finished with once it was offered
            // or dropped.
            return;
        }
        if (m_actions.open && m_actions.open()) {
            return;
        }
    }
    // Reached when the session cannot route yet or the page could not be opened. There is room for
    // one tap, so a newer one replaces it; the next reset with an active session tries it again.
    m_pendingTap = message;
}

} // namespace zarvo
