#pragma once

#include "features/landing/domain/landing_repository.h"

#include <memory>

namespace zarvo {

// Reports the program's version to the back-end.
class UpdateVersionUseCase {
public:
    explicit UpdateVersionUseCase(std::shared_ptr<LandingRepository> repository) : m_repository(std::move(repository)) {}

    // The report ends with `cancel` (its holder closed or moved on).
    QCoro::Task<Result<ApiResponse>> operator()(std::shared_ptr<CancelToken> cancel = {}) const;

private:
    std::shared_ptr<LandingRepository> m_repository;
};

} // namespace zarvo
