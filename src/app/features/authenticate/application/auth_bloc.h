#pragma once

#include "core/auth/sign_in_access.h"
#include "core/state/bloc.h"
#include "core/state/run_use_case.h"
#include "features/authenticate/application/auth_state.h"
#include "features/authenticate/domain/auth_use_cases.h"

#include <memory>

namespace zarvo {

class AppSessionBloc;
class AppSessionPrefs;
class BearerTokens;

ZARVO_EXTERN_BLOC(AuthFeatureState, AuthEvent);

// Signs users in and out, keeps whether credentials are cached for a
// biometric sign-in, runs that sign-in over them, and carries the
// password-reset exchange. One queue per event kind: kinds may interleave at
// their waits, and each change applies only its own fields to the state as
// it is then.
//
// Safe form of the cached password: it lives only in the secure store, and a
// shared store terminal (mode `store`) never writes, offers or replays it —
// the OS account check there identifies the shared account, not the user.
//
// Make it with makeHolder<AuthBloc>(useCases, session, prefs, tokens).
class AuthBloc final : public Bloc<AuthFeatureState, AuthEvent>, public SignInAccess {
    Q_OBJECT
public:
    AuthBloc(AuthUseCases useCases, std::shared_ptr<AppSessionBloc> session, std::shared_ptr<AppSessionPrefs> prefs,
             std::shared_ptr<BearerTokens> tokens);
    ~AuthBloc() override;

    // What the router and the refused-token guard read and ask.
    [[nodiscard]] AuthStatus signInStatus() const override { return state().accessState.status; }
    [[nodiscard]] bool isSignInLoading() const override { return state().accessState.flow.isLoading(); }
    void requestLogout(bool isTokenExpired) override { add(AuthEvents::LogoutRequest{isTokenExpired}); }
    [[nodiscard]] BlocBase& stateSource() override { return *this; }

private:
    using Emit = Emitter<AuthFeatureState>;

    void onStarted(AuthEvents::Started event, Emit& emit);
    HandlerTask onLoginRequest(AuthEvents::LoginRequest event, Emit& emit);
    HandlerTask onBiometricLogin(AuthEvents::BiometricLogin event, Emit& emit);
    HandlerTask onCheckCachedCredentials(AuthEvents::CheckCachedCredentials event, Emit& emit);
    HandlerTask onLogoutRequest(AuthEvents::LogoutRequest event, Emit& emit);
    HandlerTask onRequestIdentityReset(AuthEvents::RequestIdentityReset event, Emit& emit);
    HandlerTask onResendOtp(AuthEvents::ResendOtp event, Emit& emit);
    HandlerTask onVerifyOtp(AuthEvents::VerifyOtp event, Emit& emit);
    HandlerTask onSetPassword(AuthEvents::SetPassword event, Emit& emit);

    void updateAccess(const Emit& emit, const std::function<AuthState(AuthState)>& change) const;
    void updateReset(const Emit& emit, const std::function<IdentityResetState(IdentityResetState)>& change) const;
    // The password-reset flow around a use case: loading, then the failure,
    // each told as `request`'s.
    [[nodiscard]] UseCaseEmit resetEmit(const Emit& emit, QString name, ResetRequest request) const;
    // A code request's answer; `asked` is kept as the flow's number when given
    // (a first request; without it, a resend).
    void codeSent(const Emit& emit, const OtpEntity& otp, const std::optional<SendOtpRequestParams>& asked) const;
    void codeRequestFailed(const Emit& emit, const Failure& failure,
                           const std::optional<SendOtpRequestParams>& asked) const;
    // The stored device mode is `store` (it outlives the session on such a terminal).
    [[nodiscard]] bool isStoreTerminal() const;

    AuthUseCases m_useCases;
    std::shared_ptr<AppSessionBloc> m_session;
    std::shared_ptr<AppSessionPrefs> m_prefs;
    std::shared_ptr<BearerTokens> m_tokens;
};

// The expired flag and expiry time in a refused code request's error details;
// the time is read under "otp_exires_at" first, then "otp_expires_at".
[[nodiscard]] bool readIsExpired(const std::optional<Json>& details);
[[nodiscard]] std::optional<QString> readExpiresAt(const std::optional<Json>& details);

} // namespace zarvo
