#include "core/auth/auth_session_guard.h"

#include "core/app_session/application/app_session_bloc.h"
#include "core/auth/admin_elevation.h"
#include "core/auth/sign_in_access.h"
#include "core/helpers/clock.h"

namespace zarvo {

const BilingualText& AuthSessionGuard::adminExpiredText()
{
    static const BilingualText text{QStringLiteral("Admin session expired."),
                                    QStringLiteral("انتهت صلاحية صلاحيات المشرف")};
    return text;
}

const BilingualText& AuthSessionGuard::sessionExpiredText()
{
    static const BilingualText text{QStringLiteral("Your session has expired. Please log in again."),
                                    QStringLiteral("لقد انتهت صلاحية جلستك. سجل دخولك مرة أخرى")};
    return text;
}

const BilingualText& AuthSessionGuard::deviceDeactivatedText()
{
    static const BilingualText text{QStringLiteral("This device is no longer activated."),
                                    QStringLiteral("هذا الجهاز لم يعد مفعّلًا")};
    return text;
}

AuthSessionGuard::AuthSessionGuard(std::shared_ptr<SignInAccess> auth, std::shared_ptr<AdminElevation> admin,
                                   std::shared_ptr<AppSessionBloc> session, Seams seams, QObject* parent)
    : QObject(parent), m_auth(std::move(auth)), m_admin(std::move(admin)), m_session(std::move(session)),
      m_seams(std::move(seams))
{
}

AuthSessionGuard::~AuthSessionGuard() = default;

void AuthSessionGuard::setMounted(bool mounted)
{
    if (mounted == m_mounted) {
        return;
    }
    m_mounted = mounted;
    if (mounted) {
        m_subscription = std::make_unique<QObject>();
        AuthFailureStream::instance().listen(m_subscription.get(),
                                             [this](const UnauthorizedFailure& failure) { handle(failure); });
    } else {
        m_subscription.reset();
    }
}

void AuthSessionGuard::handle(const UnauthorizedFailure& failure)
{
    const qint64 now = clock().monotonicMicros();
    if (m_lastHandledMicros && now - *m_lastHandledMicros < kWindowMicros) {
        return;
    }
    m_lastHandledMicros = now;
    if (!m_mounted) {
        return;
    }
    runPolicy(failure);
}

void AuthSessionGuard::runPolicy(const UnauthorizedFailure& failure)
{
    if (!m_seams.hasNavigator || !m_seams.hasNavigator()) {
        return;
    }
    // A sign-in or an elevation in flight reports its own failure.
    if (m_auth->isSignInLoading() || (m_admin && m_admin->isElevating())) {
        return;
    }
    const AuthStatus status = m_auth->signInStatus();
    if (status != AuthStatus::authenticated && status != AuthStatus::admin) {
        return;
    }
    const std::optional<bool> requiresMode =
        m_seams.currentRouteRequiresMode ? m_seams.currentRouteRequiresMode() : std::nullopt;
    if (requiresMode && !*requiresMode) {
        return;
    }
    if (failure.usedToken == TokenSource::pat) {
        if (m_admin) {
            m_admin->endElevation();
        }
        flash(adminExpiredText());
        return;
    }
    const AppSessionSnapshotPtr snapshot = m_session->sessionSnapshot();
    const auto report = [this](const QString& message, const QString& level, const QVariantMap& context) {
        if (m_seams.report) {
            m_seams.report(message, level, QStringLiteral("auth.guard"), context);
        }
    };
    if (!snapshot || snapshot->deviceMode == DeviceMode::unClaimed) {
        report(QStringLiteral("401 received before device mode was chosen — skipping policy"), QStringLiteral("info"),
               {{QStringLiteral("mode"), snapshot ? nameOf(snapshot->deviceMode) : QStringLiteral("null")},
                {QStringLiteral("usedToken"), toString(failure.usedToken)},
                {QStringLiteral("endpoint"), failure.endpoint},
                {QStringLiteral("route"), m_seams.currentLocation ? m_seams.currentLocation() : QString()}});
        return;
    }
    const DeviceMode mode = snapshot->deviceMode;
    const auto signOut = [this] { m_auth->requestLogout(true); };
    if (mode == DeviceMode::personal || (mode == DeviceMode::locationPersonal && failure.usedToken == TokenSource::user)) {
        signOut();
        flash(sessionExpiredText());
    } else if (mode == DeviceMode::locationPersonal && failure.usedToken == TokenSource::location) {
        m_session->add(AppSessionEvents::DowngradeToPersonalMode{});
        flash(deviceDeactivatedText());
    } else if (mode == DeviceMode::store && failure.usedToken == TokenSource::location) {
        m_session->add(AppSessionEvents::UnbindDevice{});
        signOut();
        flash(deviceDeactivatedText());
    } else {
        report(QStringLiteral("Unexpected 401 mode/token combination"), QStringLiteral("warning"),
               {{QStringLiteral("mode"), nameOf(mode)},
                {QStringLiteral("usedToken"), toString(failure.usedToken)},
                {QStringLiteral("endpoint"), failure.endpoint}});
        signOut();
        flash(sessionExpiredText());
    }
}

void AuthSessionGuard::flash(const BilingualText& text)
{
    if (!m_seams.showErrorFlash || !m_seams.hasNavigator || !m_seams.hasNavigator()) {
        return;
    }
    const QString language = m_seams.languageCode ? m_seams.languageCode() : QStringLiteral("en");
    m_seams.showErrorFlash(language == QLatin1String("ar") ? text.ar : text.en);
}

} // namespace zarvo
