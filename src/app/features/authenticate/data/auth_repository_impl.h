#pragma once

#include "features/authenticate/domain/auth_repository.h"

#include <memory>

namespace zarvo {

class AppSessionReader;
class AuthRemoteDataSource;
class BearerTokens;
class CacheManager;

class AuthRepositoryImpl final : public AuthRepository {
public:
    // `session` answers the tenant check of a bound personal device; `tokens`
    // stores the user's token once that check passed.
    AuthRepositoryImpl(std::shared_ptr<AuthRemoteDataSource> remote, std::shared_ptr<AppSessionReader> session,
                       std::shared_ptr<BearerTokens> tokens);

    QCoro::Task<Result<UserEntity>> signIn(LoginParams params) override;
    QCoro::Task<Result<OtpEntity>> otpRequest(SendOtpRequestParams params) override;
    QCoro::Task<Result<Json>> verifyOtp(OtpVerifyParams params) override;
    QCoro::Task<Result<Json>> setNewPassword(CreatePasswordParams params) override;
    QCoro::Task<Result<ApiResponse>> signOut() override;
    QCoro::Task<Result<UserEntity>> verifyCredentials(LoginParams params) override;

private:
    std::shared_ptr<AuthRemoteDataSource> m_remote;
    std::shared_ptr<AppSessionReader> m_session;
    std::shared_ptr<BearerTokens> m_tokens;
};

class AuthCacheRepositoryImpl final : public AuthCacheRepository {
public:
    static constexpr auto kKey = "zarvo.auth.cache.v1";

    explicit AuthCacheRepositoryImpl(std::shared_ptr<CacheManager> secureStore);
    QCoro::Task<Result<Unit>> store(CachedCredentials credentials) override;
    QCoro::Task<Result<std::optional<CachedCredentials>>> load() override;
    QCoro::Task<bool> has() override;
    QCoro::Task<Result<Unit>> clear() override;

    // {"en": "Secure storage unavailable", …} with the cause's text.
    [[nodiscard]] static Failure storageFailure(const QString& cause);

private:
    std::shared_ptr<CacheManager> m_secureStore;
};

} // namespace zarvo
