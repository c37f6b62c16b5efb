#pragma once

#include "core/auth/auth_status.h"
#include "core/error/failure.h"
#include "features/authenticate/domain/auth_entities.h"

#include <QString>
#include <functional>
#include <optional>
#include <variant>

namespace zarvo {

// How the last operation of one part of the sign-in state went. Two failures
// are equal only when they hold the same Failure object, so a second failure
// with the same text is still a new state.
class AuthFlow {
public:
    enum class Kind { idle, loading, loaded, failure };

    static AuthFlow idle() { return AuthFlow(Kind::idle); }
    static AuthFlow loading() { return AuthFlow(Kind::loading); }
    static AuthFlow loaded() { return AuthFlow(Kind::loaded); }
    static AuthFlow failed(Failure failure) { return AuthFlow(std::move(failure)); }

    [[nodiscard]] Kind kind() const { return m_kind; }
    [[nodiscard]] bool isLoading() const { return m_kind == Kind::loading; }
    [[nodiscard]] const std::optional<Failure>& failure() const { return m_failure; }

    bool operator==(const AuthFlow& other) const { return m_kind == other.m_kind && m_failure == other.m_failure; }
    // "AuthFlow.idle()", …, "AuthFlow.failure(failure: …)"
    [[nodiscard]] QString toString() const;

private:
    explicit AuthFlow(Kind kind) : m_kind(kind) {}
    explicit AuthFlow(Failure failure) : m_kind(Kind::failure), m_failure(std::move(failure)) {}

    Kind m_kind;
    std::optional<Failure> m_failure;
};

// The access part: who is signed in and how the last sign-in or sign-out went.
struct AuthState {
    AuthStatus status = AuthStatus::unknown;
    AuthFlow flow = AuthFlow::idle();
    bool hasCachedCredentials = false;

    // guest, the failure, the cache flag unchanged.
    [[nodiscard]] AuthState failed(Failure failure) const
    {
        return AuthState{AuthStatus::guest, AuthFlow::failed(std::move(failure)), hasCachedCredentials};
    }
    bool operator==(const AuthState&) const = default;
    [[nodiscard]] QString toString() const;
};

// Which of the reset's requests the flow tells of. A code can be resent
// while a code check runs: each answer says whose it is, so a screen acts on
// its own request's outcome and not on whichever answered last.
enum class ResetRequest { none, codeRequest, codeResend, codeCheck, newPassword };
[[nodiscard]] QString toString(ResetRequest request);

// The password-reset part.
struct IdentityResetState {
    bool isOtpExp = false;
    std::optional<QString> otpExpTime;
    std::optional<SendOtpRequestParams> param;
    // The code the back-end last accepted; masked in the text form.
    std::optional<QString> verifiedOtp;
    AuthFlow flow = AuthFlow::idle();
    // The request `flow` belongs to.
    ResetRequest flowOf = ResetRequest::none;

    [[nodiscard]] IdentityResetState failed(Failure failure) const
    {
        IdentityResetState next = *this;
        next.flow = AuthFlow::failed(std::move(failure));
        return next;
    }
    bool operator==(const IdentityResetState&) const = default;
    [[nodiscard]] QString toString() const;
};

struct AuthFeatureState {
    AuthState accessState;
    IdentityResetState identityReset;

    [[nodiscard]] AuthFeatureState mapAccess(const std::function<std::optional<AuthState>(const AuthState&)>& change) const
    {
        AuthFeatureState next = *this;
        if (std::optional<AuthState> changed = change(accessState)) {
            next.accessState = std::move(*changed);
        }
        return next;
    }
    [[nodiscard]] AuthFeatureState mapReset(
        const std::function<std::optional<IdentityResetState>(const IdentityResetState&)>& change) const
    {
        AuthFeatureState next = *this;
        if (std::optional<IdentityResetState> changed = change(identityReset)) {
            next.identityReset = std::move(*changed);
        }
        return next;
    }
    bool operator==(const AuthFeatureState&) const = default;
    [[nodiscard]] QString toString() const;
};

namespace AuthEvents {

struct Started {
    bool operator==(const Started&) const = default;
    [[nodiscard]] QString toString() const { return QStringLiteral("AuthEvent.started()"); }
};
struct LoginRequest {
    LoginParams params;
    // Replays cached credentials after a biometric check: the attempt carries
    // its own tag, so a typed sign-in queued around it is never taken for it.
    bool biometric = false;
    bool operator==(const LoginRequest& other) const
    {
        return params.identifier == other.params.identifier && params.type == other.params.type
            && params.password == other.params.password && biometric == other.biometric;
    }
    [[nodiscard]] QString toString() const
    {
        return QStringLiteral("AuthEvent.loginRequest(params: ") + params.toString() + u')';
    }
};
struct RequestIdentityReset {
    SendOtpRequestParams param;
    bool operator==(const RequestIdentityReset&) const = default;
    [[nodiscard]] QString toString() const
    {
        return QStringLiteral("AuthEvent.requestIdentityReset(param: ") + param.toString() + u')';
    }
};
struct ResendOtp {
    bool operator==(const ResendOtp&) const = default;
    [[nodiscard]] QString toString() const { return QStringLiteral("AuthEvent.resendOto()"); }
};
struct VerifyOtp {
    QString otp;
    bool operator==(const VerifyOtp&) const = default;
    [[nodiscard]] QString toString() const { return QStringLiteral("AuthEvent.verifyOtp(otp: ***)"); }
};
struct SetPassword {
    QString password;
    bool operator==(const SetPassword&) const = default;
    [[nodiscard]] QString toString() const { return QStringLiteral("AuthEvent.setPassword(password: ***)"); }
};
struct LogoutRequest {
    bool isTokenExpired = false;
    bool operator==(const LogoutRequest&) const = default;
    [[nodiscard]] QString toString() const
    {
        return QStringLiteral("AuthEvent.logoutRequest(isTokenExpired: ")
            + (isTokenExpired ? QStringLiteral("true") : QStringLiteral("false")) + u')';
    }
};
struct CheckCachedCredentials {
    bool operator==(const CheckCachedCredentials&) const = default;
    [[nodiscard]] QString toString() const { return QStringLiteral("AuthEvent.checkCachedCredentials()"); }
};
struct BiometricLogin {
    bool operator==(const BiometricLogin&) const = default;
    [[nodiscard]] QString toString() const { return QStringLiteral("AuthEvent.biometricLogin()"); }
};

} // namespace AuthEvents

using AuthEvent = std::variant<AuthEvents::Started, AuthEvents::LoginRequest, AuthEvents::RequestIdentityReset,
                               AuthEvents::ResendOtp, AuthEvents::VerifyOtp, AuthEvents::SetPassword,
                               AuthEvents::LogoutRequest, AuthEvents::CheckCachedCredentials,
                               AuthEvents::BiometricLogin>;

} // namespace zarvo
