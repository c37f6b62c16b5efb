/*
 * Passes each call on to one shared order repository and adds no checks of its own. Creating an
 * order and finalising a draft take the caller's executor, so they can share its transaction;
 * createDraft takes none.
 */
#pragma once

#include "features/till/domain/pos_order_repository_contract.h"

#include <memory>

namespace zarvo {

// The till's door to its order repository: completed sales, drafts, the
// completion of a draft, and the order history's streams.
class CreateOrderUseCase {
public:
    explicit CreateOrderUseCase(std::shared_ptr<PosOrderRepositoryContract> repository)
        : m_repository(std::move(repository))
    {
    }

    QCoro::Task<qint64> operator()(SqlExecutor& on, CreateOrderParams params)
    {
        // A plain function, not a coroutine: it hands back the repository's own task, so the
        // caller must await that and keep `on` alive until it is done.
        return m_repository->createOrder(on, std::move(params));
    }
    QCoro::Task<qint64> createDraft(DraftParams params) { return m_repository->createDraft(std::move(params)); }
    QCoro::Task<void> finalizeDraft(SqlExecutor& on, FinalizeDraftParams params)
    {
        return m_repository->finalizeDraft(on, std::move(params));
    }

    [[nodiscard]] std::shared_ptr<LiveFeed<std::vector<PosOrderEntity>>> watchAllOrders()
    {
        return m_repository->watchAllOrders();
    }
    [[nodiscard]] std::shared_ptr<LiveFeed<std::optional<PosOrderEntity>>> watchOrderById(qint64 id)
    {
        return m_repository->watchOrderById(id);
    }
    [[nodiscard]] std::shared_ptr<LiveFeed<std::vector<PosOrderDetailsEntity>>> watchOrderItems(qint64 orderId)
    {
        return m_repository->watchOrderItems(orderId);
    }
    [[nodiscard]] std::shared_ptr<LiveFeed<std::vector<TenderEntity>>> watchOrderTenders(qint64 orderId)
    {
        return m_repository->watchOrderTenders(orderId);
    }

private:
    // Shared ownership: the repository lives at least as long as this object.
    std::shared_ptr<PosOrderRepositoryContract> m_repository;
};

} // namespace zarvo
