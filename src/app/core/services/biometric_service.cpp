/*
 * Wraps the platform's biometric plug-in in coroutines that pass on its answers and turn failed
 * prompts into a plain false. Each coroutine copies the plug-in pointer before its first wait and
 * uses only that copy afterwards, so the plug-in outlives the call even if the service doesn't.
 */
#include "core/services/biometric_service.h"

#include "core/logging/logger.h"

namespace zarvo {

QString nameOf(LocalAuthErrorCode code)
{
    switch (code) {
    case LocalAuthErrorCode::userCanceled: return QStringLiteral("userCanceled");
    case LocalAuthErrorCode::systemCanceled: return QStringLiteral("systemCanceled");
    case LocalAuthErrorCode::timeout: return QStringLiteral("timeout");
    case LocalAuthErrorCode::userFallback: return QStringLiteral("userFallback");
    case LocalAuthErrorCode::notAvailable: return QStringLiteral("notAvailable");
    case LocalAuthErrorCode::notEnrolled: return QStringLiteral("notEnrolled");
    case LocalAuthErrorCode::lockedOut: return QStringLiteral("lockedOut");
    // Leaves the switch for the shared return below, which also serves a value outside the
    // enumeration.
    case LocalAuthErrorCode::other: break;
    }
    return QStringLiteral("other");
}

BiometricService::BiometricService(std::shared_ptr<LocalAuthPlugin> localAuth) : m_localAuth(std::move(localAuth)) {}

QCoro::Task<QStringList> BiometricService::available()
{
    const std::shared_ptr<LocalAuthPlugin> localAuth = m_localAuth;
    co_return co_await localAuth->availableBiometrics();
}

QCoro::Task<bool> BiometricService::isAvailable()
{
    const std::shared_ptr<LocalAuthPlugin> localAuth = m_localAuth;
    if (!co_await localAuth->canCheckBiometrics()) {
        co_return false;
    }
    // Being able to check isn't enough: with an empty list of kinds the answer is still false.
    co_return !(co_await localAuth->availableBiometrics()).isEmpty();
}

QCoro::Task<bool> BiometricService::authenticate(QString reason)
{
    const std::shared_ptr<LocalAuthPlugin> localAuth = m_localAuth;
    try {
        // Awaited inside the try, so an exception raised while the prompt is open lands in the
        // handlers below.
        co_return co_await localAuth->authenticate(reason, LocalAuthPromptOptions{});
    } catch (const LocalAuthException& error) {
        switch (error.code()) {
        // These four codes are ordinary ways for a prompt to end and are logged as information.
        // The remaining ones, such as lockedOut, are logged as errors; the caller gets false
        // either way.
        case LocalAuthErrorCode::userCanceled:
        case LocalAuthErrorCode::systemCanceled:
        case LocalAuthErrorCode::timeout:
        case LocalAuthErrorCode::userFallback:
            logger().info(QStringLiteral("Biometric prompt dismissed: ") + nameOf(error.code()));
            co_return false;
        default:
            logger().error(QStringLiteral("Biometric authentication failed"), LoggedError::current());
            co_return false;
        }
    } catch (const std::exception&) {
        logger().error(QStringLiteral("Biometric authentication failed"), LoggedError::current());
        co_return false;
    }
}

} // namespace zarvo
