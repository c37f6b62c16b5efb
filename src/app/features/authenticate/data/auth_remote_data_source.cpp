#include "features/authenticate/data/auth_remote_data_source.h"

#include "core/env/env.h"
#include "core/networking/http_delegate.h"

namespace zarvo {

namespace {
HttpDelegate::PostRequestOptions central(Json body, bool useUserToken = false)
{
    HttpDelegate::PostRequestOptions options;
    options.body = std::move(body);
    options.isCentral = true;
    options.useUserToken = useUserToken;
    return options;
}

// Sign-in and the reset steps answer a wrong password or code with a 401.
// That is the answer to the attempt, not the end of the session: an
// administrator typing a wrong password over a signed-in staff member must
// not sign that member out.
HttpDelegate::PostRequestOptions credentialCheck(Json body)
{
    HttpDelegate::PostRequestOptions options = central(std::move(body));
    options.skipSessionPolicy = true;
    return options;
}

ApiResponse apiResponse(const Json& body) { return ApiResponse::fromJson(body); }
} // namespace

AuthRemoteDataSourceImpl::AuthRemoteDataSourceImpl(std::shared_ptr<HttpRestClient> client) : m_client(std::move(client))
{
}

QCoro::Task<UserResponse> AuthRemoteDataSourceImpl::signIn(LoginParams params)
{
    co_return co_await HttpDelegate::postRequest<UserResponse>(Env::SSOLogin(), &UserResponse::fromMap, *m_client,
                                                               credentialCheck(params.toJson()));
}

QCoro::Task<OtpResponse> AuthRemoteDataSourceImpl::sendOtpRequest(SendOtpRequestParams params)
{
    co_return co_await HttpDelegate::postRequest<OtpResponse>(Env::request_password_reset(), &OtpResponse::fromMap,
                                                              *m_client, credentialCheck(params.toJson()));
}

QCoro::Task<ApiResponse> AuthRemoteDataSourceImpl::verifyOtp(OtpVerifyParams params)
{
    co_return co_await HttpDelegate::postRequest<ApiResponse>(Env::verify_otp(), &apiResponse, *m_client,
                                                              credentialCheck(params.toJson()));
}

QCoro::Task<ApiResponse> AuthRemoteDataSourceImpl::setNewPassword(CreatePasswordParams params)
{
    co_return co_await HttpDelegate::postRequest<ApiResponse>(Env::create_password(), &apiResponse, *m_client,
                                                              credentialCheck(params.toJson()));
}

QCoro::Task<ApiResponse> AuthRemoteDataSourceImpl::signOut()
{
    co_return co_await HttpDelegate::postRequest<ApiResponse>(Env::sign_out(), &apiResponse, *m_client,
                                                              central(Json::object(), true));
}

} // namespace zarvo
