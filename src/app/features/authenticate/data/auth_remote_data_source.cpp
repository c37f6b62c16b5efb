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

ApiResponse apiResponse(const Json& body) { return ApiResponse::fromJson(body); }
} // namespace

AuthRemoteDataSourceImpl::AuthRemoteDataSourceImpl(std::shared_ptr<HttpRestClient> client) : m_client(std::move(client))
{
}

QCoro::Task<UserResponse> AuthRemoteDataSourceImpl::signIn(LoginParams params)
{
    co_return co_await HttpDelegate::postRequest<UserResponse>(Env::ssoLogin(), &UserResponse::fromMap, *m_client,
                                                               central(params.toJson()));
}

QCoro::Task<OtpResponse> AuthRemoteDataSourceImpl::sendOtpRequest(SendOtpRequestParams params)
{
    co_return co_await HttpDelegate::postRequest<OtpResponse>(Env::requestPasswordReset(), &OtpResponse::fromMap,
                                                              *m_client, central(params.toJson()));
}

QCoro::Task<ApiResponse> AuthRemoteDataSourceImpl::verifyOtp(OtpVerifyParams params)
{
    co_return co_await HttpDelegate::postRequest<ApiResponse>(Env::verifyOtp(), &apiResponse, *m_client,
                                                              central(params.toJson()));
}

QCoro::Task<ApiResponse> AuthRemoteDataSourceImpl::setNewPassword(CreatePasswordParams params)
{
    co_return co_await HttpDelegate::postRequest<ApiResponse>(Env::createPassword(), &apiResponse, *m_client,
                                                              central(params.toJson()));
}

QCoro::Task<ApiResponse> AuthRemoteDataSourceImpl::signOut()
{
    co_return co_await HttpDelegate::postRequest<ApiResponse>(Env::signOut(), &apiResponse, *m_client,
                                                              central(Json::object(), true));
}

} // namespace zarvo
