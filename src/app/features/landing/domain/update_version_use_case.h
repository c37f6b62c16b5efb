#pragma once

#include "features/landing/domain/landing_repository.h"

#include <memory>

namespace zarvo {

// Reports the program's version to the back-end.
class UpdateVersionUseCase {
public:
    explicit UpdateVersionUseCase(std::shared_ptr<LandingRepository> repository) : m_repository(std::move(repository)) {}

    QCoro::Task<Result<ApiResponse>> operator()() const;

private:
    std::shared_ptr<LandingRepository> m_repository;
};

} // namespace zarvo
