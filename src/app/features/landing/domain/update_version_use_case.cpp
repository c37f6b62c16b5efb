/*
 * Forwards the version report to the repository and hands its result back unchanged.
 */
#include "features/landing/domain/update_version_use_case.h"

namespace zarvo {

QCoro::Task<Result<ApiResponse>> UpdateVersionUseCase::operator()(std::shared_ptr<CancelToken> cancel) const
{
    // This copy lives in the coroutine, so the repository survives the await even if the use case
    // is destroyed meanwhile.
    const std::shared_ptr<LandingRepository> repository = m_repository;
    co_return co_await repository->updateVersion(std::move(cancel));
}

} // namespace zarvo
