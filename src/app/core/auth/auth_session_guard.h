#pragma once

#include "core/error/bilingual_text.h"
#include "core/networking/auth_failure_stream.h"

#include <QObject>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

namespace zarvo {

class AdminElevation;
class AppSessionBloc;
class SignInAccess;

// Decides what a refused bearer token means for the session: sign the user
// out, end an administrator elevation, turn a location-bound personal device
// into a plain personal one, or unbind a store terminal; and tells the user
// with an error flash. At most one refusal is handled per 2 s (monotonic
// clock): a burst of refused requests is one event.
class AuthSessionGuard : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kWindowMicros = 2'000'000;

    static const BilingualText& adminExpiredText();
    static const BilingualText& sessionExpiredText();
    static const BilingualText& deviceDeactivatedText();

    // The parts that belong to the screens.
    struct Seams {
        // Whether the root navigator (and so a place for the flash) exists.
        std::function<bool()> hasNavigator;
        // Whether the route of the router's current location needs a chosen
        // device mode (none when the location matches no route), and the
        // location.
        std::function<std::optional<bool>()> currentRouteRequiresMode;
        std::function<QString()> currentLocation;
        // The interface language ("en", "ar", …).
        std::function<QString()> languageCode;
        // Shows an error flash with this title over the root navigator's overlay.
        std::function<void(const QString& title)> showErrorFlash;
        // Sends a message event to the crash-reporting service.
        std::function<void(const QString& message, const QString& level, const QString& contextName,
                           const QVariantMap& context)>
            report;
    };

    AuthSessionGuard(std::shared_ptr<SignInAccess> auth, std::shared_ptr<AdminElevation> admin,
                     std::shared_ptr<AppSessionBloc> session, Seams seams, QObject* parent = nullptr);
    ~AuthSessionGuard() override;

    // Subscribes to the failure stream (the guard is shown) or not (removed).
    void setMounted(bool mounted);
    [[nodiscard]] bool isMounted() const { return m_mounted; }

    // One refused token, as the stream delivers it.
    void handle(const UnauthorizedFailure& failure);

private:
    void runPolicy(const UnauthorizedFailure& failure);
    void flash(const BilingualText& text);

    std::shared_ptr<SignInAccess> m_auth;
    std::shared_ptr<AdminElevation> m_admin;
    std::shared_ptr<AppSessionBloc> m_session;
    Seams m_seams;
    bool m_mounted = false;
    std::unique_ptr<QObject> m_subscription;
    std::optional<qint64> m_lastHandledMicros;
};

} // namespace zarvo
