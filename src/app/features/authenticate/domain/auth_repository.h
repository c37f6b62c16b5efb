#pragma once

#include "core/helpers/api_response.h"
#include "core/use_case/result.h"
#include "features/authenticate/domain/auth_entities.h"

#include <optional>

#include <qcoro/qcorotask.h>

namespace zarvo {

// Sign-in and password reset. Transport exceptions become failures; other
// errors (an answer that does not decode) reach the caller.
class AuthRepository {
public:
    virtual ~AuthRepository() = default;
    virtual QCoro::Task<Result<UserEntity>> signIn(LoginParams params) = 0;
    virtual QCoro::Task<Result<OtpEntity>> otpRequest(SendOtpRequestParams params) = 0;
    virtual QCoro::Task<Result<Json>> verifyOtp(OtpVerifyParams params) = 0;
    virtual QCoro::Task<Result<Json>> setNewPassword(CreatePasswordParams params) = 0;
    virtual QCoro::Task<Result<ApiResponse>> signOut() = 0;
    // Who the credentials belong to, as the central host answers, storing
    // nothing and checking no device binding: what an administrator
    // elevation asks of sign-in.
    virtual QCoro::Task<Result<UserEntity>> verifyCredentials(LoginParams params) = 0;
};

// The credentials of the last successful sign-in in the secure store, under
// one key. The only code that touches that key.
class AuthCacheRepository {
public:
    virtual ~AuthCacheRepository() = default;
    virtual QCoro::Task<Result<Unit>> store(CachedCredentials credentials) = 0;
    // None for nothing stored or a value of the wrong shape.
    virtual QCoro::Task<Result<std::optional<CachedCredentials>>> load() = 0;
    // Whether anything is stored under the key; false when the store fails.
    virtual QCoro::Task<bool> has() = 0;
    virtual QCoro::Task<Result<Unit>> clear() = 0;
};

} // namespace zarvo
