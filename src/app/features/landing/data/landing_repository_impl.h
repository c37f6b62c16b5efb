/*
 * Implements the landing repository over a shared data source; updateVersion returns REST client
 * exceptions as failures in its Result and lets other exceptions through.
 */
#pragma once

#include "features/landing/domain/landing_repository.h"

#include <memory>

namespace zarvo {

class LandingDataSource;

class LandingRepositoryImpl final : public LandingRepository {
public:
    explicit LandingRepositoryImpl(std::shared_ptr<LandingDataSource> remote) : m_remote(std::move(remote)) {}

    QCoro::Task<Result<ApiResponse>> updateVersion(std::shared_ptr<CancelToken> cancel = {}) override;

private:
    std::shared_ptr<LandingDataSource> m_remote;
};

} // namespace zarvo
