/*
 * Forwards a sale lookup to the repository and adds no logic of its own.
 */
#pragma once

#include "features/till_returns/domain/pos_returns_repository.h"

#include <memory>

namespace zarvo {

// Looks up the sale a return starts from.
class FindReturnableSaleUseCase {
public:
    explicit FindReturnableSaleUseCase(std::shared_ptr<PosReturnsRepository> repository)
        : m_repository(std::move(repository))
    {
    }

    // Both arguments are moved on and the repository's own task is returned; without a token, an
    // empty pointer is passed along.
    QCoro::Task<Result<ReturnableSale>> operator()(SaleQuery query, std::shared_ptr<CancelToken> cancel = {})
    {
        return m_repository->sale(std::move(query), std::move(cancel));
    }

private:
    std::shared_ptr<PosReturnsRepository> m_repository;
};

} // namespace zarvo
