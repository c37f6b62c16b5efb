/*
 * Gives the sign-in feature one callable object per operation, each passing its call on to a
 * shared repository. Operations with input take an optional, unwrap it through detail::required
 * and await the repository; those without input hand back the repository's task directly. Failures
 * travel inside the Result the repository returns, while missing input is a programming error and
 * travels as an exception. No use case keeps state besides its repository pointer, so one instance
 * can serve repeated calls.
 */
#pragma once

#include "features/authenticate/domain/auth_repository.h"

#include <memory>
#include <optional>
#include <stdexcept>

namespace zarvo {

// A use case whose params are required throws this at once without them.
class MissingParamsError : public std::invalid_argument {
public:
    MissingParamsError() : std::invalid_argument("Null check operator used on a null value") {}
};

namespace detail {
// Takes the optional by value, so callers move into it and the password or code inside is moved
// along rather than copied.
template <class Params>
Params required(std::optional<Params> params)
{
    if (!params) {
        throw MissingParamsError();
    }
    // Moving out is fine because params is this function's own; the emptied value is gone when it
    // returns.
    return std::move(*params);
}
} // namespace detail

class LogInUseCase {
public:
    explicit LogInUseCase(std::shared_ptr<AuthRepository> repository) : m_repository(std::move(repository)) {}
    QCoro::Task<Result<UserEntity>> operator()(std::optional<LoginParams> params)
    {
        // This runs inside the coroutine, so MissingParamsError is stored in the task and comes
        // out when the task is awaited, not from the call expression itself.
        LoginParams given = detail::required(std::move(params));
        // The repository is reached through this object and its pointer is not copied into the
        // coroutine, so the use case must stay alive until the task has finished.
        co_return co_await m_repository->signIn(std::move(given));
    }

private:
    std::shared_ptr<AuthRepository> m_repository;
};

class RequestOtpSendUsecase {
public:
    explicit RequestOtpSendUsecase(std::shared_ptr<AuthRepository> repository) : m_repository(std::move(repository)) {}
    QCoro::Task<Result<OtpEntity>> operator()(std::optional<SendOtpRequestParams> params)
    {
        SendOtpRequestParams given = detail::required(std::move(params));
        co_return co_await m_repository->otpRequest(std::move(given));
    }

private:
    std::shared_ptr<AuthRepository> m_repository;
};

class VerifyOtpUsecase {
public:
    explicit VerifyOtpUsecase(std::shared_ptr<AuthRepository> repository) : m_repository(std::move(repository)) {}
    QCoro::Task<Result<Json>> operator()(std::optional<OtpVerifyParams> params)
    {
        OtpVerifyParams given = detail::required(std::move(params));
        co_return co_await m_repository->verifyOtp(std::move(given));
    }

private:
    std::shared_ptr<AuthRepository> m_repository;
};

class SetNewPasswordUseCase {
public:
    explicit SetNewPasswordUseCase(std::shared_ptr<AuthRepository> repository) : m_repository(std::move(repository)) {}
    QCoro::Task<Result<Json>> operator()(std::optional<CreatePasswordParams> params)
    {
        CreatePasswordParams given = detail::required(std::move(params));
        co_return co_await m_repository->setNewPassword(std::move(given));
    }

private:
    std::shared_ptr<AuthRepository> m_repository;
};

class SignOutUseCase {
public:
    explicit SignOutUseCase(std::shared_ptr<AuthRepository> repository) : m_repository(std::move(repository)) {}
    // Not a coroutine: with no params to check there is nothing to do before or after the
    // repository call.
    QCoro::Task<Result<ApiResponse>> operator()() { return m_repository->signOut(); }

private:
    std::shared_ptr<AuthRepository> m_repository;
};

class CacheCredentialsUseCase {
public:
    explicit CacheCredentialsUseCase(std::shared_ptr<AuthCacheRepository> repository) : m_repository(std::move(repository)) {}
    QCoro::Task<Result<Unit>> operator()(std::optional<CachedCredentials> credentials)
    {
        CachedCredentials given = detail::required(std::move(credentials));
        // The argument is a coroutine parameter taken by value, so the caller's credentials may go
        // out of scope while the store is still pending.
        co_return co_await m_repository->store(std::move(given));
    }

private:
    std::shared_ptr<AuthCacheRepository> m_repository;
};

class LoadCredentialsUseCase {
public:
    explicit LoadCredentialsUseCase(std::shared_ptr<AuthCacheRepository> repository) : m_repository(std::move(repository)) {}
    // Two layers to check: the Result says whether the load worked, the optional inside says
    // whether usable credentials were found.
    QCoro::Task<Result<std::optional<CachedCredentials>>> operator()() { return m_repository->load(); }

private:
    std::shared_ptr<AuthCacheRepository> m_repository;
};

class ClearCredentialsUseCase {
public:
    explicit ClearCredentialsUseCase(std::shared_ptr<AuthCacheRepository> repository) : m_repository(std::move(repository)) {}
    QCoro::Task<Result<Unit>> operator()() { return m_repository->clear(); }

private:
    std::shared_ptr<AuthCacheRepository> m_repository;
};

class HasCachedCredentialsUseCase {
public:
    explicit HasCachedCredentialsUseCase(std::shared_ptr<AuthCacheRepository> repository) : m_repository(std::move(repository)) {}
    // A plain bool without a Result, so a caller cannot tell a failing store from an empty one.
    QCoro::Task<bool> operator()() { return m_repository->has(); }

private:
    std::shared_ptr<AuthCacheRepository> m_repository;
};

// The nine use cases the sign-in state holder holds.
struct AuthUseCases {
    // The pointers start out null, so whoever builds this struct has to set the ones that will be
    // called.
    std::shared_ptr<LogInUseCase> logIn;
    std::shared_ptr<RequestOtpSendUsecase> requestOtpSend;
    std::shared_ptr<SetNewPasswordUseCase> setNewPassword;
    std::shared_ptr<VerifyOtpUsecase> verifyOtp;
    std::shared_ptr<SignOutUseCase> signOut;
    std::shared_ptr<CacheCredentialsUseCase> cacheCredentials;
    std::shared_ptr<LoadCredentialsUseCase> loadCredentials;
    std::shared_ptr<ClearCredentialsUseCase> clearCredentials;
    std::shared_ptr<HasCachedCredentialsUseCase> hasCachedCredentials;
};

} // namespace zarvo
