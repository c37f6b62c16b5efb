#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>

#include <qcoro/qcorotask.h>

namespace zarvo {

// Why the platform's local authentication did not answer yes.
enum class LocalAuthErrorCode {
    userCanceled,
    systemCanceled,
    timeout,
    userFallback,
    notAvailable,
    notEnrolled,
    lockedOut,
    other,
};

QString nameOf(LocalAuthErrorCode code);

class LocalAuthException : public std::runtime_error {
public:
    LocalAuthException(LocalAuthErrorCode code, const std::string& message) : std::runtime_error(message), m_code(code) {}
    [[nodiscard]] LocalAuthErrorCode code() const { return m_code; }

private:
    LocalAuthErrorCode m_code;
};

struct LocalAuthPromptOptions {
    // No fallback to the device PIN or password.
    bool biometricOnly = true;
    // The prompt survives the program losing focus.
    bool stickyAuth = true;
    bool useErrorDialogs = false;
    bool sensitiveTransaction = true;
};

// The platform's local (biometric) authentication.
class LocalAuthPlugin {
public:
    virtual ~LocalAuthPlugin() = default;
    virtual QCoro::Task<bool> canCheckBiometrics() = 0;
    // The kinds available, as the platform names them ("face", "fingerprint" …).
    virtual QCoro::Task<QStringList> availableBiometrics() = 0;
    // Shows the prompt; throws LocalAuthException when it did not complete.
    virtual QCoro::Task<bool> authenticate(QString reason, LocalAuthPromptOptions options) = 0;
};

// A desktop without biometrics: nothing can be checked and no prompt shows.
class UnavailableLocalAuth final : public LocalAuthPlugin {
public:
    QCoro::Task<bool> canCheckBiometrics() override { co_return false; }
    QCoro::Task<QStringList> availableBiometrics() override { co_return QStringList{}; }
    QCoro::Task<bool> authenticate(QString, LocalAuthPromptOptions) override { co_return false; }
};

} // namespace zarvo
