#include "features/landing/data/landing_repository_impl.h"

#include "core/error/rest_client_exception.h"
#include "features/landing/data/landing_data_source.h"

namespace zarvo {

QCoro::Task<Result<ApiResponse>> LandingRepositoryImpl::updateVersion(std::shared_ptr<CancelToken> cancel)
{
    const std::shared_ptr<LandingDataSource> remote = m_remote;
    try {
        co_return co_await remote->updateVersion(std::move(cancel));
    } catch (const RestClientException& exception) {
        // The network icon for a ConnectionException, the error icon otherwise.
        co_return Failure::fromException(exception);
    }
}

} // namespace zarvo
