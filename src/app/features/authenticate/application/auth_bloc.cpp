/*
 * Turns sign-in, sign-out and password-reset events into state changes, with AuthFeatureState
 * split into an access part and a reset part that updateAccess and updateReset change separately.
 * A biometric sign-in only loads the cached credentials and then queues an ordinary login event,
 * so both ways in end in onLoginRequest. Login stores the token and the signed-in flag before it
 * announces success, and onStarted reads that flag back at the next launch. The reset steps build
 * on each other through the state: a code request leaves the phone number there, the code check
 * adds the verified code, and setting the password needs both.
 */
#include "features/authenticate/application/auth_bloc.h"

#include "core/app_session/application/app_session_bloc.h"
#include "core/app_session/bearer_tokens.h"
#include "core/app_session/data/app_session_prefs.h"
#include "core/error/rest_client_exception.h"
#include "core/logging/logger.h"
#include "core/networking/http_client_manager.h"
#include "core/state/guarded_by.h"
#include "core/state/run_use_case.h"

namespace zarvo {

namespace {
// Empty when the failure carries no status; an empty optional never equals 401, so such failures
// take the ordinary failure path in the callers.
std::optional<int> statusOf(const Failure& failure) { return failure.exception().statusCode(); }
} // namespace

// Anything but a real boolean counts as not expired: missing details, a non-object, an absent key,
// or a value such as "true" or 1.
bool readIsExpired(const std::optional<Json>& details)
{
    if (!details || !details->is_object()) {
        return false;
    }
    const auto it = details->find("is_expired");
    return it != details->end() && it->is_boolean() && it->get<bool>();
}

std::optional<QString> readExpiresAt(const std::optional<Json>& details)
{
    if (!details || !details->is_object()) {
        return std::nullopt;
    }
    auto it = details->find("otp_exires_at");
    // Only an absent or null first key leads to the second. With null under the first and "x"
    // under the second the result is "x"; with the number 5 under the first the result is empty,
    // whatever the second holds.
    if (it == details->end() || it->is_null()) {
        it = details->find("otp_expires_at");
    }
    if (it == details->end() || !it->is_string()) {
        return std::nullopt;
    }
    return QString::fromStdString(it->get<std::string>());
}

AuthBloc::AuthBloc(AuthUseCases useCases, std::shared_ptr<AppSessionBloc> session,
                   std::shared_ptr<AppSessionPrefs> prefs, std::shared_ptr<BearerTokens> tokens)
    : Bloc(AuthFeatureState{}), m_useCases(std::move(useCases)), m_session(std::move(session)),
      m_prefs(std::move(prefs)), m_tokens(std::move(tokens))
{
    // With a queue for each kind, a logout can run while a login is waiting. Handlers therefore
    // change the state through updateAccess and updateReset instead of writing back a copy taken
    // before a wait.
    const auto kind = EventTransformer::perKind;
    on(&AuthBloc::onStarted, kind);
    on(&AuthBloc::onLoginRequest, kind);
    on(&AuthBloc::onBiometricLogin, kind);
    on(&AuthBloc::onCheckCachedCredentials, kind);
    on(&AuthBloc::onLogoutRequest, kind);
    on(&AuthBloc::onRequestIdentityReset, kind);
    on(&AuthBloc::onResendOtp, kind);
    on(&AuthBloc::onVerifyOtp, kind);
    on(&AuthBloc::onSetPassword, kind);
}

AuthBloc::~AuthBloc() = default;

// `change` gets the access part as it is when the update runs, not as it was when the handler
// began. The lambdas here and in the callers capture by reference, which relies on the update
// calling them before it returns.
void AuthBloc::updateAccess(const Emit& emit, const std::function<AuthState(AuthState)>& change) const
{
    emit.update([&change](const AuthFeatureState& current) {
        return current.mapAccess([&change](const AuthState& access) { return std::optional<AuthState>(change(access)); });
    });
}

void AuthBloc::updateReset(const Emit& emit, const std::function<IdentityResetState(IdentityResetState)>& change) const
{
    emit.update([&change](const AuthFeatureState& current) {
        return current.mapReset(
            [&change](const IdentityResetState& reset) { return std::optional<IdentityResetState>(change(reset)); });
    });
}

bool AuthBloc::isStoreTerminal() const
{
    // With no mode stored the comparison is false, so the device is treated as an ordinary one.
    return m_prefs->deviceMode().read() == nameOf(DeviceMode::store);
}

void AuthBloc::onStarted(AuthEvents::Started, Emit& emit)
{
    if (m_prefs->isLoggedIn().read().value_or(false)) {
        // Runs before the status changes, so whoever reacts to `authenticated` does so after the
        // tokens were loaded.
        m_tokens->hydrateTokensFromStorage();
        updateAccess(emit, [](AuthState s) {
            s.status = AuthStatus::authenticated;
            s.flow = AuthFlow::idle();
            return s;
        });
    } else {
        updateAccess(emit, [](AuthState s) {
            s.status = AuthStatus::guest;
            s.flow = AuthFlow::idle();
            return s;
        });
    }
}

HandlerTask AuthBloc::onLoginRequest(AuthEvents::LoginRequest event, Emit& emit)
{
    updateAccess(emit, [](AuthState s) {
        s.flow = AuthFlow::loading();
        return s;
    });
    // Past the try block exactly one of these two is set, which is what makes reading `result`
    // valid once `unexpected` has been ruled out.
    std::optional<Result<UserEntity>> result;
    std::optional<Failure> unexpected;
    try {
        result = co_await (*m_useCases.logIn)(event.params);
    } catch (const std::exception&) {
        // An answer that does not decode: the attempt ends as a failure,
        // nothing stored and nobody signed in.
        unexpected = Failure::unexpected(std::current_exception());
    }
    if (unexpected) {
        updateAccess(emit, [&unexpected](AuthState s) { return s.failed(*unexpected); });
        co_return;
    }
    if (result->isFailure()) {
        const Failure failure = result->failure();
        // A 401 on a typed login says nothing about the stored password, so the cache is left
        // alone. A biometric attempt that fails with, say, 500 keeps it too and can be tried
        // again.
        if (event.biometric && statusOf(failure) == 401) {
            // The cached password no longer works: the offer is withdrawn.
            co_await (*m_useCases.clearCredentials)();
            updateAccess(emit, [&failure](AuthState s) {
                AuthState next = s.failed(failure);
                next.hasCachedCredentials = false;
                return next;
            });
        } else {
            updateAccess(emit, [&failure](AuthState s) { return s.failed(failure); });
        }
        co_return;
    }
    const UserEntity& user = result->value();
    std::exception_ptr unstored;
    try {
        // The token goes first: if writing it throws, the signed-in flag is not set here.
        co_await m_tokens->setUserToken(user.token);
        co_await m_prefs->isLoggedIn().set(true);
    } catch (const HandlerCanceled&) {
        // A cancelled handler has to unwind; the catch-all below would otherwise report it as a
        // failed sign-in.
        throw;
    } catch (...) {
        unstored = std::current_exception();
    }
    if (unstored) {
        // A session that could not be stored would not survive a restart:
        // the attempt fails, and no token stays behind in memory.
        m_tokens->manager().setUserToken(std::nullopt);
        const Failure failure = Failure::unexpected(unstored);
        updateAccess(emit, [&failure](AuthState s) { return s.failed(failure); });
        co_return;
    }
    // Reached only once the token and the flag are stored, so a failed attempt never hands its
    // user to the session.
    m_session->addSignedIn(user.user, user.tenants);
    // A shared store terminal never keeps a password for a biometric replay.
    const bool cached = !isStoreTerminal();
    if (cached) {
        co_await (*m_useCases.cacheCredentials)(
            CachedCredentials{event.params.identifier, event.params.type, event.params.password});
    }
    // Status, flow and offer change in one update, so no listener sees `authenticated` from this
    // login while the flow is still loading.
    updateAccess(emit, [cached](AuthState s) {
        s.status = AuthStatus::authenticated;
        s.flow = AuthFlow::loaded();
        s.hasCachedCredentials = cached;
        return s;
    });
}

// Signs nobody in by itself. It ends by withdrawing the offer, by failing, or by queueing a login;
// the flow turns to loading only when that login's handler starts.
HandlerTask AuthBloc::onBiometricLogin(AuthEvents::BiometricLogin, Emit& emit)
{
    if (isStoreTerminal()) {
        updateAccess(emit, [](AuthState s) {
            s.hasCachedCredentials = false;
            return s;
        });
        co_return;
    }
    const Result<std::optional<CachedCredentials>> loaded = co_await (*m_useCases.loadCredentials)();
    if (loaded.isFailure()) {
        const Failure failure = loaded.failure();
        updateAccess(emit, [&failure](AuthState s) { return s.failed(failure); });
        co_return;
    }
    // A successful load without credentials is no error: the offer goes away and the flow stays as
    // it was.
    if (!loaded.value()) {
        updateAccess(emit, [](AuthState s) {
            s.hasCachedCredentials = false;
            return s;
        });
        co_return;
    }
    // Going through the event puts the replay in the same queue as typed logins. The `true` marks
    // it as biometric, which lets a 401 clear the cached credentials.
    add(AuthEvents::LoginRequest{loaded.value()->toLoginParams(), true});
}

HandlerTask AuthBloc::onCheckCachedCredentials(AuthEvents::CheckCachedCredentials, Emit& emit)
{
    // On a store terminal the check stops at the first operand and the credential store is not
    // asked.
    const bool has = !isStoreTerminal() && co_await (*m_useCases.hasCachedCredentials)();
    updateAccess(emit, [has](AuthState s) {
        s.hasCachedCredentials = has;
        return s;
    });
}

HandlerTask AuthBloc::onLogoutRequest(AuthEvents::LogoutRequest event, Emit& emit)
{
    updateAccess(emit, [](AuthState s) {
        s.flow = AuthFlow::loading();
        return s;
    });
    // With an expired token the sign-out call is skipped, and only the local steps below run.
    if (!event.isTokenExpired) {
        try {
            // A refused sign-out does not hold the local one back.
            co_await (*m_useCases.signOut)();
        } catch (const std::exception&) {
            logger().error(QStringLiteral("sign-out call failed"), LoggedError::current(), currentStackTrace());
        }
    }
    const auto endAsGuest = [this, &emit] {
        updateAccess(emit, [](AuthState s) {
            s.status = AuthStatus::guest;
            s.flow = AuthFlow::idle();
            return s;
        });
    };
    // Holds an error from the local steps until the state has become guest; it is rethrown after
    // that.
    std::exception_ptr failure;
    try {
        // A bound device keeps its location token. Without a snapshot the
        // stored mode decides, so a forced sign-out never unbinds a terminal.
        const AppSessionSnapshotPtr snapshot = m_session->sessionSnapshot();
        // Settled before the session signs out, while its snapshot can still be read. With neither
        // a snapshot nor a stored mode it stays empty, both comparisons below are false, and the
        // location token is cleared.
        std::optional<DeviceMode> mode;
        if (snapshot) {
            mode = snapshot->deviceMode;
        } else if (const std::optional<QString> stored = m_prefs->deviceMode().read()) {
            mode = deviceModeFromName(*stored);
        }
        const bool keepLocationToken = mode == DeviceMode::locationPersonal || mode == DeviceMode::store;
        // The session's own sign-out clears the stored token and the sign-in
        // flag: it ends before this one does, or it would clear those of the
        // next sign-in the form may already send.
        co_await guardedBy(this, m_session->signOut());
        co_await m_tokens->setUserToken(std::nullopt);
        if (!keepLocationToken) {
            co_await m_tokens->setLocationToken(std::nullopt);
        }
        co_await m_prefs->isLoggedIn().set(false);
    } catch (const HandlerCanceled&) {
        throw;
    } catch (...) {
        failure = std::current_exception();
    }
    // Comes after the storage steps, and also when one of them threw, so the user is not left in
    // the loading state. Only a cancellation skips it.
    endAsGuest();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

// The callbacks hold `emit` by reference, so the returned object must not outlive the handler that
// passed it in. `request` is copied into them, and flowOf tells listeners which step the shared
// flow is about.
UseCaseEmit AuthBloc::resetEmit(const Emit& emit, QString name, ResetRequest request) const
{
    return UseCaseEmit{
        emit, std::move(name),
        [this, &emit, request] {
            updateReset(emit, [request](IdentityResetState s) {
                s.flow = AuthFlow::loading();
                s.flowOf = request;
                return s;
            });
        },
        [this, &emit, request](const Failure& failure) {
            // failed() yields a whole new state, so flowOf is set after the assignment.
            updateReset(emit, [&failure, request](IdentityResetState s) {
                s = s.failed(failure);
                s.flowOf = request;
                return s;
            });
        }};
}

void AuthBloc::codeRequestFailed(const Emit& emit, const Failure& failure,
                                 const std::optional<SendOtpRequestParams>& asked) const
{
    updateReset(emit, [&failure, &asked](IdentityResetState s) {
        // Both expiry fields are overwritten on each refusal; without usable details they become
        // false and empty.
        s.isOtpExp = readIsExpired(failure.errorDetails());
        s.otpExpTime = readExpiresAt(failure.errorDetails());
        // A 401 means a code for this number is still pending: the flow goes
        // on to verify it.
        if (asked && statusOf(failure) == 401) {
            // Storing the number is what lets onVerifyOtp and onResendOtp get past their checks
            // although the flow is marked failed. After a 500 the earlier number, if there is one,
            // stays.
            s.param = asked;
        }
        s.flow = AuthFlow::failed(failure);
        s.flowOf = asked ? ResetRequest::codeRequest : ResetRequest::codeResend;
        return s;
    });
}

// Leaving out `asked` marks a resend: the stored number is kept and the outcome is filed under
// codeResend.
void AuthBloc::codeSent(const Emit& emit, const OtpEntity& otp, const std::optional<SendOtpRequestParams>& asked) const
{
    updateReset(emit, [&otp, &asked](IdentityResetState s) {
        s.isOtpExp = otp.isExpired;
        s.otpExpTime = otp.otpExpiresAt;
        if (asked) {
            s.param = asked;
        }
        s.flow = AuthFlow::loaded();
        s.flowOf = asked ? ResetRequest::codeRequest : ResetRequest::codeResend;
        return s;
    });
}

HandlerTask AuthBloc::onRequestIdentityReset(AuthEvents::RequestIdentityReset event, Emit& emit)
{
    UseCaseEmit steps = resetEmit(emit, QStringLiteral("password reset code request"), ResetRequest::codeRequest);
    // Replaces the default loading step so that an expired flag from an earlier code is cleared as
    // the new request starts.
    steps.loading = [this, &emit] {
        updateReset(emit, [](IdentityResetState s) {
            s.flow = AuthFlow::loading();
            s.flowOf = ResetRequest::codeRequest;
            s.isOtpExp = false;
            return s;
        });
    };
    steps.failed = [this, &emit, &event](const Failure& failure) { codeRequestFailed(emit, failure, event.param); };
    co_await runUseCase(std::move(steps), [&] { return (*m_useCases.requestOtpSend)(event.param); },
                        [&](const OtpEntity& otp) { codeSent(emit, otp, event.param); });
}

HandlerTask AuthBloc::onResendOtp(AuthEvents::ResendOtp, Emit& emit)
{
    // Copied before the wait, so the request keeps its number even if another reset event changes
    // the state meanwhile. Without a number the event is dropped and no state changes.
    const std::optional<SendOtpRequestParams> param = state().identityReset.param;
    if (!param) {
        co_return;
    }
    UseCaseEmit steps = resetEmit(emit, QStringLiteral("password reset code resend"), ResetRequest::codeResend);
    // Only the failure step is replaced; the default loading step leaves the expired flag as it is
    // until the answer arrives.
    steps.failed = [this, &emit](const Failure& failure) { codeRequestFailed(emit, failure, std::nullopt); };
    co_await runUseCase(std::move(steps), [&] { return (*m_useCases.requestOtpSend)(*param); },
                        [&](const OtpEntity& otp) { codeSent(emit, otp, std::nullopt); });
}

HandlerTask AuthBloc::onVerifyOtp(AuthEvents::VerifyOtp event, Emit& emit)
{
    const std::optional<SendOtpRequestParams> param = state().identityReset.param;
    if (!param) {
        co_return;
    }
    co_await runUseCase(
        resetEmit(emit, QStringLiteral("password reset code check"), ResetRequest::codeCheck),
        [&] { return (*m_useCases.verifyOtp)(OtpVerifyParams{param->phoneNumber, event.otp}); },
        [&](const Json&) {
            updateReset(emit, [&event](IdentityResetState s) {
                // Kept because setting the password sends the same code again along with the phone
                // number.
                s.verifiedOtp = event.otp;
                s.flow = AuthFlow::loaded();
                s.flowOf = ResetRequest::codeCheck;
                return s;
            });
        });
}

HandlerTask AuthBloc::onSetPassword(AuthEvents::SetPassword event, Emit& emit)
{
    const IdentityResetState reset = state().identityReset;
    // Both earlier steps must have left their result; otherwise the event ends here, with neither
    // a request nor a loading state.
    if (!reset.param || !reset.verifiedOtp) {
        co_return;
    }
    co_await runUseCase(
        resetEmit(emit, QStringLiteral("new password"), ResetRequest::newPassword),
        [&] {
            return (*m_useCases.setNewPassword)(
                CreatePasswordParams{reset.param->phoneNumber, event.password, *reset.verifiedOtp});
        },
        [&](const Json&) {
            updateReset(emit, [](IdentityResetState s) {
                s.flow = AuthFlow::loaded();
                s.flowOf = ResetRequest::newPassword;
                return s;
            });
        });
}

// The counterpart of ZARVO_EXTERN_BLOC in the header; both must name the same state and event
// types.
ZARVO_BLOC_TEMPLATES(AuthFeatureState, AuthEvent);

} // namespace zarvo
