#pragma once

#include "core/helpers/json.h"

#include <QMetaObject>
#include <QString>
#include <functional>
#include <optional>
#include <stdexcept>

#include <qcoro/qcorotask.h>

class QObject;

namespace zarvo {

// A push message as the application reads it: only its data map.
struct PushMessage {
    Json data = Json::object();
};

// The platform's push-messaging client and its local-notifications facility.
// Everything but hasInitializedApp() may throw when the platform has nothing
// to offer.
class PushMessagingPlugin {
public:
    virtual ~PushMessagingPlugin() = default;

    // Whether a messaging app was initialised while the program booted.
    [[nodiscard]] virtual bool hasInitializedApp() const = 0;
    virtual void setBackgroundHandler(std::function<void(const PushMessage&)> handler) = 0;
    virtual void initializeLocalNotifications() = 0;
    // The platform's answer to the notification permission request; none
    // where no such request exists.
    virtual std::optional<bool> requestPermission() = 0;
    virtual QMetaObject::Connection onForegroundMessage(QObject* context,
                                                        std::function<void(const PushMessage&)> handler) = 0;
    virtual QMetaObject::Connection onMessageOpened(QObject* context, std::function<void(const PushMessage&)> handler) = 0;
    // Makes sure the messaging client exists.
    virtual void obtainClient() = 0;
    virtual QCoro::Task<std::optional<QString>> apnsToken() = 0;
    virtual QCoro::Task<std::optional<QString>> registrationToken() = 0;
    virtual QCoro::Task<void> deleteToken() = 0;
};

class PushMessagingUnavailable : public std::runtime_error {
public:
    PushMessagingUnavailable() : std::runtime_error("no push-messaging app is initialised on this platform") {}
};

// The desktop's honest answer: the boot initialises no messaging app, so the
// push service stays dormant.
class DormantPushMessaging final : public PushMessagingPlugin {
public:
    [[nodiscard]] bool hasInitializedApp() const override { return false; }
    void setBackgroundHandler(std::function<void(const PushMessage&)>) override { throw PushMessagingUnavailable(); }
    void initializeLocalNotifications() override { throw PushMessagingUnavailable(); }
    std::optional<bool> requestPermission() override { return std::nullopt; }
    QMetaObject::Connection onForegroundMessage(QObject*, std::function<void(const PushMessage&)>) override { return {}; }
    QMetaObject::Connection onMessageOpened(QObject*, std::function<void(const PushMessage&)>) override { return {}; }
    void obtainClient() override { throw PushMessagingUnavailable(); }
    QCoro::Task<std::optional<QString>> apnsToken() override { throw PushMessagingUnavailable(); }
    QCoro::Task<std::optional<QString>> registrationToken() override { throw PushMessagingUnavailable(); }
    QCoro::Task<void> deleteToken() override { throw PushMessagingUnavailable(); }
};

} // namespace zarvo
