#pragma once

#include "core/platform/local_auth.h"

#include <optional>
#include <stdexcept>

namespace zarvo::test {

// Local authentication whose answers the test sets.
class ScriptedLocalAuth final : public LocalAuthPlugin {
public:
    bool canCheck = true;
    QStringList kinds{QStringLiteral("fingerprint")};
    bool answer = true;
    std::optional<LocalAuthErrorCode> failure; // the prompt throws with this code
    bool throwsOther = false;                  // the prompt throws something else
    std::optional<LocalAuthPromptOptions> lastOptions;

    QCoro::Task<bool> canCheckBiometrics() override { co_return canCheck; }
    QCoro::Task<QStringList> availableBiometrics() override { co_return kinds; }
    QCoro::Task<bool> authenticate(QString, LocalAuthPromptOptions options) override
    {
        lastOptions = options;
        if (failure) {
            throw LocalAuthException(*failure, "prompt ended");
        }
        if (throwsOther) {
            throw std::runtime_error("platform channel broke");
        }
        co_return answer;
    }
};

} // namespace zarvo::test
