/*
 * Posts the version report, choosing its credentials from the session. One snapshot supplies both
 * the body and the choice of token, so the two agree even if the session changes while the request
 * is under way.
 */
#include "features/landing/data/landing_data_source.h"

#include "core/app_session/domain/app_session_reader.h"
#include "core/networking/api_routes.h"
#include "core/networking/http_delegate.h"
#include "features/landing/domain/update_version_params.h"

namespace zarvo {

LandingDataSourceImpl::LandingDataSourceImpl(std::shared_ptr<HttpRestClient> client,
                                             std::shared_ptr<AppSessionReader> session, QString version)
    : m_client(std::move(client)), m_session(std::move(session)), m_version(std::move(version))
{
}

QCoro::Task<ApiResponse> LandingDataSourceImpl::updateVersion(std::shared_ptr<CancelToken> cancel)
{
    // The local copy keeps the client alive across the suspension, because the request takes it by
    // reference.
    const std::shared_ptr<HttpRestClient> client = m_client;
    const AppSessionSnapshotPtr snapshot = m_session ? m_session->sessionSnapshot() : nullptr;
    const bool bound = snapshot && snapshot->isDeviceBound();
    HttpDelegate::PostRequestOptions options;
    options.body = UpdateVersionParams{m_version, snapshot}.toJson();
    // Exactly one of the two flags is set; without a snapshot, bound is false and the user's token
    // is asked for.
    options.useLocationToken = bound;
    options.useUserToken = !bound;
    co_return co_await HttpDelegate::postRequest<ApiResponse>(
        ApiRoutes::version_update(), [](const Json& value) { return ApiResponse::fromJson(value); }, *client,
        std::move(options), std::move(cancel));
}

} // namespace zarvo
