#pragma once

#include "core/platform/local_auth.h"

#include <memory>

namespace zarvo {

// Whether biometric sign-in can be offered, and the platform's prompt.
class BiometricService {
public:
    explicit BiometricService(std::shared_ptr<LocalAuthPlugin> localAuth);

    // The available kinds, as the platform names them.
    QCoro::Task<QStringList> available();
    // False when the device cannot check biometrics or has none enrolled.
    QCoro::Task<bool> isAvailable();
    // The platform's answer to a biometric prompt with `reason`; false for a
    // dismissed prompt or any failure. Never throws an exception.
    QCoro::Task<bool> authenticate(QString reason);

private:
    std::shared_ptr<LocalAuthPlugin> m_localAuth;
};

} // namespace zarvo
