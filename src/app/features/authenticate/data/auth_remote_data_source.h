#pragma once

#include "core/helpers/api_response.h"
#include "features/authenticate/data/sign_in_models.h"

#include <memory>

#include <qcoro/qcorotask.h>

namespace zarvo {

class HttpRestClient;

// The five authentication requests, each a POST to the central host with its
// body sent exactly as built. Transport exceptions and decoding errors reach
// the caller unconverted.
class AuthRemoteDataSource {
public:
    virtual ~AuthRemoteDataSource() = default;
    virtual QCoro::Task<UserResponse> signIn(LoginParams params) = 0;
    virtual QCoro::Task<OtpResponse> sendOtpRequest(SendOtpRequestParams params) = 0;
    virtual QCoro::Task<ApiResponse> verifyOtp(OtpVerifyParams params) = 0;
    virtual QCoro::Task<ApiResponse> setNewPassword(CreatePasswordParams params) = 0;
    // With the user's bearer token.
    virtual QCoro::Task<ApiResponse> signOut() = 0;
};

class AuthRemoteDataSourceImpl final : public AuthRemoteDataSource {
public:
    explicit AuthRemoteDataSourceImpl(std::shared_ptr<HttpRestClient> client);
    QCoro::Task<UserResponse> signIn(LoginParams params) override;
    QCoro::Task<OtpResponse> sendOtpRequest(SendOtpRequestParams params) override;
    QCoro::Task<ApiResponse> verifyOtp(OtpVerifyParams params) override;
    QCoro::Task<ApiResponse> setNewPassword(CreatePasswordParams params) override;
    QCoro::Task<ApiResponse> signOut() override;

private:
    std::shared_ptr<HttpRestClient> m_client;
};

} // namespace zarvo
